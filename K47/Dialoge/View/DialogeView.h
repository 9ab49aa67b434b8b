#pragma once
// TQtDialoge: the dialog service of the program. Each call builds the Qt
// dialog over the model it receives, shows it modally over the main window
// and answers the model's modal result. The program installs it once at
// start (InstalliereQtDialoge) and removes it at its end.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "DialogeDienst.h"

namespace K47 {

class TQtDialoge : public TDialogeDienst {
 public:
  explicit TQtDialoge(QWidget* hauptfenster) : fHaupt(hauptfenster) {}
  int ZeigeLinkToGrpAddr(TDlgLinkToGrpAddrModell& modell) override;
  int ZeigeImport(TFDlgImportModell& modell) override;
  int ZeigeInputQuery(TDlgMyInputQueryModell& modell) override;
  int ZeigeJumpToObj(TDlgJumpToObjModell& modell) override;
  int ZeigeHeizungsuhr(TDlgHeizungUhrModell& modell) override;
  int ZeigeStrFunktion(TDlgStrFunktionModell& modell) override;
  int ZeigeOptionen(TDlgOptionenModell& modell) override;

  // Called with each dialog right before it is shown modally (tests use it
  // to act on the dialog while it runs); empty by default.
  std::function<void(QDialog&)> BeimZeigen;

 private:
  int Zeige(QDialog& dialog, int& modalResult);
  QPointer<QWidget> fHaupt;
};

// Installs one TQtDialoge over `hauptfenster` as the dialog service and
// `hilfe` as the Help buttons' handler (context 5000 options, 5200 heating
// clock, 5210 control functions); null removes both.
void InstalliereQtDialoge(QWidget* hauptfenster, std::function<void(int kontext)> hilfe = {});

}  // namespace K47
