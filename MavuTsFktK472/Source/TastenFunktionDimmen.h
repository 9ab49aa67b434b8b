#pragma once
// TTastenFunktionDimmen: button function 2. One button switches and dims a
// light: a short press switches, a long press dims by a step.
//
// Record: the fields of K472Felder::TasteDimmen (K472Felder.h).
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
  static constexpr int Datentyp = ncK472TsTasteDimmen;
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
