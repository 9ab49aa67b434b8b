/*
 * Rocker function 5, universal value transmitter. The constructor registers six ordinary values
 * and three special ones: start, support and target value. GridExitCell keeps start < support <
 * target, moving neighbours and warning the user when an entry breaks the order.
 * FAktualisierungAusstehend links the two methods. A correction sets it, the next cell exit then
 * only posts a view refresh, and BuildInfoWindow clears it once the rows are rebuilt.
 */
#include "WippenFunktionUniversalwertgeber.h"

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

namespace {
// The corrections' messages.
constexpr int kStartUeberStuetzUndZiel = 12195;  // A
constexpr int kStartUeberStuetz = 12190;         // B
constexpr int kStuetzUnterStart = 12193;         // C
constexpr int kStuetzUeberZiel = 12192;          // D
constexpr int kZielUnterStuetzUndStart = 12196;  // E
constexpr int kZielUnterStuetz = 12194;          // F
// Caption of every correction warning box shown by Meldung.
constexpr int kWerteanpassung = 12191;
}  // namespace

TWippenFunktionUniversalwertgeber::TWippenFunktionUniversalwertgeber(void* hMainWnd, int System, int Parent,
                                                                     std::string Name, int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 160, 12176, 0) {
  LOG_FKT("TWippenFunktionUniversalwertgeber::TWippenFunktionUniversalwertgeber");
  using enum TEingabe;
  const TAuffrischung ansicht = TAuffrischung::Ansicht;
  Wert(6, eWirkungssinnLinkeTaste, WippeUniversalwertgeber::WirkungssinnLinkeTaste, ComboWert, ansicht);
  Wert(7, eReaktionTastendruck, WippeUniversalwertgeber::ReaktionTastendruck, ComboWert, ansicht);
  Wert(8, nAnzahlStufen, WippeUniversalwertgeber::AnzahlStufen, Spin);
  // The time base and both factors travel together.
  Wert(9, eZeitbasisDurchlauf, WippeUniversalwertgeber::ZeitbasisDurchlauf, ComboWert, ansicht).Abhaengig = {10, 11};
  Wert(10, nZeitfaktorTeilbereich1, WippeUniversalwertgeber::ZeitfaktorTeilbereich1, Spin).Abhaengig = {9, 11};
  Wert(11, nZeitfaktorTeilbereich2, WippeUniversalwertgeber::ZeitfaktorTeilbereich2, Spin).Abhaengig = {9, 10};
  // The Sonder input leaves these three values to GridExitCell instead of the ordinary spin
  // handling.
  Wert(TagStart, nStartWert, WippeUniversalwertgeber::StartWert, Sonder);
  Wert(TagStuetz, nStuetzWert, WippeUniversalwertgeber::StuetzWert, Sonder);
  Wert(TagZiel, nZielWert, WippeUniversalwertgeber::ZielWert, Sonder);
  // No refresh is pending for a new function.
  FAktualisierungAusstehend = false;
  SetGlobalParameter();
}

TWippenFunktionUniversalwertgeber::~TWippenFunktionUniversalwertgeber() {
  LOG_FKT("TWippenFunktionUniversalwertgeber::~TWippenFunktionUniversalwertgeber");
}

void TWippenFunktionUniversalwertgeber::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TWippenFunktionUniversalwertgeber::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileCombo(grid, 12054, 6, {{0, 12124}, {1, 12172}}, eWirkungssinnLinkeTaste);
  ZeileCombo(grid, 12029, 7, {{0, 12065}, {1, 12064}}, eReaktionTastendruck);
  ZeileSpin(grid, 12009, 8, 15, 1, nAnzahlStufen);
  ZeileCombo(grid, 12055, 9, {{0, 12153}, {1, 12154}, {2, 12155}, {3, 12156}, {4, 12157}}, eZeitbasisDurchlauf);
  ZeileSpin(grid, 12056, 10, 255, 1, nZeitfaktorTeilbereich1);
  ZeileSpin(grid, 12057, 11, 255, 1, nZeitfaktorTeilbereich2);
  // Limits 0..253, 1..254 and 2..255 leave room for the ordering start < support < target.
  ZeileSpin(grid, 12035, TagStart, 253, 0, nStartWert);
  ZeileSpin(grid, 12040, TagStuetz, 254, 1, nStuetzWert);
  ZeileSpin(grid, 12060, TagZiel, 255, 2, nZielWert);
  // The rows now show the corrected values, so a pending refresh is done.
  FAktualisierungAusstehend = false;
  Abschluss(col, row);
}

