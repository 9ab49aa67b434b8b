// The options dialog's model: the INI defaults and the write-back compared
// with a golden file, live colours and Cancel, the auto-save interval and
// the row and width edits, the initialisation template per device type,
// the firmware list from the profile, failures of the opening and what OK
// then writes, the reset and the system flags.
#include <gtest/gtest.h>

#include <WinUser.h>
#include <WmUserMessages.h>

#include <DialogeDienst.h>
#include <DlgOption.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace K47;
namespace fs = std::filesystem;

namespace {

// Read in binary so the golden comparison sees line endings byte for byte.
std::string Lies(const fs::path& datei) {
  std::ifstream in(datei, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The ETS profile: keys by "section|key"; the section UserFirmware as lines.
struct ProfilAttrappe : TOptionenProfil {
  std::map<std::string, std::string> Werte;
  std::vector<std::string> Firmware;  // "id=file" lines in file order
  bool InfoOk = true;
  // The named key fails on both read and write.
  std::string FehlerBeiSchluessel;  // a read or write of this key fails
  std::vector<std::string> Schreibvorgaenge;

  // A failing key leaves v untouched. A missing key gives the default, except in UserFirmware,
  // where the first "k=" line wins, so a duplicate id resolves to its first line.
  bool Lesen(const std::string& s, const std::string& k, std::string& v, const std::string& d) {
    if (k == FehlerBeiSchluessel) return false;
    const auto it = Werte.find(s + "|" + k);
    v = it == Werte.end() ? d : it->second;
    // The profile's keys and the firmware section are one file.
    if (it == Werte.end() && s == "UserFirmware")
      for (const auto& z : Firmware)
        if (z.starts_with(k + "=")) return v = z.substr(k.size() + 1), true;
    return true;
  }
  // Every write is appended as "section|key=value"; tests compare this list, order included.
  bool Schreiben(const std::string& s, const std::string& k, const std::string& v) {
    if (k == FehlerBeiSchluessel) return false;
    Werte[s + "|" + k] = v;
    Schreibvorgaenge.push_back(s + "|" + k + "=" + v);
    return true;
  }
  bool Read(const std::string& s, const std::string& k, int& v, int d) override {
    std::string t;
    if (!Lesen(s, k, t, std::to_string(d))) return false;
    v = std::stoi(t);
    return true;
  }
  // Any stored text other than "0" reads as true.
  bool Read(const std::string& s, const std::string& k, bool& v, bool d) override {
    std::string t;
    if (!Lesen(s, k, t, d ? "1" : "0")) return false;
    v = t != "0";
    return true;
  }
  bool Read(const std::string& s, const std::string& k, std::string& v, const std::string& d) override {
    return Lesen(s, k, v, d);
  }
  bool Write(const std::string& s, const std::string& k, int v) override { return Schreiben(s, k, std::to_string(v)); }
  bool Write(const std::string& s, const std::string& k, bool v) override { return Schreiben(s, k, v ? "1" : "0"); }
  bool Write(const std::string& s, const std::string& k, const std::string& v) override { return Schreiben(s, k, v); }
  // Builds a NUL-separated list with an extra closing NUL. For the two default lines of 13
  // characters each, laenge is 28, not counting the closing NUL. The size argument is ignored.
  bool LeseAbschnitt(const std::string&, std::string& puffer, DWORD, DWORD& laenge) override {
    if (!InfoOk) return false;
    puffer.clear();
    for (const auto& z : Firmware) puffer += z + '\0';
    laenge = static_cast<DWORD>(puffer.size());
    puffer += '\0';
    return true;
  }
};

struct FensterAttrappe : TWindow {
  std::vector<std::string> Nachrichten;
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    // wparam is printed as a signed LPARAM, so a wparam of -1 shows as "-1".
    Nachrichten.push_back(std::to_string(msg) + " " + std::to_string(static_cast<LPARAM>(w)) + " " + std::to_string(l));
    return 0;
  }
};

struct ProgrammAttrappe : TOptionenProgramm {
  std::vector<bool> Timer;
  // One entry per call, so a single OK must give exactly one value.
  void StartTimerAutoSave(bool an) override { Timer.push_back(an); }
};

struct FlagsAttrappe : TDlgSystemFlags {
  std::array<bool, 6> Flags{};
  void GetSystemFlags(std::array<bool, 6>& f) override { f = Flags; }
  void SetSystemFlags(const std::array<bool, 6>& f) override { Flags = f; }
};

struct Meldungen {
  std::vector<std::string> Zeilen;
  Meldungen() {
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Zeilen.push_back(caption + "|" + text + "|" + std::to_string(flags));
      return IDOK;
    });
  }
  ~Meldungen() { SetMessageBoxHandler({}); }
};

