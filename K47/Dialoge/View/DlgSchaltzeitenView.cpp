// The switching-time editors' shared Qt controls.
#include "DlgSchaltzeitenView.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include "DlgKleineView.h"
#include "DlgSchaltzeiten.h"

namespace K47 {
namespace {
// The help function installed by SetDlgHilfe. It is empty until then.
std::function<void(int)> gHilfe;
}

void SetDlgHilfe(std::function<void(int kontext)> hilfe) { gHilfe = std::move(hilfe); }
// Without an installed function, Help does nothing.
void DlgHilfe(int kontext) {
  if (gHilfe) gHilfe(kontext);
}

// Builds no controls. A derived dialog calls BaueGemeinsam, lays the controls out and then calls
// Aktualisiere.
TDlgSchaltzeitenView::TDlgSchaltzeitenView(TDlgSchaltzeitenModell& modell, int hilfeKontext, QWidget* owner)
    : QDialog(owner), fModell(modell), fHilfeKontext(hilfeKontext) {}

// A nonzero ModalResult makes Aktion end the dialog with that value.
int TDlgSchaltzeitenView::Ergebnis() const { return fModell.ModalResult; }

void TDlgSchaltzeitenView::BaueGemeinsam() {
  EdtUhrzeit = new QLineEdit;
  // The field holds at most 8 characters.
  EdtUhrzeit->setMaxLength(8);
  // Keys, focus-in and focus-out of the time field go through eventFilter to the model, never
  // straight into the field.
  EdtUhrzeit->installEventFilter(this);
  UpDownZeitHoch = new QToolButton;
  UpDownZeitHoch->setArrowType(Qt::UpArrow);
  UpDownZeitRunter = new QToolButton;
  UpDownZeitRunter->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {UpDownZeitHoch, UpDownZeitRunter}) {
    // The arrows take no focus, so Pfeil can still see whether the time field had it and read its
    // caret.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(18, 12);
  }
  connect(UpDownZeitHoch, &QToolButton::clicked, this, [this] { Pfeil(1); });
  connect(UpDownZeitRunter, &QToolButton::clicked, this, [this] { Pfeil(-1); });

  LvSchaltzeiten = new QTreeWidget;
  LvSchaltzeiten->setRootIsDecorated(false);
  LvSchaltzeiten->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LvSchaltzeiten->setSelectionBehavior(QAbstractItemView::SelectRows);
  LvSchaltzeiten->setColumnCount(4);
  LvSchaltzeiten->header()->setSectionsClickable(true);
  LvSchaltzeiten->header()->setSortIndicatorShown(false);
  connect(LvSchaltzeiten, &QTreeWidget::itemSelectionChanged, this, [this] {
    // The indices of all selected rows, in list order, go to the model.
    std::vector<int> auswahl;
    for (int i = 0; i < LvSchaltzeiten->topLevelItemCount(); ++i)
      if (LvSchaltzeiten->topLevelItem(i)->isSelected()) auswahl.push_back(i);
    Aktion([&] { fModell.LvSchaltzeitenClick(auswahl); });
  });
  connect(LvSchaltzeiten, &QTreeWidget::itemDoubleClicked, this,
          [this] { Aktion([this] { fModell.LvSchaltzeitenDblClick(); }); });
  connect(LvSchaltzeiten->header(), &QHeaderView::sectionClicked, this,
          [this](int spalte) { Aktion([&] { fModell.LvSchaltzeitenColumnClick(spalte); }); });

  BtnAdd = new QPushButton;
  BtnDelete = new QPushButton;
  BtnEdit = new QPushButton;
  connect(BtnAdd, &QPushButton::clicked, this, [this] { Aktion([this] { fModell.BtnAddClick(); }); });
  connect(BtnDelete, &QPushButton::clicked, this, [this] { Aktion([this] { fModell.BtnDeleteClick(); }); });
  connect(BtnEdit, &QPushButton::clicked, this, [this] { Aktion([this] { fModell.BtnEditClick(); }); });

