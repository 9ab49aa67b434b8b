#pragma once
// Dimming rocker half (function code 2): the side's direction, the shared steps and times.
#include "DbWippeStatus.h"
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TWippenFunktionDimmen : public TTastenFunktionBasis,
                              public TDbWippeStatus,
                              public T_DB_EnumWippenFunktionDimmen,
                              public T_DB_EnumTastenFunktionDimmen,
                              public T_DB_EnumDataBasis {
 public:
  TWippenFunktionDimmen(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block);
  ~TWippenFunktionDimmen() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 left button of the rocker, 1 right button.
  std::uint8_t bSeite;
  std::int32_t nSchaltenDimmenFaktor = 0;  // 1..255
  std::int8_t eTelegrammWiederholung = 0;  // 0 no, 1 yes
  std::int8_t eStopTelegramm = 0;          // 0 no, 1 yes
  std::int8_t eEinflaechenBedienung = 0;   // 0 no, 1 yes
  // 0 left brighter/right darker, 1 left darker/right brighter, 2 both toggle.
  std::int8_t eBefehlDrueckenWippe = 0;
  std::int8_t eHellerDimmen = 0;                 // 0 1.5 % .. 6 100 %
  std::int8_t eDunklerDimmen = 0;                // 0 1.5 % .. 6 100 %
  std::int8_t eSchaltenDimmenBasis = 0;          // 0 100 ms, 1 200 ms
  std::int8_t eZeitZwischenDimmtelegrammen = 0;  // 0 200 ms .. 6 2 s
};

}  // namespace K472Compiler
