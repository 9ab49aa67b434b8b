#pragma once
// The language unit "Sprmavurecok472" in the program: texts of the ids 16700 to 16721
// (the reconstruction of the device). Started and ended like Spredit.
#include <string>

namespace K47::Sprmavurecok472 {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavurecok472