class DlgOptionen : public ::testing::Test {
 public:
  // The folder carries the process id and the test name, so parallel runs and tests do not share
  // an INI.
  void SetUp() override {
    Ordner = fs::temp_directory_path() / ("k47-dlgoptionen-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Ordner);
    fs::create_directories(Ordner / "Firmware");
    Ini = (Ordner / "K47.ini").string();
    // Reset here because one test calls SetUp again inside its loop.
    Profil = ProfilAttrappe{};
    Flags.Flags = {};
    Fenster.Nachrichten.clear();
    Dm.Farben = {0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0xA0A0A0};
    // The profile lists a.dat and b.dat while the folder holds b.dat and c.dat, so only id 288 has
    // a file in both.
    Profil.Firmware = {"272=/fw/a.dat", "288=/fw/b.dat"};
    for (const char* n : {"b.dat", "c.dat"}) std::ofstream(Ordner / "Firmware" / n) << "x";
    // Type 3 gives the suffix "qk3"; the missing light-scene function disables the scenes box.
    Geraet.EtsTypNummer = 3;
    Geraet.Flags = &Flags;
    Geraet.HatReglerFunktion = true;
    Geraet.HatSzenenFunktion = false;
  }
  void TearDown() override { fs::remove_all(Ordner); }

  // The firmware folder is passed with a trailing slash.
  std::unique_ptr<TDlgOptionenModell> Oeffne() {
    return std::make_unique<TDlgOptionenModell>(&Dm, &Programm, &Profil, Geraet, Ini,
                                                (Ordner / "Firmware").string() + "/", &Fenster);
  }

  fs::path Ordner;
  std::string Ini;
  TOptionenDatenModul Dm;
  ProfilAttrappe Profil;
  ProgrammAttrappe Programm;
  FensterAttrappe Fenster;
  FlagsAttrappe Flags;
  TOptionenGeraet Geraet;
};

TEST_F(DlgOptionen, VorgabenOhneIniUndZurueckschreibenWieGolden) {
  Meldungen meldungen;
  // Id 7 has no line in the profile, so opening falls back to the highest listed id.
  Profil.Werte["Compiler|UserFirmwareVersion"] = "7";
  auto d = Oeffne();
  EXPECT_TRUE(d->CBGridAutoSize);
  EXPECT_EQ(d->EditGridColDefSize, "150");
  EXPECT_FALSE(d->EditGridColDefSizeEnabled);
  EXPECT_TRUE(d->CheckBoxAutoCell);
  EXPECT_EQ(d->EditAutoCellRow, "1");
  EXPECT_TRUE(d->AutoSave);
  EXPECT_EQ(d->EditAutoSave, "10");
  EXPECT_EQ(d->InitModus, 0);
  EXPECT_EQ(d->Seite, 0);
  EXPECT_TRUE(d->CBAskOverwrite && d->CBNoSystemFiles && d->CBShowDlgAbfrName);
  EXPECT_FALSE(d->GlobalParameterVisible);
  // Firmware: 7 has no file, so the highest id; only b.dat is in both lists.
  EXPECT_EQ(d->IdUserFirm(), 288);
  EXPECT_EQ(d->CbxIdUserFirmItems, std::vector<std::string>{"v1.2 [288]"});
  EXPECT_EQ(d->CbxIdUserFirmIndex, 0);
  EXPECT_EQ(d->PanelFileUserFirmCaption, " b.dat");
  EXPECT_EQ(d->PanelFileUserFirmHint, "/fw/b.dat");
  EXPECT_EQ(d->EditRepeat, "3");
  EXPECT_TRUE(d->CheckBoxShowFwUpgradeMessage);
  EXPECT_TRUE(meldungen.Zeilen.empty());

  d->EditAutoCellRow = "5";
  d->Seite = 2;
  d->BtnOkClick();
  // OK sets this ModalResult in every test of this file.
  EXPECT_EQ(d->ModalResult, 7);
  EXPECT_EQ(Lies(Ini), Lies(fs::path(K47_TEST_DATA_DIR) / "Golden" / "DialogeOptionen.ini"));
  EXPECT_EQ(Dm.TabelAutoCellActivateRowNumber, 4);
  // The two window messages OK sends, in this order.
  EXPECT_EQ(Fenster.Nachrichten, (std::vector<std::string>{"1135 0 0", "1137 0 0"}));
  EXPECT_EQ(Programm.Timer, std::vector<bool>{true});
  // Firmware keys are written before the Download keys.
  EXPECT_EQ(Profil.Schreibvorgaenge,
            (std::vector<std::string>{"Compiler|UserFirmwareVersion=288", "UserFirmware|288=/fw/b.dat",
                                      "Download|MaxRepeat=3", "Download|ShowFwUpgradeMessage=1"}));

  // Opened again: the stored values come back, row 5 shown for 4.
  auto d2 = Oeffne();
  EXPECT_EQ(d2->EditAutoCellRow, "5");
  EXPECT_EQ(d2->Seite, 2);
}

TEST_F(DlgOptionen, FarbenLiveUndAbbrechen) {
  auto d = Oeffne();
  const auto vorher = Dm.Farben;
  // Colour and grid-line changes reach the data module at once.
  d->SetFarbe(1, 0x123456);
  d->CBGridLineClick(false);
  EXPECT_EQ(Dm.Farben[1], 0x123456);
  EXPECT_EQ(Dm.Gitternetzlinien, 0);
  d->ButtonColorPreviewClick();
  d->CBGridAutoSizeClick(false);
  d->EditGridColDefSizeEnter();
  // 1048576 is wider than the view shows: it would ignore it.
  for (const char* text : {"0", "abc", "-5", "1048576"}) {
    d->EditGridColDefSize = text;
    d->EditGridColDefSizeExit();
    EXPECT_EQ(Dm.GridColDefSize, 150) << text;
  }
  d->EditGridColDefSize = "90";
  d->EditGridColDefSizeExit();
  EXPECT_EQ(Dm.GridColDefSize, 90);
  // Cancel restores the colours and grid lines it saved at opening, but not the column width or
  // auto-size switch.
  d->BtnCancelClick();
  EXPECT_EQ(d->ModalResult, 2);
  EXPECT_EQ(Dm.Farben, vorher);
  EXPECT_EQ(Dm.Gitternetzlinien, 1);
  EXPECT_FALSE(Dm.GridAutoSize) << "Cancel does not undo the width settings";
  // Two messages in total reach the window over these changes and Cancel.
  EXPECT_EQ(Fenster.Nachrichten, (std::vector<std::string>{"1135 0 0", "1135 0 0"}));
  EXPECT_FALSE(fs::exists(Ini)) << "nothing written";
  EXPECT_TRUE(Profil.Schreibvorgaenge.empty());
}

// Opening re-reads the column settings from the file: a stored width or
// switch the grid cannot use gives the default, as at the program's start,
// not the width -99999 or the text read as "off"; OK then writes the
// defaults back. The widths at the ends of the range are taken.
TEST_F(DlgOptionen, UnbrauchbareSpalteneinstellungenGebenDieVorgabe) {
  const struct {
    const char* Auto;
    const char* Breite;
    bool AutoSoll;
    int BreiteSoll;
  } faelle[] = {{"maybe", "-99999", true, 150},     {"ja", "12345678901234567890", true, 150},
                {"0", "4294967446", false, 150},     {"0", "1048576", false, 150},
                {"0", "1048575", false, 1048575},   {"0", "1", false, 1}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.Auto) + " " + f.Breite);
    // Only the two column keys are written, so everything else comes from the defaults.
    std::ofstream(Ini) << "[Options]\nGridAutoSize=" << f.Auto << "\nGridColDefSize=" << f.Breite << "\n";
    // The data module is preset to the opposite switch and width 77, so the expectations show that
    // opening overwrote both.
    Dm.GridAutoSize = !f.AutoSoll;
    Dm.GridColDefSize = 77;
    auto d = Oeffne();
    EXPECT_EQ(Dm.GridAutoSize, f.AutoSoll);
    EXPECT_EQ(d->CBGridAutoSize, f.AutoSoll);
    EXPECT_EQ(Dm.GridColDefSize, f.BreiteSoll);
    EXPECT_EQ(d->EditGridColDefSize, std::to_string(f.BreiteSoll));
    d->BtnOkClick();
    // The value of a key as the file now holds it.
    const std::string geschrieben = Lies(Ini);
    // The key is searched after a newline, so it matches only at a line start and not as the tail
    // of another key; an absent key gives "(none)".
    const auto wert = [&](const std::string& key) {
      const auto a = geschrieben.find("\n" + key + "=");
      if (a == std::string::npos) return std::string("(none)");
      const auto von = a + key.size() + 2;
      return geschrieben.substr(von, geschrieben.find_first_of("\r\n", von) - von);
    };
    EXPECT_EQ(wert("GridAutoSize"), f.AutoSoll ? "1" : "0") << geschrieben;
    EXPECT_EQ(wert("GridColDefSize"), std::to_string(f.BreiteSoll)) << geschrieben;
  }
}

