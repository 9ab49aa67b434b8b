/*
 * Keeps a project window's model: a tree of data objects on the left, and on the right either a
 * list of the selected node's children or a grid that the selected object fills itself. The tree,
 * grid and list events set up in Init lead into the handlers below. TreeChange drives
 * AktualisiereAnsicht, which refills the right side, and CheckActionList, which enables the
 * actions through the data module's services. Settings come from those services, or from the
 * defaults when there are none. Window geometry comes from the ini file. A tree's expanded nodes
 * and selection can be remembered by key and restored after a rebuild. The free functions at the
 * end let the main form apply commands to its windows, or drive one window by text commands.
 */
#include "FormVerwModell.h"

#include <DataBasis.h>
#include <EtsHilfen.h>
#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <WmUserMessages.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "CursorHourGlass.h"
#include "DaMoBasis.h"
#include "DevInst.h"
#include "MyRegistry.h"
#include "Schnellhilfe.h"
#include "Spredit.h"

namespace K47 {

namespace {

// A counter inside the function shared by all windows. Each construction takes the current value
// as its FormIndex and then increments it, so the windows get 0, 1, 2, … until
// FormIndexNeuBeginnen sets it back to 0.
int& FormIndexZaehler() {
  static int zaehler = 0;
  return zaehler;
}

// Marks the F6 that the window posts to itself after removing the cell editor.
constexpr LPARAM F6ZweiterDurchgang = 0x4B36;

// Converts to the TFormVerwBasis pointer before widening, so the receiver gets the base-class
// address. That address may differ from the derived one when several bases are involved.
LPARAM AlsLParam(TFormVerwModell* form) { return reinterpret_cast<LPARAM>(static_cast<TFormVerwBasis*>(form)); }

// Null when there is no data module, so messages aimed at the main window then get no window
// handle.
HWND MainWindow() { return DM ? DM->MainWindowHandle : nullptr; }

// A line of the expanded-node list as a decimal number; false for anything else.
bool AlsDezimal(const std::string& zeile, int& wert) {
  // Trims both ends, accepts one optional sign, then only digits. Examples: " 42 " gives 42, "+"
  // and "" give false, "4a" gives false.
  std::string s = zeile;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  s = s.substr(i);
  if (s.empty()) return false;
  size_t start = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (start == s.size()) return false;
  long long v = 0;
  for (size_t k = start; k < s.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    v = v * 10 + (s[k] - '0');
    // Stops as soon as the magnitude passes 2^31, so the long long never overflows on a long line
    // of digits. 2147483648 itself is let through here so that "-2147483648" can still be
    // accepted.
    if (v > 2147483648LL) return false;
  }
  if (s[0] == '-') v = -v;
  // Range check after the sign is applied. "-2147483648" fits, while "2147483648" is rejected
  // here.
  if (v > 2147483647LL || v < -2147483648LL) return false;
  wert = static_cast<int>(v);
  return true;
}

}  // namespace

// Null both when DM is null and when the data module does not implement the services interface, so
// every caller checks the result.
TFormVerwDienste* FormVerwDienste() { return dynamic_cast<TFormVerwDienste*>(DM); }

// FormIndex takes the counter's value before the increment. The tree sorts by node data, with
// TreeCompare supplying the order once Init has hooked it up.
TFormVerwModell::TFormVerwModell() : Grid(std::make_unique<TDrawGridSE>()), FormIndex(FormIndexZaehler()++) {
  LOG_FKT("TFormVerw::TFormVerw");
  Tree.SetSortType(TSortType::stData);
}

// FormDestroy is guarded by Zerstoert, so running it here after an earlier explicit call does
// nothing more.
TFormVerwModell::~TFormVerwModell() { FormDestroy(); }

// The index the next constructed window will get, not the index of this one.
int TFormVerwModell::NaechsterFormIndex() { return FormIndexZaehler(); }

void TFormVerwModell::FormIndexNeuBeginnen() { FormIndexZaehler() = 0; }

TFormVerwEinstellungen TFormVerwModell::Einstellungen() {
  LOG_FKT("TFormVerw::Einstellungen");
  TFormVerwDienste* d = FormVerwDienste();
  // Without services the defaults from the struct are used. These include automatic cell
  // activation on row 0 and a grid column width of 150.
  return d ? d->GetFormVerwEinstellungen() : TFormVerwEinstellungen{};
}

// ---- construction and settings -------------------------------------------

void TFormVerwModell::FormCreate() {
  LOG_FKT("TFormVerw::FormCreate");
  // Without a data module nothing is initialised: no controllers, no handlers and no registration
  // with the main window.
  if (!DM) return;
  TreeInitAktiv = false;
  ShowQuickHelpIndex = false;
  ScrollTimerBereit = false;
  ScrollRichtung = 0;
  QuickHelpNrAktuell = 0;
  PanelMeld = PanelMeldVisible = SplitterQuickHelp = RichEditMeld = false;
  // Init must come before LoadColor, because LoadColor does nothing while CtrlGrid is still null.
  // GetRegData comes before the settings, because it may open the quick-help panel.
  Init();
  InitTexte();
  GetRegData();
  const TFormVerwEinstellungen e = Einstellungen();
  LoadColor(e.ColorGridCommon, e.ColorGridCell, e.ColorGridTitle, e.ColorGridCellReadOnly, e.GridLineWidth);
  // Posted rather than sent, so the main window learns of the new window after this call has
  // finished.
  PostMessageA(MainWindow(), WM_USER_FORMVERWCREATE, 0, AlsLParam(this));
  GlobalParamSeparatorVisible = e.EnableGlobalParameter;
  // The separator flag is set even without services, but the action itself can only be shown
  // through them.
  if (TFormVerwDienste* d = FormVerwDienste()) d->SetActionVisible("AGlobalParameter", e.EnableGlobalParameter);
}

// Reapplies the colours and the global-parameter visibility after a settings change, without
// touching geometry or controllers.
void TFormVerwModell::EinstellungenUebernehmen() {
  LOG_FKT("TFormVerw::EinstellungenUebernehmen");
  if (!DM) return;
  const TFormVerwEinstellungen e = Einstellungen();
  LoadColor(e.ColorGridCommon, e.ColorGridCell, e.ColorGridTitle, e.ColorGridCellReadOnly, e.GridLineWidth);
  GlobalParamSeparatorVisible = e.EnableGlobalParameter;
  if (TFormVerwDienste* d = FormVerwDienste()) d->SetActionVisible("AGlobalParameter", e.EnableGlobalParameter);
}

void TFormVerwModell::Init() {
  LOG_FKT("TFormVerw::Init");
  // The controllers hold pointers to the tree, list and grid members, so those must outlive them.
  // FormDestroy resets the controllers first for that reason.
  CtrlTree = std::make_unique<TCtrlTree>(&Tree);
  CtrlListView = std::make_unique<TCtrlListView>(&ListView);
  // The grid's column and row arguments are dropped. Only the cell itself matters, for its
  // quick-help number.
  Grid->OnEnterCell = [this](TCell& cell, int, int) { GridEnterCell(&cell); };
  CtrlGrid = std::make_unique<TCtrlGrid>(Grid.get());
  Tree.OnChange = [this](TTreeNode* node) { TreeChange(node); };
  Tree.OnExpanding = [this](TTreeNode* node, bool& allow) { TreeExpanding(node, allow); };
  Tree.OnExpanded = [this](TTreeNode* node) { TreeExpanded(node); };
  Tree.OnCompare = [this](TTreeNode* a, TTreeNode* b, int& result) { TreeCompare(a, b, result); };
}

void TFormVerwModell::InitTexte() {
  LOG_FKT("TFormVerw::InitTexte");
  // Text 9246 plus the window index; window 2 gets "<text>:2".
  Caption = Spredit::Text(9246) + ":" + std::to_string(FormIndex);
  CaptionGeaendert();
}

void TFormVerwModell::GetRegData() {
  LOG_FKT("TFormVerw::GetRegData");
  if (!DM) return;
  TMyRegistry reg;
  const std::string& ini = DM->IniFileName;
  // Top and left are read into locals because they are offset per window below. Height, width,
  // tree width and state go straight into the members.
  int top = 10, left = 10;
  reg.ReadIniInteger(ini, "Window", "VerwTop", 10, top);
  reg.ReadIniInteger(ini, "Window", "VerwLeft", 10, left);
  reg.ReadIniInteger(ini, "Window", "VerwHeight", 300, Height);
  reg.ReadIniInteger(ini, "Window", "VerwWidth", 620, Width);
  reg.ReadIniInteger(ini, "Window", "TreeWidth", 200, TreeWidth);
  reg.ReadIniInteger(ini, "Window", "VerwState", 0, WindowState);
  // Each window is cascaded 10 pixels per index. With a stored top of 50, window 3 opens at 80.
  Top = top + 10 * FormIndex;
  Left = left + 10 * FormIndex;
  bool showQuickHelp = false;
  reg.ReadIniBool(ini, "Options", "ShowQuickHelp", false, showQuickHelp);
  reg.ReadIniBool(ini, "Options", "ShowQuickHelpIndex", false, ShowQuickHelpIndex);
  QuickHelpDatei = Einstellungen().QuickHelpFile;
  // The quick-help panel is created only after QuickHelpDatei is set, so the panel has its file
  // from the start.
  if (showQuickHelp) CreateMeldeFenster();
}

void TFormVerwModell::SetRegData() {
  LOG_FKT("TFormVerw::SetRegData");
  if (!DM) return;
  // Reads the current geometry into the members before any of them are written.
  LiesGeometrie();
  TMyRegistry reg;
  const std::string& ini = DM->IniFileName;
  // Position and size are written only when WindowState is 0. In any other state the previously
  // stored geometry stays in the file.
  if (WindowState == 0) {
    reg.WriteIniInteger(ini, "Window", "VerwTop", Top);
    reg.WriteIniInteger(ini, "Window", "VerwLeft", Left);
    reg.WriteIniInteger(ini, "Window", "VerwHeight", Height);
    reg.WriteIniInteger(ini, "Window", "VerwWidth", Width);
  }
  reg.WriteIniInteger(ini, "Window", "VerwState", WindowState);
  reg.WriteIniInteger(ini, "Window", "TreeWidth", TreeWidth);
  // Whether the quick-help panel is currently open is stored, so the next window's GetRegData
  // reopens it.
  reg.WriteIniBool(ini, "Options", "ShowQuickHelp", RichEditMeld);
  reg.WriteIniBool(ini, "Options", "ShowQuickHelpIndex", ShowQuickHelpIndex);
}

void TFormVerwModell::LoadColor(int common, int cell, int title, int readOnly, int lineWidth) {
  LOG_FKT("TFormVerw::LoadColor");
  if (CtrlGrid) CtrlGrid->LoadColor(common, cell, title, readOnly, lineWidth);
}

void TFormVerwModell::LoadSize(bool autoSize, int colWidth) {
  LOG_FKT("TFormVerw::LoadSize");
  if (CtrlGrid) CtrlGrid->LoadSize(autoSize, colWidth);
}

void TFormVerwModell::FormDestroy() {
  LOG_FKT("TFormVerw::FormDestroy");
  // A second call, for example from the destructor after an explicit destroy, returns here.
  if (Zerstoert) return;
  Zerstoert = true;
  // Handlers are detached before the controllers are released, so no tree or grid event can reach
  // a controller that is being torn down.
  Tree.OnChange = nullptr;
  Tree.OnExpanding = nullptr;
  Tree.OnExpanded = nullptr;
  Tree.OnCompare = nullptr;
  if (Grid) Grid->OnEnterCell = nullptr;
  CtrlTree.reset();
  CtrlGrid.reset();
  CtrlListView.reset();
  // Sent, not posted: the main window handles the removal before this object can disappear.
  SendMessageA(MainWindow(), WM_USER_FORMVERWDESTROY, 0, AlsLParam(this));
}

// ---- what the device instance sees -----------------------------------------

void TFormVerwModell::GetListExpandedTreeNodes(TStringList& list) {
  LOG_FKT("TFormVerw::GetListExpandedTreeNodes");
  list.Clear();
  TTreeNode* sel = Tree.Selected();
  // A selected node counts only when it carries data, because its handle is what gets stored.
  const bool mitAuswahl = sel && sel->Data;
  const int auswahl = mitAuswahl ? sel->Data->Handle : 0;
  // The selected handle goes first, and the expanded handles follow without repeating it. With
  // selection 7 and expanded {3, 7, 9}, the list is "7", "3", "9".
  if (mitAuswahl) list.Add(std::to_string(auswahl));
  for (int h : ListExpandedTreeNodes)
    if (!mitAuswahl || h != auswahl) list.Add(std::to_string(h));
}

void TFormVerwModell::SetListExpandedTreeNodes(TStringList& list) {
  LOG_FKT("TFormVerw::SetListExpandedTreeNodes");
  // An empty list leaves the current expanded handles untouched rather than clearing them.
  if (list.Count() == 0) return;
  ListExpandedTreeNodes.clear();
  // A line that is not a decimal number is skipped: the stored data may be
  // damaged, and one bad line must not cost the others.
  for (int i = 0; i < list.Count(); ++i) {
    int wert = 0;
    if (AlsDezimal(list[i], wert)) ListExpandedTreeNodes.push_back(wert);
  }
}

void TFormVerwModell::SetListExpandedTreeNodes(std::list<int> handles) {
  LOG_FKT("TFormVerw::SetListExpandedTreeNodes");
  ListExpandedTreeNodes = std::move(handles);
}

std::vector<TFormVerwKnoten> TFormVerwModell::GetTreeNodes() {
  LOG_FKT("TFormVerw::GetTreeNodes");
  std::vector<TFormVerwKnoten> knoten;
  // Visits the nodes in tree order through GetNext, so parents come before their children.
  for (TTreeNode* n = Tree.GetFirstNode(); n; n = n->GetNext())
    knoten.push_back({n->Data, n->Expanded(), n == Tree.Selected()});
  return knoten;
}

// Only logs; it changes no state.
void TFormVerwModell::DeleteGrpAdr() { LOG_FKT("TFormVerw::DeleteGrpAdr"); }

void TFormVerwModell::InitData(std::map<int, TDataBasis*>* objekte, HWND mainWnd) {
  LOG_FKT("TFormVerw::InitData");
  // A device is opened: what an earlier tree showed does not count.
  GemerkteAnsicht.reset();
  MainFormHandle = mainWnd;
  // While TreeInitAktiv is set, TreeChange skips the rebuild of the right side. The single refresh
  // afterwards does that work once, with no cell activated (-1, -1).
  TreeInitAktiv = true;
  if (CtrlTree) CtrlTree->InitTree(objekte);
  TreeInitAktiv = false;
  AktualisiereAnsicht(nullptr, -1, -1);
}

void TFormVerwModell::SetDeviceInstanz(TDeviceInstanz* instanz) {
  LOG_FKT("TFormVerw::SetDeviceInstanz");
  // From here on FormResize moves the focus to the tree.
  ResizeGebunden = true;
  if (CtrlTree) CtrlTree->SetDeviceInstanz(instanz);
}

void TFormVerwModell::InitGrpAdr(HWND, TGrpAdrOrdner* ordner, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                                 std::map<int, TIxarGrpAdrBasis*>* middleSubMap) {
  LOG_FKT("TFormVerw::InitGrpAdr");
  // These pointers are borrowed from the caller. Assign shares them with other windows, and
  // TreeExpanded looks up child groups in GrpAdrMap.
  GrpAdrOrdner = ordner;
  GrpAdrMainMap = mainMap;
  GrpAdrMap = middleSubMap;
  if (CtrlTree) CtrlTree->MakeGrpAdrFolder(mainMap, ordner);
}

TFormVerwModell::TKnotenSchluessel TFormVerwModell::Schluessel(TDataBasis* objekt) {
  // Group-address objects are keyed by their ETS id and type, all others by their Handle and type.
  // That key is what AnsichtMerken stores and FindeKnoten matches.
  if (auto* gruppe = dynamic_cast<TIxarGrpAdrBasis*>(objekt)) return {objekt->GetTyp(), gruppe->GetEtsId()};
  return {objekt->GetTyp(), objekt->Handle};
}

// A linear search in tree order that returns the first node whose key matches, or null.
TTreeNode* TFormVerwModell::FindeKnoten(const TKnotenSchluessel& schluessel) {
  for (TTreeNode* n = Tree.GetFirstNode(); n; n = n->GetNext())
    if (n->Data && Schluessel(n->Data) == schluessel) return n;
  return nullptr;
}

void TFormVerwModell::AnsichtMerken() {
  LOG_FKT("TFormVerw::AnsichtMerken");
  // On an empty tree it returns without replacing a view remembered earlier.
  if (!Tree.GetFirstNode()) return;
  TAnsicht ansicht;
  for (TTreeNode* n = Tree.GetFirstNode(); n; n = n->GetNext()) {
    if (!n->Data) continue;
    if (n->Expanded()) ansicht.Aufgeklappt.push_back(Schluessel(n->Data));
    if (n == Tree.Selected()) ansicht.Auswahl = Schluessel(n->Data);
  }
  GemerkteAnsicht = std::move(ansicht);
}

void TFormVerwModell::AnsichtLoslassen() {
  LOG_FKT("TFormVerw::AnsichtLoslassen");
  // Remembers the view only if none is held yet, so a second release before the rebuild keeps the
  // first, fuller view.
  if (!GemerkteAnsicht) AnsichtMerken();
  // Incrementing Geleert lets TreeChange detect that the tree was emptied during its own LeaveCell
  // call.
  ++Geleert;
  TreeInitAktiv = true;
  // Clearing fires selection changes, which TreeInitAktiv turns away from AktualisiereAnsicht.
  Tree.Clear();
  TreeInitAktiv = false;
  // The grid's events are unbound with the contents, because the rows belonged to objects whose
  // nodes are gone.
  GridUndListeLeeren();
}

void TFormVerwModell::AnsichtNeuAufbauen(std::map<int, TDataBasis*>* objekte, HWND mainWnd, TDeviceInstanz* instanz,
                                         TGrpAdrOrdner* ordner, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                                         std::map<int, TIxarGrpAdrBasis*>* middleSubMap) {
  LOG_FKT("TFormVerw::AnsichtNeuAufbauen");
  AnsichtLoslassen();
  // The view is taken after AnsichtLoslassen has remembered it. Moving out of a std::optional
  // leaves it engaged, hence the explicit reset on the next line.
  const std::optional<TAnsicht> ansicht = std::move(GemerkteAnsicht);
  GemerkteAnsicht.reset();
  MainFormHandle = mainWnd;
  SetDeviceInstanz(instanz);
  Tree.BeginUpdate();
  TreeInitAktiv = true;
  if (CtrlTree) CtrlTree->InitTree(objekte);
  if (ordner) InitGrpAdr(mainWnd, ordner, mainMap, middleSubMap);
  if (ansicht) {
    // Parents come before their children: the group addresses below an
    // expanded node load as it expands, in time for their own turn.
    for (const TKnotenSchluessel& s : ansicht->Aufgeklappt)
      if (TTreeNode* n = FindeKnoten(s)) Tree.ExpandNode(n);
    // Collapses any node that the build expanded on its own but that was not expanded in the
    // remembered view. Nodes whose key no longer exists are simply not restored.
    for (TTreeNode* n = Tree.GetFirstNode(); n; n = n->GetNext())
      if (n->Expanded() && n->Data &&
          std::find(ansicht->Aufgeklappt.begin(), ansicht->Aufgeklappt.end(), Schluessel(n->Data)) ==
              ansicht->Aufgeklappt.end())
        Tree.CollapseNode(n);
    // The selection is restored last, after expansion, so its node already exists when it sits
    // under a group that loads on expansion.
    if (ansicht->Auswahl)
      if (TTreeNode* n = FindeKnoten(*ansicht->Auswahl)) Tree.Select(n);
  }
  TreeInitAktiv = false;
  Tree.EndUpdate();
  // One refresh for the whole rebuild, with no cell activated. CheckActionList then matches the
  // actions to whatever selection ended up restored.
  AktualisiereAnsicht(nullptr, -1, -1);
  CheckActionList(Tree.Selected());
}

void TFormVerwModell::AddChildNode2Data(TDataBasis* parent, TDataBasis* child, bool sichtbar) {
  LOG_FKT("TFormVerw::AddChildNode2Data");
  AddChildNode2DataKnoten(parent, child, sichtbar);
}

TTreeNode* TFormVerwModell::AddChildNode2DataKnoten(TDataBasis* parent, TDataBasis* child, bool sichtbar) {
  LOG_FKT("TFormVerw::AddChildNode2Data");
  // Without a tree controller nothing is added and null is returned. MakeVisible runs only for a
  // node that was actually created.
  TTreeNode* node = CtrlTree ? CtrlTree->AddChildNode2Data(parent, child) : nullptr;
  if (sichtbar && node) node->MakeVisible();
  return node;
}

void TFormVerwModell::DeleteNode(TDataBasis* objekt) {
  LOG_FKT("TFormVerw::DeleteNode");
  // The selection is captured before deletion, so the check below can tell whether deleting the
  // node took the selection away.
  const bool ausgewaehlt = Tree.Selected() != nullptr;
  if (CtrlTree) CtrlTree->DeleteNode(nullptr, objekt);
  // The object goes next. When the selection went with its node, the grid
  // shows rows of the object or of one below it, or the list their
  // children: both are emptied now, the grid's events detached first, so
  // no event and no value typed for the object reaches it any more.
  if (!ausgewaehlt || Tree.Selected()) return;
  GridUndListeLeeren();
}

void TFormVerwModell::SetNodeImage(TDataBasis* objekt, int image) {
  LOG_FKT("TFormVerw::SetNodeImage");
  TTreeNode* n = GetNodeFromData(objekt);
  if (!n || !objekt) return;
  // The normal, state and selected images all get the same index, so the node looks the same
  // whether or not it is selected.
  n->ImageIndex = n->StateIndex = n->SelectedIndex = image;
  Tree.Invalidate();
}

// ---- window operations ---------------------------------------------------

void TFormVerwModell::Assign(TFormVerwModell* quelle) {
  LOG_FKT("TFormVerw::Assign");
  // Null or self is ignored. Otherwise the group-address pointers and main handle are shared, not
  // copied deeply, and the tree is aligned with the flag true, unlike in Abgleich.
  if (!quelle || quelle == this) return;
  GrpAdrMap = quelle->GrpAdrMap;
  GrpAdrMainMap = quelle->GrpAdrMainMap;
  GrpAdrOrdner = quelle->GrpAdrOrdner;
  MainFormHandle = quelle->MainFormHandle;
  if (CtrlTree) CtrlTree->Abgleich(&quelle->Tree, true);
  // Refreshes with cell 0, 0, so the new window's grid, if shown, activates its first cell.
  AktualisiereAnsicht(nullptr, 0, 0);
}

void TFormVerwModell::Abgleich(TFormVerwModell* other) {
  LOG_FKT("TFormVerw::Abgleich");
  // Skips self, so FormVerwAbgleich can pass the source window along with the others.
  if (!other || other == this || !CtrlTree) return;
  CtrlTree->Abgleich(&other->Tree, false);
  AktualisiereAnsicht(nullptr, -1, -1);
}

bool TFormVerwModell::KannFokus(TSteuerelement element) {
  switch (element) {
    case TSteuerelement::Tree: return true;
    case TSteuerelement::ListView: return ListView.Visible;
    // The grid can take focus only when it exists, is visible and GridEnabled is set. The tree
    // always can.
    case TSteuerelement::Grid: return Grid && Grid->Visible && GridEnabled;
    default: return false;
  }
}

void TFormVerwModell::AktualisiereAnsicht(TTreeNode* node, int col, int row) {
  LOG_FKT("TFormVerw::AktualisiereAnsicht");
  // The tree's focus is noted up front and restored at the end, because filling the grid may move
  // the focus to it.
  const bool baumFokus = GetFokus() == TSteuerelement::Tree;
  if (!node) node = Tree.Selected();
  if (!node) return;
  // Negative col or row means "show, but activate no cell"; 0, 0 and higher name the cell to
  // enter.
  const bool zelle = col >= 0 && row >= 0;
  if (Grid->Visible && GridEnabled && zelle) SetFokus(TSteuerelement::Grid);
  Grid->Clear();
  Grid->UnbindEvents();
  TDataBasis* objekt = node->Data;
  const int stil = objekt ? objekt->ListStyle() : 0;
  // ListStyle 0 lists the node's children, and 1 lets the object build the grid. Any other value
  // leaves only the cleared grid with its events unbound.
  if (stil == 0) {
    if (RichEditMeld) {
      MeldeText.clear();
      MeldeTextAnzeigen();
      QuickHelpNrAktuell = 0;
    }
    if (KannFokus(TSteuerelement::Tree)) SetFokus(TSteuerelement::Tree);
    ListView.BeginUpdate();
    ListView.Items.clear();
    ListView.Selected = -1;
    ListView.Visible = true;
    Grid->Clear();
    Grid->Visible = false;
    ListView.ViewStyle = TViewStyle::vsList;
    ListView.DragAutomatic = true;
    // A node that reports children but has none loaded yet returns early. The preview message and
    // the focus restore at the end are skipped in that case.
    if (node->HasChildren && node->Count() == 0) {
      // Children that load on expansion: the list stays empty for now.
      ListView.EndUpdate();
      AnsichtGeaendert();
      Grid->Invalidate();
      return;
    }
    int breite = 0;
    for (int i = 0; i < node->Count(); ++i) {
      TTreeNode* kind = node->Item(i);
      ListView.Items.push_back({kind->Text, kind->ImageIndex, kind->Data});
      breite = std::max(breite, ListView.MeasureText(kind->Text));
    }
    // The column gets the widest child text plus 50. Widest 120 gives 170; with no children the
    // width is left as it was.
    if (node->Count() > 0) ListView.ColumnWidth = breite + 50;
    ListView.EndUpdate();
  } else if (stil == 1) {
    const TFormVerwEinstellungen e = Einstellungen();
    Grid->BeginUpdate();
    Grid->AutoSize = e.GridAutoSize;
    // With auto size the default width is set to 1, presumably leaving the sizing to the grid.
    // Otherwise the configured width is used.
    Grid->DefaultColWidth = e.GridAutoSize ? 1 : e.GridColDefSize;
    Grid->Visible = true;
    ListView.Visible = false;
    ListView.DragAutomatic = false;
    ListView.Invalidate();
    Grid->Clear();
    Grid->VertLines = Grid->HorzLines = true;
    Grid->SetRowCount(0);
    Grid->SetColCount(2);
    Grid->FixedCols = 0;
    if (zelle) SetFokus(TSteuerelement::Grid);
    // If the object's build throws, the grid's update bracket is still closed and repainted before
    // the exception goes on to the caller.
    try {
      objekt->BuildInfoWindow(Grid.get(), &ListView, false, col, row);
    } catch (...) {
      Grid->EndUpdate();
      AnsichtGeaendert();
      Grid->Invalidate();
      throw;
    }
    Grid->EndUpdate();
  }
  AnsichtGeaendert();
  Grid->Invalidate();
  // Posted with the object pointer, or null for a node without data, after the right side is
  // complete.
  PostMessageA(MainWindow(), WM_USER_PREVIEWSELECT, 0, reinterpret_cast<LPARAM>(objekt));
  if (baumFokus && KannFokus(TSteuerelement::Tree)) SetFokus(TSteuerelement::Tree);
}

void TFormVerwModell::CheckActionList(TTreeNode* node) {
  LOG_FKT("TFormVerw::CheckActionList");
  if (!node || !DM) return;
  TFormVerwDienste* d = FormVerwDienste();
  // Both actions are disabled first and at most one is enabled again. Without services only the
  // flags LinkAktiv and GlobalParamAktiv reflect the node.
  LinkAktiv = GlobalParamAktiv = false;
  if (d) {
    d->SetActionEnabled("ALinkObjToGrpAddr", false);
    d->SetActionEnabled("AGlobalParameter", false);
  }
  TDataBasis* objekt = node->Data;
  if (!objekt) return;
  const int typ = objekt->GetTyp();
  // ETS objects get the link action. Every other object gets the global-parameter action,
  // depending on its own answer.
  if (typ == ncK472ObjektEts || typ == ncK472ObjektEtsWeitere) {
    LinkAktiv = true;
    if (d) d->SetActionEnabled("ALinkObjToGrpAddr", true);
  } else {
    GlobalParamAktiv = objekt->GlobalParameterEnabled();
    if (d) d->SetActionEnabled("AGlobalParameter", GlobalParamAktiv);
  }
}

bool TFormVerwModell::SelectNodeFromData(TDataBasis* objekt) {
  LOG_FKT("TFormVerw::SelectNodeFromData");
  // Makes the node visible before selecting it, and returns false when the object has no node in
  // this tree.
  TTreeNode* n = objekt ? GetNodeFromData(objekt) : nullptr;
  if (!n) return false;
  n->MakeVisible();
  Tree.Select(n);
  return true;
}

void TFormVerwModell::DeleteCellEditor() {
  LOG_FKT("TFormVerw::DeleteCellEditor");
  Grid->DeleteZellenKomponente();
  Grid->Invalidate();
}

void TFormVerwModell::ActivateCell(int col, int row) {
  LOG_FKT("TFormVerw::ActivateCell");
  Grid->ResizeAktivFeld();
  SetActiveCell(col, row);
}

void TFormVerwModell::GetGridCurrentCell(int& col, int& row) {
  LOG_FKT("TFormVerw::GetGridCurrentCell");
  // Both are 0 when no cell is active, which cannot be told apart from cell 0, 0.
  col = Grid->HasActiveCell() ? Grid->ActiveCol() : 0;
  row = Grid->HasActiveCell() ? Grid->ActiveRow() : 0;
}

void TFormVerwModell::FillViews(TDataBasis* objekt) {
  LOG_FKT("TFormVerw::FillViews");
  if (objekt) objekt->FillViews(Grid.get(), &ListView);
  Grid->Invalidate();
  ListView.Invalidate();
}

void TFormVerwModell::ClearGrid() {
  LOG_FKT("TFormVerw::ClearGrid");
  Grid->Clear();
  Grid->Invalidate();
}

void TFormVerwModell::SetCaption(const std::string& caption) {
  LOG_FKT("TFormVerw::SetCaption");
  Caption = caption;
  CaptionGeaendert();
}

LRESULT TFormVerwModell::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Logged only when logging is active, because this runs for every message passed in.
  if (LogFktActive()) LogFktStart("TFormVerw::Dispatch", 256, __FILE__, __LINE__);
  // Posted by FormKeyDown's F6 branch, and handled here before the reposted key arrives.
  if (msg == WM_USER_DELETECELLEDITOR) {
    Grid->DeleteZellenKomponente();
    Grid->Invalidate();
    return 0;
  }
  if (msg == WM_KEYDOWN) {
    // Ctrl and Alt are reported as not held for a key arriving through here.
    FormKeyDown(static_cast<int>(wParam), false, false, lParam == F6ZweiterDurchgang);
    return 0;
  }
  // Every other message is answered with 0 without further handling.
  return 0;
}

