#pragma once
// TWippenFunktionDimmen: rocker function 2. One side dims brighter, the
// other darker, or both sides toggle (then the rocker may be operated as
// one surface).
//
// Record: the fields of K472Felder::WippeDimmen (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumWippenFunktionDimmen {
  enum TEnumBefehlDrueckenWippe : std::int8_t { ebdwHellerDunkler = 0, ebdwDunklerHeller = 1, ebdwUmUm = 2 };
};

class K47_EXPORT TWippenFunktionDimmen : public TFunktionVorlage, public T_DB_EnumWippenFunktionDimmen {
 public:
  static constexpr int Datentyp = ncK472TsWippeDimmen;
  TWippenFunktionDimmen(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TWippenFunktionDimmen() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eBefehlDrueckenWippe = ebdwHellerDunkler;
  std::int8_t eEinflaechenbedienung = 0;
  std::int8_t eStopTelegramm = 1;
  std::int8_t eHellerDimmen = 6;
  std::int8_t eDunklerDimmen = 6;
  std::int8_t eSchaltenDimmenBasis = 0;
  int nSchaltenDimmenFaktor = 4;
  std::int8_t eTelegrammWiederholung = 0;
  std::int8_t eZeitZwischenDimmtelegrammen = 0;
};

}  // namespace MavuTsFktK472
