// Printing and print preview of the main form: the report holds the tree
// of the active project window, every node at its depth, under a header
// built from the device information; the print service lays it out and
// prints it, or shows its preview.
#include "FormMainKern.h"
#include "MainSpeichern.h"

#include "FormVerwModell.h"
#include "MyRegistry.h"
#include "Spredit.h"

#include <DataBasis.h>
#include <DrawGridSE.h>
#include <LogFkt.h>

namespace K47 {

void TFormMainKern::SeitenVorschau() {
  LOG_FKT("TFormMainKern::SeitenVorschau");
  MakeDrucken(true);
}

void TFormMainKern::Drucken() {
  LOG_FKT("TFormMainKern::Drucken");
  MakeDrucken(false);
}

void TFormMainKern::MakeDrucken(bool vorschau) {
  LOG_FKT("TFormMainKern::MakeDrucken");
  if (!AktDevInst || !FormVerw) return;
  SetCursorBusy(true);
  tagRecDeviceEtsInfo info;
  AktDevInst->GetDeviceEtsInfo(info);
  TDruckBericht bericht;
  bericht.Vorschau = vorschau;
  bericht.Titel = info.DeviceText198;
  // The header: project, device with its physical address, and the
  // description in brackets when there is one.
  const std::string& physAdr = Spredit::Text(1036);
  bericht.Kopf = Spredit::Text(9226) + ": " + info.ProjectText + "\n" + Spredit::Text(9037) + ": " +
                 info.DeviceText198 + ", " + (physAdr.empty() ? std::string("Phys.Adr.") : physAdr) + ": " +
                 info.PhysAdr;
  if (!info.DeviceText34.empty()) bericht.Kopf += "\n[" + ReplaceAll(info.DeviceText34, "\r\n", " ") + "]";
  // The tree of the active window: with its own nodes when it is a full
  // project window, else the objects of its node list.
  // Each object's rows come from a hidden grid that the object fills as it
  // fills the window's grid; the grid lives only while the report is made.
  TDrawGridSE grid;
  auto werte = [&grid](TDataBasis* objekt) {
    std::vector<std::pair<std::string, std::string>> v;
    if (!objekt) return v;
    grid.Clear();
    objekt->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    for (int r = 0; r < grid.RowCount(); ++r) {
      const TGridRow& zeile = grid.Row(r);
      if (!zeile.Caption.empty() || !zeile.Cells[1].Text.empty()) v.emplace_back(zeile.Caption, zeile.Cells[1].Text);
    }
    return v;
  };
  if (auto* modell = dynamic_cast<TFormVerwModell*>(FormVerw)) {
    for (int i = 0; i < modell->Tree.Count(); ++i) {
      TTreeNode* knoten = modell->Tree.Item(i);
      bericht.Knoten.push_back({knoten->Level(), knoten->Text, werte(knoten->Data)});
    }
  } else {
    for (const TFormVerwKnoten& k : FormVerw->GetTreeNodes())
      if (k.Data) bericht.Knoten.push_back({0, k.Data->GetName(false), werte(k.Data)});
  }
  grid.Clear();
  if (SpeichernDienste) SpeichernDienste->Drucken(bericht);
  SetCursorBusy(false);
}

}  // namespace K47
