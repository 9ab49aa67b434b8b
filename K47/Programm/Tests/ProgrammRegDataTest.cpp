// The program settings: a first start without an INI file, its write-back
// compared byte for byte with a golden file, and the rules of the reading
// (negative row number, tools menu, extra information lines, the serial
// download's files) and of the language list.
#include "ProgrammTestHilfen.h"

#include <IniNamen.h>
#include <MyRegistry.h>
#include <StdDialoge.h>
#include <WinProfile.h>

#include <functional>

namespace K47Test {
namespace {

class TRegData : public TProgrammUmgebung {
 protected:
  void Setze(const std::string& sektion, const std::string& key, const std::string& wert) {
    std::filesystem::create_directories(Ordner / "home");
    WritePrivateProfileStringA(sektion, key, wert, Ini());
  }
  std::string Gespeichert(const std::string& sektion, const std::string& key) {
    std::string wert;
    GetPrivateProfileStringA(sektion, key, "", wert, 100, Ini());
    return wert;
  }
  std::vector<std::string> MeldungsTexte() const {
    std::vector<std::string> texte;
    for (const TMeldung& m : Meldungen) texte.push_back(m.Text);
    return texte;
  }
};

// A fresh installation: defaults everywhere, auto-save on every 10 minutes
// but off until a device opens, the tools menu hidden; the four Debug keys
// are written at once, and the write-back gives the golden file.
TEST_F(TRegData, FirstStartAndWriteBack) {
  Starten();
  int top, left, height, width;
  Main->GetGeometrie(top, left, height, width);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(width, 640);
  EXPECT_TRUE(Dm->AutoSave);
  EXPECT_EQ(Dm->AutoSaveMinuten, 10);
  EXPECT_FALSE(Dm->TimerAutoSave.GetEnabled());
  EXPECT_FALSE(Main->Menus.at("MTool"));
  EXPECT_EQ(Dm->ColorGridCommon, 0x80000010u);
  EXPECT_EQ(Dm->GridColDefSize, 150);
  EXPECT_EQ(Dm->VersionAnzahlStellen, 3);
  EXPECT_TRUE(Main->ShowPreview);
  EXPECT_EQ(Lies(Ini()), "[Debug]\r\nPriority=1024\r\nLogStart=0\r\nLogFreigabe=-1\r\nLogTime=1\r\n");

  Main->SetWindowState(WsNormal);
  Main->SetRegData();
  EXPECT_EQ(Lies(Ini()), Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "ProgrammErsterStart.ini"));
}

// The auto-save interval (in the options dialog's range, 1 to 60 minutes:
// 0 would stop the auto-save), the row of the automatic cell activation and
// the serial download's keys, from the shipped file or the user's options
// over it, go through the checked reader as the other numbers do: a value
// that cannot be used gives the default (a serial key the shipped value, or
// the default where that cannot be used either) and one note that names
// the key, the text and the file; the value used is written back (a serial
// key into the user's options, the shipped file stays as it shipped), so
// that the second start says nothing. A usable text stays as it was.
TEST_F(TRegData, CheckedAtStartSaidOnceAndWrittenBack) {
  enum TDatei { kProgramm, kGeliefert, kNutzer };
  const std::filesystem::path bin = Ordner / "bin";
  const std::string geliefert = (bin / "w417_DownloadRs232.ini").string();
  const std::string nutzer = (Ordner / "home" / "w417_DownloadRs232.ini").string();
  const auto pfad = [&](TDatei d) { return d == kProgramm ? Ini() : d == kGeliefert ? geliefert : nutzer; };
  const auto wert = [this](auto TDM::*feld) {
    return [this, feld] { return static_cast<long long>(Dm.get()->*feld); };
  };
  const std::string aussen = "liegt außerhalb von ";
  const std::string weder = "ist weder 0 (nein) noch eine andere Zahl (ja), es wird ";
  const struct {
    TDatei Datei;
    const char* Key;
    const char* Wert;
    std::function<long long()> Gelesen;
    long long Soll;
    std::string Hinweis;  // "" for none
  } faelle[] = {
      {kProgramm, "AutoSaveMinuten", "0", wert(&TDM::AutoSaveMinuten), 10, aussen + "1 bis 60, es wird 10 verwendet."},
      {kProgramm, "AutoSaveMinuten", "-5", wert(&TDM::AutoSaveMinuten), 10, aussen + "1 bis 60, es wird 10 verwendet."},
      {kProgramm, "AutoSaveMinuten", "61", wert(&TDM::AutoSaveMinuten), 10, aussen + "1 bis 60, es wird 10 verwendet."},
      {kProgramm, "AutoSaveMinuten", "zehn", wert(&TDM::AutoSaveMinuten), 10, "ist keine Zahl, es wird 10 verwendet."},
      {kProgramm, "AutoSaveMinuten", "1", wert(&TDM::AutoSaveMinuten), 1, ""},
      {kProgramm, "AutoSaveMinuten", "60", wert(&TDM::AutoSaveMinuten), 60, ""},
      {kProgramm, "TabelAutoCellActivateRowNumber", "-5", wert(&TDM::TableAutoCellActivateRowNumber), 0,
       aussen + "0 bis 2147483646, es wird 0 verwendet."},
      {kProgramm, "TabelAutoCellActivateRowNumber", "2147483647", wert(&TDM::TableAutoCellActivateRowNumber), 0,
       aussen + "0 bis 2147483646, es wird 0 verwendet."},
      {kProgramm, "TabelAutoCellActivateRowNumber", "zwei", wert(&TDM::TableAutoCellActivateRowNumber), 0,
       "ist keine Zahl, es wird 0 verwendet."},
      {kProgramm, "TabelAutoCellActivateRowNumber", "4", wert(&TDM::TableAutoCellActivateRowNumber), 4, ""},
      {kGeliefert, "DownloadRs232ComPort", "0", wert(&TDM::DownloadRs232ComPort), 1,
       aussen + "1 bis 65535, es wird 1 verwendet."},
      {kNutzer, "DownloadRs232ComPort", "COM2", wert(&TDM::DownloadRs232ComPort), 3,
       "ist keine Zahl, es wird 3 verwendet."},
      {kNutzer, "DownloadRs232ComPort", "65537", wert(&TDM::DownloadRs232ComPort), 3,
       aussen + "1 bis 65535, es wird 3 verwendet."},
      {kNutzer, "DownloadRs232ComPort", "16", wert(&TDM::DownloadRs232ComPort), 16, ""},
      {kGeliefert, "DownloadRs232Key", "F12", wert(&TDM::DownloadRs232Key), 123,
       "ist keine Zahl, es wird 123 verwendet."},
      {kNutzer, "DownloadRs232Key", "65604", wert(&TDM::DownloadRs232Key), 77,
       aussen + "1 bis 255, es wird 77 verwendet."},
      {kNutzer, "DownloadRs232Sound", "laut", wert(&TDM::DownloadRs232Sound), 0, weder + "0 verwendet."},
      {kNutzer, "DownloadRs232Enabled", "ja", wert(&TDM::DownloadRs232Enabled), 1, weder + "1 verwendet."},
  };
  const auto vorbereiten = [&] {
    Main.reset();
    Dm.reset();
    std::filesystem::remove_all(Ordner / "home");
    std::filesystem::remove_all(bin);
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "libw417_K472DownloadRs232.so").flush();
    WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232Enabled", "1", geliefert);
    WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232ComPort", "3", geliefert);
    WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232Key", "77", geliefert);
  };
  const auto sektion = [](const std::string& key) {
    return key.rfind("DownloadRs232", 0) == 0 ? "DownloadRs232Options" : "Options";
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.Key) + "=" + f.Wert);
    vorbereiten();
    std::filesystem::create_directories(Ordner / "home");
    WritePrivateProfileStringA(sektion(f.Key), f.Key, f.Wert, pfad(f.Datei));
    const std::string vorher = Lies(geliefert);
    Meldungen.clear();
    Starten();
    EXPECT_EQ(f.Gelesen(), f.Soll);
    EXPECT_EQ(MeldungsTexte(), f.Hinweis.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{pfad(f.Datei) + ":\n" + f.Key + "=" +
                                                                            f.Wert + " " + f.Hinweis});
    std::string gespeichert;
    GetPrivateProfileStringA(sektion(f.Key), f.Key, "", gespeichert, 100, f.Datei == kProgramm ? Ini() : nutzer);
    EXPECT_EQ(gespeichert, f.Hinweis.empty() ? (f.Datei == kGeliefert ? "" : f.Wert) : std::to_string(f.Soll));
    EXPECT_EQ(Lies(geliefert), vorher);
    Main.reset();
    Dm.reset();
    Meldungen.clear();
    Starten();
    EXPECT_EQ(f.Gelesen(), f.Soll);
    EXPECT_EQ(MeldungsTexte(), std::vector<std::string>{});
  }

  // Several at once, in two files: one note, each file with its lines.
  vorbereiten();
  std::filesystem::create_directories(Ordner / "home");
  Setze("Options", "AutoSaveMinuten", "0");
  Setze("Options", "TabelAutoCellActivateRowNumber", "-1");
  WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232ComPort", "0", geliefert);
  Meldungen.clear();
  Starten();
  EXPECT_EQ(MeldungsTexte(),
            std::vector<std::string>{Ini() + ":\nAutoSaveMinuten=0 " + aussen +
                                     "1 bis 60, es wird 10 verwendet.\nTabelAutoCellActivateRowNumber=-1 " + aussen +
                                     "0 bis 2147483646, es wird 0 verwendet.\n\n" + geliefert +
                                     ":\nDownloadRs232ComPort=0 " + aussen + "1 bis 65535, es wird 1 verwendet."});
  EXPECT_EQ(Gespeichert("Options", "AutoSaveMinuten"), "10");
  Main.reset();
  Dm.reset();
  Meldungen.clear();
  Starten();
  EXPECT_EQ(MeldungsTexte(), std::vector<std::string>{});
  EXPECT_EQ(Dm->AutoSaveMinuten, 10);
  EXPECT_EQ(Dm->DownloadRs232ComPort, 1);
}

