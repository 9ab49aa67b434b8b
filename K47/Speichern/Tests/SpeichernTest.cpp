// Save files, auto-save, crash recovery, export and import, clipboard and
// the small commands of the headless main form, on a temporary folder, with
// a device instance that writes its records and reads them back, scripted
// dialogs and recorded message boxes.
#include <gtest/gtest.h>

#include <DialogeDienst.h>
#include <DlgKleine.h>
#include <MainSpeichern.h>
#include <IniNamen.h>
#include <MyRegistry.h>
#include <SysUtils.h>

#include "ProgrammTestHilfen.h"

namespace K47Test {
namespace {

namespace fs = std::filesystem;

// A device whose key object's value travels through the record file: the
// import reads the value of record Handle 2 back into the key object.
class TSpeicherGeraet : public TProtokollGeraet {
 public:
  using TProtokollGeraet::TProtokollGeraet;
  int IxarImport(TMemoryStream* daten, bool flag) override {
    ImportFlags.push_back(flag);
    ImportText.assign(static_cast<const char*>(daten->Memory()), static_cast<std::size_t>(daten->Size()));
    if (!ImportGelingt) return 0;
    TMemoryStream db;
    if (!ParseData(daten, &db, SectionDB)) return 0;
    TDatenManager<TDatenStruktur> saetze(&db);
    for (TDatenStruktur* r = saetze.GetFirst(); r; r = saetze.GetNext())
      if (r->Handle == 2)
        if (FindHandle(2)) SetWert(r->Param5);
    return 1;
  }
  bool GetCopyData(TDataBasis* objekt, TStringList* liste) override {
    if (!KopieErlaubt) return false;
    liste->Add("Kopie von " + objekt->GetName(false));
    liste->Add("Wert=" + std::to_string(static_cast<TTestObjekt*>(objekt)->Wert) + " ä");
    return true;
  }
  bool Einfuegen(TDataBasis* objekt, TStringList* liste) override {
    Eingefuegt.push_back(liste ? liste->Text() : std::string("<keine>"));
    (void)objekt;
    return liste != nullptr;
  }
  bool Reset(bool) override {
    ++Zurueckgesetzt;
    return ResetGelingt;
  }
  std::string GetVersion() override { return Version; }
  int Wert() { return static_cast<TTestObjekt*>(FindHandle(2))->Wert; }
  void SetWert(int w) {
    auto* o = static_cast<TTestObjekt*>(FindHandle(2));
    o->Wert = w;
    o->Write(*GetDatenSatz(o));
  }

  std::string Version = "SX Version:1.01 Typ:Ixar/K472_18";
  bool ImportGelingt = true, KopieErlaubt = true, ResetGelingt = true;
  std::vector<bool> ImportFlags;
  std::string ImportText;
  std::vector<std::string> Eingefuegt;
  int Zurueckgesetzt = 0;
};

// Dialogs answered from the test's script.
class TSkriptDienste : public TSpeichernDienste {
 public:
  bool DateiWaehlen(TDateiDialog& d) override {
    Dialoge.push_back(d);
    if (Datei.empty()) return false;
    d.Name = Datei;
    return true;
  }
  bool Starten(const std::string& datei, const std::vector<std::string>& argumente) override {
    Gestartet.push_back(datei);
    for (const auto& a : argumente) Gestartet.back() += "|" + a;
    return true;
  }
  std::string Datei;
  std::vector<TDateiDialog> Dialoge;
  std::vector<std::string> Gestartet;
};

class Speichern : public TProgrammUmgebung {
 protected:
  void SetUp() override {
    TProgrammUmgebung::SetUp();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      // Without ETS the device cannot tell its type and says so; not
      // recorded, as these tests look at the main form's messages.
      if (caption.rfind("DeviceInstanz::GetDeviceEtsInfo", 0) == 0) return IDOK;
      Meldungen.push_back({text, caption, flags});
      return (flags & MB_YESNO) == MB_YESNO ? Antwort : IDOK;
    });
    Starten();
    Main->SpeichernDienste = &Dienste;
  }
  // A device with its two objects (system and key, value 7), the current one.
  TSpeicherGeraet* Geraet(int id) {
    DAL_DEVICE d{};
    d.Size = sizeof(d);
    d.DeviceId = id;
    auto* g = new TSpeicherGeraet(Main.get(), &d, FormVerw);
    g->CreateNewDevice(nullptr);
    Main->DeviceInstances[id].reset(g);
    Main->AktDevInst = g;
    return g;
  }
  // The key's value as the file holds it: read back into the device.
  static int WertInDatei(TSpeicherGeraet* g, const fs::path& datei) {
    const int vorher = g->Wert();
    TMemoryStream stream;
    stream.LoadFromFile(datei.string());
    g->IxarImport(&stream, false);
    const int wert = g->Wert();
    g->SetWert(vorher);
    g->ImportFlags.clear();
    return wert;
  }
  std::string NotClosed() {
    std::string s;
    TMyRegistry().ReadIniString(Ini(), IniOptions, IniNotClosed, "", s);
    return s;
  }
  void SetzeNotClosed(const std::string& s) { TMyRegistry().WriteIniString(Ini(), IniOptions, IniNotClosed, s); }
  std::vector<std::string> Texte() const {
    std::vector<std::string> v;
    for (auto& m : Meldungen) v.push_back(m.Caption + ": " + m.Text);
    return v;
  }

