#pragma once
// Switching button (function code 1): the commands on press and on release.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionSchalten : public TTastenFunktionBasis, public T_DB_EnumTastenFunktionSchalten {
 public:
  TTastenFunktionSchalten(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionSchalten() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 no function, 1 on, 2 toggle, 3 off.
  std::int8_t eTasteGedrueckt = 0;
  std::int8_t eTasteLosgelassen = 0;
};

}  // namespace K472Compiler
