// Loading the project data from ETS and storing them back, against a
// project database of etshost.
#include <IxarGrpAdr.h>
#include <MyRegistry.h>

#include "TestDeviceInstanz.h"
#include "TestEts.h"

namespace K47Test {
namespace {

class TDMMitTimer : public TDMBasis {
 public:
  void StartTimerAutoSave(bool start) override { Timer.push_back(start); }
  std::vector<bool> Timer;
};

// Each test runs against a fresh test ETS in Ordner and has Dm2 installed as DM, carrying over the
// base's exe name. A connected Cdi is required, and F0 and F3 are the project windows the instance
// rebuilds.
class DevInstEts : public TUmgebung {
 protected:
  void SetUp() override {
    TUmgebung::SetUp();
    Dm2.SetExeName(Dm.ExeName);
    DM = &Dm2;
    Ets = std::make_unique<TTestEts>(Ordner);
    Device.DeviceId = Ets->DeviceId;
    Cdi = std::make_unique<TEts2Cdi_Extended1>(nullptr, "244_ID", false);
    ASSERT_TRUE(Cdi->IsConnected());
    Main.Cdi = Cdi.get();
    Main.FormVerwList = {&F0, &F3};
  }
  void TearDown() override {
    // Teardown runs in reverse order of creation: the connection first, then the test ETS, then
    // the base environment.
    Cdi.reset();
    Ets.reset();
    TUmgebung::TearDown();
  }
  std::string EtsBlob() {
    auto b = Ets->Blob();
    // Turns the raw bytes ETS currently holds into a string, so the whole blob can be compared
    // with the golden text.
    return std::string(b.begin(), b.end());
  }
  static std::string Golden() { return Lies(std::filesystem::path(K47_TEST_DATA_DIR) / "Golden" / "Geraet1.blob"); }
  static std::string OhneBlobInfo(const std::string& blob) {
    // Cuts everything up to and including the first "</BlobInfo>\r\n". For example,
    // "<BlobInfo>\r\nA\r\n</BlobInfo>\r\nX" gives "X".
    return blob.substr(blob.find("</BlobInfo>\r\n") + std::string("</BlobInfo>\r\n").size());
  }
  std::vector<std::string> MeldungsTexte() {
    std::vector<std::string> t;
    for (auto& m : Meldungen) t.push_back(m.Text);
    return t;
  }
  // A device loaded from ETS, with the state of the golden file set.
  std::unique_ptr<TTestDeviceInstanz> GeladenesGeraet() {
    auto inst = std::make_unique<TTestDeviceInstanz>(&Main, &Device, &F0);
    // The remaining steps reproduce the state the golden file was written with: the comp stream
    // contents, F0's expanded nodes and the global parameter tag.
    EXPECT_TRUE(inst->GetDataFromServer(nullptr, true, false));
    const std::string comp = "\x01\x02\r\nS1";
    Setze(*inst->GetCompDataStream(), comp);
    F0.Expanded = {2, 1};
    Dm2.GlobalParamTag = true;
    return inst;
  }

