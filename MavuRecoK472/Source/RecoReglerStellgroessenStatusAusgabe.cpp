#include "RecoReglerStellgroessenStatusAusgabe.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

TRecoReglerStellgroessenStatusAusgabe::TRecoReglerStellgroessenStatusAusgabe(
    TRecoDataManagament* userSoftware, TRecoDataManagament* regler, TIxarDatenbank* datenbank, const std::string& name,
    TRecoErrors* fehler, TRecoObjectManagement* objektManagement, TDatenStruktur* reglerSatz)
    : TRecoRahmen(userSoftware, regler, datenbank, name, fehler, objektManagement), FRegler(reglerSatz) {
  LOG_FKT("TRecoReglerStellgroessenStatusAusgabe::TRecoReglerStellgroessenStatusAusgabe");
}

TRecoReglerStellgroessenStatusAusgabe::~TRecoReglerStellgroessenStatusAusgabe() {
  LOG_FKT("TRecoReglerStellgroessenStatusAusgabe::~TRecoReglerStellgroessenStatusAusgabe");
}

bool TRecoReglerStellgroessenStatusAusgabe::InitialisiereDatensaetze(TDatenStruktur* ds) {
  ds->Param3 = 3, ds->Param4 = 15, ds->Param5 = 10, ds->Param6 = 1, ds->Param7 = 1, ds->Param8 = 0, ds->Param9 = 0;
  ds->Param10 = ds->Param11 = ds->Param12 = ds->Param13 = ds->Param14 = ds->Param15 = 1;
  ds->Bool3 = true;
  ds->Bool4 = ds->Bool5 = false;
  return true;
}

bool TRecoReglerStellgroessenStatusAusgabe::RecoParameter() {
  LOG_FKT("TRecoReglerStellgroessenStatusAusgabe::RecoParameter");
  if (FRegler == nullptr) return false;
  TDatenStruktur* ds = Datensatz(ncK472ReglerStellgroessenStatusAusgabe, FName, FRegler->Handle);
  if (ds == nullptr) return false;
  ds->Param1 = 4;
  InitialisiereDatensaetze(ds);
  const int h = ds->Handle;
  int v = 0;
  if (!Byte(17, v)) return false;
  ds->Param3 = Pruefen(v, v <= 100, 3, "Automatisches Senden bei Änderung um  (0..100) * 1%; 0 = inaktiv", "3");
  if (!Byte(15, ds->Param4) || !Byte(16, ds->Param5)) return false;

  // Output polarities: bit 0 is normal (1), bit 1 inverted (0).
  const int m = FRegler->Param4;
  const bool c = FRegler->Bool4;
  const bool zwei = FRegler->Param15 == 1;
  auto polaritaet = [&](std::uint32_t byte, int bit, std::initializer_list<std::int32_t*> felder) {
    int b = 0;
    if (!Bits(byte, bit, 1, b)) return false;
    for (std::int32_t* f : felder) *f = b == 0 ? 1 : 0;
    return true;
  };
  if ((m == 0 || (m == 2 && !c)) && !polaritaet(18, 1, {&ds->Param6})) return false;
  if (zwei && m == 0 && !polaritaet(59, 5, {&ds->Param10})) return false;
  if ((m == 1 || (m == 2 && !c)) && !polaritaet(18, 0, {&ds->Param7})) return false;
  if (zwei && m == 1 && !polaritaet(59, 4, {&ds->Param11})) return false;
  if ((m == 3 || (m == 5 && !c)) && (!polaritaet(18, 1, {&ds->Param12}) || !polaritaet(43, 5, {&ds->Param13}))) {
    return false;
  }
  if ((m == 4 || (m == 5 && !c)) && (!polaritaet(18, 0, {&ds->Param14}) || !polaritaet(43, 4, {&ds->Param15}))) {
    return false;
  }
  if (m == 5 && c &&
      (!polaritaet(18, 1, {&ds->Param12, &ds->Param14}) || !polaritaet(43, 5, {&ds->Param13, &ds->Param15}))) {
    return false;
  }

  if (m == 0 || m == 2 || m == 3 || m == 5) {
    if (!Bits(6, 5, 1, v)) return false;
    ds->Bool4 = v == 1;
    if (ds->Bool4 && !RecoObjekt(h, 3110, 1, 42, -300)) return false;
  }
  if (m == 1 || m == 2 || m == 4 || m == 5) {
    if (!Bits(6, 4, 1, v)) return false;
    ds->Bool5 = v == 1;
    if (ds->Bool5 && !RecoObjekt(h, 3120, 1, 43, -200)) return false;
  }

  if (!Bits(5, 4, 4, v)) return false;
  switch (v) {
    case 0:
      ds->Param8 = 0;
      return true;
    case 1:
      ds->Param8 = 1;
      return RecoObjekt(h, 3100, 1, 41, -100);
    case 2:
      ds->Param8 = 2;
      if (!Bits(5, 0, 4, v)) return false;
      ds->Param9 = Pruefen(v, v <= 7, 0, "Einzel Status", "Komfortbetrieb aktiv");
      return RecoObjekt(h, 3100, 2, 41, -100);
    default:
      ds->Param8 = 0;
      Melden("Status Regler", "Kein Status");
      return true;
  }
}

}  // namespace MavuRecoK472
