#pragma once
// The ETS calls of the read-out, in one place. The read-out reaches the bus
// and the profile only through this interface; TRecoEts2Cdi hands every
// call to the plug-in's ETS connection, tests put a simulated bus behind it.
#include <K47Export.h>

#include <cstdint>
#include <string>

class TEts2Cdi;

namespace MavuRecoK472 {

class K47_EXPORT TRecoEts {
 public:
  virtual ~TRecoEts();
  virtual int EibSetAddress(int value, std::uint16_t physicalAddress) = 0;
  virtual int EibStartComm() = 0;
  virtual int EibStopComm() = 0;
  virtual int EibGetRomMask(std::uint16_t* mask) = 0;
  virtual int EibReadMemBlock(std::uint8_t* buffer, std::uint16_t bufStart, std::uint16_t first,
                              std::uint16_t last) = 0;
  virtual int EibReadUserMemBlock(std::uint8_t* buffer, std::uint32_t bufStart, std::uint32_t first,
                                  std::uint32_t last) = 0;
  virtual int EibWriteUserMemBlock(const std::uint8_t* data, std::uint32_t bufStart, std::uint32_t first,
                                   std::uint32_t last, const std::uint8_t* mask) = 0;
  // 1 on success.
  virtual int ProfileRead(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::string& value) = 0;
};

// Forwards to TEts2Cdi; without one every bus call fails and every profile
// read is refused.
class K47_EXPORT TRecoEts2Cdi : public TRecoEts {
 public:
  explicit TRecoEts2Cdi(TEts2Cdi* ets) : fEts(ets) {}
  int EibSetAddress(int value, std::uint16_t physicalAddress) override;
  int EibStartComm() override;
  int EibStopComm() override;
  int EibGetRomMask(std::uint16_t* mask) override;
  int EibReadMemBlock(std::uint8_t* buffer, std::uint16_t bufStart, std::uint16_t first,
                      std::uint16_t last) override;
  int EibReadUserMemBlock(std::uint8_t* buffer, std::uint32_t bufStart, std::uint32_t first,
                          std::uint32_t last) override;
  int EibWriteUserMemBlock(const std::uint8_t* data, std::uint32_t bufStart, std::uint32_t first,
                           std::uint32_t last, const std::uint8_t* mask) override;
  int ProfileRead(const std::string& section, const std::string& key, const std::string& defaultValue,
                  std::string& value) override;

 private:
  TEts2Cdi* fEts;
};

}  // namespace MavuRecoK472
