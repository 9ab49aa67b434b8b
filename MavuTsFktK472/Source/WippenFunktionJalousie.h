#pragma once
// TWippenFunktionJalousie: rocker function 3. One side moves the blind up,
// the other down; the slats are adjusted by short presses.
//
// Record: the fields of K472Felder::WippeJalousie (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumWippenFunktionJalousie {
  enum TEnumBedienKonzept : std::int8_t { ebkMoveStep = 0, ebkStepMoveStep = 1 };
};

class K47_EXPORT TWippenFunktionJalousie : public TFunktionVorlage, public T_DB_EnumWippenFunktionJalousie {
 public:
  static constexpr int Datentyp = ncK472TsWippeJalousie;
  TWippenFunktionJalousie(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TWippenFunktionJalousie() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eBedienKonzept = ebkStepMoveStep;
  std::int8_t eStepMoveZeitBasis = 0;
  int nStepMoveZeitFaktor = 3;
  std::int8_t eBefehlDrueckenWippe = 0;
  std::int8_t eLamellenverstellzeitBasis = 0;
  int nLamellenverstellzeitFaktor = 6;
  std::int8_t eEinflaechenbedienung = 0;
};

}  // namespace MavuTsFktK472
