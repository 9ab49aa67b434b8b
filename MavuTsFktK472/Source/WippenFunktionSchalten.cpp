/*
 * Rocker function 1, switching. The constructor registers the command (tag 6) and the
 * single-surface flag (tag 7), then calls SetGlobalParameter. BuildInfoWindow shows the flag only
 * for the toggle command. SetDefaultFunctionValues restores command 2 (ebdwEinAus) and flag 0, as
 * in the member initialisers.
 */
#include "WippenFunktionSchalten.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

TWippenFunktionSchalten::TWippenFunktionSchalten(void* hMainWnd, int System, int Parent, std::string Name,
                                                 int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 125, 12164, 0) {
  LOG_FKT("TWippenFunktionSchalten::TWippenFunktionSchalten");
  // Tag 6 gets TAuffrischung::Ansicht; it is the value that shows or hides row 7.
  Wert(6, eBefehlDrueckenWippe, WippeSchalten::BefehlDrueckenWippe, TEingabe::ComboWert, TAuffrischung::Ansicht);
  WertBool(7, eEinflaechenbedienung, WippeSchalten::Einflaechenbedienung, TEingabe::ComboIndex);
  SetGlobalParameter();
}

TWippenFunktionSchalten::~TWippenFunktionSchalten() { LOG_FKT("TWippenFunktionSchalten::~TWippenFunktionSchalten"); }

void TWippenFunktionSchalten::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TWippenFunktionSchalten::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  // Combo values 0 .. 3 are the TEnumBefehlDrueckenWippe values in order.
  ZeileCombo(grid, 12012, 6, {{0, 12097}, {1, 12094}, {2, 12096}, {3, 12098}}, eBefehlDrueckenWippe);
  // Row 7 appears only with command 3 (ebdwUmUm).
  if (eBefehlDrueckenWippe == ebdwUmUm) ZeileJaNein(grid, 12018, 7, eEinflaechenbedienung);
  Abschluss(col, row);
}

void TWippenFunktionSchalten::SetDefaultFunctionValues() {
  LOG_FKT("TWippenFunktionSchalten::SetDefaultFunctionValues");
  eBefehlDrueckenWippe = ebdwEinAus;
  eEinflaechenbedienung = 0;
}

}  // namespace MavuTsFktK472