TEST_F(DlgOptionen, ZeilenUndIntervallFelder) {
  auto d = Oeffne();
  // Rows below 1 and non-numbers fall back to "1"; a valid row is kept as typed.
  const std::pair<const char*, const char*> zeilen[] = {{"0", "1"}, {"-3", "1"}, {"x", "1"}, {"7", "7"}};
  for (const auto& [ein, aus] : zeilen) {
    d->EditAutoCellRow = ein;
    d->EditAutoCellRowExit();
    EXPECT_EQ(d->EditAutoCellRow, aus) << ein;
  }
  // A non-number leaves the previous interval text.
  d->EditAutoSaveChange("abc");
  EXPECT_EQ(d->EditAutoSave, "10");
  d->EditAutoSaveChange("25");
  EXPECT_EQ(d->UpDownAutoSave, 25);
  // 61 is clamped to 60 minutes.
  d->UpDownAutoSaveChanging(61);
  EXPECT_EQ(d->UpDownAutoSave, 60);
  // With auto-save off, OK still stores the interval, and the timer gets a single false.
  d->CBAutoSaveClick(false);
  d->BtnOkClick();
  EXPECT_FALSE(Dm.AutoSave);
  EXPECT_EQ(Dm.AutoSaveMinuten, 60);
  EXPECT_EQ(Programm.Timer, std::vector<bool>{false});
}

