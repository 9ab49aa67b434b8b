/*
 * Rocker function 3, blinds. The constructor registers six shown values for tags 6 and 8 .. 12 and
 * then calls SetGlobalParameter. The single-surface flag is registered under tag -1 with no input.
 * BuildInfoWindow hides the step-move time rows unless the concept is step-move-step.
 * SetDefaultFunctionValues gives the same numbers as the member initialisers.
 */
#include "WippenFunktionJalousie.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "TastenFunktionJalousie.h"

namespace MavuTsFktK472 {

using namespace K472Felder;

TWippenFunktionJalousie::TWippenFunktionJalousie(void* hMainWnd, int System, int Parent, std::string Name,
                                                 int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 150, 12160, 0) {
  LOG_FKT("TWippenFunktionJalousie::TWippenFunktionJalousie");
  using enum TEingabe;
  // Only tag 6 gets TAuffrischung::Ansicht, and tag 6 is the value that shows or hides rows 8 and
  // 9.
  Wert(6, eBedienKonzept, WippeJalousie::BedienKonzept, ComboWert, TAuffrischung::Ansicht);
  // Base and factor of each time name each other in Abhaengig: 8 with 9, 11 with 12.
  Wert(8, eStepMoveZeitBasis, WippeJalousie::StepMoveZeitBasis, ComboWert).Abhaengig = {9};
  Wert(9, nStepMoveZeitFaktor, WippeJalousie::StepMoveZeitFaktor, Spin).Abhaengig = {8};
  Wert(10, eBefehlDrueckenWippe, WippeJalousie::BefehlDrueckenWippe, ComboWert);
  Wert(11, eLamellenverstellzeitBasis, WippeJalousie::LamellenverstellzeitBasis, ComboWert).Abhaengig = {12};
  Wert(12, nLamellenverstellzeitFaktor, WippeJalousie::LamellenverstellzeitFaktor, Spin).Abhaengig = {11};
  // No command of the blind rocker toggles, so the option has no row and is
  // no global parameter.
  WertBool(-1, eEinflaechenbedienung, WippeJalousie::Einflaechenbedienung, Keine);
  SetGlobalParameter();
}

TWippenFunktionJalousie::~TWippenFunktionJalousie() { LOG_FKT("TWippenFunktionJalousie::~TWippenFunktionJalousie"); }

void TWippenFunktionJalousie::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TWippenFunktionJalousie::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileCombo(grid, 12011, 6, {{0, 12000}, {1, 12001}}, eBedienKonzept);
  // Rows 8 and 9 appear only with concept 1 (ebkStepMoveStep).
  if (eBedienKonzept == ebkStepMoveStep) {
    ZeileCombo(grid, 12037, 8, kJalousieBasen, eStepMoveZeitBasis);
    ZeileSpin(grid, 12038, 9, 255, 1, nStepMoveZeitFaktor);
  }
  ZeileCombo(grid, 12012, 10, {{0, 12093}, {1, 12092}}, eBefehlDrueckenWippe);
  ZeileCombo(grid, 12024, 11, kJalousieBasen, eLamellenverstellzeitBasis);
  // Unlike the step-move factor, whose limits are 255 and 1, this spin takes 255 and 0.
  ZeileSpin(grid, 12025, 12, 255, 0, nLamellenverstellzeitFaktor);
  Abschluss(col, row);
}

// Concept 1, step-move factor 3 and slat factor 6, as in the member initialisers.
void TWippenFunktionJalousie::SetDefaultFunctionValues() {
  LOG_FKT("TWippenFunktionJalousie::SetDefaultFunctionValues");
  eBedienKonzept = ebkStepMoveStep;
  eStepMoveZeitBasis = 0;
  nStepMoveZeitFaktor = 3;
  eBefehlDrueckenWippe = 0;
  eLamellenverstellzeitBasis = 0;
  nLamellenverstellzeitFaktor = 6;
  eEinflaechenbedienung = 0;
}

}  // namespace MavuTsFktK472
