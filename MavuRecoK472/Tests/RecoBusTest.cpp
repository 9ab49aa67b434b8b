// The bootloader commands the read-out sends itself, against the simulated
// device: bytes on the bus, pieces of memory reads, repeats and failures.
#include "RecoTestHilfen.h"

#include <SysUtils.h>

using namespace RecoTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

namespace {

// Starts communication once in setup, then zeroes StartComms and clears the traffic. Each test
// then counts only the restarts and bus calls it causes itself.
class RecoBus : public RecoSim {
 protected:
  RecoBus() {
    z = Neu();
    ets.EibSetAddress(1, kPa);
    ets.EibStartComm();
    ets.StartComms = 0;
    bus.ClearTraffic();
  }
  std::unique_ptr<TRecoK472Zielsystem> z;
};

TEST_F(RecoBus, CommandsWriteTheirRequestWithAFullMaskToTheMailbox) {
  z->SelectDevice(0);
  z->SelectMemory(mtFlash);
  z->WatchdogRetrigger(0xFF);
  z->ApplicationStop();
  z->ApplicationStart();
  // Every command is a write whose second byte is the command: 49 selects the device, 4A the
  // memory, 43 retriggers the watchdog, 41 stops and 42 starts the application.
  EXPECT_THAT(Verkehr(false), ElementsAre("W AA 49 00 00", "W AA 4A 03", "W AA 43 FF", "W AA 41", "W AA 42"));
  // The device number goes high byte first (the simulated device knows only 0).
  bus.ClearTraffic();
  // 0x0102 goes out as 01 02. The simulated device refuses it, and that refusal raises the
  // exception.
  EXPECT_THROW(z->SelectDevice(0x0102), E_ErrorStr);
  EXPECT_EQ(Verkehr(false).front(), "W AA 49 01 02");
  bus.ClearTraffic();
  z->SelectDevice(0);
  const auto& t = bus.Traffic();
  ASSERT_EQ(t.size(), 1u);
  // The command goes to the mailbox at 0xFFB00. Four bytes (command plus two-byte device number)
  // end at 0xFFB03, while SelectMemory's three bytes end at 0xFFB02. Every mask byte is 0xFF.
  EXPECT_EQ(t[0].First, 0xFFB00u);
  EXPECT_EQ(t[0].Last, 0xFFB03u);
  EXPECT_THAT(t[0].Mask, ElementsAre(0xFF, 0xFF, 0xFF, 0xFF));
  bus.ClearTraffic();
  z->SelectMemory(mtEeprom);
  EXPECT_EQ(bus.Traffic()[0].Last, 0xFFB02u);
  EXPECT_THAT(bus.Traffic()[0].Mask, ElementsAre(0xFF, 0xFF, 0xFF));
}

TEST_F(RecoBus, SystemInfoHandsTheRawWordsWhichSwapToTheDeviceValues) {
  std::uint16_t b = 0, h = 0, f = 0;
  z->ReadSystemInfo(b, h, f);
  EXPECT_THAT(Verkehr(), ElementsAre("W AA 40", "R FFD00-FFD05"));
  // The device sends 01 01, 00 75, 01 05.
  EXPECT_EQ(b, 0x0101);
  EXPECT_EQ(h, 0x7500);
  EXPECT_EQ(f, 0x0501);
  z->SwapWord(h);
  z->SwapWord(f);
  EXPECT_EQ(h, 0x0075);
  EXPECT_EQ(f, 0x0105);
  std::uint16_t w = 0x1234;
  z->SwapWord(w);
  EXPECT_EQ(w, 0x3412);
}

TEST_F(RecoBus, MemoryReadGoesInPiecesOfElevenFramedByTheCommands) {
  std::vector<std::uint8_t> puffer(25, 0);
  z->GetMemoryData(mtEeprom, diDevice0, 0x000, 25, puffer.data());
  // 25 bytes are read in pieces of at most 11: 0x000-0x00A, 0x00B-0x015, then the remaining 3 at
  // 0x016-0x018. The reads come after stop, device and memory selection (02 for EEPROM), and the
  // watchdog write follows them.
  EXPECT_THAT(Verkehr(), ElementsAre("W AA 41", "W AA 49 00 00", "W AA 4A 02", "R 00000-0000A", "R 0000B-00015",
                                     "R 00016-00018", "W AA 43 FF"));
  EXPECT_THAT(puffer, ElementsAreArray(geraet.State().Eeprom.begin(), geraet.State().Eeprom.begin() + 25));

  bus.ClearTraffic();
  // With length 0 no read is sent, but the framing commands still go out, here with memory 03 for
  // flash.
  z->GetMemoryData(mtFlash, diDevice0, 0x1FFFC, 0, puffer.data());
  EXPECT_THAT(Verkehr(), ElementsAre("W AA 41", "W AA 49 00 00", "W AA 4A 03", "W AA 43 FF"));
}

TEST_F(RecoBus, ASuccessOnTheSecondTryLeavesOnePauseAndOneRestart) {
  bus.FailNext(TEibCall::WriteUserMemBlock, 1, 1);
  const auto vorher = uhr.Now();
  z->ApplicationStart();
  EXPECT_EQ(ets.StartComms, 1);
  // One failed try costs one restart of communication and a pause of at least 5000 ticks before
  // the retry.
  EXPECT_GE(uhr.Now() - vorher, 5000u);
  EXPECT_LT(uhr.Now() - vorher, 10000u);
  EXPECT_THAT(Verkehr(), ElementsAre("W AA 42"));
  EXPECT_TRUE(boxen.empty());
}

struct TBefehlsFehler {
  const char* Name;
  int Befehl;
  std::function<void(TRecoK472Zielsystem&)> Aufruf;
  const char* Caption;
  const char* Detail;
};

// Each command gets three tries, each failed try followed by a restart and a pause of at least
// 5000 ticks, which is why at least 15000 ticks pass. The single box shows the same text the
// exception carries: the failing call, then file and line. ReadSystemInfo's detail differs from
// the others and has an extra blank line.
TEST_F(RecoBus, AnExhaustedCommandShowsItsBoxAndRaisesTheSameText) {
  const std::vector<TBefehlsFehler> faelle = {
      {"stop", 0x41, [](TRecoK472Zielsystem& r) { r.ApplicationStop(); }, "TRecoK472Zielsystem::ApplicationStop-Error",
       "Ets2Cdi->EibWriteUserMemBlock()\n"},
      {"start", 0x42, [](TRecoK472Zielsystem& r) { r.ApplicationStart(); },
       "TRecoK472Zielsystem::ApplicationStart-Error", "Ets2Cdi->EibWriteUserMemBlock()\n"},
      {"watchdog", 0x43, [](TRecoK472Zielsystem& r) { r.WatchdogRetrigger(5); },
       "TRecoK472Zielsystem::WatchdogRetrigger-Error", "Ets2Cdi->EibWriteUserMemBlock()\n"},
      {"device", 0x49, [](TRecoK472Zielsystem& r) { r.SelectDevice(0); }, "TRecoK472Zielsystem::SelectDevice-Error",
       "Ets2Cdi->EibWriteUserMemBlock()\n"},
      {"memory", 0x4A, [](TRecoK472Zielsystem& r) { r.SelectMemory(mtEeprom); },
       "TRecoK472Zielsystem::SelectMemory-Error", "Ets2Cdi->EibWriteUserMemBlock()\n"},
      {"sysinfo", 0x40,
       [](TRecoK472Zielsystem& r) {
         std::uint16_t a, b, c;
         r.ReadSystemInfo(a, b, c);
       },
       "TRecoK472Zielsystem::ReadSystemInfo-Error", "pEts2Cdi->EibWriteUserMemBlock()\n\n"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    boxen.clear();
    ets.StartComms = 0;
    bus.ClearTraffic();
    // An ETS user break is retried like any other failure.
    bus.FailNext(TEibCall::WriteUserMemBlock, 3, 1, f.Befehl);
    const auto vorher = uhr.Now();
    std::string text;
    try {
      f.Aufruf(*z);
      ADD_FAILURE() << "no exception";
    } catch (const E_ErrorStr& e) {
      text = e.Text;
    }
    int versuche = 0;
    for (const auto& r : bus.Traffic()) versuche += r.Call == TEibCall::WriteUserMemBlock;
    EXPECT_EQ(versuche, 3);
    EXPECT_EQ(ets.StartComms, 3);
    EXPECT_GE(uhr.Now() - vorher, 15000u);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0].Caption, f.Caption);
    EXPECT_EQ(boxen[0].Flags, 0x10010u);
    EXPECT_EQ(boxen[0].Text, text);
    EXPECT_THAT(text, StartsWith(std::string(f.Detail) + "File: MavuRecoK472/Source/RecoK472Zielsystem.cpp\nLine: "));
    EXPECT_EQ(text.back(), '\n');
  }
}

