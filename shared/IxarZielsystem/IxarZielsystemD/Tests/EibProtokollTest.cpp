// The bootloader protocol in its EIB mailbox form: the request bytes, the
// reply reads, the repeat loop and the not-ready replies.
#include "EibTestEts.h"

#include <BootloaderProtokollIxar1Eib.h>
#include <Zielsystem.h>
#include <ZielsystemException.h>

#include <gtest/gtest.h>

using namespace IxarZielsystemD;
using namespace EibTest;

namespace {

// Fixture that builds a facade on a TTestEts, switches it to the EIB medium and keeps the facade's
// EIB protocol object in p, so every test drives the protocol and checks what reached the
// recording ETS.
class Protokoll : public ::testing::Test {
 protected:
  // A fatal ASSERT in SetUp skips the test body, so no test runs with a null p.
  void SetUp() override {
    zs = std::make_unique<TZielsystem>(&ets);
    zs->SetMedium(mdEib);
    zs->ggfInitEIB();
    ASSERT_NE(zs->pProtokollEib, nullptr);
    p = zs->pProtokollEib;
  }
  TUhr uhr{10};
  TTestEts ets;
  std::unique_ptr<TZielsystem> zs;
  TBootloaderProtokollIxar1Eib* p = nullptr;
};

// The bytes after AA and the command byte are big-endian. For example, ChecksummeGet with address
// 0x1234 and length 0x100 gives 00 12 34 and then 00 01 00. DownloadStart puts the mode byte
// before its last argument: edmCopy gives 00 and edmInit gives 01.
TEST_F(Protokoll, RequestsGoToTheMailboxHighByteFirst) {
  struct Fall {
    const char* name;
    std::function<void()> befehl;
    const char* bytes;
  };
  std::uint16_t summe = 0;
  const std::vector<Fall> faelle = {
      {"ChecksummeGet", [&] { p->ChecksummeGet(summe, 0x1234, 0x100, ""); }, "AA 44 00 12 34 00 01 00"},
      {"DownloadStart", [&] { p->DownloadStart(0x100, 0x100, edmCopy, 0xFF, ""); }, "AA 45 00 01 00 00 01 00 00 FF"},
      {"DownloadStart edmInit", [&] { p->DownloadStart(0x400, 0x8C, edmInit, 0x00, ""); },
       "AA 45 00 04 00 00 00 8C 01 00"},
      {"ProjectIdWrite", [&] { p->ProjectIdWrite(0x12345678, ""); }, "AA 4F 12 34 56 78"},
      {"SelectDevice", [&] { p->SelectDevice(0, ""); }, "AA 49 00 00"},
      {"SelectMemory", [&] { p->SelectMemory(mtFlash, ""); }, "AA 4A 03"},
      {"WatchdogRetrigger", [&] { p->WatchdogRetrigger(0xFF, ""); }, "AA 43 FF"},
      {"ApplicationStop", [&] { p->ApplicationStop(""); }, "AA 41"},
      {"ApplicationStart", [&] { p->ApplicationStart(""); }, "AA 42"},
      {"DownloadStop", [&] { p->DownloadStop(""); }, "AA 46"},
      {"Restart", [&] { p->Restart(""); }, "AA 4D"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The recorded calls are cleared per case, so each case sees only its own request.
    ets.Aufrufe.clear();
    f.befehl();
    const auto w = ets.Von("WriteUser");
    ASSERT_EQ(w.size(), 1u);
    const Bytes erwartet = Hex(f.bytes);
    EXPECT_EQ(w[0].Daten, erwartet);
    EXPECT_EQ(w[0].Maske, Bytes(erwartet.size(), 0xFF));
    EXPECT_EQ(w[0].Von, 0xFFB00u);
    // Bis is inclusive: the 8 bytes of ChecksummeGet span 0xFFB00 to 0xFFB07.
    EXPECT_EQ(w[0].Bis, 0xFFB00u + erwartet.size() - 1);
  }
}

// Each reply is read from 0xFFD00 with the reply's own length. The six SystemInfo bytes are split
// into three big-endian words, so 01 02 becomes wBootloader 0x0102.
TEST_F(Protokoll, RepliesAreReadFromTheReplyAreaAtOnce) {
  // The queued replies are handed out in order, one for each ReadUser.
  ets.Antworten = {Hex("01 02 03 04 05 06"), Hex("12 34"), Hex("12 34 56 78")};
  p->SystemInfo("");
  EXPECT_EQ(zs->System.Ist.wBootloader, 0x0102);
  EXPECT_EQ(zs->System.Ist.wHardware, 0x0304);
  EXPECT_EQ(zs->System.Ist.wFirmware, 0x0506);
  std::uint16_t summe = 0;
  p->ChecksummeGet(summe, 0x1234, 0x100, "");
  EXPECT_EQ(summe, 0x1234);
  p->ProjectIdRead("");
  EXPECT_EQ(zs->ProjektId.dwIst, 0x12345678u);

  // Each request is followed directly by the read of its reply.
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"WriteUser", "ReadUser", "WriteUser", "ReadUser", "WriteUser",
                                                   "ReadUser"}));
  EXPECT_EQ(ets.Aufrufe[0].Daten, Hex("AA 40"));
  EXPECT_EQ(ets.Aufrufe[1].Von, 0xFFD00u);
  EXPECT_EQ(ets.Aufrufe[1].Bis, 0xFFD05u);
  // A 2-byte checksum reply ends at 0xFFD01, and a 4-byte project id ends at 0xFFD03.
  EXPECT_EQ(ets.Aufrufe[3].Bis, 0xFFD01u);
  EXPECT_EQ(ets.Aufrufe[4].Daten, Hex("AA 4E"));
  EXPECT_EQ(ets.Aufrufe[5].Bis, 0xFFD03u);
}

