/*
 * Exception type for the device system object's import, passing its number, texts and source
 * position to E_Basis with the type name.
 */
#include "E_Ts7System.h"

#include <LogFkt.h>

namespace MavuK472 {

E_Ts7System::E_Ts7System(int nummer, const std::string& text, const std::string& basisText,
                         const std::string& datei, int zeile)
    : E_Basis(nummer, text, basisText, datei, zeile, "E_Ts7System") {
  LOG_FKT("E_Ts7System::E_Ts7System");
}

E_Ts7System::~E_Ts7System() = default;

}  // namespace MavuK472
