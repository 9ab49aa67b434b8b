// libFuzzer target: arbitrary procedures and segments into the interpreter.
// Input: one byte segment count (0-3); per segment kind (1), first (3),
// length (1); the data and mask bytes of all segments; the rest is the
// program after the identifier entry.
#include "Adm1Interpreter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace DeviceSim;
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    const std::uint8_t* p = at + n <= size ? data + at : nullptr;
    if (p) at += n;
    return p;
  };
  const std::uint8_t* count = take(1);
  if (!count) return 0;
  std::vector<TAdm1Segment> segments;
  for (int i = 0; i < (*count & 3); ++i) {
    const std::uint8_t* h = take(5);
    if (!h) return 0;
    TAdm1Segment s;
    s.Kind = h[0] & 3;
    s.First = (std::uint32_t(h[1]) << 16 | std::uint32_t(h[2]) << 8 | h[3]) & 0xFFFFF;
    s.Last = s.First + h[4];
    s.Data.assign(std::size_t(h[4]) + 1, 0xFF);
    s.Mask.assign(std::size_t(h[4]) + 1, 0x00);
    for (std::size_t k = 0; k <= h[4]; ++k) {
      const std::uint8_t* dm = take(2);
      if (!dm) break;
      s.Data[k] = dm[0];
      s.Mask[k] = dm[1];
    }
    segments.push_back(std::move(s));
  }
  std::vector<std::uint8_t> program(kAdm1Identifier.begin(), kAdm1Identifier.end());
  program.insert(program.end(), data + at, data + size);
  program.resize(program.size() - program.size() % 16);

  TSimDevice device;
  const std::uint8_t stop[] = {0x41}, select[] = {0x4A, 0x02}, start[] = {0x45, 0, 0, 0, 0, 1, 0, 0, 0xFF};
  device.Command(stop, sizeof stop);
  device.Command(select, sizeof select);
  device.Command(start, sizeof start);
  TAdm1Run run;
  (void)RunAdm1Procedure(device, program, segments, &run);
  return 0;
}
