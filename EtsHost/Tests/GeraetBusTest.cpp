// etshost with a simulated device on its bus.
#include "GeraetBus.h"

#include <DeviceState.h>
#include <BefehlLauf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

using namespace EtsHost;

namespace {

using TErgebnis = TestKit::TLauf;
using TestKit::Lauf;

class GeraetBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/etshost-geraet-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    Ordner = muster;
    Zustand = Ordner / "k472.state";
  }
  void TearDown() override { std::filesystem::remove_all(Ordner); }
  std::filesystem::path Ordner, Zustand;
};

TEST_F(GeraetBusTest, FreshDeviceGetsItsAddressAndAnswersAndKeepsItsState) {
  {
    TGeraetBus bus(Zustand, 244);
    EXPECT_FALSE(std::filesystem::exists(Zustand)) << "written once the device has been used";
    EXPECT_EQ(bus.DbDoDownload2(1, 0x1105, 0x1105, {}, 1), 0);  // waits in programming mode
    EXPECT_EQ(bus.SetAddress(1, 0x1105), 0);
    EXPECT_EQ(bus.StartComm(), 0);
    std::vector<std::uint8_t> d;
    EXPECT_EQ(bus.ReadMemBlock(0x104, 0x104, d), 0);
    EXPECT_EQ(d, std::vector<std::uint8_t>{244});
    EXPECT_EQ(bus.WriteUserMemBlock(0xFFB00, 0xFFB05, {0xAA, 0x4F, 1, 2, 3, 4}, std::vector<std::uint8_t>(6, 0xFF)), 0);
    // A procedure reaches the interpreter: the BCU byte 0x120 is written.
    std::vector<std::uint8_t> prog(DeviceSim::kAdm1Identifier.begin(), DeviceSim::kAdm1Identifier.end());
    for (std::vector<std::uint8_t> e : {std::vector<std::uint8_t>{0x0E}, {0x09, 0x01, 0x20, 0x01, 0x20}, {0xFF}}) {
      e.resize(16, 0);
      prog.insert(prog.end(), e.begin(), e.end());
    }
    TBusSegment s;
    s.Art = 2, s.Erste = 0x100, s.Letzte = 0x1FF;
    s.Daten.assign(0x100, 0xFF), s.Maske.assign(0x100, 0x00);
    s.Daten[0x20] = 0x42, s.Maske[0x20] = 0xFF;
    EXPECT_EQ(bus.ExecuteProcedure(0x1105, 0, prog, {s}), 0);
    EXPECT_NE(bus.Bericht().find("EibExecuteProcedure"), std::string::npos);
    // Malformed arguments are refused before the device sees them.
    EXPECT_NE(bus.ReadMemBlock(0x1FF, 0x100, d), 0);
    EXPECT_NE(bus.WriteUserMemBlock(0xFFB00, 0xFFB01, {0xAA}, {0xFF}), 0);
  }
  const auto s = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(s.PhysAddr(), 0x1105);
  EXPECT_FALSE(s.ProgMode);
  EXPECT_EQ(s.ProjectId, 0x01020304u);
  EXPECT_EQ(s.BcuByte(0x120), 0x42);
}

TEST_F(GeraetBusTest, SessionThatDidNotStartLeavesNoNewStateFile) {
  {
    TGeraetBus bus(Zustand, 244);
    bus.NeuesGeraetVerwerfen();
  }
  EXPECT_FALSE(std::filesystem::exists(Zustand));
  // An existing device keeps its file and state.
  { TGeraetBus bus(Zustand, 244); }
  ASSERT_TRUE(std::filesystem::exists(Zustand));
  const std::string vorher = DeviceSim::DeviceStateToText(DeviceSim::LoadDeviceState(Zustand));
  {
    TGeraetBus bus(Zustand, 244);
    bus.NeuesGeraetVerwerfen();
  }
  EXPECT_EQ(DeviceSim::DeviceStateToText(DeviceSim::LoadDeviceState(Zustand)), vorher);
}

TEST_F(GeraetBusTest, ForeignManufacturerIsRefusedWith42) {
  TGeraetBus bus(Zustand, 0x12);
  EXPECT_EQ(bus.DbDoDownload2(1, 0x1105, 0xFFFF, {}, 1), 42);
}

TEST_F(GeraetBusTest, EtshostPutsTheDeviceOnTheBusOfASession) {
  const std::string projekt = (Ordner / "p.etsprj").string();
  const std::string host = ETSHOST_BIN;
  ASSERT_EQ(Lauf(host + " create " + projekt).Rc, 0);
  ASSERT_EQ(Lauf(host + " add-device " + projekt + " 1.1.5 --type 18 --buttons 4").Rc, 0);
  auto e = Lauf(host + " call " + projekt + " download 1 2 --plugin " + TESTPLUGIN_BIN + " --device " + Zustand.string());
  ASSERT_EQ(e.Rc, 0) << e.Text;
  EXPECT_NE(e.Text.find("bus download rc=0"), std::string::npos) << e.Text;
  EXPECT_NE(e.Text.find("bus cost at 9600 bit/s"), std::string::npos) << e.Text;
  EXPECT_EQ(DeviceSim::LoadDeviceState(Zustand).PhysAddr(), 0x1105);
}

}  // namespace
