/*
 * Builds the functionality record (operating mode after reset and presence detection) below the
 * parent controller record given by `FParent`, from offsets 28 and 29 of the controller block.
 * Presence detection must be decoded before the comfort-extension byte and the object, because
 * both depend on its stored value.
 */
#include "RecoReglerFunktionalitaet.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoReglerFunktionalitaet::TRecoReglerFunktionalitaet(TRecoDataManagament* userSoftware, TRecoDataManagament* regler,
                                                       TIxarDatenbank* datenbank, const std::string& name,
                                                       TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                                                       int reglerSatz)
    : TRecoRahmen(userSoftware, regler, datenbank, name, fehler, objektManagement), FParent(reglerSatz) {
  LOG_FKT("TRecoReglerFunktionalitaet::TRecoReglerFunktionalitaet");
}

TRecoReglerFunktionalitaet::~TRecoReglerFunktionalitaet() {
  LOG_FKT("TRecoReglerFunktionalitaet::~TRecoReglerFunktionalitaet");
}

bool TRecoReglerFunktionalitaet::RecoParameter() {
  LOG_FKT("TRecoReglerFunktionalitaet::RecoParameter");
  TDatenStruktur* ds = Datensatz(ncK472ReglerFunktionalitaet, FName, FParent);
  if (ds == nullptr) return false;
  ds->*Funktionsobjekt::PositionsId = 2;
  int c = 0;
  if (!Bits(28, 0, 4, c)) return false;
  // Raw codes 0 to 3 are stored one higher (raw 2 stores 3), and raw 15 stores 0.
  ds->*ReglerFunktionalitaet::BetriebsmodusNachReset =
      Dekodieren(c, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {15, 0}}, 1, "Betriebsmodus nach Reset", "Komfortbetrieb");
  if (!Bits(28, 4, 2, c)) return false;
  ds->*ReglerFunktionalitaet::AnwesenheitsErfassung =
      Dekodieren(c, {{0, 0}, {1, 1}, {2, 2}}, 0, "Anwesenheitserfassung", "Keine");
  // Only detection value 1 reads offset 29; with value 2 the comfort-extension duration is left
  // unset.
  if (ds->*ReglerFunktionalitaet::AnwesenheitsErfassung == 1 &&
      !Byte(29, ds->*ReglerFunktionalitaet::DauerKomfortVerlaengerung))
    return false;
  // Detection values 1 and 2 both enter object 3070, while value 0 finishes without any object.
  if (ds->*ReglerFunktionalitaet::AnwesenheitsErfassung == 1 || ds->*ReglerFunktionalitaet::AnwesenheitsErfassung == 2)
    return RecoObjekt(ds->Handle, 3070, 1, 38, -100);
  return true;
}

}  // namespace MavuRecoK472
