// The parameter choice (step 1) with a real function object, its text
// table, the status report line by line, and the whole wizard through the
// scripted dialog service against etshost's project database.
#include <regex>

#include <FileInfo.h>
#include <WinVersion.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/resource.h>

#include "GlobalParameterTestUmgebung.h"

namespace K47Test {
namespace {

class GlobalParameterWizard : public TGpUmgebung {
 protected:
  // The row of the display's change time in the grid.
  static int MarkenZeile(TDrawGridSE& grid) {
    for (int r = 0; r < grid.RowCount(); ++r)
      if (grid.GetCell(2, r)) return r;
    return -1;
  }
  // The third column's text goes into the mark's single entry, not into Cells[2]. When `drei` is
  // false, the row has no mark.
  static TGridRow Zeile(const std::string& a, const std::string& b, const std::string& c, bool drei) {
    TGridRow r;
    r.Cells[0].Text = a;
    r.Cells[1].Text = b;
    r.HasMark = drei;
    r.Mark.Entries = {{c, 0}};
    return r;
  }
  static std::vector<std::string> Liste(const TStringList& l) {
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
    return v;
  }
};

TEST_F(GlobalParameterWizard, MarkEnablesNextAndAllTogglesEveryMark) {
  // Constructing the dialog switches the display object into global-parameter mode.
  TDlgGlobalParameter dlg(Kontext, Display.get(), {}, Offen);
  EXPECT_TRUE(Display->GetGlobalParameterMode());
  dlg.FormCreate();
  // With a function object, style 1 shows the three-column grid instead of the list.
  ASSERT_EQ(dlg.Stil(), 1);
  EXPECT_TRUE(dlg.GridVisible());
  EXPECT_FALSE(dlg.ListVisible());
  EXPECT_EQ(dlg.Grid()->GetColCount(), 3);
  EXPECT_FALSE(dlg.NextEnabled());
  const int zeile = MarkenZeile(*dlg.Grid());
  ASSERT_GE(zeile, 0);
  // The mark cell's Tag is the parameter it stands for.
  EXPECT_EQ(dlg.Grid()->GetCell(2, zeile)->Tag, kWechselzeit);

  // A chosen mark reaches the object and asks the main window for a rebuild.
  EXPECT_TRUE(dlg.Grid()->ChooseComboIndex(2, zeile, 1));
  EXPECT_TRUE(Display->ChangeParameter(kWechselzeit));
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Nachrichten, (std::vector<UINT>{WM_USER_GLOBALPARAMETERINIT}));
  dlg.InitData(2, zeile);
  EXPECT_TRUE(dlg.NextEnabled());
  // Index 0 clears the flag again, and with no mark left Next turns off.
  EXPECT_TRUE(dlg.Grid()->ChooseComboIndex(2, zeile, 0));
  dlg.InitData(2, zeile);
  EXPECT_FALSE(dlg.NextEnabled());

  // All: nothing marked marks everything; anything marked clears everything.
  PumpPostedMessages();
  Fenster.Nachrichten.clear();
  // All toggles: with nothing marked it marks every mark cell, with anything marked it clears them
  // all. Each click posts one rebuild.
  dlg.BtnAllClick();
  EXPECT_TRUE(Display->ChangeParameter(kWechselzeit));
  dlg.BtnAllClick();
  EXPECT_FALSE(Display->ChangeParameter(kWechselzeit));
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Nachrichten, (std::vector<UINT>{WM_USER_GLOBALPARAMETERINIT, WM_USER_GLOBALPARAMETERINIT}));
}

TEST_F(GlobalParameterWizard, AllWithoutMarkCellsPostsNothingAndTheModeEndsWithTheDialog) {
  {
    TDlgGlobalParameter dlg(Kontext, Display.get(), {}, Offen);
    dlg.FormCreate();
    // The grid is left with one row that has no mark cell.
    dlg.Grid()->Clear();
    dlg.Grid()->AddRow(Zeile("a", "b", "", false));
    dlg.BtnAllClick();
    PumpPostedMessages();
    EXPECT_TRUE(Fenster.Nachrichten.empty());
  }
  EXPECT_FALSE(Display->GetGlobalParameterMode());
}

