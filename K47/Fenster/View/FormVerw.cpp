/*
 * Builds the project window's widgets and keeps them in step with the tree, list and grid models
 * that the window inherits as TFormVerwModell. Input from the tree and list subclasses, the popup
 * menu, the scroll timer and the key filter goes to the model's events. The model answers through
 * the overridden hooks and through its OnInvalidate and OnKnotenGeloescht callbacks. Those
 * callbacks only plan a sync: PlaneAbgleich queues one Abgleichen per event-loop turn, and the
 * tree is rebuilt only when its structure differs from the model. FAbgleichAktiv and signal
 * blockers keep the widgets' own change signals from flowing back into the model while a sync
 * runs.
 */
#include "FormVerw.h"

#include <DrawGridSEView.h>
#include <LogFkt.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDockWidget>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "FormVerwBilder.h"
#include "Spredit.h"

// Lets a QVariant hold a TTreeNode pointer. Each tree item stores its node that way under
// Qt::UserRole, and NodeFromItem reads it back.
Q_DECLARE_METATYPE(K47::TTreeNode*)

namespace K47 {

namespace {

// Converts the model's std::string texts for Qt; fromStdString reads them as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The tree model behind a widget that a drag came from: a project
// window's tree or list, or nothing.
TObject* Ziehquelle(QObject* quelle);

// What the tree and the list share: one item selected at a time, no
// editing in place, items dragged and dropped as copies without a drop mark.
void WieProjektAnsicht(QAbstractItemView* ansicht) {
  ansicht->setSelectionMode(QAbstractItemView::SingleSelection);
  ansicht->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ansicht->setDragEnabled(true);
  ansicht->setAcceptDrops(true);
  // Drags copy by default, and each subclass overrides dropEvent without calling the base, so Qt
  // never inserts or removes items on a drop.
  ansicht->setDragDropMode(QAbstractItemView::DragDrop);
  ansicht->setDefaultDropAction(Qt::CopyAction);
  ansicht->setDropIndicatorShown(false);
}

}  // namespace

// The project tree: shows the tree model and hands clicks, right clicks and
// drags to the window's events. Items carry their node; drags copy nothing
// themselves, the objects decide.
class TFormVerwBaum : public QTreeWidget {
 public:
  // F is the window that receives every event. The tree starts without a parent until the splitter
  // in TFormVerw's constructor takes it.
  explicit TFormVerwBaum(TFormVerw* form) : QTreeWidget(nullptr), F(form) {
    setObjectName("Tree");
    setHeaderHidden(true);
    setIndentation(21);
    setMinimumWidth(50);
    setIconSize(QSize(18, 18));
    WieProjektAnsicht(this);
  }
  TFormVerw* F;

 protected:
  // Copy is the only drop action offered, matching the CopyAction passed to the base startDrag
  // below.
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
  void mousePressEvent(QMouseEvent* e) override {
    // A right click goes to the model with the node under the cursor, or nullptr over empty space.
    // The base handler is skipped, so the click neither changes the current item nor starts a
    // drag.
    if (e->button() == Qt::RightButton) {
      F->TreeMouseDown(true, F->NodeFromItem(itemAt(e->position().toPoint())));
      return;
    }
    QTreeWidget::mousePressEvent(e);
  }
  // TreeStartDrag and TreeEndDrag enclose the base startDrag, which blocks in its own drag loop
  // until the drop or the cancel. The drag proposes only copy, whatever actions the caller passed.
  void startDrag(Qt::DropActions) override {
    F->TreeStartDrag();
    QTreeWidget::startDrag(Qt::CopyAction);
    F->TreeEndDrag();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    // Only drags from a project window's tree or list are entered, so the move and drop handlers
    // never see a drag from any other source.
    if (Ziehquelle(e->source()))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    bool accept = false;
    // The model decides through accept, which starts as false. Empty space under the cursor gives
    // it a null node.
    F->TreeDragOver(Ziehquelle(e->source()), F->NodeFromItem(itemAt(e->position().toPoint())), accept);
    if (accept) {
      e->setDropAction(Qt::CopyAction);
      e->accept();
    } else {
      e->ignore();
    }
  }
  void dropEvent(QDropEvent* e) override {
    // The drop is accepted as a copy once the model has handled it, whatever the model did.
    F->TreeDragDrop(Ziehquelle(e->source()), F->NodeFromItem(itemAt(e->position().toPoint())));
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
};

// The list of the selected node's children.
class TFormVerwListe : public QListWidget {
 public:
  // With wrapping and top-to-bottom flow, items fill columns. ListeAbgleichen later sets the grid
  // size, which fixes the width of those columns.
  explicit TFormVerwListe(TFormVerw* form) : QListWidget(nullptr), F(form) {
    setObjectName("ListView");
    setMinimumWidth(50);
    setIconSize(QSize(18, 18));
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    WieProjektAnsicht(this);
  }
  TFormVerw* F;

