#include "DbDisplay.h"

#include <LogFkt.h>

namespace K472Compiler {

bool TDbDisplay::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbDisplay::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !src->Find<int>("Typ", ncK472Display, ds)) return false;
  eAnzeige = DbByte(ds.Param3);
  nWechselzeit = ds.Param4 * 2 / 10;
  eDisplay = DbByte(ds.Bool3);
  return true;
}

}  // namespace K472Compiler
