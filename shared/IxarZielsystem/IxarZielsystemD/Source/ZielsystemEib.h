#pragma once
// The EIB medium: the connect sequence, programming of the physical address
// through ETS, and the bootloader commands, which it forwards to the facade's
// EIB bootloader protocol after connecting the BCU.
#include <K47Export.h>

#include "ZielsystemEibBasis.h"

namespace IxarZielsystemD {

class K47_EXPORT TZielsystemEib : public TZielsystemEibBasis {
 public:
  // Makes the facade's EIB protocol object when it has none yet; the medium
  // deletes it again with itself.
  explicit TZielsystemEib(TZielsystem* zielsystem);
  ~TZielsystemEib() override;

  void Connect() override;
  void Disconnect() override;
  bool BcuConnect();
  void BcuDisconnect();

  bool ProgPhysAddress() override;
  bool ProgApplication() override;
  void Auslesen() override;

  // A fresh EIB download engine for the image.
  bool DownloadBlock(THexFileData* image, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                     TEnumDownloadInit eInit) override;

  void SystemInfo(const std::string& sInfo) override;
  void ApplicationStop(const std::string& sInfo) override;
  void ApplicationStart(const std::string& sInfo) override;
  void WatchdogRetrigger(std::uint8_t bTimeout, const std::string& sInfo) override;
  void ChecksummeGet(std::uint16_t* result, std::uint32_t addr, std::uint32_t size, const std::string& sInfo) override;
  void DownloadStart(std::uint32_t addr, std::uint32_t size, TEnumDownloadInit eInit, std::uint8_t bInit,
                     const std::string& sInfo) override;
  void DownloadStop(const std::string& sInfo) override;
  void DataRead(std::uint8_t* buffer, std::uint32_t addr, std::uint32_t size, const std::string& sInfo) override;
  void DataWrite(const std::uint8_t* data, std::uint32_t addr, std::uint32_t size, const std::string& sInfo) override;
  void SelectDevice(std::uint16_t wDevice, const std::string& sInfo) override;
  void SelectMemory(TEnumMemoryTyp eMemory, const std::string& sInfo) override;
  void Restart(const std::string& sInfo) override;
  void ProjectIdRead(const std::string& sInfo) override;
  void ProjectIdWrite(std::uint32_t id, const std::string& sInfo) override;

  std::string sSectionEIB = "ZielsystemEIB";

 private:
  void ggfBcuConnect();
  bool bEigenesProtokoll = false;
};

}  // namespace IxarZielsystemD
