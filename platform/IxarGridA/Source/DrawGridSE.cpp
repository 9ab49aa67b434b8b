/*
 * Keeps the grid as rows of three cells, whose texts AddRow derives from each row's editor data
 * through ValueText. One cell at a time is active and may own one in-place editor, built by
 * MakeEditor from that cell's editor data. Each user action enters its cell first, which leaves
 * the old one and raises OnExitCell. It then writes the new value into the editor, the editor data
 * and the cell text, in that order, before the change event. Leaving, dropping and clearing move
 * the editor out and reset the state before any handler runs, so a handler that rebuilds the grid
 * is survived.
 */
#include "DrawGridSE.h"

#include <LogFkt.h>

#include <cmath>
#include <cstdio>

TObject::~TObject() = default;
std::string TObject::ClassName() const { return "TObject"; }
std::string TListView::ClassName() const { return "TListView"; }
std::string TComboBox::ClassName() const { return "TComboBox"; }
std::string TDrawGridSEComboBox::ClassName() const { return "TDrawGridSEComboBox"; }
std::string TDrawGridSEEdit::ClassName() const { return "TDrawGridSEEdit"; }
std::string TMvSpinEdit::ClassName() const { return "TMvSpinEdit"; }
std::string TDrawGridSE::ClassName() const { return "TDrawGridSE"; }

// Items mirrors the entry texts in the same order, so one ItemIndex indexes both; the selection is
// reset because an old index need not fit the new entries.
void TDrawGridSEComboBox::SetEntries(const std::vector<TGridComboEntry>& entries) {
  entries_ = entries;
  Items.clear();
  for (const auto& e : entries_) Items.push_back(e.Text);
  ItemIndex = -1;
}

bool TDrawGridSEComboBox::ItemValue(int& value) const {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(entries_.size())) return false;
  value = entries_[static_cast<size_t>(ItemIndex)].Value;
  return true;
}

bool TDrawGridSEComboBox::SelectValue(int value) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Value == value) {
      ItemIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// Undoes the scaling, e.g. Value 1275 with Decimals 1 gives 127.5; with Decimals 0 the value is
// returned as it is.
double TMvSpinEdit::GetDoubleValue() const { return Value / std::pow(10.0, Decimals); }

TDrawGridSE::TDrawGridSE() = default;
TDrawGridSE::~TDrawGridSE() = default;

void TDrawGridSE::SetColCount(int count) {
  LOG_FKT("TDrawGridSE::SetColCount");
  // Zero or a negative count gives one column; GetCell still caps at column 2 whatever is set
  // here.
  colCount_ = count < 1 ? 1 : count;
}

// Only shrinks: a larger count leaves the rows as they are. When the active row goes, its editor
// is dropped without OnExitCell, unlike Clear.
void TDrawGridSE::SetRowCount(int count) {
  LOG_FKT("TDrawGridSE::SetRowCount");
  if (count < 0) count = 0;
  if (count < RowCount()) {
    if (activeRow_ >= count) {
      editor_.reset();
      activeCol_ = activeRow_ = -1;
    }
    rows_.resize(static_cast<size_t>(count));
  }
}

// A combo gives the text of the first entry with the value, or an empty text when none matches. An
// edit field, a caption row and any other kind give Text.
std::string TDrawGridSE::ValueText(const TGridEditorData& data) {
  switch (data.Kind) {
    case TGridRowKind::ComboBox:
      for (const auto& e : data.Entries)
        if (e.Value == data.Value) return e.Text;
      return std::string();
    case TGridRowKind::SpinEdit: {
      // Decimals of 0 or below give the plain integer, e.g. 10 gives "10".
      if (data.Decimals <= 0) return std::to_string(data.Value);
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", data.Decimals, data.Value / std::pow(10.0, data.Decimals));
      std::string s(buf);
      // The point is replaced by a comma, so 125 with one decimal gives "12,5".
      for (char& c : s)
        if (c == '.') c = ',';
      return s;
    }
    case TGridRowKind::EditFeld:
      return data.Text;
    case TGridRowKind::Caption:
      break;
  }
  return data.Text;
}

// Columns 0 and 1 always exist, and every cell gets the row's tag. Column 2 exists only with a
// mark, and the mark is always read as a combo. The returned index is the new row's position, e.g.
// 4 after four earlier rows.
int TDrawGridSE::AddRow(const TGridRow& row) {
  LOG_FKT("TDrawGridSE::AddRow");
  TGridRow r = row;
  r.Cells[0].Exists = true;
  r.Cells[0].Tag = r.Tag;
  if (r.Cells[0].Text.empty()) r.Cells[0].Text = r.Caption;
  r.Cells[1].Exists = true;
  r.Cells[1].Tag = r.Tag;
  // The editor's kind is forced to the row's kind, so ValueText, EditorData and MakeEditor agree;
  // any column-1 text the caller set is overwritten.
  if (r.Kind != TGridRowKind::Caption) {
    r.Editor.Kind = r.Kind;
    r.Cells[1].Text = ValueText(r.Editor);
  } else if (r.Cells[1].Text.empty()) {
    r.Cells[1].Text = r.Editor.Text;
  }
  r.Cells[2].Exists = r.HasMark;
  r.Cells[2].Tag = r.Tag;
  if (r.HasMark) {
    r.Mark.Kind = TGridRowKind::ComboBox;
    r.Cells[2].Text = ValueText(r.Mark);
  }
  rows_.push_back(std::move(r));
  return static_cast<int>(rows_.size()) - 1;
}

TCell* TDrawGridSE::GetCell(int col, int row) {
  // The cap at column 2 follows the three-entry Cells array, even when colCount_ is larger;
  // colCount_ 2 hides column 2.
  if (row < 0 || row >= RowCount() || col < 0 || col >= colCount_ || col > 2) return nullptr;
  TCell& c = rows_[static_cast<size_t>(row)].Cells[col];
  return c.Exists ? &c : nullptr;
}

// Linear search; with duplicate tags, rows after the first match are never found.
int TDrawGridSE::FindRow(int tag) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].Tag == tag) return static_cast<int>(i);
  return -1;
}

