// k472sim: a simulated Tastsensor K472 kept in a state file.
//
//   k472sim init <statefile> [--type 18|19|22]
//   k472sim show <statefile>
//   k472sim serve-serial <statefile> <device|pty> [--fault NAME[:COUNT[:COMMAND]]]...
//                        [--frames FILE]
//
// Exit codes: 0 done, 1 the command failed (file, line), 2 wrong usage.
#include "Rs232Device.h"
#include "SimDevice.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace DeviceSim;

namespace {

// Help text printed by Usage (to stderr, after the reason) and by --help (to stdout); the fault
// names listed here are resolved by Rs232FaultFromName in ParseFault.
const char* const kUsage =
    "usage: k472sim <command> ...\n"
    "\n"
    "A simulated Tastsensor K472 whose memory and identity live in a state file.\n"
    "\n"
    "commands:\n"
    "  init <statefile> [--type 18|19|22]   create a fresh device (default type 18);\n"
    "                                       an existing file is not overwritten\n"
    "  show <statefile>                     print the device's identity and memory\n"
    "  serve-serial <statefile> <line>      answer the bootloader protocol on a serial\n"
    "                                       line: a device path (a serial port or the\n"
    "                                       slave of a pseudo terminal), or \"pty\" to\n"
    "                                       open a new pseudo terminal and print the\n"
    "                                       path of its slave side; runs until SIGINT,\n"
    "                                       SIGTERM or the line closes\n"
    "      --fault NAME[:COUNT[:COMMAND]]   let the next COUNT frames (default 1), of the\n"
    "                                       command byte COMMAND (hex) only when given,\n"
    "                                       go wrong: silence, bad-checksum, odd-length,\n"
    "                                       wrong-function, ack-for-data, echo-for-ack,\n"
    "                                       late-reply (1500 ms late), checksum-aa44,\n"
    "                                       refuse (not carried out, answered as\n"
    "                                       refused), lost-reply (carried out, its\n"
    "                                       answer lost); may be given more than once\n"
    "      --frames FILE                    when it ends, write the command byte of\n"
    "                                       each frame that parsed (the last 4096)\n"
    "                                       to FILE, one a line in hex\n"
    "  --help                               this text\n"
    "\n"
    "exit codes: 0 done, 1 the command failed, 2 wrong usage\n";

// Every usage error returns 2, so callers can tell wrong arguments (2) apart from a failed command
// (1).
int Usage(const std::string& why) {
  std::cerr << "k472sim: " << why << "\n\n" << kUsage;
  return 2;
}

int Failure(const std::string& why) {
  std::cerr << "k472sim: " << why << "\n";
  return 1;
}

// Formats v in uppercase hex with a 0x prefix, zero-padded to at least digits places: Hex(0x1812,
// 4) gives "0x1812", Hex(5, 2) gives "0x05". Sixteen bytes hold the prefix, eight digits and the
// terminator.
std::string Hex(std::uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

// ------------------------------------------------------------------ init

int Init(const std::vector<std::string>& args) {
  // Options and the file may come in any order; the check at the end catches a lone --type with no
  // file.
  if (args.empty()) return Usage("init needs a state file");
  std::string file;
  int type = 18;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--type") {
      if (i + 1 >= args.size()) return Usage("--type needs 18, 19 or 22");
      const std::string& t = args[++i];
      if (t != "18" && t != "19" && t != "22") return Usage("--type must be 18, 19 or 22, not " + t);
      // The type is taken as decimal; it only passes the check above, so stoi cannot throw here.
      type = std::stoi(t);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage("unknown option " + args[i]);
    } else if (file.empty()) {
      file = args[i];
    } else {
      return Usage("init takes one state file");
    }
  }
  if (file.empty()) return Usage("init needs a state file");
  std::error_code ec;
  // The std::error_code overload does not throw; if the existence check itself fails it returns
  // false and the save below is attempted.
  if (std::filesystem::exists(file, ec)) return Failure(file + " exists already; remove it to start afresh");
  try {
    SaveDeviceState(TDeviceState::Fresh(static_cast<std::uint8_t>(type)), file);
  } catch (const std::exception& e) {
    return Failure(e.what());
  }
  // The type is shown as 0x18 followed by the type number in hex: 18 gives 0x1812, 19 gives
  // 0x1813, 22 gives 0x1816, the same values Show names.
  std::cout << "k472sim: fresh device of type " << Hex(0x1800 | type, 4) << " in " << file << "\n";
  return 0;
}

// ------------------------------------------------------------------ show

