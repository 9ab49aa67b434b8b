#pragma once
// Heating-clock operation button (function code 9): switches the heating clock off, on or over.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionHeizungsuhr : public TTastenFunktionBasis, public T_DB_EnumTastenFunktionHeizungsuhr {
 public:
  TTastenFunktionHeizungsuhr(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionHeizungsuhr() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  std::int8_t eReaktionBeiTastendruck = 0;  // 1 off, 2 on, 3 over
};

}  // namespace K472Compiler
