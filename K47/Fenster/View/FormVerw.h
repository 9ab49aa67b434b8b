#pragma once
// TFormVerw, the project window: an MDI child of the main window that shows
// the window model TFormVerwModell. On the left the project tree (a tree
// widget mirroring the tree model), on the right the list of the selected
// node's children or the cell grid (TDrawGridSEView over the model's
// TDrawGridSE), below them the quick-help pane as a dock widget that floats
// and docks. Every user action goes to the model's event of the same name;
// the model decides, this class only shows and forwards.
#include <QMdiSubWindow>

#include "FormVerwModell.h"

class QDockWidget;
class QListWidget;
class QMainWindow;
class QMenu;
class QSplitter;
class QTextEdit;
class QTimer;
class QTreeWidgetItem;
class TDrawGridSEView;

namespace K47 {

class TFormVerwBaum;
class TFormVerwListe;

class TFormVerw : public QMdiSubWindow, public TFormVerwModell {
  Q_OBJECT

 public:
  // Makes the window and runs its creation (caption, settings, colours, the
  // creation message to the main window). The caller adds it to its MDI
  // area and shows it.
  explicit TFormVerw(QWidget* owner = nullptr);
  ~TFormVerw() override;

  // The widgets, for the main window and for tests.
  QWidget* TreeWidget() const;
  QListWidget* ListWidget() const;
  TDrawGridSEView* GridView() const { return FGridView; }
  QDockWidget* MeldeDock() const { return FDock; }
  QTextEdit* MeldeEdit() const { return FMeldeEdit; }
  QMenu* PopupMenu() const { return FPopup; }
  QTreeWidgetItem* ItemFromNode(TTreeNode* node) const;
  TTreeNode* NodeFromItem(QTreeWidgetItem* item) const;
  // Brings the widgets in step with the models now (otherwise this happens
  // in the event loop right after a change).
  void Abgleichen();

  // ---- hooks of the model ------------------------------------------
  void SetFokus(TSteuerelement element) override;
  TSteuerelement GetFokus() override;
  bool KannFokus(TSteuerelement element) override;
  void PopupZeigen() override;
  void ScrollTree(int richtung) override;
  void TimerTreeScrollSetzen(bool an) override;
  void MeldeFensterAnzeigen() override;
  void MeldeTextAnzeigen() override;
  void MeldeFensterNachVorne() override;
  void AnsichtGeaendert() override;
  void CaptionGeaendert() override;
  void LiesGeometrie() override;
  void ShowMessageWindow(bool show, bool toFront) override;
  void SendeTabAnGrid() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TFormVerwBaum;
  friend class TFormVerwListe;
  void BaumAbgleichen();
  void ListeAbgleichen();
  void PlaneAbgleich();
  // Nodes of the model were deleted: no item hands a node back any more
  // until the tree is brought in step.
  void KnotenLoslassen();
  void ErzeugePopup();
  void DockSchliessen();
  void Taste(QKeyEvent* event);

  QSplitter* FSplitter1 = nullptr;
  TFormVerwBaum* FBaum = nullptr;
  QMainWindow* FInfoSeite = nullptr;
  TFormVerwListe* FListe = nullptr;
  TDrawGridSEView* FGridView = nullptr;
  QDockWidget* FDock = nullptr;
  QTextEdit* FMeldeEdit = nullptr;
  QMenu* FPopup = nullptr;
  QTimer* FTimerTreeScroll = nullptr;
  bool FAbgleichGeplant = false;
  bool FAbgleichAktiv = false;
  bool FErstesZeigen = true;
  int FEigeneTabs = 0;  // Tab keys this window posted to its grid
};

}  // namespace K47
