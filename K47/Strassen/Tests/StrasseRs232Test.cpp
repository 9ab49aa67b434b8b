// The serial download end to end: etshost starts the real program, the
// scripted user starts the serial download (options, then download) in the
// open device's window, and the serial-download library's dialogs answer
// from their script. The serial line loads the device's firmware (the
// application and parameters go over the bus). Each device is a k472sim on a pseudo terminal; the
// scripted "connect the device" answer plugs the next one in (its line
// becomes COM1). A pass that ends before the download began leaves the
// device as it was, running.
#include "StrasseTestHilfen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <tuple>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace StrasseTest;

// A k472sim serving one device on a new pseudo terminal; ended with the object.
class TSimSeriell {
 public:
  TSimSeriell(const fs::path& zustand, const std::vector<std::string>& fehler = {}) {
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    Pid_ = ::fork();
    if (Pid_ == 0) {
      ::dup2(rohr[1], 1);
      ::close(rohr[0]);
      std::vector<std::string> args{K472SIM_BIN, "serve-serial", zustand.string(), "pty"};
      for (const auto& f : fehler) args.insert(args.end(), {"--fault", f});
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(K472SIM_BIN, argv.data());
      ::_exit(127);
    }
    ::close(rohr[1]);
    char c;
    while (::read(rohr[0], &c, 1) == 1 && c != '\n') Pfad += c;
    Rohr_ = rohr[0];
  }
  ~TSimSeriell() {
    if (Pid_ > 0) {
      ::kill(Pid_, SIGTERM);
      ::waitpid(Pid_, nullptr, 0);
    }
    if (Rohr_ >= 0) ::close(Rohr_);
  }
  std::string Pfad;

 private:
  pid_t Pid_ = -1;
  int Rohr_ = -1;
};

class StrasseRs232 : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/k47rs232-XXXXXX";
    ASSERT_TRUE(::mkdtemp(muster));
    Ordner = muster;
    Projekt = (Ordner / "p.etsprj").string();
    Home = Ordner / "home";
    fs::create_directories(Home);
    // Devices with firmware 1.04; the project's target is 1.05, which the
    // serial line loads into their flash.
    DeviceSim::TDeviceState alt = DeviceSim::TDeviceState::Fresh(18);
    alt.Firmware = 0x0104;
    for (int i = 0; i < 2; ++i) {
      Zustand[i] = Ordner / ("geraet" + std::to_string(i + 1) + ".k472");
      DeviceSim::SaveDeviceState(alt, Zustand[i]);
    }
    ASSERT_EQ(Lauf(std::string(ETSHOST_BIN) + " create " + Q(Projekt)).Rc, 0);
    ASSERT_EQ(Lauf(std::string(ETSHOST_BIN) + " add-device " + Q(Projekt) + " 1.1.5 --type 18 --buttons 4").Rc, 0);
    ASSERT_TRUE(ProfilSetzen(Projekt, alt, FIRMWARE_DIR));
    for (const auto& [sektion, schluessel, wert] :
         {std::tuple<std::string, std::string, std::string>{"BootloaderId_2_FirmwareId", "257", "260, 261"},
          {"HardwareHLByte_2_UserFirmware", "18.1", "261"},
          {"Compiler", "UserFirmwareVersion", "261"},
          {"UserFirmware", "261", "Firmware\\SynthUserFirmware_0105.hex"},
          // No target-system log: a whole firmware over the line is some
          // 200,000 lines of it, and no test here reads them.
          {"Zielsystem", "Log", "0"}})
      ASSERT_EQ(Lauf(std::string(ETSHOST_BIN) + " set-profile " + Q(Projekt) + " " + Q(sektion) + " " + Q(schluessel) +
                     " " + Q(wert))
                    .Rc,
                0);
    // The firmware's first page as the hex file holds it.
    Firmware = HexAbschnitt("<F>\n" + Lies(fs::path(FIRMWARE_DIR) / "SynthUserFirmware_0105.hex") + "</F>\n", "F",
                            0x100);
    Kopie = Ordner / "NewCompData.txt";
    std::ofstream(Kopie).flush();
    std::ofstream(Home / "K47.ini") << "[Debug]\nWriteNewCompData=1\nNewCompData=" << Kopie.string() << "\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(Ordner);
  }

  // The user opens the device, starts the serial download with its
  // options and closes the window; the library answers from `skript`.
  TLauf Sitzung(const std::string& skript) {
    std::ofstream(Ordner / "etsskript.txt") << "create-device 1\nedit-parameters 1\nstop\n";
    std::ofstream(Ordner / "bedienung.txt") << "action ADownloadRs232OptionsStart\nclose\n";
    std::ofstream(Ordner / "rs232.txt") << skript;
    return Lauf("cd " + Q(Ordner.string()) + " && K47_HOME=" + Q(Home.string()) + " K47_BEDIENUNG=" +
                Q((Ordner / "bedienung.txt").string()) + " K472_DOWNLOADRS232_SKRIPT=" +
                Q((Ordner / "rs232.txt").string()) + " K472_DOWNLOADRS232_PROTOKOLL=" +
                Q((Ordner / "rs232.log").string()) + " K47_COM1=/nonexistent K47_PROTOKOLL=1 QT_QPA_PLATFORM=offscreen " +
                "timeout 300 " + ETSHOST_BIN + " run " + Q(Projekt) + " " + Q((Ordner / "etsskript.txt").string()) +
                " --plugin " + K47_BIN);
  }
  // True when the device's flash starts with the target firmware.
  bool FirmwareGeladen(const fs::path& zustand) {
    const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(zustand);
    return Firmware.size() == 0x100 && std::equal(Firmware.begin(), Firmware.end(), st.Flash.begin());
  }

  fs::path Ordner, Home, Kopie, Zustand[2];
  std::vector<std::uint8_t> Firmware;
  std::string Projekt;
};

// Continue mode over two devices: each pass asks to connect the device,
// downloads it and asks whether to go on; both devices end up with the
// project's firmware.
TEST_F(StrasseRs232, ContinueModeProgramsTwoDevices) {
  auto eins = std::make_unique<TSimSeriell>(Zustand[0]);
  auto zwei = std::make_unique<TSimSeriell>(Zustand[1]);
  ASSERT_FALSE(eins->Pfad.empty());
  ASSERT_FALSE(zwei->Pfad.empty());
  const TLauf l = Sitzung("options 1 port=1 continue=1 ask=1 mode=2\nconnect 1 K47_COM1=" + eins->Pfad +
                          "\nstatus 6\nconnect 1 K47_COM1=" + zwei->Pfad + "\nstatus 7\n");
  // The simulators keep their state files up to date when they end.
  eins.reset();
  zwei.reset();
  ASSERT_EQ(l.Rc, 0) << l.Text;
  const std::string log = Lies(Ordner / "rs232.log");
  EXPECT_EQ(Zeilen(log, "options 1 port=1 continue=1 ask=1 mode=2").size(), 1u) << log;
  EXPECT_EQ(Zeilen(log, "connect 01.01.005|TOLVA Brannwik|").size(), 2u) << log;
  EXPECT_EQ(Zeilen(log, "status ok \"Download erfolgreich abgeschlossen!\" continue=1").size(), 2u) << log;
  EXPECT_EQ(Zeilen(log, "progress close").size(), 2u) << log;
  EXPECT_FALSE(Zeilen(log, "progress 1 ").empty()) << log;
  // Both were compiled for and got the project's firmware.
  EXPECT_NE(Lies(Kopie).find("<UserSoftwareEeprom>"), std::string::npos);
  for (const auto& z : Zustand) EXPECT_TRUE(FirmwareGeladen(z)) << z;
}

// The device drops out in the middle of the data (every repeat of one data
// frame stays unanswered): the pass ends with the failure status; the user
// goes on, and the retry on the same device completes.
TEST_F(StrasseRs232, ADeviceDroppingOutFailsClearlyAndARetryCompletes) {
  auto geraet = std::make_unique<TSimSeriell>(Zustand[0], std::vector<std::string>{"bad-checksum:3:48"});
  ASSERT_FALSE(geraet->Pfad.empty());
  const TLauf l = Sitzung("options 1 port=1 continue=1 ask=1 mode=2\nconnect 1 K47_COM1=" + geraet->Pfad +
                          "\nstatus 6\nconnect 1\nstatus 7\n");
  geraet.reset();
  ASSERT_EQ(l.Rc, 0) << l.Text;
  const std::string log = Lies(Ordner / "rs232.log");
  const auto status = Zeilen(log, "status ");
  ASSERT_EQ(status.size(), 2u) << log;
  EXPECT_NE(status[0].find("status failed \"Download fehlerhaft oder durch Benutzer abgebrochen!\""),
            std::string::npos)
      << log;
  EXPECT_NE(status[1].find("status ok \"Download erfolgreich abgeschlossen!\""), std::string::npos) << log;
  // The target system said why.
  EXPECT_NE(l.Text.find("Download konnte nicht korrekt beendet werden!"), std::string::npos) << l.Text;
  EXPECT_TRUE(FirmwareGeladen(Zustand[0]));
}

