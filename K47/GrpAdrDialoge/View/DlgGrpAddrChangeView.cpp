/*
 * Shows TFDlgGrpAddrChange: the Ist address and status, an editable Soll field with search, and
 * the group tree. User input goes to the model, then the view reads back the field text and button
 * states. Baue rebuilds the tree, since a search can add nodes, and runs on each show and after
 * every search. Items_ maps node indices to tree items, and Fuellt_ mutes currentItemChanged while
 * items are replaced. OK commits through the model's Ok and ends with 1; Cancel, Escape and the
 * close box end with 2.
 */
#include "DlgGrpAddrChangeView.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DlgGrpAdrText.h"

namespace K47 {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Knopf(int id) { return Q(DlgText(id)).replace('&', QString()); }

// The pictures of the tree: root, main, middle and sub group; a sub group
// whose type does not fit carries a warning sign over its picture.
QIcon Bild(int bild, bool overlay) {
  QStyle* s = QApplication::style();
  QIcon icon = bild == 4 ? s->standardIcon(QStyle::SP_FileIcon)
                         : s->standardIcon(bild == 1 ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon);
  if (!overlay) return icon;
  QPixmap p = icon.pixmap(16, 16);
  QPainter maler(&p);
  maler.drawPixmap(6, 6, s->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(10, 10));
  return QIcon(p);
}

}  // namespace

TDlgGrpAddrChangeView::TDlgGrpAddrChangeView(TFDlgGrpAddrChange& modell, QWidget* parent)
    : QDialog(parent), Modell_(modell) {
  setWindowTitle(Q(Modell_.Caption()));
  setMinimumSize(440, 505);
  auto* ist = new QGroupBox(Q(DlgText(8018)));
  auto* istZeile = new QHBoxLayout(ist);
  istZeile->addWidget(new QLabel(Q(Modell_.IstText())));
  istZeile->addWidget(new QLabel(Q(Modell_.StatusText())));
  auto* soll = new QGroupBox(Q(DlgText(8019)));
  EditSollGa = new QLineEdit;
  EditSollGa->setFixedWidth(75);
  // The filter sees each key before the line edit does, so the model can accept or refuse it.
  EditSollGa->installEventFilter(this);
  btnSearchAdd = new QPushButton(Knopf(9061));
  btnNoGroupAddr = new QPushButton(Knopf(8010));
  auto* sollZeile = new QHBoxLayout(soll);
  sollZeile->addWidget(new QLabel(Q(Modell_.EditTitel())));
  sollZeile->addWidget(EditSollGa);
  sollZeile->addWidget(btnSearchAdd);
  sollZeile->addWidget(btnNoGroupAddr);
  TreeView = new QTreeWidget;
  TreeView->setHeaderHidden(true);
  TreeView->setIndentation(19);
  ButtonOk = new QPushButton(Knopf(9011));
  ButtonCancel = new QPushButton(Knopf(9008));
  for (QPushButton* b : {btnSearchAdd, btnNoGroupAddr, ButtonOk, ButtonCancel}) b->setAutoDefault(false);
  auto* unten = new QHBoxLayout;
  unten->addStretch();
  unten->addWidget(ButtonOk);
  unten->addWidget(ButtonCancel);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(ist);
  haupt->addWidget(soll);
  haupt->addWidget(TreeView, 1);
  haupt->addLayout(unten);

  // The item is looked up in Items_; one not found, or null, selects -1 in the model. Aktualisiere
  // then shows the field text and OK state that follow from the choice.
  connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (Fuellt_) return;
    auto it = std::find(Items_.begin(), Items_.end(), item);
    Modell_.Waehle(it == Items_.end() ? -1 : static_cast<int>(it - Items_.begin()));
    Aktualisiere();
  });
  connect(EditSollGa, &QLineEdit::textChanged, this, [this](const QString& t) {
    Modell_.SetEdit(t.toStdString());
    btnSearchAdd->setEnabled(Modell_.SuchenAktiv());
  });
  connect(btnSearchAdd, &QPushButton::clicked, this, [this] {
    Modell_.Suchen();
    Baue();
  });
  // The tree selection is cleared under the guard, so currentItemChanged cannot replace the state
  // KeineAdresse just set.
  connect(btnNoGroupAddr, &QPushButton::clicked, this, [this] {
    Modell_.KeineAdresse();
    Fuellt_ = true;
    TreeView->setCurrentItem(nullptr);
    TreeView->clearSelection();
    Fuellt_ = false;
    Aktualisiere();
  });
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    Modell_.Ok();
    done(1);
  });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// -1 or any index past the last node yields null.
