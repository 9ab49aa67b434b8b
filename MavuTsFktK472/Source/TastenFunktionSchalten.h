#pragma once
// TTastenFunktionSchalten: button function 1. The button sends a switching
// command on pressing and one on releasing.
//
// Record: the fields of K472Felder::TasteSchalten (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionSchalten {
  enum TEnumBefehlTaste : std::int8_t { ebtKeine = 0, ebtEin = 1, ebtUm = 2, ebtAus = 3 };
};

class K47_EXPORT TTastenFunktionSchalten : public TFunktionVorlage, public T_DB_EnumTastenFunktionSchalten {
 public:
  static constexpr int Datentyp = ncK472TsTasteSchalten;
  TTastenFunktionSchalten(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionSchalten() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eTasteGedrueckt = ebtUm;
  std::int8_t eTasteLosgelassen = ebtKeine;
  std::int8_t eFktStatusLed = 4;
};

}  // namespace MavuTsFktK472
