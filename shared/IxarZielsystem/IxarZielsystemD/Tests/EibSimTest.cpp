// End to end over EIB against the simulated device: images downloaded
// through the facade and its data model into a TSimDevice on a TSimBus,
// fast mode, the retry paths by fault injection, physical-address
// programming and the cost of a download.
#include "EibTestEts.h"
#include "SimEts.h"

#include <EtsDevice.h>
#include <Filehandling.h>
#include <Ortszeit.h>
#include <HexFileData.h>
#include <Zielsystem.h>
#include <ZielsystemException.h>

#include <Classes.h>
#include <SimBus.h>
#include <SimDevice.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace IxarZielsystemD;
using namespace EibTest;
namespace fs = std::filesystem;
using DeviceSim::TEibCall;

namespace {


constexpr std::uint16_t kPa = 0x1105;

// The compiler's container for a BCU image and an application EEPROM image.
std::string Container(const std::vector<std::uint8_t>& bcu, const std::vector<std::uint8_t>& eeprom) {
  std::string s;
  auto zeile = [&s](const std::string& z) { s += z + "\r\n"; };
  auto abschnitt = [&](const std::string& name, std::initializer_list<std::string> zeilen) {
    zeile("<" + name + ">");
    for (const auto& z : zeilen) zeile(z);
    zeile("</" + name + ">");
  };
  abschnitt("Device", {"Device0"});
  abschnitt("Device0", {"Device0Bcu", "Device0Application"});
  abschnitt("Device0Bcu", {"Device0Bcu0"});
  abschnitt("Device0Bcu0", {"Device0Bcu0Eeprom"});
  abschnitt("Device0Bcu0Eeprom", {"Device0Bcu0Eeprom0"});
  abschnitt("Device0Bcu0Eeprom0", {"#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize",
                                   "Data: 00100 001FF 00000 00 FF 0001 0100", "BcuSoftware"});
  abschnitt("Device0Application", {"Device0Application0"});
  abschnitt("Device0Application0", {"Device0Application0Eeprom"});
  abschnitt("Device0Application0Eeprom", {"Device0Application0Eeprom0"});
  abschnitt("Device0Application0Eeprom0", {"#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize",
                                           "Data: 00000 0048B 00000 00 FF 0001 0100", "UserSoftwareEeprom"});
  char puffer[80];
  // S1 records of 16 bytes.
  zeile("<BcuSoftware>");
  for (std::size_t i = 0; i < bcu.size(); i += 16) {
    const unsigned addr = 0x100 + static_cast<unsigned>(i);
    unsigned summe = 19 + (addr >> 8) + (addr & 0xFF);
    std::string z;
    std::snprintf(puffer, sizeof puffer, "S113%04X", addr);
    z = puffer;
    for (std::size_t k = 0; k < 16; ++k) {
      std::snprintf(puffer, sizeof puffer, "%02X", bcu[i + k]);
      z += puffer;
      summe += bcu[i + k];
    }
    std::snprintf(puffer, sizeof puffer, "%02X", (~summe) & 0xFF);
    zeile(z + puffer);
  }
  zeile("S9030000FC");
  zeile("</BcuSoftware>");
  zeile("");
  // Intel-hex records of up to 16 bytes.
  zeile("<UserSoftwareEeprom>");
  for (std::size_t i = 0; i < eeprom.size(); i += 16) {
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>(16, eeprom.size() - i));
    const unsigned addr = static_cast<unsigned>(i);
    unsigned summe = n + (addr >> 8) + (addr & 0xFF);
    std::snprintf(puffer, sizeof puffer, ":%02X%04X00", n, addr);
    std::string z = puffer;
    for (unsigned k = 0; k < n; ++k) {
      std::snprintf(puffer, sizeof puffer, "%02X", eeprom[i + k]);
      z += puffer;
      summe += eeprom[i + k];
    }
    std::snprintf(puffer, sizeof puffer, "%02X", (0x100 - (summe & 0xFF)) & 0xFF);
    zeile(z + puffer);
  }
  zeile(":00000001FF");
  zeile("</UserSoftwareEeprom>");
  zeile("");
  return s;
}

