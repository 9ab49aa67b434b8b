/*
 * Sets up button function 9. The LED mode, the reaction and the chosen control function are bound
 * to the record, with the choice as the one non-global value. BuildInfoWindow and
 * SetDefaultFunctionValues both ask the device system which of its two control functions are
 * enabled, and offer or pick only those.
 */
#include "TastenFunktionSteuerfkt.h"

#include <K472Felder.h>
#include <K472System.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

TTastenFunktionSteuerfkt::TTastenFunktionSteuerfkt(void* hMainWnd, int System, int Parent, std::string Name,
                                                   int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 120, 12186, 54) {
  LOG_FKT("TTastenFunktionSteuerfkt::TTastenFunktionSteuerfkt");
  using enum TEingabe;
  StatusLedWert(FktStatusLed, TasteSteuerfkt::FktStatusLed);
  Wert(8, ReaktionBeiTastendruck, TasteSteuerfkt::ReaktionBeiTastendruck, ComboWert);
  // The choice is no global parameter.
  Wert(7, FktSteuerfkt, TasteSteuerfkt::FktSteuerfkt, ComboWert).Global = false;
  SetGlobalParameter();
}

TTastenFunktionSteuerfkt::~TTastenFunktionSteuerfkt() {
  LOG_FKT("TTastenFunktionSteuerfkt::~TTastenFunktionSteuerfkt");
}

MavuK472::TTs7System* TTastenFunktionSteuerfkt::CallGetSystemPointer() {
  LOG_FKT("TTastenFunktionSteuerfkt::CallGetSystemPointer");
  // Asks the device for the object of kind DEV_FKT_SYSTEM and casts the answer. A null answer
  // stays null.
  return static_cast<MavuK472::TTs7System*>(FrageGeraet(DEV_FKT_SYSTEM));
}

void TTastenFunktionSteuerfkt::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionSteuerfkt::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  MavuK472::TTs7System* system = CallGetSystemPointer();
  // Without a system both flags are false and the choice list stays empty.
  const bool steuerfkt1 = system && system->GetValueOfSteuerFunktion(1);
  const bool steuerfkt2 = system && system->GetValueOfSteuerFunktion(2);
  ZeileStatusLed(grid, kLedFunktionAktiv);
  std::vector<std::pair<int, int>> auswahl;
  if (steuerfkt1) auswahl.emplace_back(efsSteuerfkt1, 12183);
  if (steuerfkt2) auswahl.emplace_back(efsSteuerfkt2, 12184);
  // The choice stays as it is even when its entry is missing; the button's
  // function check replaces the function then.
  ZeileCombo(grid, 12185, 7, auswahl, FktSteuerfkt);
  // The entries are listed as erbtEin (2), erbtAus (1), then erbtUm (3), not in value order.
  ZeileCombo(grid, 12173, 8, {{2, 12180}, {1, 12182}, {3, 12181}}, ReaktionBeiTastendruck);
  Abschluss(col, row);
}

void TTastenFunktionSteuerfkt::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionSteuerfkt::SetDefaultFunctionValues");
  FktStatusLed = 4;
  ReaktionBeiTastendruck = erbtUm;
  MavuK472::TTs7System* system = CallGetSystemPointer();
  // For example, if only function 2 is enabled the result is efsSteuerfkt2 (1). With neither
  // enabled, or no system, FktSteuerfkt keeps its current value.
  if (system && system->GetValueOfSteuerFunktion(1)) FktSteuerfkt = efsSteuerfkt1;
  else if (system && system->GetValueOfSteuerFunktion(2)) FktSteuerfkt = efsSteuerfkt2;
}

}  // namespace MavuTsFktK472
