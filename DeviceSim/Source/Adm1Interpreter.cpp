/*
 * Runs a procedure program of 16-byte entries against a simulated device and returns an EIB result
 * code. The first entry must match kAdm1Identifier. Each later entry is decoded by its opcode byte
 * e[0], with two big-endian 16-bit addresses in bytes 1..4 and data from byte 5 on. Verified
 * writes take their bytes from the segment chain through TExec::Lookup, while direct writes take
 * them from the entry itself. TExec carries the device, the segments and the optional TAdm1Run, so
 * every error reason and every executed entry is recorded in one place.
 */
#include "Adm1Interpreter.h"

#include <cstdio>

namespace DeviceSim {

const std::array<std::uint8_t, 16> kAdm1Identifier = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11,
                                                        0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};

namespace {

// Entry 0 is the identifier, so a usable program needs at least 2 * 16 = 32 bytes.
constexpr std::size_t kEntry = 16;
// Direct writes carry their data in entry bytes 5..15, which is 11 bytes.
constexpr std::size_t kMaxDirect = 11;

struct TExec {
  TSimDevice& Device;
  const std::vector<TAdm1Segment>& Segments;
  TAdm1Run* Run;

  // Stores the reason only when the caller asked for a run record, and returns the code so call
  // sites can write `return x.Error(...)`.
  int Error(const std::string& why, int code = kEibInvalidData) {
    if (Run) Run->Error = why;
    return code;
  }
  void Record(std::uint8_t op, std::uint32_t first, std::uint32_t last, std::uint32_t written) {
    if (Run) Run->Entries.push_back({op, first, last, written});
  }
  // The byte that the segments of `kind` hold for addr: false when none covers it.
  bool Lookup(std::uint16_t kind, std::uint32_t addr, std::uint8_t& data, std::uint8_t& mask) const {
    // The first segment in chain order that covers addr with a non-zero mask wins; a byte with a
    // zero mask lets a later segment supply that address.
    for (const auto& s : Segments) {
      if (s.Kind != kind || addr < s.First || addr > s.Last) continue;
      std::size_t i = addr - s.First;
      if (s.Mask[i] == 0) continue;
      data = s.Data[i];
      mask = s.Mask[i];
      return true;
    }
    return false;
  }
};

// Five hex digits cover the 20-bit address range, e.g. 0x116 gives "0x00116".
std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%05X", v);
  return buf;
}

}  // namespace

