/*
 * Each command is built as a short byte request and handed to TransferData. TransferData encodes
 * it as a hex text frame, sends it through the facade's RS232 medium, repeats failed exchanges up
 * to wMaxRepeat times, then decodes and checksum-tests the answer. Commands answered by a bare
 * acknowledgement go through AckBefehl, and those returning a fixed or bounded payload go through
 * DatenBefehl. DataRead and DataWrite split their range into frames of ClientBufferSize - 5 data
 * bytes. Results are stored in the facade (System.Ist, ApplikationIst, ProjektId.dwIst,
 * wSelectedDevice, eSelectedMemory), and failures raise EZielsystem through Fehler.
 */
#include "BootloaderProtokollIxar1RS232.h"

#include "EibResult.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"
#include "ZielsystemRS232.h"

#include <algorithm>
#include <vector>

namespace IxarZielsystemD {

namespace {
// Passed to every EZielsystem as the source location, together with the caller's line and function
// name.
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/BootloaderProtokollIxar1RS232";

namespace Befehl {
// A data reply starts with the same byte with bit 7 set, so DataRead 0x47 is answered by 0xC7 and
// ChecksummeGet 0x44 by 0xC4.
constexpr std::uint8_t SystemInfo = 0x40, ApplicationStop = 0x41, ApplicationStart = 0x42, WatchdogRetrigger = 0x43,
                       ChecksummeGet = 0x44, DownloadStart = 0x45, DownloadStop = 0x46, DataRead = 0x47,
                       DataWrite = 0x48, SelectDevice = 0x49, SelectMemory = 0x4A, Restart = 0x4D, ProjectIdRead = 0x4E,
                       ProjectIdWrite = 0x4F;
}

// Command byte, 3-byte address and the checksum byte: what a frame holds besides its data.
constexpr std::uint32_t kRahmenOhneDaten = 5;

// Never returns: the line number travels as text, and the error heading is always the RS232
// target-system text.
[[noreturn]] void Fehler(int zeile, const std::string& funktion, const std::string& text, const std::string& detail) {
  throw EZielsystem(SprIxarZielsystem(SPR_RS232_ZIELSYSTEM), text, detail, kDatei, std::to_string(zeile), funktion);
}

const char* SpeicherName(TEnumMemoryTyp e) {
  switch (e) {
    case mtUndefined:
      return "mtUndefined";
    case mtDefault:
      return "mtDefault";
    case mtRam:
      return "mtRam";
    case mtEeprom:
      return "mtEeprom";
    case mtFlash:
      return "mtFlash";
  }
  return "???";
}

// Indexed by nibble, so the frames always carry upper-case hex digits.
const char kHex[] = "0123456789ABCDEF";
}  // namespace

// With no facade or no profile, the initialisers' values 1000, 1000 and 3 stay in force.
TBootloaderProtokollIxar1RS232::TBootloaderProtokollIxar1RS232(TZielsystem* zielsystem, std::uint32_t clientBufferSize)
    : pZielsystem(zielsystem), ClientBufferSize(clientBufferSize) {
  if (!pZielsystem || !pZielsystem->pProfile) return;
  TZielsystemProfile* p = pZielsystem->pProfile;
  DelayAfterRS232Error = p->ProfileRW(sSection, "DelayAfterRS232Error", static_cast<std::uint16_t>(1000));
  RS232ReceiveTimeout = p->ProfileRW(sSection, "RS232ReceiveTimeout", static_cast<std::uint16_t>(1000));
  wMaxRepeat = p->ProfileRW(sSection, "MaxRepeat", static_cast<std::uint16_t>(3));
}

// ------------------------------------------------------------------ frame helpers

std::uint8_t TBootloaderProtokollIxar1RS232::Checksumme8Bit(const std::uint8_t* pData, std::uint32_t cbData,
                                                            std::uint8_t bStart) {
  // Subtracting every byte from bStart gives bStart minus the byte sum, modulo 256; for the
  // request {0x40} and start 0xFF that is 0xBF.
  std::uint8_t s = bStart;
  for (std::uint32_t i = 0; i < cbData; ++i) s = static_cast<std::uint8_t>(s - pData[i]);
  return s;
}

// A decoded frame still holds its checksum byte, so a good frame leaves 0: for {0x40, 0xBF}, 0xFF
// - 0x40 - 0xBF = 0. A single byte carries no checksum and passes only as ACK. bResidual stays 0
// for empty or single-byte input.
bool TBootloaderProtokollIxar1RS232::TestChecksumme(const std::uint8_t* pData, std::uint32_t cbData,
                                                    std::uint8_t& bResidual) {
  bResidual = 0;
  if (!pData || cbData == 0) return false;
  if (cbData == 1) return pData[0] == ACK;
  bResidual = Checksumme8Bit(pData, cbData, 0xFF);
  return bResidual == 0;
}

// Gives false and an empty text for null or empty data, so no frame without content is ever built.
bool TBootloaderProtokollIxar1RS232::MakeSendData(const std::uint8_t* pData, std::uint32_t cbData, std::string& sText,
                                                  bool bLF) {
  sText.clear();
  if (!pData || cbData == 0) return false;
  // Room for STX, two digits per byte, two checksum digits, CR and LF.
  sText.reserve(2 * cbData + 5);
  sText += static_cast<char>(STX);
  // High nibble first: 0x4E becomes "4E".
  auto digits = [&sText](std::uint8_t b) {
    sText += kHex[b >> 4];
    sText += kHex[b & 0x0F];
  };
  for (std::uint32_t i = 0; i < cbData; ++i) digits(pData[i]);
  digits(Checksumme8Bit(pData, cbData, 0xFF));
  sText += static_cast<char>(CR);
  if (bLF) sText += static_cast<char>(LF);
  return true;
}

// Lower-case digits are accepted on receive even though this side sends only upper case.
bool TBootloaderProtokollIxar1RS232::ToNibble(char c, std::uint8_t& bNibble) {
  if (c >= '0' && c <= '9') {
    bNibble = static_cast<std::uint8_t>(c - '0');
  } else if (c >= 'A' && c <= 'F') {
    bNibble = static_cast<std::uint8_t>(c - 'A' + 10);
  } else if (c >= 'a' && c <= 'f') {
    bNibble = static_cast<std::uint8_t>(c - 'a' + 10);
  } else {
    return false;
  }
  return true;
}

// cbData is the capacity on entry; it is zeroed first, so any false return leaves a count of 0.
bool TBootloaderProtokollIxar1RS232::AsciiToBin(const std::string& sText, std::uint8_t* pData, std::uint32_t& cbData) {
  const std::uint32_t kapazitaet = cbData;
  cbData = 0;
  if (!pData || sText.empty()) return false;
  // A one-character reply is taken as the raw ACK character itself, not as hex, because the
  // device's bare acknowledgement is not framed.
  if (sText.size() == 1) {
    if (static_cast<std::uint8_t>(sText[0]) != ACK || kapazitaet < 1) return false;
    pData[0] = ACK;
    cbData = 1;
    return true;
  }
  // Every pair of digits yields one byte, so "C7123456" needs a capacity of at least 4. Any
  // character that is not a hex digit, framing characters included, makes the decode fail.
  if (sText.size() % 2 != 0 || sText.size() / 2 > kapazitaet) return false;
  for (std::size_t i = 0; i < sText.size(); i += 2) {
    std::uint8_t hoch, tief;
    if (!ToNibble(sText[i], hoch) || !ToNibble(sText[i + 1], tief)) {
      cbData = 0;
      return false;
    }
    pData[i / 2] = static_cast<std::uint8_t>(hoch << 4 | tief);
  }
  cbData = static_cast<std::uint32_t>(sText.size() / 2);
  return true;
}

// Strips the function byte and the checksum: a ChecksummeGet reply {0xC4, 0x12, 0x34, cs} gives
// the two bytes 0x12 0x34. Replies shorter than 3 bytes give 0.
void TBootloaderProtokollIxar1RS232::GetBinDataFromRxData(std::uint8_t* pDest, std::uint32_t& cbDest,
                                                          const std::uint8_t* pRx, std::uint32_t cbRx) {
  cbDest = cbRx > 2 ? cbRx - 2 : 0;
  if (cbDest > 0 && pDest) std::copy(pRx + 1, pRx + 1 + cbDest, pDest);
}

// Most significant byte first; bits above 24 are dropped, so 0x01234567 becomes 0x23 0x45 0x67.
void TBootloaderProtokollIxar1RS232::Put3Byte(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 16);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v);
}

