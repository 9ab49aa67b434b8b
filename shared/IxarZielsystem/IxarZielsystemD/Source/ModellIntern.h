#pragma once
// Shared by the three classes of the download data model (internal).
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "ZielsystemException.h"

#include <cstdint>
#include <string>

namespace IxarZielsystemD {

[[noreturn]] inline void ModellFehler(const char* datei, int zeile, const std::string& funktion,
                                      const std::string& text, const std::string& detail) {
  throw EZielsystem(SprIxarZielsystem(SPR_ZIELSYSTEM), text, detail, datei, std::to_string(zeile), funktion);
}

// The decimal number at the start of `text` (leading blanks and a sign
// allowed, at most 99 characters looked at); false when there is no digit.
inline bool DezimalZahl(const std::string& text, long& wert) {
  const std::string t = text.substr(0, 99);
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negativ = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativ = t[i++] == '-';
  long w = 0;
  std::size_t ziffern = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++ziffern)
    if (w < 100000000L) w = w * 10 + (t[i] - '0');
  if (ziffern == 0) return false;
  wert = negativ ? -w : w;
  return true;
}

inline bool IstKommentar(const std::string& zeile) { return !zeile.empty() && zeile[0] == '#'; }

}  // namespace IxarZielsystemD
