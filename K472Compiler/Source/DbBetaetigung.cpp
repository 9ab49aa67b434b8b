#include "DbBetaetigung.h"

#include <LogFkt.h>

namespace K472Compiler {

bool TDbBetaetigung::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbBetaetigung::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !src->Find<int>("Typ", ncK472TsBetaetigung, ds)) return false;
  const std::int32_t werte[6] = {ds.Param3, ds.Param4, ds.Param5, ds.Param6, ds.Param7, ds.Param8};
  eBetaetigung[0] = 0;
  for (int n = 1; n <= 6; ++n) eBetaetigung[n] = DbByte(werte[n - 1]);
  return true;
}

}  // namespace K472Compiler
