#pragma once
// The texts of the device target system by their resource id (23000-23103).
#include <string>

namespace K472Zielsystem {

// The text of `id`; empty for an id the library does not use.
std::string Sprk472zielsystem(int id);

}  // namespace K472Zielsystem
