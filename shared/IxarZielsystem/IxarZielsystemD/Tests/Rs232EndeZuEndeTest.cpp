// The serial road end to end: k472sim answers on the master side of a pseudo
// terminal, the RS232 medium opens its slave side as a COM port, and the user
// firmware of a container (Rs232/Container.txt) is downloaded into the
// simulated flash. The faults the simulator injects show their texts, their
// repeats, and that every road ends with the port closed.
#include "EtsDevice.h"
#include "HexFileData.h"
#include "Rs232TestHilfen.h"

#include <Classes.h>
#include <DeviceState.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Rs232Test {
namespace {

namespace fs = std::filesystem;
constexpr std::uint16_t kPort = 9;
// The frames of the clean road with the fixture: SelectDevice, SelectMemory,
// ApplicationStop, the two project-id writes each with the read that
// confirms it, ApplicationStart with the system information that confirms
// it, and per cluster DownloadStart, its DataWrite frames, DownloadStop and
// ChecksummeGet.
constexpr unsigned kRahmenOhneFehler = 89;

struct TZaehler {
  unsigned Rahmen = 0;
  unsigned Gesendet = 0;
  unsigned Empfangen = 0;
};

// The real driver, counting what passes.
class TZaehlComDrv : public TComDrv {
 public:
  TZaehlComDrv(TZaehler& z, std::uint16_t port, std::uint32_t baud) : TComDrv(port, baud), Z(z) {}
  bool WriteString(const char* text) override {
    const bool ok = TComDrv::WriteString(text);
    if (ok) ++Z.Rahmen, Z.Gesendet += static_cast<unsigned>(std::strlen(text));
    return ok;
  }
  bool ReadByte(std::uint8_t* b) override {
    const bool ok = TComDrv::ReadByte(b);
    if (ok) ++Z.Empfangen;
    return ok;
  }

 private:
  TZaehler& Z;
};

// k472sim serve-serial on a fresh pseudo terminal.
class TSimProzess {
 public:
  TSimProzess(const fs::path& state, const std::vector<std::string>& fehler) {
    int rohr[2];
    if (::pipe(rohr) != 0) return;
    fPid = ::fork();
    if (fPid == 0) {
      ::dup2(rohr[1], 1);
      ::close(rohr[0]);
      std::vector<std::string> args = {K472SIM_PATH, "serve-serial", state.string(), "pty"};
      for (const auto& f : fehler) args.insert(args.end(), {"--fault", f});
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(K472SIM_PATH, argv.data());
      ::_exit(127);
    }
    ::close(rohr[1]);
    fAus = rohr[0];
    // The first line names the slave side.
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Slave.empty() || Slave.back() != '\n') {
      pollfd p{fAus, POLLIN, 0};
      if (std::chrono::steady_clock::now() > bis || ::poll(&p, 1, 100) < 0) break;
      char c;
      if ((p.revents & POLLIN) && ::read(fAus, &c, 1) == 1)
        Slave += c;
      else if (p.revents & POLLHUP)
        break;
    }
    if (!Slave.empty() && Slave.back() == '\n') Slave.pop_back();
  }
  // Stops the device, which saves its state.
  int Stop() {
    if (fPid <= 0) return -1;
    ::kill(fPid, SIGTERM);
    int status = 0;
    ::waitpid(fPid, &status, 0);
    fPid = -1;
    ::close(fAus);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~TSimProzess() { Stop(); }
  std::string Slave;

 private:
  pid_t fPid = -1;
  int fAus = -1;
};

class Rs232EndeZuEnde : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(nullptr);
    fOrdner = fs::temp_directory_path() / ("k47-rs232-" + std::to_string(::getpid()));
    fs::create_directories(fOrdner);
    fState = fOrdner / "device.state";
    Ets.WorkDir = fOrdner.string();
    Ets.Profil["Zielsystem|DelayAfter0x100Block"] = "10";
    std::ifstream in(fs::path(K47_TEST_DATA_DIR) / "Rs232" / "Container.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    fContainer = text.str();
    ASSERT_FALSE(fContainer.empty());
  }
  void TearDown() override {
    ::unsetenv("K47_COM9");
    fs::remove_all(fOrdner);
  }