// Lesen fills each byte with its own address, so puffer[i] == i proves the three pieces were put
// together in order: 0x000-0x00A, 0x00B-0x015 and the 3-byte rest 0x016-0x018.
TEST_F(Protokoll, DataReadInPiecesOfElevenDataWriteInOne) {
  std::uint8_t puffer[25] = {};
  ets.Lesen = [](std::uint32_t von, std::uint32_t n) {
    Bytes b(n);
    for (std::uint32_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(von + i);
    return b;
  };
  p->DataRead(puffer, 0x000, 25, "");
  const auto r = ets.Von("ReadUser");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(std::make_pair(r[0].Von, r[0].Bis), std::make_pair(0x000u, 0x00Au));
  EXPECT_EQ(std::make_pair(r[1].Von, r[1].Bis), std::make_pair(0x00Bu, 0x015u));
  EXPECT_EQ(std::make_pair(r[2].Von, r[2].Bis), std::make_pair(0x016u, 0x018u));
  for (int i = 0; i < 25; ++i) EXPECT_EQ(puffer[i], i);
  EXPECT_TRUE(ets.Von("WriteUser").empty()) << "DataRead sends no command";

  ets.Aufrufe.clear();
  // A length of zero makes no bus call at all.
  p->DataRead(puffer, 0x100, 0, "");
  EXPECT_TRUE(ets.Aufrufe.empty());

  Bytes daten(40, 0x5A);
  // The 40 bytes cross 0x20000 and still go out in a single write.
  p->DataWrite(daten.data(), 0x1FFFC, 40, "");
  const auto w = ets.Von("WriteUser");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].Von, 0x1FFFCu);
  EXPECT_EQ(w[0].Maske, Bytes(40, 0xFF));
}

// Result 6 three times uses up the three tries of MaxRepeat. Each failed try is followed by
// StartComm and a 1000 ms pause, which together give at least 3000 ms before EZielsystem is
// raised.
TEST_F(Protokoll, FailedTriesArePausedRestartedAndRaised) {
  ets.Ergebnisse("WriteUser", {6, 6, 6});
  const std::uint32_t vorher = uhr.Uhr().Now();
  try {
    p->ApplicationStop("");
    FAIL() << "no exception";
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Klasse, "EIB-Zielsystem");
    EXPECT_EQ(e.Text, "Fehler in der Zielsystem-Kommunikation");
    EXPECT_EQ(e.Detail.rfind("ETS->EibWriteUserMemBlock()\nEIBLIB_RESULT: 0x0006=6", 0), 0u) << e.Detail;
    EXPECT_EQ(e.Funktion, "TBootloaderProtokollIxar1Eib::ApplicationStop");
  }
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"WriteUser", "StartComm", "WriteUser", "StartComm", "WriteUser",
                                                   "StartComm"}));
  EXPECT_GE(uhr.Uhr().Now() - vorher, 3000u) << "a pause of DelayAfterEibError after each failed try";

  // A user break stops at the first try.
  ets.Aufrufe.clear();
  // The WriteUser succeeds, and result 1 on the read is raised at once as a user break, with no
  // StartComm and no further try.
  ets.Ergebnisse("ReadUser", {1});
  EXPECT_THROW(p->ProjectIdRead(""), EBenutzerAbbruch);
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"WriteUser", "ReadUser"}));

  // A second failure then success goes through.
  ets.Aufrufe.clear();
  // Result 5 on the first try is followed by one StartComm, and the second try succeeds.
  ets.Ergebnisse("WriteUser", {5});
  p->Restart("");
  EXPECT_EQ(ets.Arten(), (std::vector<std::string>{"WriteUser", "StartComm", "WriteUser"}));
}

