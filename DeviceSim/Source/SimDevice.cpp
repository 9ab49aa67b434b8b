/*
 * Models one bus device as the bus and serial simulations reach it: a bootloader that carries out
 * command requests, the BCU memory, and user memory in which three 256-byte mailbox areas sit
 * beside the EEPROM or flash the bootloader selects. The serial side calls Command directly, and
 * the bus reaches it through a request written to the mailbox; the reply data then land in the
 * reply area that ReadUserMemBlock serves. A download session opened by DownloadStart buffers one
 * cluster, takes DataWrite data and page checks, and reaches memory only at DownloadStop. Each
 * change to the persisted state sets the dirty flag that SaveIfDirty clears.
 */
#include "SimDevice.h"

#include <cstdio>

namespace DeviceSim {

namespace {

// Big-endian 24-bit value, the form of the addresses and sizes in requests.
std::uint32_t Get3(const std::uint8_t* p) { return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]; }

void Put2(std::vector<std::uint8_t>& v, std::uint16_t w) {
  v.push_back(static_cast<std::uint8_t>(w >> 8));
  v.push_back(static_cast<std::uint8_t>(w & 0xFF));
}

// At least five upper-case hex digits, for error texts.
std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%05X", v);
  return buf;
}

// Parameter bytes (after the command byte) of each command; -1 unknown.
int ParamCount(std::uint8_t cmd) {
  switch (cmd) {
    case Cmd::SystemInfo: case Cmd::ApplicationStop: case Cmd::ApplicationStart: case Cmd::DownloadStop:
    case Cmd::Restart: case Cmd::ProjectIdRead:
      return 0;
    case Cmd::WatchdogRetrigger: case Cmd::SelectMemory: return 1;
    case Cmd::SelectDevice: return 2;
    case Cmd::ProjectIdWrite: return 4;
    case Cmd::ChecksummeGet: case Cmd::DataRead: return 6;
    case Cmd::DownloadStart: return 8;
    default: return -1;
  }
}

// Each mailbox area spans 256 addresses from its base.
constexpr std::uint32_t kAreaSize = 0x100;

}  // namespace

// The mailbox, page-checksum and reply areas start zeroed.
TSimDevice::TSimDevice(TDeviceState state) : fState(std::move(state)) {
  fMailbox.fill(0x00);
  fPageArea.fill(0x00);
  fReply.fill(0x00);
}

// Only a device loaded from a file remembers that file; SaveIfDirty does nothing for any other
// device.
TSimDevice TSimDevice::FromFile(const std::filesystem::path& file) {
  TSimDevice d(LoadDeviceState(file));
  d.fStateFile = file;
  return d;
}

bool TSimDevice::SaveIfDirty() {
  // When SaveDeviceState throws, the dirty flag stays set, so a later call tries again.
  if (!fDirty || fStateFile.empty()) return false;
  SaveDeviceState(fState, fStateFile);
  fDirty = false;
  return true;
}

void TSimDevice::SetPhysAddr(std::uint16_t pa) {
  fState.SetPhysAddr(pa);
  fDirty = true;
}

void TSimDevice::SetProgMode(bool on) {
  fState.ProgMode = on;
  fDirty = true;
}

void TSimDevice::SetClusterGeometry(std::uint32_t pageSize, std::uint32_t pagesPerCluster) {
  // Invalid geometry is ignored and the previous geometry stays; a cluster holds at most 256
  // pages.
  if (pageSize == 0 || pagesPerCluster == 0 || pagesPerCluster > 256) return;
  fPageSize = pageSize;
  fPagesPerCluster = pagesPerCluster;
}

TCommandReply TSimDevice::Refuse(const std::string& why) {
  ++fCounters.Refused;
  fLastError = why;
  return TCommandReply{false, {}, why};
}

// Counts the refusal and keeps its reason as Refuse does, but returns an ETS code for the bus
// calls.
int TSimDevice::Fail(int code, const std::string& why) {
  ++fCounters.Refused;
  fLastError = why;
  return code;
}

