// The bus: routing by physical address, fault injection, address
// programming, the cost model, and whole-memory downloads through it.
#include "SimTestHelpers.h"

#include <WinTime.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace DeviceSim;
using namespace DeviceSimTest;

namespace {

// Each test gets one device at physical address 0x1105 attached to a fresh bus.
class BusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dev.SetPhysAddr(0x1105);
    bus.Attach(dev);
  }
  TSimDevice dev;
  TSimBus bus;
};

TEST_F(BusTest, BcuTestSequenceSucceedsForAReachableAddress) {
  std::uint8_t b = 0;
  EXPECT_EQ(bus.EibSetAddress(1, 0x1105), 0);
  EXPECT_EQ(bus.EibStartComm(), 0);
  // Reads one byte with first, start and end all 0x104. The device answers with the default
  // manufacturer.
  EXPECT_EQ(bus.EibReadMemBlock(&b, 0x104, 0x104, 0x104), 0);
  EXPECT_EQ(b, kDefaultManufacturer);
  EXPECT_EQ(bus.EibStopComm(), 0);
  std::uint16_t mask = 0;
  EXPECT_EQ(bus.EibGetRomMask(mask), 0);
  EXPECT_EQ(mask, 0x0012);
}

TEST_F(BusTest, AbsentDeviceOrAnotherAddressDoesNotAnswer) {
  std::uint8_t b;
  std::uint16_t mask;
  for (int round = 0; round < 2; ++round) {
    // Round 0 removes the device from the bus, and round 1 puts it back at 0x1106. Either way
    // 0x1105 goes unanswered and each call returns its own failure code.
    if (round == 0) bus.SetPresent(dev, false);
    else bus.SetPresent(dev, true), dev.SetPhysAddr(0x1106);
    bus.EibSetAddress(1, 0x1105);
    EXPECT_EQ(bus.EibStartComm(), kEibNoConnection);
    EXPECT_EQ(bus.EibReadMemBlock(&b, 0x104, 0x104, 0x104), kEibTransportTimeout);
    EXPECT_EQ(bus.EibGetRomMask(mask), kEibRomMaskError);
    EXPECT_EQ(bus.EibExecuteProcedure(0x1105, {}, {}), kEibNoConnection);
  }
  // Unanswered frames are repeated, so the failed calls leave repeats in the cost.
  EXPECT_GT(bus.Cost().Total().Repeats, 0u);
  bus.EibSetAddress(1, 0x1106);
  EXPECT_EQ(bus.EibStartComm(), 0);
}

// Without its module the bus coupler still answers; the user memory, the
// bootloader's mailbox included, does not, and a stop sent there is not
// carried out.
TEST_F(BusTest, ACouplerWithoutItsModuleAnswersButNotItsUserMemory) {
  // Restored at the end of the test.
  dev.State().ModulePlugged = false;
  std::uint8_t b = 0;
  std::uint16_t mask = 0;
  bus.EibSetAddress(1, 0x1105);
  EXPECT_EQ(bus.EibStartComm(), 0);
  EXPECT_EQ(bus.EibGetRomMask(mask), 0);
  EXPECT_EQ(bus.EibReadMemBlock(&b, 0x104, 0x104, 0x104), 0);
  // Writes the start byte and the stop command into the mailbox with a full mask. With the module
  // missing, the write times out and the application keeps running.
  const std::uint8_t stopp[] = {kStartByte, Cmd::ApplicationStop}, maske[] = {0xFF, 0xFF};
  EXPECT_EQ(bus.EibWriteUserMemBlock(stopp, kMailboxCommand, kMailboxCommand, kMailboxCommand + 1, maske),
            kEibTransportTimeout);
  EXPECT_TRUE(dev.State().ApplicationRunning);
  EXPECT_EQ(bus.EibReadUserMemBlock(&b, 0x000, 0x000, 0x000), kEibTransportTimeout);
  dev.State().ModulePlugged = true;
}

