#pragma once
// TWippenFunktionReglerBedienung: rocker function 4. The rocker switches the
// device's room temperature controller between comfort, standby and night.
//
// Record: the fields of K472Felder::WippeReglerBedienung (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumWippenFunktionReglerBedienung {
  enum TEnumBefehlDrueckenWippe : std::int8_t { ebdwBetriebsmodi = 0 };
};

class K47_EXPORT TWippenFunktionReglerBedienung : public TFunktionVorlage,
                                                  public T_DB_EnumWippenFunktionReglerBedienung {
 public:
  static constexpr int Datentyp = ncK472TsWippeReglerBedienung;
  TWippenFunktionReglerBedienung(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TWippenFunktionReglerBedienung() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eBefehlDrueckenWippe = ebdwBetriebsmodi;
};

}  // namespace MavuTsFktK472