void TWippenFunktionUniversalwertgeber::Meldung(int textId) {
  MessageBoxA(GetWindowHandle(), TsText(textId), TsText(kWerteanpassung), MB_OK | MB_ICONWARNING);
}

void TWippenFunktionUniversalwertgeber::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col,
                                                    int row) {
  LOG_FKT("TWippenFunktionUniversalwertgeber::GridExitCell");
  // Only spin edits are handled. While a corrected view is pending, every exit just posts the
  // refresh, so no value is read from a stale row.
  if (!grid || !sender) return;
  if (FAktualisierungAusstehend) {
    Post(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
    return;
  }
  if (!sender->ClassNameIs("TMvSpinEdit")) return;
  TMarken marken;
  // When UebernehmeSpin returns true, the switch is skipped and its marks go straight to
  // Nachbearbeiten; otherwise the three special tags are handled here.
  if (!UebernehmeSpin(sender, cell, marken)) {
    // The spin value is taken as a 16-bit signed number.
    const int neu = static_cast<std::int16_t>(static_cast<TMvSpinEdit*>(sender)->Value);
    switch (cell.Tag) {
      case TagStart:
        // An unchanged value returns with no marks and no post-processing.
        if (neu == nStartWert) return;
        nStartWert = neu;
        marken.Datensatz = true;
        // Example: start 200 with support 127 and target 255 moves support to 201, warning B.
        // Start 250 with target 200 moves support to 251 and target to 252, warning A.
        if (nStartWert >= nStuetzWert) {
          nStuetzWert = nStartWert + 1;
          if (nStuetzWert >= nZielWert) {
            nZielWert = nStuetzWert + 1;
            Meldung(kStartUeberStuetzUndZiel);
          } else {
            Meldung(kStartUeberStuetz);
          }
          marken.Ansicht = true;
        } else {
          marken.Andere = true;
        }
        break;
      case TagStuetz:
        if (neu == nStuetzWert) return;
        nStuetzWert = neu;
        marken.Datensatz = true;
        // Only one neighbour moves. Example: start 100 and support set to 50 gives start 49,
        // warning C. Support 250 with target 200 gives target 251, warning D.
        if (nStuetzWert <= nStartWert) {
          Meldung(kStuetzUnterStart);
          nStartWert = nStuetzWert - 1;
          marken.Ansicht = true;
        } else if (nStuetzWert >= nZielWert) {
          Meldung(kStuetzUeberZiel);
          nZielWert = nStuetzWert + 1;
          marken.Ansicht = true;
        } else {
          marken.Andere = true;
        }
        break;
      case TagZiel:
        if (neu == nZielWert) return;
        nZielWert = neu;
        marken.Datensatz = true;
        // Example: support 127, target set to 100 gives support 99; with start 0 that is warning
        // F. With start 120, start then drops to 98, warning E.
        if (nZielWert <= nStuetzWert) {
          nStuetzWert = nZielWert - 1;
          if (nStuetzWert <= nStartWert) {
            nStartWert = nStuetzWert - 1;
            Meldung(kZielUnterStuetzUndStart);
          } else {
            Meldung(kZielUnterStuetz);
          }
          marken.Ansicht = true;
        } else {
          marken.Andere = true;
        }
        break;
      default:
        return;
    }
  }
  // Datensatz is set for every change, Ansicht only after a correction, Andere otherwise. A
  // correction leaves the refresh pending until the rows are rebuilt.
  if (marken.Ansicht) FAktualisierungAusstehend = true;
  Nachbearbeiten(marken, col, row);
}

// Same values as the header defaults: 10 steps, both factors 10, and start, support and target at
// 0, 127 and 255.
void TWippenFunktionUniversalwertgeber::SetDefaultFunctionValues() {
  LOG_FKT("TWippenFunktionUniversalwertgeber::SetDefaultFunctionValues");
  eWirkungssinnLinkeTaste = ewltStartZiel;
  eReaktionTastendruck = ertStartStop;
  nAnzahlStufen = 10;
  eZeitbasisDurchlauf = 0;
  nZeitfaktorTeilbereich1 = 10;
  nZeitfaktorTeilbereich2 = 10;
  nStartWert = 0;
  nStuetzWert = 127;
  nZielWert = 255;
}

}  // namespace MavuTsFktK472