std::uint8_t* TSimDevice::Memory(TMemoryTyp t, std::uint32_t first, std::uint32_t last, std::string& error) {
  if (fSelectedDevice != 0) {
    error = "device " + std::to_string(fSelectedDevice) + " does not exist";
    return nullptr;
  }
  std::vector<std::uint8_t>* mem = nullptr;
  if (t == TMemoryTyp::mtEeprom) mem = &fState.Eeprom;
  else if (t == TMemoryTyp::mtFlash) mem = &fState.Flash;
  if (!mem) {
    error = "no memory selected";
    return nullptr;
  }
  // Both ends are inclusive and must lie inside the memory, so 0..size-1 is the largest range
  // accepted.
  if (first > last || last >= mem->size()) {
    error = "range " + Hex(first) + ".." + Hex(last) + " outside the selected memory";
    return nullptr;
  }
  return mem->data() + first;
}

TPageFault TSimDevice::TakePageFault() {
  // Each call uses up one of the remaining faults and returns the configured kind, and returns
  // None once they are spent.
  if (fPageFaults == 0) return TPageFault::None;
  --fPageFaults;
  return fPageFault;
}

// ---------------------------------------------------------------- bootloader

TCommandReply TSimDevice::Command(const std::uint8_t* req, std::size_t n) {
  if (n == 0) return Refuse("empty request");
  // Every nonempty request is logged, including those refused below.
  fRequests.emplace_back(req, req + n);
  const std::uint8_t cmd = req[0];
  const std::uint8_t* p = req + 1;
  const std::size_t np = n - 1;
  if (cmd == Cmd::DataWrite) {
    // DataWrite carries a 3-byte address and at least one data byte; every other command needs
    // exactly its parameter count.
    if (np < 4) return Refuse("DataWrite without data");
  } else {
    int want = ParamCount(cmd);
    if (want < 0) return Refuse("unknown command");
    if (np != static_cast<std::size_t>(want)) return Refuse("wrong request length");
  }

  TCommandReply r{true, {}, {}};
  std::string err;
  switch (cmd) {
    case Cmd::SystemInfo:
      // Three big-endian words and then one run-state byte, seven bytes in all.
      Put2(r.Data, fState.Bootloader);
      Put2(r.Data, fState.Hardware);
      Put2(r.Data, fState.Firmware);
      // The run state follows the three words (1 while the application
      // runs), so that a host can confirm an ApplicationStart by reading;
      // a reader of the three words alone does not see it.
      r.Data.push_back(fState.ApplicationRunning ? 1 : 0);
      break;
    case Cmd::ApplicationStop:
      // The state is marked dirty only when the run state actually changes.
      if (fState.ApplicationRunning) fDirty = true;
      fState.ApplicationRunning = false;
      break;
    case Cmd::ApplicationStart:
      if (!fState.ApplicationRunning) fDirty = true;
      fState.ApplicationRunning = true;
      // Starting the application drops any open download session together with its buffered data.
      fSession = TSession{};
      break;
    case Cmd::WatchdogRetrigger:
      ++fCounters.Watchdogs;
      fCounters.LastWatchdog = p[0];
      break;
    case Cmd::ChecksummeGet: {
      // Sums the memory itself, not an open session buffer. The result is 0xFFFF minus the low 16
      // bits of the byte sum; e.g. bytes 01 02 give 0xFFFC.
      std::uint32_t addr = Get3(p), size = Get3(p + 3);
      if (size == 0) return Refuse("ChecksummeGet of size 0");
      const std::uint8_t* m = Memory(fSelectedMemory, addr, addr + size - 1, err);
      if (!m) return Refuse("ChecksummeGet: " + err);
      std::uint32_t sum = 0;
      for (std::uint32_t i = 0; i < size; ++i) sum += m[i];
      Put2(r.Data, static_cast<std::uint16_t>(0xFFFF - (sum & 0xFFFF)));
      break;
    }
    case Cmd::DownloadStart: {
      std::uint32_t addr = Get3(p), size = Get3(p + 3);
      std::uint8_t eInit = p[6], bInit = p[7];
      if (fState.ApplicationRunning) return Refuse("DownloadStart while the application runs");
      if (eInit > 1) return Refuse("DownloadStart: unknown preset");
      if (size == 0) return Refuse("DownloadStart of size 0");
      std::uint8_t* m = Memory(fSelectedMemory, addr, addr + size - 1, err);
      if (!m) return Refuse("DownloadStart: " + err);
      // A cluster is pageSize times pagesPerCluster bytes, aligned to its size. E.g. with four
      // 64-byte pages, addr 0x1F0 and size 0x20 have base 0x100 but end at 0x20F, past 0x1FF, and
      // are refused.
      const std::uint32_t cs = fPageSize * fPagesPerCluster;
      const std::uint32_t base = addr - addr % cs;
      if (addr + size - 1 > base + cs - 1) return Refuse("DownloadStart: range crosses its cluster");
      // A new start replaces an open session; its data are dropped.
      fSession = TSession{};
      fSession.Open = true;
      fSession.Memory = fSelectedMemory;
      fSession.Addr = addr;
      fSession.End = addr + size - 1;
      fSession.Base = base;
      // The whole cluster starts as bInit; the started range then holds the current memory, or
      // bInit as well when eInit is 1.
      fSession.Buffer.assign(cs, bInit);
      for (std::uint32_t i = 0; i < size; ++i) fSession.Buffer[addr - base + i] = eInit == 1 ? bInit : m[i];
      ++fCounters.SessionsOpened;
      break;
    }
    case Cmd::DownloadStop: {
      if (!fSession.Open) return Refuse("DownloadStop without DownloadStart");
      std::uint8_t* m = Memory(fSession.Memory, fSession.Addr, fSession.End, err);
      if (!m) return Refuse("DownloadStop: " + err);
      // Only Addr..End go back to memory; the rest of the cluster buffer is never written.
      for (std::uint32_t a = fSession.Addr; a <= fSession.End; ++a) m[a - fSession.Addr] = fSession.Buffer[a - fSession.Base];
      fSession = TSession{};
      ++fCounters.Commits;
      fDirty = true;
      break;
    }
    case Cmd::DataRead: {
      std::uint32_t addr = Get3(p), count = Get3(p + 3);
      // The count may be at most kClientBufferSize - 5, and the reply carries the 3 request
      // address bytes ahead of the data.
      if (count == 0 || count > kClientBufferSize - 5) return Refuse("DataRead count out of range");
      const std::uint8_t* m = Memory(fSelectedMemory, addr, addr + count - 1, err);
      if (!m) return Refuse("DataRead: " + err);
      r.Data.assign(p, p + 3);
      r.Data.insert(r.Data.end(), m, m + count);
      break;
    }
    case Cmd::DataWrite: {
      std::uint32_t addr = Get3(p);
      const std::uint8_t* d = p + 3;
      std::size_t count = np - 3;
      // With a session open, the address is an offset from the cluster base into the buffer, and
      // memory is left untouched until DownloadStop; without a session, the bytes go straight to
      // the selected memory and mark the state dirty.
      if (fSession.Open) {
        if (!WriteSession(addr, d, count, err)) return Refuse("DataWrite: " + err);
      } else {
        std::uint8_t* m = Memory(fSelectedMemory, addr, addr + static_cast<std::uint32_t>(count) - 1, err);
        if (!m) return Refuse("DataWrite: " + err);
        std::copy(d, d + count, m);
        fDirty = true;
      }
      break;
    }
    case Cmd::SelectDevice: {
      std::uint16_t dev = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
      if (dev != 0) return Refuse("SelectDevice: only device 0 exists");
      fSelectedDevice = dev;
      break;
    }
    case Cmd::SelectMemory: {
      if (p[0] != static_cast<std::uint8_t>(TMemoryTyp::mtEeprom) && p[0] != static_cast<std::uint8_t>(TMemoryTyp::mtFlash))
        return Refuse("SelectMemory: memory type not served");
      fSelectedMemory = static_cast<TMemoryTyp>(p[0]);
      break;
    }
    // Drops the session and both selections and marks the application running; the state becomes
    // dirty only if the application was stopped.
    case Cmd::Restart:
      ++fCounters.Restarts;
      fSession = TSession{};
      fSelectedDevice = 0;
      fSelectedMemory = TMemoryTyp::mtNone;
      if (!fState.ApplicationRunning) fDirty = true;
      fState.ApplicationRunning = true;
      break;
    case Cmd::ProjectIdRead:
      // Four bytes, most significant first.
      for (int shift = 24; shift >= 0; shift -= 8) r.Data.push_back(static_cast<std::uint8_t>(fState.ProjectId >> shift));
      break;
    case Cmd::ProjectIdWrite:
      fState.ProjectId = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
      fDirty = true;
      break;
  }
  return r;
}

