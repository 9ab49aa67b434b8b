/*
 * Checks TMyRegistry's INI reads, writes and lookups against a small file written fresh for each
 * test, and checks ReplaceAll against a table of cases. SetUp creates a folder of its own and
 * writes the file with CRLF line ends. The file holds a number above one, a negative number, an
 * empty value, a 1500-character value and a header without entries. Bytes reads the file back raw,
 * so written entries can be checked down to their line ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <IniNamen.h>

#include "MyRegistry.h"

namespace fs = std::filesystem;
using K47::ReplaceAll;
using K47::TMyRegistry;

namespace {

class MyRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs and tests from sharing a file; the folder is
    // removed first so leftovers from an earlier run cannot leak in.
    fDir = fs::temp_directory_path() /
           ("k47-myregistry-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
    fIni = (fDir / "K47.ini").string();
    // Binary mode keeps the \r\n as written; LongText is longer than the 1023 characters a read
    // returns.
    std::ofstream(fIni, std::ios::binary) << "[Options]\r\n"
                                             "AutoSave=2\r\n"
                                             "AutoSaveMinuten=-5\r\n"
                                             "WorkDir=\r\n"
                                             "LongText=" + std::string(1500, 'x') + "\r\n"
                                             "[Leer]\r\n"
                                             "[Window]\r\n"
                                             "MainTop=0\r\n";
  }
  void TearDown() override { fs::remove_all(fDir); }
  std::string Bytes() const {
    std::ifstream in(fIni, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path fDir;
  std::string fIni;
  TMyRegistry reg;
};

const std::string kOptions = IniPrefix + IniOptions;

// A present but empty key reads as false and empty, default or not; a missing file yields the
// default.
TEST_F(MyRegistry, ReadIniStringIsTrueOnlyWhenSomethingCameBack) {
  std::string value;
  EXPECT_TRUE(reg.ReadIniString(fIni, kOptions, "Missing", "Vorgabe", value));
  EXPECT_EQ(value, "Vorgabe");
  EXPECT_FALSE(reg.ReadIniString(fIni, kOptions, "Missing", "", value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(reg.ReadIniString(fIni, kOptions, IniWorkDir, "Vorgabe", value));  // present but empty
  EXPECT_EQ(value, "");
  EXPECT_TRUE(reg.ReadIniString(fIni, kOptions, "LongText", "", value));
  EXPECT_EQ(value, std::string(1023, 'x'));
  EXPECT_TRUE(reg.ReadIniString((fDir / "none.ini").string(), kOptions, IniWorkDir, "C:\\K47", value));
  EXPECT_EQ(value, "C:\\K47");
}

// Any nonzero number counts as true (2 gives true, 0 false); integers keep their sign, and an
// empty value falls back to the default.
TEST_F(MyRegistry, ReadsBooleansAndIntegersWithTheirDefaults) {
  bool b = false;
  EXPECT_TRUE(reg.ReadIniBool(fIni, kOptions, IniAutoSave, false, b));
  EXPECT_TRUE(b);  // 2 counts as true
  EXPECT_TRUE(reg.ReadIniBool(fIni, kOptions, "Missing", true, b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(reg.ReadIniBool(fIni, IniPrefix + IniWindow, IniMainTop, true, b));
  EXPECT_FALSE(b);

  int i = 0;
  EXPECT_TRUE(reg.ReadIniInteger(fIni, kOptions, IniAutoSaveMinuten, 10, i));
  EXPECT_EQ(i, -5);
  EXPECT_TRUE(reg.ReadIniInteger(fIni, kOptions, "Missing", 10, i));
  EXPECT_EQ(i, 10);
  EXPECT_TRUE(reg.ReadIniInteger(fIni, kOptions, IniWorkDir, 10, i));  // empty value: the default
  EXPECT_EQ(i, 10);
}

// Each written entry must sit between two CRLFs in the raw bytes; writing into a folder that does
// not exist fails.
TEST_F(MyRegistry, WritesReadBack) {
  const std::string window = IniPrefix + IniWindow;
  ASSERT_TRUE(reg.WriteIniBool(fIni, window, IniShowPreview, true));
  bool b = false;
  reg.ReadIniBool(fIni, window, IniShowPreview, false, b);
  EXPECT_TRUE(b);
  EXPECT_NE(Bytes().find("\r\nShowPreview=1\r\n"), std::string::npos);
  ASSERT_TRUE(reg.WriteIniBool(fIni, window, IniShowPreview, false));
  EXPECT_NE(Bytes().find("\r\nShowPreview=0\r\n"), std::string::npos);

  ASSERT_TRUE(reg.WriteIniInteger(fIni, window, IniMainLeft, -120));
  int i = 0;
  reg.ReadIniInteger(fIni, window, IniMainLeft, 0, i);
  EXPECT_EQ(i, -120);

  ASSERT_TRUE(reg.WriteIniString(fIni, kOptions, IniWorkDir, "C:\\Gerätedaten"));
  std::string s;
  reg.ReadIniString(fIni, kOptions, IniWorkDir, "", s);
  EXPECT_EQ(s, "C:\\Gerätedaten");

  EXPECT_FALSE(reg.WriteIniString((fDir / "fehlt" / "x.ini").string(), kOptions, IniWorkDir, "x"));
}

// Section and key names match without regard to case, and a header with no entries counts as no
// section.
TEST_F(MyRegistry, KeyAndSectionExist) {
  EXPECT_TRUE(reg.KeyExists(fIni, kOptions, IniWorkDir));  // empty value
  EXPECT_TRUE(reg.KeyExists(fIni, "OPTIONS", "autosave"));
  EXPECT_FALSE(reg.KeyExists(fIni, kOptions, "Missing"));
  EXPECT_FALSE(reg.KeyExists(fIni, "Missing", IniWorkDir));
  EXPECT_FALSE(reg.KeyExists((fDir / "none.ini").string(), kOptions, IniWorkDir));

  EXPECT_TRUE(reg.SectionExists(fIni, kOptions));
  EXPECT_TRUE(reg.SectionExists(fIni, "window"));
  EXPECT_FALSE(reg.SectionExists(fIni, "Leer"));  // a header without entries returns nothing
  EXPECT_FALSE(reg.SectionExists(fIni, "Missing"));
  EXPECT_FALSE(reg.SectionExists((fDir / "none.ini").string(), kOptions));
}

// Matches are taken left to right without overlap ("aaaa" gives "bb"), and inserted text is not
// searched again, so "a-a" with "aa" ends as "aa-aa".
TEST(ReplaceAll, ReplacesFromLeftToRightAndAlwaysEnds) {
  struct Case {
    const char* text;
    const char* search;
    const char* replacement;
    const char* want;
  } cases[] = {
      {"Zeile 1\r\nZeile 2\r\nZeile 3", "\r\n", " ", "Zeile 1 Zeile 2 Zeile 3"},
      {"\r\nmitte\r\n", "\r\n", " ", " mitte "},
      {"abc", "x", "y", "abc"},
      {"aaaa", "aa", "b", "bb"},
      {"", "a", "b", ""},          // empty text
      {"abc", "b", "", ""},        // empty replacement gives the empty string
      {"", "", "", ""},
      {"abc", "", "x", "abc"},     // empty search text: nothing to replace
      {"a-a", "a", "aa", "aa-aa"}, // replacement holds the search text
      {"aab", "ab", "b", "ab"},    // an inserted text is not searched again
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.want) << c.text;
}

}  // namespace
