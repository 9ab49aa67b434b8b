#pragma once
// What the project-window tests share: a function object whose answers the
// test sets (type, list style, icon, position id, visibility, sub-objects,
// drop answers, one combo row in the grid that writes its record), a
// recorder of the data module's window services, and a main window that
// answers the objects' record messages from a device instance and hands
// the window's requests (active cell, group addresses) back to the window.
#include <DaMoBasis.h>
#include <DataBasis.h>
#include <DevInst.h>
#include <FormVerwDienste.h>
#include <FormVerwModell.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <list>
#include <string>
#include <vector>

namespace K47Test {

using namespace K47;

class TFensterObjekt : public TDataBasis {
 public:
  TFensterObjekt(HWND wnd, int typ, int system, int parent, std::string name, int handle, int stil = 1)
      : TDataBasis(wnd, system, parent, std::move(name), handle), Typ(typ), Stil(stil) {}
  int GetQuickHelpIndexOffset() const override { return 40; }
  int GetTyp() override { return Typ; }
  int ListStyle() override { return Stil; }
  int GetIcon() override { return Icon; }
  bool AllowChild(int) override { return true; }
  bool IsVisible() override { return Sichtbar; }
  bool GlobalParameterEnabled() override { return GlobalParam; }
  bool AllowDrop(TDataBasis* other) override {
    Gefragt.push_back(other);
    return DropErlaubt;
  }
  void Drop(TDataBasis* other) override { Drops.push_back(other); }
  int GetChildCount(bool) override { return static_cast<int>(Kinder.size()); }
  TDataBasis* GetChild(int index, bool) override { return Kinder.at(static_cast<size_t>(index)); }
  void Write(TDatenStruktur& record) override {
    TDataBasis::Write(record);
    record.Param5 = Wert;
  }
  void InitFromDB(TDatenStruktur& record) override {
    TDataBasis::InitFromDB(record);
    Wert = record.Param5;
  }
  void BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) override {
    Aufbauten.push_back({col, row});
    if (!grid) return;
    grid->SetColCount(2);
    BindGridEvents(*grid, this);
    AddRowCaption(grid, 1, Name, "", gtsKeiner, true);
    AddRowComboBox(grid, "Modus", 7, {{"Aus", 0}, {"Ein", 1}, {"Umschalten", 2}}, Wert, 0, true);
    AddRowComboBox(grid, "Sperre", 8, {{"Nein", 0}, {"Ja", 1}}, 0, 0, true);
    if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, col, row);
  }
  void GridComboBoxChange(TObject* sender, TCell& cell, int, int) {
    auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
    int wert = 0;
    if (cell.Tag != 7 || !combo || !combo->ItemValue(wert)) return;
    Wert = wert;
    if (TDatenStruktur* r = GetDatensatz(System, Handle)) Write(*r);
  }
  void GridEditChange(TObject*, TCell&, int, int) {}
  void GridSpinEditChange(TObject*, TCell&, int, int) {}
  void GridEllipseClick(TObject*, TCell&, int, int) {}
  void GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {}
  void GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {}
  void GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {}
  void GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {}

  int Typ;
  int Stil;
  int Icon = 3;
  int Wert = 0;
  bool Sichtbar = true;
  bool GlobalParam = false;
  bool DropErlaubt = true;
  std::vector<TDataBasis*> Kinder;
  std::vector<TDataBasis*> Gefragt, Drops;
  std::vector<std::pair<int, int>> Aufbauten;
};

// The data module of the tests with the window services recorded.
class TFensterDM : public TDMBasis, public TFormVerwDienste {
 public:
  TFormVerwEinstellungen GetFormVerwEinstellungen() override { return Einstellungen; }
  void SetActionEnabled(const std::string& action, bool enabled) override {
    Aktionen.push_back(action + (enabled ? "+" : "-"));
  }
  void SetActionVisible(const std::string& action, bool visible) override {
    Aktionen.push_back(action + (visible ? " sichtbar" : " unsichtbar"));
  }
  void ExecuteAction(const std::string& handler, TFormVerwBasis*) override { Aufrufe.push_back(handler); }
  TFormVerwEinstellungen Einstellungen;
  std::vector<std::string> Aktionen, Aufrufe;
};

// The main window: records what is posted and sent, answers the record
// messages from the device instance, loads the group addresses on request
// and lets the window activate the cell an object asks for.
class THauptfenster : public TWindow {
 public:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
    Nachrichten.push_back(msg);
    const int sys = static_cast<int>((w >> 16) & 0xFFFF);
    const int par = static_cast<int>(w & 0xFFFF);
    switch (msg) {
      case WM_USER_SETACTIVECELL:
        if (Fenster) Fenster->SetActiveCell(static_cast<int>(w), static_cast<int>(l));
        return 0;
      case WM_USER_LADEGRUPPENADRESSEN:
        return Inst && Inst->LoadGrpAdr() ? 1 : 0;
      case WM_USER_FORMVERWDESTROY:
        Zerstoert.push_back(reinterpret_cast<TFormVerwBasis*>(l));
        return 0;
      default: break;
    }
    if (!Inst) return 0;
    switch (msg) {
      case WM_USER_GETDATAPOINTER: return reinterpret_cast<LRESULT>(Inst->FindHandle(static_cast<int>(w)));
      case WM_USER_GETDATENSATZ:
        return reinterpret_cast<LRESULT>(Inst->GetDatenSatz(sys, par == 0xFFFF ? -1 : par, static_cast<int>(l)));
      case WM_USER_GETDATENSATZ2:
        return reinterpret_cast<LRESULT>(Inst->GetDatenSatz(static_cast<int>(w), -1, static_cast<int>(l)));
      case WM_USER_GETEIBHANDLE: return reinterpret_cast<LRESULT>(Inst->GetEibHandle());
      default: return 0;
    }
  }
  int Anzahl(UINT msg) const {
    int n = 0;
    for (UINT m : Nachrichten) n += m == msg;
    return n;
  }
  TDeviceInstanz* Inst = nullptr;
  TFormVerwModell* Fenster = nullptr;
  std::vector<UINT> Nachrichten;
  std::vector<TFormVerwBasis*> Zerstoert;
};

}  // namespace K47Test
