#pragma once
// One memory of a device in the download data model: one address window of
// one segment in one memory type, with the image the device already holds
// (OldData) and the image to be written (NewData).
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMemoryStream;

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;

class K47_EXPORT TSpeicher {
 public:
  TSpeicher(TZielsystem* zielsystem, std::string sListe, std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment,
            std::uint16_t wSegmentNr, TEnumMemoryTyp eMemory, std::uint16_t wMemoryNr);
  ~TSpeicher();

  void Einlesen();
  void DoNotHandleSegment(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, std::uint16_t wSegmentNr);
  void SetIstProjectId(std::uint16_t wDeviceNr, std::uint32_t dwIstProjectId);
  void SetMemoryTyp(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory, std::uint32_t dwStart,
                    std::uint32_t dwEnde, std::uint32_t dwOffset, std::uint8_t bInit, std::uint8_t bChecksumme,
                    TEnumDownloadInit eInit, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize);
  void ImportOldData(std::uint16_t wDeviceNr, TEnumSegmentTyp eSegment, TEnumMemoryTyp eMemory,
                     TMemoryStream* stream);
  void DatenErfassen();
  void Download(TEnumDownloadMode mode);
  void DataForBcu();
  void DownloadBcu();
  void DownloadUser(TEnumDownloadMode mode);
  // Whether the device still holds the old image: for every cluster of the
  // old image's window, the checksum the device reports equals the old
  // image's. Fast mode sends only what differs from the old image, so it
  // trusts the old image only then.
  bool AltdatenImGeraet();
  void WriteToStream(TMemoryStream* stream);
  bool ReadFromStream(TMemoryStream* stream);

  std::string GetDeviceName() const;
  std::string GetSegmentName() const;
  std::string GetMemoryName() const;
  std::string GetSpeicherNamen() const;
  // Section name in the old-data file, e.g. "Device0ApplicationEeprom".
  std::string GetAbschnittName() const;
  static std::string GetDownloadModeName(TEnumDownloadMode mode);

  std::string sListe;
  TZielsystem* pZielsystem;
  std::uint16_t wDeviceNr;
  std::uint16_t wSegmentNr;
  std::uint16_t wMemoryNr;
  TEnumSegmentTyp eSegment;
  TEnumMemoryTyp eMemory;
  std::uint32_t dwIstProjectId = 0;
  bool bDoNotHandle = false;
  TEnumDownloadInit eInit = edmCopy;
  std::uint32_t dwPagePerCluster = 0;
  std::uint32_t dwPageSize = 0;
  std::unique_ptr<THexFileData> OldData;
  std::unique_ptr<THexFileData> NewData;
  std::unique_ptr<std::vector<std::string>> Liste;
};

// Texts of the segment and memory types ("Bcu", "Eeprom", ...); empty for a
// value without a name.
K47_EXPORT std::string SegmentTypName(TEnumSegmentTyp e);
K47_EXPORT std::string MemoryTypName(TEnumMemoryTyp e);

}  // namespace IxarZielsystemD
