#pragma once
// TWippenFunktionSchalten: rocker function 1. Each side of the rocker sends
// a switching command; with "Links UM / Rechts UM" the rocker may be
// operated as one surface.
//
// Record: the fields of K472Felder::WippeSchalten (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumWippenFunktionSchalten {
  enum TEnumBefehlDrueckenWippe : std::int8_t { ebdwKeine = 0, ebdwAusEin = 1, ebdwEinAus = 2, ebdwUmUm = 3 };
};

class K47_EXPORT TWippenFunktionSchalten : public TFunktionVorlage, public T_DB_EnumWippenFunktionSchalten {
 public:
  static constexpr int Datentyp = ncK472TsWippeSchalten;
  TWippenFunktionSchalten(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TWippenFunktionSchalten() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eBefehlDrueckenWippe = ebdwEinAus;
  std::int8_t eEinflaechenbedienung = 0;
};

}  // namespace MavuTsFktK472
