// End to end over the real ETS link: etshost with a simulated K472 on its
// bus starts a plug-in whose download callback runs the target system
// through its ETS adapter. Afterwards the device's state file holds the
// image, and etshost has printed the bus cost of the session.
#include <DeviceProfile.h>
#include <DeviceState.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kPa = 0x1105;  // 1.1.5, the device's address in the project

struct TLauf {
  int Rc = -1;
  std::string Text;
};

TLauf Lauf(const std::string& befehl) {
  TLauf e;
  FILE* p = ::popen((befehl + " 2>&1").c_str(), "r");
  if (!p) return e;
  std::array<char, 4096> puffer{};
  std::size_t n;
  while ((n = std::fread(puffer.data(), 1, puffer.size(), p)) > 0) e.Text.append(puffer.data(), n);
  const int status = ::pclose(p);
  e.Rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return e;
}

// Quoted for the shell; the test's own texts contain no single quote.
std::string Q(const std::string& s) { return "'" + s + "'"; }

std::string Hex2(unsigned v) {
  char b[3];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

// The compiler's container for a BCU image (0x100-0x1FF, S-records) and an
// application EEPROM image (0x000-0x48B, Intel hex), with CR LF line ends.
std::string Container(const std::vector<std::uint8_t>& bcu, const std::vector<std::uint8_t>& eeprom) {
  std::string s;
  auto zeile = [&s](const std::string& z) { s += z + "\r\n"; };
  auto abschnitt = [&](const std::string& name, std::initializer_list<std::string> zeilen) {
    zeile("<" + name + ">");
    for (const auto& z : zeilen) zeile(z);
    zeile("</" + name + ">");
  };
  const std::string kopf = "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize";
  abschnitt("Device", {"Device0"});
  abschnitt("Device0", {"Device0Bcu", "Device0Application"});
  abschnitt("Device0Bcu", {"Device0Bcu0"});
  abschnitt("Device0Bcu0", {"Device0Bcu0Eeprom"});
  abschnitt("Device0Bcu0Eeprom", {"Device0Bcu0Eeprom0"});
  abschnitt("Device0Bcu0Eeprom0", {kopf, "Data: 00100 001FF 00000 00 FF 0001 0100", "BcuSoftware"});
  abschnitt("Device0Application", {"Device0Application0"});
  abschnitt("Device0Application0", {"Device0Application0Eeprom"});
  abschnitt("Device0Application0Eeprom", {"Device0Application0Eeprom0"});
  abschnitt("Device0Application0Eeprom0", {kopf, "Data: 00000 0048B 00000 00 FF 0001 0100", "UserSoftwareEeprom"});
  zeile("<BcuSoftware>");
  for (unsigned i = 0; i < bcu.size(); i += 16) {
    const unsigned a = 0x100 + i;
    unsigned summe = 19 + (a >> 8) + (a & 0xFF);
    std::string z = "S113" + Hex2(a >> 8) + Hex2(a);
    for (unsigned k = 0; k < 16; ++k) z += Hex2(bcu[i + k]), summe += bcu[i + k];
    zeile(z + Hex2(~summe));
  }
  zeile("S9030000FC");
  zeile("</BcuSoftware>");
  zeile("");
  zeile("<UserSoftwareEeprom>");
  for (unsigned i = 0; i < eeprom.size(); i += 16) {
    const unsigned n = std::min<unsigned>(16, static_cast<unsigned>(eeprom.size()) - i);
    unsigned summe = n + (i >> 8) + (i & 0xFF);
    std::string z = ":" + Hex2(n) + Hex2(i >> 8) + Hex2(i) + "00";
    for (unsigned k = 0; k < n; ++k) z += Hex2(eeprom[i + k]), summe += eeprom[i + k];
    zeile(z + Hex2(0x100 - (summe & 0xFF)));
  }
  zeile(":00000001FF");
  zeile("</UserSoftwareEeprom>");
  zeile("");
  return s;
}

// The line of a call kind in the bus cost report.
std::string KostenZeile(const std::string& text, const std::string& art) {
  const auto p = text.find("\n" + art + " ");
  return p == std::string::npos ? std::string() : text.substr(p + 1, text.find('\n', p + 1) - p - 1);
}

// The number in "lower bound for the N bytes written by procedures".
long ProzedurBytes(const std::string& text) {
  const std::string marke = "lower bound for the ";
  const auto p = text.find(marke);
  return p == std::string::npos ? -1 : std::strtol(text.c_str() + p + marke.size(), nullptr, 10);
}

class EtsBusDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/k472zielsystem-ets-XXXXXX";
    ASSERT_TRUE(::mkdtemp(muster));
    Ordner = muster;
    Projekt = (Ordner / "p.etsprj").string();
    Zustand = Ordner / "geraet.k472";
    Behaelter = Ordner / "CompilerOutput.txt";

    // A device fresh from the factory, waiting in programming mode for its address.
    DeviceSim::TDeviceState geraet = DeviceSim::TDeviceState::Fresh(18);
    geraet.ProgMode = true;
    DeviceSim::SaveDeviceState(geraet, Zustand);

    ASSERT_EQ(Host("create " + Q(Projekt)).Rc, 0);
    ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.5 --type 18 --buttons 4").Rc, 0);
    for (const auto& e : DeviceSim::HappyPathProfile(geraet)) {
      const auto r = Host("set-profile " + Q(Projekt) + " " + Q(e.Section) + " " + Q(e.Key) + " " + Q(e.Value));
      ASSERT_EQ(r.Rc, 0) << r.Text;
    }

    // The BCU image keeps the device's identity and carries its new address.
    Bcu.assign(geraet.Bcu.begin(), geraet.Bcu.end());
    for (unsigned a = 0x120; a < 0x1F0; ++a) Bcu[a - 0x100] = static_cast<std::uint8_t>(a * 7);
    Bcu[DeviceSim::kBcuPhysAddr - 0x100] = kPa >> 8;
    Bcu[DeviceSim::kBcuPhysAddr + 1 - 0x100] = kPa & 0xFF;
    Eeprom.resize(0x48C);
    for (unsigned i = 0; i < Eeprom.size(); ++i) Eeprom[i] = static_cast<std::uint8_t>(i ^ (i >> 8) ^ 0x5A);
  }
  void TearDown() override {
    if (HasFailure()) {
      std::ifstream log(Ordner / "p-ets" / "Zielsystem.log");
      std::stringstream s;
      s << log.rdbuf();
      std::cerr << "---- target-system log\n" << s.str().substr(0, 20000) << "\n";
    }
    fs::remove_all(Ordner);
  }

  TLauf Host(const std::string& args) { return Lauf(std::string(ETSHOST_BIN) + " " + args); }

  // One download callback in a plug-in session with the device on the bus.
  TLauf Download(int mode) {
    {
      std::ofstream out(Behaelter, std::ios::binary);
      out << Container(Bcu, Eeprom);
    }
    return Lauf("K472ZIELSYSTEM_CONTAINER=" + Q(Behaelter.string()) + " " + ETSHOST_BIN + " call " + Q(Projekt) +
                " download 1 " + std::to_string(mode) + " --plugin " + Q(PLUGIN_BIN) + " --device " +
                Q(Zustand.string()));
  }

  std::vector<fs::path> AltDaten() const {
    std::vector<fs::path> v;
    for (const auto& e : fs::recursive_directory_iterator(Ordner))
      if (e.path().extension() == ".epf") v.push_back(e.path());
    return v;
  }

  fs::path Ordner, Zustand, Behaelter;
  std::string Projekt;
  std::vector<std::uint8_t> Bcu, Eeprom;
};

TEST_F(EtsBusDownload, AddressAndImageReachTheSimulatedDeviceThroughEtshost) {
  // Mode 3: program the address, then download.
  const TLauf erst = Download(3);
  ASSERT_EQ(erst.Rc, 0) << erst.Text;
  EXPECT_NE(erst.Text.find("cb download mode=3 device=1"), std::string::npos) << erst.Text;
  // The read-out found the device as configured and no old data yet.
  EXPECT_NE(erst.Text.find("  read-out: old data none, windows 0"), std::string::npos) << erst.Text;
  ASSERT_NE(erst.Text.find("  download ok"), std::string::npos) << erst.Text;
  // ETS's progress meter showed the target system's two lines.
  EXPECT_NE(erst.Text.find("| Zielsystem | Applikation anhalten"), std::string::npos) << erst.Text;
  // The bus cost of the session.
  EXPECT_NE(erst.Text.find("bus cost at 9600 bit/s:"), std::string::npos) << erst.Text;
  const long vollBytes = ProzedurBytes(erst.Text);
  EXPECT_GE(vollBytes, static_cast<long>(Eeprom.size()));

  DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(st.PhysAddr(), kPa);
  EXPECT_FALSE(st.ProgMode);
  EXPECT_TRUE(st.ApplicationRunning);
  EXPECT_NE(st.ProjectId, 0xFFFFFFFFu);
  ASSERT_EQ(st.Eeprom, Eeprom);
  for (unsigned a = 0x120; a < 0x1F0; ++a)
    ASSERT_EQ(st.BcuByte(static_cast<std::uint16_t>(a)), Bcu[a - 0x100]) << "BCU 0x" << std::hex << a;
  // The old data went into ETS's work folder, named by the project id and
  // the ETS device.
  char name[24];
  std::snprintf(name, sizeof name, "X%08X_G1.epf", static_cast<unsigned>(st.ProjectId));
  const auto alt = AltDaten();
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_EQ(alt[0].filename(), name);

  // A second download of one changed byte, without address programming:
  // the old data are found again, so only that page travels. The BCU's
  // sync rate is now to be checked under a mask: the first connection finds
  // the low bits wrong, writes them under the mask and restarts the BCU; the
  // second finds them right, which it only can when the mask reached the
  // device.
  Eeprom[0x234] ^= 0xFF;
  ASSERT_EQ(st.BcuByte(DeviceSim::kBcuSyncRate) & 0x0F, 0);
  ASSERT_EQ(Host("set-profile " + Q(Projekt) + " ZielsystemEIB BCU.Maske.bSyncRate 15").Rc, 0);
  ASSERT_EQ(Host("set-profile " + Q(Projekt) + " ZielsystemEIB BCU.Soll.bSyncRate 165").Rc, 0);
  const TLauf zweit = Download(2);
  ASSERT_EQ(zweit.Rc, 0) << zweit.Text;
  ASSERT_NE(zweit.Text.find("  download ok"), std::string::npos) << zweit.Text;
  // Now the old data exist, so the device's values of all five blocks were read.
  EXPECT_NE(zweit.Text.find("  read-out: old data found, windows 5"), std::string::npos) << zweit.Text;
  EXPECT_EQ(DeviceSim::LoadDeviceState(Zustand).Eeprom, Eeprom);
  const long teilBytes = ProzedurBytes(zweit.Text);
  EXPECT_GT(teilBytes, 0);
  EXPECT_LT(teilBytes, vollBytes / 2) << zweit.Text;
  EXPECT_NE(KostenZeile(zweit.Text, "EibWriteMemBlock").find("calls=1 failed=0"), std::string::npos) << zweit.Text;
  EXPECT_NE(KostenZeile(zweit.Text, "EibResetEibBcu").find("calls=1 failed=0"), std::string::npos) << zweit.Text;
}

}  // namespace
