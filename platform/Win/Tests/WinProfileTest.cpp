#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "WinProfile.h"

namespace fs = std::filesystem;

namespace {

class WinProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fDir = fs::temp_directory_path() /
           ("k47-profile-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
    fFile = (fDir / "test.ini").string();
  }
  void TearDown() override { fs::remove_all(fDir); }

  void Put(const std::string& bytes) {
    std::ofstream(fFile, std::ios::binary) << bytes;
  }
  std::string Bytes() const {
    std::ifstream in(fFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string Read(const std::string& section, const std::string& key, const std::string& def = "#def#",
                   DWORD size = 1024) {
    std::string value = "garbage";
    DWORD n = GetPrivateProfileStringA(section, key, def, value, size, fFile);
    EXPECT_LE(n, value.size() + 1);
    return value;
  }

  fs::path fDir;
  std::string fFile;
};

// Windows-1252 bytes with CR LF, as the original program and its users wrote them.
const std::string kFixture =
    "; Einstellungen\r\n"
    "[Window]\r\n"
    "MainTop=10\r\n"
    "  mainleft =  20  \r\n"
    "Quoted=\"  a b  \"\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Gr\xF6\xDF" "e=5\r\n"
    "\r\n"
    "[Options]\r\n"
    "WorkDir=C:\\Daten\\M\xFCller\r\n"
    "MainTop=99\r\n"
    "[ window ]\r\n"
    "MainTop=77\r\n";

TEST_F(WinProfile, ReadsLikeWin32) {
  Put(kFixture);
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* want;
  } cases[] = {
      {"Window", "MainTop", "", "10"},
      {"WINDOW", "MAINLEFT", "", "20"},              // names without case or blanks
      {" window ", " MainLeft", "", "20"},
      {"Window", "Quoted", "", "  a b  "},          // one pair of quotes removed
      {"Window", "Empty", "dflt", ""},              // present but empty: no default
      {"Window", "NoEquals", "dflt", "dflt"},       // a line without '=' is no value
      {"Window", "GR\xC3\x96\xC3\x9F" "E", "", "5"},  // "GRÖßE": Windows-1252 letters fold too
      {"Window", "Missing", "dflt  ", "dflt"},      // trailing blanks of the default dropped
      {"Missing", "MainTop", "dflt", "dflt"},
      {"Options", "WorkDir", "", "C:\\Daten\\M\xC3\xBCller"},  // UTF-8 inside
      {"Options", "MainTop", "", "99"},             // keys belong to their section
      {"Options", "", "dflt", "dflt"},
      {"", "MainTop", "dflt", "dflt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key, c.def), c.want) << c.section << "/" << c.key;

  std::string value;
  EXPECT_EQ(GetPrivateProfileStringA("Window", "MainTop", "", value, 1024, (fDir / "none.ini").string()), 0u);
  EXPECT_EQ(GetPrivateProfileStringA("Window", "MainTop", "x", value, 1024, (fDir / "none.ini").string()), 1u);
  EXPECT_EQ(value, "x");
}

TEST_F(WinProfile, CutsToBufferSizeMinusOneCharacters) {
  Put("[S]\r\nLong=" + std::string(2000, 'x') + "\r\nUml=\xE4\xF6\xFC\r\n");
  std::string value;
  EXPECT_EQ(GetPrivateProfileStringA("S", "Long", "", value, 1024, fFile), 1023u);
  EXPECT_EQ(value, std::string(1023, 'x'));
  EXPECT_EQ(GetPrivateProfileStringA("S", "Uml", "", value, 3, fFile), 2u);  // characters, not bytes
  EXPECT_EQ(value, "\xC3\xA4\xC3\xB6");
  EXPECT_EQ(GetPrivateProfileStringA("S", "Missing", "abcdef", value, 4, fFile), 3u);
  EXPECT_EQ(value, "abc");
  EXPECT_EQ(GetPrivateProfileStringA("S", "Long", "", value, 0, fFile), 0u);
  EXPECT_EQ(value, "");
}

TEST_F(WinProfile, ReadsIntegersLikeWin32) {
  Put("[S]\r\nA=42\r\nB= -5\r\nC=0x1F\r\nD=12abc\r\nE=abc\r\nF=\r\nG=+7\r\n");
  struct Case {
    const char* key;
    int want;
  } cases[] = {{"A", 42}, {"B", -5}, {"C", 31}, {"D", 12}, {"E", 0}, {"F", 8}, {"G", 7}, {"Missing", 8}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("S", c.key, 8, fFile)), c.want) << c.key;
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("S", "A", 8, (fDir / "none.ini").string())), 8);
}

