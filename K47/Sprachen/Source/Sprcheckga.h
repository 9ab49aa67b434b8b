#pragma once
// The language unit "Sprcheckga" in the program: texts of the ids 8000 to 8021
// (the group-address check dialog). Started and ended like Spredit.
#include <string>

namespace K47::Sprcheckga {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprcheckga
