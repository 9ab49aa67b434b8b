#pragma once
// The Qt view of the cell grid model: shows the rows of a TDrawGridSE and
// turns the user's actions into the model's actions (enter a cell, choose
// an entry, type a value, click a group title), so the object that filled
// the grid gets its events exactly as in the headless tests. The model is
// borrowed; the view redraws when the model is invalidated. The mouse wheel
// scrolls one row per turn, up or down, whatever the system's wheel setting.
#include <K47Export.h>

#include <QTableWidget>

#include "DrawGridSE.h"

class K47_EXPORT TDrawGridSEView : public QTableWidget {
  Q_OBJECT

 public:
  explicit TDrawGridSEView(QWidget* parent = nullptr);
  ~TDrawGridSEView() override;

  void SetGrid(TDrawGridSE* grid);
  TDrawGridSE* Grid() const { return FGrid; }
  // Rebuilds the table from the model and places the editor of its active cell.
  void Refresh();
  // The user leaves the grid: the model's exit events.
  void LeaveGrid();

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  void OnCurrentCellChanged(int row, int col, int prevRow, int prevCol);
  void OnCellClicked(int row, int col);
  void PlaceEditor();
  void UpdateCellText(int col, int row);

  TDrawGridSE* FGrid = nullptr;
  bool FRefreshing = false;
};
