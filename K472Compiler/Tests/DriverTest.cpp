/*
 * Runs complete compiles through _K472Compiler against a fake ETS: a type 18 device with 4
 * buttons, application 0x1234 version 5, and synthetic firmware files copied into a per-process
 * temporary folder. The tests check that the finished container reaches both the caller's stream
 * and the target's compiler output. They check that its sections read back to the expected image
 * bytes. A failed check must show exactly one box and leave the target as it was. The profile keys
 * for debug abort and debug copy, the abort points, and the order of the builder hooks in Execute
 * are also tested.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <Classes.h>
#include <DatenManager.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <HexFileData.h>
#include <HexMemoryData.h>
#include <WinUser.h>
#include <Zielsystem.h>
#include <ZielsystemK472.h>

#include "Compiler.h"
#include "FakeEts.h"
#include "K472Compiler.h"

using namespace K472Compiler;
namespace fs = std::filesystem;

namespace {

// Copies Size bytes from Memory, so the result may contain zero bytes.
std::string Inhalt(const TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

std::string Datei(const fs::path& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The controller block of a project without a controller record.
const std::uint8_t kOhneRegler[78] = {
    0x01, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

struct TBox {
  std::string Caption;
  std::string Text;
  UINT Flags;
};

// One device in a stand-in ETS: type 18 with 4 buttons, application 0x1234
// version 5, the synthetic firmware files in the ETS working folder.
struct Compile : ::testing::Test {
  TFakeEts ets;
  fs::path work;
  std::unique_ptr<TEts2Cdi> cdi;
  std::unique_ptr<TEtsDeviceParam> param;
  std::unique_ptr<K472Zielsystem::TK472Zielsystem> ziel;
  std::unique_ptr<TDatenManager<TDatenStruktur>> records;
  TAssociationsTable associations;
  TMemoryStream output;
  std::vector<TBox> boxen;

  // Every run starts with an empty working folder named after the process id, so stale files from
  // earlier runs cannot affect it.
  void SetUp() override {
    boxen.clear();
    output.Clear();
    work = fs::temp_directory_path() / ("k47compile" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "Firmware");
    const fs::path quelle = fs::path(K47_TEST_DATA_DIR) / "Firmware";
    fs::copy_file(quelle / "SynthBcuFirmware_10.s19", work / "Firmware" / "SynthBcuFirmware_10.s19");
    fs::copy_file(quelle / "SynthUserFirmware_0105.hex", work / "Firmware" / "SynthUserFirmware_0105.hex");
    {
      // Every change to the fake ETS's state is made while holding its mutex.
      std::lock_guard<std::mutex> lock(ets.Mutex);
      ets.EtsWorkDir = work.string();
      // Parameter 60 is the type number and 61 the button count; the failure cases below change
      // these two.
      ets.GeraeteParameter = {{60, 18}, {61, 4}};
      // AppNumber 4660 is 0x1234, and the user firmware key 261 is 0x0105, the firmware that the
      // target asks for below. The BCU firmware path is looked up under the version string
      // SYNTH-1.0.
      ets.Profil = {
          {{"AppNumber", "18"}, "4660"},
          {{"VersionNr", "18"}, "5"},
          {{"Compiler", "BcuFirmwareVersion"}, "SYNTH-1.0"},
          {{"BcuFirmware", "SYNTH-1.0"}, "Firmware\\SynthBcuFirmware_10.s19"},
          {{"UserFirmware", "261"}, "Firmware\\SynthUserFirmware_0105.hex"},
      };
    }
    cdi = std::make_unique<TEts2Cdi>(nullptr, "K47Test", false);
    ASSERT_TRUE(cdi->IsConnected());
    param = std::make_unique<TEtsDeviceParam>(cdi.get(), 1);
    ziel = std::make_unique<K472Zielsystem::TK472Zielsystem>(cdi.get(), param.get());
    // This firmware number selects the profile key "261"; the failure case that uses 0x0102 finds
    // no path for it.
    ziel->pZielsystem->System.Soll.wFirmware = 0x0105;
    ziel->pZielsystem->ProjektId.dwSoll = 0x12345678;
    {
      // The target system writes its own settings back when it is made; only
      // what the compiler writes counts below.
      std::lock_guard<std::mutex> lock(ets.Mutex);
      ets.Geschrieben.clear();
    }
    records = std::make_unique<TDatenManager<TDatenStruktur>>(SystemSaetze(), nullptr);
    // The flags are recorded as well, because every failure is expected to show flags 0x10010.
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      boxen.push_back({caption, text, flags});
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    ziel.reset();
    param.reset();
    cdi.reset();
    fs::remove_all(work);
  }
  void Profil(const std::string& section, const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    ets.Profil[{section, key}] = value;
  }
  void OhneProfil(const std::string& section, const std::string& key) {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    ets.Profil.erase({section, key});
  }
  // The smallest project: the system record (Handle 1) and its second
  // record, under keys behind those of a test's own records.
  static TDatenManager<TDatenStruktur>::TMap SystemSaetze() {
    TDatenStruktur system;
    system.Handle = 1;
    system.Typ = 114;
    system.Next = 2;
    TDatenStruktur zweiter;
    zweiter.Handle = 2;
    zweiter.Typ = 2;
    zweiter.Parent = 1;
    return {{1001, system}, {1002, zweiter}};
  }
  // Returns whether the compile succeeded. The container is written into output and into the
  // target's compiler output.
  bool Lauf() { return _K472Compiler(ziel.get(), records.get(), param.get(), &associations, &output); }
  std::string Ziel() { return Inhalt(*ziel->pZielsystem->pCompilerOutput); }
};

}  // namespace

TEST_F(Compile, EmptyProjectGivesTheContainerInOutputAndTarget) {
  ASSERT_TRUE(Lauf());
  EXPECT_TRUE(boxen.empty());
  const std::string text = Inhalt(output);
  EXPECT_EQ(Ziel(), text);
  // The tree in front, exactly as the download side expects it.
  const std::string golden = Datei(fs::path(K47_TEST_DATA_DIR) / "Golden" / "TinyContainer.x19");
  const std::size_t ende = golden.find("<BcuFirmware>");
  EXPECT_EQ(text.substr(0, ende), golden.substr(0, ende));
  // The info line names the full path of the working folder with forward slashes, even though the
  // profile stored it with a backslash.
  EXPECT_NE(text.find("<BcuFirmware>\r\nSX Version: SYNTH-1.0 / File: " + work.string() +
                      "/Firmware/SynthBcuFirmware_10.s19\r\nS11301BF"),
            std::string::npos);
  // The ETS information went to the profile.
  std::lock_guard<std::mutex> lock(ets.Mutex);
  EXPECT_EQ((ets.Profil[{"CDI", "EtsWorkDir"}]), work.string());
  // The ETS version is written to the profile as a decimal string.
  EXPECT_EQ((ets.Profil[{"CDI", "EtsVersion"}]), std::to_string(0x00010002));
  EXPECT_EQ((ets.Profil[{"CDI", "ModulName"}]), "K47Test");
  ASSERT_GE(ets.MeterTexte.size(), 2u);
  EXPECT_EQ(ets.MeterTexte[0], "ETS Datenbank vorbereiten");
  EXPECT_EQ(ets.MeterTexte[1], "Compiler");
  EXPECT_EQ(ets.MeterTexte.back(), "fertig");
}

TEST_F(Compile, SectionsReadBackToTheLinkedImages) {
  ASSERT_TRUE(Lauf());
  TMemoryStream* container = ziel->pZielsystem->pCompilerOutput;
  IxarZielsystemD::THexFileData bcu(0x100, 0x1FF, 0, 0xFF, 0);
  ASSERT_TRUE(bcu.ReadAdd(container, "BcuFirmware", "", nullptr));
  ASSERT_TRUE(bcu.ReadAdd(container, "BcuSoftware", "", nullptr));
  // 0x105 to 0x107 hold the application number 0x1234 and version 5 from the profile.
  EXPECT_EQ(bcu.GetData(0x105), 0x12);
  EXPECT_EQ(bcu.GetData(0x106), 0x34);
  EXPECT_EQ(bcu.GetData(0x107), 0x05);
  EXPECT_TRUE(bcu.GetPatch(0x1BF));   // firmware
  EXPECT_FALSE(bcu.GetPatch(0x108));  // in no window
  EXPECT_FALSE(bcu.GetPatch(0x1FF));
  // The module-removal alarm, disabled: its bytes in the BCU page.
  IxarZielsystemD::THexFileData alarm(0x100, 0x1FF, 0, 0xFF, 0);
  ASSERT_TRUE(alarm.ReadAdd(container, "BcuSoftware", "", nullptr));
  for (const auto& [adresse, wert] : std::vector<std::pair<std::uint32_t, std::uint8_t>>{
           {0x1B4, 0xFE}, {0x1B6, 0x01}, {0x1B7, 0xD9}, {0x1B8, 0xCE}, {0x1B9, 0xDD}, {0x1BA, 0x00},
           {0x1C0, 0xFF}, {0x1C7, 0xFF}, {0x1CE, 0x01}, {0x1EF, 0x20}, {0x1F7, 0x00}}) {
    EXPECT_TRUE(alarm.GetPatch(adresse)) << adresse;
    EXPECT_EQ(alarm.GetData(adresse), wert) << adresse;
  }
  IxarZielsystemD::THexFileData user(0x000, 0x48B, 0, 0xFF, 0);
  ASSERT_TRUE(user.ReadAdd(container, "UserSoftwareEeprom", "", nullptr));
  // Every EEPROM address must be written except the six gap bytes, which form three pairs.
  for (std::uint32_t a = 0; a <= 0x48B; ++a) {
    const bool luecke = a == 0x004 || a == 0x005 || a == 0x197 || a == 0x198 || a == 0x32A || a == 0x32B;
    ASSERT_EQ(user.GetPatch(a), !luecke) << a;
    if (!luecke) {
      // The fixed project id, the group address count of a device without
      // group addresses, the device-wide parameters of type 18 at their
      // defaults, the controller block of a project without a controller
      // and the settings byte of the heating clock; every other byte is
      // padding.
      static const std::uint8_t allgemein[13] = {0x12, 0x06, 0x04, 0x00, 0x04, 0x00, 0x00,
                                                 0x01, 0x00, 0x82, 0x7F, 0x04, 0x00};
      // The allgemein table spans 0x32F to 0x33B (13 bytes), and kOhneRegler spans 0x390 to 0x3DD
      // (78 bytes).
      const std::uint8_t erwartet = a <= 0x003                 ? 0xFF
                                    : a == 0x32C               ? 0x01
                                    : a >= 0x32F && a <= 0x33B ? allgemein[a - 0x32F]
                                    : a >= 0x390 && a <= 0x3DD ? kOhneRegler[a - 0x390]
                                    : a == 0x427               ? 0x02
                                                               : 0x00;
      ASSERT_EQ(user.GetData(a), erwartet) << a;
    }
  }
  IxarZielsystemD::THexFileData flash(0x0, 0x1D7FF, 0, 0xFF, 0);
  ASSERT_TRUE(flash.ReadAdd(container, "UserFirmware", "", nullptr));
  EXPECT_EQ(flash.GetData(0), 'S');
}

// Each failure shows exactly one box: its own, not a second one about the
// same failure from the step that called the check.
TEST_F(Compile, FailedChecksShowTheirMessageAndLeaveTheTargetUntouched) {
  struct Fall {
    const char* name;
    std::function<void(Compile&)> stoeren;
    std::vector<std::pair<std::string, std::string>> boxen;  // caption, start of text
  };
  const std::vector<Fall> faelle = {
      {"no application number",
       [](Compile& t) { t.OhneProfil("AppNumber", "18"); },
       {{"BCU Firmware einlesen-Error", "Fehler: keine Applikation-Nummer\nFile: "}}},
      {"application number no integer",
       [](Compile& t) { t.Profil("AppNumber", "18", "0x12"); },
       {{"BCU Firmware einlesen-Error",
         "Fehler: Applikation-Nummer '0x12' ist keine Zahl (ETS-Profil [AppNumber] 18)\nFile: "}}},
      {"version number no integer",
       [](Compile& t) { t.Profil("VersionNr", "18", "abc"); },
       {{"BCU Firmware einlesen-Error", "Fehler: Versions-Nummer 'abc' ist keine Zahl (ETS-Profil [VersionNr] 18)\n"}}},
      {"no version",
       [](Compile& t) { t.OhneProfil("VersionNr", "18"); },
       {{"BCU Firmware einlesen-Error", "Fehler: keine Versions-Nummer\n"}}},
      {"wrong type number",
       [](Compile& t) {
         std::lock_guard<std::mutex> lock(t.ets.Mutex);
         // The profile has an AppNumber entry only for type 18, so type 19 fails as a missing
         // application number.
         t.ets.GeraeteParameter[60] = 19;  // the profile knows type 18 only
       },
       {{"BCU Firmware einlesen-Error", "Fehler: keine Applikation-Nummer\n"}}},
      {"type number not readable",
       [](Compile& t) {
         std::lock_guard<std::mutex> lock(t.ets.Mutex);
         t.ets.GeraeteParameter.erase(60);
       },
       {{"TCompiler::GetEtsDeviceInfo-Error", "GetDeviceParamData(wTypenNummer)\n"}}},
      // A button count the device cannot have is refused, not cut to a byte.
      {"button count -1",
       [](Compile& t) {
         std::lock_guard<std::mutex> lock(t.ets.Mutex);
         // -1 and 255 are both refused with the allowed range 1 to 14 in the message.
         t.ets.GeraeteParameter[61] = -1;
       },
       {{"TCompiler::GetEtsDeviceInfo-Error",
         "GetDeviceParamData(bTastenAnzahl): Tastenanzahl -1 liegt außerhalb von 1 bis 14\n"}}},
      {"button count 255",
       [](Compile& t) {
         std::lock_guard<std::mutex> lock(t.ets.Mutex);
         t.ets.GeraeteParameter[61] = 255;
       },
       {{"TCompiler::GetEtsDeviceInfo-Error",
         "GetDeviceParamData(bTastenAnzahl): Tastenanzahl 255 liegt außerhalb von 1 bis 14\n"}}},
      {"no BCU firmware version",
       [](Compile& t) { t.OhneProfil("Compiler", "BcuFirmwareVersion"); },
       {{"BCU Firmware einlesen-Error", "Fehler: keine BCU Firmware-Version vorhanden\n"}}},
      {"no BCU firmware path",
       [](Compile& t) { t.OhneProfil("BcuFirmware", "SYNTH-1.0"); },
       {{"BCU Firmware einlesen-Error", "Fehler: kein BCU Firmware-Pfad vorhanden\n"}}},
      {"BCU firmware file missing",
       [](Compile& t) { fs::remove(t.work / "Firmware" / "SynthBcuFirmware_10.s19"); },
       {{"Abzugsalarm einlesen-Error", "Fehler: Datei lesen\n\r'"}}},
      {"BCU firmware outside the ETS folder",
       [](Compile& t) { t.Profil("BcuFirmware", "SYNTH-1.0", "..\\..\\etc\\passwd"); },
       {{"Abzugsalarm einlesen-Error", "Fehler: Datei lesen\n\r'"}}},
      {"no user firmware path",
       [](Compile& t) { t.ziel->pZielsystem->System.Soll.wFirmware = 0x0102; },
       {{"User Firmware einlesen-Error", "Fehler: kein USER Firmware-Pfad vorhanden\n"}}},
      {"user firmware file missing",
       [](Compile& t) { fs::remove(t.work / "Firmware" / "SynthUserFirmware_0105.hex"); },
       {{"User Firmware einlesen-Error", "Fehler: Datei lesen\n\r'"}}},
      {"78 group addresses",
       [](Compile& t) {
         // One object is linked to 78 group addresses, one more than the 77 that are allowed.
         std::lock_guard<std::mutex> lock(t.ets.Mutex);
         t.ets.GeraeteObjekte = {{501, 0}};
         for (int i = 0; i < 78; ++i) {
           t.ets.Links.emplace_back(501, 1001 + i);
           t.associations[1001 + i] = static_cast<std::uint16_t>(0x0801 + i);
         }
       },
       {{"TGrpAddrTabelle::Erstellen()-Error", "Zu viele Gruppenadressen: 78 (hoechstens 77)\nFile: "}}},
      {"no system record",
       [](Compile& t) { t.records = std::make_unique<TDatenManager<TDatenStruktur>>("", 0); },
       {{"TAllgemeineParameter::Einlesen()-Error",
         "Suchfehler: Compiler->Src->Find<int>('Typ', ncK472Sytem)\nFile: K472Compiler/Source/AllgemeineParameter\n"}}},
      {"object without its default bytes",
       [](Compile& t) {
         std::lock_guard<std::mutex> lock(t.ets.Mutex);
         t.ets.ObjektAnzahl = 1;
       },
       {{"TObjektTabelle::Einlesen()-Error", "keine Daten für Objekt-0\nFile: "}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // TearDown and SetUp run again, so every case sees a fresh folder, fake ETS and target.
    TearDown();
    SetUp();
    f.stoeren(*this);
    EXPECT_FALSE(Lauf());
    ASSERT_EQ(boxen.size(), f.boxen.size()) << (boxen.empty() ? "" : boxen[0].Caption + boxen[0].Text);
    for (std::size_t i = 0; i < boxen.size(); ++i) {
      EXPECT_EQ(boxen[i].Caption, f.boxen[i].first);
      EXPECT_EQ(boxen[i].Text.rfind(f.boxen[i].second, 0), 0u) << boxen[i].Text;
      EXPECT_NE(boxen[i].Text.find("\nLine: "), std::string::npos);
      EXPECT_EQ(boxen[i].Flags, 0x10010u);
    }
    EXPECT_EQ(Ziel(), "");
    EXPECT_EQ(output.Size(), 0);
  }
}

TEST_F(Compile, FirmwareMessagesNameTheFullPath) {
  fs::remove(work / "Firmware" / "SynthUserFirmware_0105.hex");
  EXPECT_FALSE(Lauf());
  ASSERT_EQ(boxen.size(), 1u);
  // The message quotes the full path of the missing file inside the working folder.
  EXPECT_NE(boxen[0].Text.find("'" + work.string() + "/Firmware/SynthUserFirmware_0105.hex'"), std::string::npos);
}

TEST_F(Compile, EtsInfoFailureEndsWithoutMessageOrProfileWrite) {
  {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    ets.EtsInfoOk = false;
  }
  // The bytes written here must be gone after the run: the output is cleared before the ETS
  // information is read. A failure at that step also shows no box and writes nothing to the
  // profile.
  output.Write("alt", 3);
  EXPECT_FALSE(Lauf());
  EXPECT_TRUE(boxen.empty());
  EXPECT_EQ(output.Size(), 0);  // cleared at the start
  std::lock_guard<std::mutex> lock(ets.Mutex);
  EXPECT_TRUE(ets.Geschrieben.empty());
}

TEST_F(Compile, FailuresAfterHandOverTakeTheContainerBack) {
  // Something the target held before stays; a failed run adds nothing, so
  // a second attempt on the same target does not find two containers.
  ziel->pZielsystem->pCompilerOutput->Write("vorher", 6);
  // A DebugAbbruch of "1" stops the run after the compiler with a box.
  Profil("Compiler: Debug", "DebugAbbruch", "1");
  EXPECT_FALSE(Lauf());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Caption, "TCompiler::Execute-Error");
  EXPECT_EQ(boxen[0].Text.rfind("Automatischer Debug-Abbruch nach Compiler!!!!!\n", 0), 0u);
  EXPECT_EQ(Ziel(), "vorher");
  // The target gets back its earlier content and its stream position.
  EXPECT_EQ(ziel->pZielsystem->pCompilerOutput->Position(), 6);
  // Written at the stream's position, over bytes that were there: they come back.
  ziel->pZielsystem->pCompilerOutput->SetPosition(2);
  EXPECT_FALSE(Lauf());
  EXPECT_EQ(Ziel(), "vorher");
  EXPECT_EQ(ziel->pZielsystem->pCompilerOutput->Position(), 2);
  // The caller's stream keeps the container even though the target's copy was taken back.
  EXPECT_EQ(Inhalt(output).rfind("<Device>\r\n", 0), 0u);  // the caller's copy keeps the container

  boxen.clear();
  ziel->pZielsystem->pCompilerOutput->SetPosition(6);
  {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    // An abort requested while the last step "fertig" is shown still fails the run, shows no box
    // and leaves the target unchanged.
    ets.AbbruchBeiText = "fertig";  // abort asked during the last step
  }
  Profil("Compiler: Debug", "DebugAbbruch", "0");
  EXPECT_FALSE(Lauf());
  EXPECT_TRUE(boxen.empty());
  EXPECT_EQ(Ziel(), "vorher");
}

TEST_F(Compile, OnlyDebugAbbruchExactlyOneStops) {
  // Only the exact string "1" stops the run; values with spaces or other words compile normally.
  // The target is cleared before each run so containers do not pile up.
  for (const char* wert : {"0", " 1", "1 ", "ja"}) {
    Profil("Compiler: Debug", "DebugAbbruch", wert);
    ziel->pZielsystem->pCompilerOutput->Clear();
    EXPECT_TRUE(Lauf()) << wert;
  }
}

TEST_F(Compile, AbortBetweenStepsStopsTheRun) {
  {
    std::lock_guard<std::mutex> lock(ets.Mutex);
    // Aborting at the linker step shows no box and leaves the target empty, and "Linker" is the
    // last meter text shown.
    ets.AbbruchBeiText = "Linker";
  }
  EXPECT_FALSE(Lauf());
  EXPECT_TRUE(boxen.empty());
  EXPECT_EQ(Ziel(), "");
  std::lock_guard<std::mutex> lock(ets.Mutex);
  EXPECT_EQ(ets.MeterTexte.back(), "Linker");
}

TEST_F(Compile, DebugCopyIsSavedOnlyWhenAskedAndItsFolderMustExist) {
  // A file name alone does not make the run save the debug copy.
  Profil("Compiler: Debug", "FileCompilerOutput", "Log\\CompilerOutput.x19");
  ASSERT_TRUE(Lauf());
  EXPECT_FALSE(fs::exists(work / "Log" / "CompilerOutput.x19"));

  Profil("Compiler: Debug", "SaveToFileCompilerOutput", "1");
  // The write fails because the Log folder does not exist. The message shows the name with a
  // forward slash under the working folder.
  EXPECT_FALSE(Lauf());  // the folder is not created
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Caption, "'NewData' in Datei schreiben-Error");
  EXPECT_EQ(boxen[0].Text.rfind("Schreibfehler: New-Data\n\r'" + work.string() + "/Log/CompilerOutput.x19'\n", 0), 0u);

  fs::create_directories(work / "Log");
  ziel->pZielsystem->pCompilerOutput->Clear();
  ASSERT_TRUE(Lauf());
  // Once the folder exists, the saved copy equals the caller's output byte for byte.
  EXPECT_EQ(Datei(work / "Log" / "CompilerOutput.x19"), Inhalt(output));
}

namespace {
// Stand-in builders that record the driver's calls.
std::vector<std::string>* gProtokoll = nullptr;
// gProtokoll must point at a list while the hooks run; the test sets it and clears it again
// afterwards.
void Merke(const char* was) { gProtokoll->push_back(was); }
}  // namespace

TEST_F(Compile, BuildersReadBeforeTheyBuildAndAFailedReadStopsTheRun) {
  std::vector<std::string> protokoll;
  gProtokoll = &protokoll;
  auto compiler = std::make_unique<TCompiler>(ziel.get(), records.get(), param.get(), &associations, &output);
  TCompiler& c = *compiler;
  // Each block has four hooks: create, read, build and delete, and a null hook is skipped. The log
  // shows creation first, then every read (P, then S2), then the builds, with deletion left until
  // the compiler is destroyed.
  c.Anschluesse[bsProjektId] = {[](TCompiler&) { Merke("erzeugen P"); }, [](TCompiler&) { Merke("lesen P"); },
                                [](TCompiler&) { Merke("bauen P"); }, [](TCompiler&) { Merke("loeschen P"); }};
  c.Anschluesse[bsParameterSteuerFunktion2] = {
      nullptr, [](TCompiler&) { Merke("lesen S2"); },
      [](TCompiler& k) { k.UserParameterSteuerFunktion_2->AddData(static_cast<std::uint8_t>(0x42)); }, nullptr};
  EXPECT_TRUE(c.Execute());
  EXPECT_EQ(protokoll, (std::vector<std::string>{"erzeugen P", "lesen P", "lesen S2", "bauen P"}));
  // The byte built for S2 lands at 0x484, and the byte after it is padded with 0x00.
  EXPECT_EQ(c.AsmUserEeprom->GetImage().at(0x484), 0x42);
  EXPECT_EQ(c.AsmUserEeprom->GetImage().at(0x485), 0x00);

  protokoll.clear();
  // A throwing read of the object table stops Execute before any build. Clearing S2's read keeps
  // it out of the log, so only P's creation and read appear.
  c.Anschluesse[bsObjektTabelle].Einlesen = [](TCompiler&) { throw E_ErrorStr("kaputt"); };
  c.Anschluesse[bsParameterSteuerFunktion2].Einlesen = nullptr;
  EXPECT_FALSE(c.Execute());
  EXPECT_EQ(protokoll, (std::vector<std::string>{"erzeugen P", "lesen P"}));
  compiler.reset();
  // The delete hook runs when the compiler is destroyed, even after a failed Execute.
  EXPECT_EQ(protokoll.back(), "loeschen P");
  gProtokoll = nullptr;
}

TEST_F(Compile, BlockThatOutgrowsItsWindowStopsTheCompileWithItsName) {
  TCompiler c(ziel.get(), records.get(), param.get(), &associations, &output);
  // 78 group addresses: 1 + 2 + 78 * 2 bytes do not fit into 157.
  c.Anschluesse[bsGrpAddrTabelle].Erstellen = [](TCompiler& k) {
    k.BcuGrpAddrTabelle->AddData(static_cast<std::uint8_t>(79));
    k.BcuGrpAddrTabelle->AddData(static_cast<std::uint16_t>(0x1101));
    for (int i = 0; i < 78; ++i) k.BcuGrpAddrTabelle->AddData(static_cast<std::uint16_t>(0x0800 + i));
  };
  EXPECT_FALSE(c.Execute());
  ASSERT_EQ(boxen.size(), 1u);
  // The linker reports the block by name together with its size, 159 bytes, and its room, 157
  // bytes.
  EXPECT_EQ(boxen[0].Caption, "Linker-Error");
  EXPECT_NE(boxen[0].Text.find("BcuGrpAddrTabelle"), std::string::npos);
  EXPECT_NE(boxen[0].Text.find("159 Bytes, Platz fuer 157 Bytes"), std::string::npos);
  EXPECT_EQ(Ziel(), "");
}

TEST_F(Compile, CallerRecordsKeepTheirValues) {
  TDatenStruktur ds;
  ds.Handle = 7;
  ds.Typ = 114;
  ds.Next = 8;
  TDatenStruktur zweiter;
  zweiter.Handle = 8;
  zweiter.Typ = 2;
  zweiter.Parent = 7;
  // The records are given as text lines, with handles 7 and 8 rather than 1 and 2.
  const std::string zeile = ds.GetDatensatz() + "\r\n" + zweiter.GetDatensatz() + "\r\n";
  records = std::make_unique<TDatenManager<TDatenStruktur>>(zeile.data(), static_cast<int>(zeile.size()));
  ASSERT_EQ(records->Count(), 2);
  EXPECT_TRUE(Lauf());
  TDatenStruktur gefunden;
  // After the compile the caller's manager still holds both records, and the system record keeps
  // its type.
  EXPECT_TRUE(records->Find("Handle", 7, gefunden));
  EXPECT_EQ(gefunden.Typ, 114);
  EXPECT_EQ(records->Count(), 2);
}

TEST_F(Compile, ControllerBlockInTheImage) {
  const std::string text = Datei(fs::path(K47_TEST_DATA_DIR) / "Datensaetze" / "Regler.txt");
  TDatenManager<TDatenStruktur> datei(text.data(), static_cast<int>(text.size()));
  TDatenManager<TDatenStruktur>::TMap map = SystemSaetze();
  std::int32_t key = 0;
  // The controller file's records get keys from 1 upward, clear of the system records at 1001 and
  // 1002.
  for (TDatenStruktur* ds = datei.GetFirst(); ds != nullptr; ds = datei.GetNext()) map.emplace(++key, *ds);
  records = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
  const std::uint8_t erwartet[78] = {
      0x83, 0x0A, 0x14, 0x4A, 0x00, 0x24, 0xE1, 0x32, 0x96, 0x32, 0xF0, 0xEC, 0x0A, 0xFB, 0x7F, 0x0F,
      0x00, 0x0A, 0x06, 0x25, 0xF6, 0x0F, 0x3C, 0x1E, 0x05, 0x00, 0x02, 0x32, 0xDF, 0x78, 0x0C, 0x1A,
      0xF4, 0xEC, 0x14, 0xD8, 0x28, 0x02, 0xBC, 0x0E, 0xD6, 0x1E, 0x0A, 0xA9, 0x28, 0x64, 0x3C, 0x00,
      0xF6, 0x0A, 0xFB, 0x05, 0x50, 0x07, 0xD0, 0xF6, 0x0A, 0xE2, 0x1E, 0x26, 0x1E, 0xFF, 0x7F, 0x00,
      0x80, 0x05, 0xFB, 0x7F, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
  };
  auto image = [this] {
    auto user = std::make_unique<IxarZielsystemD::THexFileData>(0x000, 0x48B, 0, 0xFF, 0);
    EXPECT_TRUE(user->ReadAdd(ziel->pZielsystem->pCompilerOutput, "UserSoftwareEeprom", "", nullptr));
    return user;
  };
  ASSERT_TRUE(Lauf());
  EXPECT_TRUE(boxen.empty());
  {
    auto user = image();
    for (std::uint32_t i = 0; i < 78; ++i) {
      EXPECT_TRUE(user->GetPatch(0x390 + i)) << i;
      EXPECT_EQ(user->GetData(0x390 + i), erwartet[i]) << i;
    }
  }

  // The device's kept values replace the base temperature, the set-back
  // and raise and the dead zone.
  ziel->pOldDataRegler = new K472Zielsystem::THexMemoryData(0x3AE, 0x3B9, 0, 0xFF, 0);
  // Each device byte is set to the low byte of its own address, so the bytes taken from the device
  // are easy to recognise.
  for (std::uint32_t a = 0x3AE; a <= 0x3B9; ++a) ziel->pOldDataRegler->SetData(a, static_cast<std::uint8_t>(a));
  ziel->pZielsystem->pCompilerOutput->Clear();
  ASSERT_TRUE(Lauf());
  {
    auto user = image();
    for (std::uint32_t i = 0; i < 78; ++i) {
      // Offsets 30, 31, 33 to 36 and 41 are addresses 0x3AE, 0x3AF, 0x3B1 to 0x3B4 and 0x3B9,
      // which come from the device. 0x3B0 and 0x3B5 to 0x3B8 keep their computed values even
      // though they lie inside the device window.
      const bool geraet = i == 30 || i == 31 || (i >= 33 && i <= 36) || i == 41;
      EXPECT_EQ(user->GetData(0x390 + i), geraet ? static_cast<std::uint8_t>(0x390 + i) : erwartet[i]) << i;
    }
  }

  // A failed check ends the compile with its message.
  TDatenStruktur* regler = records->GetFirst();
  while (regler != nullptr && regler->Handle != 21) regler = records->GetNext();
  ASSERT_NE(regler, nullptr);
  regler->Param2 = 9;  // proportional band of heating below 10
  ziel->pZielsystem->pCompilerOutput->Clear();
  EXPECT_FALSE(Lauf());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Caption, "TParameterRegler::Erstellen-Error");
  EXPECT_EQ(boxen[0].Text.rfind("nProportionalbereichHeizen=9 < 10\nFile: K472Compiler/Source/ParameterRegler\nLine: ", 0),
            0u);
  EXPECT_EQ(Ziel(), "");
}

TEST(CompilerEntry, NullArgumentsGiveFalseWithoutThrowing) {
  // The handler answers every box, so a box shown for the null arguments cannot block the test.
  SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDOK; });
  TMemoryStream output;
  EXPECT_FALSE(_K472Compiler(nullptr, nullptr, nullptr, nullptr, &output));
  EXPECT_FALSE(_K472Compiler(nullptr, nullptr, nullptr, nullptr, nullptr));
  SetMessageBoxHandler({});
}

TEST_F(Compile, ButtonFunctionsLandInTheirSlotsOfTheImage) {
  auto satz = [](std::int32_t handle, std::int16_t typ, std::int32_t parent) {
    TDatenStruktur ds;
    ds.Handle = handle;
    ds.Typ = typ;
    ds.Parent = parent;
    ds.System = 1;
    return ds;
  };
  TDatenManager<TDatenStruktur>::TMap map = SystemSaetze();
  TDatenStruktur taste = satz(10, 6905, 1);
  taste.Param5 = 2;  // button 2: slot 1, 0x342-0x347
  TDatenStruktur schalten = satz(11, 6908, 10);
  schalten.Param3 = 2;  // toggle on press
  schalten.Param5 = 4;  // operation display
  TDatenStruktur wippe = satz(20, 6915, 1);
  wippe.Param5 = 7;  // rocker 7: slots 12 and 13, 0x384-0x38F
  TDatenStruktur status = satz(21, 6921, 20);
  status.Param3 = 1;  // left status LED only
  map.emplace(1, taste);
  map.emplace(2, schalten);
  map.emplace(3, wippe);
  map.emplace(4, status);
  map.emplace(5, satz(22, 6920, 20));  // controller operation
  records = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
  ASSERT_TRUE(Lauf());
  EXPECT_TRUE(boxen.empty());
  IxarZielsystemD::THexFileData user(0x000, 0x48B, 0, 0xFF, 0);
  ASSERT_TRUE(user.ReadAdd(ziel->pZielsystem->pCompilerOutput, "UserSoftwareEeprom", "", nullptr));
  // The button slots run from 0x33C to 0x38F: 84 bytes, which is 14 slots of 6 bytes.
  std::vector<std::uint8_t> erwartet(84, 0x00);
  const std::uint8_t slots[3][7] = {{1, 0x01, 0x84, 0x00, 0x00, 0x00, 0x00},
                                    {12, 0x08, 0xFA, 0x00, 0x02, 0x00, 0x00},
                                    {13, 0x08, 0xF8, 0x00, 0x02, 0x00, 0x00}};
  for (const auto& slot : slots) {
    // The first entry of each row is the slot number and the other six are its bytes. Slot 1
    // starts at 0x33C + 6 = 0x342, and slot 12 starts at 0x33C + 72 = 0x384.
    for (int i = 0; i < 6; ++i) erwartet[6 * slot[0] + i] = slot[1 + i];
  }
  for (std::uint32_t a = 0x33C; a <= 0x38F; ++a) {
    ASSERT_TRUE(user.GetPatch(a)) << a;
    EXPECT_EQ(user.GetData(a), erwartet[a - 0x33C]) << a;
  }
}

TEST_F(Compile, FailedButtonCheckEndsTheCompileWithoutOutput) {
  TDatenManager<TDatenStruktur>::TMap map = SystemSaetze();
  TDatenStruktur taste;
  taste.Handle = 10;
  taste.Typ = 6905;
  // Button number 15 is refused while the button functions are being read, so the compile stops
  // with no output.
  taste.Param5 = 15;
  map.emplace(1, taste);
  records = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
  EXPECT_FALSE(Lauf());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Caption, "TTastenFunktionen::TastenFunktionEinlesen()-Error");
  EXPECT_EQ(boxen[0].Flags, 0x10010u);
  EXPECT_EQ(Ziel(), "");
  EXPECT_EQ(output.Size(), 0);
}

TEST_F(Compile, ParameterBlocksLandInTheImage) {
  auto satz = [](std::int32_t handle, std::int16_t typ, std::int32_t parent, std::int32_t next) {
    TDatenStruktur ds;
    ds.Handle = handle;
    ds.Typ = typ;
    ds.Parent = parent;
    ds.System = 1;
    ds.Next = next;
    return ds;
  };
  TDatenManager<TDatenStruktur>::TMap map = SystemSaetze();
  TDatenStruktur uhr = satz(30, 6932, 1, 31);
  uhr.Param3 = 1;
  uhr.Bool3 = true;
  TDatenStruktur zeiten1 = satz(31, 2, 30, 32);
  zeiten1.Param1 = 0x0101061E;  // Monday 06:30 comfort
  TDatenStruktur zeiten2 = satz(32, 2, 30, 0);
  zeiten2.Param14 = 0x0A031600;  // every day 22:00 night
  TDatenStruktur steuer = satz(80, 6933, 1, 81);
  steuer.Param3 = 1;  // control function 1, time switch, switching telegrams
  steuer.Param4 = 2;
  steuer.Param9 = 1;
  TDatenStruktur steuerZeiten = satz(81, 2, 80, 0);
  steuerZeiten.Param1 = 0x0101061E;
  steuerZeiten.Param2 = 0x0100160F;
  map.emplace(1, uhr);
  map.emplace(2, zeiten1);
  map.emplace(3, zeiten2);
  map.emplace(4, steuer);
  map.emplace(5, steuerZeiten);
  records = std::make_unique<TDatenManager<TDatenStruktur>>(map, nullptr);
  // Control function 2 as the device holds it.
  ziel->pOldDataSteuerfunktion2 = new K472Zielsystem::THexMemoryData(0x484, 0x48B, 0, 0xFF, 0);
  // The control function 2 bytes are taken from the device unchanged; each byte equals the low
  // byte of its address.
  for (std::uint32_t a = 0x484; a <= 0x48B; ++a) ziel->pOldDataSteuerfunktion2->SetData(a, static_cast<std::uint8_t>(a));
  ASSERT_TRUE(Lauf());
  EXPECT_TRUE(boxen.empty());
  IxarZielsystemD::THexFileData user(0x000, 0x48B, 0, 0xFF, 0);
  ASSERT_TRUE(user.ReadAdd(ziel->pZielsystem->pCompilerOutput, "UserSoftwareEeprom", "", nullptr));
  std::map<std::uint32_t, std::uint8_t> erwartet = {
      {0x427, 0x01}, {0x428, 0x06}, {0x429, 0x1E}, {0x42A, 0x11}, {0x479, 0x16}, {0x47A, 0x00}, {0x47B, 0xA3},
      {0x47C, 0x10}, {0x47D, 0xD2}, {0x47E, 0x06}, {0x47F, 0x1E}, {0x480, 0x01}, {0x481, 0x16}, {0x482, 0x0F},
      {0x483, 0x00}};
  for (std::uint32_t a = 0x484; a <= 0x48B; ++a) erwartet[a] = static_cast<std::uint8_t>(a);
  // Every address from 0x3DE to 0x48B must be written, and any address not listed must be 0x00.
  for (std::uint32_t a = 0x3DE; a <= 0x48B; ++a) {
    ASSERT_TRUE(user.GetPatch(a)) << a;
    EXPECT_EQ(user.GetData(a), erwartet.count(a) ? erwartet[a] : 0x00) << a;
  }
}
