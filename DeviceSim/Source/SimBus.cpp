/*
 * Plays the ETS bus calls against the attached simulated devices, finding a device by its physical
 * address each time a call is made. Each call follows the same path: Injected may consume a
 * pending fault and return its code without reaching a device; otherwise the device at the address
 * is asked and its result taken. Every branch charges its telegrams to the cost model, Tick turns
 * the bit times added during the call into real sleep when enabled, and Done counts and records
 * the call. EibSetAddress must come first, because StartComm, StopComm, GetRomMask and the four
 * memory calls use the address it stores; ResetEibBcu, ExecuteProcedure and DbDoDownload2 take
 * their own address.
 */
#include "SimBus.h"

#include <WinTime.h>

#include <algorithm>

namespace DeviceSim {

namespace {

constexpr unsigned kDeviceDescriptorRead = 9;
constexpr unsigned kDeviceDescriptorResponse = 11;
constexpr unsigned kRestart = 9;
constexpr unsigned kPhysAddrWrite = 11;
constexpr unsigned kPhysAddrRead = 9;

// Fills in the call, the address and the inclusive range; Data, Mask, Program and Result are set
// later by the call itself.
TBusRecord Rec(TEibCall call, std::uint16_t pa, std::uint32_t first = 0, std::uint32_t last = 0) {
  TBusRecord r;
  r.Call = call;
  r.Pa = pa;
  r.First = first;
  r.Last = last;
  return r;
}

// Function forms of the cost model's sizes for n bytes, so that they can be handed to Reads and
// Writes.
unsigned MemWrite(unsigned n) { return TBusCost::MemoryWrite(n); }
unsigned UserWrite(unsigned n) { return TBusCost::UserMemoryWrite(n); }

}  // namespace

// Attaching the same device twice is ignored, and a newly attached device starts present.
void TSimBus::Attach(TSimDevice& device) {
  for (auto& s : fDevices)
    if (s.Device == &device) return;
  fDevices.push_back({&device, true});
}

void TSimBus::Detach(TSimDevice& device) {
  std::erase_if(fDevices, [&](const TSlot& s) { return s.Device == &device; });
}

void TSimBus::SetPresent(TSimDevice& device, bool present) {
  for (auto& s : fDevices)
    if (s.Device == &device) s.Present = present;
}

// Returns the first present device, in attachment order, that holds the address; if two devices
// share an address, the one attached earlier answers.
TSimDevice* TSimBus::DeviceAt(std::uint16_t pa) {
  for (auto& s : fDevices)
    if (s.Present && s.Device->PhysAddr() == pa) return s.Device;
  return nullptr;
}

void TSimBus::FailNext(TEibCall call, unsigned n, int code, int command) {
  // A count of zero adds nothing; faults queue in order, and Injected consumes the first one that
  // matches.
  if (n > 0) fFaults.push_back({call, n, code, command});
}

bool TSimBus::Injected(TEibCall call, int command, int& code) {
  for (auto it = fFaults.begin(); it != fFaults.end(); ++it) {
    // A fault limited to a command matches only calls made with that command, so calls that pass
    // -1 never match it.
    if (it->Call != call || (it->Command >= 0 && it->Command != command)) continue;
    code = it->Code;
    // Each use takes one from the count, and the fault is removed when the count reaches zero.
    if (--it->Left == 0) fFaults.erase(it);
    return true;
  }
  return false;
}

int TSimBus::Done(TBusRecord rec, int result, std::uint64_t bytes) {
  // The cost model counts every call, failed ones included; the record is kept only while
  // recording is on, and its result is filled in here.
  fCost.Call(rec.Call, result == kEibOk, bytes);
  if (fRecord) {
    rec.Result = result;
    fTraffic.push_back(std::move(rec));
  }
  return result;
}

void TSimBus::Tick(std::uint64_t bitsBefore) {
  if (!fAdvanceClock) return;
  // The bit times since the call began become microseconds at 9600 bit/s. Whole milliseconds are
  // slept and the remainder is carried to the next call; e.g. 100 bit times give 10416 µs, so the
  // call sleeps 10 ms and owes 416 µs.
  fMicrosOwed += (fCost.Total().BitTimes - bitsBefore) * 1000000 / 9600;
  if (fMicrosOwed >= 1000) {
    ::Sleep(static_cast<std::uint32_t>(fMicrosOwed / 1000));
    fMicrosOwed %= 1000;
  }
}

void TSimBus::SaveDevices() {
  for (auto& s : fDevices) s.Device->SaveIfDirty();
}

void TSimBus::SaveQuietly() {
  try {
    SaveDevices();
  } catch (const EStateFile& e) {
    // Only the message of the failed save is kept, so the bus call still returns its own result.
    fSaveError = e.what();
  }
}

// Only stores the address for later calls and charges no telegram; an injected fault leaves the
// previous address in place.
int TSimBus::EibSetAddress(int mode, std::uint16_t pa) {
  (void)mode;
  TBusRecord rec = Rec(TEibCall::SetAddress, pa);
  int code;
  if (Injected(rec.Call, -1, code)) return Done(std::move(rec), code, 0);
  fAddress = pa;
  return Done(std::move(rec), kEibOk, 0);
}

int TSimBus::EibStartComm() {
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::StartComm, fAddress);
  int code, result = kEibOk;
  if (Injected(rec.Call, -1, code)) {
    // Throughout these calls, an injected fault charges an unanswered telegram, except a user
    // break, which costs no bus time.
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, TBusCost::kTransportControl);
    result = code;
  } else if (!DeviceAt(fAddress)) {
    fCost.Unanswered(rec.Call, TBusCost::kTransportControl);
    result = kEibNoConnection;
  } else {
    fCost.Frame(rec.Call, TBusCost::kTransportControl);
    fConnected = true;
  }
  Tick(before);
  return Done(std::move(rec), result, 0);
}

