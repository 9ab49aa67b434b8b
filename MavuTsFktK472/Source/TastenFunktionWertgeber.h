#pragma once
// TTastenFunktionWertgeber: button function 5. A press sends a fixed
// one-byte value; with the long-press value adjustment released, holding
// the button changes the value by a step at a chosen interval.
//
// Record (type 6912): Param3 long-press value adjustment (0 locked,
// 1 released), Param5 status-LED mode (0, 1, 4), Param6 time between two
// telegrams (0 0,5 s .. 3 3 s), Param7 step width 1..10, Param8 value
// 0..255. Param4 is not used.
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionWertgeber {
  enum TEnumWerteVerstellungLang : std::int8_t { ewvlGesperrt = 0, ewvlFreigegeben = 1 };
};

// The four times between two telegrams of the value transmitters.
extern const std::vector<std::pair<int, int>> kTelegrammAbstaende;

class K47_EXPORT TTastenFunktionWertgeber : public TFunktionVorlage, public T_DB_EnumTastenFunktionWertgeber {
 public:
  static constexpr int Datentyp = 6912;
  TTastenFunktionWertgeber(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionWertgeber() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eWerteVerstellungLang = ewvlGesperrt;
  std::int8_t eFktStatusLed = 4;
  std::int8_t eZeitZwTelegrammen = 1;
  int nSchrittweite = 10;
  int nWert = 255;
};

}  // namespace MavuTsFktK472
