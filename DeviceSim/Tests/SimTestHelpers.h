/*
 * Builds what the tests send. Request writes a mailbox request at 0xFFB00 with a full mask, and
 * Reply reads n answer bytes at 0xFFD00. TProgram collects an ADM1 program as 16-byte entries
 * after the identifier, with builders that can be chained. Segment and Put make a download segment
 * whose bytes start as 0xFF and unmasked until Put sets them. PageProcedure uses all of these to
 * append one page's procedure and its check segment to the caller's program and segment list.
 */
#pragma once
// Small host-side helpers for the simulator's tests: mailbox requests over
// the bus and ADM1 programs built entry by entry.
#include "Adm1Interpreter.h"
#include "SimBus.h"

#include <cstdint>
#include <vector>

namespace DeviceSimTest {

using Bytes = std::vector<std::uint8_t>;

inline int Request(DeviceSim::TSimBus& bus, const Bytes& req) {
  Bytes mask(req.size(), 0xFF);
  // The last address is inclusive: 0xFFB00 + size - 1, so two bytes end at 0xFFB01.
  return bus.EibWriteUserMemBlock(req.data(), 0xFFB00, 0xFFB00, 0xFFB00 + static_cast<std::uint32_t>(req.size()) - 1,
                                  mask.data());
}

inline Bytes Reply(DeviceSim::TSimBus& bus, std::size_t n, int* result = nullptr) {
  Bytes b(n);
  // The buffer is returned even when the read fails; the bus code reaches the caller only through
  // a non-null `result`.
  int r = bus.EibReadUserMemBlock(b.data(), 0xFFD00, 0xFFD00, 0xFFD00 + static_cast<std::uint32_t>(n) - 1);
  if (result) *result = r;
  return b;
}

// Gives the low three bytes, high first; 0x12345678 becomes 34 56 78.
inline Bytes Be3(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// An ADM1 program: the identifier entry and the entries added.
struct TProgram {
  Bytes Data = Bytes(DeviceSim::kAdm1Identifier.begin(), DeviceSim::kAdm1Identifier.end());

  TProgram& Entry(Bytes e) {
    // Shorter entries are padded with zeros, and longer ones are cut to 16 bytes.
    e.resize(16, 0);
    Data.insert(Data.end(), e.begin(), e.end());
    return *this;
  }
  TProgram& Start() { return Entry({0x0E}); }
  TProgram& End() { return Entry({0xFF}); }
  TProgram& WriteVerify(std::uint16_t a, std::uint16_t n) {
    // The inclusive last address wraps in 16 bits: a=0x100 with n=0x10 gives 0x10F.
    std::uint16_t l = a + n - 1;
    return Entry({0x09, std::uint8_t(a >> 8), std::uint8_t(a), std::uint8_t(l >> 8), std::uint8_t(l)});
  }
  TProgram& WriteDirect(std::uint8_t op, std::uint16_t a, const Bytes& d) {
    std::uint16_t l = a + static_cast<std::uint16_t>(d.size()) - 1;
    Bytes e{op, std::uint8_t(a >> 8), std::uint8_t(a), std::uint8_t(l >> 8), std::uint8_t(l)};
    e.insert(e.end(), d.begin(), d.end());
    return Entry(e);
  }
  TProgram& WriteVerifyUserMem(std::uint32_t a, std::uint32_t n) {
    std::uint32_t l = a + n - 1;
    // The sixth byte packs bits 16-19 of first and last. For a=0xFFC00 and n=2 the entry is 39 FC
    // 00 FC 01 FF.
    return Entry({0x39, std::uint8_t(a >> 8), std::uint8_t(a), std::uint8_t(l >> 8), std::uint8_t(l),
                  std::uint8_t(((a >> 16) & 0x0F) << 4 | ((l >> 16) & 0x0F))});
  }
};

inline DeviceSim::TAdm1Segment Segment(std::uint16_t kind, std::uint32_t first, std::uint32_t last) {
  DeviceSim::TAdm1Segment s;
  s.Kind = kind;
  s.First = first;
  s.Last = last;
  // Data and mask cover First..Last inclusive.
  s.Data.assign(last - first + 1, 0xFF);
  s.Mask.assign(last - first + 1, 0x00);
  return s;
}

inline void Put(DeviceSim::TAdm1Segment& s, std::uint32_t addr, std::uint8_t v) {
  // `addr` must lie within First..Last; nothing checks this.
  s.Data[addr - s.First] = v;
  s.Mask[addr - s.First] = 0xFF;
}

// The page procedure the download engine sends for page `pageNr` of a
// cluster: runs of at most 11 patched bytes at their offsets from the
// cluster start, then the page check AA, s at 0xFFC00 + pageNr.
inline void PageProcedure(const Bytes& image, std::uint32_t imageStart, std::uint32_t clusterBase,
                          std::uint32_t pageStart, std::uint32_t pageEnd, const std::vector<bool>& patched,
                          std::uint8_t pageNr, TProgram& prog, std::vector<DeviceSim::TAdm1Segment>& segs) {
  prog.Start();
  std::uint32_t a = pageStart;
  // Each pass skips unpatched bytes, then takes at most 11 patched bytes in a row from r, so 15
  // patched bytes in a row become runs of 11 and 4.
  while (a <= pageEnd) {
    while (a <= pageEnd && !patched[a - imageStart]) ++a;
    Bytes run;
    std::uint32_t r = a;
    while (a <= pageEnd && run.size() < 11 && patched[a - imageStart]) run.push_back(image[a++ - imageStart]);
    // The run's address is written as an offset from the cluster base, cut to 16 bits.
    if (!run.empty()) prog.WriteDirect(0x3A, static_cast<std::uint16_t>(r - clusterBase), run);
  }
  std::uint8_t sum = 0;
  // The sum takes every byte of the page, patched or not, modulo 256; a sum ending in 0x34 gives
  // the check byte 0xCB.
  for (std::uint32_t x = pageStart; x <= pageEnd; ++x) sum = static_cast<std::uint8_t>(sum + image[x - imageStart]);
  // The page number picks the check address: page 3 uses 0xFFC03-0xFFC04.
  const std::uint32_t c = 0xFFC00 + pageNr;
  auto seg = Segment(3, c, c + 1);
  Put(seg, c, 0xAA);
  Put(seg, c + 1, static_cast<std::uint8_t>(0xFF - sum));
  segs.push_back(seg);
  // The verify entry covers the two check bytes, and the end entry closes the procedure.
  prog.WriteVerifyUserMem(c, 2);
  prog.End();
}

}  // namespace DeviceSimTest
