/*
 * Shows TDlgSelGrpAddr as two lists, the source of addresses to pick and the destination of chosen
 * ones, with a search field and buttons to move entries between them. The model owns the entries,
 * each list's selection, focus and sort. After every action the view calls the model, then
 * Aktualisiere rebuilds both lists and all button states from it. Fuellt_ keeps the rebuild's own
 * selection signals away from the model. Keys in the search field are filtered through
 * ZeichenErlaubt, and Return searches; OK calls the model's Ok and ends with 1, Cancel with 2.
 */
#include "DlgSelGrpAddrView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DlgGrpAdrText.h"

namespace K47 {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Qt sorting stays off because the model sorts on header clicks. Extended selection allows Ctrl
// and Shift multi-selection, and the hint is the tooltip of the whole list.
QTreeWidget* NeueListe(const std::string& hinweis) {
  auto* lv = new QTreeWidget;
  lv->setColumnCount(2);
  lv->setRootIsDecorated(false);
  lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lv->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv->setSortingEnabled(false);
  lv->header()->setSectionsClickable(true);
  lv->header()->setMinimumSectionSize(50);
  lv->setColumnWidth(0, 80);
  lv->setToolTip(Q(hinweis));
  lv->setMinimumSize(220, 260);
  return lv;
}

}  // namespace

TDlgSelGrpAddrView::TDlgSelGrpAddrView(TDlgSelGrpAddr& modell, QWidget* parent) : QDialog(parent), Modell_(modell) {
  using L = TDlgSelGrpAddr;
  setWindowTitle(Q(DlgText(9091)));
  auto* links = new QGroupBox(Q(DlgText(9058)));
  auto* rechts = new QGroupBox(Q(DlgText(9057)));
  edtGrpAddr = new QLineEdit;
  edtGrpAddr->setMinimumWidth(90);
  edtGrpAddr->installEventFilter(this);
  btnSearchAdd = new QPushButton(Q(DlgText(9061)));
  lvGrpAddrSource = NeueListe(DlgText(9056));
  lvGrpAddrDest = NeueListe(DlgText(9055));
  auto* suche = new QHBoxLayout;
  suche->addWidget(new QLabel(Q(DlgText(9060))));
  suche->addWidget(edtGrpAddr);
  suche->addWidget(btnSearchAdd);
  auto* lb = new QVBoxLayout(links);
  lb->addLayout(suche);
  lb->addWidget(lvGrpAddrSource);
  (new QVBoxLayout(rechts))->addWidget(lvGrpAddrDest);
  btnInclude = new QPushButton(">");
  btnIncludeAll = new QPushButton(">>");
  btnExclude = new QPushButton("<");
  btnExcludeAll = new QPushButton("<<");
  auto* mitte = new QVBoxLayout;
  mitte->addStretch();
  for (QPushButton* b : {btnInclude, btnIncludeAll, btnExclude, btnExcludeAll}) {
    b->setFixedWidth(40);
    mitte->addWidget(b);
  }
  mitte->addStretch();
  auto* oben = new QHBoxLayout;
  oben->addWidget(links);
  oben->addLayout(mitte);
  oben->addWidget(rechts);
  BtnOk = new QPushButton(Q(DlgText(9011)).replace('&', QString()));
  BtnCancel = new QPushButton(Q(DlgText(9008)).replace('&', QString()));
  // No help file stands behind the program yet: the button is shown, idle.
  auto* hilfe = new QPushButton(Q(DlgText(9012)).replace('&', QString()));
  // The help button is shown disabled.
  hilfe->setEnabled(false);
  auto* unten = new QHBoxLayout;
  unten->addStretch();
  unten->addWidget(BtnOk);
  unten->addWidget(BtnCancel);
  unten->addWidget(hilfe);
  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(oben);
  haupt->addLayout(unten);
  BtnOk->setAutoDefault(false);
  BtnCancel->setAutoDefault(false);
  btnSearchAdd->setAutoDefault(false);

  connect(btnInclude, &QPushButton::clicked, this, [this] { Modell_.Include(); Aktualisiere(); });
  connect(btnIncludeAll, &QPushButton::clicked, this, [this] { Modell_.IncludeAll(); Aktualisiere(); });
  connect(btnExclude, &QPushButton::clicked, this, [this] { Modell_.Exclude(); Aktualisiere(); });
  connect(btnExcludeAll, &QPushButton::clicked, this, [this] { Modell_.ExcludeAll(); Aktualisiere(); });
  connect(btnSearchAdd, &QPushButton::clicked, this, [this] { Suchen(); });
  connect(edtGrpAddr, &QLineEdit::textChanged, this, [this](const QString& t) {
    Modell_.SetSuchFeld(t.toStdString());
    btnSearchAdd->setEnabled(Modell_.SuchenAktiv());
  });
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    Modell_.Ok();
    done(1);
  });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  // Both lists get the same handlers, each bound to its side by l.
  for (L::TListe l : {L::Quelle, L::Ziel}) {
    QTreeWidget* lv = Liste(l);
    // The selected rows are collected as indices in list order and passed to the model as that
    // side's selection.
    connect(lv, &QTreeWidget::itemSelectionChanged, this, [this, l, lv] {
      if (Fuellt_) return;
      std::vector<int> auswahl;
      for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->isSelected()) auswahl.push_back(i);
      Modell_.Waehle(l, auswahl);
      Aktualisiere();
    });
    // A double-click moves the selection to the other side. Nothing happens when nothing is
    // selected.
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this, l] {
      if (Modell_.Auswahl(l).empty()) return;
      l == L::Quelle ? Modell_.Include() : Modell_.Exclude();
      Aktualisiere();
    });
    connect(lv->header(), &QHeaderView::sectionClicked, this, [this, l](int spalte) {
      Modell_.SpalteKlick(l, spalte);
      Aktualisiere();
    });
  }
  Aktualisiere();
}

void TDlgSelGrpAddrView::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  edtGrpAddr->setFocus();
}

// Return or Enter searches and is swallowed, so it never reaches a button. A printable character
// that ZeichenErlaubt refuses is dropped, such as the 'x' in "1.2x.1". Every other key passes to
// the field.
bool TDlgSelGrpAddrView::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt == edtGrpAddr && ereignis->type() == QEvent::KeyPress) {
    auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
      Suchen();
      return true;
    }
    const QString t = taste->text();
    if (t.size() == 1 && t[0].isPrint() && !TDlgSelGrpAddr::ZeichenErlaubt(t[0].toLatin1())) return true;
  }
  return QDialog::eventFilter(objekt, ereignis);
}

// The search may rewrite the field's text, so the field is updated when it differs. Focus then
// follows the result: the source list if the address was found or made, the destination if it was
// already assigned, otherwise back to the field.
void TDlgSelGrpAddrView::Suchen() {
  const auto ergebnis = Modell_.Suchen();
  const QString text = Q(Modell_.SuchFeld());
  if (edtGrpAddr->text() != text) edtGrpAddr->setText(text);
  Aktualisiere();
  if (ergebnis == TDlgSelGrpAddr::TSuche::Gefunden || ergebnis == TDlgSelGrpAddr::TSuche::Angelegt)
    lvGrpAddrSource->setFocus();
  else if (ergebnis == TDlgSelGrpAddr::TSuche::Zugewiesen)
    lvGrpAddrDest->setFocus();
  else
    edtGrpAddr->setFocus();
}

void TDlgSelGrpAddrView::Aktualisiere() {
  using L = TDlgSelGrpAddr;
  Fuellt_ = true;
  for (L::TListe l : {L::Quelle, L::Ziel}) {
    QTreeWidget* lv = Liste(l);
    lv->setHeaderLabels({Q(Modell_.Spaltentitel(l, 0)), Q(Modell_.Spaltentitel(l, 1))});
    lv->clear();
    const auto auswahl = Modell_.Auswahl(l);
    const auto& eintraege = Modell_.Eintraege(l);
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
      auto* item = new QTreeWidgetItem({Q(eintraege[i]->AdrText), Q(eintraege[i]->Name)});
      item->setToolTip(0, Q(eintraege[i]->TypText));
      lv->addTopLevelItem(item);
      // Selection is restored from the model's row indices while Fuellt_ mutes
      // itemSelectionChanged.
      item->setSelected(std::find(auswahl.begin(), auswahl.end(), static_cast<int>(i)) != auswahl.end());
    }
    if (const int f = Modell_.Fokus(l); f >= 0) {
      // NoUpdate makes the focused row current without changing the selection just restored. A
      // negative focus leaves no current row.
      lv->setCurrentItem(lv->topLevelItem(f), 0, QItemSelectionModel::NoUpdate);
      lv->scrollToItem(lv->topLevelItem(f));
    }
  }
  btnInclude->setEnabled(Modell_.IncludeAktiv());
  btnIncludeAll->setEnabled(Modell_.IncludeAllAktiv());
  btnExclude->setEnabled(Modell_.ExcludeAktiv());
  btnExcludeAll->setEnabled(Modell_.ExcludeAllAktiv());
  btnSearchAdd->setEnabled(Modell_.SuchenAktiv());
  Fuellt_ = false;
}

}  // namespace K47
