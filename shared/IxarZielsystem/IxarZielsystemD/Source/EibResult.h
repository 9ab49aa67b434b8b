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

// True for the ETS results of a bus call in which the device took no part:
// the telegram could not be sent (3 no connection to the address, 4 the
// device not addressed, 9 and 43 no port, 27 not sent, 34 and 46 no bus
// link) or its transport connection timed out unanswered (52). Any other
// failure came after the telegram went out; the device may have taken it.
K47_EXPORT bool EibGeraetNichtErreicht(std::int32_t code);

}  // namespace IxarZielsystemD
