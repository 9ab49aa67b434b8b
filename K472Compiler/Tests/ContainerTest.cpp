/*
 * Checks the container text that TCompiler assembles from its firmware and software strings. Each
 * Write call adds its section to Sektionen, and WriteDevice builds the tree in DeviceStream.
 * DeviceStream followed by Sektionen is compared with a golden file or with exact fragments. The
 * compiler is given no target, records, parameters or associations, only an output stream.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <Classes.h>

#include "Compiler.h"

using namespace K472Compiler;

namespace {

// Reads the whole test data file in binary mode, so line ends stay as they are; a missing file
// yields an empty string.
std::string Datei(const std::string& name) {
  std::ifstream in(std::string(K47_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Container : ::testing::Test {
  TMemoryStream output;
  TCompiler c{nullptr, nullptr, nullptr, nullptr, &output};
  void SetUp() override {
    // Every tree list gets a fresh empty list, because a writer whose list is missing writes
    // nothing.
    for (auto& liste : c.TreeLists) liste = std::make_unique<std::vector<std::string>>();
    c.BcuFirmwareInfo = "Version: SYNTH-1.0 / File: /ets/Firmware/Bcu.s19";
    c.BcuFirmwareData = "S10401BF003B\r\n";
    c.BcuSoftwareS19 = "S1060105123405A8\r\nS9030000FC\r\n";
    c.UserSoftwareHex = ":0400000000000000FC\r\n:00000001FF\r\n";
    c.UserFirmwareData = ":0100000053AC\r\n:00000001FF\r\n";
  }
  std::string Schreiben() {
    c.WriteProtokoll();
    c.WriteBcuFirmware();
    c.WriteBcuSoftware();
    c.WriteUserSoftwareEeprom();
    c.WriteUserFirmware();
    c.WriteDevice();
    return c.DeviceStream + c.Sektionen;
  }
};

}  // namespace

TEST_F(Container, TinyImageGivesTheGoldenContainer) { EXPECT_EQ(Schreiben(), Datei("Golden/TinyContainer.x19")); }

// Without a final line end the closing tag follows the last record directly. With empty firmware
// data the BCU section still holds its info line prefixed with "SX".
TEST_F(Container, FirmwareWithoutFinalLineEndGluesTheClosingTag) {
  c.UserFirmwareData = ":00000001FF";
  c.BcuFirmwareData.clear();
  const std::string text = Schreiben();
  EXPECT_NE(text.find("<UserFirmware>\r\n:00000001FF</UserFirmware>\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("<BcuFirmware>\r\nSX Version: SYNTH-1.0 / File: /ets/Firmware/Bcu.s19\r\n</BcuFirmware>\r\n"),
            std::string::npos);
}

TEST_F(Container, OnlyLeavesWithSectionsAppearInTheTree) {
  // Only the protocol and EEPROM sections are written, so the tree names only Device0Application
  // under Device0.
  c.WriteProtokoll();
  c.WriteUserSoftwareEeprom();
  c.WriteDevice();
  EXPECT_EQ(c.DeviceStream.find("Device0Bcu"), std::string::npos);
  EXPECT_EQ(c.DeviceStream.find("Device0Firmware"), std::string::npos);
  EXPECT_EQ(c.DeviceStream.find("Device0Application0Flash"), std::string::npos);
  EXPECT_EQ(c.DeviceStream.rfind("<Device>\r\nDevice0\r\n</Device>\r\n\r\n<Device0>\r\nDevice0Application\r\n</Device0>", 0),
            0u);
  EXPECT_EQ(c.Sektionen, "<Protokoll>\r\n</Protokoll>\r\n\r\n<UserSoftwareEeprom>\r\n:0400000000000000FC\r\n"
                         ":00000001FF\r\n</UserSoftwareEeprom>\r\n\r\n");
}

TEST_F(Container, WritersWithoutTheirListsOrStreamWriteNothing) {
  // Resetting list 5 silences both BCU writers; clearing OutputStream silences the user firmware
  // and protocol writers, leaving Sektionen empty.
  c.TreeLists[5].reset();
  c.WriteBcuFirmware();
  c.WriteBcuSoftware();
  c.OutputStream = nullptr;
  c.WriteUserFirmware();
  c.WriteProtokoll();
  EXPECT_EQ(c.Sektionen, "");
  c.WriteDevice();  // a missing list: the tree is not written
  EXPECT_EQ(c.DeviceStream, "");
}
