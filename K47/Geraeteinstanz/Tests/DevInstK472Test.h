#pragma once
// The environment of the K472 device-instance tests: etshost's own session
// serving a project database with one K472 device (type 18, four buttons)
// on the test's ETS link, a main window that answers the function objects'
// messages from the device instance as the program's dispatcher does, a
// project window that records its calls, scripted message-box answers, a
// device instance with a fixed clock, the compile of its records into the
// device image as the compile command makes it, and its stored records in a
// form to compare.
#include <DevInstK472.h>
#include <EtsHilfen.h>
#include <EtsObjekt.h>
#include <HexFileData.h>
#include <K472Compiler.h>
#include <K472Display.h>
#include <K472System.h>
#include <Sprmavuixaretsf.h>
#include <Sprmavuk472.h>
#include <Zielsystem.h>
#include <ZielsystemK472.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "EtsTestServer.h"
#include "TestDeviceInstanz.h"

namespace K47Test {

// The user EEPROM (0x000-0x48B) and the BCU page (0x100-0x1FF, kept from
// index 0) of one compile.
struct TGeraeteBild {
  std::vector<std::uint8_t> User, Bcu;
  std::uint8_t UserByte(std::uint32_t adresse) const { return User.at(adresse); }
  std::uint8_t BcuByte(std::uint32_t adresse) const { return Bcu.at(adresse - 0x100); }
};

// etshost's session serving the test's ETS link, one connection after the
// other.
class TK472EtsServer : public TEtsTestServer {
 public:
  explicit TK472EtsServer(const std::filesystem::path& ordner, int tasten = 4)
      : TEtsTestServer(ordner, "Projekt K", TVerbindungen::Nacheinander) {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, tasten, "Taster Flur");
    Starten();
  }
  // Number of the device's ETS device objects.
  int EtsObjektAnzahl() { return static_cast<int>(Db.Objekte(DeviceId).size()); }
};

// The device instance under test, with a fixed clock.
class TK472Instanz : public TDeviceInstanzK472 {
 public:
  using TDeviceInstanzK472::TDeviceInstanzK472;
  using TDeviceInstanz::MapPointer;
  using TDeviceInstanz::MapSystem;
  using TDeviceInstanz::Silent;
  std::string Jetzt = "12.12.2026 18:00:00";
  std::string JetztText() override { return Jetzt; }

  // Every stored record, System by System and Parent by Parent.
  std::vector<TDatenStruktur> Records() {
    std::vector<TDatenStruktur> v;
    for (auto& [s, m] : MapSystem)
      if (m)
        for (auto& [p, r] : *m) v.push_back(r);
    return v;
  }
  // "Typ:Name" of every live object in Handle order.
  std::vector<std::string> Objekte() {
    std::vector<std::string> v;
    for (auto& [h, o] : MapPointer) v.push_back(std::to_string(o->GetTyp()) + ":" + o->GetName(false));
    return v;
  }
  std::vector<TDataBasis*> VomTyp(int typ) {
    std::vector<TDataBasis*> v;
    for (auto& [h, o] : MapPointer)
      if (o->GetTyp() == typ) v.push_back(o);
    return v;
  }
};

