// Download data model: reading the compiler's container, capturing the new
// images, the old-data file, and the download modes with their escalation.
#include "TestHilfen.h"

#include <Device.h>
#include <EtsDevice.h>
#include <Filehandling.h>
#include <Speicher.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace IxarZielsystemD;
using namespace TestHilfen;

namespace {

std::string Datei(const std::string& name) {
  std::ifstream f(std::string(K47_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A facade on a fake ETS connection whose work folder is a fresh temporary folder.
struct TUmgebung {
  explicit TUmgebung(const std::string& name) {
    ets.WorkDir = TempOrdner(name).string();
    zs = std::make_unique<TZielsystem>(&ets);
  }
  void Container(const std::string& text) { Strom(*zs->pCompilerOutput, text); }
  TSpeicher& Speicher(std::size_t i) { return *zs->pEtsDevice->Devices.at(0)->Speicher.at(i); }
  TAufzeichnung aufzeichnung;
  TFakeEts ets;
  std::unique_ptr<TZielsystem> zs;
};

std::string Fehler(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZielsystem& e) {
    return e.Funktion + "|" + e.Text + "|" + e.Detail;
  }
  return "no exception";
}

const char* kBcuKlein =
    "<Device>\r\nDevice0\r\n</Device>\r\n<Device0>\r\nDevice0Bcu\r\n</Device0>\r\n"
    "<Device0Bcu>\r\nDevice0Bcu0\r\n</Device0Bcu>\r\n<Device0Bcu0>\r\nDevice0Bcu0Eeprom\r\n</Device0Bcu0>\r\n"
    "<Device0Bcu0Eeprom>\r\nDevice0Bcu0Eeprom0\r\n</Device0Bcu0Eeprom>\r\n"
    "<Device0Bcu0Eeprom0>\r\n#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize\r\n"
    "Data: 00100 001FF 00000 00 FF 0001 0100\r\nBcuSoftware\r\n</Device0Bcu0Eeprom0>\r\n"
    "<BcuSoftware>\r\nS10501001234B3\r\n</BcuSoftware>\r\n\r\n";

}  // namespace

TEST(TEtsDevice, ReadsTheCompilerContainer) {
  TUmgebung u("modell");
  u.Container(Datei("CompilerOutput.txt"));
  u.zs->pEtsDevice->Einlesen();
  ASSERT_EQ(u.zs->pEtsDevice->Devices.size(), 1u);
  ASSERT_EQ(u.zs->pEtsDevice->Devices[0]->Speicher.size(), 3u);
  struct Erwartet {
    const char* liste;
    TEnumSegmentTyp segment;
    TEnumMemoryTyp memory;
    std::uint32_t start, ende;
    const char* namen;
    std::uint32_t gepatcht;
  };
  const Erwartet erwartet[] = {
      {"Device0Bcu0Eeprom0", smtBcu, mtEeprom, 0x100, 0x1FF, "CPU0 / Bcu / Eeprom", 14},
      {"Device0Firmware0Flash0", smtFirmware, mtFlash, 0, 0x1D7FF, "CPU0 / Firmware / Flash", 35},
      {"Device0Application0Eeprom0", smtApplication, mtEeprom, 0, 0x48B, "CPU0 / Application / Eeprom", 17},
  };
  u.zs->pEtsDevice->DatenErfassen();
  for (std::size_t i = 0; i < 3; ++i) {
    TSpeicher& s = u.Speicher(i);
    const Erwartet& e = erwartet[i];
    EXPECT_EQ(s.sListe, e.liste);
    EXPECT_EQ(s.eSegment, e.segment);
    EXPECT_EQ(s.eMemory, e.memory);
    EXPECT_EQ(s.eInit, edmCopy);
    EXPECT_EQ(s.dwPagePerCluster, 1u);
    EXPECT_EQ(s.dwPageSize, 0x100u);
    EXPECT_EQ(s.GetSpeicherNamen(), e.namen);
    ASSERT_TRUE(s.NewData && s.OldData);
    EXPECT_EQ(s.NewData->dwAddrStart, e.start);
    EXPECT_EQ(s.NewData->dwAddrEnd, e.ende);
    EXPECT_EQ(s.NewData->bInit, 0xFF);
    EXPECT_EQ(s.NewData->PatchAnzahl(), e.gepatcht) << e.liste;
    EXPECT_EQ(s.OldData->PatchAnzahl(), 0u);
  }
  // Overlapping data sections: the later one wins.
  EXPECT_EQ(u.Speicher(0).NewData->GetData(0x104), 0x76);
  EXPECT_EQ(u.Speicher(0).NewData->GetData(0x100), 0x00);
  EXPECT_EQ(u.Speicher(1).NewData->GetData(0x1D7FF), 0xA5);
  EXPECT_EQ(u.Speicher(2).NewData->GetData(0x47C), 0x11);
}

TEST(TEtsDevice, ContainerErrors) {
  const std::string kopf = "<Device>\r\nDevice0\r\n</Device>\r\n";
  struct Fall {
    std::string container;
    const char* erwartet;
  };
  const Fall faelle[] = {
      {"<Device>\r\n#x\r\nDev0\r\n</Device>\r\n", "TEtsDevice::Einlesen|internal error|sDevice.SubString != \"Device\""},
      {"<Device>\r\nDeviceX\r\n</Device>\r\n", "TEtsDevice::Einlesen|internal error|No Device-Number found!"},
      {kopf + "<Device0>\r\nDevice0Foo\r\n</Device0>\r\n", "TDevice::Einlesen|internal error|eSegment == smtUndefined"},
      {kopf + "<Device0>\r\nDevice0Application\r\n</Device0>\r\n<Device0Application>\r\nDevice0Application\r\n"
              "</Device0Application>\r\n",
       "TDevice::Einlesen|internal error|No Segment-Number found! 'Device0Application'"},
      {kopf + "<Device0>\r\nDevice0Application\r\n</Device0>\r\n<Device0Application>\r\nDevice0Application0\r\n"
              "</Device0Application>\r\n<Device0Application0>\r\nDevice0Application0Rom\r\n</Device0Application0>\r\n",
       "TDevice::Einlesen|internal error|eMemory == mtUndefined"},
      {kopf + "<Device0>\r\nDevice0Bcu\r\n</Device0>\r\n", "TZielsystem::GetMarkenInhalt|<Device0Bcu> not found!|"},
      {std::string(kBcuKlein).replace(std::string(kBcuKlein).find(" 0100\r\n"), 5, ""),
       "TSpeicher::Einlesen|sscanf-Error: nScann != 7|"},
  };
  for (const Fall& f : faelle) {
    TUmgebung u("fehler");
    u.Container(f.container);
    EXPECT_EQ(Fehler([&] { u.zs->pEtsDevice->Einlesen(); }), f.erwartet);
  }
  // A leaf without a "Data: " line has no images.
  TUmgebung u("ohnedaten");
  std::string c = kBcuKlein;
  c.replace(c.find("Data: 00100"), std::string("Data: 00100 001FF 00000 00 FF 0001 0100\r\n").size(), "");
  u.Container(c);
  u.zs->pEtsDevice->Einlesen();
  EXPECT_EQ(Fehler([&] { u.zs->pEtsDevice->DatenErfassen(); }), "TSpeicher::DatenErfassen|internal error|!NewData");
}

TEST(TEtsDevice, OldDataFileGoldenAndRoundTrip) {
  TUmgebung u("altdaten");
  u.Container(kBcuKlein);
  u.zs->pEtsDevice->Einlesen();
  u.zs->pEtsDevice->DatenErfassen();
  u.zs->ProjektId.dwSoll = 0x0012ABCD;
  u.zs->pEtsDevice->DatenWriteToFile("");
  const auto pfad = std::filesystem::path(u.ets.WorkDir) / "X0012ABCD.epf";
  ASSERT_TRUE(std::filesystem::exists(pfad));
  std::ifstream f(pfad, std::ios::binary);
  std::stringstream inhalt;
  inhalt << f.rdbuf();
  EXPECT_EQ(inhalt.str(),
            "<Device0BcuEeprom>\r\n"
            "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize\r\n"
            "Data: 100 1FF 0 0 FF 1 100\r\n"
            ":020100001234B7\r\n"
            ":00000001FF\r\n"
            "</Device0BcuEeprom>\r\n"
            "\r\n");

  // The whole container: what is written is read back as old data.
  TUmgebung a("rundreise");
  a.Container(Datei("CompilerOutput.txt"));
  a.zs->pEtsDevice->Einlesen();
  a.zs->pEtsDevice->DatenErfassen();
  a.zs->ProjektId.dwSoll = 0x12345;
  a.zs->pEtsDevice->DatenWriteToFile("");
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(a.ets.WorkDir) / "X00012345.epf"));

