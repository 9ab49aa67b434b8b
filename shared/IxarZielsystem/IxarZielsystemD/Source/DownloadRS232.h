#pragma once
// The RS232 download engine: writes the patched bytes of one memory image
// into the device over the serial line. The image is cut into clusters of
// whole pages (opened with DownloadStart, filled with DataWrite blocks of at
// most ClientBufferSize bytes, closed with DownloadStop and checked against
// the device's 16-bit checksum); only runs of patched bytes travel.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;

class K47_EXPORT TDownloadRS232 {
 public:
  explicit TDownloadRS232(TZielsystem* zielsystem);
  // True when the whole image went through; every failure is raised.
  bool Download(THexFileData* image, std::uint32_t dwPageAnzahl, std::uint32_t dwPageSize, TEnumDownloadInit eInit);
  // The progress line from the facade's counters.
  void Anzeige();

  TZielsystem* pZielsystem;
};

}  // namespace IxarZielsystemD
