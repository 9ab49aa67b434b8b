/*
 * Rocker function 4, controller operation. The constructor registers one value, the command at tag
 * 6, and then calls SetGlobalParameter. The grid offers that command as a combo with a single
 * entry, value 0. Defaults and the member initialiser both set it to ebdwBetriebsmodi (0).
 */
#include "WippenFunktionReglerBedienung.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

TWippenFunktionReglerBedienung::TWippenFunktionReglerBedienung(void* hMainWnd, int System, int Parent,
                                                               std::string Name, int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 175, 12163, 0) {
  LOG_FKT("TWippenFunktionReglerBedienung::TWippenFunktionReglerBedienung");
  Wert(6, eBefehlDrueckenWippe, WippeReglerBedienung::BefehlDrueckenWippe, TEingabe::ComboWert, TAuffrischung::Ansicht);
  SetGlobalParameter();
}

TWippenFunktionReglerBedienung::~TWippenFunktionReglerBedienung() {
  LOG_FKT("TWippenFunktionReglerBedienung::~TWippenFunktionReglerBedienung");
}

void TWippenFunktionReglerBedienung::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TWippenFunktionReglerBedienung::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  // The list has only value 0, so the combo cannot choose anything other than ebdwBetriebsmodi.
  ZeileCombo(grid, 12012, 6, {{0, 12095}}, eBefehlDrueckenWippe);
  Abschluss(col, row);
}

void TWippenFunktionReglerBedienung::SetDefaultFunctionValues() {
  LOG_FKT("TWippenFunktionReglerBedienung::SetDefaultFunctionValues");
  eBefehlDrueckenWippe = ebdwBetriebsmodi;
}

}  // namespace MavuTsFktK472
