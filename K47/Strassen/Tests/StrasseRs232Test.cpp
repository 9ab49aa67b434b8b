// The serial download end to end: etshost starts the real program, the
// scripted user starts the serial download (options, then download) in the
// open device's window, and the serial-download library's dialogs answer
// from their script. The serial line loads the device's firmware (the
// application and parameters go over the bus). Each device is a k472sim on a pseudo terminal; the
// scripted "connect the device" answer plugs the next one in (its line
// becomes COM1). A pass that ends before the download began leaves the
// device as it was, running; after a failed stop only a stop that never
// left is followed by no start.
#include "StrasseTestHilfen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <tuple>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace StrasseTest;

// A k472sim serving one device on a new pseudo terminal; ended with the object.
class TSimSeriell {
 public:
  // `rahmen`, when given, receives the command byte of each frame the
  // simulator took, one a line in hex, when it ends.
  TSimSeriell(const fs::path& zustand, const std::vector<std::string>& fehler = {}, const fs::path& rahmen = {}) {
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    Pid_ = ::fork();
    if (Pid_ == 0) {
      ::dup2(rohr[1], 1);
      ::close(rohr[0]);
      std::vector<std::string> args{K472SIM_BIN, "serve-serial", zustand.string(), "pty"};
      for (const auto& f : fehler) args.insert(args.end(), {"--fault", f});
      if (!rahmen.empty()) args.insert(args.end(), {"--frames", rahmen.string()});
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
  // ETS first creates the device, unless `anlegen` is false.
  TLauf Sitzung(const std::string& skript, bool anlegen = true) {
    std::ofstream(Ordner / "etsskript.txt") << (anlegen ? "create-device 1\n" : "") << "edit-parameters 1\nstop\n";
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

// The stored data and ETS disagree: ETS lost one of the device's
// communication objects (removed behind its back). The open says so once;
// the serial download then refuses, says nothing more, and the device,
// connected and answering, is left as it was: its firmware, EEPROM and
// everything else.
TEST_F(StrasseRs232, ADisagreementWithEtsRefusesTheDownloadAndLeavesTheDeviceAsItWas) {
  const std::string kUneinig = "Die gespeicherten Daten des Gerätes und die ETS stimmen nicht überein.";
  std::ofstream(Ordner / "anlegen.txt") << "create-device 1\nstop\n";
  ASSERT_EQ(Lauf("K47_HOME=" + Q(Home.string()) + " QT_QPA_PLATFORM=offscreen timeout 300 " + ETSHOST_BIN + " run " +
                 Q(Projekt) + " " + Q((Ordner / "anlegen.txt").string()) + " --plugin " + K47_BIN)
                .Rc,
            0);
  const TLauf weg = Lauf("sqlite3 " + Q(Projekt) + " \"DELETE FROM device_object WHERE id = (SELECT MAX(id) FROM "
                         "device_object WHERE device_id = 1)\"");
  ASSERT_EQ(weg.Rc, 0) << weg.Text;
  const std::string vorher = DeviceSim::DeviceStateToText(DeviceSim::LoadDeviceState(Zustand[0]));
  auto geraet = std::make_unique<TSimSeriell>(Zustand[0]);
  ASSERT_FALSE(geraet->Pfad.empty());
  const TLauf l = Sitzung("options 1 port=1 continue=0 ask=1 mode=2\nconnect 1 K47_COM1=" + geraet->Pfad + "\n",
                          false);
  // The simulator keeps its state file up to date when it ends.
  geraet.reset();
  EXPECT_EQ(l.Rc, 0) << l.Text;
  EXPECT_EQ(Anzahl(l.Text, kUneinig), 1u) << l.Text;
  EXPECT_NE(l.Text.find("Gespeicherte Objekte ohne Objekt in der ETS:"), std::string::npos) << l.Text;
  const std::string log = Lies(Ordner / "rs232.log");
  EXPECT_EQ(Zeilen(log, "status failed \"Download fehlerhaft oder durch Benutzer abgebrochen!\"").size(), 1u) << log;
  EXPECT_EQ(Zeilen(log, "status ok").size(), 0u) << log;
  EXPECT_TRUE(Lies(Kopie).empty()) << "nothing was compiled";
  EXPECT_FALSE(FirmwareGeladen(Zustand[0]));
  EXPECT_EQ(DeviceSim::DeviceStateToText(DeviceSim::LoadDeviceState(Zustand[0])), vorher);
}

// A pseudo terminal whose far end nobody serves: what is written to its line
// stays unanswered. Closed with the object.
class TToteLeitung {
 public:
  TToteLeitung() {
    Fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (Fd_ < 0 || ::grantpt(Fd_) != 0 || ::unlockpt(Fd_) != 0) return;
    if (const char* name = ::ptsname(Fd_)) Pfad = name;
  }
  ~TToteLeitung() {
    if (Fd_ >= 0) ::close(Fd_);
  }
  std::string Pfad;

 private:
  int Fd_ = -1;
};

// The read-out's stop fails, and the pass says only what is true. A stop
// that never left (the port does not open) stopped nothing: the pass ends
// with the read-out's one message and no start goes out. A stop that went
// out may have been carried out: nothing answered it (a line nobody serves,
// a device that stays silent, or one that carried it out and whose answers
// were lost), or the device carried it out though its acknowledge came
// back damaged (a wrong checksum, another function, the echoed command
// where the acknowledge belongs); a start follows, which gets a device
// that took the stop running again. Where nothing answers the start
// either, the user is told that the application's state is not known;
// where its answer is damaged, the device is asked how its application
// stands before anything is said: running needs no word, stopped gets the
// message that it stays stopped, and a device that cannot say gets the
// message that its state is not known. The stop answered, the system
// information after it gets no answer (its answers lost, or the device
// silent to it): that is said as a stop nothing answered is, never as a
// firmware list the profile lacks; the start follows, and as its
// confirmation gets no answer either, its state is not known.
TEST_F(StrasseRs232, TheRestartAfterAnUnansweredReadOutSaysOnlyWhatIsTrue) {
  const std::string kAngehalten =
      "Die Applikation des Geräts konnte nicht wieder gestartet werden und bleibt angehalten.";
  const std::string kUnbekannt = "Ob die Applikation des Geräts wieder läuft, ist nicht bekannt.";
  const std::string kStopp = "Tastsensormodul kann nicht angesprochen werden!";
  enum TLeitung { kGeraet, kKeinPort, kNiemand };
  struct TFall {
    const char* Name;
    TLeitung Leitung;
    std::vector<std::string> Stoerungen;
    int Starts;    // start frames the device took
    int Abfragen;  // system informations after the first start
    bool Laeuft;
    std::string Meldung;  // the restart's message; empty: none
  };
  const std::string stopp = "bad-checksum:1000:41";
  const std::vector<TFall> faelle = {
      {"the port does not open", kKeinPort, {}, 0, 0, true, ""},
      {"nobody answers on the line", kNiemand, {}, 0, 0, true, kUnbekannt},
      {"the device never answers", kGeraet, {"silence:1000:41"}, 1, 1, true, ""},
      {"the stop carried out, its answers lost", kGeraet, {"lost-reply:1000:41"}, 1, 1, true, ""},
      {"the stop and the start carried out, their answers lost", kGeraet,
       {"lost-reply:1000:41", "lost-reply:1000:42"}, 3, 0, true, kUnbekannt},
      {"the stop's answer with a wrong checksum", kGeraet, {stopp}, 1, 1, true, ""},
      {"the stop's answer with another function", kGeraet, {"wrong-function:1000:41"}, 1, 1, true, ""},
      {"the stop's echo for the acknowledge", kGeraet, {"echo-for-ack:1000:41"}, 1, 1, true, ""},
      {"the start lost", kGeraet, {stopp, "silence:1000:42"}, 3, 0, false, kUnbekannt},
      {"the start carried out, its answer damaged", kGeraet, {stopp, "bad-checksum:1000:42"}, 1, 1, true, ""},
      {"the start refused", kGeraet, {stopp, "refuse:1000:42"}, 1, 1, false, kAngehalten},
      {"the start's answer damaged, the device cannot say", kGeraet,
       {stopp, "echo-for-ack:1000:42", "silence:1000:40"}, 1, 3, true, kUnbekannt},
      {"the system information's answers lost", kGeraet, {"lost-reply:1000:40"}, 1, 6, true, kUnbekannt},
      {"the device silent to the system information", kGeraet, {"silence:1000:40"}, 1, 6, true, kUnbekannt},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    // A running device as the project expects it.
    DeviceSim::SaveDeviceState(DeviceSim::LoadDeviceState(Zustand[1]), Zustand[0]);
    const fs::path rahmen = Ordner / "rahmen.txt";
    fs::remove(rahmen);
    std::unique_ptr<TSimSeriell> geraet;
    std::unique_ptr<TToteLeitung> tot;
    std::string port;
    if (f.Leitung == kGeraet) {
      geraet = std::make_unique<TSimSeriell>(Zustand[0], f.Stoerungen, rahmen);
      ASSERT_FALSE(geraet->Pfad.empty());
      port = " K47_COM1=" + geraet->Pfad;
    } else if (f.Leitung == kNiemand) {
      tot = std::make_unique<TToteLeitung>();
      ASSERT_FALSE(tot->Pfad.empty());
      port = " K47_COM1=" + tot->Pfad;
    }
    const TLauf l = Sitzung("options 1 port=1 continue=0 ask=1 mode=2\nconnect 1" + port + "\n");
    // The simulator keeps its state file up to date, and writes the frames
    // it took, when it ends.
    geraet.reset();
    tot.reset();
    EXPECT_EQ(l.Rc, 0) << l.Text;
    const std::string log = Lies(Ordner / "rs232.log");
    EXPECT_EQ(Zeilen(log, "status failed \"Download fehlerhaft oder durch Benutzer abgebrochen!\"").size(), 1u)
        << log;
    fs::remove(Ordner / "rs232.log");
    EXPECT_EQ(Anzahl(l.Text, kStopp), 1u) << l.Text;
    EXPECT_EQ(Anzahl(l.Text, "No FirmwareId-List"), 0u) << l.Text;
    EXPECT_EQ(Anzahl(l.Text, kAngehalten), f.Meldung == kAngehalten ? 1u : 0u) << l.Text;
    EXPECT_EQ(Anzahl(l.Text, kUnbekannt), f.Meldung == kUnbekannt ? 1u : 0u) << l.Text;
    EXPECT_EQ(Anwendung(Zustand[0]), f.Laeuft ? "Application:      running" : "Application:      stopped");
    // The frames the device took, by command byte.
    std::vector<std::string> befehle;
    std::istringstream in(Lies(rahmen));
    for (std::string z; std::getline(in, z);) befehle.push_back(z);
    EXPECT_EQ(std::count(befehle.begin(), befehle.end(), "42"), f.Starts) << Lies(rahmen);
    // A start is confirmed by the system information; after a damaged
    // answer it is how the device is asked.
    const auto start = std::find(befehle.begin(), befehle.end(), "42");
    EXPECT_EQ(std::count(start, befehle.end(), "40"), f.Abfragen) << Lies(rahmen);
    EXPECT_TRUE(Lies(Kopie).empty()) << "nothing was compiled";
  }
}

}  // namespace
