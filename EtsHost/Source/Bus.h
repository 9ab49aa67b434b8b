#pragma once
// The bus as etshost offers it to the plug-in. The plug-in's Eib calls reach
// one TBus; the simulated device implements it, and without a device the
// bus answers every call with EibKeinGeraet, a failure code for every
// caller (not 0 = success, not 1 = user break, not a code that asks for a
// repeat).
#include <cstdint>
#include <vector>

namespace EtsHost {

constexpr int EibKeinGeraet = 2;

// One segment of a procedure's download image.
struct TBusSegment {
  std::uint16_t Art = 0;  // 2 BCU download, 3 page checksum
  std::uint32_t Erste = 0, Letzte = 0;  // inclusive
  std::vector<std::uint8_t> Daten, Maske;
};

class TBus {
 public:
  virtual ~TBus() = default;
  virtual int SetAddress(int wert, std::uint16_t physAdresse) = 0;
  virtual int StartComm() = 0;
  virtual int StopComm() = 0;
  virtual int GetRomMask(std::uint16_t& maske) = 0;
  // BCU memory, 16-bit addresses, last inclusive; `daten` gets last-first+1 bytes.
  virtual int ReadMemBlock(std::uint16_t erste, std::uint16_t letzte, std::vector<std::uint8_t>& daten) = 0;
  // Only the bits set in `maske` change.
  virtual int WriteMemBlock(std::uint16_t erste, std::uint16_t letzte, const std::vector<std::uint8_t>& daten,
                            std::uint8_t maske) = 0;
  // Device user memory, 20-bit addresses.
  virtual int ReadUserMemBlock(std::uint32_t erste, std::uint32_t letzte, std::vector<std::uint8_t>& daten) = 0;
  // One mask byte per data byte.
  virtual int WriteUserMemBlock(std::uint32_t erste, std::uint32_t letzte, const std::vector<std::uint8_t>& daten,
                                const std::vector<std::uint8_t>& maske) = 0;
  virtual int ResetEibBcu(std::uint16_t physAdresse) = 0;
  // `programm`: the 16-byte entries from the identifier to the end entry.
  virtual int ExecuteProcedure(std::uint16_t physAdresse, std::int32_t lokal, const std::vector<std::uint8_t>& programm,
                               const std::vector<TBusSegment>& segmente) = 0;
  virtual int DbDoDownload2(int deviceId, std::uint16_t neueAdresse, std::uint16_t alteAdresse,
                            const std::vector<std::uint8_t>& programmierung, std::uint16_t modus) = 0;
};

// The bus without a device on it.
class TKeinGeraet : public TBus {
 public:
  int SetAddress(int, std::uint16_t) override { return EibKeinGeraet; }
  int StartComm() override { return EibKeinGeraet; }
  int StopComm() override { return EibKeinGeraet; }
  int GetRomMask(std::uint16_t&) override { return EibKeinGeraet; }
  int ReadMemBlock(std::uint16_t, std::uint16_t, std::vector<std::uint8_t>&) override { return EibKeinGeraet; }
  int WriteMemBlock(std::uint16_t, std::uint16_t, const std::vector<std::uint8_t>&, std::uint8_t) override {
    return EibKeinGeraet;
  }
  int ReadUserMemBlock(std::uint32_t, std::uint32_t, std::vector<std::uint8_t>&) override { return EibKeinGeraet; }
  int WriteUserMemBlock(std::uint32_t, std::uint32_t, const std::vector<std::uint8_t>&,
                        const std::vector<std::uint8_t>&) override {
    return EibKeinGeraet;
  }
  int ResetEibBcu(std::uint16_t) override { return EibKeinGeraet; }
  int ExecuteProcedure(std::uint16_t, std::int32_t, const std::vector<std::uint8_t>&,
                       const std::vector<TBusSegment>&) override {
    return EibKeinGeraet;
  }
  int DbDoDownload2(int, std::uint16_t, std::uint16_t, const std::vector<std::uint8_t>&, std::uint16_t) override {
    return EibKeinGeraet;
  }
};

}  // namespace EtsHost
