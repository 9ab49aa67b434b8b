// The global-parameter transfer against etshost's project database: which
// devices step 2 lists and how it sorts them, the version rule, the backup
// files, each status a device can end with, the "DeviceId" rewrite, abort,
// and the whole wizard through the scripted dialog service.
#include <regex>

#include "GlobalParameterTestUmgebung.h"

namespace K47Test {
namespace {

// Fixture for the select-device step: each test builds its own devices in the project database,
// opens TDlgSelectDevice over the open device and the display object, then checks the list, the
// database and the backup folder.
class GlobalParameterTransfer : public TGpUmgebung {
 protected:
  // FormCreate reads the devices from ETS; a false result, such as an abort while loading, fails
  // the calling test here rather than later on an empty list.
  std::unique_ptr<TDlgSelectDevice> Dialog() {
    auto dlg = std::make_unique<TDlgSelectDevice>(Kontext, Display.get(), Offen, nullptr);
    EXPECT_TRUE(dlg->FormCreate());
    return dlg;
  }
  // The entry of a device in the dialog's list.
  static SDeviceData* Eintrag(TDlgSelectDevice& dlg, int deviceId) {
    // Searches the dialog's whole device list, not the shown rows; null means the device was never
    // listed.
    for (auto& e : dlg.Geraete())
      if (e->DeviceId == deviceId) return e.get();
    return nullptr;
  }
  static std::vector<std::string> Spalte(TDlgSelectDevice& dlg, int spalte) {
    std::vector<std::string> v;
    // Rows are read in shown order, so after a column click the vector follows the sort.
    for (int i = 0; i < static_cast<int>(dlg.Zeilen().size()); ++i) v.push_back(dlg.ZeilenTexte(i)[spalte]);
    return v;
  }
  std::vector<std::string> BackupDateien() {
    std::vector<std::string> v;
    std::error_code ec;
    // The backups lie under K47_HOME, which SetUp points at Ordner/home. A missing folder sets ec
    // and gives an empty list, and the names are sorted because directory order is not fixed.
    for (auto& e : std::filesystem::directory_iterator(Ordner / "home/K472/GlobalParameter", ec))
      v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // Only record 4 is type 6901 at kPosId, so it is the one the transfer changes: its Param4
  // becomes the display's 35, while record 3 (other position) and record 6 (other type) stay as
  // they are.
  std::string Gueltig(int param4 = 10) {
    return BlobText("SX Version:1.01 Typ:Ixar/K472_18",
                    {Satz(1, 114, 0, 0), Satz(3, 6901, 1, 99), Satz(4, 6901, kPosId, param4), Satz(6, 6905, kPosId, 5)});
  }
  // Marks the change time for transfer; without it the record keeps its read value, as
  // NothingMarkedWritesNothing shows.
  void MarkiereWechselzeit() { ASSERT_TRUE(Display->SetGlobalParameterValue(kWechselzeit, gpvAendern)); }
};

TEST_F(GlobalParameterTransfer, ListsOtherDevicesOfTheSameKindWithTheirAddress) {
  // Geraet defaults to type 18, the open device's kind, so b, c and nullAdresse are listed and
  // only the type-22 device is left out.
  const int b = Geraet(1, 6, "Taster Bad");
  const int andere = Geraet(1, 8, "Taster Küche", 22);
  const int c = Geraet(2, 7, "Taster Büro");
  const int nullAdresse = Ets->Db.GeraetAnlegen(Ets->Produkt, 0, 0, 0, 18, 4, "Taster Keller");
  // The CR LF inside c's description must come out as one space in the third column.
  Ets->Sql("UPDATE device SET description = 'Zeile 1' || char(13) || char(10) || 'Zeile 2' WHERE id = " +
           std::to_string(c));
  TScriptedStdDialoge progress;
  auto dlg = Dialog();

  // Not the open device, not the one of another kind; address 0.0.0 as "-.-.-".
  EXPECT_EQ(Spalte(*dlg, 0), (std::vector<std::string>{"01.01.006", "01.02.007", "-.-.-"}));
  EXPECT_EQ(Spalte(*dlg, 1), (std::vector<std::string>{"Taster Bad", "Taster Büro", "Taster Keller"}));
  EXPECT_EQ(dlg->ZeilenTexte(1)[2], "Zeile 1 Zeile 2");
  EXPECT_EQ(dlg->Geraete().size(), 3u);
  EXPECT_EQ(Eintrag(*dlg, nullAdresse)->PhysAddr, 0);
  EXPECT_EQ(Eintrag(*dlg, andere), nullptr);
  // -10 is the status a listed device has before the transfer handles it.
  EXPECT_EQ(Eintrag(*dlg, b)->Status, -10);
  EXPECT_TRUE(dlg->Focused(0));
  EXPECT_FALSE(dlg->NextEnabled());
  EXPECT_EQ(progress.Aufrufe, (std::vector<std::string>{"Start Globale Parameter|Lade ETS Daten...|0", "Stop"}));

  // Selects through SelectRow and then fires the click handler, as a mouse click would, before
  // checking Next.
  dlg->SelectRow(1, true);
  dlg->lvProjectDevicesClick();
  EXPECT_TRUE(dlg->NextEnabled());
  dlg->BtnAllClick();  // one selected: all off
  EXPECT_FALSE(dlg->NextEnabled());
  dlg->BtnAllClick();  // none selected: all on
  EXPECT_TRUE(dlg->Zeilen()[0].Selected && dlg->Zeilen()[2].Selected);
}

TEST_F(GlobalParameterTransfer, ProjectWithoutOtherDeviceOfTheKindGivesAnEmptyList) {
  Geraet(1, 8, "Taster Küche", 22);
  auto dlg = Dialog();
  // Only a type-22 device exists beside the open one, so there is no row; BtnAll and BtnNext then
  // change nothing and show no message.
  EXPECT_TRUE(dlg->Zeilen().empty());
  dlg->BtnAllClick();
  EXPECT_FALSE(dlg->NextEnabled());
  dlg->BtnNextClick();
  EXPECT_TRUE(Meldungen.empty());
}

TEST_F(GlobalParameterTransfer, SortsByColumnAndKeepsEqualAddressesInTheirOrder) {
  Geraet(2, 7, "b zwei");
  Geraet(1, 6, "C drei");
  Geraet(3, 1, "a eins");
  auto dlg = Dialog();
  // Until the first click: the order of ETS's enumeration.
  EXPECT_EQ(Spalte(*dlg, 1), (std::vector<std::string>{"b zwei", "C drei", "a eins"}));
  // The first click on a column sorts it ascending and marks its header with " *". A second click
  // on the same column reverses the order, and a click on another column sorts ascending again and
  // moves the marker.
  dlg->lvProjectDevicesColumnClick(0);
  EXPECT_EQ(Spalte(*dlg, 0), (std::vector<std::string>{"01.01.006", "01.02.007", "01.03.001"}));
  EXPECT_EQ(dlg->SpaltenTexte(), (std::vector<std::string>{"Phys.Adr. *", "Produkt", "Beschreibung"}));
  dlg->lvProjectDevicesColumnClick(0);
  EXPECT_EQ(Spalte(*dlg, 0), (std::vector<std::string>{"01.03.001", "01.02.007", "01.01.006"}));
  EXPECT_EQ(dlg->SpaltenTexte()[0], "Phys.Adr. *");
  dlg->lvProjectDevicesColumnClick(1);  // names without regard to case, ascending again
  EXPECT_EQ(Spalte(*dlg, 1), (std::vector<std::string>{"a eins", "b zwei", "C drei"}));
  EXPECT_EQ(dlg->SpaltenTexte(), (std::vector<std::string>{"Phys.Adr.", "Produkt *", "Beschreibung"}));

  // Equal address words compare as -1 both ways; the sort keeps their order.
  SDeviceData x, y;
  // 0x1101 is 01.01.001. With both words equal, the compare answers -1 in either order, so Less is
  // false both ways and the sort treats them as equal. The dialog leer has no list (no FormCreate)
  // and only serves to set sort column 0.
  x.PhysAddr = y.PhysAddr = 0x1101;
  x.Name = "x";
  y.Name = "y";
  TDlgSelectDevice leer(Kontext, Display.get(), Offen, nullptr);
  leer.lvProjectDevicesColumnClick(0);
  EXPECT_EQ(leer.lvProjectDevicesCompare(&x, &y), -1);
  EXPECT_EQ(leer.lvProjectDevicesCompare(&y, &x), -1);
  EXPECT_FALSE(leer.Less(&x, &y));
  EXPECT_FALSE(leer.Less(&y, &x));
}

TEST_F(GlobalParameterTransfer, AddressTexts) {
  const struct {
    std::uint16_t wort;
    char trenner;
    const char* text;
  } faelle[] = {{0, '.', "-.-.-"}, {0, '_', "-.-.-"}, {0x1203, '.', "01.02.003"},
                {0xFFFF, '.', "15.15.255"}, {0x1102, '_', "01_01_002"}};
  for (auto& f : faelle) {
    std::string text;
    EXPECT_TRUE(TDlgSelectDevice::PhysAddressToString(text, f.wort, f.trenner));
    EXPECT_EQ(text, f.text) << f.wort;
  }
  std::uint16_t wort = 0;
  TDlgSelectDevice::PhysAddressToWord(wort, 1, 2, 3);
  EXPECT_EQ(wort, 0x1203);
  // Each part is masked to its width: 0x1F keeps 0xF, 0x12 keeps 0x2 and 0x1FF keeps 0xFF, which
  // gives 0xF2FF.
  TDlgSelectDevice::PhysAddressToWord(wort, 0x1F, 0x12, 0x1FF);  // no part spills into the next
  EXPECT_EQ(wort, 0xF2FF);
}

TEST_F(GlobalParameterTransfer, VersionRule) {
  TDlgSelectDevice dlg(Kontext, Display.get(), Offen, nullptr);
  // Against 1.01 the table accepts 0.05, 1.00, 1.01 and 1.02 and rejects 0.04 and 2.01. A version
  // text that cannot be parsed warns once, while an empty one and a rejected number stay silent.
  const std::string programm = "SX Version:1.01 Typ:Ixar/K472_18";
  const struct {
    const char* version;
    bool ok;
    bool meldung;
  } faelle[] = {
      {"SX Version:1.01 Typ:Ixar/K472_18", true, false},
      {"SX Version:1.01 Typ:Ixar/K472_22", true, false},  // the type is not compared
      {"SX Version:1.00 Typ:Ixar/K472_18", true, false},
      {"SX Version:1.02 Typ:Ixar/K472_18", true, false},
      {"SX Version:0.05 Typ:Ixar/K472_18", true, false},
      {"SX Version:0.04 Typ:Ixar/K472_18", false, false},
      {"SX Version:2.01 Typ:Ixar/K472_18", false, false},
      {"SX Version:1.01 Typ:", false, true},
      {"kaputt", false, true},
      {"", false, false},
  };
  for (auto& f : faelle) {
    Meldungen.clear();
    TMemoryStream blob;
    Setze(blob, BlobText(f.version, {}));
    EXPECT_EQ(dlg.CheckBlobVersion(&blob, programm, true), f.ok) << f.version;
    EXPECT_EQ(Meldungen.size(), f.meldung ? 1u : 0u) << f.version;
    if (f.meldung && !Meldungen.empty()) {
      EXPECT_EQ(Meldungen[0].Text, std::string("Unbekannte Version\n") + f.version +
                                       "\nErwartete Version:\n" + programm);
      EXPECT_EQ(Meldungen[0].Caption, "Versions-Überprüfung");
      EXPECT_EQ(Meldungen[0].Flags, MB_ICONWARNING | MB_OK);
    }
  }
  TMemoryStream ohne;
  Setze(ohne, BlobText("", {}, false));
  // A BLOB without a Version section, and a program version without the expected format, are both
  // refused without a message.
  EXPECT_FALSE(dlg.CheckBlobVersion(&ohne, programm, true));
  TMemoryStream blob;
  Setze(blob, BlobText(programm, {}));
  EXPECT_FALSE(dlg.CheckBlobVersion(&blob, "ohne Format", true));
  EXPECT_EQ(Meldungen.size(), 0u);
}

TEST_F(GlobalParameterTransfer, EachDeviceEndsWithItsStatus) {
  const std::string gueltig = Gueltig();
  const int geschrieben = Geraet(1, 6, "Geschrieben");
  const int alteVersion = Geraet(1, 7, "Alte Version");
  const int ohneVersion = Geraet(1, 8, "Ohne Version");
  const int unlesbar = Geraet(1, 9, "Version unlesbar");
  const int ohneSatz = Geraet(1, 10, "Ohne Satz");
  const int leer = Geraet(1, 11, "Leer");
  const int abgelehnt = Geraet(1, 12, "Abgelehnt");
  // One device per outcome: valid, an older accepted version, no Version section, an unparsable
  // version, no record at kPosId, no BLOB at all (leer), and a BLOB whose write the trigger
  // refuses.
  Ets->SetzeBlob(geschrieben, gueltig);
  Ets->SetzeBlob(alteVersion, BlobText("SX Version:1.00 Typ:Ixar/K472_18", {Satz(4, 6901, kPosId, 10)}));
  Ets->SetzeBlob(ohneVersion, BlobText("", {Satz(4, 6901, kPosId, 10)}, false));
  Ets->SetzeBlob(unlesbar, BlobText("V1", {Satz(4, 6901, kPosId, 10)}));
  const std::string ohneSatzText = BlobText("SX Version:1.01 Typ:Ixar/K472_18", {Satz(4, 6901, kPosId + 1, 10)});
  Ets->SetzeBlob(ohneSatz, ohneSatzText);
  Ets->SetzeBlob(abgelehnt, gueltig);
  // The trigger aborts any BLOB update of that one device, so only its write fails while its
  // backup is still made.
  Ets->Sql("CREATE TRIGGER kein_blob BEFORE UPDATE OF blob ON device WHEN NEW.id = " + std::to_string(abgelehnt) +
           " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  MarkiereWechselzeit();
  TScriptedStdDialoge progress;
  auto dlg = Dialog();
  std::vector<SDeviceData*> liste;
  for (auto& z : dlg->Zeilen()) liste.push_back(z.Daten);
  // Clearing drops the calls made while loading, so the checks below see only the transfer's own
  // calls.
  progress.Aufrufe.clear();
  dlg->EditDevicesFromList(liste);

  const struct {
    int id;
    int status;
  } erwartet[] = {{geschrieben, 3}, {alteVersion, 3}, {ohneVersion, -8}, {unlesbar, -8},
                  {ohneSatz, 0},    {leer, 2},        {abgelehnt, 4}};
  for (auto& e : erwartet) EXPECT_EQ(Eintrag(*dlg, e.id)->Status, e.status) << e.id;

  // The written BLOB: the target's change time, everything else as it was
  // (the records' lines end in CR LF, the closing tag keeps the LF of its
  // line break), and the global-parameter section added.
  const std::string neu = Ets->Blob(geschrieben);
  std::string soll = BlobText("SX Version:1.01 Typ:Ixar/K472_18",
                              {Satz(1, 114, 0, 0), Satz(3, 6901, 1, 99), Satz(4, 6901, kPosId, 35),
                               Satz(6, 6905, kPosId, 5)}) +
                     "\r\n<GlobalParam>\r\n</GlobalParam>\r\n";
  soll.replace(soll.find("</DB>"), 0, "\n");
  EXPECT_EQ(neu, soll);
  // After the write, the device's DeviceId parameter holds its own id; the refused device keeps 0.
  EXPECT_EQ(Ets->Parameter(geschrieben, "DeviceId"), geschrieben);
  EXPECT_EQ(Eintrag(*dlg, geschrieben)->GetMeldung(), "");
  // Not written back: the device without a record, the refused one.
  EXPECT_EQ(Ets->Blob(ohneSatz), ohneSatzText);
  EXPECT_EQ(Ets->Blob(abgelehnt), gueltig);
  EXPECT_EQ(Ets->Parameter(abgelehnt, "DeviceId"), 0);
  // Only the unreadable version is shown.
  EXPECT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text.substr(0, 22), "Unbekannte Version\nV1\n");

  // Every device that had data has a backup of its BLOB as read, also the
  // incompatible ones; the empty one has none.
  EXPECT_EQ(BackupDateien(), (std::vector<std::string>{
                                 "01_01_006_" + std::to_string(geschrieben) + ".gps",
                                 "01_01_007_" + std::to_string(alteVersion) + ".gps",
                                 "01_01_008_" + std::to_string(ohneVersion) + ".gps",
                                 "01_01_009_" + std::to_string(unlesbar) + ".gps",
                                 "01_01_010_" + std::to_string(ohneSatz) + ".gps",
                                 "01_01_012_" + std::to_string(abgelehnt) + ".gps"}));
  // Backup names are the address with '_' separators followed by the device id, e.g.
  // 01_01_006_<id>.gps for 1.1.6.
  EXPECT_EQ(Lies(Ordner / "home/K472/GlobalParameter" / ("01_01_006_" + std::to_string(geschrieben) + ".gps")),
            gueltig);

  ASSERT_GE(progress.Aufrufe.size(), 3u);
  // The maximum 7 is the number of devices handed over. The first device shows its name and
  // address at position 1, then the text is cleared.
  EXPECT_EQ(progress.Aufrufe[0], "Start Globale Parameter|Lade ETS Daten...|7");
  EXPECT_EQ(progress.Aufrufe[1], "Set 1|Geschrieben [01.01.006]");
  EXPECT_EQ(progress.Aufrufe[2], "Set 1|");
  EXPECT_EQ(progress.Aufrufe.back(), "Stop");
}

TEST_F(GlobalParameterTransfer, NothingMarkedWritesNothing) {
  const int b = Geraet(1, 6, "B");
  Ets->SetzeBlob(b, Gueltig());
  auto dlg = Dialog();
  dlg->EditDevicesFromList({Eintrag(*dlg, b)});
  // The object writes no value, yet the record is rewritten: 4 from the
  // object, written back unchanged.
  EXPECT_EQ(Eintrag(*dlg, b)->Status, 3);
  EXPECT_NE(Ets->Blob(b).find(Satz(4, 6901, kPosId, 10).GetDatensatz()), std::string::npos);
}

TEST_F(GlobalParameterTransfer, SecondAndThirdBackupOfADeviceCountUp) {
  const int b = Geraet(1, 6, "B");
  Ets->SetzeBlob(b, Gueltig());
  MarkiereWechselzeit();
  auto dlg = Dialog();
  // Each run backs up again; an existing name is not overwritten but gets _1, then _2, before the
  // extension.
  for (int i = 0; i < 3; ++i) dlg->EditDevicesFromList({Eintrag(*dlg, b)});
  const std::string basis = "01_01_006_" + std::to_string(b);
  EXPECT_EQ(BackupDateien(), (std::vector<std::string>{basis + ".gps", basis + "_1.gps", basis + "_2.gps"}));
}

TEST_F(GlobalParameterTransfer, RefusedDeviceIdWriteKeepsWrittenStatusWithItsText) {
  const int b = Geraet(1, 6, "B");
  Ets->SetzeBlob(b, Gueltig());
  Ets->Sql("CREATE TRIGGER kein_param BEFORE UPDATE ON device_param BEGIN SELECT RAISE(ABORT, 'refused'); END");
  MarkiereWechselzeit();
  auto dlg = Dialog();
  dlg->EditDevicesFromList({Eintrag(*dlg, b)});
  EXPECT_EQ(Eintrag(*dlg, b)->Status, 3);
  // A refused DeviceId write keeps status 3 and only adds a text, which starts with a space.
  EXPECT_EQ(Eintrag(*dlg, b)->GetMeldung(),
            " Clear Par-Flag Fehler: Parameter konnte nicht aus der ETS-Datenbank gelesen werden. [DeviceId]");
  std::string m;
  EXPECT_TRUE(dlg->ResetParameterFlag(0, m));
  EXPECT_EQ(m, "");

  // A device without the parameter.
  Ets->Sql("DROP TRIGGER kein_param");
  Ets->Sql("DELETE FROM device_param WHERE device_id = " + std::to_string(b) +
           " AND parameter_id IN (SELECT id FROM parameter WHERE name = 'DeviceId')");
  // With the DeviceId row gone, the reset answers false and names the parameter as not found.
  EXPECT_FALSE(dlg->ResetParameterFlag(b, m));
  EXPECT_EQ(m, " Clear Par-Flag Fehler: Paramater wurde nicht in der ETS-Datenbank gefunden. [DeviceId]");
}

// A progress window whose user aborts as soon as it opens.
class TAbbruchBeimLaden : public TScriptedStdDialoge {
 public:
  void StartProgress(const std::string& caption, const std::string& text, int maximum) override {
    TScriptedStdDialoge::StartProgress(caption, text, maximum);
    // The abort is posted, not sent, so it arrives when the dialog next serves its queue during
    // loading; FormCreate then answers false and leaves the list empty.
    if (Ziel) PostMessageA(Ziel, WM_USER_RECOABORT, 0, 0);
  }
  HWND Ziel = nullptr;
};

TEST_F(GlobalParameterTransfer, AbortWhileLoadingLeavesTheListEmpty) {
  Geraet(1, 6, "B");
  Geraet(1, 7, "C");
  TAbbruchBeimLaden progress;
  TDlgSelectDevice dlg(Kontext, Display.get(), Offen, nullptr);
  progress.Ziel = &dlg;
  EXPECT_FALSE(dlg.FormCreate());
  EXPECT_TRUE(dlg.Abbruch());
  EXPECT_TRUE(dlg.Zeilen().empty());
  EXPECT_FALSE(dlg.NextEnabled());
}

TEST_F(GlobalParameterTransfer, UnreadableBlobAfterAWrittenOneIsAnErrorWithoutText) {
  const int b = Geraet(1, 6, "B");
  const int c = Geraet(1, 7, "C");
  Ets->SetzeBlob(b, Gueltig());
  MarkiereWechselzeit();
  auto dlg = Dialog();
  // The device vanishes after the list was read, so reading its BLOB fails: it gets status -9 with
  // no text, while the device before it is still written.
  Ets->Db.GeraetLoeschen(c);  // gone from ETS after the list was read
  dlg->EditDevicesFromList({Eintrag(*dlg, b), Eintrag(*dlg, c)});
  EXPECT_EQ(Eintrag(*dlg, b)->Status, 3);
  EXPECT_EQ(Eintrag(*dlg, c)->Status, -9);
  EXPECT_EQ(Eintrag(*dlg, c)->GetMeldung(), "");
}

// A progress window whose user aborts at the first device.
class TAbbrechenderFortschritt : public TScriptedStdDialoge {
 public:
  void SetProgress(int position, const std::string& text) override {
    TScriptedStdDialoge::SetProgress(position, text);
    // Posts the abort at the first device's text, so the device in work is finished and every
    // later one stays at -10 with its BLOB unchanged.
    if (Ziel && position == 1 && !text.empty()) PostMessageA(Ziel, WM_USER_RECOABORT, 0, 0);
  }
  HWND Ziel = nullptr;
};

TEST_F(GlobalParameterTransfer, AbortFinishesTheDeviceInWorkAndLeavesTheRest) {
  const int b = Geraet(1, 6, "B");
  const int c = Geraet(1, 7, "C");
  const int d = Geraet(1, 8, "D");
  for (int id : {b, c, d}) Ets->SetzeBlob(id, Gueltig());
  MarkiereWechselzeit();
  auto dlg = Dialog();
  TAbbrechenderFortschritt progress;
  progress.Ziel = dlg.get();
  dlg->EditDevicesFromList({Eintrag(*dlg, b), Eintrag(*dlg, c), Eintrag(*dlg, d)});
  EXPECT_TRUE(dlg->Abbruch());
  EXPECT_EQ(Eintrag(*dlg, b)->Status, 3);
  EXPECT_EQ(Eintrag(*dlg, c)->Status, -10);
  EXPECT_EQ(Eintrag(*dlg, d)->Status, -10);
  EXPECT_EQ(Ets->Blob(c), Gueltig());
}

TEST_F(GlobalParameterTransfer, RecordTextThatCannotBeReadFailsOnlyThatDevice) {
  const int b = Geraet(1, 6, "B");
  const int c = Geraet(1, 7, "C");
  // The DB of b holds the line "1,2,3", which does not parse as a record, so b ends at -9 and the
  // loop still writes c.
  Ets->SetzeBlob(b, "<Version>\r\nVersion=SX Version:1.01 Typ:Ixar/K472_18\r\n</Version>\r\n<DB>\r\n1,2,3\r\n"
                    "</DB>\r\n");
  Ets->SetzeBlob(c, Gueltig());
  MarkiereWechselzeit();
  auto dlg = Dialog();
  dlg->EditDevicesFromList({Eintrag(*dlg, b), Eintrag(*dlg, c)});
  EXPECT_EQ(Eintrag(*dlg, b)->Status, -9);
  EXPECT_EQ(Eintrag(*dlg, c)->Status, 3);
}

}  // namespace
}  // namespace K47Test