void TDrawGridSE::Clear() {
  LOG_FKT("TDrawGridSE::Clear");
  // The object empties the grid to build its rows anew, often with a value
  // still standing in the editor: the value goes to the object first, as
  // when the editor alone is dropped. An object that is going detaches the
  // events before, so nothing reaches it.
  DeleteZellenKomponente();
  // The exit-cell handler may have entered a cell and made a new editor, so editor and active cell
  // are reset again after it, before the rows go.
  editor_.reset();
  activeCol_ = activeRow_ = -1;
  rows_.clear();
}

// OnEnterCell and OnInvalidate stay bound, so the view still redraws.
void TDrawGridSE::UnbindEvents() {
  OnComboBoxChange = nullptr;
  OnEditChange = nullptr;
  OnSpinEditChange = nullptr;
  OnEllipseClick = nullptr;
  OnSpinEditOverflow = nullptr;
  OnSpinEditUnderflow = nullptr;
  OnExitCell = nullptr;
  OnExit = nullptr;
  OnGroupTitleClick = nullptr;
}

// Null for a missing or read-only cell, column 0, a caption row's column 1 and column 2 without a
// mark. The pointer goes into rows_, so AddRow or Clear invalidates it.
TGridEditorData* TDrawGridSE::EditorData(int col, int row) {
  TCell* cell = GetCell(col, row);
  if (!cell || cell->ReadOnly) return nullptr;
  TGridRow& r = rows_[static_cast<size_t>(row)];
  if (col == 1 && r.Kind != TGridRowKind::Caption) return &r.Editor;
  if (col == 2 && r.HasMark) return &r.Mark;
  return nullptr;
}

void TDrawGridSE::MakeEditor(int col, int row) {
  // Any previous editor is dropped without an event; a cell without editor data, or a caption
  // kind, ends with no editor.
  editor_.reset();
  TGridEditorData* d = EditorData(col, row);
  if (!d) return;
  switch (d->Kind) {
    case TGridRowKind::ComboBox: {
      auto combo = std::make_unique<TDrawGridSEComboBox>();
      combo->SetEntries(d->Entries);
      // A value not among the entries leaves ItemIndex at -1.
      combo->SelectValue(d->Value);
      editor_ = std::move(combo);
      break;
    }
    case TGridRowKind::SpinEdit: {
      auto spin = std::make_unique<TMvSpinEdit>();
      spin->MinValue = d->MinValue;
      spin->MaxValue = d->MaxValue;
      spin->Increment = d->Increment;
      spin->Decimals = d->Decimals;
      spin->Value = d->Value;
      editor_ = std::move(spin);
      break;
    }
    case TGridRowKind::EditFeld: {
      auto edit = std::make_unique<TDrawGridSEEdit>();
      edit->Text = d->Text;
      editor_ = std::move(edit);
      break;
    }
    case TGridRowKind::Caption:
      break;
  }
}