  TUmgebung b("rundreise-b");
  b.ets.WorkDir = a.ets.WorkDir;
  b.zs = std::make_unique<TZielsystem>(&b.ets);
  b.Container(Datei("CompilerOutput.txt"));
  b.zs->pEtsDevice->Einlesen();
  b.zs->ProjektId.dwIst = 0x99999;
  EXPECT_FALSE(b.zs->pEtsDevice->DatenReadFromFile(""));
  b.zs->ProjektId.dwIst = 0x12345;
  ASSERT_TRUE(b.zs->pEtsDevice->DatenReadFromFile(""));
  for (std::size_t i = 0; i < 3; ++i) {
    const THexFileData& neu = *a.Speicher(i).NewData;
    const THexFileData& alt = *b.Speicher(i).OldData;
    for (std::uint32_t adr = neu.dwAddrStart; adr <= neu.dwAddrEnd; ++adr) {
      ASSERT_EQ(alt.GetPatch(adr), neu.GetPatch(adr)) << i << " " << adr;
      EXPECT_EQ(alt.GetData(adr), neu.GetPatch(adr) ? neu.GetData(adr) : 0xFF);
    }
  }
}

TEST(TEtsDevice, ImportOldDataTakesAWholeStreamAndSwallowsItsErrors) {
  TUmgebung u("import");
  u.Container(Datei("CompilerOutput.txt"));
  u.zs->pEtsDevice->Einlesen();
  TMemoryStream firmware;
  Strom(firmware, ":03000000020030CB\r\n:00000001FF\r\n");
  u.zs->pEtsDevice->ImportOldData(0, smtFirmware, mtFlash, &firmware);
  EXPECT_EQ(u.Speicher(1).OldData->PatchAnzahl(), 3u);
  EXPECT_EQ(u.Speicher(2).OldData->PatchAnzahl(), 0u);
  // A bad record keeps what was read before it and raises nothing.
  Strom(firmware, ":0100000011EE\r\n:01000100AA00\r\n");
  EXPECT_NO_THROW(u.zs->pEtsDevice->ImportOldData(0, smtFirmware, mtFlash, &firmware));
  EXPECT_EQ(u.Speicher(1).OldData->PatchAnzahl(), 1u);
  EXPECT_EQ(u.Speicher(1).OldData->GetData(0), 0x11);
}