TEST_F(DlgOptionen, InitialisierungsvorlageJeGeraetetyp) {
  Meldungen meldungen;
  auto d = Oeffne();
  EXPECT_EQ(d->TypSuffix(), "qk3");
  EXPECT_EQ(d->InitDateiFilter(), "3 (*.qk3)|*.qk3|Alle Dateien (*.*)|*.*");
  EXPECT_EQ(d->InitDateiTitel(), "3:Initialisierungsdatei auswählen");
  // Mode 2 enables the file field; mode 0 keeps it disabled.
  d->RBInitClick(2);
  EXPECT_TRUE(d->EditInitFileEnabled);
  const std::string vorlage = (Ordner / "vorlage.qk3").string();
  std::ofstream(vorlage) << "x";
  d->BtnInitFileGewaehlt(vorlage);
  d->BtnOkClick();
  auto d2 = Oeffne();
  EXPECT_EQ(d2->InitModus, 2);
  EXPECT_EQ(d2->EditInitFile, vorlage);
  // A file that does not exist: warning, mode 0, the old file stays.
  d2->EditInitFileChange((Ordner / "fehlt.qk3").string());
  d2->BtnOkClick();
  ASSERT_EQ(meldungen.Zeilen.size(), 1u);
  EXPECT_EQ(meldungen.Zeilen[0], "Fehler|Fehler: InitialisierungsdateiDatei nicht gefunden.\n" +
                                     (Ordner / "fehlt.qk3").string() + "\nData wurde nicht gespeichert.|" +
                                     std::to_string(MB_ICONEXCLAMATION));
  auto d3 = Oeffne();
  EXPECT_EQ(d3->InitModus, 0);
  EXPECT_EQ(d3->EditInitFile, vorlage);
  // Another device type has its own template setting.
  Geraet.EtsTypNummer = 4;
  EXPECT_EQ(Oeffne()->InitModus, 0);
  EXPECT_EQ(Oeffne()->EditInitFile, "");
}

