#pragma once
// The language unit "Sprmavurecobaseb" in the program: texts of the ids
// 24201 to 24260 (read-out and reconstruction menus, file filter and
// messages of the reconstruction base) that the program's own code shows.
// Started and ended like Spredit.
#include <string>

namespace K47::Sprmavurecobaseb {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprmavurecobaseb
