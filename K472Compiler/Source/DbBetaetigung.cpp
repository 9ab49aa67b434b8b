/*
 * Reads the first operation record into eBetaetigung, one low byte per rocker field, keeping slot
 * 0 at 0 so that slot n belongs to rocker n.
 */
#include "DbBetaetigung.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

bool TDbBetaetigung::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbBetaetigung::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !src->Find<int>("Typ", ncK472TsBetaetigung, ds)) return false;
  eBetaetigung[0] = 0;
  for (int n = 1; n <= K472Felder::Betaetigung::Anzahl; ++n) {
    eBetaetigung[n] = DbByte(ds.*K472Felder::Betaetigung::Position[n - 1]);
  }
  return true;
}

}  // namespace K472Compiler
