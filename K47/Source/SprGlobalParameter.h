#pragma once
// The texts of the global-parameter transfer, its report and the device
// preview, by the program's text ids. A text the program's language unit
// (Spredit) holds is taken from there; the ids it does not hold yet are
// kept here, so these dialogs show their own German texts either way.
#include <string>

namespace K47::SprGlobalParameter {

// The text of `id`; empty for an id neither table knows.
std::string Text(int id);

}  // namespace K47::SprGlobalParameter