// The top byte comes first, then the lower three through Put3Byte.
void TBootloaderProtokollIxar1RS232::Put4Byte(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  Put3Byte(p + 1, v);
}

// Inverse of Put3Byte.
std::uint32_t TBootloaderProtokollIxar1RS232::Get3Byte(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// ------------------------------------------------------------------ one request

bool TBootloaderProtokollIxar1RS232::TransferData(const std::uint8_t* pRequest, std::uint32_t cbRequest,
                                                  std::uint8_t* pReply, std::uint32_t& cbReply) {
  static const char* const kFunktion = "TBootloaderProtokollIxar1RS232::TransferData";
  // The capacity is saved before cbReply is zeroed, so that every early false return reports no
  // bytes.
  const std::uint32_t kapazitaet = cbReply;
  cbReply = 0;
  if (!pRequest || cbRequest == 0 || !pReply || !pZielsystem || !pZielsystem->pZielsystemRS232) return false;
  // Only a medium of the RS232 base type is used; any other object yields false.
  auto* medium = dynamic_cast<TZielsystemRS232Basis*>(pZielsystem->pZielsystemRS232);
  if (!medium) return false;
  TZielsystemLog* log = pZielsystem->pLog;

  std::string sSendData;
  // Built once with LF and resent unchanged on every repeat.
  MakeSendData(pRequest, cbRequest, sSendData, true);
  const auto* rahmen = reinterpret_cast<const std::uint8_t*>(sSendData.data());

  std::string sReceiveData;
  int result = -1;
  std::uint16_t wRepeat = 0;
  // Only a failed exchange with the medium is repeated. A reply that arrives but fails to decode
  // or to pass its checksum raises at once below.
  for (; wRepeat < wMaxRepeat; ++wRepeat) {
    pZielsystem->ggfBenutzerAbbruch(kFunktion);
    log->RS232SendData(rahmen, static_cast<std::uint32_t>(sSendData.size()));
    // Snapshot of the medium's received-character count, so that a change after the receive proves
    // this frame got an answer.
    const std::uint64_t empfangen = medium->ZeichenEmpfangen();
    // A send result of 0 marks the frame as delivered but unanswered, and 1 aborts with
    // EBenutzerAbbruch. Other values do not end the attempt; its outcome is decided by the receive
    // result.
    result = medium->SendData(sSendData);
    log->RS232Result(result);
    if (result == 0) pZielsystem->Zugestellt(TZielsystem::zuUnbeantwortet);
    if (result == 1) throw EBenutzerAbbruch(kFunktion);
    {
      // The scope limits the indentation to the "ReceiveData - Start" line.
      TLogEinrueckung einrueckung(log);
      log->Write("ReceiveData - Start");
    }
    result = medium->ReceiveData(sReceiveData, RS232ReceiveTimeout);
    // Any byte back, even a damaged answer, shows a device that took the frame.
    if (medium->ZeichenEmpfangen() != empfangen) pZielsystem->Zugestellt(TZielsystem::zuErreicht);
    log->RS232ReceiveData(reinterpret_cast<const std::uint8_t*>(sReceiveData.data()),
                          static_cast<std::uint32_t>(sReceiveData.size()));
    log->RS232Result(result);
    if (result == 1) throw EBenutzerAbbruch(kFunktion);
    // 0 leaves the loop with the text in sReceiveData; any value other than 0 or 1 waits
    // DelayAfterRS232Error and tries again.
    if (result == 0) break;
    pZielsystem->Delay(DelayAfterRS232Error);
  }
  // Also reached with wMaxRepeat 0, where the loop never runs and the detail reports the initial
  // result -1.
  if (wRepeat >= wMaxRepeat)
    Fehler(__LINE__, kFunktion, SprIxarZielsystem(SPR_FEHLER_KOMMUNIKATION),
           "wRepeat >= wMaxRepeat\n" + TEibLibResult().Text(result));

  if (sReceiveData.empty()) Fehler(__LINE__, kFunktion, "No data received!", "sReceiveData.IsEmpty()");
  // The decode gets the caller's full capacity as its limit.
  std::uint32_t n = kapazitaet;
  if (!AsciiToBin(sReceiveData, pReply, n))
    Fehler(__LINE__, kFunktion, "AsciiToBin()", "No valid characters received!");
  std::uint8_t rest = 0;
  if (!TestChecksumme(pReply, n, rest))
    Fehler(__LINE__, kFunktion, "TestChecksumme()", Format("Checksum = 0x%02X", rest));
  cbReply = n;
  // The decoded count still includes the checksum byte. A reply with any other first byte gives
  // false, which every caller turns into an error.
  return pReply[0] == ACK || pReply[0] == (pRequest[0] | 0x80);
}

// ------------------------------------------------------------------ commands

void TBootloaderProtokollIxar1RS232::Start(const std::string& name, const std::string& sInfo) {
  pZielsystem->pLog->Write("*** TBootloaderProtokollIxar1RS232::" + name);
  if (!sInfo.empty()) pZielsystem->MeterText2(sInfo);
}

void TBootloaderProtokollIxar1RS232::Detail(const std::string& zeile) {
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(zeile);
}

void TBootloaderProtokollIxar1RS232::AckBefehl(const char* funktion, const std::uint8_t* pRequest,
                                               std::uint32_t cbRequest) {
  // TransferData also accepts a function echo, so the ACK is tested separately; a data reply where
  // ACK is expected is an error.
  std::uint8_t reply[cbReplyBuffer];
  std::uint32_t cb = sizeof reply;
  if (!TransferData(pRequest, cbRequest, reply, cb))
    Fehler(__LINE__, funktion, "Error: TransferData()", "Error: TransferData()");
  if (reply[0] != ACK) Fehler(__LINE__, funktion, "No ACK!", Format("Data: 0x%02X", reply[0]));
}

std::uint32_t TBootloaderProtokollIxar1RS232::DatenBefehl(const char* funktion, const std::uint8_t* pRequest,
                                                          std::uint32_t cbRequest, std::uint8_t* pPayload,
                                                          std::uint32_t cbPayload, std::uint32_t cbPayloadMax) {
  std::uint8_t reply[cbReplyBuffer];
  std::uint32_t cb = sizeof reply;
  if (!TransferData(pRequest, cbRequest, reply, cb))
    Fehler(__LINE__, funktion, "Error: TransferData()", "Error: TransferData()");
  // A bare ACK passes TransferData but fails here, because a data command needs its echoed
  // function byte.
  if (reply[0] != (pRequest[0] | 0x80))
    Fehler(__LINE__, funktion, "Received wrong function!", Format("funct: 0x%02X", reply[0]));
  std::uint8_t payload[cbReplyBuffer];
  std::uint32_t n = 0;
  GetBinDataFromRxData(payload, n, reply, cb);
  // With the default cbPayloadMax of 0 the payload must be exactly cbPayload bytes. SystemInfo
  // allows 6 or 7. pPayload must hold the larger bound.
  if (n < cbPayload || n > std::max(cbPayload, cbPayloadMax))
    Fehler(__LINE__, funktion, "Wrong data size!", Format("Buffer-Size:  0x%06X\nRX-Data-Size: 0x%06X", cbPayload, n));
  std::copy(payload, payload + n, pPayload);
  return n;
}

void TBootloaderProtokollIxar1RS232::SystemInfo(const std::string& sInfo) {
  Start("SystemInfo", sInfo);
  const std::uint8_t req[] = {Befehl::SystemInfo};
  // The three words; a device may append the run state of its application.
  std::uint8_t d[7];
  const std::uint32_t n = DatenBefehl("TBootloaderProtokollIxar1RS232::SystemInfo", req, sizeof req, d, 6, 7);
  auto& ist = pZielsystem->System.Ist;
  // Each word arrives high byte first.
  ist.wBootloader = static_cast<std::uint16_t>(d[0] << 8 | d[1]);
  ist.wHardware = static_cast<std::uint16_t>(d[2] << 8 | d[3]);
  ist.wFirmware = static_cast<std::uint16_t>(d[4] << 8 | d[5]);
  // -1 records that the device sent only six bytes; otherwise the seventh byte yields 0 or 1.
  pZielsystem->ApplikationIst = n == 7 ? static_cast<std::int8_t>(d[6] != 0) : std::int8_t{-1};
  Detail(
      Format("wBootloader=0x%04X, wHardware=0x%04X, wFirmware=0x%04X", ist.wBootloader, ist.wHardware, ist.wFirmware));
  if (n == 7) Detail(Format("Application=%u", static_cast<unsigned>(d[6])));
}

void TBootloaderProtokollIxar1RS232::ApplicationStop(const std::string& sInfo) {
  Start("ApplicationStop", sInfo);
  const std::uint8_t req[] = {Befehl::ApplicationStop};
  AckBefehl("TBootloaderProtokollIxar1RS232::ApplicationStop", req, sizeof req);
}

void TBootloaderProtokollIxar1RS232::ApplicationStart(const std::string& sInfo) {
  Start("ApplicationStart", sInfo);
  const std::uint8_t req[] = {Befehl::ApplicationStart};
  AckBefehl("TBootloaderProtokollIxar1RS232::ApplicationStart", req, sizeof req);
}

void TBootloaderProtokollIxar1RS232::WatchdogRetrigger(std::uint8_t bTimeout, const std::string& sInfo) {
  Start("WatchdogRetrigger", sInfo);
  Detail(Format("bTimeout=0x%02X, sInfo=\"%s\"", bTimeout, sInfo.c_str()));
  const std::uint8_t req[] = {Befehl::WatchdogRetrigger, bTimeout};
  AckBefehl("TBootloaderProtokollIxar1RS232::WatchdogRetrigger", req, sizeof req);
}

void TBootloaderProtokollIxar1RS232::ChecksummeGet(std::uint16_t& wChecksumme, std::uint32_t dwAddr,
                                                   std::uint32_t dwSize, const std::string& sInfo) {
  Start("ChecksummeGet", sInfo);
  Detail(Format("dwAddr=0x%06X, Size=0x%04X, sInfo=\"%s\"", dwAddr, dwSize, sInfo.c_str()));
  // Command, 3-byte address and 3-byte size; a size above 0xFFFFFF loses its upper bits.
  std::uint8_t req[7] = {Befehl::ChecksummeGet};
  Put3Byte(req + 1, dwAddr);
  Put3Byte(req + 4, dwSize);
  std::uint8_t d[2];
  DatenBefehl("TBootloaderProtokollIxar1RS232::ChecksummeGet", req, sizeof req, d, sizeof d);
  wChecksumme = static_cast<std::uint16_t>(d[0] << 8 | d[1]);
  Detail(Format("wChecksumme=0x%04X", wChecksumme));
}

void TBootloaderProtokollIxar1RS232::DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit,
                                                   std::uint8_t bInit, const std::string& sInfo) {
  Start("DownloadStart", sInfo);
  Detail(Format("dwAddr=0x%06X, Size=0x%04X, eInit=0x%04X, bInit=0x%02X", dwAddr, dwSize, static_cast<unsigned>(eInit),
                bInit));
  // Command, 3-byte address, 3-byte size, eInit cut to one byte, then bInit.
  std::uint8_t req[9] = {Befehl::DownloadStart};
  Put3Byte(req + 1, dwAddr);
  Put3Byte(req + 4, dwSize);
  req[7] = static_cast<std::uint8_t>(eInit);
  req[8] = bInit;
  AckBefehl("TBootloaderProtokollIxar1RS232::DownloadStart", req, sizeof req);
}

