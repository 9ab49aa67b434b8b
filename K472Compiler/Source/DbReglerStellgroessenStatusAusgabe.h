#pragma once
// Reader of the control-value and status output record (type 6926 below the controller).
#include "DbBasis.h"

namespace K472Compiler {

class TDbReglerStellgroessenStatusAusgabe : public T_DB_EnumReglerStellgroessenStatusAusgabe {
 public:
  TDbReglerStellgroessenStatusAusgabe() = default;
  // False when the controller `hRegler` has no such record (members unchanged).
  bool Einlesen(TDbQuelle* src, std::int32_t hRegler);

  std::int32_t nAutoSendenAenderungUm = 0;
  std::int32_t nZykluszeitSchaltendeStellgroesse = 0;
  std::int32_t nZykluszeitAutoSenden = 0;
  std::uint8_t ePolaritaetStellgroesseHeizen = 0;
  std::uint8_t ePolaritaetStellgroesseKuehlen = 0;
  std::uint8_t eStatusRegler = 0;
  std::uint8_t eEinzelStatus = 0;
  std::uint8_t ePolaritaetStellgroesseHeizenRk2 = 0;
  std::uint8_t ePolaritaetStellgroesseKuehlenRk2 = 0;
  std::uint8_t ePolaritaetGrundstufeHeizen = 0;
  std::uint8_t ePolaritaetZusatzstufeHeizen = 0;
  std::uint8_t ePolaritaetGrundstufeKuehlen = 0;
  std::uint8_t ePolaritaetZusatzstufeKuehlen = 0;
  std::uint8_t fBool3 = 0;  // carried only; no setting of the owner
  std::uint8_t eMeldungHeizen = 0;
  std::uint8_t eMeldungKuehlen = 0;
};

}  // namespace K472Compiler
