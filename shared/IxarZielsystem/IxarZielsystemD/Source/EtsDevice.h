#pragma once
// The download data model: reads the compiler's container into devices and
// memories, keeps the old and new image of each memory, downloads them in a
// mode that escalates on failure (Fast -> Normal -> All), and writes and
// reads the old-data file.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMemoryStream;

namespace IxarZielsystemD {

class TDevice;
class TZielsystem;

class K47_EXPORT TEtsDevice {
 public:
  explicit TEtsDevice(TZielsystem* zielsystem);
  ~TEtsDevice();

  void Einlesen();
  void DoNotHandleSegment(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, std::uint16_t wSegmentNr);
  void SetIstProjectId(std::uint16_t wDeviceNr, std::uint32_t dwIstProjectId);
  void SetMemoryTyp(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory, std::uint32_t dwStart,
                    std::uint32_t dwEnde, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                    TEnumDownloadInit eInit, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize);
  void SetProjektIdMemoryAccess(std::uint16_t wDeviceNr, TEnumMemoryTyp eMemory, std::uint32_t addr, bool swap);
  void ImportOldData(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory,
                     TMemoryStream* stream);
  void DatenErfassen();
  void Download(TEnumDownloadMode mode);
  bool DatenReadFromFile(const std::string& text);
  void DatenWriteToFile(const std::string& text);
  void FreeListDevice();

  TZielsystem* pZielsystem;
  std::vector<std::unique_ptr<TDevice>> Devices;
};

}  // namespace IxarZielsystemD
