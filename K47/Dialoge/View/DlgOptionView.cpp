// The options dialog in Qt.
#include "DlgOptionView.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DlgKleineView.h"
#include "DlgOption.h"
#include "DlgSchaltzeitenView.h"

namespace K47 {

// Unpacks an int holding red in the low byte, then green, then blue. c = 0x123456 gives red 0x56,
// green 0x34, blue 0x12.
QColor TDlgOptionen::Farbe(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Packs the inverse way and drops alpha, so ColorRef(Farbe(c)) returns c for any c from 0 below
// 0x1000000.
int TDlgOptionen::ColorRef(const QColor& f) { return f.red() | (f.green() << 8) | (f.blue() << 16); }

// Runs a model action, copies all model state back into the widgets, and closes once the action
// has set ModalResult.
template <class F>
void TDlgOptionen::Aktion(F&& f) {
  f();
  Aktualisiere();
  if (fModell.ModalResult != 0) done(fModell.ModalResult);
}

// Builds three tabs and the button row and connects the widgets to the model. It then restores the
// saved tab and spin value with signals blocked, fills the combo and copies the rest of the model
// in.
TDlgOptionen::TDlgOptionen(TDlgOptionenModell& modell, QWidget* owner) : QDialog(owner), fModell(modell) {
  setWindowTitle(DlgQText(9074));
  auto* layout = new QVBoxLayout(this);
  Seiten = new QTabWidget;
  layout->addWidget(Seiten);

  // ---- Tabelle
  auto* tabelle = new QWidget;
  auto* t = new QVBoxLayout(tabelle);
  auto* gbCols = new QGroupBox(DlgQText(9086));
  auto* cols = new QFormLayout(gbCols);
  CBGridAutoSize = new QCheckBox(DlgQText(9085));
  EditGridColDefSize = new QLineEdit;
  cols->addRow(CBGridAutoSize);
  cols->addRow(DlgQText(9084), EditGridColDefSize);
  t->addWidget(gbCols);
  auto* gbCell = new QGroupBox(DlgQText(9003));
  auto* cell = new QFormLayout(gbCell);
  CheckBoxAutoCell = new QCheckBox(DlgQText(9004));
  EditAutoCellRow = new QLineEdit;
  cell->addRow(CheckBoxAutoCell);
  cell->addRow(DlgQText(9005), EditAutoCellRow);
  t->addWidget(gbCell);
  auto* gbColor = new QGroupBox(DlgQText(9078));
  auto* color = new QFormLayout(gbColor);
  const int farbTexte[4] = {9081, 9079, 9082, 9080};
  for (int i = 0; i < 4; ++i) {
    PnlColor[i] = new QPushButton;
    // A flat button that fills its background serves as a colour swatch. Aktualisiere sets its
    // palette Button colour from Panels[i].
    PnlColor[i]->setFixedSize(60, 20);
    PnlColor[i]->setFlat(true);
    PnlColor[i]->setAutoFillBackground(true);
    color->addRow(DlgQText(farbTexte[i]), PnlColor[i]);
    // Panel i edits Panels[i]; its row text comes from farbTexte[i].
    connect(PnlColor[i], &QPushButton::clicked, this, [this, i] { WaehleFarbe(i); });
  }
  CBGridLine = new QCheckBox(DlgQText(9087));
  ButtonColorPreview = new QPushButton(DlgQText(9083));
  color->addRow(CBGridLine, ButtonColorPreview);
  t->addWidget(gbColor);
  GBGlobalParameter = new QGroupBox(DlgQText(9263));
  CBShowGlobalParameterTag = new QCheckBox(DlgQText(9264));
  (new QVBoxLayout(GBGlobalParameter))->addWidget(CBShowGlobalParameterTag);
  t->addWidget(GBGlobalParameter);
  Seiten->addTab(tabelle, DlgQText(9088));

  // ---- Optionen
  auto* optionen = new QWidget;
  auto* o = new QVBoxLayout(optionen);
  auto* autoSave = new QHBoxLayout;
  CBAutoSave = new QCheckBox(DlgQText(9076));
  UpDownAutoSave = new QSpinBox;
  // The spin box keeps its value within 1 to 60, so a model value outside that range is clamped
  // when set.
  UpDownAutoSave->setRange(1, 60);
  autoSave->addWidget(CBAutoSave);
  autoSave->addWidget(UpDownAutoSave);
  autoSave->addWidget(new QLabel(DlgQText(9073)));
  autoSave->addStretch();
  o->addLayout(autoSave);
  auto* gbInit = new QGroupBox(DlgQText(11061));
  auto* init = new QVBoxLayout(gbInit);
  const int initTexte[3] = {11062, 11063, 11064};
  for (int i = 0; i < 3; ++i) {
    RBInit[i] = new QRadioButton(DlgQText(initTexte[i]));
    init->addWidget(RBInit[i]);
    // The radio index i, 0 to 2, is what Aktualisiere compares with InitModus.
    connect(RBInit[i], &QRadioButton::clicked, this, [this, i] { Aktion([&] { fModell.RBInitClick(i); }); });
  }
  auto* datei = new QHBoxLayout;
  EditInitFile = new QLineEdit;
  BtnInitFile = new QPushButton("...");
  datei->addWidget(EditInitFile);
  datei->addWidget(BtnInitFile);
  init->addLayout(datei);
  o->addWidget(gbInit);
  auto* dbCheck = new QHBoxLayout;
  dbCheck->addWidget(new QLabel(DlgQText(9075)));
  ButtonDBCheck = new QPushButton(DlgQText(9239));
  dbCheck->addWidget(ButtonDBCheck);
  o->addLayout(dbCheck);
  o->addStretch();
  Seiten->addTab(optionen, DlgQText(9089));

  // ---- Hardware
  auto* hardware = new QWidget;
  auto* h = new QVBoxLayout(hardware);
  auto* gbCompiler = new QGroupBox(DlgQText(11060));
  auto* compiler = new QFormLayout(gbCompiler);
  CbxIdUserFirm = new QComboBox;
  PanelFileUserFirm = new QLabel;
  PanelFileUserFirm->setFrameShape(QFrame::Panel);
  PanelFileUserFirm->setFrameShadow(QFrame::Sunken);
  compiler->addRow(DlgQText(11067), CbxIdUserFirm);
  compiler->addRow(DlgQText(11066), PanelFileUserFirm);
  h->addWidget(gbCompiler);
  auto* gbDownload = new QGroupBox(DlgQText(11068));
  auto* download = new QFormLayout(gbDownload);
  EditRepeat = new QLineEdit;
  download->addRow(DlgQText(11070), EditRepeat);
  CheckBoxShowFwUpgradeMessage = new QCheckBox(DlgQText(11080));
  CheckBoxAllTransfer = new QCheckBox(DlgQText(11069));
  CheckBoxKeepUserParameter = new QCheckBox(DlgQText(11081));
  CheckBoxKeepScenesParameter = new QCheckBox(DlgQText(11045));
  for (QCheckBox* c : {CheckBoxShowFwUpgradeMessage, CheckBoxAllTransfer, CheckBoxKeepUserParameter,
                       CheckBoxKeepScenesParameter})
    download->addRow(c);
  ButtonDefault = new QPushButton(DlgQText(9036));
  download->addRow(ButtonDefault);
  h->addWidget(gbDownload);
  h->addStretch();
  Seiten->addTab(hardware, DlgQText(11065));

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  BtnOk = new QPushButton(DlgQText(9011));
  BtnCancel = new QPushButton(DlgQText(9008));
  BtnHelp = new QPushButton(DlgQText(9012));
  knoepfe->addWidget(BtnOk);
  knoepfe->addWidget(BtnCancel);
  knoepfe->addWidget(BtnHelp);
  layout->addLayout(knoepfe);

  // ---- actions
  connect(CBGridAutoSize, &QCheckBox::clicked, this, [this](bool an) { Aktion([&] { fModell.CBGridAutoSizeClick(an); }); });
  // textEdited fires only on typing, not on setText, so refreshing the edit in Aktualisiere never
  // writes back into the model.
  connect(EditGridColDefSize, &QLineEdit::textEdited, this,
          [this](const QString& s) { fModell.EditGridColDefSize = s.toStdString(); });
  connect(CheckBoxAutoCell, &QCheckBox::clicked, this, [this](bool an) { Aktion([&] { fModell.CheckBoxAutoCellClick(an); }); });
  connect(EditAutoCellRow, &QLineEdit::textEdited, this,
          [this](const QString& s) { fModell.EditAutoCellRow = s.toStdString(); });
  connect(CBGridLine, &QCheckBox::clicked, this, [this](bool an) { Aktion([&] { fModell.CBGridLineClick(an); }); });
  connect(ButtonColorPreview, &QPushButton::clicked, this, [this] {
    Aktion([&] { fModell.ButtonColorPreviewClick(); });
    // raise() brings this dialog back to the front after the preview action.
    raise();
  });
  connect(CBShowGlobalParameterTag, &QCheckBox::clicked, this,
          [this](bool an) { Aktion([&] { fModell.CBShowGlobalParameterTagClick(an); }); });
  connect(CBAutoSave, &QCheckBox::clicked, this, [this](bool an) { Aktion([&] { fModell.CBAutoSaveClick(an); }); });
  // valueChanged also fires on setValue, so the constructor sets the saved value under a blocker.
  // The model is called directly, without a refresh or a close check.
  connect(UpDownAutoSave, &QSpinBox::valueChanged, this, [this](int v) { fModell.UpDownAutoSaveChanging(v); });
  connect(EditInitFile, &QLineEdit::textEdited, this,
          [this](const QString& s) { fModell.EditInitFileChange(s.toStdString()); });
  connect(BtnInitFile, &QPushButton::clicked, this, [this] {
    // "name (pattern)|pattern|..." becomes Qt's "name (pattern);;...".
    const QStringList teile = QString::fromStdString(fModell.InitDateiFilter()).split('|');
    QStringList filter;
    // Each even-indexed part is a name with its pattern. "Ini (*.ini)|*.ini|All (*.*)|*.*" keeps
    // parts 0 and 2 and joins them as "Ini (*.ini);;All (*.*)".
    for (int i = 0; i < teile.size(); i += 2) filter << teile[i];
    const QString datei = QFileDialog::getOpenFileName(this, QString::fromStdString(fModell.InitDateiTitel()),
                                                       QString::fromStdString(fModell.UserCreateIniFile()),
                                                       filter.join(";;"));
    // An empty name means the file dialog was cancelled, and nothing reaches the model.
    if (!datei.isEmpty()) Aktion([&] { fModell.BtnInitFileGewaehlt(datei.toStdString()); });
  });
  connect(ButtonDBCheck, &QPushButton::clicked, this, [this] { Aktion([&] { fModell.ButtonDBCheckClick(); }); });
  // activated fires only on a user choice, so setCurrentIndex in Aktualisiere does not call back.
  connect(CbxIdUserFirm, &QComboBox::activated, this, [this](int i) { Aktion([&] { fModell.CbxIdUserFirmChange(i); }); });
  connect(EditRepeat, &QLineEdit::textEdited, this, [this](const QString& s) { fModell.EditRepeat = s.toStdString(); });
  // These four boxes write their flags straight into the model, without Aktion, so no refresh or
  // close check follows.
  connect(CheckBoxShowFwUpgradeMessage, &QCheckBox::toggled, this,
          [this](bool an) { fModell.CheckBoxShowFwUpgradeMessage = an; });
  connect(CheckBoxAllTransfer, &QCheckBox::toggled, this, [this](bool an) { fModell.CheckBoxAllTransfer = an; });
  connect(CheckBoxKeepUserParameter, &QCheckBox::toggled, this,
          [this](bool an) { fModell.CheckBoxKeepUserParameter = an; });
  connect(CheckBoxKeepScenesParameter, &QCheckBox::toggled, this,
          [this](bool an) { fModell.CheckBoxKeepScenesParameter = an; });
  connect(ButtonDefault, &QPushButton::clicked, this, [this] { Aktion([&] { fModell.ButtonDefaultClick(); }); });
  // The current tab is mirrored into the model; the constructor restores it with this signal
  // blocked.
  connect(Seiten, &QTabWidget::currentChanged, this, [this](int i) { fModell.Seite = i; });
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    // A field the button took the focus from is left first.
    if (EditGridColDefSize->hasFocus()) fModell.EditGridColDefSizeExit();
    if (EditAutoCellRow->hasFocus()) fModell.EditAutoCellRowExit();
    if (EditRepeat->hasFocus()) fModell.EditRepeatExit();
    // BtnOkClick runs only after the Exit handling of any field that still had the focus.
    Aktion([&] { fModell.BtnOkClick(); });
  });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { Aktion([&] { fModell.BtnCancelClick(); }); });
  // Help does not touch the model; it passes the dialog's help context to DlgHilfe.
  connect(BtnHelp, &QPushButton::clicked, this, [] { DlgHilfe(TDlgOptionenModell::kHilfeKontext); });
  // The filter watches these edits' focus changes to call the model's Enter and Exit handlers.
  for (QLineEdit* e : {EditGridColDefSize, EditAutoCellRow, EditRepeat}) e->installEventFilter(this);

  {
    const QSignalBlocker sperre(Seiten);
    Seiten->setCurrentIndex(fModell.Seite);
  }
  {
    const QSignalBlocker sperre(UpDownAutoSave);
    UpDownAutoSave->setValue(fModell.UpDownAutoSave);
  }
  // Items go in before Aktualisiere so the model's CbxIdUserFirmIndex has an entry to select.
  for (const auto& t : fModell.CbxIdUserFirmItems) CbxIdUserFirm->addItem(QString::fromStdString(t));
  Aktualisiere();
}