TEST_F(Protokoll, SelectionChangesTheFacadeOnlyOnSuccess) {
  // Six failures are three tries for each of the two selections.
  ets.Ergebnisse("WriteUser", {6, 6, 6, 6, 6, 6});
  EXPECT_THROW(p->SelectDevice(0, ""), EZielsystem);
  EXPECT_THROW(p->SelectMemory(mtEeprom, ""), EZielsystem);
  // The facade keeps its unselected values, 0xFFFF and mtDefault, while a selection fails.
  EXPECT_EQ(zs->wSelectedDevice, 0xFFFF);
  EXPECT_EQ(zs->eSelectedMemory, mtDefault);
  p->SelectDevice(0, "");
  p->SelectMemory(mtEeprom, "");
  EXPECT_EQ(zs->wSelectedDevice, 0);
  EXPECT_EQ(zs->eSelectedMemory, mtEeprom);
  EXPECT_NE(std::find(ets.Texte.begin(), ets.Texte.end(), "2:Speicher auswählen"), ets.Texte.end());
}

// A reply area that still shows the request was read before the device had
// its answer: it is asked again, like a checksum reply of 0xAA44, and never
// taken as the device's values.
TEST_F(Protokoll, NotReadyRepliesOfSystemInfoAndProjectIdAreAskedAgain) {
  // A reply that still starts with the request bytes AA 40 counts as not ready. The request is
  // sent again, so two stale replies plus one real reply make three writes.
  ets.Antworten = {Hex("AA 40 00 00 00 00"), Hex("AA 40 00 00 00 00"), Hex("00 12 00 75 01 23")};
  p->SystemInfo("");
  EXPECT_EQ(zs->System.Ist.wBootloader, 0x0012);
  EXPECT_EQ(zs->System.Ist.wHardware, 0x0075);
  EXPECT_EQ(ets.Von("WriteUser").size(), 3u);

  ets.Aufrufe.clear();
  ets.Antworten = {Hex("AA 4E 00 00"), Hex("07 5C 71 70")};
  p->ProjectIdRead("");
  EXPECT_EQ(zs->ProjektId.dwIst, 0x075C7170u);
  EXPECT_EQ(ets.Von("WriteUser").size(), 2u);

  // Twelve stale replies: raised, the value left as it was.
  ets.Aufrufe.clear();
  // Twelve stale replies in a row use up the tries, giving twelve requests and then EZielsystem,
  // while dwIst keeps its last good value.
  for (int i = 0; i < 12; ++i) ets.Antworten.push_back(Hex("AA 4E 00 00"));
  try {
    p->ProjectIdRead("");
    FAIL() << "no exception";
  } catch (const EZielsystem& e) {
    EXPECT_EQ(e.Funktion, "TBootloaderProtokollIxar1Eib::ProjectIdRead");
  }
  EXPECT_EQ(zs->ProjektId.dwIst, 0x075C7170u);
  EXPECT_EQ(ets.Von("WriteUser").size(), 12u);
}

// Setting up the fixture has already read these keys and written their defaults into the profile.
TEST_F(Protokoll, SettingsComeFromTheProfileAndAreWrittenBack) {
  EXPECT_EQ(ets.Profil("ProtokollIxar1", "MaxRepeat"), "3");
  EXPECT_EQ(ets.Profil("ProtokollIxar1", "DelayAfterEibError"), "1000");
  EXPECT_EQ(ets.Profil("ZielsystemEib", "MaxRepeatLayerUmschaltung"), "5");
  EXPECT_EQ(ets.Profil("ZielsystemEIB", "BCU.Soll.wMaskversion"), "18");
}

TEST(ProtokollOhneWiederholung, MaxRepeatZeroFailsWithoutABusCall) {
  TUhr uhr;
  TTestEts ets;
  // MaxRepeat is set before the facade is built, so the protocol starts with zero tries and raises
  // without touching the bus.
  ets.Profil("ProtokollIxar1", "MaxRepeat", "0");
  TZielsystem zs(&ets);
  zs.SetMedium(mdEib);
  zs.ggfInitEIB();
  EXPECT_THROW(zs.pProtokollEib->DownloadStop(""), EZielsystem);
  EXPECT_TRUE(ets.Von("WriteUser").empty());
}

}  // namespace