TEST_F(BusTest, InjectedFailuresHitTheNextCallsOfTheirKindOnly) {
  bus.EibSetAddress(1, 0x1105);
  // The fourth argument limits the failure to requests for that command. So the 0x4A request below
  // passes, and only the next two 0x44 requests fail with kEibUserBreak.
  bus.FailNext(TEibCall::WriteUserMemBlock, 2, kEibUserBreak, Cmd::ChecksummeGet);
  // The next procedure run fails with 71, which the bus returns as given.
  bus.FailNext(TEibCall::ExecuteProcedure, 1, 71);
  EXPECT_EQ(Request(bus, {0xAA, 0x4A, 0x02}), 0);  // another command passes
  const Bytes get = {0xAA, 0x44, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(Request(bus, get), kEibUserBreak);
  EXPECT_EQ(Request(bus, get), kEibUserBreak);
  EXPECT_EQ(Request(bus, get), 0);
  TProgram p;
  p.Start().End();
  EXPECT_EQ(bus.EibExecuteProcedure(0x1105, p.Data, {}), 71);
  EXPECT_EQ(bus.EibExecuteProcedure(0x1105, p.Data, {}), 0);
  // The failure is counted against ExecuteProcedure. Of the user-memory requests, only the 0x4A
  // one and the third 0x44 one reach the device.
  EXPECT_EQ(bus.Cost().Of(TEibCall::ExecuteProcedure).Failed, 1u);
  // The injected calls never reached the device.
  EXPECT_EQ(dev.Requests().size(), 2u);
}

// A lost answer looks to ETS as a device that never heard the call, but
// the device carried the call out: every call's of a command (the device's
// state), at the cost of a call nobody answers.
TEST_F(BusTest, ALostAnswerIsCarriedOutThoughETSReportsNoAnswer) {
  bus.EibSetAddress(1, 0x1105);
  // Replies to ApplicationStop are lost: the device stops, but the caller sees
  // kEibTransportTimeout.
  dev.State().LostReplies = {Cmd::ApplicationStop};
  EXPECT_EQ(Request(bus, {0xAA, 0x4A, 0x02}), 0);  // another command passes
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Request(bus, {0xAA, Cmd::ApplicationStop}), kEibTransportTimeout);
    EXPECT_FALSE(dev.State().ApplicationRunning) << "a lost answer's call is carried out";
    EXPECT_EQ(Request(bus, {0xAA, Cmd::ApplicationStart}), 0);
    EXPECT_TRUE(dev.State().ApplicationRunning);
  }
  // Each of the two lost answers counts as one failed user-memory write.
  EXPECT_EQ(bus.Cost().Of(TEibCall::WriteUserMemBlock).Failed, 2u);
  dev.State().LostReplies.clear();
  EXPECT_EQ(Request(bus, {0xAA, Cmd::ApplicationStop}), 0);
}

