/*
 * Sets up button function 8. The status LED mode and the reaction to a press are bound to the
 * record, shown as two rows, and reset to 4 and erbtUm.
 */
#include "TastenFunktionHeizungsuhr.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

TTastenFunktionHeizungsuhr::TTastenFunktionHeizungsuhr(void* hMainWnd, int System, int Parent, std::string Name,
                                                       int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 115, 12187, 54) {
  LOG_FKT("TTastenFunktionHeizungsuhr::TTastenFunktionHeizungsuhr");
  StatusLedWert(FktStatusLed, TasteHeizungsuhr::FktStatusLed);
  Wert(7, ReaktionBeiTastendruck, TasteHeizungsuhr::ReaktionBeiTastendruck, TEingabe::ComboWert);
  SetGlobalParameter();
}

TTastenFunktionHeizungsuhr::~TTastenFunktionHeizungsuhr() {
  LOG_FKT("TTastenFunktionHeizungsuhr::~TTastenFunktionHeizungsuhr");
}

void TTastenFunktionHeizungsuhr::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionHeizungsuhr::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileStatusLed(grid, kLedFunktionAktiv);
  // The entries are listed as erbtEin (2), erbtAus (1), then erbtUm (3), not in value order, so an
  // entry's position does not equal its stored value.
  ZeileCombo(grid, 12173, 7, {{2, 12177}, {1, 12178}, {3, 12179}}, ReaktionBeiTastendruck);
  Abschluss(col, row);
}

void TTastenFunktionHeizungsuhr::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionHeizungsuhr::SetDefaultFunctionValues");
  FktStatusLed = 4;
  ReaktionBeiTastendruck = erbtUm;
}

}  // namespace MavuTsFktK472
