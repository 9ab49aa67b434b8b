#pragma once
// Qt dialogs of the group-address entry and the three small dialogs. Each
// shows its model (DlgLinkToGrpAddr.h, DlgKleine.h): it reads the model's
// state after every action and forwards the user's typing and clicks to
// it; the model decides and holds the result. TQtDialoge (DialogeView.h)
// opens them for the dialog service.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace K47 {

class TDlgLinkToGrpAddrModell;
class TFDlgImportModell;
class TDlgMyInputQueryModell;
class TDlgJumpToObjModell;

// "Mit Gruppenadresse verbinden".
class TDlgLinkToGrpAddr : public QDialog {
  Q_OBJECT
 public:
  TDlgLinkToGrpAddr(TDlgLinkToGrpAddrModell& modell, QWidget* owner);
  QLineEdit* EditGrpAddr = nullptr;
  QLineEdit* EditGrpAddrName = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

 protected:
  bool eventFilter(QObject* obj, QEvent* event) override;
  void reject() override;

 private:
  void Ende();
  TDlgLinkToGrpAddrModell& fModell;
};

// "Vorlage importieren".
class TFDlgImport : public QDialog {
  Q_OBJECT
 public:
  TFDlgImport(TFDlgImportModell& modell, QWidget* owner);
  QRadioButton* RBWithoutGroupAddress = nullptr;
  QRadioButton* RBWithGroupAddress = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

 protected:
  void reject() override;

 private:
  TFDlgImportModell& fModell;
};

// One line of text with a caption and a prompt.
class TDlgMyInputQuery : public QDialog {
  Q_OBJECT
 public:
  TDlgMyInputQuery(TDlgMyInputQueryModell& modell, QWidget* owner);
  QLineEdit* EditText = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void reject() override;

 private:
  TDlgMyInputQueryModell& fModell;
};

// "Gehe zu Objekt".
class TDlgJumpToObj : public QDialog {
  Q_OBJECT
 public:
  TDlgJumpToObj(TDlgJumpToObjModell& modell, QWidget* owner);
  QLineEdit* EditObjNr = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;

 protected:
  void reject() override;

 private:
  TDlgJumpToObjModell& fModell;
};

// Turns a language text's "&" marks into Qt's mnemonic marks (the same
// character) and keeps everything else; used by all dialog views.
QString DlgQText(int id);

}  // namespace K47
