#pragma once
// The RS232 medium. TZielsystemRS232Basis owns the serial port driver, opens
// and closes the port and moves one frame text out and one reply line in;
// TZielsystemRS232 takes the port settings from the facade, forwards the
// bootloader commands to the facade's RS232 protocol and refuses what a
// serial line cannot do.
#include <K47Export.h>

#include "ZielsystemEibBasis.h"  // the medium base TZielsystemBasis

#include <cstdint>
#include <functional>
#include <string>

namespace IxarZielsystemD {

class TComDrv;

class K47_EXPORT TZielsystemRS232Basis : public TZielsystemBasis {
 public:
  // The failure result of SendData and ReceiveData.
  static constexpr int RS232Fehler = 512;
  // The reply wait used for a time-out of 0, which would otherwise wait for ever.
  static constexpr std::uint32_t StandardReceiveTimeout = 1000;

  explicit TZielsystemRS232Basis(TZielsystem* zielsystem);
  ~TZielsystemRS232Basis() override;

  void SetComPort(std::uint16_t port) { wComPort = port; }
  void SetBaudRate(std::uint32_t baud) { dwBaudRate = baud; }
  void SetMaxRepeat(std::uint16_t n) { wMaxRepeat = n; }
  std::uint16_t GetComPort() const { return wComPort; }
  std::uint32_t GetBaudRate() const { return dwBaudRate; }
  std::uint16_t GetMaxRepeat() const { return wMaxRepeat; }

  // Opens a fresh driver on the stored port; bConnected tells whether it opened.
  void Connect() override;
  void Disconnect() override;

  // 0 when the whole text went out, RS232Fehler otherwise.
  int SendData(const std::string& sText);
  // 0 with one reply line in sReceive, RS232Fehler after the time-out (ms).
  int ReceiveData(std::string& sReceive, std::uint32_t dwTimeout);
  // The bytes ReceiveData read from the line so far: whether the device
  // answered a frame at all. What SendData drains before a frame goes out
  // is left out: it is the rest of an earlier answer (its line feed).
  std::uint64_t ZeichenEmpfangen() const { return dwZeichenEmpfangen; }

  TComDrv* GetComDrv() const { return pComDrv; }
  // Makes the driver at each connect; a plain TComDrv unless a test installs another.
  std::function<TComDrv*(std::uint16_t port, std::uint32_t baud)> ComDrvFabrik;

 protected:
  TComDrv* pComDrv = nullptr;
  std::uint16_t wComPort = 1;
  std::uint32_t dwBaudRate = 9600;
  std::uint16_t wMaxRepeat = 3;
  std::uint64_t dwZeichenEmpfangen = 0;
};

class K47_EXPORT TZielsystemRS232 : public TZielsystemRS232Basis {
 public:
  // Takes the port settings from the facade's options record and makes the
  // facade's RS232 protocol object when it has none yet; the medium deletes
  // it again with itself, and the facade's RS232 download engine too.
  explicit TZielsystemRS232(TZielsystem* zielsystem);
  ~TZielsystemRS232() override;

  void Connect() override;
  void Disconnect() override;

  bool ProgPhysAddress() override;
  bool ProgApplication() override;
  void Auslesen() override;

  // Runs the facade's RS232 download engine on the image.
  bool DownloadBlock(THexFileData* image, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                     TEnumDownloadInit eInit) override;

  void SystemInfo(const std::string& sInfo) override;
  void ApplicationStop(const std::string& sInfo) override;
  // Confirmed by the system information that follows: a device that reports
  // its application stopped raises "Application not started!".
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
  // Confirmed by a ProjectIdRead: another id raises "Project id not confirmed!".
  void ProjectIdWrite(std::uint32_t id, const std::string& sInfo) override;

 private:
  // The facade's protocol, after connecting when not connected; null without it.
  class TBootloaderProtokollIxar1RS232* Protokoll();
  bool bEigenesProtokoll = false;
};

}  // namespace IxarZielsystemD
