// libFuzzer target: the compiler's container into the download data model
// (tree, geometry and data sections), with the log switched off.
#include "TestHilfen.h"

#include <EtsDevice.h>

#include <cstdio>
#include <string>

using namespace IxarZielsystemD;

namespace {
// Windows larger than a device's memory only measure the allocator.
bool FensterZuGross(const std::string& text) {
  std::size_t pos = 0;
  while ((pos = text.find("Data: ", pos)) != std::string::npos) {
    unsigned long start = 0, ende = 0, offset = 0;
    if (std::sscanf(text.c_str() + pos, "%*s %lx %lx %lx", &start, &ende, &offset) == 3 &&
        (ende - start > (1ul << 20) || (start + offset) > 0xFFFFFFFFul || (ende + offset) > 0xFFFFFFFFul))
      return true;
    pos += 6;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (FensterZuGross(text)) return 0;
  static TestHilfen::TFakeEts ets = [] {
    TestHilfen::TFakeEts e;
    e.Profil["Zielsystem|Log"] = "0";
    return e;
  }();
  TZielsystem zs(&ets);
  TestHilfen::Strom(*zs.pCompilerOutput, text);
  try {
    zs.pEtsDevice->Einlesen();
    zs.pEtsDevice->DatenErfassen();
  } catch (const Exception&) {
  }
  return 0;
}
