/*
 * Keeps the owning facade; the connection flag starts false.
 */
#include "ZielsystemBasis.h"

namespace IxarZielsystemD {

TZielsystemBasis::TZielsystemBasis(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}
TZielsystemBasis::~TZielsystemBasis() = default;

}  // namespace IxarZielsystemD
