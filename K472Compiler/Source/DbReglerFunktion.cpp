/*
 * Reads the room temperature controller's settings from the project records into TDbReglerFunktion
 * and then fills its four base readers. Einlesen finds the first record of the controller type,
 * collects its chain of linked records into a vector, and copies fields from chain positions 0 to
 * 3 in that order, calling DbKettenIndex for each position just before indexing it. Enumerations
 * pass through DbByte into one-byte members, while numeric settings are copied as 32-bit values.
 * Only after all four chain positions are taken does it pass the controller's Handle to the
 * set-point, functionality, temperature-measurement and output readers, which look up their own
 * records below that Handle.
 */
#include "DbReglerFunktion.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

namespace {
// Function name and file handed, together with __LINE__, to every chain helper call in Einlesen.
constexpr TDbOrt kOrt{"TDbReglerFunktion::Einlesen()", "K472Compiler/Source/DbReglerFunktion"};
}  // namespace

bool TDbReglerFunktion::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbReglerFunktion::Einlesen");
  TDatenStruktur haupt;
  // Find takes the first record whose Typ equals the controller type; a null source or no match
  // returns false before any member is written, so the members keep their zero defaults.
  if (src == nullptr || !src->Find<int>("Typ", ncK472ReglerFunktion, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  // The return value of DbKette is not used here; each chain position read below is instead
  // preceded by its own DbKettenIndex call.
  DbKette(*src, haupt, kette, kOrt, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)", __LINE__);

  DbKettenIndex(kette, 0, kOrt, __LINE__);
  const TDatenStruktur& ds = kette[0];
  eBetriebsmodusUmschaltung = DbByte(ds.*ReglerFunktion::BetriebsmodusUmschaltung);
  eReglerBetriebsart = DbByte(ds.*ReglerFunktion::ReglerBetriebsart);
  eReglerBedienungSperrbar = DbByte(ds.*ReglerFunktion::ReglerBedienungSperrbar);
  eReglerAbschalten = DbByte(ds.*ReglerFunktion::ReglerAbschalten);
  // The layout field named Unbelegt lands in eReglerParam7 and is copied as is.
  eReglerParam7 = DbByte(ds.*ReglerFunktion::Unbelegt);
  eHeizenKuehlenUmschaltung = DbByte(ds.*ReglerFunktion::HeizenKuehlenUmschaltung);
  eBetriebsartHeizenKuehlenReset = DbByte(ds.*ReglerFunktion::BetriebsartHeizenKuehlenReset);
  eAutoSendUmschaltung = DbByte(ds.*ReglerFunktion::AutoSendUmschaltung);
  eFrostschutzAutomatik = DbByte(ds.*ReglerFunktion::FrostschutzAutomatik);
  // These three are taken as full 32-bit values without DbByte, unlike the enumeration settings
  // around them.
  nVerzoegerungFensterstatus = ds.*ReglerFunktion::VerzoegerungFensterstatus;
  nFrostschutzdauerAutomatikBetrieb = ds.*ReglerFunktion::FrostschutzdauerAutomatikBetrieb;
  nZyklischesSendenUmschaltung = ds.*ReglerFunktion::ZyklischesSendenUmschaltung;
  eRegelkreise = DbByte(ds.*ReglerFunktion::Regelkreise);
  eArtHeizregelung = DbByte(ds.*ReglerFunktion::ArtHeizregelung);
  eArtHeizung = DbByte(ds.*ReglerFunktion::ArtHeizung);
  eArtKuehlregelung = DbByte(ds.*ReglerFunktion::ArtKuehlregelung);
  eArtKuehlung = DbByte(ds.*ReglerFunktion::ArtKuehlung);
  eVentilschutz = DbByte(ds.*ReglerFunktion::Ventilschutz);
  fStellgrHeizenKuehlenGemObjekt = DbByte(ds.*ReglerFunktion::StellgrHeizenKuehlenGemObjekt);
  eSperrobjektZusatzstufe = DbByte(ds.*ReglerFunktion::SperrobjektZusatzstufe);

  // Position 1 carries the proportional bands, reset times and two-point hysteresis limits of the
  // base stage, plus the kinds of additional stage.
  DbKettenIndex(kette, 1, kOrt, __LINE__);
  const TDatenStruktur& s1 = kette[1];
  nProportionalbereichHeizen = s1.*ReglerFunktionNeben1::ProportionalbereichHeizen;
  nNachstellzeitHeizen = s1.*ReglerFunktionNeben1::NachstellzeitHeizen;
  nObereHysteresegrenze2PunktReglerHeizen = s1.*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerHeizen;
  nProportionalbereichKuehlen = s1.*ReglerFunktionNeben1::ProportionalbereichKuehlen;
  nNachstellzeitKuehlen = s1.*ReglerFunktionNeben1::NachstellzeitKuehlen;
  nObereHysteresegrenze2PunktReglerKuehlen = s1.*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerKuehlen;
  nUntereHysteresegrenze2PunktReglerHeizen = s1.*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerHeizen;
  nUntereHysteresegrenze2PunktReglerKuehlen = s1.*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerKuehlen;
  eArtHeizregelungZusatzstufe = DbByte(s1.*ReglerFunktionNeben1::ArtZusatzstufeHeizen);
  eArtKuehlregelungZusatzstufe = DbByte(s1.*ReglerFunktionNeben1::ArtZusatzstufeKuehlen);
  eArtZusatzheizung = DbByte(s1.*ReglerFunktionNeben1::ArtZusatzheizung);
  eArtZusatzkuehlung = DbByte(s1.*ReglerFunktionNeben1::ArtZusatzkuehlung);

  // Position 2 carries the same kinds of parameters as position 1, for the additional heating and
  // cooling stage.
  DbKettenIndex(kette, 2, kOrt, __LINE__);
  const TDatenStruktur& s2 = kette[2];
  nProportionalbereichZusatzHeizen = s2.*ReglerFunktionNeben2::ProportionalbereichZusatzHeizen;
  nNachstellzeitZusatzHeizen = s2.*ReglerFunktionNeben2::NachstellzeitZusatzHeizen;
  nObereHysteresegrenze2PunktReglerZusatzHeizen =
      s2.*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzHeizen;
  nUntereHysteresegrenze2PunktReglerZusatzHeizen =
      s2.*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzHeizen;
  nProportionalbereichZusatzKuehlen = s2.*ReglerFunktionNeben2::ProportionalbereichZusatzKuehlen;
  nNachstellzeitZusatzKuehlen = s2.*ReglerFunktionNeben2::NachstellzeitZusatzKuehlen;
  nObereHysteresegrenze2PunktReglerZusatzKuehlen =
      s2.*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzKuehlen;
  nUntereHysteresegrenze2PunktReglerZusatzKuehlen =
      s2.*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzKuehlen;

  // Position 3 carries the kinds of regulation and the parameters of the second control loop.
  DbKettenIndex(kette, 3, kOrt, __LINE__);
  const TDatenStruktur& s3 = kette[3];
  eArtHeizregelungRk2 = DbByte(s3.*ReglerFunktionNeben3::ArtHeizregelungRk2);
  eArtKuehlregelungRk2 = DbByte(s3.*ReglerFunktionNeben3::ArtKuehlregelungRk2);
  eArtHeizungRk2 = DbByte(s3.*ReglerFunktionNeben3::ArtHeizungRk2);
  eArtKuehlungRk2 = DbByte(s3.*ReglerFunktionNeben3::ArtKuehlungRk2);
  nProportionalbereichHeizenRk2 = s3.*ReglerFunktionNeben3::ProportionalbereichHeizenRk2;
  nNachstellzeitHeizenRk2 = s3.*ReglerFunktionNeben3::NachstellzeitHeizenRk2;
  nObereHysteresegrenze2PunktReglerHeizenRk2 = s3.*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerHeizenRk2;
  nUntereHysteresegrenze2PunktReglerHeizenRk2 = s3.*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerHeizenRk2;
  nProportionalbereichKuehlenRk2 = s3.*ReglerFunktionNeben3::ProportionalbereichKuehlenRk2;
  nNachstellzeitKuehlenRk2 = s3.*ReglerFunktionNeben3::NachstellzeitKuehlenRk2;
  nObereHysteresegrenze2PunktReglerKuehlenRk2 = s3.*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerKuehlenRk2;
  nUntereHysteresegrenze2PunktReglerKuehlenRk2 = s3.*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerKuehlenRk2;

  // Each base reader gets the controller's Handle, so it searches only the children of this
  // controller. Their boolean results are dropped, and this method returns true once the four
  // chain positions are read, even if a setting object is missing.
  TDbReglerSollwerte::Einlesen(src, haupt.Handle);
  TDbReglerFunktionalitaet::Einlesen(src, haupt.Handle);
  TDbReglerRaumtemperaturMessung::Einlesen(src, haupt.Handle);
  TDbReglerStellgroessenStatusAusgabe::Einlesen(src, haupt.Handle);
  return true;
}

}  // namespace K472Compiler
