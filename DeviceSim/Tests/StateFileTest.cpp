// The state file: round trip, atomic replacement, and refusal of defects.
#include "DeviceState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace DeviceSim;

namespace {

// Compares only the fields named here; any other field may differ.
bool Same(const TDeviceState& a, const TDeviceState& b) {
  return a.Bcu == b.Bcu && a.MaskVersion == b.MaskVersion && a.ProgMode == b.ProgMode && a.Bootloader == b.Bootloader &&
         a.Hardware == b.Hardware && a.Firmware == b.Firmware && a.ProjectId == b.ProjectId &&
         a.ApplicationRunning == b.ApplicationRunning && a.ModulePlugged == b.ModulePlugged &&
         a.LostReplies == b.LostReplies && a.Eeprom == b.Eeprom && a.Flash == b.Flash;
}

TDeviceState Changed() {
  // Starts from type 22 and changes flags, words, the first EEPROM byte, the last one at 0x48B and
  // a flash byte, so the text holds lines besides the header's.
  TDeviceState s = TDeviceState::Fresh(22);
  s.SetPhysAddr(0x1105);
  s.ProgMode = true;
  s.ProjectId = 0x12345678;
  s.Firmware = 0x0110;
  s.ApplicationRunning = false;
  s.Eeprom[0x000] = 0x00;
  s.Eeprom[0x48B] = 0x5A;  // last byte of the last, short line
  s.Flash[0x1D7FF] = 0x01;
  return s;
}

TEST(StateFileTest, FreshDeviceOfEachType) {
  for (std::uint8_t type : {18, 19, 22}) {
    TDeviceState s = TDeviceState::Fresh(type);
    // For type 22 the device type is 0x1816.
    EXPECT_EQ(s.DeviceType(), 0x1800 | type);
    EXPECT_EQ(s.PhysAddr(), 0xFFFF);
    EXPECT_EQ(s.Flash[kHardwareIdAddr], type);
    EXPECT_EQ(s.BcuByte(kBcuManufacturer), kDefaultManufacturer);
    EXPECT_EQ(s.Hardware, 0x0075);
  }
}

TEST(StateFileTest, TextRoundTripKeepsEverything) {
  const TDeviceState s = Changed();
  const std::string text = DeviceStateToText(s);
  EXPECT_TRUE(Same(DeviceStateFromText(text), s));
  // Erased lines are left out: the flash holds two lines besides the header.
  EXPECT_NE(text.find("1D7E0 "), std::string::npos);
  EXPECT_NE(text.find("1FFE0 "), std::string::npos);
  // A line that is all 0xFF is not written.
  EXPECT_EQ(text.find("00020 FF"), std::string::npos);
  // A module on its coupler is the file's default and is not written; one
  // that is off is kept.
  EXPECT_EQ(text.find("Module"), std::string::npos);
  // Only the module flag is changed, to show that a non-default value survives the round trip.
  TDeviceState ohneModul = s;
  ohneModul.ModulePlugged = false;
  const TDeviceState zurueck = DeviceStateFromText(DeviceStateToText(ohneModul));
  EXPECT_FALSE(zurueck.ModulePlugged);
  EXPECT_TRUE(Same(zurueck, ohneModul));
  // So are the commands whose answers are lost.
  EXPECT_EQ(text.find("LostReplies"), std::string::npos);
  TDeviceState verloren = s;
  // The commands are given out of order, written ascending as 41,42, and read back equal to the
  // value set.
  verloren.LostReplies = {0x42, 0x41};
  const std::string mitVerlorenen = DeviceStateToText(verloren);
  EXPECT_NE(mitVerlorenen.find("\nLostReplies 41,42\n"), std::string::npos) << mitVerlorenen;
  EXPECT_TRUE(Same(DeviceStateFromText(mitVerlorenen), verloren));
}

TEST(StateFileTest, SaveReplacesTheFileAtomically) {
  // The process id in the folder name keeps parallel runs apart.
  const auto dir = std::filesystem::temp_directory_path() / ("k472sim-state-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "device.state";
  SaveDeviceState(TDeviceState::Fresh(18), file);
  SaveDeviceState(Changed(), file);
  EXPECT_TRUE(Same(LoadDeviceState(file), Changed()));
  // After two saves only the state file is left, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  // A missing file or a missing folder makes loading or saving throw EStateFile.
  EXPECT_THROW(LoadDeviceState(dir / "missing.state"), EStateFile);
  EXPECT_THROW(SaveDeviceState(Changed(), dir / "no" / "such" / "dir.state"), EStateFile);

  // Links planted at the state file and at its old temporary name: neither
  // target is written, the state file becomes a plain file.
  const auto opfer = dir / "opfer";
  { std::ofstream(opfer) << "unberuehrt"; }
  std::filesystem::remove(file);
  std::filesystem::create_symlink(opfer, file);
  std::filesystem::create_symlink(opfer, dir / "device.state.tmp");
  // Both links point to the victim file: the save must replace the link itself, and the victim
  // must keep its one line.
  SaveDeviceState(Changed(), file);
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_TRUE(Same(LoadDeviceState(file), Changed()));
  std::ifstream in(opfer);
  std::string inhalt;
  std::getline(in, inhalt);
  EXPECT_EQ(inhalt, "unberuehrt");
  std::filesystem::remove_all(dir);
}

TEST(StateFileTest, DefectsAreRefusedWithTheirLine) {
  const std::string good = DeviceStateToText(Changed());
  // Each case replaces the first match of one snippet in the good text; a snippet that is not
  // found is reported as a failure.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"magic", "K472SIM-STATE 2\n" + good.substr(good.find('\n') + 1)},
      {"missing key", replace("ProgMode 1\n", "")},
      {"duplicate key", replace("ProgMode 1\n", "ProgMode 1\nProgMode 0\n")},
      {"bad flag", replace("ProgMode 1", "ProgMode 2")},
      {"short hex", replace("ProjectId 12345678", "ProjectId 1234")},
      {"unknown key", replace("ProgMode 1", "Colour 1")},
      {"bad lost reply", replace("ProgMode 1\n", "ProgMode 1\nLostReplies 41,4\n")},
      {"lost replies ending in a comma", replace("ProgMode 1\n", "ProgMode 1\nLostReplies 41,\n")},
      {"unaligned line", replace("1D7E0 ", "1D7E1 ")},
      {"line outside memory", replace("1D7E0 ", "20000 ")},
      {"short line", replace("1D7E0 FF", "1D7E0 ")},
      {"bad digits", replace("1D7E0 FF", "1D7E0 GG")},
      {"no End", good.substr(0, good.rfind("End"))},
      {"unknown memory", replace("Memory FLASH", "Memory RAM")},
  };
  // Every defect must throw EStateFile with "line" in its message; a text that parses adds a
  // failure.
  for (const auto& [name, text] : cases) {
    try {
      DeviceStateFromText(text);
      ADD_FAILURE() << name << " was accepted";
    } catch (const EStateFile& e) {
      EXPECT_NE(std::string(e.what()).find("line"), std::string::npos) << name;
    }
  }
}

}  // namespace