int TSimBus::EibStopComm() {
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::StopComm, fAddress);
  int code;
  // An injected fault returns before the connection flag is cleared and before any state is saved.
  if (Injected(rec.Call, -1, code)) return Done(std::move(rec), code, 0);
  // A closing frame is charged only for an open connection to a present device; the flag is
  // cleared either way, and changed device state is written.
  if (fConnected && DeviceAt(fAddress)) fCost.Frame(rec.Call, TBusCost::kTransportControl);
  fConnected = false;
  SaveQuietly();
  Tick(before);
  return Done(std::move(rec), kEibOk, 0);
}

int TSimBus::EibGetRomMask(std::uint16_t& mask) {
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::GetRomMask, fAddress);
  int code, result = kEibOk;
  if (Injected(rec.Call, -1, code)) {
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, kDeviceDescriptorRead);
    result = code;
  } else if (TSimDevice* d = DeviceAt(fAddress); !d) {
    fCost.Unanswered(rec.Call, kDeviceDescriptorRead);
    result = kEibRomMaskError;
  } else {
    // Charges the request and its response, and records the mask high byte first.
    fCost.Connected(rec.Call, kDeviceDescriptorRead);
    fCost.Connected(rec.Call, kDeviceDescriptorResponse);
    mask = d->RomMask();
    rec.Data = {static_cast<std::uint8_t>(mask >> 8), static_cast<std::uint8_t>(mask & 0xFF)};
  }
  Tick(before);
  return Done(std::move(rec), result, result == kEibOk ? 2 : 0);
}

int TSimBus::EibReadMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t first2, std::uint32_t last) {
  (void)first2;
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::ReadMemBlock, fAddress, first, last);
  int code, result;
  std::uint64_t bytes = 0;
  if (Injected(rec.Call, -1, code)) {
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, TBusCost::MemoryRead());
    result = code;
  } else if (TSimDevice* d = DeviceAt(fAddress); !d) {
    fCost.Unanswered(rec.Call, TBusCost::MemoryRead());
    result = kEibTransportTimeout;
  } else {
    // A range the device refuses still costs one connected read request. Only a successful read
    // counts its bytes and splits them into telegrams of kMemoryBytesPerTelegram.
    result = d->ReadMemBlock(buf, first, last);
    if (result == kEibOk) {
      bytes = last - first + 1;
      fCost.Reads(rec.Call, static_cast<unsigned>(bytes), TBusCost::kMemoryBytesPerTelegram, TBusCost::MemoryRead(), MemWrite);
      rec.Data.assign(buf, buf + bytes);
    } else {
      fCost.Connected(rec.Call, TBusCost::MemoryRead());
    }
  }
  Tick(before);
  return Done(std::move(rec), result, bytes);
}

int TSimBus::EibWriteMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t first2, std::uint32_t last,
                              std::uint8_t mask) {
  (void)first2;
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::WriteMemBlock, fAddress, first, last);
  rec.Mask = {mask};
  // Data are recorded only for an ordered range of fewer than 0x10000 bytes, so a reversed or huge
  // range is never copied.
  if (first <= last && last - first < 0x10000) rec.Data.assign(data, data + (last - first + 1));
  int code, result;
  std::uint64_t bytes = 0;
  if (Injected(rec.Call, -1, code)) {
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, TBusCost::MemoryWrite(1));
    result = code;
  } else if (TSimDevice* d = DeviceAt(fAddress); !d) {
    fCost.Unanswered(rec.Call, TBusCost::MemoryWrite(1));
    result = kEibTransportTimeout;
  } else {
    result = d->WriteMemBlock(data, first, last, mask);
    bytes = result == kEibOk ? last - first + 1 : 0;
    // Write telegrams are charged whether the device accepted or refused the write; when the range
    // was not recorded, one byte is charged.
    fCost.Writes(rec.Call, static_cast<unsigned>(std::max<std::uint64_t>(rec.Data.size(), 1)),
                 TBusCost::kMemoryBytesPerTelegram, MemWrite);
  }
  Tick(before);
  return Done(std::move(rec), result, bytes);
}

