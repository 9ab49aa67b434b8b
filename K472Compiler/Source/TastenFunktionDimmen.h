#pragma once
// Dimming button (function code 2): direction, steps and times of the
// dimming telegrams.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionDimmen : public TTastenFunktionBasis,
                              public T_DB_EnumTastenFunktionDimmen,
                              public T_DB_EnumDataBasis {
 public:
  TTastenFunktionDimmen(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionDimmen() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  std::int8_t eTelegrammWiederholung = 0;        // 0 no, 1 yes
  std::int8_t eStopTelegramm = 0;                // 0 no, 1 yes
  std::int8_t eDimmenTastenFunktion = 0;         // 0 darker, 1 brighter, 2 toggle
  std::int8_t eHellerDimmen = 0;                 // 0 1.5 % .. 6 100 %
  std::int8_t eDunklerDimmen = 0;                // 0 1.5 % .. 6 100 %
  std::int8_t eSchaltenDimmenBasis = 0;          // 0 100 ms, 1 200 ms
  std::int32_t nSchaltenDimmenFaktor = 0;        // 1..255
  std::int8_t eZeitZwischenDimmtelegrammen = 0;  // 0 200 ms .. 6 2 s
};

}  // namespace K472Compiler
