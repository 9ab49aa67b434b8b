#pragma once
// TTs7Display: the display settings of a device (record type 6901), below
// the device system object: whether the display is on, what it shows and
// how fast a combination of values alternates.
//
// Main record: the fields of K472Felder::Display. No secondary record.
#include <K47Export.h>
#include <K472Datentypen.h>

#include <DataBasis.h>
#include <DrawGridSE.h>

#include <cstdint>
#include <map>
#include <string>

namespace MavuK472 {

struct T_DB_EnumTs7Display {
  // What the display shows; 1 is not offered.
  enum TEnumTs7DisplayAnzeige : std::uint8_t {
    edaAussen = 0,
    edaRaum = 2,
    edaUhr = 3,
    edaAussenUhr = 4,
    edaRaumAussen = 5,
    edaRaumAussenUhr = 6,
    edaRaumUhr = 7,
    edaSoll = 8,
    edaSollAussen = 9,
    edaSollAussenUhr = 10,
    edaSollUhr = 11,
  };
};

class K47_EXPORT TTs7Display : public TDataBasis, public T_DB_EnumTs7Display {
 public:
  static constexpr int ncDatentyp = ncK472Display;

  TTs7Display(void* hMainWnd, int System, int Parent, std::string Name, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TTs7Display() override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int ListStyle() override;
  int GetIcon() override;
  bool AllowChild(int Datentyp) override;
  void Write(TDatenStruktur& record) override;
  bool DatenAbgleich(bool b1, bool b2) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;
  bool GlobalParameterEnabled() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;

  bool GetValueOfDisplayFunktion();

  // The outside-temperature object exists while the display is on and its
  // content shows the outside temperature.
  bool ModifyAussenFuehlerObjekt(bool interaktiv);
  // Registers the change time as the one copyable setting.
  void SetGlobalParameter();

  // Grid handlers.
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

  // Whether a content shows the outside temperature, and whether it is a
  // combination (the change time is used).
  static bool ZeigtAussentemperatur(int anzeige);
  static bool IstKombination(int anzeige);

  double dWechselzeit = 10.0;  // seconds, 0.5 .. 127.5
  bool bDisplayFunktion = true;
  TEnumTs7DisplayAnzeige eAnzeige = edaRaum;

 private:
  void SchreibeDatensatz();

  int FQuickHelpIndexOffset;
};

}  // namespace MavuK472