QTreeWidgetItem* TDlgGrpAddrChangeView::Item(int knoten) const {
  return knoten >= 0 && knoten < static_cast<int>(Items_.size()) ? Items_[knoten] : nullptr;
}

// The model is activated and the tree built on every show, so a second view over the same model
// starts from the model's current state.
void TDlgGrpAddrChangeView::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  Modell_.Aktivieren();
  Baue();
}

// Return or Enter reaches the model as '\r', and printable characters and backspace as their
// Latin-1 code. A non-Latin-1 character arrives as 0. When Taste answers false, the key is
// swallowed. Enter also rebuilds the tree for the search's result. All other keys reach the line
// edit unfiltered.
bool TDlgGrpAddrChangeView::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt == EditSollGa && ereignis->type() == QEvent::KeyPress) {
    auto* taste = static_cast<QKeyEvent*>(ereignis);
    const bool enter = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
    const QString t = taste->text();
    if (enter || (t.size() == 1 && (t[0].isPrint() || t[0] == '\b'))) {
      const bool durch = Modell_.Taste(enter ? '\r' : t[0].toLatin1());
      if (enter) Baue();
      ButtonOk->setEnabled(Modell_.OkAktiv());
      if (!durch) return true;
    }
  }
  return QDialog::eventFilter(objekt, ereignis);
}

// The tree anew from the model: the search may have added nodes.
void TDlgGrpAddrChangeView::Baue() {
  Fuellt_ = true;
  TreeView->clear();
  // Items_ is indexed by node number. Node 0 is the root; its children are added depth first, and
  // each item opens only after its own children are in place.
  Items_.assign(Modell_.Knoten().size(), nullptr);
  std::function<void(int, QTreeWidgetItem*)> fuege = [&](int k, QTreeWidgetItem* eltern) {
    const TGaKnoten& n = Modell_.Knoten()[k];
    auto* item = new QTreeWidgetItem({Q(n.Text)});
    item->setIcon(0, Bild(n.Bild, n.Overlay));
    if (eltern)
      eltern->addChild(item);
    else
      TreeView->addTopLevelItem(item);
    Items_[k] = item;
    for (int c : n.Kinder) fuege(c, item);
    item->setExpanded(n.Offen);
  };
  if (!Modell_.Knoten().empty()) fuege(0, nullptr);
  if (QTreeWidgetItem* item = Item(Modell_.Auswahl())) {
    TreeView->setCurrentItem(item);
    TreeView->scrollToItem(item);
  }
  Fuellt_ = false;
  // The model decides whether the tree or the address field gets the focus.
  if (Modell_.BaumFokus())
    TreeView->setFocus();
  else
    EditSollGa->setFocus();
  Aktualisiere();
}

void TDlgGrpAddrChangeView::Aktualisiere() {
  const QString t = Q(Modell_.Edit());
  // The text is set only when it differs. setText would otherwise move the cursor to the end and
  // emit textChanged back into the model for nothing.
  if (EditSollGa->text() != t) EditSollGa->setText(t);
  btnSearchAdd->setEnabled(Modell_.SuchenAktiv());
  ButtonOk->setEnabled(Modell_.OkAktiv());
}

}  // namespace K47
