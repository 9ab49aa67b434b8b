// Fuzz target for the BLOB section reader: any bytes as the stored project
// data of a device. Sections are found, extracted and replaced without
// reading outside the stream, and a replaced section is found again.
#include "TestDeviceInstanz.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace K47Test;
  static TTestFormMain main;
  static DAL_DEVICE device{};
  static TTestDeviceInstanz inst(&main, &device, nullptr);
  for (const char* name : {"DB", "Version", "CompData", "ExpandedTreeNodes 0", "GlobalParam"}) {
    TMemoryStream blob, ziel, neu, wieder;
    blob.Write(data, static_cast<std::int64_t>(size));
    inst.ParseData(&blob, &ziel, name);
    neu.Write("B\r\n", 3);
    if (inst.ReplaceData(&blob, &neu, name) && !inst.ParseData(&blob, &wieder, name)) std::abort();
    inst.AddGlobalParamTagToBlob(&blob);
  }
  return 0;
}
