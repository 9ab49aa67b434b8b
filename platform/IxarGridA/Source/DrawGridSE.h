#pragma once
// The cell grid as a model: rows of cells with caption, value, kind, range,
// read-only mark and quick-help number, the in-place editors of the three
// kinds and the events that reach the object whose rows the grid shows.
// Function objects fill it through their row builders; a view (or a test)
// drives it as a user would: enter a cell, choose, type, leave.
#include <K47Export.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Root of everything that travels as an event's sender. Editors are told
// apart by their class name, as the callers expect.
class K47_EXPORT TObject {
 public:
  virtual ~TObject();
  virtual std::string ClassName() const;
  bool ClassNameIs(const std::string& name) const { return ClassName() == name; }
};

// Passed to BuildInfoWindow beside the grid; no object uses it.
class K47_EXPORT TListView : public TObject {
 public:
  std::string ClassName() const override;
};

// One entry of a combo cell: shown text and the value that identifies it.
struct TGridComboEntry {
  std::string Text;
  int Value = 0;
};

// Any combo box; ItemIndex is the chosen position (-1 = none).
class K47_EXPORT TComboBox : public TObject {
 public:
  std::string ClassName() const override;
  std::vector<std::string> Items;
  int ItemIndex = -1;
};

// The grid's combo editor: entries carry values as well as texts.
class K47_EXPORT TDrawGridSEComboBox : public TComboBox {
 public:
  std::string ClassName() const override;
  void SetEntries(const std::vector<TGridComboEntry>& entries);
  const std::vector<TGridComboEntry>& Entries() const { return entries_; }
  // Writes the value of the chosen entry; false (value untouched) when no
  // entry is chosen.
  bool ItemValue(int& value) const;
  // Chooses the first entry with that value; false when there is none.
  bool SelectValue(int value);

 private:
  std::vector<TGridComboEntry> entries_;
};

// The grid's text editor.
class K47_EXPORT TDrawGridSEEdit : public TObject {
 public:
  std::string ClassName() const override;
  std::string Text;
};

// The grid's spin editor. Value is held as an integer; a decimal row keeps
// it scaled by 10^Decimals (19.5 with one decimal is 195), so the same
// editor serves both kinds. The editor keeps its value inside
// [MinValue, MaxValue].
class K47_EXPORT TMvSpinEdit : public TObject {
 public:
  std::string ClassName() const override;
  int MinValue = 0;
  int MaxValue = 0;
  int Increment = 1;
  int Decimals = 0;
  int Value = 0;
  double GetDoubleValue() const;
};

enum class TGridRowKind { Caption, ComboBox, EditFeld, SpinEdit };

class TDrawGridSE;

// One cell. Tag is the row tag the object gave the row (in column 2 of the
// global-parameter layout: the parameter's tag); Objekt is an object the
// owner attached to the cell.
class K47_EXPORT TCell {
 public:
  int Tag = 0;
  std::string Text;
  int QuickHelp = 0;
  bool ReadOnly = false;
  bool Exists = false;  // false for a column the row does not use
  TObject* Objekt = nullptr;
};

// What an editor cell offers: kind and the editor settings.
struct TGridEditorData {
  TGridRowKind Kind = TGridRowKind::Caption;
  std::vector<TGridComboEntry> Entries;  // combo
  int Value = 0;                         // combo: chosen value; spin: (scaled) value
  int MinValue = 0, MaxValue = 0, Increment = 1, Decimals = 0;  // spin
  std::string Text;                      // edit
};

// One row: the caption cell (column 0), the value cell (column 1) and, in
// the three-column layout, the mark cell (column 2).
struct K47_EXPORT TGridRow {
  TGridRowKind Kind = TGridRowKind::Caption;
  int Tag = 0;
  std::string Caption;
  int GroupTitleState = 0;  // group-title rows
  int RowNumber = 0;        // the builder's pass-through number
  bool Flag = true;         // the builder's final flag
  TGridEditorData Editor;   // column 1
  bool HasMark = false;     // column 2 carries a combo
  TGridEditorData Mark;     // column 2
  TCell Cells[3];
};

using TGridCellEvent = std::function<void(TObject* sender, TCell& cell, int col, int row)>;
using TGridExitEvent =
    std::function<void(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row)>;
using TGridSpinLimitEvent = std::function<void(TDrawGridSE* grid, TObject* sender, TCell& cell,
                                               int col, int row, double value)>;
using TGridGroupTitleEvent =
    std::function<void(TObject* sender, TCell& cell, int col, int row, int state)>;

class K47_EXPORT TDrawGridSE : public TObject {
 public:
  TDrawGridSE();
  ~TDrawGridSE() override;
  std::string ClassName() const override;

  // Layout: 2 columns (caption, value) or 3 (plus the global-parameter mark).
  virtual void SetColCount(int count);
  int GetColCount() const { return colCount_; }
  // Fewer rows drop the last ones (0 empties the grid); rows are added by
  // AddRow only.
  virtual void SetRowCount(int count);
  int Tag = 0;

