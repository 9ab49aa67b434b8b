// The bootloader as the bus sees it: requests written to 0xFFB00, answers
// read at 0xFFD00, plain reads of the selected memory.
#include "SimTestHelpers.h"

#include <gtest/gtest.h>

using namespace DeviceSim;
using namespace DeviceSimTest;

namespace {

// Each test gets a new device at physical address 0x1105, attached to a new bus. SetUp sets that
// address and starts communication. A failed ASSERT here stops the test before its body runs.
class MailboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.SetPhysAddr(0x1105);
    bus.Attach(device);
    ASSERT_EQ(bus.EibSetAddress(1, 0x1105), 0);
    ASSERT_EQ(bus.EibStartComm(), 0);
  }
  TSimDevice device;
  TSimBus bus;
};

TEST_F(MailboxTest, SystemInfoAnswersTheThreeWordsHighByteFirst) {
  // The three words get distinct byte pairs, so the reply order shows each word high byte first:
  // 0x0102 is answered as 01 02.
  device.State().Bootloader = 0x0102;
  device.State().Hardware = 0x0304;
  device.State().Firmware = 0x0506;
  // Clearing the traffic drops the setup's calls, so only the request's write and the reply's read
  // are counted below.
  bus.ClearTraffic();
  ASSERT_EQ(Request(bus, {0xAA, 0x40}), 0);
  EXPECT_EQ(Reply(bus, 6), (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));

  const auto& t = bus.Traffic();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].Call, TEibCall::WriteUserMemBlock);
  EXPECT_EQ(t[0].First, 0xFFB00u);
  EXPECT_EQ(t[0].Last, 0xFFB01u);
  EXPECT_EQ(t[0].Mask, (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(t[1].Call, TEibCall::ReadUserMemBlock);
  EXPECT_EQ(t[1].First, 0xFFD00u);
  EXPECT_EQ(t[1].Last, 0xFFD05u);
}

TEST_F(MailboxTest, ProjectIdWriteStoresAndReadAnswersMostSignificantFirst) {
  // The four bytes after command 0x4F are the ID, most significant first, so 12 34 56 78 is stored
  // as 0x12345678.
  ASSERT_EQ(Request(bus, {0xAA, 0x4F, 0x12, 0x34, 0x56, 0x78}), 0);
  EXPECT_EQ(device.State().ProjectId, 0x12345678u);
  EXPECT_TRUE(device.Dirty());
  ASSERT_EQ(Request(bus, {0xAA, 0x4E}), 0);
  EXPECT_EQ(Reply(bus, 4), (Bytes{0x12, 0x34, 0x56, 0x78}));
}

TEST_F(MailboxTest, SelectionsAndWatchdogChangeTheDevice) {
  // Device 0 is selected, then memory 3, which the next line shows is the flash.
  EXPECT_EQ(Request(bus, {0xAA, 0x49, 0x00, 0x00}), 0);
  EXPECT_EQ(Request(bus, {0xAA, 0x4A, 0x03}), 0);
  EXPECT_EQ(device.SelectedMemory(), TMemoryTyp::mtFlash);
  // Command 0x43 counts a watchdog and keeps its argument byte, here 0xFF.
  EXPECT_EQ(Request(bus, {0xAA, 0x43, 0xFF}), 0);
  EXPECT_EQ(device.Counters().Watchdogs, 1u);
  EXPECT_EQ(device.Counters().LastWatchdog, 0xFF);
  // 0x41 stops the application and 0x42 starts it again.
  EXPECT_EQ(Request(bus, {0xAA, 0x41}), 0);
  EXPECT_FALSE(device.State().ApplicationRunning);
  EXPECT_EQ(Request(bus, {0xAA, 0x42}), 0);
  EXPECT_TRUE(device.State().ApplicationRunning);
}

TEST_F(MailboxTest, MalformedRequestsAreRefusedWithAWriteError) {
  // The list covers a wrong start byte, wrong lengths, an unused command, commands that belong to
  // plain bus reads and writes, and selections the device lacks; each one must return
  // kEibWriteError.
  const std::vector<Bytes> bad = {
      {0x55, 0x40},                          // no start byte
      {0xAA},                                // no command
      {0xAA, 0x40, 0x00},                    // SystemInfo is two bytes
      {0xAA, 0x44, 0x00, 0x12, 0x34},        // ChecksummeGet is eight
      {0xAA, 0x4B},                          // unused command byte
      {0xAA, 0x47, 0, 0, 0, 0, 0, 4},        // DataRead is a plain read over the bus
      {0xAA, 0x48, 0, 0, 0, 1},              // DataWrite is a plain write
      {0xAA, 0x49, 0x12, 0x34},              // only device 0 exists
      {0xAA, 0x4A, 0x01},                    // RAM is not served
      {0xAA, 0x46},                          // DownloadStop without a session
  };
  for (const auto& req : bad) {
    // The failure message names the request's size and its command byte, or -1 when it has none.
    EXPECT_EQ(Request(bus, req), kEibWriteError) << "request of " << req.size() << " bytes, command "
                                                 << (req.size() > 1 ? int(req[1]) : -1);
  }
  // Each refused request is counted once, so the counter ends at the list's size.
  EXPECT_EQ(device.Counters().Refused, bad.size());
  // A request must start at the mailbox's first byte; the reply area is read-only.
  std::uint8_t b[2] = {0xAA, 0x40}, m[2] = {0xFF, 0xFF};
  EXPECT_EQ(bus.EibWriteUserMemBlock(b, 0xFFB01, 0xFFB01, 0xFFB02, m), kEibWriteError);
  EXPECT_EQ(bus.EibWriteUserMemBlock(b, 0xFFD00, 0xFFD00, 0xFFD01, m), kEibWriteError);
  std::uint8_t long_[0x20] = {}, longMask[0x20] = {};
  // These 32 bytes run from 0xFFCF0 to 0xFFD0F, into the reply area that begins at 0xFFD00.
  EXPECT_EQ(bus.EibWriteUserMemBlock(long_, 0xFFCF0, 0xFFCF0, 0xFFD0F, longMask), kEibWriteError);
}

TEST_F(MailboxTest, GetMemoryDataSequenceReadsTheEepromInPieces) {
  // Byte i holds i*7 truncated to 8 bits (byte 3 is 0x15), so a piece read at the wrong offset
  // shows up.
  for (std::size_t i = 0; i < device.State().Eeprom.size(); ++i) device.State().Eeprom[i] = static_cast<std::uint8_t>(i * 7);
  // Plain reads need the application stopped, device 0 chosen and memory 2 (the EEPROM) selected.
  ASSERT_EQ(Request(bus, {0xAA, 0x41}), 0);
  ASSERT_EQ(Request(bus, {0xAA, 0x49, 0x00, 0x00}), 0);
  ASSERT_EQ(Request(bus, {0xAA, 0x4A, 0x02}), 0);
  Bytes got(25);
  // The pieces 0x000-0x00A, 0x00B-0x015 and 0x016-0x018 hold 11, 11 and 3 bytes, and together fill
  // the 25-byte buffer.
  for (auto [first, n] : {std::pair{0x000u, 11u}, {0x00Bu, 11u}, {0x016u, 3u}})
    ASSERT_EQ(bus.EibReadUserMemBlock(got.data() + first, first, first, first + n - 1), 0);
  // A watchdog request after the reads leaves the application stopped.
  ASSERT_EQ(Request(bus, {0xAA, 0x43, 0xFF}), 0);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), device.State().Eeprom.begin()));
  EXPECT_FALSE(device.State().ApplicationRunning);

  // The last EEPROM byte is 0x48B; one beyond is refused.
  std::uint8_t b[2];
  // A one-byte read of 0x48B passes, but a read from 0x48B to 0x48C is refused.
  EXPECT_EQ(bus.EibReadUserMemBlock(b, 0x48B, 0x48B, 0x48B), 0);
  EXPECT_EQ(bus.EibReadUserMemBlock(b, 0x48B, 0x48B, 0x48C), kEibReadError);
}

