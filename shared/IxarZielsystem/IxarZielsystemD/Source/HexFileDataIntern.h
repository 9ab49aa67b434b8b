#pragma once
// Shared by the two source files of THexFileData (internal).
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"

#include <WinTime.h>

namespace IxarZielsystemD {

inline constexpr const char* kHexFileDataDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/HexFileData";

[[noreturn]] inline void HexFehler(const std::string& funktion, const std::string& detail, int zeile) {
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), SprIxarZielsystem(SPR_FEHLER_HEXFILEDATA), detail,
                    kHexFileDataDatei, std::to_string(zeile), funktion);
}
#define HEX_FEHLER(funktion, detail) HexFehler((funktion), (detail), __LINE__)

// The user's abort, asked at the first step and then at most every 100 ms
// (each question is a round trip to ETS), and, at most every 100 ms, a
// progress text, for the long operations; does nothing without a facade.
class TFortschrittMarke {
 public:
  explicit TFortschrittMarke(TZielsystem* zs) : fZs(zs), fMarke(GetTickCount()), fAbbruchMarke(fMarke) {}
  template <class TText>
  void Schritt(TText text) {
    if (!fZs) return;
    // Elapsed-time comparisons, so the tick wrap does not stall either.
    const std::uint32_t jetzt = GetTickCount();
    if (fErsterSchritt || static_cast<std::int32_t>(jetzt - fAbbruchMarke) >= 100) {
      fErsterSchritt = false;
      fAbbruchMarke = jetzt;
      fZs->ggfBenutzerAbbruch("Benutzer-Abbruch");
    }
    if (static_cast<std::int32_t>(jetzt - fMarke) > 0) {
      fMarke += 100;
      fZs->MeterText2(text());
    }
  }

 private:
  TZielsystem* fZs;
  std::uint32_t fMarke;
  std::uint32_t fAbbruchMarke;
  bool fErsterSchritt = true;
};

}  // namespace IxarZielsystemD
