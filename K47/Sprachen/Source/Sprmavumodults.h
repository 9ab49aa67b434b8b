#pragma once
// The language unit "Sprmavumodults" in the program: texts of the ids 12000 to 12200
// (the push-button sensor functions). Started and ended like Spredit.
#include <string>

namespace K47::Sprmavumodults {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavumodults
