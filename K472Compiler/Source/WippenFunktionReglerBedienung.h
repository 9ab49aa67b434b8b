#pragma once
// Controller operation rocker half (function code 8): comfort, standby and night.
#include "DbWippeStatus.h"
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TWippenFunktionReglerBedienung : public TTastenFunktionBasis,
                                       public TDbWippeStatus,
                                       public T_DB_EnumWippenFunktionReglerBedienung,
                                       public T_DB_EnumTastenFunktionReglerBedienung {
 public:
  TWippenFunktionReglerBedienung(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block);
  ~TWippenFunktionReglerBedienung() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 left button of the rocker, 1 right button.
  std::uint8_t bSeite;
  // Only 0: switching between the operating modes.
  std::int8_t eBefehlDrueckenWippe = 0;
};

}  // namespace K472Compiler
