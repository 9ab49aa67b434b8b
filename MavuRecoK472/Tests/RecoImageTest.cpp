// The memory read and the device image file against the simulated device:
// the file read back gives the device's bytes; failed reads, the abort, the
// file name, the end of the read-out and the restart of the device's
// application when the read-out ends early.
#include "RecoTestHilfen.h"

#include <RecoReadHexFile.h>
#include <SprMavuRecoK472.h>

#include <Classes.h>
#include <LogFkt.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace RecoTest;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// How the application stands after a restart that failed.
const std::string kAngehalten =
    "Die Applikation des Geräts konnte nicht wieder gestartet werden und bleibt angehalten.";
const std::string kUnbekannt = "Ob die Applikation des Geräts wieder läuft, ist nicht bekannt.";

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RecoImage : public RecoSim {
 protected:
  RecoImage() {
    ordner = fs::temp_directory_path() / ("RecoImage_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    datei = (ordner / "bild.x19").string();
  }
  ~RecoImage() override { fs::remove_all(ordner); }

  std::vector<std::uint8_t> Abschnitt(const std::string& name, std::uint32_t first, std::uint32_t last) {
    TRecoReadHexFile r;
    TStringList zeilen;
    TMemoryStream s;
    EXPECT_TRUE(r.ReadHexFile(&s, zeilen, datei, name, first, last, 0));
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    return {p, p + s.Size()};
  }
  // Connected to the device as CheckTargetDevice leaves it.
  void Verbinden() {
    ets.EibSetAddress(1, kPa);
    ets.EibStartComm();
    bus.ClearTraffic();
  }
  std::vector<std::string> Mailbox() const {
    std::vector<std::string> v;
    for (const auto& s : Verkehr())
      if (s[0] == 'W') v.push_back(s);
    return v;
  }

  fs::path ordner;
};

TEST_F(RecoImage, AHealthyDeviceGivesAFileWithItsUserAndBcuBytes) {
  auto z = Neu();
  ASSERT_TRUE(z->ReadoutDeviceImage());
  EXPECT_TRUE(boxen.empty());
  EXPECT_TRUE(details.Gezeigt.empty());
  ASSERT_TRUE(fs::exists(datei));
  const std::string text = Lesen(datei);
  EXPECT_THAT(text, StartsWith("<UserSoftware>\r\nSX \r\nS1"));
  // The end tag follows the assembler's last record directly.
  EXPECT_NE(text.find("S9030000FC\r\n</UserSoftware>\r\n<BcuSoftware>\r\nSX \r\nS1"), std::string::npos);
  EXPECT_TRUE(text.ends_with("S9030000FC\r\n</BcuSoftware>\r\n"));
  EXPECT_EQ(text.find("<UserSoftware>", 1), std::string::npos);

  EXPECT_EQ(Abschnitt("UserSoftware", 0x000, 0x48B), geraet.State().Eeprom);
  const auto& bcu = geraet.State().Bcu;
  EXPECT_EQ(Abschnitt("BcuSoftware", 0x100, 0x1FF), std::vector<std::uint8_t>(bcu.begin(), bcu.end()));

  // The device runs again and the communication is closed.
  EXPECT_TRUE(geraet.State().ApplicationRunning);
  EXPECT_FALSE(bus.Connected());
  const auto v = Verkehr();
  ASSERT_GE(v.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(v.end() - 4, v.end()),
              ElementsAre("M 100-1FE", "M 1FF-1FF", "W AA 43 05", "W AA 42"));
  // Five user blocks of at most 255 bytes, each framed by the commands.
  int rahmen = 0;
  for (const auto& s : v) rahmen += s == "W AA 4A 02";
  EXPECT_EQ(rahmen, 5);
  EXPECT_EQ(std::count(v.begin(), v.end(), "R 003FC-00406"), 1);
  EXPECT_EQ(std::count(v.begin(), v.end(), "R 0048B-0048B"), 1);
}

TEST_F(RecoImage, AUserReadFailingInItsThirdBlockNamesTheRangeAndWritesNoFile) {
  auto z = Neu();
  ets.Beobachter = [this](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::ReadUserMemBlock && r.First == 0x1FE && r.Result == 0)
      bus.FailNext(TEibCall::ReadUserMemBlock, 3, 3);
  };
  EXPECT_FALSE(z->ReadoutDeviceImage());
  EXPECT_FALSE(fs::exists(datei));
  ASSERT_EQ(details.Gezeigt.size(), 1u);
  const auto& d = details.Gezeigt[0];
  EXPECT_EQ(d.Text, "Fehler beim Auslesen des Gerätes");
  EXPECT_EQ(d.Caption, "Tastsensor 7oval Fläche");
  EXPECT_EQ(d.Detail,
            "Fehler beim Auslesen der Parameter aus dem Gerät.\nSpeicher Bereich: 0x0001FE - 0x0002FC\nFortschritt:  60 %");
  EXPECT_EQ(d.Funktion, "TRecoK472Zielsystem::UserSoftwareRead");
  // The device runs on as before the read-out; the communication stays open.
  EXPECT_TRUE(geraet.State().ApplicationRunning);
  EXPECT_TRUE(bus.Connected());
}