// A grid option the grid cannot use: a number out of its range (a column
// width of 0 or less or wider than the view shows, a negative line
// setting, a number too long for 32 bits, which the profile would cut into
// some other number) or a yes/no that is no number (which the profile
// reads as no). Each gives the default and one note that names the key,
// the text and the default, as a text that is no number always did; the
// values at the ends of each range are taken without a note. The value
// used is written back, so the next start takes it without a note; a
// usable text stays as it was written.
TEST_F(TRegData, GridOptionsTheGridCannotUse) {
  const auto breite = [this] { return static_cast<long long>(Dm->GridColDefSize); };
  const auto auto_ = [this] { return static_cast<long long>(Dm->GridAutoSize); };
  const auto linien = [this] { return static_cast<long long>(Dm->GridLineWidth); };
  const auto zelle = [this] { return static_cast<long long>(Dm->ColorGridCell); };
  const struct {
    const char* Key;
    const char* Wert;
    std::function<long long()> Gelesen;
    long long Soll;
    const char* Hinweis;  // "" for none
  } faelle[] = {
      {"GridColDefSize", "-99999", breite, 150, "liegt außerhalb von 1 bis 1048575, es wird 150 verwendet."},
      {"GridColDefSize", "0", breite, 150, "liegt außerhalb von 1 bis 1048575, es wird 150 verwendet."},
      {"GridColDefSize", "1048576", breite, 150, "liegt außerhalb von 1 bis 1048575, es wird 150 verwendet."},
      {"GridColDefSize", "12345678901234567890", breite, 150,
       "liegt außerhalb von 1 bis 1048575, es wird 150 verwendet."},
      {"GridColDefSize", "4294967446", breite, 150, "liegt außerhalb von 1 bis 1048575, es wird 150 verwendet."},
      {"GridColDefSize", "breit", breite, 150, "ist keine Zahl, es wird 150 verwendet."},
      {"GridColDefSize", "1", breite, 1, ""},
      {"GridColDefSize", "1048575", breite, 1048575, ""},
      {"GridAutoSize", "maybe", auto_, 1, "ist weder 0 (nein) noch eine andere Zahl (ja), es wird 1 verwendet."},
      {"GridAutoSize", "0", auto_, 0, ""},
      {"GridAutoSize", "2", auto_, 1, ""},
      {"Gitternetzlinien", "-1", linien, 1, "liegt außerhalb von 0 bis 2147483647, es wird 1 verwendet."},
      {"Gitternetzlinien", "0", linien, 0, ""},
      {"ColorGridCell", "99999999999999999999", zelle, 0x80000018,
       "liegt außerhalb von -2147483648 bis 4294967295, es wird -2147483624 verwendet."},
      {"ColorGridCell", "4294967296", zelle, 0x80000018,
       "liegt außerhalb von -2147483648 bis 4294967295, es wird -2147483624 verwendet."},
      {"ColorGridCell", "0x80000005", zelle, 0x80000005, ""},
      {"ColorGridCell", "-2147483643", zelle, 0x80000005, ""},
      {"ColorGridCell", "0xFFFFFFFF", zelle, 0xFFFFFFFF, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.Key) + "=" + f.Wert);
    Main.reset();
    Dm.reset();
    std::filesystem::remove(Ini());
    Setze("Options", f.Key, f.Wert);
    Meldungen.clear();
    Starten();
    EXPECT_EQ(f.Gelesen(), f.Soll);
    EXPECT_EQ(MeldungsTexte(), *f.Hinweis ? std::vector<std::string>{Ini() + ":\n" + f.Key + "=" + f.Wert + " " +
                                                                       f.Hinweis}
                                          : std::vector<std::string>{});
    if (!*f.Hinweis) EXPECT_EQ(Gespeichert("Options", f.Key), f.Wert);
    Main.reset();
    Dm.reset();
    Meldungen.clear();
    Starten();
    EXPECT_EQ(f.Gelesen(), f.Soll);
    EXPECT_EQ(MeldungsTexte(), std::vector<std::string>{});
  }
}