  // Display settings, kept for the view: colours (0xBBGGRR), grid line
  // width, automatic column width and the default column width, fixed
  // columns, grid lines, visibility.
  int Color = 0xFFFFFF;
  int CellColor = 0xFFFFFF;
  int FixedColor = 0xC0C0C0;
  int ReadOnlyColor = 0xE0E0E0;
  int GridLineWidth = 1;
  bool AutoSize = false;
  int DefaultColWidth = 64;
  // The widest column the view can show: its header ignores a width above
  // this (or below 0) and leaves the column as it was.
  static constexpr int MaxColWidth = 1048575;
  int FixedCols = 0;
  bool VertLines = true;
  bool HorzLines = true;
  bool Visible = true;
  // Asks the view to redraw; the view sets OnInvalidate.
  void Invalidate() { if (OnInvalidate) OnInvalidate(); }
  void Repaint() { Invalidate(); }
  std::function<void()> OnInvalidate;

  // Rows. AddRow appends and returns the new row's index.
  int AddRow(const TGridRow& row);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TGridRow& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
  TGridRow& Row(int row) { return rows_.at(static_cast<size_t>(row)); }
  // The cell at (col, row), or null outside the grid or for an unused column.
  TCell* GetCell(int col, int row);
  // The first row with that tag, -1 when none.
  int FindRow(int tag) const;
  // Empties the grid (rows, editor, active cell); the editor's value goes
  // to OnExitCell first. Events stay bound.
  void Clear();
  // Detaches every event except the enter-cell event.
  void UnbindEvents();

  // Active cell and in-place editor.
  void SetActiveCell(int col, int row);
  bool HasActiveCell() const { return activeRow_ >= 0; }
  int ActiveCol() const { return activeCol_; }
  int ActiveRow() const { return activeRow_; }
  TObject* Editor() const { return editor_.get(); }
  // Drops the active cell's editor; its value goes to OnExitCell first.
  void DeleteZellenKomponente();
  void ResizeAktivFeld() {}
  void BeginUpdate() { ++updating_; }
  void EndUpdate() { if (updating_ > 0) --updating_; }

  // Events (bound by the object whose rows the grid shows).
  TGridCellEvent OnComboBoxChange, OnEditChange, OnSpinEditChange, OnEllipseClick;
  TGridSpinLimitEvent OnSpinEditOverflow, OnSpinEditUnderflow;
  TGridExitEvent OnExitCell, OnExit;
  TGridGroupTitleEvent OnGroupTitleClick;
  std::function<void(TCell& cell, int col, int row)> OnEnterCell;

  // User actions. Each enters the cell first when it is not the active one
  // (an active cell being left raises OnExitCell); the return is false when
  // the cell has no editor of the needed kind or is read-only.
  bool EnterCell(int col, int row);
  bool ChooseComboIndex(int col, int row, int index);
  bool ChooseComboValue(int col, int row, int value);
  // Types a value into a spin cell; a value beyond the range raises the
  // overflow or underflow event and the editor keeps its bound.
  bool TypeSpinValue(int col, int row, int value);
  bool TypeSpinDouble(int col, int row, double value);
  bool TypeText(int col, int row, const std::string& text);
  bool ClickEllipse(int col, int row);
  bool ClickGroupTitle(int col, int row);
  // Leaves the active cell (OnExitCell with its editor) and drops the editor.
  void LeaveCell();
  // Leaves the grid: the active cell first, then OnExit (with the cell at
  // that place after OnExitCell, or a copy of the left cell when OnExitCell
  // emptied the rows).
  void ExitGrid();

  // Value text of an editor cell as the view shows it.
  static std::string ValueText(const TGridEditorData& data);

 private:
  TGridEditorData* EditorData(int col, int row);
  void MakeEditor(int col, int row);

  std::vector<TGridRow> rows_;
  int colCount_ = 2;
  int activeCol_ = -1;
  int activeRow_ = -1;
  int updating_ = 0;
  std::unique_ptr<TObject> editor_;
};

// A cell event handed to obj's handler inside one change of obj's device
// (T::TAenderungSonstBehalten for the handler's run): what the handler
// makes or removes is kept or given back as a whole; a handler that leaves
// by an exception has its change given back.
template <class T, class Handler>
auto AlsAenderung(T* obj, Handler handler) {
  return [obj, handler](auto&&... args) {
    typename T::TAenderungSonstBehalten aenderung(obj);
    (obj->*handler)(std::forward<decltype(args)>(args)...);
  };
}

// Binds the eight cell events to the handlers of the same names of obj,
// each event one change of obj's device.
template <class T>
void BindGridEvents(TDrawGridSE& grid, T* obj) {
  grid.OnComboBoxChange = AlsAenderung(obj, &T::GridComboBoxChange);
  grid.OnEditChange = AlsAenderung(obj, &T::GridEditChange);
  grid.OnSpinEditChange = AlsAenderung(obj, &T::GridSpinEditChange);
  grid.OnEllipseClick = AlsAenderung(obj, &T::GridEllipseClick);
  grid.OnSpinEditOverflow = AlsAenderung(obj, &T::GridSpinEditOverflow);
  grid.OnSpinEditUnderflow = AlsAenderung(obj, &T::GridSpinEditUnderflow);
  grid.OnExitCell = AlsAenderung(obj, &T::GridExitCell);
  grid.OnExit = AlsAenderung(obj, &T::GridExit);
}

// Binds the group-title click to obj->GridGroupTitleClick.
template <class T>
void BindGroupTitleEvent(TDrawGridSE& grid, T* obj) {
  grid.OnGroupTitleClick = [obj](TObject* s, TCell& c, int col, int row, int state) {
    obj->GridGroupTitleClick(s, c, col, row, state);
  };
}