// The main window: hands the function objects' messages to the device
// instance and records what is posted.
class TK472Fenster : public TWindow {
 public:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    Nachrichten.push_back(msg);
    if (!Inst) return 0;
    const int sys = static_cast<int>((w >> 16) & 0xFFFF);
    const int par = static_cast<int>(w & 0xFFFF);
    switch (msg) {
      case WM_USER_GETDATAPOINTER: return reinterpret_cast<LRESULT>(Inst->FindHandle(static_cast<int>(w)));
      case WM_USER_GETDATENSATZ:
        return reinterpret_cast<LRESULT>(Inst->GetDatenSatz(sys, par == 0xFFFF ? -1 : par, static_cast<int>(l)));
      case WM_USER_DELETENEXTDATENSATZ: Inst->DeleteNextDatenSatz(sys, par, static_cast<int>(l)); return 1;
      case WM_USER_GETEIBHANDLE: return reinterpret_cast<LRESULT>(Inst->GetEibHandle());
      case WM_USER_GETDATENSATZ2:
        return reinterpret_cast<LRESULT>(Inst->GetDatenSatz(static_cast<int>(w), -1, static_cast<int>(l)));
      case WM_USER_DEVICE: return Inst->UserDeviceMessage(this, reinterpret_cast<tagWmUserDevice*>(l)) ? 1 : 0;
      case WM_USER_DATENTRANSPORT: return Inst->WmUserDatenTransport(this, reinterpret_cast<tagRecDatenTransport*>(l));
      case WM_USER_SETETSOBJEKTVALUE:
      case WM_USER_SETETSOBJEKTFLAG:
      case WM_USER_SETNUMBERSELECTABLEGRPADR: {
        TEtsObjekt* o = Inst->GetObjectFromObjectNr(static_cast<int>(l));
        if (!o) return 0;
        if (msg == WM_USER_SETETSOBJEKTVALUE) o->SetEtsObjektValue(static_cast<int>(w));
        if (msg == WM_USER_SETETSOBJEKTFLAG) o->SetEtsObjektFlag(w != 0);
        o->Write(*Inst->GetDatenSatz(o));
        return 1;
      }
      default: return 0;
    }
  }
  TDeviceInstanzK472* Inst = nullptr;
  std::vector<UINT> Nachrichten;
};

// The main window of a user with full access (every row editable);
// everything else as the environment's main window.
class TVollzugriffHauptfenster : public TK472Fenster {
 public:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_USER_GETHIGHACCESS) return 1;
    return TK472Fenster::WndProc(msg, w, l);
  }
};

class TK472FormVerw : public TTestFormVerw {
 public:
  using TTestFormVerw::TTestFormVerw;
  void AddChildNode2Data(TDataBasis* parent, TDataBasis* kind, bool) override {
    Aufrufe.push_back("Add:" + std::to_string(parent->Handle) + ":" + kind->GetName(false));
  }
  void DeleteNode(TDataBasis* o) override { Aufrufe.push_back("Delete:" + o->GetName(false)); }
};

// The init-file import of the main form, scripted.
class TTestImport : public TGeraetImportDienst {
 public:
  bool ImportUserDaten() override {
    Aufrufe.push_back("ImportUserDaten");
    return Antwort;
  }
  bool DatenImport(const std::string& datei) override {
    Aufrufe.push_back("DatenImport:" + std::filesystem::path(datei).filename().string());
    return Lesen ? Lesen(datei) : Antwort;
  }
  bool Antwort = false;
  // When set, the file's import itself (else the answer above).
  std::function<bool(const std::string& datei)> Lesen;
  std::vector<std::string> Aufrufe;
};

