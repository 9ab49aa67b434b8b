#pragma once
// The program's headless main form in tests: a main form whose window hooks
// record what they are asked, project windows that record every call, a
// device instance that records the requests routed to it, and the
// program's environment (data module, language texts, message boxes) in a
// fresh temporary folder. No ETS connection: the tests that need ETS run
// the real program under etshost.
#include <DaMo.h>
#include <FormMainKern.h>
#include <Spredit.h>
#include <Sprmavuk472.h>
#include <Sprmavurecobaseb.h>
#include <WinTime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestDeviceInstanz.h"

namespace K47Test {

using namespace K47;

// A project window that records the main form's calls as text lines.
class TProtokollFenster : public TTestFormVerw {
 public:
  explicit TProtokollFenster(int index) : TTestFormVerw(index) {}
  void AktualisiereAnsicht(int col, int row) override { Log("Aktualisiere " + Zwei(col, row)); }
  void LoadColor(int a, int b, int c, int d, int e) override {
    Log("LoadColor " + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
        std::to_string(d) + "," + std::to_string(e));
  }
  void LoadSize(bool a, int w) override { Log("LoadSize " + std::to_string(a) + "," + std::to_string(w)); }
  void UpdateTreeNamesAndIcon() override { Log("UpdateTreeNames"); }
  void UpdateIcon(TDataBasis* o) override { Log(std::string("UpdateIcon ") + (o ? "obj" : "null")); }
  void TreeBeginUpdate() override { Log("BeginUpdate"); }
  void TreeEndUpdate() override { Log("EndUpdate"); }
  bool HasMessageWindow() override { return MeldeFenster; }
  void ShowMessageWindow(bool show, bool front) override { Log("Meldefenster " + Zwei(show, front)); }
  bool GridVisible() override { return true; }
  void ActivateCell(int col, int row) override { Log("ActivateCell " + Zwei(col, row)); }
  void GetGridCurrentCell(int& col, int& row) override {
    col = 3;
    row = 4;
  }
  void FillViews(TDataBasis* o) override { Log(std::string("FillViews ") + (o ? "obj" : "null")); }
  bool SelectNodeFromData(TDataBasis* o) override {
    Log(std::string("Select ") + (o ? std::to_string(o->Handle) : "null"));
    return o != nullptr;
  }
  void SetCaption(const std::string& c) override { Log("Caption " + c); }

  void Log(const std::string& s) { Aufrufe.push_back(s); }
  static std::string Zwei(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
  bool MeldeFenster = false;
};

// A device instance that records the requests the main form routes to it.
class TProtokollGeraet : public TTestDeviceInstanz {
 public:
  using TTestDeviceInstanz::TTestDeviceInstanz;
  ~TProtokollGeraet() override { ++Geloescht; }
  static inline int Geloescht = 0;
  bool UserDeviceMessage(HWND wnd, tagWmUserDevice* r) override {
    Fenster = wnd;
    LetzteAnfrage = r;
    return true;
  }
  int WmUserDatenTransport(HWND wnd, tagRecDatenTransport* r) override {
    Fenster = wnd;
    LetzteAnfrage = r;
    return 300;  // more than a byte
  }
  int DeviceCommand(int a, int b) override {
    Befehle.push_back(Zwei(a, b));
    return 0x1FF;
  }
  static std::string Zwei(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
  HWND Fenster = nullptr;
  void* LetzteAnfrage = nullptr;
  std::vector<std::string> Befehle;
};

// The main form with recording hooks.
class TTestMain : public TFormMainKern {
 public:
  explicit TTestMain(const std::string& modul = "244_K472") : TFormMainKern(modul) {}
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    Fragen.push_back(caption + "|" + prompt + "|" + value);
    value = Eingabe;
    return EingabeOk;
  }
  std::vector<std::string> Fragen;
  std::string Eingabe;
  bool EingabeOk = true;
  TFormVerwBasis* NeuesFormVerw() override {
    Fenster.push_back(std::make_unique<TProtokollFenster>(static_cast<int>(Fenster.size())));
    return Fenster.back().get();
  }
  TDeviceInstanz* NeueDeviceInstanz(const DAL_DEVICE* device, TFormVerwBasis* formVerw) override {
    return new TProtokollGeraet(this, device, formVerw);
  }
  LRESULT InheritedDispatch(UINT msg, WPARAM, LPARAM) override {
    Geerbt.push_back(msg);
    return 0;
  }
  void SetCursorBusy(bool busy) override { Cursor.push_back(busy ? '+' : '-'); }
  void SetMenuVisible(const std::string& name, bool visible) override { Menus[name] = visible; }
  void AddToolMenuItem(const std::string& caption, int tag) override {
    ToolItems.push_back(caption + "#" + std::to_string(tag));
  }
  void SetForeground() override { ++Vordergrund; }
  // Makes a device instance for `id` and makes it the current one.
  TProtokollGeraet* Geraet(int id) {
    DAL_DEVICE d{};
    d.Size = sizeof(d);
    d.DeviceId = id;
    auto* g = new TProtokollGeraet(this, &d, FormVerw);
    DeviceInstances[id].reset(g);
    AktDevInst = g;
    return g;
  }

  std::vector<std::unique_ptr<TProtokollFenster>> Fenster;
  std::vector<UINT> Geerbt;
  std::string Cursor;
  std::map<std::string, bool> Menus;
  std::vector<std::string> ToolItems;
  int Vordergrund = 0;
};

// The program's environment: a program folder "bin" and a folder of
// written files "home" in a fresh temporary folder; the data module; the
// language texts; message boxes recorded.
class TProgrammUmgebung : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/k47programmXXXXXX";
    Ordner = mkdtemp(vorlage);
    std::filesystem::create_directories(Ordner / "bin");
    ::unsetenv("K47_ETS_SOCKET");
    Spredit::Initialize();
    Sprmavuk472::Initialize();
    Sprmavurecobaseb::Initialize();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back({text, caption, flags});
      return IDOK;
    });
  }
  void TearDown() override {
    Main.reset();
    Dm.reset();
    FormVerw = nullptr;
    SetClock(nullptr);
    SetMessageBoxHandler(nullptr);
    Sprmavurecobaseb::Finalize();
    Sprmavuk472::Finalize();
    Spredit::Finalize();
    std::error_code ec;
    std::filesystem::remove_all(Ordner, ec);
  }
  // The data module and the main form; `erstellen`: with the form's creation.
  void Starten(bool erstellen = true) {
    Dm = std::make_unique<TDM>((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
    Main = std::make_unique<TTestMain>();
    if (erstellen) Main->FormCreate();
  }
  std::string Ini() const { return (Ordner / "home" / "K47.ini").string(); }
  static std::string Lies(const std::filesystem::path& datei) {
    std::ifstream in(datei, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path Ordner;
  std::unique_ptr<TDM> Dm;
  std::unique_ptr<TTestMain> Main;
  std::vector<TMeldung> Meldungen;
};

}  // namespace K47Test
