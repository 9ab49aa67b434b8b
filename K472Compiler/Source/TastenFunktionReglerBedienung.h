#pragma once
// Controller operation button (function code 8): the operating mode a press selects.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionReglerBedienung : public TTastenFunktionBasis, public T_DB_EnumTastenFunktionReglerBedienung {
 public:
  TTastenFunktionReglerBedienung(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionReglerBedienung() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 comfort, 1 standby, 2 night, 3 frost/heat protection, 4 presence.
  std::int8_t eReaktionBeiTastendruck = 0;
};

}  // namespace K472Compiler
