#include "RecoSperren.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

TRecoSperren::TRecoSperren(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemein, TIxarDatenbank* datenbank,
                           const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                           int position, int parent)
    : TRecoRahmen(userSoftware, allgemein, datenbank, name, fehler, objektManagement),
      FPosition(position),
      FParent(parent) {
  LOG_FKT("TRecoSperren::TRecoSperren");
}

TRecoSperren::~TRecoSperren() { LOG_FKT("TRecoSperren::~TRecoSperren"); }

bool TRecoSperren::RecoParameter() {
  LOG_FKT("TRecoSperren::RecoParameter");
  TDatenStruktur* ds = Datensatz(ncK472TsSperrverhalten, "Sperren", FParent);
  if (ds == nullptr) return false;
  ds->Param1 = FPosition;

  int code = 0, auswahl = 0, polaritaet = 0;
  if (!Bits(9, 0, 4, code)) return false;
  ds->Param3 = Dekodieren(code, {{0, 2}, {1, 3}, {2, 0}, {3, 1}}, 2, "Sperrverhalten", "Tastsensor nicht gesperrt");
  if (!Byte(10, auswahl)) return false;
  bool* wippen[] = {&ds->Bool4, &ds->Bool5, &ds->Bool6, &ds->Bool7, &ds->Bool8, &ds->Bool9};
  switch (ds->Param3) {
    case 0:
      // Locked per rocker: bit n - 1 clear locks rocker n.
      for (int i = 0; i < 6; ++i) *wippen[i] = ((auswahl >> (i + 1)) & 1) == 0;
      break;
    case 2:
      ds->Param4 = 0;
      ds->Bool3 = true;
      for (bool* b : wippen) *b = false;
      break;
    case 3:
      // Behave like one rocker: a single bit names the rocker (2 to 7).
      ds->Param4 =
          Dekodieren(auswahl, {{2, 0}, {4, 1}, {8, 2}, {16, 3}, {32, 4}, {64, 5}}, 0, "Verhalten wie Wippe", "Wippe 2");
      break;
    default:
      ds->Param4 = 0;
      for (bool* b : wippen) *b = false;
      break;
  }
  if (ds->Param3 == 2) return true;
  if (!Bits(9, 7, 1, polaritaet)) return false;
  ds->Bool3 = polaritaet == 0;
  return RecoObjekt(ds->Handle, 1810, 1, 25, -100);
}

}  // namespace MavuRecoK472
