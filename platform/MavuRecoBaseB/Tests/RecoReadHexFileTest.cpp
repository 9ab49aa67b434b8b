// The image-file reader: sections written by the assembler read back to
// their bytes; malformed files are refused.
#include <RecoReadHexFile.h>

#include <Assembler.h>
#include <Classes.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// S-record text of one data class spanning first..last, with one block holding daten, as the
// assembler links and writes it.
std::string S19(std::uint32_t first, std::uint32_t last, const std::vector<std::uint8_t>& daten) {
  TAssembler a("0");
  TAsmKlasse* k = a.NewKlasse("K", 1, first, last, akDaten);
  TAsmBlock* b = a.NewBlock("B", k, true);
  b->AddData(daten.data(), static_cast<std::uint32_t>(daten.size()));
  a.Linken();
  return a.S19Text();
}

// Copies all of the stream's bytes, whatever its position.
std::vector<std::uint8_t> Bytes(TMemoryStream& s) {
  const auto* p = static_cast<const std::uint8_t*>(s.Memory());
  return {p, p + s.Size()};
}

TEST(RecoReadHexFile, SectionsReadBackToTheBytesTheAssemblerWrote) {
  std::vector<std::uint8_t> user(0x48C), bcu(0x100);
  // The patterns differ from one address to the next, so a shifted or misplaced byte shows up.
  for (std::size_t i = 0; i < user.size(); ++i) user[i] = static_cast<std::uint8_t>(i * 13 + 1);
  for (std::size_t i = 0; i < bcu.size(); ++i) bcu[i] = static_cast<std::uint8_t>(0xFF - i);
  // CRLF endings and "SX " lines give the file the form the reader must trim and skip.
  const std::string text = "<UserSoftware>\r\nSX \r\n" + S19(0, 0x48B, user) + "</UserSoftware>\r\n" +
                           "<BcuSoftware>\r\nSX \r\n" + S19(0x100, 0x1FF, bcu) + "</BcuSoftware>\r\n";
  // A file of this process: another run at the same time has its own.
  const auto pfad =
      std::filesystem::temp_directory_path() / ("RecoReadHexFileTest-" + std::to_string(::getpid()) + ".x19");
  std::ofstream(pfad, std::ios::binary) << text;

  TRecoReadHexFile r;
  TStringList zeilen;
  TMemoryStream s;
  ASSERT_TRUE(r.ReadHexFile(&s, zeilen, pfad.string(), "UserSoftware", 0, 0x48B, 0));
  EXPECT_EQ(Bytes(s), user);
  // With an empty file name, the lines loaded by the first read are reused.
  ASSERT_TRUE(r.ReadHexFile(&s, zeilen, "", "BcuSoftware", 0x100, 0x1FF, 0));
  EXPECT_EQ(Bytes(s), bcu);
  // A window inside a section; bytes the section does not name read 0xFF.
  ASSERT_TRUE(r.ReadHexFile(&s, zeilen, "", "BcuSoftware", 0x1FE, 0x201, 0));
  EXPECT_THAT(Bytes(s), ::testing::ElementsAre(bcu[0xFE], bcu[0xFF], 0xFF, 0xFF));
  std::filesystem::remove(pfad);
}

TEST(RecoReadHexFile, MalformedFilesAreRefused) {
  const std::string gut = "S1050000AABB95";  // 05 00 00 AA BB, checksum 0x95
  const struct {
    const char* Name;
    std::string Text;
  } faelle[] = {
      {"no section", "<BcuSoftware>\n" + gut + "\n</BcuSoftware>\n"},
      {"no end line", "<UserSoftware>\n" + gut + "\n"},
      {"bad checksum", "<UserSoftware>\nS1050000AABB96\n</UserSoftware>\n"},
      {"bad count", "<UserSoftware>\nS1060000AABB95\n</UserSoftware>\n"},
      {"not hex", "<UserSoftware>\nS1050000AXBB95\n</UserSoftware>\n"},
      {"odd length", "<UserSoftware>\nS1050000AABB951\n</UserSoftware>\n"},
      {"unknown type", "<UserSoftware>\nSA050000AABB95\n</UserSoftware>\n"},
      {"short", "<UserSoftware>\nS1\n</UserSoftware>\n"},
      {"no address", "<UserSoftware>\nS101FE\n</UserSoftware>\n"},
  };
  TRecoReadHexFile r;
  {
    TStringList zeilen;
    zeilen.SetText("<UserSoftware>\n" + gut + "\n</UserSoftware>\n");
    TMemoryStream s;
    // Window 0..2: the record fills addresses 0 and 1, and address 2 stays 0xFF.
    ASSERT_TRUE(r.ReadHexFile(&s, zeilen, "", "UserSoftware", 0, 2, 0));
    EXPECT_THAT(Bytes(s), ::testing::ElementsAre(0xAA, 0xBB, 0xFF));
  }
  // In the cases, "no section" has only BcuSoftware, "bad count" claims 6 bytes where 5 follow,
  // "short" is under four characters, and "no address" has a valid count and checksum but no room
  // for a type-1 address.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    TStringList zeilen;
    zeilen.SetText(f.Text);
    TMemoryStream s;
    EXPECT_FALSE(r.ReadHexFile(&s, zeilen, "", "UserSoftware", 0, 0x48B, 0));
    // A refused read leaves the stream empty.
    EXPECT_EQ(s.Size(), 0);
  }
  TStringList leer;
  TMemoryStream s;
  // The list is empty, so the file must be loaded, and that load fails.
  EXPECT_FALSE(r.ReadHexFile(&s, leer, "/nonexistent/folder/x.x19", "UserSoftware", 0, 0x48B, 0));
  leer.SetText("<UserSoftware>\n</UserSoftware>\n");
  // first > last, then a window far past the 1 MiB limit.
  EXPECT_FALSE(r.ReadHexFile(&s, leer, "", "UserSoftware", 5, 4, 0));
  EXPECT_FALSE(r.ReadHexFile(&s, leer, "", "UserSoftware", 0, 0xFFFFFFFF, 0));
}

}  // namespace
