/*
 * Reorders a value in place so its bytes, in memory order, become big-endian digits: bytes 12 34
 * give 0x1234.
 */
#include "Swap.h"

#include <cstring>

namespace IxarZielsystemD {

void SwapUShort(std::uint16_t* wert) {
  unsigned char b[2];
  std::memcpy(b, wert, 2);
  *wert = static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

void SwapULong(std::uint32_t* wert) {
  unsigned char b[4];
  std::memcpy(b, wert, 4);
  *wert = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace IxarZielsystemD
