/*
 * Converts a TDeviceState to and from the line-based state text and saves and loads it as a file.
 * The writer emits the header keys, then three memory blocks; the BCU is written in full, while
 * EEPROM and FLASH lines that are entirely 0xFF are left out. The parser starts from default
 * values with the BCU filled with 0xFF, so missing lines read as erased bytes. It records the keys
 * it has seen, to reject duplicates and to require the mandatory keys, and it switches into memory
 * mode between a Memory line and its End line. Every defect throws EStateFile with the line
 * number, and LoadDeviceState adds the path to the message.
 */
#include "DeviceState.h"

#include <DateiErsetzen.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

// State file format (text, ASCII, LF line ends):
//
//   K472SIM-STATE 1
//   MaskVersion 0012        four hex digits
//   ProgMode 0              0 or 1
//   Bootloader 0101         four hex digits each
//   Hardware 0075
//   Firmware 0105
//   ProjectId FFFFFFFF      eight hex digits
//   Application 1           1 running, 0 stopped
//   Memory BCU              then lines "AAAAA HH..." and "End"
//   Memory EEPROM
//   Memory FLASH
//
// A memory line is a five-digit hex address (a multiple of 32 inside the
// memory) and 32 bytes as 64 hex digits, fewer at the end of the memory.
// Lines that are missing stand for erased bytes (0xFF); the writer leaves
// out lines that are wholly erased. Lines starting with '#' are comments.

namespace DeviceSim {

namespace {

constexpr std::size_t kLine = 32;
const char* const kMagic = "K472SIM-STATE 1";

struct TMemRef {
  const char* Name;
  std::uint32_t First;
  std::size_t Size;
};

std::string Hex(std::uint32_t v, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*X", digits, v);
  return buf;
}

// With all set, erased lines are written too, which is done for the BCU.
void WriteMemory(std::ostringstream& out, const char* name, std::uint32_t first, const std::uint8_t* data,
                 std::size_t size, bool all) {
  out << "Memory " << name << "\n";
  for (std::size_t off = 0; off < size; off += kLine) {
    // The last line may be shorter: the EEPROM has 1164 bytes, so its line at 0x480 holds 12
    // bytes.
    std::size_t n = std::min(kLine, size - off);
    bool erased = true;
    for (std::size_t i = 0; i < n; ++i) erased = erased && data[off + i] == 0xFF;
    if (erased && !all) continue;
    out << Hex(first + static_cast<std::uint32_t>(off), 5) << ' ';
    for (std::size_t i = 0; i < n; ++i) out << Hex(data[off + i], 2);
    out << "\n";
  }
  out << "End\n";
}

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EStateFile("state file line " + std::to_string(line) + ": " + what);
}

// Needs exactly `digits` characters and at most 8, so the value fits 32 bits; both letter cases
// are accepted.
bool ParseHex(const std::string& s, std::size_t digits, std::uint32_t& v) {
  if (s.size() != digits || digits == 0 || digits > 8) return false;
  v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return true;
}

}  // namespace

std::uint16_t TDeviceState::PhysAddr() const {
  // High byte first: 0x11 at 0x117 and 0x05 at 0x118 give 0x1105.
  return static_cast<std::uint16_t>(BcuByte(kBcuPhysAddr) << 8 | BcuByte(kBcuPhysAddr + 1));
}

void TDeviceState::SetPhysAddr(std::uint16_t pa) {
  SetBcuByte(kBcuPhysAddr, static_cast<std::uint8_t>(pa >> 8));
  SetBcuByte(kBcuPhysAddr + 1, static_cast<std::uint8_t>(pa & 0xFF));
}

std::uint16_t TDeviceState::DeviceType() const {
  return static_cast<std::uint16_t>(BcuByte(kBcuDeviceType) << 8 | BcuByte(kBcuDeviceType + 1));
}

