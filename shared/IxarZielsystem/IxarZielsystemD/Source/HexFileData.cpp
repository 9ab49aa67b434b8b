/*
 * Keeps a memory image of one address range as two parallel byte arrays. One holds the data,
 * filled with the init byte; the other holds a flag per byte that marks it as patched, meaning to
 * be written. The range is the original range moved by an offset. Every accessor maps an address
 * to an array index through GetPointer, which checks the range. On these arrays the class builds
 * counting, checksums, comparison with an older image, merging of other images and parsing of hex
 * text.
 */
#include "HexFileData.h"

#include "HexFileDataIntern.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace IxarZielsystemD {

THexFileData::THexFileData(std::uint32_t orgStart, std::uint32_t orgEnd, std::uint32_t offset, std::uint8_t init,
                           std::uint8_t checksumme)
    : dwAddrStart(0),
      dwAddrEnd(0),
      dwOffset(offset),
      bInit(init),
      bChecksumme(checksumme),
      lReadStart(0),
      dwOrgStart(orgStart),
      dwOrgEnd(orgEnd),
      cbBufferSize(0),
      pPatch(nullptr),
      pDaten(nullptr) {
  if (orgEnd < orgStart)
    HEX_FEHLER("THexFileData::THexFileData", Format("dwOrgEnd=0x%06X < dwOrgStart=0x%06X", orgEnd, orgStart));
  dwAddrStart = orgStart + offset;
  dwAddrEnd = orgEnd + offset;
  // The size is inclusive, so 0x100..0x1FF gives 0x100 bytes. The full 32-bit range wraps to 0;
  // then no arrays are made and IsValidAddr is false for every address.
  cbBufferSize = dwAddrEnd - dwAddrStart + 1;
  if (cbBufferSize > 0) {
    pPatch = new std::uint8_t[cbBufferSize];
    pDaten = new std::uint8_t[cbBufferSize];
    std::memset(pPatch, 0, cbBufferSize);
    std::memset(pDaten, bInit, cbBufferSize);
  }
}

THexFileData::~THexFileData() { FreeArrays(); }

void THexFileData::FreeArrays() {
  delete[] pPatch;
  delete[] pDaten;
  pPatch = nullptr;
  pDaten = nullptr;
}

// Moves only the address range; the arrays and their size stay as they are.
void THexFileData::SetOffset(std::uint32_t offset) {
  dwOffset = offset;
  dwAddrStart = dwOrgStart + offset;
  dwAddrEnd = dwOrgEnd + offset;
}

bool THexFileData::IsValidAddr(std::uint32_t addr) const {
  return cbBufferSize > 0 && addr >= dwAddrStart && addr <= dwAddrEnd;
}

void THexFileData::ThrowGPE(std::uint32_t addr, const std::string& text) const {
  HEX_FEHLER("THexFileData::ThrowGPE",
             Format("* %s *\n\ndwAddr \t\t= 0x%08X\ndwAddrStart \t= 0x%08X\ndwAddrEnd \t= 0x%08X\n", text.c_str(),
                    addr, dwAddrStart, dwAddrEnd));
}

std::uint8_t* THexFileData::GetPointer(std::uint8_t* array, std::uint32_t addr) const {
  // Without arrays the address is not checked and callers get null, so GetData yields 0xFF and
  // GetPatch yields false.
  if (!array) return nullptr;
  if (cbBufferSize == 0) ThrowGPE(addr, "cbBufferSize == NULL");
  if (addr < dwAddrStart) ThrowGPE(addr, "dwAddr < dwAddrStart");
  if (addr > dwAddrEnd) ThrowGPE(addr, "dwAddr > dwAddrEnd");
  // A range moved by SetOffset past the 32-bit end no longer matches the
  // arrays; never index beyond them.
  if (addr - dwAddrStart >= cbBufferSize) ThrowGPE(addr, "dwAddr - dwAddrStart >= cbBufferSize");
  return array + (addr - dwAddrStart);
}

bool THexFileData::GetPatch(std::uint32_t addr) const {
  const std::uint8_t* p = GetPointer(pPatch, addr);
  return p && *p != 0;
}

void THexFileData::SetPatch(std::uint32_t addr) {
  if (std::uint8_t* p = GetPointer(pPatch, addr)) *p = 1;
}

void THexFileData::ClrPatch(std::uint32_t addr) {
  if (std::uint8_t* p = GetPointer(pPatch, addr)) *p = 0;
}

std::uint8_t THexFileData::GetData(std::uint32_t addr) const {
  const std::uint8_t* p = GetPointer(pDaten, addr);
  return p ? *p : 0xFF;
}

void THexFileData::SetData(std::uint32_t addr, std::uint8_t value) {
  if (std::uint8_t* p = GetPointer(pDaten, addr)) *p = value;
}

void THexFileData::Insert(std::uint32_t addr, std::uint8_t b) {
  SetPatch(addr);
  SetData(addr, b);
}

void THexFileData::Insert(std::uint32_t addr, std::uint16_t w) {
  Insert(addr, static_cast<std::uint8_t>(w >> 8));
  Insert(addr + 1, static_cast<std::uint8_t>(w & 0xFF));
}