class EibSim : public ::testing::Test {
 protected:
  void SetUp() override {
    ordner = fs::temp_directory_path() / ("k47-eibsim-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    geraet.SetPhysAddr(kPa);
    bus.Attach(geraet);
    bus.SetAdvanceClock(true);
    ets.WorkDir = ordner.string();
    ets.ModulName = "244K472";
    ets.Profil("Zielsystem", "System.Soll.wBootloader", "257");
    ets.Profil("Zielsystem", "System.Soll.wHardware", "117");

    bcu.assign(0x100, 0);
    for (unsigned i = 0; i < 0x100; ++i) bcu[i] = static_cast<std::uint8_t>(i * 3 + 1);
    bcu[0x04] = 244;  // manufacturer, as the device has it
    bcu[0x17] = kPa >> 8;
    bcu[0x18] = kPa & 0xFF;
    eeprom.assign(0x48C, 0);
    for (unsigned i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>(i ^ (i >> 8) ^ 0x5A);
  }
  void TearDown() override { fs::remove_all(ordner); }

  // The EIB road of one download: read-out of the project id, the data model
  // from the container and the old data, the transfer in the given mode, the
  // new old-data file.
  std::uint32_t Herunterladen(TEnumDownloadMode modus = dlmFast) {
    TZielsystem zs(&ets);
    zs.SetMedium(mdEib);
    zs.SetNewPhysAddr(kPa);
    zs.ProjektId.dwSoll = ++projektId;
    const std::string text = Container(bcu, eeprom);
    zs.pCompilerOutput->Write(text.data(), static_cast<std::int64_t>(text.size()));

    zs.Connect();
    zs.ApplicationStop("Applikation anhalten");
    zs.SystemInfo("System-Info lesen");
    zs.ProjectIdRead("Projekt-ID lesen");
    zs.Disconnect();

    zs.pEtsDevice->Einlesen();
    zs.pEtsDevice->DatenReadFromFile("Daten einlesen");
    zs.pEtsDevice->DatenErfassen();
    zs.Connect();
    zs.ApplicationStop("Applikation anhalten");
    zs.pEtsDevice->Download(modus);
    zs.ApplicationStart("Applikation wird gestartet");
    zs.Disconnect();
    zs.pEtsDevice->DatenWriteToFile("Daten speichern");
    return zs.ProjektId.dwSoll;
  }

  void ErwarteGeraetGleichBild() {
    const auto& st = geraet.State();
    for (unsigned a = 0; a < eeprom.size(); ++a) ASSERT_EQ(st.Eeprom[a], eeprom[a]) << "EEPROM 0x" << std::hex << a;
    for (unsigned a = 0x100; a <= 0x1FF; ++a) {
      if ((a >= 0x101 && a <= 0x104) || a == 0x117 || a == 0x118 || a == 0x1FF) continue;
      const std::uint8_t soll = a == 0x10D ? 0xFF : bcu[a - 0x100];
      ASSERT_EQ(st.BcuByte(static_cast<std::uint16_t>(a)), soll) << "BCU 0x" << std::hex << a;
    }
    EXPECT_EQ(st.PhysAddr(), kPa);
  }

  unsigned Prozeduren() const {
    unsigned n = 0;
    for (const auto& r : bus.Traffic()) n += r.Call == TEibCall::ExecuteProcedure;
    return n;
  }

  fs::path ordner;
  TUhr uhr{10};
  TMeldungen meldungen;
  DeviceSim::TSimDevice geraet{DeviceSim::TDeviceState::Fresh(18)};
  DeviceSim::TSimBus bus;
  TSimEts ets{bus};
  std::vector<std::uint8_t> bcu, eeprom;
  std::uint32_t projektId = 0x00AB0000;
};

TEST_F(EibSim, FullDownloadThenFastDownloadOfOneChangedPage) {
  const std::uint32_t id = Herunterladen();
  ErwarteGeraetGleichBild();
  EXPECT_EQ(geraet.State().ProjectId, id);
  EXPECT_TRUE(geraet.State().ApplicationRunning);
  ASSERT_TRUE(fs::exists(ordner / "X00AB0001.epf"));
  // BCU procedure plus five EEPROM pages.
  EXPECT_EQ(Prozeduren(), 6u);

  // Cost of the full download next to the lower bound for its bytes.
  const auto& kosten = bus.Cost();
  const std::uint64_t bytes = eeprom.size() + 249;
  std::cout << kosten.Report() << "lower bound for " << bytes
            << " bytes: " << DeviceSim::TBusCost::LowerBoundMs(bytes) << " ms\n";
  EXPECT_GE(kosten.Milliseconds(), DeviceSim::TBusCost::LowerBoundMs(bytes));

  const unsigned telegrammeVoll = kosten.Total().Telegrams;

  // One byte changes in page 2 (0x200-0x2FF): fast mode sends that page only.
  eeprom[0x234] ^= 0xFF;
  bus.ClearTraffic();
  bus.Cost().Reset();
  const std::uint32_t id2 = Herunterladen();
  ErwarteGeraetGleichBild();
  EXPECT_EQ(geraet.State().ProjectId, id2);
  EXPECT_EQ(Prozeduren(), 2u) << "the BCU and the one changed page";
  const auto& proc = bus.Traffic();
  const DeviceSim::TBusRecord* seite = nullptr;
  for (const auto& r : proc)
    if (r.Call == TEibCall::ExecuteProcedure && r.Segments.size() == 1 && r.Segments[0].Kind == 3) seite = &r;
  ASSERT_NE(seite, nullptr);
  // Start, one direct write of the changed byte at its cluster offset, the page check, end.
  ASSERT_EQ(seite->Program.size(), 5u * 16);
  EXPECT_EQ(Bytes(seite->Program.begin() + 32, seite->Program.begin() + 38),
            (Bytes{0x3A, 0x00, 0x34, 0x00, 0x34, eeprom[0x234]}));
  EXPECT_FALSE(fs::exists(ordner / "X00AB0001.epf")) << "the old data of the replaced project id is gone";
  EXPECT_TRUE(fs::exists(ordner / "X00AB0002.epf"));
  const unsigned telegrammeFast = bus.Cost().Total().Telegrams;
  std::cout << "telegrams: full download " << telegrammeVoll << ", fast download of one changed byte "
            << telegrammeFast << "\n";
  EXPECT_LT(telegrammeFast, telegrammeVoll / 2);

  // The same again in Normal mode sends every page again.
  bus.Cost().Reset();
  bus.ClearTraffic();
  Herunterladen(dlmNormal);
  EXPECT_EQ(Prozeduren(), 6u);
  ErwarteGeraetGleichBild();
}

TEST_F(EibSim, PageKeysOfTheProfileAreAskedForOncePerDownload) {
  // Full download, then a fast one of one changed byte: the keys every page
  // object needs are read and written once per download, not once per page
  // (five pages here), and the profile holds them afterwards.
  unsigned anfragen[2] = {0, 0};
  for (int lauf = 0; lauf < 2; ++lauf) {
    ets.ProfilAnfragen.clear();
    ets.ProfilLesen = ets.ProfilSchreiben = 0;
    if (lauf == 1) eeprom[0x234] ^= 0xFF;
    Herunterladen();
    ErwarteGeraetGleichBild();
    for (const char* schluessel : {"R Zielsystem/DelayAfter0x100Block", "W Zielsystem/DelayAfter0x100Block",
                                   "R Zielsystem/DelayAfterEibError", "W Zielsystem/DelayAfterEibError"})
      EXPECT_EQ(ets.ProfilAnfragen[schluessel], 1u) << schluessel;
    EXPECT_EQ(ets.Profil("Zielsystem", "DelayAfter0x100Block"), "100");
    EXPECT_EQ(ets.Profil("Zielsystem", "DelayAfterEibError"), "2500");
    anfragen[lauf] = ets.ProfilLesen + ets.ProfilSchreiben;
  }
  std::cout << "profile round trips: full download " << anfragen[0] << ", fast download of one byte " << anfragen[1]
            << "\n";
  EXPECT_LE(anfragen[1], anfragen[0]);
}

TEST_F(EibSim, MeterBarMovesWithTheBytesSent) {
  Herunterladen();
  std::vector<int> stellungen;
  for (const auto& t : ets.Texte)
    if (t.rfind("%:", 0) == 0) stellungen.push_back(std::stoi(t.substr(2)));
  ASSERT_GE(stellungen.size(), 3u) << "the bar moves during the five pages";
  EXPECT_TRUE(std::is_sorted(stellungen.begin(), stellungen.end()));
  EXPECT_EQ(std::adjacent_find(stellungen.begin(), stellungen.end()), stellungen.end()) << "no repeated position";
  EXPECT_EQ(stellungen.back(), 100);
}

TEST_F(EibSim, LoggedDownloadTracesEveryStep) {
  ets.Profil("Zielsystem", "Log", "1");
  Herunterladen();
  ErwarteGeraetGleichBild();
  std::ifstream datei(ordner / "Zielsystem.log");
  const std::string log((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
  for (const char* zeile : {"*** TZielsystemEib::Connect", "*** TBootloaderProtokollIxar1Eib::ProjectIdRead",
                            "dwProjektId=0xFFFFFFFF", "*** Aufbereitung()", "*** TDownloadEibBcu1::Uebertragung()",
                            "new TDownloadEibCluster: dwAddr=0x000400 dwPageAnzahl=0x000001 dwPageSize=0x000100",
                            "ADM1_WriteVerifyUserMem 0xFFC00: AA ", "ANZEIGE: Adresse=0x00400: Daten=", "- 100.0%",
                            "wChecksumme=0x", "EibResult=0 \"No error\""})
    EXPECT_NE(log.find(zeile), std::string::npos) << zeile;
}

TEST_F(EibSim, DroppedPageIsRepeatedAndTheDownloadCompletes) {
  geraet.FailNextPages(1, DeviceSim::TPageFault::Drop);
  Herunterladen();
  ErwarteGeraetGleichBild();
  EXPECT_EQ(geraet.Counters().PageChecksFailed, 1u);
  EXPECT_EQ(Prozeduren(), 7u) << "one page procedure repeated";
}

TEST_F(EibSim, ThreeFailedPageChecksEscalateToTheNextMode) {
  Herunterladen();
  eeprom[0x010] ^= 0x01;
  geraet.FailNextPages(3, DeviceSim::TPageFault::Corrupt);
  bus.ClearTraffic();
  Herunterladen();
  // Fast failed with EPageChkSum after three tries; Normal then sent everything.
  ErwarteGeraetGleichBild();
  EXPECT_EQ(geraet.Counters().PageChecksFailed, 3u);
  EXPECT_EQ(Prozeduren(), 1u + 3 + 5);
  EXPECT_EQ(geraet.Counters().SessionsOpened, 5u + 1 + 5) << "the cluster left open is opened again";
}

TEST_F(EibSim, EveryModeFailingRaisesAndTheNextDownloadSucceeds) {
  geraet.FailNextPages(9, DeviceSim::TPageFault::Drop);
  try {
    Herunterladen();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "Download konnte nicht korrekt beendet werden!");
  }
  EXPECT_EQ(geraet.Counters().PageChecksFailed, 6u) << "Normal and All, three tries each";
  EXPECT_EQ(geraet.State().ProjectId, 0xFFFFFFFFu);
  EXPECT_FALSE(fs::exists(ordner / "X00AB0001.epf"));
  geraet.FailNextPages(0, DeviceSim::TPageFault::None);
  Herunterladen();
  ErwarteGeraetGleichBild();
}

TEST_F(EibSim, ClusterChecksumMismatchEscalates) {
  geraet.FailNextPages(1, DeviceSim::TPageFault::CorruptAfterCheck);
  Herunterladen();
  ErwarteGeraetGleichBild();
  // The first cluster failed its checksum; the next mode opened all five again.
  EXPECT_EQ(geraet.Counters().SessionsOpened, 1u + 5);
}

TEST_F(EibSim, NotReadyRepliesAreAskedAgain) {
  geraet.SetNotReady(3);
  Herunterladen();
  ErwarteGeraetGleichBild();
}

TEST_F(EibSim, RetryableProcedureResultWaitsAndRetries) {
  bus.FailNext(TEibCall::ExecuteProcedure, 2, 5);
  const std::uint32_t vorher = uhr.Uhr().Now();
  Herunterladen();
  ErwarteGeraetGleichBild();
  EXPECT_GE(uhr.Uhr().Now() - vorher, 2u * 5000);
}

TEST_F(EibSim, FatalProcedureResultStopsWithItsTextAndTheDeviceStaysDownloadable) {
  bus.FailNext(TEibCall::ExecuteProcedure, 1, 2);
  try {
    Herunterladen();
    FAIL();
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Text, "Ets2Cdi->EibExecuteProcedure() = 2");
  }
  EXPECT_EQ(geraet.State().ProjectId, 0xFFFFFFFFu) << "the project id stays invalid after a broken download";
  Herunterladen();
  ErwarteGeraetGleichBild();
}

TEST_F(EibSim, UserBreakAbortsCleanlyAndTheDeviceStaysDownloadable) {
  // ETS answers a mailbox request with its user break.
  bus.FailNext(TEibCall::WriteUserMemBlock, 1, 1, 0x45);
  EXPECT_THROW(Herunterladen(), EBenutzerAbbruch);
  EXPECT_FALSE(fs::exists(ordner / "X00AB0001.epf"));

  // The user aborts in the progress dialog while the pages go out.
  int n = 0;
  ets.NachProzedur = [&] {
    if (++n == 2) ets.Abbruch = true;
  };
  EXPECT_THROW(Herunterladen(), EBenutzerAbbruch);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(geraet.State().ProjectId, 0xFFFFFFFFu);
  EXPECT_NE(std::find(ets.Texte.begin(), ets.Texte.end(), "1:Abbruch durch Benutzer"), ets.Texte.end());

  ets.NachProzedur = nullptr;
  ets.Abbruch = false;
  Herunterladen();
  ErwarteGeraetGleichBild();
}

TEST_F(EibSim, PhysicalAddressProgramming) {
  geraet.SetProgMode(true);
  TZielsystem zs(&ets);
  zs.SetMedium(mdEib);
  zs.SetMode(3);
  zs.SetNewPhysAddr(0x1207);
  zs.SetOldPhysAddr(kPa);
  EXPECT_TRUE(zs.ProgPhysAddress());
  EXPECT_EQ(geraet.State().PhysAddr(), 0x1207);
  EXPECT_TRUE(meldungen.Boxen.empty());

  // A device of another manufacturer: ETS answers 42 and the road stops.
  bus.SetExpectedManufacturer(0x55);
  zs.SetNewPhysAddr(0x1208);
  zs.SetOldPhysAddr(0x1207);
  EXPECT_FALSE(zs.ProgPhysAddress());
  EXPECT_EQ(geraet.State().PhysAddr(), 0x1207);
  ASSERT_EQ(meldungen.Boxen.size(), 1u);
  EXPECT_NE(meldungen.Boxen[0].Text.find("Falscher Hersteller-Code!"), std::string::npos);

  // The BCU test of the new address answers.
  bus.SetExpectedManufacturer(std::nullopt);
  TZielsystem zs2(&ets);
  zs2.SetMedium(mdEib);
  zs2.SetNewPhysAddr(0x1207);
  zs2.Connect();
}

}  // namespace

namespace {
// Two devices on one bus and the downloads of a K47 session: the facade makes
// its own project id from the (fixed) local time, the old-data files belong
// to the device's ETS id.
class EibSimZweiGeraete : public EibSim {
 protected:
  void SetUp() override {
    EibSim::SetUp();
    geraet2.SetPhysAddr(kPa2);
    bus.Attach(geraet2);
    tagOrtszeit t;
    t.Jahr = 2026;
    t.Monat = 12;
    t.Tag = 12;
    t.Stunde = 8;
    t.Minute = 15;
    t.Sekunde = 30;
    SetOrtszeitQuelle([t] { return t; });
  }
  void TearDown() override {
    SetOrtszeitQuelle({});
    EibSim::TearDown();
  }

