/*
 * Reads the heating clock: three flags come from the main record, and the chain's second and third
 * records each hold switching times, unpacked in field order into vSchaltDaten with slot numbers
 * counting across both records.
 */
#include "DbHeizungsuhr.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kOrt{"TDbHeizungsuhr::Einlesen()", "K472Compiler/Source/DbHeizungsuhr"};
constexpr int kSlots = 28;
}  // namespace

TDbHeizungsuhr::TDbHeizungsuhr() : vSchaltDaten(kSlots) {}

bool TDbHeizungsuhr::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbHeizungsuhr::Einlesen");
  TDatenStruktur haupt;
  if (src == nullptr || !src->Find<int>("Typ", ncK472Heizungsuhr, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  // Because suchfehler is null, a dangling chain link gives false instead of a failed check, and
  // no member has been changed yet.
  if (!DbKette(*src, haupt, kette, kOrt, nullptr, __LINE__)) return false;

  DbKettenIndex(kette, 0, kOrt, __LINE__);
  ePolaritaetSperrobjekt = DbByte(kette[0].*Heizungsuhr::PolaritaetSperrobjekt);
  eHeizungsuhrAktiv = DbByte(kette[0].*Heizungsuhr::HeizungsuhrAktiv);
  eSperrenUeberBus = DbByte(kette[0].*Heizungsuhr::SperrenUeberBus);
  vSchaltDaten.clear();

  for (std::size_t index = 1; index <= 2; ++index) {
    DbKettenIndex(kette, index, kOrt, __LINE__);
    const TDatenStruktur& s = kette[index];
    for (auto feld : HeizungsuhrSchaltzeiten::Schaltzeit) {
      // Slots are 1-based and continue across records, so the first time of the third record
      // follows the last time of the second.
      const int slot = static_cast<int>(vSchaltDaten.size()) + 1;
      vSchaltDaten.push_back(DbSchaltDatenHeizungsuhr(s.*feld, slot, kOrt, __LINE__));
    }
  }
  return true;
}

}  // namespace K472Compiler
