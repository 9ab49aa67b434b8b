/*
 * Shows a borrowed TDrawGridSE in a QTableWidget and turns widget signals into the model's user
 * actions. Refresh rebuilds every item from the model and, for the active cell, lets PlaceEditor
 * put a Qt widget matching the model's editor type. Each widget's signal calls the model action
 * for its captured column and row, then copies the cell's new text into the item. The model
 * reaches the view only through OnInvalidate, which SetGrid binds and the destructor unbinds.
 */
#include "DrawGridSEView.h"

#include <LogFkt.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace {
// Colours are stored as 0xBBGGRR, so 0xFF0000 becomes QColor(0, 0, 255), a blue.
QColor FromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
}  // namespace

TDrawGridSEView::TDrawGridSEView(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Qt's own editing is off; values change only through the cell widgets PlaceEditor places.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTableWidget::currentCellChanged, this, &TDrawGridSEView::OnCurrentCellChanged);
  connect(this, &QTableWidget::cellClicked, this, &TDrawGridSEView::OnCellClicked);
}

TDrawGridSEView::~TDrawGridSEView() {
  // Unbinds so the model, which outlives the view, never calls a destroyed view.
  if (FGrid) FGrid->OnInvalidate = nullptr;
}

void TDrawGridSEView::SetGrid(TDrawGridSE* grid) {
  // The old model is unbound first, so it stops redrawing this view.
  if (FGrid) FGrid->OnInvalidate = nullptr;
  FGrid = grid;
  if (FGrid) FGrid->OnInvalidate = [this] { Refresh(); };
  Refresh();
}

void TDrawGridSEView::Refresh() {
  LOG_FKT("TDrawGridSEView::Refresh");
  // clear() and setCurrentCell emit currentCellChanged; without the blocker and the flag, a
  // rebuild would enter cells and raise model events.
  const QSignalBlocker blocker(this);
  FRefreshing = true;
  // Also removes every cell widget, so the editor widget is rebuilt below.
  clear();
  if (!FGrid) {
    setRowCount(0);
    setColumnCount(0);
    FRefreshing = false;
    return;
  }
  setVisible(FGrid->Visible);
  setShowGrid(FGrid->VertLines || FGrid->HorzLines);
  setColumnCount(FGrid->GetColCount());
  setRowCount(FGrid->RowCount());
  for (int r = 0; r < FGrid->RowCount(); ++r) {
    const TGridRow& row = FGrid->Row(r);
    for (int c = 0; c < FGrid->GetColCount(); ++c) {
      TCell* cell = FGrid->GetCell(c, r);
      // An unused column gets an empty item, so every position has one.
      auto* item = new QTableWidgetItem(cell ? QString::fromStdString(cell->Text) : QString());
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      int colour = FGrid->CellColor;
      // Column 0 and caption rows take the fixed colour, read-only cells the read-only colour,
      // everything else the cell colour.
      if (c == 0 || row.Kind == TGridRowKind::Caption) colour = FGrid->FixedColor;
      else if (cell && cell->ReadOnly) colour = FGrid->ReadOnlyColor;
      item->setBackground(FromBgr(colour));
      if (row.Kind == TGridRowKind::Caption) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      setItem(r, c, item);
    }
  }
  if (FGrid->AutoSize)
    resizeColumnsToContents();
  else
    for (int c = 0; c < columnCount(); ++c) setColumnWidth(c, FGrid->DefaultColWidth);
  // The model's active cell becomes the current cell again, with its editor widget.
  if (FGrid->HasActiveCell()) {
    setCurrentCell(FGrid->ActiveRow(), FGrid->ActiveCol());
    PlaceEditor();
  }
  FRefreshing = false;
}

void TDrawGridSEView::LeaveGrid() {
  if (!FGrid) return;
  // Removed while the model still knows its active cell; after ExitGrid it has none.
  if (FGrid->HasActiveCell()) removeCellWidget(FGrid->ActiveRow(), FGrid->ActiveCol());
  FGrid->ExitGrid();
}

