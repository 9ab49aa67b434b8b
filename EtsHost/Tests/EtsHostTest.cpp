// Drives the real etshost program with the test plug-in.
#include <BefehlLauf.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {
using TErgebnis = TestKit::TLauf;
using TestKit::Lauf;

std::string Lies(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

class EtsHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/etshost-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    Ordner = muster;
    Projekt = (Ordner / "p.etsprj").string();
  }
  void TearDown() override { std::filesystem::remove_all(Ordner); }
  TErgebnis Host(const std::string& args, const std::string& env = "") {
    return Lauf(env + " " + std::string(ETSHOST_BIN) + " " + args);
  }
  TErgebnis Plugin(const std::string& args, const std::string& env = "") {
    return Host(args + " --plugin " + TESTPLUGIN_BIN, env);
  }
  void Vorbereiten() {
    ASSERT_EQ(Host("create " + Projekt).Rc, 0);
    ASSERT_EQ(Host("add-device " + Projekt + " 1.1.5 --type 18 --buttons 4").Rc, 0);
    ASSERT_EQ(Host("add-group " + Projekt + " 1/0/1 Licht").Rc, 0);
  }
  std::filesystem::path Ordner;
  std::string Projekt;
};

TEST_F(EtsHostTest, ProjectCommandsAndErrors) {
  Vorbereiten();
  EXPECT_EQ(Host("add-group " + Projekt + " 2/17").Rc, 0);
  auto g = Host("groups " + Projekt);
  EXPECT_TRUE(Enthaelt(g.Text, "group 1/0/1")) << g.Text;
  EXPECT_TRUE(Enthaelt(g.Text, "group 2/0/17")) << g.Text;
  EXPECT_TRUE(Enthaelt(Host("devices " + Projekt).Text, "device 1  1.1.5  type 18"));
  EXPECT_EQ(Host("set-levels " + Projekt + " 2").Rc, 0);
  EXPECT_TRUE(Enthaelt(Host("groups " + Projekt).Text, "group 2/17"));
  struct Fall {
    std::string args;
    int rc;
  } faelle[] = {
      {"", 2},
      {"devices", 2},
      {"frobnicate " + Projekt, 2},
      {"add-group " + Projekt + " 16/0/0", 2},
      {"add-group " + Projekt + " 0/0/0", 2},
      {"add-group " + Projekt + " 0/0", 2},
      {"add-device " + Projekt + " 1.1 --type 18 --buttons 4", 2},
      {"add-device " + Projekt + " 1.1.5 --type 18 --buttons 4", 3},
      {"devices " + (Ordner / "missing.etsprj").string(), 3},
      {"create " + Projekt, 3},
      {"link " + Projekt + " 99 1/0/1", 1},
  };
  for (const auto& f : faelle) {
    auto e = Host(f.args);
    EXPECT_EQ(e.Rc, f.rc) << f.args << "\n" << e.Text;
    if (f.rc) {
      EXPECT_TRUE(Enthaelt(e.Text, "etshost")) << e.Text;
    }
  }
  // Refused group addresses were not added.
  EXPECT_FALSE(Enthaelt(Host("groups " + Projekt).Text, "group 0/0")) << Host("groups " + Projekt).Text;
  EXPECT_EQ(Host("--help").Rc, 0);
  // Script errors: an unknown callback is refused before the plug-in starts;
  // a bad argument ends the running plug-in in order.
  auto unbekannt = Plugin("call " + Projekt + " frobnicate 1");
  EXPECT_EQ(unbekannt.Rc, 2);
  EXPECT_FALSE(Enthaelt(unbekannt.Text, "plugin started")) << unbekannt.Text;
  auto falsch = Plugin("call " + Projekt + " link 1 0 9/7/9");
  EXPECT_EQ(falsch.Rc, 2);
  EXPECT_TRUE(Enthaelt(falsch.Text, "no group address 9/7/9")) << falsch.Text;
  EXPECT_TRUE(Enthaelt(falsch.Text, "plugin ends")) << falsch.Text;
}

TEST_F(EtsHostTest, WeakSpotsAnswerWithClearErrors) {
  Vorbereiten();
  // An existing group address is refused and keeps its name.
  auto doppelt = Host("add-group " + Projekt + " 1/0/1 Anders");
  EXPECT_EQ(doppelt.Rc, 1) << doppelt.Text;
  EXPECT_TRUE(Enthaelt(doppelt.Text, "exists already")) << doppelt.Text;
  EXPECT_TRUE(Enthaelt(Host("groups " + Projekt).Text, "Licht"));
  EXPECT_FALSE(Enthaelt(Host("groups " + Projekt).Text, "Anders"));
  // Objects and parameters of a device that does not exist.
  for (const char* befehl : {"objects ", "params "}) {
    auto e = Host(befehl + Projekt + " 99");
    EXPECT_EQ(e.Rc, 2) << befehl << e.Text;
    EXPECT_TRUE(Enthaelt(e.Text, "no such device 99")) << e.Text;
  }
  // A session whose plug-in cannot start leaves no new device state file.
  const auto zustand = Ordner / "neu.k472";
  auto start = Host("call " + Projekt + " download 1 --plugin " + (Ordner / "fehlt").string() + " --device " +
                    zustand.string());
  EXPECT_EQ(start.Rc, 4) << start.Text;
  EXPECT_FALSE(std::filesystem::exists(zustand));

  // The same project reached through a linked folder is not foreign.
  const auto verweis = Ordner.parent_path() / (Ordner.filename().string() + "-verweis");
  std::filesystem::create_directory_symlink(Ordner, verweis);
  auto ueberLink = Host("devices " + (verweis / "p.etsprj").string());
  std::filesystem::remove(verweis);
  EXPECT_EQ(ueberLink.Rc, 0) << ueberLink.Text;

  // Damaged or foreign rows of the project file.
  auto sql = [&](const std::string& anweisung) {
    return Lauf("sqlite3 " + Projekt + " \"" + anweisung + "\"").Rc;
  };
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  ASSERT_EQ(sql("UPDATE device SET address = 999999 WHERE id = 1"), 0);
  auto adresse = Host("devices " + Projekt);
  EXPECT_EQ(adresse.Rc, 3) << adresse.Text;
  EXPECT_TRUE(Enthaelt(adresse.Text, "is damaged: device 1 has the physical address 1.1.999999")) << adresse.Text;
  EXPECT_FALSE(Enthaelt(adresse.Text, "device 1  1.1.999999")) << adresse.Text;
  ASSERT_EQ(sql("UPDATE device SET address = 5 WHERE id = 1"), 0);
  // So is a group number beyond its bits, which must not be cut to 16 bits
  // (1/0/99999 would read as 1/6/159).
  ASSERT_EQ(sql("UPDATE subgroup SET number = 99999"), 0);
  auto gruppe = Host("groups " + Projekt);
  EXPECT_EQ(gruppe.Rc, 3) << gruppe.Text;
  EXPECT_TRUE(Enthaelt(gruppe.Text, "is damaged: it has the group address 1/0/99999 (main 0..15, middle 0..7, "
                                    "sub 0..255)"))
      << gruppe.Text;
  EXPECT_FALSE(Enthaelt(gruppe.Text, "1/6/159")) << gruppe.Text;
  ASSERT_EQ(sql("UPDATE subgroup SET number = 1"), 0);

  // Folders named by the file: outside the project's folder they are refused
  // before anything is written there.
  const auto fremd = Ordner.parent_path() / (Ordner.filename().string() + "-fremd");
  ASSERT_EQ(sql("UPDATE ets_info SET work_dir = '" + fremd.string() + "/', lib_dir = '" + fremd.string() + "/'"), 0);
  auto ausserhalb = Plugin("call " + Projekt + " edit-parameters 1");
  EXPECT_EQ(ausserhalb.Rc, 3) << ausserhalb.Text;
  EXPECT_TRUE(Enthaelt(ausserhalb.Text, "which is not beside the project file")) << ausserhalb.Text;
  EXPECT_FALSE(std::filesystem::exists(fremd));
  ASSERT_EQ(sql("DELETE FROM ets_info"), 0);
  auto ohne = Host("groups " + Projekt);
  EXPECT_EQ(ohne.Rc, 3) << ohne.Text;
  EXPECT_TRUE(Enthaelt(ohne.Text, "is damaged: its ETS information (ets_info) is missing")) << ohne.Text;
}

