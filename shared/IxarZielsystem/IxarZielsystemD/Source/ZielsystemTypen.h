#pragma once
// Enumerations shared by the target-system core, the device target system and
// the compiler. Each one is stored in 8 bits, as in the device images.
#include <cstdint>

namespace IxarZielsystemD {

enum TEnumMedium : std::uint8_t { mdUndefined = 0, mdEib = 1, mdRS232 = 4 };

enum TEnumSegmentTyp : std::int8_t {
  smtUndefined = -1,
  smtBcu = 0,
  smtFirmware = 1,
  smtPlugin = 2,
  smtApplication = 3,
  smtParameter = 4,
};

// As a byte, mtUndefined is 0xFF, the "no memory selected" mark of the facade.
enum TEnumMemoryTyp : std::int8_t { mtUndefined = -1, mtDefault = 0, mtRam = 1, mtEeprom = 2, mtFlash = 3 };

enum TEnumDownloadInit : std::uint8_t { edmCopy = 0, edmInit = 1 };

enum TEnumDownloadMode : std::uint8_t {
  dlmUndefMode = 0,
  dlmAlles = 1,
  dlmFast = 2,
  dlmNormal = 3,
  dlmNoDownload = 99,
};

}  // namespace IxarZielsystemD
