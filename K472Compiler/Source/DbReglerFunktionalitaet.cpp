/*
 * Reads the controller's functionality settings: Einlesen locates the functionality child below
 * the controller Handle through DbKindFinden and copies two enumeration bytes and one 32-bit
 * duration.
 */
#include "DbReglerFunktionalitaet.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

bool TDbReglerFunktionalitaet::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerFunktionalitaet::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerFunktionalitaet, ds)) return false;
  eBetriebsmodusNachReset = DbByte(ds.*ReglerFunktionalitaet::BetriebsmodusNachReset);
  eAnwesenheitsErfassung = DbByte(ds.*ReglerFunktionalitaet::AnwesenheitsErfassung);
  nDauerKomfortVerlaengerung = ds.*ReglerFunktionalitaet::DauerKomfortVerlaengerung;
  return true;
}

}  // namespace K472Compiler
