// The ETS download end to end: etshost starts the real program for a
// project whose device is a simulated K472 on etshost's bus; the download
// callback reads the device out, compiles the device's records and
// downloads the image. The debug copy of the compiler output gives the
// compiled image, which the device's state must then hold. A road that
// ends before the download began, and a read-out of the device that ends
// before its image is read, leave the device as it was, running; so does a
// read-out whose stop never left, without a restart, and one whose stop
// nothing answered, with one.
#include "StrasseEtsProjekt.h"

#include <SimDevice.h>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using namespace StrasseTest;

constexpr std::uint16_t kPa = 0x1105;  // 1.1.5

class StrasseEtsDownload : public TEtsProjektTest {
 protected:
  void SetUp() override {
    TEtsProjektTest::SetUp();
    if (HasFatalFailure()) return;
    MitKompilatKopie();
  }

  // The device carries the project's address and runs, changed by
  // `aendern`; answers its state as stored.
  DeviceSim::TDeviceState Laufend(const std::function<void(DeviceSim::TDeviceState&)>& aendern) {
    DeviceSim::TDeviceState d = DeviceSim::TDeviceState::Fresh(18);
    d.SetPhysAddr(kPa);
    aendern(d);
    DeviceSim::SaveDeviceState(d, Zustand);
    return d;
  }
  // Nothing was written to the device, and it runs on.
  void LaeuftWie(const DeviceSim::TDeviceState& vorher) {
    EXPECT_EQ(Anwendung(Zustand), "Application:      running");
    EXPECT_EQ(DeviceSim::DeviceStateToText(DeviceSim::LoadDeviceState(Zustand)),
              DeviceSim::DeviceStateToText(vorher));
  }
};

