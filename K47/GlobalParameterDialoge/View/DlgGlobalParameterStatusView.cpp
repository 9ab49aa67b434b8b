/*
 * Builds the report dialog from the model's styled text runs and lets the user save or print that
 * report. The constructor copies each run into the read-only editor with its own character format.
 * It also installs the default file and printer pickers as replaceable functions and wires the
 * three buttons. Speichern and Drucken reach the user only through those two functions, so
 * replacing them before a click changes what happens without touching the dialog. The model stays
 * owned by the caller and must outlive the dialog.
 */
#include "DlgGlobalParameterStatusView.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "DlgTexte.h"

namespace K47 {
namespace {

QString Q(int id) { return QString::fromStdString(DlgText(id)); }

// "Text|pattern|Text|pattern" into Qt's "Text (pattern);;..." form.
QString QtFilter(const std::string& filter) {
  const QStringList teile = QString::fromStdString(filter).split('|');
  QStringList ergebnis;
  for (int i = 0; i + 1 < teile.size(); i += 2) ergebnis << teile[i];
  return ergebnis.join(";;");
}

}  // namespace

TDlgGlobalParameterStatusView::TDlgGlobalParameterStatusView(TDlgGlobalParameterStatus& modell, QWidget* parent)
    : QDialog(parent), Modell_(modell) {
  setObjectName("DlgGlobalParameterStatus");
  setWindowTitle(QString::fromStdString(Modell_.Caption()));
  resize(724, 434);
  setMinimumSize(340, 200);
  auto* layout = new QVBoxLayout(this);
  RichEdit = new QTextEdit(this);
  RichEdit->setObjectName("RichEdit");
  RichEdit->setReadOnly(true);
  RichEdit->setLineWrapMode(QTextEdit::NoWrap);
  layout->addWidget(RichEdit);
  auto* panel = new QHBoxLayout();
  BtnOk = new QPushButton(Q(9011), this);
  BtnPrint = new QPushButton(Q(9269), this);
  BtnSaveAs = new QPushButton(Q(9261), this);
  panel->addStretch();
  panel->addWidget(BtnSaveAs);
  panel->addWidget(BtnPrint);
  panel->addWidget(BtnOk);
  layout->addLayout(panel);
  BtnPrint->setEnabled(Modell_.PrintEnabled());
  BtnSaveAs->setEnabled(Modell_.SaveAsEnabled());

  QTextCursor cursor(RichEdit->document());
  for (const TReportRun& r : Modell_.Runs()) {
    QTextCharFormat f;
    f.setFontFamilies({QString::fromStdString(r.Font.Name)});
    f.setFontPointSize(r.Font.Size);
    f.setFontWeight(r.Font.Bold ? QFont::Bold : QFont::Normal);
    f.setFontUnderline(r.Font.Underline);
    f.setForeground(QColor::fromRgb(r.Font.Farbe));
    QString text = QString::fromStdString(r.Text);
    // Removes carriage returns so that only the newline of a CR LF pair reaches the document as a
    // line break.
    text.remove('\r');
    cursor.insertText(text, f);
  }
  // Inserting leaves the cursor at the end, so it is moved back to make the dialog open at the top
  // of the report.
  RichEdit->moveCursor(QTextCursor::Start);

  DateiWaehlen = [this](const std::string& vorschlag, const std::string& filter) {
    QFileDialog dlg(this, Q(9261), QString::fromStdString(vorschlag), QtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix("rtf");
    const QStringList filter2 = dlg.nameFilters();
    // With more than one filter, the second one is preselected.
    if (filter2.size() > 1) dlg.selectNameFilter(filter2[1]);
    // The name shown always carries the extension of the chosen type.
    connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, filter2](const QString& f) {
      const QStringList gewaehlt = dlg.selectedFiles();
      const std::string name = gewaehlt.isEmpty() ? std::string() : gewaehlt[0].toStdString();
      dlg.selectFile(QString::fromStdString(
          TDlgGlobalParameterStatus::SaveDialogTypeChange(name, static_cast<int>(filter2.indexOf(f)) + 1)));
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::string();
    return dlg.selectedFiles()[0].toStdString();
  };
  DruckerWaehlen = [this](QPrinter& drucker) {
    QPrintDialog dlg(&drucker, this);
    return dlg.exec() == QDialog::Accepted;
  };

  connect(BtnOk, &QPushButton::clicked, this, [this] {
    Modell_.BtnOkClick();
    accept();
  });
  connect(BtnSaveAs, &QPushButton::clicked, this, [this] { Speichern(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { Drucken(); });
}

void TDlgGlobalParameterStatusView::Speichern() {
  const std::string datei = DateiWaehlen(Modell_.VorgeschlagenerPfad(), TDlgGlobalParameterStatus::SaveFilter());
  if (datei.empty()) return;
  // Overwritten on every save, so a failed save also clears the name of an earlier successful one.
  Gespeichert = Modell_.Speichern(datei);
  if (Gespeichert.empty())
    QMessageBox::warning(this, Q(9017), Q(9130) + "\n" + QString::fromStdString(datei));
}

void TDlgGlobalParameterStatusView::Drucken() {
  QPrinter drucker(QPrinter::HighResolution);
  // Returns without printing when no picker is set or the user cancels.
  if (!DruckerWaehlen || !DruckerWaehlen(drucker)) return;
  drucker.setDocName(QString::fromStdString(TDlgGlobalParameterStatus::DruckTitel()));
  // Full-page mode measures coordinates from the paper edge, so the margins come only from the
  // model's DruckRect.
  drucker.setFullPage(true);
  const QRect seite = drucker.pageLayout().fullRectPixels(drucker.resolution());
  const TDruckRect r = TDlgGlobalParameterStatus::DruckRect(drucker.logicalDpiX(), drucker.logicalDpiY(),
                                                            seite.width(), seite.height());
  // Works on a copy, so setting the paint device and page size here leaves the on-screen editor's
  // layout unchanged.
  std::unique_ptr<QTextDocument> dokument(RichEdit->document()->clone());
  dokument->documentLayout()->setPaintDevice(&drucker);
  const QSizeF flaeche(r.Right - r.Left, r.Bottom - r.Top);
  dokument->setPageSize(flaeche);
  QPainter maler(&drucker);
  const int seiten = dokument->pageCount();
  for (int i = 0; i < seiten; ++i) {
    if (i > 0) drucker.newPage();
    maler.save();
    // Page i shows the document slice from i × height to (i + 1) × height. Shifting up by i ×
    // height places that slice at the top margin. For example, with a height of 1000 the second
    // page draws content y 1000 to 2000 at r.Top.
    maler.translate(r.Left, r.Top - i * flaeche.height());
    const QRectF ausschnitt(0, i * flaeche.height(), flaeche.width(), flaeche.height());
    dokument->drawContents(&maler, ausschnitt);
    maler.restore();
  }
}

}  // namespace K47