void TFormVerwModell::SetActiveCell(int col, int row) {
  LOG_FKT("TFormVerw::SetActiveCell");
  // If entering the cell fails, it is still made the active cell, so the grid's selection follows
  // the request either way.
  if (!Grid->EnterCell(col, row)) Grid->SetActiveCell(col, row);
  Grid->Invalidate();
}

void TFormVerwModell::DeactivateActiveGridCell() {
  LOG_FKT("TFormVerw::DeactivateActiveGridCell");
  if (CtrlGrid) CtrlGrid->DeactivateActiveGridCell();
  Grid->Invalidate();
}

// ---- tree operations -------------------------------------------------------

void TFormVerwModell::CreateGroupAddressNodes(TDataBasis* main, TDataBasis* middle, TDataBasis* sub,
                                              bool sichtbar) {
  LOG_FKT("TFormVerw::CreateGroupAddressNodes");
  // Without the group-address folder nothing is inserted, and the user is told.
  if (!GrpAdrOrdner) {
    MessageBoxA(nullptr, "Can't find Groupaddress folder.", "error (TDeviceInstanz::InsertGrpAdr)", MB_OK);
    return;
  }
  TDataBasis* ersterVater = nullptr;
  // Skips objects that are null or already have a node. It records the parent of the first node
  // actually added, so one message covers the new branch.
  auto neu = [&](TDataBasis* vater, TDataBasis* objekt) {
    if (!objekt || GetNodeFromData(objekt)) return;
    if (AddChildNode2DataKnoten(vater, objekt, sichtbar) && !ersterVater) ersterVater = vater;
  };
  neu(GrpAdrOrdner, main);
  // In three-level mode the chain is main, middle, sub. Otherwise sub goes directly under main and
  // middle is ignored.
  if (DM && DM->GetGrpAdrLevel() == 3) {
    neu(main, middle);
    neu(middle, sub);
  } else {
    neu(main, sub);
  }
  // Posted with wParam 1 only when at least one node was added.
  if (ersterVater) PostMessageA(MainFormHandle, WM_USER_GRPADRNODE, 1, reinterpret_cast<LPARAM>(ersterVater));
}

