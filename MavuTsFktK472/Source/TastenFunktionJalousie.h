#pragma once
// TTastenFunktionJalousie: button function 3. One button moves a blind in
// one direction and adjusts its slats.
//
// Record: the fields of K472Felder::TasteJalousie (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionJalousie {
  enum TEnumBedienKonzept : std::int8_t { ebkMoveStep = 0, ebkStepMoveStep = 1 };
};

// The three time bases of the blind functions.
extern const std::vector<std::pair<int, int>> kJalousieBasen;

class K47_EXPORT TTastenFunktionJalousie : public TFunktionVorlage, public T_DB_EnumTastenFunktionJalousie {
 public:
  static constexpr int Datentyp = ncK472TsTasteJalousie;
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
