// The device's end of the serial line: frames in, ACK or reply frames out.
#include "Rs232Device.h"

#include <gtest/gtest.h>

using namespace DeviceSim;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Frame(Bytes raw) { return TRs232Device::MakeFrame(raw.data(), raw.size()); }
const std::string kAckText(1, '\x06');

class Rs232Test : public ::testing::Test {
 protected:
  std::string SendText(const std::string& text, std::uint32_t now = 0) {
    line.Feed(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), now);
    return line.TakeOutput(now);
  }
  std::string Send(Bytes raw) { return SendText(Frame(std::move(raw))); }
  TSimDevice dev;
  TRs232Device line{dev};
};

TEST_F(Rs232Test, FramesOnTheLineAreByteExact) {
  EXPECT_EQ(Frame({0x41}), std::string("\x02" "41BE\r\n"));
  EXPECT_EQ(Frame({0x49, 0x12, 0x34}), std::string("\x02" "491234" "70\r\n"));
}

TEST_F(Rs232Test, ApplicationStopIsAcknowledged) {
  EXPECT_EQ(SendText(std::string("\x02" "41BE\r\n")), kAckText);
  EXPECT_FALSE(dev.State().ApplicationRunning);
}

TEST_F(Rs232Test, RefusedCommandGetsTheBareEcho) {
  // Only device 0 exists: the echo C9 and its checksum, no ACK.
  EXPECT_EQ(SendText(std::string("\x02" "491234" "70\r\n")), std::string("\x02" "C936\r\n"));
  EXPECT_EQ(Send({0x49, 0x00, 0x00}), kAckText);
}

TEST_F(Rs232Test, DataRepliesEchoTheCommandWithBit7AndAChecksum) {
  // The three words, then the run state of the application.
  EXPECT_EQ(Send({0x40}), Frame({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05, 0x01}));
  EXPECT_EQ(Send({0x41}), kAckText);
  EXPECT_EQ(Send({0x40}), Frame({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05, 0x00}));
  dev.State().ProjectId = 0x12345678;
  EXPECT_EQ(Send({0x4E}), Frame({0xCE, 0x12, 0x34, 0x56, 0x78}));
  for (std::size_t i = 0; i < 11; ++i) dev.State().Eeprom[0x100 + i] = static_cast<std::uint8_t>(0xA0 + i);
  EXPECT_EQ(Send({0x4A, 0x02}), kAckText);
  Bytes want = {0xC7, 0x00, 0x01, 0x00};
  for (std::size_t i = 0; i < 11; ++i) want.push_back(static_cast<std::uint8_t>(0xA0 + i));
  EXPECT_EQ(Send({0x47, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0B}), Frame(want));
  // More than the 11 data bytes a frame of 16 holds is refused.
  EXPECT_EQ(Send({0x47, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0C}), Frame({0xC7}));
}

TEST_F(Rs232Test, DataWriteInASessionCountsFromTheAlignedClusterStart) {
  EXPECT_EQ(Send({0x41}), kAckText);
  EXPECT_EQ(Send({0x4A, 0x02}), kAckText);
  // Image starting at 0x180: DownloadStart(0x180, 0x80), first block at offset 0x080.
  EXPECT_EQ(Send({0x45, 0x00, 0x01, 0x80, 0x00, 0x00, 0x80, 0x01, 0x00}), kAckText);
  EXPECT_EQ(Send({0x48, 0x00, 0x00, 0x80, 0x11, 0x22, 0x33}), kAckText);
  EXPECT_EQ(Send({0x48, 0x00, 0x00, 0x7F, 0x99}), Frame({0xC8}));  // before the session's start
  EXPECT_EQ(Send({0x46}), kAckText);
  EXPECT_EQ(dev.State().Eeprom[0x180], 0x11);
  EXPECT_EQ(dev.State().Eeprom[0x182], 0x33);
  EXPECT_EQ(dev.State().Eeprom[0x183], 0x00);  // preset
  EXPECT_EQ(dev.State().Eeprom[0x17F], 0xFF);  // outside the session
  std::uint32_t sum = 0x11 + 0x22 + 0x33;
  const std::uint16_t want = static_cast<std::uint16_t>(0xFFFF - sum);
  EXPECT_EQ(Send({0x44, 0x00, 0x01, 0x80, 0x00, 0x00, 0x80}), Frame({0xC4, std::uint8_t(want >> 8), std::uint8_t(want)}));
}

TEST_F(Rs232Test, LineErrorsGetNoAnswer) {
  const std::vector<std::string> bad = {
      std::string("\x02" "41BF\r\n"),   // bad checksum
      std::string("\x02" "41B\r\n"),    // odd length
      std::string("\x02" "4XBE\r\n"),   // not a hex digit
      std::string("\x02" "BE\r\n"),     // checksum only
      std::string("\x02") + std::string(40, '0') + "\r\n",  // longer than a frame
      std::string("41BE\r\n"),          // no STX
  };
  for (const auto& b : bad) EXPECT_EQ(SendText(b), "") << b.substr(1);
  EXPECT_EQ(line.Counters().Rejected, 5u);
  EXPECT_TRUE(dev.State().ApplicationRunning);
}

