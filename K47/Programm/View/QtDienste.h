#pragma once
// The standard dialogs (StdDialoge) and the detail message box
// (FehlerAnzeige) as Qt dialogs, for a program a user runs at a screen.
// Scripted runs and tests keep the services' silent defaults or their
// scripted twins. The progress window's cancel button posts the stop
// message (WM_USER_STOPPROGRESS) to the main window, as the progress
// window of the original platform does.
#include <FehlerAnzeige.h>
#include <StdDialoge.h>

#include <memory>

class QProgressDialog;

namespace K47 {

class TQtStdDialoge : public TStdDialogeDienst {
 public:
  TQtStdDialoge();
  ~TQtStdDialoge() override;
  void StartProgress(const std::string& caption, const std::string& text, int maximum) override;
  void SetProgress(int position, const std::string& text) override;
  void StopProgress() override;
  int InfoEx(const RecDlgInfoEx& info) override;
  bool Spracheinstellung(const RecDlgDprache& sprache) override;
  int CheckMessageBox(const std::string& text, int dlgTyp, UINT buttons, const std::string& checkText,
                      bool& checked) override;
  QProgressDialog* Fortschritt() const { return Fortschritt_.get(); }

 private:
  std::unique_ptr<QProgressDialog> Fortschritt_;
};

class TQtDetailMessageBox : public TDetailMessageBoxDienst {
 public:
  int Zeige(const TDetailMeldung& meldung) override;
};

}  // namespace K47
