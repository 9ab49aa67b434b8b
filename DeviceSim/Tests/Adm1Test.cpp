// The procedure interpreter: the BCU procedure, page procedures with their
// page checks, a full cluster session, and malformed programs.
#include "SimTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace DeviceSim;
using namespace DeviceSimTest;

namespace {

// Builds the BCU procedure: Start, three verified writes, a direct write of 0xFF to 0x10D, then
// End. A verified write takes a first address and a length, so WriteVerify(0x100, 0x100) becomes
// an entry with first 0x0100 and last 0x01FF.
TProgram BcuProgram() {
  TProgram p;
  p.Start().WriteVerify(0x10D, 1).WriteVerify(0x116, 1).WriteVerify(0x100, 0x100).WriteDirect(0x0A, 0x10D, {0xFF}).End();
  return p;
}

TEST(Adm1Test, BcuProcedureOfAnImageWithOnePatchedByte) {
  TProgram p = BcuProgram();
  // The entries exactly as the BCU download sends them.
  const Bytes expected[] = {{0x0E, 0, 0, 0, 0, 0}, {0x09, 0x01, 0x0D, 0x01, 0x0D, 0}, {0x09, 0x01, 0x16, 0x01, 0x16, 0},
                            {0x09, 0x01, 0x00, 0x01, 0xFF, 0}, {0x0A, 0x01, 0x0D, 0x01, 0x0D, 0xFF}, {0xFF, 0, 0, 0, 0, 0}};
  // Entries are 16 bytes each and the identifier fills the first 16 bytes, so entry i + 1 starts
  // at offset 16 * (i + 1). Only the leading bytes listed in expected are compared.
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), p.Data.begin() + 16 * (i + 1))) << "entry " << i + 1;

  TSimDevice dev;
  // 0x120 starts at 0x11 so the test can see the segment's 0x42 replace it.
  dev.State().SetBcuByte(0x120, 0x11);
  auto seg = Segment(Adm1::SegmentBcu, 0x100, 0x1FF);
  // Put stores a byte in the segment and marks it in the mask. Only marked bytes are written, so
  // the rest of 0x100-0x1FF keeps its contents.
  Put(seg, 0x10D, 0x00);
  Put(seg, 0x116, 0x01);
  Put(seg, 0x120, 0x42);
  TAdm1Run run;
  ASSERT_EQ(RunAdm1Procedure(dev, p.Data, {seg}, &run), 0) << run.Error;
  EXPECT_EQ(dev.State().BcuByte(0x10D), 0xFF);  // 0x00 first, 0xFF by the last write
  EXPECT_EQ(dev.State().BcuByte(0x116), 0x01);
  EXPECT_EQ(dev.State().BcuByte(0x120), 0x42);
  EXPECT_EQ(dev.State().BcuByte(kBcuManufacturer), kDefaultManufacturer);  // unmasked bytes stay
  ASSERT_EQ(run.Entries.size(), 6u);
  // Entry 3 is the verified write of 0x100-0x1FF. It counts 3 written bytes because only 0x10D,
  // 0x116 and 0x120 are marked.
  EXPECT_EQ(run.Entries[3].Written, 3u);  // the whole range writes only the three patched bytes
}

