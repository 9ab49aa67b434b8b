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

  // Nodes of single objects: add a child's node under its parent's, remove
  // an object's node, and give an object's node an image (image, state and
  // selected index).
  virtual void AddChildNode2Data(TDataBasis* /*parent*/, TDataBasis* /*child*/, bool /*flag*/) {}
  virtual void DeleteNode(TDataBasis* /*objekt*/) {}
  virtual void SetNodeImage(TDataBasis* /*objekt*/, int /*image*/) {}
};

}  // namespace K47