  // The import choice: with group addresses, OK.
  void ImportMitGruppenadressen() {
    Dialoge.Import.push_back([](TFDlgImportModell& m) {
      m.RBWithGroupAddress = true;
      m.ButtonOkClick();
    });
  }

  TSkriptDienste Dienste;
  TScriptedDialoge Dialoge;
  int Antwort = IDYES;
};

std::string Ids(int von, int bis) {
  std::string s;
  for (int i = von; i <= bis; ++i) s += (s.empty() ? "" : ",") + std::to_string(i);
  return s;
}

TEST_F(Speichern, AutoSaveUndBenannteDateien) {
  TSpeicherGeraet* g = Geraet(17);
  // The project's own folder of auto-save files.
  const fs::path autoSave = Ordner / "home" / "K472" / "AutoSave" / g->GetProjektKennung() / "17.qks";
  EXPECT_EQ(g->GetProjektKennung().size(), 16u);
  ASSERT_EQ(g->GetAutoSaveFile(), autoSave.string());
  g->SetDatenQuelle(0);
  // "" and "0" both write the auto-save file; each call rewrites it whole.
  for (const char* name : {"", "0"}) {
    fs::remove(autoSave);
    g->SetWert(name[0] ? 41 : 40);
    EXPECT_TRUE(Main->SaveToFile(name)) << name;
    EXPECT_EQ(g->GetDatenQuelle(), 0);
    EXPECT_EQ(WertInDatei(g, autoSave), name[0] ? 41 : 40) << name;
  }
  // A named file in folders that do not exist yet: they are made.
  const fs::path tief = Ordner / "export" / "a" / "b" / "17.qkp";
  EXPECT_TRUE(Main->SaveToFile(tief.string()));
  EXPECT_EQ(Lies(tief), Lies(autoSave));
  // No temporary file stays behind.
  for (auto& e : fs::directory_iterator(tief.parent_path())) EXPECT_EQ(e.path().filename(), "17.qkp");
  EXPECT_TRUE(Meldungen.empty()) << Texte().front();
}

TEST_F(Speichern, FehlgeschlagenesSchreibenIstFehler) {
  TSpeicherGeraet* g = Geraet(5);
  g->SetDatenQuelle(0);
  std::ofstream(Ordner / "datei") << "x";
  struct TFall {
    std::string Ziel;
    std::vector<std::string> Meldungen;
  } faelle[] = {
      // The folder cannot be made (a file is in its way): two messages.
      {(Ordner / "datei" / "sub" / "5.qkp").string(),
       {"Error Autosave: Cannot create save file:\n" + (Ordner / "datei" / "sub" / "5.qkp").string(),
        "Hinweis: Fehler beim Schreiben der Datei.\n" + (Ordner / "datei" / "sub" / "5.qkp").string()}},
      // The folder exists but the file cannot be replaced (a folder of that name).
      {(Ordner / "bin").string(), {"Hinweis: Fehler beim Schreiben der Datei.\n" + (Ordner / "bin").string()}},
  };
  for (auto& f : faelle) {
    Meldungen.clear();
    EXPECT_FALSE(Main->SaveToFile(f.Ziel)) << f.Ziel;
    EXPECT_EQ(Texte(), f.Meldungen);
    EXPECT_EQ(g->GetDatenQuelle(), 0);
  }
  EXPECT_TRUE(fs::is_directory(Ordner / "bin"));
  // Without a device nothing is written and nothing shown.
  Meldungen.clear();
  Main->AktDevInst = nullptr;
  EXPECT_FALSE(Main->SaveToFile("0"));
  EXPECT_TRUE(Meldungen.empty());
}

