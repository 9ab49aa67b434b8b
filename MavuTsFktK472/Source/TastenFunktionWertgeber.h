#pragma once
// TTastenFunktionWertgeber: button function 5. A press sends a fixed
// one-byte value; with the long-press value adjustment released, holding
// the button changes the value by a step at a chosen interval.
//
// Record: the fields of K472Felder::TasteWertgeber (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionWertgeber {
  enum TEnumWerteVerstellungLang : std::int8_t { ewvlGesperrt = 0, ewvlFreigegeben = 1 };
};

// The four times between two telegrams of the value transmitters.
extern const std::vector<std::pair<int, int>> kTelegrammAbstaende;

class K47_EXPORT TTastenFunktionWertgeber : public TFunktionVorlage, public T_DB_EnumTastenFunktionWertgeber {
 public:
  static constexpr int Datentyp = ncK472TsTasteWertgeber;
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