void TDrawGridSEView::OnCurrentCellChanged(int row, int col, int prevRow, int prevCol) {
  if (!FGrid || FRefreshing) return;
  // The previous cell's widget goes whatever happens next.
  if (prevRow >= 0 && prevCol >= 0) removeCellWidget(prevRow, prevCol);
  if (row < 0 || col < 0) return;
  // The model is already on this cell with an editor: entering again would leave and re-enter it,
  // raising events.
  if (FGrid->ActiveRow() == row && FGrid->ActiveCol() == col && FGrid->Editor()) return;
  if (FGrid->EnterCell(col, row)) PlaceEditor();
}

void TDrawGridSEView::OnCellClicked(int row, int col) {
  if (!FGrid || row < 0 || row >= FGrid->RowCount()) return;
  // Only caption rows react to a click; other cells are entered through the current-cell change.
  if (FGrid->Row(row).Kind == TGridRowKind::Caption) FGrid->ClickGroupTitle(col, row);
}

void TDrawGridSEView::UpdateCellText(int col, int row) {
  TCell* cell = FGrid ? FGrid->GetCell(col, row) : nullptr;
  // Nothing happens when the item or the cell is missing.
  if (QTableWidgetItem* it = item(row, col); it && cell) it->setText(QString::fromStdString(cell->Text));
}

void TDrawGridSEView::PlaceEditor() {
  if (!FGrid || !FGrid->HasActiveCell()) return;
  const int row = FGrid->ActiveRow(), col = FGrid->ActiveCol();
  TObject* editor = FGrid->Editor();
  // The widget's range, step and value mirror the model's editor; every change is sent back to the
  // model for the captured cell.
  if (auto* combo = dynamic_cast<TDrawGridSEComboBox*>(editor)) {
    auto* w = new QComboBox;
    for (const auto& e : combo->Entries()) w->addItem(QString::fromStdString(e.Text));
    // An ItemIndex of -1 leaves the box without a current entry.
    w->setCurrentIndex(combo->ItemIndex);
    // activated fires only on the user's choice, not for the setCurrentIndex above.
    connect(w, &QComboBox::activated, this, [this, col, row](int index) {
      if (FGrid && FGrid->ChooseComboIndex(col, row, index)) UpdateCellText(col, row);
    });
    setCellWidget(row, col, w);
  } else if (auto* spin = dynamic_cast<TMvSpinEdit*>(editor)) {
    if (spin->Decimals <= 0) {
      auto* w = new QSpinBox;
      w->setRange(spin->MinValue, spin->MaxValue);
      w->setSingleStep(spin->Increment);
      w->setValue(spin->Value);
      // Connected after setValue, so setting the initial value raises no model action.
      connect(w, &QSpinBox::valueChanged, this, [this, col, row](int v) {
        if (FGrid && FGrid->TypeSpinValue(col, row, v)) UpdateCellText(col, row);
      });
      setCellWidget(row, col, w);
    } else {
      const double scale = std::pow(10.0, spin->Decimals);
      auto* w = new QDoubleSpinBox;
      w->setDecimals(spin->Decimals);
      // The scaled integers become decimals, e.g. 5..1275, step 5 and Decimals 1 give 0.5..127.5,
      // step 0.5; TypeSpinDouble scales back.
      w->setRange(spin->MinValue / scale, spin->MaxValue / scale);
      w->setSingleStep(spin->Increment / scale);
      w->setValue(spin->Value / scale);
      connect(w, &QDoubleSpinBox::valueChanged, this, [this, col, row](double v) {
        if (FGrid && FGrid->TypeSpinDouble(col, row, v)) UpdateCellText(col, row);
      });
      setCellWidget(row, col, w);
    }
  } else if (auto* edit = dynamic_cast<TDrawGridSEEdit*>(editor)) {
    auto* w = new QLineEdit(QString::fromStdString(edit->Text));
    // textEdited fires only for the user's typing, not for text set in code.
    connect(w, &QLineEdit::textEdited, this, [this, col, row](const QString& t) {
      if (FGrid && FGrid->TypeText(col, row, t.toStdString())) UpdateCellText(col, row);
    });
    setCellWidget(row, col, w);
  }
}

void TDrawGridSEView::wheelEvent(QWheelEvent* event) {
  // Only the sign counts: one row per event whatever the delta; accepting keeps the event from
  // reaching the parent.
  const int winkel = event->angleDelta().y();
  if (winkel < 0)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  else if (winkel > 0)
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  event->accept();
}