TEST_F(Speichern, SicheresSchreibenLaesstAlteDateiGanz) {
  const fs::path datei = Ordner / "alt.txt";
  std::ofstream(datei) << "alt";
  SchreibeDateiSicher(datei, "neu", 3);
  EXPECT_EQ(Lies(datei), "neu");
  // A target that cannot be replaced keeps what was there.
  fs::create_directories(Ordner / "ordner" / "inhalt");
  EXPECT_THROW(SchreibeDateiSicher(Ordner / "ordner", "x", 1), EWriteError);
  EXPECT_TRUE(fs::is_directory(Ordner / "ordner" / "inhalt"));
  EXPECT_THROW(SchreibeDateiSicher(Ordner / "fehlt" / "x", "x", 1), EFCreateError);
}

TEST_F(Speichern, NotClosedListe) {
  TSpeicherGeraet* g = Geraet(17);
  // The device was saved automatically before: there is something to restore.
  g->SetDatenQuelle(0);
  ASSERT_TRUE(Main->SaveToFile("0"));
  // Entries name project and device; "#" stands for this device's entry.
  const std::string eintrag = g->GetNotClosedEintrag();
  EXPECT_EQ(eintrag, g->GetProjektKennung() + "/17");
  const std::string fremd = "00000000000000ff/17";  // device 17 of another project
  auto e = [&](std::string s) {
    for (auto p = s.find('#'); p != std::string::npos; p = s.find('#')) s.replace(p, 1, eintrag);
    return s;
  };
  struct TFall {
    bool Oeffnen;
    std::string Vorher, Nachher;
    int Fragen;
  } faelle[] = {
      {true, "", "#", 0},
      {true, "3,#", "3,#", 1},
      {true, Ids(100, 115), Ids(101, 115) + ",#", 0},              // 16 others: the oldest goes
      {true, Ids(100, 114), Ids(100, 114) + ",#", 0},              // 15 others: appended
      {true, Ids(100, 119), Ids(101, 119) + ",#", 0},              // more than 16: one goes per opening
      {true, Ids(100, 115) + ",#", Ids(101, 115) + ",#", 1},       // listed among 17 entries
      {true, "#,4,#,#,#", "#,4,#,#,#", 1},                         // asked once, however often listed
      {true, "#," + Ids(101, 115), "#," + Ids(102, 115), 1},       // first of 16: another entry goes
      // Another project's device 17, and a bare id of an earlier version
      // (its project unknown): no question; they stay and age out.
      {true, fremd, fremd + ",#", 0},
      {true, "17", "17,#", 0},
      {false, "#,5", "5", 0},
      {false, "#,5,#", "5", 0},
      {false, "17," + fremd + ",#", "17," + fremd, 0},
      {false, "", "", 0},
  };
  Antwort = IDNO;
  for (auto& f : faelle) {
    SetzeNotClosed(e(f.Vorher));
    Meldungen.clear();
    Main->RecoveryCheck(f.Oeffnen, 17);
    EXPECT_EQ(NotClosed(), e(f.Nachher)) << f.Vorher;
    EXPECT_EQ(static_cast<int>(Meldungen.size()), f.Fragen) << f.Vorher;
    for (auto& m : Meldungen) {
      EXPECT_EQ(m.Caption, "Bestätigen");
      EXPECT_EQ(m.Text.rfind("Das Programm wurde nicht ordentlich geschlossen.", 0), 0u);
    }
  }
}

// A program that ended before the device's first auto-save left nothing to
// restore: the device stays listed, but no restore is offered.
TEST_F(Speichern, NotClosedOhneAutoSaveDateiFragtNicht) {
  TSpeicherGeraet* g = Geraet(17);
  ASSERT_FALSE(fs::exists(g->GetAutoSaveFile()));
  SetzeNotClosed("3," + g->GetNotClosedEintrag());
  Antwort = IDYES;
  Main->RecoveryCheck(true, 17);
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Texte());
  EXPECT_TRUE(g->ImportFlags.empty());
  EXPECT_EQ(NotClosed(), "3," + g->GetNotClosedEintrag());
}

