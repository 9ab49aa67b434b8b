#pragma once
// The Qt dialog "Gruppenadressen prüfen" of the import check: shows the model
// TFDlgGaCheck (the list of addresses with Ist, Soll, type and status) and
// forwards the user's actions: sorting, "Adresse ändern" (the change dialog
// through its service), "Fehlende GA erzeugen", OK and Cancel. Installed as
// TDlgGaCheckDienst by InstalliereGrpAdrDialoge (GrpAdrDialogeView.h).
#include <QDialog>

#include "DlgGaCheck.h"

class QPushButton;
class QTreeWidget;

namespace K47 {

class TDlgGaCheckView : public QDialog {
  Q_OBJECT
 public:
  TDlgGaCheckView(TFDlgGaCheck& modell, QWidget* parent = nullptr);

  QTreeWidget* ListView = nullptr;
  QPushButton* ButtonCreateFailedGa = nullptr;
  QPushButton* ButtonChange = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

 protected:
  // The close box and Escape end the dialog as Cancel (2).
  void reject() override { done(2); }

 private:
  void Aktualisiere();

  TFDlgGaCheck& Modell_;
  bool Fuellt_ = false;
};

}  // namespace K47
