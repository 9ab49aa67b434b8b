// The k472sim program: its commands, exit codes, and a device answering on a
// pseudo terminal.
#include "DeviceState.h"
#include "Rs232Device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace DeviceSim;

namespace {

// Holds the combined output and the exit code. The code is -1 if the pipe failed or the program
// ended without a normal exit.
struct TRun {
  int Code = -1;
  std::string Out;
};

// Runs k472sim with the arguments; stdout and stderr together.
TRun RunSim(const std::vector<std::string>& args) {
  int pipefd[2];
  // Without a pipe, the run reports Code -1 and no output.
  if (::pipe(pipefd) != 0) return {};
  pid_t pid = ::fork();
  // The child sends stdout and stderr into the pipe and becomes k472sim. Exit code 127 tells that
  // execv failed.
  if (pid == 0) {
    ::dup2(pipefd[1], 1);
    ::dup2(pipefd[1], 2);
    ::close(pipefd[0]);
    // argv[0] is the program path, followed by the arguments and the null pointer that execv
    // needs.
    std::vector<char*> argv{const_cast<char*>(K472SIM_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(K472SIM_PATH, argv.data());
    ::_exit(127);
  }
  ::close(pipefd[1]);
  // The parent closed its write end above, so read returns 0 once every writer has closed the
  // pipe.
  TRun r;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0) r.Out.append(buf, static_cast<std::size_t>(n));
  ::close(pipefd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal yields -1.
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class K472simTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Uses a folder per process id; TearDown removes it with everything in it.
    dir = std::filesystem::temp_directory_path() / ("k472sim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    state = (dir / "device.state").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string state;
};

TEST_F(K472simTest, InitShowAndUsageErrors) {
  // Type 19 gives device type 0x1813.
  TRun r = RunSim({"init", state, "--type", "19"});
  ASSERT_EQ(r.Code, 0) << r.Out;
  EXPECT_EQ(LoadDeviceState(state).DeviceType(), 0x1813);
  r = RunSim({"show", state});
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("Ixar/K472_19"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Physical address: 15.15.255"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("Hardware id:      13 01 00 00"), std::string::npos) << r.Out;

  // Exit code 1 is for refusing to overwrite a state, a missing state file and a file that is not
  // a serial line. Exit code 2 is for usage errors: type 20, an unknown command, an unknown fault,
  // silence:0 or no arguments.
  EXPECT_EQ(RunSim({"init", state}).Code, 1);  // never overwrites a device
  EXPECT_EQ(RunSim({"show", (dir / "missing").string()}).Code, 1);
  EXPECT_EQ(RunSim({"init", (dir / "x").string(), "--type", "20"}).Code, 2);
  EXPECT_EQ(RunSim({"frobnicate"}).Code, 2);
  EXPECT_EQ(RunSim({"serve-serial", state, "pty", "--fault", "gremlins"}).Code, 2);
  EXPECT_EQ(RunSim({"serve-serial", state, "pty", "--fault", "silence:0"}).Code, 2);
  // A regular file is no serial line: refused, and left as it was.
  const std::string keineLeitung = (dir / "keine-leitung").string();
  { std::ofstream(keineLeitung) << "unberuehrt"; }
  r = RunSim({"serve-serial", state, keineLeitung});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Out.find("is not a serial line"), std::string::npos) << r.Out;
  // "unberuehrt" is 10 bytes, so the file was not written.
  EXPECT_EQ(std::filesystem::file_size(keineLeitung), 10u);
  EXPECT_EQ(RunSim({}).Code, 2);
  r = RunSim({"--help"});
  EXPECT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("serve-serial"), std::string::npos);
}

TEST_F(K472simTest, ServesFramesOnAPseudoTerminalAndKeepsTheState) {
  ASSERT_EQ(RunSim({"init", state}).Code, 0);
  // The test plays the host on the master side, and k472sim serves the slave.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) GTEST_SKIP() << "no pseudo terminals on this machine";
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  // Raw mode before the device opens the line, so nothing is echoed.
  int s = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(s, 0);
  termios t{};
  ::tcgetattr(s, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(s, TCSANOW, &t);

  // The fault silence:1:4E leaves the first 0x4E request unanswered.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(K472SIM_PATH, K472SIM_PATH, "serve-serial", state.c_str(), slave.c_str(), "--fault", "silence:1:4E",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Sends one frame and reads until want bytes have arrived or the deadline has passed, polling
  // every 100 ms. Returns whatever came.
  auto exchange = [&](const std::vector<std::uint8_t>& raw, std::size_t want, int seconds = 10) {
    std::string f = TRs232Device::MakeFrame(raw.data(), raw.size());
    EXPECT_EQ(::write(master, f.data(), f.size()), static_cast<ssize_t>(f.size()));
    std::string got;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (got.size() < want && std::chrono::steady_clock::now() < until) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) {
        char buf[64];
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
      }
    }
    return got;
  };
  // 0x06 is the acknowledge.
  EXPECT_EQ(exchange({0x41}, 1), std::string(1, '\x06'));
  EXPECT_EQ(exchange({0x4F, 0x01, 0x02, 0x03, 0x04}, 1), std::string(1, '\x06'));
  const std::vector<std::uint8_t> reply = {0xCE, 0x01, 0x02, 0x03, 0x04};
  // With a one-second limit the exchange gives up and returns empty, since this first 0x4E request
  // is the silenced one.
  EXPECT_EQ(exchange({0x4E}, 1, 1), "");  // the injected silence
  // The answer is 0xCE followed by the project id written above, framed as 14 bytes on the line.
  EXPECT_EQ(exchange({0x4E}, 14), TRs232Device::MakeFrame(reply.data(), reply.size()));

  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // SIGTERM ends the server with exit code 0. The saved state keeps the project id and the
  // application stopped by 0x41.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(s);
  ::close(master);
  const TDeviceState after = LoadDeviceState(state);
  EXPECT_EQ(after.ProjectId, 0x01020304u);
  EXPECT_FALSE(after.ApplicationRunning);
}

// k472sim serving a pseudo terminal of the test's own, and a frame exchange
// with it.
class TSimAmTerminal {
 public:
  // On any failure fPid stays -1, so Laeuft reports false and the test skips.
  TSimAmTerminal(const std::string& state) {
    fMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fMaster < 0 || ::grantpt(fMaster) != 0 || ::unlockpt(fMaster) != 0) return;
    const std::string slave = ::ptsname(fMaster);
    fSlave = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    if (fSlave < 0) return;
    termios t{};
    ::tcgetattr(fSlave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fSlave, TCSANOW, &t);
    // The slave descriptor stays open in the test for the life of the object.
    fPid = ::fork();
    if (fPid == 0) {
      ::execl(K472SIM_PATH, K472SIM_PATH, "serve-serial", state.c_str(), slave.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  // Kill runs first, so the child is reaped before its terminal closes.
  ~TSimAmTerminal() {
    Kill();
    if (fSlave >= 0) ::close(fSlave);
    if (fMaster >= 0) ::close(fMaster);
  }
  bool Laeuft() const { return fPid > 0; }
  // Sends the frame and waits for `want` bytes of answer.
  std::string Exchange(const std::vector<std::uint8_t>& raw, std::size_t want) {
    const std::string f = TRs232Device::MakeFrame(raw.data(), raw.size());
    if (::write(fMaster, f.data(), f.size()) != static_cast<ssize_t>(f.size())) return "";
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < want && std::chrono::steady_clock::now() < until) {
      pollfd p{fMaster, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) {
        char buf[64];
        const ssize_t n = ::read(fMaster, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<std::size_t>(n));
      }
    }
    return got;
  }
  // Ends the device at once: no handler runs, nothing more is saved.
  void Kill() {
    // Kill sets fPid to -1, so a second call, such as the destructor's, does nothing.
    if (fPid <= 0) return;
    ::kill(fPid, SIGKILL);
    ::waitpid(fPid, nullptr, 0);
    fPid = -1;
  }

 private:
  int fMaster = -1;
  int fSlave = -1;
  pid_t fPid = -1;
};

// A device killed right after it acknowledged a change keeps the change: the
// state file is written before the acknowledge leaves.
TEST_F(K472simTest, KilledRightAfterTheAcknowledgeKeepsTheChange) {
  using Frame = std::vector<std::uint8_t>;
  struct TFall {
    const char* Name;
    std::vector<Frame> Vorher;  // acknowledged before
    Frame Aenderung;
    std::function<bool(const TDeviceState&)> Gespeichert;
  };
  // DownloadStart at 0 for 0x10 bytes uses init preset 0x01 and fill 0x5A. No byte is sent, so
  // DownloadStop fills 0x000-0x00F with 0x5A.
  const TFall faelle[] = {
      {"DownloadStop",
       {{0x41}, {0x4A, 0x02}, {0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x01, 0x5A}},
       {0x46},
       [](const TDeviceState& s) { return std::all_of(s.Eeprom.begin(), s.Eeprom.begin() + 0x10, [](auto b) { return b == 0x5A; }); }},
      {"ProjectIdWrite", {}, {0x4F, 0x01, 0x02, 0x03, 0x04},
       [](const TDeviceState& s) { return s.ProjectId == 0x01020304u; }},
      {"ApplicationStart", {{0x41}}, {0x42}, [](const TDeviceState& s) { return s.ApplicationRunning; }},
  };
  const std::string ack(1, '\x06');
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    // Each case starts from a freshly created state file.
    std::filesystem::remove(state);
    ASSERT_EQ(RunSim({"init", state}).Code, 0);
    TSimAmTerminal sim(state);
    if (!sim.Laeuft()) GTEST_SKIP() << "no pseudo terminals on this machine";
    for (const Frame& v : f.Vorher) ASSERT_EQ(sim.Exchange(v, 1), ack);
    ASSERT_EQ(sim.Exchange(f.Aenderung, 1), ack);
    // SIGKILL gives the device no chance to save on exit, so whatever the file holds was written
    // before the acknowledge.
    sim.Kill();
    EXPECT_TRUE(f.Gespeichert(LoadDeviceState(state)));
  }
}

}  // namespace