TEST(Adm1Test, MalformedProceduresAreRefused) {
  struct Case {
    const char* Name;
    Bytes Program;
    std::vector<TAdm1Segment> Segments;
  };
  // Runs the given builder on a fresh program and returns its bytes, so each case states only the
  // entries it needs.
  auto prog = [](std::function<void(TProgram&)> f) {
    TProgram p;
    f(p);
    return p.Data;
  };
  Bytes badId = BcuProgram().Data;
  // Flipping the lowest bit of the first identifier byte is enough to have the program refused.
  badId[0] ^= 1;
  auto shortSeg = Segment(Adm1::SegmentBcu, 0x100, 0x1FF);
  // The mask is now one byte shorter than the 0x100 bytes that the range 0x100-0x1FF needs.
  shortSeg.Mask.pop_back();
  // A direct write carries at most 11 data bytes, as the 11-byte runs in the session test show, so
  // twelve are refused. The 0x3A write needs an open session, WriteVerifyUserMem needs a segment
  // for its page check, and 40 zero bytes end in half an entry.
  const std::vector<Case> cases = {
      {"identifier", badId, {}},
      {"no end entry", prog([](TProgram& p) { p.Start(); }), {}},
      {"unknown opcode", prog([](TProgram& p) { p.Start().Entry({0x33}).End(); }), {}},
      {"twelve direct bytes", prog([](TProgram& p) { p.WriteDirect(0x0A, 0x100, Bytes(12, 1)).End(); }), {}},
      {"write outside the BCU", prog([](TProgram& p) { p.WriteVerify(0x0F0, 0x20).End(); }), {}},
      {"segment sizes", BcuProgram().Data, {shortSeg}},
      {"session data without a session", prog([](TProgram& p) { p.WriteDirect(0x3A, 0x10, {1, 2}).End(); }), {}},
      {"page check without segment", prog([](TProgram& p) { p.WriteVerifyUserMem(0xFFC00, 2).End(); }), {}},
      {"partial entry", Bytes(40, 0), {}},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh device with no session open, so no case depends on another.
    TSimDevice dev;
    TAdm1Run run;
    EXPECT_EQ(RunAdm1Procedure(dev, c.Program, c.Segments, &run), kEibInvalidData) << c.Name;
    EXPECT_FALSE(run.Error.empty()) << c.Name;
  }
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0x41 stops the application and 0x4A 0x02 selects the EEPROM. Each EEPROM byte is then set to
    // the low byte of its index, so Eeprom[0x110] reads 0x10 until a session commits.
    for (const Bytes& r : {Bytes{0x41}, Bytes{0x49, 0, 0}, Bytes{0x4A, 0x02}}) ASSERT_TRUE(dev.Command(r.data(), r.size()).Ok);
    for (std::size_t i = 0; i < dev.State().Eeprom.size(); ++i) dev.State().Eeprom[i] = static_cast<std::uint8_t>(i);
  }
  TCommandReply Cmd(Bytes r) { return dev.Command(r.data(), r.size()); }
  // Sends 0x44 with a 3-byte address and a 3-byte size, and returns the first two reply bytes as a
  // big-endian value. The tests compare it with 0xFFFF minus the byte sum of the range.
  std::uint16_t Checksum(std::uint32_t addr, std::uint32_t size) {
    Bytes r = {0x44};
    for (auto b : Be3(addr)) r.push_back(b);
    for (auto b : Be3(size)) r.push_back(b);
    auto rep = Cmd(r);
    EXPECT_TRUE(rep.Ok);
    return static_cast<std::uint16_t>(rep.Data.at(0) << 8 | rep.Data.at(1));
  }
  TSimDevice dev;
};

TEST_F(SessionTest, PatchedRunsArriveAtOffsetsAndCommitOnStop) {
  // Image of cluster 0x100-0x1FF: the old content with 0x110-0x125 and 0x130 changed.
  Bytes image(dev.State().Eeprom.begin() + 0x100, dev.State().Eeprom.begin() + 0x200);
  std::vector<bool> patched(0x100, false);
  // 0x110-0x125 are 22 bytes, so the procedure splits them into two direct writes of 11 bytes
  // each.
  for (std::uint32_t a = 0x110; a <= 0x125; ++a) image[a - 0x100] = 0xA0, patched[a - 0x100] = true;
  image[0x30] = 0x5A, patched[0x30] = true;

  // DownloadStart is 0x45, address 0x000100, size 0x000100, preset 0x00 (copy), then 0xFF. The
  // copy preset keeps unsent bytes at their old contents.
  ASSERT_TRUE(Cmd({0x45, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF}).Ok);  // edmCopy
  TProgram p;
  std::vector<TAdm1Segment> segs;
  // The arguments are the image, the address of image[0], the cluster base, the session's first
  // and last address, the patched flags and the page index. Entry addresses are offsets from the
  // cluster base, so 0x110 becomes 0x10.
  PageProcedure(image, 0x100, 0x100, 0x100, 0x1FF, patched, 0, p, segs);
  TAdm1Run run;
  ASSERT_EQ(RunAdm1Procedure(dev, p.Data, segs, &run), 0) << run.Error;
  // WriteDirectUserMem at 0x10 (11 bytes), 0x1B (11), 0x30 (1), then the check at 0xFFC00.
  ASSERT_EQ(run.Entries.size(), 6u);
  EXPECT_EQ(run.Entries[1].First, 0x10u);
  EXPECT_EQ(run.Entries[1].Last, 0x1Au);
  EXPECT_EQ(run.Entries[2].First, 0x1Bu);
  EXPECT_EQ(run.Entries[3].First, 0x30u);
  EXPECT_EQ(run.Entries[4].First, 0xFFC00u);
  EXPECT_EQ(run.Entries[4].Last, 0xFFC01u);

  // Nothing reaches the memory before DownloadStop.
  EXPECT_EQ(dev.State().Eeprom[0x110], 0x10);
  // 0x46 (DownloadStop) commits the session, and only then does the EEPROM hold the image.
  ASSERT_TRUE(Cmd({0x46}).Ok);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), dev.State().Eeprom.begin() + 0x100));
  std::uint32_t sum = 0;
  for (auto b : image) sum += b;
  EXPECT_EQ(Checksum(0x100, 0x100), 0xFFFF - sum);
}

