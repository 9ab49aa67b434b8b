/*
 * Implements the root node of the push-button family. Most overrides answer a fixed value (type,
 * icon, list style, no children, no drop, no global parameters) or pass straight to TDataBasis for
 * reading and writing the record. The grid events and object creation do nothing. DatenAbgleich
 * renames the node to its default name after a successful base match. Insertion accepts a record
 * set only if it holds a record of the root's own type.
 */
#include "TastsensorFunktion.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

namespace MavuTsFktK472 {

namespace {
// Offset -1 into the quick help, handed out unchanged by GetQuickHelpIndexOffset.
constexpr int kQuickHelpOffset = -1;
constexpr int kIcon = 31;
}  // namespace

TTastsensorFunktion::TTastsensorFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FQuickHelpIndexOffset(kQuickHelpOffset) {
  LOG_FKT("TTastsensorFunktion::TTastsensorFunktion");
}

TTastsensorFunktion::~TTastsensorFunktion() { LOG_FKT("TTastsensorFunktion::~TTastsensorFunktion"); }

int TTastsensorFunktion::GetQuickHelpIndexOffset() const {
  LOG_FKT("TTastsensorFunktion::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The flag is ignored: the name is always the base name without any extra.
std::string TTastsensorFunktion::GetName(bool) const {
  LOG_FKT("TTastsensorFunktion::GetName");
  return TDataBasis::GetName(false);
}

int TTastsensorFunktion::GetTyp() {
  LOG_FKT("TTastsensorFunktion::GetTyp");
  return ncDatentyp;
}

int TTastsensorFunktion::ListStyle() {
  LOG_FKT("TTastsensorFunktion::ListStyle");
  return 0;
}

int TTastsensorFunktion::GetIcon() {
  LOG_FKT("TTastsensorFunktion::GetIcon");
  return kIcon;
}

bool TTastsensorFunktion::AllowChild(int) {
  LOG_FKT("TTastsensorFunktion::AllowChild");
  return false;
}

bool TTastsensorFunktion::IsVisible() {
  LOG_FKT("TTastsensorFunktion::IsVisible");
  return true;
}

void TTastsensorFunktion::Write(TDatenStruktur& record) {
  LOG_FKT("TTastsensorFunktion::Write");
  TDataBasis::Write(record);
}

void TTastsensorFunktion::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTastsensorFunktion::InitFromDB");
  TDataBasis::InitFromDB(record);
}

// The name follows the program's language: after a reload the device
// instance hands out the default name of the record type.
bool TTastsensorFunktion::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TTastsensorFunktion::DatenAbgleich");
  // A failed base match returns false and leaves the name as it was. A missing default name also
  // returns false, but after the base match has run.
  if (!TDataBasis::DatenAbgleich(b1, b2)) return false;
  std::string name;
  if (!GetDefaultName(name)) return false;
  SetName(name);
  return true;
}

bool TTastsensorFunktion::AllowDrop(TDataBasis*) {
  LOG_FKT("TTastsensorFunktion::AllowDrop");
  return false;
}

void TTastsensorFunktion::Drop(TDataBasis*) { LOG_FKT("TTastsensorFunktion::Drop"); }

void TTastsensorFunktion::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastsensorFunktion::BuildInfoWindow");
  if (!grid) return;
  if (GetOpenAll()) grid->Tag = -1;
  // Two columns are set and the events bound, but the root adds no rows.
  grid->SetColCount(2);
  BindGridEvents(*grid, this);
  // Posted rather than sent, so the cell is activated after the grid is built. A col and row both
  // below zero mean there is no cell to restore.
  if (col >= 0 || row >= 0)
    PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

bool TTastsensorFunktion::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TTastsensorFunktion::Einfuegen");
  // One record of the root's type is enough for the whole map, records of other types included, to
  // go to the base. An empty map gives false.
  for (const auto& [key, record] : records)
    if (record.Typ == ncDatentyp) return TDataBasis::Einfuegen(records);
  return false;
}

bool TTastsensorFunktion::GlobalParameterEnabled() {
  LOG_FKT("TTastsensorFunktion::GlobalParameterEnabled");
  return false;
}

// Not an override, so callers through the base type never reach these two.
bool TTastsensorFunktion::CreateObjects() {
  LOG_FKT("TTastsensorFunktion::CreateObjects");
  return false;
}

bool TTastsensorFunktion::DeleteObjects() {
  LOG_FKT("TTastsensorFunktion::DeleteObjects");
  return false;
}

void TTastsensorFunktion::GridComboBoxChange(TObject*, TCell&, int, int) {
  LOG_FKT("TTastsensorFunktion::GridComboBoxChange");
}
void TTastsensorFunktion::GridEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TTastsensorFunktion::GridEditChange");
}
void TTastsensorFunktion::GridEllipseClick(TObject*, TCell&, int, int) {
  LOG_FKT("TTastsensorFunktion::GridEllipseClick");
}
void TTastsensorFunktion::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TTastsensorFunktion::GridExit");
}
void TTastsensorFunktion::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TTastsensorFunktion::GridExitCell");
}
void TTastsensorFunktion::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TTastsensorFunktion::GridSpinEditChange");
}
void TTastsensorFunktion::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTastsensorFunktion::GridSpinEditOverflow");
}
void TTastsensorFunktion::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTastsensorFunktion::GridSpinEditUnderflow");
}

}  // namespace MavuTsFktK472
