/*
 * Builds the room-temperature measurement record below the controller record `FRegler` from
 * offsets 19 to 24 of the controller block. The record is first filled with defaults, and then
 * only the fields that the detection kind and the circuit count make relevant are overwritten. The
 * controller's `Regelkreise` field must already be stored before `RecoParameter` runs, since it
 * selects the branches.
 */
#include "RecoReglerRaumtemperaturMessung.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoReglerRaumtemperaturMessung::TRecoReglerRaumtemperaturMessung(
    TRecoDataManagament* userSoftware, TRecoDataManagament* regler, TIxarDatenbank* datenbank, const std::string& name,
    TRecoErrors* fehler, TRecoObjectManagement* objektManagement, TDatenStruktur* reglerSatz)
    : TRecoRahmen(userSoftware, regler, datenbank, name, fehler, objektManagement), FRegler(reglerSatz) {
  LOG_FKT("TRecoReglerRaumtemperaturMessung::TRecoReglerRaumtemperaturMessung");
}

TRecoReglerRaumtemperaturMessung::~TRecoReglerRaumtemperaturMessung() {
  LOG_FKT("TRecoReglerRaumtemperaturMessung::~TRecoReglerRaumtemperaturMessung");
}

// These defaults stay in every field that a skipped branch never reads. For example, the
// intern/extern ratio stays 4 unless detection is 2.
bool TRecoReglerRaumtemperaturMessung::InitialisiereDatensaetze(TDatenStruktur* ds) {
  ds->*ReglerRaumtemperaturMessung::TemperaturErfassung = 0;
  ds->*ReglerRaumtemperaturMessung::MesswertbildungInternExtern = 4;
  ds->*ReglerRaumtemperaturMessung::AbgleichInternerFuehler = 0;
  ds->*ReglerRaumtemperaturMessung::AbgleichExternerFuehler = 0;
  ds->*ReglerRaumtemperaturMessung::AbfragezeitExternerFuehler = 0;
  ds->*ReglerRaumtemperaturMessung::SendenBeiRaumtemperaturAenderungUm = 3;
  ds->*ReglerRaumtemperaturMessung::ZyklischesSendenRaumtemperatur = 15;
  return true;
}

bool TRecoReglerRaumtemperaturMessung::RecoParameter() {
  LOG_FKT("TRecoReglerRaumtemperaturMessung::RecoParameter");
  if (FRegler == nullptr) return false;
  TDatenStruktur* ds = Datensatz(ncK472ReglerRaumtemperaturMessung, FName, FRegler->Handle);
  if (ds == nullptr) return false;
  ds->*Funktionsobjekt::PositionsId = 3;
  InitialisiereDatensaetze(ds);
  // With two control circuits, detection is not read from offset 19. It is forced to 0, yet both
  // sensor offsets and the external object are still read below.
  const bool zweiKreise = FRegler->*ReglerFunktion::Regelkreise == 1;
  int c = 0;
  if (!zweiKreise) {
    if (!Bits(19, 4, 2, c)) return false;
    ds->*ReglerRaumtemperaturMessung::TemperaturErfassung =
        Dekodieren(c, {{0, 0}, {1, 1}, {2, 2}}, 0, "Temperaturerfassung", "Interner Fühler");
  } else {
    ds->*ReglerRaumtemperaturMessung::TemperaturErfassung = 0;
  }
  // The ratio nibble only matters when detection value 2 uses both sensors. Raw 1 to 9 is stored
  // one lower, so raw 5 stores 4, which equals the default.
  if (ds->*ReglerRaumtemperaturMessung::TemperaturErfassung == 2) {
    if (!Bits(19, 0, 4, c)) return false;
    ds->*ReglerRaumtemperaturMessung::MesswertbildungInternExtern =
        Dekodieren(c, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}}, 4,
                   "Messwertbildung intern zu extern", "50% zu 50%");
  }
  // The internal offset is a signed byte, read for detection 0 or 2 and for two circuits.
  if ((ds->*ReglerRaumtemperaturMessung::TemperaturErfassung == 0 ||
       ds->*ReglerRaumtemperaturMessung::TemperaturErfassung == 2 || zweiKreise) &&
      !Vorzeichen(20, ds->*ReglerRaumtemperaturMessung::AbgleichInternerFuehler))
    return false;
  // The external offset, the poll time and object 3010 are read for detection 1 or 2, or for two
  // circuits.
  if (ds->*ReglerRaumtemperaturMessung::TemperaturErfassung == 1 ||
      ds->*ReglerRaumtemperaturMessung::TemperaturErfassung == 2 || zweiKreise) {
    if (!Vorzeichen(21, ds->*ReglerRaumtemperaturMessung::AbgleichExternerFuehler) ||
        !Byte(22, ds->*ReglerRaumtemperaturMessung::AbfragezeitExternerFuehler))
      return false;
    if (!RecoObjekt(ds->Handle, 3010, 1, 29, -100)) return false;
  }
  // Offset 24 is read before offset 23, and a failure at 24 skips 23 because of short-circuit
  // evaluation.
  return Byte(24, ds->*ReglerRaumtemperaturMessung::SendenBeiRaumtemperaturAenderungUm) &&
         Byte(23, ds->*ReglerRaumtemperaturMessung::ZyklischesSendenRaumtemperatur);
}

}  // namespace MavuRecoK472
