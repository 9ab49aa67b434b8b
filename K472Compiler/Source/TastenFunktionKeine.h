#pragma once
// Button without a function (function code 0); also fills every slot the
// project leaves empty, then unread: six bytes 0x00.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionKeine : public TTastenFunktionBasis {
 public:
  TTastenFunktionKeine(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionKeine() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;
};

}  // namespace K472Compiler
