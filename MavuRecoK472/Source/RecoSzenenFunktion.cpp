/*
 * Rebuilds the light-scene function only when the 2-bit field at bit 4 of address 0x337 is
 * non-zero. It makes the function record and chains eight output records behind it through their
 * Next handles, entering one object per output. It then has each of the eight scenes rebuilt by a
 * TRecoSzene under the function record. Any failed read or record creation ends the walk with
 * false and leaves the records made so far in place.
 */
#include "RecoSzenenFunktion.h"

#include "RecoSzene.h"

#include <IxarDatenbank.h>
#include <K472Datentypen.h>
#include <RecoDataManagament.h>

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoSzenenFunktion::TRecoSzenenFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* szenen,
                                         TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                         TRecoObjectManagement* objektManagement, bool flag)
    : TRecoRahmen(userSoftware, szenen, datenbank, name, fehler, objektManagement), FFlag(flag) {
  LOG_FKT("TRecoSzenenFunktion::TRecoSzenenFunktion");
}

TRecoSzenenFunktion::~TRecoSzenenFunktion() { LOG_FKT("TRecoSzenenFunktion::~TRecoSzenenFunktion"); }

bool TRecoSzenenFunktion::RecoParameter() {
  LOG_FKT("TRecoSzenenFunktion::RecoParameter");
  if (FDatenbank == nullptr || FUserSoftware == nullptr) return false;
  std::uint8_t an = 0;
  if (!FUserSoftware->GetBitsFromAddr(0x337, 4, 2, an)) return false;
  // A zero field means the function is unused, which counts as success with nothing created.
  if (an == 0) return true;
  TDatenStruktur* funktion = Datensatz(ncK472SzenenFunktion, FName, 1);
  if (funktion == nullptr) return false;
  funktion->*Funktionsobjekt::PositionsId = 5;
  TDatenStruktur* vorher = funktion;
  for (int i = 1; i <= 8; ++i) {
    TDatenStruktur* ausgang = FDatenbank->CreateDatensatz(1, ncK472Nebendatensatz, funktion->Handle);
    if (ausgang == nullptr) return false;
    ausgang->Name = "Next from " + FName + " " + std::to_string(funktion->Handle);
    // vorher starts at the function record, so its Next points to output 1 and each output's Next
    // points to the following output.
    vorher->Next = ausgang->Handle;
    vorher = ausgang;
    if (!RecoSzenenAusgang(ausgang, funktion->Handle, i)) return false;
  }
  for (int j = 1; j <= 8; ++j) {
    if (!RecoParameterSzene(funktion, j)) return false;
  }
  // The function's own object is number 71, just after the output objects 63..70.
  return RecoObjekt(funktion->Handle, 4000, 1, 71, -100);
}

bool TRecoSzenenFunktion::RecoSzenenAusgang(TDatenStruktur* ausgang, int besitzer, int i) {
  LOG_FKT("TRecoSzenenFunktion::RecoSzenenAusgang");
  if (FTeil == nullptr || FObjektManagement == nullptr) return false;
  ausgang->*SzenenFunktionAusgang::Datentyp = 1;
  ausgang->*SzenenFunktionAusgang::WerteTyp = 1;
  int bit = 0;
  if (!Bits(0, i - 1, 1, bit)) return false;
  // Bit i-1 of byte 0 picks the output's type: output 3 reads bit 2, a set bit gives type 2 and a
  // clear one type 1.
  const int typ = bit == 1 ? 2 : 1;
  if (bit > 1) Melden("Datentyp", "Schalten");
  ausgang->*SzenenFunktionAusgang::Datentyp = typ;
  ausgang->*SzenenFunktionAusgang::WerteTyp = typ;
  // Output i gets key 4000 + 10i, object 62 + i and offset 100i - 1000, so output 3 gives 4030,
  // object 65 and offset -700.
  return RecoObjekt(besitzer, 4000 + 10 * i, typ, 62 + i, 100 * i - 1000);
}

bool TRecoSzenenFunktion::RecoParameterSzene(TDatenStruktur* funktion, int j) {
  LOG_FKT("TRecoSzenenFunktion::RecoParameterSzene");
  TRecoSzene szene(FUserSoftware, FTeil, FDatenbank, "Szene " + std::to_string(j), FFehler, FObjektManagement,
                   funktion->Handle, j);
  return szene.RecoParameter();
}

}  // namespace MavuRecoK472
