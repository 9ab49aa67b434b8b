// The control functions' switching-time dialog in Qt.
#include "DlgSteuerFunktionView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DlgKleineView.h"
#include "DlgSteuerFunktion.h"

namespace K47 {

// Passes this dialog's help context to the base. BaueGemeinsam must run first, because the layout
// below places the shared controls.
TDlgStrFunktion::TDlgStrFunktion(TDlgStrFunktionModell& modell, QWidget* owner)
    : TDlgSchaltzeitenView(modell, 5210, owner), fModell(modell) {
  BaueGemeinsam();
  auto* layout = new QVBoxLayout(this);

  auto* gbFunktion = new QGroupBox(DlgQText(9165));
  auto* funktion = new QVBoxLayout(gbFunktion);
  CbxSteuerfunktion = new QComboBox;
  // The function choices are filled once here, from the model.
  for (const auto& t : fModell.CbxSteuerfunktionItems) CbxSteuerfunktion->addItem(QString::fromStdString(t));
  // activated fires only for a user's choice, never for setCurrentIndex in Aktualisiere.
  connect(CbxSteuerfunktion, &QComboBox::activated, this,
          [this](int i) { Aktion([&] { fModell.CbxSteuerfunktionChange(i); }); });
  funktion->addWidget(CbxSteuerfunktion);
  layout->addWidget(gbFunktion);

  // The title joins two dialog texts with "/".
  auto* gbZeitWert = new QGroupBox(DlgQText(9168) + "/" + DlgQText(9170));
  auto* zeitWert = new QHBoxLayout(gbZeitWert);
  // Stacks an up and a down arrow with no gap, beside their field.
  auto pfeile = [](QToolButton* hoch, QToolButton* runter) {
    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(0);
    spalte->addWidget(hoch);
    spalte->addWidget(runter);
    return spalte;
  };
  zeitWert->addWidget(EdtUhrzeit);
  zeitWert->addLayout(pfeile(UpDownZeitHoch, UpDownZeitRunter));
  EdtWert = new QLineEdit;
  // Keys and focus-out of the value field go to eventFilter.
  EdtWert->installEventFilter(this);
  UpDownWertHoch = new QToolButton;
  UpDownWertHoch->setArrowType(Qt::UpArrow);
  UpDownWertRunter = new QToolButton;
  UpDownWertRunter->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {UpDownWertHoch, UpDownWertRunter}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(18, 12);
  }
  // The value arrows go straight to the model. Unlike the time arrows, they do not touch focus or
  // caret.
  connect(UpDownWertHoch, &QToolButton::clicked, this, [this] { Aktion([this] { fModell.UpDownWert(1); }); });
  connect(UpDownWertRunter, &QToolButton::clicked, this, [this] { Aktion([this] { fModell.UpDownWert(-1); }); });
  // Only the user's edits are stored here, without a refresh. setText in Aktualisiere does not
  // emit textEdited.
  connect(EdtWert, &QLineEdit::textEdited, this, [this](const QString& t) { fModell.EdtWert = t.toStdString(); });
  zeitWert->addWidget(EdtWert);
  zeitWert->addLayout(pfeile(UpDownWertHoch, UpDownWertRunter));
  layout->addWidget(gbZeitWert);

  // Only the first three columns get a width.
  LvSchaltzeiten->setColumnWidth(0, 24);
  LvSchaltzeiten->setColumnWidth(1, 45);
  LvSchaltzeiten->setColumnWidth(2, 70);
  layout->addWidget(LvSchaltzeiten, 1);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(BtnAdd);
  knoepfe->addWidget(BtnDelete);
  knoepfe->addWidget(BtnEdit);
  layout->addLayout(knoepfe);

  auto* gbDownload = new QGroupBox;
  auto* download = new QHBoxLayout(gbDownload);
  download->addWidget(ChkBoxSchaltzeitenUeberschreiben);
  auto* text = new QLabel(DlgQText(9021));
  text->setWordWrap(true);
  download->addWidget(text, 1);
  layout->addWidget(gbDownload);

  auto* unten = new QHBoxLayout;
  unten->addWidget(BtnOk);
  unten->addWidget(BtnCancel);
  unten->addWidget(BtnHelp);
  layout->addLayout(unten);
  // The buttons take the focus from the value field, so it is read first.
  for (QPushButton* b : {BtnAdd, BtnEdit, BtnOk})
    connect(b, &QPushButton::pressed, this, [this] {
      // Runs before the button's click, without a refresh of its own. The click's Aktion shows the
      // result.
      if (EdtWert->hasFocus()) fModell.EdtWertExit();
    });
  // The dialog has one fixed size and cannot be resized.
  setFixedSize(253, 325);
  // The first show of the model, after every control exists.
  Aktualisiere();
}

void TDlgStrFunktion::Aktualisiere() {
  TDlgSchaltzeitenView::Aktualisiere();
  {
    const QSignalBlocker sperre(CbxSteuerfunktion);
    // The blocker keeps currentIndexChanged from firing while the model's choice is shown.
    CbxSteuerfunktion->setCurrentIndex(fModell.CbxSteuerfunktion);
    CbxSteuerfunktion->setEnabled(fModell.CbxSteuerfunktionEnabled);
  }
  // Text is set only when it differs, so the caret is not reset while the user types. textEdited
  // has already stored the same text.
  if (EdtWert->text().toStdString() != fModell.EdtWert) EdtWert->setText(QString::fromStdString(fModell.EdtWert));
}

bool TDlgStrFunktion::eventFilter(QObject* obj, QEvent* event) {
  if (obj == EdtWert) {
    // Focus-out lets the model take over the value. Returning false leaves the field's own
    // handling.
    if (event->type() == QEvent::FocusOut) Aktion([this] { fModell.EdtWertExit(); });
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Backspace, keys without text and control characters reach the field unchanged.
      if (key->key() == Qt::Key_Backspace || text.isEmpty() || text[0].unicode() < 0x20) return false;
      // A single character reaches the field only when the model's EdtWertKeyPress accepts it;
      // longer key texts are blocked.
      return !(text.size() == 1 && TDlgStrFunktionModell::EdtWertKeyPress(static_cast<char>(text[0].unicode())));
    }
    return false;
  }
  // All other objects, including the time field, are handled by the shared view.
  return TDlgSchaltzeitenView::eventFilter(obj, event);
}

}  // namespace K47
