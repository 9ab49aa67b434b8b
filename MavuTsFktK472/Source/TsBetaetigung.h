#pragma once
// TTsBetaetigung: the actuation settings of the push-button sensor. For each
// rocker position 2 to 7 it says whether the position carries two buttons,
// one rocker or nothing (position 1 always carries buttons or a rocker and
// has no setting). A change in the grid asks the device instance to rebuild
// the buttons and rockers (WM_USER_DEVICE, kind 6); only when it agrees is
// the new value kept and stored.
//
// Record, besides the head of TDataBasis::Write: the actuation of positions
// 2 .. 7 (K472Felder::Betaetigung).
#include <K47Export.h>

#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>

#include <cstdint>
#include <map>
#include <string>

#include "TsEinstellObjekt.h"

namespace MavuTsFktK472 {

// Value set of an actuation byte.
struct T_DB_EnumTsBetaetigung {
  enum TEnumTsBetaetigung : std::int8_t { ebOhneFunktion = 0, ebTasten = 1, ebWippe = 2 };
};

class K47_EXPORT TTsBetaetigung : public TTsEinstellObjekt, public T_DB_EnumTsBetaetigung {
 public:
  static constexpr int ncDatentyp = ncK472TsBetaetigung;
  static constexpr int ncPositionen = 6;  // positions 2 .. 7

  TTsBetaetigung(void* hMainWnd, int System, int Parent, std::string Name, int tastenanzahl, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TTsBetaetigung() override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int GetIcon() override;
  void Write(TDatenStruktur& record) override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;

  // A count of 0 or more becomes the button count; a negative one is ignored.
  void SetTastenanzahl(int n);
  int GetTastenanzahl() const { return FTastenanzahl; }
  // Asks the device instance to rebuild the buttons and rockers; true when
  // it did.
  bool CallModifyBetaetigung();
  // Actuation of rocker position 2 .. 7; 0 for any other position.
  std::int8_t GetBetaetigung(int position) const;
  // Sets the actuation of position 2 .. 7 without asking anyone (loading,
  // tests); other positions are ignored.
  void SetBetaetigung(int position, std::int8_t wert);

  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

 private:
  void LeseWerte(const TDatenStruktur& record);
  // Writes the own record; false when the main window has none to give.
  bool SchreibeDatensatz();

  int FQuickHelpIndexOffset;
  int FTastenanzahl;
  std::int8_t FBetaetigung[ncPositionen];
};

}  // namespace MavuTsFktK472