TEST_F(BusTest, AddressProgrammingSetsTheAddressOrRefuses) {
  TSimDevice other;
  other.SetPhysAddr(0x1107);
  // A second device at 0x1107 gives the address checks another candidate.
  bus.Attach(other);

  // EibDbDoDownload2 takes the new address first and the old one second.
  EXPECT_EQ(bus.EibDbDoDownload2(0x1201, 0x1105), 0);  // by the old address
  EXPECT_EQ(dev.PhysAddr(), 0x1201);
  other.SetProgMode(true);
  // Old address 0xFFFF selects the device in programming mode, which leaves programming mode once
  // it is addressed.
  EXPECT_EQ(bus.EibDbDoDownload2(0x1202, 0xFFFF), 0);  // the device in programming mode
  EXPECT_EQ(other.PhysAddr(), 0x1202);
  EXPECT_FALSE(other.State().ProgMode);

  // These calls are refused in order: 0x1202 is already taken, there is no device at 0x0999, two
  // devices are in programming mode, and the manufacturer is wrong. None of them moves dev off
  // 0x1201.
  EXPECT_EQ(bus.EibDbDoDownload2(0x1202, 0x1201), kEibAddressUsed);
  EXPECT_EQ(bus.EibDbDoDownload2(0x1300, 0x0999), kEibAddressMissing);
  dev.SetProgMode(true), other.SetProgMode(true);
  EXPECT_EQ(bus.EibDbDoDownload2(0x1300, 0x1201), kEibMoreInProgMode);
  other.SetProgMode(false);
  bus.SetExpectedManufacturer(0x12);
  EXPECT_EQ(bus.EibDbDoDownload2(0x1300, 0x1201), kEibWrongManufacturer);
  EXPECT_EQ(dev.PhysAddr(), 0x1201);
  bus.SetExpectedManufacturer(kDefaultManufacturer);
  // One injected manufacturer failure comes first; then the same call succeeds and moves dev to
  // 0x1300.
  bus.FailNext(TEibCall::DbDoDownload2, 1, kEibWrongManufacturer);
  EXPECT_EQ(bus.EibDbDoDownload2(0x1300, 0x1201), kEibWrongManufacturer);
  EXPECT_EQ(bus.EibDbDoDownload2(0x1300, 0x1201), 0);
  EXPECT_EQ(dev.PhysAddr(), 0x1300);
}

TEST_F(BusTest, MaskedBcuWriteChangesOnlyTheMaskBits) {
  bus.EibSetAddress(1, 0x1105);
  dev.State().SetBcuByte(0x10A, 0x35);
  std::uint8_t v = 0x05;
  // Mask 0x0F changes only the low nibble. 0x35 written with 0x05 stays 0x35, and written with
  // 0x06 becomes 0x36.
  EXPECT_EQ(bus.EibWriteMemBlock(&v, 0x10A, 0x10A, 0x10A, 0x0F), 0);
  EXPECT_EQ(dev.State().BcuByte(0x10A), 0x35);
  v = 0x06;
  EXPECT_EQ(bus.EibWriteMemBlock(&v, 0x10A, 0x10A, 0x10A, 0x0F), 0);
  EXPECT_EQ(dev.State().BcuByte(0x10A), 0x36);
  EXPECT_EQ(bus.EibResetEibBcu(0x1105), 0);
  EXPECT_EQ(dev.Counters().Resets, 1u);
  // 0x0FF lies outside the BCU range, so the write is refused with kEibWriteError.
  EXPECT_EQ(bus.EibWriteMemBlock(&v, 0x0FF, 0x0FF, 0x0FF, 0xFF), kEibWriteError);
}

TEST_F(BusTest, CostOfSingleCallsFollowsTheFrameSizes) {
  bus.EibSetAddress(1, 0x1105);
  // Writes two bytes to the user memory.
  ASSERT_EQ(Request(bus, {0xAA, 0x40}), 0);
  // User memory write of 2 bytes: frame of 14 octets + ack, transport ack of 8 octets + ack.
  const auto& w = bus.Cost().Of(TEibCall::WriteUserMemBlock);
  EXPECT_EQ(w.Telegrams, 2u);
  EXPECT_EQ(w.Acks, 2u);
  // A telegram of n octets plus its ack costs 50 + 13 * n + 28 bit times. That is 260 for the
  // 14-octet frame and 182 for the 8-octet transport ack, 442 together.
  EXPECT_EQ(w.BitTimes, (50u + 13 * 14 + 28) + (50u + 13 * 8 + 28));
  // Reply of 6 bytes: request + transport ack, response + transport ack.
  Reply(bus, 6);
  // Four telegrams: the request, its transport ack, the response and its transport ack.
  EXPECT_EQ(bus.Cost().Of(TEibCall::ReadUserMemBlock).Telegrams, 4u);
  // An unanswered frame is repeated three times.
  bus.EibSetAddress(1, 0x2222);
  std::uint8_t b;
  // No device answers at 0x2222, so the read is sent once and repeated three times: four
  // telegrams, three repeats.
  bus.EibReadMemBlock(&b, 0x104, 0x104, 0x104);
  EXPECT_EQ(bus.Cost().Of(TEibCall::ReadMemBlock).Telegrams, 4u);
  EXPECT_EQ(bus.Cost().Of(TEibCall::ReadMemBlock).Repeats, 3u);
  // Lower bound: 1164 bytes need 97 full telegrams of 23 octets with their ack.
  EXPECT_NEAR(TBusCost::LowerBoundMs(1164), 97 * 377 / 9.6, 1e-6);
  EXPECT_NE(bus.Cost().Report().find("EibWriteUserMemBlock"), std::string::npos);
}

