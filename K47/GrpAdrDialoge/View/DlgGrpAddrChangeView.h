#pragma once
// The Qt dialog "Gruppenadresse wechseln": shows the model TFDlgGrpAddrChange
// (the Ist address, the address field with its search, the group tree) and
// forwards every user action to it. Installed as TDlgGrpAddrChangeDienst by
// InstalliereGrpAdrDialoge (GrpAdrDialogeView.h).
#include <QDialog>

#include "DlgGrpAddrChange.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace K47 {

class TDlgGrpAddrChangeView : public QDialog {
  Q_OBJECT
 public:
  TDlgGrpAddrChangeView(TFDlgGrpAddrChange& modell, QWidget* parent = nullptr);

  QLineEdit* EditSollGa = nullptr;
  QPushButton* btnSearchAdd = nullptr;
  QPushButton* btnNoGroupAddr = nullptr;
  QTreeWidget* TreeView = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
  // The tree item of a model node.
  QTreeWidgetItem* Item(int knoten) const;

 protected:
  // The close box and Escape end the dialog as Cancel (2).
  void reject() override { done(2); }
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  void showEvent(QShowEvent* ereignis) override;

 private:
  void Baue();
  void Aktualisiere();

  TFDlgGrpAddrChange& Modell_;
  std::vector<QTreeWidgetItem*> Items_;
  bool Fuellt_ = false;
};

}  // namespace K47
