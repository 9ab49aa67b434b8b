// The serial download of the device target system over an in-memory line to
// the simulated device: only the user firmware travels, the overwrite
// question when the versions are equal, the mode, no old-data file, and the
// line closed in every case.
#include "Rs232TestHilfen.h"

#include <ZielsystemK472.h>

#include <Classes.h>
#include <FehlerAnzeige.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace IxarZielsystemD;
using K472Zielsystem::TK472Zielsystem;
namespace fs = std::filesystem;

namespace {

// One message box as the installed handler caught it: its text, its caption and the flags it was
// shown with.
struct TBox {
  std::string Text, Caption;
  UINT Flags;
};

class K472Rs232 : public ::testing::Test {
 protected:
  // The virtual clock goes in first, so everything the test builds measures time on it; it is
  // taken out again only at the very end of TearDown.
  void SetUp() override {
    SetClock(&Uhr);
    // The folder name carries the process id and the test's name, so runs in parallel and tests in
    // one run never share a work folder.
    ordner = fs::temp_directory_path() / ("k472rs232-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing before creating empties a folder left over from an earlier run with the same name.
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    Ets.WorkDir = ordner.string();
    Ets.Profil["Zielsystem|Log"] = "0";
    Ets.Profil["ProtokollIxar1|DelayAfterRS232Error"] = "0";
    Ets.Profil["Zielsystem|DelayAfterRS232Error"] = "0";
    std::ifstream in(fs::path(K47_TEST_DATA_DIR) / ".." / ".." / "shared" / "IxarZielsystem" / "IxarZielsystemD" /
                         "Tests" / "Rs232" / "Container.txt",
                     std::ios::binary);
    // The whole file is read as bytes; the assertion ends SetUp when the file is missing or empty.
    container.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(container.empty());
    // The handler reads `antwort` when a box is shown, not when it is installed, so a case can set
    // its answer after SetUp.
    SetMessageBoxHandler([this](const std::string& t, const std::string& c, UINT f) {
      boxen.push_back({t, c, f});
      return antwort;
    });
  }
  // The object is destroyed before the handler and clock go, so anything it shows or waits for at
  // its end still reaches them.
  void TearDown() override {
    k.reset();
    SetMessageBoxHandler(nullptr);
    SetClock(nullptr);
    fs::remove_all(ordner);
  }

  // The object as the serial download command sets it up, after a read-out
  // that found the firmware versions given.
  TK472Zielsystem& Neu(std::uint16_t ist, std::uint16_t soll) {
    // Built without connection and device parameters, as the serial command builds it.
    k = std::make_unique<TK472Zielsystem>(nullptr, nullptr, &Ets);
    k->SetMedium(mdRS232);
    k->SetClientBufferSize(16);
    k->SetProgressDialog(&Fenster);
    TZielsystem* zs = k->pZielsystem;
    zs->ggfInitRS232();
    auto* medium = dynamic_cast<TZielsystemRS232*>(zs->pZielsystemRS232);
    EXPECT_NE(medium, nullptr);
    Leitung.Geraet = &Line;
    // Each port the medium opens becomes a test driver on `Leitung`, which counts its opens and
    // closes and forwards frames to `Line`.
    medium->ComDrvFabrik = [this](std::uint16_t port, std::uint32_t baud) -> TComDrv* {
      return new Rs232Test::TTestComDrv(Leitung, port, baud);
    };
    // The versions are set directly, as a read-out would have left them, so `Download` alone is
    // under test.
    zs->System.Ist.wFirmware = ist;
    zs->System.Soll.wFirmware = soll;
    // Written as the compiler's output, which `Download` takes its image from.
    zs->pCompilerOutput->Write(container.data(), static_cast<std::int64_t>(container.size()));
    return *k;
  }

  // Counts as written when any of the first 0x100 flash bytes differs from 0xFF; a flash of all
  // 0xFF gives false.
  bool FirmwareGeschrieben() const {
    for (std::uint32_t a = 0; a < 0x100; ++a)
      if (Device.State().Flash[a] != 0xFF) return true;
    return false;
  }

  TVirtualClock Uhr{1000, 1};
  fs::path ordner;
  std::string container;
  Rs232Test::TProfilEts Ets;
  Rs232Test::TAbbruchFenster Fenster;
  DeviceSim::TSimDevice Device;
  DeviceSim::TRs232Device Line{Device};
  Rs232Test::TTestLeitung Leitung;
  TScriptedDetailMessageBox detail;
  std::unique_ptr<TK472Zielsystem> k;
  std::vector<TBox> boxen;
  int antwort = IDYES;
};

TEST_F(K472Rs232, EqualVersionsAskBeforeTheFirmwareIsOverwritten) {
  struct TFall {
    const char* Name;
    bool Alles;
    std::uint16_t Ist;
    int Antwort;
    bool Gefragt, Firmware;
    TEnumDownloadMode Modus;
  };
  const TFall faelle[] = {
      {"equal, No", false, 0x0105, IDNO, true, false, dlmNormal},
      {"equal, Yes", false, 0x0105, IDYES, true, true, dlmNormal},
      {"equal, everything", true, 0x0105, IDNO, false, true, dlmAlles},
      {"older in the device", false, 0x0104, IDNO, false, true, dlmNormal},
  };
  // `Gefragt` says whether the overwrite question must appear; `Firmware` says whether flash must
  // be written.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    // The device, the line and the boxes are reset between TearDown and SetUp, so each case starts
    // from a fresh fixture.
    TearDown();
    Device.State() = DeviceSim::TDeviceState();
    Leitung = Rs232Test::TTestLeitung();
    boxen.clear();
    SetUp();
    antwort = f.Antwort;
    TK472Zielsystem& z = Neu(f.Ist, 0x0105);
    z.fAllesUebertragen = f.Alles;
    const bool ok = z.Download();
    EXPECT_TRUE(ok) << (detail.Gezeigt.empty() ? "" : detail.Gezeigt[0].Text + " / " + detail.Gezeigt[0].Detail);
    if (f.Gefragt) {
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].Text,
                "Die im Gerät vorhandene Firmware (Version: 1.0)\nstimmt mit der zu programmierenden "
                "überein!\n\nÜberschreiben?");
      EXPECT_EQ(boxen[0].Caption, "Tastsensor 7oval Fläche");
      EXPECT_EQ(boxen[0].Flags, 0x24u);
    } else {
      EXPECT_TRUE(boxen.empty());
    }
    EXPECT_EQ(FirmwareGeschrieben(), f.Firmware);
    if (f.Firmware) {
      // The mode the data model downloaded the firmware in.
      EXPECT_EQ(z.pZielsystem->eDownloadMode, f.Modus);
    }
    // Neither the BCU nor the application's EEPROM travels; no old data are kept.
    EXPECT_EQ(Device.State().Eeprom, DeviceSim::TDeviceState().Eeprom);
    EXPECT_EQ(Device.State().Bcu, DeviceSim::TDeviceState().Bcu);
    for (const auto& e : fs::directory_iterator(ordner)) EXPECT_NE(e.path().extension(), ".epf");
    // Every open of the port must be matched by a close, whatever the case's answer was.
    EXPECT_EQ(Leitung.Geoeffnet, Leitung.Geschlossen);
  }
}

TEST_F(K472Rs232, LineThatWillNotOpenFailsWithTheCoreMessage) {
  // The port refuses to open, so the download must fail with one detail message and leave the
  // flash erased.
  Leitung.Oeffnen = false;
  TK472Zielsystem& z = Neu(0x0104, 0x0105);
  EXPECT_FALSE(z.Download());
  ASSERT_GE(detail.Gezeigt.size(), 1u);
  EXPECT_EQ(detail.Gezeigt[0].Flags, 0x10u);
  EXPECT_FALSE(FirmwareGeschrieben());
}

}  // namespace