TEST_F(SessionTest, WrongPageChecksumFailsTheVerifyAndTheSessionCanBeReopened) {
  Bytes image(0x100, 0x33);
  std::vector<bool> patched(0x100, true);
  // Same layout as above, but with preset 0x01 (init) over 0x000-0x0FF.
  ASSERT_TRUE(Cmd({0x45, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0xFF}).Ok);  // edmInit
  TProgram p;
  std::vector<TAdm1Segment> segs;
  PageProcedure(image, 0, 0, 0, 0xFF, patched, 0, p, segs);
  // Byte 1 of the segment's data holds the value that the page check compares. Flipping one bit
  // fails the verify with kEibWriteError and counts one failed page check.
  segs[0].Data[1] ^= 0x01;  // wrong page checksum
  EXPECT_EQ(RunAdm1Procedure(dev, p.Data, segs), kEibWriteError);
  EXPECT_EQ(dev.Counters().PageChecksFailed, 1u);

  // The host leaves the cluster open and starts it again.
  ASSERT_TRUE(Cmd({0x45, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0xFF}).Ok);
  // Restores the check byte after the session was reopened with the same DownloadStart.
  segs[0].Data[1] ^= 0x01;
  EXPECT_EQ(RunAdm1Procedure(dev, p.Data, segs), 0);
  ASSERT_TRUE(Cmd({0x46}).Ok);
  // 256 bytes of 0x33 sum to 0x3300, so the checksum is 0xFFFF - 0x3300 = 0xCCFF.
  EXPECT_EQ(Checksum(0, 0x100), 0xFFFF - 0x100 * 0x33);
}

TEST_F(SessionTest, InitPresetFillsUnsentBytesAndThePageCheckCoversTheClippedRange) {
  // Last cluster of the EEPROM: DownloadStart(0x400, 0x8C, edmInit, 0xFF), one byte sent.
  ASSERT_TRUE(Cmd({0x45, 0x00, 0x04, 0x00, 0x00, 0x00, 0x8C, 0x01, 0xFF}).Ok);
  Bytes image(0x8C, 0xFF);
  image[5] = 0x00;
  std::vector<bool> patched(0x8C, false);
  patched[5] = true;
  TProgram p;
  std::vector<TAdm1Segment> segs;
  PageProcedure(image, 0x400, 0x400, 0x400, 0x48B, patched, 0, p, segs);
  ASSERT_EQ(RunAdm1Procedure(dev, p.Data, segs), 0);
  ASSERT_TRUE(Cmd({0x46}).Ok);
  EXPECT_EQ(dev.State().Eeprom[0x405], 0x00);
  EXPECT_EQ(dev.State().Eeprom[0x406], 0xFF);
  // Of the 0x8C bytes, 0x8B are 0xFF and one is 0x00, giving the sum 0x8B * 0xFF. The page check
  // covers only the clipped range 0x400-0x48B.
  EXPECT_EQ(Checksum(0x400, 0x8C), 0xFFFF - 0x8B * 0xFF);
}

