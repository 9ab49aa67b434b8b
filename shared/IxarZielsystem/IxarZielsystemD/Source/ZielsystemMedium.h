#pragma once
// The device side of the facade: the commands that the facade routes by
// medium, the download of one image block, and the BCU downloader. The EIB and
// RS232 media implement the first; until they are built in, and in tests, the
// objects come from the factories installed with SetZielsystemFabriken.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <functional>
#include <string>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;

class K47_EXPORT TZielsystemMedium {
 public:
  virtual ~TZielsystemMedium();
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual bool ProgPhysAddress() = 0;
  virtual bool ProgApplication() = 0;
  virtual bool DownloadBlock(THexFileData* image, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                             TEnumDownloadInit eInit) = 0;
  virtual void SystemInfo(const std::string& sInfo) = 0;
  virtual void ApplicationStop(const std::string& sInfo) = 0;
  virtual void ApplicationStart(const std::string& sInfo) = 0;
  virtual void WatchdogRetrigger(std::uint8_t bTimeout, const std::string& sInfo) = 0;
  virtual void ChecksummeGet(std::uint16_t* result, std::uint32_t addr, std::uint32_t size,
                             const std::string& sInfo) = 0;
  virtual void DownloadStart(std::uint32_t addr, std::uint32_t size, TEnumDownloadInit eInit, std::uint8_t bInit,
                             const std::string& sInfo) = 0;
  virtual void DownloadStop(const std::string& sInfo) = 0;
  virtual void DataRead(std::uint8_t* buffer, std::uint32_t addr, std::uint32_t size, const std::string& sInfo) = 0;
  virtual void DataWrite(const std::uint8_t* data, std::uint32_t addr, std::uint32_t size,
                         const std::string& sInfo) = 0;
  virtual void SelectDevice(std::uint16_t wDevice, const std::string& sInfo) = 0;
  virtual void SelectMemory(TEnumMemoryTyp eMemory, const std::string& sInfo) = 0;
  virtual void Restart(const std::string& sInfo) = 0;
  virtual void ProjectIdRead(const std::string& sInfo) = 0;
  virtual void ProjectIdWrite(std::uint32_t id, const std::string& sInfo) = 0;
};

// Writes the BCU part of an image into the bus coupler.
class K47_EXPORT TBcuDownload {
 public:
  virtual ~TBcuDownload();
  virtual void Aufbereitung(THexFileData* image) = 0;
  virtual void Uebertragung() = 0;
};

struct tagZielsystemFabriken {
  std::function<TZielsystemMedium*(TZielsystem*)> Eib;
  std::function<TZielsystemMedium*(TZielsystem*)> RS232;
  std::function<TBcuDownload*(TZielsystem*)> Bcu;
};

// Installs the factories the facade uses; an empty factory makes none.
K47_EXPORT void SetZielsystemFabriken(tagZielsystemFabriken fabriken);
K47_EXPORT const tagZielsystemFabriken& ZielsystemFabriken();

}  // namespace IxarZielsystemD
