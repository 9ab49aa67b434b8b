/*
 * Forwards the bus calls of the test ETS to a simulated bus, so that a download under test talks
 * to simulated devices and not to a real installation. Most overrides pass their arguments
 * straight through and return the bus's result. The procedure call does more: it finds the length
 * of the procedure table and splits the image into segments before it hands both to the bus. It
 * then runs an optional hook that a test can use to act between the procedure and the next step.
 */
#pragma once
// The test ETS with a simulated bus behind its bus calls, shared by the
// download tests of the target-system libraries.
#include "EibTestEts.h"

#include <SimBus.h>

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace EibTest {

class TSimEts : public TTestEts {
 public:
  explicit TSimEts(DeviceSim::TSimBus& bus) : fBus(bus) {}
  int EibSetAddress(int w, std::uint16_t pa) override { return fBus.EibSetAddress(w, pa); }
  int EibStartComm() override { return fBus.EibStartComm(); }
  int EibStopComm() override { return fBus.EibStopComm(); }
  int EibGetRomMask(std::uint16_t& m) override { return fBus.EibGetRomMask(m); }
  int EibReadMemBlock(std::uint8_t* p, std::uint16_t a, std::uint16_t b, std::uint16_t c) override {
    return fBus.EibReadMemBlock(p, a, b, c);
  }
  int EibWriteMemBlock(const std::uint8_t* d, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                       std::uint8_t m) override {
    return fBus.EibWriteMemBlock(d, a, b, c, m);
  }
  int EibReadUserMemBlock(std::uint8_t* p, std::uint32_t a, std::uint32_t b, std::uint32_t c) override {
    return fBus.EibReadUserMemBlock(p, a, b, c);
  }
  int EibWriteUserMemBlock(const std::uint8_t* d, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                           const std::uint8_t* m) override {
    return fBus.EibWriteUserMemBlock(d, a, b, c, m);
  }
  int EibResetEibBcu(std::uint16_t pa) override { return fBus.EibResetEibBcu(pa); }
  int EibExecuteProcedure(TWindow*, std::uint16_t pa, int, const void* proc, const void* image) override {
    const auto* e = static_cast<const std::uint8_t*>(proc);
    std::size_t n = 1;
    while (n < 5000 && e[16 * n] != 0xFF) ++n;
    const int r = fBus.EibExecuteProcedure(pa, std::span<const std::uint8_t>(e, 16 * (n + 1)),
                                           ImageSegmente<DeviceSim::TAdm1Segment>(image));
    // Runs after the bus has run the procedure and before its result goes back to the caller.
    if (NachProzedur) NachProzedur();
    return r;
  }
  std::function<void()> NachProzedur;
  int EibDbDoDownload2(TWindow*, std::int32_t, std::uint16_t neu, std::uint16_t alt, tagEIB_BASE_PROGRAMMING*,
                       std::int16_t) override {
    return fBus.EibDbDoDownload2(neu, alt);
  }

 private:
  // Not owned. The bus must outlive this ETS.
  DeviceSim::TSimBus& fBus;
};

}  // namespace EibTest
