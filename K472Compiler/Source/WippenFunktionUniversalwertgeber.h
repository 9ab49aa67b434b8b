#pragma once
// Universal value transmitter rocker (function code 7): the left slot holds the first
// sub-range of the run, the right slot the second.
#include "DbWippeStatus.h"
#include "TastenFunktionBasis.h"

namespace K472Compiler {

class TWippenFunktionUniversalwertgeber : public TTastenFunktionBasis,
                                          public TDbWippeStatus,
                                          public T_DB_EnumWippenFunktionUniversalwertgeber {
 public:
  TWippenFunktionUniversalwertgeber(std::uint8_t seite, TCompiler* compiler, TAsmBlock* block);
  ~TWippenFunktionUniversalwertgeber() override;
  void Einlesen(TDatenStruktur* ds) override;
  void Erstellen() override;

  // 0 left button of the rocker, 1 right button.
  std::uint8_t bSeite;
  std::int8_t eWirkungssinnLinkeTaste = 0;  // 0 start to target, 1 target to start
  std::int8_t eReaktionTastendruck = 0;     // 0 start/stop the run, 1 run while held
  std::int8_t eZeitbasisDurchlauf = 0;      // 0 0.5 s, 1 1 s, 2 2 s, 3 3 s, 4 5 s
  std::int32_t nAnzahlStufen = 0;
  std::int32_t nZeitfaktorTeilbereich1 = 0;
  std::int32_t nZeitfaktorTeilbereich2 = 0;
  std::int32_t nStartWert = 0;
  std::int32_t nStuetzWert = 0;
  std::int32_t nZielWert = 0;
};

}  // namespace K472Compiler