TEST(TEtsDevice, OldDataFileLeavesOutDoNotHandleMemories) {
  TUmgebung u("ohnefirmware");
  u.Container(Datei("CompilerOutput.txt"));
  u.zs->pEtsDevice->Einlesen();
  u.zs->pEtsDevice->DoNotHandleSegment(0, smtFirmware, 0);
  u.zs->pEtsDevice->DatenErfassen();
  EXPECT_EQ(u.Speicher(1).NewData->PatchAnzahl(), 0u);  // not captured
  TMemoryStream s;
  u.zs->pEtsDevice->Devices[0]->WriteToStream(&s);
  const std::string text = Inhalt(s);
  EXPECT_NE(text.find("<Device0BcuEeprom>"), std::string::npos);
  EXPECT_EQ(text.find("Firmware"), std::string::npos);
  EXPECT_NE(text.find("<Device0ApplicationEeprom>"), std::string::npos);

  // Read with the firmware handled: its section is missing, so it and the
  // memory behind it get no old data; the result is still true.
  TUmgebung b("ohnefirmware-b");
  b.Container(Datei("CompilerOutput.txt"));
  b.zs->pEtsDevice->Einlesen();
  s.SetPosition(0);
  EXPECT_TRUE(b.zs->pEtsDevice->Devices[0]->ReadFromStream(&s) == false);
  EXPECT_EQ(b.Speicher(0).OldData->PatchAnzahl(), 14u);
  EXPECT_EQ(b.Speicher(2).OldData->PatchAnzahl(), 0u);

  TSpeicher sp(b.zs.get(), "Device0Application2Eeprom1", 0, smtApplication, 2, mtEeprom, 1);
  EXPECT_EQ(sp.GetAbschnittName(), "Device0Application2Eeprom1");
}