// The connect question cancelled: nothing is downloaded.
TEST_F(StrasseRs232, CancelledConnectDownloadsNothing) {
  TSimSeriell geraet(Zustand[0]);
  const TLauf l = Sitzung("options 1 port=1 continue=0 ask=1 mode=2\nconnect 2 K47_COM1=" + geraet.Pfad + "\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  const std::string log = Lies(Ordner / "rs232.log");
  EXPECT_TRUE(Zeilen(log, "progress open").empty()) << log;
  EXPECT_TRUE(Zeilen(log, "status ").empty()) << log;
  EXPECT_TRUE(Lies(Kopie).empty());
}

// The read-out stops the device's application; the pass then ends before
// the download began: the compile fails, the device is not the projected
// one, the user declines the firmware change. The pass is reported failed,
// and the device, of which nothing was written, runs on as it did.
TEST_F(StrasseRs232, APassEndingBeforeTheDownloadLeavesTheDeviceRunning) {
  // The second device's state carries an older firmware than the project's.
  for (const TAbbruchFall& f : AbbruchFaelle(Projekt, nullptr)) {
    SCOPED_TRACE(f.Name);
    DeviceSim::TDeviceState vorher = DeviceSim::LoadDeviceState(Zustand[1]);
    f.Geraet(vorher);
    DeviceSim::SaveDeviceState(vorher, Zustand[0]);
    ASSERT_EQ(Lauf(f.Stoeren).Rc, 0) << f.Stoeren;
    auto geraet = std::make_unique<TSimSeriell>(Zustand[0]);
    ASSERT_FALSE(geraet->Pfad.empty());
    const TLauf l = Sitzung("options 1 port=1 continue=0 ask=1 mode=2\nconnect 1 K47_COM1=" + geraet->Pfad + "\n");
    // The simulator keeps its state file up to date when it ends.
    geraet.reset();
    ASSERT_EQ(Lauf(f.Heilen).Rc, 0) << f.Heilen;
    EXPECT_EQ(l.Rc, 0) << l.Text;
    if (!f.Meldung.empty()) {
      EXPECT_NE(l.Text.find(f.Meldung), std::string::npos) << l.Text;
    }
    const std::string log = Lies(Ordner / "rs232.log");
    EXPECT_EQ(Zeilen(log, "status failed \"Download fehlerhaft oder durch Benutzer abgebrochen!\"").size(), 1u)
        << log;
    EXPECT_EQ(Zeilen(log, "status ok").size(), 0u) << log;
    fs::remove(Ordner / "rs232.log");
    EXPECT_EQ(Anwendung(Zustand[0]), "Application:      running");
    EXPECT_EQ(DeviceSim::DeviceStateToText(DeviceSim::LoadDeviceState(Zustand[0])),
              DeviceSim::DeviceStateToText(vorher));
  }
}

// The read-out's stop reaches the device, which carries it out, but its
// acknowledge comes back damaged every time: with a wrong checksum, with
// another function, or as the echoed command where the acknowledge belongs.
// The pass fails, and the device's application is started again; where
// that start is lost too, the user is told that it stays stopped.
TEST_F(StrasseRs232, AStopWhoseAnswerIsDamagedIsFollowedByARestart) {
  const std::string kText = "Die Applikation des Geräts konnte nicht wieder gestartet werden und bleibt angehalten.";
  for (const char* fehler : {"bad-checksum:1000:41", "wrong-function:1000:41", "echo-for-ack:1000:41"}) {
    for (const bool startVerloren : {false, true}) {
      SCOPED_TRACE(std::string(fehler) + (startVerloren ? ", the start lost too" : ""));
      // A running device as the project expects it.
      DeviceSim::SaveDeviceState(DeviceSim::LoadDeviceState(Zustand[1]), Zustand[0]);
      std::vector<std::string> stoerungen{fehler};
      if (startVerloren) stoerungen.push_back("silence:1000:42");
      auto geraet = std::make_unique<TSimSeriell>(Zustand[0], stoerungen);
      ASSERT_FALSE(geraet->Pfad.empty());
      const TLauf l = Sitzung("options 1 port=1 continue=0 ask=1 mode=2\nconnect 1 K47_COM1=" + geraet->Pfad + "\n");
      // The simulator keeps its state file up to date when it ends.
      geraet.reset();
      EXPECT_EQ(l.Rc, 0) << l.Text;
      const std::string log = Lies(Ordner / "rs232.log");
      EXPECT_EQ(Zeilen(log, "status failed \"Download fehlerhaft oder durch Benutzer abgebrochen!\"").size(), 1u)
          << log;
      fs::remove(Ordner / "rs232.log");
      EXPECT_NE(l.Text.find("Tastsensormodul kann nicht angesprochen werden!"), std::string::npos) << l.Text;
      EXPECT_EQ(Anwendung(Zustand[0]), startVerloren ? "Application:      stopped" : "Application:      running");
      std::size_t n = 0;
      for (auto p = l.Text.find(kText); p != std::string::npos; p = l.Text.find(kText, p + 1)) ++n;
      EXPECT_EQ(n, startVerloren ? 1u : 0u) << l.Text;
      EXPECT_TRUE(Lies(Kopie).empty()) << "nothing was compiled";
    }
  }
}

}  // namespace
