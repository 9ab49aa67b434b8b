#pragma once
// One area of a device image: the bytes of the device addresses first..last,
// read from a stream. Offsets count from the first address; the reads whose
// names end in FromAddr take device addresses. Every read answers false
// outside the area and leaves its out value unchanged then.
#include <K47Export.h>

#include <cstdint>
#include <vector>

class TMemoryStream;

class K47_EXPORT TRecoDataManagament {
 public:
  // Takes the stream's bytes from position 0, at most last - first + 1 of
  // them and, when `length` is above 0, at most `length`; a shorter stream
  // gives a shorter area. A function slot is passed as (first + length,
  // length), so its length bounds its reads and a read one past the slot
  // fails instead of reaching the next slot. The stream is not kept.
  TRecoDataManagament(TMemoryStream* stream, std::uint32_t first, std::uint32_t last, int length,
                      bool fixed);
  ~TRecoDataManagament();

  bool GetByte(std::uint32_t offset, std::uint8_t& value) const;
  // Two bytes, the one at the lower address the high byte.
  bool GetWord(std::uint32_t offset, std::uint16_t& value) const;
  // The field of `count` bits whose lowest bit is `position` (bit 0 the least
  // significant); position + count must stay within the byte.
  bool GetBits(std::uint32_t offset, int position, int count, std::uint8_t& value) const;
  bool GetByteFromAddr(std::uint32_t addr, std::uint8_t& value) const;
  bool GetWordFromAddr(std::uint32_t addr, std::uint16_t& value) const;
  bool GetBitsFromAddr(std::uint32_t addr, int position, int count, std::uint8_t& value) const;
  // Replaces the stream's content by the `count` bytes from `addr`,
  // position 0; false (stream untouched) when they are not all in the area.
  bool GetMemoryBlock(std::uint32_t addr, std::uint32_t count, TMemoryStream* stream) const;

  std::uint32_t First() const { return FFirst; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(FDaten.size()); }

 private:
  std::uint32_t FFirst;
  std::vector<std::uint8_t> FDaten;
};