bool TSimDevice::WriteSession(std::uint32_t offset, const std::uint8_t* data, std::size_t n, std::string& error) {
  if (!fSession.Open) {
    error = "no download session open";
    return false;
  }
  // Offsets count from the cluster base and are computed in 64 bits, so a large offset cannot
  // wrap. E.g. with base 0x100 and range 0x110..0x13F, offset 0x10 with 0x30 bytes fits, while
  // offset 0 is refused because it lies before the started range.
  const std::uint64_t first = std::uint64_t(fSession.Base) + offset;
  const std::uint64_t last = first + n - 1;
  if (n == 0 || first < fSession.Addr || last > fSession.End) {
    error = "offset " + Hex(offset) + " outside the open cluster";
    return false;
  }
  std::copy(data, data + n, fSession.Buffer.begin() + offset);
  return true;
}

bool TSimDevice::CheckPage(std::uint32_t n, std::uint8_t s) {
  ++fCounters.PageChecks;
  std::uint8_t own = 0;
  bool ok = false;
  if (fSession.Open && n < fPagesPerCluster) {
    // Page n runs from base + n*pageSize to the start of the next page, clipped to the started
    // range; a page outside that range sums nothing.
    std::uint32_t first = std::max(fSession.Base + n * fPageSize, fSession.Addr);
    std::uint32_t last = std::min(fSession.Base + (n + 1) * fPageSize - 1, fSession.End);
    std::uint32_t sum = 0;
    for (std::uint32_t a = first; a <= last && first <= last; ++a) sum += fSession.Buffer[a - fSession.Base];
    // The checksum is 0xFF minus the low byte of the sum. With no session, or with n beyond the
    // cluster, it stays 0 and the check fails.
    own = static_cast<std::uint8_t>(0xFF - (sum & 0xFF));
    ok = own == s;
  }
  // The result is published in the page area as the start byte and the device's own checksum at n
  // and n+1, where a host reads it back.
  if (n + 1 < fPageArea.size()) {
    fPageArea[n] = kStartByte;
    fPageArea[n + 1] = own;
  }
  if (!ok) {
    ++fCounters.PageChecksFailed;
    fLastError = "page check " + std::to_string(n) + " failed";
  }
  return ok;
}

