#pragma once
// Reader of the heating clock (type 6932) and its 28 switching times, kept
// in two chained secondary records of 14 each.
#include "DbBasis.h"

namespace K472Compiler {

class TDbHeizungsuhr : public T_DB_EnumDataBasis, public T_DB_EnumHeizungsuhr {
 public:
  // Three settings 0 and 28 free switching times.
  TDbHeizungsuhr();
  // False without a heating clock or with a chain link missing (members
  // unchanged). Fewer than three records, and a damaged (negative) switching
  // time, are failed checks.
  bool Einlesen(TDbQuelle* src);

  std::uint8_t ePolaritaetSperrobjekt = 0;
  std::uint8_t eHeizungsuhrAktiv = 0;
  std::uint8_t eSperrenUeberBus = 0;
  // Slot k + 1 at index k.
  std::vector<tagSchaltDaten> vSchaltDaten;
};

}  // namespace K472Compiler
