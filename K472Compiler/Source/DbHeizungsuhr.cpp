#include "DbHeizungsuhr.h"

#include <LogFkt.h>

namespace K472Compiler {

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
  if (!DbKette(*src, haupt, kette, kOrt, nullptr, __LINE__)) return false;

  DbKettenIndex(kette, 0, kOrt, __LINE__);
  ePolaritaetSperrobjekt = DbByte(kette[0].Param3);
  eHeizungsuhrAktiv = DbByte(kette[0].Bool3);
  eSperrenUeberBus = DbByte(kette[0].Bool4);
  vSchaltDaten.clear();

  for (std::size_t index = 1; index <= 2; ++index) {
    DbKettenIndex(kette, index, kOrt, __LINE__);
    const TDatenStruktur& s = kette[index];
    const std::int32_t werte[14] = {s.Param1, s.Param2,  s.Param3,  s.Param4,  s.Param5,  s.Param6,  s.Param7,
                                    s.Param8, s.Param9, s.Param10, s.Param11, s.Param12, s.Param13, s.Param14};
    for (std::int32_t wert : werte) {
      const int slot = static_cast<int>(vSchaltDaten.size()) + 1;
      vSchaltDaten.push_back(DbSchaltDatenHeizungsuhr(wert, slot, kOrt, __LINE__));
    }
  }
  return true;
}

}  // namespace K472Compiler