// ---------------------------------------------------------------- BCU side

int TSimDevice::ReadMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t last) const {
  // Reads are served only inside kBcuFirst..kBcuLast.
  if (first < kBcuFirst || last > kBcuLast || first > last) return kEibReadError;
  for (std::uint32_t a = first; a <= last; ++a) buf[a - first] = fState.BcuByte(static_cast<std::uint16_t>(a));
  return kEibOk;
}

int TSimDevice::WriteMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t last, std::uint8_t mask) {
  if (first < kBcuFirst || last > kBcuLast || first > last) return Fail(kEibWriteError, "BCU write outside 0x100-0x1FF");
  for (std::uint32_t a = first; a <= last; ++a) {
    auto addr = static_cast<std::uint16_t>(a);
    std::uint8_t old = fState.BcuByte(addr);
    // Only the bits set in mask are replaced; e.g. old 0xF0, data 0x0F and mask 0x3C give 0xCC.
    fState.SetBcuByte(addr, static_cast<std::uint8_t>((old & ~mask) | (data[a - first] & mask)));
  }
  // The state is marked dirty even when no bit changed.
  fDirty = true;
  return kEibOk;
}

// Resets the session and selections the same way Restart does, but leaves the application run
// state alone.
void TSimDevice::ResetBcu() {
  ++fCounters.Resets;
  fSession = TSession{};
  fSelectedDevice = 0;
  fSelectedMemory = TMemoryTyp::mtNone;
}

// ---------------------------------------------------------------- user memory