TEST_F(RecoImage, AnExhaustedBcuBlockShowsTheCommandBoxThenTheRange) {
  Verbinden();
  auto z = Neu();
  ets.Beobachter = [this](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::ReadMemBlock && r.First == 0x100 && r.Result == 0)
      bus.FailNext(TEibCall::ReadMemBlock, 3, 1);
  };
  EXPECT_FALSE(z->ReadDeviceParam());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_THAT(boxen[0].Text, StartsWith("BcuSoftwareRead()\nFile: MavuRecoK472/Source/RecoK472Zielsystem.cpp\nLine: "));
  EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::BcuSoftwareRead-Error");
  EXPECT_EQ(boxen[0].Flags, 0x10010u);
  ASSERT_EQ(details.Gezeigt.size(), 1u);
  EXPECT_EQ(details.Gezeigt[0].Detail,
            "Fehler beim Auslesen der Gruppenadress-Tabelle aus der BCU.\nSpeicher Bereich: 0x0001FF - 0x0001FF");
  EXPECT_EQ(details.Gezeigt[0].Funktion, "TRecoK472Zielsystem::BcuSoftwareRead");
  EXPECT_FALSE(fs::exists(datei));
}

TEST_F(RecoImage, AbortDuringTheLastUserBlockEndsWithoutAMessage) {
  Verbinden();
  auto z = Neu();
  auto* roh = z.get();
  ets.Beobachter = [this, roh](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::ReadUserMemBlock && r.First == 0x3FC) roh->Abbruch = true;
  };
  EXPECT_FALSE(z->ReadDeviceParam());
  EXPECT_TRUE(boxen.empty());
  EXPECT_TRUE(details.Gezeigt.empty());
  EXPECT_FALSE(fs::exists(datei));
  EXPECT_EQ(dialoge.Aufrufe.back(), "Stop");
  // The last block was read to its end.
  EXPECT_EQ(Verkehr().back(), "W AA 43 FF");
}

TEST_F(RecoImage, TheFileNameFollowsTheAddressOrStaysAsGiven) {
  Verbinden();
  auto z = Neu(true);
  z->PhysAddr = 0x000A;
  ASSERT_TRUE(z->ReadDeviceParam());
  EXPECT_EQ(datei, (ordner / "000A.x19").string());
  EXPECT_TRUE(fs::exists(ordner / "000A.x19"));
  EXPECT_FALSE(fs::exists(ordner / "bild.x19"));

  datei = (ordner / "anders.txt").string();
  Verbinden();
  auto z2 = Neu(false);
  ASSERT_TRUE(z2->ReadDeviceParam());
  EXPECT_EQ(datei, (ordner / "anders.txt").string());
  EXPECT_EQ(Lesen(datei), Lesen(ordner / "000A.x19"));
}

