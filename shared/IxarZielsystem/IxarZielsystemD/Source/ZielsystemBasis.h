#pragma once
// The abstract medium: its owner, whether it is connected, and the three
// operations a medium may refuse (programming the physical address, the
// application, and the read-out).
#include <K47Export.h>

#include "ZielsystemMedium.h"

namespace IxarZielsystemD {

class TZielsystem;

class K47_EXPORT TZielsystemBasis : public TZielsystemMedium {
 public:
  explicit TZielsystemBasis(TZielsystem* zielsystem);
  ~TZielsystemBasis() override;

  // ProgPhysAddress and ProgApplication come from the medium interface.
  virtual void Auslesen() = 0;

  TZielsystem* pZielsystem;
  bool bConnected = false;
};

}  // namespace IxarZielsystemD
