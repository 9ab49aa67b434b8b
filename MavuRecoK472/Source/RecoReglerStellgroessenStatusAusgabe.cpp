/*
 * Rebuilds the controller's control-value and status output record below the controller record.
 * RecoParameter writes defaults through InitialisiereDatensaetze and then reads send thresholds
 * and cycle times. Next come the output polarities chosen by operating mode, by whether heating
 * and cooling share one control value, and by loop count. Last it reads the heating and cooling
 * messages and the controller status, each with its objects. The status switch is the final step
 * and returns the overall result from each case.
 */
#include "RecoReglerStellgroessenStatusAusgabe.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoReglerStellgroessenStatusAusgabe::TRecoReglerStellgroessenStatusAusgabe(
    TRecoDataManagament* userSoftware, TRecoDataManagament* regler, TIxarDatenbank* datenbank, const std::string& name,
    TRecoErrors* fehler, TRecoObjectManagement* objektManagement, TDatenStruktur* reglerSatz)
    : TRecoRahmen(userSoftware, regler, datenbank, name, fehler, objektManagement), FRegler(reglerSatz) {
  LOG_FKT("TRecoReglerStellgroessenStatusAusgabe::TRecoReglerStellgroessenStatusAusgabe");
}

TRecoReglerStellgroessenStatusAusgabe::~TRecoReglerStellgroessenStatusAusgabe() {
  LOG_FKT("TRecoReglerStellgroessenStatusAusgabe::~TRecoReglerStellgroessenStatusAusgabe");
}

// Static and always returns true. Every polarity starts at 1, the value the polarity lambda writes
// for a clear bit, so outputs not read for the mode stay normal.
bool TRecoReglerStellgroessenStatusAusgabe::InitialisiereDatensaetze(TDatenStruktur* ds) {
  ds->*ReglerStellgroessenStatusAusgabe::AutoSendenAenderungUm = 3;
  ds->*ReglerStellgroessenStatusAusgabe::ZykluszeitSchaltendeStellgroesse = 15;
  ds->*ReglerStellgroessenStatusAusgabe::ZykluszeitAutoSenden = 10;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeHeizen = 1;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeKuehlen = 1;
  ds->*ReglerStellgroessenStatusAusgabe::StatusRegler = 0;
  ds->*ReglerStellgroessenStatusAusgabe::EinzelStatus = 0;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeHeizenRk2 = 1;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeKuehlenRk2 = 1;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeHeizen = 1;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeHeizen = 1;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeKuehlen = 1;
  ds->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeKuehlen = 1;
  ds->*ReglerStellgroessenStatusAusgabe::VerstecktesFlag = true;
  ds->*ReglerStellgroessenStatusAusgabe::MeldungHeizen = false;
  ds->*ReglerStellgroessenStatusAusgabe::MeldungKuehlen = false;
  return true;
}

