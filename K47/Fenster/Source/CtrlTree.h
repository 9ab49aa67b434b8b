#pragma once
// TCtrlTree binds the project window's tree (the model TTreeView) to the
// function objects of the open device: it builds the device tree from the
// device instance's live objects, adds the group-address folder and its
// groups, keeps node texts and images in step with the objects, orders
// sibling nodes (position id first, then the text with a trailing number
// compared as a number), copies the tree of one project window into
// another and decides drag and drop by asking the objects themselves.
#include <map>
#include <string>

#include "CtrlTreeModell.h"

class TDataBasis;
class TIxarGrpAdrBasis;

namespace K47 {

class TDeviceInstanz;

class TCtrlTree {
 public:
  explicit TCtrlTree(TTreeView* treeView);
  ~TCtrlTree();

  void SetDeviceInstanz(TDeviceInstanz* instanz) { DeviceInstanz = instanz; }
  TDeviceInstanz* GetDeviceInstanz() const { return DeviceInstanz; }

  // Builds the device tree from the live-object index (Handle -> object).
  void InitTree(std::map<int, TDataBasis*>* index);
  void InitChildNode(int parent, std::map<int, TDataBasis*>* index, TTreeNode* node);
  // A node for the object (null for a null object), with one child node per
  // tree sub-object of the object.
  TTreeNode* MakeNode(TTreeNode* parent, TDataBasis* objekt);
  TTreeNode* AddChildNode2Data(TDataBasis* parent, TDataBasis* objekt);
  void DeleteNode(TTreeNode* node, TDataBasis* objekt);
  TTreeNode* GetNodeFromData(TDataBasis* objekt);
  void SelectNode(TDataBasis* objekt);
  void UpdateIcon(TTreeNode* node, TDataBasis* objekt);
  void UpdateNamesAndIcon();
  void UpdateSystemNode(std::map<int, TDataBasis*>* index);
  void MakeGrpAdrFolder(std::map<int, TIxarGrpAdrBasis*>* gruppen, TDataBasis* ordner);
  // Adds the groups of the map that the node does not show yet; the map
  // keeps only the groups added.
  void MakeGrpAdrNode(std::map<int, TIxarGrpAdrBasis*>& gruppen, TTreeNode* node);

  void Compare(TObject* sender, TTreeNode* node1, TTreeNode* node2, int data, int& result);
  // Splits a trailing decimal number off the text; false (prefix and number
  // untouched) when the text does not end with a digit. A number too large
  // for an int gives -1.
  static bool TrenneZahlenUndString(const std::string& text, std::string& prefix, int& number);
  // Case-insensitive text comparison, negative, zero or positive.
  static int VergleicheText(const std::string& a, const std::string& b);

  // Drop test and drop onto `target` (the node at the point, or null). A
  // tree accepts drags from tree views and list views only.
  void DragOver(TObject* sender, TObject* source, TTreeNode* target, bool& accept);
  void DragDrop(TObject* sender, TObject* source, TTreeNode* target);

  void CollapseAll();
  void ExpandAll();
  void Collapse();
  void Expand();
  TDataBasis* GetSelData();

  void Abgleich(TTreeView* other, bool zustandVomAnderen);
  void CopyNodes(TTreeNode* quelle, TTreeNode* ziel);

 private:
  bool Finde(TObject* sender, TObject* source, TTreeNode* target, TDataBasis*& gezogen);
  std::map<TDataBasis*, bool> SichtbareObjekte(TTreeView* baum);

  TTreeView* TreeView;
  TDeviceInstanz* DeviceInstanz = nullptr;
};

}  // namespace K47