TTreeNode* TFormVerwModell::GetNodeFromData(TDataBasis* objekt) {
  LOG_FKT("TFormVerw::GetNodeFromData");
  return CtrlTree ? CtrlTree->GetNodeFromData(objekt) : nullptr;
}

void TFormVerwModell::SelectNode(TDataBasis* objekt) {
  LOG_FKT("TFormVerw::SelectNode");
  if (objekt && CtrlTree) CtrlTree->SelectNode(objekt);
}

TDataBasis* TFormVerwModell::GetSelData() { return CtrlTree ? CtrlTree->GetSelData() : nullptr; }

void TFormVerwModell::UpdateTreeNamesAndIcon() {
  LOG_FKT("TFormVerw::UpdateTreeNamesAndIcon");
  if (CtrlTree) CtrlTree->UpdateNamesAndIcon();
}

void TFormVerwModell::UpdateIcon(TDataBasis* objekt) {
  LOG_FKT("TFormVerw::UpdateIcon");
  if (CtrlTree) CtrlTree->UpdateIcon(GetNodeFromData(objekt), objekt);
}

void TFormVerwModell::UpdateSystemNode(std::map<int, TDataBasis*>* index) {
  LOG_FKT("TFormVerw::UpdateSystemNode");
  // The rebuild's selection changes are kept from refreshing the view. The single refresh
  // afterwards activates column 1, row 0.
  TreeInitAktiv = true;
  if (CtrlTree) CtrlTree->UpdateSystemNode(index);
  TreeInitAktiv = false;
  AktualisiereAnsicht(nullptr, 1, 0);
}

