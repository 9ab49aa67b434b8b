/*
 * Implements the base object of the data model; many of its methods are empty defaults. The real
 * work goes through messages to the main window hMainWnd: Handles, records, data pointers and
 * change requests are obtained with SendMessageA, often through a tagRecDatenTransport on the
 * stack that the window reads during the synchronous call. The Add row methods build grid rows for
 * the info window, and AddRow adds the change-mark column while BeginGlobalParameter is in effect.
 * FGlobalParameterMap holds the registered copyable parameters per row tag, FMarken holds the keep
 * or change mark per tag, and TAenderungSonstBehalten brackets a change as a begin followed by an
 * end or a discard.
 */
#include "DataBasis.h"

#include <LogFkt.h>

#include <algorithm>
#include <exception>

#include "BasisDatentypen.h"
#include "SprMavuBasicD.h"

namespace {
// Handles for objects made while no device answers WM_USER_GETEIBHANDLE.
TEibHandle& ProcessHandles() {
  // One table for the whole process, starting empty, so the first fallback Handle is 1.
  static TEibHandle handles;
  return handles;
}

int FreshHandle(HWND wnd) {
  // The window answers with a pointer to its device's Handle table, or 0 when it has none, in
  // which case the process table is used.
  auto* handles = reinterpret_cast<TEibHandle*>(SendMessageA(wnd, WM_USER_GETEIBHANDLE, 0, 0));
  return handles ? handles->GetNewHandle() : ProcessHandles().GetNewHandle();
}
}  // namespace

TDataBasis::TDataBasis(void* hMainWnd_, int System_, int Parent_, std::string Name_, int Handle_)
    : Handle(Handle_), System(System_), Parent(Parent_), Name(std::move(Name_)),
      hMainWnd(static_cast<HWND>(hMainWnd_)), BasisText("TDataBasis") {
  LOG_FKT("TDataBasis::TDataBasis");
  // Handle 0 means none was given, so a fresh one is drawn, from the device's table when the
  // window supplies one.
  if (Handle == 0) Handle = FreshHandle(hMainWnd);
}

TDataBasis::~TDataBasis() = default;

void TDataBasis::SetOpenAll() { FOpenAll = true; }
void TDataBasis::ClearOpenAll() { FOpenAll = false; }
void TDataBasis::BeginGlobalParameter() { FGlobalParameter = true; }
void TDataBasis::EndGlobalParameter() { FGlobalParameter = false; }

std::string TDataBasis::GetName(bool) const { return Name; }
void TDataBasis::SetName(const std::string& name) { Name = name; }
void TDataBasis::SetParent(int parent) { Parent = parent; }
int TDataBasis::GetParent() { return Parent; }
HWND TDataBasis::GetWindowHandle() { return hMainWnd; }
void TDataBasis::KonvertHandle(TEibHandle*) {}
bool TDataBasis::SetObjIdent(signed char) { return false; }
bool TDataBasis::IsVisible() { return true; }
void TDataBasis::FillViews(TDrawGridSE*, TListView*) {}

void TDataBasis::Write(TDatenStruktur& record) {
  LOG_FKT("TDataBasis::Write");
  record.Handle = Handle;
  record.Name = Name;
  // The type is narrowed to 16 bits; PosId is stored in Param1, where InitFromDB reads it back.
  record.Typ = static_cast<std::int16_t>(GetTyp());
  record.Parent = Parent;
  record.System = System;
  record.Param1 = PosId;
}

// Reads back what Write stored except Handle and Typ, which the object keeps.
void TDataBasis::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TDataBasis::InitFromDB");
  Name = record.Name;
  Parent = record.Parent;
  System = record.System;
  PosId = record.Param1;
}

void TDataBasis::SetPosId(int posId) { PosId = posId; }
void TDataBasis::SetPosId(TDataBasis* other) {
  // A null object leaves PosId unchanged.
  if (other) PosId = other->GetPosId();
}
int TDataBasis::GetPosId() { return PosId; }
bool TDataBasis::DatenAbgleich(bool, bool) { return true; }

TDataBasis* TDataBasis::GetPointerFromHandle(int handle) {
  LOG_FKT("TDataBasis::GetPointerFromHandle");
  // The window maps the Handle to its object; an answer of 0 comes back as null.
  return reinterpret_cast<TDataBasis*>(
      SendMessageA(hMainWnd, WM_USER_GETDATAPOINTER, static_cast<WPARAM>(handle), 0));
}

