// DateiErsetzen, the safe replacement of a file's content, watched at the
// system calls: this test program puts its own umask() and fsync() in front
// of the C library's (an executable's definition comes first), so it sees
// whether the process's umask is touched and whether the folder is flushed
// after the rename.
#include <DateiErsetzen.h>
#include <Gruppen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A writer killed on the way leaves its temporary file beside the target;
// the next replace of that file removes it. Only the temporary names of
// that file go, only regular files of the user: a link (and what it names),
// a folder, a file of another user, names that only look alike and the
// temporary file of a writer still at work (it holds its lock) stay.
TEST_F(DateiErsetzenTest, ResteEinesAbgebrochenenSchreibersGehenMitDemNaechsten) {
  const fs::path ziel = Ordner / "X1_G2.epf";
  ASSERT_TRUE(DateiErsetzen(ziel.string(), "alt"));
  const fs::path opfer = Ordner / "opfer";
  std::ofstream(opfer) << "unberuehrt";
  const std::set<std::string> reste = {".X1_G2.epf.AbC123", ".X1_G2.epf.zzzzzz", ".X1_G2.epf.000000"};
  std::set<std::string> bleiben = {"X1_G2.epf",          "opfer",
                                   ".X1_G2.epf.AbC12",   ".X1_G2.epf.AbC1234",
                                   ".X1_G2.epf.AbC-23",  ".X1_G2.epfx.AbC123",
                                   "X1_G2.epf.AbC123",   ".anders.epf.AbC123",
                                   ".X1_G2.epf.Link01",  ".X1_G2.epf.Ordn01",
                                   ".X1_G2.epf.Held01"};
  for (const auto& n : reste) std::ofstream(Ordner / n) << "halb";
  for (const auto& n : bleiben)
    if (!fs::exists(Ordner / n) && n.find("Link") == std::string::npos && n.find("Ordn") == std::string::npos)
      std::ofstream(Ordner / n) << "fremd";
  fs::create_symlink(opfer, Ordner / ".X1_G2.epf.Link01");
  fs::create_directory(Ordner / ".X1_G2.epf.Ordn01");
  // A writer at work holds its temporary file locked.
  const int gehalten = ::open((Ordner / ".X1_G2.epf.Held01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(gehalten, 0);
  ASSERT_EQ(::flock(gehalten, LOCK_EX), 0);
  if (::geteuid() == 0) {
    std::ofstream(Ordner / ".X1_G2.epf.Frmd01") << "fremd";
    ASSERT_EQ(::chown((Ordner / ".X1_G2.epf.Frmd01").c_str(), 65534, 65534), 0);
    bleiben.insert(".X1_G2.epf.Frmd01");
  }

  ASSERT_TRUE(DateiErsetzen(ziel.string(), "neu"));
  ::close(gehalten);
  EXPECT_EQ(Lies(ziel), "neu");
  EXPECT_EQ(Lies(opfer), "unberuehrt");
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(Ordner)) namen.insert(e.path().filename().string());
  EXPECT_EQ(namen, bleiben);
  // Another file's replace leaves the leftovers of this one alone.
  std::ofstream(Ordner / ".X1_G2.epf.AbC123") << "halb";
  ASSERT_TRUE(DateiErsetzen((Ordner / "anders.epf").string(), "x"));
  EXPECT_TRUE(fs::exists(Ordner / ".X1_G2.epf.AbC123"));
}

// The per-user folder: writable by its group only when that group is the
// user's private group (the user's primary group, named as the user, with
// no other member); any other group that may write is refused like other
// users who may write.
TEST_F(DateiErsetzenTest, GruppenSchreibbarNurMitEigenerGruppe) {
  const fs::path ordner = Ordner / "k47";
  ASSERT_EQ(EigenenOrdnerBereiten(ordner.string()), "");
  const auto verweigert = [&](gid_t gid) {
    return "the folder " + ordner.string() + " can be written by the members of its group (group id " +
           std::to_string(gid) + "); the program does not write there (chmod g-w " + ordner.string() + ")";
  };
  ::chmod(ordner.c_str(), 0770);
  // A group that is not the user's, where the user has one: refused while
  // it may write, accepted once it may not.
  if (const std::optional<gid_t> fremd = TestKit::FremdeGruppe()) {
    ASSERT_EQ(::chown(ordner.c_str(), static_cast<uid_t>(-1), *fremd), 0);
    EXPECT_EQ(EigenenOrdnerBereiten(ordner.string()), verweigert(*fremd));
    ::chmod(ordner.c_str(), 0750);
    EXPECT_EQ(EigenenOrdnerBereiten(ordner.string()), "");
    ::chmod(ordner.c_str(), 0770);
  }
  // The user's own primary group: accepted when it is private to the user,
  // refused like any other group when it is not.
  const gid_t primaer = TestKit::PrimaereGruppe();
  ASSERT_EQ(::chown(ordner.c_str(), static_cast<uid_t>(-1), primaer), 0);
  EXPECT_EQ(EigenenOrdnerBereiten(ordner.string()), TestKit::PrimaereGruppeIstPrivat() ? "" : verweigert(primaer));
}

}  // namespace
