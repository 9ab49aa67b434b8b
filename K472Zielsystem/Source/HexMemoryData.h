#pragma once
// A window of device memory holding the device's current bytes of one block,
// read before a download so that the compiler can keep them. It is the memory
// image of the target-system core under its own name, with the checked byte
// access the compiler uses.
#include <K47Export.h>

#include <HexFileData.h>

#include <cstdint>
#include <string>

namespace K472Zielsystem {

class K47_EXPORT THexMemoryData : public IxarZielsystemD::THexFileData {
 public:
  // Raises EZielsystem (empty caption and text) when dwOrgEnd < dwOrgStart,
  // before anything is allocated.
  THexMemoryData(std::uint32_t dwOrgStart, std::uint32_t dwOrgEnd, std::uint32_t dwOffset, std::uint8_t bInit,
                 std::uint8_t bChecksumme);
  ~THexMemoryData();

  // Pointer to the element of `addr` in `buffer` (a window array); null for a
  // null buffer; raises through ThrowGPE for an empty window, an address
  // outside [dwAddrStart, dwAddrEnd] or one beyond the buffer's size.
  std::uint8_t* GetDataPtr(std::uint8_t* buffer, std::uint32_t addr) const;
  // The window's byte at `addr`; 0xFF when the window has no data array.
  std::uint8_t GetByte(std::uint32_t addr) const;
  std::uint32_t GetBufferSize() const { return cbBufferSize; }
  [[noreturn]] void ThrowGPE(std::uint32_t addr, const std::string& text) const;
};

}  // namespace K472Zielsystem