void TDataBasis::DeleteDBEntry() {}
void TDataBasis::DeleteDS() {}

// Null is refused; otherwise AllowChild decides on the other object's type.
bool TDataBasis::AllowDrop(TDataBasis* other) { return other && AllowChild(other->GetTyp()); }
void TDataBasis::Drop(TDataBasis*) {}
int TDataBasis::GetChildCount(bool) { return 0; }
TDataBasis* TDataBasis::GetChild(int, bool) { return nullptr; }

void TDataBasis::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TDataBasis::BuildInfoWindow");
  if (!grid) return;
  // The third column holds the change marks of global-parameter mode.
  grid->SetColCount(FGlobalParameter ? 3 : 2);
  // The active cell is posted, not sent, so the window handles it after the grid has been built;
  // this happens when col or row is 0 or more.
  if (col >= 0 || row >= 0)
    PostMessageA(hMainWnd, WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

bool TDataBasis::Einfuegen(const std::map<int, TDatenStruktur>&) { return true; }
void TDataBasis::IxarImport(const std::map<int, TDatenStruktur>&, bool) {}

bool TDataBasis::ModifyObject(int set, int base, int offset, bool interactive) {
  LOG_FKT("TDataBasis::ModifyObject");
  tagRecDatenTransport request;
  request.Handle = Handle;
  request.Kind = DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER;
  request.Sender = this;
  // base goes to Value2, set to Value3 and offset to Value4; the result is true when the window
  // answers nonzero.
  request.Value2 = base;
  request.Value3 = set;
  request.Value4 = offset;
  request.Flag = interactive;
  return SendMessageA(hMainWnd, WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

TDataBasis::TAenderungSonstBehalten::TAenderungSonstBehalten(TDataBasis* objekt)
    : Ausnahmen(std::uncaught_exceptions()) {
  LOG_FKT("TDataBasis::TAenderungSonstBehalten::TAenderungSonstBehalten");
  if (!objekt) return;
  // Only the window and the Handle are kept: the object itself may go
  // during the change.
  Wnd = objekt->GetWindowHandle();
  Handle = objekt->Handle;
  // Offen is set only when the window acknowledges the begin, so an unacknowledged change is never
  // ended or discarded.
  Offen = Senden(AenderungBeginnen);
}

TDataBasis::TAenderungSonstBehalten::~TAenderungSonstBehalten() {
  LOG_FKT("TDataBasis::TAenderungSonstBehalten::~TAenderungSonstBehalten");
  const bool ausnahme = std::uncaught_exceptions() > Ausnahmen;
  // The change is discarded when Verworfen was set or an exception is unwinding through the guard;
  // otherwise it is ended.
  if (Offen) Senden(Verworfen || ausnahme ? AenderungVerwerfen : AenderungBeenden);
}

bool TDataBasis::TAenderungSonstBehalten::Senden(int schritt) {
  // Without a window nothing is sent and the step counts as not acknowledged.
  if (!Wnd) return false;
  tagRecDatenTransport request;
  request.Handle = Handle;
  request.Kind = DT_AENDERUNG;
  request.Value = schritt;
  return SendMessageA(Wnd, WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool TDataBasis::Paste(TDatenManager<TDatenStruktur>*, std::string&) { return true; }
bool TDataBasis::Reset(std::string&) { return true; }
bool TDataBasis::Import(TDatenManager<TDatenStruktur>*, bool, bool, std::string&, int) { return true; }
int TDataBasis::GetPos() { return GetPosId(); }
void TDataBasis::SetPos(int pos) { SetPosId(pos); }
bool TDataBasis::GlobalParameterEnabled() { return false; }

bool TDataBasis::SetGlobalParameterValue(int tag, tagEnumGlobalParameterValue value) {
  LOG_FKT("TDataBasis::SetGlobalParameterValue");
  // Only tags registered with InsertGlobalParameterDataIntoMap take a mark; any other tag returns
  // false.
  if (!FGlobalParameterMap.count(tag)) return false;
  FMarken[tag] = value;
  // Dependents get the same mark one level deep; their own dependents are not followed.
  SetGlobalParameterDependenciesToValue(tag, value);
  return true;
}

bool TDataBasis::SetGlobalParameterValue(int tag, TComboBox* combo) {
  LOG_FKT("TDataBasis::SetGlobalParameterValue");
  if (!combo || combo->ItemIndex < 0) return false;
  // Entry 0 means keep and any other selected entry means change; no selection (-1) returns false.
  return SetGlobalParameterValue(tag, combo->ItemIndex == 0 ? gpvNichtAendern : gpvAendern);
}

bool TDataBasis::ChangeGlobalParameter() {
  LOG_FKT("TDataBasis::ChangeGlobalParameter");
  // True as soon as one registered tag is marked to change; marks on tags outside the map are not
  // counted.
  for (const auto& entry : FGlobalParameterMap)
    if (ChangeParameter(entry.first)) return true;
  return false;
}

int TDataBasis::WriteGlobalParameter(TDatenManager<TDatenStruktur>*, TDatenStruktur*, std::string&) { return 1; }

TDatenStruktur* TDataBasis::GetDatensatz(int system, int handle) {
  LOG_FKT("TDataBasis::GetDatensatz");
  return reinterpret_cast<TDatenStruktur*>(SendMessageA(hMainWnd, WM_USER_GETDATENSATZ2,
                                                        static_cast<WPARAM>(system), static_cast<LPARAM>(handle)));
}

TDatenStruktur* TDataBasis::GetNewNebenDatensatz(TDatenStruktur* previous) {
  LOG_FKT("TDataBasis::GetNewNebenDatensatz");
  if (!previous) return nullptr;
  // The Handle is drawn before the record is requested; when the window returns no record, null
  // comes back and previous is left unchanged.
  const int handle = FreshHandle(hMainWnd);
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(hMainWnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Handle), handle));
  if (!record) return nullptr;
  record->Handle = handle;
  // The record belongs to this object and becomes the new end of the chain: previous now points at
  // it, and its own Next is 0.
  record->Parent = Handle;
  record->System = System;
  record->Typ = DatentypNebenDatensatz;
  record->Next = 0;
  previous->Next = handle;
  return record;
}

// --- Rows --------------------------------------------------------------------

void TDataBasis::AddRow(TDrawGridSE* grid, TGridRow& row, int rowNumber) {
  // A nonzero row number doubles as the quick-help index. Row number 0 uses the offset plus the
  // tag, e.g. offset 100 and tag 5 give 105.
  const int quickHelp = rowNumber != 0 ? rowNumber : GetQuickHelpIndexOffset() + row.Tag;
  row.RowNumber = rowNumber;
  for (TCell& cell : row.Cells) {
    cell.Tag = row.Tag;
    cell.QuickHelp = quickHelp;
  }
  const auto it = FGlobalParameterMap.find(row.Tag);
  // The mark combo appears only in global-parameter mode, for non-caption rows whose tag is
  // registered with Wert not 0; its value shows the current mark.
  if (FGlobalParameter && row.Kind != TGridRowKind::Caption && it != FGlobalParameterMap.end() &&
      it->second->Wert != 0) {
    row.HasMark = true;
    row.Mark.Entries = {{Sprmavubasicd::Text(SPR_NICHT_AENDERN), gpvNichtAendern},
                        {Sprmavubasicd::Text(SPR_AENDERN), gpvAendern}};
    row.Mark.Value = ChangeParameter(row.Tag) ? gpvAendern : gpvNichtAendern;
    // In global-parameter mode the value cell is read-only on every row, marked or not, so the row
    // must then have at least two cells.
    row.Cells[1].ReadOnly = true;
  } else if (FGlobalParameter) {
    row.Cells[1].ReadOnly = true;
  }
  grid->AddRow(row);
}

void TDataBasis::AddRowCaption(TDrawGridSE* grid, int tag, const std::string& caption, const std::string& text,
                               TEnumGroupTitleState state, bool flag) {
  LOG_FKT("TDataBasis::AddRowCaption");
  if (!grid) return;
  TGridRow row;
  row.Kind = TGridRowKind::Caption;
  row.Tag = tag;
  row.Caption = caption;
  row.Editor.Text = text;
  row.GroupTitleState = state;
  row.Flag = flag;
  AddRow(grid, row, 0);
}

void TDataBasis::AddRowComboBox(TDrawGridSE* grid, const std::string& caption, int tag,
                                const std::list<TComboWert>& list, int value, int rowNumber, bool flag) {
  LOG_FKT("TDataBasis::AddRowComboBox");
  if (!grid) return;
  TGridRow row;
  row.Kind = TGridRowKind::ComboBox;
  row.Tag = tag;
  row.Caption = caption;
  // Only Text and Wert are taken; the three Zusatz numbers are dropped.
  for (const TComboWert& w : list) row.Editor.Entries.push_back({w.Text, w.Wert});
  row.Editor.Value = value;
  row.Flag = flag;
  AddRow(grid, row, rowNumber);
}

void TDataBasis::AddBoolRow(TDrawGridSE* grid, const std::string& caption, int tag, int value, int textNein,
                            int textJa, int rowNumber, bool flag) {
  // Entry 0 carries the "no" text with value 0 and entry 1 the "yes" text with value 1, so value
  // selects the entry by number.
  std::list<TComboWert> list{TComboWert(Sprmavubasicd::Text(textNein), 0), TComboWert(Sprmavubasicd::Text(textJa), 1)};
  AddRowComboBox(grid, caption, tag, list, value, rowNumber, flag);
}

void TDataBasis::AddRowComboBoxYes(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value,
                                   int rowNumber, bool flag) {
  AddBoolRow(grid, caption, tag, value, SPR_NEIN, SPR_JA, rowNumber, flag);
}
void TDataBasis::AddRowComboBoxOn(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value,
                                  int rowNumber, bool flag) {
  AddBoolRow(grid, caption, tag, value, SPR_AUS, SPR_EIN, rowNumber, flag);
}
void TDataBasis::AddRowComboBoxOnList(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value,
                                      int rowNumber, bool flag) {
  AddBoolRow(grid, caption, tag, value, SPR_AUS, SPR_EIN, rowNumber, flag);
}
void TDataBasis::AddRowComboBoxEnable(TDrawGridSE* grid, const std::string& caption, int tag, TEnumBool value,
                                      int rowNumber, bool flag) {
  AddBoolRow(grid, caption, tag, value, SPR_GESPERRT, SPR_FREIGEGEBEN, rowNumber, flag);
}
void TDataBasis::AddRowComboBoxYesList(TDrawGridSE* grid, const std::string& caption, int tag, int value,
                                       int rowNumber, bool flag) {
  // Any nonzero value selects entry 1, e.g. 5 gives 1.
  AddBoolRow(grid, caption, tag, value != 0 ? 1 : 0, SPR_NEIN, SPR_JA, rowNumber, flag);
}

void TDataBasis::AddRowEditFeld(TDrawGridSE* grid, const std::string& caption, int tag, const std::string& text,
                                int rowNumber, bool flag, int) {
  LOG_FKT("TDataBasis::AddRowEditFeld");
  if (!grid) return;
  TGridRow row;
  row.Kind = TGridRowKind::EditFeld;
  row.Tag = tag;
  row.Caption = caption;
  row.Editor.Text = text;
  row.Flag = flag;
  AddRow(grid, row, rowNumber);
}

void TDataBasis::AddRowSpinEdit(TDrawGridSE* grid, const std::string& caption, int tag, int max, int min,
                                int step, int value, int rowNumber, bool flag) {
  LOG_FKT("TDataBasis::AddRowSpinEdit");
  if (!grid) return;
  TGridRow row;
  row.Kind = TGridRowKind::SpinEdit;
  row.Tag = tag;
  row.Caption = caption;
  row.Editor.MaxValue = max;
  row.Editor.MinValue = min;
  row.Editor.Increment = step;
  row.Editor.Value = value;
  row.Flag = flag;
  AddRow(grid, row, rowNumber);
}

void TDataBasis::AddRowSpinEditComma(TDrawGridSE* grid, const std::string& caption, int tag, double max,
                                     double min, int step, double value, int decimals, int rowNumber, bool flag) {
  LOG_FKT("TDataBasis::AddRowSpinEditComma");
  if (!grid) return;
  TGridRow row;
  row.Kind = TGridRowKind::SpinEdit;
  row.Tag = tag;
  row.Caption = caption;
  // Values are kept as integers scaled by 10^decimals, so max 12.5 with 1 decimal becomes 125.
  // step is taken as is in those scaled units, so 5 means 0.5.
  row.Editor.MaxValue = MakeDoubleToInt(max, decimals);
  row.Editor.MinValue = MakeDoubleToInt(min, decimals);
  row.Editor.Increment = step;
  row.Editor.Decimals = decimals;
  row.Editor.Value = MakeDoubleToInt(value, decimals);
  row.Flag = flag;
  AddRow(grid, row, rowNumber);
}

bool TDataBasis::IsGroupOpen(TEnumGroupTitleState state) const {
  // States 2 and 4 are open, and open-all shows every group whatever its state.
  return state == gtsOffenStart || state == gtsOffen || FOpenAll;
}

bool TDataBasis::ChangeGroupTitleState(TEnumGroupTitleState& state) {
  LOG_FKT("TDataBasis::ChangeGroupTitleState");
  // An open state closes to gtsZu, and any other state becomes gtsOffen. The result is false while
  // open-all is set, because IsGroupOpen then reports open regardless of the state.
  state = (state == gtsOffenStart || state == gtsOffen) ? gtsZu : gtsOffen;
  return !FOpenAll;
}

int TDataBasis::MakeDoubleToInt(double value, int decimals) {
  // Rounds half away from zero: 1.25 with 1 decimal gives 12.5, which becomes 13, and -1.25 gives
  // -13.
  return static_cast<int>(std::lround(value * std::pow(10.0, decimals)));
}

// The inverse scaling: 125 with 1 decimal gives 12.5.
double TDataBasis::MakeIntToDouble(int value, int decimals) { return value / std::pow(10.0, decimals); }

bool TDataBasis::SetValidSpinEditPosition(TMvSpinEdit* spin) {
  LOG_FKT("TDataBasis::SetValidSpinEditPosition");
  // A reversed range is refused and Value is left unchanged.
  if (!spin || spin->MinValue > spin->MaxValue) return false;
  // long long keeps v - lo from overflowing int, and a step of 0 or less counts as 1.
  const long long lo = spin->MinValue, hi = spin->MaxValue, step = spin->Increment > 0 ? spin->Increment : 1;
  long long v = std::clamp<long long>(spin->Value, lo, hi);
  // For range 0–10 with step 4, value 5 gives k 1, i.e. 4, and value 6 gives k 2, i.e. 8.
  long long k = (v - lo + step / 2) / step;  // nearest step, halves upwards
  v = lo + k * step;
  // Rounding can pass max: value 10 gives k 3, i.e. 12, so the highest grid point not above max,
  // 8, is taken instead.
  if (v > hi) v = lo + ((hi - lo) / step) * step;
  spin->Value = static_cast<int>(v);
  return true;
}

// --- Global parameters -------------------------------------------------------

void TDataBasis::ClearGlobalParameterMap() {
  LOG_FKT("TDataBasis::ClearGlobalParameterMap");
  FGlobalParameterMap.clear();
  // The marks are cleared too, so no mark outlives its parameter.
  FMarken.clear();
}

void TDataBasis::InsertGlobalParameterDataIntoMap(int tag, TGlobalParameter* parameter) {
  LOG_FKT("TDataBasis::InsertGlobalParameterDataIntoMap");
  if (!parameter) return;
  auto& slot = FGlobalParameterMap[tag];
  // The map takes ownership. Inserting the same pointer again leaves the slot alone, so it is not
  // reset onto itself, while a different pointer replaces and releases the old one.
  if (slot.get() != parameter) slot.reset(parameter);
}

const TGlobalParameter* TDataBasis::GetGlobalParameter(int tag) const {
  const auto it = FGlobalParameterMap.find(tag);
  return it == FGlobalParameterMap.end() ? nullptr : it->second.get();
}

bool TDataBasis::ChangeParameter(int tag) const {
  const auto it = FMarken.find(tag);
  // A tag without a mark counts as keep.
  return it != FMarken.end() && it->second == gpvAendern;
}

void TDataBasis::SetGlobalParameterDependenciesToValue(int tag, tagEnumGlobalParameterValue value) {
  LOG_FKT("TDataBasis::SetGlobalParameterDependenciesToValue");
  const TGlobalParameter* p = GetGlobalParameter(tag);
  if (!p) return;
  for (int dependent : p->GetDependentCellTags()) FMarken[dependent] = value;
}

bool TDataBasis::GetDefaultName(std::string& name) {
  LOG_FKT("TDataBasis::GetDefaultName");
  tagRecDatenTransport request;
  request.Handle = Handle;
  request.Kind = DT_DEFAULT_NAME;
  request.Sender = this;
  // The window writes the default name into name through Data during the synchronous send; the
  // result is true when it answers nonzero.
  request.Data = &name;
  return SendMessageA(GetWindowHandle(), WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

void TDataBasis::DeleteNebenDatensaetze(TDatenStruktur& record, int oldNext) {
  LOG_FKT("TDataBasis::DeleteNebenDatensaetze");
  // Only a positive old Next names a chain of secondary records to delete; record.Next is cleared
  // either way.
  if (oldNext > 0)
    SendMessageA(GetWindowHandle(), WM_USER_DELETENEXTDATENSATZ, MakeSystemParentParam(System, Handle), oldNext);
  record.Next = 0;
}