  TDMMitTimer Dm2;
  std::unique_ptr<TTestEts> Ets;
  std::unique_ptr<TEts2Cdi_Extended1> Cdi;
  TTestFormVerw F0{0}, F3{3};
};

// A first load of a device unknown to ETS builds it as new (NeueGeraete 1). It reads from ETS
// twice, writes once, and stores a blob that starts with the BlobInfo header.
TEST_F(DevInstEts, NewDeviceIsBuiltStoredAndReadBack) {
  TTestDeviceInstanz inst(&Main, &Device, &F0);
  ASSERT_TRUE(inst.GetDataFromServer(nullptr, true, false));
  EXPECT_EQ(inst.NeueGeraete, 1);
  EXPECT_EQ(Ets->Gelesen, 2);
  EXPECT_EQ(Ets->Geschrieben, 1);
  // rfind with start position 0 can only match at the very beginning, so this is a prefix check.
  EXPECT_EQ(EtsBlob().rfind("<BlobInfo>\r\n", 0), 0u);
  EXPECT_TRUE(Meldungen.empty());

  // The records read back, and the objects rebuilt from them.
  std::vector<int> handles;
  for (auto& [h, r] : inst.MapHandle) handles.push_back(h);
  EXPECT_EQ(handles, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(inst.MapPointer.size(), 2u);
  ASSERT_NE(inst.GetDevice(), nullptr);
  EXPECT_EQ(inst.GetDevice()->Handle, 1);
  EXPECT_EQ(inst.GetEibHandle()->Count(), 3);
  EXPECT_EQ(inst.GeleseneVersion, "SX Version:1.01 Typ:Ixar/K472_18");

  // The device object knows its physical address and has written it.
  EXPECT_EQ(inst.GetDatenSatz(inst.GetDevice())->String1, "01.01.005");
  EXPECT_EQ(inst.GetPhysAdr(Ets->DeviceId), "01.01.005");
  // An id that is not the device's yields an empty address rather than a failure.
  EXPECT_EQ(inst.GetPhysAdr(9999), "");
  EXPECT_EQ(Main.Anzahl, 0);
  EXPECT_EQ(Main.Maximum, -1);

  // Every project window was rebuilt, in order.
  const std::vector<std::string> erwartet = {"DeleteGrpAdr", "InitData:2", "SetDeviceInstanz", "InitGrpAdr"};
  EXPECT_EQ(F0.Aufrufe, erwartet);
  EXPECT_EQ(F3.Aufrufe, erwartet);
  EXPECT_EQ(F3.Instanz, &inst);
}

TEST_F(DevInstEts, BlobMatchesTheGoldenFileAndReadsBackTheSame) {
  auto inst = GeladenesGeraet();
  // WriteBlob(true) stores the BlobInfo section as well. Plain WriteBlob() stores only the data,
  // and the data stream never holds the header.
  ASSERT_TRUE(inst->WriteBlob(true));
  EXPECT_EQ(EtsBlob(), Golden());
  // The data stream holds what was written, without the BlobInfo section.
  EXPECT_EQ(Text(*inst->GetDatenStream()), OhneBlobInfo(Golden()));
  ASSERT_TRUE(inst->WriteBlob());
  EXPECT_EQ(EtsBlob(), OhneBlobInfo(Golden()));

  // A second instance reads the stored data back into the same records.
  std::vector<TDatenStruktur> vorher = inst->Records();
  inst.reset();
  // Each of these values is set to differ from what was stored, so the read-back below proves it
  // restores them. F3 is the exception: its section is empty, so its value survives.
  Dm2.GlobalParamTag = false;
  Dm2.SwCreatedVersion = Dm2.SwCreatedDate = "unknown";
  F0.Expanded.clear();
  F3.Expanded = {77};
  TTestDeviceInstanz wieder(&Main, &Device, &F0);
  ASSERT_TRUE(wieder.GetDataFromServer(nullptr, true, false));
  EXPECT_EQ(wieder.NeueGeraete, 0);
  std::vector<TDatenStruktur> nachher = wieder.Records();
  ASSERT_EQ(nachher.size(), vorher.size());
  for (std::size_t i = 0; i < vorher.size(); ++i) {
    EXPECT_EQ(nachher[i].GetDatensatz(), vorher[i].GetDatensatz());
    EXPECT_EQ(wieder.MapHandle.at(vorher[i].Handle).GetDatensatz(), vorher[i].GetDatensatz());
  }
  EXPECT_EQ(wieder.MapTyp.count(6901), 1u);
  EXPECT_EQ(wieder.MapParent.count(2), 1u);
  EXPECT_EQ(Text(*wieder.GetCompDataStream()), "\x01\x02\r\nS1");
  EXPECT_TRUE(Dm2.GlobalParamTag);
  EXPECT_EQ(Dm2.SwCreatedVersion, "1.0.0.0");
  EXPECT_EQ(Dm2.SwCreatedDate, "01.12.2026 10:00:00");
  EXPECT_EQ(F0.Expanded, (std::list<int>{2, 1}));
  EXPECT_EQ(F3.Expanded, (std::list<int>{77}));  // its section has no lines
  // Written again unchanged, the data are the same bytes.
  F3.Expanded.clear();
  ASSERT_TRUE(wieder.WriteBlob());
  EXPECT_EQ(EtsBlob(), OhneBlobInfo(Golden()));
}

TEST_F(DevInstEts, TagsInNamesDoNotCutTheRecordsShort) {
  TTestDeviceInstanz inst(&Main, &Device, &F0);
  // Tag-like names are stored verbatim in the blob. Reading them back must still give all three
  // records with their names intact.
  inst.DeviceName = "<DB>";
  inst.TasteName = "</DB>";
  ASSERT_TRUE(inst.GetDataFromServer(nullptr, true, false));
  EXPECT_NE(EtsBlob().find("DeviceName=<DB>\r\n"), std::string::npos);
  EXPECT_EQ(inst.MapHandle.size(), 3u);
  EXPECT_EQ(inst.MapHandle.at(2).Name, "</DB>");
  EXPECT_EQ(inst.MapHandle.at(1).Name, "<DB>");
}

TEST_F(DevInstEts, RefusedBlobIsNotReportedAsStored) {
  auto inst = GeladenesGeraet();
  ASSERT_TRUE(inst->WriteBlob());
  const std::string gespeichert = EtsBlob();
  Ets->SchreibenAblehnen = true;
  static_cast<TTestObjekt*>(inst->FindHandle(2))->Wert = 99;  // a change that is not stored
  // WriteAll puts the change into the data stream only. The refused WriteBlob calls leave ETS's
  // blob unchanged, and each failed write adds one message, giving two in total.
  inst->WriteAll();
  EXPECT_FALSE(inst->WriteBlob());
  EXPECT_FALSE(inst->WriteBlob(true));
  EXPECT_EQ(EtsBlob(), gespeichert);
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[0].Text, "Beim Speichern der Daten ist ein Fehler aufgetreten.");
  EXPECT_EQ(Meldungen[0].Caption, "Fehler");
  EXPECT_EQ(Meldungen[0].Flags, 0x30u);
  // The data stream keeps the new text.
  EXPECT_NE(Text(*inst->GetDatenStream()), OhneBlobInfo(gespeichert));

  // Without a connection to ETS nothing is stored either.
  Main.Cdi = nullptr;
  EXPECT_FALSE(inst->WriteBlob());
}

TEST_F(DevInstEts, NewDeviceWhoseBlobEtsRefusesFails) {
  // When ETS refuses the very first store of a new device, the load fails with exactly one error
  // message.
  Ets->SchreibenAblehnen = true;
  TTestDeviceInstanz inst(&Main, &Device, &F0);
  EXPECT_FALSE(inst.GetDataFromServer(nullptr, true, false));
  EXPECT_EQ(MeldungsTexte(), (std::vector<std::string>{"Beim Speichern der Daten ist ein Fehler aufgetreten."}));
}

TEST_F(DevInstEts, FailedReadFallsBackToTheAutoSaveFile) {
  // In the first phase no autosave file exists. The load fails, the blob is marked unreadable, two
  // messages are shown, and the autosave timer is started exactly once.
  Ets->LesenScheitert = true;
  {
    TTestDeviceInstanz inst(&Main, &Device, &F0);
    EXPECT_FALSE(inst.GetDataFromServer(nullptr, true, false));
    EXPECT_TRUE(inst.GetBlobUnlesbar());
    ASSERT_EQ(Meldungen.size(), 2u);
    EXPECT_EQ(Meldungen[0].Text, "Die ETS-Daten konnten nicht erreicht werden.\nEs wird versucht einen neuen "
                                 "Datenbereich anzulegen.");
    EXPECT_EQ(Meldungen[0].Caption, "Achtung");
    EXPECT_EQ(Meldungen[1].Text, "Datei nicht gefunden.:\n" + inst.GetAutoSaveFile());
    EXPECT_EQ(Meldungen[1].Caption, "Wiederherstellen");
    EXPECT_EQ(Dm2.Timer, std::vector<bool>{true});
  }
  Meldungen.clear();
  TTestDeviceInstanz inst(&Main, &Device, &F0);
  // The second phase provides an autosave file holding the golden data without BlobInfo. The load
  // then succeeds from that file, writes nothing to ETS, and still reports the blob as unreadable.
  std::ofstream(inst.GetAutoSaveFile(), std::ios::binary) << OhneBlobInfo(Golden());
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  // tm_mon counts from zero, and tm_isdst -1 lets mktime decide daylight saving itself. The
  // modification time set here is the one the confirmation message is expected to show.
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 7;
  tm.tm_min = 8;
  tm.tm_isdst = -1;
  // file_clock::from_sys converts the system-clock time point into the clock that last_write_time
  // uses.
  std::filesystem::last_write_time(inst.GetAutoSaveFile(), std::chrono::file_clock::from_sys(
                                                              std::chrono::system_clock::from_time_t(std::mktime(&tm))));
  ASSERT_TRUE(inst.GetDataFromServer(nullptr, true, false));
  EXPECT_TRUE(inst.GetBlobUnlesbar());
  EXPECT_EQ(inst.NeueGeraete, 0);
  EXPECT_EQ(inst.MapHandle.size(), 3u);
  EXPECT_EQ(inst.MapHandle.at(2).Name, "Tür");
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[1].Text, "Letzte Datensicherung: März 5, 2026 , 07:08");
  EXPECT_EQ(Meldungen[1].Caption, "Bestätigen");
  EXPECT_EQ(Ets->Geschrieben, 0);
}

TEST_F(DevInstEts, UnmatchedObjectsFailTheLoad) {
  TTestDeviceInstanz inst(&Main, &Device, &F0);
  // With the synchronisation forced to fail, the load is refused with one message, and no project
  // window is rebuilt.
  inst.Abgleich = false;
  EXPECT_FALSE(inst.GetDataFromServer(nullptr, true, false));
  EXPECT_EQ(MeldungsTexte(), (std::vector<std::string>{"Die Daten konnten nicht vollständig abgeglichen werden.\n"
                                                       "Bitte überprüfen Sie die Projektierung."}));
  EXPECT_TRUE(F0.Aufrufe.empty());
}

TEST_F(DevInstEts, GroupAddressMainGroupsAndFolder) {
  TTestDeviceInstanz inst(&Main, &Device, &F0);
  // A false second argument loads without rebuilding the project windows. The main groups'
  // position ids are sorted because the map is ordered by id, not by position.
  ASSERT_TRUE(inst.GetDataFromServer(nullptr, false, false));
  EXPECT_TRUE(F0.Aufrufe.empty());
  inst.GetGrpAdrFromServer();  // a reload replaces the objects
  std::vector<int> nummern;
  for (auto& [id, gruppe] : inst.GrpAdrMainMap) nummern.push_back(gruppe->GetPosId());
  std::sort(nummern.begin(), nummern.end());
  EXPECT_EQ(nummern, (std::vector<int>{1, 2}));
  ASSERT_NE(inst.GrpAdrOrdner, nullptr);
  EXPECT_EQ(inst.GrpAdrOrdner->GetPosId(), 100);
  EXPECT_EQ(inst.GrpAdrOrdner->GetName(false), "Gruppenadressen");
}

TEST_F(DevInstEts, DebugCopiesGoOnlyIntoExistingFiles) {
  TMyRegistry reg;
  // Debug copies are switched on in the ini file. The first load shows they are written only into
  // files that already exist.
  reg.WriteIniBool(Dm2.IniFileName, "Debug", "WriteReadBlob", true);
  reg.WriteIniBool(Dm2.IniFileName, "Debug", "WriteSaveBlob", true);
  reg.WriteIniString(Dm2.IniFileName, "Debug", "SaveBlob", "SaveBlob.txt");
  {
    TTestDeviceInstanz inst(&Main, &Device, &F0);
    ASSERT_TRUE(inst.GetDataFromServer(nullptr, true, false));
  }
  EXPECT_FALSE(std::filesystem::exists(Ordner / "ReadBlob.txt"));
  EXPECT_FALSE(std::filesystem::exists(Ordner / "SaveBlob.txt"));

  std::ofstream(Ordner / "ReadBlob.txt").close();
  std::ofstream(Ordner / "SaveBlob.txt").close();
  TTestDeviceInstanz inst(&Main, &Device, &F0);
  ASSERT_TRUE(inst.GetDataFromServer(nullptr, true, false));
  EXPECT_EQ(Lies(Ordner / "ReadBlob.txt"), EtsBlob());
  // The load copies the blob it read into ReadBlob.txt. SaveBlob.txt stays empty until the next
  // WriteBlob fills it with the stored blob.
  EXPECT_TRUE(Lies(Ordner / "SaveBlob.txt").empty());
  inst.WriteBlob();
  EXPECT_EQ(Lies(Ordner / "SaveBlob.txt"), EtsBlob());
}

}  // namespace
}  // namespace K47Test