void DumpLines(const std::uint8_t* data, std::uint32_t first, std::size_t size, bool all) {
  // Prints 16 bytes per line with a five-digit address; when all is false, a line whose bytes are
  // all 0xFF is left out entirely.
  for (std::size_t off = 0; off < size; off += 16) {
    std::size_t n = std::min<std::size_t>(16, size - off);
    bool erased = true;
    for (std::size_t i = 0; i < n; ++i) erased = erased && data[off + i] == 0xFF;
    if (erased && !all) continue;
    std::printf("  %05X:", static_cast<unsigned>(first + off));
    for (std::size_t i = 0; i < n; ++i) std::printf(" %02X", unsigned(data[off + i]));
    std::printf("\n");
  }
}

// Counts non-0xFF bytes and lists their ranges. For example, data at 0x10 and 0x1F (14 erased
// bytes between) forms one range 0x00010-0x0001F. Data at 0x00 and 0x11 (16 erased bytes between)
// forms two ranges.
void Ranges(const std::vector<std::uint8_t>& mem) {
  // Ranges of bytes that are not erased; gaps shorter than 16 bytes do not split a range.
  std::size_t used = 0, i = 0;
  std::string list;
  while (i < mem.size()) {
    if (mem[i] == 0xFF) {
      ++i;
      continue;
    }
    // Scans forward from the first non-erased byte. Each non-erased byte resets gap and moves end.
    // The 16th erased byte in a row stops the scan, so the range ends at the last byte that held
    // data.
    std::size_t start = i, end = i, gap = 0;
    for (std::size_t k = i; k < mem.size(); ++k) {
      if (mem[k] != 0xFF) {
        ++used;
        end = k;
        gap = 0;
      } else if (++gap >= 16) {
        break;
      }
    }
    list += " " + Hex(static_cast<std::uint32_t>(start), 5) + "-" + Hex(static_cast<std::uint32_t>(end), 5);
    // The scan resumes just past end, so bytes already counted into used are not counted again.
    i = end + 1;
  }
  std::printf("  %zu bytes not erased;%s\n", used, list.empty() ? " all erased" : (" ranges" + list).c_str());
}

int Show(const std::vector<std::string>& args) {
  // Show only reads the file; nothing is written back.
  if (args.size() != 1) return Usage("show takes one state file");
  TDeviceState s;
  try {
    s = LoadDeviceState(args[0]);
  } catch (const std::exception& e) {
    return Failure(e.what());
  }
  const std::uint16_t pa = s.PhysAddr();
  const std::uint16_t type = s.DeviceType();
  const char* typeText = type == 0x1812 ? "Ixar/K472_18" : type == 0x1813 ? "Ixar/K472_19" : type == 0x1816 ? "Ixar/K472_22" : "unknown";
  std::printf("Device type:      %s (%s)\n", Hex(type, 4).c_str(), typeText);
  // The 16-bit physical address splits into area (top 4 bits), line (next 4) and device (low
  // byte): 0x1105 prints as 1.1.5.
  std::printf("Physical address: %u.%u.%u (%s)\n", unsigned(pa >> 12), unsigned((pa >> 8) & 0x0F), unsigned(pa & 0xFF),
              Hex(pa, 4).c_str());
  std::printf("Programming mode: %s\n", s.ProgMode ? "on" : "off");
  std::printf("Manufacturer:     %s (%u)\n", Hex(s.BcuByte(kBcuManufacturer), 2).c_str(),
              unsigned(s.BcuByte(kBcuManufacturer)));
  std::printf("Mask version:     %s\n", Hex(s.MaskVersion, 4).c_str());
  std::printf("Bootloader:       %s\n", Hex(s.Bootloader, 4).c_str());
  std::printf("Hardware:         %s\n", Hex(s.Hardware, 4).c_str());
  // Firmware 0, 0xFF and 0xFFFF count as absent. Otherwise the high byte and the next nibble give
  // the version: 0x0120 prints as 1.2.
  if (s.Firmware == 0 || s.Firmware == 0xFF || s.Firmware == 0xFFFF)
    std::printf("Firmware:         %s (no firmware)\n", Hex(s.Firmware, 4).c_str());
  else
    std::printf("Firmware:         %s (%X.%X)\n", Hex(s.Firmware, 4).c_str(), unsigned(s.Firmware >> 8),
                unsigned((s.Firmware >> 4) & 0x0F));
  std::printf("Project id:       %s\n", Hex(s.ProjectId, 8).c_str());
  std::printf("Application:      %s\n", s.ApplicationRunning ? "running" : "stopped");
  if (!s.ModulePlugged) std::printf("Module:           not on its bus coupler\n");
  if (!s.LostReplies.empty()) {
    std::string lost;
    for (std::uint8_t c : s.LostReplies) lost += " " + Hex(c, 2);
    std::printf("Lost replies:    %s (carried out, never answered)\n", lost.c_str());
  }
  // The four hardware-id bytes live in the flash image; kFlashFirst converts the address into an
  // index into s.Flash.
  const auto* hw = &s.Flash[kHardwareIdAddr - kFlashFirst];
  std::printf("Hardware id:      %02X %02X %02X %02X\n", unsigned(hw[0]), unsigned(hw[1]), unsigned(hw[2]), unsigned(hw[3]));
  std::printf("BCU 0x100-0x1FF:\n");
  DumpLines(s.Bcu.data(), kBcuFirst, s.Bcu.size(), true);
  std::printf("EEPROM 0x000-0x48B (erased lines left out):\n");
  DumpLines(s.Eeprom.data(), kEepromFirst, s.Eeprom.size(), false);
  std::printf("FLASH 0x00000-0x1FFFF:\n");
  Ranges(s.Flash);
  return 0;
}

