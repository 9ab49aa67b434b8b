#pragma once
// Reader of the display record (type 6901).
#include "DbBasis.h"

namespace K472Compiler {

class TDbDisplay : public T_DB_EnumDataBasis, public T_DB_EnumK472Display {
 public:
  TDbDisplay() = default;
  // False when the project has no display record (members unchanged).
  bool Einlesen(TDbQuelle* src);

  std::uint8_t eAnzeige = 0;     // display content
  std::int32_t nWechselzeit = 0;  // change time in half seconds (the record keeps tenths)
  std::uint8_t eDisplay = 0;     // display on
};

}  // namespace K472Compiler
