// DateiErsetzen, the safe replacement of a file's content, watched at the
// system calls: this test program puts its own umask() and fsync() in front
// of the C library's (an executable's definition comes first), so it sees
// whether the process's umask is touched and whether the folder is flushed
// after the rename.
#include <DateiErsetzen.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int UmaskAufrufe = 0;
int OrdnerGesichert = 0;
int DateienGesichert = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) mode_t umask(mode_t maske) {
  ++UmaskAufrufe;
  static auto echt = reinterpret_cast<mode_t (*)(mode_t)>(dlsym(RTLD_NEXT, "umask"));
  return echt(maske);
}

extern "C" __attribute__((visibility("default"))) int fsync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) ++(S_ISDIR(st.st_mode) ? OrdnerGesichert : DateienGesichert);
  static auto echt = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return echt(fd);
}

namespace {

namespace fs = std::filesystem;

class DateiErsetzenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/k47ersetzenXXXXXX";
    Ordner = ::mkdtemp(vorlage);
  }
  void TearDown() override { fs::remove_all(Ordner); }
  static std::string Lies(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static mode_t Modus(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  fs::path Ordner;
};

// A new file gets the mode of a newly made file (here umask 027: 0640), an
// existing one keeps its own; the umask is never set, and the folder is
// flushed after each rename. No temporary file stays.
TEST_F(DateiErsetzenTest, ModusOhneUmaskUndOrdnerGesichert) {
  const mode_t vorher = ::umask(027);
  UmaskAufrufe = 0;
  OrdnerGesichert = 0;
  const fs::path neu = Ordner / "neu.txt";
  ASSERT_TRUE(DateiErsetzen(neu.string(), "eins"));
  EXPECT_EQ(Lies(neu), "eins");
  EXPECT_EQ(Modus(neu), 0640u);
  ::chmod(neu.c_str(), 0604);
  ASSERT_TRUE(DateiErsetzen(neu.string(), "zwei"));
  EXPECT_EQ(Lies(neu), "zwei");
  EXPECT_EQ(Modus(neu), 0604u);
  EXPECT_EQ(UmaskAufrufe, 0);
  EXPECT_EQ(OrdnerGesichert, 2);
  int dateien = 0;
  for (auto& e : fs::directory_iterator(Ordner)) dateien += e.path().filename() == "neu.txt" ? 1 : 100;
  EXPECT_EQ(dateien, 1);
  ::umask(vorher);
}

// Without lasting on the disk the replace is as whole and keeps the mode,
// but flushes neither the file nor the folder.
TEST_F(DateiErsetzenTest, OhneDauerWirdNichtsGesichert) {
  const fs::path datei = Ordner / "zustand.txt";
  ASSERT_TRUE(DateiErsetzen(datei.string(), "eins"));
  ::chmod(datei.c_str(), 0604);
  OrdnerGesichert = 0;
  DateienGesichert = 0;
  ASSERT_TRUE(DateiErsetzen(datei.string(), "zwei", false));
  EXPECT_EQ(Lies(datei), "zwei");
  EXPECT_EQ(Modus(datei), 0604u);
  EXPECT_EQ(OrdnerGesichert, 0);
  EXPECT_EQ(DateienGesichert, 0);
  int dateien = 0;
  for (auto& e : fs::directory_iterator(Ordner)) dateien += e.path().filename() == "zustand.txt" ? 1 : 100;
  EXPECT_EQ(dateien, 1);
}

// A target that cannot be replaced (a folder of that name) is left as it
// was, without a temporary file.
TEST_F(DateiErsetzenTest, FehlschlagLaesstAllesWieEsWar) {
  fs::create_directories(Ordner / "ordner" / "inhalt");
  EXPECT_FALSE(DateiErsetzen((Ordner / "ordner").string(), "x"));
  EXPECT_TRUE(fs::is_directory(Ordner / "ordner" / "inhalt"));
  int eintraege = 0;
  for (auto& e : fs::directory_iterator(Ordner)) (void)e, ++eintraege;
  EXPECT_EQ(eintraege, 1);
  EXPECT_FALSE(DateiErsetzen((Ordner / "fehlt" / "x").string(), "x"));
}

}  // namespace
