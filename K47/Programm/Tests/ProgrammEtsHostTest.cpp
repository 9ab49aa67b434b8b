// The program K47 as ETS runs it: etshost starts the real program for a
// project with K472 devices, calls its callbacks from a script and plays
// the user through a scripted run (K47_BEDIENUNG); the program prints one
// line per callback (K47_PROTOKOLL) with its result, finished flag, close
// time-out and the id of the device ETS is deleting. The program's timers
// run on a virtual clock (K47_UHR_SCHRITT), so the close time-out passes
// in a few seconds.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
                               ETSHOST_BIN + " " + argumente + " --plugin " + K47_BIN + " 2>&1";
    std::string ausgabe;
    FILE* p = popen(befehl.c_str(), "r");
    if (!p) return ausgabe;
    std::array<char, 4096> puffer;
    std::size_t n;
    while ((n = fread(puffer.data(), 1, puffer.size(), p)) > 0) ausgabe.append(puffer.data(), n);
    const int status = pclose(p);
    if (rc) *rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ausgabe;
  }

  // Runs a callback script with the user's commands.
  std::string Lauf(const std::string& skript, const std::string& bedienung, int* rc = nullptr) {
    Schreibe(Ordner / "skript.txt", skript);
    Schreibe(Ordner / "bedienung.txt", bedienung);
    const std::string umgebung = "K47_HOME=" + (Ordner / "home").string() + " K47_BEDIENUNG=" +
                                 (Ordner / "bedienung.txt").string() + " K47_PROTOKOLL=1 K47_UHR_SCHRITT=20000";
    return Etshost("run " + Projekt.string() + " " + (Ordner / "skript.txt").string(), umgebung, rc);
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
  // The program's window while the device is open, kept under the build folder.
  fs::create_directories("Bilder");
  const fs::path bild = fs::absolute("Bilder/K47Editieren.png");
  fs::remove(bild);
  const std::string aus = Lauf("create-device 1\nedit-parameters 1\nedit-parameters 1\nwait-end 60\n",
                               "action AExpandAll\nscreenshot " + bild.string() + "\nclose\nclose\n", &rc);
  EXPECT_EQ(rc, 0) << aus;
  EXPECT_EQ(Zeilen(aus, "create-device: result=1 finished=true").size(), 1u) << aus;
  EXPECT_EQ(Zeilen(aus, "edit-parameters: result=1 finished=false").size(), 2u) << aus;
  EXPECT_EQ(Zeilen(aus, "K47: user close").size(), 2u) << aus;
  EXPECT_TRUE(fs::exists(bild)) << aus;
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
      // The import looks for that file in ETS's work folder, where ETS would
      // have unpacked it; here it is not, and the file question is cancelled.
      {"import 1", "import: result=0 finished=true",
       "K47: import result=0 finished=1 timeout=1800000 deleting=-1 devices=1"},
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

// Runs a shell command; answers its output (both streams) and exit code.
std::string Befehl(const std::string& befehl, int& rc) {
  std::string ausgabe;
  FILE* p = popen((befehl + " 2>&1").c_str(), "r");
  if (!p) return ausgabe;
  std::array<char, 4096> puffer;
  std::size_t n;
  while ((n = fread(puffer.data(), 1, puffer.size(), p)) > 0) ausgabe.append(puffer.data(), n);
  const int status = pclose(p);
  rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ausgabe;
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

}  // namespace
