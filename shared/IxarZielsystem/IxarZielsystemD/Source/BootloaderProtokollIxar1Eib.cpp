/*
 * Drives a device bootloader over EIB through a command and reply mailbox in the target's user
 * memory. Each command writes a request with `Anfrage`: a start byte, a command byte and
 * big-endian parameters, sent to dwMailboxCommand. Commands that return data then read
 * dwMailboxReply through `Lesen`, and `AnfrageAntwort` repeats the request while the reply still
 * echoes it. `Anfrage`, `Lesen` and `DataWrite` each try up to wMaxRepeat times and throw
 * `EZielsystem` when every attempt fails. Each command first logs through `Beginn`, and results go
 * to pZielsystem fields and to the log through `ResultatZeile`.
 */
#include "BootloaderProtokollIxar1Eib.h"

#include "EibResult.h"
#include "EtsSchnittstelle.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <vector>

namespace IxarZielsystemD {

namespace {
// kDatei is passed with __LINE__ and the method name into every EZielsystem thrown here.
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/BootloaderProtokollIxar1Eib";
constexpr const char* kKlasse = "TBootloaderProtokollIxar1Eib::";

std::string Name(const char* methode) { return std::string(kKlasse) + methode; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

const char* MemoryName(TEnumMemoryTyp e) {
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
}  // namespace

// Both settings come from the profile section sSection through ProfileRW, with 1000 for
// DelayAfterEibError and 3 for MaxRepeat passed as defaults.
TBootloaderProtokollIxar1Eib::TBootloaderProtokollIxar1Eib(TZielsystem* zielsystem) : pZielsystem(zielsystem) {
  DelayAfterEibError =
      pZielsystem->pProfile->ProfileRW(sSection, "DelayAfterEibError", static_cast<std::uint16_t>(1000));
  wMaxRepeat = pZielsystem->pProfile->ProfileRW(sSection, "MaxRepeat", static_cast<std::uint16_t>(3));
}

TBootloaderProtokollIxar1Eib::~TBootloaderProtokollIxar1Eib() = default;

// Writes the low 24 bits big-endian and drops the top byte: 0x12345678 becomes 34 56 78.
void TBootloaderProtokollIxar1Eib::Put3Byte(std::uint8_t* dest, std::uint32_t value) {
  dest[0] = static_cast<std::uint8_t>(value >> 16);
  dest[1] = static_cast<std::uint8_t>(value >> 8);
  dest[2] = static_cast<std::uint8_t>(value);
}

void TBootloaderProtokollIxar1Eib::Put4Byte(std::uint8_t* dest, std::uint32_t value) {
  dest[0] = static_cast<std::uint8_t>(value >> 24);
  dest[1] = static_cast<std::uint8_t>(value >> 16);
  dest[2] = static_cast<std::uint8_t>(value >> 8);
  dest[3] = static_cast<std::uint8_t>(value);
}

// The TLogEinrueckung object indents only the parameter line and only until the end of its block.
void TBootloaderProtokollIxar1Eib::Beginn(const std::string& funktion, const std::string& sInfo,
                                         const std::string& parameter) {
  pZielsystem->pLog->Write("*** " + funktion);
  if (!sInfo.empty()) pZielsystem->MeterText2(sInfo);
  if (!parameter.empty()) {
    TLogEinrueckung einrueckung(pZielsystem->pLog);
    pZielsystem->pLog->Write(parameter);
  }
}

void TBootloaderProtokollIxar1Eib::ResultatZeile(const std::string& zeile) {
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(zeile);
}

// The mask marks all n request bytes, and von to bis is the inclusive range dwMailboxCommand to
// dwMailboxCommand + n - 1. A result of 0 returns and 1 throws EBenutzerAbbruch. Any other result
// waits DelayAfterEibError, restarts communication and tries again.
void TBootloaderProtokollIxar1Eib::Anfrage(const std::string& funktion, const std::uint8_t* req, std::uint32_t n) {
  TZielsystem* zs = pZielsystem;
  const std::vector<std::uint8_t> maske(n, 0xFF);
  const std::uint32_t von = dwMailboxCommand, bis = dwMailboxCommand + n - 1;
  int r = -1;
  for (unsigned versuch = 0; versuch < wMaxRepeat; ++versuch) {
    zs->ggfBenutzerAbbruch(funktion);
    // The write is logged before it is sent; the read in Lesen is logged after, so the log shows
    // the bytes received.
    zs->pLog->EibWriteUserMemBlock(req, von, von, bis, maske.data());
    r = zs->pEts2Cdi->EibWriteUserMemBlock(req, von, von, bis, maske.data());
    zs->pLog->EibLibResult(r);
    zs->Zugestellt(EibZustellung(r));
    if (r == 0) return;
    if (r == 1) throw EBenutzerAbbruch(funktion);
    zs->Delay(DelayAfterEibError);
    zs->pEts2Cdi->EibStartComm();
  }
  // With wMaxRepeat 0 the loop never runs, r stays -1, and the message says so instead of
  // translating r.
  const std::string grund = wMaxRepeat == 0 ? std::string("MaxRepeat == 0") : TEibLibResult().Text(r);
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), SprIxarZielsystem(SPR_FEHLER_KOMMUNIKATION),
                    "ETS->EibWriteUserMemBlock()\n" + grund, kDatei, std::to_string(__LINE__), funktion);
}

void TBootloaderProtokollIxar1Eib::Lesen(const std::string& funktion, std::uint8_t* buffer, std::uint32_t addr,
                                        std::uint32_t n) {
  TZielsystem* zs = pZielsystem;
  const std::uint32_t bis = addr + n - 1;
  int r = -1;
  for (unsigned versuch = 0; versuch < wMaxRepeat; ++versuch) {
    zs->ggfBenutzerAbbruch(funktion);
    r = zs->pEts2Cdi->EibReadUserMemBlock(buffer, addr, addr, bis);
    zs->pLog->EibReadUserMemBlock(buffer, addr, addr, bis);
    zs->pLog->EibLibResult(r);
    zs->Zugestellt(EibZustellung(r));
    if (r == 0) return;
    if (r == 1) throw EBenutzerAbbruch(funktion);
    zs->Delay(DelayAfterEibError);
    zs->pEts2Cdi->EibStartComm();
  }
  const std::string grund = wMaxRepeat == 0 ? std::string("MaxRepeat == 0") : TEibLibResult().Text(r);
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), SprIxarZielsystem(SPR_FEHLER_KOMMUNIKATION),
                    "ETS->EibReadUserMemBlock()\n" + grund, kDatei, std::to_string(__LINE__), funktion);
}