// ------------------------------------------------------------------ serve-serial

volatile std::sig_atomic_t gStop = 0;
// Only sets the flag; the serve loop checks it between passes, and poll's 200 ms limit bounds how
// long that takes.
void OnSignal(int) { gStop = 1; }

// Steady-clock milliseconds truncated to 32 bits. Differences are taken as signed values (as in
// the serve loop), so the wrap about every 49.7 days stays harmless for waits under 2^31 ms.
std::uint32_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Raw 8-bit line at 9600 baud. CLOCAL ignores modem control lines and CREAD enables the receiver.
// VMIN and VTIME of 0 make read return at once with whatever has arrived, including nothing.
bool RawMode(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// Loops until the whole string is out. It retries on EINTR, and on EAGAIN (the device path is
// opened O_NONBLOCK) it waits up to 100 ms for writability. A zero-byte write or any other error
// returns false, with errno left for the caller's message.
bool WriteAll(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Command -1 means the fault applies to frames of any command byte.
struct TFaultOption {
  TRs232Fault How;
  unsigned Count;
  int Command;
};

// NAME[:COUNT[:COMMAND]], COMMAND as two hex digits.
std::optional<TFaultOption> ParseFault(const std::string& text) {
  // Splits on every colon, so "refuse:2:44" gives three parts. An empty part (as in "refuse::44")
  // makes stoul throw, and the catch rejects it.
  std::vector<std::string> part;
  std::size_t start = 0;
  for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
    part.push_back(text.substr(start, colon - start));
  part.push_back(text.substr(start));
  if (part.size() > 3) return std::nullopt;
  auto how = Rs232FaultFromName(part[0]);
  if (!how) return std::nullopt;
  TFaultOption f{*how, 1, -1};
  try {
    std::size_t used = 0;
    if (part.size() > 1) {
      unsigned long n = std::stoul(part[1], &used, 10);
      // Count must be plain decimal from 1 to 1000000; trailing characters (used short of the
      // length) reject the option.
      if (used != part[1].size() || n == 0 || n > 1000000) return std::nullopt;
      f.Count = static_cast<unsigned>(n);
    }
    if (part.size() > 2) {
      unsigned long c = std::stoul(part[2], &used, 16);
      if (used != part[2].size() || c > 0xFF) return std::nullopt;
      f.Command = static_cast<int>(c);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return f;
}

int ServeSerial(const std::vector<std::string>& all) {
  std::vector<std::string> args;
  std::vector<TFaultOption> faults;
  std::string framesFile;
  // Options and positional arguments mix freely; a lone "-" counts as a positional argument, not
  // an option.
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == "--frames") {
      if (i + 1 >= all.size()) return Usage("--frames needs a file");
      framesFile = all[++i];
    } else if (all[i] == "--fault") {
      if (i + 1 >= all.size()) return Usage("--fault needs NAME[:COUNT[:COMMAND]]");
      auto f = ParseFault(all[++i]);
      if (!f) return Usage("bad fault " + all[i]);
      faults.push_back(*f);
    } else if (!all[i].empty() && all[i][0] == '-' && all[i] != "-") {
      return Usage("unknown option " + all[i]);
    } else {
      args.push_back(all[i]);
    }
  }
  if (args.size() != 2) return Usage("serve-serial takes a state file and a line");
  // Default-constructed only so that a load failure inside try can be reported; FromFile binds the
  // state file that SaveIfDirty writes.
  TSimDevice device;
  try {
    device = TSimDevice::FromFile(args[0]);
  } catch (const std::exception& e) {
    return Failure(e.what());
  }

  int fd = -1, slave = -1;
  if (args[1] == "pty") {
    fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) return Failure(std::string("cannot open a pseudo terminal: ") + std::strerror(errno));
    // The master fd is served; the slave's path is printed (flushed by endl) so another process
    // can open it as its serial port.
    const char* name = ::ptsname(fd);
    if (!name) return Failure("cannot name the pseudo terminal");
    std::string slaveName = name;
    // Holding the slave open keeps the line up while the host reconnects.
    slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0 || !RawMode(slave)) return Failure("cannot set up " + slaveName);
    std::cout << slaveName << std::endl;
  } else {
    // O_NONBLOCK keeps a port that waits for carrier from blocking open; writes may then return
    // EAGAIN, which WriteAll handles.
    fd = ::open(args[1].c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure("cannot open " + args[1] + ": " + std::strerror(errno));
    // Only a terminal line is served: replies written into a regular file or
    // another kind of file would change it.
    if (!::isatty(fd)) {
      ::close(fd);
      return Failure(args[1] + " is not a serial line (a terminal device)");
    }
    if (!RawMode(fd)) return Failure("cannot set raw mode on " + args[1]);
  }

  struct sigaction sa {};
  // No SA_RESTART, so a signal interrupts poll with EINTR and the loop sees gStop at once.
  sa.sa_handler = OnSignal;
  ::sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);

  TRs232Device line(device);
  // Every fault is passed in the order given on the command line, each with the 1500 ms delay that
  // late-reply uses.
  for (const auto& f : faults) line.FailNext(f.Count, f.How, 1500, f.Command);
  int rc = 0;
  std::uint8_t buf[256];
  while (!gStop) {
    // At most 200 ms per pass, shorter when the line reports a pending release time, so a delayed
    // answer leaves close to its due time even without new input.
    int timeout = 200;
    if (auto at = line.NextRelease()) {
      // Unsigned subtraction cast to signed: a time already past gives a negative wait, which
      // becomes a zero timeout.
      std::int32_t wait = static_cast<std::int32_t>(*at - NowMs());
      timeout = wait < 0 ? 0 : std::min(wait, 200);
    }
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, timeout);
    // EINTR falls through with r < 0: neither branch below runs, output still goes out, and the
    // loop re-checks gStop.
    if (r < 0 && errno != EINTR) {
      rc = Failure(std::string("poll: ") + std::strerror(errno));
      break;
    }
    if (r > 0 && (p.revents & POLLIN)) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) {
        line.Feed(buf, static_cast<std::size_t>(n), NowMs());
        // A change is on disk before the answer that acknowledges it leaves:
        // a device killed after its acknowledge keeps what it acknowledged.
        try {
          device.SaveIfDirty();
        } catch (const std::exception& e) {
          rc = Failure(e.what());
          break;
        }
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        std::cerr << "k472sim: the line closed\n";
        break;
      }
    } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
      std::cerr << "k472sim: the line closed\n";
      break;
    }
    // Called every pass, input or not, so answers whose time has come (for example, late ones) are
    // written out.
    const std::string out = line.TakeOutput(NowMs());
    if (!out.empty() && !WriteAll(fd, out)) {
      rc = Failure(std::string("cannot write to the line: ") + std::strerror(errno));
      break;
    }
    try {
      // Every pass ends with the state saved if dirty, whichever branch the pass took.
      device.SaveIfDirty();
    } catch (const std::exception& e) {
      rc = Failure(e.what());
      break;
    }
  }
  try {
    // A last save after the loop, whatever ended it, even after a failure that set rc.
    device.SaveIfDirty();
  } catch (const std::exception& e) {
    rc = Failure(e.what());
  }
  if (slave >= 0) ::close(slave);
  ::close(fd);
  if (!framesFile.empty()) {
    std::ofstream out(framesFile, std::ios::trunc);
    for (const std::string& f : line.Log())
      if (!f.empty()) out << Hex(static_cast<std::uint8_t>(f[0]), 2).substr(2) << "\n";
    // A write failure sets rc to 1 even when serving itself ended normally.
    if (!out) rc = Failure("cannot write " + framesFile);
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // The command is taken out, so each handler sees only its own arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given");
  const std::string cmd = args[0];
  args.erase(args.begin());
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (cmd == "init") return Init(args);
  if (cmd == "show") return Show(args);
  if (cmd == "serve-serial") return ServeSerial(args);
  return Usage("unknown command " + cmd);
}
