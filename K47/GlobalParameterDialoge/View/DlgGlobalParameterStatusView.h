#pragma once
// The Qt dialog "Status", the report of the global-parameter transfer:
// shows the model TDlgGlobalParameterStatus's report with its fonts and
// colours, saves it as RTF or text under a name the user picks, and prints
// it through Qt's print support with the model's page margins. The file and
// printer choices are replaceable, so a test saves and prints (to a PDF
// file) without a native dialog.
#include <QDialog>

#include <functional>
#include <string>

#include "DlgGlobalParameterStatus.h"

class QPrinter;
class QPushButton;
class QTextEdit;

namespace K47 {

class TDlgGlobalParameterStatusView : public QDialog {
  Q_OBJECT
 public:
  TDlgGlobalParameterStatusView(TDlgGlobalParameterStatus& modell, QWidget* parent = nullptr);

  // Asks for the file to save under (proposed path, filter); empty: cancelled.
  std::function<std::string(const std::string&, const std::string&)> DateiWaehlen;
  // Lets the user set up the printer; false: cancelled.
  std::function<bool(QPrinter&)> DruckerWaehlen;
  // The file written by the last save, empty when none.
  std::string Gespeichert;

  QTextEdit* RichEdit = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnPrint = nullptr;
  QPushButton* BtnSaveAs = nullptr;

 private:
  void Speichern();
  void Drucken();
  TDlgGlobalParameterStatus& Modell_;
};

}  // namespace K47
