/*
 * Reads the room temperature measurement settings of one controller. Einlesen looks up the
 * measurement child under the given controller Handle and copies two enumerations through DbByte
 * and five numeric values unchanged.
 */
#include "DbReglerRaumtemperaturMessung.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

bool TDbReglerRaumtemperaturMessung::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerRaumtemperaturMessung::Einlesen");
  TDatenStruktur ds;
  // A null source or a controller without this child ends the call with false before the first
  // assignment.
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerRaumtemperaturMessung, ds)) return false;
  eTemperaturErfassung = DbByte(ds.*ReglerRaumtemperaturMessung::TemperaturErfassung);
  eMesswertbildungInternExtern = DbByte(ds.*ReglerRaumtemperaturMessung::MesswertbildungInternExtern);
  nAbgleichInternerFuehler = ds.*ReglerRaumtemperaturMessung::AbgleichInternerFuehler;
  nAbgleichExternerFuehler = ds.*ReglerRaumtemperaturMessung::AbgleichExternerFuehler;
  nAbfragezeitExternerFuehler = ds.*ReglerRaumtemperaturMessung::AbfragezeitExternerFuehler;
  nSendenBeiRaumtemperaturAenderungUm = ds.*ReglerRaumtemperaturMessung::SendenBeiRaumtemperaturAenderungUm;
  nZyklischesSendenRaumtemperatur = ds.*ReglerRaumtemperaturMessung::ZyklischesSendenRaumtemperatur;
  return true;
}

}  // namespace K472Compiler