namespace {
// Runs a download of the container's application memory only, in `mode`.
struct TDownloadLauf {
  explicit TDownloadLauf(const std::string& name, bool altdaten) : u(name) {
    u.Container(Datei("CompilerOutput.txt"));
    u.zs->pEtsDevice->Einlesen();
    u.zs->pEtsDevice->DoNotHandleSegment(0, smtBcu, 0);
    u.zs->pEtsDevice->DoNotHandleSegment(0, smtFirmware, 0);
    u.zs->pEtsDevice->DatenErfassen();
    if (altdaten) u.Speicher(2).OldData->Insert(0x47C, std::uint8_t{0x11});
    // The device holds the old image: its checksums are the old image's.
    u.aufzeichnung.Checksumme = [this](std::uint32_t a, std::uint32_t n) {
      return u.Speicher(2).OldData->Checksumme16Bit(a, n, 0xFFFF);
    };
    u.zs->SetMedium(mdEib);
    u.zs->ProjektId.dwSoll = 0x1234;
  }
  std::vector<std::string> Bloecke() {
    std::vector<std::string> b;
    for (const auto& z : u.aufzeichnung.Medium->Log)
      if (z.rfind("DownloadBlock", 0) == 0) b.push_back(z.substr(0, 23));
    return b;
  }
  TUmgebung u;
};
}  // namespace

TEST(TEtsDevice, DownloadSequenceAndModes) {
  // Fast with old data: only bytes that differ from the old image, whose
  // unpatched bytes hold the fill value (so 0x47C and the 0xFF at 0x488 drop
  // out of 17); the project id is invalidated first and written last.
  TDownloadLauf lauf("fast", true);
  lauf.u.zs->pEtsDevice->Download(dlmFast);
  const std::vector<std::string> erwartet = {"SelectDevice 0", "ProjectIdWrite 4294967295", "SelectMemory 2",
                                             "DownloadBlock 2 init=0 patched=15 ppc=1 ps=256", "ProjectIdWrite 4660"};
  EXPECT_EQ(lauf.u.aufzeichnung.Medium->Log, erwartet);

  // Fast without old data runs as Normal: the bytes equal to the fill value are left out.
  TDownloadLauf normal("normal", false);
  normal.u.zs->pEtsDevice->Download(dlmFast);
  EXPECT_EQ(normal.Bloecke(), std::vector<std::string>{"DownloadBlock 3 init=1 "});
  EXPECT_NE(normal.u.aufzeichnung.Medium->Log[3].find("patched=16"), std::string::npos);  // 17 minus one 0xFF

  // All sends the whole window.
  TDownloadLauf alles("alles", false);
  alles.u.zs->pEtsDevice->Download(dlmAlles);
  EXPECT_NE(alles.u.aufzeichnung.Medium->Log[3].find("patched=1164"), std::string::npos);

  // NoDownload writes no user memory but still handles the project id.
  TDownloadLauf nichts("nichts", false);
  nichts.u.zs->pEtsDevice->Download(dlmNoDownload);
  EXPECT_TRUE(nichts.Bloecke().empty());
  EXPECT_EQ(nichts.u.aufzeichnung.Medium->Log.back(), "ProjectIdWrite 4660");

  // The debug switch leaves the device out entirely and shows in the profile.
  TDownloadLauf debug("debug", false);
  debug.u.ets.Profil["Debug No Download for|Device0"] = "1";
  debug.u.zs->pEtsDevice->Download(dlmFast);
  EXPECT_EQ(debug.u.aufzeichnung.Medium, nullptr);
}

