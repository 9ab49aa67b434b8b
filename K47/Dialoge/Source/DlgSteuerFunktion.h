#pragma once
// TDlgStrFunktionModell: the control functions' switching-time editor as a
// model. It shows the up to two switching times of one time-switch control
// function (chosen in a list when both are time switches), each a time and a
// value of the function's data type (switching 0..1 or value 0..255). It
// edits copies of the functions' maps: switching between the functions
// keeps the shown list in its copy, and only OK writes the copies into the
// functions' maps (Cancel leaves both functions as they were). OK also
// writes the download check box into the fifth and sixth system flags.
// The Qt dialog TDlgStrFunktion (DlgSteuerFunktionView.h) shows it.
#include <SteuerFunktion.h>

#include <map>
#include <string>
#include <vector>

#include "DlgSchaltzeiten.h"

namespace K47 {

class TDlgStrFunktionModell : public TDlgSchaltzeitenModell {
 public:
  static constexpr int kSlots = 2;

  // One time-switch control function: its own map of switching times
  // (TSteuerFunktion::GetPointerMapSchaltDaten, not owned) and its data type
  // (TSteuerFunktion's eDatenTyp: 1 switching, 5 value).
  struct TFunktion {
    MavuStrFktK472::MSchaltDaten* Map = nullptr;
    int DatenTyp = 1;
  };

  // funktionen: control-function number (1 or 2) -> function; only those
  // of kind "Schaltuhr". flags: null when the device is not a K472. Runs
  // the opening sequence.
  TDlgStrFunktionModell(std::map<int, TFunktion> funktionen, TDlgSystemFlags* flags, bool zwoelfStunden = false);

  // --- user actions ------------------------------------------------------
  void CbxSteuerfunktionChange(int position);
  // Character filter of the value field: digits and Backspace pass.
  static bool EdtWertKeyPress(char zeichen);
  // The value field loses the focus: a number outside the range is replaced
  // by the range's nearest end; other text stays as typed (an empty field
  // too: it adds no row).
  void EdtWertExit();
  // The arrows beside the value field: one step within the range.
  void UpDownWert(int richtung);
  void BtnAddClick() override;
  void BtnOkClick() override;

  static std::string GetDatentypStringFromEnum(int code);
  void SetMinMaxWerte(int datenTyp);

  // --- what the view shows -------------------------------------------------
  std::vector<std::string> CbxSteuerfunktionItems;
  int CbxSteuerfunktion = 0;
  bool CbxSteuerfunktionEnabled = true;
  std::string EdtWert = "0";
  int WertMin = 0, WertMax = 1;
  int DatenTyp = 1;

 protected:
  void SetButton() override;
  void LadeZeile(const TSchaltzeit& daten) override;
  bool ZeitAusSteuerung(TSchaltzeit& daten) override;
  void Texte(TSchaltzeitZeile& zeile) const override;
  void EditModeGeaendert() override { CbxSteuerfunktionEnabled = !EditMode; }

 private:
  // The value field as a decimal number; false for a field holding none
  // (empty, or more than digits). Too large numbers come out as INT_MAX.
  bool LiesWert(int& wert) const;
  void FillLvSchaltzeiten();
  void UpdateMapSchaltDaten();
  int SetDatenTyp(int nummer) const;

  std::map<int, TFunktion> fFunktionen;
  std::map<int, MavuStrFktK472::MSchaltDaten> fKopien;  // edited copies, by number
  int fGezeigt = 0;                                      // number shown, 0 = none
};

// TFormMain::ShowDlgSteuerfunktion's dialog: opens the editor over the
// time-switch control functions through the dialog service; true after OK
// (the functions' maps and the fifth and sixth system flags are written; the
// caller then has control functions 1 and 2 write their records).
bool ShowDlgSteuerfunktion(std::map<int, TDlgStrFunktionModell::TFunktion> funktionen, TDlgSystemFlags* flags);

}  // namespace K47
