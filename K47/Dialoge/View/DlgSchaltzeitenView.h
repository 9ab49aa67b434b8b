#pragma once
// The Qt parts the two switching-time editors share: the time field with
// its arrows, the list of switching times, the three list buttons, the
// download check box and OK, Cancel and Help. The view shows a
// TDlgSchaltzeitenModell (DlgSchaltzeiten.h) and forwards every action to
// it; TDlgHeizungUhr and TDlgStrFunktion add their own controls.
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace K47 {

class TDlgSchaltzeitenModell;

class TDlgSchaltzeitenView : public QDialog {
  Q_OBJECT
 public:
  QLineEdit* EdtUhrzeit = nullptr;
  QToolButton* UpDownZeitHoch = nullptr;
  QToolButton* UpDownZeitRunter = nullptr;
  QTreeWidget* LvSchaltzeiten = nullptr;
  QPushButton* BtnAdd = nullptr;
  QPushButton* BtnDelete = nullptr;
  QPushButton* BtnEdit = nullptr;
  QCheckBox* ChkBoxSchaltzeitenUeberschreiben = nullptr;
  QPushButton* BtnOk = nullptr;
  QPushButton* BtnCancel = nullptr;
  QPushButton* BtnHelp = nullptr;

 protected:
  TDlgSchaltzeitenView(TDlgSchaltzeitenModell& modell, int hilfeKontext, QWidget* owner);
  // Builds the shared controls; the caller places them in its layout.
  void BaueGemeinsam();
  // Shows the whole model again.
  virtual void Aktualisiere();
  bool eventFilter(QObject* obj, QEvent* event) override;
  void reject() override;
  // Runs a user action on the model, then shows the model and ends the
  // dialog when the model has a modal result.
  template <class F>
  void Aktion(F&& f) {
    f();
    Aktualisiere();
    if (Ergebnis() != 0) done(Ergebnis());
  }
  int Ergebnis() const;

 private:
  void ZeitAnzeigen();
  void Pfeil(int richtung);
  void LiesCaret();
  TDlgSchaltzeitenModell& fModell;
  int fHilfeKontext;
  std::string fListenBild;
};

// Opens the program's help at a context; installed by the program (empty:
// Help does nothing).
void SetDlgHilfe(std::function<void(int kontext)> hilfe);
void DlgHilfe(int kontext);

}  // namespace K47