TEST(TEtsDevice, FastTrustsOldDataOnlyWhenTheDeviceHoldsIt) {
  // Old data of another device or an interrupted download: one cluster's
  // checksum differs from the old image's, so Fast sends the whole image.
  TDownloadLauf fremd("fremde-altdaten", true);
  fremd.u.aufzeichnung.Checksumme = [&fremd](std::uint32_t a, std::uint32_t n) {
    const std::uint16_t s = fremd.u.Speicher(2).OldData->Checksumme16Bit(a, n, 0xFFFF);
    return a <= 0x47C && 0x47C < a + n ? static_cast<std::uint16_t>(s + 1) : s;
  };
  fremd.u.zs->pEtsDevice->Download(dlmFast);
  EXPECT_EQ(fremd.Bloecke(), std::vector<std::string>{"DownloadBlock 3 init=1 "});
  EXPECT_NE(fremd.u.aufzeichnung.Medium->Log[3].find("patched=16"), std::string::npos);
}

TEST(TEtsDevice, FailedTransfersEscalateFastNormalAll) {
  // A transfer that always fails: Fast, Normal, All, then the download is given up.
  TDownloadLauf lauf("eskalation", true);
  lauf.u.aufzeichnung.Block = [](THexFileData*) -> bool { throw EPageChkSum("TDownloadEibPage::Uebertragung"); };
  EXPECT_EQ(Fehler([&] { lauf.u.zs->pEtsDevice->Download(dlmFast); }),
            "TSpeicher::DownloadUser|Download konnte nicht korrekt beendet werden!|");
  EXPECT_EQ(lauf.Bloecke(), (std::vector<std::string>{"DownloadBlock 2 init=0 ", "DownloadBlock 3 init=1 ",
                                                      "DownloadBlock 1 init=1 "}));

  // Old data that does not match the device (e.g. another project under the
  // same id): the device's checksums fail in Fast, the model goes on in Normal.
  TDownloadLauf falsch("falsche-altdaten", true);
  int versuche = 0;
  falsch.u.aufzeichnung.Block = [&](THexFileData*) -> bool {
    if (++versuche == 1) throw EPageChkSum("TDownloadEibPage::Uebertragung");
    return true;
  };
  falsch.u.zs->pEtsDevice->Download(dlmFast);
  EXPECT_EQ(falsch.Bloecke(), (std::vector<std::string>{"DownloadBlock 2 init=0 ", "DownloadBlock 3 init=1 "}));
  EXPECT_EQ(falsch.u.zs->eDownloadMode, dlmNormal);
  EXPECT_EQ(falsch.u.Speicher(2).eInit, edmInit);

  // An engine that reports "not written" is a failed try too, not a success.
  TDownloadLauf falschErgebnis("false-ergebnis", true);
  versuche = 0;
  falschErgebnis.u.aufzeichnung.Block = [&](THexFileData*) { return ++versuche > 1; };
  falschErgebnis.u.zs->pEtsDevice->Download(dlmFast);
  EXPECT_EQ(falschErgebnis.Bloecke().size(), 2u);

  // A user abort ends the download at once.
  TDownloadLauf abbruch("abbruch", true);
  abbruch.u.aufzeichnung.Block = [](THexFileData*) -> bool { throw EBenutzerAbbruch("Benutzer-Abbruch"); };
  EXPECT_THROW(abbruch.u.zs->pEtsDevice->Download(dlmFast), EBenutzerAbbruch);
  EXPECT_EQ(abbruch.Bloecke().size(), 1u);
}

TEST(TEtsDevice, BcuSegmentGoesThroughTheBcuDownloader) {
  TUmgebung u("bcu");
  u.Container(kBcuKlein);
  u.zs->pEtsDevice->Einlesen();
  u.zs->pEtsDevice->DatenErfassen();
  u.zs->SetMedium(mdEib);
  u.zs->pEtsDevice->Download(dlmFast);
  EXPECT_EQ(u.aufzeichnung.BcuLog, (std::vector<std::string>{"Bcu.Aufbereitung patched=2", "Bcu.Uebertragung"}));
}
