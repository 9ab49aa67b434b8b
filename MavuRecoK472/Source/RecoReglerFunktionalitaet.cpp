#include "RecoReglerFunktionalitaet.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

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
  ds->Param1 = 2;
  int c = 0;
  if (!Bits(28, 0, 4, c)) return false;
  ds->Param3 =
      Dekodieren(c, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {15, 0}}, 1, "Betriebsmodus nach Reset", "Komfortbetrieb");
  if (!Bits(28, 4, 2, c)) return false;
  ds->Param4 = Dekodieren(c, {{0, 0}, {1, 1}, {2, 2}}, 0, "Anwesenheitserfassung", "Keine");
  if (ds->Param4 == 1 && !Byte(29, ds->Param5)) return false;
  if (ds->Param4 == 1 || ds->Param4 == 2) return RecoObjekt(ds->Handle, 3070, 1, 38, -100);
  return true;
}

}  // namespace MavuRecoK472