TEST_F(WinProfile, WriteChangesOnlyItsOwnLine) {
  // LF-only lines, a comment, blank lines and no line end at the very end
  // must all survive byte for byte.
  const std::string before =
      "[A]\n"
      "x = 1 ; kept\r\n"
      "; Kommentar\n"
      "y=2\r\n"
      "\r\n"
      "[B]\r\n"
      "z=3";
  Put(before);

  ASSERT_TRUE(WritePrivateProfileStringA("a", "Y", "neu", fFile));  // replaced in place, stored spelling kept
  std::string want = "[A]\nx = 1 ; kept\r\n; Kommentar\ny=neu\r\n\r\n[B]\r\nz=3";
  EXPECT_EQ(Bytes(), want);

  ASSERT_TRUE(WritePrivateProfileStringA("A", "w", "4", fFile));  // after the section's last entry
  want = "[A]\nx = 1 ; kept\r\n; Kommentar\ny=neu\r\nw=4\r\n\r\n[B]\r\nz=3";
  EXPECT_EQ(Bytes(), want);

  ASSERT_TRUE(WritePrivateProfileStringA("B", "v", "5", fFile));  // last line gets its line end
  want = "[A]\nx = 1 ; kept\r\n; Kommentar\ny=neu\r\nw=4\r\n\r\n[B]\r\nz=3\r\nv=5\r\n";
  EXPECT_EQ(Bytes(), want);

  ASSERT_TRUE(WritePrivateProfileStringA("Neu", "k", "M\xC3\xBCller", fFile));  // new section at the end
  want += "[Neu]\r\nk=M\xFCller\r\n";                                         // Windows-1252 on disk
  EXPECT_EQ(Bytes(), want);
  EXPECT_EQ(Read("NEU", "K"), "M\xC3\xBCller");
  EXPECT_EQ(Read("A", "x"), "1 ; kept");
}

TEST_F(WinProfile, WriteCreatesTheFileAndRefusesWhatWouldBreakIt) {
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", fFile));
  EXPECT_EQ(Bytes(), "[S]\r\nk=v\r\n");
  ASSERT_TRUE(WritePrivateProfileStringA("S", "e", "", fFile));
  EXPECT_EQ(Read("S", "e"), "");

  const std::string before = Bytes();
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "a\r\n[Boese]\r\nx=1", fFile));
  EXPECT_FALSE(WritePrivateProfileStringA("S", "a=b", "v", fFile));
  EXPECT_FALSE(WritePrivateProfileStringA("S", ";k", "v", fFile));
  EXPECT_FALSE(WritePrivateProfileStringA("S]x", "k", "v", fFile));
  EXPECT_FALSE(WritePrivateProfileStringA("", "k", "v", fFile));
  EXPECT_FALSE(WritePrivateProfileStringA("S", " ", "v", fFile));
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", (fDir / "fehlt" / "x.ini").string()));
}