void TBootloaderProtokollIxar1RS232::DownloadStop(const std::string& sInfo) {
  Start("DownloadStop", sInfo);
  const std::uint8_t req[] = {Befehl::DownloadStop};
  AckBefehl("TBootloaderProtokollIxar1RS232::DownloadStop", req, sizeof req);
}

void TBootloaderProtokollIxar1RS232::PruefeClientBufferSize(std::uint32_t clientBufferSize, const char* funktion) {
  // Each frame carries ClientBufferSize - 5 data bytes; at 5 or less that
  // count would wrap to some four thousand million.
  if (clientBufferSize <= kRahmenOhneDaten)
    Fehler(__LINE__, funktion, "ClientBufferSize zu klein!",
           Format("ClientBufferSize = %u\nEin Datenrahmen braucht mindestens %u Bytes.", clientBufferSize,
                  kRahmenOhneDaten + 1));
}

void TBootloaderProtokollIxar1RS232::DataRead(std::uint8_t* pBuffer, std::uint32_t dwAddr, std::uint32_t dwSize,
                                              const std::string& sInfo) {
  static const char* const kFunktion = "TBootloaderProtokollIxar1RS232::DataRead";
  Start("DataRead", sInfo);
  Detail(Format("dwAddr=0x%06X, Size=0x%04X, Info=\"%s\"", dwAddr, dwSize, sInfo.c_str()));
  // The limit holds whatever the frame size is. The loop below still splits a read when
  // ClientBufferSize - 5 is smaller: with ClientBufferSize 64, 200 bytes go as 59, 59, 59 and 23.
  if (dwSize > 0xFF) {
    const std::string t = "TBootloaderProtokollIxar1RS232::DataRead\n_Size > 0xFF";
    Fehler(__LINE__, kFunktion, t, t);
  }
  // A zero-length read returns before the buffer-size check and sends nothing.
  if (dwSize == 0) return;
  PruefeClientBufferSize(ClientBufferSize, kFunktion);
  // The decoded reply is function byte, 3-byte address, n data bytes and checksum, that is n + 5,
  // which the chunk size keeps within ClientBufferSize.
  std::vector<std::uint8_t> reply(ClientBufferSize);
  std::vector<std::uint8_t> payload(ClientBufferSize);
  std::uint32_t addr = dwAddr;
  std::uint32_t rest = dwSize;
  std::uint8_t* ziel = pBuffer;
  while (rest > 0) {
    const std::uint32_t n = std::min(rest, ClientBufferSize - kRahmenOhneDaten);
    std::uint8_t req[7] = {Befehl::DataRead};
    Put3Byte(req + 1, addr);
    Put3Byte(req + 4, n);
    std::uint32_t cb = ClientBufferSize;
    if (!TransferData(req, sizeof req, reply.data(), cb))
      Fehler(__LINE__, kFunktion, "Error: TransferData()", "Error: TransferData()");
    if (reply[0] != (Befehl::DataRead | 0x80)) Fehler(__LINE__, kFunktion, "Wrong function!", "Wrong function!");
    std::uint32_t cbBinData = 0;
    GetBinDataFromRxData(payload.data(), cbBinData, reply.data(), cb);
    // At least the 3-byte address echo must be present before it is read.
    if (cbBinData <= 3)
      Fehler(__LINE__, kFunktion, "Wrong data size!", Format("cbBinData <= 3\ncbBinData: 0x%06X\n", cbBinData));
    // The device repeats the start address first; a different value means the answer belongs to
    // another frame.
    const std::uint32_t echo = Get3Byte(payload.data());
    if (echo != addr)
      Fehler(__LINE__, kFunktion, "Wrong address!",
             Format("dwAddrStart:    0x%06X\ndwAddrReceived: 0x%06X", addr, echo));
    if (cbBinData != n + 3)
      Fehler(__LINE__, kFunktion, "Wrong data size!",
             Format("Buffer-Size:  0x%06X\nRX-Data-Size: 0x%06X", n, cbBinData - 3));
    // pBuffer must hold dwSize bytes; each chunk lands right after the previous one.
    std::copy(payload.begin() + 3, payload.begin() + 3 + n, ziel);
    addr += n;
    ziel += n;
    rest -= n;
  }
}

