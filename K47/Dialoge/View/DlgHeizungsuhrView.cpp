// The heating clock's switching-time dialog in Qt.
#include "DlgHeizungsuhrView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DlgHeizungsuhr.h"
#include "DlgKleineView.h"

namespace K47 {

// The base class gets 5200, this dialog's Help context. BaueGemeinsam runs before the layout,
// which places base widgets (time edit, arrows, list, buttons) that this constructor never
// creates.
TDlgHeizungUhr::TDlgHeizungUhr(TDlgHeizungUhrModell& modell, QWidget* owner)
    : TDlgSchaltzeitenView(modell, 5200, owner), fModell(modell) {
  BaueGemeinsam();
  auto* haupt = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;

  auto* gbZeit = new QGroupBox(DlgQText(9168));
  auto* zeit = new QHBoxLayout(gbZeit);
  zeit->addWidget(EdtUhrzeit);
  auto* pfeile = new QVBoxLayout;
  pfeile->setSpacing(0);
  pfeile->addWidget(UpDownZeitHoch);
  pfeile->addWidget(UpDownZeitRunter);
  zeit->addLayout(pfeile);
  links->addWidget(gbZeit);

  auto* gbTage = new QGroupBox(DlgQText(9167));
  auto* tage = new QGridLayout(gbTage);
  // Button ids equal the index into gruppen, 0 to 3, because Aktualisiere selects the button whose
  // id is the model's RdGrpTage.
  RdGrpTage = new QButtonGroup(this);
  const int gruppen[] = {9154, 9166, 9169, 9171};
  for (int i = 0; i < 4; ++i) {
    auto* rb = new QRadioButton(DlgQText(gruppen[i]));
    RdGrpTage->addButton(rb, i);
    tage->addWidget(rb, i, 0);
  }
  connect(RdGrpTage, &QButtonGroup::idClicked, this, [this](int id) { Aktion([&] { fModell.RdGrpTageClick(id); }); });
  const int tagIds[] = {9162, 9157, 9161, 9158, 9160, 9163, 9164};
  for (int t = 0; t < 7; ++t) {
    ChkBoxTage[t] = new QCheckBox(DlgQText(tagIds[t]).trimmed());
    // Days fill column 1 top to bottom, then column 2. t % 4 gives the row and 1 + t / 4 the
    // column, so t = 5 lands in row 1, column 2, and row 3 of column 2 stays empty.
    tage->addWidget(ChkBoxTage[t], t % 4, 1 + t / 4);
    connect(ChkBoxTage[t], &QCheckBox::clicked, this,
            [this, t](bool an) { Aktion([&] { fModell.ChkBoxClick(t, an); }); });
  }
  links->addWidget(gbTage);

  auto* gbModus = new QGroupBox(DlgQText(9155));
  auto* modus = new QVBoxLayout(gbModus);
  CbxBetriebsmodus = new QComboBox;
  // Items follow codes 1 to 4, so combo index i shows code i + 1. The model receives and supplies
  // the 0-based index, not the code.
  for (int code = 1; code <= 4; ++code)
    CbxBetriebsmodus->addItem(QString::fromStdString(TDlgHeizungUhrModell::GetBetriebsmodusStringFromEnum(code)));
  // activated fires only on a user choice, not on setCurrentIndex in Aktualisiere.
  connect(CbxBetriebsmodus, &QComboBox::activated, this,
          [this](int i) { Aktion([&] { fModell.CbxBetriebsmodusChange(i); }); });
  modus->addWidget(CbxBetriebsmodus);
  links->addWidget(gbModus);
  links->addStretch();

  auto* rechts = new QVBoxLayout;
  // The numbers column is kept narrow: it serves sorting, not reading.
  LvSchaltzeiten->setColumnWidth(0, 24);
  LvSchaltzeiten->setColumnWidth(1, 45);
  LvSchaltzeiten->setColumnWidth(2, 110);
  LvSchaltzeiten->setColumnWidth(3, 110);
  rechts->addWidget(LvSchaltzeiten);
  LblFreieSpeicherplaetze = new QLabel;
  rechts->addWidget(LblFreieSpeicherplaetze);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(BtnAdd);
  knoepfe->addWidget(BtnDelete);
  knoepfe->addWidget(BtnEdit);
  rechts->addLayout(knoepfe);
  auto* download = new QHBoxLayout;
  download->addWidget(ChkBoxSchaltzeitenUeberschreiben);
  auto* downloadText = new QLabel(DlgQText(9021));
  downloadText->setWordWrap(true);
  download->addWidget(downloadText, 1);
  rechts->addLayout(download);
  auto* unten = new QHBoxLayout;
  unten->addStretch();
  unten->addWidget(BtnOk);
  unten->addWidget(BtnCancel);
  unten->addWidget(BtnHelp);
  rechts->addLayout(unten);

  haupt->addLayout(links);
  haupt->addLayout(rechts, 1);
  setFixedSize(572, 389);
  Aktualisiere();
}

// Refreshes the base widgets first, then copies this dialog's model fields in, with each widget's
// signals silenced while it is set.
void TDlgHeizungUhr::Aktualisiere() {
  TDlgSchaltzeitenView::Aktualisiere();
  {
    const QSignalBlocker sperre(RdGrpTage);
    // button() returns null for an id without a button, so the model's RdGrpTage must stay within
    // 0 to 3.
    RdGrpTage->button(fModell.RdGrpTage)->setChecked(true);
  }
  for (int t = 0; t < 7; ++t) {
    const QSignalBlocker sperre(ChkBoxTage[t]);
    ChkBoxTage[t]->setChecked(fModell.ChkBox[t]);
    // One model flag enables or disables all seven day boxes together.
    ChkBoxTage[t]->setEnabled(fModell.ChkBoxEnabled);
  }
  const QSignalBlocker sperre(CbxBetriebsmodus);
  CbxBetriebsmodus->setCurrentIndex(fModell.CbxBetriebsmodus);
  LblFreieSpeicherplaetze->setText(QString::fromStdString(fModell.LblFreieSpeicherplaetze));
}

}  // namespace K47
