/*
 * Reads the disable behaviour: Einlesen takes the first record of that type and copies its three
 * settings and the per-rocker disable flags into one-byte members.
 */
#include "DbSperrverhalten.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

bool TDbSperrverhalten::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbSperrverhalten::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !src->Find<int>("Typ", ncK472TsSperrverhalten, ds)) return false;
  using namespace K472Felder;
  eSperrverhalten = DbByte(ds.*Sperrverhalten::Verhalten);
  eVerhaltenWieWippe = DbByte(ds.*Sperrverhalten::VerhaltenWieWippe);
  ePolaritaetSperrobjekt = DbByte(ds.*Sperrverhalten::PolaritaetSperrobjekt);
  // Layout entry n-1 goes to member index n, so the member array is one-based; Anzahl must stay
  // below its size of 7.
  for (int n = 1; n <= Sperrverhalten::Anzahl; ++n) {
    eWippeGesperrt[n] = DbByte(ds.*Sperrverhalten::WippeGesperrt[n - 1]);
  }
  return true;
}

}  // namespace K472Compiler
