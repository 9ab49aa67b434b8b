#pragma once
// Analogue value transmitter button (function code 6): a temperature or brightness as
// a 2-byte bus float, or a plain 16-bit value.
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TTastenFunktionAnalogwertgeber : public TTastenFunktionBasis, public T_DB_EnumTastenFunktionAnalogWertgeber {
 public:
  TTastenFunktionAnalogwertgeber(TCompiler* compiler, TAsmBlock* block);
  ~TTastenFunktionAnalogwertgeber() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  std::int8_t eWerteVerstellungLang = 0;        // 0 locked, 1 enabled
  std::int8_t eAnalogWertgeberFunktion = 0;     // 0 temperature, 1 brightness, 2 16-bit value
  std::int8_t eZeitZwTelegrammen = 0;           // 0 0.5 s, 1 1 s, 2 2 s, 3 3 s
  std::int8_t eSchrittweiteWertgeberEis10 = 0;  // 0..11: steps 1 .. 1000
  std::int32_t nSchrittweiteHelligkeitsWertgeberEis5 = 0;
  std::int32_t nWertHelligkeitsWertgeberEis5 = 0;
  std::int32_t nSchrittweiteTemperaturWertgeberEis5 = 0;
  std::int32_t nWertTemperaturWertgeberEis5 = 0;
  std::int32_t nWertWertgeberEis10 = 0;
};

}  // namespace K472Compiler
