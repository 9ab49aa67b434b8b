/*
 * Formats printf-style arguments into a std::string by first measuring the length, then writing.
 */
#pragma once
// printf-style formatting into a std::string (internal helper).
#include <cstdarg>
#include <cstdio>
#include <string>

namespace IxarZielsystemD {

__attribute__((format(printf, 1, 2))) inline std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list kopie;
  // vsnprintf consumes the argument list, so the measuring pass works on a copy.
  va_copy(kopie, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, kopie);
  va_end(kopie);
  std::string s;
  // A zero or negative length, which includes an encoding error, gives an empty string. The extra
  // byte holds vsnprintf's terminator, which is trimmed afterwards.
  if (n > 0) {
    s.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(s.data(), s.size(), fmt, args);
    s.resize(static_cast<std::size_t>(n));
  }
  va_end(args);
  return s;
}

}  // namespace IxarZielsystemD
