// libFuzzer target: arbitrary bytes on the serial line into the device's
// frame parser and bootloader.
#include "Rs232Device.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DeviceSim::TSimDevice device;
  DeviceSim::TRs232Device line(device);
  // Stop the application and select the EEPROM so that sessions can open.
  const std::uint8_t stop[] = {0x41}, select[] = {0x4A, 0x02};
  device.Command(stop, sizeof stop);
  device.Command(select, sizeof select);
  line.Feed(data, size, 0);
  (void)line.TakeOutput(10000);
  return 0;
}
