#pragma once
// Texts of the dialogs by language id. The program's language unit Spredit
// holds most of the program's texts; the captions, labels and messages of
// every dialog (the small dialogs, the group-address dialogs, the
// global-parameter transfer and the device preview) and of the device
// read-out and reconstruction it does not hold are kept here in one table,
// so each reads every text by its id in one way whether or not the
// program's unit is loaded.
#include <string>

namespace K47 {

// Spredit's text of `id` when it has one, else the dialogs' own; empty for
// an id neither knows.
const std::string& DlgText(int id);

}  // namespace K47
