#pragma once
// The fixture of the ETS download tests: a new folder with an ETS project
// holding one K472 (1.1.5, four buttons) and the group address 1/0/1, a
// simulated device in programming mode whose profile the project carries,
// and a per-user folder; sessions run etshost with the real program on
// that device. The folder stays when a test failed.
#include "StrasseTestHilfen.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace StrasseTest {

class TEtsProjektTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/k47strasse-XXXXXX";
    ASSERT_TRUE(::mkdtemp(muster));
    Ordner = muster;
    Projekt = (Ordner / "p.etsprj").string();
    Zustand = Ordner / "geraet.k472";
    Home = Ordner / "home";
    fs::create_directories(Home);
    DeviceSim::TDeviceState geraet = DeviceSim::TDeviceState::Fresh(18);
    geraet.ProgMode = true;
    DeviceSim::SaveDeviceState(geraet, Zustand);
    ProjektAnlegen(Projekt, geraet);
  }
  // A project of the test's form (its K472 at 1.1.5, the group address
  // 1/0/1, the profile of that simulated device); two made alike hold the
  // same ids.
  void ProjektAnlegen(const std::string& projekt, const DeviceSim::TDeviceState& geraet) {
    ASSERT_EQ(Host("create " + Q(projekt)).Rc, 0);
    ASSERT_EQ(Host("add-device " + Q(projekt) + " 1.1.5 --type 18 --buttons 4").Rc, 0);
    ASSERT_EQ(Host("add-group " + Q(projekt) + " 1/0/1 Licht").Rc, 0);
    ASSERT_TRUE(ProfilSetzen(projekt, geraet, FIRMWARE_DIR));
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(Ordner);
  }

  TLauf Host(const std::string& args) { return Lauf(std::string(ETSHOST_BIN) + " " + args); }

  // The command line of a session with the script; `grenze` bounds it with
  // `timeout` (which answers 124 when it fires), else the shell becomes
  // etshost.
  std::string SitzungsBefehl(const std::string& skript, bool grenze = true) {
    std::ofstream(Ordner / "skript.txt") << skript;
    return "cd " + Q(Ordner.string()) + " && K47_HOME=" + Q(Home.string()) +
           " K47_PROTOKOLL=1 QT_QPA_PLATFORM=offscreen exec " + (grenze ? "timeout 180 " : "") + ETSHOST_BIN +
           " run " + Q(Projekt) + " " + Q((Ordner / "skript.txt").string()) + " --plugin " + K47_BIN +
           " --device " + Q(Zustand.string());
  }
  TLauf Sitzung(const std::string& skript) { return Lauf(SitzungsBefehl(skript)); }
  // A session whose user follows `bedienung` (the scripted run's commands).
  TLauf Sitzung(const std::string& skript, const std::string& bedienung) {
    std::ofstream(Ordner / "bedienung.txt") << bedienung;
    return Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " + SitzungsBefehl(skript));
  }
  // The program's settings file: each compile's output container copied
  // into Kopie (emptied here; the copy goes into an existing file), and the
  // further lines given.
  void MitKompilatKopie(const std::string& weitere = "") {
    Kopie = Ordner / "NewCompData.txt";
    std::ofstream(Kopie).flush();
    std::ofstream(Home / "K47.ini") << "[Debug]\nWriteNewCompData=1\nNewCompData=" << Kopie.string() << "\n"
                                    << weitere;
  }
  // A file with that extension the program left under its home folder
  // (the last one the walk meets), or an empty path.
  fs::path Datei(const std::string& endung) {
    fs::path gefunden;
    for (const auto& e : fs::recursive_directory_iterator(Home))
      if (e.path().extension() == endung) gefunden = e.path();
    return gefunden;
  }

  fs::path Ordner, Zustand, Home, Kopie;
  std::string Projekt;
};

}  // namespace StrasseTest