TEST_F(RecoImage, AMissingFolderIsCreated) {
  datei = (ordner / "neu" / "tief" / "bild.x19").string();
  Verbinden();
  ASSERT_TRUE(Neu()->ReadDeviceParam());
  EXPECT_TRUE(fs::exists(datei));
}

// Without a file the read-out has failed, though the device was read.
TEST_F(RecoImage, AFolderThatCannotBeMadeWarnsOnceAndTheReadOutFails) {
  std::ofstream(ordner / "datei") << "x";
  datei = (ordner / "datei" / "sub" / "bild.x19").string();
  auto z = Neu();
  EXPECT_FALSE(z->ReadoutDeviceImage());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text, "Das Verzeichnis " + (ordner / "datei" / "sub").string() + "/ konnte nicht angelegt werden.");
  EXPECT_EQ(boxen[0].Caption, "Fehler");
  EXPECT_EQ(boxen[0].Flags, 0x30u);
  EXPECT_FALSE(fs::exists(datei));
}

TEST_F(RecoImage, AFailedStopCommAtTheEndKeepsTheFileButFails) {
  auto z = Neu();
  ets.Beobachter = [this](int) {
    const auto& r = bus.Traffic().back();
    if (r.Call == TEibCall::WriteUserMemBlock && r.Data.size() == 2 && r.Data[1] == 0x42)
      bus.FailNext(TEibCall::StopComm, 1, 3);
  };
  EXPECT_FALSE(z->ReadoutDeviceImage());
  EXPECT_TRUE(fs::exists(datei));
  EXPECT_TRUE(geraet.State().ApplicationRunning);
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_THAT(boxen[0].Text, StartsWith("Ets2Cdi->EibStopComm()\nFile: "));
  EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::ReadDeviceParam-Error");
  EXPECT_EQ(boxen[0].Flags, 0x10010u);
}

// The read-out refused the device after its first memory read had stopped
// the application; while the user reads why, the device or ETS is gone, and
// the restart fails. The function log and one message say how the
// application stands: stopped where ETS could not send the start, not known
// where it went out and nothing answered (the device may have carried it
// out, its answers lost).
TEST_F(RecoImage, ARestartThatFailsSaysOnceHowTheApplicationStands) {
  struct TFall {
    const char* Name;
    std::function<void()> Weg;
    std::string Text;
  };
  const TFall faelle[] = {
      {"device gone", [this] { bus.SetPresent(geraet, false); }, kUnbekannt},
      {"ETS gone",
       [this] {
         for (int c = 0; c < DeviceSim::kEibCallCount; ++c) bus.FailNext(static_cast<TEibCall>(c), 1000, 34);
       },
       kAngehalten},
  };
  const fs::path log = ordner / "reco";
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    const std::string& kText = f.Text;
    boxen.clear();
    details.Gezeigt.clear();
    bus.ClearFaults();
    bus.SetPresent(geraet, true);
    geraet.State().ApplicationRunning = true;
    fs::remove(log.string() + ".log");
    // Another hardware version than the device's: refused with a message box.
    ets.Profil["HardwareHHByte=18|HardwareHLByte"] = "2";
    SetMessageBoxHandler([this, &f](const std::string& t, const std::string& c, UINT fl) {
      boxen.push_back({t, c, fl});
      f.Weg();
      return IDOK;
    });
    InitLogFkt(log.string(), 0, 1, false, "");
    EXPECT_FALSE(Neu()->ReadoutDeviceImage());
    CloseLogFkt();
    EXPECT_FALSE(geraet.State().ApplicationRunning);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_THAT(boxen[0].Text, StartsWith("Falsche Geräte-Version"));
    ASSERT_EQ(details.Gezeigt.size(), 1u);
    const auto& d = details.Gezeigt[0];
    EXPECT_EQ(d.Text, kText);
    EXPECT_EQ(d.Caption, "Tastsensor 7oval Fläche");
    EXPECT_EQ(d.Funktion, "TRecoK472Zielsystem::AnwendungWiederStarten");
    EXPECT_EQ(d.Flags, 0x30u);
    const std::string text = Lesen(log.string() + ".log");
    std::size_t n = 0;
    for (auto p = text.find(kText); p != std::string::npos; p = text.find(kText, p + 1)) ++n;
    EXPECT_EQ(n, 1u) << text;
  }
  bus.ClearFaults();
  bus.SetPresent(geraet, true);
}

// The first memory read's stop fails, and what follows says only what is
// true. A stop that ETS could not send stopped nothing: the stop's message
// and no restart. A stop that went out may have been carried out, whether
// ETS reports a failure or that nothing answered (the device may have
// carried it out and its answers were lost): a restart follows. Where that
// start never reaches the device, the user is told once that the
// application stays stopped, if the stop is known to have reached it, and
// otherwise that its state is not known; where the start went out but ETS
// fails it or nothing answers, that its state is not known (the bus does
// not tell).
TEST_F(RecoImage, TheRestartAfterAFailedStopSaysOnlyWhatIsTrue) {
  struct TFall {
    const char* Name;
    std::function<void()> Stoerung;
    int Starts;  // start requests sent
    bool Laeuft;
    std::string Meldung;  // the restart's message; empty: none
  };
  const auto nieZugestellt = [this](int code, std::uint8_t befehl) {
    bus.FailNext(TEibCall::WriteUserMemBlock, 1000, code, befehl);
  };
  const auto gestoert = [this](std::uint8_t befehl) { ets.GestoerteBefehle.insert(befehl); };
  const auto verloren = [this](std::uint8_t befehl) { geraet.State().LostReplies.insert(befehl); };
  const TFall faelle[] = {
      {"the stop never delivered", [&] { nieZugestellt(3, 0x41); }, 0, true, ""},
      {"the device never answers the stop", [&] { nieZugestellt(52, 0x41); }, 1, true, ""},
      {"the stop carried out, its answers lost", [&] { verloren(0x41); }, 1, true, ""},
      {"... and the start's answers lost", [&] { verloren(0x41), verloren(0x42); }, 3, true, kUnbekannt},
      {"... and the start never delivered", [&] { verloren(0x41), nieZugestellt(3, 0x42); }, 3, false, kUnbekannt},
      {"ETS fails the stop the device carried out", [&] { gestoert(0x41); }, 1, true, ""},
      {"... and the start never delivered", [&] { gestoert(0x41), nieZugestellt(3, 0x42); }, 3, false, kAngehalten},
      {"... and ETS fails the start the device carried out", [&] { gestoert(0x41), gestoert(0x42); }, 3, true,
       kUnbekannt},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    boxen.clear();
    details.Gezeigt.clear();
    bus.ClearFaults();
    bus.ClearTraffic();
    ets.GestoerteBefehle.clear();
    geraet.State().LostReplies.clear();
    geraet.State().ApplicationRunning = true;
    f.Stoerung();
    EXPECT_FALSE(Neu()->ReadoutDeviceImage());
    EXPECT_EQ(geraet.State().ApplicationRunning, f.Laeuft);
    // Each row runs whatever an earlier one showed.
    EXPECT_EQ(boxen.size(), 1u);
    if (!boxen.empty()) {
      EXPECT_EQ(boxen[0].Caption, "TRecoK472Zielsystem::ApplicationStop-Error");
    }
    std::vector<std::string> neustart;
    for (const auto& d : details.Gezeigt)
      if (d.Text == kAngehalten || d.Text == kUnbekannt) neustart.push_back(d.Text);
    EXPECT_EQ(neustart, f.Meldung.empty() ? std::vector<std::string>{} : std::vector<std::string>{f.Meldung});
    int starts = 0;
    for (const auto& r : bus.Traffic())
      starts += r.Call == TEibCall::WriteUserMemBlock && r.Data.size() == 2 && r.Data[1] == 0x42;
    EXPECT_EQ(starts, f.Starts);
  }
  ets.GestoerteBefehle.clear();
  bus.ClearFaults();
}

}  // namespace
