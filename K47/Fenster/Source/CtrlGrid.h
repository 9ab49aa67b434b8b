#pragma once
// TCtrlGrid prepares the cell grid model TDrawGridSE for the window that
// shows it (the project window, the global-parameter dialog): colours, line
// width, column width and the removal of the in-place cell editor. Colours
// come as the settings store them: 0x00BBGGRR, or 0x80000000 plus a system
// colour index; the grid gets plain 0xBBGGRR values.
#include <DrawGridSE.h>

namespace K47 {

class TCtrlGrid {
 public:
  explicit TCtrlGrid(TDrawGridSE* grid);
  ~TCtrlGrid();
  // A new grid starts with one column and one row.
  void Init();
  void LoadColor(int common, int cell, int title, int readOnly, int lineWidth);
  void LoadSize(bool autoSize, int colWidth);
  void DeactivateActiveGridCell();
  // A colour value of the settings as 0xBBGGRR.
  static int Farbe(int wert);
  // Lines to scroll for a turn of the mouse wheel (positive angle = turned
  // up): one line per event, up or down.
  static int RadZeilen(int winkel) { return winkel > 0 ? -1 : (winkel < 0 ? 1 : 0); }

 private:
  TDrawGridSE* Grid;
};

}  // namespace K47