bool TRecoReglerStellgroessenStatusAusgabe::RecoParameter() {
  LOG_FKT("TRecoReglerStellgroessenStatusAusgabe::RecoParameter");
  if (FRegler == nullptr) return false;
  TDatenStruktur* ds = Datensatz(ncK472ReglerStellgroessenStatusAusgabe, FName, FRegler->Handle);
  if (ds == nullptr) return false;
  ds->*Funktionsobjekt::PositionsId = 4;
  InitialisiereDatensaetze(ds);
  const int h = ds->Handle;
  int v = 0;
  // Byte 17 above 100 is replaced by 3; 0 is a valid value.
  if (!Byte(17, v)) return false;
  ds->*ReglerStellgroessenStatusAusgabe::AutoSendenAenderungUm =
      Pruefen(v, v <= 100, 3, "Automatisches Senden bei Änderung um  (0..100) * 1%; 0 = inaktiv", "3");
  // Cycle times are taken raw, with no range check.
  if (!Byte(15, ds->*ReglerStellgroessenStatusAusgabe::ZykluszeitSchaltendeStellgroesse) ||
      !Byte(16, ds->*ReglerStellgroessenStatusAusgabe::ZykluszeitAutoSenden))
    return false;

  // Output polarities: bit 0 is normal (1), bit 1 inverted (0).
  const int m = FRegler->*ReglerFunktion::ReglerBetriebsart;
  // Common heating/cooling control value: in modes 2 and 5 it decides whether one bit feeds both
  // outputs or each output has its own.
  const bool c = FRegler->*ReglerFunktion::StellgrHeizenKuehlenGemObjekt;
  const bool zwei = FRegler->*ReglerFunktion::Regelkreise == 1;
  // Reads one bit and writes 1 for a clear bit and 0 for a set bit into every field listed, so one
  // read can set both outputs. It returns false only when the bit cannot be read.
  auto polaritaet = [&](std::uint32_t byte, int bit, std::initializer_list<std::int32_t*> felder) {
    int b = 0;
    if (!Bits(byte, bit, 1, b)) return false;
    for (std::int32_t* f : felder) *f = b == 0 ? 1 : 0;
    return true;
  };
  // Heating polarity in byte 18 bit 1 and cooling in bit 0 are read alone for modes 0 and 1, and
  // in mode 2 only with separate control values.
  if ((m == 0 || (m == 2 && !c)) && !polaritaet(18, 1, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeHeizen)}))
    return false;
  if (zwei && m == 0 && !polaritaet(59, 5, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeHeizenRk2)})) return false;
  if ((m == 1 || (m == 2 && !c)) && !polaritaet(18, 0, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeKuehlen)}))
    return false;
  if (zwei && m == 1 && !polaritaet(59, 4, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeKuehlenRk2)})) return false;
  // Heating and cooling on one common control value: its output is that of
  // both, as the common output row of the grid writes it.
  if (m == 2 && c &&
      !polaritaet(18, 1,
                  {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeHeizen),
                   &(ds->*ReglerStellgroessenStatusAusgabe::AusgabeKuehlen)})) {
    return false;
  }
  // Two-stage modes take the base stage from byte 18 and the additional stage from byte 43 (bit 5
  // heating, bit 4 cooling).
  if ((m == 3 || (m == 5 && !c)) &&
      (!polaritaet(18, 1, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeHeizen)}) ||
       !polaritaet(43, 5, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeHeizen)}))) {
    return false;
  }
  if ((m == 4 || (m == 5 && !c)) &&
      (!polaritaet(18, 0, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeKuehlen)}) ||
       !polaritaet(43, 4, {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeKuehlen)}))) {
    return false;
  }
  if (m == 5 && c &&
      (!polaritaet(18, 1,
                   {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeHeizen),
                    &(ds->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeKuehlen)}) ||
       !polaritaet(43, 5,
                   {&(ds->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeHeizen),
                    &(ds->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeKuehlen)}))) {
    return false;
  }

  // The same heating and cooling mode sets as the set-point reconstruction. A message object is
  // entered only when its bit is set.
  if (m == 0 || m == 2 || m == 3 || m == 5) {
    if (!Bits(6, 5, 1, v)) return false;
    ds->*ReglerStellgroessenStatusAusgabe::MeldungHeizen = v == 1;
    if (ds->*ReglerStellgroessenStatusAusgabe::MeldungHeizen && !RecoObjekt(h, 3110, 1, 42, -300)) return false;
  }
  if (m == 1 || m == 2 || m == 4 || m == 5) {
    if (!Bits(6, 4, 1, v)) return false;
    ds->*ReglerStellgroessenStatusAusgabe::MeldungKuehlen = v == 1;
    if (ds->*ReglerStellgroessenStatusAusgabe::MeldungKuehlen && !RecoObjekt(h, 3120, 1, 43, -200)) return false;
  }

  // The high nibble of byte 5 selects the status kind: 0 no status, 1 the status object, 2 single
  // status with a second object variant.
  if (!Bits(5, 4, 4, v)) return false;
  switch (v) {
    case 0: ds->*ReglerStellgroessenStatusAusgabe::StatusRegler = 0; return true;
    case 1: ds->*ReglerStellgroessenStatusAusgabe::StatusRegler = 1; return RecoObjekt(h, 3100, 1, 41, -100);
    case 2:
      ds->*ReglerStellgroessenStatusAusgabe::StatusRegler = 2;
      // The low nibble picks the single status; values above 7 become 0, reported as
      // "Komfortbetrieb aktiv".
      if (!Bits(5, 0, 4, v)) return false;
      ds->*ReglerStellgroessenStatusAusgabe::EinzelStatus =
          Pruefen(v, v <= 7, 0, "Einzel Status", "Komfortbetrieb aktiv");
      return RecoObjekt(h, 3100, 2, 41, -100);
    // Nibble values 3 to 15 end as no status, with an entry but no object, and still count as
    // success.
    default:
      ds->*ReglerStellgroessenStatusAusgabe::StatusRegler = 0;
      Melden("Status Regler", "Kein Status");
      return true;
  }
}

}  // namespace MavuRecoK472