void TFormVerwModell::TreeCollapseAll() {
  LOG_FKT("TFormVerw::TreeCollapseAll");
  if (CtrlTree) CtrlTree->CollapseAll();
}
void TFormVerwModell::TreeExpandAll() {
  LOG_FKT("TFormVerw::TreeExpandAll");
  if (CtrlTree) CtrlTree->ExpandAll();
}
void TFormVerwModell::TreeCollapse() {
  LOG_FKT("TFormVerw::TreeCollapse");
  if (CtrlTree) CtrlTree->Collapse();
}
void TFormVerwModell::TreeExpand() {
  LOG_FKT("TFormVerw::TreeExpand");
  if (CtrlTree) CtrlTree->Expand();
}

void TFormVerwModell::GridUndListeLeeren() {
  LOG_FKT("TFormVerw::GridUndListeLeeren");
  // Events are unbound before clearing, so handlers no longer fire for rows of objects that may be
  // going away.
  Grid->UnbindEvents();
  Grid->Clear();
  Grid->Invalidate();
  ListView.Items.clear();
  ListView.Selected = -1;
  ListView.Invalidate();
}

// ---- events ----------------------------------------------------------------

void TFormVerwModell::TreeChange(TTreeNode* node) {
  LOG_FKT("TFormVerw::TreeChange");
  if (!TreeInitAktiv) {
    // Another node: the cell of the object shown so far is left first, so
    // that a value typed into it is stored, not dropped with the grid.
    // Taking the value may end a change that is given back: its rebuild
    // emptied the tree, the node with it, and showed the selection again.
    const int geleert = Geleert;
    Grid->LeaveCell();
    if (Geleert != geleert) return;
    const TFormVerwEinstellungen e = Einstellungen();
    // With auto activation the view opens on column 1 of the configured row. Otherwise no cell is
    // entered.
    if (e.TableAutoCellActivate)
      AktualisiereAnsicht(node, 1, e.TableAutoCellActivateRowNumber);
    else
      AktualisiereAnsicht(node, -1, -1);
  }
  // Runs even during tree initialisation, so the actions always follow the node given.
  CheckActionList(node);
}

void TFormVerwModell::TreeExpanding(TTreeNode* node, bool& allow) {
  LOG_FKT("TFormVerw::TreeExpanding");
  // Expanding the group-address folder asks the main window synchronously to load the groups.
  // Expansion is allowed only when it answers nonzero.
  if (node && node->Data && node->Data->GetTyp() == DatentypGrpAdrOrdner) {
    allow = SendMessageA(MainWindow(), WM_USER_LADEGRUPPENADRESSEN, 0, 0) != 0;
    return;
  }
  allow = true;
  LogFktStart("TFormVerw::TreeExpanding", 0, __FILE__, __LINE__, "!!Ende!!");
}

void TFormVerwModell::TreeExpanded(TTreeNode* node) {
  LOG_FKT("TFormVerw::TreeExpanded");
  if (!node || !CtrlTree) return;
  std::vector<TTreeNode*> kinder;
  // The children are collected first, so the loop works on a fixed list while group nodes are
  // added below them.
  for (int i = 0; i < node->Count(); ++i) kinder.push_back(node->Item(i));
  Tree.BeginUpdate();
  TCursorHourGlass sanduhr;
  const TSortType sortierung = Tree.GetSortType();
  // Without a data module three levels are assumed.
  const bool dreiStufen = !DM || DM->GetGrpAdrLevel() == 3;
  auto imMap = [this](int id) -> TIxarGrpAdrBasis* {
    auto it = GrpAdrMap->find(id);
    return it == GrpAdrMap->end() ? nullptr : it->second;
  };
  bool ohneMap = false;
  for (TTreeNode* kind : kinder) {
    TDataBasis* objekt = kind->Data;
    if (!objekt) continue;
    const int typ = objekt->GetTyp();
    // Only types 5001 to 5006 are considered. Sorting is switched off for any of them, but only
    // types below 5004 have nodes added.
    if (typ < 5001 || typ > 5006) continue;
    std::map<int, TIxarGrpAdrBasis*> gruppen;
    Tree.SetSortType(TSortType::stNone);
    if (typ >= 5004) continue;
    // The first relevant child found without a group map ends the loop. The sort type is then
    // restored and the user informed.
    if (!GrpAdrMap) {
      ohneMap = true;
      break;
    }
    auto* gruppe = dynamic_cast<TIxarGrpAdrBasis*>(objekt);
    void* ets = gruppe ? gruppe->GetGroup() : nullptr;
    if (typ == DatentypGrpAdrHaupt) {
      if (auto* main = static_cast<TEtsMainGroup*>(ets)) {
        for (TEtsMiddleGroup* mid = main->GetMiddleGroupFirst(); mid; mid = main->GetMiddleGroupNext()) {
          TIxarGrpAdrBasis* mitte = imMap(mid->GetId());
          if (!mitte) continue;
          // In three-level mode a main group gets its middle groups as children. Otherwise it gets
          // the sub groups of all its middle groups directly. Ids missing from the map are
          // skipped.
          if (dreiStufen) {
            gruppen[mid->GetId()] = mitte;
          } else {
            for (TEtsSubGroup* sub = mid->GetSubGroupFirst(); sub; sub = mid->GetSubGroupNext())
              if (TIxarGrpAdrBasis* s = imMap(sub->GetId())) gruppen[sub->GetId()] = s;
          }
        }
      }
      // Called even when no groups were found, with an empty map.
      CtrlTree->MakeGrpAdrNode(gruppen, kind);
    } else if (typ == DatentypGrpAdrMitte) {
      if (auto* mid = static_cast<TEtsMiddleGroup*>(ets)) {
        for (TEtsSubGroup* sub = mid->GetSubGroupFirst(); sub; sub = mid->GetSubGroupNext())
          if (TIxarGrpAdrBasis* s = imMap(sub->GetId())) gruppen[sub->GetId()] = s;
      }
      CtrlTree->MakeGrpAdrNode(gruppen, kind);
    }
  }
  if (ohneMap) {
    MessageBoxA(nullptr, "Group address map not found.\nAbort function", "TFormVerw::TreeExpanding", MB_OK);
    Tree.EndUpdate();
    LogFktStart("TFormVerw::TreeExpanded", 0, __FILE__, __LINE__, "!!Ende vor Baumsortierung!!");
    // On this path the update bracket is closed before the sort type is restored. On the normal
    // path below it is closed after.
    if (Tree.GetSortType() != sortierung) Tree.SetSortType(sortierung);
    return;
  }
  LogFktStart("TFormVerw::TreeExpanded", 0, __FILE__, __LINE__, "!!Ende vor Baumsortierung!!");
  if (Tree.GetSortType() != sortierung) Tree.SetSortType(sortierung);
  LogFktStart("TFormVerw::TreeExpanded", 0, __FILE__, __LINE__, "!!Ende!!");
  Tree.EndUpdate();
}