// A damaged device row (an address stored as a text or beyond its bits, an
// application, line or area the project does not hold) reads alike through
// every command: 'devices' lists it as damaged beside the sound device and
// fails; each command that names it, its object or its links refuses it
// with the reason and fails, the short forms of the callbacks before the
// plug-in starts; a session whose plug-in reads it fails too, and one that
// names it in a link refuses it before ETS changes the link. The project
// stays as it was.
TEST_F(EtsHostTest, DamagedDeviceRowIsRefusedByEveryCommand) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  Vorbereiten();
  ASSERT_EQ(Host("add-device " + Projekt + " 1.1.6 --type 18 --buttons 4").Rc, 0);
  const auto sql = [&](const std::string& anweisung) {
    return Lauf("sqlite3 " + Projekt + " \"" + anweisung + "\"");
  };
  struct TFall {
    const char* Stoeren;
    const char* Schaden;
  } faelle[] = {
      {"UPDATE device SET address = 'x5' WHERE id = 1", "has the physical address '1.1.x5', which is no number"},
      {"UPDATE device SET address = 300 WHERE id = 1",
       "has the physical address 1.1.300 (area 0..15, line 0..15, device 0..255)"},
      {"PRAGMA foreign_keys = OFF; UPDATE device SET application_id = 99 WHERE id = 1",
       "names the application 99, which the project does not hold"},
      {"PRAGMA foreign_keys = OFF; UPDATE device SET line_id = 77 WHERE id = 1",
       "lies in the line 77, which the project does not hold"},
      {"PRAGMA foreign_keys = OFF; INSERT INTO line(id, area_id, number, name) VALUES(50, 9, 1, 'x'); "
       "UPDATE device SET line_id = 50 WHERE id = 1",
       "lies in the line 50 of the area 9, which the project does not hold"},
  };
  const std::string heilen = "UPDATE device SET address = 5, application_id = (SELECT application_id FROM device "
                             "WHERE id = 2), line_id = (SELECT line_id FROM device WHERE id = 2) WHERE id = 1; "
                             "DELETE FROM line WHERE id = 50";
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Stoeren);
    // Device 1's object 0 (made by the plug-in's create callback) is
    // linked to 1/0/1.
    ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
    // A sound create callback of device 2 lasts, also in a session that is
    // refused after it; made once here, it writes the same again below.
    ASSERT_EQ(Plugin("create-device " + Projekt + " 2").Rc, 0);
    const std::string objekt = sql("SELECT o.id FROM device_object o JOIN comm_object c ON c.id = o.comm_object_id "
                                   "WHERE o.device_id = 1 AND c.number = 0").Text;
    ASSERT_FALSE(objekt.empty());
    const std::string objektId = objekt.substr(0, objekt.find('\n'));
    ASSERT_EQ(Host("link " + Projekt + " " + objektId + " 1/0/1").Rc, 0);
    ASSERT_EQ(sql(f.Stoeren).Rc, 0);
    const std::string vorher = sql(".dump").Text;
    const std::string meldung = "is damaged: device 1 " + std::string(f.Schaden);

    const auto geraete = Host("devices " + Projekt);
    EXPECT_EQ(geraete.Rc, 3) << geraete.Text;
    EXPECT_TRUE(Enthaelt(geraete.Text, "device 1  damaged: " + std::string(f.Schaden))) << geraete.Text;
    EXPECT_TRUE(Enthaelt(geraete.Text, "device 2  1.1.6  type 18")) << geraete.Text;
    EXPECT_TRUE(Enthaelt(geraete.Text, meldung)) << geraete.Text;

    const std::string befehle[] = {"objects " + Projekt + " 1",
                                   "params " + Projekt + " 1",
                                   "blob " + Projekt + " 1",
                                   "links " + Projekt + " 1",
                                   "links " + Projekt,
                                   "link " + Projekt + " " + objektId + " 1/0/1 --send",
                                   "unlink " + Projekt + " " + objektId + " 1/0/1",
                                   "edit " + Projekt + " 1 --headless",
                                   "download " + Projekt + " 1 2",
                                   "export " + Projekt + " 1",
                                   "delete-device " + Projekt + " 1",
                                   "copy " + Projekt + " 2 1"};
    for (const std::string& befehl : befehle) {
      const auto e = Plugin(befehl);
      EXPECT_EQ(e.Rc, 3) << befehl << "\n" << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, meldung)) << befehl << "\n" << e.Text;
      EXPECT_FALSE(Enthaelt(e.Text, "plugin started")) << befehl << "\n" << e.Text;
    }
    // The sound device still serves.
    EXPECT_EQ(Host("objects " + Projekt + " 2").Rc, 0);
    // Callbacks after which ETS changes its links, copies the parameter
    // values or deletes the device refuse the device before ETS changes
    // anything, also after a sound callback of the same script (whose
    // writes last: it answered success).
    for (const std::string rueckruf : {"unlink 1 0 1/0/1", "copy 2 1", "delete-device 1"}) {
      const std::string name = rueckruf.substr(0, rueckruf.find(' '));
      const auto e = Plugin("call " + Projekt + " " + rueckruf);
      EXPECT_EQ(e.Rc, 3) << rueckruf << "\n" << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, meldung)) << rueckruf << "\n" << e.Text;
      EXPECT_FALSE(Enthaelt(e.Text, "cb " + name)) << rueckruf << "\n" << e.Text;
      std::ofstream(Ordner / "script") << "create-device 2\n" << rueckruf << "\n";
      const auto skript = Plugin("run " + Projekt + " " + (Ordner / "script").string());
      EXPECT_EQ(skript.Rc, 3) << rueckruf << "\n" << skript.Text;
      EXPECT_TRUE(Enthaelt(skript.Text, "create-device: result=1")) << rueckruf << "\n" << skript.Text;
      EXPECT_TRUE(Enthaelt(skript.Text, meldung)) << rueckruf << "\n" << skript.Text;
      EXPECT_FALSE(Enthaelt(skript.Text, "cb " + name)) << rueckruf << "\n" << skript.Text;
      EXPECT_EQ(sql(".dump").Text, vorher) << rueckruf;
    }

    // A callback whose plug-in reads the device: the session is refused at
    // the read, the plug-in ended at once (it neither goes on to write the
    // device's parameters and data nor answers), and the command leaves the
    // project as it was (alone, and after a sound callback of the same
    // script).
    const std::string beendet = "etshost: the session was refused: project file " + Projekt + " " + meldung +
                                "; nothing it would write from now on could last, so the plug-in was ended";
    const auto sitzung = Plugin("call " + Projekt + " create-device 1");
    EXPECT_EQ(sitzung.Rc, 3) << sitzung.Text;
    EXPECT_TRUE(Enthaelt(sitzung.Text, beendet)) << sitzung.Text;
    EXPECT_FALSE(Enthaelt(sitzung.Text, "device 1 not readable")) << sitzung.Text;
    EXPECT_FALSE(Enthaelt(sitzung.Text, "blob write")) << sitzung.Text;
    EXPECT_FALSE(Enthaelt(sitzung.Text, "create-device: result=")) << sitzung.Text;
    EXPECT_EQ(sql(".dump").Text, vorher);
    std::ofstream(Ordner / "script") << "create-device 2\ncreate-device 1\n";
    const auto skript = Plugin("run " + Projekt + " " + (Ordner / "script").string());
    EXPECT_EQ(skript.Rc, 3) << skript.Text;
    EXPECT_TRUE(Enthaelt(skript.Text, "create-device: result=1")) << skript.Text;
    EXPECT_TRUE(Enthaelt(skript.Text, beendet)) << skript.Text;
    EXPECT_FALSE(Enthaelt(skript.Text, "device 1 not readable")) << skript.Text;
    EXPECT_EQ(sql(".dump").Text, vorher);
    ASSERT_EQ(sql(heilen).Rc, 0);
  }
  EXPECT_EQ(Host("devices " + Projekt).Rc, 0);
}

// A command of one callback (a short form or 'call') fails (1) when the
// plug-in answers the callback with failure, and succeeds when it answers
// success; each case runs on a project of its own.
TEST_F(EtsHostTest, CallbackAnsweredWithFailureFailsItsCommand) {
  const struct {
    std::string Befehl;  // PROJEKT stands for the project file
    std::string Name;    // the callback's name in the message
  } befehle[] = {
      {"edit PROJEKT 1 --headless", "edit-parameters"},
      {"create-device PROJEKT 1", "create-device"},
      {"delete-device PROJEKT 2", "delete-device"},
      {"copy PROJEKT 2 1", "copy"},
      {"export PROJEKT 1", "export"},
      {"import PROJEKT 1", "import"},
      {"download PROJEKT 1 2", "download"},
      {"call PROJEKT edit-parameters 1", "edit-parameters"},
      {"call PROJEKT link 1 0 1/0/1", "link"},
      {"call PROJEKT reconstruct 0 6162 1 /tmp/x.x19", "reconstruct"},
  };
  int n = 0;
  for (const int ergebnis : {1, 0}) {
    for (const auto& b : befehle) {
      SCOPED_TRACE(b.Befehl + " answered " + std::to_string(ergebnis));
      Projekt = (Ordner / ("p" + std::to_string(++n) + ".etsprj")).string();
      Vorbereiten();
      ASSERT_EQ(Host("add-device " + Projekt + " 1.1.6 --type 18 --buttons 4").Rc, 0);
      // The object the link names is made by the plug-in's create callback.
      if (b.Name == "link") {
        ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
      }
      std::string befehl = b.Befehl;
      befehl.replace(befehl.find("PROJEKT"), 7, Projekt);
      const auto e = Plugin(befehl, "TESTPLUGIN_ERGEBNIS=" + std::to_string(ergebnis));
      EXPECT_EQ(e.Rc, ergebnis == 1 ? 0 : 1) << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, b.Name + ": result=" + std::to_string(ergebnis))) << e.Text;
      EXPECT_EQ(Enthaelt(e.Text, "etshost: the plug-in answered failure to " + b.Name + " (result=0)"),
                ergebnis == 0)
          << e.Text;
    }
  }
}