TEST_F(DlgOptionen, GlobalParameterKennungPostetNurBeiAenderung) {
  Dm.GlobalParameterAktiv = true;
  auto d = Oeffne();
  EXPECT_TRUE(d->GlobalParameterVisible);
  // Unchanged, the tag box posts nothing.
  d->BtnOkClick();
  EXPECT_FALSE(HasPostedMessages());
  auto d2 = Oeffne();
  d2->CBShowGlobalParameterTagClick(true);
  d2->BtnOkClick();
  EXPECT_TRUE(Dm.ShowGlobalParameterTag);
  // Cleared so that only the message delivered by the pump is seen.
  Fenster.Nachrichten.clear();
  EXPECT_EQ(PumpPostedMessages(), 1);
  EXPECT_EQ(Fenster.Nachrichten, std::vector<std::string>{"1126 -1 -1"});
}

// A failure while reading at opening must not lead OK to write values that were never read.
TEST_F(DlgOptionen, FehlerBeimOeffnenSchreibtNichtsUngelesenes) {
  struct Fall {
    const char* Name;
    std::function<void(DlgOptionen&)> Vorbereitung;
    const char* Meldung;
    std::vector<std::string> Geschrieben;  // by OK
  };
  const Fall faelle[] = {
      {"empty section", [](DlgOptionen& t) { t.Profil.Firmware.clear(); },
       "Can't read: ReadFirmwareFileDataFromProfile()", {}},
      {"no ETS info", [](DlgOptionen& t) { t.Profil.InfoOk = false; },
       "Can't read: ReadFirmwareFileDataFromProfile()", {}},
      {"no listed file in the folder", [](DlgOptionen& t) { fs::remove(t.Ordner / "Firmware" / "b.dat"); },
       "Can't read: FillCbxWithIdUserFirm()",
       {"Compiler|UserFirmwareVersion=288", "UserFirmware|288=/fw/b.dat"}},
      {"MaxRepeat unreadable", [](DlgOptionen& t) { t.Profil.FehlerBeiSchluessel = "MaxRepeat"; },
       "Can't read: MaxRepeat", {"Compiler|UserFirmwareVersion=288", "UserFirmware|288=/fw/b.dat"}},
  };
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.Name);
    // Each case starts from a fresh folder, INI and profile.
    TearDown();
    SetUp();
    fall.Vorbereitung(*this);
    Meldungen meldungen;
    auto d = Oeffne();
    // Each failure shows the error box, then a second box with an empty caption, empty text and
    // flags 0.
    ASSERT_EQ(meldungen.Zeilen.size(), 2u);
    EXPECT_TRUE(meldungen.Zeilen[0].starts_with(std::string("TDlgOptionen::GetEtsRegData-Error|") + fall.Meldung +
                                                "\nFile: DlgOption\nLine: "))
        << meldungen.Zeilen[0];
    EXPECT_TRUE(meldungen.Zeilen[0].ends_with("\n|16"));
    EXPECT_EQ(meldungen.Zeilen[1], "||0");
    // The key works again at OK, so the list shows only what the model chose to write.
    Profil.FehlerBeiSchluessel.clear();
    d->BtnOkClick();
    EXPECT_EQ(d->ModalResult, 7);
    EXPECT_EQ(Profil.Schreibvorgaenge, fall.Geschrieben);
  }
}

