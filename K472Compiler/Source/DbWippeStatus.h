#pragma once
// Reader of a rocker's status record (type 6921, one below every rocker).
#include "DbBasis.h"

namespace K472Compiler {

class TDbWippeStatus : public T_DB_EnumTsWippeStatus, public T_DB_EnumFunktionBasis {
 public:
  TDbWippeStatus() = default;
  // Reads the status record below the rocker `hWippe`; a rocker without one
  // is a failed check.
  void Einlesen(TDbQuelle* src, std::int32_t hWippe);
  // The LED code of one side (0 left, any other value right): 0 off, 1 on,
  // 2 shows the status, 3 shows the inverted status. A mode outside 0..7 is a
  // failed check.
  std::uint8_t GetStatusLedByte(std::uint8_t seite) const;

  // How the status object is shown (0..7).
  std::uint8_t eStatusObjektAnzeigenUeber = 0;
};

}  // namespace K472Compiler