void TBootloaderProtokollIxar1RS232::DataWrite(const std::uint8_t* pData, std::uint32_t dwAddr, std::uint32_t dwSize,
                                               const std::string& sInfo) {
  static const char* const kFunktion = "TBootloaderProtokollIxar1RS232::DataWrite";
  Start("DataWrite", sInfo);
  Detail(Format("dwAddr=0x%06X, Size=0x%04X, Info=\"%s\"", dwAddr, dwSize, sInfo.c_str()));
  if (dwSize == 0) return;
  PruefeClientBufferSize(ClientBufferSize, kFunktion);
  // A frame holds the command, the 3-byte address and n data bytes, so n + 4 stays within
  // ClientBufferSize - 1; no length field is sent.
  std::vector<std::uint8_t> req(ClientBufferSize);
  std::uint8_t reply[cbReplyBuffer];
  std::uint32_t addr = dwAddr;
  std::uint32_t rest = dwSize;
  const std::uint8_t* quelle = pData;
  while (rest > 0) {
    const std::uint32_t n = std::min(rest, ClientBufferSize - kRahmenOhneDaten);
    req[0] = Befehl::DataWrite;
    Put3Byte(req.data() + 1, addr);
    std::copy(quelle, quelle + n, req.begin() + 4);
    std::uint32_t cb = sizeof reply;
    if (!TransferData(req.data(), n + 4, reply, cb))
      Fehler(__LINE__, kFunktion, "Error: TransferData()", "Error: TransferData()");
    addr += n;
    quelle += n;
    rest -= n;
    // Only the last frame's reply must be an ACK. Earlier frames need only pass TransferData,
    // where a function echo 0xC8 also counts.
    if (rest == 0 && reply[0] != ACK) Fehler(__LINE__, kFunktion, "No ACK!", Format("Data: 0x%02X", reply[0]));
  }
}

