/*
 * Implements the bit-field writer and the value encoders. SetBits masks and shifts a field into
 * one byte, FloatToEibFloat turns a number into one of three 16-bit codes (IntToEibFloat passes
 * through it), and ProzentToByte scales a percentage to a byte.
 */
#include "Funktionen.h"

#include <cmath>

#include <LogFkt.h>

namespace K472Compiler {

void TFunktionen::SetBits(std::uint8_t* target, int width, int shift, std::uint8_t value) {
  LOG_FKT("TFunktionen::SetBits");
  if (target == nullptr) return;
  std::uint8_t mask = 0;
  // Builds a mask of `width` ones, at most eight; a width of 0 or below gives mask 0 and leaves
  // the target as it was. Example: width 2, shift 6, value 3 on 0x0F gives mask 0xC0 and result
  // 0xCF.
  for (int i = 0; i < width && i < 8; ++i) mask = static_cast<std::uint8_t>(mask << 1 | 1);
  value &= mask;
  if (shift < 0 || shift >= 8) return;  // the whole field lies outside the byte
  mask = static_cast<std::uint8_t>(mask << shift);
  value = static_cast<std::uint8_t>(value << shift);
  *target = static_cast<std::uint8_t>((*target & ~mask) | value);
}

namespace {

// Whole number nearest to `value`, halves away from zero, as the device's
// 16-bit unsigned field takes it (a negative number becomes large).
std::uint16_t Gerundet16(float value) {
  // Adds a half away from zero before truncating: 2.5 becomes 3, and -1.5 becomes -2, which the
  // 16-bit cast wraps to 65534.
  const double v = value < 0 ? static_cast<double>(value) - 0.5 : static_cast<double>(value) + 0.5;
  if (!(std::fabs(v) < 2147483648.0)) return 0xFFFF;  // out of any encodable range
  return static_cast<std::uint16_t>(static_cast<long long>(v));
}

}  // namespace

std::uint16_t FloatToEibFloat(float value, std::uint8_t kind) {
  LOG_FKT("FloatToEibFloat");
  if (std::isnan(value)) value = 0.0f;
  switch (kind) {
    case 0: {
      const bool negative = value < 0;
      if (value < -671088.64) value = -671088.625f;
      if (value > 670760.96) value = 670760.9375f;
      // Kind 0 example: 21.5 scales to 2150.3 and truncates to 2150, which is above 2047. One
      // halving gives 1075 with exponent 1, so the code is 0x0C33. A negative value keeps its
      // two's-complement low 11 bits and adds 0x8000.
      const long double scaled = static_cast<long double>(value) * 100 + (negative ? -0.3L : 0.3L);
      long long m = static_cast<long long>(scaled);  // truncated toward zero
      int e = 0;
      while (negative ? m < -2048 : m > 2047) {
        m /= 2;
        ++e;
      }
      return static_cast<std::uint16_t>((m & 0x7FF) | (negative ? 0x8000 : 0) | ((e & 0x0F) << 11));
    }
    case 1: {
      const std::uint16_t n = Gerundet16(value);
      // For example, 2 gives 0x0800 + 100 = 0x0864. A negative input wraps to a large number and
      // so gives 0.
      return n <= 40 ? static_cast<std::uint16_t>(0x0800 + 50 * n) : 0;
    }
    case 2: {
      const std::uint16_t n = Gerundet16(value);
      if (n > 1500) return 0;
      const int b = n / 50;
      if (b == 0) return 0x3800;
      // For example, 120 gives b = 2 and 0x3800 + 79 = 0x384F. From b = 14 on, the code passes
      // 0x39FC and is moved up by one more.
      int code = 0x3800 + 39 * b + 1;
      if (code > 0x39FC) ++code;
      return static_cast<std::uint16_t>(code);
    }
    default:
      return 0;
  }
}

std::uint16_t IntToEibFloat(int value, std::uint8_t kind) {
  LOG_FKT("IntToEibFloat");
  return FloatToEibFloat(static_cast<float>(value), kind);
}

std::uint8_t ProzentToByte(std::uint8_t percent) {
  LOG_FKT("ProzentToByte");
  if (percent > 100) return 0;
  // For example, 50 percent gives (12750 + 50) / 100 = 128, and 100 percent gives 255.
  return static_cast<std::uint8_t>((percent * 255 + 50) / 100);
}

}  // namespace K472Compiler