// An export whose file etshost cannot read (missing, or a folder) fails
// its command with the file's name, whether the export is its one
// callback or a line of a script; nothing lands in the ETS work folder.
TEST_F(EtsHostTest, ExportFileEtsCannotReadFailsTheCommand) {
  Vorbereiten();
  std::ofstream(Ordner / "script") << "export 1\n";
  std::filesystem::create_directory(Ordner / "ordner.qkp");
  for (const std::string& datei : {(Ordner / "fehlt.qkp").string(), (Ordner / "ordner.qkp").string()}) {
    for (const std::string& befehl : {"export " + Projekt + " 1", "call " + Projekt + " export 1",
                                      "run " + Projekt + " " + (Ordner / "script").string()}) {
      SCOPED_TRACE(befehl + " naming " + datei);
      const auto e = Plugin(befehl, "TESTPLUGIN_EXPORT=" + datei);
      EXPECT_EQ(e.Rc, 1) << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, "export: result=1")) << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, "etshost: cannot read the export file " + datei)) << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, "plugin ends")) << e.Text;
      EXPECT_FALSE(std::filesystem::exists(Ordner / "p-ets" / std::filesystem::path(datei).filename())) << e.Text;
    }
  }
  // The plug-in's own file is taken.
  const auto e = Plugin("run " + Projekt + " " + (Ordner / "script").string());
  EXPECT_EQ(e.Rc, 0) << e.Text;
  EXPECT_TRUE(Enthaelt(e.Text, "export file copied into the ETS work folder: " + (Ordner / "p-ets" / "1.qkp").string()))
      << e.Text;
  EXPECT_EQ(Lies(Ordner / "p-ets" / "1.qkp"), "export of device 1\n");
}

// Stored data of a device larger than the link carries: etshost refuses
// the session at the plug-in's read, as one whose project is damaged (3),
// and ends the plug-in at once, before it answers the callback.
TEST_F(EtsHostTest, OversizedBlobFailsTheSession) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  Vorbereiten();
  ASSERT_EQ(Host("add-device " + Projekt + " 1.1.6 --type 18 --buttons 4").Rc, 0);
  ASSERT_EQ(Lauf("sqlite3 " + Projekt + " \"UPDATE device SET blob = randomblob(9000000) WHERE id = 1\"").Rc, 0);
  const std::string grund = "the stored data (BLOB) of device 1 have 9000000 bytes, more than the ETS link carries";
  // The refused session leaves the project as it was at its last lasting
  // point: what a sound callback before the refused one wrote lasts (made
  // once here, the create callback writes the same again in the script).
  ASSERT_EQ(Plugin("create-device " + Projekt + " 2").Rc, 0);
  const auto stand = [&] { return Lauf("sqlite3 " + Projekt + " .dump | sha256sum").Text; };
  const std::string vorher = stand();
  std::ofstream(Ordner / "script") << "create-device 2\ncopy 2 1\n";
  for (const std::string& befehl :
       {"call " + Projekt + " copy 2 1", "run " + Projekt + " " + (Ordner / "script").string()}) {
    SCOPED_TRACE(befehl);
    const auto e = Plugin(befehl);
    EXPECT_EQ(e.Rc, 3) << e.Text;
    EXPECT_FALSE(Enthaelt(e.Text, "copy: result=")) << e.Text;
    EXPECT_TRUE(Enthaelt(e.Text, "etshost: the session was refused: " + grund)) << e.Text;
    EXPECT_TRUE(Enthaelt(e.Text, "nothing it would write from now on could last, so the plug-in was ended")) << e.Text;
    EXPECT_FALSE(Enthaelt(e.Text, "refused a request of the plug-in")) << e.Text;
    EXPECT_EQ(stand(), vorher);
  }
  EXPECT_TRUE(Enthaelt(Host("blob " + Projekt + " 2").Text, "Test 2"));
}

// What a session writes lasts at its lasting points (the plug-in stores
// the device's data, or hands the device back with success) and at no
// other time: each way a session ends leaves the project as it was at its
// last lasting point. The session edits device 1 (made by a create
// callback: 100=1, 3300=1, data "Test 1") by the plug-in's lines; WARTEN
// stands for a file the test makes once it has looked at the project in
// the middle of the session (and sent etshost the signal), ANDERER for
// another program's write, SPERRE for another program that holds a write
// lock on the database from when it makes the file GESPERRT until the test
// makes the file FREI, once the session has ended.
// A script's stop to a plug-in that ended by itself with its return (the
// discard closes the program) is no session error, whichever comes first;
// a plug-in that went away otherwise, or Ctrl-C, still ends the session.
TEST_F(EtsHostTest, AStopToAPlugInThatEndedByItselfIsNoError) {
  Vorbereiten();
  ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
  std::ofstream(Ordner / "skript") << "edit-parameters 1\nstop\n";
  const struct {
    const char* Zeilen;
    int Rc;
    const char* Meldung;
  } faelle[] = {
      {"set 100 2\nreturn-end 0\n", 0, "stop: "},
      {"set 100 2\nreturn-end 1\n", 0, "stop: "},
      {"set 100 2\nkill\n", 4, "etshost: the plug-in was ended by signal 9"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Zeilen);
    std::ofstream(Ordner / "zeilen") << f.Zeilen;
    // The plug-in's end and etshost's stop race: each order must pass.
    for (int i = 0; i < 10; ++i) {
      const TErgebnis e = Plugin("run " + Projekt + " " + (Ordner / "skript").string(),
                                 "TESTPLUGIN_BEARBEITEN=" + (Ordner / "zeilen").string());
      EXPECT_EQ(e.Rc, f.Rc) << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, f.Meldung)) << e.Text;
    }
  }
}

