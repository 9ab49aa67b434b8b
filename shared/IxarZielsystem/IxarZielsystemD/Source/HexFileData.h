#pragma once
// Memory image of one window of device memory: one data byte and one patch
// mark per address. A patched byte belongs to the image and is transferred.
// Reads Motorola S1 and Intel-hex records from tagged text sections of a
// memory stream and writes the patched bytes as Intel hex.
#include <K47Export.h>

#include <cstdint>
#include <string>

class TMemoryStream;

namespace IxarZielsystemD {

class TZielsystem;

// A window of device memory (a cluster or a page) cut by an image's range:
// the first and last address of the cut, its size (0 when the window and the
// image do not meet) and the patched bytes in it.
struct tagFensterSchnitt {
  std::uint32_t dwStart = 0;
  std::uint32_t dwEnd = 0;
  std::uint32_t dwSize = 0;
  std::uint32_t dwPatchAnzahl = 0;
};

class K47_EXPORT THexFileData {
 public:
  // Kinds returned by AuswertungIntelHex.
  enum : int { ihData = 0, ihBase = 1, ihEnd = 2, ihIgnored = 3 };

  THexFileData(std::uint32_t dwOrgStart, std::uint32_t dwOrgEnd, std::uint32_t dwOffset, std::uint8_t bInit,
               std::uint8_t bChecksumme);
  THexFileData(const THexFileData&) = delete;
  THexFileData& operator=(const THexFileData&) = delete;
  ~THexFileData();

  void SetOffset(std::uint32_t offset);
  bool IsValidAddr(std::uint32_t addr) const;
  std::uint8_t* GetPointer(std::uint8_t* array, std::uint32_t addr) const;
  [[noreturn]] void ThrowGPE(std::uint32_t addr, const std::string& text) const;

  bool GetPatch(std::uint32_t addr) const;
  void SetPatch(std::uint32_t addr);
  void ClrPatch(std::uint32_t addr);
  std::uint8_t GetData(std::uint32_t addr) const;
  void SetData(std::uint32_t addr, std::uint8_t value);
  std::uint32_t Size() const { return cbBufferSize; }
  std::uint8_t* Data() const { return pDaten; }
  std::uint8_t* Patch() const { return pPatch; }

  void Insert(std::uint32_t addr, std::uint8_t b);
  void Insert(std::uint32_t addr, std::uint16_t w);
  void Insert(std::uint32_t addr, const std::uint8_t* bytes, std::uint16_t count);

  void SetPatchAllData();
  void ClrPatchForData(std::uint8_t value);
  void ClrPatchForData(std::uint8_t value, std::uint32_t dwAddrVon, std::uint32_t dwAddrBis);
  std::uint32_t PatchAnzahl() const;
  std::uint32_t PatchAnzahl(std::uint32_t addr, std::uint32_t count) const;
  // The window of `size` bytes from `start` cut by this image's range.
  tagFensterSchnitt FensterSchnitt(std::uint32_t start, std::uint64_t size) const;
  std::uint8_t Checksumme8Bit(std::uint8_t start) const;
  std::uint8_t Checksumme8Bit(std::uint32_t addr, std::uint32_t count, std::uint8_t start) const;
  std::uint16_t Checksumme16Bit(std::uint16_t start) const;
  std::uint16_t Checksumme16Bit(std::uint32_t addr, std::uint32_t count, std::uint16_t start) const;
  bool PatchAbgleich(const THexFileData* old);

  // The caller owns the copy.
  THexFileData* Dup() const;
  void DupCopyPatchData(std::uint32_t count, const std::uint8_t* patch, const std::uint8_t* daten);
  std::uint32_t Insert(const THexFileData* other);
  void Insert(const THexFileData* other, std::uint32_t addr, std::uint32_t count);
  void Add(const THexFileData* other, const std::string& info, TZielsystem* zielsystem);
  bool ReadAdd(TMemoryStream* stream, const std::string& name, const std::string& info, TZielsystem* zielsystem);

  bool Read(TMemoryStream* stream, const std::string& name, const std::string& info, TZielsystem* zielsystem);
  bool MakePatchData(TMemoryStream* stream, const std::string& info, TZielsystem* zielsystem);
  static bool ReadZeile(TMemoryStream* stream, std::string& line);
  bool AuswertungS1(const std::string& line, std::uint32_t& addr, std::uint32_t& count, std::uint8_t* data) const;
  int AuswertungIntelHex(const std::string& line, std::uint32_t& base, std::uint32_t& addr, std::uint32_t& count,
                         std::uint8_t* data) const;
  std::uint8_t HexNibble(const std::string& text, std::size_t pos = 0) const;
  std::uint8_t HexByte(const std::string& text, std::size_t pos = 0) const;
  std::uint16_t HexWord(const std::string& text, std::size_t pos = 0) const;

  bool Write(TMemoryStream* stream, const std::string& name, const std::string& comment, const std::string& info,
             TZielsystem* zielsystem);
  static bool WriteZeile(TMemoryStream* stream, const std::string& line);

  // Fields, in this order; read directly by the engines, the log and the compiler.
  std::uint32_t dwAddrStart;
  std::uint32_t dwAddrEnd;
  std::uint32_t dwOffset;
  std::uint8_t bInit;
  std::uint8_t bChecksumme;
  std::int64_t lReadStart;  // stream position behind the opening tag of the section being read
  std::uint32_t dwOrgStart;
  std::uint32_t dwOrgEnd;
  std::uint32_t cbBufferSize;
  std::uint8_t* pPatch;
  std::uint8_t* pDaten;
  std::string Name;
  std::string Info;

 private:
  struct TSchreibZustand;
  void WriteData(TMemoryStream* stream, TSchreibZustand& z);
  void WriteOffset(TMemoryStream* stream, TSchreibZustand& z);
  void FreeArrays();
  std::uint32_t HexWert(const std::string& text, std::size_t pos, std::size_t stellen, const char* funktion) const;
};

}  // namespace IxarZielsystemD
