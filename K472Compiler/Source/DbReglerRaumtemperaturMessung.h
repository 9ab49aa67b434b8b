#pragma once
// Reader of the room temperature measurement record (type 6925 below the controller).
#include "DbBasis.h"

namespace K472Compiler {

class TDbReglerRaumtemperaturMessung : public T_DB_EnumReglerRaumtemperaturMessung {
 public:
  TDbReglerRaumtemperaturMessung() = default;
  // False when the controller `hRegler` has no such record (members unchanged).
  bool Einlesen(TDbQuelle* src, std::int32_t hRegler);

  std::uint8_t eTemperaturErfassung = 0;
  std::uint8_t eMesswertbildungInternExtern = 0;
  std::int32_t nAbgleichInternerFuehler = 0;
  std::int32_t nAbgleichExternerFuehler = 0;
  std::int32_t nAbfragezeitExternerFuehler = 0;
  std::int32_t nSendenBeiRaumtemperaturAenderungUm = 0;
  std::int32_t nZyklischesSendenRaumtemperatur = 0;
};

}  // namespace K472Compiler