// Unlike EnterCell, no event is raised: a value standing in the old editor is lost. A cell outside
// the grid clears the active cell.
void TDrawGridSE::SetActiveCell(int col, int row) {
  LOG_FKT("TDrawGridSE::SetActiveCell");
  editor_.reset();
  if (!GetCell(col, row)) {
    activeCol_ = activeRow_ = -1;
    return;
  }
  activeCol_ = col;
  activeRow_ = row;
  MakeEditor(col, row);
}

void TDrawGridSE::DeleteZellenKomponente() {
  LOG_FKT("TDrawGridSE::DeleteZellenKomponente");
  // A value typed into the editor is only taken by the object when the cell
  // is left; the editor goes on many other occasions (focus moved away,
  // another window, the layout or the data about to change), so it hands
  // its value over first, through the same exit-cell event. The editor is
  // taken out before the event, so an event that drops the editor again, or
  // rebuilds the grid, sees none and the value is handed over once. The
  // active cell stays where it is.
  std::unique_ptr<TObject> editor = std::move(editor_);
  if (!editor || activeRow_ < 0) return;
  const int col = activeCol_, row = activeRow_;
  // The rows may have shrunk below the active cell; then the editor is destroyed without an event.
  TCell* cell = GetCell(col, row);
  if (cell && OnExitCell) OnExitCell(this, editor.get(), *cell, col, row);
}

// Returns true for any existing cell, even one with no editor (read-only or caption); callers
// check the editor's type themselves. OnExitCell for the old cell runs before the new editor is
// made and before OnEnterCell.
bool TDrawGridSE::EnterCell(int col, int row) {
  TCell* cell = GetCell(col, row);
  if (!cell) return false;
  // Only an active cell that still has its editor is kept; after DeleteZellenKomponente the same
  // cell is left (no exit event, as there is no editor) and entered anew.
  if (activeCol_ == col && activeRow_ == row && editor_) return true;
  LeaveCell();
  activeCol_ = col;
  activeRow_ = row;
  MakeEditor(col, row);
  if (OnEnterCell) OnEnterCell(*cell, col, row);
  return true;
}

// The index is mapped to its entry's value and handed on, so both ways raise the same change
// event; the second EnterCell returns early on the now active cell.
bool TDrawGridSE::ChooseComboIndex(int col, int row, int index) {
  if (!EnterCell(col, row)) return false;
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(editor_.get());
  if (!combo || index < 0 || index >= static_cast<int>(combo->Entries().size())) return false;
  return ChooseComboValue(col, row, combo->Entries()[static_cast<size_t>(index)].Value);
}

bool TDrawGridSE::ChooseComboValue(int col, int row, int value) {
  if (!EnterCell(col, row)) return false;
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(editor_.get());
  if (!combo || !combo->SelectValue(value)) return false;
  // The combo editor was made from this cell's editor data, so d and the cell are found here.
  TGridEditorData* d = EditorData(col, row);
  d->Value = value;
  TCell& cell = *GetCell(col, row);
  cell.Text = ValueText(*d);
  if (OnComboBoxChange) OnComboBoxChange(combo, cell, col, row);
  return true;
}

