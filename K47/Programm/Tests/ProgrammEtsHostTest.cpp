// The program K47 as ETS runs it: etshost starts the real program for a
// project with K472 devices, calls its callbacks from a script and plays
// the user through a scripted run (K47_BEDIENUNG); the program prints one
// line per callback (K47_PROTOKOLL) with its result, finished flag, close
// time-out and the id of the device ETS is deleting. The program's timers
// run on a virtual clock (K47_UHR_SCHRITT), so the close time-out passes
// in a few seconds.
#include <BefehlLauf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TEtsHostLauf : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/k47programmXXXXXX";
    Ordner = mkdtemp(vorlage);
    Projekt = Ordner / "projekt.ets";
    Etshost("create " + Projekt.string());
    Etshost("add-device " + Projekt.string() + " 1.1.5 --type 18 --buttons 4");
    Etshost("add-device " + Projekt.string() + " 1.1.6 --type 18 --buttons 4");
    Etshost("add-group " + Projekt.string() + " 1/0/1 Licht");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Ordner, ec);
  }

  static void Schreibe(const fs::path& datei, const std::string& text) { std::ofstream(datei) << text; }

  // Runs etshost with the arguments; answers its output (both streams).
  std::string Etshost(const std::string& argumente, const std::string& umgebung = "", int* rc = nullptr) {
    const std::string befehl = "cd " + Ordner.string() + " && " + umgebung + " QT_QPA_PLATFORM=offscreen timeout 120 " +
                               ETSHOST_BIN + " " + argumente + " --plugin " + K47_BIN;
    const TestKit::TLauf l = TestKit::Lauf(befehl);
    if (rc) *rc = l.Rc;
    return l.Text;
  }

  // Runs a callback script with the user's commands (on the project file
  // given, else on the test's project).
  std::string Lauf(const std::string& skript, const std::string& bedienung, int* rc = nullptr,
                   const fs::path& projekt = {}) {
    Schreibe(Ordner / "skript.txt", skript);
    Schreibe(Ordner / "bedienung.txt", bedienung);
    return Etshost("run " + (projekt.empty() ? Projekt : projekt).string() + " " + (Ordner / "skript.txt").string(),
                   Umgebung(), rc);
  }
  std::string Umgebung() const {
    return "K47_HOME=" + (Ordner / "home").string() + " K47_BEDIENUNG=" + (Ordner / "bedienung.txt").string() +
           " K47_PROTOKOLL=1 K47_UHR_SCHRITT=20000";
  }

  // Runs a callback script whose program is killed (SIGKILL) once the
  // output holds a line starting with `nach`: the program ends abnormally
  // at that point. The program is started through a small script that notes
  // its process id. Answers etshost's output.
  std::string LaufMitAbsturz(const std::string& skript, const std::string& nach, const fs::path& projekt = {}) {
    Schreibe(Ordner / "skript.txt", skript);
    Schreibe(Ordner / "bedienung.txt", "");
    const fs::path pidDatei = Ordner / "k47.pid", starter = Ordner / "k47-start.sh";
    Schreibe(starter, "#!/bin/sh\necho $$ > " + pidDatei.string() + "\nexec " + K47_BIN + " \"$@\"\n");
    fs::permissions(starter, fs::perms::owner_all);
    const std::string befehl = "cd " + Ordner.string() + " && " + Umgebung() +
                               " QT_QPA_PLATFORM=offscreen timeout 120 " + ETSHOST_BIN + " run " +
                               (projekt.empty() ? Projekt : projekt).string() +
                               " " + (Ordner / "skript.txt").string() + " --plugin " + starter.string() + " 2>&1";
    std::string ausgabe;
    FILE* p = popen(befehl.c_str(), "r");
    if (!p) return ausgabe;
    std::array<char, 4096> zeile;
    bool getroffen = false;
    while (fgets(zeile.data(), static_cast<int>(zeile.size()), p)) {
      ausgabe += zeile.data();
      if (!getroffen && std::string(zeile.data()).rfind(nach, 0) == 0) {
        getroffen = true;
        std::ifstream in(pidDatei);
        pid_t pid = 0;
        if (in >> pid && pid > 0) ::kill(pid, SIGKILL);
        ausgabe += "(program killed)\n";
      }
    }
    pclose(p);
    return ausgabe;
  }

  static std::size_t Anzahl(const std::string& text, const std::string& teil) {
    std::size_t n = 0;
    for (auto p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
    return n;
  }

  static std::vector<std::string> Zeilen(const std::string& text, const std::string& anfang) {
    std::vector<std::string> z;
    std::istringstream in(text);
    for (std::string zeile; std::getline(in, zeile);)
      if (zeile.rfind(anfang, 0) == 0) z.push_back(zeile);
    return z;
  }

  fs::path Ordner, Projekt;
};