 protected:
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const QModelIndex i = indexAt(e->position().toPoint());
    // A double click on empty space passes row -1. The base handler is not called.
    F->ListViewDblClick(i.isValid() ? i.row() : -1);
  }
  void startDrag(Qt::DropActions) override {
    // Without DragAutomatic the press ends without a drag. ListeAbgleichen also sets
    // setDragEnabled from the same flag.
    if (F->ListView.DragAutomatic) QListWidget::startDrag(Qt::CopyAction);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (Ziehquelle(e->source()))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    const QModelIndex i = indexAt(e->position().toPoint());
    bool accept = false;
    // The drop row is -1 when the cursor is not over an item.
    F->ListViewDragOver(Ziehquelle(e->source()), i.isValid() ? i.row() : -1, accept);
    if (accept) {
      e->setDropAction(Qt::CopyAction);
      e->accept();
    } else {
      e->ignore();
    }
  }
  void dropEvent(QDropEvent* e) override {
    const QModelIndex i = indexAt(e->position().toPoint());
    F->ListViewDragDrop(Ziehquelle(e->source()), i.isValid() ? i.row() : -1);
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
};

namespace {

// Maps a drag's source widget to the model object of the window that owns it. A drag from another
// project window therefore names that window's Tree or ListView. Any other source, or a null one,
// gives nullptr.
TObject* Ziehquelle(QObject* quelle) {
  if (auto* baum = dynamic_cast<TFormVerwBaum*>(quelle)) return &baum->F->Tree;
  if (auto* liste = dynamic_cast<TFormVerwListe*>(quelle)) return &liste->F->ListView;
  return nullptr;
}

}  // namespace

// Build order matters: first the widgets, then the signals, then the model callbacks, and only
// then FormCreate. Width, Height, Left, Top and TreeWidth are read after FormCreate. The first
// Abgleichen runs last, so the widgets show the models as they stand after creation.
TFormVerw::TFormVerw(QWidget* owner) : QMdiSubWindow(owner) {
  LOG_FKT("TFormVerw::TFormVerw");
  auto* inhalt = new QWidget;
  auto* layout = new QVBoxLayout(inhalt);
  layout->setContentsMargins(0, 0, 0, 0);
  FSplitter1 = new QSplitter(Qt::Horizontal);
  FSplitter1->setObjectName("Splitter1");
  FSplitter1->setHandleWidth(3);
  FBaum = new TFormVerwBaum(this);
  FInfoSeite = new QMainWindow;
  FInfoSeite->setObjectName("PanelInfoSeite");
  // The Qt::Widget flag lets the QMainWindow sit as a plain child in the splitter while it hosts
  // the message dock.
  FInfoSeite->setWindowFlags(Qt::Widget);
  FInfoSeite->setDockOptions(QMainWindow::AnimatedDocks);
  auto* rechts = new QWidget;
  auto* rechtsLayout = new QVBoxLayout(rechts);
  rechtsLayout->setContentsMargins(0, 0, 0, 0);
  FListe = new TFormVerwListe(this);
  FGridView = new TDrawGridSEView;
  FGridView->setObjectName("Grid");
  // The value column takes the room the captions leave.
  FGridView->horizontalHeader()->setStretchLastSection(true);
  rechtsLayout->addWidget(FListe);
  rechtsLayout->addWidget(FGridView);
  FInfoSeite->setCentralWidget(rechts);
  FSplitter1->addWidget(FBaum);
  FSplitter1->addWidget(FInfoSeite);
  // With stretch factor 1 on the right pane only, a resized window grows or shrinks the right side
  // while the tree keeps its width.
  FSplitter1->setStretchFactor(1, 1);
  layout->addWidget(FSplitter1);
  setWidget(inhalt);
  ErzeugePopup();

  FTimerTreeScroll = new QTimer(this);
  FTimerTreeScroll->setInterval(50);
  // While the model keeps the timer running, every 50 ms it gets the cursor's y, the tree's top
  // and bottom in screen coordinates, and the negated pixel size of the tree's font.
  connect(FTimerTreeScroll, &QTimer::timeout, this, [this] {
    const QRect r(FBaum->mapToGlobal(QPoint(0, 0)), FBaum->size());
    TimerTreeScrollTimer(QCursor::pos().y(), r.top(), r.bottom(), -QFontInfo(FBaum->font()).pixelSize());
  });

  connect(FBaum, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    // Changes made during a sync are dropped here. A null node, from an item that has let go of
    // its node, is ignored. Select is called only when the node differs from the one already
    // selected.
    if (FAbgleichAktiv) return;
    TTreeNode* node = NodeFromItem(item);
    if (node && node != Tree.Selected()) Tree.Select(node);
  });
  connect(FBaum, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (FAbgleichAktiv) return;
    TTreeNode* node = NodeFromItem(item);
    // ExpandNode runs only if the model's node is not yet expanded. A sync is planned in either
    // case, so the child items follow whatever the model now holds.
    if (node && !node->Expanded()) Tree.ExpandNode(node);
    PlaneAbgleich();
  });
  connect(FBaum, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (FAbgleichAktiv) return;
    if (TTreeNode* node = NodeFromItem(item)) Tree.CollapseNode(node);
  });
  connect(FListe, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 (no current row) is stored as is.
    if (!FAbgleichAktiv) ListView.Selected = row;
  });
  connect(FSplitter1, &QSplitter::splitterMoved, this, [this](int, int) {
    // The splitter has already moved, so the model's answer in accept is not used.
    bool accept = true;
    Splitter1CanResize(accept);
  });
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates alt, Qt::WindowStates neu) {
    // Only changes of the active bit reach the model. Minimizing or maximizing alone causes no
    // call.
    if (!(alt & Qt::WindowActive) && (neu & Qt::WindowActive))
      FormActivate();
    else if ((alt & Qt::WindowActive) && !(neu & Qt::WindowActive))
      FormDeactivate();
  });
  // The grid's viewport is watched as well, but eventFilter does not count it as a control. Its
  // events pass on to the subwindow's own filter.
  for (QWidget* w : {static_cast<QWidget*>(FBaum), static_cast<QWidget*>(FListe),
                     static_cast<QWidget*>(FGridView), FGridView->viewport()})
    w->installEventFilter(this);

  // These callbacks capture this. The destructor clears them before the widgets go.
  Tree.OnInvalidate = [this] { PlaneAbgleich(); };
  Tree.OnKnotenGeloescht = [this] { KnotenLoslassen(); };
  ListView.OnInvalidate = [this] { PlaneAbgleich(); };
  ListView.TextWidth = [this](const std::string& text) {
    // The list model measures captions in the list's font as the text advance plus 22 pixels.
    return FListe->fontMetrics().horizontalAdvance(Q(text)) + 22;
  };
  // The view gets only a raw pointer to the model's grid. The destructor clears it before the
  // model goes.
  FGridView->SetGrid(Grid.get());

  FormCreate();
  resize(Width, Height);
  move(Left, Top);
  // Example: Width 800 and TreeWidth 200 give panes of 200 and 600. The right pane never gets less
  // than 50.
  FSplitter1->setSizes({TreeWidth, std::max(50, Width - TreeWidth)});
  CaptionGeaendert();
  Abgleichen();
}

// The base classes are destroyed after this body: first TFormVerwModell, then QMdiSubWindow with
// its children. So the timer, the callbacks and the content widget have to be dealt with here,
// while the model still exists.
TFormVerw::~TFormVerw() {
  LOG_FKT("TFormVerw::~TFormVerw");
  // The subwindow's own destruction reports state changes; the model is gone by then.
  blockSignals(true);
  // The timer stops before FormDestroy, so no tick reaches the model while it is being torn down.
  if (FTimerTreeScroll) FTimerTreeScroll->stop();
  FormDestroy();
  Tree.OnInvalidate = nullptr;
  Tree.OnKnotenGeloescht = nullptr;
  ListView.OnInvalidate = nullptr;
  ListView.TextWidth = nullptr;
  if (FGridView) FGridView->SetGrid(nullptr);
  // The widgets go without reporting anything back to the window or the models.
  for (QObject* o : {static_cast<QObject*>(FBaum), static_cast<QObject*>(FListe), static_cast<QObject*>(FGridView),
                     FGridView ? static_cast<QObject*>(FGridView->viewport()) : nullptr,
                     static_cast<QObject*>(FDock)}) {
    if (!o) continue;
    o->removeEventFilter(this);
    o->blockSignals(true);
  }
  // The content is deleted here, while the model still exists, rather than later in
  // QMdiSubWindow's destructor. The widget pointers are nulled first, so any call that comes in
  // finds the guards (!FBaum, !FListe and so on) and does nothing. The dock belongs to FInfoSeite
  // and goes with the content.
  QWidget* inhalt = widget();
  FBaum = nullptr;
  FListe = nullptr;
  FGridView = nullptr;
  FDock = nullptr;
  FMeldeEdit = nullptr;
  delete inhalt;
}