  // A facade on the RS232 medium, COM port kPort at 115200 Bd, with the container loaded.
  std::unique_ptr<TZielsystem> Facade(const std::string& slave) {
    ::setenv("K47_COM9", slave.c_str(), 1);
    auto zs = std::make_unique<TZielsystem>(&Ets);
    zs->SetMedium(mdRS232);
    TZielsystem::tagRS232Options o;
    o.ComPort = kPort;
    o.BaudRate = 115200;
    zs->SetRS232Options(o);
    zs->SetClientBufferSize(16);
    zs->SetProgressDialog(&Fenster);
    zs->pCompilerOutput->Write(fContainer.data(), static_cast<std::int64_t>(fContainer.size()));
    zs->ggfInitRS232();
    auto* medium = dynamic_cast<TZielsystemRS232*>(zs->pZielsystemRS232);
    EXPECT_NE(medium, nullptr);
    if (medium)
      medium->ComDrvFabrik = [this](std::uint16_t port, std::uint32_t baud) -> TComDrv* {
        return new TZaehlComDrv(Zaehler, port, baud);
      };
    return zs;
  }

  // The serial road as the device target system takes it: only the user
  // firmware travels, and the line is closed whatever happens.
  static void SerielleStrasse(TZielsystem& zs) {
    TEtsDevice* modell = zs.pEtsDevice;
    modell->Einlesen();
    for (TEnumSegmentTyp s : {smtBcu, smtPlugin, smtApplication, smtParameter}) modell->DoNotHandleSegment(0, s, 0);
    modell->DatenReadFromFile("Daten einlesen");
    modell->DatenErfassen();
    try {
      zs.Connect();
      zs.ApplicationStop("Applikation anhalten");
      modell->Download(dlmNormal);
      zs.ApplicationStart("Applikation wird gestartet");
    } catch (...) {
      zs.Disconnect();
      throw;
    }
    zs.Disconnect();
  }

  // The firmware image of the container, as the download model reads it.
  std::unique_ptr<THexFileData> Firmware(TZielsystem& zs) {
    auto bild = std::make_unique<THexFileData>(0x00000, 0x1D7FF, 0, 0xFF, 0);
    EXPECT_TRUE(bild->Read(zs.pCompilerOutput, "UserFirmware", "", &zs));
    return bild;
  }

  // The port is free again: nobody holds it.
  static bool PortFrei() {
    TComDrv d(kPort, 9600);
    return d.Open();
  }

  TProfilEts Ets;
  TAbbruchFenster Fenster;
  TZaehler Zaehler;
  fs::path fOrdner, fState;
  std::string fContainer;
};

TEST_F(Rs232EndeZuEnde, UserFirmwareReachesTheSimulatedFlash) {
  SaveDeviceState(DeviceSim::TDeviceState::Fresh(18), fState);
  Ets.Profil["Zielsystem|Log"] = "1";
  TSimProzess sim(fState, {});
  ASSERT_FALSE(sim.Slave.empty()) << "k472sim did not name its line";
  auto zs = Facade(sim.Slave);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NO_THROW(SerielleStrasse(*zs));
  const auto dauer = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_FALSE(zs->pZielsystemRS232 && dynamic_cast<TZielsystemRS232*>(zs->pZielsystemRS232)->bConnected);
  EXPECT_TRUE(PortFrei());
  const auto bild = Firmware(*zs);
  zs.reset();
  ASSERT_EQ(sim.Stop(), 0);

  const DeviceSim::TDeviceState nachher = DeviceSim::LoadDeviceState(fState);
  for (std::uint32_t a = 0; a <= 0x1D7FF; ++a)
    if (nachher.Flash[a] != bild->GetData(a)) {
      ADD_FAILURE() << "flash differs from the image at 0x" << std::hex << a;
      break;
    }
  EXPECT_EQ(nachher.Flash[0x1D7FF], 0xAF);
  EXPECT_TRUE(nachher.ApplicationRunning);
  // Only the firmware travelled: the EEPROM keeps its erased state.
  EXPECT_EQ(nachher.Eeprom[0x000], 0xFF);
  EXPECT_TRUE(fs::exists(fOrdner / "Zielsystem.log"));

  std::cout << "[ serial   ] " << Zaehler.Rahmen << " frames, " << Zaehler.Gesendet << " characters sent, "
            << Zaehler.Empfangen << " received, " << bild->PatchAnzahl() << " image bytes, " << dauer.count()
            << " ms\n";
  RecordProperty("frames", static_cast<int>(Zaehler.Rahmen));
  RecordProperty("characters_sent", static_cast<int>(Zaehler.Gesendet));
  RecordProperty("characters_received", static_cast<int>(Zaehler.Empfangen));
  EXPECT_EQ(Zaehler.Rahmen, kRahmenOhneFehler);
}

