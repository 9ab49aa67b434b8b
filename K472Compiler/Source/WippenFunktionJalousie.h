#pragma once
// Blind rocker half (function code 3): operating concept, the side's direction and the times.
#include "DbWippeStatus.h"
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TWippenFunktionJalousie : public TTastenFunktionBasis,
                                public TDbWippeStatus,
                                public T_DB_EnumWippenFunktionJalousie,
                                public T_DB_EnumTastenFunktionJalousie,
                                public T_DB_EnumDataBasis {
 public:
  TWippenFunktionJalousie(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block);
  ~TWippenFunktionJalousie() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 left button of the rocker, 1 right button.
  std::uint8_t bSeite;
  std::int8_t eEinflaechenBedienung = 0;       // 0 no, 1 yes
  std::int8_t eBedienKonzept = 0;              // 0 Move-Step, 1 Step-Move-Step
  std::int8_t eBefehlDrueckenWippe = 0;        // 0 left up/right down, 1 left down/right up
  std::int8_t eLamellenverstellzeitBasis = 0;  // 0 100 ms, 1 200 ms, 2 500 ms
  std::int8_t eStepMoveZeitBasis = 0;          // 0 100 ms, 1 200 ms, 2 500 ms
  std::int32_t nLamellenverstellzeitFaktor = 0;
  std::int32_t nStepMoveZeitFaktor = 0;
};

}  // namespace K472Compiler
