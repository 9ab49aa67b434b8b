#pragma once
// Byte order of values that arrive high byte first: the bytes of the variable,
// in storage order, are read as a big-endian number and stored back.
#include <K47Export.h>

#include <cstdint>

namespace IxarZielsystemD {

K47_EXPORT void SwapUShort(std::uint16_t* wert);
K47_EXPORT void SwapULong(std::uint32_t* wert);

}  // namespace IxarZielsystemD
