#pragma once
// Value encoders shared by the table builders and parameter generators:
// bit fields in a parameter byte, the 16-bit bus float, percent to byte.
#include <cstdint>

namespace K472Compiler {

// Base of the compile driver; gives every generator the bit-field operation.
// Holds no data.
class TFunktionen {
 public:
  // Puts the low `width` bits of `value` into `target` at bit `shift`; bits
  // pushed past bit 7 are lost, bits outside the field keep their values.
  static void SetBits(std::uint8_t* target, int width, int shift, std::uint8_t value);
  static void SetBits(std::uint8_t& target, int width, int shift, std::uint8_t value) {
    SetBits(&target, width, shift, value);
  }
};

// 16-bit code of `value`. Kind 0: the bus's 2-byte float (0.01 * M * 2^E);
// kinds 1 and 2: the two fixed encodings of whole numbers the device expects;
// any other kind: 0.
std::uint16_t FloatToEibFloat(float value, std::uint8_t kind);
std::uint16_t IntToEibFloat(int value, std::uint8_t kind);
// percent * 255 / 100, halves rounded up; 0 above 100 percent.
std::uint8_t ProzentToByte(std::uint8_t percent);

}  // namespace K472Compiler