// Create, open in the window, hand back, open again: each editing period
// ends with the BLOB written, and the hidden program ends on its close
// time-out.
TEST_F(TEtsHostLauf, CreateEditTwiceThenCloseTimeOut) {
  int rc = -1;
  // The program's window while the device is open, taken in the test's
  // folder (other runs of the test may take theirs meanwhile) and kept
  // under the build folder.
  const fs::path bild = Ordner / "K47Editieren.png";
  const std::string aus = Lauf("create-device 1\nedit-parameters 1\nedit-parameters 1\nwait-end 60\n",
                               "action AExpandAll\nscreenshot " + bild.string() + "\nclose\nclose\n", &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_EQ(Zeilen(aus, "create-device: result=1 finished=true").size(), 1u) << aus;
  EXPECT_EQ(Zeilen(aus, "edit-parameters: result=1 finished=false").size(), 2u) << aus;
  EXPECT_EQ(Zeilen(aus, "K47: user close").size(), 2u) << aus;
  EXPECT_TRUE(fs::exists(bild)) << aus;
  if (fs::exists(bild)) {
    // Whole, whichever run's picture is kept.
    const fs::path kopie = fs::path(K47_SCREENSHOT_DIR) / ("K47Editieren.png." + std::to_string(::getpid()));
    fs::create_directories(K47_SCREENSHOT_DIR);
    fs::copy_file(bild, kopie, fs::copy_options::overwrite_existing);
    fs::rename(kopie, fs::path(K47_SCREENSHOT_DIR) / "K47Editieren.png");
  }
  EXPECT_EQ(Zeilen(aus, "plug-in returned to ETS (1)").size(), 3u) << aus;
  EXPECT_EQ(Zeilen(aus, "K47: close time-out").size(), 1u) << aus;
  EXPECT_EQ(Zeilen(aus, "wait-end: the plug-in ended").size(), 1u) << aus;

  const std::string blob = Etshost("blob " + Projekt.string() + " 1");
  EXPECT_NE(blob.find("<DB>"), std::string::npos) << blob;
  EXPECT_NE(blob.find("\"Tastsensor K472\",114,"), std::string::npos) << blob;
  EXPECT_NE(blob.find("DeviceId=1"), std::string::npos) << blob;
  // The second device was never opened.
  EXPECT_EQ(Etshost("blob " + Projekt.string() + " 2").find("<DB>"), std::string::npos);
  // The program's writable files are in its own folder.
  EXPECT_TRUE(fs::exists(Ordner / "home" / "K47.ini"));
  EXPECT_TRUE(fs::is_directory(Ordner / "home" / "K472" / "AutoSave"));
}

// The scripted user plays its file for each editing period: a file of one
// period serves every edit callback of the session, and a file of several
// periods is played period by period and begins again once it is used up
// (here [action, close], [close], [action, close]).
TEST_F(TEtsHostLauf, ScriptedUserPlaysItsFileForEachEditing) {
  const struct {
    const char* Bedienung;
    std::size_t Aktionen;  // the action's lines
  } faelle[] = {{"close\n", 0}, {"action AExpandAll\nclose\nclose\n", 2}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Bedienung);
    int rc = -1;
    const std::string aus =
        Lauf("create-device 1\nedit-parameters 1\nedit-object 1\nedit-parameters 1\nwait-end 60\n", f.Bedienung, &rc);
    EXPECT_EQ(rc, 0) << aus;
    EXPECT_EQ(Zeilen(aus, "K47: user close").size(), 3u) << aus;
    EXPECT_EQ(Zeilen(aus, "K47: user action AExpandAll").size(), f.Aktionen) << aus;
    EXPECT_EQ(Zeilen(aus, "wait-end: the plug-in ended").size(), 1u) << aus;
  }
}

// Every callback once, in an order that reaches each row of the answer
// table: result, finished flag, the close time-out after the callback and
// the device ETS is deleting. The download ends the program.
TEST_F(TEtsHostLauf, CallbackMatrix) {
  struct TFall {
    const char* Zeile;    // script line
    const char* Antwort;  // etshost's line
    const char* K47;      // the program's line
  };
  const TFall faelle[] = {
      {"create-device 1", "create-device: result=1 finished=true",
       "K47: create-device result=1 finished=1 timeout=1800000 deleting=-1 devices=0"},
      {"create-device 1 -2", "create-device: result=1 finished=true",
       "K47: create-device result=1 finished=1 timeout=1800000 deleting=-1 devices=0"},
      // Visible editing keeps the time-out stopped until the user returns.
      {"edit-parameters 1", "edit-parameters: result=1 finished=false",
       "K47: edit-parameters result=1 finished=0 timeout=stopped deleting=-1 devices=1"},
      // ETS has made the link; the program takes it over.
      {"link 1 57 1/0/1", "link: result=1 finished=true",
       "K47: link result=1 finished=1 timeout=1800000 deleting=-1 devices=1"},
      {"edit-object 1", "edit-object: result=1 finished=false",
       "K47: edit-object result=1 finished=0 timeout=stopped deleting=-1 devices=1"},
      {"unlink 1 57 1/0/1", "unlink: result=1 finished=true",
       "K47: unlink result=1 finished=1 timeout=1800000 deleting=-1 devices=1"},
      // The device's data file is handed to ETS.
      {"export 1", "export: result=1 finished=true",
       "K47: export result=1 finished=1 timeout=1800000 deleting=-1 devices=1"},
      // The import takes that file from ETS's work folder, where etshost
      // copied it at the export as ETS does.
      {"import 1", "import: result=1 finished=true",
       "K47: import result=1 finished=1 timeout=1800000 deleting=-1 devices=1"},
      // The copy stays open in the program beside device 1.
      {"copy 2 1", "copy: result=1 finished=true",
       "K47: copy result=1 finished=1 timeout=1800000 deleting=-1 devices=2"},
      // An object id ETS does not know: nothing opens (an empty instance of
      // device id 0 stays in the map), the time-out runs on.
      {"edit-object 999", "edit-object: result=0 finished=true",
       "K47: edit-object result=0 finished=1 timeout=1800000 deleting=-1 devices=3"},
      {"reconstruct 7 1 1 x.x19", "reconstruct: result=0 finished=true",
       "K47: reconstruct result=0 finished=1 timeout=1800000 deleting=-1 devices=3"},
      {"delete-device 1", "delete-device: result=1 finished=true",
       "K47: delete-device result=1 finished=1 timeout=1800000 deleting=1 devices=2"},
      {"download 2 2", "download: result=0 finished=true",
       "K47: download result=0 finished=1 timeout=1800000 deleting=-1 devices=2"},
  };
  std::string skript;
  for (const TFall& f : faelle) skript += std::string(f.Zeile) + "\n";
  skript += "wait-end 30\n";
  int rc = -1;
  const std::string aus = Lauf(skript, "close\nclose\n", &rc);
  EXPECT_EQ(rc, 0) << aus;
  std::vector<std::string> antworten, k47;
  std::istringstream in(aus);
  for (std::string z; std::getline(in, z);) {
    if (z.find(": result=") != std::string::npos && z.rfind("K47: ", 0) != 0 && z.rfind("unlink (", 0) != 0)
      antworten.push_back(z);
    if (z.rfind("K47: ", 0) == 0 && z.find(" result=") != std::string::npos) k47.push_back(z);
  }
  const auto exportDatei = Zeilen(aus, "export file: ");
  ASSERT_EQ(exportDatei.size(), 1u) << aus;
  EXPECT_TRUE(fs::exists(exportDatei[0].substr(13))) << exportDatei[0];
  // The copy carries the new device's id.
  EXPECT_NE(Etshost("blob " + Projekt.string() + " 2").find("DeviceId=2"), std::string::npos);
  ASSERT_EQ(antworten.size(), std::size(faelle)) << aus;
  for (std::size_t i = 0; i < std::size(faelle); ++i) {
    SCOPED_TRACE(faelle[i].Zeile);
    EXPECT_EQ(antworten[i], faelle[i].Antwort);
  }
  std::vector<std::string> erwartet;
  for (const TFall& f : faelle) erwartet.push_back(f.K47);
  // The deleted device's unlink answers come right after its deletion.
  std::vector<std::string> ohneUnlink;
  for (const auto& z : k47)
    if (z.find("deleting=1 devices=0") == std::string::npos || z.rfind("K47: unlink", 0) != 0) ohneUnlink.push_back(z);
  EXPECT_EQ(ohneUnlink, erwartet) << aus;
  // ETS unlinks the deleted device's linked objects: answered without
  // opening the device.
  for (const auto& z : Zeilen(aus, "unlink (object")) EXPECT_EQ(z.substr(z.find(':')), ": result=1") << aus;
  EXPECT_EQ(Zeilen(aus, "wait-end: the plug-in ended").size(), 1u) << aus;
}