// At most MaxNichtBereit + 1 requests are sent before the throw. When m is less than 2 the echo
// test is skipped, so the first reply is always accepted.
void TBootloaderProtokollIxar1Eib::AnfrageAntwort(const std::string& funktion, const std::uint8_t* req,
                                                 std::uint32_t n, std::uint8_t* reply, std::uint32_t m) {
  // A device that has not prepared its answer yet still shows the request in
  // the reply area (start byte and command byte). Such a reply is stale: the
  // request is sent again, without a pause, as the checksum check does.
  std::vector<std::uint8_t> antwort(m);
  for (unsigned nichtBereit = 0;; ++nichtBereit) {
    Anfrage(funktion, req, n);
    Lesen(funktion, antwort.data(), dwMailboxReply, m);
    const bool echo = m >= 2 && antwort[0] == req[0] && antwort[1] == req[1];
    if (!echo) break;
    {
      TLogEinrueckung einrueckung(pZielsystem->pLog);
      pZielsystem->pLog->Write(Format("ERROR: Antwort nicht bereit (0x%02X%02X)", antwort[0], antwort[1]));
    }
    if (nichtBereit >= MaxNichtBereit)
      throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), SprIxarZielsystem(SPR_FEHLER_KOMMUNIKATION),
                        Format("ETS->EibReadUserMemBlock()\nAntwort=0x%02X%02X", antwort[0], antwort[1]), kDatei,
                        std::to_string(__LINE__), funktion);
  }
  // The caller's reply buffer is filled only after a reply that is not an echo, so it stays
  // untouched when an exception is thrown.
  for (std::uint32_t i = 0; i < m; ++i) reply[i] = antwort[i];
}

void TBootloaderProtokollIxar1Eib::SystemInfo(const std::string& sInfo) {
  const std::string f = Name("SystemInfo");
  Beginn(f, sInfo, "");
  // Command 0x40 returns six bytes holding three big-endian words: reply 01 02 ... gives
  // wBootloader 0x0102.
  const std::uint8_t req[2] = {bStartByte, 0x40};
  std::uint8_t reply[6];
  AnfrageAntwort(f, req, 2, reply, 6);
  auto& ist = pZielsystem->System.Ist;
  ist.wBootloader = static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
  ist.wHardware = static_cast<std::uint16_t>(reply[2] << 8 | reply[3]);
  ist.wFirmware = static_cast<std::uint16_t>(reply[4] << 8 | reply[5]);
  ResultatZeile(Format("wBootloader=0x%04X, wHardware=0x%04X, wFirmware=0x%04X", ist.wBootloader, ist.wHardware,
                       ist.wFirmware));
}