TEST_F(RecoBus, AnExhaustedSystemInfoReplyNamesTheReply) {
  // Here the write succeeds and every read of the reply fails, so the box names the read call
  // instead.
  bus.FailNext(TEibCall::ReadUserMemBlock, 3, 4);
  std::uint16_t a, b, c;
  EXPECT_THROW(z->ReadSystemInfo(a, b, c), E_ErrorStr);
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_THAT(boxen[0].Text, StartsWith("ETS->EibReadUserMemBlock()\n\nFile: "));
  EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::ReadSystemInfo-Error");
}

TEST_F(RecoBus, AnExhaustedPieceKeepsWhatWasReadAndSkipsTheWatchdog) {
  std::vector<std::uint8_t> puffer(25, 0xEE);
  bus.FailNext(TEibCall::ReadUserMemBlock, 0, 0);
  // The first piece comes through, every try of the second fails.
  ets.Beobachter = [this](int) {
    int lesen = 0;
    for (const auto& r : bus.Traffic()) lesen += r.Call == TEibCall::ReadUserMemBlock;
    if (lesen == 1) bus.FailNext(TEibCall::ReadUserMemBlock, 3, 3);
  };
  try {
    z->GetMemoryData(mtEeprom, diDevice0, 0x000, 25, puffer.data());
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "EibReadUserMemBlock()");
  }
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text, "EibReadUserMemBlock()");
  EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::GetMemoryData");
  EXPECT_EQ(boxen[0].Flags, 0x10040u);
  EXPECT_THAT(Verkehr(), ElementsAre("W AA 41", "W AA 49 00 00", "W AA 4A 02", "R 00000-0000A"));
  // Bytes 0-10 came from the first piece. Byte 11 keeps its 0xEE fill, and the watchdog write
  // never appears in the traffic.
  EXPECT_EQ(puffer[10], geraet.State().Eeprom[10]);
  EXPECT_EQ(puffer[11], 0xEE);
}

// For kind 0, 0x0C1A has exponent 1 and mantissa 0x41A = 1050, so it gives 1050 * 2 = 2100, in
// hundredths. 0x8000 gives mantissa -2048, stored as 0xF800. With kind 1, 0x0FD0 gives 40 (40.00),
// but 0x0FD1 gives 0. Both kind-3 cases give 0.
TEST(RecoFloat, EibFloatValuesOfEveryKind) {
  const struct {
    std::uint16_t a;
    std::uint8_t k;
    std::uint16_t soll;
  } faelle[] = {
      {0x0800, 1, 0},    {0x0FD0, 1, 40},   {0x0FD1, 1, 0},    {0x07FF, 1, 0},      {0x3800, 2, 0},
      {0x3828, 2, 50},   {0x39FC, 2, 650},  {0x3A24, 2, 700},  {0x3C94, 2, 1500},   {0x3C95, 2, 0},
      {0x0C1A, 0, 2100}, {0x8000, 0, 0xF800}, {0x07FF, 0, 2047}, {0x1234, 3, 0},   {0x0C1A, 3, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << f.a << " kind " << int(f.k));
    EXPECT_EQ(EibFloatToInt(f.a, f.k), f.soll);
  }
}

}  // namespace
