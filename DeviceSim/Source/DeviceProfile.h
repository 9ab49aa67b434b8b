#pragma once
// The ETS profile under which a download or read-out of a given simulated
// device takes its happy path: target ids equal to the device's, the
// firmware lists that admit its firmware, its hardware bytes, no firmware
// question, and all waits after errors set to 0 so that tests stay fast.
#include <K47Export.h>

#include "DeviceState.h"

#include <string>
#include <vector>

namespace DeviceSim {

struct K47_EXPORT TProfileEntry {
  std::string Section, Key, Value;
};

// Numbers as decimal text, in the order sections and keys are listed in
// the comment of the source.
K47_EXPORT std::vector<TProfileEntry> HappyPathProfile(const TDeviceState& device);

}  // namespace DeviceSim
