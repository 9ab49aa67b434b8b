#include "DbReglerRaumtemperaturMessung.h"

#include <LogFkt.h>

namespace K472Compiler {

bool TDbReglerRaumtemperaturMessung::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerRaumtemperaturMessung::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerRaumtemperaturMessung, ds)) return false;
  eTemperaturErfassung = DbByte(ds.Param3);
  eMesswertbildungInternExtern = DbByte(ds.Param4);
  nAbgleichInternerFuehler = ds.Param5;
  nAbgleichExternerFuehler = ds.Param6;
  nAbfragezeitExternerFuehler = ds.Param7;
  nSendenBeiRaumtemperaturAenderungUm = ds.Param8;
  nZyklischesSendenRaumtemperatur = ds.Param9;
  return true;
}

}  // namespace K472Compiler
