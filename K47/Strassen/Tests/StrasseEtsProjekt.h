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
    ASSERT_EQ(Host("create " + Q(Projekt)).Rc, 0);
    ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.5 --type 18 --buttons 4").Rc, 0);
    ASSERT_EQ(Host("add-group " + Q(Projekt) + " 1/0/1 Licht").Rc, 0);
    ASSERT_TRUE(ProfilSetzen(Projekt, geraet, FIRMWARE_DIR));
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
  // A file with that extension the program left under its home folder
  // (the last one the walk meets), or an empty path.
  fs::path Datei(const std::string& endung) {
    fs::path gefunden;
    for (const auto& e : fs::recursive_directory_iterator(Home))
      if (e.path().extension() == endung) gefunden = e.path();
    return gefunden;
  }

  fs::path Ordner, Zustand, Home;
  std::string Projekt;
};

}  // namespace StrasseTest
