#pragma once
// TDlgHeizungUhrModell: the heating clock's switching-time editor as a
// model. It lists the used slots of the heating clock's map (up to 28), lets
// the user add switching times for a day or a day group, edit and delete
// them, and on OK writes the list back into the map in display order and
// the download check box into the fourth system flag. The Qt dialog
// TDlgHeizungUhr (DlgHeizungsuhrView.h) shows it.
#include <Heizungsuhr.h>

#include <array>
#include <vector>

#include "DlgSchaltzeiten.h"

namespace K47 {

class TDlgHeizungUhrModell : public TDlgSchaltzeitenModell {
 public:
  static constexpr int kSlots = 28;

  // map: the heating clock's own map (THeizungsuhr::GetPointerMapSchaltDaten),
  // not owned, may be null; flags: null when the device is not a K472.
  // Runs the opening sequence.
  TDlgHeizungUhrModell(MavuRtrFktK472::MSchaltDaten* map, TDlgSystemFlags* flags, bool zwoelfStunden = false);

  // --- user actions ------------------------------------------------------
  void RdGrpTageClick(int index);
  // A click on day box 0 (Monday) .. 6 (Sunday); `checked` is the box's
  // state after the click.
  void ChkBoxClick(int tag, bool checked);
  void CbxBetriebsmodusChange(int index) { CbxBetriebsmodus = index; }
  void BtnAddClick() override;
  void BtnOkClick() override;

  // --- operations ----------------------------------------------------------
  std::vector<int> GetListEnumWochentag() const;
  int GetGrpWochentage() const;
  int GetNumberOfCheckedDays() const { return static_cast<int>(GetListEnumWochentag().size()); }
  int GetNumberOfUsedTimeSlots() const;
  static std::string GetDaysStringFromEnum(int code);
  static std::string GetBetriebsmodusStringFromEnum(int code);
  void FillLvSchaltzeiten();
  void UpdateMapSchaltDaten();

  // --- what the view shows -------------------------------------------------
  int RdGrpTage = 0;  // 0 user-defined, 1 daily, 2 Mon-Fri, 3 weekend
  std::array<bool, 7> ChkBox{};
  bool ChkBoxEnabled = true;
  int CbxBetriebsmodus = 0;
  std::string LblFreieSpeicherplaetze;

 protected:
  void SetButton() override;
  void Refresh() override;
  void LadeZeile(const TSchaltzeit& daten) override;
  bool ZeitAusSteuerung(TSchaltzeit& daten) override;
  void Texte(TSchaltzeitZeile& zeile) const override;
  void EditModeGeaendert() override { fBoxGuard = true; }

 private:
  void ApplyGruppe(int index);
  void ClearAllDayChkBox(int box);

  MavuRtrFktK472::MSchaltDaten* fMap;
  bool fBoxGuard = false;
  int fLoadedBox = -1;
};

// TFormMain::ShowDlgHeizungsuhr's dialog: opens the editor over the heating
// clock's map through the dialog service; true after OK (the map and the
// fourth system flag are written; the caller then has the heating clock
// write its record).
bool ShowDlgHeizungsuhr(MavuRtrFktK472::MSchaltDaten* map, TDlgSystemFlags* flags);

}  // namespace K47