TEST_F(GlobalParameterWizard, NodeWithoutObjectListsItsChildren) {
  // Without a function object, the children given are listed (style 0). All then has nothing to
  // mark and posts nothing.
  TDlgGlobalParameter dlg(Kontext, nullptr, {{"Taste 1", 3, nullptr}, {"Taste 2", 3, nullptr}}, Offen);
  dlg.FormCreate();
  EXPECT_EQ(dlg.Stil(), 0);
  EXPECT_TRUE(dlg.ListVisible());
  EXPECT_FALSE(dlg.GridVisible());
  ASSERT_EQ(dlg.ListItems().size(), 2u);
  EXPECT_EQ(dlg.ListItems()[1].Text, "Taste 2");
  EXPECT_FALSE(dlg.NextEnabled());
  dlg.BtnAllClick();
  PumpPostedMessages();
  EXPECT_TRUE(Fenster.Nachrichten.empty());
}

TEST_F(GlobalParameterWizard, ParameterTable) {
  TDlgGlobalParameter dlg(Kontext, Display.get(), {}, Offen);
  dlg.FormCreate();
  TDrawGridSE& g = *dlg.Grid();
  TStringList t;

  g.Clear();
  g.SetColCount(3);
  // Each column is as wide as its longest text, and the mark column shows the mark's entry text.
  // Widths 2, 0 and 1 give the border "+--++-+" and the row "|ab||c|".
  g.AddRow(Zeile("ab", "", "c", true));
  ASSERT_TRUE(dlg.ParamTableToStringList(&t));
  EXPECT_EQ(Liste(t), (std::vector<std::string>{"+--++-+", "|ab||c|", "+--++-+"}));

  g.Clear();
  g.SetColCount(2);
  g.AddRow(Zeile("Zeit", "1,5 s", "", false));
  // "Tür" counts as three characters, so it is padded with one space to the width 4 of "Zeit".
  g.AddRow(Zeile("Tür", "x", "", false));  // an umlaut is one character wide
  ASSERT_TRUE(dlg.ParamTableToStringList(&t));
  EXPECT_EQ(Liste(t), (std::vector<std::string>{"+----+-----++", "|Zeit|1,5 s|", "+----+-----++", "|Tür |x    |",
                                                "+----+-----++"}));

  g.Clear();
  // An empty grid gives only the two border lines and no row lines.
  ASSERT_TRUE(dlg.ParamTableToStringList(&t));
  EXPECT_EQ(Liste(t), (std::vector<std::string>{"++++", "++++"}));

  // The result always has exactly the asked length: cut at the end or padded with spaces, and
  // empty for length 0.
  EXPECT_EQ(TDlgGlobalParameter::SetNewStringLength("abcdef", 3), "abc");
  EXPECT_EQ(TDlgGlobalParameter::SetNewStringLength("ab", 4), "ab  ");
  EXPECT_EQ(TDlgGlobalParameter::SetNewStringLength("ab", 0), "");
  EXPECT_FALSE(dlg.ParamTableToStringList(nullptr));
}

TEST_F(GlobalParameterWizard, GridOfMoreThanThreeColumnsIsToldAndTheWizardStays) {
  TScriptedGlobalParameterDialoge dienst;
  TDlgGlobalParameter dlg(Kontext, Display.get(), {}, Offen);
  dlg.FormCreate();
  // Four columns are more than the table format takes.
  dlg.Grid()->SetColCount(4);
  TStringList t;
  t.Add("alt");
  // On failure the list is emptied, so the old line "alt" is gone.
  EXPECT_FALSE(dlg.ParamTableToStringList(&t));
  EXPECT_EQ(t.Count(), 0);
  // Next shows the "Globale Parameter" message box and keeps a hint. The dialog stays open with no
  // modal result, and step 2 is never asked for.
  dlg.BtnNextClick();
  EXPECT_EQ(dlg.ModalResult, TDlgGlobalParameter::mrNone);
  EXPECT_FALSE(dlg.Versteckt());
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Caption, "Globale Parameter");
  EXPECT_FALSE(dlg.Hinweis().empty());
  EXPECT_TRUE(dienst.Aufrufe.empty());  // no step 2
}

