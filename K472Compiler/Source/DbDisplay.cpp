/*
 * Reads the first display record: the content and on state as low bytes, the change time converted
 * from tenths to half seconds.
 */
#include "DbDisplay.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

bool TDbDisplay::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbDisplay::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !src->Find<int>("Typ", ncK472Display, ds)) return false;
  using namespace K472Felder;
  eAnzeige = DbByte(ds.*Display::Anzeige);
  // Integer division truncates: 25 tenths give 5 half seconds, 7 tenths give 1.
  nWechselzeit = ds.*Display::Wechselzeit * 2 / 10;
  eDisplay = DbByte(ds.*Display::DisplayFunktion);
  return true;
}

}  // namespace K472Compiler
