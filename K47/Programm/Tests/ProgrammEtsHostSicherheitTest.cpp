// The program's writes under etshost, tried as an attacker would steer
// them: its logs are never written through a link planted under their
// names, everything it writes lies in the per-user folder, and a per-user
// folder that is not the user's own is refused before anything is written.
// And the export and import of a device from etshost's command line, where
// etshost copies the exported file into the ETS work folder as ETS does.
#include <BefehlLauf.h>
#include <Gruppen.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class TEtsHostSicherheit : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/k47sicherheitXXXXXX";
    Ordner = mkdtemp(vorlage);
    Projekt = Ordner / "projekt.ets";
    Etshost("create " + Projekt.string());
    Etshost("add-device " + Projekt.string() + " 1.1.5 --type 18 --buttons 4");
    Home = Ordner / "home";
    Opfer = Ordner / "opfer.txt";
    std::ofstream(Opfer) << "unberuehrt\n";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Ordner, ec);
  }

  static std::string Lies(const fs::path& datei) {
    std::ifstream in(datei, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs etshost in the test's folder with the program; answers its output.
  std::string Etshost(const std::string& argumente, const std::string& umgebung = "", int* rc = nullptr) {
    const std::string befehl = "cd " + Ordner.string() + " && env " + umgebung +
                               " QT_QPA_PLATFORM=offscreen K47_PROTOKOLL=1 timeout 120 " + ETSHOST_BIN + " " +
                               argumente + " --plugin " + K47_BIN;
    const TestKit::TLauf l = TestKit::Lauf(befehl);
    if (rc) *rc = l.Rc;
    return l.Text;
  }
  std::string MitHome(const std::string& argumente, int* rc = nullptr) {
    return Etshost(argumente, "K47_HOME=" + Home.string(), rc);
  }

  fs::path Ordner, Projekt, Home, Opfer;
};

// Links planted under the names of both logs: the target system's log in
// the ETS work folder and the debug log (switched on in the program's INI).
// The victim file stays as it was; the debug log goes to the per-user
// folder, not into the current folder; a link in its place there is not
// followed either.
TEST_F(TEtsHostSicherheit, LogsNeverFollowAPlantedLink) {
  const fs::path arbeit = Ordner / "projekt-ets";
  fs::create_directories(arbeit);
  fs::create_symlink(Opfer, arbeit / "Zielsystem.log");
  fs::create_symlink(Opfer, Ordner / "K47.log");
  fs::create_directories(Home);
  std::ofstream(Home / "K47.ini") << "[Debug]\nPriority=0\nLogStart=1\nLogFreigabe=-1\nLogTime=1\n";
  int rc = -1;
  std::ofstream(Ordner / "skript.txt") << "create-device 1\ndownload 1 2\nwait-end 60\n";
  const std::string aus = MitHome("run " + Projekt.string() + " " + (Ordner / "skript.txt").string(), &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_NE(aus.find("K47: download result=0"), std::string::npos) << aus;
  EXPECT_EQ(Lies(Opfer), "unberuehrt\n") << aus;
  EXPECT_TRUE(fs::is_symlink(arbeit / "Zielsystem.log"));
  EXPECT_TRUE(fs::is_symlink(Ordner / "K47.log"));
  EXPECT_NE(aus.find("A link or another kind of file stands in its place; the log is switched off."),
            std::string::npos)
      << aus;
  // The debug log lies in the per-user folder.
  ASSERT_TRUE(fs::is_regular_file(Home / "K47.log")) << aus;
  EXPECT_NE(Lies(Home / "K47.log").find("TFormMainKern::OnCdiDoDownload2"), std::string::npos);

  // A link in its place in the per-user folder is not followed either.
  // (No device answers on the bus: the download fails, and so does the
  // command.)
  fs::remove(Home / "K47.log");
  fs::create_symlink(Opfer, Home / "K47.log");
  const std::string zwei = MitHome("call " + Projekt.string() + " download 1 2", &rc);
  EXPECT_EQ(rc, 1) << zwei;
  EXPECT_NE(zwei.find("etshost: the plug-in answered failure to download (result=0)"), std::string::npos) << zwei;
  EXPECT_EQ(Lies(Opfer), "unberuehrt\n") << zwei;
  EXPECT_NE(zwei.find("LogFkt: cannot open " + (Home / "K47.log").string()), std::string::npos) << zwei;
}

// The per-user folder: a new one is made readable by the user alone; one
// that other users may write into, one of another user and none at all
// (no K47_HOME, XDG_DATA_HOME or HOME; there is no shared fallback in the
// temporary folder) are refused with a clear message before the program
// writes anything.
TEST_F(TEtsHostSicherheit, PerUserFolderMustBeTheUsersOwn) {
  int rc = -1;
  std::string aus = MitHome("call " + Projekt.string() + " create-device 1", &rc);
  EXPECT_EQ(rc, 0) << aus;
  struct stat st {};
  ASSERT_EQ(::stat(Home.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const fs::path offen = Ordner / "offen";
  fs::create_directories(offen);
  fs::permissions(offen, fs::perms::all);
  struct TFall {
    std::string Umgebung;
    std::string Meldung;
  };
  std::vector<TFall> faelle = {
      {"K47_HOME=" + offen.string(),
       "K47: the folder " + offen.string() + " can be written by other users; the program does not write there"},
      {"-u K47_HOME -u XDG_DATA_HOME -u HOME",
       "K47: no folder for the program's files: none of K47_HOME, XDG_DATA_HOME and HOME is set"},
  };
  const fs::path fremd = Ordner / "fremd";
  if (::geteuid() == 0) {
    fs::create_directories(fremd);
    ASSERT_EQ(::chown(fremd.c_str(), 65534, 65534), 0);
    faelle.push_back({"K47_HOME=" + fremd.string(), "K47: the folder " + fremd.string() +
                                                        " belongs to another user (user id 65534); the program "
                                                        "does not write there"});
  }
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Umgebung);
    aus = Etshost("call " + Projekt.string() + " create-device 1", f.Umgebung, &rc);
    EXPECT_EQ(rc, 4) << aus;
    EXPECT_NE(aus.find(f.Meldung), std::string::npos) << aus;
    EXPECT_NE(aus.find("the plug-in ended before it connected (exit code 1)"), std::string::npos) << aus;
  }
  EXPECT_TRUE(fs::is_empty(offen));
  if (::geteuid() == 0) {
    EXPECT_TRUE(fs::is_empty(fremd));
  }
}

// A per-user folder that the members of its group may write into is
// refused like one other users may write into, unless the group is the
// user's private group (the user's primary group, named as the user, with
// no other member, the primary group of no other account).
TEST_F(TEtsHostSicherheit, GroupWritablePerUserFolderOnlyOfTheUsersOwnGroup) {
  const fs::path gruppe = Ordner / "gruppe";
  fs::create_directories(gruppe);
  ASSERT_EQ(::chmod(gruppe.c_str(), 0770), 0);
  int rc = -1;
  const auto verweigert = [&](gid_t gid) {
    SCOPED_TRACE("group id " + std::to_string(gid));
    const std::string aus =
        Etshost("call " + Projekt.string() + " create-device 1", "K47_HOME=" + gruppe.string(), &rc);
    EXPECT_EQ(rc, 4) << aus;
    EXPECT_NE(aus.find("K47: the folder " + gruppe.string() + " can be written by the members of its group (group id " +
                       std::to_string(gid) + "); the program does not write there (chmod g-w " + gruppe.string() +
                       ")"),
              std::string::npos)
        << aus;
    EXPECT_TRUE(fs::is_empty(gruppe));
  };
  // A group that is not the user's, where the user has one.
  if (const std::optional<gid_t> fremd = TestKit::FremdeGruppe()) {
    ASSERT_EQ(::chown(gruppe.c_str(), static_cast<uid_t>(-1), *fremd), 0);
    verweigert(*fremd);
  }
  // The user's own primary group: the program writes there when it is
  // private to the user (root's group is private where no other account
  // has it as its own), and refuses it like any other group when not.
  const gid_t primaer = TestKit::PrimaereGruppe();
  ASSERT_EQ(::chown(gruppe.c_str(), static_cast<uid_t>(-1), primaer), 0);
  if (!TestKit::PrimaereGruppeIstPrivat()) {
    verweigert(primaer);
    return;
  }
  const std::string aus = Etshost("call " + Projekt.string() + " create-device 1", "K47_HOME=" + gruppe.string(), &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_NE(aus.find("create-device: result=1"), std::string::npos) << aus;
}

// Export, then import of the same device from the command line: etshost
// copies the exported file into the ETS work folder (as ETS unpacks it
// there), where the program's import finds it, takes it and removes it.
TEST_F(TEtsHostSicherheit, ExportThenImportFromTheCommandLine) {
  int rc = -1;
  const std::string neu = MitHome("call " + Projekt.string() + " create-device 1", &rc);
  ASSERT_EQ(rc, 0) << neu;
  const std::string exp = MitHome("export " + Projekt.string() + " 1", &rc);
  EXPECT_EQ(rc, 0) << exp;
  EXPECT_NE(exp.find("export: result=1"), std::string::npos) << exp;
  const fs::path kopie = Ordner / "projekt-ets" / "1.qkp";
  EXPECT_NE(exp.find("export file copied into the ETS work folder: " + kopie.string()), std::string::npos) << exp;
  ASSERT_TRUE(fs::is_regular_file(kopie)) << exp;
  EXPECT_NE(Lies(kopie).find("\"Tastsensor K472\",114,"), std::string::npos);

  const std::string imp = MitHome("import " + Projekt.string() + " 1", &rc);
  EXPECT_EQ(rc, 0) << imp;
  EXPECT_NE(imp.find("import: result=1"), std::string::npos) << imp;
  EXPECT_FALSE(fs::exists(kopie)) << imp;
}

}  // namespace
