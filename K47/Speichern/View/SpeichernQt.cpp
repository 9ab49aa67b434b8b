// The Qt services of the save, import, export, clipboard and print commands.
#include "SpeichernQt.h"

#include "DaMo.h"
#include "DlgVorschauSensitivView.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace K47 {

// ---- clipboard -------------------------------------------------------------------------

QString TQtZwischenablage::Format(const std::string& format) {
  // Percent-encodes the name so that any characters fit the MIME type: for example "Baum Knoten"
  // becomes "application/x-k47-Baum%20Knoten". Setzen and Lesen both derive the key here, so they
  // always meet on the same format.
  return QStringLiteral("application/x-k47-") +
         QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(format)));
}

bool TQtZwischenablage::Setzen(const std::string& format, const std::string& bytes) {
  QClipboard* ablage = QGuiApplication::clipboard();
  if (!ablage) return false;
  // The data of other formats stays on the clipboard.
  auto* daten = new QMimeData;
  if (const QMimeData* alt = ablage->mimeData())
    for (const QString& f : alt->formats()) daten->setData(f, alt->data(f));
  // The explicit length keeps embedded zero bytes.
  daten->setData(Format(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  ablage->setMimeData(daten);
  return true;
}

// Returns false when there is no clipboard, no data or no block of this format; bytes is then left
// as it was.
bool TQtZwischenablage::Lesen(const std::string& format, std::string& bytes) {
  QClipboard* ablage = QGuiApplication::clipboard();
  const QMimeData* daten = ablage ? ablage->mimeData() : nullptr;
  if (!daten || !daten->hasFormat(Format(format))) return false;
  const QByteArray b = daten->data(Format(format));
  bytes.assign(b.constData(), static_cast<std::size_t>(b.size()));
  return true;
}

// ---- file dialogs ----------------------------------------------------------------------

QString QtDateiFilter(const std::string& filter) {
  // Pairs of text and pattern; Qt shows the text, whose brackets hold the pattern.
  QStringList teile = QString::fromStdString(filter).split('|');
  QStringList eintraege;
  // Walks the parts two at a time, so a last text without a pattern is dropped and an empty filter
  // gives an empty string. "Bilder|*.png;*.bmp" becomes "Bilder (*.png *.bmp)"; "Alle Dateien
  // (*.*)|*.*" already holds a bracket and stays as it is.
  for (int i = 0; i + 1 < teile.size(); i += 2) {
    QString text = teile[i];
    if (!text.contains('(')) text += " (" + QString(teile[i + 1]).replace(';', ' ') + ")";
    eintraege << text;
  }
  return eintraege.join(";;");
}

// d is in and out: Speichern allows new names, Endung is the suffix Qt adds when the user types
// none, and a given Name is preselected. On cancel d.Name is unchanged; otherwise it is the first
// selected file.
bool TQtSpeichernDienste::DateiWaehlen(TDateiDialog& d) {
  QFileDialog dialog(Owner_, QString::fromStdString(d.Titel), QString::fromStdString(d.Ordner),
                     QtDateiFilter(d.Filter));
  dialog.setAcceptMode(d.Speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(d.Speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromStdString(d.Endung));
  if (!d.Name.empty()) dialog.selectFile(QString::fromStdString(d.Name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  d.Name = dialog.selectedFiles().front().toStdString();
  return true;
}

// ---- printing --------------------------------------------------------------------------

std::unique_ptr<QTextDocument> BerichtDokument(const TDruckBericht& bericht) {
  auto dokument = std::make_unique<QTextDocument>();
  dokument->setMetaInformation(QTextDocument::DocumentTitle, QString::fromStdString(bericht.Titel));
  // A new document already holds one empty block, so the first header line formats that block in
  // place instead of inserting one; this keeps a blank line off the top. Only the first header
  // line is bold.
  QTextCursor c(dokument.get());
  QTextCharFormat fett;
  fett.setFontWeight(QFont::Bold);
  QTextBlockFormat kopfFormat;
  kopfFormat.setBottomMargin(2);
  const QStringList kopf = QString::fromStdString(bericht.Kopf).split('\n');
  for (int i = 0; i < kopf.size(); ++i) {
    if (i) c.insertBlock(kopfFormat);
    else c.setBlockFormat(kopfFormat);
    c.insertText(kopf[i], i == 0 ? fett : QTextCharFormat());
  }
  // A rule between header and tree.
  c.insertHtml("<hr/>");
  QTextCharFormat klein;
  klein.setFontPointSize(8);
  // Each node is a bold block indented by its Ebene; its rows sit one level deeper in 8 pt. A row
  // with an empty value shows only its title, otherwise "titel: wert".
  for (const TDruckZeile& z : bericht.Knoten) {
    QTextBlockFormat format;
    format.setIndent(z.Ebene);
    format.setTopMargin(4);
    c.insertBlock(format);
    c.insertText(QString::fromStdString(z.Text), fett);
    // The object's rows, one line each, indented under the node.
    for (const auto& [titel, wert] : z.Werte) {
      QTextBlockFormat zeile;
      zeile.setIndent(z.Ebene + 1);
      c.insertBlock(zeile);
      c.insertText(QString::fromStdString(wert.empty() ? titel : titel + ": " + wert), klein);
    }
  }
  return dokument;
}

// The document is built once and then sent one of three ways: into PdfDatei without any dialog
// (Vorschau is ignored then), through a preview dialog that prints it again on each repaint, or
// straight to the default printer.
void TQtSpeichernDienste::Drucken(const TDruckBericht& bericht) {
  std::unique_ptr<QTextDocument> dokument = BerichtDokument(bericht);
  if (!PdfDatei.empty()) {
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QString::fromStdString(PdfDatei));
    drucker.setDocName(QString::fromStdString(bericht.Titel));
    dokument->print(&drucker);
    return;
  }
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setDocName(QString::fromStdString(bericht.Titel));
  if (bericht.Vorschau) {
    QPrintPreviewDialog vorschau(&drucker, Owner_);
    vorschau.setWindowTitle(QString::fromStdString(bericht.Titel));
    // The lambda holds dokument by reference; this holds because exec returns before the function
    // ends.
    QObject::connect(&vorschau, &QPrintPreviewDialog::paintRequested, &vorschau,
                     [&dokument](QPrinter* p) { dokument->print(p); });
    vorschau.exec();
  } else {
    // The default printer, without a dialog.
    dokument->print(&drucker);
  }
}

// ---- tools and documents -------------------------------------------------------------------

bool TQtSpeichernDienste::Starten(const std::string& datei, const std::vector<std::string>& argumente) {
  // An executable file is started detached with the arguments; any other existing file goes to the
  // desktop's program for it, without the arguments. A directory or a missing path returns false.
  const QString pfad = QString::fromStdString(datei);
  const QFileInfo info(pfad);
  if (info.isFile() && info.isExecutable()) {
    QStringList args;
    for (const auto& a : argumente) args << QString::fromStdString(a);
    // The program itself with its argument list; no shell reads them.
    return QProcess::startDetached(pfad, args);
  }
  // An existing local file: the desktop's program for it. Anything else
  // (a missing file, an address) is not started.
  if (!info.isFile()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// ---- device-picture preview ---------------------------------------------------------------

TQtSpeichernDienste::~TQtSpeichernDienste() {
  // The service registration is cleared only if it still points here. Vorschau_ is null once the
  // window is gone, and deleting null does nothing.
  if (GetVorschauDienst() == this) SetVorschauDienst(nullptr);
  delete Vorschau_.data();
}

// An open window is reused and given the new picture only when kennung differs, so the same
// kennung with another bild keeps the old picture. A new window is placed at left/top before it
// shows. The function returns true or throws.
bool TQtSpeichernDienste::VorschauOeffnen(int kennung, const std::string& bild, int top, int left) {
  try {
    if (Vorschau_) {
      if (Vorschau_->Modell().GetBitmapKennung() != kennung) {
        Vorschau_->Modell().SetBitmapKennung(kennung);
        Vorschau_->SetBitmap(bild);
      }
    } else {
      auto* v = new TFDlgVorschauSensitivView(kennung, DM ? DM->MainWindowHandle : nullptr, Owner_);
      Vorschau_ = v;
      // Forwards the key in its portable text form to the data module; the key counts as unhandled
      // when there is none.
      v->OnShortCut = [](const QKeySequence& taste) {
        TDM* dm = DaMo();
        return dm && dm->OnShortCut(taste.toString(QKeySequence::PortableText).toStdString());
      };
      v->SetBitmap(bild);
      v->move(left, top);
      v->show();
    }
  } catch (...) {
    // The window is destroyed and forgotten; the caller reports the error.
    delete Vorschau_.data();
    VorschauVergessen();
    throw;
  }
  Vorschau_->raise();
  Vorschau_->activateWindow();
  SetVorschauDienst(this);
  return true;
}

void TQtSpeichernDienste::VorschauPosition(int& top, int& left) {
  // With no window open the position is 10, 10.
  top = left = 10;
  if (Vorschau_) {
    top = Vorschau_->y();
    left = Vorschau_->x();
  }
}

void TQtSpeichernDienste::VorschauVergessen() {
  // Drops the pointer without deleting the window, for a window that ends by itself.
  Vorschau_.clear();
  if (GetVorschauDienst() == this) SetVorschauDienst(nullptr);
}

void TQtSpeichernDienste::VorschauSelect(int handle) {
  if (Vorschau_) Vorschau_->SelectButtonFromHandle(handle);
}

void TQtSpeichernDienste::VorschauRestore() {
  if (Vorschau_) Vorschau_->RestoreImage();
}

// Without a window the list is dropped. The pointers point into daten, which ends with this call,
// so they are valid only while SetPreviewData runs.
void TQtSpeichernDienste::SetPreviewData(const std::vector<tagPreviewData>& liste) {
  if (!Vorschau_) return;
  std::vector<tagButtonData> daten;
  daten.reserve(liste.size());
  for (const tagPreviewData& p : liste) {
    tagButtonData b;
    b.Nummer = p.Nummer;
    b.Art = p.Art;
    b.Rect = {p.Rect.Left, p.Rect.Top, p.Rect.Right, p.Rect.Bottom};
    b.Handle = p.Handle;
    daten.push_back(b);
  }
  std::vector<tagButtonData*> zeiger;
  for (tagButtonData& b : daten) zeiger.push_back(&b);
  Vorschau_->SetPreviewData(zeiger);
}

}  // namespace K47
