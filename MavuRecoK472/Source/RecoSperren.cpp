/*
 * Rebuilds the push-button sensor's disable behaviour record below a given parent from two bytes
 * of the general parameters. The behaviour code chooses whether single rockers are locked, one
 * rocker's behaviour is copied, or nothing is locked; only the last mode ends without polarity and
 * disable object.
 */
#include "RecoSperren.h"

#include <DatenStruktur.h>

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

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
  // The record is always named "Sperren" and placed under FParent, regardless of FName.
  TDatenStruktur* ds = Datensatz(ncK472TsSperrverhalten, "Sperren", FParent);
  if (ds == nullptr) return false;
  ds->*Funktionsobjekt::PositionsId = FPosition;

  int code = 0, auswahl = 0, polaritaet = 0;
  if (!Bits(9, 0, 4, code)) return false;
  // Codes 0..3 map to 2, 3, 0, 1; any other code becomes 2, the not-locked behaviour.
  ds->*Sperrverhalten::Verhalten =
      Dekodieren(code, {{0, 2}, {1, 3}, {2, 0}, {3, 1}}, 2, "Sperrverhalten", "Tastsensor nicht gesperrt");
  if (!Byte(10, auswahl)) return false;
  bool* wippen[Sperrverhalten::Anzahl];
  for (int i = 0; i < Sperrverhalten::Anzahl; ++i) {
    wippen[i] = &(ds->*Sperrverhalten::WippeGesperrt[i]);
  }
  switch (ds->*Sperrverhalten::Verhalten) {
    case 0:
      // Locked per rocker: bit n - 1 clear locks rocker n.
      for (int i = 0; i < 6; ++i) *wippen[i] = ((auswahl >> (i + 1)) & 1) == 0;
      break;
    case 2:
      ds->*Sperrverhalten::VerhaltenWieWippe = 0;
      ds->*Sperrverhalten::PolaritaetSperrobjekt = true;
      for (bool* b : wippen) *b = false;
      break;
    case 3:
      // Behave like one rocker: a single bit names the rocker (2 to 7).
      ds->*Sperrverhalten::VerhaltenWieWippe =
          Dekodieren(auswahl, {{2, 0}, {4, 1}, {8, 2}, {16, 3}, {32, 4}, {64, 5}}, 0, "Verhalten wie Wippe", "Wippe 2");
      break;
    default:
      ds->*Sperrverhalten::VerhaltenWieWippe = 0;
      for (bool* b : wippen) *b = false;
      break;
  }
  // Not locked needs no disable object, so it stops here with the polarity set to true above.
  if (ds->*Sperrverhalten::Verhalten == 2) return true;
  if (!Bits(9, 7, 1, polaritaet)) return false;
  // Bit 7 clear gives polarity true.
  ds->*Sperrverhalten::PolaritaetSperrobjekt = polaritaet == 0;
  return RecoObjekt(ds->Handle, 1810, 1, 25, -100);
}

}  // namespace MavuRecoK472