// The numbers outside the grid options, the main window's place, size and
// state, the version digits and the log settings, are read the same way:
// a text that is no number, a yes/no that is neither, or a number too long
// for 32 bits (which the profile would cut into some other number) gives
// the default and one note, and the default is written back so the next
// start says nothing. The ends of the 32-bit range are taken as they are.
TEST_F(TRegData, OtherNumbersThatCannotBeUsed) {
  const auto geometrie = [this](int n) {
    return [this, n] {
      int g[4] = {};
      Main->GetGeometrie(g[0], g[1], g[2], g[3]);
      return static_cast<long long>(g[n]);
    };
  };
  const std::string aussen = "liegt außerhalb von -2147483648 bis 2147483647, es wird ";
  const std::string weder = "ist weder 0 (nein) noch eine andere Zahl (ja), es wird ";
  const struct {
    const char* Sektion;
    const char* Key;
    const char* Wert;
    std::function<long long()> Gelesen;
    long long Soll;
    std::string Hinweis;  // "" for none
  } faelle[] = {
      {"Window", "MainTop", "99999999999", geometrie(0), 0, aussen + "0 verwendet."},
      {"Window", "MainLeft", "-2147483649", geometrie(1), 0, aussen + "0 verwendet."},
      {"Window", "MainLeft", "-2147483648", geometrie(1), INT32_MIN, ""},
      {"Window", "MainHeight", "hoch", geometrie(2), 480, "ist keine Zahl, es wird 480 verwendet."},
      {"Window", "MainWidth", "0x100000280", geometrie(3), 640, aussen + "640 verwendet."},
      {"Window", "MainState", "2x", [this] { return static_cast<long long>(Main->SavedWindowState); }, 0,
       "ist keine Zahl, es wird 0 verwendet."},
      {"Options", "VersionAnzahlStellen", "4294967296",
       [this] { return static_cast<long long>(Dm->VersionAnzahlStellen); }, 3, aussen + "3 verwendet."},
      {"Options", "VersionAnzahlStellen", "2147483647",
       [this] { return static_cast<long long>(Dm->VersionAnzahlStellen); }, INT32_MAX, ""},
      {"Debug", "Priority", "hoch", [this] { return static_cast<long long>(Dm->LogPriority); }, 1024,
       "ist keine Zahl, es wird 1024 verwendet."},
      {"Debug", "LogFreigabe", "18446744073709551615", [this] { return static_cast<long long>(Dm->LogFreigabe); }, -1,
       aussen + "-1 verwendet."},
      {"Debug", "LogStart", "ja", [this] { return static_cast<long long>(Dm->LogStart); }, 0, weder + "0 verwendet."},
      {"Debug", "LogTime", "nein", [this] { return static_cast<long long>(Dm->LogTime); }, 1, weder + "1 verwendet."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.Key) + "=" + f.Wert);
    Main.reset();
    Dm.reset();
    std::filesystem::remove(Ini());
    Setze(f.Sektion, f.Key, f.Wert);
    Meldungen.clear();
    Starten();
    EXPECT_EQ(f.Gelesen(), f.Soll);
    EXPECT_EQ(MeldungsTexte(), f.Hinweis.empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{Ini() + ":\n" + f.Key + "=" + f.Wert +
                                                                            " " + f.Hinweis});
    EXPECT_EQ(Gespeichert(f.Sektion, f.Key), f.Hinweis.empty() ? std::string(f.Wert) : std::to_string(f.Soll));
    Main.reset();
    Dm.reset();
    Meldungen.clear();
    Starten();
    EXPECT_EQ(f.Gelesen(), f.Soll);
    EXPECT_EQ(MeldungsTexte(), std::vector<std::string>{});
  }
}

