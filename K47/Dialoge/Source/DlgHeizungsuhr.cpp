// The heating clock's switching-time editor: day boxes and groups, the
// free-slot count, adding, editing and the write-back into the map.
#include "DlgHeizungsuhr.h"

#include <LogFkt.h>

#include <algorithm>

#include "DialogeDienst.h"
#include "DlgTexte.h"

namespace K47 {
namespace {

// The text ids of single days and of operating modes, indexed by the day code minus 1 (codes 1 to
// 7) and by the mode code minus 1 (codes 1 to 4).
constexpr int kTagIds[7] = {9162, 9157, 9161, 9158, 9160, 9163, 9164};
constexpr int kModusIds[4] = {9231, 9234, 9232, 9230};

}  // namespace

// Reads the flags, selects mode 0 and day group 0, sets the time to 7:00, then fills the rows from
// the map, sorts them and sets the buttons.
TDlgHeizungUhrModell::TDlgHeizungUhrModell(MavuRtrFktK472::MSchaltDaten* map, TDlgSystemFlags* flags,
                                           bool /*zwoelfStunden*/)
    : TDlgSchaltzeitenModell(flags, 9013, 9014, {9025, 9028, 9027, 9023}), fMap(map) {
  LOG_FKT("TDlgHeizungUhr::FormCreate");
  LiesFlags({4});
  CbxBetriebsmodus = 0;
  RdGrpTageClick(0);
  Zeit.SetZeit(7, 0);
  Zeit.ShowTime();
  FillLvSchaltzeiten();
  Sortiere();
  SetButton();
}

// Codes 1 to 7 name one day, 8 is days 1 to 5, 9 is days 6 to 7, and 10 is all days; any other
// code gives an empty text. For example, 9 joins the texts of kTagIds[5] and kTagIds[6].
std::string TDlgHeizungUhrModell::GetDaysStringFromEnum(int code) {
  std::string text;
  auto tage = [&](int von, int bis) {
    for (int t = von; t <= bis; ++t) text += DlgText(kTagIds[t - 1]);
  };
  if (code >= 1 && code <= 7) tage(code, code);
  if (code == 8) tage(1, 5);
  if (code == 9) tage(6, 7);
  if (code == 10) tage(1, 7);
  return text;
}

std::string TDlgHeizungUhrModell::GetBetriebsmodusStringFromEnum(int code) {
  return code >= 1 && code <= 4 ? DlgText(kModusIds[code - 1]) : std::string();
}

void TDlgHeizungUhrModell::Texte(TSchaltzeitZeile& zeile) const {
  zeile.Texte[2] = GetDaysStringFromEnum(zeile.Daten.eWochentag);
  zeile.Texte[3] = GetBetriebsmodusStringFromEnum(zeile.Daten.snWert);
}

void TDlgHeizungUhrModell::FillLvSchaltzeiten() {
  LOG_FKT("TDlgHeizungUhr::FillLvSchaltzeiten");
  if (!fMap) return;
  Zeilen.clear();
  for (const auto& [slot, sd] : *fMap) {
    // A weekday of 0 marks an unused slot; each used row keeps its slot number as key text.
    if (sd.eWochentag == 0) continue;
    Neuzeile({sd.snStunde, sd.snMinute, sd.eWochentag, sd.snDatenTyp, sd.snWert}, std::to_string(slot));
  }
  if (!Zeilen.empty()) Refresh();
}

// Leaves only `box` checked; an out-of-range box such as -1 leaves every box cleared. fBoxGuard is
// restored afterwards.
void TDlgHeizungUhrModell::ClearAllDayChkBox(int box) {
  const bool guard = fBoxGuard;
  fBoxGuard = false;
  ChkBox.fill(false);
  if (box >= 0 && box < 7) ChkBox[box] = true;
  fBoxGuard = guard;
}

// Group 1 checks all days, 2 checks days 1 to 5, and 3 checks days 6 to 7; only group 0 enables
// the boxes, and in edit mode it restores the single loaded day.
void TDlgHeizungUhrModell::ApplyGruppe(int index) {
  RdGrpTage = index;
  ChkBoxEnabled = index == 0;
  switch (index) {
    case 1:
      ChkBox.fill(true);
      break;
    case 2:
      ChkBox = {true, true, true, true, true, false, false};
      break;
    case 3:
      ChkBox = {false, false, false, false, false, true, true};
      break;
    default:
      if (EditMode) ClearAllDayChkBox(fLoadedBox);
      break;
  }
}

void TDlgHeizungUhrModell::RdGrpTageClick(int index) {
  LOG_FKT("TDlgHeizungUhr::RdGrpTageClick");
  if (index < 0 || index > 3) return;
  // The guard stays off while ApplyGruppe sets the boxes and is switched on afterwards, so user
  // clicks take effect from then on.
  fBoxGuard = false;
  ApplyGruppe(index);
  fBoxGuard = true;
  Refresh();
}

void TDlgHeizungUhrModell::ChkBoxClick(int tag, bool checked) {
  if (tag < 0 || tag > 6) return;
  // Clicks are ignored while the guard is off or a group is chosen; in edit mode the clicked day
  // becomes the only checked one.
  if (!fBoxGuard || !ChkBoxEnabled) return;
  ChkBox[tag] = checked;
  if (EditMode) ClearAllDayChkBox(tag);
  Refresh();
}

// Merges checked days into codes. For example, days 1, 2, 6 and 7 give {1, 2, 9}; days 1 to 5 plus
// day 6 give {8, 6}; and all days give {10}.
std::vector<int> TDlgHeizungUhrModell::GetListEnumWochentag() const {
  std::vector<int> codes;
  for (int t = 0; t < 5; ++t)
    if (ChkBox[t]) codes.push_back(t + 1);
  if (codes.size() == 5) codes = {8};
  if (ChkBox[5] && ChkBox[6]) {
    if (!codes.empty() && codes.back() == 8)
      codes.back() = 10;
    else
      codes.push_back(9);
  } else {
    if (ChkBox[5]) codes.push_back(6);
    if (ChkBox[6]) codes.push_back(7);
  }
  return codes;
}

// The result matches ApplyGruppe's indexes: 1 for all days, 2 for days 1 to 5, 3 for days 6 to 7,
// and 0 for anything else.
int TDlgHeizungUhrModell::GetGrpWochentage() const {
  if (std::all_of(ChkBox.begin(), ChkBox.end(), [](bool b) { return b; })) return 1;
  const std::array<bool, 7> werktage = {true, true, true, true, true, false, false};
  const std::array<bool, 7> wochenende = {false, false, false, false, false, true, true};
  if (ChkBox == werktage) return 2;
  if (ChkBox == wochenende) return 3;
  return 0;
}

int TDlgHeizungUhrModell::GetNumberOfUsedTimeSlots() const {
  // A chosen group or a pattern that matches a group takes one slot; otherwise each checked day
  // takes one, so days 1 and 3 take 2.
  if (RdGrpTage != 0 || GetGrpWochentage() != 0) return 1;
  return GetNumberOfCheckedDays();
}

void TDlgHeizungUhrModell::Refresh() {
  // Shows the free slots (kSlots minus the slots used by rows) and the slots the next add would
  // take.
  LblFreieSpeicherplaetze = DlgText(9159) + " " + std::to_string(kSlots - GetNumberOfUsedTimeSlotsFromList()) +
                            "/" + std::to_string(GetNumberOfUsedTimeSlots());
  SetButton();
}

void TDlgHeizungUhrModell::SetButton() {
  const bool tag = std::any_of(ChkBox.begin(), ChkBox.end(), [](bool b) { return b; });
  BtnAddVisible = !EditMode;
  BtnAddEnabled =
      !EditMode && tag && GetNumberOfUsedTimeSlotsFromList() + GetNumberOfUsedTimeSlots() <= kSlots;
  BtnDeleteEnabled = GetNumberOfSelected() >= 1;
  BtnEditEnabled = GetNumberOfSelected() == 1;
}

void TDlgHeizungUhrModell::BtnAddClick() {
  LOG_FKT("TDlgHeizungUhr::BtnAddClick");
  if (EditMode || !BtnAddEnabled) return;
  const auto codes = GetListEnumWochentag();
  for (int code : codes) {
    // Each code becomes a row with data type 0, the mode stored as the combo index plus 1, and key
    // text -1 in place of a slot number.
    Neuzeile({static_cast<std::int16_t>(Zeit.Stunde), static_cast<std::int16_t>(Zeit.Minute),
              static_cast<std::int16_t>(code), 0, static_cast<std::int16_t>(CbxBetriebsmodus + 1)},
             "-1");
  }
  if (codes.empty()) return;
  Refresh();
  Sortiere();
}

void TDlgHeizungUhrModell::LadeZeile(const TSchaltzeit& daten) {
  Zeit.SetZeit(daten.snStunde, daten.snMinute);
  Zeit.ShowTime();
  fBoxGuard = false;
  // fLoadedBox is set only for a single-day code, so that ApplyGruppe(0) in edit mode can check
  // that day again; group codes leave it at -1.
  fLoadedBox = -1;
  RdGrpTage = 0;
  ChkBoxEnabled = true;
  ChkBox.fill(false);
  const int code = daten.eWochentag;
  if (code >= 1 && code <= 7) {
    ChkBox[code - 1] = true;
    fLoadedBox = code - 1;
  } else if (code == 8) {
    ApplyGruppe(2);
  } else if (code == 9) {
    ApplyGruppe(3);
  } else if (code == 10) {
    ApplyGruppe(1);
  }
  fBoxGuard = true;
  // Mode codes 1 to 4 map to combo indexes 0 to 3; out-of-range codes are clamped, so 0 gives 0
  // and 7 gives 3.
  CbxBetriebsmodus = std::clamp(daten.snWert - 1, 0, 3);
  Refresh();
}

bool TDlgHeizungUhrModell::ZeitAusSteuerung(TSchaltzeit& daten) {
  const auto codes = GetListEnumWochentag();
  if (codes.empty()) return false;
  daten.snStunde = static_cast<std::int16_t>(Zeit.Stunde);
  daten.snMinute = static_cast<std::int16_t>(Zeit.Minute);
  // Only the first code is kept; for example, {1, 2, 9} stores 1.
  daten.eWochentag = static_cast<std::int16_t>(codes.front());
  daten.snWert = static_cast<std::int16_t>(CbxBetriebsmodus + 1);
  return true;
}

void TDlgHeizungUhrModell::UpdateMapSchaltDaten() {
  LOG_FKT("TDlgHeizungUhr::UpdateMapSchaltDaten");
  if (!fMap) return;
  // The map is rebuilt as kSlots empty slots, and the rows are then written in order from slot 1;
  // rows beyond kSlots are dropped.
  fMap->clear();
  for (int slot = 1; slot <= kSlots; ++slot) (*fMap)[slot] = {};
  int slot = 1;
  for (const auto& z : Zeilen) {
    if (slot > kSlots) break;
    auto& sd = (*fMap)[slot++];
    sd.snStunde = z.Daten.snStunde;
    sd.snMinute = z.Daten.snMinute;
    sd.eWochentag = z.Daten.eWochentag;
    sd.snWert = z.Daten.snWert;
  }
}

void TDlgHeizungUhrModell::BtnOkClick() {
  LOG_FKT("TDlgHeizungUhr::BtnOkClick");
  if (EditMode) {
    // An open edit is committed to its selected row before the rows are written back.
    SetEditMode(false);
    SetSchaltDatenToList(GetFirstSelection());
  }
  UpdateMapSchaltDaten();
  SchreibeFlags({4});
  ModalResult = 1;
}

bool ShowDlgHeizungsuhr(MavuRtrFktK472::MSchaltDaten* map, TDlgSystemFlags* flags) {
  LOG_FKT("TFormMain::ShowDlgHeizungsuhr");
  TDlgHeizungUhrModell modell(map, flags);
  // Only an OK result (1) counts; the silent default answers 2, so the map and flags stay
  // untouched.
  return GetDialogeDienst().ZeigeHeizungsuhr(modell) == 1;
}

}  // namespace K47
