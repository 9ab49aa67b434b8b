#pragma once
// TTastenFunktionDimmen: button function 2. One button switches and dims a
// light: a short press switches, a long press dims by a step.
//
// Record (type 6909): Param3 telegram repetition (0/1), Param4 stop
// telegram (0/1), Param5 command on pressing (0 darker, 1 brighter,
// 2 toggle), Param6 status-LED mode 0..4, Param7 brighter step and Param8
// darker step (0 1,5 % .. 6 100 %), Param9 base of the time between
// switching and dimming (0 100 ms, 1 200 ms), Param10 its factor 1..255,
// Param11 time between two dimming telegrams (0 200 ms .. 6 2 s).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionDimmen {
  enum TEnumDimmenTastenFunktion : std::int8_t { edtDunkler = 0, edtHeller = 1, edtUm = 2 };
};

// The seven dimming steps, shared with the rocker function.
extern const std::vector<std::pair<int, int>> kDimmSchritte;
// The seven intervals between two dimming telegrams.
extern const std::vector<std::pair<int, int>> kDimmIntervalle;

class K47_EXPORT TTastenFunktionDimmen : public TFunktionVorlage, public T_DB_EnumTastenFunktionDimmen {
 public:
  static constexpr int Datentyp = 6909;
  TTastenFunktionDimmen(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionDimmen() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eTelegrammWiederholung = 0;
  std::int8_t eStopTelegramm = 1;
  std::int8_t eDimmenTastenFunktion = edtUm;
  std::int8_t eFktStatusLed = 4;
  std::int8_t eHellerDimmen = 6;
  std::int8_t eDunklerDimmen = 6;
  std::int8_t eSchaltenDimmenBasis = 0;
  int nSchaltenDimmenFaktor = 4;
  std::int8_t eZeitZwischenDimmtelegrammen = 0;
};

}  // namespace MavuTsFktK472