TEST_F(MailboxTest, HardwareIdLiesAtTheEndOfTheFlash) {
  // Selecting the flash alone, with no device selection, is enough for this read.
  ASSERT_EQ(Request(bus, {0xAA, 0x4A, 0x03}), 0);
  Bytes hw(4);
  ASSERT_EQ(bus.EibReadUserMemBlock(hw.data(), 0x1FFFC, 0x1FFFC, 0x1FFFF), 0);
  EXPECT_EQ(hw, (Bytes{0x12, 0x01, 0x00, 0x00}));
}

TEST_F(MailboxTest, ReadsWithoutASelectedMemoryAreRefused) {
  std::uint8_t b[4];
  // No 0x4A request has been sent, so even a read at address 0 is refused.
  EXPECT_EQ(bus.EibReadUserMemBlock(b, 0x000, 0x000, 0x003), kEibReadError);
}

TEST_F(MailboxTest, ChecksummeGetIsFFFFMinusTheByteSum) {
  // The loop sums the 256 bytes 0x1234-0x1333, each being (a*13) truncated to 8 bits.
  std::uint32_t sum = 0;
  for (std::uint32_t a = 0x1234; a < 0x1334; ++a) {
    device.State().Flash[a] = static_cast<std::uint8_t>(a * 13);
    sum += device.State().Flash[a];
  }
  ASSERT_EQ(Request(bus, {0xAA, 0x4A, 0x03}), 0);
  // After the command come the address 00 12 34 (0x1234) and the length 00 01 00 (0x100), which
  // match the loop's range.
  ASSERT_EQ(Request(bus, {0xAA, 0x44, 0x00, 0x12, 0x34, 0x00, 0x01, 0x00}), 0);
  Bytes r = Reply(bus, 2);
  // The reply is high byte first and equals 0xFFFF minus the sum, cut to 16 bits.
  EXPECT_EQ(r[0] << 8 | r[1], (0xFFFF - sum) & 0xFFFF);
}