void TBootloaderProtokollIxar1RS232::SelectDevice(std::uint16_t wDevice, const std::string& sInfo) {
  Start("SelectDevice", sInfo);
  Detail(Format("wDevice=0x%04X", wDevice));
  pZielsystem->MeterText2(SprIxarZielsystem(SPR_DEVICE_WAEHLEN));
  // The device number goes high byte first.
  const std::uint8_t req[] = {Befehl::SelectDevice, static_cast<std::uint8_t>(wDevice >> 8),
                              static_cast<std::uint8_t>(wDevice)};
  AckBefehl("TBootloaderProtokollIxar1RS232::SelectDevice", req, sizeof req);
  // Stored only after the ACK, so a failed selection leaves the facade's previous device in place.
  pZielsystem->wSelectedDevice = wDevice;
}

void TBootloaderProtokollIxar1RS232::SelectMemory(TEnumMemoryTyp eMemory, const std::string& sInfo) {
  Start("SelectMemory", sInfo);
  // The enumerator is sent as a single byte.
  const auto wert = static_cast<std::uint8_t>(eMemory);
  Detail(Format("TEnumMemoryTyp=0x%02X (%s)", wert, SpeicherName(eMemory)));
  pZielsystem->MeterText2(SprIxarZielsystem(SPR_SPEICHER_AUSWAEHLEN));
  const std::uint8_t req[] = {Befehl::SelectMemory, wert};
  AckBefehl("TBootloaderProtokollIxar1RS232::SelectMemory", req, sizeof req);
  // As with the device, stored only after the ACK.
  pZielsystem->eSelectedMemory = eMemory;
}

