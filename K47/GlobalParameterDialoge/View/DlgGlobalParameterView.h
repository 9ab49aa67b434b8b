#pragma once
// The Qt dialog "Globale Parameter", step 1 of the global-parameter
// transfer: shows the model TDlgGlobalParameter (the object's grid with its
// mark cells, or the list of a container's children) and forwards All,
// Next and Cancel. Shown by the Qt dialog service (GlobalParameterDialogeView.h).
#include <QDialog>

#include "DlgGlobalParameter.h"

class QListWidget;
class QPushButton;
class TDrawGridSEView;

namespace K47 {

class TDlgGlobalParameterView : public QDialog {
  Q_OBJECT
 public:
  TDlgGlobalParameterView(TDlgGlobalParameter& modell, QWidget* parent = nullptr);
  ~TDlgGlobalParameterView() override;
  // Shows the model's state again (after it rebuilt its grid).
  void Aktualisiere();

  QListWidget* ListView = nullptr;
  TDrawGridSEView* Grid = nullptr;
  QPushButton* BtnAll = nullptr;
  QPushButton* BtnNext = nullptr;
  QPushButton* BtnCancel = nullptr;

 private:
  void Weiter();
  TDlgGlobalParameter& Modell_;
};

}  // namespace K47
