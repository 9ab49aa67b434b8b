#pragma once
// TDlgSchaltzeitenModell: what the two switching-time editors share — the
// list of switching times with its selection, sorting by a column, deleting,
// the edit mode and the download check box with its system flag — and the
// face through which they reach the device's six system flags.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DlgZeitFeld.h"

namespace K47 {

// The device's six system flags (1 transfer everything, 2 user device
// parameters, 3 scenes, 4 heating clock, 5 and 6 control functions 1 and 2),
// read and written as a whole. The program implements it over
// TDeviceInstanzK472::GetSystemFlags/SetSystemFlags; a device instance of
// another kind is passed as a null face.
class TDlgSystemFlags {
 public:
  virtual ~TDlgSystemFlags() = default;
  virtual void GetSystemFlags(std::array<bool, 6>& flags) = 0;
  virtual void SetSystemFlags(const std::array<bool, 6>& flags) = 0;
};

// One switching time, as the editors hold it (the fields of tagSchaltDaten).
struct TSchaltzeit {
  std::int16_t snStunde = 0;
  std::int16_t snMinute = 0;
  std::int16_t eWochentag = 0;
  std::int16_t snDatenTyp = 0;
  std::int16_t snWert = 0;
};

// One row of the list: its own copy of the switching time and the texts of
// the four columns (Nr., Zeit and the two of the editor).
struct TSchaltzeitZeile {
  TSchaltzeit Daten;
  std::array<std::string, 4> Texte;
  bool Selected = false;
};

class TDlgSchaltzeitenModell {
 public:
  virtual ~TDlgSchaltzeitenModell() = default;

  // --- user actions, forwarded by the view -----------------------------
  // The view's selection changed (a click in the list).
  void LvSchaltzeitenClick(const std::vector<int>& ausgewaehlt);
  void LvSchaltzeitenDblClick();
  void LvSchaltzeitenColumnClick(int spalte);
  virtual void BtnAddClick() = 0;
  void BtnDeleteClick();
  void BtnEditClick();
  virtual void BtnOkClick() = 0;
  void BtnCancelClick() { ModalResult = 2; }
  void Schliessen() { if (ModalResult == 0) ModalResult = 2; }

  // --- what the view shows ---------------------------------------------
  std::string Caption;
  std::array<std::string, 4> Spaltentitel;
  std::vector<TSchaltzeitZeile> Zeilen;
  TZeitFeld Zeit;
  bool ListEnabled = true;
  bool BtnAddVisible = true, BtnAddEnabled = false;
  bool BtnDeleteEnabled = false, BtnEditEnabled = false;
  std::string BtnAddText, BtnDeleteText, BtnEditText;
  bool ChkBoxSchaltzeitenUeberschreiben = false;
  int SortSpalte = 1;
  bool SortAufsteigend = true;
  bool EditMode = false;
  int ModalResult = 0;

  int GetFirstSelection() const;
  int GetNumberOfSelected() const;
  int GetNumberOfUsedTimeSlotsFromList() const { return static_cast<int>(Zeilen.size()); }

 protected:
  TDlgSchaltzeitenModell(TDlgSystemFlags* flags, int captionId, int captionEditId, std::array<int, 4> spaltenIds);

  // The editor's parts.
  virtual void SetButton() = 0;
  // Loads a row's switching time into the controls (entering edit mode).
  virtual void LadeZeile(const TSchaltzeit& daten) = 0;
  // The controls' switching time for a row being applied; false leaves the
  // row as it is.
  virtual bool ZeitAusSteuerung(TSchaltzeit& daten) = 0;
  // Column texts 2 and 3 of a switching time.
  virtual void Texte(TSchaltzeitZeile& zeile) const = 0;
  virtual void EditModeGeaendert() {}
  // The free-slot label (where there is one), then SetButton.
  virtual void Refresh() { SetButton(); }

  // Sorts by the sort column and direction, stably on the column's key.
  void Sortiere();
  void SetButtonText(bool editMode);
  void SetEditMode(bool an);
  void SetSchaltDatenToList(int index);
  void DeleteSelected();
  void SetItem(int index);
  void Neuzeile(const TSchaltzeit& daten, const std::string& nr, const std::string* wertText = nullptr);
  void ResetTitel();

  // The system flag `nummer` (1..6) of the check box, from the device.
  void LiesFlags(const std::vector<int>& nummern);
  void SchreibeFlags(const std::vector<int>& nummern);

  TDlgSystemFlags* fFlags;

 private:
  int fCaptionId, fCaptionEditId;
  std::array<int, 4> fSpaltenIds;
};

}  // namespace K47