class TK472Umgebung : public TUmgebung {
 protected:
  virtual int Tasten() { return 4; }
  void SetUp() override {
    TUmgebung::SetUp();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      // The product data of the test's ETS lack some parameters that the
      // function libraries ask for; those reports are counted apart.
      const std::string fehlt = "Objekt nicht gefunden.\nDisplayOrder: ";
      if (text.rfind(fehlt, 0) == 0 && Ets && Ets->Parameter(std::atoi(text.c_str() + fehlt.size())) == -1) {
        ++ProduktLuecken;
        Luecken.push_back({text, caption, flags});
        return IDOK;
      }
      Meldungen.push_back({text, caption, flags});
      if (Antworten.empty()) return (flags & MB_YESNO) ? IDYES : IDOK;
      int a = Antworten.front();
      Antworten.pop_front();
      return a;
    });
    Sprmavuixaretsf::Initialize();
    Sprmavuk472::Initialize();
    Dm.MainWindowHandle = &Fenster;
    Ets = std::make_unique<TK472EtsServer>(Ordner, Tasten());
    Device.DeviceId = Ets->DeviceId;
    std::snprintf(Device.Name, sizeof(Device.Name), "%s", "Taster Flur");
    Cdi = std::make_unique<TEts2Cdi_Extended1>(nullptr, "244_ID", false);
    ASSERT_TRUE(Cdi->IsConnected());
    Main.Cdi = Cdi.get();
    Main.FormVerwList = {&F0};
    SetGeraetImportDienst(&Import);
  }
  void TearDown() override {
    SetGeraetImportDienst(nullptr);
    PumpPostedMessages();
    Fenster.Inst = nullptr;
    Inst.reset();
    Cdi.reset();
    Ets.reset();
    Sprmavuk472::Finalize();
    Sprmavuixaretsf::Finalize();
    TUmgebung::TearDown();
  }
  // A new instance for the device, made current in the main window.
  std::unique_ptr<TK472Instanz> Neu() {
    auto inst = std::make_unique<TK472Instanz>(&Main, &Device, &F0);
    Fenster.Inst = inst.get();
    return inst;
  }
  // Opens the device as the program does: reads the BLOB (a new device
  // when it is empty) and rebuilds the objects.
  std::unique_ptr<TK472Instanz> Oeffne() {
    auto inst = Neu();
    LetztesLaden = inst->GetDataFromServer(&Fenster, false, false);
    return inst;
  }
  // What the compiler reads of ETS: application, firmware files in the
  // ETS work folder, the default data of every object.
  void KompilerDatenEinrichten() {
    const std::vector<std::array<std::string, 3>> profil = {
        {"AppNumber", "18", "6162"},
        {"VersionNr", "18", "1"},
        {"Compiler", "BcuFirmwareVersion", "SYNTH-1.0"},
        {"BcuFirmware", "SYNTH-1.0", "Firmware\\SynthBcuFirmware_10.s19"},
        {"UserFirmware", "261", "Firmware\\SynthUserFirmware_0105.hex"}};
    for (const auto& [sektion, schluessel, wert] : profil) Ets->Db.ProfilSchreiben(sektion, schluessel, wert);
    int hoechstes = 0;
    for (const auto& o : Ets->Produkt.Objekte) hoechstes = std::max(hoechstes, o.Nummer);
    for (int i = 0; i <= hoechstes; ++i)
      Ets->Db.ProfilSchreiben("Compiler: Objekttabelle K472 (Typ-18)", "Objekt" + std::to_string(i), "60 00");
    const std::filesystem::path firmware = std::filesystem::path(Ets->Db.EtsInfo().WorkDir) / "Firmware";
    std::filesystem::create_directories(firmware);
    for (const char* name : {"SynthBcuFirmware_10.s19", "SynthUserFirmware_0105.hex"})
      std::filesystem::copy_file(std::filesystem::path(FIRMWARE_DIR) / name, firmware / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // Compiles the device instance's records with the compiler entry, as the
  // compile command calls it. False (with the compiler's messages in
  // Meldungen and its detail boxes) when the compile fails.
  bool Kompiliere(TGeraeteBild& bild) {
    TMemoryStream leer;
    TDatenManager<TDatenStruktur> saetze(&leer);
    Inst->CopyStrukturDatenToDB(&saetze, nullptr);
    return Kompiliere(saetze, bild);
  }
  bool Kompiliere(TDatenManager<TDatenStruktur>& saetze, TGeraeteBild& bild) {
    std::map<std::int32_t, std::uint16_t> assoziationen;
    Inst->ClearGrpAdrCache();
    if (!Inst->GetAssociationTable(assoziationen)) return false;
    K472Zielsystem::TK472Zielsystem ziel(Cdi.get(), Inst->GetEtsDeviceParam());
    ziel.pZielsystem->System.Soll.wFirmware = 0x0105;
    ziel.pZielsystem->ProjektId.dwSoll = 0x12345678;
    TMemoryStream ausgabe;
    if (!_K472Compiler(&ziel, &saetze, Inst->GetEtsDeviceParam(), &assoziationen, &ausgabe)) return false;
    IxarZielsystemD::THexFileData user(0x000, 0x48B, 0, 0x00, 0), bcu(0x100, 0x1FF, 0, 0x00, 0);
    if (!user.ReadAdd(ziel.pZielsystem->pCompilerOutput, "UserSoftwareEeprom", "", nullptr)) return false;
    if (!bcu.ReadAdd(ziel.pZielsystem->pCompilerOutput, "BcuSoftware", "", nullptr)) return false;
    bild.User.assign(0x48C, 0);
    bild.Bcu.assign(0x100, 0);
    for (std::uint32_t a = 0; a <= 0x48B; ++a) bild.User[a] = static_cast<std::uint8_t>(user.GetData(a));
    for (std::uint32_t a = 0x100; a <= 0x1FF; ++a) bild.Bcu[a - 0x100] = static_cast<std::uint8_t>(bcu.GetData(a));
    return true;
  }

  std::vector<std::string> Texte() {
    std::vector<std::string> t;
    for (auto& m : Meldungen) t.push_back(m.Text);
    return t;
  }
  std::string Gespeichert(TK472Instanz& inst) {
    TMemoryStream s;
    inst.CopyStrukturDatenToDB(nullptr, &s);
    return Text(s);
  }
  // The stored records with the Handles of secondary records (Typ 2) and
  // the Next fields that point at them replaced by their owner, and the
  // device object id (Param10) of a communication object's record (Typ
  // 806) by the ETS object it names, one line a record in sorted order: a
  // rebuilt object writes its secondary record under a new Handle, with the
  // same content.
  static std::vector<std::string> Kanonisch(const std::string& text,
                                            const std::map<std::string, std::string>& etsIds) {
    const auto anfang = text.find("<DB>\r\n"), ende = text.find("</DB>");
    if (anfang == std::string::npos || ende == std::string::npos) return {text};
    std::vector<std::vector<std::string>> zeilen;
    std::istringstream in(text.substr(anfang + 6, ende - anfang - 6));
    for (std::string zeile; std::getline(in, zeile);) {
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      std::vector<std::string> felder;
      std::istringstream z(zeile);
      for (std::string feld; std::getline(z, feld, ',');) felder.push_back(feld);
      if (felder.size() > 5) zeilen.push_back(felder);
    }
    std::map<std::string, std::string> sekundaer;
    for (auto& f : zeilen)
      if (f[2] == "2") sekundaer[f[0]] = "S" + f[3];
    std::vector<std::string> v;
    for (auto& f : zeilen) {
      for (int i : {0, 5})
        if (sekundaer.count(f[i])) f[i] = sekundaer[f[i]];
      if (f[2] == "806" && f.size() > 15 && etsIds.count(f[15])) f[15] = etsIds.at(f[15]);
      std::string zeile;
      for (auto& feld : f) zeile += feld + ",";
      v.push_back(zeile);
    }
    std::sort(v.begin(), v.end());
    return v;
  }
  // The device's records in that form, each communication object named by
  // ETS's object of that id as ETS holds it now.
  std::vector<std::string> Kanonisch(TK472Instanz& inst) {
    std::map<std::string, std::string> etsIds;
    for (auto& o : Ets->Db.Objekte(Ets->DeviceId))
      etsIds[std::to_string(o.Id)] = "D" + EtsText(o.DisplayOrder, o.Nummer);
    return Kanonisch(Gespeichert(inst), etsIds);
  }
  static std::string EtsText(int displayOrder, int nummer) {
    return std::to_string(displayOrder) + "/" + std::to_string(nummer);
  }

  TK472Fenster Fenster;
  std::deque<int> Antworten;
  std::unique_ptr<TK472EtsServer> Ets;
  std::unique_ptr<TEts2Cdi_Extended1> Cdi;
  TK472FormVerw F0{0};
  TTestImport Import;
  std::unique_ptr<TK472Instanz> Inst;
  bool LetztesLaden = false;
  int ProduktLuecken = 0;
  std::vector<TMeldung> Luecken;  // the reports counted in ProduktLuecken
};

}  // namespace K47Test
