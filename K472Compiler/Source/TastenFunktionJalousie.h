#pragma once
// Blind button (function code 3): operating concept, direction and the two times.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionJalousie : public TTastenFunktionBasis, public T_DB_EnumTastenFunktionJalousie {
 public:
  TTastenFunktionJalousie(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionJalousie() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  std::int8_t eBedienKonzept = 0;              // 0 Move-Step, 1 Step-Move-Step
  std::int8_t eJalousieTastenFunktion = 0;     // 0 down, 1 up
  std::int8_t eLamellenverstellzeitBasis = 0;  // 0 100 ms, 1 200 ms, 2 500 ms
  std::int32_t nLamellenverstellzeitFaktor = 0;
  std::int8_t eStepMoveZeitBasis = 0;  // 0 100 ms, 1 200 ms, 2 500 ms
  std::int32_t nStepMoveZeitFaktor = 0;
};

}  // namespace K472Compiler
