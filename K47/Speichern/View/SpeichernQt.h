#pragma once
// The Qt services of the main form's save, import, export, clipboard and
// print commands: the file dialogs as QFileDialog, the clipboard as the
// desktop's QClipboard, the report as a Qt rich-text document that is
// printed, previewed or saved as PDF, and the start of tools and documents
// through the desktop. The small dialogs of the commands (import choice,
// jump to object, link to a group address, switching-time editors,
// global-parameter wizard) are the dialogs' own and are installed by the
// program from them; without them these answer Cancel.
#include "DevInstK472.h"
#include "DlgVorschauSensitivView.h"
#include "MainSpeichern.h"

#include <QPointer>
#include <QString>

#include <memory>

class QTextDocument;
class QWidget;

namespace K47 {

// The desktop's clipboard; a block is kept under a private format named
// after the given format name, beside the data of other formats.
class TQtZwischenablage : public TZwischenablage {
 public:
  bool Setzen(const std::string& format, const std::string& bytes) override;
  bool Lesen(const std::string& format, std::string& bytes) override;
  // The clipboard format of a format name.
  static QString Format(const std::string& format);
};

// The report as a rich-text document: title, header lines, then the tree,
// each node indented by its depth. The caller owns it.
std::unique_ptr<QTextDocument> BerichtDokument(const TDruckBericht& bericht);

// The Qt filter text of a file filter "Text|Muster|Text|Muster".
QString QtDateiFilter(const std::string& filter);

// The Qt services; while the device-picture preview is open they are the
// device instance's preview service (SetVorschauDienst).
class TQtSpeichernDienste : public TSpeichernDienste, public TVorschauDienst {
 public:
  explicit TQtSpeichernDienste(QWidget* owner) : Owner_(owner) {}
  ~TQtSpeichernDienste() override;
  bool DateiWaehlen(TDateiDialog& dialog) override;
  void Drucken(const TDruckBericht& bericht) override;
  bool Starten(const std::string& datei, const std::vector<std::string>& argumente) override;
  TZwischenablage* Zwischenablage() override { return &Ablage_; }
  bool VorschauOeffnen(int kennung, const std::string& bild, int top, int left) override;
  bool VorschauOffen() override { return !Vorschau_.isNull(); }
  void VorschauPosition(int& top, int& left) override;
  void VorschauVergessen() override;
  void VorschauSelect(int handle) override;
  void VorschauRestore() override;
  void SetPreviewData(const std::vector<tagPreviewData>& liste) override;
  TFDlgVorschauSensitivView* Vorschau() const { return Vorschau_.data(); }

  // When set, a print goes into this PDF file instead of the printer (a
  // preview as well), for scripted runs.
  std::string PdfDatei;

 private:
  QWidget* Owner_;
  TQtZwischenablage Ablage_;
  QPointer<TFDlgVorschauSensitivView> Vorschau_;
};

}  // namespace K47
