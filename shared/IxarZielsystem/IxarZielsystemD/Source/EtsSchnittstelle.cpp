/*
 * Defines both interfaces' virtual destructors out of line.
 */
#include "EtsSchnittstelle.h"

namespace IxarZielsystemD {
TEtsFortschritt::~TEtsFortschritt() = default;
TEtsSchnittstelle::~TEtsSchnittstelle() = default;
}  // namespace IxarZielsystemD