  ChkBoxSchaltzeitenUeberschreiben = new QCheckBox;
  connect(ChkBoxSchaltzeitenUeberschreiben, &QCheckBox::toggled, this,
          [this](bool an) { fModell.ChkBoxSchaltzeitenUeberschreiben = an; });
  BtnOk = new QPushButton(DlgQText(9011));
  BtnCancel = new QPushButton(DlgQText(9008));
  BtnHelp = new QPushButton(DlgQText(9012));
  // No push button becomes the dialog's default on focus, so Enter does not click a button.
  for (QPushButton* b : {BtnAdd, BtnDelete, BtnEdit, BtnOk, BtnCancel, BtnHelp}) b->setAutoDefault(false);
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    if (EdtUhrzeit->hasFocus()) fModell.Zeit.Exit();  // the field is left for the button
    // Exit runs first, so BtnOkClick sees the time as typed into the field.
    Aktion([this] { fModell.BtnOkClick(); });
  });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { Aktion([this] { fModell.BtnCancelClick(); }); });
  // Help bypasses Aktion: the model is neither called nor shown again.
  connect(BtnHelp, &QPushButton::clicked, this, [this] { DlgHilfe(fHilfeKontext); });
}

// The arrows beside the time field: the model puts the caret to the minutes
// when the field had no focus; the field then takes the focus.
void TDlgSchaltzeitenView::Pfeil(int richtung) {
  auto& zeit = fModell.Zeit;
  // The model learns whether the field had focus; only then are its text and caret current enough
  // to read.
  zeit.Fokus = EdtUhrzeit->hasFocus();
  if (zeit.Fokus) LiesCaret();
  Aktion([&] { zeit.UpDown(richtung); });
  EdtUhrzeit->setFocus();
  // Aktion already showed the model once. Showing it again after setFocus puts the model's text
  // and caret into the now focused field.
  ZeitAnzeigen();
}

void TDlgSchaltzeitenView::LiesCaret() {
  auto& zeit = fModell.Zeit;
  zeit.Text = EdtUhrzeit->text().toStdString();
  // With "12:34:56" and "34" selected, SelStart is 3 and SelLength 2. Without a selection,
  // SelLength is 0 and SelStart is the caret.
  zeit.SelStart = EdtUhrzeit->hasSelectedText() ? EdtUhrzeit->selectionStart() : EdtUhrzeit->cursorPosition();
  zeit.SelLength = EdtUhrzeit->hasSelectedText() ? static_cast<int>(EdtUhrzeit->selectedText().size()) : 0;
}

void TDlgSchaltzeitenView::ZeitAnzeigen() {
  // No signal of the field fires while the model's text is put back.
  const QSignalBlocker sperre(EdtUhrzeit);
  EdtUhrzeit->setText(QString::fromStdString(fModell.Zeit.Text));
  if (fModell.Zeit.SelLength > 0)
    EdtUhrzeit->setSelection(fModell.Zeit.SelStart, fModell.Zeit.SelLength);
  else
    EdtUhrzeit->setCursorPosition(fModell.Zeit.SelStart);
}