// A field of a record line of the BLOB (fields counted from 0), found by
// the line's start.
std::string Feld(const std::string& blob, const std::string& anfang, int nummer) {
  std::istringstream in(blob);
  for (std::string zeile; std::getline(in, zeile);) {
    if (zeile.rfind(anfang, 0) != 0) continue;
    std::istringstream z(zeile);
    std::string feld;
    for (int i = 0; i <= nummer && std::getline(z, feld, ','); ++i) {
    }
    return feld;
  }
  return "-";
}

// The comma-separated fields of a record line of the BLOB.
std::vector<std::string> Kommafelder(const std::string& zeile) {
  std::vector<std::string> f;
  std::istringstream z(zeile);
  for (std::string feld; std::getline(z, feld, ',');) f.push_back(feld);
  return f;
}

// The user changes a cell of the device system object in the project
// window; handing the device back writes the change into the BLOB.
TEST_F(TEtsHostLauf, EditInTheWindowReachesTheBlob) {
  Lauf("create-device 1\n", "");
  const std::string system = "1,\"Tastsensor K472\",114,";
  const std::string vorher = Etshost("blob " + Projekt.string() + " 1");
  ASSERT_EQ(Feld(vorher, system, 15), "1") << vorher;  // Param10: display lighting
  int rc = -1;
  const std::string aus = Lauf("edit-parameters 1\n", "select 1\ncombo 8 0\nclose\n", &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_TRUE(Zeilen(aus, "K47: user command not understood").empty()) << aus;
  const std::string nachher = Etshost("blob " + Projekt.string() + " 1");
  EXPECT_EQ(Feld(nachher, system, 15), "0") << nachher;
}

// A value the user types into a cell and does not leave is kept when the
// device is handed back: control function 1's threshold typed, then the
// window closed; a light scene's name typed, then the window closed; control
// function 2's threshold typed, then another node selected.
TEST_F(TEtsHostLauf, ATypedValueIsKeptWhenTheWindowClosesWithoutLeavingTheCell) {
  Lauf("create-device 1\n", "");
  int rc = -1;
  // The device system: light scenes (row 2), control functions 1 and 2
  // (rows 3 and 4) on.
  std::string aus = Lauf("edit-parameters 1\n",
                         "select 1\ncombo 2 1\ncombo 3 1\ncombo 4 1\nselect-text Steuerfunktion 1\nspin 2 37\n"
                         "close\n",
                         &rc);
  EXPECT_EQ(rc, 0) << aus;
  aus += Lauf("edit-parameters 1\n", "select-text Szene 1\ntext 1 Abendlicht\nclose\n", &rc);
  EXPECT_EQ(rc, 0) << aus;
  aus += Lauf("edit-parameters 1\n", "select-text Steuerfunktion 2\nspin 2 41\nselect 1\nclose\n", &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_TRUE(Zeilen(aus, "K47: user command not understood").empty()) << aus;
  const std::string blob = Etshost("blob " + Projekt.string() + " 1");
  // Control function 1's record: Param3 (field 8) the number, Param5 (field
  // 10) the threshold on exceeding.
  std::map<std::string, std::string> schwelle;
  std::istringstream in(blob);
  for (std::string zeile; std::getline(in, zeile);) {
    if (zeile.find(",6933,") == std::string::npos) continue;
    const std::vector<std::string> f = Kommafelder(zeile);
    if (f.size() > 10 && f[2] == "6933") schwelle[f[8]] = f[10];
  }
  EXPECT_EQ(schwelle, (std::map<std::string, std::string>{{"1", "37"}, {"2", "41"}})) << blob;
  EXPECT_NE(blob.find(",Abendlicht,6928,"), std::string::npos) << blob;
}

// With ETS's switch CdiLinkToSubGroup set, opening a device leaves the
// associations to ETS and still succeeds.
TEST_F(TEtsHostLauf, LinkSwitchOpensTheDevice) {
  Etshost("set-profile " + Projekt.string() + " [Switches] CdiLinkToSubGroup 1");
  int rc = -1;
  const std::string aus = Lauf("create-device 1\nedit-parameters 1\nlink 1 57 1/0/1\n", "close\n", &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_EQ(Zeilen(aus, "edit-parameters: result=1 finished=false").size(), 1u) << aus;
  EXPECT_EQ(Zeilen(aus, "link: result=1 finished=true").size(), 1u) << aus;
}

// The DB section of a BLOB: the device's records.
std::string DbAbschnitt(const std::string& blob) {
  const auto a = blob.find("<DB>"), e = blob.find("</DB>");
  return a == std::string::npos || e == std::string::npos ? std::string() : blob.substr(a, e - a);
}

// ETS refuses to give up one button's objects part-way through the
// switch-off of the push-button family (the device parameter of button 5
// is gone from the project), after button 3 gave up its linked object: the
// user, who answered Yes to losing the associations, keeps the switch on,
// and button 3's object is there again with its link, in ETS and in the
// device's stored data.
TEST_F(TEtsHostLauf, RefusedSwitchOffKeepsTheLinkOfAnObjectGivenUp) {
  ASSERT_EQ(TestKit::Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  // Device 3 with eight buttons; ETS links button 3's object (number 0).
  Etshost("add-device " + Projekt.string() + " 1.1.7 --type 18 --buttons 8");
  std::string aus = Lauf("create-device 3\nlink 3 0 1/0/1\n", "");
  ASSERT_EQ(Zeilen(aus, "link: result=1").size(), 1u) << aus;
  // The controller off in the device system object's grid.
  aus = Lauf("edit-parameters 3\n", "select 1\ncombo 1 0\nclose\n");
  ASSERT_TRUE(Zeilen(aus, "K47: user command not understood").empty()) << aus;
  const std::string system = "1,\"Tastsensor K472\",114,";
  // Bool3 the push-button switch, Bool4 the controller's.
  const std::string vorher = Etshost("blob " + Projekt.string() + " 3");
  ASSERT_EQ(Feld(vorher, system, 27), "true") << vorher;
  ASSERT_EQ(Feld(vorher, system, 28), "false") << aus;
  const auto verbunden = [&] {
    return Zeilen(Etshost("links " + Projekt.string() + " 3"), "link ");
  };
  ASSERT_EQ(verbunden().size(), 1u);
  ASSERT_NE(verbunden()[0].find("device 3 object 0 "), std::string::npos) << verbunden()[0];
  const std::string param500 = "sqlite3 '" + Projekt.string() +
                               "' 'DELETE FROM device_param WHERE device_id = 3 AND parameter_id IN "
                               "(SELECT id FROM parameter WHERE display_order = 500)'";
  ASSERT_EQ(TestKit::Lauf(param500).Rc, 0);

  // The push-button family off, the question answered Yes: refused.
  aus = Lauf("edit-parameters 3\n", "answer yes\nselect 1\ncombo 0 0\nclose\n");
  EXPECT_NE(aus.find("Dieser Vorgang wird Assoziationen löschen."), std::string::npos) << aus;
  EXPECT_EQ(Zeilen(aus, "K47: user close").size(), 1u) << aus;
  const std::string blob = Etshost("blob " + Projekt.string() + " 3");
  EXPECT_EQ(Feld(blob, system, 27), "true") << blob;
  const auto links = verbunden();
  ASSERT_EQ(links.size(), 1u) << aus;
  EXPECT_NE(links[0].find("device 3 object 0 "), std::string::npos) << links[0];
  EXPECT_NE(links[0].find("-> 1/0/1"), std::string::npos) << links[0];
  // The stored object of button 3 (Typ 806, object number 0 in Param4)
  // still names the group address (Param15 the sub group, Param14 the address).
  bool gefunden = false;
  std::istringstream in(blob);
  for (std::string zeile; std::getline(in, zeile);) {
    const std::vector<std::string> f = Kommafelder(zeile);
    if (f.size() < 21 || f[2] != "806" || f[9] != "0" || f[21] != "300") continue;
    gefunden = true;
    EXPECT_NE(f[20], "0") << zeile;
    EXPECT_EQ(f[19], std::to_string(0x0801)) << zeile;
  }
  EXPECT_TRUE(gefunden) << blob;
}

// A device whose line the project lacks (its object linked): ETS refuses
// to delete it, alone or after a sound callback of the same script, before
// the program hears of it; the command fails with the reason (3) and the
// project stays as it was, the device with its objects and link included.
// The sound callback before the refusal (an edit of device 2, closed and
// saved) lasts: device 2's rows are left out of the comparison.
TEST_F(TEtsHostLauf, ADamagedDeviceIsNotDeletedAndTheProjectStaysAsItWas) {
  ASSERT_EQ(TestKit::Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
  std::string aus = Lauf("create-device 1\ncreate-device 2\nlink 1 0 1/0/1\n", "");
  ASSERT_EQ(Zeilen(aus, "link: result=1").size(), 1u) << aus;
  const auto sql = [&](const std::string& anweisung) {
    return TestKit::Lauf("sqlite3 '" + Projekt.string() + "' \"" + anweisung + "\"");
  };
  const auto stand = [&] {
    std::string ohne;
    std::istringstream in(sql(".dump").Text);
    for (std::string z; std::getline(in, z);)
      if (z.rfind("INSERT INTO device VALUES(2,", 0) != 0 &&
          !((z.rfind("INSERT INTO device_param VALUES(", 0) == 0 ||
             z.rfind("INSERT INTO device_object VALUES(", 0) == 0) &&
            z.compare(z.find(',') + 1, 2, "2,") == 0))
        ohne += z + "\n";
    return ohne;
  };
  ASSERT_EQ(sql("PRAGMA foreign_keys = OFF; UPDATE device SET line_id = 77 WHERE id = 1").Rc, 0);
  const std::string vorher = stand();
  ASSERT_NE(vorher.find("INSERT INTO link VALUES"), std::string::npos) << vorher;
  const std::string grund = "is damaged: device 1 lies in the line 77, which the project does not hold";
  Schreibe(Ordner / "skript.txt", "edit-parameters 2\ndelete-device 1\n");
  Schreibe(Ordner / "bedienung.txt", "close\n");
  for (const std::string& befehl : {"call " + Projekt.string() + " delete-device 1",
                                   "run " + Projekt.string() + " " + (Ordner / "skript.txt").string()}) {
    SCOPED_TRACE(befehl);
    int rc = -1;
    aus = Etshost(befehl, Umgebung(), &rc);
    EXPECT_EQ(rc, 3) << aus;
    EXPECT_NE(aus.find(grund), std::string::npos) << aus;
    EXPECT_TRUE(Zeilen(aus, "K47: delete-device").empty()) << aus;
    EXPECT_TRUE(Zeilen(aus, "unlink (").empty()) << aus;
    EXPECT_EQ(stand(), vorher);
  }
}

// ETS imports a device whose data file in ETS's work folder is empty (or
// the device is not in the project): the import fails with a message and
// the device's stored records stay as they were.
TEST_F(TEtsHostLauf, EmptyImportFileKeepsTheDeviceData) {
  Lauf("create-device 1\n", "");
  const std::string vorher = DbAbschnitt(Etshost("blob " + Projekt.string() + " 1"));
  ASSERT_NE(vorher.find("\"Tastsensor K472\",114,"), std::string::npos) << vorher;
  // The file the import looks for: <work folder>/<old device id>.qkp, here empty.
  Schreibe(Ordner / "projekt-ets" / "1.qkp", "");
  int rc = -1;
  const std::string aus = Lauf("import 1\nimport 99\n", "", &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_EQ(Zeilen(aus, "import: result=0 finished=true").size(), 2u) << aus;
  EXPECT_NE(aus.find("Die Daten enthalten keinen vollständigen Abschnitt DB."), std::string::npos) << aus;
  EXPECT_NE(aus.find("Folgendes Gerät konnte nicht wiederhergestellt werden."), std::string::npos) << aus;
  EXPECT_EQ(DbAbschnitt(Etshost("blob " + Projekt.string() + " 1")), vorher);
  // The refused file stays where ETS put it.
  EXPECT_TRUE(fs::exists(Ordner / "projekt-ets" / "1.qkp"));
}

std::string Lies(const fs::path& datei) {
  std::ifstream in(datei, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The data with the lines of the DB section that `weg` names removed.
template <class F>
std::string OhneDbZeilen(const std::string& daten, F weg) {
  const auto a = daten.find("<DB>"), e = daten.find("</DB>");
  if (a == std::string::npos || e == std::string::npos) return daten;
  const auto anfang = daten.find('\n', a) + 1;
  std::string db;
  for (auto p = anfang; p < e;) {
    const auto ende = daten.find('\n', p) + 1;
    const std::string zeile = daten.substr(p, ende - p);
    if (!weg(zeile)) db += zeile;
    p = ende;
  }
  return daten.substr(0, anfang) + db + daten.substr(e);
}

// ETS imports a device whose exported data file holds no device: its DB
// section emptied, or without the device system's record. The import is
// refused like one of a file without a DB section, and the device's stored
// records stay as they were.
TEST_F(TEtsHostLauf, ImportOfDataWithoutTheDeviceKeepsTheDeviceData) {
  std::string aus = Lauf("create-device 1\nexport 1\n", "");
  const fs::path datei = Ordner / "projekt-ets" / "1.qkp";
  const std::string export_ = Lies(datei);
  ASSERT_NE(export_.find("\",114,"), std::string::npos) << aus;
  const std::string vorher = DbAbschnitt(Etshost("blob " + Projekt.string() + " 1"));
  ASSERT_NE(vorher.find("\"Tastsensor K472\",114,"), std::string::npos) << vorher;
  const struct {
    const char* fall;
    std::string daten;
  } faelle[] = {
      {"empty DB section", OhneDbZeilen(export_, [](const std::string&) { return true; })},
      {"no device system record",
       OhneDbZeilen(export_, [](const std::string& z) { return z.find("\",114,") != std::string::npos; })},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    Schreibe(datei, f.daten);
    int rc = -1;
    aus = Lauf("import 1\n", "", &rc);
    EXPECT_EQ(rc, 0) << aus;
    EXPECT_EQ(Zeilen(aus, "import: result=0 finished=true").size(), 1u) << aus;
    EXPECT_NE(aus.find("Die Daten enthalten keinen vollständigen Abschnitt DB."), std::string::npos) << aus;
    EXPECT_NE(aus.find("Folgendes Gerät konnte nicht wiederhergestellt werden."), std::string::npos) << aus;
    EXPECT_EQ(DbAbschnitt(Etshost("blob " + Projekt.string() + " 1")), vorher);
  }
}

// The Typ of each record of a BLOB's DB section, in order, and the System
// and Parent of the display record with the System and Handle of the
// device system record.
struct TGeraeteForm {
  std::vector<std::string> Typen;
  std::string DisplayHaengtAn, System;
};
TGeraeteForm Form(const std::string& blob) {
  TGeraeteForm form;
  std::istringstream in(DbAbschnitt(blob));
  for (std::string zeile; std::getline(in, zeile);) {
    const std::vector<std::string> feld = Kommafelder(zeile);
    if (feld.size() < 5 || zeile[0] == '#' || zeile[0] == '<') continue;
    form.Typen.push_back(feld[2]);
    if (feld[2] == "6901") form.DisplayHaengtAn = feld[4] + "/" + feld[3];
    if (feld[2] == "114") form.System = feld[4] + "/" + feld[0];
  }
  return form;
}

// The messages a user read during a session: the program's output before
// it returned to ETS, without Qt's own notes.
std::string Gelesen(const std::string& aus) {
  std::istringstream in(aus.substr(0, aus.find("plug-in returned to ETS")));
  std::string gelesen;
  for (std::string zeile; std::getline(in, zeile);)
    if (!zeile.starts_with("Qt:")) gelesen += zeile + "\n";
  return gelesen;
}

// A new device whose init file cannot make it (the user's choice of the
// import answered): an export with its DB section emptied, refused before
// the device changes; an export from a project whose group address this
// project lacks, which fails once the import has replaced the device's
// objects; a pipe, which is no file to read: it is not opened (that would
// wait for a writer for ever), and the file choice offered instead is
// cancelled. Each time the user is told why, if there is a why, and that
// the device is built with its defaults from an empty device, as without
// an init file.
TEST_F(TEtsHostLauf, NewDeviceWithAnInitFileThatCannotMakeIt) {
  // The defaults, in another project, and the export of this project's
  // device 1 with object 57 linked to 1/0/1.
  const fs::path projektB = Ordner / "projektB.ets";
  Etshost("create " + projektB.string());
  for (int i = 5; i <= 8; ++i)
    Etshost("add-device " + projektB.string() + " 1.1." + std::to_string(i) + " --type 18 --buttons 4");
  std::string aus = Lauf("create-device 1\n", "", nullptr, projektB);
  const TGeraeteForm vorgabe = Form(Etshost("blob " + projektB.string() + " 1"));
  ASSERT_GT(vorgabe.Typen.size(), 3u) << aus;
  ASSERT_FALSE(vorgabe.System.empty());
  ASSERT_EQ(vorgabe.DisplayHaengtAn, vorgabe.System);
  aus = Lauf("create-device 1\nedit-parameters 1\nlink 1 57 1/0/1\nexport 1\n", "close\n");
  const std::string export_ = Lies(Ordner / "projekt-ets" / "1.qkp");
  ASSERT_NE(export_.find("\",114,"), std::string::npos) << aus;

  const fs::path initDatei = Ordner / "init.qk18";
  fs::create_directories(Ordner / "home");
  Schreibe(Ordner / "home" / "K47.ini",
           "[Initialisierung]\nModus_qk18=2\nCreateIniFile_qk18=" + initDatei.string() + "\n");
  const struct {
    const char* fall;
    std::function<void()> anlegen;
    std::string gelesen;  // the messages of the failed import, each line as the user reads it
  } faelle[] = {
      {"empty DB section",
       [&] { Schreibe(initDatei, OhneDbZeilen(export_, [](const std::string&) { return true; })); },
       "Import: Die Daten enthalten keinen vollständigen Abschnitt DB.\n"},
      {"group address missing in the project", [&] { Schreibe(initDatei, export_); },
       "Import: Fehler beim konvertieren der Gruppenadresse aufgetreten.\nGruppenadresse nicht gefunden.\n"
       "Gruppenadresse: 1/0/1\n"},
      // Nothing was imported: the only message is the one every case ends with.
      {"pipe", [&] { ASSERT_EQ(::mkfifo(initDatei.c_str(), 0600), 0); }, ""},
  };
  int geraet = 2;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    fs::remove(initDatei);
    f.anlegen();
    const std::string id = std::to_string(geraet++);
    int rc = -1;
    aus = Lauf("create-device " + id + "\n", "import-choice with-ga\n", &rc, projektB);
    EXPECT_EQ(rc, 0) << aus;
    EXPECT_EQ(Zeilen(aus, "create-device: result=1").size(), 1u) << aus;
    EXPECT_EQ(Gelesen(aus), f.gelesen + "Gerät erzeugen: Die Initialisierung erfolgt ohne weitere Daten.\n") << aus;
    EXPECT_EQ(aus.find("unknown systemhandle"), std::string::npos) << aus;
    const TGeraeteForm form = Form(Etshost("blob " + projektB.string() + " " + id));
    EXPECT_EQ(form.Typen, vorgabe.Typen);
    EXPECT_FALSE(form.System.empty());
    EXPECT_EQ(form.DisplayHaengtAn, form.System);
  }
}

// ETS copies a device whose stored data it cannot deliver: the copy fails
// with a message that says what failed and why.
TEST_F(TEtsHostLauf, CopyFromAnUnreadableSourceSaysWhy) {
  int rc = -1;
  const std::string aus = Lauf("copy 2 99\n", "", &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_EQ(Zeilen(aus, "copy: result=0 finished=true").size(), 1u) << aus;
  EXPECT_NE(aus.find("ETS-Gerät kopieren: Beim kopieren des Gerätes sind Fehler aufgetreten.\nDas Gerät konnte nicht "
                     "erstellt werden.\nDie ETS-Daten konnten nicht erreicht werden."),
            std::string::npos)
      << aus;
}

// Two projects in one per-user folder, each with its device 1. Project A's
// program ends abnormally while A's device is open; opening B's device 1
// offers no restore, reopening A's offers it once, and each project keeps
// its own auto-save file.
TEST_F(TEtsHostLauf, CrashRecoveryStaysInItsProject) {
  const fs::path projektB = Ordner / "projektB.ets";
  Etshost("create " + projektB.string());
  Etshost("add-device " + projektB.string() + " 1.1.5 --type 18 --buttons 4");
  const std::string frage = "Das Programm wurde nicht ordentlich geschlossen.";
  // B's device 1: display lighting off; handing it back saves it automatically.
  std::string aus = Lauf("create-device 1\nedit-parameters 1\n", "select 1\ncombo 8 0\nclose\n", nullptr, projektB);
  ASSERT_EQ(Zeilen(aus, "K47: user close").size(), 1u) << aus;
  // A's device 1 open for editing when the program dies: killed as soon as
  // it has answered ETS's edit request.
  aus = LaufMitAbsturz("create-device 1\nedit-parameters 1\n", "K47: edit-parameters result=1 finished=0");
  ASSERT_NE(aus.find("(program killed)"), std::string::npos) << aus;
  // B's device 1 again: A's crash is none of B's business.
  aus = Lauf("edit-parameters 1\n", "close\n", nullptr, projektB);
  EXPECT_EQ(Anzahl(aus, frage), 0u) << aus;
  ASSERT_EQ(Zeilen(aus, "K47: user close").size(), 1u) << aus;
  // A's device 1 again: asked once (answered No in the scripted run).
  aus = Lauf("edit-parameters 1\n", "close\n");
  EXPECT_EQ(Anzahl(aus, frage), 1u) << aus;
  // Asked no more after a normal close.
  aus = Lauf("edit-parameters 1\n", "close\n");
  EXPECT_EQ(Anzahl(aus, frage), 0u) << aus;
  // Each project has its own auto-save file of device 1, with its own data.
  std::vector<fs::path> dateien;
  for (const auto& e : fs::recursive_directory_iterator(Ordner / "home" / "K472" / "AutoSave"))
    if (e.path().filename() == "1.qks") dateien.push_back(e.path());
  ASSERT_EQ(dateien.size(), 2u);
  EXPECT_NE(dateien[0].parent_path(), dateien[1].parent_path());
  std::vector<std::string> licht;
  for (const auto& d : dateien) {
    std::ifstream in(d, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    licht.push_back(Feld(text, "1,\"Tastsensor K472\",114,", 15));
  }
  std::sort(licht.begin(), licht.end());
  EXPECT_EQ(licht, (std::vector<std::string>{"0", "1"}));
}

// The restore after a crash is offered when there is something to restore
// and whenever the device's program ended abnormally: not after a crash
// before the first auto-save, again after a second crash at the list's
// limit of 16 entries, and for the same project reached through a linked
// folder.
TEST_F(TEtsHostLauf, CrashRecoveryAsksWhenThereIsSomethingToRestore) {
  const std::string frage = "Das Programm wurde nicht ordentlich geschlossen.";
  const std::string offen = "K47: edit-parameters result=1 finished=0";
  const fs::path ini = Ordner / "home" / "K47.ini";
  const auto autoSaveDateien = [&](const std::string& name, bool entfernen = false) {
    std::vector<fs::path> dateien;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(Ordner / "home" / "K472" / "AutoSave", ec))
      if (e.path().filename() == name) dateien.push_back(e.path());
    if (entfernen)
      for (const auto& d : dateien) fs::remove(d);
    return dateien.size();
  };
  // Device 2 dies before its first auto-save (its file is taken away, as
  // if none had been written yet): reopened, it stays listed, but nothing
  // is offered.
  std::string aus = LaufMitAbsturz("create-device 2\nedit-parameters 2\n", offen);
  ASSERT_NE(aus.find("(program killed)"), std::string::npos) << aus;
  autoSaveDateien("2.qks", true);
  aus = Lauf("edit-parameters 2\n", "close\n");
  EXPECT_EQ(Anzahl(aus, frage), 0u) << aus;
  ASSERT_EQ(Zeilen(aus, "K47: user close").size(), 1u) << aus;

  // Device 1 of the project reached through a linked folder: handed back
  // once (saved automatically), then its program dies. Reopened through the
  // folder itself, the restore is offered: it is the same project, with one
  // auto-save file.
  const fs::path verweis = Ordner / "verweis";
  fs::create_directory_symlink(Ordner, verweis);
  aus = Lauf("create-device 1\nedit-parameters 1\n", "close\n", nullptr, verweis / "projekt.ets");
  ASSERT_EQ(Zeilen(aus, "K47: user close").size(), 1u) << aus;
  aus = LaufMitAbsturz("edit-parameters 1\n", offen, verweis / "projekt.ets");
  ASSERT_NE(aus.find("(program killed)"), std::string::npos) << aus;
  aus = Lauf("edit-parameters 1\n", "close\n");
  EXPECT_EQ(Anzahl(aus, frage), 1u) << aus;
  EXPECT_EQ(autoSaveDateien("1.qks"), 1u);

  // At the list's limit: device 1's entry is the oldest of 16 when its
  // program dies a second time while the restore is offered. Its entry
  // stays, so the next opening offers the restore again.
  aus = LaufMitAbsturz("edit-parameters 1\n", offen);
  ASSERT_NE(aus.find("(program killed)"), std::string::npos) << aus;
  std::string text = Lies(ini);
  const auto p = text.find("NotClosed=");
  ASSERT_NE(p, std::string::npos) << text;
  std::string andere;
  for (int i = 100; i < 115; ++i) andere += ",00000000000000ff/" + std::to_string(i);
  text.insert(text.find('\r', p), andere);
  Schreibe(ini, text);
  aus = LaufMitAbsturz("edit-parameters 1\n", offen);
  EXPECT_EQ(Anzahl(aus, frage), 1u) << aus;
  aus = Lauf("edit-parameters 1\n", "close\n");
  EXPECT_EQ(Anzahl(aus, frage), 1u) << aus;
}

// Runs a shell command; answers its output (both streams) and exit code.
std::string Befehl(const std::string& befehl, int& rc) {
  const TestKit::TLauf l = TestKit::Lauf(befehl);
  rc = l.Rc;
  return l.Text;
}

// Started by hand, without ETS: alone, with --help, or with a module name
// but no ETS connection, the program prints its usage (what it is, that
// ETS or etshost starts it, its environment) and ends with a usage error.
TEST(K47VonHand, PrintsItsUsageAndEnds) {
  for (const char* argumente : {"", " --help", " 244_K472"}) {
    SCOPED_TRACE(argumente);
    int rc = 0;
    const std::string aus =
        Befehl("env -u K47_ETS_SOCKET -u DISPLAY QT_QPA_PLATFORM=offscreen timeout 60 " + std::string(K47_BIN) + argumente, rc);
    EXPECT_EQ(rc, 2) << aus;
    for (const char* teil : {"Tastsensor K472", "etshost edit PROJECT DEVICE", "etshost demo", "K47_ETS_SOCKET",
                             "K47_HOME", "K47_BEDIENUNG", "K47_UHR_SCHRITT", "K47_PROTOKOLL"})
      EXPECT_NE(aus.find(teil), std::string::npos) << teil << "\n" << aus;
  }
}

// `etshost edit` without a display says so and what to do instead of
// waiting for a window nobody sees; with --headless the device is opened
// unseen and handed back at once.
TEST_F(TEtsHostLauf, EditWithoutADisplaySaysWhatToDo) {
  const std::string ohne = "cd " + Ordner.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u " +
                           "K47_BEDIENUNG K47_HOME=" + (Ordner / "home").string() + " timeout 120 " + ETSHOST_BIN +
                           " edit " + Projekt.string() + " 1 --plugin " + K47_BIN;
  int rc = 0;
  std::string aus = Befehl(ohne, rc);
  EXPECT_EQ(rc, 2) << aus;
  for (const char* teil : {"no display is attached", "--headless", "K47_BEDIENUNG"})
    EXPECT_NE(aus.find(teil), std::string::npos) << teil << "\n" << aus;
  EXPECT_EQ(aus.find("edit-parameters:"), std::string::npos) << aus;

  aus = Befehl(ohne + " --headless", rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_EQ(Zeilen(aus, "edit-parameters: result=1").size(), 1u) << aus;
  EXPECT_EQ(aus.find("no display"), std::string::npos) << aus;
}

// ETS that ends before the program it started has connected: the program
// cannot reach it, says so and ends at once (exit code 1) instead of
// staying up unseen until its close time-out. The program is started
// through a small script that kills etshost first and waits until it has
// died; the program runs on the real clock, bounded far below the close
// time-out.
TEST_F(TEtsHostLauf, EtsGoneBeforeTheProgramConnectsEndsItAtOnce) {
  const fs::path starter = Ordner / "k47-start.sh";
  Schreibe(starter, "#!/bin/sh\n"
                    "kill -9 $PPID\n"
                    "while [ -e /proc/$PPID ] && [ \"$(cut -d' ' -f3 /proc/$PPID/stat 2>/dev/null)\" != Z ]; do\n"
                    "  sleep 0.05\n"
                    "done\n"
                    "timeout 90 " +
                        std::string(K47_BIN) +
                        " \"$@\"\n"
                        "echo \"K47 exit code $?\"\n");
  fs::permissions(starter, fs::perms::owner_all);
  int rc = 0;
  const std::string aus = Befehl("cd " + Ordner.string() + " && K47_HOME=" + (Ordner / "home").string() +
                                     " K47_PROTOKOLL=1 XDG_RUNTIME_DIR=" + Ordner.string() +
                                     " QT_QPA_PLATFORM=offscreen timeout 120 " + ETSHOST_BIN + " call " +
                                     Projekt.string() + " create-device 1 --plugin " + starter.string() + " 2>&1",
                                 rc);
  EXPECT_NE(aus.find("EtsBruecke: cannot connect to ETS at " + Ordner.string()), std::string::npos) << aus;
  EXPECT_NE(aus.find("K47: no connection to ETS at " + Ordner.string()), std::string::npos) << aus;
  EXPECT_NE(aus.find("K47 exit code 1\n"), std::string::npos) << aus;
  EXPECT_EQ(aus.find("close time-out"), std::string::npos) << aus;
}

}  // namespace