TEST_F(EtsHostTest, ASessionLastsAtItsLastingPointsOnly) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  const std::string anfang = "100=1 3300=1 Test 1 links=0 groups=1";
  const struct {
    const char* Name;
    const char* Zeilen;  // the plug-in's lines in visible editing, or
    const char* Befehl;  // a command of one callback, with the test plug-in's environment
    const char* Mitte;   // the signal the test sends etshost at WARTEN
    int Rc;
    std::string Stand;  // the project after the session (see `stand` below)
    bool Anderer;       // another program's write made meanwhile lasts
    const char* Meldung = nullptr;  // what etshost says, where the case shows it
    const char* Nie = nullptr;      // what the session never comes to
  } faelle[] = {
      {"SavedClose", "set 100 2\nset 3300 0\nblob Zwei\nreturn 1\n", "", "", 0, "100=2 3300=0 Zwei links=0 groups=1",
       false},
      {"ReturnWithSuccessAlone", "set 100 2\nreturn 1\n", "", "", 0, "100=2 3300=1 Test 1 links=0 groups=1", false},
      // Another program writes while the session holds nothing that has
      // not lasted yet: its write lasts, the discard gives back the rest.
      {"StoredThenDiscarded", "set 100 2\nblob Zwei\nother ANDERER\nset 3300 0\nreturn 0\n", "", "", 0,
       "100=2 3300=1 Zwei links=0 groups=1", true},
      {"Discarded", "set 100 2\nset 3300 0\nreturn 0\n", "", "", 0, anfang, false},
      {"PluginKilled", "set 100 2\nblob Zwei\nset 3300 0\nkill\n", "", "", 4, "100=2 3300=1 Zwei links=0 groups=1",
       false},
      {"EtshostKilled", "set 100 2\nblob Zwei\nset 3300 0\nwait WARTEN\nreturn 1\n", "", "KILL", 137,
       "100=2 3300=1 Zwei links=0 groups=1", false},
      // Ctrl-C, and the plug-in's saved close comes right after it: the
      // close is not acted on.
      {"CtrlC", "set 100 2\nblob Zwei\nset 3300 0\nwait WARTEN\nreturn 1\n", "", "INT", 4,
       "100=2 3300=1 Zwei links=0 groups=1", false, "etshost: interrupted", "plug-in returned to ETS"},
      // So while the plug-in asks ETS one request after the other, with no
      // pause between them.
      {"CtrlCWhileBusy", "set 100 2\nblob Zwei\nset 3300 0\nbusy WARTEN\nreturn 1\n", "", "INT", 4,
       "100=2 3300=1 Zwei links=0 groups=1", false, "etshost: interrupted", "plug-in returned to ETS"},
      // Another program holds a write lock on the database when the session
      // writes next: etshost refuses the session, says why and ends the
      // plug-in at once rather than let it edit on in vain.
      {"RefusedForAnOutsideLock",
       "set 100 2\nblob Zwei\nother SPERRE\nwait GESPERRT\nset 3300 0\nblob Drei\nreturn 1\n", "", "", 3,
       "100=2 3300=1 Zwei links=0 groups=1", false,
       "etshost: the session was refused: project database: another program holds a lock on it (database is locked); "
       "nothing it would write from now on could last, so the plug-in was ended",
       "edit blob Drei"},
      // The plug-in reads a damaged device (device 2): etshost refuses the
      // session, says why and ends the plug-in at once, so the store and
      // the return with success the user would make next never come.
      {"Refused", "set 100 2\nblob Zwei\nother ANDERER\nset 3300 0\nread 2\nblob Drei\nreturn 1\n", "", "", 3,
       "100=2 3300=1 Zwei links=0 groups=1", true,
       "is damaged: device 2 lies in the line 77, which the project does not hold; nothing it would write from now on "
       "could last, so the plug-in was ended",
       "edit blob Drei"},
      // The link callback: ETS links object 0 to 1/0/1, the plug-in clears
      // its read flag, makes 3/2/1 and links object 0 to it too.
      {"CallbackAnsweredSuccess", "", "call PROJEKT link 1 0 1/0/1", "", 0, "100=1 3300=1 Test 1 links=2 groups=2",
       false},
      {"CallbackAnsweredFailure", "", "TESTPLUGIN_ERGEBNIS=0 call PROJEKT link 1 0 1/0/1", "", 1, anfang, false},
  };
  // The parameters 100 and 3300, the stored data, the links and the group addresses.
  const auto stand = [this] {
    std::string t;
    std::istringstream params(Host("params " + Projekt + " 1").Text);
    for (std::string z; std::getline(params, z);)
      for (const std::string o : {"param 100 ", "param 3300 "})
        if (z.rfind(o, 0) == 0) t += o.substr(6, o.size() - 7) + "=" + z.substr(z.find("value ") + 6, 1) + " ";
    const std::string blob = Host("blob " + Projekt + " 1").Text;
    t += Enthaelt(blob, "Test 1") ? "Test 1" : blob.substr(0, blob.find_first_of("\r\n"));
    const auto zahl = [](const std::string& text, const std::string& zeile) {
      int k = 0;
      for (std::size_t p = 0; (p = text.find(zeile, p)) != std::string::npos; ++p) ++k;
      return std::to_string(k);
    };
    return t + " links=" + zahl(Host("links " + Projekt + " 1").Text, "link ") +
           " groups=" + zahl(Host("groups " + Projekt).Text, "group ");
  };
  int n = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    Projekt = (Ordner / ("p" + std::to_string(++n) + ".etsprj")).string();
    Vorbereiten();
    ASSERT_EQ(Host("add-device " + Projekt + " 1.1.6 --type 18 --buttons 4").Rc, 0);
    ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
    ASSERT_EQ(
        Lauf("sqlite3 " + Projekt + " \"PRAGMA foreign_keys = OFF; UPDATE device SET line_id = 77 WHERE id = 2\"").Rc,
        0);
    ASSERT_EQ(stand(), anfang);
    const std::string warten = (Ordner / ("warten" + std::to_string(n))).string();
    const std::string anderer =
        "sqlite3 -cmd '.timeout 300' " + Projekt + " \"INSERT INTO profile VALUES('Anderer', 'Wert', '1')\"";
    const std::string gesperrt = (Ordner / ("gesperrt" + std::to_string(n))).string();
    const std::string frei = (Ordner / ("frei" + std::to_string(n))).string();
    const std::string sperre = "(printf 'BEGIN IMMEDIATE;\\n.shell touch " + gesperrt +
                               "; for i in $(seq 6000); do [ -e " + frei +
                               " ] && break; sleep 0.05; done\\nROLLBACK;\\n' | sqlite3 " + Projekt +
                               ") > /dev/null 2>&1 &";
    std::string zeilen = f.Zeilen;
    for (const auto& [platz, wert] : {std::pair<std::string, std::string>{"WARTEN", warten},
                                      {"ANDERER", anderer},
                                      {"GESPERRT", gesperrt},
                                      {"SPERRE", sperre}})
      if (const auto p = zeilen.find(platz); p != std::string::npos) zeilen.replace(p, platz.size(), wert);
    std::ofstream(Ordner / "zeilen") << zeilen;
    std::string befehl = *f.Befehl ? f.Befehl
                                   : "TESTPLUGIN_BEARBEITEN=" + (Ordner / "zeilen").string() + " " + ETSHOST_BIN +
                                         " edit PROJEKT 1 --headless";
    if (*f.Befehl) befehl.insert(befehl.find("call"), std::string(ETSHOST_BIN) + " ");
    befehl.replace(befehl.find("PROJEKT"), 7, Projekt);
    // etshost runs in the background; its exit code lands in a file.
    const std::string log = (Ordner / ("log" + std::to_string(n))).string();
    const std::string rcDatei = log + ".rc";
    const std::string pidDatei = log + ".pid";
    Lauf("(" + befehl + " --plugin " + TESTPLUGIN_BIN + " > " + log + " 2>&1 & echo $! > " + pidDatei +
         "; wait $!; echo $? > " + rcDatei + ") > /dev/null 2>&1 &");
    if (*f.Mitte) {
      for (int i = 0; i < 200 && !Enthaelt(Lies(log), "  waiting"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_TRUE(Enthaelt(Lies(log), "  waiting")) << Lies(log);
      // A reader meanwhile sees the last lasting state; a writer cannot
      // write while the session holds writes that have not lasted yet.
      EXPECT_EQ(stand(), f.Stand);
      const auto schreiber = Lauf(anderer);
      EXPECT_NE(schreiber.Rc, 0);
      EXPECT_TRUE(Enthaelt(schreiber.Text, "database is locked")) << schreiber.Text;
      const std::string pid = Lies(pidDatei);
      Lauf("kill -" + std::string(f.Mitte) + " " + pid.substr(0, pid.find('\n')));
      // A killed etshost leaves the plug-in waiting: it goes on, finds
      // ETS gone and ends. After Ctrl-C, the plug-in's close follows at once.
      std::ofstream(warten).flush();
    }
    for (int i = 0; i < 400 && Lies(rcDatei).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream(frei).flush();
    const std::string t = Lies(log);
    EXPECT_EQ(Lies(rcDatei), std::to_string(f.Rc) + "\n") << t;
    if (f.Rc == 3) {
      EXPECT_TRUE(Enthaelt(t, "etshost: the project is left as it was at the session's last lasting point before "
                              "the refusal"))
          << t;
    }
    EXPECT_EQ(stand(), f.Stand) << t;
    EXPECT_EQ(Lauf("sqlite3 " + Projekt + " \"SELECT value FROM profile WHERE section = 'Anderer'\"").Text,
              f.Anderer ? "1\n" : "")
        << t;
    if (f.Anderer) {
      EXPECT_TRUE(Enthaelt(t, "other program rc=0")) << t;
    }
    if (f.Meldung) {
      EXPECT_TRUE(Enthaelt(t, f.Meldung)) << t;
    }
    if (f.Nie) {
      EXPECT_FALSE(Enthaelt(t, f.Nie)) << t;
    }
  }
}

// A session of etshost in the background: it edits device 1 by the test
// plug-in's lines (TESTPLUGIN_BEARBEITEN) and is seen waiting at the line
// "wait FILE"; its output, process id and exit code land in files.
struct THintergrund {
  std::string Log, Pid, Rc;
  std::string Prozess() const {
    const std::string p = Lies(Pid);
    return p.substr(0, p.find('\n'));
  }
  std::string Ende() const {
    for (int i = 0; i < 400 && Lies(Rc).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Lies(Rc);
  }
};

// `als` goes before etshost (another user, say).
THintergrund Bearbeiten(const std::filesystem::path& ordner, const std::string& projekt, const std::string& zeilen,
                        const std::string& als = "") {
  THintergrund h{(ordner / "a.log").string(), (ordner / "a.pid").string(), (ordner / "a.rc").string()};
  std::ofstream(ordner / "a.zeilen") << zeilen;
  Lauf("(TESTPLUGIN_BEARBEITEN=" + (ordner / "a.zeilen").string() + " " + als + ETSHOST_BIN + " edit " + projekt +
       " 1 --headless --plugin " + TESTPLUGIN_BIN + " > " + h.Log + " 2>&1 & echo $! > " + h.Pid +
       "; wait $!; echo $? > " + h.Rc + ") > /dev/null 2>&1 &");
  for (int i = 0; i < 200 && !Enthaelt(Lies(h.Log), "  waiting"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return h;
}

// One session per project at a time, as ETS opens a project for one user.
// While a session edits device 1 and its change has not lasted yet, every
// other etshost that would write the project is refused at once (3), before
// any plug-in starts, with one message naming the holder's process and
// device, and changes nothing: a session on the same device or on another,
// each callback command, the demo on the project's folder, and ETS's own
// writes (which would otherwise wait for the database and fail). Readers
// see the last lasting state meanwhile. The session's change lasts at its
// close, and the project is free at once after it.
TEST_F(EtsHostTest, OneSessionPerProjectAtATime) {
  ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  // The demo's name for its project: the demo on this folder would reuse it.
  std::filesystem::create_directory(Ordner / "d");
  Projekt = (Ordner / "d" / "demo.etsprj").string();
  Vorbereiten();
  ASSERT_EQ(Host("add-device " + Projekt + " 1.1.6 --type 18 --buttons 4").Rc, 0);
  ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
  const auto dump = [this] { return Lauf("sqlite3 " + Projekt + " .dump").Text; };
  const std::string vorher = dump();
  const std::string objekt =
      Lauf("sqlite3 " + Projekt + " \"SELECT MIN(id) FROM device_object WHERE device_id = 1\"").Text;
  ASSERT_FALSE(objekt.empty());
  const std::string warten = (Ordner / "warten").string();
  const THintergrund a = Bearbeiten(Ordner, Projekt, "set 100 2\nwait " + warten + "\nreturn 1\n");
  ASSERT_TRUE(Enthaelt(Lies(a.Log), "  waiting")) << Lies(a.Log);
  const std::string meldung = "etshost: the project " + Projekt + " is open in another session (process " +
                              a.Prozess() +
                              ", device 1); one session at a time works on a project, so nothing was done";
  std::ofstream(Ordner / "skript") << "create-device 2\nedit-parameters 2\n";
  const std::string befehle[] = {"edit " + Projekt + " 1 --headless",
                                 "edit " + Projekt + " 2 --headless",
                                 "create-device " + Projekt + " 2",
                                 "delete-device " + Projekt + " 2",
                                 "copy " + Projekt + " 2 1",
                                 "export " + Projekt + " 1",
                                 "import " + Projekt + " 2",
                                 "download " + Projekt + " 2 2",
                                 "call " + Projekt + " link 2 0 1/0/1",
                                 "run " + Projekt + " " + (Ordner / "skript").string(),
                                 "demo " + (Ordner / "d").string() + " --headless",
                                 "add-device " + Projekt + " 1.1.7 --type 18 --buttons 4",
                                 "add-group " + Projekt + " 1/0/2",
                                 "link " + Projekt + " " + objekt.substr(0, objekt.find('\n')) + " 1/0/1",
                                 "unlink " + Projekt + " " + objekt.substr(0, objekt.find('\n')) + " 1/0/1",
                                 "set-profile " + Projekt + " Anderer Wert 1",
                                 "set-levels " + Projekt + " 2"};
  for (const std::string& befehl : befehle) {
    SCOPED_TRACE(befehl);
    const auto e = Plugin(befehl);
    EXPECT_EQ(e.Rc, 3) << e.Text;
    EXPECT_TRUE(Enthaelt(e.Text, meldung)) << e.Text;
    EXPECT_FALSE(Enthaelt(e.Text, "plugin started")) << e.Text;
    EXPECT_FALSE(Enthaelt(e.Text, "database is locked")) << e.Text;
  }
  // The readers, with what last lasted.
  for (const std::string leser : {"objects", "params", "links", "blob"})
    EXPECT_EQ(Host(leser + " " + Projekt + " 1").Rc, 0) << leser;
  EXPECT_EQ(Host("devices " + Projekt).Rc, 0);
  EXPECT_EQ(Host("groups " + Projekt).Rc, 0);
  EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1").Text, "value 1  Taste 1\n"));
  EXPECT_EQ(dump(), vorher);
  // Holding the project is a lock on the project file itself, whatever its
  // size: no file is made beside it.
  EXPECT_FALSE(std::filesystem::exists(Projekt + ".lock"));
  EXPECT_TRUE(Enthaelt(Lies(a.Log), "  waiting")) << Lies(a.Log);
  EXPECT_FALSE(Enthaelt(Lies(a.Log), "plug-in returned")) << Lies(a.Log);

  // The session closes with success: its change lasts, and the project is
  // free at once.
  std::ofstream(warten).flush();
  EXPECT_EQ(a.Ende(), "0\n") << Lies(a.Log);
  EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1").Text, "value 2  Taste 1\n"));
  EXPECT_EQ(Plugin("add-group " + Projekt + " 1/0/2").Rc, 0);
  const auto danach = Plugin("edit " + Projekt + " 2 --headless");
  EXPECT_EQ(danach.Rc, 0) << danach.Text;
  EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1").Text, "value 2  Taste 1\n"));
}

// A holder that is killed frees the project at once, also while the
// plug-in it started is still running (it waits for a file, and finds ETS
// gone only once it asks again): nothing is left to clean up by hand, and
// what the killed session had not made last is gone.
TEST_F(EtsHostTest, AKilledHolderFreesTheProject) {
  Vorbereiten();
  ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
  const std::string warten = (Ordner / "warten").string();
  const THintergrund a = Bearbeiten(Ordner, Projekt, "set 100 2\nwait " + warten + "\nreturn 1\n");
  ASSERT_TRUE(Enthaelt(Lies(a.Log), "  waiting")) << Lies(a.Log);
  Lauf("kill -9 " + a.Prozess());
  EXPECT_EQ(a.Ende(), "137\n");
  ASSERT_FALSE(Enthaelt(Lies(a.Log), "plugin ends")) << Lies(a.Log);
  const auto b = Plugin("edit " + Projekt + " 1 --headless");
  EXPECT_EQ(b.Rc, 0) << b.Text;
  EXPECT_EQ(Plugin("add-group " + Projekt + " 1/0/2").Rc, 0);
  EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1").Text, "value 1  Taste 1\n"));
  // The plug-in the killed etshost left goes on, finds ETS gone and ends.
  std::ofstream(warten).flush();
  for (int i = 0; i < 200 && !Enthaelt(Lies(a.Log), "plugin ends"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(Enthaelt(Lies(a.Log), "plugin ends")) << Lies(a.Log);
}

// Every name of the project file meets the one lock of the file. While a
// session holds the project by one name, a session and a writer through a
// hard link of the file or a symbolic link to it are refused as through the
// same name, with the holder named, and change nothing; once the session
// has ended, each name reaches the project it left. (SQLite keeps a journal
// per name: two sessions through two names each missed the other's writes.)
TEST_F(EtsHostTest, EveryNameOfTheProjectFileMeetsItsOneLock) {
  Vorbereiten();
  ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
  const std::string hart = (Ordner / "hart.etsprj").string(), weich = (Ordner / "weich.etsprj").string();
  std::filesystem::create_symlink(Projekt, weich);
  const auto dump = [this] { return Lauf("sqlite3 " + Projekt + " .dump").Text; };
  const std::string vorher = dump();
  ASSERT_TRUE(Enthaelt(vorher, "CREATE TABLE")) << vorher;
  const std::string warten = (Ordner / "warten").string();
  const THintergrund a = Bearbeiten(Ordner, Projekt, "set 100 2\nwait " + warten + "\nreturn 1\n");
  ASSERT_TRUE(Enthaelt(Lies(a.Log), "  waiting")) << Lies(a.Log);
  // The second name is made while the session holds the project.
  std::filesystem::create_hard_link(Projekt, hart);
  for (const std::string& name : {hart, weich}) {
    for (const std::string& befehl : {"edit " + name + " 1 --headless", "add-group " + name + " 7/7/7 Zweiter"}) {
      SCOPED_TRACE(befehl);
      const auto e = Plugin(befehl);
      EXPECT_EQ(e.Rc, 3) << e.Text;
      EXPECT_TRUE(Enthaelt(e.Text, "etshost: the project " + name + " is open in another session (process " +
                                       a.Prozess() +
                                       ", device 1); one session at a time works on a project, so nothing was done"))
          << e.Text;
      EXPECT_FALSE(Enthaelt(e.Text, "plugin started")) << e.Text;
    }
  }
  EXPECT_EQ(dump(), vorher);
  std::ofstream(warten).flush();
  EXPECT_EQ(a.Ende(), "0\n") << Lies(a.Log);
  const std::string nachher = dump();
  EXPECT_TRUE(Enthaelt(nachher, "INSERT INTO device_param")) << nachher;

  // SQLite keeps the file whole under one name only: while it has two,
  // no etshost writes it, by any name; the readers read it.
  for (const std::string& name : {Projekt, hart, weich}) {
    SCOPED_TRACE(name);
    const auto e = Plugin("add-group " + name + " 7/7/7 Zweiter");
    EXPECT_EQ(e.Rc, 3) << e.Text;
    EXPECT_TRUE(Enthaelt(e.Text, "the project file " + name +
                                     " has 2 names (hard links); a project is written under one name only, so "
                                     "nothing was done: remove the other names of the file"))
        << e.Text;
    EXPECT_TRUE(Enthaelt(Host("params " + name + " 1").Text, "value 2  Taste 1\n"));
  }
  EXPECT_EQ(dump(), nachher);
  std::filesystem::remove(hart);
  EXPECT_EQ(Plugin("add-group " + weich + " 7/7/7 Zweiter").Rc, 0);
  EXPECT_TRUE(Enthaelt(Host("groups " + Projekt).Text, "group 7/7/7")) << Host("groups " + Projekt).Text;
}

// Holding the project writes no file. Links planted under the name of the
// lock file beside the project ("PROJECT.lock", as etshost once made it) are
// neither written through nor followed, and keep nobody out: a hard link of
// another file, and a symbolic link to a file not there yet.
TEST_F(EtsHostTest, HoldingTheProjectWritesThroughNoLink) {
  Vorbereiten();
  const std::filesystem::path fremd = Ordner / "fremd.txt", ziel = Ordner / "ziel.txt",
                              sperre = Projekt + ".lock";
  std::ofstream(fremd) << "fremde Daten\n";
  for (const bool hart : {true, false}) {
    SCOPED_TRACE(hart ? "hard link" : "symbolic link");
    std::filesystem::remove(sperre);
    if (hart)
      std::filesystem::create_hard_link(fremd, sperre);
    else
      std::filesystem::create_symlink(ziel, sperre);
    for (const std::string& befehl : {"add-group " + Projekt + " 7/7/" + (hart ? "1" : "2"),
                                      std::string("call ") + Projekt + " create-device 1"}) {
      const auto e = Plugin(befehl);
      EXPECT_EQ(e.Rc, 0) << befehl << "\n" << e.Text;
    }
    EXPECT_EQ(Lies(fremd), "fremde Daten\n");
    EXPECT_FALSE(std::filesystem::exists(ziel));
  }
}

// Another user, as a test can play one: run as root, with setpriv.
bool BenutzerSpielbar() { return ::geteuid() == 0 && Lauf("command -v setpriv").Rc == 0; }
std::string Als(int benutzer) {
  const std::string n = std::to_string(benutzer);
  return "setpriv --reuid=" + n + " --regid=" + n + " --clear-groups ";
}
constexpr int Erster = 65533, Zweiter = 65534;

// Two users who may both write a project in a shared folder (folder 0777,
// project 0666): the lock never keeps one out because the other held the
// project before, whichever came first; while one holds it in a session,
// the other is refused with the holder named.
TEST_F(EtsHostTest, AUserWhoMayWriteTheProjectIsNotKeptOutByAnother) {
  if (!BenutzerSpielbar()) GTEST_SKIP() << "needs root and setpriv to play two users";
  Vorbereiten();
  std::filesystem::permissions(Ordner, std::filesystem::perms::all);
  std::filesystem::permissions(Projekt, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                            std::filesystem::perms::others_read | std::filesystem::perms::others_write);
  const struct {
    int Benutzer;
    const char* Adresse;
  } schritte[] = {{Erster, "1/0/2"}, {Zweiter, "1/0/3"}, {Erster, "1/0/4"}, {0, "1/0/5"}, {Zweiter, "1/0/6"}};
  for (const auto& s : schritte) {
    const auto e = Host("add-group " + Projekt + " " + s.Adresse, Als(s.Benutzer));
    EXPECT_EQ(e.Rc, 0) << s.Benutzer << " " << s.Adresse << "\n" << e.Text;
  }
  const std::string warten = (Ordner / "warten").string();
  const THintergrund a = Bearbeiten(Ordner, Projekt, "set 100 2\nwait " + warten + "\nreturn 1\n", Als(Erster));
  ASSERT_TRUE(Enthaelt(Lies(a.Log), "  waiting")) << Lies(a.Log);
  const auto zweiter = Host("add-group " + Projekt + " 1/0/7", Als(Zweiter));
  EXPECT_EQ(zweiter.Rc, 3) << zweiter.Text;
  EXPECT_TRUE(Enthaelt(zweiter.Text, "etshost: the project " + Projekt + " is open in another session (process " +
                                         a.Prozess() + ", device 1)"))
      << zweiter.Text;
  std::ofstream(warten).flush();
  EXPECT_EQ(a.Ende(), "0\n") << Lies(a.Log);
  EXPECT_EQ(Host("add-group " + Projekt + " 1/0/7", Als(Zweiter)).Rc, 0);
  const std::string gruppen = Host("groups " + Projekt).Text;
  for (const char* adresse : {"1/0/2", "1/0/3", "1/0/4", "1/0/5", "1/0/6", "1/0/7"})
    EXPECT_TRUE(Enthaelt(gruppen, std::string("group ") + adresse + " ")) << adresse << "\n" << gruppen;
}

// A project in a folder the user cannot write (root's folder 0755, project
// 0644, opened by another user) is no foreign file: each command says that
// the folder cannot be written, and changes nothing. SQLite reads a project
// only with its -wal and -shm files beside it; while a user who may write
// the folder has the project open they are there, and the readers read.
// A writable folder with a project file the user cannot write says that.
TEST_F(EtsHostTest, AFolderTheUserCannotWriteIsSaidSo) {
  if (!BenutzerSpielbar()) GTEST_SKIP() << "needs root and setpriv to play another user";
  std::filesystem::permissions(Ordner, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  const std::filesystem::path fest = Ordner / "fest";
  std::filesystem::create_directory(fest);
  Projekt = (fest / "p.etsprj").string();
  Vorbereiten();
  ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
  using std::filesystem::perms;
  std::filesystem::permissions(fest, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                         perms::others_exec);
  std::filesystem::permissions(Projekt, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  const std::string objekt = Lauf("sqlite3 " + Projekt + " \"SELECT MIN(id) FROM device_object\"").Text;
  const auto dump = [this] { return Lauf("sqlite3 " + Projekt + " .dump").Text; };
  const std::string vorher = dump();
  const std::string leser[] = {"devices " + Projekt,  "groups " + Projekt,    "objects " + Projekt + " 1",
                               "params " + Projekt + " 1", "links " + Projekt, "blob " + Projekt + " 1"};
  const std::string schreiber[] = {"add-group " + Projekt + " 7/7/7", "link " + Projekt + " " +
                                       objekt.substr(0, objekt.find('\n')) + " 1/0/1",
                                   "edit " + Projekt + " 1 --headless", "create-device " + Projekt + " 1"};
  const std::string ordner = "its folder " + fest.string() + " cannot be written by this user";
  for (const std::string& befehl : leser) {
    SCOPED_TRACE(befehl);
    const auto e = Host(befehl, Als(Zweiter));
    EXPECT_EQ(e.Rc, 3) << e.Text;
    EXPECT_TRUE(Enthaelt(e.Text, "etshost: cannot read the project " + Projekt + ": " + ordner)) << e.Text;
    EXPECT_FALSE(Enthaelt(e.Text, "not an etshost project file")) << e.Text;
  }
  for (const std::string& befehl : schreiber) {
    SCOPED_TRACE(befehl);
    const auto e = Plugin(befehl, Als(Zweiter));
    EXPECT_EQ(e.Rc, 3) << e.Text;
    EXPECT_TRUE(Enthaelt(e.Text, "etshost: cannot write the project " + Projekt + ": " + ordner +
                                     " (SQLite keeps the project's -wal and -shm files there), so nothing was done"))
        << e.Text;
    EXPECT_FALSE(Enthaelt(e.Text, "plugin started")) << e.Text;
  }
  EXPECT_EQ(dump(), vorher);

  // While root's session has the project open, the readers read what last
  // lasted; a writer meets the session.
  const std::string warten = (Ordner / "warten").string();
  const THintergrund a = Bearbeiten(Ordner, Projekt, "set 100 2\nwait " + warten + "\nreturn 1\n");
  ASSERT_TRUE(Enthaelt(Lies(a.Log), "  waiting")) << Lies(a.Log);
  for (const std::string& befehl : leser) {
    const auto e = Host(befehl, Als(Zweiter));
    EXPECT_EQ(e.Rc, 0) << befehl << "\n" << e.Text;
  }
  EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1", Als(Zweiter)).Text, "value 1  Taste 1\n"));
  const auto schreibt = Host(schreiber[0], Als(Zweiter));
  EXPECT_EQ(schreibt.Rc, 3) << schreibt.Text;
  EXPECT_TRUE(Enthaelt(schreibt.Text, "is open in another session (process " + a.Prozess())) << schreibt.Text;
  std::ofstream(warten).flush();
  EXPECT_EQ(a.Ende(), "0\n") << Lies(a.Log);

  // The folder writable, the project file not.
  std::filesystem::permissions(fest, std::filesystem::perms::all);
  const auto datei = Host(schreiber[0], Als(Zweiter));
  EXPECT_EQ(datei.Rc, 3) << datei.Text;
  EXPECT_TRUE(Enthaelt(datei.Text, "etshost: cannot write the project " + Projekt +
                                       ": the project file cannot be written by this user, so nothing was done"))
      << datei.Text;
  EXPECT_FALSE(Enthaelt(Host("groups " + Projekt).Text, "7/7/7"));
}

// Ctrl-C in an editing session: the project goes back to its last lasting
// point, and the plug-in is told so and ends by itself (it leaves no mark
// of a device left open). One that asks ETS hears it in place of an answer;
// one that does not listen (it waits for a file) is killed once the grace
// time has passed. Nothing it sends meanwhile is acted on.
TEST_F(EtsHostTest, CtrlCTellsThePlugInTheSessionEndedAndKillsOnlyOneThatDoesNotEnd) {
  const struct {
    const char* Halt;  // the plug-in's line at which the session is held
    bool Hoert;        // it hears the end and ends by itself
  } faelle[] = {{"busy", true}, {"wait", false}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Halt);
    const std::filesystem::path ordner = Ordner / f.Halt;
    std::filesystem::create_directory(ordner);
    Projekt = (ordner / "p.etsprj").string();
    Vorbereiten();
    ASSERT_EQ(Plugin("create-device " + Projekt + " 1").Rc, 0);
    const std::string warten = (ordner / "warten").string();
    const THintergrund a =
        Bearbeiten(ordner, Projekt, "set 100 2\n" + std::string(f.Halt) + " " + warten + "\nreturn 1\n");
    ASSERT_TRUE(Enthaelt(Lies(a.Log), "  waiting")) << Lies(a.Log);
    Lauf("kill -INT " + a.Prozess());
    EXPECT_EQ(a.Ende(), "4\n") << Lies(a.Log);
    const std::string t = Lies(a.Log);
    EXPECT_TRUE(Enthaelt(t, "etshost: interrupted")) << t;
    EXPECT_EQ(Enthaelt(t, "cb session end"), f.Hoert) << t;
    EXPECT_EQ(Enthaelt(t, "etshost: the plug-in did not end within 3 s of the session's end; killing it"), !f.Hoert)
        << t;
    EXPECT_FALSE(Enthaelt(t, "plug-in returned to ETS")) << t;
    EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1").Text, "value 1  Taste 1\n"));
    std::ofstream(warten).flush();
  }
}

TEST_F(EtsHostTest, TwelveCallbacksReachThePluginAndItsChangesShow) {
  Vorbereiten();
  ASSERT_EQ(Host("add-device " + Projekt + " 1.1.6 --type 22 --buttons 2").Rc, 0);
  ASSERT_EQ(Host("set-profile " + Projekt + " [Switches] CdiLinkToSubGroup 1").Rc, 0);
  std::ofstream(Ordner / "script") << "create-device 1 7\n"
                                      "edit-parameters 1\n"
                                      "link 1 0 1/0/1\n"
                                      "unlink 1 0 3/2/1\n"
                                      "edit-object 1\n"
                                      "download 1 2\n"
                                      "export 1\n"
                                      "import 1\n"
                                      "copy 2 1 1\n"
                                      "reconstruct 0 6162 1 /tmp/abc.x19\n"
                                      "delete-device 2\n"
                                      "stop\n";
  auto e = Plugin("run " + Projekt + " " + (Ordner / "script").string() + " --module 244_TEST");
  const std::string& t = e.Text;
  ASSERT_EQ(e.Rc, 0) << t;
  const char* erwartet[] = {
      "socket folder mode 700",
      "plugin started module=244_TEST connected=1",
      "cb create-device marker=7 device=1",
      "  device 1 1.1.5 'Tastsensor K472' project 'p'",
      "  param 60 rc=0 value=0x12",
      "  param 61 value=4",
      "  set 3300=1 rc=0 objects=1",
      "  set 100=2 rc=0 objects=2 [0 Taste 1 Schalten] [1 Taste 1 Dimmen]",
      "  set 100=1 rc=0 objects=1",
      "  DeviceId rc=0",
      "  blob write=1",
      "  ets version 1.3.0.0 module 244_TEST",
      "  profile Repeat=4 CdiLinkToSubGroup=1",
      "  abort=0",
      "  bus start=2",
      "create-device: result=1 finished=true",
      "cb edit-parameters device=1",
      "plug-in returned to ETS (1)",
      "edit-parameters: result=1 finished=false",
      "cb link device=1 object=0 subgroup=1",
      "  address 1/0/1",
      "  links of object 0: 1",
      "  read flag off rc=1",
      "  created 3/2/1 link rc=1",
      // 1/0/1 = 0x801 and 3/2/1 = 0x1A01, both linked to object 0
      "  tables rc=000 a801 a1a01 e100 e200 objects 72",
      "link: result=1 finished=true",
      "cb unlink device=1 object=0 subgroup=2",
      "  links of object 0: 1",
      "cb edit-object object=",
      "plug-in returned to ETS (1)",
      "edit-object: result=1 finished=false",
      "cb download mode=2 old=0x1105 new=0x1105 device=1",
      "  bus download rc=2",
      "download: result=0 finished=true",
      "export file: /tmp/testplugin-export-",
      "export file copied into the ETS work folder: ",
      "cb import device=1",
      "cb copy new=2 source=1 flag=1",
      "copy: result=1 finished=true",
      "cb reconstruct mode=0 application=6162 device=1 file=/tmp/abc.x19",
      "file: /tmp/0000.x19",
      "cb delete-device device=2",
      "delete-device: result=0 finished=true",
      "cb stop",
      "plugin ends",
  };
  std::size_t pos = 0;
  for (const char* zeile : erwartet) {
    auto p = t.find(zeile, pos);
    ASSERT_NE(p, std::string::npos) << "missing in order: " << zeile << "\n" << t;
    pos = p;
  }
  // The output is no terminal: the progress meter writes each state as a
  // plain line, without carriage returns or terminal escapes.
  EXPECT_TRUE(Enthaelt(t, "[##########          ] 50% ")) << t;
  EXPECT_EQ(t.find('\r'), std::string::npos) << t;
  EXPECT_EQ(t.find('\x1b'), std::string::npos) << t;
  // What the plug-in changed, seen by the host after the session.
  auto objekte = Host("objects " + Projekt + " 1").Text;
  EXPECT_TRUE(Enthaelt(objekte, "object 57  ")) << objekte;
  EXPECT_TRUE(Enthaelt(objekte, "object 0  ")) << objekte;
  EXPECT_TRUE(Enthaelt(objekte, "C-WT-  type 0  order 100=1")) << objekte;  // read flag cleared
  EXPECT_FALSE(Enthaelt(objekte, "object 1  ")) << objekte;
  auto links = Host("links " + Projekt + " 1").Text;
  EXPECT_TRUE(Enthaelt(links, "object 0 (id")) << links;
  EXPECT_TRUE(Enthaelt(links, "-> 1/0/1  sending")) << links;
  EXPECT_FALSE(Enthaelt(links, "3/2/1")) << links;
  EXPECT_TRUE(Enthaelt(Host("groups " + Projekt).Text, "group 3/2/1")) << Host("groups " + Projekt).Text;
  EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1").Text, "param 1  id 1  value 1  DeviceId"));
  EXPECT_TRUE(Enthaelt(Host("blob " + Projekt + " 1").Text, "<BlobInfo>"));
  auto geraete = Host("devices " + Projekt).Text;
  EXPECT_FALSE(Enthaelt(geraete, "device 2")) << geraete;
  // The profile also lies in the plug-in's profile file, sections without brackets.
  auto ini = Lies(Ordner / "p-ets" / "plugin" / "244_TEST.ini");
  EXPECT_TRUE(Enthaelt(ini, "[Switches]\r\nCdiLinkToSubGroup=1")) << ini;
  EXPECT_TRUE(Enthaelt(ini, "[ZielsystemEIB]\r\nRepeat=4")) << ini;
}

TEST_F(EtsHostTest, GarbageOnTheSocketIsRefusedWithAnErrorAnswer) {
  Vorbereiten();
  auto e = Plugin("call " + Projekt + " import 1", "TESTPLUGIN_GARBAGE=1");
  EXPECT_EQ(e.Rc, 0) << e.Text;
  EXPECT_TRUE(Enthaelt(e.Text, "garbage answered kind=5 'message without the protocol header'")) << e.Text;
  EXPECT_TRUE(Enthaelt(e.Text, "truncated answered kind=5")) << e.Text;
  EXPECT_TRUE(Enthaelt(e.Text, "etshost: refused a request of the plug-in")) << e.Text;
  EXPECT_TRUE(Enthaelt(e.Text, "import: result=1")) << e.Text;
}

TEST_F(EtsHostTest, KilledPluginLeavesAClearMessageAndAnIntactProject) {
  Vorbereiten();
  auto e = Plugin("call " + Projekt + " create-device 1", "TESTPLUGIN_CRASH=create-device");
  EXPECT_EQ(e.Rc, 4) << e.Text;
  EXPECT_TRUE(Enthaelt(e.Text, "the plug-in was ended by signal 9 without answering the callback")) << e.Text;
  EXPECT_EQ(Host("devices " + Projekt).Rc, 0);
  auto missing = Host("call " + Projekt + " import 1 --plugin /nonexistent/plugin");
  EXPECT_EQ(missing.Rc, 4);
  EXPECT_TRUE(Enthaelt(missing.Text, "plug-in program not found")) << missing.Text;
}

TEST_F(EtsHostTest, KilledHostEndsThePluginAndLeavesTheProjectIntact) {
  Vorbereiten();
  // The plug-in works on a callback and asks ETS again and again.
  std::ofstream(Ordner / "script") << "create-device 1\n";
  std::string log = (Ordner / "log").string();
  std::string befehl = "TESTPLUGIN_HANG=1 " + std::string(ETSHOST_BIN) + " run " + Projekt + " " + (Ordner / "script").string() +
                       " --plugin " + TESTPLUGIN_BIN + " > " + log + " 2>&1 & echo $!";
  auto pid = Lauf(befehl);
  // Wait until the session runs, then kill the host in the middle.
  for (int i = 0; i < 100 && !Enthaelt(Lies(log), "hanging"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Lauf("kill -9 " + pid.Text);
  for (int i = 0; i < 100 && !Enthaelt(Lies(log), "plugin ends"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto t = Lies(log);
  EXPECT_TRUE(Enthaelt(t, "EtsBruecke: connection to ETS lost")) << t;
  EXPECT_TRUE(Enthaelt(t, "plugin ends")) << t;
  EXPECT_EQ(Host("devices " + Projekt).Rc, 0);
  EXPECT_TRUE(Enthaelt(Host("devices " + Projekt).Text, "device 1"));
}

// ETS keeps a callback's writes in one transaction and the plug-in its
// profile file in memory until the burst ends; both are on disk once the
// callback has answered, so killing both right then loses nothing.
TEST_F(EtsHostTest, KillingBothRightAfterACallbackAnsweredKeepsWhatItWrote) {
  Vorbereiten();
  std::ofstream(Ordner / "script") << "create-device 1\nwait-end 600\n";
  const auto eigene = Ordner / "K47.ini";
  const std::string log = (Ordner / "log").string();
  auto host = Lauf("TESTPLUGIN_INI=" + eigene.string() + " " + std::string(ETSHOST_BIN) + " run " + Projekt + " " +
                   (Ordner / "script").string() + " --module 244_TEST --plugin " + TESTPLUGIN_BIN + " > " + log +
                   " 2>&1 & echo $!");
  for (int i = 0; i < 600 && !Enthaelt(Lies(log), "create-device: result=1"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto t = Lies(log);
  const auto p = t.find("plugin pid=");
  ASSERT_NE(p, std::string::npos) << t;
  const std::string plugin = t.substr(p + 11, t.find('\n', p) - p - 11);
  Lauf("kill -9 " + host.Text.substr(0, host.Text.find('\n')) + " " + plugin);
  ASSERT_TRUE(Enthaelt(t, "create-device: result=1")) << t;
  ASSERT_TRUE(Enthaelt(t, "  own profile written=1")) << t;
  // The database: parameters, their objects, the BLOB and the profile.
  EXPECT_TRUE(Enthaelt(Host("params " + Projekt + " 1").Text, "param 1  id 1  value 1  DeviceId"));
  auto objekte = Host("objects " + Projekt + " 1").Text;
  EXPECT_TRUE(Enthaelt(objekte, "object 0  ")) << objekte;
  EXPECT_FALSE(Enthaelt(objekte, "object 1  ")) << objekte;
  EXPECT_TRUE(Enthaelt(Host("blob " + Projekt + " 1").Text, "<BlobInfo>"));
  auto profil = Lauf("sqlite3 " + Projekt + " \"SELECT value FROM profile WHERE key = 'Repeat'\"").Text;
  EXPECT_EQ(profil, "4\n");
  // The profile file ETS mirrors and the plug-in's own profile file.
  auto spiegel = Lies(Ordner / "p-ets" / "plugin" / "244_TEST.ini");
  EXPECT_TRUE(Enthaelt(spiegel, "[ZielsystemEIB]\r\nRepeat=4")) << spiegel;
  auto ini = Lies(eigene);
  EXPECT_TRUE(Enthaelt(ini, "[Test]\r\nGeraet=1\r\nWert=gesichert")) << ini;
}

// The product defines a K472 with 1 to 14 buttons: etshost adds a device
// with each of them and refuses 0 and 15, as its help says; the device
// parameter of the button count holds the number asked for.
TEST_F(EtsHostTest, AddDeviceTakesOneToFourteenButtons) {
  ASSERT_EQ(Host("create " + Projekt).Rc, 0);
  const struct {
    int Tasten;
    int Rc;
  } faelle[] = {{1, 0}, {8, 0}, {9, 0}, {14, 0}, {0, 2}, {15, 2}};
  int geraet = 10;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Tasten);
    const auto e = Host("add-device " + Projekt + " 1.1." + std::to_string(geraet++) + " --type 18 --buttons " +
                        std::to_string(f.Tasten));
    EXPECT_EQ(e.Rc, f.Rc) << e.Text;
    if (f.Rc != 0) {
      EXPECT_TRUE(Enthaelt(e.Text, "the number of buttons must be 1..14")) << e.Text;
    } else {
      const int id = std::stoi(e.Text.substr(e.Text.rfind("device ") + 7));
      const auto p = Host("params " + Projekt + " " + std::to_string(id));
      EXPECT_TRUE(Enthaelt(p.Text, "value " + std::to_string(f.Tasten) + "  donAnzahlTasten")) << p.Text;
    }
  }
  EXPECT_TRUE(Enthaelt(Host("--help").Text, "--buttons 1..14"));
}

TEST_F(EtsHostTest, CtrlCIsTheMetersAbort) {
  Vorbereiten();
  std::string log = (Ordner / "log").string();
  auto pid = Lauf("TESTPLUGIN_ABORT=1 " + std::string(ETSHOST_BIN) + " call " + Projekt + " import 1 --plugin " +
                  TESTPLUGIN_BIN + " > " + log + " 2>&1 & echo $!");
  for (int i = 0; i < 100 && !Enthaelt(Lies(log), "waiting for abort"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Lauf("kill -INT " + pid.Text);
  for (int i = 0; i < 100 && !Enthaelt(Lies(log), "plugin ends"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // etshost goes on after its plug-in (it closes the project): the test's
  // folder is removed only once it has ended.
  const pid_t host = static_cast<pid_t>(std::stol(pid.Text));
  for (int i = 0; i < 600 && ::kill(host, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto t = Lies(log);
  EXPECT_TRUE(Enthaelt(t, "aborted=1 again=1")) << t;
  EXPECT_TRUE(Enthaelt(t, "import: result=0 finished=true")) << t;
  EXPECT_TRUE(Enthaelt(t, "plugin ends")) << t;
}

// The demo makes its project before it starts the program; without the
// program it ends with the session error (its whole road is tested with
// the program, K47/Strassen/Tests/DemoTest.cpp).
TEST_F(EtsHostTest, DemoMakesAProject) {
  auto e = Host("demo " + (Ordner / "demo").string() + " --headless --plugin /nonexistent");
  EXPECT_EQ(e.Rc, 4) << e.Text;
  EXPECT_TRUE(Enthaelt(e.Text, "added device 1")) << e.Text;
  EXPECT_TRUE(Enthaelt(Host("devices " + (Ordner / "demo" / "demo.etsprj").string()).Text, "device 1  1.1.5  type 18"));
}
}  // namespace