int TSimBus::EibReadUserMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t first2, std::uint32_t last) {
  (void)first2;
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::ReadUserMemBlock, fAddress, first, last);
  int code, result;
  std::uint64_t bytes = 0;
  if (Injected(rec.Call, -1, code)) {
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, TBusCost::UserMemoryRead());
    result = code;
  } else if (TSimDevice* d = DeviceAt(fAddress); !d) {
    fCost.Unanswered(rec.Call, TBusCost::UserMemoryRead());
    result = kEibTransportTimeout;
  } else {
    result = d->ReadUserMemBlock(buf, first, last);
    if (result == kEibOk) {
      bytes = last - first + 1;
      fCost.Reads(rec.Call, static_cast<unsigned>(bytes), TBusCost::kUserBytesPerTelegram, TBusCost::UserMemoryRead(),
                  UserWrite);
      rec.Data.assign(buf, buf + bytes);
    } else {
      fCost.Connected(rec.Call, TBusCost::UserMemoryRead());
    }
  }
  Tick(before);
  return Done(std::move(rec), result, bytes);
}

int TSimBus::EibWriteUserMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t first2,
                                  std::uint32_t last, const std::uint8_t* mask) {
  (void)first2;
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::WriteUserMemBlock, fAddress, first, last);
  // A reversed or oversized range fails before fault injection and without reaching any device.
  if (first > last || last - first >= 0x10000) {
    fCost.Connected(rec.Call, TBusCost::UserMemoryWrite(0));
    return Done(std::move(rec), kEibWriteError, 0);
  }
  const std::size_t n = last - first + 1;
  rec.Data.assign(data, data + n);
  // Without a mask, every bit of every byte is written, so the device always receives a full
  // per-byte mask.
  if (mask) rec.Mask.assign(mask, mask + n);
  else rec.Mask.assign(n, 0xFF);
  // A write at the mailbox start carries the start byte and then the command byte, so data[1] is
  // the command that a command-limited fault is matched against.
  const int command = first == kMailboxCommand && n >= 2 ? data[1] : -1;
  int code, result;
  std::uint64_t bytes = 0;
  if (Injected(rec.Call, command, code)) {
    // An unanswered request is charged for at most 11 bytes.
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, TBusCost::UserMemoryWrite(static_cast<unsigned>(std::min<std::size_t>(n, 11))));
    result = code;
  } else if (TSimDevice* d = DeviceAt(fAddress); !d) {
    fCost.Unanswered(rec.Call, TBusCost::UserMemoryWrite(static_cast<unsigned>(std::min<std::size_t>(n, 11))));
    result = kEibTransportTimeout;
  } else {
    result = d->WriteUserMemBlock(data, first, last, rec.Mask.data());
    bytes = result == kEibOk ? n : 0;
    // A device whose answer is lost (or that has no module) answers
    // nothing: the call costs the connection's time-out.
    if (result == kEibTransportTimeout)
      fCost.Unanswered(rec.Call, TBusCost::UserMemoryWrite(static_cast<unsigned>(std::min<std::size_t>(n, 11))));
    else
      fCost.Writes(rec.Call, static_cast<unsigned>(n), TBusCost::kUserBytesPerTelegram, UserWrite);
  }
  Tick(before);
  return Done(std::move(rec), result, bytes);
}

// Goes to pa directly and needs no open connection.
int TSimBus::EibResetEibBcu(std::uint16_t pa) {
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::ResetEibBcu, pa);
  int code, result = kEibOk;
  if (Injected(rec.Call, -1, code)) {
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, kRestart);
    result = code;
  } else if (TSimDevice* d = DeviceAt(pa); !d) {
    fCost.Unanswered(rec.Call, kRestart);
    result = kEibResetError;
  } else {
    fCost.Frame(rec.Call, kRestart);
    d->ResetBcu();
  }
  Tick(before);
  return Done(std::move(rec), result, 0);
}

