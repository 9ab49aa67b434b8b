#pragma once
// The bus with a simulated Tastsensor K472 on it: every Eib call of the
// plug-in goes to the simulator of DeviceSim, whose device keeps its memory
// in a state file between runs (see k472sim).
#include "Bus.h"

#include <SimBus.h>
#include <SimDevice.h>

#include <filesystem>
#include <optional>
#include <string>

namespace EtsHost {

class TGeraetBus : public TBus {
 public:
  // Loads the device from `zustand`; a missing file becomes a fresh device
  // of type 0x18`typ` that waits in programming mode for its address. Its
  // state file is written when this object goes, unless
  // NeuesGeraetVerwerfen was called.
  // `hersteller`: the manufacturer code the project expects (address
  // programming of another device answers 42).
  TGeraetBus(const std::filesystem::path& zustand, std::optional<std::uint8_t> hersteller, int typ = 18);
  ~TGeraetBus() override;

  int SetAddress(int wert, std::uint16_t physAdresse) override;
  int StartComm() override;
  int StopComm() override;
  int GetRomMask(std::uint16_t& maske) override;
  int ReadMemBlock(std::uint16_t erste, std::uint16_t letzte, std::vector<std::uint8_t>& daten) override;
  int WriteMemBlock(std::uint16_t erste, std::uint16_t letzte, const std::vector<std::uint8_t>& daten,
                    std::uint8_t maske) override;
  int ReadUserMemBlock(std::uint32_t erste, std::uint32_t letzte, std::vector<std::uint8_t>& daten) override;
  int WriteUserMemBlock(std::uint32_t erste, std::uint32_t letzte, const std::vector<std::uint8_t>& daten,
                        const std::vector<std::uint8_t>& maske) override;
  int ResetEibBcu(std::uint16_t physAdresse) override;
  int ExecuteProcedure(std::uint16_t physAdresse, std::int32_t lokal, const std::vector<std::uint8_t>& programm,
                       const std::vector<TBusSegment>& segmente) override;
  int DbDoDownload2(int deviceId, std::uint16_t neueAdresse, std::uint16_t alteAdresse,
                    const std::vector<std::uint8_t>& programmierung, std::uint16_t modus) override;

  // The session did not start: a device made here leaves no state file.
  void NeuesGeraetVerwerfen() { Verwerfen_ = Neu_; }

  DeviceSim::TSimBus& Sim() { return Bus_; }
  DeviceSim::TSimDevice& Geraet() { return Geraet_; }
  // The bus cost of the session: telegrams and bus time per call kind, and
  // the lower bound for the bytes written.
  std::string Bericht() const;

 private:
  bool Neu_;
  bool Verwerfen_ = false;
  DeviceSim::TSimDevice Geraet_;
  DeviceSim::TSimBus Bus_;
};

}  // namespace EtsHost
