/*
 * Builds the report as one string and then hands it to DateiErsetzen. For each node that has an
 * object, that object fills the shared grid through BuildInfoWindow, and the caption and column 1
 * of each row become indented lines under the node.
 */
#include "RecoDataPrintToFile.h"

#include <DataBasis.h>
#include <DateiErsetzen.h>
#include <DrawGridSE.h>
#include <LogFkt.h>

#include <utility>

namespace {
// Two spaces per level; a negative level counts as 0.
std::string Einzug(int ebene) { return std::string(static_cast<std::size_t>(ebene < 0 ? 0 : ebene) * 2, ' '); }
}  // namespace

TRecoDataPrintToFile::TRecoDataPrintToFile(std::vector<TRecoDruckKnoten> knoten, TDrawGridSE* grid, HWND mainWnd,
                                           const std::string& etsInfo, const std::string& datei)
    : FKnoten(std::move(knoten)), FGrid(grid), FMainWnd(mainWnd), FEtsInfo(etsInfo), FDatei(datei) {
  LOG_FKT("TRecoDataPrintToFile::TRecoDataPrintToFile");
}

TRecoDataPrintToFile::~TRecoDataPrintToFile() = default;

std::string TRecoDataPrintToFile::Text() {
  LOG_FKT("TRecoDataPrintToFile::Text");
  (void)FMainWnd;
  // The underline is at least three '=' long, and is otherwise as long as the header in bytes: an
  // empty header gives "===".
  std::string text = FEtsInfo + "\n" + std::string(FEtsInfo.size() < 3 ? 3 : FEtsInfo.size(), '=') + "\n\n";
  for (const TRecoDruckKnoten& k : FKnoten) {
    text += Einzug(k.Ebene) + k.Text + "\n";
    if (!k.Data || !FGrid) continue;
    // The grid is cleared before each node, so rows from the previous object do not carry over.
    FGrid->Clear();
    k.Data->BuildInfoWindow(FGrid, nullptr, false, -1, -1);
    for (int r = 0; r < FGrid->RowCount(); ++r) {
      const TGridRow& zeile = FGrid->Row(r);
      // Rows with neither a caption nor a value are skipped.
      if (zeile.Caption.empty() && zeile.Cells[1].Text.empty()) continue;
      // Object rows are indented two levels (four spaces) deeper than their node, and ": value" is
      // added only when there is a value.
      text += Einzug(k.Ebene + 2) + zeile.Caption + (zeile.Cells[1].Text.empty() ? "" : ": " + zeile.Cells[1].Text) +
              "\n";
    }
  }
  if (FGrid) FGrid->Clear();
  return text;
}

bool TRecoDataPrintToFile::Start() {
  LOG_FKT("TRecoDataPrintToFile::Start");
  // An empty file name fails before any text is built.
  if (FDatei.empty()) return false;
  return DateiErsetzen(FDatei, Text());
}
