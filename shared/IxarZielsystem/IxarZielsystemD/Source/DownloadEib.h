#pragma once
// The EIB download engine: writes the patched bytes of one memory image into
// the device. The image is cut into clusters (opened with DownloadStart,
// closed with DownloadStop and checked with the device's 16-bit checksum) and
// each cluster into pages; every page with patched bytes goes as one ADM1
// procedure that ends with the page's 8-bit checksum.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;

class K47_EXPORT TDownloadEib {
 public:
  explicit TDownloadEib(TZielsystem* zielsystem);
  // True when the whole image went through; every failure is raised.
  bool Download(THexFileData* image, std::uint32_t dwPageAnzahl, std::uint32_t dwPageSize, TEnumDownloadInit eInit);
  // The progress line from the facade's counters.
  static void Anzeige(TZielsystem* zielsystem);

  TZielsystem* pZielsystem;
};

}  // namespace IxarZielsystemD
