#pragma once
// TTsSperrverhalten: the disable behaviour of the push-button sensor:
// whether the sensor has a disable object at all and, if so, whether
// disabling acts on the whole sensor, on single rockers chosen one by one,
// or on all rockers in the way of one chosen rocker; and the polarity of
// the disable object. While the behaviour is not "not disabled" the object
// keeps the disable communication object 1810 in existence. Of the setting
// objects of the family it alone takes part in the transfer of global
// parameters.
//
// Record, besides the head of TDataBasis::Write: the fields of
// K472Felder::Sperrverhalten.
#include <K47Export.h>
#include <K472Datentypen.h>

#include <cstdint>
#include <map>
#include <string>

#include "TsEinstellObjekt.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTsSperrverhalten {
  enum TEnumTs7Sperrverhalten : std::uint8_t {
    esvEinzelneWippe = 0,
    esvTastsensorGesperrt = 1,
    esvNichtGesperrt = 2,
    esvWieWippe = 3,
  };
  enum TEnumTs7PolaritaetSperrobjekt : std::uint8_t { epsInvertiert = 0, epsNichtInvertiert = 1 };
  // Rocker n + 2.
  enum TEnumTs7VerhaltenWieWippe : std::uint8_t { evwWippe2 = 0, evwWippe7 = 5 };
};

class K47_EXPORT TTsSperrverhalten : public TTsEinstellObjekt, public T_DB_EnumTsSperrverhalten {
 public:
  static constexpr int ncDatentyp = ncK472TsSperrverhalten;
  static constexpr int ncSperrObjekt = 1810;
  static constexpr int ncSperrObjektOffset = -100;
  // Row tags: polarity 0, behaviour 1, rocker k disabled k (2 .. 7),
  // behave like rocker 8.
  static constexpr int ctPolaritaet = 0;
  static constexpr int ctSperrverhalten = 1;
  static constexpr int ctWieWippe = 8;

  TTsSperrverhalten(void* hMainWnd, int System, int Parent, std::string Name, int tastenanzahl, int Handle);

  int GetQuickHelpIndexOffset() const override;
  ~TTsSperrverhalten() override;
  std::string GetName(bool mitZusatz) const override;
  int GetTyp() override;
  int GetIcon() override;
  void Write(TDatenStruktur& record) override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void InitFromDB(TDatenStruktur& record) override;
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  bool GlobalParameterEnabled() override;
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;

  bool CreateObjects();
  bool DeleteObjects();
  // Object 1810 exists while the behaviour is not "not disabled" and the
  // object is not being deleted; interaktiv asks before linked objects go.
  bool ModifySperrObjekt(bool loeschen, bool interaktiv);
  void SetTastenanzahl(int n);
  void SetGlobalParameter();

  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);
  void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row, double value);

  // Settings, in the order of the object.
  std::uint8_t eWippeGesperrt[6];  // rocker 2 .. 7, TEnumBool
  std::uint8_t ePolaritaet;
  std::uint8_t eSperrverhalten;
  std::uint8_t eVerhaltenWieWippe;

 private:
  void LeseWerte(const TDatenStruktur& record);
  bool SchreibeDatensatz();

  int FQuickHelpIndexOffset;
  int FTastenanzahl;
};

}  // namespace MavuTsFktK472