QWidget* TFormVerw::TreeWidget() const { return FBaum; }
QListWidget* TFormVerw::ListWidget() const { return FListe; }

TTreeNode* TFormVerw::NodeFromItem(QTreeWidgetItem* item) const {
  // Items that KnotenLoslassen has released, and a null item, give nullptr.
  return item ? item->data(0, Qt::UserRole).value<TTreeNode*>() : nullptr;
}

QTreeWidgetItem* TFormVerw::ItemFromNode(TTreeNode* node) const {
  // Searches every item depth-first, so the cost grows with the number of items. Gives nullptr for
  // a null node, a node without an item, or a tree that no longer exists.
  if (!node || !FBaum) return nullptr;
  std::function<QTreeWidgetItem*(QTreeWidgetItem*)> suche = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
    if (NodeFromItem(item) == node) return item;
    for (int i = 0; i < item->childCount(); ++i)
      if (QTreeWidgetItem* f = suche(item->child(i))) return f;
    return nullptr;
  };
  for (int i = 0; i < FBaum->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* f = suche(FBaum->topLevelItem(i))) return f;
  return nullptr;
}

void TFormVerw::PlaneAbgleich() {
  LOG_FKT("TFormVerw::PlaneAbgleich");
  // The flag stays set until the queued Abgleichen runs, so any number of changes in one
  // event-loop turn cause a single sync. The queued call has this as its context, so Qt drops it
  // if the window is destroyed first.
  if (FAbgleichGeplant) return;
  FAbgleichGeplant = true;
  QMetaObject::invokeMethod(this, [this] { Abgleichen(); }, Qt::QueuedConnection);
}

void TFormVerw::KnotenLoslassen() {
  LOG_FKT("TFormVerw::KnotenLoslassen");
  if (!FBaum) return;
  // The items are brought in step in the event loop; until then an item
  // may stand for a deleted node, which a signal of the tree (a current
  // item set as the focus comes, an item expanded) would hand to the
  // model. So every item lets go of its node now.
  const QSignalBlocker sperre(FBaum);
  for (QTreeWidgetItemIterator it(FBaum); *it; ++it)
    (*it)->setData(0, Qt::UserRole, QVariant::fromValue<TTreeNode*>(nullptr));
  PlaneAbgleich();
}

void TFormVerw::Abgleichen() {
  LOG_FKT("TFormVerw::Abgleichen");
  // The flag is cleared before syncing, so a change made during the sync plans a new one instead
  // of being lost.
  FAbgleichGeplant = false;
  BaumAbgleichen();
  ListeAbgleichen();
}

