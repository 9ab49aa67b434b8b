#pragma once
// Control-function operation button (function code 10): switches control function 1 or 2
// off, on or over.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionSteuerfkt : public TTastenFunktionBasis, public T_DB_EnumTastenFunktionSteuerfkt {
 public:
  TTastenFunktionSteuerfkt(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionSteuerfkt() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  std::int8_t eReaktionBeiTastendruck = 0;  // 1 off, 2 on, 3 over
  std::int8_t eFktSteuerfkt = 0;            // 0 control function 1, 1 control function 2
};

}  // namespace K472Compiler
