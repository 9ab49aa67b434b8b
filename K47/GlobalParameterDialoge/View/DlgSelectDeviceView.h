#pragma once
// The Qt dialog "Geräte auswählen", step 2 of the global-parameter
// transfer: shows the model TDlgSelectDevice's devices in three sortable
// columns and forwards the selection, All, Back, Next (and double click)
// and Cancel. Shown by the Qt dialog service (GlobalParameterDialogeView.h).
#include <QDialog>

#include "DlgSelectDevice.h"

class QPushButton;
class QTreeWidget;

namespace K47 {

class TDlgSelectDeviceView : public QDialog {
  Q_OBJECT
 public:
  TDlgSelectDeviceView(TDlgSelectDevice& modell, QWidget* parent = nullptr);

  QTreeWidget* lvProjectDevices = nullptr;
  QPushButton* BtnAll = nullptr;
  QPushButton* BtnBack = nullptr;
  QPushButton* BtnNext = nullptr;
  QPushButton* BtnCancel = nullptr;

 private:
  void Fuellen();
  void AuswahlUebernehmen();
  void Weiter();
  TDlgSelectDevice& Modell_;
  bool Fuellt_ = false;
};

}  // namespace K47