// A settings file that is a folder: the program starts on its defaults and
// names the file.
TEST_F(TRegData, SettingsFileThatIsAFolder) {
  std::filesystem::create_directories(Ini());
  EXPECT_NO_THROW(Starten());
  EXPECT_EQ(Dm->AutoSaveMinuten, 10);
  const std::string text = "Die Einstellungsdatei kann nicht gelesen oder geschrieben werden:\n" + Ini();
  EXPECT_EQ(std::count_if(Meldungen.begin(), Meldungen.end(), [&](const TMeldung& m) { return m.Text == text; }), 1);
  EXPECT_TRUE(std::filesystem::is_directory(Ini()));
}

// Maximised and minimised windows keep the stored geometry; the state is
// stored as 2 and 0.
TEST_F(TRegData, WindowStateWriteBack) {
  Setze("Window", "MainTop", "33");
  Starten();
  for (const auto& [zustand, gespeichert] : {std::pair{WsMaximized, "2"}, std::pair{WsMinimized, "0"}}) {
    Main->SetGeometrie(1, 2, 3, 4);
    Main->SetWindowState(zustand);
    Main->SetRegData();
    std::string wert;
    GetPrivateProfileStringA("Window", "MainState", "", wert, 100, Ini());
    EXPECT_EQ(wert, gespeichert);
    GetPrivateProfileStringA("Window", "MainTop", "", wert, 100, Ini());
    EXPECT_EQ(wert, "33");
  }
}

