#pragma once
// Reader of the disable-behaviour record (type 6903).
#include "DbBasis.h"

namespace K472Compiler {

class TDbSperrverhalten : public T_DB_EnumDataBasis, public T_DB_EnumTsSperrverhalten {
 public:
  TDbSperrverhalten() = default;
  // False when the project has no such record (members unchanged).
  bool Einlesen(TDbQuelle* src);

  std::uint8_t eSperrverhalten = 0;
  std::uint8_t eVerhaltenWieWippe = 0;
  std::uint8_t ePolaritaetSperrobjekt = 0;
  // [1]..[6]: rocker 1..6 is disabled; [0] stays 0.
  std::uint8_t eWippeGesperrt[7] = {};
};

}  // namespace K472Compiler
