#pragma once
// E_Ts7System: failure of the device system object's import.
#include <Basis.h>
#include <K47Export.h>

#include <string>

namespace MavuK472 {

class K47_EXPORT E_Ts7System : public E_Basis {
 public:
  E_Ts7System(int nummer, const std::string& text, const std::string& basisText, const std::string& datei,
              int zeile);
  ~E_Ts7System() override;
};

}  // namespace MavuK472
