/*
 * Reads the control-value and status output settings of one controller from a single child record
 * under the controller Handle. Einlesen copies three timing and threshold numbers as 32-bit
 * values. The remaining settings go in as bytes through DbByte: the output polarities of both
 * control loops and of the base and additional stages, the status choices, and the heating and
 * cooling messages.
 */
#include "DbReglerStellgroessenStatusAusgabe.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

bool TDbReglerStellgroessenStatusAusgabe::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerStellgroessenStatusAusgabe::Einlesen");
  TDatenStruktur ds;
  // False with a null source or no such child; then no member changes.
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerStellgroessenStatusAusgabe, ds)) return false;
  nAutoSendenAenderungUm = ds.*ReglerStellgroessenStatusAusgabe::AutoSendenAenderungUm;
  nZykluszeitSchaltendeStellgroesse = ds.*ReglerStellgroessenStatusAusgabe::ZykluszeitSchaltendeStellgroesse;
  nZykluszeitAutoSenden = ds.*ReglerStellgroessenStatusAusgabe::ZykluszeitAutoSenden;
  // Layout fields named Ausgabe fill members named Polaritaet, so a search by member name will not
  // find the layout field.
  ePolaritaetStellgroesseHeizen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeHeizen);
  ePolaritaetStellgroesseKuehlen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeKuehlen);
  eStatusRegler = DbByte(ds.*ReglerStellgroessenStatusAusgabe::StatusRegler);
  eEinzelStatus = DbByte(ds.*ReglerStellgroessenStatusAusgabe::EinzelStatus);
  ePolaritaetStellgroesseHeizenRk2 = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeHeizenRk2);
  ePolaritaetStellgroesseKuehlenRk2 = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeKuehlenRk2);
  ePolaritaetGrundstufeHeizen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeHeizen);
  ePolaritaetZusatzstufeHeizen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeHeizen);
  ePolaritaetGrundstufeKuehlen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeKuehlen);
  ePolaritaetZusatzstufeKuehlen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeKuehlen);
  // The layout field VerstecktesFlag is stored in fBool3.
  fBool3 = DbByte(ds.*ReglerStellgroessenStatusAusgabe::VerstecktesFlag);
  eMeldungHeizen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::MeldungHeizen);
  eMeldungKuehlen = DbByte(ds.*ReglerStellgroessenStatusAusgabe::MeldungKuehlen);
  return true;
}

}  // namespace K472Compiler
