#pragma once
// TTastenFunktionReglerBedienung: button function 7. A press switches the
// device's room temperature controller to one of its operating modes or
// acts as its presence button; the presence button is offered only while
// the controller's presence detection is "Präsenztaste".
//
// Record: the fields of K472Felder::TasteReglerBedienung (K472Felder.h).
//
// A reaction 4 that the presence detection does not allow becomes 0
// wherever it shows up (rows, paste, the presence check), and the record is
// written, so that the grid, the record and the compiled image agree.
#include "FunktionVorlage.h"

namespace MavuRtrFktK472 {
class TReglerFunktionalitaet;
}

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionReglerBedienung {
  enum TEnumReaktionBeiTastendruck : std::int8_t {
    erbtKomfort = 0,
    erbtStandby = 1,
    erbtNacht = 2,
    erbtFrostHitzeschutz = 3,
    erbtPraesenztaste = 4,
  };
};

class K47_EXPORT TTastenFunktionReglerBedienung : public TFunktionVorlage,
                                                  public T_DB_EnumTastenFunktionReglerBedienung {
 public:
  static constexpr int Datentyp = ncK472TsTasteReglerBedienung;
  TTastenFunktionReglerBedienung(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionReglerBedienung() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  bool Paste(TDatenManager<TDatenStruktur>* source, std::string& message) override;
  // Presence check: changed is true when the reaction is the presence
  // button and the presence detection no longer allows it; with apply the
  // reaction then becomes comfort and the record is written. False without
  // a controller functionality.
  bool CheckFunctionValues(bool& changed, bool apply) override;
  void SetDefaultFunctionValues() override;

  // The controller's functionality object (WM_USER_DEVICE kind 11), or null.
  MavuRtrFktK472::TReglerFunktionalitaet* CallGetPointerReglerFunktionalitaet();

  std::int8_t FktStatusLed = 4;
  std::int8_t ReaktionBeiTastendruck = erbtKomfort;

 private:
  // The presence detection of the controller; 0 without one.
  int Anwesenheitserfassung();
};

}  // namespace MavuTsFktK472
