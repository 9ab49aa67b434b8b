// End to end over the real ETS link: etshost with a simulated K472 on its
// bus starts a plug-in whose reconstruct callback reads the device out; the
// image file it names after the device's address holds the device's bytes.
#include <RecoK472.h>
#include <RecoReadHexFile.h>

#include <DeviceProfile.h>
#include <DeviceState.h>

#include <Classes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Result of one shell command. Rc stays -1 when popen fails or the process ends without a normal
// exit. This keeps it apart from every real exit code from 0 to 255.
struct TLauf {
  int Rc = -1;
  std::string Text;
};

TLauf Lauf(const std::string& befehl) {
  TLauf e;
  // Adding 2>&1 captures stderr in Text as well. Failure messages streamed from Text then show the
  // host's and the plug-in's errors.
  FILE* p = ::popen((befehl + " 2>&1").c_str(), "r");
  if (!p) return e;
  std::array<char, 4096> puffer{};
  std::size_t n;
  while ((n = std::fread(puffer.data(), 1, puffer.size(), p)) > 0) e.Text.append(puffer.data(), n);
  const int status = ::pclose(p);
  e.Rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return e;
}

// Single quotes make a path with spaces reach the shell as one argument.
std::string Q(const std::string& s) { return "'" + s + "'"; }

class EtsBusReadout : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place. Each test therefore gets its own folder, and TearDown
    // removes all of it.
    char muster[] = "/tmp/recok472-ets-XXXXXX";
    ASSERT_TRUE(::mkdtemp(muster));
    Ordner = muster;
    Projekt = (Ordner / "p.etsprj").string();
    Zustand = Ordner / "geraet.k472";
    Geraet = DeviceSim::TDeviceState::Fresh(18);
    Geraet.SetPhysAddr(0x1105);
    // Each byte is i*5+9 cut to 8 bits, so neighbouring bytes differ and a shifted or missing
    // piece shows up in the comparison. For example, byte 50 gives 259, stored as 3.
    for (std::size_t i = 0; i < Geraet.Eeprom.size(); ++i) Geraet.Eeprom[i] = static_cast<std::uint8_t>(i * 5 + 9);
    // Saved before the project steps, because the --device file is what etshost's simulated bus
    // answers from.
    DeviceSim::SaveDeviceState(Geraet, Zustand);
    ASSERT_EQ(Host("create " + Q(Projekt)).Rc, 0);
    ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.5 --type 18 --buttons 4").Rc, 0);
    for (const auto& e : DeviceSim::HappyPathProfile(Geraet)) {
      const auto r = Host("set-profile " + Q(Projekt) + " " + Q(e.Section) + " " + Q(e.Key) + " " + Q(e.Value));
      ASSERT_EQ(r.Rc, 0) << r.Text;
    }
  }
  void TearDown() override { fs::remove_all(Ordner); }

  TLauf Host(const std::string& args) { return Lauf(std::string(ETSHOST_BIN) + " " + args); }
  // umgebung is placed before the command as extra environment assignments. The name geraet.x19 is
  // what the host passes, but the plug-in writes the image under the device's address instead.
  TLauf Auslesen(const std::string& umgebung = "") {
    return Lauf(umgebung + " RECOK472_PA=1105 " + std::string(ETSHOST_BIN) + " call " + Q(Projekt) + " reconstruct 0 0 1 " +
                Q((Ordner / "bilder" / "geraet.x19").string()) + " --plugin " + Q(PLUGIN_BIN) + " --device " +
                Q(Zustand.string()));
  }
  // Loads the named section, from first to last inclusive, out of the hex image file and returns
  // its bytes.
  std::vector<std::uint8_t> Abschnitt(const fs::path& datei, const std::string& name, std::uint32_t first,
                                      std::uint32_t last) {
    TRecoReadHexFile r;
    TStringList zeilen;
    TMemoryStream s;
    EXPECT_TRUE(r.ReadHexFile(&s, zeilen, datei.string(), name, first, last, 0));
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    return {p, p + s.Size()};
  }

  fs::path Ordner;
  std::string Projekt;
  fs::path Zustand;
  DeviceSim::TDeviceState Geraet;
};

TEST_F(EtsBusReadout, TheDeviceIsReadIntoAFileNamedAfterItsAddress) {
  const TLauf r = Auslesen();
  ASSERT_EQ(r.Rc, 0) << r.Text;
  ASSERT_NE(r.Text.find("  read-out ok"), std::string::npos) << r.Text;
  const fs::path datei = Ordner / "bilder" / "1105.x19";
  EXPECT_NE(r.Text.find("file: " + datei.string()), std::string::npos) << r.Text;
  ASSERT_TRUE(fs::exists(datei)) << r.Text;
  // 0x000 to 0x48B is 0x48C bytes, the whole user memory. The comparison is with the EEPROM the
  // device was saved with.
  EXPECT_EQ(Abschnitt(datei, "UserSoftware", 0x000, 0x48B), Geraet.Eeprom);
  EXPECT_EQ(Abschnitt(datei, "BcuSoftware", 0x100, 0x1FF),
            std::vector<std::uint8_t>(Geraet.Bcu.begin(), Geraet.Bcu.end()));
  // The read-out left the device running.
  EXPECT_TRUE(DeviceSim::LoadDeviceState(Zustand).ApplicationRunning);
}

TEST_F(EtsBusReadout, AnotherMaskVersionStopsTheReadOutBeforeTheFile) {
  // The expected mask version is changed to 19. The check then fails before any file is written,
  // so not even the image folder exists.
  ASSERT_EQ(Host("set-profile " + Q(Projekt) + " ZielsystemEib BCU.Soll.wMaskversion 19").Rc, 0);
  const TLauf r = Auslesen();
  EXPECT_NE(r.Text.find("  read-out failed"), std::string::npos) << r.Text;
  EXPECT_FALSE(fs::exists(Ordner / "bilder")) << r.Text;
  EXPECT_NE(r.Text.find("Die BCU hat die falsche Maskenversion."), std::string::npos) << r.Text;
}

std::string Lesen(const fs::path& p) {
  TMemoryStream s;
  s.LoadFromFile(p.string());
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

TEST_F(EtsBusReadout, TheDeviceReadOverTheBusIsReconstructedIntoRecords) {
  // A device with its buttons, a switching button 3, a heating controller
  // and objects 0 (button 3) and 28 (controller) in its object table.
  std::vector<std::uint8_t>& e = Geraet.Eeprom;
  // The EEPROM is zeroed first so that only the bytes set here, as described in the comment above,
  // are non-zero.
  std::fill(e.begin(), e.end(), 0);
  e[0x006] = 72;
  e[0x007 + 2] = 0x5C;
  e[0x007 + 4 * 28 + 2] = 0x5C;
  e[0x32F + 8] = 0x05;
  e[0x33C + 12] = 1;
  e[0x33C + 13] = 0x41;
  e[0x390] = 0x01;
  e[0x390 + 2] = 20;
  e[0x390 + 7] = 30;
  e[0x390 + 30] = 0x0C, e[0x390 + 31] = 0x1A;
  DeviceSim::SaveDeviceState(Geraet, Zustand);
  const fs::path datensaetze = Ordner / "datensaetze.txt";
  const TLauf r = Auslesen("RECOK472_RECORDS=" + Q(datensaetze.string()));
  ASSERT_EQ(r.Rc, 0) << r.Text;
  ASSERT_NE(r.Text.find("  reconstruction ok"), std::string::npos) << r.Text;
  const std::string text = Lesen(datensaetze);
  // The commas around each Datentyp make it match a whole field: ",114," does not match inside
  // 1140 or 2114.
  for (const char* typ : {",114,", ",6902,", ",6905,", ",6908,", ",6922,", ",6932,", ",806,"}) {
    EXPECT_NE(text.find(typ), std::string::npos) << typ << "\n" << text;
  }
  EXPECT_NE(text.find("\r\n<Version>\r\nVersion=SX Version:1.01 Typ:Ixar/K472_18\r\n</Version>\r\n<DB>\r\n"),
            std::string::npos)
      << text;

  // The same records as from the device's own bytes, without the bus.
  const fs::path direkt = Ordner / "direkt.x19";
  // A copy of the bus image is reconstructed without the bus. Its record stream must equal the
  // file the plug-in wrote byte for byte.
  fs::copy_file(Ordner / "bilder" / "1105.x19", direkt);
  MavuRecoK472::TRecoK472 reco(direkt.string());
  TMemoryStream strom;
  ASSERT_TRUE(reco.RecoDeviceImage(&strom, false, "", "Tastsensor", "SX Version:1.01 Typ:Ixar/K472_18", 4, {}));
  EXPECT_EQ(std::string(static_cast<const char*>(strom.Memory()), static_cast<std::size_t>(strom.Size())), text);
  // Reconstruction must leave the image's user memory equal to the device's EEPROM.
  EXPECT_EQ(Abschnitt(Ordner / "bilder" / "1105.x19", "UserSoftware", 0x000, 0x48B), Geraet.Eeprom);
}

}  // namespace
