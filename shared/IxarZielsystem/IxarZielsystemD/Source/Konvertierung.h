#pragma once
// String-to-integer conversion that refuses junk (internal helper): optional
// blanks, optional sign, decimal digits or "$"/"0x" followed by hexadecimal
// digits, optional trailing blanks. Values up to 32 bits, signed or unsigned.
#include <cstdint>
#include <SysUtils.h>

#include <string>

namespace IxarZielsystemD {

// The class library's conversion error.
class EKonvertierung : public Exception {
 public:
  using Exception::Exception;
};

inline std::int64_t StrToInt(const std::string& text) {
  const auto fehler = [&]() -> EKonvertierung {
    return EKonvertierung("'" + text + "' ist kein gültiger Integerwert");
  };
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negativ = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
  int basis = 10;
  if (i < text.size() && text[i] == '$') {
    basis = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    basis = 16;
    i += 2;
  }
  std::int64_t wert = 0;
  std::size_t ziffern = 0;
  for (; i < text.size(); ++i, ++ziffern) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (basis == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (basis == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    wert = wert * basis + d;
    if (wert > 0xFFFFFFFFLL) throw fehler();
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (ziffern == 0 || i != text.size()) throw fehler();
  if (negativ) wert = -wert;
  if (wert < -0x80000000LL) throw fehler();
  return wert;
}

}  // namespace IxarZielsystemD
