/*
 * Reads the set points of one controller from a chain of two records found below the controller
 * Handle. Einlesen finds the set-point child and collects its chain. It takes the first-loop
 * settings from position 0 and the second-loop settings from position 1. The record stores the two
 * base temperatures in tenths, and Zehntel converts them to degrees; every other number is copied
 * unconverted.
 */
#include "DbReglerSollwerte.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr TDbOrt kOrt{"TDbReglerSollwerte::Einlesen()", "K472Compiler/Source/DbReglerSollwerte"};

// Multiplies in double before narrowing to float, so a stored 215 becomes 21.5f; because wert is
// promoted to double, the product cannot overflow int.
float Zehntel(std::int32_t wert) { return static_cast<float>(wert * 0.1); }
}  // namespace

bool TDbReglerSollwerte::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerSollwerte::Einlesen");
  TDatenStruktur haupt;
  // The lookup is limited to children of hRegler; with no such child the method returns false and
  // no member is touched.
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerSollwerte, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  // The return value of DbKette is not used; positions 0 and 1 below are each preceded by a
  // DbKettenIndex call.
  DbKette(*src, haupt, kette, kOrt, "Suchfehler: _pSrc->Find<int>('Handle', Ds.Next, Ds)", __LINE__);

  DbKettenIndex(kette, 0, kOrt, __LINE__);
  const TDatenStruktur& ds = kette[0];
  eAenderungNachtTemp = DbByte(ds.*ReglerSollwerte::AenderungNachtTemp);
  eAenderungStandbyTemp = DbByte(ds.*ReglerSollwerte::AenderungStandbyTemp);
  eTotzonenPosition = DbByte(ds.*ReglerSollwerte::TotzonenPosition);
  eTotzonenverschiebung = DbByte(ds.*ReglerSollwerte::TotzonenVerschiebung);
  // The two flags for permanent changes are stored as bytes through DbByte, like the enumerations.
  fBasisSollwertDauerhaft = DbByte(ds.*ReglerSollwerte::AenderungSollwertBasisTempDauerhaft);
  fSollwertverschiebungDauerhaft = DbByte(ds.*ReglerSollwerte::BasisSollwertverschiebungDauerhaft);
  eAenderungSollwertBasisTemp = DbByte(ds.*ReglerSollwerte::AenderungSollwertBasisTemp);
  dBasisTemperatur = Zehntel(ds.*ReglerSollwerte::BasisTemperatur);
  nSolltempFrostschutz = ds.*ReglerSollwerte::SolltempFrostschutz;
  nSolltempHitzeschutz = ds.*ReglerSollwerte::SolltempHitzeschutz;
  nTotzoneHeizenKuehlen = ds.*ReglerSollwerte::TotzoneHeizenKuehlen;
  nSendenSolltempAenderungUm = ds.*ReglerSollwerte::SendenSolltempAenderungUm;
  nZyklischesSendenSolltemp = ds.*ReglerSollwerte::ZyklischesSendenSolltemp;
  nVerstellungBasisSolltempOben = ds.*ReglerSollwerte::VerstellungBasisSolltempOben;
  nVerstellungBasisSolltempUnten = ds.*ReglerSollwerte::VerstellungBasisSolltempUnten;
  nAbsenkenSolltempStandbyHeizen = ds.*ReglerSollwerte::AbsenkenSolltempStandbyHeizen;
  nAbsenkenSolltempNachtHeizen = ds.*ReglerSollwerte::AbsenkenSolltempNachtHeizen;
  nAnhebenSolltempStandbyKuehlen = ds.*ReglerSollwerte::AnhebenSolltempStandbyKuehlen;
  nAnhebenSolltempNachtKuehlen = ds.*ReglerSollwerte::AnhebenSolltempNachtKuehlen;

  // Position 1 holds the second control loop's values, including its own base temperature in
  // tenths, converted the same way as the first.
  DbKettenIndex(kette, 1, kOrt, __LINE__);
  const TDatenStruktur& s1 = kette[1];
  eAenderungSollwertBasisTempRk2 = DbByte(s1.*ReglerSollwerteRk2::AenderungSollwertBasisTempRk2);
  dBasisTemperaturRk2 = Zehntel(s1.*ReglerSollwerteRk2::BasisTemperaturRk2);
  nStufenabstandGrundZusatzStufe = s1.*ReglerSollwerteRk2::StufenabstandGrundZusatzStufe;
  nAbsenkenSolltempStandbyHeizenRk2 = s1.*ReglerSollwerteRk2::AbsenkenSolltempStandbyHeizenRk2;
  nAbsenkenSolltempNachtHeizenRk2 = s1.*ReglerSollwerteRk2::AbsenkenSolltempNachtHeizenRk2;
  nAnhebenSolltempStandbyKuehlenRk2 = s1.*ReglerSollwerteRk2::AnhebenSolltempStandbyKuehlenRk2;
  nAnhebenSolltempNachtKuehlenRk2 = s1.*ReglerSollwerteRk2::AnhebenSolltempNachtKuehlenRk2;
  eEigeneSollwerteRk2 = DbByte(s1.*ReglerSollwerteRk2::EigeneSollwerteRk2);
  eWertigkeitStufeSollwertverschiebung = DbByte(s1.*ReglerSollwerteRk2::WertigkeitStufeSollwertverschiebung);
  return true;
}

}  // namespace K472Compiler
