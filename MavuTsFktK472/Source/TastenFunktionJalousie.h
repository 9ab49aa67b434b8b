#pragma once
// TTastenFunktionJalousie: button function 3. One button moves a blind in
// one direction and adjusts its slats.
//
// Record (type 6910): Param3 operating concept (0 move-step,
// 1 step-move-step), Param4 direction (0 down, 1 up), Param5 status-LED
// mode (0, 1, 4), Param6 base of the slat adjustment time (0 100 ms,
// 1 200 ms, 2 500 ms), Param7 its factor 0..255, Param8 base of the time
// between short-time and long-time operation, Param9 its factor 1..255.
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionJalousie {
  enum TEnumBedienKonzept : std::int8_t { ebkMoveStep = 0, ebkStepMoveStep = 1 };
};

// The three time bases of the blind functions.
extern const std::vector<std::pair<int, int>> kJalousieBasen;

class K47_EXPORT TTastenFunktionJalousie : public TFunktionVorlage, public T_DB_EnumTastenFunktionJalousie {
 public:
  static constexpr int Datentyp = 6910;
  TTastenFunktionJalousie(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionJalousie() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void SetDefaultFunctionValues() override;

  std::int8_t eBedienKonzept = ebkStepMoveStep;
  std::int8_t eJalousieTastenFunktion = 1;
  std::int8_t eFktStatusLed = 4;
  std::int8_t eLamellenverstellzeitBasis = 0;
  int nLamellenverstellzeitFaktor = 6;
  std::int8_t eStepMoveZeitBasis = 0;
  int nStepMoveZeitFaktor = 3;
};

}  // namespace MavuTsFktK472