TEST_F(Speichern, WiederherstellungNachAbsturz) {
  // The first run: the device is opened for editing, saved automatically,
  // then changed, and the program ends without closing the device.
  TSpeicherGeraet* g = Geraet(17);
  Main->RecoveryCheck(true, 17);
  EXPECT_EQ(NotClosed(), g->GetNotClosedEintrag());
  g->SetWert(55);
  ASSERT_TRUE(Main->SaveToFile("0"));
  g->SetWert(99);
  Main.reset();
  FormVerw = nullptr;

  // The next run opens the same device: the restore is offered and
  // answered Yes, then the date question Yes.
  Main = std::make_unique<TTestMain>();
  Main->FormCreate();
  Main->SpeichernDienste = &Dienste;
  g = Geraet(17);
  EXPECT_EQ(g->Wert(), 7);
  Dm->AutoSave = true;
  Dm->AutoSaveMinuten = 5;
  Meldungen.clear();
  Main->RecoveryCheck(true, 17);
  EXPECT_EQ(g->Wert(), 55);
  EXPECT_EQ(g->ImportFlags, std::vector<bool>{true});
  // The questions, the report, and the ETS object check's report.
  ASSERT_EQ(Meldungen.size(), 4u) << ::testing::PrintToString(Texte());
  EXPECT_EQ(Meldungen[1].Text.rfind("Letzte Datensicherung: ", 0), 0u) << Meldungen[1].Text;
  EXPECT_EQ(Meldungen[2].Text, "Import beendet");
  EXPECT_TRUE(Dm->TimerAutoSave.GetEnabled());
  EXPECT_EQ(NotClosed(), g->GetNotClosedEintrag());
  // Closing takes the device off the list.
  Main->RecoveryCheck(false, 17);
  EXPECT_EQ(NotClosed(), "");
}

TEST_F(Speichern, WiederherstellenFehlerfaelle) {
  Dm->AutoSave = true;
  // Without a device, without a save file, answered No, and a failed import.
  Main->RestoreSaveCopy();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Wiederherstellen: Device not found!!!"});
  EXPECT_TRUE(Dm->TimerAutoSave.GetEnabled());
  TSpeicherGeraet* g = Geraet(8);
  Meldungen.clear();
  Main->RestoreSaveCopy();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Wiederherstellen: Datei nicht gefunden.:\n" + g->GetAutoSaveFile()});
  ASSERT_TRUE(Main->SaveToFile("0"));
  Antwort = IDNO;
  Main->RestoreSaveCopy();
  EXPECT_TRUE(g->ImportFlags.empty());
  EXPECT_TRUE(Dm->TimerAutoSave.GetEnabled());
  Antwort = IDYES;
  g->ImportGelingt = false;
  Meldungen.clear();
  Main->RestoreSaveCopy();
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[1].Caption, "Import");
  EXPECT_EQ(Meldungen[1].Text.rfind("Beim Import des Gerätes sind Fehler aufgetreten.", 0), 0u);
  EXPECT_EQ(Meldungen[1].Flags, MB_ICONWARNING);
  EXPECT_TRUE(Dm->TimerAutoSave.GetEnabled());
}

TEST_F(Speichern, ExportDannImportGibtDieselbenDaten) {
  TSpeicherGeraet* quelle = Geraet(3);
  quelle->SetWert(23);
  const fs::path datei = Ordner / "neu" / "ordner" / "geraet.qk18";
  Dienste.Datei = datei.string();
  Main->Export();
  ASSERT_EQ(Dienste.Dialoge.size(), 1u);
  EXPECT_TRUE(Dienste.Dialoge[0].Speichern);
  EXPECT_EQ(Dienste.Dialoge[0].Titel, "Export");
  // (Without ETS the device cannot tell its type; the device reports that.)
  EXPECT_EQ(Texte().back(), "Export: Export beendet");
  const std::string exportiert = Lies(datei);
  ASSERT_EQ(WertInDatei(quelle, datei), 23);

  TSpeicherGeraet* ziel = Geraet(4);
  Meldungen.clear();
  ImportMitGruppenadressen();
  Main->Import();
  EXPECT_EQ(ziel->ImportText, exportiert);
  EXPECT_EQ(ziel->ImportFlags, std::vector<bool>{true});  // with group addresses, as chosen
  EXPECT_EQ(ziel->Wert(), 23);
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[1].Text, "Import beendet");
  // The records of the two devices are the same, but for the device id in
  // the system record.
  std::vector<std::string> a, b;
  for (auto& r : quelle->Records())
    if (r.Typ != 114) a.push_back(r.GetDatensatz());
  for (auto& r : ziel->Records())
    if (r.Typ != 114) b.push_back(r.GetDatensatz());
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a, b);
}

