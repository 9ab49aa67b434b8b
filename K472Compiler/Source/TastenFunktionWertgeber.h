#pragma once
// Value transmitter button (function code 5): one byte value, adjustable by a long press.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionWertgeber : public TTastenFunktionBasis, public T_DB_EnumTastenFunktionWertgeber {
 public:
  TTastenFunktionWertgeber(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionWertgeber() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  std::int8_t eWerteVerstellungLang = 0;     // 0 locked, 1 enabled
  std::int8_t eWertgeberTastenFunktion = 0;  // always 0
  std::int8_t eZeitZwTelegrammen = 0;        // 0 0.5 s, 1 1 s, 2 2 s, 3 3 s
  std::int32_t nSchrittweiteWertgeberEis6 = 0;
  std::int32_t nWertWertgeberEis6 = 0;
};

}  // namespace K472Compiler