  std::uint32_t Laden(std::uint16_t pa, std::int32_t deviceId, const std::vector<std::uint8_t>& bild) {
    TZielsystem zs(&ets);
    zs.SetMedium(mdEib);
    zs.SetNewPhysAddr(pa);
    zs.SetDeviceId(deviceId);
    std::vector<std::uint8_t> b = bcu;
    b[0x17] = static_cast<std::uint8_t>(pa >> 8);
    b[0x18] = static_cast<std::uint8_t>(pa & 0xFF);
    const std::string text = Container(b, bild);
    zs.pCompilerOutput->Write(text.data(), static_cast<std::int64_t>(text.size()));
    zs.Connect();
    zs.ApplicationStop("Applikation anhalten");
    zs.SystemInfo("System-Info lesen");
    zs.ProjectIdRead("Projekt-ID lesen");
    zs.Disconnect();
    zs.pEtsDevice->Einlesen();
    zs.pEtsDevice->DatenReadFromFile("Daten einlesen");
    zs.pEtsDevice->DatenErfassen();
    zs.Connect();
    zs.ApplicationStop("Applikation anhalten");
    zs.pEtsDevice->Download(dlmFast);
    zs.ApplicationStart("Applikation wird gestartet");
    zs.Disconnect();
    zs.pEtsDevice->DatenWriteToFile("Daten speichern");
    return zs.ProjektId.dwSoll;
  }

