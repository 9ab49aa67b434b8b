#pragma once
// TReglerRaumtemperaturMessung: where the room temperature controller takes
// its room temperature from (internal sensor, external sensor over the bus,
// or both weighted), the sensors' calibration, the query interval of the
// external sensor and when the room temperature is sent. A child of
// TReglerFunktion, shown only in full-access mode; owns the object of the
// external sensor while that sensor is in use.
//
// Stored as its main record only (Datentyp 6925); fields:
// K472Felder::ReglerRaumtemperaturMessung (K472Felder.h).
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DrawGridSE.h>

#include <cstdint>
#include <string>

#include "ReglerEinstellObjekt.h"

namespace MavuRtrFktK472 {

struct T_DB_EnumRaumtemperaturMessung {
  enum TEnumTemperaturErfassung : std::uint8_t { eteIntern = 0, eteExtern = 1, eteInternUndExtern = 2 };
  // Weighting internal to external sensor, 10% to 90% up to 90% to 10%.
  enum TEnumMesswertbildungInternExtern : std::uint8_t {
    emie10zu90 = 0,
    emie20zu80 = 1,
    emie30zu70 = 2,
    emie40zu60 = 3,
    emie50zu50 = 4,
    emie60zu40 = 5,
    emie70zu30 = 6,
    emie80zu20 = 7,
    emie90zu10 = 8,
  };
};

class K47_EXPORT TReglerRaumtemperaturMessung : public TReglerEinstellObjekt, public T_DB_EnumRaumtemperaturMessung {
 public:
  static constexpr int Datentyp = ncK472ReglerRaumtemperaturMessung;

  TReglerRaumtemperaturMessung(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TReglerRaumtemperaturMessung() override;

  int GetQuickHelpIndexOffset() const override;
  std::string GetName(bool mitZusatz) const override;
  int GetIcon() override;
  bool IsVisible() override;
  void Write(TDatenStruktur& record) override;
  // The rows the controller's loops and the acquisition use; none without
  // the controller.
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  // Takes the seven settings of the first measurement record of the source
  // and brings the external sensor's object in line with them (false when
  // that fails). Throws E_DataBasis without such a record.
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  // Copies the marked settings into another device's measurement when its
  // controller has the same loops and operating mode: 4, 0 or -9.
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;
  // Registers the six copyable rows; called by the constructor.
  void SetGlobalParameter();

  // Grid handlers; combo rows are taken at once, spin rows when their cell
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
  // The external sensor's object: present while the external sensor is in
  // use or the controller has two loops. False without the controller.
  bool ModifyExternerTempFuehlerObjekt(bool loeschen, bool interaktiv);
  bool ModifyValueExternerTempFuehler(bool interaktiv);
  // Back to the internal sensor; writes nothing.
  bool ModifyValueTemperaturErfassung(bool interaktiv);
  // True in full-access mode.
  bool GetAccessMode();

 private:
  // Takes the settings of the main record; loading and pasting share it.
  void LeseHauptsatz(const TDatenStruktur& record);

  int FQuickHelpIndexOffset;
  std::uint8_t eTemperaturErfassung;
  std::uint8_t eMesswertbildungInternExtern;
  int nAbgleichInternerFuehler;
  int nAbgleichExternerFuehler;
  int nAbfragezeitExternerFuehler;
  int nSendenBeiRaumtemperaturAenderungUm;
  int nZyklischesSendenRaumtemperatur;
};

}  // namespace MavuRtrFktK472
