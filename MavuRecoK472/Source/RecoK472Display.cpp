#include "RecoK472Display.h"

#include "SprMavuRecoK472.h"

#include <IxarDatenbank.h>
#include <RecoDataManagament.h>
#include <RecoErrors.h>
#include <RecoObjectManagement.h>

#include <LogFkt.h>

namespace MavuRecoK472 {

TRecoK472Display::TRecoK472Display(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemeineParam,
                                   TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                   TRecoObjectManagement* objektManagement)
    : TRecoBasisClass(userSoftware, allgemeineParam, datenbank, name, fehler),
      FObjektManagement(objektManagement),
      FParentHandle(1) {
  LOG_FKT("TRecoK472Display::TRecoK472Display");
}

TRecoK472Display::~TRecoK472Display() { LOG_FKT("TRecoK472Display::~TRecoK472Display"); }

bool TRecoK472Display::RecoParameter() {
  LOG_FKT("TRecoK472Display::RecoParameter");
  if (FDatenbank == nullptr || FTeil == nullptr) return false;
  TDatenStruktur* ds = FDatenbank->CreateDatensatz(0, 6901, FParentHandle);
  if (ds == nullptr) return false;
  ds->System = 1;
  ds->Name = FName;

  std::uint8_t v = 0;
  if (!FTeil->GetBits(0, 4, 1, v)) return false;
  ds->Bool3 = v == 1;

  if (!FTeil->GetBits(11, 0, 4, v)) return false;
  // Shown value by device code; codes 4-7, 12 and 13 show the outside sensor.
  static constexpr int kAnzeige[16] = {-1, 3, 2, 7, 0, 4, 5, 6, 8, 11, -1, -1, 9, 10, -1, -1};
  if (kAnzeige[v] < 0) {
    ds->Param3 = 2;
    if (FFehler) FFehler->ErrorDefaultParam(FName, SprMavuRecoK472::Text(11009), SprMavuRecoK472::Text(11003), "");
  } else {
    ds->Param3 = kAnzeige[v];
  }
  const bool aussenFuehler = (v >= 4 && v <= 7) || v == 12 || v == 13;

  if (!FTeil->GetByte(12, v)) return false;
  if (v > 0) {
    ds->Param4 = 5 * v;
  } else {
    ds->Param4 = 10;
    if (FFehler) FFehler->ErrorDefaultParam(FName, SprMavuRecoK472::Text(11010), "10", "");
  }

  if (aussenFuehler) {
    if (FObjektManagement == nullptr) return false;
    if (!FObjektManagement->CreateObjektDatensatz(30, ds->Handle, "", "", -100, 0, -1, 3020, 1, 15, 0, 0, 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace MavuRecoK472
