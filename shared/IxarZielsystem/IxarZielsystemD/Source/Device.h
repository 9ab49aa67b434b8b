/*
 * Declares a device that owns its memories (TSpeicher) through unique_ptr, so clearing or
 * destroying it frees them. Einlesen fills the list, and the Set, Download and stream calls then
 * go to each memory in list order. The four project-id fields choose how WriteProjectId reaches
 * the device: either by a data write of 4 bytes at dwProjektIdAddr in eProjektIdMemory, or by the
 * facade's project-id call.
 */
#pragma once
// One device (CPU) of the download target with its list of memories.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMemoryStream;

namespace IxarZielsystemD {

class TSpeicher;
class TZielsystem;

class K47_EXPORT TDevice {
 public:
  TDevice(TZielsystem* zielsystem, std::string name, std::uint16_t wDeviceNr);
  ~TDevice();

  void Einlesen();
  void FreeListSpeicher();
  void WriteProjectId(std::uint32_t id, const std::string& text);
  void Download(TEnumDownloadMode mode);
  void DoNotHandleSegment(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, std::uint16_t wSegmentNr);
  void SetIstProjectId(std::uint16_t wDeviceNr, std::uint32_t dwIstProjectId);
  void SetMemoryTyp(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory, std::uint32_t dwStart,
                    std::uint32_t dwEnde, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                    TEnumDownloadInit eInit, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize);
  void SetProjektIdMemoryAccess(std::uint16_t wDeviceNr, TEnumMemoryTyp eMemory, std::uint32_t addr, bool swap);
  void ImportOldData(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory,
                     TMemoryStream* stream);
  void DatenErfassen();
  bool WriteToStream(TMemoryStream* stream);
  bool ReadFromStream(TMemoryStream* stream);

  // Not owned and never deleted here; the facade must outlive the device.
  TZielsystem* pZielsystem;
  std::string sName;
  std::uint16_t wDeviceNr;
  TEnumMemoryTyp eProjektIdMemory = mtDefault;
  std::uint32_t dwProjektIdAddr = 0;
  bool bProjektIdSwap = false;
  bool bProjektIdMemoryAccess = false;
  // The id most recently written, or 0xFFFFFFFF after SetProjektIdMemoryAccess.
  std::uint32_t dwLastProjektId = 0;
  std::vector<std::unique_ptr<TSpeicher>> Speicher;
};

}  // namespace IxarZielsystemD
