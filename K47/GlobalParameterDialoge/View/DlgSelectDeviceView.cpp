/*
 * Shows the model's project devices as a three-column list and keeps the list's selection and the
 * model's row selection in step. Fuellen rebuilds every row from the model, and AuswahlUebernehmen
 * writes the list's selection back row by row. Because row i in the list is always model row i,
 * the rows must not be reordered inside the widget. Header clicks, All, Back, Next and Cancel each
 * call the matching model handler first, then either rebuild the list or close the dialog.
 */
#include "DlgSelectDeviceView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DlgTexte.h"

namespace K47 {
namespace {
QString Q(int id) { return QString::fromStdString(DlgText(id)); }
}  // namespace

TDlgSelectDeviceView::TDlgSelectDeviceView(TDlgSelectDevice& modell, QWidget* parent)
    : QDialog(parent), Modell_(modell) {
  setObjectName("DlgSelectDevice");
  setWindowTitle(Q(9267));
  resize(495, 327);
  setMinimumSize(495, 300);
  auto* layout = new QVBoxLayout(this);
  lvProjectDevices = new QTreeWidget(this);
  lvProjectDevices->setObjectName("lvProjectDevices");
  lvProjectDevices->setColumnCount(3);
  lvProjectDevices->setRootIsDecorated(false);
  lvProjectDevices->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvProjectDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvProjectDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Sorting stays off so list row i keeps matching Zeilen()[i], which SelectRow relies on.
  lvProjectDevices->setSortingEnabled(false);
  lvProjectDevices->header()->setSectionsClickable(true);
  lvProjectDevices->setColumnWidth(0, 65);
  lvProjectDevices->setColumnWidth(1, 150);
  lvProjectDevices->setColumnWidth(2, 250);
  layout->addWidget(lvProjectDevices);
  auto* panel = new QHBoxLayout();
  BtnAll = new QPushButton(Q(9271), this);
  BtnBack = new QPushButton(Q(9270), this);
  BtnNext = new QPushButton(Q(9268), this);
  BtnCancel = new QPushButton(Q(9008), this);
  for (QPushButton* b : {BtnAll, BtnBack, BtnNext, BtnCancel}) b->setFixedSize(82, 25);
  panel->addWidget(BtnAll);
  panel->addStretch();
  panel->addWidget(BtnBack);
  panel->addWidget(BtnNext);
  panel->addWidget(BtnCancel);
  layout->addLayout(panel);

  connect(lvProjectDevices, &QTreeWidget::itemSelectionChanged, this, [this] { AuswahlUebernehmen(); });
  connect(lvProjectDevices, &QTreeWidget::itemDoubleClicked, this, [this] { Weiter(); });
  connect(lvProjectDevices->header(), &QHeaderView::sectionClicked, this, [this](int spalte) {
    Modell_.lvProjectDevicesColumnClick(spalte);
    // The list is rebuilt after the model has handled the column click, so it shows the rows in
    // the model's order.
    Fuellen();
  });
  connect(BtnAll, &QPushButton::clicked, this, [this] {
    Modell_.BtnAllClick();
    Fuellen();
    lvProjectDevices->setFocus();
  });
  connect(BtnBack, &QPushButton::clicked, this, [this] {
    Modell_.BtnBackClick();
    // The dialog ends with the model's own result instead of a fixed accept or reject.
    done(Modell_.ModalResult);
  });
  connect(BtnNext, &QPushButton::clicked, this, [this] { Weiter(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] {
    Modell_.BtnCancelClick();
    reject();
  });
  Fuellen();
}

void TDlgSelectDeviceView::Fuellen() {
  // Clearing and reselecting rows emits itemSelectionChanged. This flag stops AuswahlUebernehmen
  // from writing a half-built list back into the model.
  Fuellt_ = true;
  const auto spalten = Modell_.SpaltenTexte();
  lvProjectDevices->setHeaderLabels({QString::fromStdString(spalten[0]), QString::fromStdString(spalten[1]),
                                     QString::fromStdString(spalten[2])});
  lvProjectDevices->clear();
  for (int i = 0; i < static_cast<int>(Modell_.Zeilen().size()); ++i) {
    const auto texte = Modell_.ZeilenTexte(i);
    auto* item = new QTreeWidgetItem(lvProjectDevices, {QString::fromStdString(texte[0]),
                                                         QString::fromStdString(texte[1]),
                                                         QString::fromStdString(texte[2])});
    item->setSelected(Modell_.Zeilen()[static_cast<std::size_t>(i)].Selected);
    // NoUpdate moves the current item to the focused row without changing the selection just set.
    if (Modell_.Focused(i)) lvProjectDevices->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  }
  BtnNext->setEnabled(Modell_.NextEnabled());
  Fuellt_ = false;
}

void TDlgSelectDeviceView::AuswahlUebernehmen() {
  // Ignores selection signals caused by Fuellen's own rebuild.
  if (Fuellt_) return;
  for (int i = 0; i < lvProjectDevices->topLevelItemCount(); ++i)
    Modell_.SelectRow(i, lvProjectDevices->topLevelItem(i)->isSelected());
  Modell_.lvProjectDevicesClick();
  BtnNext->setEnabled(Modell_.NextEnabled());
}

void TDlgSelectDeviceView::Weiter() {
  // Copies the list's selection into the model first, since a double-click can arrive before the
  // model has seen the latest selection. It then stops if the model does not allow going on.
  AuswahlUebernehmen();
  if (!Modell_.NextEnabled()) return;
  // The dialog is hidden while the model runs the next step and is shown again unless the result
  // is mrOk.
  hide();
  Modell_.BtnNextClick();
  if (Modell_.ModalResult == TDlgSelectDevice::mrOk) {
    accept();
    return;
  }
  show();
}

}  // namespace K47
