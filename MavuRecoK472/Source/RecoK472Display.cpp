#include "RecoK472Display.h"

#include "SprMavuRecoK472.h"

#include <DatenStruktur.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <RecoDataManagament.h>

#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoK472Display::TRecoK472Display(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemeineParam,
                                   TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                   TRecoObjectManagement* objektManagement)
    : TRecoRahmen(userSoftware, allgemeineParam, datenbank, name, fehler, objektManagement) {
  LOG_FKT("TRecoK472Display::TRecoK472Display");
}

TRecoK472Display::~TRecoK472Display() { LOG_FKT("TRecoK472Display::~TRecoK472Display"); }

bool TRecoK472Display::RecoParameter() {
  LOG_FKT("TRecoK472Display::RecoParameter");
  if (FTeil == nullptr) return false;
  // Below the system record, the first record of the database.
  TDatenStruktur* ds = Datensatz(ncK472Display, FName, 1);
  if (ds == nullptr) return false;

  // Display on: general byte 8, bits 6-7 (byte 0 bit 4 marks a valid
  // device type and is set in every image).
  int v = 0;
  if (!Bits(8, 6, 2, v)) return false;
  ds->*Display::DisplayFunktion = v == 1;

  if (!Bits(11, 0, 4, v)) return false;
  // Shown value by device code; codes 4-7, 12 and 13 show the outside sensor.
  static constexpr int kAnzeige[16] = {-1, 3, 2, 7, 0, 4, 5, 6, 8, 11, -1, -1, 9, 10, -1, -1};
  ds->*Display::Anzeige =
      Pruefen(kAnzeige[v], kAnzeige[v] >= 0, 2, SprMavuRecoK472::Text(11009), SprMavuRecoK472::Text(11003));
  const bool aussenFuehler = (v >= 4 && v <= 7) || v == 12 || v == 13;

  if (!Byte(12, v)) return false;
  ds->*Display::Wechselzeit = Pruefen(5 * v, v > 0, 10, SprMavuRecoK472::Text(11010), "10");

  return !aussenFuehler || RecoObjekt(ds->Handle, 3020, 1, 30, -100);
}

}  // namespace MavuRecoK472
