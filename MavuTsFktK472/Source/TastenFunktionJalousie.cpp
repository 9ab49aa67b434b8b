/*
 * Sets up button function 3. The constructor binds the operating concept, the button's direction,
 * the LED mode and two base-and-factor times to the record. BuildInfoWindow shows the step-move
 * time only for the step-move-step concept, and SetDefaultFunctionValues resets the fields to
 * their initial values.
 */
#include "TastenFunktionJalousie.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

// Holds values 0 to 2 in order, and both time bases offer all three.
const std::vector<std::pair<int, int>> kJalousieBasen = {{0, 12143}, {1, 12146}, {2, 12151}};

TTastenFunktionJalousie::TTastenFunktionJalousie(void* hMainWnd, int System, int Parent, std::string Name,
                                                 int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 75, 12160, 54) {
  LOG_FKT("TTastenFunktionJalousie::TTastenFunktionJalousie");
  using enum TEingabe;
  // Its value decides whether rows 8 and 9 are shown, and it is the one value here registered with
  // TAuffrischung::Ansicht.
  Wert(7, eBedienKonzept, TasteJalousie::BedienKonzept, ComboWert, TAuffrischung::Ansicht);
  Wert(10, eJalousieTastenFunktion, TasteJalousie::JalousieTastenFunktion, ComboWert);
  StatusLedWert(eFktStatusLed, TasteJalousie::FktStatusLed);
  // Each base names its factor's row as dependent and the other way round, so base 11 pairs with
  // factor 12 and base 8 with factor 9.
  Wert(11, eLamellenverstellzeitBasis, TasteJalousie::LamellenverstellzeitBasis, ComboWert).Abhaengig = {12};
  Wert(12, nLamellenverstellzeitFaktor, TasteJalousie::LamellenverstellzeitFaktor, Spin).Abhaengig = {11};
  Wert(8, eStepMoveZeitBasis, TasteJalousie::StepMoveZeitBasis, ComboWert).Abhaengig = {9};
  Wert(9, nStepMoveZeitFaktor, TasteJalousie::StepMoveZeitFaktor, Spin).Abhaengig = {8};
  SetGlobalParameter();
}

TTastenFunktionJalousie::~TTastenFunktionJalousie() { LOG_FKT("TTastenFunktionJalousie::~TTastenFunktionJalousie"); }

void TTastenFunktionJalousie::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionJalousie::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileStatusLed(grid, kLedBetaetigung);
  ZeileCombo(grid, 12011, 7, {{0, 12000}, {1, 12001}}, eBedienKonzept);
  if (eBedienKonzept == ebkStepMoveStep) {
    ZeileCombo(grid, 12037, 8, kJalousieBasen, eStepMoveZeitBasis);
    ZeileSpin(grid, 12038, 9, 255, 1, nStepMoveZeitFaktor);
  }
  ZeileCombo(grid, 12023, 10, {{0, 12132}, {1, 12133}}, eJalousieTastenFunktion);
  ZeileCombo(grid, 12024, 11, kJalousieBasen, eLamellenverstellzeitBasis);
  // The slat factor may be 0, while the step-move factor starts at 1.
  ZeileSpin(grid, 12025, 12, 255, 0, nLamellenverstellzeitFaktor);
  Abschluss(col, row);
}

void TTastenFunktionJalousie::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionJalousie::SetDefaultFunctionValues");
  eBedienKonzept = ebkStepMoveStep;
  eJalousieTastenFunktion = 1;
  eFktStatusLed = 4;
  eLamellenverstellzeitBasis = 0;
  nLamellenverstellzeitFaktor = 6;
  eStepMoveZeitBasis = 0;
  nStepMoveZeitFaktor = 3;
}

}  // namespace MavuTsFktK472