TEST_F(SessionTest, ThirdPageOfAFourPageClusterUsesItsOffsetsAndCheckByte) {
  // Four pages of 0x100 per cluster, so 0x1234 lies in cluster 0x1000-0x13FF and in its page 2,
  // 0x1200-0x12FF.
  dev.SetClusterGeometry(0x100, 4);
  ASSERT_TRUE(Cmd({0x4A, 0x03}).Ok);  // flash, cluster 0x1000-0x13FF clipped to 0x1234-0x12FF
  ASSERT_TRUE(Cmd({0x45, 0x00, 0x12, 0x34, 0x00, 0x00, 0xCC, 0x00, 0xFF}).Ok);
  Bytes image(dev.State().Flash.begin() + 0x1234, dev.State().Flash.begin() + 0x1300);
  std::vector<bool> patched(image.size(), false);
  for (std::uint32_t a = 0x1240; a < 0x1250; ++a) image[a - 0x1234] = 0x77, patched[a - 0x1234] = true;
  TProgram p;
  std::vector<TAdm1Segment> segs;
  // Page index 2. Entry addresses are offsets from 0x1000, so 0x1240 becomes 0x240, and the check
  // is addressed at 0xFFC02 where page 0 used 0xFFC00.
  PageProcedure(image, 0x1234, 0x1000, 0x1234, 0x12FF, patched, 2, p, segs);
  TAdm1Run run;
  ASSERT_EQ(RunAdm1Procedure(dev, p.Data, segs, &run), 0) << run.Error;
  EXPECT_EQ(run.Entries[1].First, 0x240u);
  EXPECT_EQ(run.Entries[3].First, 0xFFC02u);  // WriteVerifyUserMem(0xFFC02, 2): byte 5 = 0xFF
  // The identifier takes the first 16 bytes, so the check entry's byte 5 sits at 16 * 4 + 5 in the
  // program and must be 0xFF.
  EXPECT_EQ(p.Data[16 * 4 + 5], 0xFF);
  ASSERT_TRUE(Cmd({0x46}).Ok);
  EXPECT_EQ(dev.State().Flash[0x1240], 0x77);
  // 0x1233 lies just before the session start 0x1234 and is expected to hold 0xFF after the
  // commit.
  EXPECT_EQ(dev.State().Flash[0x1233], 0xFF);  // outside the session
}

TEST_F(SessionTest, PageFaultsDropOrCorruptThePage) {
  Bytes image(0x100);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
  std::vector<bool> patched(0x100, true);
  TProgram p;
  std::vector<TAdm1Segment> segs;
  // Every byte is patched and image[i] = i, so the full sum is 0 + 1 + ... + 255 = 0x7F80.
  PageProcedure(image, 0, 0, 0, 0xFF, patched, 0, p, segs);
  const Bytes start = {0x45, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0xFF};

  for (TPageFault f : {TPageFault::Drop, TPageFault::Corrupt}) {
    // The next page is dropped or corrupted, so the first run fails its page check. Running the
    // same procedure again in the same session succeeds.
    dev.FailNextPages(1, f);
    ASSERT_TRUE(Cmd(start).Ok);
    EXPECT_EQ(RunAdm1Procedure(dev, p.Data, segs), kEibWriteError);
    EXPECT_EQ(RunAdm1Procedure(dev, p.Data, segs), 0);  // the repeat goes through
  }
  // Corrupted after the check: the page passes, the cluster checksum tells.
  dev.FailNextPages(1, TPageFault::CorruptAfterCheck);
  // CorruptAfterCheck alters the page after its check passed. The procedure succeeds, and only the
  // cluster checksum after DownloadStop differs.
  ASSERT_TRUE(Cmd(start).Ok);
  EXPECT_EQ(RunAdm1Procedure(dev, p.Data, segs), 0);
  ASSERT_TRUE(Cmd({0x46}).Ok);
  EXPECT_NE(Checksum(0, 0x100), 0xFFFF - 0x7F80);
  // The two failed page checks come from Drop and Corrupt; the corruption after the check is not
  // counted.
  EXPECT_EQ(dev.Counters().PageChecksFailed, 2u);
}

}  // namespace
