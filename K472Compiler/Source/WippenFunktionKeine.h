#pragma once
// Rocker half without a function (function code 0): only the status LED.
#include "DbWippeStatus.h"
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TWippenFunktionKeine : public TTastenFunktionBasis, public TDbWippeStatus {
 public:
  TWippenFunktionKeine(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block);
  ~TWippenFunktionKeine() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 left button of the rocker, 1 right button.
  std::uint8_t bSeite;
};

}  // namespace K472Compiler
