/*
 * Qt dialogs stand in for the standard dialog and detail message box services. Windows message box
 * flags are read as two parts: the low four bits choose the buttons and the next four the icon.
 * The Qt answer is turned back into the Windows IDYES/IDNO/IDCANCEL/IDOK numbers. The one progress
 * dialog is held until StopProgress, and its cancel button only posts a stop message to the data
 * module's main window.
 */
#include "QtDienste.h"

#include "DaMo.h"

#include <WmUserMessages.h>

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace K47 {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Only bits 0xF0 of the flags are used; any value there other than the four listed gives a box
// without an icon.
QMessageBox::Icon Symbol(UINT flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Buttons by the Windows flags; the answer as Windows numbers it.
int Zeigen(QMessageBox& box, UINT flags) {
  // Any button code not listed, MB_OK among them, shows a single Ok button.
  switch (flags & 0x0F) {
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  // Any result other than Yes, No or Cancel, Ok among them, is returned as IDOK.
  switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
  }
}
}  // namespace

TQtStdDialoge::TQtStdDialoge() = default;
TQtStdDialoge::~TQtStdDialoge() = default;

void TQtStdDialoge::StartProgress(const std::string& caption, const std::string& text, int maximum) {
  // A second StartProgress replaces and destroys the previous dialog, and the range runs from 0 to
  // maximum.
  Fortschritt_ = std::make_unique<QProgressDialog>(Q(text), QApplication::translate("K47", "Abbrechen"), 0, maximum);
  Fortschritt_->setWindowTitle(Q(caption));
  // The dialog shows at once, and it neither closes nor resets at the maximum, so it stays until
  // StopProgress.
  Fortschritt_->setMinimumDuration(0);
  Fortschritt_->setAutoClose(false);
  Fortschritt_->setAutoReset(false);
  QObject::connect(Fortschritt_.get(), &QProgressDialog::canceled, [] {
    // Cancel only posts the stop message with 1 as its last argument; with no data module, nothing
    // happens.
    if (DM) PostMessageA(DM->MainWindowHandle, WM_USER_STOPPROGRESS, 0, 1);
  });
  Fortschritt_->show();
  // Events are pumped here so the dialog paints and takes clicks while the caller works without
  // returning to the loop.
  QApplication::processEvents();
}

void TQtStdDialoge::SetProgress(int position, const std::string& text) {
  // SetProgress before StartProgress or after StopProgress does nothing.
  if (!Fortschritt_) return;
  Fortschritt_->setValue(position);
  if (!text.empty()) Fortschritt_->setLabelText(Q(text));
  QApplication::processEvents();
}

void TQtStdDialoge::StopProgress() { Fortschritt_.reset(); }

int TQtStdDialoge::InfoEx(const RecDlgInfoEx& info) {
  // The text is escaped because the box shows rich text, and newlines become <br> only after
  // escaping.
  QString text = "<b>" + Q(info.ProduktName).toHtmlEscaped() + "</b><br>" + Q(info.VersionLabel).toHtmlEscaped();
  if (TDM* dm = DaMo()) text += " " + Q(dm->GetSwVersion()).toHtmlEscaped();
  if (!info.ZusatzInfo.empty()) text += "<br><br>" + Q(info.ZusatzInfo).toHtmlEscaped().replace("\n", "<br>");
  QMessageBox box(QMessageBox::Information, Q(info.Caption), text, QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::RichText);
  box.exec();
  return IDOK;
}

bool TQtStdDialoge::Spracheinstellung(const RecDlgDprache& sprache) {
  QStringList namen;
  for (const auto& [ext, name] : sprache.Sprachen) namen << Q(name);
  if (namen.isEmpty()) {
    QMessageBox::information(QApplication::activeWindow(), Q(sprache.Caption), Q(sprache.FehlerText));
    return false;
  }
  bool ok = false;
  const QString wahl = QInputDialog::getItem(QApplication::activeWindow(), Q(sprache.Caption), Q(sprache.Aufforderung),
                                             namen, 0, false, &ok);
  // Only success is reported; the chosen name is not passed on.
  if (!ok || wahl.isEmpty()) return false;
  QMessageBox::information(QApplication::activeWindow(), Q(sprache.Caption),
                           Q(sprache.ErfolgText + "\n" + sprache.NeustartHinweis));
  return true;
}

int TQtStdDialoge::CheckMessageBox(const std::string& text, int, UINT buttons, const std::string& checkText,
                                   bool& checked) {
  QMessageBox box(QApplication::activeWindow());
  box.setText(Q(text));
  box.setIcon(Symbol(buttons));
  auto* haken = new QCheckBox(Q(checkText));
  haken->setChecked(checked);
  box.setCheckBox(haken);
  const int antwort = Zeigen(box, buttons);
  // The check box belongs to the box, so its state is read back before the box goes out of scope.
  checked = haken->isChecked();
  return antwort;
}

int TQtDetailMessageBox::Zeige(const TDetailMeldung& m) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(Q(m.Caption));
  box.setText(Q(m.Text));
  box.setIcon(Symbol(m.Flags));
  std::string detail = m.Detail;
  // File, line and function are added only if a file or function is given; for example, a.cpp, 12
  // and f append "\n\na.cpp:12\nf".
  if (!m.Datei.empty() || !m.Funktion.empty())
    detail += "\n\n" + m.Datei + ":" + std::to_string(m.Zeile) + "\n" + m.Funktion;
  if (!detail.empty()) box.setDetailedText(Q(detail));
  return Zeigen(box, m.Flags);
}

}  // namespace K47
