#pragma once
// A simulated bus with one or more simulated devices, reached as ETS reaches
// them: one operation per ETS bus call, with the same arguments and results.
// Devices are found by their physical address (BCU 0x117-0x118), so a
// device whose address changes is found under the new one. Calls can be made
// to fail (fault injection), every call is counted in the cost model, and the
// traffic is recorded for exact checks.
#include <K47Export.h>

#include "Adm1Interpreter.h"
#include "BusCost.h"
#include "SimDevice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <vector>

namespace DeviceSim {

// One bus call as it went by.
struct K47_EXPORT TBusRecord {
  TEibCall Call = TEibCall::SetAddress;
  std::uint16_t Pa = 0;        // address the call went to (new address for DbDoDownload2)
  std::uint32_t First = 0;     // first address (old address for DbDoDownload2)
  std::uint32_t Last = 0;      // last address, inclusive
  std::vector<std::uint8_t> Data;  // bytes written, or read
  std::vector<std::uint8_t> Mask;  // per-byte mask of a write (one byte for EibWriteMemBlock)
  std::vector<std::uint8_t> Program;        // procedure entries, up to the end entry
  std::vector<TAdm1Segment> Segments;       // procedure segments
  int Result = 0;
};

class K47_EXPORT TSimBus {
 public:
  // The bus does not own its devices.
  void Attach(TSimDevice& device);
  void Detach(TSimDevice& device);
  // An unplugged device stays attached but answers nothing.
  void SetPresent(TSimDevice& device, bool present);
  TSimDevice* DeviceAt(std::uint16_t pa);

  // ----- The ETS bus calls (addresses inclusive; `first2` is ETS's repeated first address).
  int EibSetAddress(int mode, std::uint16_t pa);
  int EibStartComm();
  int EibStopComm();
  int EibGetRomMask(std::uint16_t& mask);
  int EibReadMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t first2, std::uint32_t last);
  int EibWriteMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t first2, std::uint32_t last,
                       std::uint8_t mask);
  int EibReadUserMemBlock(std::uint8_t* buf, std::uint32_t first, std::uint32_t first2, std::uint32_t last);
  int EibWriteUserMemBlock(const std::uint8_t* data, std::uint32_t first, std::uint32_t first2, std::uint32_t last,
                           const std::uint8_t* mask);
  int EibResetEibBcu(std::uint16_t pa);
  // The procedure entries (a multiple of 16 bytes) and the segment chain in
  // chain order; the device at `pa` carries it out.
  int EibExecuteProcedure(std::uint16_t pa, std::span<const std::uint8_t> program,
                          const std::vector<TAdm1Segment>& segments);
  // Physical-address programming: the one device in programming mode, else
  // the device at oldPa, gets newPa.
  int EibDbDoDownload2(std::uint16_t newPa, std::uint16_t oldPa);

  // ----- Fault injection: the next n calls of the kind return `code` and do
  // not reach a device. For EibWriteUserMemBlock, `command` (0x40..0x4F)
  // limits the fault to mailbox requests of that command.
  void FailNext(TEibCall call, unsigned n, int code, int command = -1);
  void ClearFaults() { fFaults.clear(); }
  // The manufacturer code the project expects; address programming of a
  // device with another code is refused with 42.
  void SetExpectedManufacturer(std::optional<std::uint8_t> code) { fManufacturer = code; }
  // Let every call take its bus time on the injectable clock (GetTickCount).
  void SetAdvanceClock(bool on) { fAdvanceClock = on; }

  // ----- Observation.
  std::uint16_t Address() const { return fAddress; }
  bool Connected() const { return fConnected; }
  TBusCost& Cost() { return fCost; }
  const TBusCost& Cost() const { return fCost; }
  const std::vector<TBusRecord>& Traffic() const { return fTraffic; }
  void ClearTraffic() { fTraffic.clear(); }
  void SetRecordTraffic(bool on) { fRecord = on; }
  // Writes the state files of devices whose state changed; raises EStateFile.
  // EibStopComm and address programming do the same but keep a failure to
  // themselves (the bus call went through): see SaveError.
  void SaveDevices();
  const std::string& SaveError() const { return fSaveError; }

 private:
  struct TFault {
    TEibCall Call;
    unsigned Left;
    int Code;
    int Command;
  };
  struct TSlot {
    TSimDevice* Device;
    bool Present;
  };
  // Consumes a matching fault; true when the call is to fail with `code`.
  bool Injected(TEibCall call, int command, int& code);
  int Done(TBusRecord rec, int result, std::uint64_t bytes);
  void Tick(std::uint64_t bitsBefore);
  void SaveQuietly();

  std::vector<TSlot> fDevices;
  std::vector<TFault> fFaults;
  std::vector<TBusRecord> fTraffic;
  TBusCost fCost;
  std::uint16_t fAddress = 0;
  bool fConnected = false;
  bool fRecord = true;
  bool fAdvanceClock = false;
  std::uint64_t fMicrosOwed = 0;
  std::optional<std::uint8_t> fManufacturer;
  std::string fSaveError;
};

}  // namespace DeviceSim
