#pragma once
// Reader of the controller's set points (type 6923 below the controller, with
// one secondary record for the second control loop).
#include "DbBasis.h"

namespace K472Compiler {

class TDbReglerSollwerte : public T_DB_EnumDataBasis, public T_DB_EnumReglerSollwerte {
 public:
  TDbReglerSollwerte() = default;
  // False when the controller `hRegler` has no set-point record; a broken
  // chain or a missing secondary record is a failed check.
  bool Einlesen(TDbQuelle* src, std::int32_t hRegler);

  std::uint8_t eAenderungNachtTemp = 0;
  std::uint8_t eAenderungStandbyTemp = 0;
  std::uint8_t eTotzonenPosition = 0;
  std::uint8_t eTotzonenverschiebung = 0;
  std::uint8_t fBasisSollwertDauerhaft = 0;
  std::uint8_t fSollwertverschiebungDauerhaft = 0;
  std::uint8_t eAenderungSollwertBasisTemp = 0;
  float dBasisTemperatur = 0.0f;  // degrees Celsius
  std::int32_t nSolltempFrostschutz = 0;
  std::int32_t nSolltempHitzeschutz = 0;
  std::int32_t nTotzoneHeizenKuehlen = 0;
  std::int32_t nSendenSolltempAenderungUm = 0;
  std::int32_t nZyklischesSendenSolltemp = 0;
  std::int32_t nVerstellungBasisSolltempOben = 0;
  std::int32_t nVerstellungBasisSolltempUnten = 0;
  std::int32_t nAbsenkenSolltempStandbyHeizen = 0;
  std::int32_t nAbsenkenSolltempNachtHeizen = 0;
  std::int32_t nAnhebenSolltempStandbyKuehlen = 0;
  std::int32_t nAnhebenSolltempNachtKuehlen = 0;
  // Second control loop (secondary record).
  std::uint8_t eAenderungSollwertBasisTempRk2 = 0;
  float dBasisTemperaturRk2 = 0.0f;
  std::int32_t nStufenabstandGrundZusatzStufe = 0;
  std::int32_t nAbsenkenSolltempStandbyHeizenRk2 = 0;
  std::int32_t nAbsenkenSolltempNachtHeizenRk2 = 0;
  std::int32_t nAnhebenSolltempStandbyKuehlenRk2 = 0;
  std::int32_t nAnhebenSolltempNachtKuehlenRk2 = 0;
  std::uint8_t eEigeneSollwerteRk2 = 0;
  std::uint8_t eWertigkeitStufeSollwertverschiebung = 0;
};

}  // namespace K472Compiler
