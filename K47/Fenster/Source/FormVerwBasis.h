#pragma once
// What the device instance sees of a project window (TFormVerw): its
// number, its list of expanded tree nodes, a walk over its tree and the
// calls that rebuild its tree after the device was loaded. The project
// window is a user-interface class; the device instance reaches it only
// through this face, which keeps the device instance free of the
// user-interface toolkit and lets tests stand in a scripted window.
#include <Classes.h>
#include <WinUser.h>

#include <list>
#include <map>
#include <string>
#include <vector>

class TDataBasis;
class TGrpAdrOrdner;
class TIxarGrpAdrBasis;

namespace K47 {

class TDeviceInstanz;

// One node of a project window's tree, in the tree's index order.
struct TFormVerwKnoten {
  TDataBasis* Data = nullptr;  // the object the node shows, or null
  bool Expanded = false;
  bool Selected = false;
};

class TFormVerwBasis {
 public:
  virtual ~TFormVerwBasis() = default;

  // The window's number, counted up from 0 for every window made.
  virtual int GetFormIndex() = 0;
  // Clears the list, then the selected object's Handle and the expanded
  // Handles, one decimal number a line.
  virtual void GetListExpandedTreeNodes(TStringList& list) = 0;
  // Replaces the expanded-node list by the numbers of the lines; a list
  // without lines changes nothing.
  virtual void SetListExpandedTreeNodes(TStringList& list) = 0;
  // Replaces the expanded-node list by a copy of the Handles.
  virtual void SetListExpandedTreeNodes(std::list<int> handles) = 0;
  // Every node of the tree, in index order.
  virtual std::vector<TFormVerwKnoten> GetTreeNodes() = 0;

  // Rebuild of the tree after the device was (re)loaded.
  virtual void DeleteGrpAdr() = 0;
  virtual void InitData(std::map<int, TDataBasis*>* objekte, HWND mainWnd) = 0;
  virtual void SetDeviceInstanz(TDeviceInstanz* instanz) = 0;
  virtual void InitGrpAdr(HWND mainWnd, TGrpAdrOrdner* ordner, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                          std::map<int, TIxarGrpAdrBasis*>* middleSubMap) = 0;

  // The one way a window lets go of what it shows, before the objects go or
  // are replaced: the tree, the grid (its events detached first, so that a
  // value still standing in its editor reaches none of them: a value the
  // device just refused is not tried again) and the list. What it noted
  // (AnsichtMerken) stays noted for the rebuild; without a note, what it
  // shows now is noted first. Before a rebuild every window lets go before
  // the first one is built anew, so that nothing a rebuild sets off (the
  // focus moving between windows, a grid left) reaches an object through
  // another window on the way, nor notes a half-built view.
  virtual void AnsichtLoslassen() {}
  // Rebuild after the device's objects changed as a whole (a change given
  // back, an import, a reset): the window lets go of every object it shows,
  // builds the tree anew from the objects, with the group-address folder
  // where the device has one, and shows what it showed before
  // (AnsichtMerken). This default runs the rebuild calls in their order.
  virtual void AnsichtNeuAufbauen(std::map<int, TDataBasis*>* objekte, HWND mainWnd, TDeviceInstanz* instanz,
                                  TGrpAdrOrdner* ordner, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                                  std::map<int, TIxarGrpAdrBasis*>* middleSubMap) {
    AnsichtLoslassen();
    DeleteGrpAdr();
    InitData(objekte, mainWnd);
    SetDeviceInstanz(instanz);
    if (ordner) InitGrpAdr(mainWnd, ordner, mainMap, middleSubMap);
  }
  // A change of the device begins: the window notes what it shows (the
  // selected node and the expanded ones), for AnsichtNeuAufbauen should the
  // change be given back. An empty tree notes nothing and leaves the note
  // made before.
  virtual void AnsichtMerken() {}

  // Nodes of single objects: add a child's node under its parent's, remove
  // an object's node (the object goes next: a window that shows it lets go
  // of its rows), and give an object's node an image (image, state and
  // selected index).
  virtual void AddChildNode2Data(TDataBasis* /*parent*/, TDataBasis* /*child*/, bool /*flag*/) {}
  virtual void DeleteNode(TDataBasis* /*objekt*/) {}
  virtual void SetNodeImage(TDataBasis* /*objekt*/, int /*image*/) {}

  // What the main window asks of a project window (its private messages,
  // opening and closing a device). A window without the part answers with
  // the empty default.
  virtual void AktualisiereAnsicht(int /*col*/, int /*row*/) {}
  virtual void LoadColor(int /*common*/, int /*cell*/, int /*title*/, int /*readOnly*/, int /*lineWidth*/) {}
  virtual void LoadSize(bool /*autoSize*/, int /*colWidth*/) {}
  virtual void UpdateTreeNamesAndIcon() {}
  virtual void UpdateIcon(TDataBasis* /*objekt*/) {}
  virtual void TreeBeginUpdate() {}
  virtual void TreeEndUpdate() {}
  virtual void UpdateSystemNode(std::map<int, TDataBasis*>* /*objekte*/) {}
  // The object of the selected tree node, or null.
  virtual TDataBasis* GetSelData() { return nullptr; }
  // Makes the object's node visible and selected; false without a node.
  virtual bool SelectNodeFromData(TDataBasis* /*objekt*/) { return false; }
  virtual bool HasMessageWindow() { return false; }
  virtual void ShowMessageWindow(bool /*show*/, bool /*toFront*/) {}
  virtual bool GridHasFocus() { return false; }
  // Deletes the open cell editor of the grid (message 1162).
  virtual void DeleteCellEditor() {}
  virtual bool GridVisible() { return false; }
  // Resizes the active field and activates the cell (message 1136).
  virtual void ActivateCell(int /*col*/, int /*row*/) {}
  virtual void GetGridCurrentCell(int& col, int& row) { col = row = 0; }
  // The object's grid-and-list-view operation with this window's views.
  virtual void FillViews(TDataBasis* /*objekt*/) {}
  virtual void ClearGrid() {}
  // Notes what the window shows now (AnsichtMerken), for the rebuild that
  // follows, and lets go of it (AnsichtLoslassen).
  void DeleteTreeViewNodes() {
    AnsichtMerken();
    AnsichtLoslassen();
  }
  // Writes the window's settings into the program INI.
  virtual void SetRegData() {}
  // Takes over the program settings the data module holds now (grid
  // colours, the global-parameter switch), for a window made before the
  // main form read them.
  virtual void EinstellungenUebernehmen() {}
  virtual void SetCaption(const std::string& /*caption*/) {}
  // Detaches the window's resize handler before the device closes.
  virtual void DetachResize() {}
};

}  // namespace K47
