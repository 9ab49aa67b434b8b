#include "HexMemoryData.h"

#include <Format.h>
#include <ZielsystemException.h>

namespace K472Zielsystem {

using IxarZielsystemD::EZielsystem;
using IxarZielsystemD::Format;

namespace {
constexpr const char* kDatei = "K472Zielsystem/Source/HexMemoryData";

// Refuses a window whose end lies below its start before the image allocates anything.
std::uint32_t GeprueftesEnde(std::uint32_t orgStart, std::uint32_t orgEnd, int zeile) {
  if (orgEnd < orgStart)
    throw EZielsystem("", "", Format("dwOrgEnd=0x%06X < dwOrgStart=0x%06X", orgEnd, orgStart), kDatei,
                      std::to_string(zeile), "THexMemoryData::THexMemoryData");
  return orgEnd;
}
}  // namespace

THexMemoryData::THexMemoryData(std::uint32_t orgStart, std::uint32_t orgEnd, std::uint32_t offset,
                               std::uint8_t init, std::uint8_t checksumme)
    : THexFileData(orgStart, GeprueftesEnde(orgStart, orgEnd, __LINE__), offset, init, checksumme) {}

THexMemoryData::~THexMemoryData() = default;

std::uint8_t* THexMemoryData::GetDataPtr(std::uint8_t* buffer, std::uint32_t addr) const {
  if (!buffer) return nullptr;
  if (cbBufferSize == 0) ThrowGPE(addr, "cbBufferSize == NULL");
  if (addr < dwAddrStart) ThrowGPE(addr, "dwAddr < dwAddrStart");
  if (addr > dwAddrEnd) ThrowGPE(addr, "dwAddr > dwAddrEnd");
  // The range says where the window lies, the buffer size how many bytes it
  // holds; a range that outgrew its buffer must not lead past the buffer.
  if (addr - dwAddrStart >= cbBufferSize) ThrowGPE(addr, "dwAddr - dwAddrStart >= cbBufferSize");
  return buffer + (addr - dwAddrStart);
}

std::uint8_t THexMemoryData::GetByte(std::uint32_t addr) const {
  const std::uint8_t* p = GetDataPtr(pDaten, addr);
  return p ? *p : 0xFF;
}

void THexMemoryData::ThrowGPE(std::uint32_t addr, const std::string& text) const {
  throw EZielsystem("", "",
                    Format("* %s *\n\ndwAddr \t\t= 0x%08X\ndwAddrStart \t= 0x%08X\ndwAddrEnd \t= 0x%08X\n",
                           text.c_str(), addr, dwAddrStart, dwAddrEnd),
                    kDatei, std::to_string(__LINE__), "THexMemoryData::ThrowGPE");
}

}  // namespace K472Zielsystem
