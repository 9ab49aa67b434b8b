#pragma once
// The Qt dialog "Gruppenadressen" of the group-address selection: shows the
// model TDlgSelGrpAddr (two lists, the move buttons, the search field) and
// forwards every user action to it. Installed as the device instance's
// TDlgSelGrpAddrDienst by InstalliereGrpAdrDialoge (GrpAdrDialogeView.h).
#include <QDialog>

#include "DlgSelGrpAddr.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace K47 {

class TDlgSelGrpAddrView : public QDialog {
  Q_OBJECT
 public:
  TDlgSelGrpAddrView(TDlgSelGrpAddr& modell, QWidget* parent = nullptr);

  QTreeWidget* lvGrpAddrSource = nullptr;
  QTreeWidget* lvGrpAddrDest = nullptr;
  QLineEdit* edtGrpAddr = nullptr;
  QPushButton* btnSearchAdd = nullptr;
  QPushButton* btnInclude = nullptr;
  QPushButton* btnIncludeAll = nullptr;
  QPushButton* btnExclude = nullptr;
  QPushButton* btnExcludeAll = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

 protected:
  // The close box and Escape end the dialog as Cancel (2).
  void reject() override { done(2); }
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  void showEvent(QShowEvent* ereignis) override;

 private:
  void Aktualisiere();
  void Suchen();
  QTreeWidget* Liste(TDlgSelGrpAddr::TListe l) const { return l == TDlgSelGrpAddr::Quelle ? lvGrpAddrSource : lvGrpAddrDest; }

  TDlgSelGrpAddr& Modell_;
  bool Fuellt_ = false;
};

}  // namespace K47
