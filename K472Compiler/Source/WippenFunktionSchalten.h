#pragma once
// Switching rocker half (function code 1): the side's command on press.
#include "DbWippeStatus.h"
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TWippenFunktionSchalten : public TTastenFunktionBasis,
                                public TDbWippeStatus,
                                public T_DB_EnumWippenFunktionSchalten,
                                public T_DB_EnumTastenFunktionSchalten,
                                public T_DB_EnumDataBasis {
 public:
  TWippenFunktionSchalten(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block);
  ~TWippenFunktionSchalten() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 left button of the rocker, 1 right button.
  std::uint8_t bSeite;
  // 0 none, 1 left off/right on, 2 left on/right off, 3 both toggle,
  // 4 both off, 5 both on.
  std::int8_t eBefehlDrueckenWippe = 0;
  std::int8_t eEinflaechenBedienung = 0;  // 0 no, 1 yes
};

}  // namespace K472Compiler
