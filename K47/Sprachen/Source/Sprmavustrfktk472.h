#pragma once
// The language unit "Sprmavustrfktk472" in the program: texts of the ids 16200 to 16226
// (the control functions). Started and ended like Spredit.
#include <string>

namespace K47::Sprmavustrfktk472 {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavustrfktk472
