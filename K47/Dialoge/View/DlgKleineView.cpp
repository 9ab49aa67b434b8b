// The Qt dialogs of the group-address entry and the small dialogs.
#include "DlgKleineView.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DlgKleine.h"
#include "DlgLinkToGrpAddr.h"
#include "DlgTexte.h"

namespace K47 {

// Converts the program text DlgText(id) from std::string, read as UTF-8, to a QString.
QString DlgQText(int id) { return QString::fromStdString(DlgText(id)); }

namespace {

// Builds the right-aligned OK, Cancel row. The caller adds it to a layout, which takes ownership.
QHBoxLayout* Knoepfe(QPushButton* ok, QPushButton* abbrechen) {
  auto* zeile = new QHBoxLayout;
  zeile->addStretch();
  zeile->addWidget(ok);
  zeile->addWidget(abbrechen);
  return zeile;
}

// The character a key event types, or 0 for keys without one.
char Zeichen(QKeyEvent* key) {
  // Return and Enter both become kTasteEnter, so the model sees one key for either.
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return kTasteEnter;
  if (key->key() == Qt::Key_Backspace) return kTasteBackspace;
  const QString text = key->text();
  // Text starting below 0x20, as control-key combinations produce, yields 0 so the edit keeps its
  // own handling.
  if (!text.isEmpty() && text[0].unicode() < 0x20) return 0;  // short-cuts keep their handling
  // Text of more than one character, or a first character above 0x7F, becomes '\x7F'. Empty text,
  // as for a lone modifier key, becomes 0.
  if (text.size() != 1 || text[0].unicode() > 0x7F) return text.isEmpty() ? 0 : '\x7F';
  return static_cast<char>(text[0].unicode());
}

}  // namespace

// ------------------------------------------------------------ entry dialog

TDlgLinkToGrpAddr::TDlgLinkToGrpAddr(TDlgLinkToGrpAddrModell& modell, QWidget* owner)
    : QDialog(owner), fModell(modell) {
  // The address edit starts with the model's text; the name edit starts empty.
  setWindowTitle(DlgQText(9065));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(DlgQText(9066)));
  auto* adresse = new QHBoxLayout;
  adresse->addWidget(new QLabel(DlgQText(9067)));
  EditGrpAddr = new QLineEdit(QString::fromStdString(fModell.EditGrpAddr));
  adresse->addWidget(EditGrpAddr);
  layout->addLayout(adresse);
  auto* name = new QHBoxLayout;
  name->addWidget(new QLabel(DlgQText(9068)));
  EditGrpAddrName = new QLineEdit;
  name->addWidget(EditGrpAddrName);
  layout->addLayout(name);
  BtnOk = new QPushButton(DlgQText(9011));
  BtnCancel = new QPushButton(DlgQText(9008));
  // Neither button presses on Return. Return in an edit goes to the model as kTasteEnter through
  // eventFilter instead.
  BtnOk->setAutoDefault(false);
  BtnCancel->setAutoDefault(false);
  layout->addLayout(Knoepfe(BtnOk, BtnCancel));
  EditGrpAddr->installEventFilter(this);
  EditGrpAddrName->installEventFilter(this);
  // textChanged mirrors every change, typed or set, into the model's string fields.
  connect(EditGrpAddr, &QLineEdit::textChanged, this, [this](const QString& t) { fModell.EditGrpAddr = t.toStdString(); });
  connect(EditGrpAddrName, &QLineEdit::textChanged, this,
          [this](const QString& t) { fModell.EditGrpAddrName = t.toStdString(); });
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    fModell.BtnOkClick();
    // Ende closes only when the model set a result, so an OK the model refuses leaves the dialog
    // open.
    Ende();
  });
  connect(BtnCancel, &QPushButton::clicked, this, [this] {
    fModell.BtnCancelClick();
    Ende();
  });
}

bool TDlgLinkToGrpAddr::eventFilter(QObject* obj, QEvent* event) {
  // Each key press in either edit goes to that edit's model handler, whose answer decides whether
  // the edit still gets the key.
  if (event->type() == QEvent::KeyPress && (obj == EditGrpAddr || obj == EditGrpAddrName)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const char c = Zeichen(key);
    if (c == 0) return false;  // arrows, Delete, ...: the edit's own handling
    const bool durch = obj == EditGrpAddr ? fModell.EditGrpAddrKeyPress(c) : fModell.EditGrpAddrNameKeyPress(c);
    // Ende runs after every handled key, before the edit sees it. A key such as Enter that makes
    // the model set a result therefore closes the dialog at once.
    Ende();
    // Returning true eats the key, so a false answer from the model keeps the character out of the
    // edit.
    return !durch;
  }
  return QDialog::eventFilter(obj, event);
}

void TDlgLinkToGrpAddr::Ende() {
  if (fModell.ModalResult != 0) done(fModell.ModalResult);
}

// Escape and the close box land here, and whatever Schliessen leaves in ModalResult becomes
// exec()'s result.
void TDlgLinkToGrpAddr::reject() {
  fModell.Schliessen();
  done(fModell.ModalResult);
}

// ------------------------------------------------------------ import choice

