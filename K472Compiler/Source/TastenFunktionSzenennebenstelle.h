#pragma once
// Scene extension button (function code 4): a light scene of an extension unit or an
// internal scene, recalled or stored.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionSzenennebenstelle : public TTastenFunktionBasis,
                                         public T_DB_EnumTastenFunktionSzenennebenstelle,
                                         public T_DB_EnumDataBasis {
 public:
  TTastenFunktionSzenennebenstelle(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionSzenennebenstelle() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  std::int8_t eSzNebenStFunktionAls = 0;  // 0 extension unit, 1 internal scene
  std::int8_t eSpeicherFunktion = 0;      // 0 no, 1 yes
  std::int32_t nSzenenNummer = 0;         // 0..63 after Einlesen (stored 1..64)
  std::int32_t nSzenenNummerIntern = 0;   // 0..7 after Einlesen (stored 1..8)
};

}  // namespace K472Compiler
