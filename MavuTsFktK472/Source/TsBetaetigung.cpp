/*
 * Implements the actuation settings: one byte per rocker position 2 to 7, held in FBetaetigung and
 * mapped to record fields through member pointers. Loading and pasting read the fields into the
 * array; Write stores the array after the record head. The grid shows one combo per position that
 * the button count allows. A combo change is kept only if the device instance agrees to rebuild;
 * then the record is rewritten. In every case of a real change, the view, form and tree names are
 * refreshed.
 */
#include "TsBetaetigung.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <list>

#include "Sprmavumodults.h"

namespace MavuTsFktK472 {

namespace {
constexpr int kQuickHelpOffset = 35;
constexpr int kIcon = 35;
// Highest rocker position; positions 2 to 7 map to array indices 0 to 5.
constexpr int kMaxWippen = 7;

const std::string& Txt(int id) { return Sprmavumodults::Text(id); }

// The caption with its "%d" replaced by the number.
std::string MitNummer(const std::string& format, int n) {
  // Only the first "%d" is replaced. For example "Rocker %d" with 3 gives "Rocker 3"; a format
  // without "%d" is returned unchanged.
  const auto pos = format.find("%d");
  if (pos == std::string::npos) return format;
  return format.substr(0, pos) + std::to_string(n) + format.substr(pos + 2);
}

// Betaetigung::Position holds member pointers to the int fields of positions 2 to 7, indexed 0 to
// 5.
int Field(const TDatenStruktur& r, int i) { return r.*K472Felder::Betaetigung::Position[i]; }
int& Field(TDatenStruktur& r, int i) { return r.*K472Felder::Betaetigung::Position[i]; }
}  // namespace

TTsBetaetigung::TTsBetaetigung(void* hMainWnd, int System, int Parent, std::string Name, int tastenanzahl,
                               int Handle)
    : TTsEinstellObjekt(hMainWnd, System, Parent, std::move(Name), Handle, ncDatentyp),
      FQuickHelpIndexOffset(kQuickHelpOffset),
      FTastenanzahl(tastenanzahl) {
  LOG_FKT("TTsBetaetigung::TTsBetaetigung");
  // Every position starts with two buttons.
  for (auto& b : FBetaetigung) b = ebTasten;
}

TTsBetaetigung::~TTsBetaetigung() { LOG_FKT("TTsBetaetigung::~TTsBetaetigung"); }

int TTsBetaetigung::GetQuickHelpIndexOffset() const {
  LOG_FKT("TTsBetaetigung::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TTsBetaetigung::GetName(bool) const {
  LOG_FKT("TTsBetaetigung::GetName");
  return TDataBasis::GetName(false);
}

int TTsBetaetigung::GetTyp() {
  LOG_FKT("TTsBetaetigung::GetTyp");
  return ncDatentyp;
}

int TTsBetaetigung::GetIcon() {
  LOG_FKT("TTsBetaetigung::GetIcon");
  return kIcon;
}

void TTsBetaetigung::SetTastenanzahl(int n) {
  LOG_FKT("TTsBetaetigung::SetTastenanzahl");
  // A count of 0 is allowed and makes BuildInfoWindow show no rows.
  if (n >= 0) FTastenanzahl = n;
}

std::int8_t TTsBetaetigung::GetBetaetigung(int position) const {
  LOG_FKT("TTsBetaetigung::GetBetaetigung");
  // For example position 3 reads index 1, while position 1 or 8 answers ebOhneFunktion.
  if (position < 2 || position > kMaxWippen) return ebOhneFunktion;
  return FBetaetigung[position - 2];
}

void TTsBetaetigung::SetBetaetigung(int position, std::int8_t wert) {
  LOG_FKT("TTsBetaetigung::SetBetaetigung");
  if (position >= 2 && position <= kMaxWippen) FBetaetigung[position - 2] = wert;
}

void TTsBetaetigung::LeseWerte(const TDatenStruktur& record) {
  LOG_FKT("TTsBetaetigung::LeseWerte");
  // Only the low byte of each field is kept.
  for (int i = 0; i < ncPositionen; ++i) FBetaetigung[i] = static_cast<std::int8_t>(Field(record, i) & 0xFF);
}

void TTsBetaetigung::Write(TDatenStruktur& record) {
  LOG_FKT("TTsBetaetigung::Write");
  TDataBasis::Write(record);
  for (int i = 0; i < ncPositionen; ++i) Field(record, i) = static_cast<int>(FBetaetigung[i]);
}

void TTsBetaetigung::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTsBetaetigung::InitFromDB");
  TDataBasis::InitFromDB(record);
  LeseWerte(record);
}

bool TTsBetaetigung::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TTsBetaetigung::Paste");
  // The copy is taken first because the base Paste may change the source. If no record of the type
  // exists, EinfuegeSatz throws and the base Paste never runs.
  const TDatenStruktur kopie = EinfuegeSatz(source);
  const bool ergebnis = TDataBasis::Paste(source, message);
  LeseWerte(kopie);
  return ergebnis;
}