TFDlgImport::TFDlgImport(TFDlgImportModell& modell, QWidget* owner) : QDialog(owner), fModell(modell) {
  setWindowTitle(DlgQText(11089));
  auto* layout = new QVBoxLayout(this);
  QFont fett = font();
  fett.setBold(true);
  RBWithoutGroupAddress = new QRadioButton(DlgQText(11088));
  RBWithoutGroupAddress->setFont(fett);
  // Both buttons are set from the one model flag. They share the dialog as parent, so Qt keeps
  // them exclusive.
  RBWithoutGroupAddress->setChecked(!fModell.RBWithGroupAddress);
  auto* ohne = new QLabel(DlgQText(11077));
  ohne->setWordWrap(true);
  RBWithGroupAddress = new QRadioButton(DlgQText(11087));
  RBWithGroupAddress->setFont(fett);
  RBWithGroupAddress->setChecked(fModell.RBWithGroupAddress);
  auto* mit = new QLabel(DlgQText(11076));
  mit->setWordWrap(true);
  for (QWidget* w : {static_cast<QWidget*>(RBWithoutGroupAddress), static_cast<QWidget*>(ohne),
                     static_cast<QWidget*>(RBWithGroupAddress), static_cast<QWidget*>(mit)})
    layout->addWidget(w);
  ButtonOk = new QPushButton(DlgQText(9011));
  ButtonCancel = new QPushButton(DlgQText(9008));
  layout->addLayout(Knoepfe(ButtonOk, ButtonCancel));
  ButtonOk->setDefault(true);
  ButtonOk->setFocus();
  // Only the With button writes the flag. Checking the other button unchecks this one, and its
  // toggled(false) clears the flag.
  connect(RBWithGroupAddress, &QRadioButton::toggled, this, [this](bool an) { fModell.RBWithGroupAddress = an; });
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    fModell.ButtonOkClick();
    done(fModell.ModalResult);
  });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] {
    fModell.ButtonCancelClick();
    done(fModell.ModalResult);
  });
  // Width 420, with the height taken from the layout's hint, which accounts for the wrapped label
  // text.
  resize(420, sizeHint().height());
}

void TFDlgImport::reject() {
  fModell.Schliessen();
  done(fModell.ModalResult);
}

// ------------------------------------------------------------ text input

TDlgMyInputQuery::TDlgMyInputQuery(TDlgMyInputQueryModell& modell, QWidget* owner) : QDialog(owner), fModell(modell) {
  setWindowTitle(QString::fromStdString(fModell.Caption));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(fModell.Prompt)));
  EditText = new QLineEdit;
  layout->addWidget(EditText);
  btnOk = new QPushButton(DlgQText(9011));
  btnCancel = new QPushButton(DlgQText(9008));
  btnOk->setDefault(true);
  // OK starts with the model's enabled flag and follows it after each text change.
  btnOk->setEnabled(fModell.BtnOkEnabled);
  layout->addLayout(Knoepfe(btnOk, btnCancel));
  connect(EditText, &QLineEdit::textChanged, this, [this](const QString& t) {
    fModell.EditTextChange(t.toStdString());
    btnOk->setEnabled(fModell.BtnOkEnabled);
  });
  connect(btnOk, &QPushButton::clicked, this, [this] {
    fModell.btnOkClick();
    // Unlike Cancel, OK closes only when btnOkClick set a result, so an entry the model rejects
    // keeps the dialog open.
    if (fModell.ModalResult != 0) done(fModell.ModalResult);
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    fModell.btnCancelClick();
    done(fModell.ModalResult);
  });
  EditText->setFocus();
}

void TDlgMyInputQuery::reject() {
  fModell.Schliessen();
  done(fModell.ModalResult);
}

// ------------------------------------------------------------ jump to object

TDlgJumpToObj::TDlgJumpToObj(TDlgJumpToObjModell& modell, QWidget* owner) : QDialog(owner), fModell(modell) {
  setWindowTitle(DlgQText(9250));
  auto* layout = new QVBoxLayout(this);
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(new QLabel(DlgQText(9251)));
  EditObjNr = new QLineEdit;
  zeile->addWidget(EditObjNr);
  layout->addLayout(zeile);
  BtnOk = new QPushButton(DlgQText(9011));
  BtnCancel = new QPushButton(DlgQText(9008));
  BtnOk->setDefault(true);
  layout->addLayout(Knoepfe(BtnOk, BtnCancel));
  connect(EditObjNr, &QLineEdit::textChanged, this, [this](const QString& t) { fModell.EditObjNr = t.toStdString(); });
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    fModell.BtnOkClick();
    // OK closes even when BtnOkClick left ModalResult at 0: done(0) ends exec() with 0, and Zeige
    // then reports 2.
    done(fModell.ModalResult);
  });
  connect(BtnCancel, &QPushButton::clicked, this, [this] {
    fModell.BtnCancelClick();
    done(fModell.ModalResult);
  });
  EditObjNr->setFocus();
}

void TDlgJumpToObj::reject() {
  fModell.Schliessen();
  done(fModell.ModalResult);
}

}  // namespace K47
