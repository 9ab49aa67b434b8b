#pragma once
// The program's language unit "Spredit": its own texts, ids 9000 to 9295
// (menus, actions, messages of the device instance, dialogs, ETS checks).
// The program's start calls Initialize before it creates its main window and
// Finalize at its end; everything else reads the texts with Text.
#include <string>

namespace K47::Spredit {

void Initialize();
void Finalize();
// The text of `id`; empty for an id without a text or while the unit is
// not loaded.
const std::string& Text(int id);

}  // namespace K47::Spredit
