/*
 * Sets up button function 1. The commands for pressing and releasing and the LED mode are bound to
 * the record, shown as rows 7 and 8 plus the LED row, and reset by SetDefaultFunctionValues.
 */
#include "TastenFunktionSchalten.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

namespace {
// Command list of both rows, in value order ("AUS" stands last).
const std::vector<std::pair<int, int>> kBefehle = {{0, 12073}, {1, 12072}, {2, 12082}, {3, 12071}};
}  // namespace

TTastenFunktionSchalten::TTastenFunktionSchalten(void* hMainWnd, int System, int Parent, std::string Name,
                                                 int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 60, 12165, 54) {
  LOG_FKT("TTastenFunktionSchalten::TTastenFunktionSchalten");
  Wert(7, eTasteGedrueckt, TasteSchalten::TasteGedrueckt, TEingabe::ComboWert);
  Wert(8, eTasteLosgelassen, TasteSchalten::TasteLosgelassen, TEingabe::ComboWert);
  StatusLedWert(eFktStatusLed, TasteSchalten::FktStatusLed);
  SetGlobalParameter();
}

TTastenFunktionSchalten::~TTastenFunktionSchalten() { LOG_FKT("TTastenFunktionSchalten::~TTastenFunktionSchalten"); }

void TTastenFunktionSchalten::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionSchalten::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileStatusLed(grid, kLedMitStatus);
  // Both rows share kBefehle, whose entries cover values 0 to 3, so either command can be any of
  // ebtKeine, ebtEin, ebtUm or ebtAus.
  ZeileCombo(grid, 12020, 7, kBefehle, eTasteGedrueckt);
  ZeileCombo(grid, 12021, 8, kBefehle, eTasteLosgelassen);
  Abschluss(col, row);
}

void TTastenFunktionSchalten::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionSchalten::SetDefaultFunctionValues");
  // By default a press toggles and a release sends nothing, as in the member initializers.
  eTasteGedrueckt = ebtUm;
  eTasteLosgelassen = ebtKeine;
  eFktStatusLed = 4;
}

}  // namespace MavuTsFktK472