TDeviceState TDeviceState::Fresh(std::uint8_t typeLowByte, std::uint8_t manufacturer) {
  TDeviceState s;
  // Bcu is zero-initialised by default, so it is filled with 0xFF here; Eeprom and Flash start as
  // 0xFF from their initialisers.
  s.Bcu.fill(0xFF);
  s.SetBcuByte(kBcuManufacturer, manufacturer);
  s.SetBcuByte(kBcuDeviceType, 0x18);
  s.SetBcuByte(kBcuDeviceType + 1, typeLowByte);
  s.SetBcuByte(kBcuSyncRate, 0x00);
  s.SetBcuByte(kBcuConfigDes, 0x00);
  s.SetBcuByte(kBcuGroupTable, 0x01);  // only the device's own address entry
  s.SetPhysAddr(0xFFFF);
  s.Flash[kHardwareIdAddr - kFlashFirst + 0] = typeLowByte;
  s.Flash[kHardwareIdAddr - kFlashFirst + 1] = 0x01;
  s.Flash[kHardwareIdAddr - kFlashFirst + 2] = 0x00;
  s.Flash[kHardwareIdAddr - kFlashFirst + 3] = 0x00;
  return s;
}

std::string DeviceStateToText(const TDeviceState& s) {
  std::ostringstream out;
  out << kMagic << "\n";
  out << "MaskVersion " << Hex(s.MaskVersion, 4) << "\n";
  out << "ProgMode " << (s.ProgMode ? 1 : 0) << "\n";
  out << "Bootloader " << Hex(s.Bootloader, 4) << "\n";
  out << "Hardware " << Hex(s.Hardware, 4) << "\n";
  out << "Firmware " << Hex(s.Firmware, 4) << "\n";
  out << "ProjectId " << Hex(s.ProjectId, 8) << "\n";
  out << "Application " << (s.ApplicationRunning ? 1 : 0) << "\n";
  // Written only when the module is unplugged, because the parser defaults it to plugged.
  if (!s.ModulePlugged) out << "Module 0\n";
  if (!s.LostReplies.empty()) {
    out << "LostReplies ";
    for (auto it = s.LostReplies.begin(); it != s.LostReplies.end(); ++it)
      out << (it == s.LostReplies.begin() ? "" : ",") << Hex(*it, 2);
    out << "\n";
  }
  WriteMemory(out, "BCU", kBcuFirst, s.Bcu.data(), s.Bcu.size(), true);
  WriteMemory(out, "EEPROM", kEepromFirst, s.Eeprom.data(), s.Eeprom.size(), false);
  WriteMemory(out, "FLASH", kFlashFirst, s.Flash.data(), s.Flash.size(), false);
  return out.str();
}