void TBootloaderProtokollIxar1Eib::ApplicationStop(const std::string& sInfo) {
  const std::string f = Name("ApplicationStop");
  Beginn(f, sInfo, "");
  const std::uint8_t req[2] = {bStartByte, 0x41};
  Anfrage(f, req, 2);
}

void TBootloaderProtokollIxar1Eib::ApplicationStart(const std::string& sInfo) {
  const std::string f = Name("ApplicationStart");
  Beginn(f, sInfo, "");
  const std::uint8_t req[2] = {bStartByte, 0x42};
  Anfrage(f, req, 2);
}

void TBootloaderProtokollIxar1Eib::WatchdogRetrigger(std::uint8_t bTimeout, const std::string& sInfo) {
  const std::string f = Name("WatchdogRetrigger");
  Beginn(f, sInfo, Format("bTimeout=0x%02X, sInfo=", bTimeout) + Quoted(sInfo));
  // bTimeout is sent unchanged as the single parameter byte.
  const std::uint8_t req[3] = {bStartByte, 0x43, bTimeout};
  Anfrage(f, req, 3);
}

void TBootloaderProtokollIxar1Eib::ChecksummeGet(std::uint16_t& result, std::uint32_t addr, std::uint32_t size,
                                                const std::string& sInfo) {
  const std::string f = Name("ChecksummeGet");
  Beginn(f, sInfo, Format("dwAddr=0x%06X, Size=0x%04X, sInfo=", addr, size) + Quoted(sInfo));
  // Layout: start byte, 0x44, 3-byte address, 3-byte size, eight bytes in all.
  std::uint8_t req[8] = {bStartByte, 0x44};
  Put3Byte(req + 2, addr);
  Put3Byte(req + 5, size);
  Anfrage(f, req, 8);
  // Read at once; a reply that is not ready yet is the engine's business.
  std::uint8_t reply[2];
  Lesen(f, reply, dwMailboxReply, 2);
  result = static_cast<std::uint16_t>(reply[0] << 8 | reply[1]);
  ResultatZeile(Format("wChecksumme=0x%04X", result));
}

void TBootloaderProtokollIxar1Eib::DownloadStart(std::uint32_t addr, std::uint32_t size, TEnumDownloadInit eInit,
                                                std::uint8_t bInit, const std::string& sInfo) {
  const std::string f = Name("DownloadStart");
  Beginn(f, sInfo,
         Format("dwAddr=0x%06X, Size=0x%04X, eInit=0x%04X, bInit=0x%02X", addr, size, static_cast<unsigned>(eInit),
                bInit));
  // Layout: start byte, 0x45, 3-byte address, 3-byte size, eInit cut to one byte, bInit. The log
  // prints eInit with four hex digits, but only its low byte is sent.
  std::uint8_t req[10] = {bStartByte, 0x45};
  Put3Byte(req + 2, addr);
  Put3Byte(req + 5, size);
  req[8] = static_cast<std::uint8_t>(eInit);
  req[9] = bInit;
  Anfrage(f, req, 10);
}

void TBootloaderProtokollIxar1Eib::DownloadStop(const std::string& sInfo) {
  const std::string f = Name("DownloadStop");
  Beginn(f, sInfo, "");
  const std::uint8_t req[2] = {bStartByte, 0x46};
  Anfrage(f, req, 2);
}

void TBootloaderProtokollIxar1Eib::DataRead(std::uint8_t* buffer, std::uint32_t addr, std::uint32_t size,
                                           const std::string& sInfo) {
  const std::string f = Name("DataRead");
  Beginn(f, sInfo, Format("dwAddr=0x%06X, Size=0x%04X, Info=", addr, size) + Quoted(sInfo));
  // Reads target memory at addr directly, not through the mailbox, in chunks of at most 11 bytes:
  // a size of 25 reads 11, 11 and 3.
  while (size > 0) {
    const std::uint32_t k = size < 11 ? size : 11;
    Lesen(f, buffer, addr, k);
    buffer += k;
    addr += k;
    size -= k;
  }
}

