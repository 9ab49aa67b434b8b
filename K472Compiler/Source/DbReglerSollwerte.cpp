#include "DbReglerSollwerte.h"

#include <LogFkt.h>

namespace K472Compiler {

namespace {
constexpr TDbOrt kOrt{"TDbReglerSollwerte::Einlesen()", "K472Compiler/Source/DbReglerSollwerte"};

float Zehntel(std::int32_t wert) { return static_cast<float>(wert * 0.1); }
}  // namespace

bool TDbReglerSollwerte::Einlesen(TDbQuelle* src, std::int32_t hRegler) {
  LOG_FKT("TDbReglerSollwerte::Einlesen");
  TDatenStruktur haupt;
  if (src == nullptr || !DbKindFinden(*src, hRegler, ncK472ReglerSollwerte, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  DbKette(*src, haupt, kette, kOrt, "Suchfehler: _pSrc->Find<int>('Handle', Ds.Next, Ds)", __LINE__);

  DbKettenIndex(kette, 0, kOrt, __LINE__);
  const TDatenStruktur& ds = kette[0];
  eAenderungNachtTemp = DbByte(ds.Param4);
  eAenderungStandbyTemp = DbByte(ds.Param5);
  eTotzonenPosition = DbByte(ds.Param8);
  eTotzonenverschiebung = DbByte(ds.Param19);
  fBasisSollwertDauerhaft = DbByte(ds.Bool3);
  fSollwertverschiebungDauerhaft = DbByte(ds.Bool4);
  eAenderungSollwertBasisTemp = DbByte(ds.Param18);
  dBasisTemperatur = Zehntel(ds.Param3);
  nSolltempFrostschutz = ds.Param6;
  nSolltempHitzeschutz = ds.Param7;
  nTotzoneHeizenKuehlen = ds.Param9;
  nSendenSolltempAenderungUm = ds.Param10;
  nZyklischesSendenSolltemp = ds.Param11;
  nVerstellungBasisSolltempOben = ds.Param12;
  nVerstellungBasisSolltempUnten = ds.Param13;
  nAbsenkenSolltempStandbyHeizen = ds.Param14;
  nAbsenkenSolltempNachtHeizen = ds.Param15;
  nAnhebenSolltempStandbyKuehlen = ds.Param16;
  nAnhebenSolltempNachtKuehlen = ds.Param17;

  DbKettenIndex(kette, 1, kOrt, __LINE__);
  const TDatenStruktur& s1 = kette[1];
  eAenderungSollwertBasisTempRk2 = DbByte(s1.Param1);
  dBasisTemperaturRk2 = Zehntel(s1.Param2);
  nStufenabstandGrundZusatzStufe = s1.Param3;
  nAbsenkenSolltempStandbyHeizenRk2 = s1.Param4;
  nAbsenkenSolltempNachtHeizenRk2 = s1.Param5;
  nAnhebenSolltempStandbyKuehlenRk2 = s1.Param6;
  nAnhebenSolltempNachtKuehlenRk2 = s1.Param7;
  eEigeneSollwerteRk2 = DbByte(s1.Bool1);
  eWertigkeitStufeSollwertverschiebung = DbByte(s1.Param9);
  return true;
}

}  // namespace K472Compiler
