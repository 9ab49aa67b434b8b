#pragma once
// The language unit "Sprmavuixaretsf" in the program: texts of the ids 1000 to 1047 (ETS objects:
// object types, flags, group-address labels). Started and ended like Spredit.
#include <string>

namespace K47::Sprmavuixaretsf {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavuixaretsf
