#pragma once
// The project window's logic without the user-interface toolkit: the tree,
// the list and the cell grid as models with their binders (TCtrlTree,
// TCtrlListView, TCtrlGrid), the window's fields and every rule of the
// window: construction and settings, the refresh of the right-hand side
// for the selected node (list of children or the object's grid rows), the
// node-dependent actions, the key table, the tree events with the group
// addresses loaded level by level, the automatic scrolling while dragging,
// the expanded-node lists kept in the device's stored data, and the quick
// help. The Qt window TFormVerw derives from it, shows the models and
// forwards the user's actions; it overrides the few hooks that touch real
// widgets (focus, pop-up menu, scrolling, the quick-help pane).
#include <Classes.h>
#include <DrawGridSE.h>
#include <WinUser.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CtrlGrid.h"
#include "CtrlListView.h"
#include "CtrlTree.h"
#include "CtrlTreeModell.h"
#include "FormVerwBasis.h"
#include "FormVerwDienste.h"

class TDataBasis;
class TGrpAdrOrdner;
class TIxarGrpAdrBasis;

namespace K47 {

// Posted to the main form when group-address nodes were added (no action).
constexpr UINT WM_USER_GRPADRNODE = WM_USER + 149;
constexpr UINT WM_KEYDOWN = 0x0100;
// Windows virtual-key codes of the key table.
constexpr int VK_TAB = 0x09;
constexpr int VK_F1 = 0x70;
constexpr int VK_F6 = 0x75;
constexpr int VK_F12 = 0x7B;

// The controls that can hold the input focus.
enum class TSteuerelement { Keines, Tree, ListView, Grid };

struct TRect32 {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TRect32&) const = default;
};

class TFormVerwModell : public TFormVerwBasis, public TWindow {
 public:
  // Takes the next window number.
  TFormVerwModell();
  ~TFormVerwModell() override;
  TFormVerwModell(const TFormVerwModell&) = delete;
  TFormVerwModell& operator=(const TFormVerwModell&) = delete;

  // ---- construction and settings ---------------------------------------
  // The creation steps (nothing without the data module).
  void FormCreate();
  // Binders, grid and the grid's enter-cell handler.
  void Init();
  // Caption: text 9246, ":", the window number.
  void InitTexte();
  void GetRegData();
  void SetRegData() override;
  void LoadColor(int common, int cell, int title, int readOnly, int lineWidth) override;
  void LoadSize(bool autoSize, int colWidth) override;
  void EinstellungenUebernehmen() override;
  // The next number a window gets (for tests).
  static int NaechsterFormIndex();
  // Numbers start at 0 again, as in a new process (for tests, while no
  // project window exists).
  static void FormIndexNeuBeginnen();

  // ---- what the device instance sees ---------------------------------
  int GetFormIndex() override { return FormIndex; }
  void GetListExpandedTreeNodes(TStringList& list) override;
  void SetListExpandedTreeNodes(TStringList& list) override;
  void SetListExpandedTreeNodes(std::list<int> handles) override;
  std::vector<TFormVerwKnoten> GetTreeNodes() override;
  void DeleteGrpAdr() override;
  void InitData(std::map<int, TDataBasis*>* objekte, HWND mainWnd) override;
  void SetDeviceInstanz(TDeviceInstanz* instanz) override;
  void InitGrpAdr(HWND mainWnd, TGrpAdrOrdner* ordner, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                  std::map<int, TIxarGrpAdrBasis*>* middleSubMap) override;
  // One device root and one group-address folder, then the nodes noted
  // (or, without a note, those of the tree as it is) expanded and selected
  // again where their objects still exist, all others collapsed; the grid
  // or the list shows the selected node's object anew.
  void AnsichtNeuAufbauen(std::map<int, TDataBasis*>* objekte, HWND mainWnd, TDeviceInstanz* instanz,
                          TGrpAdrOrdner* ordner, std::map<int, TIxarGrpAdrBasis*>* mainMap,
                          std::map<int, TIxarGrpAdrBasis*>* middleSubMap) override;
  void AnsichtMerken() override;
  void AnsichtLoslassen() override;
  void AddChildNode2Data(TDataBasis* parent, TDataBasis* child, bool sichtbar) override;
  void DeleteNode(TDataBasis* objekt) override;
  void SetNodeImage(TDataBasis* objekt, int image) override;

  // ---- window operations ---------------------------------------------
  // Takes over another window's state and tree.
  void Assign(TFormVerwModell* quelle);
  // Brings the tree up to date with another window's.
  void Abgleich(TFormVerwModell* other);
  void AktualisiereAnsicht(TTreeNode* node, int col, int row);
  void CheckActionList(TTreeNode* node);

  // ---- what the main form asks (its private messages) ----------------
  void AktualisiereAnsicht(int col, int row) override { AktualisiereAnsicht(nullptr, col, row); }
  void TreeBeginUpdate() override { Tree.BeginUpdate(); }
  void TreeEndUpdate() override { Tree.EndUpdate(); }
  bool SelectNodeFromData(TDataBasis* objekt) override;
  bool HasMessageWindow() override { return RichEditMeld; }
  bool GridHasFocus() override { return GetFokus() == TSteuerelement::Grid; }
  void DeleteCellEditor() override;
  bool GridVisible() override { return Grid->Visible; }
  void ActivateCell(int col, int row) override;
  void GetGridCurrentCell(int& col, int& row) override;
  void FillViews(TDataBasis* objekt) override;
  void ClearGrid() override;
  void SetCaption(const std::string& caption) override;
  // The resize handler stays detached until a device is handed over again.
  void DetachResize() override { ResizeGebunden = false; }
  bool ResizeGebunden = true;
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return Dispatch(msg, wParam, lParam); }
  HWND Handle() { return this; }
  // The main form's answer to WM_USER_SETACTIVECELL: enters the grid cell.
  void SetActiveCell(int col, int row);
  void DeactivateActiveGridCell();

  // ---- tree operations -----------------------------------------------
  void CreateGroupAddressNodes(TDataBasis* main, TDataBasis* middle, TDataBasis* sub, bool sichtbar);
  TTreeNode* AddChildNode2DataKnoten(TDataBasis* parent, TDataBasis* child, bool sichtbar);
  TTreeNode* GetNodeFromData(TDataBasis* objekt);
  void SelectNode(TDataBasis* objekt);
  TDataBasis* GetSelData() override;
  void UpdateTreeNamesAndIcon() override;
  void UpdateIcon(TDataBasis* objekt) override;
  void UpdateSystemNode(std::map<int, TDataBasis*>* index) override;
  void TreeCollapseAll();
  void TreeExpandAll();
  void TreeCollapse();
  void TreeExpand();
  const std::list<int>& ExpandedTreeNodes() const { return ListExpandedTreeNodes; }

  // ---- events of the window and its controls -------------------------
  void TreeChange(TTreeNode* node);
  void TreeExpanding(TTreeNode* node, bool& allow);
  void TreeExpanded(TTreeNode* node);
  void TreeCompare(TTreeNode* node1, TTreeNode* node2, int& result);
  // A mouse button went down on the tree over `node` (null: beside all nodes).
  void TreeMouseDown(bool rechts, TTreeNode* node);
  void TreeStartDrag();
  void TreeDragOver(TObject* source, TTreeNode* target, bool& accept);
  void TreeDragDrop(TObject* source, TTreeNode* target);
  void TreeEndDrag();
  // A tick of the scroll timer: the mouse's vertical screen position, the
  // tree's top and bottom edge on the screen and its font height setting.
  void TimerTreeScrollTimer(int mausY, int baumOben, int baumUnten, int fontHoehe = -11);
  // 0 outside both zones, 1 down, 2 up.
  static int ScrollZone(int y, int oben, int unten, int fontHoehe);
  void ListViewDblClick(int item);
  void ListViewDragOver(TObject* source, int item, bool& accept);
  void ListViewDragDrop(TObject* source, int item);
  // A key went down (Windows virtual-key code); `zweiterDurchgang` marks
  // the F6 that the window posted to itself.
  void FormKeyDown(int key, bool ctrl, bool alt, bool zweiterDurchgang = false);
  void FormActivate();
  void FormDeactivate();
  // True when the window is freed on close; the first window is minimised.
  bool FormClose();
  void FormResize();
  // Deletes the binders and tells the main form (sent). Runs once.
  void FormDestroy();

  // ---- quick help ----------------------------------------------------
  void CreateMeldeFenster();
  void DockComponents();
  void ShowOnlineHilfe(int nummer);
  void GridEnterCell(TCell* cell);
  bool HasMeldeFenster() const { return RichEditMeld; }
  // The host of the pane was torn off (with the panel's screen rectangle),
  // docked back, or closed while floating.
  void MeldeHostSchwebend(const TRect32& panel);
  void MeldeHostAngedockt();
  void MeldeHostGeschlossen();
  void Splitter1CanResize(bool& accept);
  void SplitterQuickHelpMoved();

  // ---- hooks of the view (headless: state only) ------------------------
  virtual void SetFokus(TSteuerelement element) { Fokus = element; }
  virtual TSteuerelement GetFokus() { return Fokus; }
  virtual bool KannFokus(TSteuerelement element);
  virtual void PopupZeigen() { ++PopupGezeigt; }
  // One line of the tree: 0 up, 1 down.
  virtual void ScrollTree(int richtung) { GescrollteZeilen.push_back(richtung); }
  virtual void TimerTreeScrollSetzen(bool an) { TimerTreeScrollAn = an; }
  // The pane was made or shown, its text changed, it is to come to the front.
  virtual void MeldeFensterAnzeigen() {}
  virtual void MeldeTextAnzeigen() {}
  virtual void MeldeFensterNachVorne() {}
  // Tab for the grid's own handling.
  virtual void SendeTabAnGrid() {}
  // Which of list and grid shows changed.
  virtual void AnsichtGeaendert() {}
  // The caption changed.
  virtual void CaptionGeaendert() {}
  // Before the settings are written: the window's real place and size.
  virtual void LiesGeometrie() {}

  // ---- components (models) -------------------------------------------
  TTreeView Tree;
  TListViewModell ListView;
  std::unique_ptr<TDrawGridSE> Grid;
  std::unique_ptr<TCtrlTree> CtrlTree;
  std::unique_ptr<TCtrlGrid> CtrlGrid;
  std::unique_ptr<TCtrlListView> CtrlListView;
  bool GridEnabled = true;

  // ---- fields --------------------------------------------------------
  std::string Caption;
  HWND MainFormHandle = nullptr;
  bool TreeInitAktiv = false;
  bool ShowQuickHelpIndex = false;
  int QuickHelpNrAktuell = 0;
  std::map<int, TIxarGrpAdrBasis*>* GrpAdrMap = nullptr;
  std::map<int, TIxarGrpAdrBasis*>* GrpAdrMainMap = nullptr;
  TDataBasis* GrpAdrOrdner = nullptr;
  int FormIndex;
  unsigned char ScrollRichtung = 0;
  bool ScrollTimerBereit = false;
  std::list<int> ListExpandedTreeNodes;
  std::string QuickHelpDatei;
  TRect32 DockRectQuickHelp;

  // Place and size (from the settings, VerwTop + 10 x FormIndex ...) and
  // state: 0 normal, 1 minimised, 2 maximised.
  int Top = 10, Left = 10, Height = 300, Width = 620, TreeWidth = 200, WindowState = 0;
  // The pop-up menu's separator before the global-parameter item, and the
  // enabled state of its two node-dependent items (CheckActionList).
  bool GlobalParamSeparatorVisible = false;
  bool LinkAktiv = false;
  bool GlobalParamAktiv = false;

  // The quick-help pane: the panel and splitter shown, the rich edit
  // present, its text, and whether it is writable.
  bool PanelMeld = false;
  bool PanelMeldVisible = false;
  bool SplitterQuickHelp = false;
  bool RichEditMeld = false;
  bool MeldeSchreibbar = false;
  std::string MeldeText;
  int SchnellhilfeGelesen = 0;  // reads of the quick-help file

  // Headless state of the hooks.
  TSteuerelement Fokus = TSteuerelement::Keines;
  int PopupGezeigt = 0;
  bool TimerTreeScrollAn = false;
  std::vector<int> GescrollteZeilen;

 protected:
  TFormVerwEinstellungen Einstellungen();

 private:
  // A node as the rebuild finds it again: by its object's Datentyp and
  // Handle, a group address by its ETS id (the group-address objects share
  // one Handle).
  using TKnotenSchluessel = std::pair<int, int>;
  static TKnotenSchluessel Schluessel(TDataBasis* objekt);
  TTreeNode* FindeKnoten(const TKnotenSchluessel& schluessel);
  struct TAnsicht {
    std::optional<TKnotenSchluessel> Auswahl;
    std::vector<TKnotenSchluessel> Aufgeklappt;  // in the tree's order, parents first
  };
  // AnsichtLoslassen's part for the grid (its events detached first) and
  // the list, also when only the selected node went: they hold no object
  // any more.
  void GridUndListeLeeren();

  bool Zerstoert = false;
  std::optional<TAnsicht> GemerkteAnsicht;
  // Counts the times the tree was emptied: a node held across a call that
  // may end a change is gone when the count moved.
  int Geleert = 0;
};

