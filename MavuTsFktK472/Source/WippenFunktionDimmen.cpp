/*
 * Rocker function 2, dimming. The constructor registers nine values, each with its grid tag (6 ..
 * 14), its record field and its input kind, then calls SetGlobalParameter. BuildInfoWindow lays
 * out rows for the same tags, two of them only conditionally. SetDefaultFunctionValues resets
 * every value to the same numbers as the member initialisers.
 */
#include "WippenFunktionDimmen.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include "TastenFunktionDimmen.h"

namespace MavuTsFktK472 {

using namespace K472Felder;

TWippenFunktionDimmen::TWippenFunktionDimmen(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 130, 12159, 0) {
  LOG_FKT("TWippenFunktionDimmen::TWippenFunktionDimmen");
  using enum TEingabe;
  // Tags 6 and 13 are the only values here given TAuffrischung::Ansicht; they are also the two
  // values that decide whether rows 7 and 14 are shown.
  Wert(6, eBefehlDrueckenWippe, WippeDimmen::BefehlDrueckenWippe, ComboWert, TAuffrischung::Ansicht);
  WertBool(7, eEinflaechenbedienung, WippeDimmen::Einflaechenbedienung, ComboIndex);
  Wert(9, eHellerDimmen, WippeDimmen::HellerDimmen, ComboWert);
  Wert(10, eDunklerDimmen, WippeDimmen::DunklerDimmen, ComboWert);
  Wert(8, eStopTelegramm, WippeDimmen::StopTelegramm, ComboIndex);
  // Base (tag 11) and factor (tag 12) name each other in Abhaengig.
  Wert(11, eSchaltenDimmenBasis, WippeDimmen::SchaltenDimmenBasis, ComboWert).Abhaengig = {12};
  Wert(12, nSchaltenDimmenFaktor, WippeDimmen::SchaltenDimmenFaktor, Spin).Abhaengig = {11};
  Wert(13, eTelegrammWiederholung, WippeDimmen::TelegrammWiederholung, ComboIndex, TAuffrischung::Ansicht);
  Wert(14, eZeitZwischenDimmtelegrammen, WippeDimmen::ZeitZwischenDimmtelegrammen, ComboWert);
  SetGlobalParameter();
}

TWippenFunktionDimmen::~TWippenFunktionDimmen() { LOG_FKT("TWippenFunktionDimmen::~TWippenFunktionDimmen"); }

void TWippenFunktionDimmen::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TWippenFunktionDimmen::BuildInfoWindow");
  // When Rahmen fails, no row is built and Abschluss is not called.
  if (!Rahmen(grid)) return;
  ZeileCombo(grid, 12012, 6, {{0, 12136}, {1, 12135}, {2, 12137}}, eBefehlDrueckenWippe);
  // The single-surface row appears only with command 2 (ebdwUmUm, toggle on both sides).
  if (eBefehlDrueckenWippe == ebdwUmUm) ZeileJaNein(grid, 12018, 7, eEinflaechenbedienung);
  ZeileCombo(grid, 12022, 9, kDimmSchritte, eHellerDimmen);
  ZeileCombo(grid, 12017, 10, kDimmSchritte, eDunklerDimmen);
  ZeileJaNein(grid, 12039, 8, eStopTelegramm);
  ZeileCombo(grid, 12030, 11, {{0, 12143}, {1, 12146}}, eSchaltenDimmenBasis);
  // The factor's spin takes the limits 255 and 1.
  ZeileSpin(grid, 12031, 12, 255, 1, nSchaltenDimmenFaktor);
  ZeileJaNein(grid, 12042, 13, eTelegrammWiederholung);
  // The interval row appears only while telegram repetition is 1.
  if (eTelegrammWiederholung == 1) ZeileCombo(grid, 12058, 14, kDimmIntervalle, eZeitZwischenDimmtelegrammen);
  Abschluss(col, row);
}

// Keep these equal to the header's initialisers; both give command 0, stop telegram 1, both dim
// steps 6 and factor 4.
void TWippenFunktionDimmen::SetDefaultFunctionValues() {
  LOG_FKT("TWippenFunktionDimmen::SetDefaultFunctionValues");
  eBefehlDrueckenWippe = ebdwHellerDunkler;
  eEinflaechenbedienung = 0;
  eStopTelegramm = 1;
  eHellerDimmen = 6;
  eDunklerDimmen = 6;
  eSchaltenDimmenBasis = 0;
  nSchaltenDimmenFaktor = 4;
  eTelegrammWiederholung = 0;
  eZeitZwischenDimmtelegrammen = 0;
}

}  // namespace MavuTsFktK472
