/*
 * Rocker function 0, no function. Its constructor registers no values and, unlike the other rocker
 * functions, does not call SetGlobalParameter. Its grid holds only the frame built by Rahmen and
 * Abschluss. GlobalParameterEnabled answers false, and SetDefaultFunctionValues has nothing to
 * reset.
 */
#include "WippenFunktionKeineFkt.h"

#include <LogFkt.h>

namespace MavuTsFktK472 {

TWippenFunktionKeineFkt::TWippenFunktionKeineFkt(void* hMainWnd, int System, int Parent, std::string Name,
                                                 int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 145, 12161, 0) {
  LOG_FKT("TWippenFunktionKeineFkt::TWippenFunktionKeineFkt");
}

TWippenFunktionKeineFkt::~TWippenFunktionKeineFkt() { LOG_FKT("TWippenFunktionKeineFkt::~TWippenFunktionKeineFkt"); }

void TWippenFunktionKeineFkt::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TWippenFunktionKeineFkt::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  // No rows are added between frame and close.
  Abschluss(col, row);
}

bool TWippenFunktionKeineFkt::GlobalParameterEnabled() {
  LOG_FKT("TWippenFunktionKeineFkt::GlobalParameterEnabled");
  return false;
}

int TWippenFunktionKeineFkt::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                                  std::string& message) {
  LOG_FKT("TWippenFunktionKeineFkt::WriteGlobalParameter");
  // The qualified call goes straight to TDataBasis and passes over TFunktionVorlage's version.
  return TDataBasis::WriteGlobalParameter(target, record, message);
}

void TWippenFunktionKeineFkt::SetDefaultFunctionValues() {
  LOG_FKT("TWippenFunktionKeineFkt::SetDefaultFunctionValues");
}

}  // namespace MavuTsFktK472
