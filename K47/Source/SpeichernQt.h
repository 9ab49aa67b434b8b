#pragma once
// The Qt services of the main form's save, import, export, clipboard and
// print commands: the file dialogs as QFileDialog, the clipboard as the
// desktop's QClipboard, the report as a Qt rich-text document that is
// printed, previewed or saved as PDF, and the start of tools and documents
// through the desktop. The small dialogs of the commands (import choice,
// jump to object, link to a group address, switching-time editors,
// global-parameter wizard) are the dialogs' own and are installed by the
// program from them; without them these answer Cancel.
#include "MainSpeichern.h"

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

class TQtSpeichernDienste : public TSpeichernDienste {
 public:
  explicit TQtSpeichernDienste(QWidget* owner) : Owner_(owner) {}
  bool DateiWaehlen(TDateiDialog& dialog) override;
  void Drucken(const TDruckBericht& bericht) override;
  bool Starten(const std::string& datei, const std::vector<std::string>& argumente) override;
  TZwischenablage* Zwischenablage() override { return &Ablage_; }

  // When set, a print goes into this PDF file instead of the printer (a
  // preview as well), for scripted runs.
  std::string PdfDatei;

 private:
  QWidget* Owner_;
  TQtZwischenablage Ablage_;
};

}  // namespace K47