void TTsBetaetigung::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTsBetaetigung::BuildInfoWindow");
  if (!grid) return;
  grid->SetColCount(2);
  BindGridEvents(*grid, this);
  // Two buttons per rocker: 8 buttons give 4 rockers and rows for positions 2 to 4. Fewer than 2
  // buttons, or more than 15, return here, so no rows are added and no active cell is posted.
  const int wippen = FTastenanzahl / 2;
  if (wippen < 1 || wippen > kMaxWippen) return;
  const std::list<TComboWert> werte{TComboWert(Txt(SPR_OHNE_FUNKTION), ebOhneFunktion, -1, -1, -1),
                                    TComboWert(Txt(SPR_TASTEN), ebTasten, -1, -1, -1),
                                    TComboWert(Txt(SPR_WIPPE), ebWippe, -1, -1, -1)};
  // The row tag is the array index k - 2, which GridComboBoxChange checks against ncPositionen.
  for (int k = 2; k <= wippen; ++k)
    AddRowComboBox(grid, MitNummer(Txt(SPR_WIPPE_N_WIPPEN_ODER_TASTEN), k), k - 2, werte, FBetaetigung[k - 2], 0,
                   k > 2);
  if (col >= 0 || row >= 0)
    PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

bool TTsBetaetigung::CallModifyBetaetigung() {
  LOG_FKT("TTsBetaetigung::CallModifyBetaetigung");
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = DEV_BETAETIGUNG_GEAENDERT;
  request.Sender = this;
  request.Data = nullptr;
  // A nonzero reply from the main window counts as agreement.
  return SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool TTsBetaetigung::SchreibeDatensatz() {
  LOG_FKT("TTsBetaetigung::SchreibeDatensatz");
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Parent), Handle));
  if (!record) return false;
  Write(*record);
  return true;
}

void TTsBetaetigung::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TTsBetaetigung::GridComboBoxChange");
  if (!sender) return;
  // Tags outside 0 to 5 are not actuation rows and are ignored.
  if (cell.Tag < 0 || cell.Tag >= ncPositionen) return;
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  int wert = 0;
  if (!combo || !combo->ItemValue(wert)) return;
  std::int8_t& feld = FBetaetigung[cell.Tag];
  const std::int8_t alt = feld;
  feld = static_cast<std::int8_t>(wert);
  // Choosing the same value sends no request and posts nothing.
  if (feld == alt) return;
  // The device instance reads the new value while it rebuilds.
  if (CallModifyBetaetigung())
    SchreibeDatensatz();
  else
    feld = alt;
  // These are posted after a refusal too, so the grid shows the restored value.
  PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
  PostMessageA(GetWindowHandle(), WM_USER_UPDATETREENAMES, 0, 0);
}

void TTsBetaetigung::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TTsBetaetigung::GridEditChange"); }
void TTsBetaetigung::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TTsBetaetigung::GridEllipseClick"); }
void TTsBetaetigung::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TTsBetaetigung::GridExit"); }
void TTsBetaetigung::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TTsBetaetigung::GridExitCell");
}
void TTsBetaetigung::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TTsBetaetigung::GridSpinEditChange");
}
void TTsBetaetigung::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTsBetaetigung::GridSpinEditOverflow");
}
void TTsBetaetigung::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTsBetaetigung::GridSpinEditUnderflow");
}

}  // namespace MavuTsFktK472