TEST_F(MailboxTest, NotReadyShowsTheRequestEchoThenTheAnswer) {
  ASSERT_EQ(Request(bus, {0xAA, 0x4A, 0x02}), 0);
  // With 2 set, the first two reads see the request echo AA 44 and the third sees the answer.
  device.SetNotReady(2);
  ASSERT_EQ(Request(bus, {0xAA, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10}), 0);
  EXPECT_EQ(Reply(bus, 2), (Bytes{0xAA, 0x44}));
  EXPECT_EQ(Reply(bus, 2), (Bytes{0xAA, 0x44}));
  Bytes r = Reply(bus, 2);
  // Sixteen bytes of 0xFF give 0xFFFF - 0xFF0 = 0xF00F.
  EXPECT_EQ(r[0] << 8 | r[1], 0xFFFF - 16 * 0xFF);
}

TEST_F(MailboxTest, DownloadStartNeedsTheApplicationStoppedAndAFittingRange) {
  ASSERT_EQ(Request(bus, {0xAA, 0x4A, 0x02}), 0);
  // After the command: address 00 01 00 (0x100), length 00 01 00 (0x100), then two more bytes.
  const Bytes start = {0xAA, 0x45, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF};
  // The application runs by default, so the start is refused until 0x41 stops it.
  EXPECT_EQ(Request(bus, start), kEibWriteError);  // application still running
  ASSERT_EQ(Request(bus, {0xAA, 0x41}), 0);
  EXPECT_EQ(Request(bus, start), 0);
  EXPECT_TRUE(device.SessionOpen());
  // The last cluster of the EEPROM is 0x400-0x48B; 0x8D bytes would pass its end.
  EXPECT_EQ(Request(bus, {0xAA, 0x45, 0x00, 0x04, 0x00, 0x00, 0x00, 0x8C, 0x01, 0xFF}), 0);
  EXPECT_EQ(Request(bus, {0xAA, 0x45, 0x00, 0x04, 0x00, 0x00, 0x00, 0x8D, 0x01, 0xFF}), kEibWriteError);
  // A range that crosses into the next cluster.
  EXPECT_EQ(Request(bus, {0xAA, 0x45, 0x00, 0x01, 0x80, 0x00, 0x01, 0x00, 0x01, 0xFF}), kEibWriteError);
}

}  // namespace
