#pragma once
// TDlgStrFunktion: the Qt dialog of the control functions' switching
// times. It shows a TDlgStrFunktionModell (DlgSteuerFunktion.h): the
// function choice, the shared time field and list, and the value field
// with its arrows.
#include "DlgSchaltzeitenView.h"

class QComboBox;

namespace K47 {

class TDlgStrFunktionModell;

class TDlgStrFunktion : public TDlgSchaltzeitenView {
  Q_OBJECT
 public:
  TDlgStrFunktion(TDlgStrFunktionModell& modell, QWidget* owner);
  QComboBox* CbxSteuerfunktion = nullptr;
  QLineEdit* EdtWert = nullptr;
  QToolButton* UpDownWertHoch = nullptr;
  QToolButton* UpDownWertRunter = nullptr;

 protected:
  void Aktualisiere() override;
  bool eventFilter(QObject* obj, QEvent* event) override;

 private:
  TDlgStrFunktionModell& fModell;
};

}  // namespace K47
