#pragma once
// Reader of the controller's functionality record (type 6924 below the controller).
#include "DbBasis.h"

namespace K472Compiler {

class TDbReglerFunktionalitaet : public T_DB_EnumReglerFunktionalitaet {
 public:
  TDbReglerFunktionalitaet() = default;
  // False when the controller `hRegler` has no such record (members unchanged).
  bool Einlesen(TDbQuelle* src, std::int32_t hRegler);

  std::uint8_t eBetriebsmodusNachReset = 0;
  std::uint8_t eAnwesenheitsErfassung = 0;
  std::int32_t nDauerKomfortVerlaengerung = 0;
};

}  // namespace K472Compiler