void TBootloaderProtokollIxar1Eib::DataWrite(const std::uint8_t* data, std::uint32_t addr, std::uint32_t size,
                                            const std::string& sInfo) {
  const std::string f = Name("DataWrite");
  Beginn(f, sInfo, Format("dwAddr=0x%06X, Size=0x%04X, Info=", addr, size) + Quoted(sInfo));
  // After logging, a size of 0 returns at once. Otherwise the whole block is written to addr in
  // one call, with the same retry rules as Anfrage but without reporting Zugestellt.
  if (size == 0) return;
  TZielsystem* zs = pZielsystem;
  const std::vector<std::uint8_t> maske(size, 0xFF);
  const std::uint32_t bis = addr + size - 1;
  int r = -1;
  for (unsigned versuch = 0; versuch < wMaxRepeat; ++versuch) {
    zs->ggfBenutzerAbbruch(f);
    zs->pLog->EibWriteUserMemBlock(data, addr, addr, bis, maske.data());
    r = zs->pEts2Cdi->EibWriteUserMemBlock(data, addr, addr, bis, maske.data());
    zs->pLog->EibLibResult(r);
    if (r == 0) return;
    if (r == 1) throw EBenutzerAbbruch(f);
    zs->Delay(DelayAfterEibError);
    zs->pEts2Cdi->EibStartComm();
  }
  const std::string grund = wMaxRepeat == 0 ? std::string("MaxRepeat == 0") : TEibLibResult().Text(r);
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), SprIxarZielsystem(SPR_FEHLER_KOMMUNIKATION),
                    "ETS->EibWriteUserMemBlock()\n" + grund, kDatei, std::to_string(__LINE__), f);
}

void TBootloaderProtokollIxar1Eib::SelectDevice(std::uint16_t wDevice, const std::string& sInfo) {
  const std::string f = Name("SelectDevice");
  Beginn(f, sInfo, Format("wDevice=0x%04X", wDevice));
  pZielsystem->MeterText2(SprIxarZielsystem(SPR_DEVICE_WAEHLEN));
  // The device number is sent high byte first.
  const std::uint8_t req[4] = {bStartByte, 0x49, static_cast<std::uint8_t>(wDevice >> 8),
                               static_cast<std::uint8_t>(wDevice)};
  Anfrage(f, req, 4);
  // Recorded only after Anfrage returns, so a failed selection leaves the previous
  // wSelectedDevice.
  pZielsystem->wSelectedDevice = wDevice;
}

void TBootloaderProtokollIxar1Eib::SelectMemory(TEnumMemoryTyp eMemory, const std::string& sInfo) {
  const std::string f = Name("SelectMemory");
  // Cut to 8 bits so the log shows the same byte that is sent in the request.
  const unsigned wert = static_cast<std::uint8_t>(eMemory);
  Beginn(f, sInfo, Format("TEnumMemoryTyp=0x%02X (%s)", wert, MemoryName(eMemory)));
  pZielsystem->MeterText2(SprIxarZielsystem(SPR_SPEICHER_AUSWAEHLEN));
  const std::uint8_t req[3] = {bStartByte, 0x4A, static_cast<std::uint8_t>(eMemory)};
  Anfrage(f, req, 3);
  pZielsystem->eSelectedMemory = eMemory;
}

void TBootloaderProtokollIxar1Eib::Restart(const std::string& sInfo) {
  const std::string f = Name("Restart");
  Beginn(f, sInfo, "");
  const std::uint8_t req[2] = {bStartByte, 0x4D};
  Anfrage(f, req, 2);
}

void TBootloaderProtokollIxar1Eib::ProjectIdRead(const std::string& sInfo) {
  const std::string f = Name("ProjectIdRead");
  Beginn(f, sInfo, "");
  const std::uint8_t req[2] = {bStartByte, 0x4E};
  std::uint8_t reply[4];
  AnfrageAntwort(f, req, 2, reply, 4);
  // The four reply bytes form a big-endian 32-bit ID.
  pZielsystem->ProjektId.dwIst = static_cast<std::uint32_t>(reply[0]) << 24 | static_cast<std::uint32_t>(reply[1]) << 16 |
                                 static_cast<std::uint32_t>(reply[2]) << 8 | reply[3];
  ResultatZeile(Format("dwProjektId=0x%08X", pZielsystem->ProjektId.dwIst));
}

void TBootloaderProtokollIxar1Eib::ProjectIdWrite(std::uint32_t id, const std::string& sInfo) {
  const std::string f = Name("ProjectIdWrite");
  Beginn(f, sInfo, Format("ProjektId=0x%08X", id));
  std::uint8_t req[6] = {bStartByte, 0x4F};
  Put4Byte(req + 2, id);
  Anfrage(f, req, 6);
}

}  // namespace IxarZielsystemD