int TSimDevice::ReadUserMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t last) {
  if (!fState.ModulePlugged) return Fail(kEibTransportTimeout, "no module on the bus coupler");
  if (first > last) return Fail(kEibReadError, "read with first above last");
  // A read must lie wholly inside one area to be served from it; a read that only overlaps an area
  // falls through to plain memory.
  auto area = [&](std::uint32_t base) { return first >= base && last < base + kAreaSize; };
  if (area(kMailboxCommand)) {
    std::copy(fMailbox.begin() + (first - kMailboxCommand), fMailbox.begin() + (last - kMailboxCommand) + 1, buf);
    return kEibOk;
  }
  if (area(kMailboxPageChecksum)) {
    std::copy(fPageArea.begin() + (first - kMailboxPageChecksum), fPageArea.begin() + (last - kMailboxPageChecksum) + 1, buf);
    return kEibOk;
  }
  if (area(kMailboxReply)) {
    // Not ready: the reply area still holds the request as it was written.
    const auto& src = fNotReady > 0 ? fMailbox : fReply;
    if (fNotReady > 0) --fNotReady;
    std::copy(src.begin() + (first - kMailboxReply), src.begin() + (last - kMailboxReply) + 1, buf);
    return kEibOk;
  }
  std::string err;
  const std::uint8_t* m = Memory(fSelectedMemory, first, last, err);
  if (!m) return Fail(kEibReadError, "read: " + err);
  std::copy(m, m + (last - first + 1), buf);
  return kEibOk;
}

int TSimDevice::WriteUserMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t last,
                                  const std::uint8_t* mask) {
  if (!fState.ModulePlugged) return Fail(kEibTransportTimeout, "no module on the bus coupler");
  if (first > last) return Fail(kEibWriteError, "write with first above last");
  const std::size_t n = last - first + 1;
  auto masked = [&](std::uint8_t old, std::size_t i) {
    return static_cast<std::uint8_t>((old & ~mask[i]) | (data[i] & mask[i]));
  };
  if (first >= kMailboxCommand && first < kMailboxCommand + kAreaSize) {
    // A request must start at the mailbox base. Its bytes are merged under the mask before any
    // check, so the stored mailbox changes even when the request is then refused.
    if (first != kMailboxCommand || n > kAreaSize) return Fail(kEibWriteError, "request not at the mailbox start");
    for (std::size_t i = 0; i < n; ++i) fMailbox[i] = masked(fMailbox[i], i);
    if (n < 2 || fMailbox[0] != kStartByte) return Fail(kEibWriteError, "request without start byte");
    const std::uint8_t cmd = fMailbox[1];
    // Reads and writes of memory travel as plain memory accesses, not as requests.
    if (cmd == Cmd::DataRead || cmd == Cmd::DataWrite || ParamCount(cmd) < 0)
      return Fail(kEibWriteError, "command not served over the mailbox");
    // The length must be exact: start byte, command byte and the command's parameters.
    if (n != static_cast<std::size_t>(ParamCount(cmd)) + 2) return Fail(kEibWriteError, "wrong request length");
    // The command starts at mailbox byte 1, after the start byte; when it is refused, its reason
    // stays in the device's last error.
    TCommandReply r = Command(fMailbox.data() + 1, n - 1);
    if (!r.Ok) return kEibWriteError;
    // Reply data overwrite the reply area from its start, and bytes past them keep their earlier
    // contents.
    std::copy(r.Data.begin(), r.Data.end(), fReply.begin());
    // Carried out; the acknowledge never reaches ETS.
    if (fState.LostReplies.count(cmd)) return kEibTransportTimeout;
    return kEibOk;
  }
  if (first >= kMailboxPageChecksum && first < kMailboxPageChecksum + kAreaSize) {
    const std::uint32_t page = first - kMailboxPageChecksum;
    // Only a two-byte, fully masked write of the start byte and a checksum counts as a page check.
    // Its result is not returned but left in the page area for reading, and any other write inside
    // the area clears the bytes it covers.
    if (n == 2 && mask[0] == 0xFF && mask[1] == 0xFF && data[0] == kStartByte) {
      CheckPage(page, data[1]);
    } else if (last < kMailboxPageChecksum + kAreaSize) {
      for (std::size_t i = 0; i < n; ++i) fPageArea[page + i] = 0x00;  // no valid check: nothing verifies
    } else {
      return Fail(kEibWriteError, "write beyond the page checksum area");
    }
    return kEibOk;
  }
  // The reply area changes only through mailbox requests.
  if (first >= kMailboxReply && first < kMailboxReply + kAreaSize) return Fail(kEibWriteError, "reply area is read-only");
  std::string err;
  std::uint8_t* m = Memory(fSelectedMemory, first, last, err);
  if (!m) return Fail(kEibWriteError, "write: " + err);
  // Plain user memory is written in the selected memory under the per-byte mask, which must cover
  // all n bytes.
  for (std::size_t i = 0; i < n; ++i) m[i] = masked(m[i], i);
  fDirty = true;
  return kEibOk;
}

}  // namespace DeviceSim
