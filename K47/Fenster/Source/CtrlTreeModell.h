#pragma once
// The project tree as a model without any user-interface toolkit: nodes with
// text, image indexes, the object they show, an expand mark and their
// expanded state; selection, sorting through a compare event, expanding and
// collapsing through the expanding/expanded events, and an update bracket.
// The tree binder TCtrlTree and the project window's logic work on this
// model, so the whole tree behaviour is testable without a display; the Qt
// tree widget of the project window mirrors it and forwards the user's
// clicks back into it.
#include <DrawGridSE.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDataBasis;

namespace K47 {

class TTreeView;

class TTreeNode {
 public:
  TTreeNode(TTreeView* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  std::string Text;
  TDataBasis* Data = nullptr;  // borrowed; the node never owns its object
  int ImageIndex = -1;
  int StateIndex = -1;
  int SelectedIndex = -1;
  // Shows an expand button even before children exist.
  bool HasChildren = false;

  TTreeView* Owner() const { return FOwner; }
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int index) const { return FChildren.at(static_cast<size_t>(index)).get(); }
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TTreeNode* GetNextSibling() const;
  // The successor in depth-first order (children first), or null.
  TTreeNode* GetNext() const;
  // Position among its siblings.
  int Index() const;
  int Level() const;
  // Position in the depth-first order of all nodes of the tree.
  int AbsoluteIndex() const;
  bool Expanded() const { return FExpanded; }
  // True when every ancestor is expanded.
  bool IsVisible() const;
  // Expands every ancestor (through the tree's expanding events).
  void MakeVisible();
  // Expands or collapses the node, and with `recursive` every descendant.
  void Expand(bool recursive);
  void Collapse(bool recursive);
  // Copies text, object, image indexes and the expand mark.
  void Assign(const TTreeNode& other);

 private:
  friend class TTreeView;
  TTreeView* FOwner;
  TTreeNode* FParent;
  bool FExpanded = false;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

enum class TSortType { stNone, stData, stText, stBoth };

class TTreeView : public TObject {
 public:
  TTreeView();
  ~TTreeView() override;
  std::string ClassName() const override;

  // The root nodes.
  int RootCount() const { return static_cast<int>(FRoots.size()); }
  TTreeNode* Root(int index) const { return FRoots.at(static_cast<size_t>(index)).get(); }
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  // Every node, in depth-first order (the absolute index).
  int Count() const;
  TTreeNode* Item(int absoluteIndex) const;

  // A new last child of `parent` (a new last root node without one); with
  // sorting on, it goes to its sorted place among its siblings.
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, TDataBasis* data);
  // Deletes the node with its subtree; a deleted selection leaves none.
  void Delete(TTreeNode* node);
  void Clear();

  TTreeNode* Selected() const { return FSelected; }
  // Selects the node (null clears); a change raises OnChange.
  void Select(TTreeNode* node);
  // The first node shown at the top (set by ExpandAll; the view scrolls to it).
  TTreeNode* TopItem = nullptr;

  TSortType GetSortType() const { return FSortType; }
  // A change to a sorting type sorts the whole tree once.
  void SetSortType(TSortType type);
  // Sorts every level through OnCompare (stable).
  void AlphaSort();

  // Expanding asks OnExpanding first (which may refuse) and reports
  // OnExpanded; a node without children and without the expand mark does
  // not expand. True when the node is expanded afterwards.
  bool ExpandNode(TTreeNode* node);
  void CollapseNode(TTreeNode* node);

  // Update bracket: OnInvalidate is raised when the outermost bracket
  // closes, or at once for a change outside any bracket.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();
  bool Updating() const { return FUpdating > 0; }
  void Invalidate();

  std::function<void(TTreeNode* node)> OnChange;
  std::function<void(TTreeNode* node, bool& allow)> OnExpanding;
  std::function<void(TTreeNode* node)> OnExpanded;
  std::function<void(TTreeNode* node)> OnCollapsed;
  std::function<void(TTreeNode* n1, TTreeNode* n2, int& result)> OnCompare;
  std::function<void()> OnInvalidate;
  // Raised at once when nodes were deleted (Delete, Clear), inside any
  // update bracket: a view that holds nodes lets go of them before it can
  // hand one back.
  std::function<void()> OnKnotenGeloescht;

 private:
  friend class TTreeNode;
  std::vector<std::unique_ptr<TTreeNode>>& Geschwister(TTreeNode* parent) {
    return parent ? parent->FChildren : FRoots;
  }
  int Vergleiche(TTreeNode* a, TTreeNode* b);
  void SortiereEbene(std::vector<std::unique_ptr<TTreeNode>>& ebene);
  bool Enthaelt(TTreeNode* wurzel, TTreeNode* gesucht) const;
  void Geaendert();

  std::vector<std::unique_ptr<TTreeNode>> FRoots;
  TTreeNode* FSelected = nullptr;
  TSortType FSortType = TSortType::stNone;
  int FUpdating = 0;
  bool FGeaendert = false;
};

}  // namespace K47