// Copies each shown model field into its widget. Check boxes are set under signal blockers, and
// edits by setText, which emits no textEdited.
void TDlgOptionen::Aktualisiere() {
  auto setze = [](QCheckBox* c, bool an) {
    const QSignalBlocker sperre(c);
    c->setChecked(an);
  };
  setze(CBGridAutoSize, fModell.CBGridAutoSize);
  EditGridColDefSize->setText(QString::fromStdString(fModell.EditGridColDefSize));
  EditGridColDefSize->setEnabled(fModell.EditGridColDefSizeEnabled);
  setze(CheckBoxAutoCell, fModell.CheckBoxAutoCell);
  EditAutoCellRow->setText(QString::fromStdString(fModell.EditAutoCellRow));
  EditAutoCellRow->setEnabled(fModell.EditAutoCellRowEnabled);
  for (int i = 0; i < 4; ++i) {
    QPalette p = PnlColor[i]->palette();
    p.setColor(QPalette::Button, Farbe(fModell.Panels[i]));
    PnlColor[i]->setPalette(p);
  }
  setze(CBGridLine, fModell.CBGridLine);
  GBGlobalParameter->setVisible(fModell.GlobalParameterVisible);
  setze(CBShowGlobalParameterTag, fModell.ShowGlobalParameterTag);
  setze(CBAutoSave, fModell.AutoSave);
  for (int i = 0; i < 3; ++i) {
    const QSignalBlocker sperre(RBInit[i]);
    // The radio whose index equals InitModus is checked; the others are set unchecked.
    RBInit[i]->setChecked(fModell.InitModus == i);
  }
  EditInitFile->setText(QString::fromStdString(fModell.EditInitFile));
  EditInitFile->setEnabled(fModell.EditInitFileEnabled);
  // The browse button follows the edit's enabled flag.
  BtnInitFile->setEnabled(fModell.EditInitFileEnabled);
  {
    const QSignalBlocker sperre(CbxIdUserFirm);
    CbxIdUserFirm->setCurrentIndex(fModell.CbxIdUserFirmIndex);
  }
  PanelFileUserFirm->setText(QString::fromStdString(fModell.PanelFileUserFirmCaption));
  PanelFileUserFirm->setToolTip(QString::fromStdString(fModell.PanelFileUserFirmHint));
  EditRepeat->setText(QString::fromStdString(fModell.EditRepeat));
  setze(CheckBoxShowFwUpgradeMessage, fModell.CheckBoxShowFwUpgradeMessage);
  setze(CheckBoxAllTransfer, fModell.CheckBoxAllTransfer);
  setze(CheckBoxKeepUserParameter, fModell.CheckBoxKeepUserParameter);
  CheckBoxKeepUserParameter->setEnabled(fModell.CheckBoxKeepUserParameterEnabled);
  setze(CheckBoxKeepScenesParameter, fModell.CheckBoxKeepScenesParameter);
  CheckBoxKeepScenesParameter->setEnabled(fModell.CheckBoxKeepScenesParameterEnabled);
}

