#pragma once
// TReglerFunktionalitaet: the operating mode the room temperature controller
// takes after a reset, how presence is detected and how long a comfort
// extension lasts. A child of TReglerFunktion; owns the presence object
// while presence detection is on.
//
// Stored as its main record only (Datentyp 6924); fields:
// K472Felder::ReglerFunktionalitaet (K472Felder.h).
#include <K47Export.h>

#include <DrawGridSE.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>

#include <cstdint>
#include <string>

#include "ReglerEinstellObjekt.h"

namespace MavuRtrFktK472 {

struct T_DB_EnumReglerFunktionalitaet {
  enum TEnumBetriebsmodusNachReset : std::uint8_t {
    ebnrKomfort = 1,
    ebnrStandby = 2,
    ebnrNacht = 3,
    ebnrFrostHitzeschutz = 4,
  };
  enum TEnumAnwesenheitsErfassung : std::uint8_t { eaeKeine = 0, eaePraesenztaster = 1, eaePraesenzmelder = 2 };
};

class K47_EXPORT TReglerFunktionalitaet : public TReglerEinstellObjekt, public T_DB_EnumReglerFunktionalitaet {
 public:
  static constexpr int Datentyp = ncK472ReglerFunktionalitaet;

  TReglerFunktionalitaet(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TReglerFunktionalitaet() override;

  int GetQuickHelpIndexOffset() const override;
  std::string GetName(bool mitZusatz) const override;
  int GetIcon() override;
  void Write(TDatenStruktur& record) override;
  // Mode after reset and presence detection; the comfort extension only
  // with the presence button.
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  // Takes the three settings of the first functionality record of the
  // source. Throws E_DataBasis without one.
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  // Copies the marked settings into another device's functionality when
  // its controller has the same loops and operating mode: 4 written, 0 not
  // applicable, -9 refused.
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;

  // Registers the copyable rows (mode after reset, comfort extension);
  // called by the constructor.
  void SetGlobalParameter();
  static constexpr int TagBetriebsmodusNachReset = 0;
  static constexpr int TagAnwesenheitsErfassung = 1;
  static constexpr int TagDauerKomfortVerlaengerung = 2;

  // Asks the device instance to check the button and rocker functions
  // against the presence setting (DEV_TASTEN_WIPPEN_FUNKTION_WERTE); false
  // when the user refused their adaptation.
  bool CallModifyTastenWippenFunktionValues();

  // Grid handlers; combo rows are taken at once, the spin row when its cell
  // is left, the others change nothing.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

  bool CreateObjects();
  bool DeleteObjects();
  // One presence object for both kinds of presence detection.
  bool ModifyPraesenzObjekt(bool loeschen, bool interaktiv);
  // Read by the button function for controller operation.
  std::uint8_t GetValueOfAnwesenheitsErfassung();

 private:
  // Takes the settings of the main record; loading and pasting share it.
  void LeseHauptsatz(const TDatenStruktur& record);

  int FQuickHelpIndexOffset;
  std::uint8_t eBetriebsmodusNachReset;
  std::uint8_t eAnwesenheitsErfassung;
  int nDauerKomfortVerlaengerung;
};

}  // namespace MavuRtrFktK472