TEST_F(Speichern, ExportUndImportFehlerUndAbbruch) {
  // No device.
  Main->Export();
  Main->Import();
  ASSERT_EQ(Texte().size(), 3u);
  EXPECT_EQ(Texte()[0], "Fehler: Device not found!!!");
  EXPECT_EQ(Texte()[2], "Fehler: Device not found!!!");
  TSpeicherGeraet* g = Geraet(3);
  // A folder that cannot be made.
  std::ofstream(Ordner / "datei") << "x";
  Dienste.Datei = (Ordner / "datei" / "x.qk18").string();
  Meldungen.clear();
  Main->Export();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Export: Can not create file :\n" + Dienste.Datei});
  // Import answered No: nothing asked further.
  Antwort = IDNO;
  Dienste.Dialoge.clear();
  Main->Import();
  EXPECT_TRUE(Dienste.Dialoge.empty());
  // The choice dialog cancelled: nothing imported, no "Import beendet", the
  // auto-save keeps running.
  Antwort = IDYES;
  ASSERT_TRUE(Main->SaveToFile("0"));
  Dienste.Datei = g->GetAutoSaveFile();
  Dialoge.Import.push_back([](TFDlgImportModell& m) { m.ButtonCancelClick(); });
  Dm->AutoSave = true;
  Meldungen.clear();
  Main->Import();
  EXPECT_TRUE(g->ImportFlags.empty());
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[1].Text, "Import abgebrochen");
  EXPECT_TRUE(Dm->TimerAutoSave.GetEnabled());
  // ... and the initialisation-file choice stores nothing.
  EXPECT_TRUE(Main->ImportUserDaten());
  std::string gespeichert;
  TMyRegistry().ReadIniString(Ini(), IniInitialisierung, "UserCreateIniFile_qk", "", gespeichert);
  EXPECT_EQ(gespeichert, "");
  // Chosen: stored under the type's key, handed to the device.
  ImportMitGruppenadressen();
  EXPECT_TRUE(Main->ImportUserDaten());
  TMyRegistry().ReadIniString(Ini(), IniInitialisierung, "UserCreateIniFile_qk", "", gespeichert);
  EXPECT_EQ(gespeichert, Dienste.Datei);
  EXPECT_EQ(g->GetImportDatei(), Dienste.Datei);
  EXPECT_EQ(Dienste.Dialoge.back().HelpContext, 5045);
  // The next choice starts with that file.
  Main->ImportUserDaten();
  EXPECT_EQ(Dienste.Dialoge.back().Name, Dienste.Datei);
  EXPECT_EQ(Dienste.Dialoge.back().Titel, "Initialisierungsdatei auswählen");
}

// A chosen import "file" that is a folder, or that is gone when it is read:
// a failed import with the read error and the file's name, never an
// exception out of the command.
TEST_F(Speichern, ImportEinesOrdnersOderVerschwundenerDatei) {
  TSpeicherGeraet* g = Geraet(3);
  fs::create_directories(Ordner / "ordner.qk18");
  for (const fs::path& datei : {Ordner / "ordner.qk18", Ordner / "weg.qk18"}) {
    SCOPED_TRACE(datei.string());
    Dienste.Datei = datei.string();
    ImportMitGruppenadressen();
    Meldungen.clear();
    EXPECT_NO_THROW(Main->Import());
    EXPECT_TRUE(g->ImportFlags.empty());
    ASSERT_EQ(Meldungen.size(), 3u) << ::testing::PrintToString(Texte());
    EXPECT_EQ(Meldungen[1].Text.rfind("Fehler beim Lesen der Datei:" + datei.string() + "\n", 0), 0u)
        << Meldungen[1].Text;
    EXPECT_EQ(Meldungen[2].Text.rfind("Beim Import des Gerätes sind Fehler aufgetreten.", 0), 0u);
  }
}