enum TAktion { Strasse, Pruefsumme };
struct TFehlerFall {
  const char* Name;
  std::string Fehler;  // the --fault option of k472sim
  TAktion Aktion;
  std::string Text;  // empty: the road succeeds
  int MehrRahmen;    // frames beyond a clean road, when it succeeds
};

// The case's name stands for it in test lists: the raw bytes of the struct
// (pointers included) would change from build to build.
void PrintTo(const TFehlerFall& f, std::ostream* os) { *os << f.Name; }

class Rs232Fehler : public Rs232EndeZuEnde, public ::testing::WithParamInterface<TFehlerFall> {};

TEST_P(Rs232Fehler, InjectedFault) {
  const TFehlerFall& f = GetParam();
  // Long enough for a loaded machine, shorter than the late reply (1500 ms).
  Ets.Profil["ProtokollIxar1|RS232ReceiveTimeout"] = "800";
  Ets.Profil["ProtokollIxar1|DelayAfterRS232Error"] = "20";
  SaveDeviceState(DeviceSim::TDeviceState::Fresh(18), fState);
  TSimProzess sim(fState, {f.Fehler});
  ASSERT_FALSE(sim.Slave.empty());
  auto zs = Facade(sim.Slave);
  const auto start = std::chrono::steady_clock::now();
  std::string text;
  try {
    if (f.Aktion == Strasse) {
      SerielleStrasse(*zs);
    } else {
      std::uint16_t summe = 0;
      zs->Connect();
      zs->SelectMemory(mtFlash, "");
      try {
        zs->ChecksummeGet(&summe, 0, 0x100, "");
      } catch (...) {
        zs->Disconnect();
        throw;
      }
      zs->Disconnect();
    }
  } catch (const EZielsystem& e) {
    text = e.Text;
  }
  EXPECT_EQ(text, f.Text);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "never hangs";
  EXPECT_FALSE(dynamic_cast<TZielsystemRS232*>(zs->pZielsystemRS232)->bConnected);
  EXPECT_TRUE(PortFrei()) << "the line is closed on every road";
  if (!f.Text.empty()) return;
  EXPECT_EQ(Zaehler.Rahmen, kRahmenOhneFehler + static_cast<unsigned>(f.MehrRahmen));
  const auto bild = Firmware(*zs);
  zs.reset();
  ASSERT_EQ(sim.Stop(), 0);
  const DeviceSim::TDeviceState nachher = DeviceSim::LoadDeviceState(fState);
  EXPECT_TRUE(std::equal(nachher.Flash.begin(), nachher.Flash.begin() + 0x400, bild->Data()));
}

INSTANTIATE_TEST_SUITE_P(
    K472sim, Rs232Fehler,
    ::testing::Values(TFehlerFall{"SilenceRepeated", "silence:2:48", Strasse, "", 2},
                      TFehlerFall{"LateReply", "late-reply:1:42", Strasse, "", 1},
                      TFehlerFall{"ChecksumNotReady", "checksum-aa44:2:44", Strasse, "", 2},
                      TFehlerFall{"BadChecksum", "bad-checksum:1:41", Strasse, "TestChecksumme()", 0},
                      TFehlerFall{"OddLength", "odd-length:1:41", Strasse, "AsciiToBin()", 0},
                      TFehlerFall{"WrongFunction", "wrong-function:1:41", Strasse, "Error: TransferData()", 0},
                      TFehlerFall{"EchoForAck", "echo-for-ack:1:41", Strasse, "No ACK!", 0},
                      TFehlerFall{"AckForData", "ack-for-data:1:44", Pruefsumme, "Received wrong function!", 0},
                      TFehlerFall{"SilentDevice", "silence:1000", Strasse, "Fehler in der Zielsystem-Kommunikation",
                                  0}),
    [](const ::testing::TestParamInfo<TFehlerFall>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace Rs232Test
