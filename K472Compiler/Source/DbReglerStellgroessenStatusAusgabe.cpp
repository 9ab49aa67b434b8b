#include "DbReglerStellgroessenStatusAusgabe.h"

#include <LogFkt.h>

namespace K472Compiler {

bool TDbReglerStellgroessenStatusAusgabe::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerStellgroessenStatusAusgabe::Einlesen");
  TDatenStruktur ds;
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerStellgroessenStatusAusgabe, ds)) return false;
  nAutoSendenAenderungUm = ds.Param3;
  nZykluszeitSchaltendeStellgroesse = ds.Param4;
  nZykluszeitAutoSenden = ds.Param5;
  ePolaritaetStellgroesseHeizen = DbByte(ds.Param6);
  ePolaritaetStellgroesseKuehlen = DbByte(ds.Param7);
  eStatusRegler = DbByte(ds.Param8);
  eEinzelStatus = DbByte(ds.Param9);
  ePolaritaetStellgroesseHeizenRk2 = DbByte(ds.Param10);
  ePolaritaetStellgroesseKuehlenRk2 = DbByte(ds.Param11);
  ePolaritaetGrundstufeHeizen = DbByte(ds.Param12);
  ePolaritaetZusatzstufeHeizen = DbByte(ds.Param13);
  ePolaritaetGrundstufeKuehlen = DbByte(ds.Param14);
  ePolaritaetZusatzstufeKuehlen = DbByte(ds.Param15);
  fBool3 = DbByte(ds.Bool3);
  eMeldungHeizen = DbByte(ds.Bool4);
  eMeldungKuehlen = DbByte(ds.Bool5);
  return true;
}

}  // namespace K472Compiler
