/*
 * Checks TAssembler end to end. The tests declare inclusive address windows with NewKlasse and
 * append bytes to blocks placed in them. Linken then lays the blocks out into an address-to-byte
 * image, and the tests compare GetImage, the S19 and Intel hex texts and the stream writers with
 * expected bytes or golden files. ReadS19 and ReadHex parse the produced records back into an
 * image and check each record's length and checksum, so the random test can compare both formats
 * with GetImage without golden data. Linken may be called repeatedly; each call lays out the
 * blocks as they stand then.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include <Classes.h>

#include "Assembler.h"

namespace {

std::string ReadFile(const std::string& name) {
  // Binary mode keeps the CR LF line ends byte for byte, which the exact golden comparisons rely
  // on.
  std::ifstream in(std::string(K47_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A small image with a nested patch byte, an empty enclosing window, a gap
// and a run longer than one record.
void FillSample(TAssembler& a) {
  // Bounds are inclusive. Daten spans 0x105–0x107, 3 bytes, and ends up exactly full with the
  // 2-byte word plus the byte appended last. Lang spans 0x200–0x211, 18 bytes, matching the
  // 18-byte loop.
  TAsmKlasse* daten = a.NewKlasse("Daten", 1, 0x105, 0x107, akDaten);
  TAsmKlasse* gross = a.NewKlasse("Gross", 2, 0x1BF, 0x1FE, akDaten);
  // Patch's single address 0x1C0 lies inside Gross's window; Gross receives no data, so no address
  // is claimed twice.
  TAsmKlasse* patch = a.NewKlasse("Patch", 3, 0x1C0, 0x1C0, akDaten);
  TAsmKlasse* lang = a.NewKlasse("Lang", 4, 0x200, 0x211, akDaten);
  TAsmBlock* d = a.NewBlock("Daten", daten, true);
  d->AddData(static_cast<std::uint16_t>(0x1234));
  a.Linken();  // linking early does no harm; blocks keep growing
  a.NewBlock("Gross", gross, true);
  a.NewBlock("Patch", patch, true)->AddData(static_cast<std::uint8_t>(0xAA));
  TAsmBlock* l = a.NewBlock("Lang", lang, true);
  for (std::uint8_t i = 0; i < 18; ++i) l->AddData(i);
  // Appending to the first block after other blocks were made.
  d->AddData(static_cast<std::uint8_t>(0x05));
}

// Parses the two hex digits at pos as one byte, e.g. "1F" gives 31.
unsigned HexByte(const std::string& s, std::size_t pos) { return std::stoul(s.substr(pos, 2), nullptr, 16); }

// Reads S1 records back the way the download side does: exact length,
// ones' complement checksum, stop at S9.
std::map<std::uint32_t, std::uint8_t> ReadS19(const std::string& text) {
  std::map<std::uint32_t, std::uint8_t> image;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    if (line.rfind("S9", 0) == 0) break;
    EXPECT_EQ(line.substr(0, 2), "S1");
    // The count byte covers the two address bytes, the data and the checksum, so n = count - 3
    // data bytes. A line is "S1", count, four address digits, 2n data digits and two checksum
    // digits: 2n + 10 characters.
    const unsigned count = HexByte(line, 2);
    const unsigned n = count - 3;
    EXPECT_EQ(line.size(), 2 * n + 10);
    unsigned sum = 0;
    // Sums every byte after "S1", checksum included; the checksum is the ones' complement of the
    // rest, so the low byte of the total must be 0xFF.
    for (std::size_t i = 2; i + 1 < line.size(); i += 2) sum += HexByte(line, i);
    EXPECT_EQ(sum & 0xFF, 0xFFu) << line;
    // S1 addresses are 16 bits, the two bytes after the count.
    const std::uint32_t addr = HexByte(line, 4) << 8 | HexByte(line, 6);
    for (unsigned i = 0; i < n; ++i) image[addr + i] = static_cast<std::uint8_t>(HexByte(line, 8 + 2 * i));
  }
  return image;
}

std::map<std::uint32_t, std::uint8_t> ReadHex(const std::string& text) {
  std::map<std::uint32_t, std::uint8_t> image;
  std::istringstream in(text);
  std::string line;
  std::uint32_t base = 0;
  while (std::getline(in, line)) {
    line.pop_back();
    EXPECT_EQ(line[0], ':');
    const unsigned n = HexByte(line, 1);
    // The layout is ':', count, four offset digits, two type digits, 2n data digits and two
    // checksum digits, 2n + 11 characters; all bytes including the checksum must sum to 0 modulo
    // 256.
    EXPECT_EQ(line.size(), 2 * n + 11);
    unsigned sum = 0;
    for (std::size_t i = 1; i < line.size(); i += 2) sum += HexByte(line, i);
    EXPECT_EQ(sum & 0xFF, 0u) << line;
    const unsigned type = HexByte(line, 7);
    // Type 1 is the end record.
    if (type == 1) break;
    const std::uint32_t off = HexByte(line, 3) << 8 | HexByte(line, 5);
    // Type 4 carries the upper 16 address bits for the data records that follow, e.g. data 0001
    // gives base 0x10000.
    if (type == 4) {
      base = (HexByte(line, 9) << 8 | HexByte(line, 11)) << 16;
      continue;
    }
    for (unsigned i = 0; i < n; ++i) image[base + off + i] = static_cast<std::uint8_t>(HexByte(line, 9 + 2 * i));
  }
  return image;
}

}  // namespace

// AddData appends 16- and 32-bit values high byte first (0x0203 gives 2, 3) and a zero-length
// array adds nothing. GetData points at the block's bytes, so a write through it changes the
// content but not the length.
TEST(Assembler, AddDataAppendsHighByteFirstAndDataStaysWritable) {
  TAssembler a("A");
  TAsmBlock* b = a.NewBlock("B", a.NewKlasse("K", 1, 0, 99, akDaten), true);
  b->AddData(static_cast<std::uint8_t>(0x01));
  b->AddData(static_cast<std::uint16_t>(0x0203));
  b->AddData(static_cast<std::uint32_t>(0x04050607));
  const std::uint8_t raw[] = {8, 9};
  b->AddData(raw, 2);
  b->AddData(raw, 0);
  ASSERT_EQ(b->GetLength(), 9u);
  b->GetData()[0] = 0xEE;
  EXPECT_EQ(std::vector<std::uint8_t>(b->GetData(), b->GetData() + 9),
            (std::vector<std::uint8_t>{0xEE, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(b->GetLength(), 9u);
}

TEST(Assembler, KlasseReportsInclusiveSizeAndRefusesReversedRange) {
  TAssembler a("A");
  // Size is end - start + 1: 0x48B + 1 = 1164.
  EXPECT_EQ(a.NewKlasse("U", 1, 0x000, 0x48B, akDaten)->GetSize(), 1164u);
  EXPECT_EQ(a.NewKlasse("P", 2, 0x1C0, 0x1C0, akDaten)->GetSize(), 1u);
  // A window ending below its start is refused, as is a block whose class belongs to another
  // assembler.
  EXPECT_THROW(a.NewKlasse("X", 3, 0x10, 0x0F, akDaten), EAssembler);
  TAssembler other("B");
  TAsmKlasse* fremd = other.NewKlasse("F", 1, 0, 1, akDaten);
  EXPECT_THROW(a.NewBlock("X", fremd, true), EAssembler);
}

TEST(Assembler, LinkedImageMatchesGoldenS19AndIntelHex) {
  TAssembler a("AsmTest");
  FillSample(a);
  a.Linken();
  EXPECT_EQ(a.S19Text(), ReadFile("Golden.s19"));
  EXPECT_EQ(a.IntelHexText(), ReadFile("Golden.hex"));
  TMemoryStream s19, hex;
  s19.Write("x", 1);  // written at the stream's position
  a.MakeS19(&s19);
  a.MakeIntelHex(&hex);
  EXPECT_EQ(std::string(static_cast<const char*>(s19.Memory()), s19.Size()), "x" + ReadFile("Golden.s19"));
  EXPECT_EQ(std::string(static_cast<const char*>(hex.Memory()), hex.Size()), ReadFile("Golden.hex"));
  // Only bytes that blocks received belong to the image.
  EXPECT_EQ(a.GetImage().size(), 3u + 1u + 18u);
  // 0x1BF opens Gross's window, which received no bytes, so the image has no entry for it.
  EXPECT_EQ(a.GetImage().count(0x1BF), 0u);
}

TEST(Assembler, EmptyImagePrintsOnlyTheEndRecords) {
  TAssembler a("A");
  a.NewBlock("B", a.NewKlasse("K", 1, 0x100, 0x1FF, akDaten), true);
  a.Linken();
  // With no data, each format prints only its end record.
  EXPECT_EQ(a.S19Text(), "S9030000FC\r\n");
  EXPECT_EQ(a.IntelHexText(), ":00000001FF\r\n");
}

TEST(Assembler, BlockThatOutgrowsItsWindowIsRefusedWithItsName) {
  TAssembler a("AsmBcu");
  // The window 0x116–0x1B2 holds 0x1B2 - 0x116 + 1 = 157 bytes. Once the block holds 158 bytes,
  // Linken throws, and the message carries the block name, the needed 158 and the available 157
  // bytes.
  TAsmBlock* b = a.NewBlock("BcuGrpAddrTabelle", a.NewKlasse("BcuGrpAddrTabelle", 2, 0x116, 0x1B2, akDaten), true);
  for (int i = 0; i < 157; ++i) b->AddData(static_cast<std::uint8_t>(i));
  EXPECT_NO_THROW(a.Linken());  // exactly full
  b->AddData(static_cast<std::uint8_t>(0));
  try {
    a.Linken();
    FAIL() << "overflow not refused";
  } catch (const EAssembler& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("BcuGrpAddrTabelle"), std::string::npos) << text;
    EXPECT_NE(text.find("158 Bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("157 Bytes"), std::string::npos) << text;
  }
  EXPECT_TRUE(a.GetImage().empty());  // nothing half-linked is left to print
}

TEST(Assembler, OverlappingFilledBlocksAreRefusedButNestedEmptyWindowsAreFine) {
  TAssembler a("A");
  // Gross covers 0x1B3–0x1B5 with Patch at 0x1B4 inside it; a conflict arises only once Gross's
  // bytes reach 0x1B4.
  TAsmBlock* gross = a.NewBlock("Gross", a.NewKlasse("Gross", 1, 0x1B3, 0x1B5, akDaten), true);
  a.NewBlock("Patch", a.NewKlasse("Patch", 2, 0x1B4, 0x1B4, akDaten), true)->AddData(static_cast<std::uint8_t>(7));
  a.Linken();
  EXPECT_EQ(a.GetImage().at(0x1B4), 7);
  gross->AddData(static_cast<std::uint8_t>(1));
  EXPECT_NO_THROW(a.Linken());  // 0x1B3 only
  gross->AddData(static_cast<std::uint8_t>(2));
  EXPECT_THROW(a.Linken(), EAssembler);  // 0x1B4 claimed twice
}

TEST(Assembler, BlocksOfOneWindowFollowEachOtherAndUnlinkedBlocksStayOut) {
  TAssembler a("A");
  TAsmKlasse* k = a.NewKlasse("K", 1, 0x10, 0x13, akDaten);
  TAsmBlock* b1 = a.NewBlock("B1", k, true);
  TAsmBlock* b2 = a.NewBlock("B2", k, false);
  TAsmBlock* b3 = a.NewBlock("B3", k, true);
  b1->AddData(static_cast<std::uint8_t>(1));
  b2->AddData(static_cast<std::uint8_t>(2));
  b3->AddData(static_cast<std::uint16_t>(0x0304));
  a.Linken();
  // B3 lands at 0x12 because B1 takes 0x10 and the unlinked B2 still takes 0x11 in the window,
  // although B2's byte is left out of the image.
  EXPECT_EQ(b3->GetAdresse(), 0x12u);
  EXPECT_EQ(a.GetImage(), (std::map<std::uint32_t, std::uint8_t>{{0x10, 1}, {0x12, 3}, {0x13, 4}}));
}

TEST(Assembler, S1CannotCarryAddressesAbove64KiButIntelHexCan) {
  TAssembler a("A");
  // The four bytes run from 0xFFFE to 0x10001, across the 64Ki boundary.
  a.NewBlock("B", a.NewKlasse("K", 1, 0xFFFE, 0x10001, akDaten), true)
      ->AddData(static_cast<std::uint32_t>(0x11223344));
  a.Linken();
  EXPECT_THROW(a.S19Text(), EAssembler);
  // Intel hex splits the data at the boundary: two bytes at 0xFFFE, a type-4 record setting base
  // 0x10000, then the remaining two bytes at offset 0.
  EXPECT_EQ(a.IntelHexText(), ":02FFFE001122CE\r\n:020000040001F9\r\n:02000000334487\r\n:00000001FF\r\n");
}

TEST(Assembler, RandomImagesReadBackToTheSameBytes) {
  // The fixed seed makes every round reproducible.
  std::mt19937 rng(4711);
  for (int round = 0; round < 50; ++round) {
    TAssembler a("A");
    std::uint32_t addr = rng() % 64;
    // Windows are laid out ascending with gaps of 0 to 2 bytes; the 0xF000 bound keeps every
    // address within S1's 16 bits. Each block gets 0 to size bytes, so empty and partly filled
    // windows both occur.
    for (int k = 0; k < 8 && addr < 0xF000; ++k) {
      const std::uint32_t size = 1 + rng() % 40;
      TAsmBlock* b = a.NewBlock("B", a.NewKlasse("K", k, addr, addr + size - 1, akDaten), true);
      const std::uint32_t fill = rng() % (size + 1);
      for (std::uint32_t i = 0; i < fill; ++i) b->AddData(static_cast<std::uint8_t>(rng()));
      addr += size + rng() % 3;
    }
    a.Linken();
    EXPECT_EQ(ReadS19(a.S19Text()), a.GetImage());
    EXPECT_EQ(ReadHex(a.IntelHexText()), a.GetImage());
  }
}
