#pragma once
// Texts for the result codes of the ETS bus operations and of the EIB library.
#include <K47Export.h>

#include <cstdint>
#include <string>

namespace IxarZielsystemD {

class K47_EXPORT TEibResult {
 public:
  std::string Text(std::int32_t code) const;
};

class K47_EXPORT TEibLibResult {
 public:
  std::string Text(std::int32_t code) const;
};

}  // namespace IxarZielsystemD