void TFormVerw::BaumAbgleichen() {
  LOG_FKT("TFormVerw::BaumAbgleichen");
  if (!FBaum) return;
  FAbgleichAktiv = true;
  const QSignalBlocker sperre(FBaum);
  // clear() resets the scroll bar, so the old value is kept in order to restore it after a
  // rebuild.
  const int scroll = FBaum->verticalScrollBar()->value();
  // The nodes of the model and the items shown, both in depth-first order.
  std::vector<TTreeNode*> knoten;
  for (TTreeNode* n = Tree.GetFirstNode(); n; n = n->GetNext()) knoten.push_back(n);
  std::vector<QTreeWidgetItem*> items;
  for (QTreeWidgetItemIterator it(FBaum); *it; ++it) items.push_back(*it);
  // The items are reused only if, index by index, they carry the same node and the same parent.
  // Released items carry nullptr and never match, so a tree after KnotenLoslassen is always
  // rebuilt.
  bool gleich = knoten.size() == items.size();
  for (size_t i = 0; gleich && i < knoten.size(); ++i) {
    gleich = NodeFromItem(items[i]) == knoten[i] &&
             NodeFromItem(items[i]->parent()) == knoten[i]->Parent();
  }
  if (!gleich) {
    // The structure changed: the items are made anew.
    FBaum->clear();
    items.clear();
    // Items are pushed in pre-order over Root and Item. The loops below pair items[i] with
    // knoten[i] by index.
    std::function<void(TTreeNode*, QTreeWidgetItem*)> neu = [&](TTreeNode* node, QTreeWidgetItem* item) {
      item->setData(0, Qt::UserRole, QVariant::fromValue(node));
      items.push_back(item);
      for (int i = 0; i < node->Count(); ++i) neu(node->Item(i), new QTreeWidgetItem(item));
    };
    for (int i = 0; i < Tree.RootCount(); ++i) neu(Tree.Root(i), new QTreeWidgetItem(FBaum));
  }
  QTreeWidgetItem* aktuell = nullptr;
  QTreeWidgetItem* oben = nullptr;
  for (size_t i = 0; i < knoten.size(); ++i) {
    TTreeNode* node = knoten[i];
    QTreeWidgetItem* item = items[i];
    const QString text = Q(node->Text);
    if (item->text(0) != text) item->setText(0, text);
    // UserRole + 1 caches the image index, so the icon is fetched only when the index changes.
    // After a rebuild the empty data would read as 0, so !gleich forces the icon.
    if (item->data(0, Qt::UserRole + 1).toInt() != node->ImageIndex || !gleich) {
      item->setIcon(0, ImageListIcon(node->ImageIndex));
      item->setData(0, Qt::UserRole + 1, node->ImageIndex);
    }
    // A node that reports children but has none loaded yet still shows an expand arrow. Expanding
    // it reaches the itemExpanded handler and so ExpandNode.
    item->setChildIndicatorPolicy(node->HasChildren && node->Count() == 0
                                      ? QTreeWidgetItem::ShowIndicator
                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (node == Tree.Selected()) aktuell = item;
    if (node == Tree.TopItem) oben = item;
  }
  // Expansion is set in a second pass over the finished items. The signals are blocked, so the
  // expand and collapse handlers do not run.
  for (size_t i = 0; i < knoten.size(); ++i)
    if (items[i]->isExpanded() != knoten[i]->Expanded()) items[i]->setExpanded(knoten[i]->Expanded());
  if (FBaum->currentItem() != aktuell) FBaum->setCurrentItem(aktuell);
  // After a rebuild the old scroll position keeps the view still. A TopItem set by the model then
  // takes over and is reset to nullptr, so it scrolls only once.
  if (!gleich) FBaum->verticalScrollBar()->setValue(scroll);
  if (oben) {
    FBaum->scrollToItem(oben, QAbstractItemView::PositionAtTop);
    Tree.TopItem = nullptr;
  }
  FAbgleichAktiv = false;
}

// Unlike the tree, the list is always rebuilt in full.
void TFormVerw::ListeAbgleichen() {
  LOG_FKT("TFormVerw::ListeAbgleichen");
  if (!FListe) return;
  FAbgleichAktiv = true;
  const QSignalBlocker sperre(FListe);
  FListe->clear();
  for (const TListItem& i : ListView.Items) new QListWidgetItem(ImageListIcon(i.ImageIndex), Q(i.Caption), FListe);
  // Every cell gets at least 60 by 22 pixels. Example: ColumnWidth 40 gives columns 60 pixels
  // wide.
  FListe->setGridSize(QSize(std::max(ListView.ColumnWidth, 60), 22));
  FListe->setDragEnabled(ListView.DragAutomatic);
  // With the signals blocked, setting the row does not write back into ListView.Selected.
  if (ListView.Selected >= 0) FListe->setCurrentRow(ListView.Selected);
  FListe->setVisible(ListView.Visible);
  FAbgleichAktiv = false;
}

// ---- hooks -------------------------------------------------------------------

void TFormVerw::SetFokus(TSteuerelement element) {
  LOG_FKT("TFormVerw::SetFokus");
  // The model records the focus first, and then the matching widget takes Qt's focus. Keines and
  // any other value reach only the model.
  TFormVerwModell::SetFokus(element);
  QWidget* w = element == TSteuerelement::Tree       ? static_cast<QWidget*>(FBaum)
               : element == TSteuerelement::ListView ? static_cast<QWidget*>(FListe)
               : element == TSteuerelement::Grid     ? static_cast<QWidget*>(FGridView)
                                                     : nullptr;
  if (w) w->setFocus(Qt::OtherFocusReason);
}

TSteuerelement TFormVerw::GetFokus() {
  // Qt's focus takes precedence over the model's record, which is used only when no widget in the
  // window has focus. A focus inside the grid, such as in a cell editor, counts as Grid. Any other
  // widget gives Keines.
  QWidget* f = focusWidget();
  if (!f) return TFormVerwModell::GetFokus();
  if (f == FBaum) return TSteuerelement::Tree;
  if (f == FListe) return TSteuerelement::ListView;
  if (FGridView && (f == FGridView || FGridView->isAncestorOf(f))) return TSteuerelement::Grid;
  return TSteuerelement::Keines;
}

bool TFormVerw::KannFokus(TSteuerelement element) {
  switch (element) {
    // The list and the grid count only while visible, and the grid also needs the model's
    // GridEnabled.
    case TSteuerelement::Tree: return FBaum && FBaum->isEnabled();
    case TSteuerelement::ListView: return FListe && ListView.Visible && FListe->isEnabled();
    case TSteuerelement::Grid: return FGridView && Grid->Visible && GridEnabled;
    default: return false;
  }
}

void TFormVerw::ErzeugePopup() {
  LOG_FKT("TFormVerw::ErzeugePopup");
  FPopup = new QMenu(this);
  FPopup->setObjectName("PopupMenu1");
  // Each entry runs its named action through the services object when there is one. Without it,
  // the fallback runs instead, and entries given nullptr do nothing. The handler is a string
  // literal, so the captured pointer stays valid.
  auto eintrag = [this](int text, const char* handler, std::function<void()> ohneDienste) {
    QAction* a = FPopup->addAction(Q(Spredit::Text(text)));
    connect(a, &QAction::triggered, this, [this, handler, ohneDienste] {
      if (TFormVerwDienste* d = FormVerwDienste())
        d->ExecuteAction(handler, this);
      else if (ohneDienste)
        ohneDienste();
    });
    return a;
  };
  // PopupZeigen finds the entries by these object names.
  eintrag(9199, "AExpandExecute", [this] { TreeExpand(); })->setObjectName("MExpand1");
  eintrag(9198, "ACollapseExecute", [this] { TreeCollapse(); })->setObjectName("MCollapse1");
  FPopup->addSeparator()->setObjectName("N1");
  eintrag(9194, "ALinkObjToGrpAddrExecute", nullptr)->setObjectName("ALinkObjToGrpAddr1");
  FPopup->addSeparator()->setObjectName("MGlobalParamSeparator");
  eintrag(9265, "AGlobalParameterExecute", nullptr)->setObjectName("MGlobalParameter");
}

void TFormVerw::PopupZeigen() {
  LOG_FKT("TFormVerw::PopupZeigen");
  // The model's own PopupZeigen runs first. The entries then take their enabled and visible states
  // from its flags, looked up by object name.
  TFormVerwModell::PopupZeigen();
  for (QAction* a : FPopup->actions()) {
    if (a->objectName() == "ALinkObjToGrpAddr1") a->setEnabled(LinkAktiv);
    if (a->objectName() == "MGlobalParameter") {
      a->setEnabled(GlobalParamAktiv);
      a->setVisible(GlobalParamSeparatorVisible);
    }
    if (a->objectName() == "MGlobalParamSeparator") a->setVisible(GlobalParamSeparatorVisible);
  }
  FPopup->popup(QCursor::pos());
}

void TFormVerw::ScrollTree(int richtung) {
  LOG_FKT("TFormVerw::ScrollTree");
  TFormVerwModell::ScrollTree(richtung);
  // Direction 1 scrolls down one step; any other value scrolls up.
  FBaum->verticalScrollBar()->triggerAction(richtung == 1 ? QAbstractSlider::SliderSingleStepAdd
                                                          : QAbstractSlider::SliderSingleStepSub);
}

void TFormVerw::TimerTreeScrollSetzen(bool an) {
  LOG_FKT("TFormVerw::TimerTreeScrollSetzen");
  TFormVerwModell::TimerTreeScrollSetzen(an);
  if (an)
    FTimerTreeScroll->start();
  else
    FTimerTreeScroll->stop();
}

void TFormVerw::MeldeFensterAnzeigen() {
  LOG_FKT("TFormVerw::MeldeFensterAnzeigen");
  // The dock is created on the first call and then kept. Later calls only dock it again, show it
  // and refresh its text.
  if (!FDock) {
    FDock = new QDockWidget(Q(Spredit::Text(9223)), FInfoSeite);
    FDock->setObjectName("PanelMeld");
    FDock->setMinimumHeight(20);
    FDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    FMeldeEdit = new QTextEdit;
    FMeldeEdit->setObjectName("RichEditMeld");
    FMeldeEdit->setReadOnly(true);
    QPalette farben = FMeldeEdit->palette();
    // The pane borrows the tooltip colours for its background and text.
    farben.setColor(QPalette::Base, farben.color(QPalette::ToolTipBase));
    farben.setColor(QPalette::Text, farben.color(QPalette::ToolTipText));
    FMeldeEdit->setPalette(farben);
    FDock->setWidget(FMeldeEdit);
    FDock->installEventFilter(this);
    connect(FDock, &QDockWidget::topLevelChanged, this, [this](bool schwebend) {
      // When the dock floats, the model gets a rectangle as left, top, right, bottom in screen
      // coordinates: the info pane's width, and the dock's height measured from the pane's bottom
      // edge.
      if (schwebend) {
        const QPoint p = FInfoSeite->mapToGlobal(QPoint(0, FInfoSeite->height() - FDock->height()));
        MeldeHostSchwebend({p.x(), p.y(), p.x() + FInfoSeite->width(), p.y() + FDock->height()});
      } else {
        MeldeHostAngedockt();
      }
    });
    FInfoSeite->addDockWidget(Qt::BottomDockWidgetArea, FDock);
    // The docked pane starts 100 pixels high.
    FInfoSeite->resizeDocks({FDock}, {100}, Qt::Vertical);
  }
  FDock->setFloating(false);
  FDock->show();
  MeldeTextAnzeigen();
}

void TFormVerw::MeldeTextAnzeigen() {
  LOG_FKT("TFormVerw::MeldeTextAnzeigen");
  // Does nothing until the dock exists. CR LF pairs in MeldeText become single line breaks.
  if (!FMeldeEdit) return;
  QString text = Q(MeldeText);
  text.replace("\r\n", "\n");
  FMeldeEdit->setPlainText(text);
}

void TFormVerw::MeldeFensterNachVorne() {
  LOG_FKT("TFormVerw::MeldeFensterNachVorne");
  if (FDock) FDock->raise();
}

void TFormVerw::ShowMessageWindow(bool show, bool toFront) {
  LOG_FKT("TFormVerw::ShowMessageWindow");
  // The dock is not created here; without it, nothing happens.
  if (!FDock) return;
  FDock->setVisible(show);
  if (show && toFront) FDock->raise();
}

void TFormVerw::SendeTabAnGrid() {
  LOG_FKT("TFormVerw::SendeTabAnGrid");
  // The grid moves its cell on Tab wherever the key was pressed; when the
  // grid has the focus, the key reaches it anyway.
  if (!FGridView || GetFokus() == TSteuerelement::Grid) return;
  // The count lets eventFilter tell this Tab apart from one the user pressed, so the window does
  // not treat it as its own key.
  ++FEigeneTabs;
  QCoreApplication::postEvent(FGridView, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

void TFormVerw::AnsichtGeaendert() { PlaneAbgleich(); }

void TFormVerw::CaptionGeaendert() { setWindowTitle(Q(Caption)); }

void TFormVerw::LiesGeometrie() {
  LOG_FKT("TFormVerw::LiesGeometrie");
  // WindowState is 1 for minimized, 2 for maximized and 0 for normal. The geometry is stored only
  // in state 0, so a maximized window keeps its last normal size.
  WindowState = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
  if (WindowState == 0) {
    Top = geometry().top();
    Left = geometry().left();
    Height = geometry().height();
    Width = geometry().width();
  }
  if (FBaum) TreeWidth = FBaum->width();
}

void TFormVerw::DockSchliessen() {
  LOG_FKT("TFormVerw::DockSchliessen");
  // Runs queued after the dock's close event. deleteLater lets the dock finish that event before
  // it goes.
  MeldeHostGeschlossen();
  if (FDock) FDock->deleteLater();
  FDock = nullptr;
  FMeldeEdit = nullptr;
}

// ---- events ------------------------------------------------------------------

void TFormVerw::closeEvent(QCloseEvent* event) {
  LOG_FKT("TFormVerw::FormClose");
  // If the model refuses to close, the window is minimized instead. WA_DeleteOnClose is set only
  // on the accepted path, so Qt deletes the window once it has closed.
  if (FormClose()) {
    // A value typed into the active cell is stored before the window goes.
    DeactivateActiveGridCell();
    setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow::closeEvent(event);
  } else {
    event->ignore();
    showMinimized();
  }
}

void TFormVerw::resizeEvent(QResizeEvent* event) {
  LOG_FKT("TFormVerw::resizeEvent");
  QMdiSubWindow::resizeEvent(event);
  // Resizes before the first show, such as the constructor's resize, are not reported to the
  // model.
  if (!FErstesZeigen) FormResize();
}

void TFormVerw::showEvent(QShowEvent* event) {
  LOG_FKT("TFormVerw::showEvent");
  QMdiSubWindow::showEvent(event);
  if (!FErstesZeigen) return;
  FErstesZeigen = false;
  // The state is restored through the queue, so it takes effect after the first show has
  // completed.
  if (WindowState == 2) QMetaObject::invokeMethod(this, [this] { showMaximized(); }, Qt::QueuedConnection);
  if (WindowState == 1) QMetaObject::invokeMethod(this, [this] { showMinimized(); }, Qt::QueuedConnection);
}

void TFormVerw::Taste(QKeyEvent* event) {
  LOG_FKT("TFormVerw::Taste");
  const int k = event->key();
  // Only letters, F-keys and Tab are translated; any other key never reaches FormKeyDown. Example:
  // Qt::Key_C gives 'C', and Qt::Key_F6 gives VK_F1 + 5.
  int vk = 0;
  if (k >= Qt::Key_A && k <= Qt::Key_Z)
    vk = 'A' + (k - Qt::Key_A);
  else if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
    vk = VK_F1 + (k - Qt::Key_F1);
  else if (k == Qt::Key_Tab)
    vk = VK_TAB;
  if (vk == 0) return;
  FormKeyDown(vk, event->modifiers() & Qt::ControlModifier, event->modifiers() & Qt::AltModifier);
}

bool TFormVerw::eventFilter(QObject* watched, QEvent* event) {
  LOG_FKT("TFormVerw::eventFilter");
  if (FDock && watched == FDock) {
    // The close is queued, so the dock finishes closing before DockSchliessen deletes it. A resize
    // of the docked pane is reported to the model. Returning false lets the dock handle every one
    // of its events as usual.
    if (event->type() == QEvent::Close)
      QMetaObject::invokeMethod(this, [this] { DockSchliessen(); }, Qt::QueuedConnection);
    else if (event->type() == QEvent::Resize && !FDock->isFloating())
      SplitterQuickHelpMoved();
    return false;
  }
  // Key preview: the window sees a key of its controls first. The subwindow
  // also watches its content widget, where an unhandled key arrives a second
  // time; that one is not the window's. A key the grid's cell editor leaves
  // passes the grid's viewport on its way to the grid and is the window's
  // once, at the grid (twice, F6 would close the editor and then take the
  // focus from the tree straight back to the grid).
  const bool steuerelement = watched == FBaum || watched == FListe || watched == FGridView;
  if (steuerelement && event->type() == QEvent::KeyPress) {
    auto* taste = static_cast<QKeyEvent*>(event);
    if (watched == FGridView && taste->key() == Qt::Key_Tab && FEigeneTabs > 0) {
      --FEigeneTabs;  // the window's own Tab for the grid
    } else {
      Taste(taste);
      // The tree view would copy its item's text over the clipboard's
      // function data the window has just put there.
      if (watched == FBaum && taste->matches(QKeySequence::Copy)) return true;
    }
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace K47
