#pragma once
// TWippenFunktionKeineFkt: rocker function 0. The rocker sends nothing; it
// has no own values, no rows and no global parameters.
//
// Record (type 6916): the head of TDataBasis only.
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

class K47_EXPORT TWippenFunktionKeineFkt : public TFunktionVorlage {
 public:
  static constexpr int Datentyp = ncK472TsWippeKeine;
  TWippenFunktionKeineFkt(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TWippenFunktionKeineFkt() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  bool GlobalParameterEnabled() override;
  // The object-model base's: writes nothing and answers 1.
  int WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                           std::string& message) override;
  void SetDefaultFunctionValues() override;
};

}  // namespace MavuTsFktK472
