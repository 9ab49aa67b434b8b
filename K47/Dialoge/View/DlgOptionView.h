#pragma once
// TDlgOptionen: the Qt options dialog with the pages "Tabelle", "Optionen"
// and "Hardware". It shows a TDlgOptionenModell (DlgOption.h) and forwards
// every action to it; the colour dialog and the file dialog are Qt's.
#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace K47 {

class TDlgOptionenModell;

class TDlgOptionen : public QDialog {
  Q_OBJECT
 public:
  TDlgOptionen(TDlgOptionenModell& modell, QWidget* owner);

  QTabWidget* Seiten = nullptr;
  QCheckBox* CBGridAutoSize = nullptr;
  QLineEdit* EditGridColDefSize = nullptr;
  QCheckBox* CheckBoxAutoCell = nullptr;
  QLineEdit* EditAutoCellRow = nullptr;
  std::array<QPushButton*, 4> PnlColor{};
  QCheckBox* CBGridLine = nullptr;
  QPushButton* ButtonColorPreview = nullptr;
  QGroupBox* GBGlobalParameter = nullptr;
  QCheckBox* CBShowGlobalParameterTag = nullptr;
  QCheckBox* CBAutoSave = nullptr;
  QSpinBox* UpDownAutoSave = nullptr;
  std::array<QRadioButton*, 3> RBInit{};
  QLineEdit* EditInitFile = nullptr;
  QPushButton* BtnInitFile = nullptr;
  QPushButton* ButtonDBCheck = nullptr;
  QComboBox* CbxIdUserFirm = nullptr;
  QLabel* PanelFileUserFirm = nullptr;
  QLineEdit* EditRepeat = nullptr;
  QCheckBox* CheckBoxShowFwUpgradeMessage = nullptr;
  QCheckBox* CheckBoxAllTransfer = nullptr;
  QCheckBox* CheckBoxKeepUserParameter = nullptr;
  QCheckBox* CheckBoxKeepScenesParameter = nullptr;
  QPushButton* ButtonDefault = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;
  QPushButton* BtnHelp = nullptr;

  // The colour of a panel as Qt shows it (the model holds Windows colour
  // values, 0x00BBGGRR).
  static QColor Farbe(int colorref);
  static int ColorRef(const QColor& farbe);

 protected:
  bool eventFilter(QObject* obj, QEvent* event) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Aktualisiere();
  void WaehleFarbe(int panel);
  template <class F>
  void Aktion(F&& f);
  TDlgOptionenModell& fModell;
};

}  // namespace K47
