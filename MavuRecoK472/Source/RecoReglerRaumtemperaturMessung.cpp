#include "RecoReglerRaumtemperaturMessung.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

TRecoReglerRaumtemperaturMessung::TRecoReglerRaumtemperaturMessung(
    TRecoDataManagament* userSoftware, TRecoDataManagament* regler, TIxarDatenbank* datenbank, const std::string& name,
    TRecoErrors* fehler, TRecoObjectManagement* objektManagement, TDatenStruktur* reglerSatz)
    : TRecoRahmen(userSoftware, regler, datenbank, name, fehler, objektManagement), FRegler(reglerSatz) {
  LOG_FKT("TRecoReglerRaumtemperaturMessung::TRecoReglerRaumtemperaturMessung");
}

TRecoReglerRaumtemperaturMessung::~TRecoReglerRaumtemperaturMessung() {
  LOG_FKT("TRecoReglerRaumtemperaturMessung::~TRecoReglerRaumtemperaturMessung");
}

bool TRecoReglerRaumtemperaturMessung::InitialisiereDatensaetze(TDatenStruktur* ds) {
  ds->Param3 = 0, ds->Param4 = 4, ds->Param5 = 0, ds->Param6 = 0, ds->Param7 = 0, ds->Param8 = 3, ds->Param9 = 15;
  return true;
}

bool TRecoReglerRaumtemperaturMessung::RecoParameter() {
  LOG_FKT("TRecoReglerRaumtemperaturMessung::RecoParameter");
  if (FRegler == nullptr) return false;
  TDatenStruktur* ds = Datensatz(ncK472ReglerRaumtemperaturMessung, FName, FRegler->Handle);
  if (ds == nullptr) return false;
  ds->Param1 = 3;
  InitialisiereDatensaetze(ds);
  const bool zweiKreise = FRegler->Param15 == 1;
  int c = 0;
  if (!zweiKreise) {
    if (!Bits(19, 4, 2, c)) return false;
    ds->Param3 = Dekodieren(c, {{0, 0}, {1, 1}, {2, 2}}, 0, "Temperaturerfassung", "Interner Fühler");
  } else {
    ds->Param3 = 0;
  }
  if (ds->Param3 == 2) {
    if (!Bits(19, 0, 4, c)) return false;
    ds->Param4 = Dekodieren(c, {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}}, 4,
                            "Messwertbildung intern zu extern", "50% zu 50%");
  }
  if ((ds->Param3 == 0 || ds->Param3 == 2 || zweiKreise) && !Vorzeichen(20, ds->Param5)) return false;
  if (ds->Param3 == 1 || ds->Param3 == 2 || zweiKreise) {
    if (!Vorzeichen(21, ds->Param6) || !Byte(22, ds->Param7)) return false;
    if (!RecoObjekt(ds->Handle, 3010, 1, 29, -100)) return false;
  }
  return Byte(24, ds->Param8) && Byte(23, ds->Param9);
}

}  // namespace MavuRecoK472