void TFormVerwModell::TreeCompare(TTreeNode* node1, TTreeNode* node2, int& result) {
  if (LogFktActive()) LogFktStart("TFormVerw::TreeCompare", 256, __FILE__, __LINE__);
  // Delegates with a fixed 0 as the extra argument. The result comes back through result.
  if (CtrlTree) CtrlTree->Compare(&Tree, node1, node2, 0, result);
}

void TFormVerwModell::TreeMouseDown(bool rechts, TTreeNode* node) {
  LOG_FKT("TFormVerw::TreeMouseDown");
  // Only a right click on a node acts: it selects the node, updates the actions and opens the
  // pop-up menu.
  if (!rechts || !node) return;
  Tree.Select(node);
  CheckActionList(node);
  PopupZeigen();
}

void TFormVerwModell::TreeStartDrag() {
  LOG_FKT("TFormVerw::TreeStartDrag");
  ScrollRichtung = 0;
  // Starts the scroll timer with no direction. The timer's ticks work out the direction from the
  // mouse position.
  TimerTreeScrollSetzen(true);
}

void TFormVerwModell::TreeDragOver(TObject* source, TTreeNode* target, bool& accept) {
  LOG_FKT("TFormVerw::TreeDragOver");
  if (CtrlTree) CtrlTree->DragOver(&Tree, source, target, accept);
  ScrollRichtung = 0;
  // Every drag-over resets the direction and restarts the timer if a previous tick had stopped it.
  if (!TimerTreeScrollAn) TimerTreeScrollSetzen(true);
}

void TFormVerwModell::TreeDragDrop(TObject* source, TTreeNode* target) {
  LOG_FKT("TFormVerw::TreeDragDrop");
  if (CtrlTree) CtrlTree->DragDrop(&Tree, source, target);
}

void TFormVerwModell::TreeEndDrag() {
  LOG_FKT("TFormVerw::TreeEndDrag");
  ScrollRichtung = 0;
  TimerTreeScrollSetzen(false);
}

// Returns 2 for a band above the top edge, 1 for one below the bottom edge, and 0 elsewhere. With
// fontHoehe -11 the band is 16 and the half 5. With top 100 that gives 2 for y from 90 to 104.
// With bottom 400 it gives 1 for y from 396 to 410. The band is empty when fontHoehe is 5 or more.
int TFormVerwModell::ScrollZone(int y, int oben, int unten, int fontHoehe) {
  const int band = 5 - fontHoehe;
  const int halb = -fontHoehe / 2;
  int richtung = 0;
  if (oben + halb - band < y && y < oben + halb) richtung = 2;
  if (unten - halb < y && y < unten - halb + band) richtung = 1;
  return richtung;
}

void TFormVerwModell::TimerTreeScrollTimer(int mausY, int baumOben, int baumUnten, int fontHoehe) {
  LOG_FKT("TFormVerw::TimerTreeScrollTimer");
  // The first tick after arming only sets the ready flag, so scrolling starts one tick late.
  if (!ScrollTimerBereit) {
    ScrollTimerBereit = true;
    return;
  }
  ScrollRichtung = static_cast<unsigned char>(ScrollZone(mausY, baumOben, baumUnten, fontHoehe));
  // Leaving both zones stops the timer. Direction 1 scrolls with 1, direction 2 with 0.
  if (ScrollRichtung == 0)
    TimerTreeScrollSetzen(false);
  else
    ScrollTree(ScrollRichtung == 1 ? 1 : 0);
}

