/*
 * Decides whether the push-button sensor is in use from three 2-bit fields in byte 8 of the
 * general block and two 4-bit control-function fields at 0x47C and 0x484. When it is, it makes the
 * sensor record under parent 1 and rebuilds two children below its Handle: first the disable
 * record at position 1, then the actuation at position 2. An unused sensor returns true with
 * nothing made.
 */
#include "RecoTastsensorFunktion.h"

#include "RecoSperren.h"
#include "RecoTsBetaetigung.h"

#include <DatenStruktur.h>
#include <K472Datentypen.h>
#include <RecoDataManagament.h>

#include <LogFkt.h>

namespace MavuRecoK472 {

TRecoTastsensorFunktion::TRecoTastsensorFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemein,
                                                 TIxarDatenbank* datenbank, const std::string& name,
                                                 TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                                                 int tasten, bool flag)
    : TRecoRahmen(userSoftware, allgemein, datenbank, name, fehler, objektManagement), FTasten(tasten), FFlag(flag) {
  LOG_FKT("TRecoTastsensorFunktion::TRecoTastsensorFunktion");
}

TRecoTastsensorFunktion::~TRecoTastsensorFunktion() { LOG_FKT("TRecoTastsensorFunktion::~TRecoTastsensorFunktion"); }

bool TRecoTastsensorFunktion::RecoParameter() {
  LOG_FKT("TRecoTastsensorFunktion::RecoParameter");
  if (FDatenbank == nullptr || FUserSoftware == nullptr) return false;
  int a = 0, b = 0, c = 0;
  if (!Bits(8, 0, 2, a) || !Bits(8, 2, 2, b) || !Bits(8, 4, 2, c)) return false;
  std::uint8_t d = 0, e = 0;
  if (!FUserSoftware->GetBitsFromAddr(0x47C, 4, 4, d) || !FUserSoftware->GetBitsFromAddr(0x484, 4, 4, e)) {
    return false;
  }
  // The buttons are in use when one of the functions that they can operate
  // is, or a control function sends switching or value telegrams.
  const bool inBenutzung = a != 0 || b != 0 || c == 1 || d == 1 || d == 5 || e == 1 || e == 5;
  if (!inBenutzung) return true;

  TDatenStruktur* ds = Datensatz(ncK472TastsensorFunktion, FName, FParent);
  if (ds == nullptr) return false;
  const int handle = ds->Handle;

  {
    TRecoSperren* sperren =
        new TRecoSperren(FUserSoftware, FTeil, FDatenbank, "Sperren", FFehler, FObjektManagement, 1, handle);
    const bool ok = sperren->RecoParameter();
    delete sperren;
    // Each child is deleted before its result is checked, so nothing stays allocated on failure; a
    // failed disable rebuild stops before the actuation is started.
    if (!ok) return false;
  }
  // The button count and flag pass through unchanged, because the actuation caps the count itself.
  TRecoTsBetaetigung* betaetigung = new TRecoTsBetaetigung(FUserSoftware, FTeil, FDatenbank, "Betätigung", FFehler,
                                                           FObjektManagement, 2, handle, FTasten, FFlag);
  const bool ok = betaetigung->RecoParameter();
  delete betaetigung;
  return ok;
}

}  // namespace MavuRecoK472