void TDlgOptionen::WaehleFarbe(int panel) {
  // QColorDialog's custom colours are global. Every slot is reset to white on each call, then slot
  // 0 gets a fixed colour and slot 1 the palette's tool-tip background.
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
  QColorDialog::setCustomColor(0, Farbe(0xE1FFFF));
  QColorDialog::setCustomColor(1, QApplication::palette().color(QPalette::ToolTipBase));
  // The picker opens on the panel's current colour. An invalid result, as on cancel, changes
  // nothing.
  const QColor farbe = QColorDialog::getColor(Farbe(fModell.Panels[panel]), this);
  if (farbe.isValid()) Aktion([&] { fModell.SetFarbe(panel, ColorRef(farbe)); });
}

bool TDlgOptionen::eventFilter(QObject* obj, QEvent* event) {
  // Focus entering the column-size edit calls its Enter handler. Leaving it calls its Exit
  // directly, without a refresh, while the other two edits' Exit runs through Aktion.
  if (obj == EditGridColDefSize && event->type() == QEvent::FocusIn) fModell.EditGridColDefSizeEnter();
  if (event->type() == QEvent::FocusOut) {
    if (obj == EditGridColDefSize) fModell.EditGridColDefSizeExit();
    if (obj == EditAutoCellRow) Aktion([&] { fModell.EditAutoCellRowExit(); });
    if (obj == EditRepeat) Aktion([&] { fModell.EditRepeatExit(); });
  }
  return QDialog::eventFilter(obj, event);
}

void TDlgOptionen::reject() {
  // The window's close box restores nothing and writes nothing; Escape is
  // the Cancel button.
  fModell.Schliessen();
  // Whatever Schliessen leaves in ModalResult ends exec().
  done(fModell.ModalResult);
}

}  // namespace K47

namespace K47 {

// Escape clicks Cancel, so BtnCancelClick runs through Aktion. QDialog's own Escape handling,
// which would call reject() and Schliessen, is skipped.
void TDlgOptionen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    BtnCancel->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace K47
