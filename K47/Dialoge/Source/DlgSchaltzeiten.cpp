// The list, sorting, deleting and edit mode shared by the switching-time
// editors.
#include "DlgSchaltzeiten.h"

#include <LogFkt.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "DlgTexte.h"

namespace K47 {
namespace {

// Parses a leading decimal number with std::from_chars; -1 when the text does not start with one
// (an empty text too) or it does not fit an int. A changed or new row's "-1" thus sorts as -1,
// before any loaded slot number.
int ZahlOderMinusEins(const std::string& text) {
  int n = -1;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() ? n : -1;
}

// Lower-cases byte by byte so the text columns compare without regard to case; the cast to
// unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string Klein(const std::string& text) {
  std::string s = text;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Sets the column titles and the non-edit caption and button texts; the derived editor then fills
// the rows.
TDlgSchaltzeitenModell::TDlgSchaltzeitenModell(TDlgSystemFlags* flags, int captionId, int captionEditId,
                                               std::array<int, 4> spaltenIds)
    : fFlags(flags), fCaptionId(captionId), fCaptionEditId(captionEditId), fSpaltenIds(spaltenIds) {
  ResetTitel();
  SetButtonText(false);
}

void TDlgSchaltzeitenModell::ResetTitel() {
  for (int i = 0; i < 4; ++i) Spaltentitel[i] = DlgText(fSpaltenIds[i]);
}

// Index of the first selected row, or -1 when none is selected; edit, delete and apply act on this
// row only.
int TDlgSchaltzeitenModell::GetFirstSelection() const {
  for (std::size_t i = 0; i < Zeilen.size(); ++i)
    if (Zeilen[i].Selected) return static_cast<int>(i);
  return -1;
}

int TDlgSchaltzeitenModell::GetNumberOfSelected() const {
  return static_cast<int>(std::count_if(Zeilen.begin(), Zeilen.end(), [](const auto& z) { return z.Selected; }));
}

// Ignored while the list is disabled (edit mode), so the row being edited keeps its selection.
// Indices outside the list are dropped.
void TDlgSchaltzeitenModell::LvSchaltzeitenClick(const std::vector<int>& ausgewaehlt) {
  if (!ListEnabled) return;
  for (auto& z : Zeilen) z.Selected = false;
  for (int i : ausgewaehlt)
    if (i >= 0 && i < static_cast<int>(Zeilen.size())) Zeilen[i].Selected = true;
  SetButton();
}

void TDlgSchaltzeitenModell::LvSchaltzeitenDblClick() {
  if (GetFirstSelection() >= 0) BtnEditClick();
}

// Clicking the sorted column again flips the direction; another column starts ascending. Example:
// sorted by column 1 ascending, a click on 1 gives descending, a click on 2 gives column 2
// ascending. The titles are reset before " *" marks the sorted one.
void TDlgSchaltzeitenModell::LvSchaltzeitenColumnClick(int spalte) {
  if (spalte < 0 || spalte > 3) return;
  if (spalte == SortSpalte) {
    SortAufsteigend = !SortAufsteigend;
  } else {
    SortSpalte = spalte;
    SortAufsteigend = true;
  }
  Sortiere();
  ResetTitel();
  Spaltentitel[spalte] += " *";
}

// Each column compares one key; rows with equal keys keep their order. A new
// or changed row ("-1") comes before every loaded row by the "Nr." column.
void TDlgSchaltzeitenModell::Sortiere() {
  LOG_FKT("TDlgHeizungUhr::LvSchaltzeitenCompare");
  const int spalte = SortSpalte;
  auto kleiner = [spalte](const TSchaltzeitZeile& a, const TSchaltzeitZeile& b) {
    switch (spalte) {
      case 0:
        return ZahlOderMinusEins(a.Texte[0]) < ZahlOderMinusEins(b.Texte[0]);
      case 1:
        // Compares minutes since midnight: 07:05 is 425 and comes after 06:59 at 419.
        return a.Daten.snStunde * 60 + a.Daten.snMinute < b.Daten.snStunde * 60 + b.Daten.snMinute;
      default:
        // Columns 2 and 3 compare as text, so a value column holding "10" sorts before "9".
        return Klein(a.Texte[spalte]) < Klein(b.Texte[spalte]);
    }
  };
  // Descending order swaps the arguments instead of reversing the result, so stable_sort still
  // keeps rows with equal keys in their order.
  if (SortAufsteigend)
    std::stable_sort(Zeilen.begin(), Zeilen.end(), kleiner);
  else
    std::stable_sort(Zeilen.begin(), Zeilen.end(), [&](const auto& a, const auto& b) { return kleiner(b, a); });
}

void TDlgSchaltzeitenModell::SetButtonText(bool editMode) {
  Caption = DlgText(fCaptionId);
  if (editMode) Caption += " [" + DlgText(fCaptionEditId) + "]";
  BtnAddText = DlgText(9007);
  BtnDeleteText = DlgText(editMode ? 9008 : 9009);
  BtnEditText = DlgText(editMode ? 9006 : 9010);
}

// EditMode is set first because EditModeGeaendert and SetButton read it.
void TDlgSchaltzeitenModell::SetEditMode(bool an) {
  EditMode = an;
  SetButtonText(an);
  ListEnabled = !an;
  EditModeGeaendert();
  SetButton();
}

// Acts as a toggle: outside edit mode it loads the first selected row into the controls; in edit
// mode it leaves edit mode and applies the controls to that row, which is still selected because
// clicks were ignored meanwhile.
void TDlgSchaltzeitenModell::BtnEditClick() {
  LOG_FKT("TDlgHeizungUhr::BtnEditClick");
  if (!EditMode) {
    const int i = GetFirstSelection();
    if (i < 0) return;
    SetEditMode(true);
    LadeZeile(Zeilen[i].Daten);
    return;
  }
  SetEditMode(false);
  SetSchaltDatenToList(GetFirstSelection());
}

// Edit mode has already been left when ZeitAusSteuerung refuses; the row then keeps its old
// values. An applied row is marked "-1" and is not re-sorted.
void TDlgSchaltzeitenModell::SetSchaltDatenToList(int index) {
  if (index < 0 || index >= static_cast<int>(Zeilen.size())) return;
  TSchaltzeit daten = Zeilen[index].Daten;
  if (!ZeitAusSteuerung(daten)) return;
  auto& zeile = Zeilen[index];
  zeile.Daten = daten;
  zeile.Texte[0] = "-1";
  zeile.Texte[1] = TZeitFeld::GetTimeString(daten.snStunde, daten.snMinute);
  Texte(zeile);
}

// In edit mode this button discards the edit. Otherwise it deletes all selected rows and selects
// the row now at the first deleted index.
void TDlgSchaltzeitenModell::BtnDeleteClick() {
  LOG_FKT("TDlgHeizungUhr::BtnDeleteClick");
  if (EditMode) {
    SetEditMode(false);
    return;
  }
  const int index = GetFirstSelection();
  if (index < 0) return;
  DeleteSelected();
  SetItem(index);
  Refresh();
}

void TDlgSchaltzeitenModell::DeleteSelected() {
  std::erase_if(Zeilen, [](const auto& z) { return z.Selected; });
}

// Example: five rows, rows 3 and 4 deleted; three remain and index 3 is clamped to 2, the last
// row.
void TDlgSchaltzeitenModell::SetItem(int index) {
  if (Zeilen.empty() || index < 0) return;
  index = std::min(index, static_cast<int>(Zeilen.size()) - 1);
  for (auto& z : Zeilen) z.Selected = false;
  Zeilen[index].Selected = true;
}

// The row is appended at the end, not sorted in; wertText replaces the value column text that
// Texte produced.
void TDlgSchaltzeitenModell::Neuzeile(const TSchaltzeit& daten, const std::string& nr,
                                      const std::string* wertText) {
  TSchaltzeitZeile zeile;
  zeile.Daten = daten;
  zeile.Texte[0] = nr;
  zeile.Texte[1] = TZeitFeld::GetTimeString(daten.snStunde, daten.snMinute);
  Texte(zeile);
  if (wertText) zeile.Texte[3] = *wertText;
  Zeilen.push_back(std::move(zeile));
}

// The check box is on when any listed flag is set; numbers count from 1. Without a flags face the
// box keeps its value.
void TDlgSchaltzeitenModell::LiesFlags(const std::vector<int>& nummern) {
  if (!fFlags) return;
  std::array<bool, 6> flags{};
  fFlags->GetSystemFlags(flags);
  ChkBoxSchaltzeitenUeberschreiben = false;
  for (int n : nummern) ChkBoxSchaltzeitenUeberschreiben = ChkBoxSchaltzeitenUeberschreiben || flags[n - 1];
}

// Reads all six flags first so the ones not listed are written back unchanged.
void TDlgSchaltzeitenModell::SchreibeFlags(const std::vector<int>& nummern) {
  if (!fFlags) return;
  std::array<bool, 6> flags{};
  fFlags->GetSystemFlags(flags);
  for (int n : nummern) flags[n - 1] = ChkBoxSchaltzeitenUeberschreiben;
  fFlags->SetSystemFlags(flags);
}

}  // namespace K47