// A value equal to a bound counts as inside. Outside, the editor is clamped, the limit event runs
// first and the change event follows with the clamped value, e.g. 300 against MaxValue 255 leaves
// 255 and the text "255".
bool TDrawGridSE::TypeSpinValue(int col, int row, int value) {
  if (!EnterCell(col, row)) return false;
  auto* spin = dynamic_cast<TMvSpinEdit*>(editor_.get());
  if (!spin) return false;
  TCell& cell = *GetCell(col, row);
  // Taken before clamping, so the limit event sees what was typed, e.g. 1300 with Decimals 1 gives
  // 130.0.
  const double typed = value / std::pow(10.0, spin->Decimals);
  if (value > spin->MaxValue) {
    spin->Value = spin->MaxValue;
    if (OnSpinEditOverflow) OnSpinEditOverflow(this, spin, cell, col, row, typed);
  } else if (value < spin->MinValue) {
    spin->Value = spin->MinValue;
    if (OnSpinEditUnderflow) OnSpinEditUnderflow(this, spin, cell, col, row, typed);
  } else {
    spin->Value = value;
  }
  TGridEditorData* d = EditorData(col, row);
  d->Value = spin->Value;
  cell.Text = ValueText(*d);
  if (OnSpinEditChange) OnSpinEditChange(spin, cell, col, row);
  return true;
}

bool TDrawGridSE::TypeSpinDouble(int col, int row, double value) {
  // Checked before entering, so a non-spin or read-only cell returns false without leaving the
  // active cell.
  TGridEditorData* d = EditorData(col, row);
  if (!d || d->Kind != TGridRowKind::SpinEdit) return false;
  // Scaled and rounded, e.g. 12.5 with Decimals 1 gives 125.
  return TypeSpinValue(col, row, static_cast<int>(std::lround(value * std::pow(10.0, d->Decimals))));
}

bool TDrawGridSE::TypeText(int col, int row, const std::string& text) {
  if (!EnterCell(col, row)) return false;
  auto* edit = dynamic_cast<TDrawGridSEEdit*>(editor_.get());
  if (!edit) return false;
  // Editor, editor data and cell get the same text before the change event.
  edit->Text = text;
  TGridEditorData* d = EditorData(col, row);
  d->Text = text;
  TCell& cell = *GetCell(col, row);
  cell.Text = text;
  if (OnEditChange) OnEditChange(edit, cell, col, row);
  return true;
}

bool TDrawGridSE::ClickEllipse(int col, int row) {
  if (!EnterCell(col, row)) return false;
  TCell& cell = *GetCell(col, row);
  // A cell without an editor (column 0, caption or read-only) sends the grid itself as sender.
  if (OnEllipseClick) OnEllipseClick(editor_ ? editor_.get() : this, cell, col, row);
  return true;
}

// Enters no cell, so the active cell and its editor stay; any existing column of a caption row
// counts.
bool TDrawGridSE::ClickGroupTitle(int col, int row) {
  TCell* cell = GetCell(col, row);
  if (!cell || Row(row).Kind != TGridRowKind::Caption) return false;
  if (OnGroupTitleClick) OnGroupTitleClick(this, *cell, col, row, Row(row).GroupTitleState);
  return true;
}

void TDrawGridSE::LeaveCell() {
  if (activeRow_ < 0) return;
  const int col = activeCol_, row = activeRow_;
  // The editor is moved out and the active cell cleared before the event, so a handler that enters
  // a cell or clears the grid sees a consistent grid. Without an editor no event is raised, but
  // the cell is still left.
  std::unique_ptr<TObject> editor = std::move(editor_);
  activeCol_ = activeRow_ = -1;
  TCell* cell = GetCell(col, row);
  if (cell && editor && OnExitCell) OnExitCell(this, editor.get(), *cell, col, row);
}

void TDrawGridSE::ExitGrid() {
  if (activeRow_ < 0) return;
  const int col = activeCol_, row = activeRow_;
  std::unique_ptr<TObject> editor = std::move(editor_);
  activeCol_ = activeRow_ = -1;
  TCell* cell = GetCell(col, row);
  // When the rows no longer reach the active cell, neither event is raised.
  if (!cell) return;
  // Copied before OnExitCell, which may free the row the cell lives in.
  TCell verlassen = *cell;
  if (editor && OnExitCell) OnExitCell(this, editor.get(), *cell, col, row);
  if (!OnExit) return;
  // The exit-cell event may have rebuilt or emptied the rows, and the cell
  // with them: the exit event gets the cell found at that place now, or,
  // when the rows no longer reach it, the cell as it was left.
  cell = GetCell(col, row);
  // A left cell without an editor sends the grid itself.
  OnExit(this, editor ? editor.get() : this, cell ? *cell : verlassen, col, row);
}