TEST_F(Speichern, MenueAktionenRufenDieBefehle) {
  TSpeicherGeraet* g = Geraet(12);
  ASSERT_TRUE(Dm->Ausfuehren("AAutoSave"));
  EXPECT_TRUE(fs::is_regular_file(g->GetAutoSaveFile()));
  ASSERT_TRUE(Dm->Ausfuehren("ASearchCommObject"));
  ASSERT_TRUE(Dm->Ausfuehren("AExport"));
  EXPECT_EQ(Dialoge.Aufrufe, std::vector<std::string>{"JumpToObj"});
  ASSERT_EQ(Dienste.Dialoge.size(), 1u);
  EXPECT_EQ(Dienste.Dialoge[0].Titel, "Export");
  // The device help opens the help file with the desktop's program.
  ASSERT_TRUE(Dm->Ausfuehren("ADeviceHelp"));
  EXPECT_EQ(Dienste.Gestartet, std::vector<std::string>{Dm->HelpFile});
  Antwort = IDNO;
  Meldungen.clear();
  ASSERT_TRUE(Dm->Ausfuehren("ADefault"));
  EXPECT_EQ(Texte(), std::vector<std::string>{
                         "Bestätigen: Durch diesen Vorgang gehen ALLE parametrierten Daten verloren.\nFortsetzen?"});
  EXPECT_EQ(g->Zurueckgesetzt, 0);
}

TEST(SpeichernDateiArt, EndungUndFilter) {
  EXPECT_EQ(DateiEndung("1018"), "qk18");
  EXPECT_EQ(DateiEndung("18"), "qk18");
  EXPECT_EQ(DateiFilter("1018", "Alle Dateien (*.*)|*.*"), "K472_1018 (*.qk18)|*.qk18|Alle Dateien (*.*)|*.*");
}

TEST_F(Speichern, KopierenUndEinfuegenZwischenZweiGeraeten) {
  TProtokollFenster fenster(0);
  Main->FormVerwList.push_back(&fenster);
  FormVerw = &fenster;
  TEigeneZwischenablage ablage;
  struct TMitAblage : TSkriptDienste {
    TZwischenablage* A = nullptr;
    TZwischenablage* Zwischenablage() override { return A; }
  } dienste;
  dienste.A = &ablage;
  Main->SpeichernDienste = &dienste;
  ablage.Setzen("anderes Format", "bleibt");

  TSpeicherGeraet* a = Geraet(1);
  a->SetWert(12);
  // Nothing selected: the clipboard stays as it was.
  Main->Kopieren();
  std::string block;
  EXPECT_FALSE(ablage.Lesen(a->Version, block));
  fenster.Knoten = {};
  struct TAuswahl : TProtokollFenster {
    using TProtokollFenster::TProtokollFenster;
    TDataBasis* Sel = nullptr;
    TDataBasis* GetSelData() override { return Sel; }
  };
  TAuswahl auswahl(0);
  Main->FormVerwList = {&auswahl};
  FormVerw = &auswahl;
  auswahl.Sel = a->FindHandle(2);
  Main->Kopieren();
  ASSERT_TRUE(ablage.Lesen(a->Version, block));
  EXPECT_EQ(block, std::string("Kopie von T\xFCr\r\nWert=12 \xE4\r\n") + '\0');
  EXPECT_TRUE(ablage.Lesen("anderes Format", block));

  // Paste into another device of the same version: the lines arrive.
  TSpeicherGeraet* b = Geraet(2);
  auswahl.Sel = b->FindHandle(2);
  Main->Einfuegen();
  EXPECT_EQ(b->Eingefuegt, std::vector<std::string>{"Kopie von Tür\r\nWert=12 ä\r\n"});
  // Another version finds no data; the refusal is reported.
  b->Version = "SX Version:9.99 Typ:Ixar/K472_18";
  Meldungen.clear();
  Main->Einfuegen();
  EXPECT_EQ(b->Eingefuegt.back(), "<keine>");
  EXPECT_EQ(Texte(), std::vector<std::string>{"Fehler: Einfügen abgebrochen"});
  // GetCopyData refused: the clipboard keeps the earlier copy.
  auswahl.Sel = a->FindHandle(2);
  Main->AktDevInst = a;
  a->KopieErlaubt = false;
  a->SetWert(99);
  Main->Kopieren();
  ASSERT_TRUE(ablage.Lesen(a->Version, block));
  EXPECT_NE(block.find("Wert=12"), std::string::npos);
  Main->FormVerwList.clear();
  FormVerw = nullptr;
}

