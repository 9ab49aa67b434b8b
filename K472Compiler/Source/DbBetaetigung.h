#pragma once
// Reader of the operation record (type 6904): the use of each rocker.
#include "DbBasis.h"

namespace K472Compiler {

class TDbBetaetigung : public T_DB_EnumTsBetaetigung {
 public:
  TDbBetaetigung() = default;
  // False when the project has no operation record; the members are then
  // left as they were. Never raises.
  bool Einlesen(TDbQuelle* src);

  // [1]..[6]: rocker 1..6 has no function, two buttons or one rocker; [0]
  // is always 0.
  std::uint8_t eBetaetigung[7] = {};
};

}  // namespace K472Compiler
