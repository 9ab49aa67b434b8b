#include "DbReglerFunktionalitaet.h"

#include <LogFkt.h>

namespace K472Compiler {

bool TDbReglerFunktionalitaet::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerFunktionalitaet::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerFunktionalitaet, ds)) return false;
  eBetriebsmodusNachReset = DbByte(ds.Param3);
  eAnwesenheitsErfassung = DbByte(ds.Param4);
  nDauerKomfortVerlaengerung = ds.Param5;
  return true;
}

}  // namespace K472Compiler