#include "DeviceProfile.h"

namespace {

TEST(DeviceProfileTest, HappyPathProfileMatchesTheDevice) {
  // Profile values are decimal strings: hardware 0x0075 is "117", 0x0101 is "257" and 0x0105 is
  // "261".
  const auto p = DeviceSim::HappyPathProfile(DeviceSim::TDeviceState::Fresh(19));
  // Returns the first matching entry's value, or "<missing>" so that an absent entry fails with
  // readable text.
  auto value = [&](const std::string& section, const std::string& key) {
    for (const auto& e : p)
      if (e.Section == section && e.Key == key) return e.Value;
    return std::string("<missing>");
  };
  EXPECT_EQ(value("Zielsystem", "System.Soll.wHardware"), "117");
  EXPECT_EQ(value("Zielsystem", "System.Soll.bHersteller"), "244");
  EXPECT_EQ(value("ZielsystemEib", "BCU.Soll.wMaskversion"), "18");
  EXPECT_EQ(value("HardwareHHByte=19", "HardwareHLByte"), "1");
  EXPECT_EQ(value("BootloaderId_2_FirmwareId", "257"), "261");
  EXPECT_EQ(value("HardwareHLByte_2_UserFirmware", "19.1"), "261");
  EXPECT_EQ(value("Download", "ShowFwUpgradeMessage"), "0");
}

}  // namespace
