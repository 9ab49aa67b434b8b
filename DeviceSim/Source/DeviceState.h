#pragma once
// What a simulated Tastsensor K472 keeps while it is switched off: the BCU
// memory, the identity words, the project id, the user EEPROM and the flash.
// It is stored as a small text file (see SaveDeviceState for the format).
#include <K47Export.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace DeviceSim {

// Address windows of the device, inclusive.
constexpr std::uint32_t kBcuFirst = 0x100;
constexpr std::uint32_t kBcuLast = 0x1FF;
constexpr std::uint32_t kEepromFirst = 0x000;
constexpr std::uint32_t kEepromLast = 0x48B;
constexpr std::uint32_t kFlashFirst = 0x00000;
constexpr std::uint32_t kFlashLast = 0x1FFFF;
constexpr std::uint32_t kHardwareIdAddr = 0x1FFFC;  // HH HL LH LL

// BCU fields the tools read and write.
constexpr std::uint16_t kBcuManufacturer = 0x104;
constexpr std::uint16_t kBcuDeviceType = 0x105;  // 2 bytes, high first
constexpr std::uint16_t kBcuSyncRate = 0x10A;
constexpr std::uint16_t kBcuRunState = 0x10D;
constexpr std::uint16_t kBcuConfigDes = 0x110;
constexpr std::uint16_t kBcuGroupTable = 0x116;  // length byte, then entries
constexpr std::uint16_t kBcuPhysAddr = 0x117;    // 2 bytes, high first

// Manufacturer code of a fresh device: the module name of the plug-in starts
// with these three digits ("244_...").
constexpr std::uint8_t kDefaultManufacturer = 244;

class K47_EXPORT EStateFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct K47_EXPORT TDeviceState {
  std::array<std::uint8_t, kBcuLast - kBcuFirst + 1> Bcu{};
  std::uint16_t MaskVersion = 0x0012;
  bool ProgMode = false;
  std::uint16_t Bootloader = 0x0101;
  std::uint16_t Hardware = 0x0075;
  std::uint16_t Firmware = 0x0105;
  std::uint32_t ProjectId = 0xFFFFFFFF;
  bool ApplicationRunning = true;
  // The push-button module sits on its bus coupler. Without it the coupler
  // answers on the bus (its memory, mask version, address), but nothing
  // answers an access to the user memory, the bootloader's mailbox
  // included: ETS's transport connection times out. Kept in the state file
  // only when the module is off ("Module 0").
  bool ModulePlugged = true;
  // Bootloader commands whose answers never arrive, as on a line that
  // carries one way only: the device carries them out, but on the bus ETS's
  // transport connection times out and on the serial line no reply comes.
  // Kept in the state file only when there are any ("LostReplies 41,42",
  // the command bytes in hex).
  std::set<std::uint8_t> LostReplies;
  std::vector<std::uint8_t> Eeprom = std::vector<std::uint8_t>(kEepromLast - kEepromFirst + 1, 0xFF);
  std::vector<std::uint8_t> Flash = std::vector<std::uint8_t>(kFlashLast - kFlashFirst + 1, 0xFF);

  std::uint8_t BcuByte(std::uint16_t addr) const { return Bcu.at(addr - kBcuFirst); }
  void SetBcuByte(std::uint16_t addr, std::uint8_t v) { Bcu.at(addr - kBcuFirst) = v; }
  std::uint16_t PhysAddr() const;
  void SetPhysAddr(std::uint16_t pa);
  std::uint16_t DeviceType() const;

  // A device as it leaves the factory: type 0x18nn (nn = 18, 19 or 22 as
  // the decimal low byte), erased memories (0xFF), physical address 15.15.255,
  // hardware id nn 01 00 00, the application running.
  static TDeviceState Fresh(std::uint8_t typeLowByte, std::uint8_t manufacturer = kDefaultManufacturer);
};

// Writes the state file atomically: a temporary file beside it, flushed and
// renamed over the old one, so a crash leaves either the old or the new state.
K47_EXPORT void SaveDeviceState(const TDeviceState& state, const std::filesystem::path& file);
// Reads a state file; any defect raises EStateFile naming the line.
K47_EXPORT TDeviceState LoadDeviceState(const std::filesystem::path& file);
// The text form used by both (exposed for tests).
K47_EXPORT std::string DeviceStateToText(const TDeviceState& state);
K47_EXPORT TDeviceState DeviceStateFromText(const std::string& text);

}  // namespace DeviceSim
