#pragma once
// Language unit of the control functions: texts 16200 to 16226, loaded when
// the library loads. "\r\n" in a text is a line break of a message box.
#include <K47Export.h>

#include <string>

#include "SteuerFunktionTextIds.h"

namespace MavuStrFktK472 {
namespace Sprmavustrfktk472 {
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavustrfktk472
}  // namespace MavuStrFktK472
