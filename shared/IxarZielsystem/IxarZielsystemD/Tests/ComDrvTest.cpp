// The serial port driver on pseudo terminals: line settings, rates, a missing
// device, a port in use, and bytes both ways.
#include "ComDrv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

using IxarZielsystemD::TComDrv;

// A pseudo terminal whose slave is COM port `port` for the driver.
class ComDrvPty : public ::testing::Test {
 protected:
  // SetUp points K47_COM7 at the pseudo terminal's slave, so this port number opens the pty;
  // TearDown also clears K47_COM8, which DevicesThatCannotServe sets.
  static constexpr std::uint16_t kPort = 7;

  void SetUp() override {
    // Non-blocking, so a read on the master in VomMaster never stalls, and O_NOCTTY keeps the pty
    // from becoming the test process's controlling terminal.
    fMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A skip here still runs TearDown, which is why TearDown checks fMaster before closing.
    if (fMaster < 0) GTEST_SKIP() << "no pseudo terminals on this machine";
    ASSERT_EQ(::grantpt(fMaster), 0);
    ASSERT_EQ(::unlockpt(fMaster), 0);
    // ptsname returns a static buffer; copying it into the string keeps the path valid for the
    // whole test.
    fSlave = ::ptsname(fMaster);
    ::setenv("K47_COM7", fSlave.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("K47_COM7");
    ::unsetenv("K47_COM8");
    // fMaster is -1 after a skip, or after FarEndGoneNeverHangs has closed the master itself.
    if (fMaster >= 0) ::close(fMaster);
  }
  // Bytes the master receives within a second.
  std::string VomMaster(std::size_t n) {
    std::string s;
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Stops at n bytes or after one second, so a short result means the bytes never came; an empty
    // result from VomMaster(1) is how the tests show nothing was echoed.
    while (s.size() < n && std::chrono::steady_clock::now() < bis) {
      pollfd p{fMaster, POLLIN, 0};
      // The 50 ms poll bounds how far a pass can overrun the deadline; one read may take up to 64
      // bytes, more than n.
      if (::poll(&p, 1, 50) > 0) {
        char buf[64];
        const ssize_t r = ::read(fMaster, buf, sizeof buf);
        if (r > 0) s.append(buf, static_cast<std::size_t>(r));
      }
    }
    return s;
  }
  // Waits until the driver sees n bytes in its input queue.
  static bool Warte(TComDrv& d, std::uint32_t n) {
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Busy-waits on BytesAvailable with no sleep, because bytes written on the master reach the
    // driver's queue asynchronously; reads are only checked after this returns true.
    while (d.BytesAvailable() < n)
      if (std::chrono::steady_clock::now() > bis) return false;
    return true;
  }

  int fMaster = -1;
  std::string fSlave;
};

// Port n maps to /dev/ttyS(n-1), port 0 to no device, and K47_COMn overrides the mapping; the
// variable is cleared first so the environment cannot change the expected default.
TEST(ComDrv, PortNumberNamesADevice) {
  ::unsetenv("K47_COM3");
  EXPECT_EQ(TComDrv::GeraetePfad(1), "/dev/ttyS0");
  EXPECT_EQ(TComDrv::GeraetePfad(12), "/dev/ttyS11");
  EXPECT_EQ(TComDrv::GeraetePfad(0), "");
  ::setenv("K47_COM3", "/dev/pts/42", 1);
  EXPECT_EQ(TComDrv::GeraetePfad(3), "/dev/pts/42");
  ::unsetenv("K47_COM3");
}

// Port 0 has no device path: Open fails yet ErrorCode stays 0, and every later call on the
// unopened driver fails or reports nothing.
TEST(ComDrv, PortZeroAndClosedDriver) {
  TComDrv d(0, 9600);
  EXPECT_FALSE(d.Open());
  EXPECT_EQ(d.ErrorCode, 0);
  std::uint8_t b;
  EXPECT_FALSE(d.WriteString("x"));
  EXPECT_FALSE(d.ReadByte(&b));
  EXPECT_EQ(d.BytesAvailable(), 0u);
  d.Close();
  EXPECT_EQ(d.ErrorCode, 0);
}

TEST(ComDrv, DevicesThatCannotServe) {
  const std::filesystem::path datei =
      std::filesystem::temp_directory_path() / ("k47-comdrv-" + std::to_string(::getpid()));
  // A regular file opens but is no serial line, which must be reported as ecLeitung rather than
  // ecOeffnen; the pid in the name keeps parallel runs apart.
  std::ofstream(datei) << "no line";
  struct TFall {
    const char* Name;
    std::string Pfad;
    std::uint16_t ErrorCode;
  };
  const TFall faelle[] = {
      {"missing device", "/nonexistent/ttyK47", TComDrv::ecOeffnen},
      {"plain file", datei.string(), TComDrv::ecLeitung},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    ::setenv("K47_COM8", f.Pfad.c_str(), 1);
    TComDrv d(8, 9600);
    EXPECT_FALSE(d.Open());
    EXPECT_EQ(d.ErrorCode, f.ErrorCode);
    EXPECT_FALSE(d.IsOpen());
  }
  ::unsetenv("K47_COM8");
  std::filesystem::remove(datei);
}

// Every rate in this list must open without an error code and read back unchanged from
// GetBaudRate.
TEST_F(ComDrvPty, EveryListedRateOpens) {
  for (std::uint32_t baud : {110u, 300u, 600u, 1200u, 2400u, 4800u, 9600u, 14400u, 19200u, 28800u, 38400u, 56000u,
                             57600u, 115200u, 128000u, 250000u, 256000u}) {
    SCOPED_TRACE(baud);
    TComDrv d(kPort, baud);
    EXPECT_TRUE(d.Open());
    EXPECT_EQ(d.ErrorCode, 0);
    EXPECT_EQ(d.GetBaudRate(), baud);
  }
}

TEST_F(ComDrvPty, UnlistedRateFallsBackTo9600) {
  TComDrv d(kPort, 150);
  EXPECT_TRUE(d.Open());
  // 150 is not a listed rate: Open still succeeds, but it flags ecZeitueberwachung and runs the
  // line at 9600.
  EXPECT_EQ(d.ErrorCode, TComDrv::ecZeitueberwachung);
  EXPECT_EQ(d.GetBaudRate(), 9600u);
  EXPECT_EQ(d.GetPortName(), fSlave);
}

TEST_F(ComDrvPty, PortInUseIsRefusedUntilClosed) {
  TComDrv erster(kPort, 9600);
  ASSERT_TRUE(erster.Open());
  TComDrv zweiter(kPort, 9600);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(zweiter.Open());
  // The refusal must come at once, not after waiting for the holder to let go.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(zweiter.ErrorCode, TComDrv::ecOeffnen);
  EXPECT_TRUE(erster.IsOpen()) << "the refused open leaves the holder alone";
  EXPECT_TRUE(erster.WriteString("A"));
  erster.Close();
  // Close releases the port, so the driver that was refused can now open it.
  EXPECT_TRUE(zweiter.Open());
}

TEST_F(ComDrvPty, BytesBothWays) {
  TComDrv d(kPort, 9600);
  ASSERT_TRUE(d.Open());
  EXPECT_TRUE(
      d.WriteString("\x02"
                    "41BE\r\n"));
  EXPECT_EQ(VomMaster(7),
            "\x02"
            "41BE\r\n");
  EXPECT_TRUE(d.WriteString("")) << "an empty text writes nothing and succeeds";

  // Bytes written on the master arrive at the driver asynchronously, hence the Warte before
  // reading.
  ASSERT_EQ(::write(fMaster, "\x06Z", 2), 2);
  ASSERT_TRUE(Warte(d, 2));
  std::uint8_t b = 0;
  EXPECT_TRUE(d.ReadByte(&b));
  EXPECT_EQ(b, 0x06);
  EXPECT_EQ(d.BytesAvailable(), 1u);
  EXPECT_TRUE(d.ReadByte(&b));
  EXPECT_EQ(b, 'Z');

  // A read with nothing waiting ends after its time-out.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(d.ReadByte(&b));
  const auto dauer = std::chrono::steady_clock::now() - start;
  // The time-out must last at least 150 ms and stay under 1.5 s.
  EXPECT_GE(dauer, std::chrono::milliseconds(150));
  EXPECT_LT(dauer, std::chrono::milliseconds(1500));

  // Raw line: no echo, no translation of CR or LF.
  ASSERT_EQ(::write(fMaster, "\r\n", 2), 2);
  ASSERT_TRUE(Warte(d, 2));
  EXPECT_TRUE(d.ReadByte(&b));
  EXPECT_EQ(b, '\r');
  // One second of silence on the master shows the CR and LF were not echoed back.
  EXPECT_EQ(VomMaster(1), "");
}

TEST_F(ComDrvPty, OpenTwiceReopensAndCloseEndsEverything) {
  TComDrv d(kPort, 19200);
  ASSERT_TRUE(d.Open());
  // A second Open on an already open driver also succeeds and leaves it open.
  ASSERT_TRUE(d.Open());
  EXPECT_TRUE(d.IsOpen());
  d.Close();
  EXPECT_FALSE(d.IsOpen());
  EXPECT_EQ(d.ErrorCode, 0);
  EXPECT_FALSE(d.WriteString("x"));
  EXPECT_EQ(d.BytesAvailable(), 0u);
}

TEST_F(ComDrvPty, FarEndGoneNeverHangs) {
  TComDrv d(kPort, 9600);
  ASSERT_TRUE(d.Open());
  ::close(fMaster);
  // Marks the master as closed so TearDown does not close it a second time.
  fMaster = -1;
  const auto start = std::chrono::steady_clock::now();
  std::uint8_t b;
  EXPECT_FALSE(
      d.WriteString("\x02"
                    "41BE\r\n"));
  EXPECT_FALSE(d.ReadByte(&b));
  EXPECT_EQ(d.BytesAvailable(), 0u);
  // With the far end gone, the write, the read and BytesAvailable must all give up within two
  // seconds in total.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
