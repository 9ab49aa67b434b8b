#pragma once
// The device's bootloader protocol over a serial line. Each command is one
// request frame: STX, the request bytes as upper-case hex digits (command
// byte first, multi-byte values most significant byte first), an 8-bit
// checksum (0xFF minus the byte sum) as two digits, CR, LF. The device answers
// with a lone ACK (0x06) or with a reply frame of the same kind that starts
// with the command byte | 0x80. Frames travel through the RS232 medium's
// SendData and ReceiveData; failures are raised as EZielsystem.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <string>

namespace IxarZielsystemD {

class TZielsystem;

class K47_EXPORT TBootloaderProtokollIxar1RS232 {
 public:
  static constexpr std::uint8_t STX = 0x02;
  static constexpr std::uint8_t ACK = 0x06;
  static constexpr std::uint8_t CR = 0x0D;
  static constexpr std::uint8_t LF = 0x0A;
  // Size of the reply buffer of the single-frame commands.
  static constexpr std::uint32_t cbReplyBuffer = 512;

  // Reads its three settings once from section "ProtokollIxar1" of the
  // facade's profile; the client buffer size is the facade's at this moment.
  TBootloaderProtokollIxar1RS232(TZielsystem* zielsystem, std::uint32_t clientBufferSize);

  void SystemInfo(const std::string& sInfo);
  void ApplicationStop(const std::string& sInfo);
  void ApplicationStart(const std::string& sInfo);
  void WatchdogRetrigger(std::uint8_t bTimeout, const std::string& sInfo);
  void ChecksummeGet(std::uint16_t& wChecksumme, std::uint32_t dwAddr, std::uint32_t dwSize, const std::string& sInfo);
  void DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit, std::uint8_t bInit,
                     const std::string& sInfo);
  void DownloadStop(const std::string& sInfo);
  void DataRead(std::uint8_t* pBuffer, std::uint32_t dwAddr, std::uint32_t dwSize, const std::string& sInfo);
  void DataWrite(const std::uint8_t* pData, std::uint32_t dwAddr, std::uint32_t dwSize, const std::string& sInfo);
  void SelectDevice(std::uint16_t wDevice, const std::string& sInfo);
  void SelectMemory(TEnumMemoryTyp eMemory, const std::string& sInfo);
  void Restart(const std::string& sInfo);
  void ProjectIdRead(const std::string& sInfo);
  void ProjectIdWrite(std::uint32_t dwProjektId, const std::string& sInfo);

  // One request with its repeats. cbReply: the buffer's capacity in, the
  // decoded byte count out. True when the reply is an ACK or echoes the
  // command byte | 0x80.
  bool TransferData(const std::uint8_t* pRequest, std::uint32_t cbRequest, std::uint8_t* pReply,
                    std::uint32_t& cbReply);

  static bool MakeSendData(const std::uint8_t* pData, std::uint32_t cbData, std::string& sText, bool bLF);
  static std::uint8_t Checksumme8Bit(const std::uint8_t* pData, std::uint32_t cbData, std::uint8_t bStart);
  static bool TestChecksumme(const std::uint8_t* pData, std::uint32_t cbData, std::uint8_t& bResidual);
  static bool ToNibble(char c, std::uint8_t& bNibble);
  // cbData: capacity in, decoded count out.
  static bool AsciiToBin(const std::string& sText, std::uint8_t* pData, std::uint32_t& cbData);
  // The payload: the reply without its first (function) and last (checksum) byte.
  static void GetBinDataFromRxData(std::uint8_t* pDest, std::uint32_t& cbDest, const std::uint8_t* pRx,
                                   std::uint32_t cbRx);
  static void Put3Byte(std::uint8_t* p, std::uint32_t value);
  static void Put4Byte(std::uint8_t* p, std::uint32_t value);
  static std::uint32_t Get3Byte(const std::uint8_t* p);
  // Refuses a client buffer size that leaves no room for data in a frame.
  static void PruefeClientBufferSize(std::uint32_t clientBufferSize, const char* funktion);

  // Fields, in this order.
  std::string sSection = "ProtokollIxar1";
  std::uint32_t DelayAfterRS232Error = 1000;
  std::uint32_t RS232ReceiveTimeout = 1000;
  TZielsystem* pZielsystem;
  std::uint16_t wMaxRepeat = 3;
  std::uint32_t ClientBufferSize;

 private:
  void Start(const std::string& name, const std::string& sInfo);
  void Detail(const std::string& zeile);
  // A command answered by ACK.
  void AckBefehl(const char* funktion, const std::uint8_t* pRequest, std::uint32_t cbRequest);
  // A command answered by a data reply of cbPayload bytes, or up to
  // cbPayloadMax where it may carry more; copies the payload and returns
  // its length.
  std::uint32_t DatenBefehl(const char* funktion, const std::uint8_t* pRequest, std::uint32_t cbRequest,
                            std::uint8_t* pPayload, std::uint32_t cbPayload, std::uint32_t cbPayloadMax = 0);
};

}  // namespace IxarZielsystemD