TEST_F(WinProfile, WriteReplacesTheFileAndNeverWritesThroughALink) {
  // A link in the profile's place: the write makes a file there and leaves
  // the link's target alone; a planted temporary-looking name is not used.
  const fs::path opfer = fDir / "opfer.txt";
  std::ofstream(opfer, std::ios::binary) << "unberuehrt";
  fs::create_symlink(opfer, fFile);
  fs::create_symlink(opfer, fDir / ".test.ini.tmp");
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", fFile));
  EXPECT_FALSE(fs::is_symlink(fFile));
  EXPECT_EQ(Bytes(), "unberuehrt\r\n[S]\r\nk=v\r\n") << "read through the link, written beside it";
  std::ifstream in(opfer, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "unberuehrt");

  // The mode of an existing file stays; no temporary file is left behind.
  fs::permissions(fFile, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "w", fFile));
  EXPECT_EQ(fs::status(fFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  for (const auto& e : fs::directory_iterator(fDir))
    EXPECT_EQ(e.path().filename().string().rfind(".test.ini.", 0) == 0 && !fs::is_symlink(e.symlink_status()), false)
        << e.path();
}

TEST_F(WinProfile, WriteOfTheValueTheFileHoldsLeavesTheFile) {
  Put(kFixture);
  struct stat vorher {}, nachher {};
  ASSERT_EQ(::stat(fFile.c_str(), &vorher), 0);
  ASSERT_TRUE(WritePrivateProfileStringA("Options", "MainTop", "99", fFile));
  ASSERT_TRUE(WritePrivateProfileStringA("window", "MAINTOP", "10", fFile));
  ASSERT_EQ(::stat(fFile.c_str(), &nachher), 0);
  EXPECT_EQ(nachher.st_ino, vorher.st_ino) << "not replaced";
  EXPECT_EQ(Bytes(), kFixture);
  // Another value is written through the replace.
  ASSERT_TRUE(WritePrivateProfileStringA("Options", "MainTop", "98", fFile));
  ASSERT_EQ(::stat(fFile.c_str(), &nachher), 0);
  EXPECT_NE(nachher.st_ino, vorher.st_ino);
  EXPECT_EQ(Read("Options", "MainTop"), "98");
}

TEST_F(WinProfile, SectionListLikeWin32) {
  Put(kFixture);
  std::string list;
  static const char kWindow[] = "MainTop=10\0mainleft=20\0Quoted=\"  a b  \"\0Empty=\0NoEquals\0Gr\xC3\xB6\xC3\x9F" "e=5\0";
  const std::string window(kWindow, sizeof kWindow);  // with the final NUL
  // The answer counts stored characters: "ö" and "ß" are one each.
  EXPECT_EQ(GetPrivateProfileSectionA("window", list, 32000, fFile), window.size() - 1 - 2);
  EXPECT_EQ(list, window);

  // Too small: cut to size - 2 characters and two NULs.
  EXPECT_EQ(GetPrivateProfileSectionA("Window", list, 8, fFile), 6u);
  EXPECT_EQ(list, std::string("MainTo\0\0", 8));

  EXPECT_EQ(GetPrivateProfileSectionA("Missing", list, 32000, fFile), 0u);
  EXPECT_EQ(list, std::string(2, '\0'));
  EXPECT_EQ(GetPrivateProfileSectionA("Window", list, 32000, (fDir / "none.ini").string()), 0u);
}

}  // namespace

// A burst keeps the writes in memory, where this process reads them, and
// writes each changed file once, whole, when the last burst ends.
TEST_F(WinProfile, BurstWritesEachFileOnceWhenItEnds) {
  Put("; kept\r\n[A]\r\nx=1\r\n");
  const std::string zweite = (fDir / "zweite.ini").string();
  {
    TProfilBuendel aussen;
    ASSERT_TRUE(WritePrivateProfileStringA("A", "x", "2", fFile));
    {
      TProfilBuendel innen;
      ASSERT_TRUE(WritePrivateProfileStringA("B", "y", "3", fFile));
      ASSERT_TRUE(WritePrivateProfileStringA("C", "z", "4", zweite));
    }
    // Still in the outer burst: the files are as they were, the reads see the change.
    EXPECT_EQ(Bytes(), "; kept\r\n[A]\r\nx=1\r\n");
    EXPECT_FALSE(fs::exists(zweite));
    EXPECT_EQ(Read("a", "X"), "2");
    std::string abschnitt;
    GetPrivateProfileSectionA("B", abschnitt, 100, fFile);
    EXPECT_EQ(abschnitt, std::string("y=3\0\0", 5));
    // Written on demand, the burst goes on.
    ASSERT_TRUE(ProfilBuendelSchreiben());
    EXPECT_EQ(Bytes(), "; kept\r\n[A]\r\nx=2\r\n[B]\r\ny=3\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("A", "x", "5", fFile));
    EXPECT_EQ(Read("A", "x"), "5");
  }
  EXPECT_EQ(Bytes(), "; kept\r\n[A]\r\nx=5\r\n[B]\r\ny=3\r\n");
  std::ifstream in(zweite, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "[C]\r\nz=4\r\n");
  // A burst that changes nothing leaves the file alone; outside a burst
  // every write reaches the file at once.
  const auto vorher = fs::last_write_time(fFile);
  fs::last_write_time(fFile, vorher - std::chrono::hours(1));
  {
    TProfilBuendel nichts;
    ASSERT_TRUE(WritePrivateProfileStringA("A", "x", "5", fFile));
  }
  EXPECT_EQ(fs::last_write_time(fFile), vorher - std::chrono::hours(1));
  ASSERT_TRUE(WritePrivateProfileStringA("A", "x", "6", fFile));
  EXPECT_EQ(Read("A", "x"), "6");
  EXPECT_EQ(Bytes(), "; kept\r\n[A]\r\nx=6\r\n[B]\r\ny=3\r\n");
}
