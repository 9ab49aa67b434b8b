#pragma once
// TTastenFunktionKeineFkt: button function 0. The button sends nothing;
// only its status LED is set up.
//
// Record: the fields of K472Felder::TasteKeine (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

class K47_EXPORT TTastenFunktionKeineFkt : public TFunktionVorlage {
 public:
  static constexpr int Datentyp = ncK472TsTasteKeine;
  TTastenFunktionKeineFkt(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionKeineFkt() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eFktStatusLed = 2;
};

}  // namespace MavuTsFktK472
