#pragma once
// The one pair of conversions between the program's UTF-8 text and the
// Windows-1252 bytes of every stored or exchanged text form (record files,
// BLOB, INI files, clipboard, device texts).
#include <K47Export.h>
#include <cstddef>
#include <string>
#include <string_view>

// Windows-1252 bytes to UTF-8. The five undefined bytes 0x81, 0x8D, 0x8F,
// 0x90 and 0x9D map to the control characters of the same number, so every
// byte string survives the round trip.
K47_EXPORT std::string Win1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252. Characters without a Windows-1252 form, and bytes
// that are not valid UTF-8, become '?'.
K47_EXPORT std::string Utf8ToWin1252(std::string_view text);

// A text field of a fixed-size record (ETS records, device data) as UTF-8:
// its Windows-1252 bytes up to the first zero, or the whole field when it
// has none.
inline std::string Win1252Feld(const char* feld, std::size_t groesse) {
  std::size_t n = 0;
  while (n < groesse && feld[n]) ++n;
  return Win1252ToUtf8(std::string_view(feld, n));
}
template <std::size_t N>
std::string Win1252Feld(const char (&feld)[N]) {
  return Win1252Feld(feld, N);
}