void TFormVerwModell::ListViewDblClick(int item) {
  LOG_FKT("TFormVerw::ListViewDblClick");
  // Out-of-range indices, including -1, are ignored, as are items without data.
  if (item < 0 || item >= static_cast<int>(ListView.Items.size())) return;
  TDataBasis* objekt = ListView.Items[static_cast<size_t>(item)].Data;
  if (!objekt) return;
  if (TTreeNode* n = GetNodeFromData(objekt)) Tree.Select(n);
}

void TFormVerwModell::ListViewDragOver(TObject* source, int item, bool& accept) {
  LOG_FKT("TFormVerw::ListViewDragOver");
  // Rejects by default, so the drop is refused when there is no list controller.
  accept = false;
  if (CtrlListView) CtrlListView->DragOver(&ListView, source, item, accept);
}

void TFormVerwModell::ListViewDragDrop(TObject* source, int item) {
  LOG_FKT("TFormVerw::ListViewDragDrop");
  if (CtrlListView) CtrlListView->DragDrop(&ListView, source, item);
}

void TFormVerwModell::FormKeyDown(int key, bool ctrl, bool alt, bool zweiterDurchgang) {
  LOG_FKT("TFormVerw::FormKeyDown");
  // Without a data module or grid no key is handled, not even the serial-download key.
  if (!DM || !Grid) return;
  TFormVerwDienste* d = FormVerwDienste();
  auto aktion = [&](const char* handler) {
    if (d) d->ExecuteAction(handler, this);
  };
  const bool baumFokus = GetFokus() == TSteuerelement::Tree;
  if (key == VK_TAB) {
    if (Grid->Visible) SendeTabAnGrid();
  } else if (ctrl && key == 'A') {
    aktion("ACollapseAllExecute");
  } else if (ctrl && key == 'C') {
    // Copy and paste work only when the tree has focus, so these keys stay with the grid's editor
    // otherwise.
    if (baumFokus) aktion("ACopyExecute");
  } else if (ctrl && key == 'E') {
    aktion("AExpandAllExecute");
  } else if (ctrl && key == 'N') {
    PostMessageA(MainFormHandle, WM_USER_NEWFORMVERW, 0, 0);
  } else if (ctrl && key == 'P') {
    aktion("APrintExecute");
  } else if (ctrl && key == 'V') {
    if (baumFokus) {
      // Before pasting, the cell editor is removed and the view refreshed on cell 0, 0, so no
      // pending edit stays in the grid.
      Grid->DeleteZellenKomponente();
      AktualisiereAnsicht(nullptr, 0, 0);
      aktion("APasteExecute");
    }
  } else if (ctrl && key == VK_F1) {
    if (!RichEditMeld) CreateMeldeFenster();
  } else if (key == VK_F1) {
    aktion("A_DeviceHelpExecute");
  } else if (key == VK_F6) {
    // Any selection change while the focus moves skips the view rebuild.
    TreeInitAktiv = true;
    if (baumFokus) {
      if (Grid->Visible)
        SetFokus(TSteuerelement::Grid);
      else if (ListView.Visible)
        SetFokus(TSteuerelement::ListView);
    } else if (Grid->HasActiveCell() && !zweiterDurchgang) {
      // The F6 comes back once the cell editor is gone; that second pass
      // moves the focus on directly, whatever the grid reports then.
      PostMessageA(Handle(), WM_USER_DELETECELLEDITOR, 0, 0);
      PostMessageA(Handle(), WM_KEYDOWN, VK_F6, F6ZweiterDurchgang);
    } else {
      // Focus goes to the grid first and then to the tree.
      if (Grid->Visible) SetFokus(TSteuerelement::Grid);
      SetFokus(TSteuerelement::Tree);
    }
    TreeInitAktiv = false;
  }
  // Checked after the chain above for every key, with 123 when there are no services. A key that
  // matched above can therefore also trigger the download if Ctrl and Alt are held.
  const int rs232 = d ? d->GetFormVerwEinstellungen().DownloadRs232Key : 123;
  if (ctrl && alt && key == rs232) aktion("ADownloadRs232OptionsStartExecute");
}

void TFormVerwModell::FormActivate() {
  LOG_FKT("TFormVerw::FormActivate");
  PostMessageA(MainWindow(), WM_USER_FORMVERWACTIVATE, 0, AlsLParam(this));
}

void TFormVerwModell::FormDeactivate() {
  LOG_FKT("TFormVerw::FormDeactivate");
  // Removes the cell editor when the window loses activation, so no editor stays open over an
  // inactive window.
  Grid->DeleteZellenKomponente();
  Grid->Invalidate();
}

// False only for the window with index 0.
bool TFormVerwModell::FormClose() { return FormIndex > 0; }

void TFormVerwModell::FormResize() {
  LOG_FKT("TFormVerw::FormResize");
  // Does nothing before SetDeviceInstanz has been called.
  if (ResizeGebunden) SetFokus(TSteuerelement::Tree);
}

// ---- quick help --------------------------------------------------------------

void TFormVerwModell::CreateMeldeFenster() {
  LOG_FKT("TFormVerw::CreateMeldeFenster");
  PanelMeld = true;
  PanelMeldVisible = true;
  SplitterQuickHelp = true;
  RichEditMeld = true;
  // The panel starts writable and with empty text. DockComponents marks it visible, and
  // MeldeFensterAnzeigen shows it.
  MeldeSchreibbar = true;
  MeldeText.clear();
  DockComponents();
  MeldeFensterAnzeigen();
}

void TFormVerwModell::DockComponents() {
  LOG_FKT("TFormVerw::DockComponents");
  // Does nothing while no quick-help panel exists.
  if (!RichEditMeld) return;
  PanelMeldVisible = true;
}

void TFormVerwModell::ShowOnlineHilfe(int nummer) {
  LOG_FKT("TFormVerw::ShowOnlineHilfe");
  if (!RichEditMeld) return;
  try {
    MeldeSchreibbar = true;
    std::error_code ec;
    // A missing file, or an error while checking for it, leaves the panel unchanged without an
    // error message.
    if (std::filesystem::exists(QuickHelpDatei, ec)) {
      std::string text;
      ++SchnellhilfeGelesen;
      TCursorHourGlass sanduhr;
      // The text is replaced only when reading succeeds, so a failed read keeps the previous help.
      if (LiesSchnellhilfe(QuickHelpDatei, nummer, ShowQuickHelpIndex, text)) {
        MeldeText = text;
        MeldeTextAnzeigen();
      }
    }
    // The panel is writable only during the update. An exception skips this reset and leaves it
    // writable.
    MeldeSchreibbar = false;
  } catch (Exception& e) {
    MessageBoxA(nullptr, e.Message(), Spredit::Text(9099), MB_OK);
  }
  // The screen cursor is reset even after a caught exception.
  TCursorHourGlass::SetScreenCursor(crDefault);
}

void TFormVerwModell::GridEnterCell(TCell* cell) {
  LOG_FKT("TFormVerw::GridEnterCell");
  if (!cell || !RichEditMeld) return;
  std::error_code ec;
  if (!std::filesystem::exists(QuickHelpDatei, ec)) return;
  // Help is reloaded only when the cell's number differs from the one shown, so moving between
  // cells that share a number reads the file once.
  if (cell->QuickHelp != QuickHelpNrAktuell) {
    ShowOnlineHilfe(cell->QuickHelp);
    QuickHelpNrAktuell = cell->QuickHelp;
  }
  MeldeFensterNachVorne();
}

void TFormVerwModell::MeldeHostSchwebend(const TRect32& panel) {
  LOG_FKT("TFormVerw::MeldeHostSchwebend");
  // A floating panel keeps its rectangle, and the splitter and docked panel are hidden.
  DockRectQuickHelp = panel;
  SplitterQuickHelp = false;
  PanelMeldVisible = false;
}

