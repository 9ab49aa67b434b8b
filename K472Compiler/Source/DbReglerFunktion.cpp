#include "DbReglerFunktion.h"

#include <LogFkt.h>

namespace K472Compiler {

namespace {
constexpr TDbOrt kOrt{"TDbReglerFunktion::Einlesen()", "K472Compiler/Source/DbReglerFunktion"};
}  // namespace

bool TDbReglerFunktion::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbReglerFunktion::Einlesen");
  TDatenStruktur haupt;
  if (src == nullptr || !src->Find<int>("Typ", ncK472ReglerFunktion, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  DbKette(*src, haupt, kette, kOrt, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)", __LINE__);

  DbKettenIndex(kette, 0, kOrt, __LINE__);
  const TDatenStruktur& ds = kette[0];
  eBetriebsmodusUmschaltung = DbByte(ds.Param3);
  eReglerBetriebsart = DbByte(ds.Param4);
  eReglerBedienungSperrbar = DbByte(ds.Param5);
  eReglerAbschalten = DbByte(ds.Param6);
  eReglerParam7 = DbByte(ds.Param7);
  eHeizenKuehlenUmschaltung = DbByte(ds.Param8);
  eBetriebsartHeizenKuehlenReset = DbByte(ds.Param9);
  eAutoSendUmschaltung = DbByte(ds.Param10);
  eFrostschutzAutomatik = DbByte(ds.Param11);
  nVerzoegerungFensterstatus = ds.Param12;
  nFrostschutzdauerAutomatikBetrieb = ds.Param13;
  nZyklischesSendenUmschaltung = ds.Param14;
  eRegelkreise = DbByte(ds.Param15);
  eArtHeizregelung = DbByte(ds.Param16);
  eArtHeizung = DbByte(ds.Param17);
  eArtKuehlregelung = DbByte(ds.Param18);
  eArtKuehlung = DbByte(ds.Param19);
  eVentilschutz = DbByte(ds.Bool3);
  fStellgrHeizenKuehlenGemObjekt = DbByte(ds.Bool4);
  eSperrobjektZusatzstufe = DbByte(ds.Bool5);

  DbKettenIndex(kette, 1, kOrt, __LINE__);
  const TDatenStruktur& s1 = kette[1];
  nProportionalbereichHeizen = s1.Param2;
  nNachstellzeitHeizen = s1.Param3;
  nObereHysteresegrenze2PunktReglerHeizen = s1.Param4;
  nProportionalbereichKuehlen = s1.Param5;
  nNachstellzeitKuehlen = s1.Param6;
  nObereHysteresegrenze2PunktReglerKuehlen = s1.Param7;
  nUntereHysteresegrenze2PunktReglerHeizen = s1.Param8;
  nUntereHysteresegrenze2PunktReglerKuehlen = s1.Param9;
  eArtHeizregelungZusatzstufe = DbByte(s1.Param10);
  eArtKuehlregelungZusatzstufe = DbByte(s1.Param11);
  eArtZusatzheizung = DbByte(s1.Param12);
  eArtZusatzkuehlung = DbByte(s1.Param13);

  DbKettenIndex(kette, 2, kOrt, __LINE__);
  const TDatenStruktur& s2 = kette[2];
  nProportionalbereichZusatzHeizen = s2.Param2;
  nNachstellzeitZusatzHeizen = s2.Param3;
  nObereHysteresegrenze2PunktReglerZusatzHeizen = s2.Param4;
  nUntereHysteresegrenze2PunktReglerZusatzHeizen = s2.Param5;
  nProportionalbereichZusatzKuehlen = s2.Param6;
  nNachstellzeitZusatzKuehlen = s2.Param7;
  nObereHysteresegrenze2PunktReglerZusatzKuehlen = s2.Param8;
  nUntereHysteresegrenze2PunktReglerZusatzKuehlen = s2.Param9;

  DbKettenIndex(kette, 3, kOrt, __LINE__);
  const TDatenStruktur& s3 = kette[3];
  eArtHeizregelungRk2 = DbByte(s3.Param2);
  eArtKuehlregelungRk2 = DbByte(s3.Param3);
  eArtHeizungRk2 = DbByte(s3.Param4);
  eArtKuehlungRk2 = DbByte(s3.Param5);
  nProportionalbereichHeizenRk2 = s3.Param6;
  nNachstellzeitHeizenRk2 = s3.Param7;
  nObereHysteresegrenze2PunktReglerHeizenRk2 = s3.Param8;
  nUntereHysteresegrenze2PunktReglerHeizenRk2 = s3.Param9;
  nProportionalbereichKuehlenRk2 = s3.Param10;
  nNachstellzeitKuehlenRk2 = s3.Param11;
  nObereHysteresegrenze2PunktReglerKuehlenRk2 = s3.Param12;
  nUntereHysteresegrenze2PunktReglerKuehlenRk2 = s3.Param13;

  TDbReglerSollwerte::Einlesen(src, haupt.Handle);
  TDbReglerFunktionalitaet::Einlesen(src, haupt.Handle);
  TDbReglerRaumtemperaturMessung::Einlesen(src, haupt.Handle);
  TDbReglerStellgroessenStatusAusgabe::Einlesen(src, haupt.Handle);
  return true;
}

}  // namespace K472Compiler
