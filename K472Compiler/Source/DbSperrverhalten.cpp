#include "DbSperrverhalten.h"

#include <LogFkt.h>

namespace K472Compiler {

bool TDbSperrverhalten::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbSperrverhalten::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !src->Find<int>("Typ", ncK472TsSperrverhalten, ds)) return false;
  eSperrverhalten = DbByte(ds.Param3);
  eVerhaltenWieWippe = DbByte(ds.Param4);
  ePolaritaetSperrobjekt = DbByte(ds.Bool3);
  const bool gesperrt[6] = {ds.Bool4, ds.Bool5, ds.Bool6, ds.Bool7, ds.Bool8, ds.Bool9};
  for (int n = 1; n <= 6; ++n) eWippeGesperrt[n] = DbByte(gesperrt[n - 1]);
  return true;
}

}  // namespace K472Compiler