void TFormVerwModell::MeldeHostAngedockt() {
  LOG_FKT("TFormVerw::MeldeHostAngedockt");
  PanelMeldVisible = true;
  SplitterQuickHelp = true;
}

void TFormVerwModell::MeldeHostGeschlossen() {
  LOG_FKT("TFormVerw::MeldeHostGeschlossen");
  // Closing the host resets the current help number to 0, so the next opening shows the first
  // cell's help again.
  RichEditMeld = false;
  SplitterQuickHelp = false;
  QuickHelpNrAktuell = 0;
  PanelMeldVisible = false;
  MeldeText.clear();
}

void TFormVerwModell::Splitter1CanResize(bool& accept) {
  LOG_FKT("TFormVerw::Splitter1CanResize");
  // The focus leaves the grid and the cell editor is removed before the splitter moves, so the
  // editor is not left at a stale position. The resize is always accepted.
  if (GetFokus() == TSteuerelement::Grid) SetFokus(TSteuerelement::Tree);
  if (Grid->Visible) {
    Grid->DeleteZellenKomponente();
    Grid->Invalidate();
  }
  accept = true;
}

void TFormVerwModell::SplitterQuickHelpMoved() {
  LOG_FKT("TFormVerw::SplitterQuickHelpMoved");
  // Removes the editor only when the grid is enabled.
  if (Grid && GridEnabled) {
    Grid->DeleteZellenKomponente();
    Grid->Invalidate();
  }
}

// ---- the main form's commands on its windows --------------------------------

void FormVerwAbgleich(const std::list<TFormVerwBasis*>& fenster, TFormVerwBasis* mit) {
  LOG_FKT("FormVerwAbgleich");
  // Does nothing unless the source is a model window. Each listed window then aligns its tree with
  // the source, and the source skips itself.
  auto* quelle = dynamic_cast<TFormVerwModell*>(mit);
  if (!quelle) return;
  for (TFormVerwBasis* f : fenster)
    if (auto* form = dynamic_cast<TFormVerwModell*>(f)) form->Abgleich(quelle);
}

void FormVerwCreateGroupAddressNodes(const std::list<TFormVerwBasis*>& fenster, TFormVerwBasis* aktiv,
                                     TDataBasis* main, TDataBasis* middle, TDataBasis* sub) {
  LOG_FKT("FormVerwCreateGroupAddressNodes");
  for (TFormVerwBasis* f : fenster)
    if (auto* form = dynamic_cast<TFormVerwModell*>(f)) form->CreateGroupAddressNodes(main, middle, sub, f == aktiv);
}

void FormVerwUebernehmen(TFormVerwBasis* neu, TFormVerwBasis* aktiv, TDeviceInstanz* instanz) {
  LOG_FKT("FormVerwUebernehmen");
  auto* form = dynamic_cast<TFormVerwModell*>(neu);
  if (!form) return;
  // Assign ignores a null or non-model active window. The device instance is still bound
  // afterwards.
  form->Assign(dynamic_cast<TFormVerwModell*>(aktiv));
  form->SetDeviceInstanz(instanz);
}

void FormVerwBaumBefehl(TFormVerwBasis* f, TFormVerwBaumBefehl befehl) {
  auto* form = dynamic_cast<TFormVerwModell*>(f);
  if (!form) return;
  switch (befehl) {
    case TFormVerwBaumBefehl::CollapseAll: form->TreeCollapseAll(); break;
    case TFormVerwBaumBefehl::ExpandAll: form->TreeExpandAll(); break;
    case TFormVerwBaumBefehl::Collapse: form->TreeCollapse(); break;
    case TFormVerwBaumBefehl::Expand: form->TreeExpand(); break;
  }
}

void FormVerwStartQuickHelp(TFormVerwBasis* f) {
  auto* form = dynamic_cast<TFormVerwModell*>(f);
  if (form && !form->HasMeldeFenster()) form->CreateMeldeFenster();
}

// Applies a text command to one window. rest holds the arguments. Returns false for a non-model
// window or an unknown command, and otherwise whether the step succeeded.
bool FormVerwBedienung(TFormVerwBasis* f, const std::string& befehl, const std::string& rest) {
  LOG_FKT("FormVerwBedienung");
  auto* form = dynamic_cast<TFormVerwModell*>(f);
  if (!form) return false;
  std::istringstream in(rest);
  // Reads a handle from rest and finds its first node. The group-address folder and types 5001 to
  // 5006 are skipped, so a handle shared with group entries still selects the object.
  auto knoten = [&]() -> TTreeNode* {
    int handle = 0;
    if (!(in >> handle)) return nullptr;
    for (TTreeNode* n = form->Tree.GetFirstNode(); n; n = n->GetNext()) {
      if (!n->Data || n->Data->Handle != handle) continue;
      const int typ = n->Data->GetTyp();
      if (typ == DatentypGrpAdrOrdner || (typ >= 5001 && typ <= 5006)) continue;
      return n;
    }
    return nullptr;
  };
  bool ok = false;
  if (befehl == "select") {
    if (TTreeNode* n = knoten()) {
      n->MakeVisible();
      form->Tree.Select(n);
      ok = true;
    }
  } else if (befehl == "select-text") {
    // Matches the whole of rest against node texts in tree order and selects the first match.
    for (TTreeNode* n = form->Tree.GetFirstNode(); n && !ok; n = n->GetNext())
      if (n->Text == rest) {
        n->MakeVisible();
        form->Tree.Select(n);
        ok = true;
      }
  } else if (befehl == "expand") {
    if (TTreeNode* n = knoten()) ok = form->Tree.ExpandNode(n);
  } else if (befehl == "collapse") {
    if (TTreeNode* n = knoten()) {
      form->Tree.CollapseNode(n);
      ok = true;
    }
  } else if (befehl == "expand-all") {
    form->TreeExpandAll();
    ok = true;
  } else if (befehl == "collapse-all") {
    form->TreeCollapseAll();
    ok = true;
  } else {
    int a = 0, b = 0;
    TDrawGridSE& grid = *form->Grid;
    // Each grid command needs two integers. Example: "cell 1 3" enters column 1, row 3, while
    // "cell 1" reads one number, matches nothing and returns false.
    if (befehl == "cell" && in >> a >> b) {
      ok = grid.EnterCell(a, b);
    } else if (befehl == "combo" && in >> a >> b) {
      // combo and spin act on column 1, at the row given by the first number and with the value
      // given by the second.
      ok = grid.ChooseComboIndex(1, a, b);
    } else if (befehl == "spin" && in >> a >> b) {
      ok = grid.TypeSpinValue(1, a, b);
    } else if (befehl == "combo-tag" && in >> a >> b) {
      // The tag variants first find the row for the first number. A negative row means no match
      // and false.
      const int zeile = grid.FindRow(a);
      ok = zeile >= 0 && grid.ChooseComboValue(1, zeile, b);
    } else if (befehl == "spin-tag" && in >> a >> b) {
      const int zeile = grid.FindRow(a);
      ok = zeile >= 0 && grid.TypeSpinValue(1, zeile, b);
      // The spin value is committed by leaving the cell once it has been typed.
      if (ok) grid.LeaveCell();
    } else if (befehl == "text" && in >> a) {
      std::string text;
      // Skips the whitespace after the row, then takes the rest of the line as the text, spaces
      // included.
      std::getline(in >> std::ws, text);
      ok = grid.TypeText(1, a, text);
    } else {
      // An unknown command, or one with missing numbers, returns false without repainting the
      // grid.
      return false;
    }
    grid.Invalidate();
  }
  return ok;
}

}  // namespace K47