TEST_F(TRegData, ReadingRules) {
  Setze("Options", "TabelAutoCellActivateRowNumber", "-5");
  Setze("Options", "ToolAccess", "1");
  Setze("Tools", "ToolName0", "Editor");
  Setze("Tools", "ToolName1", "Rechner");
  Setze("Tools", "ToolName3", "Drei");
  Setze("InfoEx", "Count", "3");
  Setze("InfoEx", "Extension0", "Zeile A");
  Setze("InfoEx", "Extension2", "Zeile C");
  Setze("Options", "EnableReconstruction", "0");
  Setze("Reconstruction", "MenueReadAndReconstructDeviceImage", "1");
  // The serial download's INI says enabled, but its library is missing.
  WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232Enabled", "1",
                             (Ordner / "bin" / "w417_DownloadRs232.ini").string());
  Starten();
  EXPECT_EQ(Dm->TableAutoCellActivateRowNumber, 0);
  EXPECT_TRUE(Main->Menus.at("MTool"));
  EXPECT_EQ(Main->ToolItems, (std::vector<std::string>{"Editor#0", "Rechner#1"}));
  EXPECT_EQ(Dm->InfoExText, "Zeile A\nZeile C\n");
  EXPECT_FALSE(Dm->DownloadRs232Enabled);
  // Reconstruction off: its menu is hidden and its action disabled whatever
  // the image-menu setting says.
  EXPECT_FALSE(Main->Menus.at("MRekonstruktion"));
  EXPECT_FALSE(Dm->Aktion("AReconstructDevice")->Enabled);
  Main->SetRegData();
  EXPECT_FALSE(std::filesystem::exists(Ordner / "bin" / "K47.ini"));
}

// Without ETS's information the message names the source line as it always
// has, not this program's own line.
TEST_F(TRegData, EtsInfoNotReadable) {
  Starten();
  Meldungen.clear();
  Main->GetEtsRegData();
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "Can't read EtsInfo\n\nTFormMain::GetEtsRegData\nFile: Main\nLine: 244");
  EXPECT_EQ(Meldungen[0].Caption, "Fehler");
  EXPECT_EQ(Meldungen[0].Flags, 0u);
}