TEST_F(Rs232Test, LowerCaseDigitsNoiseBeforeStxAndSplitDeliveryAreAccepted) {
  EXPECT_EQ(SendText(std::string("xyz\x02" "4a02" "b3\r\n")), kAckText);
  EXPECT_EQ(dev.SelectedMemory(), TMemoryTyp::mtEeprom);
  const std::string f = Frame({0x41});
  EXPECT_EQ(SendText(f.substr(0, 3)), "");
  EXPECT_EQ(SendText(f.substr(3)), kAckText);
}

TEST_F(Rs232Test, InjectedReplyFaults) {
  struct Case {
    TRs232Fault Fault;
    Bytes Request;
    std::string Answer;
  };
  const std::vector<Case> cases = {
      {TRs232Fault::Silence, {0x41}, ""},
      {TRs232Fault::BadChecksum, {0x41}, std::string("\x02" "06F0\r\n")},
      {TRs232Fault::BadChecksum, {0x4E}, std::string("\x02" "CEFFFFFFFF30\r\n")},
      {TRs232Fault::OddLength, {0x41}, std::string("\x02" "06F\r\n")},
      {TRs232Fault::WrongFunction, {0x4E}, Frame({0xCF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {TRs232Fault::WrongFunction, {0x41}, Frame({0xC2})},
      {TRs232Fault::AckForData, {0x40}, kAckText},
      {TRs232Fault::EchoForAck, {0x41}, Frame({0xC1})},
      {TRs232Fault::ChecksumAA44, {0x44, 0, 0, 0, 0, 0, 1}, Frame({0xC4, 0xAA, 0x44})},
  };
  EXPECT_EQ(Send({0x4A, 0x02}), kAckText);
  for (const auto& c : cases) {
    line.FailNext(1, c.Fault);
    EXPECT_EQ(Send(c.Request), c.Answer) << "fault " << static_cast<int>(c.Fault);
  }
  // Each fault was used up by its one frame (ApplicationStop was carried out).
  EXPECT_EQ(Send({0x40}), Frame({0xC0, 0x01, 0x01, 0x00, 0x75, 0x01, 0x05, 0x00}));
}

TEST_F(Rs232Test, FaultsLimitedToACommandWaitForIt) {
  line.FailNext(2, TRs232Fault::Silence, 0, Cmd::ChecksummeGet);
  line.FailNext(1, TRs232Fault::EchoForAck);
  EXPECT_EQ(Send({0x4A, 0x02}), Frame({0xCA}));  // the unlimited fault takes the first frame
  EXPECT_EQ(Send({0x4A, 0x02}), kAckText);
  const Bytes get = {0x44, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(Send(get), "");
  EXPECT_EQ(Send(get), "");
  EXPECT_EQ(Send(get), Frame({0xC4, 0xFF, 0x00}));
  EXPECT_EQ(Rs232FaultFromName("late-reply"), TRs232Fault::LateReply);
  EXPECT_EQ(Rs232FaultFromName("gremlins"), std::nullopt);
}

// Both leave the line silent; only the lost reply's frame was carried out,
// as are those of a device whose answers to its command are always lost.
TEST_F(Rs232Test, ALostReplyIsCarriedOutASilencedFrameIsNot) {
  const std::pair<TRs232Fault, bool> faelle[] = {{TRs232Fault::Silence, true}, {TRs232Fault::LostReply, false}};
  for (const auto& [fehler, laeuft] : faelle) {
    dev.State().ApplicationRunning = true;
    line.FailNext(1, fehler, 0, Cmd::ApplicationStop);
    EXPECT_EQ(Send({0x4A, 0x02}), kAckText);  // another command passes
    EXPECT_EQ(Send({0x41}), "");
    EXPECT_EQ(dev.State().ApplicationRunning, laeuft) << static_cast<int>(fehler);
    EXPECT_EQ(Send({0x41}), kAckText);  // used up
  }
  EXPECT_EQ(Rs232FaultFromName("lost-reply"), TRs232Fault::LostReply);
  // A device whose answers to one command are always lost.
  dev.State().LostReplies = {Cmd::ApplicationStop};
  dev.State().ApplicationRunning = true;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Send({0x41}), "");
  EXPECT_FALSE(dev.State().ApplicationRunning);
  EXPECT_EQ(Send({0x42}), kAckText);
}

TEST_F(Rs232Test, LateReplyArrivesAfterItsDelay) {
  line.FailNext(1, TRs232Fault::LateReply, 1500);
  EXPECT_EQ(SendText(Frame({0x41}), 1000), "");
  EXPECT_EQ(line.NextRelease(), 2500u);
  EXPECT_EQ(line.TakeOutput(2499), "");
  EXPECT_EQ(line.TakeOutput(2500), kAckText);
  EXPECT_FALSE(dev.State().ApplicationRunning);  // carried out at once
}

}  // namespace
