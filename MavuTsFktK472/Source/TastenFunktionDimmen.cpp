/*
 * Sets up button function 2 on the shared function template. The constructor binds each field to
 * its record field and grid row, BuildInfoWindow draws only the rows the current values call for,
 * and SetDefaultFunctionValues resets the fields. The step and interval lists are defined here so
 * other functions can share them.
 */
#include "TastenFunktionDimmen.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

// The first member of each pair is the value stored in the field. The entries run in value order 0
// to 6, so the default step 6 is the last one.
const std::vector<std::pair<int, int>> kDimmSchritte = {{0, 12106}, {1, 12108}, {2, 12110}, {3, 12105},
                                                        {4, 12107}, {5, 12109}, {6, 12104}};
const std::vector<std::pair<int, int>> kDimmIntervalle = {{0, 12146}, {1, 12148}, {2, 12150}, {3, 12151},
                                                          {4, 12152}, {5, 12144}, {6, 12147}};

TTastenFunktionDimmen::TTastenFunktionDimmen(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 65, 12159, 54) {
  LOG_FKT("TTastenFunktionDimmen::TTastenFunktionDimmen");
  using enum TEingabe;
  // The first argument is the grid row the value belongs to, matching the row numbers in
  // BuildInfoWindow. The two values registered with TAuffrischung::Ansicht are the two whose
  // values decide which rows are shown.
  Wert(13, eTelegrammWiederholung, TasteDimmen::TelegrammWiederholung, ComboIndex, TAuffrischung::Ansicht);
  Wert(10, eStopTelegramm, TasteDimmen::StopTelegramm, ComboIndex);
  Wert(7, eDimmenTastenFunktion, TasteDimmen::DimmenTastenFunktion, ComboWert, TAuffrischung::Ansicht);
  StatusLedWert(eFktStatusLed, TasteDimmen::FktStatusLed);
  Wert(9, eHellerDimmen, TasteDimmen::HellerDimmen, ComboWert);
  Wert(8, eDunklerDimmen, TasteDimmen::DunklerDimmen, ComboWert);
  // Base and factor of one time travel together.
  Wert(11, eSchaltenDimmenBasis, TasteDimmen::SchaltenDimmenBasis, ComboWert).Abhaengig = {12};
  Wert(12, nSchaltenDimmenFaktor, TasteDimmen::SchaltenDimmenFaktor, Spin).Abhaengig = {11};
  Wert(14, eZeitZwischenDimmtelegrammen, TasteDimmen::ZeitZwischenDimmtelegrammen, ComboWert);
  SetGlobalParameter();
}

TTastenFunktionDimmen::~TTastenFunktionDimmen() { LOG_FKT("TTastenFunktionDimmen::~TTastenFunktionDimmen"); }

void TTastenFunktionDimmen::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionDimmen::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileStatusLed(grid, kLedMitStatus);
  ZeileCombo(grid, 12016, 7, {{0, 12128}, {1, 12129}, {2, 12130}}, eDimmenTastenFunktion);
  // With edtUm both step rows appear, brighter before darker. With edtHeller only row 9 appears,
  // and with edtDunkler only row 8.
  if (eDimmenTastenFunktion == edtHeller || eDimmenTastenFunktion == edtUm)
    ZeileCombo(grid, 12022, 9, kDimmSchritte, eHellerDimmen);
  if (eDimmenTastenFunktion == edtDunkler || eDimmenTastenFunktion == edtUm)
    ZeileCombo(grid, 12017, 8, kDimmSchritte, eDunklerDimmen);
  ZeileJaNein(grid, 12039, 10, eStopTelegramm);
  ZeileCombo(grid, 12030, 11, {{0, 12143}, {1, 12146}}, eSchaltenDimmenBasis);
  ZeileSpin(grid, 12031, 12, 255, 1, nSchaltenDimmenFaktor);
  ZeileJaNein(grid, 12042, 13, eTelegrammWiederholung);
  // The interval row exists only while telegram repetition is 1.
  if (eTelegrammWiederholung == 1) ZeileCombo(grid, 12058, 14, kDimmIntervalle, eZeitZwischenDimmtelegrammen);
  Abschluss(col, row);
}

// These are the same values as the member initializers.
void TTastenFunktionDimmen::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionDimmen::SetDefaultFunctionValues");
  eTelegrammWiederholung = 0;
  eStopTelegramm = 1;
  eDimmenTastenFunktion = edtUm;
  eFktStatusLed = 4;
  eHellerDimmen = 6;
  eDunklerDimmen = 6;
  eSchaltenDimmenBasis = 0;
  nSchaltenDimmenFaktor = 4;
  eZeitZwischenDimmtelegrammen = 0;
}

}  // namespace MavuTsFktK472
