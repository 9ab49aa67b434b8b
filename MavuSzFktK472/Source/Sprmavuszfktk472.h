#pragma once
// Language unit of the light-scene library: its texts 16000 to 16028, loaded
// when the library loads. "\n" in a text is a line feed, "\r" a carriage
// return.
#include <K47Export.h>

#include <string>

#include "SzenenTextIds.h"

namespace Sprmavuszfktk472 {
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The text of id; empty for an id without text.
K47_EXPORT const std::string& Text(int id);
}  // namespace Sprmavuszfktk472
