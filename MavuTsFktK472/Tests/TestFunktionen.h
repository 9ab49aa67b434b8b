/*
 * TTestFunktion answers every query of its base with a fixed value, builds a single spin row and
 * appends a short text to Events for each grid callback, so a test can read which handlers the
 * base dispatched to and in what order. TTestContainer fills its three-entry function list in its
 * constructor. CreateFunction logs every requested index in Created and then, unless Refuse is
 * set, makes a TTestFunktion, registers it with the window, keeps ownership in Owned and points
 * FFunktion at it. Fkt and GetFunctionType read that FFunktion back.
 */
#pragma once
// A function and a container for the tests of the two base classes: the
// function counts the grid events that reach it, the container makes test
// functions and can be told to refuse.
#include <FakeMainWindow.h>

#include <memory>
#include <string>
#include <vector>

#include "FunktionBasis.h"
#include "FunktionsContainer.h"

namespace MavuTsFktK472 {

class TTestFunktion : public TFunktionBasis {
 public:
  using TFunktionBasis::TFunktionBasis;
  int GetQuickHelpIndexOffset() const override { return 0; }
  // Typ is a public field rather than a constant, so a factory can give each test function the
  // type code of its slot after construction.
  int GetTyp() override { return Typ; }
  int ListStyle() override { return 1; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return false; }
  bool GlobalParameterEnabled() override { return true; }
  std::string GetDefaultName() const override { return "Testfunktion"; }
  void SetDefaultFunctionValues() override {}
  void BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int, int) override {
    AddRowSpinEdit(grid, "Wert", 7, 10, 0, 1, 3, 0, true);
  }
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>*, TDatenStruktur* record, std::string&) override {
    // Keeps the Handle of the record it was handed, or 0 for a null record, and returns 17
    // whatever the input, so a test can see both the target and the passed-through result.
    GlobalZiel = record ? record->Handle : 0;
    return 17;
  }
  void GridComboBoxChange(TObject*, TCell& c, int, int) override { Events.push_back("combo " + std::to_string(c.Tag)); }
  void GridEditChange(TObject*, TCell&, int, int) override { Events.push_back("edit"); }
  void GridEllipseClick(TObject*, TCell&, int, int) override { Events.push_back("ellipse"); }
  void GridExit(TDrawGridSE*, TObject*, TCell&, int, int) override { Events.push_back("exit"); }
  void GridExitCell(TDrawGridSE*, TObject* s, TCell& c, int, int) override {
    // The entry carries the sender's class name and the cell tag, so a test can tell which editor
    // left which row.
    Events.push_back("exitcell " + s->ClassName() + " " + std::to_string(c.Tag));
  }
  void GridSpinEditChange(TObject*, TCell&, int, int) override { Events.push_back("spin"); }
  void GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) override { Events.push_back("over"); }
  void GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) override { Events.push_back("under"); }

  int Typ = 6910;
  int GlobalZiel = 0;
  std::vector<std::string> Events;
};

class TTestContainer : public TFunktionsContainer {
 public:
  static constexpr int Datentyp = 6905;
  TTestContainer(TFakeMainWindow* wnd, int parent, std::string name, int handle)
      : TFunktionsContainer(wnd, 1, parent, std::move(name), handle), Wnd(wnd) {
    SetCaptionFunction("Funktion");
    // The list is filled during construction, so it already has its three entries before any test
    // call.
    FillFunctionList();
  }
  int GetTyp() override { return Datentyp; }
  int GetIcon() override { return 0; }
  bool CreateFunction(int index) override {
    // The index is logged before the Refuse check, so refused attempts also appear in Created.
    Created.push_back(index);
    if (Refuse) return false;
    auto f = std::make_unique<TTestFunktion>(Wnd, 1, Handle, "F" + std::to_string(index), 0);
    // FFunktion only points at the object. Owned keeps every created function alive for the
    // container's lifetime, including ones that a later call has replaced.
    FFunktion = f.get();
    Wnd->Register(f.get());
    Owned.push_back(std::move(f));
    return true;
  }
  // Returns -1 while no function has been created or after every creation was refused.
  int GetFunctionType() override { return FFunktion ? FFunktion->GetTyp() : -1; }
  void FillFunctionList() override {
    FFunctionList = {TComboWert("Keine Funktion", 0), TComboWert("Schalten", 1), TComboWert("Dimmen", 2)};
  }
  // The assignment sets changed to false, and negating that false yields true, so the check always
  // passes and never reports a change.
  bool CheckFunction(bool& changed, bool) override { return !(changed = false); }
  bool CheckFunctionValues(bool& changed, bool) override { return !(changed = false); }

  void SetIndex(int index) { FFunctionIndex = index; }
  void ClearList() { FFunctionList.clear(); }
  TTestFunktion* Fkt() const { return static_cast<TTestFunktion*>(FFunktion); }

  TFakeMainWindow* Wnd;
  bool Refuse = false;
  std::vector<int> Created;
  std::vector<std::unique_ptr<TTestFunktion>> Owned;
};

}  // namespace MavuTsFktK472
