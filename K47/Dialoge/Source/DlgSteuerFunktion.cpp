// The control functions' switching-time editor: the function choice, the
// value field and the write-back of the edited copies.
#include "DlgSteuerFunktion.h"

#include <LogFkt.h>

#include <algorithm>
#include <climits>

#include "DialogeDienst.h"
#include "DlgTexte.h"

namespace K47 {

// Opening sequence: the check box comes from flags 5 and 6; each function with a map gets a copy
// to edit, and the first function in the map is shown. SetMinMaxWerte later resets the value field
// set here to the range's lower end.
TDlgStrFunktionModell::TDlgStrFunktionModell(std::map<int, TFunktion> funktionen, TDlgSystemFlags* flags,
                                             bool /*zwoelfStunden*/)
    : TDlgSchaltzeitenModell(flags, 9015, 9016, {9025, 9028, 9024, 9026}), fFunktionen(std::move(funktionen)) {
  LOG_FKT("TDlgStrFunktion::FormCreate");
  LiesFlags({5, 6});
  for (const auto& [nummer, f] : fFunktionen) {
    if (nummer == 1) CbxSteuerfunktionItems.push_back(DlgText(9235));
    if (nummer == 2) CbxSteuerfunktionItems.push_back(DlgText(9236));
    if (f.Map) fKopien[nummer] = *f.Map;
  }
  CbxSteuerfunktion = 0;
  Zeit.SetZeit(7, 0);
  Zeit.ShowTime();
  EdtWert = std::string(1, '0');
  if (!fFunktionen.empty()) {
    fGezeigt = fFunktionen.begin()->first;
    DatenTyp = fFunktionen.begin()->second.DatenTyp;
  }
  SetMinMaxWerte(DatenTyp);
  FillLvSchaltzeiten();
  Sortiere();
  SetButton();
}

// Column text for data type 1 or 5; any other code gives an empty text.
std::string TDlgStrFunktionModell::GetDatentypStringFromEnum(int code) {
  if (code == 1) return DlgText(9233);
  if (code == 5) return DlgText(9237);
  return std::string();
}

// A data type other than 1 or 5 keeps the previous range. The value field is always reset to
// WertMin, so a typed value is lost on switching function.
void TDlgStrFunktionModell::SetMinMaxWerte(int datenTyp) {
  if (datenTyp == 1) {
    WertMin = 0;
    WertMax = 1;
  } else if (datenTyp == 5) {
    WertMin = 0;
    WertMax = 255;
  }
  EdtWert = std::to_string(WertMin);
}

// A number without a function counts as data type 1 (switching).
int TDlgStrFunktionModell::SetDatenTyp(int nummer) const {
  const auto it = fFunktionen.find(nummer);
  return it == fFunktionen.end() ? 1 : it->second.DatenTyp;
}

void TDlgStrFunktionModell::Texte(TSchaltzeitZeile& zeile) const {
  zeile.Texte[2] = GetDatentypStringFromEnum(zeile.Daten.snDatenTyp);
  zeile.Texte[3] = std::to_string(zeile.Daten.snWert);
}

// Slots with data type 0 are empty and get no row; the Nr column shows the slot number. Without a
// copy the list keeps its old rows.
void TDlgStrFunktionModell::FillLvSchaltzeiten() {
  const auto it = fKopien.find(fGezeigt);
  if (it == fKopien.end()) return;
  Zeilen.clear();
  for (const auto& [slot, sd] : it->second) {
    if (sd.snDatenTyp == 0) continue;
    Neuzeile({sd.snStunde, sd.snMinute, sd.eWochentag, sd.snDatenTyp, sd.snWert}, std::to_string(slot));
  }
  if (!Zeilen.empty()) Refresh();
}

// Clears all kSlots slots (data type 0 marks them empty), then fills slots from 1 in the list's
// current order, not by the Nr text. Example: list sorted by time descending, 18:00 then 07:00,
// gives slot 1 = 18:00. The weekday is left at 0.
void TDlgStrFunktionModell::UpdateMapSchaltDaten() {
  const auto it = fKopien.find(fGezeigt);
  if (it == fKopien.end()) return;
  auto& map = it->second;
  map.clear();
  for (int slot = 1; slot <= kSlots; ++slot) map[slot] = {};
  int slot = 1;
  for (const auto& z : Zeilen) {
    if (slot > kSlots) break;
    auto& sd = map[slot++];
    sd.snStunde = z.Daten.snStunde;
    sd.snMinute = z.Daten.snMinute;
    sd.snDatenTyp = z.Daten.snDatenTyp;
    sd.snWert = z.Daten.snWert;
  }
}

// Saves the shown list into its copy before switching, so edits survive going back and forth.
// Position counts from 0, the function number from 1.
void TDlgStrFunktionModell::CbxSteuerfunktionChange(int position) {
  LOG_FKT("TDlgStrFunktion::CbxSteuerfunktionChange");
  if (position == CbxSteuerfunktion || !CbxSteuerfunktionEnabled) return;
  UpdateMapSchaltDaten();
  const int nummer = position + 1;
  if (fFunktionen.count(nummer)) {
    fGezeigt = nummer;
    if (fKopien.count(nummer)) {
      DatenTyp = SetDatenTyp(nummer);
      SetMinMaxWerte(DatenTyp);
      FillLvSchaltzeiten();
      SetButton();
    }
  }
  CbxSteuerfunktion = position;
}

// True when the key may enter the field.
bool TDlgStrFunktionModell::EdtWertKeyPress(char zeichen) {
  return (zeichen >= '0' && zeichen <= '9') || zeichen == '\b';
}

// Example: "300" gives 300, "12a" gives false. Each step caps at INT_MAX, so the long long never
// overflows on long digit strings.
bool TDlgStrFunktionModell::LiesWert(int& wert) const {
  if (EdtWert.empty()) return false;
  long long n = 0;
  for (char c : EdtWert) {
    if (c < '0' || c > '9') return false;
    n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
  }
  wert = static_cast<int>(n);
  return true;
}

// Only a number outside the range is rewritten; "007" stays as typed.
void TDlgStrFunktionModell::EdtWertExit() {
  int wert = 0;
  if (!LiesWert(wert)) return;
  if (wert < WertMin || wert > WertMax) EdtWert = std::to_string(std::clamp(wert, WertMin, WertMax));
}

// A field holding no number steps from WertMin. Example: range 0..255, field "255", step +1 stays
// 255.
void TDlgStrFunktionModell::UpDownWert(int richtung) {
  int wert = WertMin;
  LiesWert(wert);
  EdtWert = std::to_string(std::clamp(wert + richtung, WertMin, WertMax));
}

void TDlgStrFunktionModell::SetButton() {
  BtnAddVisible = !EditMode;
  // Adding needs edit mode off and fewer than two rows; editing needs exactly one selected row.
  BtnAddEnabled = !EditMode && GetNumberOfUsedTimeSlotsFromList() < kSlots;
  BtnDeleteEnabled = GetNumberOfSelected() >= 1;
  BtnEditEnabled = GetNumberOfSelected() == 1;
}

bool TDlgStrFunktionModell::ZeitAusSteuerung(TSchaltzeit& daten) {
  int wert = 0;
  if (!LiesWert(wert)) return false;
  daten.snStunde = static_cast<std::int16_t>(Zeit.Stunde);
  daten.snMinute = static_cast<std::int16_t>(Zeit.Minute);
  daten.snDatenTyp = static_cast<std::int16_t>(DatenTyp);
  // The field is left (and clamped) before any button is reached; a value
  // that bypassed that still never leaves the data type's range.
  daten.snWert = static_cast<std::int16_t>(std::clamp(wert, WertMin, WertMax));
  return true;
}

// BtnAddEnabled is checked again in case the view calls anyway. The value column shows the field's
// text as typed ("007"), while the data holds the clamped number.
void TDlgStrFunktionModell::BtnAddClick() {
  LOG_FKT("TDlgStrFunktion::BtnAddClick");
  if (EditMode || !BtnAddEnabled) return;
  TSchaltzeit daten;
  if (!ZeitAusSteuerung(daten)) return;
  Neuzeile(daten, "-1", &EdtWert);
  SetButton();
}

void TDlgStrFunktionModell::LadeZeile(const TSchaltzeit& daten) {
  Zeit.SetZeit(daten.snStunde, daten.snMinute);
  Zeit.ShowTime();
  EdtWert = std::to_string(daten.snWert);
}

// After the list is stored in its copy, every copy is written back, including functions switched
// away from earlier. Both flags 5 and 6 get the check box's state.
void TDlgStrFunktionModell::BtnOkClick() {
  LOG_FKT("TDlgStrFunktion::BtnOkClick");
  if (EditMode) {
    // A pending edit whose value field holds no number keeps the dialog
    // open, so the edit is not lost.
    int wert = 0;
    if (!LiesWert(wert)) return;
    SetEditMode(false);
    SetSchaltDatenToList(GetFirstSelection());
  }
  UpdateMapSchaltDaten();
  for (auto& [nummer, kopie] : fKopien) {
    const auto& f = fFunktionen[nummer];
    if (f.Map) *f.Map = kopie;
  }
  SchreibeFlags({5, 6});
  ModalResult = 1;
}

// True only when the dialog service returns 1, the ModalResult that BtnOkClick sets.
bool ShowDlgSteuerfunktion(std::map<int, TDlgStrFunktionModell::TFunktion> funktionen, TDlgSystemFlags* flags) {
  LOG_FKT("TFormMain::ShowDlgSteuerfunktion");
  TDlgStrFunktionModell modell(std::move(funktionen), flags);
  return GetDialogeDienst().ZeigeStrFunktion(modell) == 1;
}

}  // namespace K47