void TBootloaderProtokollIxar1RS232::Restart(const std::string& sInfo) {
  Start("Restart", sInfo);
  const std::uint8_t req[] = {Befehl::Restart};
  AckBefehl("TBootloaderProtokollIxar1RS232::Restart", req, sizeof req);
}

void TBootloaderProtokollIxar1RS232::ProjectIdRead(const std::string& sInfo) {
  Start("ProjectIdRead", sInfo);
  const std::uint8_t req[] = {Befehl::ProjectIdRead};
  std::uint8_t d[4];
  DatenBefehl("TBootloaderProtokollIxar1RS232::ProjectIdRead", req, sizeof req, d, sizeof d);
  // The identifier arrives most significant byte first.
  pZielsystem->ProjektId.dwIst = static_cast<std::uint32_t>(d[0]) << 24 | static_cast<std::uint32_t>(d[1]) << 16 |
                                 static_cast<std::uint32_t>(d[2]) << 8 | d[3];
  Detail(Format("dwProjektId=0x%08X", pZielsystem->ProjektId.dwIst));
}

void TBootloaderProtokollIxar1RS232::ProjectIdWrite(std::uint32_t dwProjektId, const std::string& sInfo) {
  Start("ProjectIdWrite", sInfo);
  Detail(Format("ProjektId=0x%08X", dwProjektId));
  // Command byte followed by the identifier, most significant byte first.
  std::uint8_t req[5] = {Befehl::ProjectIdWrite};
  Put4Byte(req + 1, dwProjektId);
  AckBefehl("TBootloaderProtokollIxar1RS232::ProjectIdWrite", req, sizeof req);
}

}  // namespace IxarZielsystemD
