#pragma once
// A simulated Tastsensor K472: its stored state, its bus coupler (BCU memory,
// mask version, physical address) and its bootloader. The bootloader's
// commands are the same on both media: over the bus they arrive as a request
// written to the mailbox at 0xFFB00 (answer read at 0xFFD00), over the serial
// line as a frame (Rs232Device.h). The bus (SimBus.h) calls the Eib-side
// operations below; each returns an ETS result code (EibCodes.h). SystemInfo
// answers the bootloader, hardware and firmware words and then one byte with
// the run state of the application (1 running, 0 stopped).
#include <K47Export.h>

#include "DeviceState.h"
#include "EibCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace DeviceSim {

// Memory types as the bootloader's SelectMemory takes them.
enum class TMemoryTyp : std::uint8_t { mtDefault = 0, mtRam = 1, mtEeprom = 2, mtFlash = 3, mtNone = 0xFF };

// Bootloader command bytes.
namespace Cmd {
constexpr std::uint8_t SystemInfo = 0x40, ApplicationStop = 0x41, ApplicationStart = 0x42, WatchdogRetrigger = 0x43,
                       ChecksummeGet = 0x44, DownloadStart = 0x45, DownloadStop = 0x46, DataRead = 0x47,
                       DataWrite = 0x48, SelectDevice = 0x49, SelectMemory = 0x4A, Restart = 0x4D,
                       ProjectIdRead = 0x4E, ProjectIdWrite = 0x4F;
}

// Mailbox areas in the 20-bit user memory space.
constexpr std::uint32_t kMailboxCommand = 0xFFB00;
constexpr std::uint32_t kMailboxPageChecksum = 0xFFC00;
constexpr std::uint32_t kMailboxReply = 0xFFD00;
constexpr std::uint8_t kStartByte = 0xAA;
// Largest serial frame (command byte to checksum) the bootloader takes or sends.
constexpr std::size_t kClientBufferSize = 16;

// How the next page procedures go wrong (fault injection).
enum class TPageFault {
  None,
  Drop,              // the page's data writes are lost; its page check fails
  Corrupt,           // one byte of the page arrives altered; its page check fails
  CorruptAfterCheck  // the page check passes, then a byte is altered: the cluster checksum differs
};

// Outcome of one bootloader command: refused (with a reason) or carried out,
// with the payload of the answer (empty for commands answered by ACK).
struct K47_EXPORT TCommandReply {
  bool Ok = false;
  std::vector<std::uint8_t> Data;
  std::string Error;
};

class K47_EXPORT TSimDevice {
 public:
  struct TCounters {
    unsigned Resets = 0;           // EibResetEibBcu
    unsigned Restarts = 0;         // bootloader Restart
    unsigned Watchdogs = 0;        // WatchdogRetrigger
    std::uint8_t LastWatchdog = 0; // its last time-out byte
    unsigned SessionsOpened = 0;   // DownloadStart accepted
    unsigned Commits = 0;          // DownloadStop accepted
    unsigned PageChecks = 0;       // page checks received
    unsigned PageChecksFailed = 0;
    unsigned Refused = 0;          // requests the device refused
  };

  explicit TSimDevice(TDeviceState state = TDeviceState::Fresh(18));

  // Binds the device to its state file: it is loaded from there and
  // SaveIfDirty writes it back.
  static TSimDevice FromFile(const std::filesystem::path& file);
  void SetStateFile(const std::filesystem::path& file) { fStateFile = file; }
  const std::filesystem::path& StateFile() const { return fStateFile; }
  // Writes the state file when something it keeps has changed; true when written.
  bool SaveIfDirty();
  bool Dirty() const { return fDirty; }

  TDeviceState& State() { return fState; }
  const TDeviceState& State() const { return fState; }
  std::uint16_t PhysAddr() const { return fState.PhysAddr(); }
  // Programming the physical address (the bus's address download).
  void SetPhysAddr(std::uint16_t pa);
  void SetProgMode(bool on);

  // ----- Bootloader, medium-neutral: req[0] the command byte, then its
  // parameters most significant byte first, without start byte or checksum.
  TCommandReply Command(const std::uint8_t* req, std::size_t n);

  // ----- The bus side (addresses inclusive, as ETS passes them).
  // BCU memory 0x100-0x1FF.
  int ReadMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t last) const;
  // Changes only the bits set in mask.
  int WriteMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t last, std::uint8_t mask);
  // User memory: the mailbox areas, else the selected memory.
  int ReadUserMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t last);
  // One mask byte per data byte; only the bits set in a byte's mask change.
  int WriteUserMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t last, const std::uint8_t* mask);
  std::uint16_t RomMask() const { return fState.MaskVersion; }
  void ResetBcu();

  // ----- The open download session (used by the procedure interpreter and
  // the serial DataWrite). Offsets count from the cluster's aligned start.
  bool SessionOpen() const { return fSession.Open; }
  bool WriteSession(std::uint32_t offset, const std::uint8_t* data, std::size_t n, std::string& error);
  // Checks page n of the open session (clipped to the session's range)
  // against s = 0xFF - sum of its bytes; true when they agree. Afterwards
  // 0xFFC00 + n holds AA and the device's own sum, so a read-back verify of
  // a wrong s fails.
  bool CheckPage(std::uint32_t n, std::uint8_t s);
  // Cluster geometry of the device's memories (default one page of 0x100).
  void SetClusterGeometry(std::uint32_t pageSize, std::uint32_t pagesPerCluster);

  // ----- Fault injection on the device side.
  // The next n reads of the reply area still show the request (AA, command, ...).
  void SetNotReady(unsigned reads) { fNotReady = reads; }
  // The next n page procedures (those carrying session data) go wrong as given.
  void FailNextPages(unsigned n, TPageFault how) { fPageFaults = n, fPageFault = how; }
  // Called by the interpreter at the start of a page procedure.
  TPageFault TakePageFault();

  // ----- Observation.
  const TCounters& Counters() const { return fCounters; }
  TMemoryTyp SelectedMemory() const { return fSelectedMemory; }
  std::uint16_t SelectedDevice() const { return fSelectedDevice; }
  const std::string& LastError() const { return fLastError; }
  // Every bootloader request in order of arrival (command byte first).
  const std::vector<std::vector<std::uint8_t>>& Requests() const { return fRequests; }
  void ClearRequests() { fRequests.clear(); }

 private:
  struct TSession {
    bool Open = false;
    TMemoryTyp Memory = TMemoryTyp::mtNone;
    std::uint32_t Addr = 0, End = 0, Base = 0;
    std::vector<std::uint8_t> Buffer;  // the whole aligned cluster
  };

  TCommandReply Refuse(const std::string& why);
  std::uint8_t* Memory(TMemoryTyp t, std::uint32_t first, std::uint32_t last, std::string& error);
  int Fail(int code, const std::string& why);

  TDeviceState fState;
  std::filesystem::path fStateFile;
  bool fDirty = false;
  TCounters fCounters;
  std::string fLastError;
  std::vector<std::vector<std::uint8_t>> fRequests;

  std::uint16_t fSelectedDevice = 0;
  TMemoryTyp fSelectedMemory = TMemoryTyp::mtNone;
  TSession fSession;
  std::uint32_t fPageSize = 0x100;
  std::uint32_t fPagesPerCluster = 1;

  std::array<std::uint8_t, 256> fMailbox{};
  std::array<std::uint8_t, 256> fPageArea{};
  std::array<std::uint8_t, 256> fReply{};

  unsigned fNotReady = 0;
  unsigned fPageFaults = 0;
  TPageFault fPageFault = TPageFault::None;
};

}  // namespace DeviceSim