TEST_F(GlobalParameterWizard, ThreeStepsAsAUserGoesThroughThem) {
  const int b = Geraet(1, 6, "Taster Bad");
  const int c = Geraet(1, 7, "Taster Büro");
  const std::string blob = BlobText("SX Version:1.01 Typ:Ixar/K472_18", {Satz(4, 6901, kPosId, 10)});
  Ets->SetzeBlob(b, blob);
  Ets->SetzeBlob(c, blob);
  Display->SetPosId(kPosId);
  // The running program: its file carries the program's version information.
  Kontext.ProgrammDatei = "/proc/self/exe";
  TScriptedStdDialoge progress;
  TScriptedGlobalParameterDialoge dienst;
  // The first SelectDevice call goes Back and later calls go through, which is why "SelectDevice
  // 2" appears twice in the recorded calls.
  int zurueck = 1;
  std::vector<std::string> bericht;
  dienst.BeiGlobalParameter = [&](TDlgGlobalParameter& dlg) {
    const int zeile = MarkenZeile(*dlg.Grid());
    dlg.Grid()->ChooseComboIndex(2, zeile, 1);
    PumpPostedMessages();  // the main window rebuilds the open dialog
    EXPECT_TRUE(dlg.NextEnabled());
    // This Next runs step 2 to its end; since step 2 went Back, the result is still none and the
    // dialog stays.
    dlg.BtnNextClick();  // step 2: back once, then through
    EXPECT_EQ(dlg.ModalResult, TDlgGlobalParameter::mrNone);
    EXPECT_TRUE(Display->ChangeParameter(kWechselzeit));  // the marks stay
    // The second Next runs step 2 again, this time through to the status step, and leaves the
    // final result in ModalResult.
    dlg.BtnNextClick();
    return dlg.ModalResult;
  };
  dienst.BeiSelectDevice = [&](TDlgSelectDevice& dlg) {
    if (zurueck-- > 0) {
      dlg.BtnBackClick();
      return dlg.ModalResult;
    }
    dlg.BtnAllClick();
    EXPECT_TRUE(dlg.NextEnabled());
    dlg.BtnNextClick();
    return dlg.ModalResult;
  };
  dienst.BeiStatus = [&](TDlgGlobalParameterStatus& dlg) {
    // The report lines are copied before OK closes the dialog.
    bericht = dlg.Zeilen();
    dlg.BtnOkClick();
    return dlg.ModalResult;
  };

  EXPECT_EQ(CreateDlgGlobalParameter(Kontext, Display.get(), {}, Offen), TDlgGlobalParameter::mrOk);
  EXPECT_EQ(dienst.Aufrufe, (std::vector<std::string>{"GlobalParameter Display|next=0", "SelectDevice 2",
                                                      "SelectDevice 2", "Status 2"}));
  // When the wizard ends, the open dialog is cleared and global-parameter mode is left.
  EXPECT_EQ(GetOffenerDlgGlobalParameter(), nullptr);
  EXPECT_FALSE(Display->GetGlobalParameterMode());
  // The only message box is the Yes/No confirmation before writing.
  ASSERT_EQ(Meldungen.size(), 1u);  // the confirmation
  EXPECT_EQ(Meldungen[0].Text, "Die Parameter der ausgewählten Geräte werden global angepasst.\n\nFortfahren?");
  EXPECT_EQ(Meldungen[0].Caption, "Bestätigen");
  EXPECT_EQ(Meldungen[0].Flags, MB_YESNO | MB_ICONEXCLAMATION);
  for (int id : {b, c}) EXPECT_NE(Ets->Blob(id).find(Satz(4, 6901, kPosId, 35).GetDatensatz()), std::string::npos);

  // The report, line by line.
  ASSERT_EQ(bericht.size(), 29u);
  EXPECT_EQ(bericht[0], "Globale Parameter");
  EXPECT_EQ(bericht[1], "");
  EXPECT_TRUE(std::regex_match(bericht[2], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << bericht[2];
  EXPECT_EQ(bericht[4], "Projekt: Projekt Nord");
  EXPECT_EQ(bericht[5], "Gerät: Taster Flur");
  EXPECT_EQ(bericht[6].substr(0, 14), "Beschreibung: ");
  EXPECT_EQ(bericht[7], "Version: 1.0");
  EXPECT_EQ(bericht[8], "SX Version:1.01 Typ:Ixar/K472_18");
  EXPECT_EQ(bericht[11], "Display");
  EXPECT_EQ(bericht[13], "+----------------------------------------+---------+------+");
  EXPECT_EQ(bericht[18], "|Wechsel der Anzeige (0.5..127.5) * 1 sek|3,5      |Ändern|");
  EXPECT_EQ(bericht[19], bericht[13]);
  EXPECT_EQ(bericht[22], "Erfolgreich geänderte Produkte:");
  // A device line is the address, the name padded to 20 characters, two spaces, the status text,
  // two spaces and the message. An empty message leaves the trailing two spaces.
  EXPECT_EQ(bericht[23], "01.01.006 Taster Bad            Ok  ");
  EXPECT_EQ(bericht[24], "01.01.007 Taster Büro           Ok  ");
  EXPECT_EQ(bericht[27], "Nicht geänderte Produkte:");
  EXPECT_EQ(bericht[28], "---");
}

TEST_F(GlobalParameterWizard, CancelInStepOneWritesNothing) {
  TScriptedGlobalParameterDialoge dienst;
  const int b = Geraet(1, 6, "B");
  Ets->SetzeBlob(b, "x");
  // With no callbacks set, the scripted service cancels step 1, and the BLOB stays as it was.
  EXPECT_EQ(CreateDlgGlobalParameter(Kontext, Display.get(), {}, Offen), TDlgGlobalParameter::mrCancel);
  EXPECT_EQ(Ets->Blob(b), "x");
  TGlobalParameterKontext ohne = Kontext;
  ohne.Instanz = nullptr;
  // Without a device instance the wizard returns none and does not reach the service, so the
  // recorded calls stay at one.
  EXPECT_EQ(CreateDlgGlobalParameter(ohne, Display.get(), {}, Offen), TDlgGlobalParameter::mrNone);
  EXPECT_EQ(dienst.Aufrufe.size(), 1u);
  GlobalParameterInit(1, 0);  // a rebuild message after the dialog has gone does nothing
  EXPECT_EQ(GetOffenerDlgGlobalParameter(), nullptr);
}

class GlobalParameterReport : public TGpUmgebung {
 protected:
  SDeviceData Geraet(std::uint16_t adresse, const std::string& name, int status, const std::string& meldung = "") {
    SDeviceData d;
    d.PhysAddr = adresse;
    d.Name = name;
    // The status is stored as a signed byte.
    d.Status = static_cast<std::int8_t>(status);
    d.SetMeldung(meldung);
    return d;
  }
};

TEST_F(GlobalParameterReport, DevicesLandUnderTheirHeadingWithStatusTextAndColour) {
  SDeviceData a = Geraet(0x1203, "Ein sehr langer Gerätename", 3);
  SDeviceData b = Geraet(0, "Kurz", 0);
  SDeviceData c = Geraet(0xFFFF, "Alt", -8, "x");
  SDeviceData d = Geraet(0x1101, "Nie", -10);
  SDeviceData e = Geraet(0x1102, "Fehler", -9, "Fehler: Paramater wurde nicht gefunden");
  SDeviceData f = Geraet(0x1103, "Vier", 4);
  // The null entry yields no line: seven pointers give six device lines.
  std::vector<SDeviceData*> liste{&a, &b, nullptr, &c, &d, &e, &f};
  TStringList tabelle;
  tabelle.Add("+-+");
  TDlgGlobalParameterStatus dlg(Kontext, Display.get(), &liste, &tabelle);
  dlg.FormCreate();
  EXPECT_TRUE(dlg.SaveAsEnabled());
  EXPECT_TRUE(dlg.PrintEnabled());
  EXPECT_EQ(dlg.Caption(), "Status");
  const auto z = dlg.Zeilen();
  ASSERT_EQ(z.size(), 26u);
  EXPECT_EQ(z[13], "+-+");
  EXPECT_EQ(z[16], "Erfolgreich geänderte Produkte:");
  // Address 0x1203 prints as "01.02.003": the two high nibbles and the low byte in decimal. 0xFFFF
  // gives "15.15.255", and address 0 gives "-.-.-".
  EXPECT_EQ(z[17], "01.02.003 Ein sehr langer Gerätename  Ok  ");
  EXPECT_EQ(z[20], "Nicht geänderte Produkte:");
  EXPECT_EQ(z[21], "-.-.- Kurz                  Keine gleichartige Parametrierung gefunden!  ");
  EXPECT_EQ(z[22], "15.15.255 Alt                   Produkt nicht kompatibel  x");
  EXPECT_EQ(z[23], "01.01.001 Nie                   Produkt nicht bearbeitet  ");
  EXPECT_EQ(z[24], "01.01.002 Fehler                Fehler  Fehler: Paramater wurde nicht gefunden");
  EXPECT_EQ(z[25], "01.01.003 Vier                  Fehler  ");

  // The status texts in colour, the rest in black.
  std::uint32_t okFarbe = 1, kurzFarbe = 1;
  for (const TReportRun& r : dlg.Runs()) {
    if (r.Text.rfind("Ok  ", 0) == 0) okFarbe = r.Font.Farbe;
    if (r.Text.rfind("Keine gleichartige", 0) == 0) kurzFarbe = r.Font.Farbe;
  }
  // The colour value reads as 0xRRGGBB: 0x008000 appears in the RTF colour table as red 0, green
  // 128, blue 0.
  EXPECT_EQ(okFarbe, 0x008000u);
  EXPECT_EQ(kurzFarbe, 0xFF0000u);
  EXPECT_EQ(dlg.Runs()[0].Font.Name, "Courier New");
  EXPECT_EQ(dlg.Runs()[0].Font.Size, 14);

  // Rich text carries the colours and the umlauts as code-page escapes.
  const std::string rtf = dlg.Rtf();
  // The RTF declares code page 1252, so "ä" is written as the escape \'e4.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  EXPECT_NE(rtf.find("\\red0\\green128\\blue0;"), std::string::npos);
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos);
  EXPECT_NE(rtf.find("Ger\\'e4tename"), std::string::npos);
}

TEST_F(GlobalParameterReport, EmptyListsShowDashesAndDisableSaving) {
  std::vector<SDeviceData*> liste;
  TDlgGlobalParameterStatus dlg(Kontext, Display.get(), &liste, nullptr);
  dlg.FormCreate();
  // With no devices, Save and Print are disabled, and each heading is followed by "---".
  EXPECT_FALSE(dlg.SaveAsEnabled());
  EXPECT_FALSE(dlg.PrintEnabled());
  const auto z = dlg.Zeilen();
  ASSERT_EQ(z.size(), 19u);
  EXPECT_EQ(z[13], "Erfolgreich geänderte Produkte:");
  EXPECT_EQ(z[14], "---");
  EXPECT_EQ(z[17], "Nicht geänderte Produkte:");
  EXPECT_EQ(z[18], "---");
  // Without device instance no report at all.
  TGlobalParameterKontext ohne = Kontext;
  ohne.Instanz = nullptr;
  TDlgGlobalParameterStatus leer(ohne, Display.get(), &liste, nullptr);
  // Without a device instance, filling fails and the report has no lines at all.
  EXPECT_FALSE(leer.FillMemoWitchDeviceStatus());
  EXPECT_TRUE(leer.Zeilen().empty());
}

TEST_F(GlobalParameterReport, DescriptionOnOneLineOrDash) {
  // An empty description prints as "-". A CR LF inside it is joined into one space.
  Ets->Sql("UPDATE device SET description = '' WHERE id = " + std::to_string(Offen));
  std::vector<SDeviceData*> liste;
  TDlgGlobalParameterStatus dlg(Kontext, Display.get(), &liste, nullptr);
  dlg.FormCreate();
  EXPECT_EQ(dlg.Zeilen()[6], "Beschreibung: -");
  Ets->Sql("UPDATE device SET description = 'a' || char(13) || char(10) || 'b' WHERE id = " + std::to_string(Offen));
  TDlgGlobalParameterStatus zwei(Kontext, Display.get(), &liste, nullptr);
  zwei.FormCreate();
  EXPECT_EQ(zwei.Zeilen()[6], "Beschreibung: a b");
}

// The version information of a program file: the fields the build puts
// into the program, the empty ones, and files without it.
TEST(GlobalParameterReportText, FileInfoOfTheProgramFile) {
  // The expected values follow the version information built into the test program. Every index
  // not listed, including -1, answers empty.
  const TFileInfo programm("/proc/self/exe");
  EXPECT_EQ(programm.GetValue(0), "/proc/self/exe");
  EXPECT_EQ(programm.GetValue(3), "1.0.0.0");
  EXPECT_EQ(programm.GetValue(8), "1.0.0.0");
  EXPECT_EQ(programm.GetValue(4), "K47");
  EXPECT_EQ(programm.GetValue(7), "Tastsensor K472");
  for (int i : {1, 5, 9, 10, 11, -1}) EXPECT_EQ(programm.GetValue(i), "") << i;
  // The lookups by path, as a version resource answers them.
  char block[2048];
  ASSERT_TRUE(GetFileVersionInfoA("/proc/self/exe", 0, sizeof block, block));
  const void* wert = nullptr;
  std::uint32_t laenge = 0;
  ASSERT_TRUE(VerQueryValueA(block, "\\VarFileInfo\\Translation", &wert, &laenge));
  // A translation entry of 4 bytes holds one language and code-page pair. Only "040704E4" answers,
  // and a missing key gives nullopt even under that translation.
  ASSERT_EQ(laenge, 4u);
  EXPECT_EQ(TFileInfo::QueryValue(block, "040704E4", "FileVersion"), std::optional<std::string>("1.0.0.0"));
  EXPECT_EQ(TFileInfo::QueryValue(block, "040904B0", "FileVersion"), std::nullopt);
  EXPECT_EQ(TFileInfo::QueryValue(block, "040704E4", "CompanyName"), std::nullopt);
  // A block cut short still ends inside itself.
  char kurz[40];
  // The 40-byte copy is cut short, so the lookup must fail instead of reading past its end.
  ASSERT_TRUE(GetFileVersionInfoA("/proc/self/exe", 0, sizeof kurz, kurz));
  EXPECT_FALSE(VerQueryValueA(kurz, "\\StringFileInfo\\040704E4\\ProductVersion", &wert, &laenge));
  // No file, a file that is no program, a program without the information.
  char vorlage[] = "/tmp/k47fileinfoXXXXXX";
  const std::filesystem::path ordner = mkdtemp(vorlage);
  std::ofstream(ordner / "text") << "kein Programm";
  // A missing file, a text file and a program without version information all give empty values.
  // They also make ReadFileInfo return false.
  for (const std::filesystem::path& datei : {ordner / "fehlt", ordner / "text", std::filesystem::path("/bin/sh")}) {
    const TFileInfo leer(datei.string());
    EXPECT_EQ(leer.GetValue(3), "") << datei;
    TFileInfo nochmal("");
    EXPECT_FALSE(nochmal.ReadFileInfo(datei.string())) << datei;
  }
  std::filesystem::remove_all(ordner);
}

TEST(GlobalParameterReportText, VersionStatusAddressAndPage) {
  const struct {
    const char* text;
    int teile;
    const char* ergebnis;
  } versionen[] = {{"1.0.4.1", 2, "1.0"}, {"3", 2, "3.0"}, {"1.0.4.1", 4, "1.0.4.1"}, {"1.0.4.1", 5, ""},
                   {"", 2, ""},         {"V1", 2, ""},   {"2.7", 0, ""}};
  // The cases show padding with ".0" ("3" with two parts gives "3.0"). Five parts, zero parts, an
  // empty text and a non-numeric text all give empty.
  for (auto& v : versionen)
    EXPECT_EQ(TDlgGlobalParameterStatus::GetFormatedVersion(v.text, v.teile), v.ergebnis) << v.text << v.teile;
  const struct {
    int code;
    const char* text;
  } status[] = {{3, "Ok"}, {0, "Keine gleichartige Parametrierung gefunden!"}, {-10, "Produkt nicht bearbeitet"},
                {246, "Produkt nicht bearbeitet"}, {-8, "Produkt nicht kompatibel"}, {-9, "Fehler"}, {2, "Fehler"}};
  for (auto& s : status) {
    std::string t;
    TDlgGlobalParameterStatus::StatusToString(t, s.code);
    EXPECT_EQ(t, s.text) << s.code;
  }
  std::string a;
  TDlgGlobalParameterStatus::PhysAddressToString(a, 0x1101);
  EXPECT_EQ(a, "01.01.001");
  // The cases show an inner rectangle whose left stays at 600, while top, right and bottom are
  // moved in by 300.
  EXPECT_EQ(TDlgGlobalParameterStatus::DruckRect(600, 601, 4960, 7016), (TDruckRect{600, 300, 4660, 6716}));
  EXPECT_EQ(TDlgGlobalParameterStatus::DruckTitel(), "Status \"Globale Parameter\"");
  // Filter index 3 gives ".txt", 2 gives ".rtf", and 1 (all files) keeps the extension. Only the
  // file name is returned, without its folder.
  EXPECT_EQ(TDlgGlobalParameterStatus::SaveDialogTypeChange("/a/b/GlobalParameterStatus.rtf", 3),
            "GlobalParameterStatus.txt");
  EXPECT_EQ(TDlgGlobalParameterStatus::SaveDialogTypeChange("/a/b/x.txt", 2), "x.rtf");
  EXPECT_EQ(TDlgGlobalParameterStatus::SaveDialogTypeChange("/a/b/x.txt", 1), "x.txt");
  EXPECT_EQ(TDlgGlobalParameterStatus::SaveFilter(),
            "Alle Dateien (*.*)|*.*|RTF-Dateien (*.rtf)|*.rtf|Text-Dateien (*.txt)|*.txt");
}

TEST_F(GlobalParameterReport, SavesPlainTextOnlyForLowerCaseTxt) {
  SDeviceData a = Geraet(0x1203, "Bad", 3);
  std::vector<SDeviceData*> liste{&a};
  TDlgGlobalParameterStatus dlg(Kontext, Display.get(), &liste, nullptr);
  dlg.FormCreate();
  EXPECT_EQ(dlg.VorgeschlagenerPfad(), (Ordner / "home").string() + "/GlobalParameterStatus.rtf");
  const std::string txt = dlg.Speichern((Ordner / "bericht.txt").string());
  EXPECT_EQ(txt, (Ordner / "bericht.txt").string());
  // Only the lower-case ".txt" writes plain text, converted to Windows-1252.
  EXPECT_EQ(Lies(txt), Utf8ToWin1252(dlg.PlainText()));
  const std::string gross = dlg.Speichern((Ordner / "report.TXT").string());
  // Upper-case ".TXT" is renamed to ".rtf" and gets RTF content. A name with no extension also
  // gets ".rtf".
  EXPECT_EQ(gross, (Ordner / "report.rtf").string());
  EXPECT_EQ(Lies(gross), dlg.Rtf());
  EXPECT_EQ(dlg.Speichern((Ordner / "ohne").string()), (Ordner / "ohne.rtf").string());
  // A path in a missing folder returns an empty string.
  EXPECT_EQ(dlg.Speichern((Ordner / "fehlt/x.rtf").string()), "");
}

// The report is replaced whole: a link in the chosen file's place is
// replaced by the report, not written through, and a write that fails part
// way (here the file-size limit of the process) keeps the former report
// whole, without a part of the new one and without a temporary file.
TEST_F(GlobalParameterReport, SavingReplacesTheFileWhole) {
  SDeviceData a = Geraet(0x1203, "Bad", 3);
  std::vector<SDeviceData*> liste{&a};
  TDlgGlobalParameterStatus dlg(Kontext, Display.get(), &liste, nullptr);
  dlg.FormCreate();
  const std::filesystem::path ordner = Ordner / "berichte";
  std::filesystem::create_directories(ordner);
  const std::filesystem::path fremd = Ordner / "fremd.rtf", verweis = ordner / "verweis.rtf";
  std::ofstream(fremd) << "fremd\n";
  std::filesystem::create_symlink(fremd, verweis);
  // Saving over the link puts a regular file in its place and leaves the link's target unchanged.
  EXPECT_EQ(dlg.Speichern(verweis.string()), verweis.string());
  EXPECT_EQ(Lies(fremd.string()), "fremd\n");
  EXPECT_FALSE(std::filesystem::is_symlink(verweis));
  EXPECT_EQ(Lies(verweis.string()), dlg.Rtf());

  const std::filesystem::path alt = ordner / "alt.txt";
  std::ofstream(alt) << "alter Bericht\n";
  rlimit vorher{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher), 0);
  rlimit knapp = vorher;
  // A 20-byte file-size limit, below the size of the plain-text report, makes the write fail part
  // way.
  knapp.rlim_cur = 20;
  ASSERT_LT(knapp.rlim_cur, Utf8ToWin1252(dlg.PlainText()).size());
  // SIGXFSZ is ignored so that exceeding the limit fails the write instead of ending the process.
  // The limit and the signal handler are restored right after the call.
  const auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &knapp), 0);
  const std::string gespeichert = dlg.Speichern(alt.string());
  ::setrlimit(RLIMIT_FSIZE, &vorher);
  std::signal(SIGXFSZ, signalVorher);
  EXPECT_EQ(gespeichert, "");
  EXPECT_EQ(Lies(alt.string()), "alter Bericht\n");
  std::set<std::string> namen;
  for (const auto& e : std::filesystem::directory_iterator(ordner)) namen.insert(e.path().filename().string());
  // Only the two known files remain, so no temporary file was left behind by the failed save.
  EXPECT_EQ(namen, (std::set<std::string>{"alt.txt", "verweis.rtf"}));
}

}  // namespace
}  // namespace K47Test