int RunAdm1Procedure(TSimDevice& device, std::span<const std::uint8_t> program, const std::vector<TAdm1Segment>& segments,
                     TAdm1Run* run) {
  TExec x{device, segments, run};
  // For example, 48 bytes makes 3 entries, while 40 bytes is rejected.
  if (program.size() < 2 * kEntry || program.size() % kEntry != 0) return x.Error("program size is not a whole number of entries");
  // The size check above guarantees at least 16 bytes to compare.
  if (!std::equal(kAdm1Identifier.begin(), kAdm1Identifier.end(), program.begin())) return x.Error("unknown program identifier");
  for (const auto& s : segments) {
    // Validating every segment here lets Lookup index Data and Mask by addr - First without
    // further checks; First > Last is tested first so the size expression cannot wrap.
    if (s.First > s.Last || s.Last > 0xFFFFF || s.Data.size() != s.Last - s.First + 1 || s.Mask.size() != s.Data.size())
      return x.Error("malformed segment " + Hex(s.First) + ".." + Hex(s.Last));
  }

  const std::size_t count = program.size() / kEntry;
  // A procedure that carries session data is a page procedure; faults meant
  // for pages hit it as a whole.
  bool pageProcedure = false;
  // Only entries before the first end entry count; one session write is enough to make it a page
  // procedure.
  for (std::size_t i = 1; i < count && program[i * kEntry] != Adm1::ProgrammEnde; ++i)
    pageProcedure = pageProcedure || program[i * kEntry] == Adm1::WriteDirectUserMem;
  // TakePageFault is called only for page procedures, once per run; other procedures run with no
  // fault.
  const TPageFault fault = pageProcedure ? device.TakePageFault() : TPageFault::None;
  bool corrupted = false;
  // These record the offset and value of the first session byte, so CorruptAfterCheck can flip it
  // after a later page check.
  std::uint32_t firstOffset = 0;
  std::uint8_t firstByte = 0;
  bool haveFirst = false;

  for (std::size_t i = 1; i < count; ++i) {
    const std::uint8_t* e = program.data() + i * kEntry;
    // Entry bytes 01 16 give a16 = 0x116.
    const std::uint32_t a16 = std::uint32_t(e[1]) << 8 | e[2];
    const std::uint32_t b16 = std::uint32_t(e[3]) << 8 | e[4];
    switch (e[0]) {
      case Adm1::ProgrammStart:
        x.Record(e[0], 0, 0, 0);
        break;
      case Adm1::ProgrammEnde:
        x.Record(e[0], 0, 0, 0);
        return kEibOk;
      case Adm1::WriteVerify: {
        if (a16 > b16 || a16 < kBcuFirst || b16 > kBcuLast) return x.Error("WriteVerify outside the BCU memory");
        std::uint32_t written = 0;
        // Addresses that no BCU segment covers are skipped and are not counted in written.
        for (std::uint32_t a = a16; a <= b16; ++a) {
          std::uint8_t d, m;
          if (!x.Lookup(Adm1::SegmentBcu, a, d, m)) continue;
          if (device.WriteMemBlock(&d, a, a, m) != kEibOk) return x.Error("BCU write failed at " + Hex(a), kEibWriteError);
          std::uint8_t back = 0;
          device.ReadMemBlock(&back, a, a);
          // Only the bits set in the mask are compared.
          if ((back & m) != (d & m)) return x.Error("BCU verify failed at " + Hex(a), kEibWriteError);
          ++written;
        }
        x.Record(e[0], a16, b16, written);
        break;
      }
      case Adm1::WriteDirect: {
        // a16 > b16 is tested first so b16 - a16 + 1 cannot wrap; for example, 0x116..0x120 is 11
        // bytes and passes, while 0x116..0x121 is rejected.
        if (a16 > b16 || b16 - a16 + 1 > kMaxDirect || a16 < kBcuFirst || b16 > kBcuLast)
          return x.Error("WriteDirect outside the BCU memory or more than 11 bytes");
        // Mask 0xFF writes every bit, and no segment lookup is done.
        if (device.WriteMemBlock(e + 5, a16, b16, 0xFF) != kEibOk) return x.Error("BCU write failed", kEibWriteError);
        x.Record(e[0], a16, b16, b16 - a16 + 1);
        break;
      }
      case Adm1::WriteVerifyUserMem: {
        // The high nibble of byte 5 extends first to 20 bits and the low nibble extends last;
        // e[5]=0x11, a16=0x2000, b16=0x20FF gives 0x12000..0x120FF, which is 256 bytes and is
        // accepted.
        const std::uint32_t first = std::uint32_t(e[5] >> 4) << 16 | a16;
        const std::uint32_t last = std::uint32_t(e[5] & 0x0F) << 16 | b16;
        if (first > last || last - first + 1 > 256) return x.Error("WriteVerifyUserMem range " + Hex(first) + ".." + Hex(last));
        std::vector<std::uint8_t> data(last - first + 1), mask(last - first + 1), back(last - first + 1);
        // Unlike WriteVerify, every byte of the range must be covered by a page-check segment, or
        // the procedure fails.
        for (std::uint32_t a = first; a <= last; ++a)
          if (!x.Lookup(Adm1::SegmentPageCheck, a, data[a - first], mask[a - first]))
            return x.Error("WriteVerifyUserMem: no segment byte for " + Hex(a));
        if (device.WriteUserMemBlock(data.data(), first, last, mask.data()) != kEibOk)
          return x.Error("user memory write refused at " + Hex(first), kEibWriteError);
        if (device.ReadUserMemBlock(back.data(), first, last) != kEibOk)
          return x.Error("user memory read-back refused at " + Hex(first), kEibWriteError);
        for (std::size_t k = 0; k < data.size(); ++k)
          if ((back[k] & mask[k]) != (data[k] & mask[k])) return x.Error("verify failed at " + Hex(first + std::uint32_t(k)), kEibWriteError);
        // The fault fires at most once, only after a page has passed its verify and only if a
        // session write came before it.
        if (fault == TPageFault::CorruptAfterCheck && haveFirst && !corrupted) {
          std::uint8_t bad = firstByte ^ 0x01;
          std::string ignored;
          device.WriteSession(firstOffset, &bad, 1, ignored);
          corrupted = true;
        }
        x.Record(e[0], first, last, last - first + 1);
        break;
      }
      case Adm1::WriteDirectUserMem: {
        // No BCU window check applies here; the offset goes to WriteSession, and its error text is
        // passed on.
        if (a16 > b16 || b16 - a16 + 1 > kMaxDirect) return x.Error("WriteDirectUserMem of more than 11 bytes");
        const std::size_t n = b16 - a16 + 1;
        std::array<std::uint8_t, kMaxDirect> d{};
        std::copy(e + 5, e + 5 + n, d.begin());
        // The comma expression sets all three values, and only for the first session entry.
        if (!haveFirst) haveFirst = true, firstOffset = a16, firstByte = d[0];
        // A dropped write is still recorded, with 0 bytes written, and the session is left
        // untouched.
        if (fault == TPageFault::Drop) {
          x.Record(e[0], a16, b16, 0);
          break;
        }
        // Flips bit 0 of the first byte of the first session entry that actually reaches the
        // device.
        if (fault == TPageFault::Corrupt && !corrupted) d[0] ^= 0x01, corrupted = true;
        std::string err;
        if (!device.WriteSession(a16, d.data(), n, err)) return x.Error("WriteDirectUserMem: " + err);
        x.Record(e[0], a16, b16, static_cast<std::uint32_t>(n));
        break;
      }
      default: {
        char buf[64];
        std::snprintf(buf, sizeof buf, "unknown opcode 0x%02X in entry %zu", e[0], i);
        return x.Error(buf);
      }
    }
  }
  // Reached when the entries run out without ProgrammEnde.
  return x.Error("program without end entry");
}

}  // namespace DeviceSim