int TSimBus::EibExecuteProcedure(std::uint16_t pa, std::span<const std::uint8_t> program,
                                 const std::vector<TAdm1Segment>& segments) {
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::ExecuteProcedure, pa);
  // The recorded program is cut to whole 16-byte entries and, when an end entry begins any entry
  // after the first, to just past that entry; e.g. 80 bytes with ProgrammEnde at offset 32 keep
  // 48. The device still receives the full program.
  std::size_t keep = program.size() - program.size() % 16;
  for (std::size_t i = 16; i + 16 <= program.size(); i += 16)
    if (program[i] == Adm1::ProgrammEnde) {
      keep = i + 16;
      break;
    }
  rec.Program.assign(program.begin(), program.begin() + keep);
  rec.Segments = segments;
  int code, result;
  std::uint64_t bytes = 0;
  if (Injected(rec.Call, -1, code)) {
    if (code != kEibUserBreak) fCost.Unanswered(rec.Call, TBusCost::kTransportControl);
    result = code;
  } else if (TSimDevice* d = DeviceAt(pa); !d) {
    fCost.Unanswered(rec.Call, TBusCost::kTransportControl);
    result = kEibNoConnection;
  } else {
    // The run log decides the cost. Each entry kind charges its own telegrams, verifying writes
    // add reads of the same range, and other opcodes add nothing beyond the per-entry charge.
    TAdm1Run run;
    result = RunAdm1Procedure(*d, program, segments, &run);
    fCost.Entries(static_cast<unsigned>(run.Entries.size()));
    for (const auto& e : run.Entries) {
      // Entry ranges are inclusive.
      const unsigned n = e.Last - e.First + 1;
      switch (e.Opcode) {
        case Adm1::ProgrammStart:
        case Adm1::ProgrammEnde:
          fCost.Frame(rec.Call, TBusCost::kTransportControl);
          break;
        case Adm1::WriteVerify:
          fCost.Writes(rec.Call, n, TBusCost::kMemoryBytesPerTelegram, MemWrite);
          fCost.Reads(rec.Call, n, TBusCost::kMemoryBytesPerTelegram, TBusCost::MemoryRead(), MemWrite);
          bytes += e.Written;
          break;
        case Adm1::WriteDirect:
          fCost.Writes(rec.Call, n, TBusCost::kMemoryBytesPerTelegram, MemWrite);
          bytes += e.Written;
          break;
        case Adm1::WriteVerifyUserMem:
          fCost.Writes(rec.Call, n, TBusCost::kUserBytesPerTelegram, UserWrite);
          fCost.Reads(rec.Call, n, TBusCost::kUserBytesPerTelegram, TBusCost::UserMemoryRead(), UserWrite);
          bytes += e.Written;
          break;
        case Adm1::WriteDirectUserMem:
          fCost.Writes(rec.Call, n, TBusCost::kUserBytesPerTelegram, UserWrite);
          bytes += e.Written;
          break;
      }
    }
  }
  Tick(before);
  return Done(std::move(rec), result, bytes);
}

int TSimBus::EibDbDoDownload2(std::uint16_t newPa, std::uint16_t oldPa) {
  const auto before = fCost.Total().BitTimes;
  TBusRecord rec = Rec(TEibCall::DbDoDownload2, newPa, oldPa, oldPa);
  int code, result = kEibOk;
  // An injected fault here charges no telegram at all.
  if (Injected(rec.Call, -1, code)) {
    result = code;
  } else {
    TSimDevice* target = nullptr;
    unsigned inProgMode = 0;
    // Counts the present devices in programming mode, and the last one found becomes the target;
    // only when none is in programming mode does the device at oldPa become the target.
    for (auto& s : fDevices)
      if (s.Present && s.Device->State().ProgMode) ++inProgMode, target = s.Device;
    if (inProgMode == 0) target = DeviceAt(oldPa);
    TSimDevice* holder = DeviceAt(newPa);
    // The address read is charged whatever the outcome. The checks run in this order, so several
    // devices in programming mode are reported before a missing target or a used address.
    fCost.Frame(rec.Call, kPhysAddrRead);
    if (inProgMode > 1) {
      result = kEibMoreInProgMode;
    } else if (!target) {
      result = kEibAddressMissing;
    } else if (holder && holder != target) {
      result = kEibAddressUsed;
    } else if (fManufacturer && target->State().BcuByte(kBcuManufacturer) != *fManufacturer) {
      result = kEibWrongManufacturer;
    } else {
      // On success, charges the write and its read-back, moves the device to newPa, ends
      // programming mode and writes the changed state.
      fCost.Frame(rec.Call, kPhysAddrWrite);
      fCost.Frame(rec.Call, kPhysAddrRead);
      target->SetPhysAddr(newPa);
      if (target->State().ProgMode) target->SetProgMode(false);
      SaveQuietly();
    }
  }
  Tick(before);
  return Done(std::move(rec), result, 0);
}

}  // namespace DeviceSim