// The serial download's INI file ships beside the program and is read from
// there; the options the user changes go to the file of that name in the
// folder of written files and are read over the shipped ones. Nothing is
// written beside the program.
TEST_F(TRegData, SerialDownloadOptionsGoToTheFolderOfWrittenFiles) {
  const std::filesystem::path bin = Ordner / "bin";
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "libw417_K472DownloadRs232.so").flush();
  const std::string vorlage = (bin / "w417_DownloadRs232.ini").string();
  WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232Enabled", "1", vorlage);
  WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232ComPort", "3", vorlage);
  WritePrivateProfileStringA("DownloadRs232Options", "DownloadRs232Key", "77", vorlage);
  const std::string geliefert = Lies(vorlage);
  Starten();
  EXPECT_TRUE(Dm->DownloadRs232Enabled);
  EXPECT_EQ(Dm->DownloadRs232ComPort, 3);
  EXPECT_EQ(Dm->DownloadRs232Key, 77);
  Dm->DownloadRs232ComPort = 4;
  Dm->DownloadRs232ContinueMode = true;
  Main->SetRegData();
  EXPECT_EQ(Lies(vorlage), geliefert);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bin), std::filesystem::directory_iterator()), 2);
  std::string wert;
  GetPrivateProfileStringA("DownloadRs232Options", "DownloadRs232ComPort", "", wert, 100,
                           (Ordner / "home" / "w417_DownloadRs232.ini").string());
  EXPECT_EQ(wert, "4");
  Main.reset();
  Starten();
  EXPECT_TRUE(Dm->DownloadRs232Enabled);
  EXPECT_EQ(Dm->DownloadRs232ComPort, 4);
  EXPECT_TRUE(Dm->DownloadRs232ContinueMode);
  EXPECT_EQ(Dm->DownloadRs232Key, 77);
}

// The reconstruction menu: shown and enabled with the setting; its image
// commands only with the second setting too.
TEST_F(TRegData, ReconstructionMenu) {
  Setze("Options", "EnableReconstruction", "1");
  for (const char* bild : {"0", "1"}) {
    SCOPED_TRACE(bild);
    Setze("Reconstruction", "MenueReadAndReconstructDeviceImage", bild);
    Starten();
    EXPECT_TRUE(Main->Menus.at("MRekonstruktion"));
    EXPECT_TRUE(Dm->Aktion("AReconstructDevice")->Enabled);
    for (const char* a : {"AReadDeviceImage", "AReconstructDeviceImage", "ARecoDataPrintToFile"})
      EXPECT_EQ(Dm->Aktion(a)->Visible, std::string(bild) == "1") << a;
    // The save setting is written back with the value read (default 1).
    std::string wert;
    GetPrivateProfileStringA("Reconstruction", "SaveRecoDataInFile", "", wert, 100, Ini());
    EXPECT_EQ(wert, "1");
    Main.reset();
    Dm.reset();
  }
}

// The language list: missing keys are written back, the first name of an
// extension wins, a changed language is kept for the return to ETS.
TEST_F(TRegData, LanguageChoice) {
  Starten();
  TScriptedStdDialoge dialoge;
  dialoge.SprachAntworten = {false};
  Dm->ASpracheExecute();
  std::string wert;
  GetPrivateProfileStringA("Sprache", "Count", "x", wert, 100, Ini());
  EXPECT_EQ(wert, "0");
  EXPECT_FALSE(Dm->LanguageChanged);

  Setze("Sprache", "Count", "2");
  Setze("Sprache", "Sprache0", "Deutsch");
  Setze("Sprache", "SprachExt0", "deu");
  Setze("Sprache", "Sprache1", "Doppelt");
  Setze("Sprache", "SprachExt1", "deu");
  struct TErfasser : TScriptedStdDialoge {
    bool Spracheinstellung(const RecDlgDprache& s) override {
      Rec = s;
      return true;
    }
    RecDlgDprache Rec;
  } erfasser;
  Dm->ASpracheExecute();
  EXPECT_EQ(erfasser.Rec.Sprachen, (std::map<std::string, std::string>{{"deu", "Deutsch"}}));
  EXPECT_EQ(erfasser.Rec.Caption, "Spracheinstellung ändern");
  EXPECT_EQ(erfasser.Rec.Option, 1);
  EXPECT_TRUE(Dm->LanguageChanged);
}

// The about box gets its record from the language texts and the settings.
TEST_F(TRegData, AboutRecord) {
  Setze("Options", "VersionAnzahlStellen", "259");
  Starten();
  struct TErfasser : TScriptedStdDialoge {
    int InfoEx(const RecDlgInfoEx& i) override {
      Rec = i;
      return IDOK;
    }
    RecDlgInfoEx Rec;
  } erfasser;
  Dm->Ausfuehren("AAbout");
  EXPECT_EQ(erfasser.Rec.Caption, "Info");
  EXPECT_EQ(erfasser.Rec.ProduktName, "Tastsensor 7oval Fläche");
  EXPECT_EQ(erfasser.Rec.VersionStellen, 3);  // 259 modulo 256
  EXPECT_EQ(erfasser.Rec.BildDatei, (Ordner / "home" / "K472" / "AboutImage" / "K472.bmp").string());
  EXPECT_EQ(erfasser.Rec.SpalteGroesse, "Größe");
}

}  // namespace
}  // namespace K47Test