TEST_F(DlgOptionen, FirmwareWahlWiederholungenUndFlags) {
  // The duplicate 272 keeps its first file, and the id "x" is not a number and is dropped, leaving
  // two entries.
  Profil.Firmware = {"272=/fw/a b/b.dat", "288=/fw/c.dat", "x=/fw/y.dat", "272=/fw/doppelt.dat"};
  Flags.Flags = {true, false, true, false, true, true};
  auto d = Oeffne();
  EXPECT_EQ(d->FirmwareListe().size(), 2u);
  EXPECT_EQ(d->FirmwareListe().at(272), "/fw/a b/b.dat");
  EXPECT_EQ(d->CbxIdUserFirmItems, (std::vector<std::string>{"v1.1 [272]", "v1.2 [288]"}));
  // The higher id is preselected.
  EXPECT_EQ(d->CbxIdUserFirmIndex, 1);
  EXPECT_TRUE(d->CheckBoxAllTransfer);
  EXPECT_TRUE(d->CheckBoxKeepUserParameter);
  EXPECT_FALSE(d->CheckBoxKeepScenesParameter);
  EXPECT_FALSE(d->CheckBoxKeepScenesParameterEnabled);
  // Choosing entry 0 makes OK write id 272 with its file.
  d->CbxIdUserFirmChange(0);
  d->EditRepeat = "viele";
  // A non-numeric repeat count falls back to "3".
  d->EditRepeatExit();
  EXPECT_EQ(d->EditRepeat, "3");
  d->CheckBoxKeepUserParameter = false;
  d->CheckBoxAllTransfer = false;
  d->BtnOkClick();
  EXPECT_EQ(Profil.Schreibvorgaenge,
            (std::vector<std::string>{"Compiler|UserFirmwareVersion=272", "UserFirmware|272=/fw/a b/b.dat",
                                      "Download|MaxRepeat=3", "Download|ShowFwUpgradeMessage=1"}));
  // The six flags after OK reflect the two cleared boxes; flags the dialog has no box for keep
  // their values.
  EXPECT_EQ(Flags.Flags, (std::array<bool, 6>{false, true, true, false, true, true}));
  EXPECT_EQ(TDlgOptionenModell::GetVersionTextFromId(0x0123), "v1.2");
  // Ids below 0 or above 16 bits give an empty version text.
  EXPECT_EQ(TDlgOptionenModell::GetVersionTextFromId(-1), "");
  EXPECT_EQ(TDlgOptionenModell::GetVersionTextFromId(0x10000), "");
}

TEST_F(DlgOptionen, ZuruecksetzenAusDefault) {
  // The Default section supplies the values the reset loads.
  Profil.Werte["Default|MaxRepeat"] = "5";
  Profil.Werte["Default|DoDownloadAll"] = "1";
  auto d = Oeffne();
  Profil.Schreibvorgaenge.clear();
  // The reset writes its values to the Default section at once, and it also resets the six flags.
  d->ButtonDefaultClick();
  EXPECT_EQ(d->EditRepeat, "5");
  EXPECT_TRUE(d->CheckBoxAllTransfer);
  // The scenes box is disabled (no light-scene function): its key is left alone.
  EXPECT_EQ(Profil.Schreibvorgaenge,
            (std::vector<std::string>{"Default|BcuFirmwareVersion=0", "Default|UserFirmwareVersion=288",
                                      "Default|MaxRepeat=5", "Default|ShowFwUpgradeMessage=1",
                                      "Default|DoDownloadAll=1", "Default|AktDatenUserDeviceParam=1"}));
  EXPECT_EQ(Flags.Flags, (std::array<bool, 6>{true, false, false, false, false, false}));
  // Cancel afterwards keeps what the reset wrote and writes nothing else.
  d->BtnCancelClick();
  EXPECT_EQ(Profil.Schreibvorgaenge.size(), 6u);
  EXPECT_TRUE(Flags.Flags[0]);
}

TEST_F(DlgOptionen, UeberDenDienst) {
  TScriptedDialoge dialoge;
  // One scripted OK; the second call finds no action left.
  dialoge.Optionen.push_back([](TDlgOptionenModell& d) { d.BtnOkClick(); });
  EXPECT_TRUE(AOptionExecute(Dm, &Programm, &Profil, Geraet, Ini, (Ordner / "Firmware").string() + "/", &Fenster));
  EXPECT_TRUE(fs::exists(Ini));
  // With the scripted OK used up, the second call gives false, yet it is still recorded as an
  // opening.
  EXPECT_FALSE(AOptionExecute(Dm, &Programm, &Profil, Geraet, Ini, (Ordner / "Firmware").string() + "/", &Fenster));
  EXPECT_EQ(dialoge.Aufrufe, (std::vector<std::string>{"Optionen", "Optionen"}));
}

}  // namespace
