#pragma once
// The global-parameter transfer's test world: etshost's session code
// serving a project database of the test (faults of ETS made with SQL
// triggers in it), an open K472 device with a display object, and devices
// of the same and of another kind whose BLOBs the test writes.
#include <DatenStruktur.h>
#include <EtsHilfen.h>
#include <K472Display.h>
#include <StdDialoge.h>

#include "DlgGlobalParameter.h"
#include "DlgGlobalParameterStatus.h"
#include "DlgSelectDevice.h"
#include "EtsTestServer.h"
#include "GlobalParameterDienst.h"
#include "TestDeviceInstanz.h"

namespace K47Test {

class TGpEtsServer : public TEtsTestServer {
 public:
  explicit TGpEtsServer(const std::filesystem::path& ordner) : TEtsTestServer(ordner, "Projekt Nord") { Starten(); }
  int Parameter(int deviceId, const std::string& name) {
    for (auto& p : Db.Parameter(deviceId))
      if (p.Name == name) return p.Wert;
    return -1;
  }
};

// A BLOB as the program writes it: Version, DB with the record lines, CompData.
inline std::string BlobText(const std::string& version, const std::vector<TDatenStruktur>& records,
                            bool mitVersion = true) {
  std::string text;
  if (mitVersion) text += "<Version>\r\nCreate=01.12.2026\r\nVersion=" + version + "\r\n</Version>\r\n";
  text += "<DB>\r\n";
  for (TDatenStruktur r : records) text += r.GetDatensatz() + "\r\n";
  text += "</DB>\r\n<CompData>\r\nabc\r\n</CompData>\r\n";
  return text;
}

inline TDatenStruktur Satz(int handle, int typ, int posId, int param4) {
  TDatenStruktur r;
  r.Handle = handle;
  r.Typ = typ;
  r.System = 1;
  r.Parent = 1;
  r.Name = "Satz" + std::to_string(handle);
  r.Param1 = posId;
  r.Param4 = param4;
  return r;
}

class TGpUmgebung : public TUmgebung {
 protected:
  static constexpr int kPosId = 7;
  static constexpr int kWechselzeit = 2;  // the display's tag of its change time

  void SetUp() override {
    TUmgebung::SetUp();
    ::setenv("K47_HOME", (Ordner / "home").c_str(), 1);
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back({text, caption, flags});
      return (flags & MB_YESNO) ? Ja : IDOK;
    });
    Ets = std::make_unique<TGpEtsServer>(Ordner);
    Offen = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Device.DeviceId = Offen;
    Cdi = std::make_unique<TEts2Cdi_Extended1>(nullptr, "244_ID", false);
    ASSERT_TRUE(Cdi->IsConnected());
    Main.Cdi = Cdi.get();
    Inst = std::make_unique<TTestDeviceInstanz>(&Main, &Device, nullptr);
    TDatenStruktur r = Satz(5, 6901, kPosId, 35);
    r.Bool3 = true;
    r.Name = "Display";
    r.Param3 = 4;  // outside temperature and time: the change time is shown
    Display = std::make_unique<MavuK472::TTs7Display>(nullptr, 1, 1, "Display", 5);
    Display->InitFromDB(r);
    Display->SetGlobalParameter();
    Kontext.Cdi = Cdi.get();
    Kontext.Instanz = Inst.get();
    Kontext.MainWnd = &Fenster;
  }
  void TearDown() override {
    PumpPostedMessages();
    Display.reset();
    Inst.reset();
    Cdi.reset();
    Ets.reset();
    ::unsetenv("K47_HOME");
    TUmgebung::TearDown();
  }
  int Geraet(int linie, int adresse, const std::string& name, int typ = 18) {
    return Ets->Db.GeraetAnlegen(Ets->Produkt, 1, linie, adresse, typ, 4, name);
  }
  std::vector<std::string> Texte() const {
    std::vector<std::string> t;
    for (auto& m : Meldungen) t.push_back(m.Text);
    return t;
  }
  // The main window: answers the parameter choice's rebuild message as the
  // program does, and records every message it gets.
  class TFenster : public TWindow {
   public:
    LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
      Nachrichten.push_back(msg);
      if (msg == WM_USER_GLOBALPARAMETERINIT) GlobalParameterInit(w, l);
      return 0;
    }
    std::vector<UINT> Nachrichten;
  };

  TFenster Fenster;
  int Ja = IDYES;
  std::unique_ptr<TGpEtsServer> Ets;
  std::unique_ptr<TEts2Cdi_Extended1> Cdi;
  std::unique_ptr<TTestDeviceInstanz> Inst;
  std::unique_ptr<MavuK472::TTs7Display> Display;
  TGlobalParameterKontext Kontext;
  int Offen = 0;
};

}  // namespace K47Test
