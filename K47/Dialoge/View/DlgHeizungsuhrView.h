#pragma once
// TDlgHeizungUhr: the Qt dialog of the heating clock's switching times. It
// shows a TDlgHeizungUhrModell (DlgHeizungsuhr.h): the shared time field
// and list, the weekday group, the seven day boxes, the operating mode and
// the free-slot label.
#include <array>

#include "DlgSchaltzeitenView.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace K47 {

class TDlgHeizungUhrModell;

class TDlgHeizungUhr : public TDlgSchaltzeitenView {
  Q_OBJECT
 public:
  TDlgHeizungUhr(TDlgHeizungUhrModell& modell, QWidget* owner);
  QButtonGroup* RdGrpTage = nullptr;
  std::array<QCheckBox*, 7> ChkBoxTage{};
  QComboBox* CbxBetriebsmodus = nullptr;
  QLabel* LblFreieSpeicherplaetze = nullptr;

 protected:
  void Aktualisiere() override;

 private:
  TDlgHeizungUhrModell& fModell;
};

}  // namespace K47
