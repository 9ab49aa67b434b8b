/*
 * Copies the bytes of one area out of the stream into its own vector when it is built. Every later
 * read checks against that vector's size, and the FromAddr forms first turn a device address into
 * an offset by subtracting the area's first address.
 */
#include "RecoDataManagament.h"

#include <Classes.h>

#include <algorithm>

TRecoDataManagament::TRecoDataManagament(TMemoryStream* stream, std::uint32_t first, std::uint32_t last,
                                         int length, bool /*fixed*/)
    : FFirst(first) {
  // A null stream or last below first leaves an empty area, where every read fails.
  if (stream == nullptr || last < first) return;
  // 64-bit, so first 0 with last 0xFFFFFFFF does not wrap to 0.
  std::int64_t wunsch = static_cast<std::int64_t>(last) - first + 1;
  // Example: first 0x100 and last 0x1FF give 256; a length of 16 cuts that to 16; a stream of 10
  // bytes cuts it to 10.
  if (length > 0 && length < wunsch) wunsch = length;
  const std::int64_t anzahl = stream->Size() < wunsch ? stream->Size() : wunsch;
  FDaten.resize(static_cast<std::size_t>(anzahl));
  if (anzahl > 0) {
    std::copy_n(static_cast<const std::uint8_t*>(stream->Memory()), anzahl, FDaten.begin());
  }
}

TRecoDataManagament::~TRecoDataManagament() = default;

bool TRecoDataManagament::GetByte(std::uint32_t offset, std::uint8_t& value) const {
  if (offset >= FDaten.size()) return false;
  value = FDaten[offset];
  return true;
}

bool TRecoDataManagament::GetWord(std::uint32_t offset, std::uint16_t& value) const {
  // Written as size - offset so that offset + 1 cannot overflow; with a size of 4, offset 3 fails.
  if (offset >= FDaten.size() || FDaten.size() - offset < 2) return false;
  // The bytes 0x12 then 0x34 give 0x1234.
  value = static_cast<std::uint16_t>(FDaten[offset] << 8 | FDaten[offset + 1]);
  return true;
}

bool TRecoDataManagament::GetBits(std::uint32_t offset, int position, int count, std::uint8_t& value) const {
  if (position < 0 || count < 1 || position + count > 8) return false;
  std::uint8_t b = 0;
  if (!GetByte(offset, b)) return false;
  // Example: byte 0xB4 with position 2 and count 3 gives (0xB4 >> 2) & 7 = 5.
  value = static_cast<std::uint8_t>((b >> position) & ((1u << count) - 1u));
  return true;
}

bool TRecoDataManagament::GetByteFromAddr(std::uint32_t addr, std::uint8_t& value) const {
  // Addresses below the area are rejected before the subtraction, which would otherwise wrap
  // around to a large offset.
  return addr >= FFirst && GetByte(addr - FFirst, value);
}

bool TRecoDataManagament::GetWordFromAddr(std::uint32_t addr, std::uint16_t& value) const {
  return addr >= FFirst && GetWord(addr - FFirst, value);
}

bool TRecoDataManagament::GetBitsFromAddr(std::uint32_t addr, int position, int count,
                                          std::uint8_t& value) const {
  return addr >= FFirst && GetBits(addr - FFirst, position, count, value);
}

bool TRecoDataManagament::GetMemoryBlock(std::uint32_t addr, std::uint32_t count, TMemoryStream* stream) const {
  if (stream == nullptr || addr < FFirst) return false;
  const std::uint64_t offset = addr - FFirst;
  // The offset is 64-bit, so offset + count cannot wrap; the stream is only changed after this
  // check passes.
  if (offset + count > FDaten.size()) return false;
  stream->Clear();
  if (count > 0) stream->Write(FDaten.data() + offset, count);
  stream->SetPosition(0);
  return true;
}
