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

// Abort check and, at most every 100 ms, a progress text, for the long
// operations; does nothing without a facade.
class TFortschrittMarke {
 public:
  explicit TFortschrittMarke(TZielsystem* zs) : fZs(zs), fMarke(GetTickCount()) {}
  template <class TText>
  void Schritt(TText text) {
    if (!fZs) return;
    fZs->ggfBenutzerAbbruch("Benutzer-Abbruch");
    // Elapsed-time comparison, so the tick wrap does not stall the display.
    if (static_cast<std::int32_t>(GetTickCount() - fMarke) > 0) {
      fMarke += 100;
      fZs->MeterText2(text());
    }
  }

 private:
  TZielsystem* fZs;
  std::uint32_t fMarke;
};

}  // namespace IxarZielsystemD
