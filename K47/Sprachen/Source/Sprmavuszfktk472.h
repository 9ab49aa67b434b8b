#pragma once
// The language unit "Sprmavuszfktk472" in the program: texts of the ids 16000 to 16028
// (the light scenes). Started and ended like Spredit.
#include <string>

namespace K47::Sprmavuszfktk472 {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavuszfktk472
