/*
 * Shows the first step's model either as a grid or as a list and forwards the All, Next and Cancel
 * buttons to it. The constructor hooks the model grid's OnInvalidate so that each rebuild
 * refreshes the grid view and calls Aktualisiere. The destructor removes that hook. Aktualisiere
 * reads visibility, list items and the Next state from the model each time it runs.
 */
#include "DlgGlobalParameterView.h"

#include <DataBasis.h>
#include <DrawGridSEView.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "DlgTexte.h"

namespace K47 {
namespace {
QString Q(int id) { return QString::fromStdString(DlgText(id)); }
}  // namespace

TDlgGlobalParameterView::TDlgGlobalParameterView(TDlgGlobalParameter& modell, QWidget* parent)
    : QDialog(parent), Modell_(modell) {
  setObjectName("DlgGlobalParameter");
  setWindowTitle(QString::fromStdString(Modell_.Caption()));
  resize(610, 373);
  setMinimumSize(300, 300);
  auto* layout = new QVBoxLayout(this);
  ListView = new QListWidget(this);
  ListView->setObjectName("ListView");
  ListView->setViewMode(QListView::ListMode);
  Grid = new TDrawGridSEView(this);
  Grid->setObjectName("Grid");
  layout->addWidget(ListView);
  layout->addWidget(Grid);
  auto* panel = new QHBoxLayout();
  BtnAll = new QPushButton(Q(9271), this);
  BtnNext = new QPushButton(Q(9268), this);
  BtnCancel = new QPushButton(Q(9008), this);
  BtnNext->setEnabled(false);
  panel->addWidget(BtnAll);
  panel->addStretch();
  panel->addWidget(BtnNext);
  panel->addWidget(BtnCancel);
  layout->addLayout(panel);

  connect(BtnAll, &QPushButton::clicked, this, [this] { Modell_.BtnAllClick(); });
  connect(BtnNext, &QPushButton::clicked, this, [this] { Weiter(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] {
    Modell_.BtnCancelClick();
    reject();
  });
  if (Modell_.Grid()) {
    // Only a model that has a grid gets the invalidate hook; otherwise the grid view is left
    // without one.
    Grid->SetGrid(Modell_.Grid());
    // The model rebuilds its grid when the main window answers a mark change.
    Modell_.Grid()->OnInvalidate = [this] {
      Grid->Refresh();
      Aktualisiere();
    };
  }
  Aktualisiere();
}

TDlgGlobalParameterView::~TDlgGlobalParameterView() {
  // Clears the hook so the model cannot call back into a destroyed view.
  if (Modell_.Grid()) Modell_.Grid()->OnInvalidate = nullptr;
}

void TDlgGlobalParameterView::Aktualisiere() {
  ListView->setVisible(Modell_.ListVisible());
  Grid->setVisible(Modell_.GridVisible());
  // The list is refilled from scratch on each call, so repeated updates never duplicate items.
  ListView->clear();
  for (const TGlobalParameterKnoten& k : Modell_.ListItems()) ListView->addItem(QString::fromStdString(k.Text));
  BtnNext->setEnabled(Modell_.NextEnabled());
  // Wide enough for the grid's columns, after every rebuild.
  const int breite = Grid->horizontalHeader()->length() + Grid->verticalHeader()->width();
  // Only grows the dialog, with a 20-pixel margin, and only while the grid is visible; a narrower
  // grid never shrinks it.
  if (Modell_.GridVisible() && width() < breite) resize(breite + 20, height());
}

void TDlgGlobalParameterView::Weiter() {
  // The dialog stays hidden while the model runs the next step. It is accepted on mrOk; any other
  // result shows it again.
  hide();
  Modell_.BtnNextClick();
  if (Modell_.ModalResult == TDlgGlobalParameter::mrOk) {
    accept();
    return;
  }
  show();
}

}  // namespace K47
