/*
 * Builds and keeps up to date the project tree's nodes, each carrying the TDataBasis object it
 * shows in Data. InitTree picks a root object from the handle index, and MakeNode and
 * InitChildNode add its descendants recursively. Later changes find nodes by their object pointer
 * through a linear walk. Selection and visible nodes are saved by object pointer before a rebuild
 * and restored afterwards, because the nodes themselves are replaced. Sorting is switched off
 * while nodes are added or renamed and switched on again afterwards. Compare orders siblings by
 * position id, then by text with a numeric tail compared as a number.
 */
#include "CtrlTree.h"

#include <DataBasis.h>
#include <IxarGrpAdr.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <WinUser.h>

#include <climits>

#include "CtrlListView.h"
#include "CursorHourGlass.h"
#include "DevInst.h"

namespace K47 {

namespace {

// The next code point of UTF-8 text, lower-cased for the Latin letters
// (ASCII and Latin-1), so texts differing only in case compare equal.
char32_t NaechstesZeichen(const std::string& s, size_t& i) {
  // Decodes one UTF-8 sequence from its lead byte. For example C3 84 gives 0x03 then
  // (0x03<<6)|0x04 = 0xC4, which the upper-to-lower step turns into 0xE4. A byte below 0xC0 is
  // taken as its own value.
  const auto b = static_cast<unsigned char>(s[i]);
  char32_t c = b;
  int mehr = 0;
  if (b >= 0xF0) {
    c = b & 0x07;
    mehr = 3;
  } else if (b >= 0xE0) {
    c = b & 0x0F;
    mehr = 2;
  } else if (b >= 0xC0) {
    c = b & 0x1F;
    mehr = 1;
  }
  ++i;
  // A sequence cut off by the end of the string stops early, and i never passes s.size().
  for (; mehr > 0 && i < s.size(); --mehr, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  if (c >= 'A' && c <= 'Z') c += 0x20;
  // Latin-1 capitals 0xC0..0xDE are lowered by 0x20. 0xD7 is not a letter and is skipped.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 0x20;
  return c;
}

// The letter without its accent, so that Ä sorts with A as in the user's
// locale; the accent decides only between otherwise equal texts.
char32_t Grundform(char32_t c) {
  if (c >= 0xE0 && c <= 0xE5) return 'a';
  if (c == 0xE7) return 'c';
  if (c >= 0xE8 && c <= 0xEB) return 'e';
  if (c >= 0xEC && c <= 0xEF) return 'i';
  if (c == 0xF1) return 'n';
  if ((c >= 0xF2 && c <= 0xF6) || c == 0xF8) return 'o';
  if (c >= 0xF9 && c <= 0xFC) return 'u';
  if (c == 0xFD || c == 0xFF) return 'y';
  return c;
}

// Walks both strings code point by code point. When one is a prefix of the other, the longer one
// sorts after, so "Raum" comes before "Raumx".
int Vergleiche(const std::string& a, const std::string& b, bool grundform) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = NaechstesZeichen(a, i);
    char32_t y = NaechstesZeichen(b, j);
    if (grundform) {
      x = Grundform(x);
      y = Grundform(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

TCtrlTree::TCtrlTree(TTreeView* treeView) : TreeView(treeView) { LOG_FKT("TCtrlTree::TCtrlTree"); }
TCtrlTree::~TCtrlTree() = default;

// The accent-free pass decides first, and the exact pass only breaks ties. "Äpfel" and "Apfel"
// both read "apfel" in the first pass; in the second 'a' (0x61) is below 0xE4, so "Apfel" comes
// first. Texts differing only in ASCII case still compare equal.
int TCtrlTree::VergleicheText(const std::string& a, const std::string& b) {
  const int r = Vergleiche(a, b, true);
  return r != 0 ? r : Vergleiche(a, b, false);
}

// Succeeds only when the text ends in a digit. "Raum12" gives prefix "Raum" and number 12, and
// "12" gives an empty prefix and 12. A digit run above INT_MAX gives number -1.
bool TCtrlTree::TrenneZahlenUndString(const std::string& text, std::string& prefix, int& number) {
  size_t pos = text.find_last_of("0123456789");
  if (pos == std::string::npos || pos + 1 != text.size()) return false;
  size_t start = pos + 1;
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  long long wert = 0;
  bool zuGross = false;
  for (size_t k = start; k < text.size(); ++k) {
    wert = wert * 10 + (text[k] - '0');
    if (wert > INT_MAX) {
      zuGross = true;
      break;
    }
  }
  number = zuGross ? -1 : static_cast<int>(wert);
  prefix = text.substr(0, start);
  return true;
}

void TCtrlTree::Compare(TObject*, TTreeNode* node1, TTreeNode* node2, int, int& result) {
  if (!node1 || !node2 || !node1->Data || !node2->Data) return;
  // The qualified call always uses TDataBasis's own GetPosId, never an override. If either node or
  // its Data is null, result is left as the caller passed it.
  result = node1->Data->TDataBasis::GetPosId() - node2->Data->TDataBasis::GetPosId();
  if (result != 0) return;
  std::string p1, p2;
  int z1 = 0, z2 = 0;
  const bool mit1 = TrenneZahlenUndString(node1->Text, p1, z1);
  const bool mit2 = TrenneZahlenUndString(node2->Text, p2, z2);
  if (mit1 && mit2) {
    result = VergleicheText(p1, p2);
    // When the prefixes are equal, the tails compare as numbers, so "Kanal 2" sorts before "Kanal
    // 10".
    if (result == 0) result = z1 - z2;
  } else {
    result = VergleicheText(node1->Text, node2->Text);
  }
}

TTreeNode* TCtrlTree::MakeNode(TTreeNode* parent, TDataBasis* objekt) {
  LOG_FKT("TCtrlTree::MakeNode");
  if (!objekt) return nullptr;
  // The node shows the object's name, and its image, state and selected indices all get the
  // object's icon.
  TTreeNode* node = TreeView->AddChildObject(parent, objekt->GetName(true), objekt);
  node->ImageIndex = node->StateIndex = node->SelectedIndex = objekt->GetIcon();
  const int anzahl = objekt->GetChildCount(true);
  for (int i = 0; i < anzahl; ++i) {
    TDataBasis* kind = objekt->GetChild(i, true);
    // A null child or an object listing itself as its own child ends the loop, and the children
    // after it are not added.
    if (!kind || kind == objekt) break;
    MakeNode(node, kind);
  }
  return node;
}

void TCtrlTree::InitChildNode(int parent, std::map<int, TDataBasis*>* index, TTreeNode* node) {
  LOG_FKT("TCtrlTree::InitChildNode");
  if (!node || !index) return;
  // Every level scans the whole index for objects whose GetParent equals the parent handle.
  // Invisible objects are skipped together with their whole subtree.
  for (auto& [handle, objekt] : *index) {
    // An object that names itself as its parent would be its own child.
    if (!objekt || !objekt->IsVisible() || objekt->GetParent() != parent || objekt->Handle == parent) continue;
    TTreeNode* kind = MakeNode(node, objekt);
    InitChildNode(objekt->Handle, index, kind);
  }
}

void TCtrlTree::InitTree(std::map<int, TDataBasis*>* index) {
  LOG_FKT("TCtrlTree::InitTree");
  if (!index || index->empty()) return;
  const TSortType sortierung = TreeView->GetSortType();
  // Sorting is off while nodes are added and is restored to the earlier sort type on both exit
  // paths.
  TreeView->SetSortType(TSortType::stNone);
  TDataBasis* wurzel = nullptr;
  // The root is the first object in ascending handle order whose type lies in 101..115. Without
  // one the tree stays unchanged.
  for (auto& [handle, objekt] : *index) {
    if (!objekt) continue;
    const int typ = objekt->GetTyp();
    if (typ >= 101 && typ <= 115) {
      wurzel = objekt;
      break;
    }
  }
  TTreeNode* wurzelKnoten = wurzel ? MakeNode(nullptr, wurzel) : nullptr;
  if (!wurzelKnoten) {
    TreeView->SetSortType(sortierung);
    return;
  }
  InitChildNode(wurzel->Handle, index, wurzelKnoten);
  TreeView->Select(wurzelKnoten);
  TreeView->ExpandNode(wurzelKnoten);
  TreeView->SetSortType(sortierung);
}

TTreeNode* TCtrlTree::GetNodeFromData(TDataBasis* objekt) {
  LOG_FKT("TCtrlTree::GetNodeFromData");
  // A depth-first walk over all nodes that returns the first node holding the object; with a null
  // argument it finds a node without Data.
  for (TTreeNode* n = TreeView->GetFirstNode(); n; n = n->GetNext())
    if (n->Data == objekt) return n;
  return nullptr;
}

TTreeNode* TCtrlTree::AddChildNode2Data(TDataBasis* parent, TDataBasis* objekt) {
  LOG_FKT("TCtrlTree::AddChildNode2Data");
  TTreeNode* vater = GetNodeFromData(parent);
  return vater ? MakeNode(vater, objekt) : nullptr;
}

// The node argument is ignored; the node is looked up from the object.
void TCtrlTree::DeleteNode(TTreeNode*, TDataBasis* objekt) {
  LOG_FKT("TCtrlTree::DeleteNode");
  if (!objekt) return;
  if (TTreeNode* n = GetNodeFromData(objekt)) TreeView->Delete(n);
}

void TCtrlTree::SelectNode(TDataBasis* objekt) {
  LOG_FKT("TCtrlTree::SelectNode");
  if (TTreeNode* n = GetNodeFromData(objekt)) TreeView->Select(n);
}

void TCtrlTree::UpdateIcon(TTreeNode* node, TDataBasis* objekt) {
  LOG_FKT("TCtrlTree::UpdateIcon");
  if (!node || !objekt) return;
  node->ImageIndex = node->StateIndex = node->SelectedIndex = objekt->GetIcon();
  TreeView->Invalidate();
}

void TCtrlTree::UpdateNamesAndIcon() {
  LOG_FKT("TCtrlTree::UpdateNamesAndIcon");
  try {
    // Texts and icons are rewritten with sorting off. Sorting is then switched to stBoth, whatever
    // it was before. The separate try blocks make sure sorting is switched on even when the
    // renaming throws.
    TreeView->SetSortType(TSortType::stNone);
    for (TTreeNode* n = TreeView->GetFirstNode(); n; n = n->GetNext()) {
      if (!n->Data) continue;
      n->Text = n->Data->GetName(true);
      n->ImageIndex = n->StateIndex = n->SelectedIndex = n->Data->GetIcon();
    }
  } catch (...) {
  }
  try {
    TreeView->SetSortType(TSortType::stBoth);
    TreeView->Invalidate();
  } catch (...) {
  }
}

std::map<TDataBasis*, bool> TCtrlTree::SichtbareObjekte(TTreeView* baum) {
  LOG_FKT("TCtrlTree::SichtbareObjekte");
  std::map<TDataBasis*, bool> sichtbar;
  for (TTreeNode* n = baum->GetFirstNode(); n; n = n->GetNext())
    if (n->Data) sichtbar.emplace(n->Data, n->IsVisible());
  return sichtbar;
}

void TCtrlTree::UpdateSystemNode(std::map<int, TDataBasis*>* index) {
  LOG_FKT("TCtrlTree::UpdateSystemNode");
  if (!DeviceInstanz) return;
  // BeginUpdate is matched by EndUpdate on both paths. The selection and visibility are kept by
  // object pointer, because InitTree creates new nodes.
  TreeView->BeginUpdate();
  TTreeNode* sel = TreeView->Selected();
  TDataBasis* gemerkt = sel ? sel->Data : nullptr;
  const auto sichtbar = SichtbareObjekte(TreeView);
  TTreeNode* system = DeviceInstanz->GetDevice() ? GetNodeFromData(DeviceInstanz->GetDevice()) : nullptr;
  if (!system) {
    TreeView->EndUpdate();
    return;
  }
  // The system node is deleted with its whole subtree and rebuilt from the index by InitTree.
  TreeView->Delete(system);
  InitTree(index);
  for (TTreeNode* n = TreeView->GetFirstNode(); n; n = n->GetNext()) {
    if (!n->Data) continue;
    auto it = sichtbar.find(n->Data);
    if (it != sichtbar.end() && it->second) n->MakeVisible();
    if (gemerkt && n->Data == gemerkt) TreeView->Select(n);
  }
  TreeView->EndUpdate();
}

void TCtrlTree::MakeGrpAdrFolder(std::map<int, TIxarGrpAdrBasis*>* gruppen, TDataBasis* ordner) {
  LOG_FKT("TCtrlTree::MakeGrpAdrFolder");
  if (!ordner) return;
  TTreeNode* node = TreeView->AddChildObject(nullptr, ordner->GetName(true), ordner);
  node->ImageIndex = node->StateIndex = node->SelectedIndex = ordner->GetIcon();
  // HasChildren keeps the expand button even when no groups are added.
  node->HasChildren = true;
  if (gruppen)
    for (auto& [id, gruppe] : *gruppen)
      if (gruppe) MakeNode(node, gruppe);
}

void TCtrlTree::MakeGrpAdrNode(std::map<int, TIxarGrpAdrBasis*>& gruppen, TTreeNode* node) {
  LOG_FKT("TCtrlTree::MakeGrpAdrNode");
  if (!node) return;
  for (int i = 0; i < node->Count(); ++i)
    if (auto* g = dynamic_cast<TIxarGrpAdrBasis*>(node->Item(i)->Data)) gruppen.erase(g->GetEtsId());
  for (auto it = gruppen.begin(); it != gruppen.end();) {
    if (!it->second) {
      it = gruppen.erase(it);
      continue;
    }
    MakeNode(node, it->second);
    ++it;
  }
}

// The receiver must be a tree. The dragged object comes from the selected node of a dragging tree
// or from the selected item of a dragging list. The target node must carry an object.
bool TCtrlTree::Finde(TObject* sender, TObject* source, TTreeNode* target, TDataBasis*& gezogen) {
  LOG_FKT("TCtrlTree::Finde");
  gezogen = nullptr;
  if (!sender || !source || !sender->ClassNameIs("TTreeView")) return false;
  if (source->ClassNameIs("TTreeView")) {
    auto* baum = dynamic_cast<TTreeView*>(source);
    if (!baum || !baum->Selected()) return false;
    gezogen = baum->Selected()->Data;
  } else if (source->ClassNameIs("TListView")) {
    auto* liste = dynamic_cast<TListViewModell*>(source);
    if (!liste || !liste->SelectedItem()) return false;
    gezogen = liste->SelectedItem()->Data;
  } else {
    return false;
  }
  return target && target->Data && gezogen;
}

void TCtrlTree::DragOver(TObject* sender, TObject* source, TTreeNode* target, bool& accept) {
  LOG_FKT("TCtrlTree::DragOver");
  accept = false;
  try {
    TDataBasis* gezogen;
    if (Finde(sender, source, target, gezogen)) accept = target->Data->AllowDrop(gezogen);
  } catch (Exception& e) {
    accept = false;
    MessageBoxA(nullptr, e.Message(), "TCtrlTree::DragOver", MB_OK);
  }
}

void TCtrlTree::DragDrop(TObject* sender, TObject* source, TTreeNode* target) {
  LOG_FKT("TCtrlTree::DragDrop");
  try {
    TDataBasis* gezogen;
    if (Finde(sender, source, target, gezogen)) {
      // The hour glass lasts for the Drop call; the screen cursor is reset after every drop, even
      // one that threw.
      TCursorHourGlass sanduhr;
      target->Data->Drop(gezogen);
    }
  } catch (Exception& e) {
    MessageBoxA(nullptr, e.Message(), "TCtrlTree::DragDrop", MB_OK);
  }
  TCursorHourGlass::SetScreenCursor(crDefault);
}

void TCtrlTree::CollapseAll() {
  LOG_FKT("TCtrlTree::CollapseAll");
  TreeView->BeginUpdate();
  // Clearing the selection first avoids leaving a selected node inside a collapsed branch. The
  // first node is then selected.
  TreeView->Select(nullptr);
  for (int i = 0; i < TreeView->RootCount(); ++i) TreeView->Root(i)->Collapse(true);
  TreeView->Select(TreeView->GetFirstNode());
  TreeView->EndUpdate();
}

void TCtrlTree::ExpandAll() {
  LOG_FKT("TCtrlTree::ExpandAll");
  TTreeNode* gemerkt = TreeView->Selected();
  TreeView->BeginUpdate();
  for (int i = 0; i < TreeView->RootCount(); ++i) TreeView->Root(i)->Expand(true);
  // The selected node is scrolled to the top so it stays in view after everything expands.
  if (gemerkt) TreeView->TopItem = gemerkt;
  TreeView->EndUpdate();
}

void TCtrlTree::Collapse() {
  LOG_FKT("TCtrlTree::Collapse");
  TTreeNode* sel = TreeView->Selected();
  if (!sel) return;
  TreeView->BeginUpdate();
  sel->Collapse(true);
  TreeView->EndUpdate();
}

void TCtrlTree::Expand() {
  LOG_FKT("TCtrlTree::Expand");
  TTreeNode* sel = TreeView->Selected();
  if (!sel) return;
  TreeView->BeginUpdate();
  sel->Expand(true);
  TreeView->EndUpdate();
}

TDataBasis* TCtrlTree::GetSelData() {
  LOG_FKT("TCtrlTree::GetSelData");
  TTreeNode* sel = TreeView->Selected();
  return sel ? sel->Data : nullptr;
}

void TCtrlTree::CopyNodes(TTreeNode* quelle, TTreeNode* ziel) {
  LOG_FKT("TCtrlTree::CopyNodes");
  if (!quelle || !ziel) return;
  for (int i = 0; i < quelle->Count(); ++i) {
    TTreeNode* kind = quelle->Item(i);
    if (!kind->Data) continue;
    const int typ = kind->Data->GetTyp();
    // Nodes of these two group-address types are skipped together with their subtrees. Assign then
    // copies each kept node's properties onto the fresh node.
    if (typ == DatentypGrpAdrMitte || typ == DatentypGrpAdrUnter) continue;
    TTreeNode* neu = TreeView->AddChild(ziel, kind->Text);
    neu->Assign(*kind);
    CopyNodes(kind, neu);
  }
}

void TCtrlTree::Abgleich(TTreeView* other, bool zustandVomAnderen) {
  LOG_FKT("TCtrlTree::Abgleich");
  if (!other || other == TreeView) return;
  TreeView->SetSortType(TSortType::stNone);
  other->SetSortType(TSortType::stNone);
  TreeView->BeginUpdate();
  // Selection and visibility are read from the tree chosen by zustandVomAnderen, before any node
  // is deleted.
  TTreeView* zustand = zustandVomAnderen ? other : TreeView;
  TTreeNode* sel = zustand->Selected();
  TDataBasis* gemerkt = sel ? sel->Data : nullptr;
  const auto sichtbar = SichtbareObjekte(zustand);

  bool ordnerDa = false;
  // i advances only past kept roots, because Delete shifts the following roots down. Roots of type
  // DatentypGrpAdrOrdner and roots without Data stay.
  for (int i = 0; i < TreeView->RootCount();) {
    TTreeNode* r = TreeView->Root(i);
    if (r->Data && r->Data->GetTyp() == DatentypGrpAdrOrdner) {
      ordnerDa = true;
      ++i;
    } else if (r->Data) {
      TreeView->Delete(r);
    } else {
      ++i;
    }
  }
  for (int i = 0; i < other->RootCount(); ++i) {
    TTreeNode* r = other->Root(i);
    if (!r->Data) continue;
    // An existing group-address folder is kept, and the other tree's folder is not copied a second
    // time.
    if (ordnerDa && r->Data->GetTyp() == DatentypGrpAdrOrdner) continue;
    TTreeNode* neu = TreeView->AddChild(nullptr, r->Text);
    neu->Assign(*r);
    CopyNodes(r, neu);
  }
  TTreeNode* auswahl = nullptr;
  for (TTreeNode* n = TreeView->GetFirstNode(); n; n = n->GetNext()) {
    if (!n->Data) continue;
    auto it = sichtbar.find(n->Data);
    if (it != sichtbar.end() && it->second) n->MakeVisible();
    if (gemerkt && n->Data == gemerkt) auswahl = n;
  }
  TreeView->EndUpdate();
  // OnChange is detached while selecting, so restoring the selection does not run the change
  // handler. It is then put back.
  auto change = std::move(TreeView->OnChange);
  TreeView->OnChange = nullptr;
  TreeView->Select(auswahl);
  TreeView->OnChange = std::move(change);
  // Both trees end with sorting stBoth, whatever their earlier sort types were.
  TreeView->SetSortType(TSortType::stBoth);
  other->SetSortType(TSortType::stBoth);
}

}  // namespace K47
