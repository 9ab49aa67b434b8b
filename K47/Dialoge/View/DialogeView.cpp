// The program's dialog service over the Qt dialogs.
#include "DialogeView.h"

#include <memory>

#include "DlgHeizungsuhr.h"
#include "DlgHeizungsuhrView.h"
#include "DlgKleine.h"
#include "DlgKleineView.h"
#include "DlgLinkToGrpAddr.h"
#include "DlgOption.h"
#include "DlgOptionView.h"
#include "DlgSteuerFunktion.h"
#include "DlgSteuerFunktionView.h"

namespace K47 {

// Runs the dialog modally. The test hook sees the dialog first, then exec() blocks until done() or
// a close.
int TQtDialoge::Zeige(QDialog& dialog, int& modalResult) {
  dialog.setModal(true);
  if (BeimZeigen) BeimZeigen(dialog);
  const int ergebnis = dialog.exec();
  // A result the model already set wins. Only a still-zero result takes exec()'s value, and
  // exec()'s 0 becomes 2. Example: the model left 0 and the close box ends exec() with 0, so 2 is
  // stored and returned.
  if (modalResult == 0) modalResult = ergebnis == 0 ? 2 : ergebnis;
  return modalResult;
}

// Each Zeige method builds its dialog on the stack over the main window and lets Zeige fill the
// model's ModalResult. fHaupt is a QPointer, so the parent is null once that window is gone.
int TQtDialoge::ZeigeLinkToGrpAddr(TDlgLinkToGrpAddrModell& m) {
  TDlgLinkToGrpAddr d(m, fHaupt);
  return Zeige(d, m.ModalResult);
}
int TQtDialoge::ZeigeImport(TFDlgImportModell& m) {
  TFDlgImport d(m, fHaupt);
  return Zeige(d, m.ModalResult);
}
int TQtDialoge::ZeigeInputQuery(TDlgMyInputQueryModell& m) {
  TDlgMyInputQuery d(m, fHaupt);
  return Zeige(d, m.ModalResult);
}
int TQtDialoge::ZeigeJumpToObj(TDlgJumpToObjModell& m) {
  TDlgJumpToObj d(m, fHaupt);
  return Zeige(d, m.ModalResult);
}
int TQtDialoge::ZeigeHeizungsuhr(TDlgHeizungUhrModell& m) {
  TDlgHeizungUhr d(m, fHaupt);
  return Zeige(d, m.ModalResult);
}
int TQtDialoge::ZeigeStrFunktion(TDlgStrFunktionModell& m) {
  TDlgStrFunktion d(m, fHaupt);
  return Zeige(d, m.ModalResult);
}
int TQtDialoge::ZeigeOptionen(TDlgOptionenModell& m) {
  TDlgOptionen d(m, fHaupt);
  return Zeige(d, m.ModalResult);
}

void InstalliereQtDialoge(QWidget* hauptfenster, std::function<void(int kontext)> hilfe) {
  static std::unique_ptr<TQtDialoge> dienst;
  // The registered pointer is cleared before the old service is destroyed. The help handler is
  // replaced on every call, before the null check.
  SetDialogeDienst(nullptr);
  dienst.reset();
  SetDlgHilfe(std::move(hilfe));
  if (!hauptfenster) return;
  dienst = std::make_unique<TQtDialoge>(hauptfenster);
  SetDialogeDienst(dienst.get());
}

}  // namespace K47
