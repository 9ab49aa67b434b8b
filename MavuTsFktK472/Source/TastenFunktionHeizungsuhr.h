#pragma once
// TTastenFunktionHeizungsuhr: button function 8. A press switches the
// heating clock of the device's controller on, off or to its other state.
// Whether the function is still allowed is the button's check.
//
// Record: the fields of K472Felder::TasteHeizungsuhr (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionHeizungsuhr {
  enum TEnumReaktionBeiTastendruck : std::int8_t { erbtAus = 1, erbtEin = 2, erbtUm = 3 };
};

class K47_EXPORT TTastenFunktionHeizungsuhr : public TFunktionVorlage, public T_DB_EnumTastenFunktionHeizungsuhr {
 public:
  static constexpr int Datentyp = ncK472TsTasteHeizungsuhr;
  TTastenFunktionHeizungsuhr(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionHeizungsuhr() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t FktStatusLed = 4;
  std::int8_t ReaktionBeiTastendruck = erbtUm;
};

}  // namespace MavuTsFktK472
