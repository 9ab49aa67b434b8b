#pragma once
// The BCU download: the BCU's EEPROM image goes to ETS as one ADM1 procedure,
// carried out against the device at the facade's new physical address, with
// repeats of the whole procedure. The manufacturer code, the physical address
// and the last byte are never written; 0x10D is cleared first and set last.
#include <K47Export.h>

#include "ZielsystemMedium.h"

#include <memory>

namespace IxarZielsystemD {

class TADM1;
class THexFileData;
class TZielsystem;

class K47_EXPORT TDownloadEibBcu1 : public TBcuDownload {
 public:
  explicit TDownloadEibBcu1(TZielsystem* zielsystem);
  ~TDownloadEibBcu1() override;

  // Changes the image's patch marks and data and builds the procedure.
  void Aufbereitung(THexFileData* image) override;
  void Uebertragung() override;

  TADM1* Prozedur() const { return pProzedur.get(); }

  std::unique_ptr<TADM1> pProzedur;
  TZielsystem* pZielsystem;
  // Pause after a failed try.
  static constexpr std::uint32_t DelayAfterError = 2500;
};

}  // namespace IxarZielsystemD
