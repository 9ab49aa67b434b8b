/*
 * Sets up button function 0, whose only value is the status LED mode. It is bound to the record,
 * shown as the single row, and reset by SetDefaultFunctionValues.
 */
#include "TastenFunktionKeineFkt.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

TTastenFunktionKeineFkt::TTastenFunktionKeineFkt(void* hMainWnd, int System, int Parent, std::string Name,
                                                 int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 55, 12161, 54) {
  LOG_FKT("TTastenFunktionKeineFkt::TTastenFunktionKeineFkt");
  // The status-LED mode keeps its value on paste.
  StatusLedWert(eFktStatusLed, TasteKeine::FktStatusLed);
  SetGlobalParameter();
}

TTastenFunktionKeineFkt::~TTastenFunktionKeineFkt() { LOG_FKT("TTastenFunktionKeineFkt::~TTastenFunktionKeineFkt"); }

void TTastenFunktionKeineFkt::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionKeineFkt::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileStatusLed(grid, kLedOhneBetaetigung);
  Abschluss(col, row);
}

void TTastenFunktionKeineFkt::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionKeineFkt::SetDefaultFunctionValues");
  // The default is 2 here, unlike the 4 of the other button functions, and it equals the member
  // initializer.
  eFktStatusLed = 2;
}

}  // namespace MavuTsFktK472
