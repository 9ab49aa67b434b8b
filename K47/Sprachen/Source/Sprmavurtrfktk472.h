#pragma once
// The language unit "Sprmavurtrfktk472" in the program: texts of the ids 14000 to 14207
// (the room temperature controller and heating clock). Started and ended like Spredit.
#include <string>

namespace K47::Sprmavurtrfktk472 {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavurtrfktk472