TEST_F(StrasseEtsDownload, AddressAndCompiledImageReachTheDevice) {
  const TLauf l = Sitzung("create-device 1\ndownload 1 3\nwait-end 60\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  ASSERT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 1u) << l.Text;
  EXPECT_NE(l.Text.find("bus cost at 9600 bit/s:"), std::string::npos) << l.Text;

  // The debug copy holds this download's output container.
  const std::string container = Lies(Kopie);
  ASSERT_NE(container.find("<UserSoftwareEeprom>"), std::string::npos) << container.substr(0, 400);
  const auto bild = HexAbschnitt(container, "UserSoftwareEeprom", 0x48C);
  ASSERT_EQ(bild.size(), 0x48Cu);

  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(st.PhysAddr(), kPa);
  EXPECT_FALSE(st.ProgMode);
  EXPECT_TRUE(st.ApplicationRunning);
  ASSERT_EQ(st.Eeprom.size(), bild.size());
  for (std::size_t i = 0; i < bild.size(); ++i)
    ASSERT_EQ(static_cast<unsigned>(st.Eeprom[i]), static_cast<unsigned>(bild[i])) << "EEPROM 0x" << std::hex << i;
}

// Mode 1 programs only the address: nothing is compiled, so the debug copy
// stays empty. A device that does not answer ends the download with result
// 0, and the program still ends.
TEST_F(StrasseEtsDownload, ModeOneOnlyProgramsTheAddress) {
  const TLauf l = Sitzung("create-device 1\ndownload 1 1\nwait-end 60\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  ASSERT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 1u) << l.Text;
  EXPECT_TRUE(Lies(Kopie).empty());
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(st.PhysAddr(), kPa);
  EXPECT_TRUE(std::all_of(st.Eeprom.begin(), st.Eeprom.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

// Mode 3 whose address cannot be programmed (no device waits in
// programming mode): nothing is compiled or downloaded, result 0. Mode 5
// (bits 1 and 4) is mode 2: the device already at 1.1.5 gets the image
// without an address being programmed.
TEST_F(StrasseEtsDownload, ModeThreeStopsAfterAFailedAddressAndModeFiveSkipsIt) {
  DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  st.ProgMode = false;
  DeviceSim::SaveDeviceState(st, Zustand);
  const TLauf drei = Sitzung("create-device 1\ndownload 1 3\nwait-end 60\n");
  ASSERT_EQ(drei.Rc, 0) << drei.Text;
  ASSERT_EQ(Zeilen(drei.Text, "K47: download result=0").size(), 1u) << drei.Text;
  EXPECT_TRUE(Lies(Kopie).empty());
  EXPECT_NE(DeviceSim::LoadDeviceState(Zustand).PhysAddr(), kPa);

  st = DeviceSim::LoadDeviceState(Zustand);
  st.SetPhysAddr(kPa);
  DeviceSim::SaveDeviceState(st, Zustand);
  const TLauf fuenf = Sitzung("download 1 5\nwait-end 60\n");
  ASSERT_EQ(fuenf.Rc, 0) << fuenf.Text;
  ASSERT_EQ(Zeilen(fuenf.Text, "K47: download result=1").size(), 1u) << fuenf.Text;
  EXPECT_EQ(Zeilen(fuenf.Text, "EibDbDoDownload2").size(), 0u) << fuenf.Text;
  const auto bild = HexAbschnitt(Lies(Kopie), "UserSoftwareEeprom", 0x48C);
  ASSERT_EQ(bild.size(), 0x48Cu);
  st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_TRUE(std::equal(bild.begin(), bild.end(), st.Eeprom.begin(), st.Eeprom.end()));
}

// The read-out stops the device's application; the road then ends before
// the download began: the compile fails, the device is not the projected
// one, the user declines the firmware change. ETS hears of the failure, and
// the device, of which nothing was written, runs on as it did.
TEST_F(StrasseEtsDownload, ARoadEndingBeforeTheDownloadLeavesTheDeviceRunning) {
  ASSERT_EQ(Sitzung("create-device 1\nstop\n").Rc, 0);
  for (const TAbbruchFall& f : AbbruchFaelle(Projekt, [](DeviceSim::TDeviceState& d) { d.Firmware = 0x0104; })) {
    SCOPED_TRACE(f.Name);
    // The device already carries the project's address and runs.
    const DeviceSim::TDeviceState vorher = Laufend(f.Geraet);
    ASSERT_EQ(Lauf(f.Stoeren).Rc, 0) << f.Stoeren;
    const TLauf l = Sitzung("download 1 2\nwait-end 60\n");
    ASSERT_EQ(Lauf(f.Heilen).Rc, 0) << f.Heilen;
    EXPECT_EQ(l.Rc, 0) << l.Text;
    if (!f.Meldung.empty()) {
      EXPECT_NE(l.Text.find(f.Meldung), std::string::npos) << l.Text;
    }
    EXPECT_EQ(Zeilen(l.Text, "K47: download result=0").size(), 1u) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 0u) << l.Text;
    LaeuftWie(vorher);
  }
}

// The read-out of the device's image stops its application with the read
// of the hardware info; a check after it refuses the device: the hardware
// byte of the type or of the version, or the type in the bus coupler. The
// user learns why, and the device runs on as it did.
TEST_F(StrasseEtsDownload, ARefusedImageReadOutLeavesTheDeviceRunning) {
  ASSERT_EQ(Sitzung("create-device 1\nstop\n").Rc, 0);
  std::ofstream(Home / "K47.ini", std::ios::app) << "[Options]\nEnableReconstruction=1\n";
  constexpr std::uint32_t kHw = DeviceSim::kHardwareIdAddr - DeviceSim::kFlashFirst;
  struct TFall {
    std::string Name;
    std::function<void(DeviceSim::TDeviceState&)> Geraet;
    std::string Meldung;
  };
  const TFall faelle[] = {
      {"another module type", [](DeviceSim::TDeviceState& d) { d.Flash[kHw] = 19; },
       "Das aufgesteckte Tastsensormodul ist\nnicht mit dem projektierten identisch!"},
      {"another hardware version", [](DeviceSim::TDeviceState& d) { d.Flash[kHw + 1] = 2; },
       "Falsche Geräte-Version"},
      {"another device type", [](DeviceSim::TDeviceState& d) { d.SetBcuByte(DeviceSim::kBcuDeviceType + 1, 0x13); },
       "Typ:Ixar/K472_19"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    const DeviceSim::TDeviceState vorher = Laufend(f.Geraet);
    std::ofstream(Ordner / "bedienung.txt") << "read-device-image\nclose\n";
    const TLauf l = Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " +
                         SitzungsBefehl("edit-parameters 1\nstop\n"));
    EXPECT_EQ(l.Rc, 0) << l.Text;
    EXPECT_NE(l.Text.find(f.Meldung), std::string::npos) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, "device image not read").size(), 1u) << l.Text;
    LaeuftWie(vorher);
  }
}

// The read-out's questions are not answered. No device at all answers at
// the project's address: the connection fails before the stop, nothing was
// stopped, and the download fails with the read-out's one message and no
// start. Otherwise the stop went out and nothing answered it: the
// push-button module is not on its bus coupler (the coupler answers, its
// user memory does not), or the device carried the stop out and its
// answers were lost; the program cannot tell the two apart, so a start is
// tried, which gets a device that took the stop running again. Where
// nothing answers the start either, the user is told that the
// application's state is not known; never that it stays stopped. The stop
// answered, the system information's answers are lost: that is said as a
// stop nothing answered is, never as a firmware list the profile lacks, and
// the start follows.
TEST_F(StrasseEtsDownload, AReadOutNobodyAnswersSaysSoAndRestartsTheDeviceWhereTheStopLeft) {
  ASSERT_EQ(Sitzung("create-device 1\nstop\n").Rc, 0);
  ASSERT_EQ(Host("set-profile " + Q(Projekt) + " Zielsystem Log 1").Rc, 0);
  struct TFall {
    std::string Name;
    std::function<void(DeviceSim::TDeviceState&)> Geraet;
    std::string Meldung;
    bool Start;      // a start is tried
    bool Unbekannt;  // the state is said to be not known
  };
  const std::string stopp = "Tastsensormodul kann nicht angesprochen werden!";
  const TFall faelle[] = {
      {"the module off its bus coupler", [](DeviceSim::TDeviceState& d) { d.ModulePlugged = false; }, stopp, true,
       true},
      {"no device at the address", [](DeviceSim::TDeviceState& d) { d.SetPhysAddr(0x1106); },
       "EIB-Zielsystem: BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse.", false, false},
      {"the stop carried out, its answers lost",
       [](DeviceSim::TDeviceState& d) { d.LostReplies = {DeviceSim::Cmd::ApplicationStop}; }, stopp, true, false},
      {"the stop and the start carried out, their answers lost",
       [](DeviceSim::TDeviceState& d) {
         d.LostReplies = {DeviceSim::Cmd::ApplicationStop, DeviceSim::Cmd::ApplicationStart};
       },
       stopp, true, true},
      {"the system information's answers lost",
       [](DeviceSim::TDeviceState& d) { d.LostReplies = {DeviceSim::Cmd::SystemInfo}; }, stopp, true, false},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    const DeviceSim::TDeviceState vorher = Laufend(f.Geraet);
    for (const auto& e : fs::recursive_directory_iterator(Ordner))
      if (e.path().filename() == "Zielsystem.log") fs::remove(e.path());
    const TLauf l = Sitzung("download 1 2\nwait-end 60\n");
    EXPECT_EQ(l.Rc, 0) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, "K47: download result=0").size(), 1u) << l.Text;
    EXPECT_EQ(Anzahl(l.Text, f.Meldung), 1u) << l.Text;
    EXPECT_EQ(Anzahl(l.Text, "bleibt angehalten"), 0u) << l.Text;
    EXPECT_EQ(Anzahl(l.Text, "ist nicht bekannt"), f.Unbekannt ? 1u : 0u) << l.Text;
    EXPECT_EQ(Anzahl(l.Text, "No FirmwareId-List"), 0u) << l.Text;
    // The target system's log of the session: whether a start was tried.
    std::string log;
    for (const auto& e : fs::recursive_directory_iterator(Ordner))
      if (e.path().filename() == "Zielsystem.log") log += Lies(e.path());
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(Anzahl(log, "TK472Zielsystem::Auslesen"), 1u);
    EXPECT_EQ(Anzahl(log, "ApplikationWiederStarten"), f.Start ? 1u : 0u) << log;
    EXPECT_EQ(Anzahl(log, "ApplicationStart") > 0, f.Start) << log;
    LaeuftWie(vorher);
  }
}

}  // namespace
