#pragma once
// The device's bootloader protocol over EIB: every command is written as a
// request (0xAA, command byte, parameters high byte first) into the command
// mailbox of the device's user memory, and the answer of SystemInfo,
// ChecksummeGet and ProjectIdRead is read back from the reply area. Plain
// user-memory reads and writes carry DataRead and DataWrite.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <string>

namespace IxarZielsystemD {

class TZielsystem;

class K47_EXPORT TBootloaderProtokollIxar1Eib {
 public:
  explicit TBootloaderProtokollIxar1Eib(TZielsystem* zielsystem);
  TBootloaderProtokollIxar1Eib(const TBootloaderProtokollIxar1Eib&) = delete;
  TBootloaderProtokollIxar1Eib& operator=(const TBootloaderProtokollIxar1Eib&) = delete;
  ~TBootloaderProtokollIxar1Eib();

  void SystemInfo(const std::string& sInfo);
  void ApplicationStop(const std::string& sInfo);
  void ApplicationStart(const std::string& sInfo);
  void WatchdogRetrigger(std::uint8_t bTimeout, const std::string& sInfo);
  void ChecksummeGet(std::uint16_t& result, std::uint32_t addr, std::uint32_t size, const std::string& sInfo);
  void DownloadStart(std::uint32_t addr, std::uint32_t size, TEnumDownloadInit eInit, std::uint8_t bInit,
                     const std::string& sInfo);
  void DownloadStop(const std::string& sInfo);
  void DataRead(std::uint8_t* buffer, std::uint32_t addr, std::uint32_t size, const std::string& sInfo);
  void DataWrite(const std::uint8_t* data, std::uint32_t addr, std::uint32_t size, const std::string& sInfo);
  void SelectDevice(std::uint16_t wDevice, const std::string& sInfo);
  void SelectMemory(TEnumMemoryTyp eMemory, const std::string& sInfo);
  void Restart(const std::string& sInfo);
  void ProjectIdRead(const std::string& sInfo);
  void ProjectIdWrite(std::uint32_t id, const std::string& sInfo);

  static void Put3Byte(std::uint8_t* dest, std::uint32_t value);
  static void Put4Byte(std::uint8_t* dest, std::uint32_t value);

  // A reply that still shows the request's start and command byte was not
  // ready yet; the request is repeated this many times before giving up.
  static constexpr unsigned MaxNichtBereit = 11;

  // Fields, in this order.
  std::uint8_t bStartByte = 0xAA;
  std::string sSection = "ProtokollIxar1";
  std::uint32_t DelayAfterEibError = 1000;
  TZielsystem* pZielsystem;
  std::uint16_t wMaxRepeat = 3;
  std::uint32_t dwMailboxCommand = 0xFFB00;
  std::uint32_t dwMailboxReply = 0xFFD00;
  std::uint32_t dwMailboxPageChecksum = 0xFFC00;

 private:
  // Common steps 1-3 of every command.
  void Beginn(const std::string& funktion, const std::string& sInfo, const std::string& parameter);
  // The request into the command mailbox, with the repeat loop.
  void Anfrage(const std::string& funktion, const std::uint8_t* req, std::uint32_t n);
  // A read with the repeat loop.
  void Lesen(const std::string& funktion, std::uint8_t* buffer, std::uint32_t addr, std::uint32_t n);
  // Request and reply; a reply that is the request's echo is asked for again.
  void AnfrageAntwort(const std::string& funktion, const std::uint8_t* req, std::uint32_t n, std::uint8_t* reply,
                      std::uint32_t m);
  void ResultatZeile(const std::string& zeile);
};

}  // namespace IxarZielsystemD
