#pragma once
// The language unit "Sprmavuk472" in the program: texts of the ids 11000 to 11096 (device system and display)
// that the program's own code shows. Started and ended like Spredit.
#include <string>

namespace K47::Sprmavuk472 {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavuk472