void THexFileData::Insert(std::uint32_t addr, const std::uint8_t* bytes, std::uint16_t count) {
  for (std::uint32_t i = 0; i < count; ++i) Insert(addr + i, bytes[i]);
}

void THexFileData::SetPatchAllData() {
  if (pPatch) std::memset(pPatch, 1, cbBufferSize);
}

// Unmarks every byte that holds value, for example bytes still equal to the init byte.
void THexFileData::ClrPatchForData(std::uint8_t value) {
  if (!pPatch || !pDaten) return;
  for (std::uint32_t i = 0; i < cbBufferSize; ++i)
    if (pDaten[i] == value) pPatch[i] = 0;
}

void THexFileData::ClrPatchForData(std::uint8_t value, std::uint32_t von, std::uint32_t bis) {
  const char* f = "THexFileData::ClrPatchForData";
  if (von > bis) HEX_FEHLER(f, "dwAddrVon > dwAddrBis");
  if (von < dwAddrStart) HEX_FEHLER(f, "dwAddrVon < dwAddrStart");
  if (von > dwAddrEnd) HEX_FEHLER(f, "dwAddrVon > dwAddrEnd");
  if (bis < dwAddrStart) HEX_FEHLER(f, "dwAddrBis < dwAddrStart");
  if (bis > dwAddrEnd) HEX_FEHLER(f, "dwAddrBis > dwAddrEnd");
  // A 64-bit counter ends the loop even when bis is 0xFFFFFFFF, where a 32-bit counter would wrap
  // to 0 and never stop.
  for (std::uint64_t a = von; a <= bis; ++a) {
    const auto addr = static_cast<std::uint32_t>(a);
    if (GetData(addr) == value) ClrPatch(addr);
  }
}

std::uint32_t THexFileData::PatchAnzahl() const { return PatchAnzahl(dwAddrStart, cbBufferSize); }

std::uint32_t THexFileData::PatchAnzahl(std::uint32_t addr, std::uint32_t count) const {
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < count; ++i)
    if (GetPatch(addr + i)) ++n;
  return n;
}

tagFensterSchnitt THexFileData::FensterSchnitt(std::uint32_t start, std::uint64_t size) const {
  tagFensterSchnitt s;
  if (size == 0) return s;
  // The window start..start+size-1 is clipped to the image in 64 bits, so start+size cannot wrap.
  // For an image 0x100..0x1FF, start 0x1F0 and size 0x20 give 0x1F0..0x1FF with size 16. A window
  // that misses the image gives the default record.
  const std::uint64_t von = std::max<std::uint64_t>(start, dwAddrStart);
  const std::uint64_t bis = std::min<std::uint64_t>(std::uint64_t{start} + size - 1, dwAddrEnd);
  if (von > bis) return s;
  s.dwStart = static_cast<std::uint32_t>(von);
  s.dwEnd = static_cast<std::uint32_t>(bis);
  s.dwSize = s.dwEnd - s.dwStart + 1;
  s.dwPatchAnzahl = PatchAnzahl(s.dwStart, s.dwSize);
  return s;
}

std::uint8_t THexFileData::Checksumme8Bit(std::uint8_t start) const {
  return Checksumme8Bit(dwAddrStart, cbBufferSize, start);
}

std::uint8_t THexFileData::Checksumme8Bit(std::uint32_t addr, std::uint32_t count, std::uint8_t start) const {
  std::uint8_t summe = start;
  // Subtracts each byte from start modulo 256: start 0 with bytes 0x01 and 0x02 gives 0xFD.
  for (std::uint32_t i = 0; i < count; ++i) summe = static_cast<std::uint8_t>(summe - GetData(addr + i));
  return summe;
}

std::uint16_t THexFileData::Checksumme16Bit(std::uint16_t start) const {
  return Checksumme16Bit(dwAddrStart, cbBufferSize, start);
}

std::uint16_t THexFileData::Checksumme16Bit(std::uint32_t addr, std::uint32_t count, std::uint16_t start) const {
  std::uint16_t summe = start;
  // Works like the 8-bit sum but modulo 65536: start 0 with bytes 0x01 and 0x02 gives 0xFFFD.
  for (std::uint32_t i = 0; i < count; ++i) summe = static_cast<std::uint16_t>(summe - GetData(addr + i));
  return summe;
}

bool THexFileData::PatchAbgleich(const THexFileData* old) {
  try {
    // When there is nothing to compare, the marks stay unchanged and the call counts as a success.
    if (!old || cbBufferSize == 0 || old->cbBufferSize == 0 || old->PatchAnzahl() == 0) return true;
    const std::uint32_t von = std::max(dwAddrStart, old->dwAddrStart);
    const std::uint32_t bis = std::min(dwAddrEnd, old->dwAddrEnd);
    for (std::uint64_t a = von; a <= bis; ++a) {
      const auto addr = static_cast<std::uint32_t>(a);
      // Over the overlap, a byte marked in the old image is marked here too, then any byte equal
      // in both images is unmarked, so only changed bytes remain to be written. For example, old
      // marked 0x12 against new unmarked 0x34 stays marked, while new marked 0x56 against old 0x56
      // is unmarked.
      if (old->GetPatch(addr) && !GetPatch(addr)) SetPatch(addr);
      if (GetData(addr) == old->GetData(addr)) ClrPatch(addr);
    }
  } catch (...) {
    // Any exception from an access ends the comparison with false and leaves the marks partly
    // updated.
    return false;
  }
  return true;
}

THexFileData* THexFileData::Dup() const {
  auto kopie = std::make_unique<THexFileData>(dwAddrStart, dwAddrEnd, dwOffset, bInit, bChecksumme);
  kopie->Name = "Dup: " + Name;
  kopie->Info = "Dup: " + Info;
  kopie->DupCopyPatchData(cbBufferSize, pPatch, pDaten);
  // Ownership of the copy passes to the caller, who must delete it.
  return kopie.release();
}

void THexFileData::DupCopyPatchData(std::uint32_t count, const std::uint8_t* patch, const std::uint8_t* daten) {
  if (cbBufferSize > count) HEX_FEHLER("THexFileData::DupCopyPatchData", "cbBufferSize > _cbBufferSize");
  // A larger count than the image holds copies only what fits.
  const std::uint32_t n = std::min(count, cbBufferSize);
  if (pPatch && patch) std::memcpy(pPatch, patch, n);
  if (pDaten && daten) std::memcpy(pDaten, daten, n);
}

std::uint32_t THexFileData::Insert(const THexFileData* other) {
  const char* f = "THexFileData::Insert";
  if (!pPatch) HEX_FEHLER(f, "!pThisPatch");
  if (!pDaten) HEX_FEHLER(f, "!pThisDaten");
  if (!other || !other->pPatch || !other->pDaten) HEX_FEHLER(f, "!pInsertPatch");
  if (cbBufferSize != other->cbBufferSize) HEX_FEHLER(f, "this->cbBufferSize != Insert->cbBufferSize");
  std::uint32_t konflikte = 0;
  // Only bytes marked in other are taken over. A byte already marked here with different data
  // counts as a conflict: here 0xAA marked and other 0xBB marked is counted, and 0xBB wins.
  for (std::uint32_t i = 0; i < cbBufferSize; ++i) {
    if (!other->pPatch[i]) continue;
    if (pPatch[i] && pDaten[i] != other->pDaten[i]) ++konflikte;
    pPatch[i] = other->pPatch[i];
    pDaten[i] = other->pDaten[i];
  }
  return konflikte;
}

void THexFileData::Insert(const THexFileData* other, std::uint32_t addr, std::uint32_t count) {
  const char* f = "THexFileData::Insert";
  if (!pPatch) HEX_FEHLER(f, "!pThisPatch");
  if (!pDaten) HEX_FEHLER(f, "!pThisDaten");
  // Unlike the whole-image Insert, this copies through addresses, so other may cover a different
  // range; bytes not marked in other leave this image untouched.
  if (!other) return;
  for (std::uint32_t i = 0; i < count; ++i)
    if (other->GetPatch(addr + i)) Insert(addr + i, other->GetData(addr + i));
}

void THexFileData::Add(const THexFileData* other, const std::string& info, TZielsystem* zielsystem) {
  if (!other) return;
  TFortschrittMarke marke(zielsystem);
  std::uint64_t a = other->dwAddrStart;
  // A do-while with a 64-bit counter visits every address up to dwAddrEnd, even when that is
  // 0xFFFFFFFF.
  do {
    const auto addr = static_cast<std::uint32_t>(a);
    marke.Schritt([&] { return info + Format(" 0x%06X", addr); });
    if (other->GetPatch(addr)) {
      SetPatch(addr);
      SetData(addr, other->GetData(addr));
    }
    ++a;
  } while (a <= other->dwAddrEnd);
}

std::uint8_t THexFileData::HexNibble(const std::string& text, std::size_t pos) const {
  return static_cast<std::uint8_t>(HexWert(text, pos, 1, "THexFileData::HexNibble"));
}

std::uint8_t THexFileData::HexByte(const std::string& text, std::size_t pos) const {
  return static_cast<std::uint8_t>(HexWert(text, pos, 2, "THexFileData::HexByte"));
}

std::uint16_t THexFileData::HexWord(const std::string& text, std::size_t pos) const {
  return static_cast<std::uint16_t>(HexWert(text, pos, 4, "THexFileData::HexWord"));
}

std::uint32_t THexFileData::HexWert(const std::string& text, std::size_t pos, std::size_t stellen,
                                    const char* funktion) const {
  std::uint32_t wert = 0;
  std::size_t n = 0;
  // Reads at most stellen hex digits of either case and stops early at the end of the text or at
  // the first other character, so "1G" read as a byte gives 0x01.
  while (n < stellen && pos + n < text.size()) {
    const char c = text[pos + n];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    wert = wert * 16 + static_cast<std::uint32_t>(d);
    ++n;
  }
  // It is an error only when no digit at all was read.
  if (n == 0) HEX_FEHLER(funktion, "Convert-Error");
  return wert;
}

}  // namespace IxarZielsystemD