  static bool Haelt(const DeviceSim::TSimDevice& g, const std::vector<std::uint8_t>& bild) {
    for (std::size_t a = 0; a < bild.size(); ++a)
      if (g.State().Eeprom[a] != bild[a]) return false;
    return true;
  }

  static constexpr std::uint16_t kPa2 = 0x1106;
  DeviceSim::TSimDevice geraet2{DeviceSim::TDeviceState::Fresh(18)};
};
}  // namespace

TEST_F(EibSimZweiGeraete, DownloadsWithinOneSecondGetTheirOwnIdsAndFastModeKeepsEachImage) {
  std::vector<std::uint8_t> a = eeprom, a2 = eeprom;
  a2[0x234] ^= 0xFF;
  const std::uint32_t id1 = Laden(kPa, 1, a);
  const std::uint32_t id2 = Laden(kPa2, 2, a2);
  EXPECT_NE(id1, id2);
  EXPECT_EQ(id2, id1 + 1) << "the time's id was taken: the next free one";
  EXPECT_TRUE(fs::exists(ordner / TFilehandling::MakeFileName(id1, 1)));
  EXPECT_TRUE(fs::exists(ordner / TFilehandling::MakeFileName(id2, 2)));

  // Each device gets the other's image in fast mode and holds exactly it.
  Laden(kPa, 1, a2);
  EXPECT_TRUE(Haelt(geraet, a2));
  Laden(kPa2, 2, a);
  EXPECT_TRUE(Haelt(geraet2, a));
  EXPECT_NE(geraet.State().ProjectId, geraet2.State().ProjectId);
}

TEST_F(EibSimZweiGeraete, SharedOldDataFileOfTheOlderFormIsTrustedOnlyWhereTheChecksumsAgree) {
  // The older form: one file "X<id>.epf" for both devices, last written by
  // device 2 with its image A'. Device 1 holds A under the same id.
  std::vector<std::uint8_t> a = eeprom, a2 = eeprom;
  a2[0x234] ^= 0xFF;
  const std::uint32_t id1 = Laden(kPa, 1, a);
  const std::uint32_t id2 = Laden(kPa2, 2, a2);
  fs::rename(ordner / TFilehandling::MakeFileName(id2, 2), ordner / TFilehandling::MakeFileName(id1));
  fs::remove(ordner / TFilehandling::MakeFileName(id1, 1));

  // Device 1 is given A' in fast mode: the old data claim it already holds
  // A', its checksum says otherwise, so the image is sent in full.
  bus.ClearTraffic();
  Laden(kPa, 1, a2);
  EXPECT_TRUE(Haelt(geraet, a2));
  EXPECT_EQ(Prozeduren(), 6u) << "BCU and all five pages: normal mode";
  EXPECT_FALSE(fs::exists(ordner / TFilehandling::MakeFileName(id1))) << "the file read is replaced";
}

// A download killed while it wrote the device's old-data file left that
// file's temporary file beside it. The next download writes under a new
// project id, so under a new name, and removes the leftovers of this
// device's old-data files whatever id they carry. What is no such leftover
// stays: those of another device (one whose id only begins alike too) and
// of the older form, names that only look alike, a link and what it names,
// a folder, a file of another user and the temporary file of a writer still
// at work (it holds its lock).
TEST_F(EibSimZweiGeraete, DownloadRemovesLeftoversOfTheDevicesOldDataFiles) {
  const std::uint32_t id1 = Laden(kPa, 1, eeprom);
  const std::set<std::string> reste = {"." + TFilehandling::MakeFileName(id1, 1) + ".AbC123",
                                       ".X0000ABCD_G1.epf.zzzzzz", ".X00000000_G1.epf.000000"};
  std::set<std::string> bleiben = {".X0000ABCD_G2.epf.AbC123",  ".X0000ABCD_G12.epf.AbC123",
                                    ".X0000abcd_G1.epf.AbC123",  ".X000ABCD_G1.epf.AbC123",
                                    ".X0000ABCD_G1.epf.AbC12",   ".X0000ABCD_G1.epfx.AbC123",
                                    "X0000ABCD_G1.epf.AbC123",   ".X0000ABCD.epf.AbC123",
                                    ".X0000ABCD_G1.epf.Link01",  ".X0000ABCD_G1.epf.Ordn01",
                                    ".X0000ABCD_G1.epf.Held01"};
  const fs::path opfer = ordner / "opfer";
  std::ofstream(opfer) << "unberuehrt";
  for (const auto& n : reste) std::ofstream(ordner / n) << "halb";
  for (const auto& n : bleiben)
    if (n.find("Link") == std::string::npos && n.find("Ordn") == std::string::npos) std::ofstream(ordner / n) << "x";
  fs::create_symlink(opfer, ordner / ".X0000ABCD_G1.epf.Link01");
  fs::create_directory(ordner / ".X0000ABCD_G1.epf.Ordn01");
  const int gehalten = ::open((ordner / ".X0000ABCD_G1.epf.Held01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(gehalten, 0);
  ASSERT_EQ(::flock(gehalten, LOCK_EX), 0);
  if (::geteuid() == 0) {
    std::ofstream(ordner / ".X0000ABCD_G1.epf.Frmd01") << "fremd";
    ASSERT_EQ(::chown((ordner / ".X0000ABCD_G1.epf.Frmd01").c_str(), 65534, 65534), 0);
    bleiben.insert(".X0000ABCD_G1.epf.Frmd01");
  }

  const std::uint32_t id2 = Laden(kPa, 1, eeprom);
  ::close(gehalten);
  ASSERT_NE(id2, id1);
  EXPECT_TRUE(fs::exists(ordner / TFilehandling::MakeFileName(id2, 1)));
  for (const auto& n : reste) EXPECT_FALSE(fs::exists(fs::symlink_status(ordner / n))) << n;
  for (const auto& n : bleiben) EXPECT_TRUE(fs::exists(fs::symlink_status(ordner / n))) << n;
  std::ifstream in(opfer);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "unberuehrt");
}