TEST_F(Speichern, ZuruecksetzenSchliesstFensterUndStelltBeiFehlerWiederHer) {
  struct TMain : TTestMain {
    std::vector<TFormVerwBasis*> Geschlossen;
    void FormVerwSchliessen(TFormVerwBasis* f) override {
      Geschlossen.push_back(f);
      FormVerwList.remove(f);
    }
  };
  auto* main = new TMain;
  Main.reset(main);
  main->FormCreate();
  TProtokollFenster f0(0), f1(1), f2(2);
  main->FormVerwList = {&f0, &f1, &f2};
  FormVerw = &f1;
  TSpeicherGeraet* g = Geraet(6);
  Dm->AutoSave = true;
  // Answered No: nothing happens.
  Antwort = IDNO;
  main->ResetAktDevInst();
  EXPECT_EQ(g->Zurueckgesetzt, 0);
  EXPECT_EQ(main->FormVerwList.size(), 3u);
  // Answered Yes, the reset fails: windows 1 and 2 are closed, window 0 is
  // the active one, its tree is released again and the auto-save runs.
  Antwort = IDYES;
  g->ResetGelingt = false;
  main->ResetAktDevInst();
  EXPECT_EQ(g->Zurueckgesetzt, 1);
  EXPECT_EQ(main->Geschlossen, (std::vector<TFormVerwBasis*>{&f1, &f2}));
  EXPECT_EQ(FormVerw, &f0);
  auto& l = f0.Aufrufe;
  const auto begin = std::count(l.begin(), l.end(), "BeginUpdate");
  const auto end = std::count(l.begin(), l.end(), "EndUpdate");
  EXPECT_EQ(begin, 1);
  EXPECT_EQ(end, 1);
  EXPECT_TRUE(Dm->TimerAutoSave.GetEnabled());
  FormVerw = nullptr;
}

TEST_F(Speichern, WerkzeugeUndSpringeZuObjekt) {
  TMyRegistry reg;
  reg.WriteIniString(Ini(), IniTools, "ToolFile1", "/usr/bin/werkzeug");
  reg.WriteIniString(Ini(), IniTools, "ToolParam1", "--a  b;rm -rf x \"/mit Leer/datei\" \"\"");
  Main->ClickMenuTool(1);
  Main->ClickMenuTool(2);  // no file: nothing
  EXPECT_EQ(Dienste.Gestartet, std::vector<std::string>{"/usr/bin/werkzeug|--a|b;rm|-rf|x|/mit Leer/datei|"});
  // The jump with a text that is no number reports the object not found.
  Dialoge.JumpToObj.push_back([](TDlgJumpToObjModell& m) {
    m.EditObjNr = "abc";
    m.BtnOkClick();
  });
  Main->JumpToObject();
  EXPECT_EQ(Texte(), std::vector<std::string>{"Gehe zu Objekt: Objekt nicht gefunden."});
}

TEST_F(Speichern, GlobaleParameterSicherung) {
  TMemoryStream daten;
  daten.Write("BLOB", 4);
  EXPECT_FALSE(Main->SaveGlobalParameterToFile(&daten, (Ordner / "gp.gps").string()));  // no device
  Geraet(9);
  EXPECT_FALSE(Main->SaveGlobalParameterToFile(&daten, ""));
  EXPECT_FALSE(Main->SaveGlobalParameterToFile(nullptr, (Ordner / "gp.gps").string()));
  EXPECT_TRUE(Meldungen.empty());
  const fs::path datei = Ordner / "home" / "K472" / "GlobalParameter" / "a.gps";
  EXPECT_TRUE(Main->SaveGlobalParameterToFile(&daten, datei.string()));
  EXPECT_EQ(Lies(datei), "BLOB");
  std::ofstream(Ordner / "datei") << "x";
  const std::string falsch = (Ordner / "datei" / "b.gps").string();
  EXPECT_FALSE(Main->SaveGlobalParameterToFile(&daten, falsch));
  EXPECT_EQ(Texte().back(), "Hinweis: Fehler beim Schreiben der Datei.\n" + falsch);
}

}  // namespace
}  // namespace K47Test
