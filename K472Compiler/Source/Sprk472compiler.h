#pragma once
// The compiler's texts (ids 21000 to 21052): progress lines and the subjects
// and details of its error messages. Loaded when the library is loaded and
// released when it is unloaded; a use count makes repeated requests harmless.
#include <string>

namespace K472Compiler {

void InitSprk472compiler();
void ExitSprk472compiler();
// The text of `id`; empty for an id the compiler does not show or while the
// table is not loaded.
const std::string& SprText(int id);

}  // namespace K472Compiler
