/*
 * Implements TRecoEts2Cdi by handing each call to the held TEts2Cdi. Without one, every bus call
 * returns EIB_ERR_NO_CONNECTION and ProfileRead returns 0, which is a refusal because 1 means
 * success.
 */
#include "RecoEts.h"

#include <Ets2Cdi.h>

namespace MavuRecoK472 {

// Defined here, so the exported interface has its one destructor definition in this file.
TRecoEts::~TRecoEts() = default;

int TRecoEts2Cdi::EibSetAddress(int value, std::uint16_t physicalAddress) {
  return fEts ? fEts->EibSetAddress(value, physicalAddress) : EIB_ERR_NO_CONNECTION;
}
int TRecoEts2Cdi::EibStartComm() { return fEts ? fEts->EibStartComm() : EIB_ERR_NO_CONNECTION; }
int TRecoEts2Cdi::EibStopComm() { return fEts ? fEts->EibStopComm() : EIB_ERR_NO_CONNECTION; }
int TRecoEts2Cdi::EibGetRomMask(std::uint16_t* mask) {
  return fEts ? fEts->EibGetRomMask(mask) : EIB_ERR_NO_CONNECTION;
}
int TRecoEts2Cdi::EibReadMemBlock(std::uint8_t* buffer, std::uint16_t bufStart, std::uint16_t first,
                                  std::uint16_t last) {
  return fEts ? fEts->EibReadMemBlock(buffer, bufStart, first, last) : EIB_ERR_NO_CONNECTION;
}
int TRecoEts2Cdi::EibReadUserMemBlock(std::uint8_t* buffer, std::uint32_t bufStart, std::uint32_t first,
                                      std::uint32_t last) {
  return fEts ? fEts->EibReadUserMemBlock(buffer, bufStart, first, last) : EIB_ERR_NO_CONNECTION;
}
int TRecoEts2Cdi::EibWriteUserMemBlock(const std::uint8_t* data, std::uint32_t bufStart, std::uint32_t first,
                                       std::uint32_t last, const std::uint8_t* mask) {
  return fEts ? fEts->EibWriteUserMemBlock(data, bufStart, first, last, mask) : EIB_ERR_NO_CONNECTION;
}
int TRecoEts2Cdi::ProfileRead(const std::string& section, const std::string& key, const std::string& defaultValue,
                              std::string& value) {
  // With no connection, value is not written by this code.
  return fEts ? fEts->ProfileRead(section, key, defaultValue, value) : 0;
}

}  // namespace MavuRecoK472
