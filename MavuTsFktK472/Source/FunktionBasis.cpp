/*
 * Gives every button or rocker function the default behaviour the container falls back on when a
 * derived function overrides nothing. By default the object is hidden from the project tree and
 * reports no value change. It ignores every forwarded grid event, reports status-LED mode
 * efslImmerAus and drops a new mode. The only state kept here is the button side FTastenSeite,
 * which starts at -1 and changes only through SetTastenSeite.
 */
#include "FunktionBasis.h"

#include <LogFkt.h>

namespace MavuTsFktK472 {

TFunktionBasis::TFunktionBasis(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle) {
  LOG_FKT("TFunktionBasis::TFunktionBasis");
  // -1 means the side was never set, which is how rocker functions keep it; the in-class
  // initializer already gives -1, so this assignment repeats it.
  FTastenSeite = -1;
}

TFunktionBasis::~TFunktionBasis() { LOG_FKT("TFunktionBasis::~TFunktionBasis"); }

bool TFunktionBasis::IsVisible() {
  LOG_FKT("TFunktionBasis::IsVisible");
  return false;
}

bool TFunktionBasis::CheckFunctionValues(bool& changed, bool) {
  LOG_FKT("TFunktionBasis::CheckFunctionValues");
  // changed is reset on every call, so a caller that reads it after the true answer never sees a
  // value left from an earlier check.
  changed = false;
  return true;
}

void TFunktionBasis::GridComboBoxChange(TObject*, TCell&, int, int) {
  LOG_FKT("TFunktionBasis::GridComboBoxChange");
}

void TFunktionBasis::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TFunktionBasis::GridEditChange"); }

void TFunktionBasis::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TFunktionBasis::GridEllipseClick"); }

void TFunktionBasis::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TFunktionBasis::GridExit"); }

void TFunktionBasis::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TFunktionBasis::GridExitCell");
}

void TFunktionBasis::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TFunktionBasis::GridSpinEditChange");
}

void TFunktionBasis::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TFunktionBasis::GridSpinEditOverflow");
}

void TFunktionBasis::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TFunktionBasis::GridSpinEditUnderflow");
}

TEnumFktStatusLed TFunktionBasis::GetFktStatusLed() {
  LOG_FKT("TFunktionBasis::GetFktStatusLed");
  // Mode 0; TFunktionVorlage returns this same answer whenever it has no status-LED byte
  // registered.
  return T_DB_EnumFunktionBasis::efslImmerAus;
}

void TFunktionBasis::SetFktStatusLed(TEnumFktStatusLed) { LOG_FKT("TFunktionBasis::SetFktStatusLed"); }

void TFunktionBasis::SetTastenSeite(int seite) {
  LOG_FKT("TFunktionBasis::SetTastenSeite");
  // Stored as given with no range check, so any int ends up in FTastenSeite.
  FTastenSeite = seite;
}

}  // namespace MavuTsFktK472