TEST_F(BusTest, BusTimeRunsOnTheInjectableClock) {
  TVirtualClock clock(0, 0);
  SetClock(&clock);
  // With the virtual clock set and SetAdvanceClock on, each call moves the clock by its bus time.
  // After ten requests the clock matches the cost in milliseconds to within 1 ms.
  // SetClock(nullptr) detaches the clock again.
  bus.SetAdvanceClock(true);
  bus.EibSetAddress(1, 0x1105);
  for (int i = 0; i < 10; ++i) Request(bus, {0xAA, 0x40});
  SetClock(nullptr);
  EXPECT_NEAR(clock.Now(), bus.Cost().Milliseconds(), 1.0);
}

// A host doing what the download engine does, cluster by cluster, through the bus.
struct TMiniHost {
  TSimBus& Bus;
  std::uint16_t Pa;

  // Walks the image in clusters of 0x100 addresses. The last cluster is clipped to the image end
  // (0x400-0x48B for 0x48C bytes), and clusters with no patched byte are skipped. Each cluster
  // gets a DownloadStart with the preset and 0xFF, the page procedure and a DownloadStop. Its
  // checksum is then compared with 0xFFFF minus the cluster's byte sum.
  void Download(const Bytes& image, const std::vector<bool>& patched, std::uint8_t eInit) {
    const std::uint32_t last = static_cast<std::uint32_t>(image.size()) - 1;
    for (std::uint32_t base = 0; base <= last; base += 0x100) {
      const std::uint32_t end = std::min(base + 0xFF, last);
      bool any = false;
      for (std::uint32_t a = base; a <= end; ++a) any = any || patched[a];
      if (!any) continue;
      Bytes start = {0xAA, 0x45};
      for (auto b : Be3(base)) start.push_back(b);
      for (auto b : Be3(end - base + 1)) start.push_back(b);
      start.push_back(eInit);
      start.push_back(0xFF);
      ASSERT_EQ(Request(Bus, start), 0);
      TProgram p;
      std::vector<TAdm1Segment> segs;
      // The image starts at address 0, so image index and device address coincide.
      PageProcedure(image, 0, base, base, end, patched, 0, p, segs);
      int r = Bus.EibExecuteProcedure(Pa, p.Data, segs);
      // A failed page check is retried up to two more times in the same session.
      for (int tries = 1; r == kEibWriteError && tries < 3; ++tries) r = Bus.EibExecuteProcedure(Pa, p.Data, segs);
      ASSERT_EQ(r, 0);
      ASSERT_EQ(Request(Bus, {0xAA, 0x46}), 0);
      Bytes get = {0xAA, 0x44};
      for (auto b : Be3(base)) get.push_back(b);
      for (auto b : Be3(end - base + 1)) get.push_back(b);
      std::uint32_t sum = 0;
      for (std::uint32_t a = base; a <= end; ++a) sum += image[a];
      Bytes reply;
      // A reply that echoes the request back means the checksum is not ready yet. The request is
      // asked up to 12 times.
      for (int ask = 0; ask < 12; ++ask) {
        ASSERT_EQ(Request(Bus, get), 0);
        reply = Reply(Bus, 2);
        if (reply != Bytes{0xAA, 0x44}) break;
      }
      ASSERT_EQ(reply[0] << 8 | reply[1], (0xFFFF - sum) & 0xFFFF) << "cluster " << base;
    }
  }
};