void TDlgSchaltzeitenView::Aktualisiere() {
  setWindowTitle(QString::fromStdString(fModell.Caption));
  ZeitAnzeigen();
  // The rows are rebuilt only when their texts differ from what the list
  // shows; a change of the selection alone is set on the rows that are there.
  // A click in the list is answered from inside the list's own selection
  // signal, where deleting its rows would leave the view with dangling items.
  std::string bild;
  // One string stands for the titles and all row texts, tab-separated with a newline per row. Each
  // row's Texte needs four entries.
  for (const auto& t : fModell.Spaltentitel) bild += t + '\t';
  for (const auto& z : fModell.Zeilen) bild += z.Texte[0] + '\t' + z.Texte[1] + '\t' + z.Texte[2] + '\t' + z.Texte[3] + '\n';
  // Blocks itemSelectionChanged, so clearing the list or changing the selection here does not call
  // the model again from inside a refresh.
  const QSignalBlocker sperreListe(LvSchaltzeiten);
  if (bild != fListenBild || LvSchaltzeiten->topLevelItemCount() != static_cast<int>(fModell.Zeilen.size())) {
    fListenBild = bild;
    QStringList titel;
    for (const auto& t : fModell.Spaltentitel) titel << QString::fromStdString(t);
    LvSchaltzeiten->setHeaderLabels(titel);
    LvSchaltzeiten->clear();
    for (const auto& z : fModell.Zeilen) {
      auto* item = new QTreeWidgetItem(LvSchaltzeiten);
      for (int i = 0; i < 4; ++i) item->setText(i, QString::fromStdString(z.Texte[i]));
    }
  }
  // Row i matches Zeilen[i] because the rows are built in the model's order. Only rows whose flag
  // differs are changed.
  for (int i = 0; i < LvSchaltzeiten->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = LvSchaltzeiten->topLevelItem(i);
    if (item->isSelected() != fModell.Zeilen[static_cast<std::size_t>(i)].Selected)
      item->setSelected(fModell.Zeilen[static_cast<std::size_t>(i)].Selected);
  }
  LvSchaltzeiten->setEnabled(fModell.ListEnabled);
  BtnAdd->setText(QString::fromStdString(fModell.BtnAddText));
  BtnDelete->setText(QString::fromStdString(fModell.BtnDeleteText));
  BtnEdit->setText(QString::fromStdString(fModell.BtnEditText));
  BtnAdd->setVisible(fModell.BtnAddVisible);
  BtnAdd->setEnabled(fModell.BtnAddEnabled);
  BtnDelete->setEnabled(fModell.BtnDeleteEnabled);
  BtnEdit->setEnabled(fModell.BtnEditEnabled);
  // Blocks toggled, so showing the flag does not write it back to the model.
  const QSignalBlocker sperre(ChkBoxSchaltzeitenUeberschreiben);
  ChkBoxSchaltzeitenUeberschreiben->setChecked(fModell.ChkBoxSchaltzeitenUeberschreiben);
}

bool TDlgSchaltzeitenView::eventFilter(QObject* obj, QEvent* event) {
  if (obj != EdtUhrzeit) return QDialog::eventFilter(obj, event);
  auto& zeit = fModell.Zeit;
  switch (event->type()) {
    // Only the flag is set; the field still handles the focus itself.
    case QEvent::FocusIn:
      zeit.Fokus = true;
      return false;
    case QEvent::FocusOut:
      // Exit lets the model take over the typed time before the refresh.
      Aktion([&] { zeit.Exit(); });
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // The model gets the field's text and caret before every key.
      LiesCaret();
      switch (key->key()) {
        // Returning true keeps the key from the field. The model edits text and caret, and
        // Aktualisiere shows the result.
        case Qt::Key_Backspace: Aktion([&] { zeit.KeyDown(TZeitFeld::Backspace); }); return true;
        case Qt::Key_Left: Aktion([&] { zeit.KeyDown(TZeitFeld::Links); }); return true;
        case Qt::Key_Right: Aktion([&] { zeit.KeyDown(TZeitFeld::Rechts); }); return true;
        case Qt::Key_Up: Aktion([&] { zeit.KeyDown(TZeitFeld::Hoch); }); return true;
        case Qt::Key_Down: Aktion([&] { zeit.KeyDown(TZeitFeld::Runter); }); return true;
        // These keys pass on, so Tab moves focus and Escape reaches the dialog's reject.
        case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Escape: return false;
        default: break;
      }
      const QString text = key->text();
      // Only characters 0x20..0x7F reach the model. Enter, non-ASCII letters and other keys are
      // swallowed without any effect.
      if (text.size() == 1 && text[0].unicode() < 0x80 && text[0].unicode() >= 0x20)
        Aktion([&] { zeit.KeyPress(static_cast<char>(text[0].unicode())); });
      return true;  // every other key's own handling is suppressed
    }
    default:
      return false;
  }
}

void TDlgSchaltzeitenView::reject() {
  // Schliessen sets the result for Escape or the close box. A result of 0 ends the dialog as
  // QDialog::Rejected.
  fModell.Schliessen();
  done(fModell.ModalResult);
}

}  // namespace K47
