#include "CtrlGrid.h"

#include <LogFkt.h>

namespace K47 {

TCtrlGrid::TCtrlGrid(TDrawGridSE* grid) : Grid(grid) {
  LOG_FKT("TCtrlGrid::TCtrlGrid");
  Init();
}
TCtrlGrid::~TCtrlGrid() = default;

void TCtrlGrid::Init() {
  LOG_FKT("TCtrlGrid::Init");
  if (!Grid) return;
  Grid->SetColCount(1);
  Grid->SetRowCount(1);
}

int TCtrlGrid::Farbe(int wert) {
  const auto w = static_cast<unsigned>(wert);
  if ((w & 0xFF000000u) != 0x80000000u) return static_cast<int>(w & 0xFFFFFFu);
  // The system colours the settings use, in a light desktop scheme.
  switch (w & 0xFF) {
    case 5: return 0xFFFFFF;   // window
    case 8: return 0x000000;   // window text
    case 15: return 0xF0F0F0;  // button face
    case 16: return 0xA0A0A0;  // button shadow
    case 24: return 0xE1FFFF;  // tooltip background
    default: return 0xC0C0C0;
  }
}

void TCtrlGrid::LoadColor(int common, int cell, int title, int readOnly, int lineWidth) {
  LOG_FKT("TCtrlGrid::LoadColor");
  if (!Grid) return;
  Grid->Color = Farbe(common);
  Grid->CellColor = Farbe(cell);
  Grid->FixedColor = Farbe(title);
  Grid->ReadOnlyColor = Farbe(readOnly);
  Grid->GridLineWidth = lineWidth;
  Grid->Invalidate();
}

void TCtrlGrid::LoadSize(bool autoSize, int colWidth) {
  LOG_FKT("TCtrlGrid::LoadSize");
  if (!Grid) return;
  const bool gleich = Grid->AutoSize == autoSize;
  Grid->AutoSize = autoSize;
  Grid->DefaultColWidth = autoSize ? 1 : colWidth;
  if (gleich)
    Grid->ResizeAktivFeld();
  else
    Grid->SetActiveCell(0, 0);
  Grid->Invalidate();
}

void TCtrlGrid::DeactivateActiveGridCell() {
  LOG_FKT("TCtrlGrid::DeactivateActiveGridCell");
  // The active cell is left, not just its editor dropped: a value typed
  // into a spin or text cell reaches the object (its exit-cell handler
  // stores it) before the data are saved or handed back.
  if (Grid) Grid->LeaveCell();
}

}  // namespace K47