// What the main form does with its project windows, which it keeps as
// TFormVerwBasis: a window that is no TFormVerwModell is left alone.
// Every window aligns its tree with `mit` (the given one included, which
// changes nothing there); nothing without `mit`.
void FormVerwAbgleich(const std::list<TFormVerwBasis*>& fenster, TFormVerwBasis* mit);
// Every window adds the nodes of a new group address; only the active one
// makes them visible.
void FormVerwCreateGroupAddressNodes(const std::list<TFormVerwBasis*>& fenster, TFormVerwBasis* aktiv,
                                     TDataBasis* main, TDataBasis* middle, TDataBasis* sub);
// A further window takes over the active one's state and the device.
void FormVerwUebernehmen(TFormVerwBasis* neu, TFormVerwBasis* aktiv, TDeviceInstanz* instanz);
// The tree commands and the quick-help command on one window.
enum class TFormVerwBaumBefehl { CollapseAll, ExpandAll, Collapse, Expand };
void FormVerwBaumBefehl(TFormVerwBasis* form, TFormVerwBaumBefehl befehl);
// Opens the quick-help pane when the window has none.
void FormVerwStartQuickHelp(TFormVerwBasis* form);

// A scripted user's command on a project window, through the same tree and
// grid events a user's clicks raise. `befehl` and `rest` are the command
// word and the rest of the line:
//   select H         select the node of the object with Handle H (device
//                    objects only; group-address objects share Handle 1)
//   select-text T    select the first node with the text T
//   expand H, collapse H   expand or collapse that node
//   expand-all, collapse-all
//   cell C R         enter the grid cell (C, R)
//   combo R I        choose entry I (from 0) of the combo in row R
//   spin R V         type the value V into the spin cell of row R
//   text R T         type the text T into the edit cell of row R
//   combo-tag G V    choose the entry of value V of the combo in the row
//                    with tag G
//   spin-tag G V     type the value V into the spin cell of the row with
//                    tag G and leave the cell
// False for another command, a missing node or a refused grid action.
bool FormVerwBedienung(TFormVerwBasis* form, const std::string& befehl, const std::string& rest);

}  // namespace K47
