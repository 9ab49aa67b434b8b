/*
 * Shows the import check held by TFDlgGaCheck as a four-column list with a row of buttons. Every
 * user action goes to the model first, then Aktualisiere rebuilds the whole list from it. The
 * model owns the rows, their status, the selection and the sort order; the view keeps no state of
 * its own beyond the items it rebuilds. While it rebuilds, Fuellt_ keeps the list's own selection
 * signals from reaching the model. OK ends the dialog with 1 and Cancel with 2.
 */
#include "DlgGaCheckView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DlgGrpAdrText.h"

namespace K47 {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Drops the '&' accelerator marks from the button texts.
QString Knopf(int id) { return Q(DlgText(id)).replace('&', QString()); }

// The status pictures: 3 ok, 4 wrong type, 5 missing.
QIcon Bild(int bild) {
  QStyle* s = QApplication::style();
  return s->standardIcon(bild == 3   ? QStyle::SP_DialogApplyButton
                         : bild == 4 ? QStyle::SP_MessageBoxWarning
                                     : QStyle::SP_MessageBoxCritical);
}

}  // namespace

TDlgGaCheckView::TDlgGaCheckView(TFDlgGaCheck& modell, QWidget* parent) : QDialog(parent), Modell_(modell) {
  setWindowTitle(Q(Modell_.Caption()));
  resize(544, 450);
  ListView = new QTreeWidget;
  ListView->setColumnCount(4);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Qt's own sorting stays off; header clicks go to the model's SpalteKlick, and the list is
  // rebuilt in the model's order.
  ListView->header()->setSectionsClickable(true);
  ListView->header()->setMinimumSectionSize(100);
  ButtonCreateFailedGa = new QPushButton(Knopf(8021));
  ButtonCreateFailedGa->setMinimumWidth(115);
  ButtonChange = new QPushButton(Knopf(8017));
  ButtonOk = new QPushButton(Knopf(9011));
  ButtonCancel = new QPushButton(Knopf(9008));
  auto* unten = new QHBoxLayout;
  unten->addWidget(ButtonCreateFailedGa);
  unten->addStretch();
  for (QPushButton* b : {ButtonChange, ButtonOk, ButtonCancel}) {
    b->setMinimumWidth(95);
    b->setAutoDefault(false);
    unten->addWidget(b);
  }
  ButtonCreateFailedGa->setAutoDefault(false);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(ListView, 1);
  haupt->addLayout(unten);

  // clear() and setCurrentItem in Aktualisiere emit this signal. Without the guard, the rebuild
  // would overwrite the model's selection, for example with -1 right after clear().
  connect(ListView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!Fuellt_) Modell_.Waehle(item ? ListView->indexOfTopLevelItem(item) : -1);
  });
  // Double-click and the Change button share one handler. The list is rebuilt because the edit may
  // change Soll and status.
  auto aendern = [this] {
    Modell_.EditGroupAddress();
    Aktualisiere();
  };
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, aendern);
  connect(ButtonChange, &QPushButton::clicked, this, aendern);
  connect(ButtonCreateFailedGa, &QPushButton::clicked, this, [this] {
    Modell_.ButtonCreateFailedGaClick();
    Aktualisiere();
  });
  connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int spalte) {
    Modell_.SpalteKlick(spalte);
    Aktualisiere();
  });
  connect(ButtonOk, &QPushButton::clicked, this, [this] { done(1); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
  Aktualisiere();
}

void TDlgGaCheckView::Aktualisiere() {
  Fuellt_ = true;
  QStringList titel;
  for (int s = 0; s < 4; ++s) titel << Q(Modell_.Spaltentitel(s));
  ListView->setHeaderLabels(titel);
  ListView->clear();
  for (int i = 0; i < static_cast<int>(Modell_.Zeilen().size()); ++i) {
    QStringList spalten;
    for (const std::string& s : Modell_.Spalten(i)) spalten << Q(s);
    auto* item = new QTreeWidgetItem(spalten);
    item->setIcon(0, Bild(TFDlgGaCheck::Bild(Modell_.Zeilen()[i].Status)));
    // The hint's CRLF breaks become LF for the tooltip, and every column of the row carries the
    // same tip.
    const QString hinweis = Q(Modell_.Hinweis(i)).replace("\r\n", "\n");
    for (int s = 0; s < 4; ++s) item->setToolTip(s, hinweis);
    ListView->addTopLevelItem(item);
  }
  // The model's selection is restored. topLevelItem returns null for an index out of range such as
  // -1, and then no row is made current.
  if (QTreeWidgetItem* item = ListView->topLevelItem(Modell_.Auswahl())) {
    ListView->setCurrentItem(item);
    ListView->setFocus();
  }
  for (int s = 0; s < 4; ++s) ListView->resizeColumnToContents(s);
  Fuellt_ = false;
}

}  // namespace K47
