/*
 * Implements the value-transmitter button function. The constructor binds each field to its record
 * slot and grid input kind and then sets the global parameters. BuildInfoWindow always shows the
 * status LED, the value and the long-press row. It adds the telegram-interval and step-width rows
 * only while long-press adjustment is released. SetDefaultFunctionValues sets every field to its
 * starting value.
 */
#include "TastenFunktionWertgeber.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

// Pairs of stored interval index 0 to 3 and the text id shown for it.
const std::vector<std::pair<int, int>> kTelegrammAbstaende = {{0, 12142}, {1, 12144}, {2, 12147}, {3, 12149}};

TTastenFunktionWertgeber::TTastenFunktionWertgeber(void* hMainWnd, int System, int Parent, std::string Name,
                                                   int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 90, 12166, 54) {
  LOG_FKT("TTastenFunktionWertgeber::TTastenFunktionWertgeber");
  using enum TEingabe;
  // This field carries a view refresh, since its value decides which rows BuildInfoWindow shows.
  Wert(8, eWerteVerstellungLang, TasteWertgeber::WerteVerstellungLang, ComboWert, TAuffrischung::Ansicht);
  StatusLedWert(eFktStatusLed, TasteWertgeber::FktStatusLed);
  Wert(9, eZeitZwTelegrammen, TasteWertgeber::ZeitZwTelegrammen, ComboWert);
  Wert(10, nSchrittweite, TasteWertgeber::Schrittweite, Spin);
  Wert(7, nWert, TasteWertgeber::Wert, Spin);
  SetGlobalParameter();
}

TTastenFunktionWertgeber::~TTastenFunktionWertgeber() {
  LOG_FKT("TTastenFunktionWertgeber::~TTastenFunktionWertgeber");
}

void TTastenFunktionWertgeber::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionWertgeber::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileStatusLed(grid, kLedBetaetigung);
  // Value range 0 to 255 under tag 7; the step-width spin below allows 1 to 10.
  ZeileSpin(grid, 12050, 7, 255, 0, nWert);
  ZeileCombo(grid, 12046, 8, {{0, 12171}, {1, 12170}}, eWerteVerstellungLang);
  if (eWerteVerstellungLang == ewvlFreigegeben) {
    ZeileCombo(grid, 12059, 9, kTelegrammAbstaende, eZeitZwTelegrammen);
    ZeileSpin(grid, 12034, 10, 10, 1, nSchrittweite);
  }
  Abschluss(col, row);
}

void TTastenFunktionWertgeber::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionWertgeber::SetDefaultFunctionValues");
  eWerteVerstellungLang = ewvlGesperrt;
  eFktStatusLed = 4;
  eZeitZwTelegrammen = 1;
  nSchrittweite = 10;
  // A press sends 255 by default, the top of the spin range.
  nWert = 255;
}

}  // namespace MavuTsFktK472