TDeviceState DeviceStateFromText(const std::string& text) {
  TDeviceState s;
  // Without this fill, BCU lines missing from the file would read as 0 instead of as erased bytes.
  s.Bcu.fill(0xFF);
  std::istringstream in(text);
  std::string line;
  int no = 0;
  // The comma expression counts the header line before it is compared.
  if (!std::getline(in, line) || (++no, line != kMagic)) Fail(1, "not a k472sim state file");

  std::set<std::string> seen;
  std::uint8_t* mem = nullptr;
  std::uint32_t memFirst = 0;
  std::size_t memSize = 0;
  std::string memName;
  while (std::getline(in, line)) {
    ++no;
    // Strips a CR so files with CRLF line ends parse after the header line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string key, value, extra;
    // Extraction splits on whitespace, so a line holding only a key leaves value empty.
    ls >> key >> value;
    if (ls >> extra) Fail(no, "unexpected text after the value");
    if (mem) {
      // Inside a memory block only "End" leaves it; any other key is parsed as an address and
      // fails.
      if (key == "End" && value.empty()) {
        mem = nullptr;
        continue;
      }
      std::uint32_t addr;
      if (!ParseHex(key, 5, addr)) Fail(no, "bad address in memory " + memName);
      // For the EEPROM, 0x00020 and 0x00480 are accepted, 0x00021 is not a multiple of 32, and
      // 0x004A0 (1184) lies past its 1164 bytes.
      if (addr < memFirst || (addr - memFirst) % kLine != 0 || addr - memFirst >= memSize)
        Fail(no, "address outside memory " + memName + " or not a multiple of 32");
      std::size_t off = addr - memFirst;
      std::size_t n = std::min(kLine, memSize - off);
      // At 0x00480 in the EEPROM, the value must be 24 hex digits.
      if (value.size() != 2 * n) Fail(no, "a line must hold " + std::to_string(n) + " bytes");
      for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t b;
        if (!ParseHex(value.substr(2 * i, 2), 2, b)) Fail(no, "bad hex digits");
        mem[off + i] = static_cast<std::uint8_t>(b);
      }
      continue;
    }
    if (key.empty() || value.empty()) Fail(no, "expected a key and a value");
    // Memory keys are joined with their value, e.g. "MemoryBCU", so each memory may appear once
    // and can be checked by name at the end.
    if (!seen.insert(key == "Memory" ? key + value : key).second) Fail(no, "duplicate " + key + " " + value);
    std::uint32_t v = 0;
    auto hex = [&](std::size_t digits) {
      if (!ParseHex(value, digits, v)) Fail(no, key + " needs " + std::to_string(digits) + " hex digits");
      return v;
    };
    auto flag = [&]() {
      if (value != "0" && value != "1") Fail(no, key + " must be 0 or 1");
      return value == "1";
    };
    if (key == "MaskVersion") s.MaskVersion = static_cast<std::uint16_t>(hex(4));
    else if (key == "ProgMode") s.ProgMode = flag();
    else if (key == "Bootloader") s.Bootloader = static_cast<std::uint16_t>(hex(4));
    else if (key == "Hardware") s.Hardware = static_cast<std::uint16_t>(hex(4));
    else if (key == "Firmware") s.Firmware = static_cast<std::uint16_t>(hex(4));
    else if (key == "ProjectId") s.ProjectId = hex(8);
    else if (key == "Application") s.ApplicationRunning = flag();
    else if (key == "Module") s.ModulePlugged = flag();
    else if (key == "LostReplies") {
      // Splits on commas, and the loop ends once von passes the end; an empty element, such as one
      // after a trailing comma, fails because ParseHex needs 2 digits.
      for (std::size_t von = 0; von <= value.size();) {
        const std::size_t komma = std::min(value.find(',', von), value.size());
        std::uint32_t cmd;
        if (!ParseHex(value.substr(von, komma - von), 2, cmd)) Fail(no, key + " needs command bytes of 2 hex digits");
        s.LostReplies.insert(static_cast<std::uint8_t>(cmd));
        von = komma + 1;
      }
    }
    else if (key == "Memory") {
      // The name is set before validation so the error messages that follow can use it.
      memName = value;
      if (value == "BCU") mem = s.Bcu.data(), memFirst = kBcuFirst, memSize = s.Bcu.size();
      else if (value == "EEPROM") mem = s.Eeprom.data(), memFirst = kEepromFirst, memSize = s.Eeprom.size();
      else if (value == "FLASH") mem = s.Flash.data(), memFirst = kFlashFirst, memSize = s.Flash.size();
      else Fail(no, "unknown memory " + value);
    } else {
      Fail(no, "unknown key " + key);
    }
  }
  // The reported line is the last line read.
  if (mem) Fail(no, "memory " + memName + " lacks its End line");
  // Module and LostReplies are optional and keep their defaults when they are absent.
  for (const char* k : {"MaskVersion", "ProgMode", "Bootloader", "Hardware", "Firmware", "ProjectId", "Application",
                        "MemoryBCU", "MemoryEEPROM", "MemoryFLASH"})
    if (!seen.count(k)) Fail(no, std::string("missing ") + k);
  return s;
}

void SaveDeviceState(const TDeviceState& state, const std::filesystem::path& file) {
  // A new file beside the state file, renamed over it: a link planted in the
  // folder is never written through, a reader sees a whole state, and the
  // state is kept when the simulator is killed. The host machine going down
  // is no fault the simulated device stands for, so the state is not flushed
  // to the disk after every frame.
  if (!DateiErsetzen(file.string(), DeviceStateToText(state), false))
    throw EStateFile("cannot write " + file.string());
}

TDeviceState LoadDeviceState(const std::filesystem::path& file) {
  // Reading in binary keeps any CR characters, which the parser then strips.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EStateFile("cannot open state file " + file.string());
  std::ostringstream buf;
  buf << in.rdbuf();
  try {
    return DeviceStateFromText(buf.str());
  } catch (const EStateFile& e) {
    // The parser's message already names the line; this adds the file path in front.
    throw EStateFile(file.string() + ": " + e.what());
  }
}

}  // namespace DeviceSim
