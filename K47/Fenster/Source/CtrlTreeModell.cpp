/*
 * Implements the tree model. Each node is owned by a unique_ptr, either in its parent's child
 * vector or in the view's root vector, so deleting a node frees its whole subtree but never the
 * borrowed Data objects. Navigation and absolute indexes are found by walking the tree depth-first
 * from the first root each time. Inserting, deleting, selecting, sorting, expanding and collapsing
 * all end in Geaendert, which raises OnInvalidate at once, or only once when the outermost
 * BeginUpdate/EndUpdate bracket closes.
 */
#include "CtrlTreeModell.h"

#include <LogFkt.h>

#include <algorithm>
#include <cctype>

namespace K47 {

TTreeNode* TTreeNode::GetNextSibling() const {
  // The sibling level is the parent's children or, for a root, the owner's roots; Index scans that
  // level linearly.
  const auto& ebene = FParent ? FParent->FChildren : FOwner->FRoots;
  const int i = Index();
  return i + 1 < static_cast<int>(ebene.size()) ? ebene[static_cast<size_t>(i) + 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front().get();
  // Climbs the ancestors: the last child of a last child continues at its grandparent's next
  // sibling, and the end of the tree gives null.
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

int TTreeNode::Index() const {
  const auto& ebene = FParent ? FParent->FChildren : FOwner->FRoots;
  for (size_t i = 0; i < ebene.size(); ++i)
    if (ebene[i].get() == this) return static_cast<int>(i);
  return -1;
}

int TTreeNode::Level() const {
  int level = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++level;
  return level;
}

// Linear in the number of nodes, collapsed ones included; a node not reached from the first root
// gives -1.
int TTreeNode::AbsoluteIndex() const {
  int i = 0;
  for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++i)
    if (n == this) return i;
  return -1;
}

// Only the ancestors count: a root is always visible, and the node's own expanded state does not
// matter.
bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

void TTreeNode::MakeVisible() {
  std::vector<TTreeNode*> kette;
  for (TTreeNode* p = FParent; p; p = p->FParent) kette.push_back(p);
  // Expands from the outermost ancestor inwards; an ancestor whose OnExpanding refuses stays
  // collapsed while the inner ones are still tried.
  for (auto it = kette.rbegin(); it != kette.rend(); ++it)
    if (!(*it)->FExpanded) FOwner->ExpandNode(*it);
}

void TTreeNode::Expand(bool recursive) {
  FOwner->ExpandNode(this);
  if (!recursive) return;
  // Children may appear while expanding (group addresses load on demand).
  for (int i = 0; i < Count(); ++i) Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool recursive) {
  // Descendants collapse before the node, so their OnCollapsed events come first.
  if (recursive)
    for (int i = 0; i < Count(); ++i) Item(i)->Collapse(true);
  FOwner->CollapseNode(this);
}

// Children, the expanded state, the owner and the parent are not copied.
void TTreeNode::Assign(const TTreeNode& other) {
  Text = other.Text;
  Data = other.Data;
  ImageIndex = other.ImageIndex;
  StateIndex = other.StateIndex;
  SelectedIndex = other.SelectedIndex;
  HasChildren = other.HasChildren;
}

TTreeView::TTreeView() = default;
TTreeView::~TTreeView() {
  // Releases whatever these handlers hold before the nodes are destroyed.
  OnChange = nullptr;
  OnInvalidate = nullptr;
  OnKnotenGeloescht = nullptr;
}

std::string TTreeView::ClassName() const { return "TTreeView"; }

int TTreeView::Count() const {
  int n = 0;
  for (TTreeNode* k = GetFirstNode(); k; k = k->GetNext()) ++n;
  return n;
}

TTreeNode* TTreeView::Item(int absoluteIndex) const {
  if (absoluteIndex < 0) return nullptr;
  int i = 0;
  for (TTreeNode* k = GetFirstNode(); k; k = k->GetNext(), ++i)
    if (i == absoluteIndex) return k;
  return nullptr;
}

TTreeNode* TTreeView::AddChild(TTreeNode* parent, const std::string& text) {
  return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeView::AddChildObject(TTreeNode* parent, const std::string& text, TDataBasis* data) {
  auto& ebene = Geschwister(parent);
  auto knoten = std::make_unique<TTreeNode>(this, parent);
  knoten->Text = text;
  knoten->Data = data;
  TTreeNode* neu = knoten.get();
  // Example without OnCompare: with siblings a and c, a new b goes before c; a new text equal to a
  // sibling's goes after it.
  auto pos = ebene.end();
  if (FSortType != TSortType::stNone) {
    // After every sibling that does not sort behind the new node.
    pos = std::find_if(ebene.begin(), ebene.end(),
                       [&](const std::unique_ptr<TTreeNode>& k) { return Vergleiche(neu, k.get()) < 0; });
  }
  ebene.insert(pos, std::move(knoten));
  // Marks the parent so that it keeps its expand button.
  if (parent) parent->HasChildren = true;
  Geaendert();
  return neu;
}

bool TTreeView::Enthaelt(TTreeNode* wurzel, TTreeNode* gesucht) const {
  for (TTreeNode* p = gesucht; p; p = p->Parent())
    if (p == wurzel) return true;
  return false;
}

void TTreeView::Delete(TTreeNode* node) {
  if (!node) return;
  // The selection and TopItem are dropped when they lie inside the deleted subtree, because
  // erasing it frees those nodes.
  if (FSelected && Enthaelt(node, FSelected)) FSelected = nullptr;
  if (TopItem && Enthaelt(node, TopItem)) TopItem = nullptr;
  TTreeNode* parent = node->Parent();
  auto& ebene = Geschwister(parent);
  ebene.erase(std::remove_if(ebene.begin(), ebene.end(),
                             [node](const std::unique_ptr<TTreeNode>& k) { return k.get() == node; }),
              ebene.end());
  if (parent && parent->FChildren.empty()) parent->FExpanded = false;
  // Raised before Geaendert and even inside an update bracket.
  if (OnKnotenGeloescht) OnKnotenGeloescht();
  Geaendert();
}

void TTreeView::Clear() {
  FSelected = nullptr;
  TopItem = nullptr;
  FRoots.clear();
  if (OnKnotenGeloescht) OnKnotenGeloescht();
  Geaendert();
}

void TTreeView::Select(TTreeNode* node) {
  // Selecting the node already selected raises neither OnInvalidate nor OnChange.
  if (node == FSelected) return;
  FSelected = node;
  Geaendert();
  if (OnChange) OnChange(node);
}

int TTreeView::Vergleiche(TTreeNode* a, TTreeNode* b) {
  int result = 0;
  if (OnCompare) {
    // The handler's result is used alone, for both the insertion place and AlphaSort.
    OnCompare(a, b, result);
    return result;
  }
  const std::string& x = a->Text;
  const std::string& y = b->Text;
  // Without a handler, bytes are compared case-insensitively; "ab" against "AB1" ties on two
  // bytes, then 2 minus 3 gives -1, so the shorter text sorts first.
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
    const int cx = std::tolower(static_cast<unsigned char>(x[i]));
    const int cy = std::tolower(static_cast<unsigned char>(y[i]));
    if (cx != cy) return cx - cy;
  }
  return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

// stable_sort keeps nodes that compare equal in their current order; every level is sorted,
// including collapsed ones.
void TTreeView::SortiereEbene(std::vector<std::unique_ptr<TTreeNode>>& ebene) {
  std::stable_sort(ebene.begin(), ebene.end(), [this](const std::unique_ptr<TTreeNode>& a,
                                                      const std::unique_ptr<TTreeNode>& b) {
    return Vergleiche(a.get(), b.get()) < 0;
  });
  for (auto& k : ebene) SortiereEbene(k->FChildren);
}

void TTreeView::AlphaSort() {
  LOG_FKT("TTreeView::AlphaSort");
  SortiereEbene(FRoots);
  Geaendert();
}

void TTreeView::SetSortType(TSortType type) {
  // Setting the same type does nothing; switching to stNone keeps the present order.
  if (type == FSortType) return;
  FSortType = type;
  if (type != TSortType::stNone) AlphaSort();
}

bool TTreeView::ExpandNode(TTreeNode* node) {
  if (!node) return false;
  if (node->FExpanded) return true;
  // Such a node raises no OnExpanding at all.
  if (node->FChildren.empty() && !node->HasChildren) return false;
  bool allow = true;
  if (OnExpanding) OnExpanding(node, allow);
  if (!allow) return false;
  node->FExpanded = true;
  Geaendert();
  if (OnExpanded) OnExpanded(node);
  // Read again, since OnExpanded may have collapsed the node.
  return node->FExpanded;
}

void TTreeView::CollapseNode(TTreeNode* node) {
  if (!node || !node->FExpanded) return;
  node->FExpanded = false;
  Geaendert();
  if (OnCollapsed) OnCollapsed(node);
}

void TTreeView::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does not drive the counter below zero.
  if (FUpdating > 0) --FUpdating;
  if (FUpdating == 0 && FGeaendert) Invalidate();
}

void TTreeView::Invalidate() {
  FGeaendert = false;
  if (OnInvalidate) OnInvalidate();
}

void TTreeView::Geaendert() {
  if (FUpdating > 0)
    FGeaendert = true;
  else
    Invalidate();
}

}  // namespace K47