TEST_F(BusTest, FullEepromDownloadThenFastDownloadOfOneChangedPage) {
  bus.EibSetAddress(1, 0x1105);
  // Stops the application, sends 0x49 0x00 0x00 and selects the EEPROM, as the session tests do.
  ASSERT_EQ(Request(bus, {0xAA, 0x41}), 0);
  ASSERT_EQ(Request(bus, {0xAA, 0x49, 0x00, 0x00}), 0);
  ASSERT_EQ(Request(bus, {0xAA, 0x4A, 0x02}), 0);

  std::mt19937 rnd(7);
  Bytes image(0x48C);
  for (auto& b : image) b = static_cast<std::uint8_t>(rnd());
  TMiniHost host{bus, 0x1105};
  // One dropped page exercises the retry, and one not-ready answer exercises the checksum polling.
  dev.FailNextPages(1, TPageFault::Drop);  // one page goes missing and is repeated
  dev.SetNotReady(1);                      // and one checksum answer comes late
  // Preset 1 (init) with all 0x48C bytes patched: all five clusters are sent.
  host.Download(image, std::vector<bool>(image.size(), true), 1);
  EXPECT_EQ(dev.State().Eeprom, image);
  const unsigned full = bus.Cost().Total().Telegrams;

  bus.Cost().Reset();
  Bytes changed = image;
  std::vector<bool> patched(image.size(), false);
  for (std::uint32_t a = 0x210; a < 0x220; ++a) changed[a] ^= 0xFF, patched[a] = true;
  // Only cluster 0x200-0x2FF holds changed bytes, so one session opens, six in all with the five
  // above. Far fewer telegrams travel.
  host.Download(changed, patched, 0);  // copy preset: only the changed bytes travel
  EXPECT_EQ(dev.State().Eeprom, changed);
  EXPECT_EQ(dev.Counters().SessionsOpened, 6u);
  EXPECT_LT(bus.Cost().Total().Telegrams * 10, full);
}

TEST_F(BusTest, StopCommWritesTheStateFileOfAChangedDevice) {
  // The file name carries the process id, so parallel runs do not share it.
  const auto file = std::filesystem::temp_directory_path() / ("k472sim-bus-" + std::to_string(::getpid()) + ".state");
  dev.SetStateFile(file);
  bus.EibSetAddress(1, 0x1105);
  // 0x4F with four bytes sets the project id. The test below expects nothing to be saved before
  // EibStopComm.
  ASSERT_EQ(Request(bus, {0xAA, 0x4F, 0xDE, 0xAD, 0xBE, 0xEF}), 0);
  EXPECT_FALSE(std::filesystem::exists(file) && LoadDeviceState(file).ProjectId == 0xDEADBEEF);
  EXPECT_EQ(bus.EibStopComm(), 0);
  EXPECT_EQ(LoadDeviceState(file).ProjectId, 0xDEADBEEFu);
  // Writing the file clears the dirty flag.
  EXPECT_FALSE(dev.Dirty());
  std::filesystem::remove(file);
}

}  // namespace

namespace {

TEST(BusSaveTest, AStateFileThatCannotBeWrittenDoesNotFailTheBusCall) {
  TSimDevice dev;
  dev.SetPhysAddr(0x1105);
  // The folder does not exist, so saving fails.
  dev.SetStateFile("/nonexistent-folder/k472.state");
  TSimBus bus;
  bus.Attach(dev);
  bus.EibSetAddress(1, 0x1105);
  ASSERT_EQ(Request(bus, {0xAA, 0x4F, 1, 2, 3, 4}), 0);
  EXPECT_EQ(bus.EibStopComm(), 0);
  // EibStopComm still returns 0. The save error is kept in SaveError and the device stays dirty,
  // while SaveDevices throws EStateFile.
  EXPECT_NE(bus.SaveError().find("cannot write"), std::string::npos);
  EXPECT_TRUE(dev.Dirty());
  EXPECT_THROW(bus.SaveDevices(), EStateFile);
}

}  // namespace
