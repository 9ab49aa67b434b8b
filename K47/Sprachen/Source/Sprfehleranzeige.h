#pragma once
// The language unit "Sprfehleranzeige" in the program: texts of the ids 1 to 12
// (the labels and buttons of the detail message box). Started and ended like Spredit.
#include <string>

namespace K47::Sprfehleranzeige {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Sprfehleranzeige
