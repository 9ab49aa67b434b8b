#pragma once
// ADM1 procedures: a program of 16-byte entries behind an identifier entry and
// a chain of download-image segments with data and mask bytes. ETS carries a
// procedure out against the device at its physical address; the BCU download
// builds one for the BCU's memory, the EIB download engine one per page.
#include <K47Export.h>

#include <EtsDal.h>

#include <SysUtils.h>

#include <cstdint>
#include <string>
#include <vector>

namespace IxarZielsystemD {

class TZielsystem;
class TEtsSchnittstelle;

#pragma pack(push, 1)
// The ETS interface's download-image segment record, as ETS reads it: packed,
// little-endian, native pointers (the field order and the widths of the other
// fields are the interface's).
// Its fields are read and written by value only (TDalWert): a reference or
// pointer to a field of a packed record may be misaligned.
struct tagAdm1SegmentRecord {
  TDalWert<tagAdm1SegmentRecord*> pNext;  // next segment's record, null for the last
  TDalWert<std::uint16_t> wKind;          // 2 BCU download, 3 page checksum
  TDalWert<std::uint16_t> wReserved1;     // 0
  TDalWert<std::uint16_t> wReserved2;     // 0
  TDalWert<std::uint32_t> dwAddrStart;    // first address
  TDalWert<std::uint32_t> dwAddrEnd;      // last address, inclusive
  TDalWert<std::uint8_t*> pData;          // size bytes, index = address - first
  TDalWert<std::uint8_t*> pMask;          // size bytes, 0xFF where a byte is written
};
#pragma pack(pop)

// Raised when ETS's communication cannot be restarted after a failed procedure.
class K47_EXPORT E_ADM1 : public Exception {
 public:
  explicit E_ADM1(const std::string& text);
  ~E_ADM1() override;
};

class K47_EXPORT TADM1_Programm {
 public:
  static constexpr std::uint8_t ProgrammStartOp = 0x0E, WriteVerifyOp = 0x09, WriteDirectOp = 0x0A,
                                WriteVerifyUserMemOp = 0x39, WriteDirectUserMemOp = 0x3A, ProgrammEndeOp = 0xFF;
  static const std::uint8_t Kennung[16];

  explicit TADM1_Programm(std::uint32_t befehle);
  TADM1_Programm(const TADM1_Programm&) = delete;
  TADM1_Programm& operator=(const TADM1_Programm&) = delete;
  ~TADM1_Programm();

  void NextBefehl();
  void SetAddr16(std::uint32_t addr, std::uint32_t count);
  void SetAddr16Direct(std::uint32_t addr, std::uint32_t count);
  void SetAddr20(std::uint32_t addr, std::uint32_t count);
  void ProgrammStart();
  void ProgrammEnde();
  void WriteVerify(std::uint32_t addr, std::uint32_t count);
  void WriteVerifyUserMem(std::uint32_t addr, std::uint32_t count);
  void WriteDirect(std::uint32_t addr, std::uint32_t count, const std::uint8_t* data);
  void WriteDirect(std::uint32_t addr, std::uint8_t value);
  void WriteDirectUserMem(std::uint32_t offset, std::uint32_t count, const std::uint8_t* data);

  // The entry array as ETS receives it (capacity x 16 bytes).
  const std::uint8_t* Eintraege() const { return pEintraege.data(); }
  std::uint32_t Kapazitaet() const { return dwKapazitaet; }
  std::uint32_t Index() const { return dwIndex; }

 protected:
  [[noreturn]] void Fehler(int zeile, const char* funktion, const std::string& text);

  std::uint32_t dwKapazitaet;
  std::uint32_t dwIndex = 0;
  std::uint8_t* pBefehl = nullptr;
  std::string sFehler;
  std::vector<std::uint8_t> pEintraege;
};

class K47_EXPORT TADM1_Segment {
 public:
  TADM1_Segment(std::uint16_t kind, std::uint32_t first, std::uint32_t last);
  TADM1_Segment(const TADM1_Segment&) = delete;
  TADM1_Segment& operator=(const TADM1_Segment&) = delete;
  // Deletes its successors.
  ~TADM1_Segment();

  std::uint32_t Add(std::uint32_t addr, std::uint32_t count, const std::uint8_t* data,
                    const std::uint8_t* mask = nullptr);
  std::uint32_t Add(std::uint32_t addr, std::uint8_t value);
  void Append(TADM1_Segment* segment);

  TADM1_Segment* Next() const { return pNext; }
  std::uint32_t Size() const { return dwSize; }
  const tagAdm1SegmentRecord* Record() const { return &Rec; }
  std::uint8_t Data(std::uint32_t addr) const { return pData[addr - Rec.dwAddrStart]; }
  std::uint8_t Mask(std::uint32_t addr) const { return pMask[addr - Rec.dwAddrStart]; }

 private:
  [[noreturn]] void Fehler(int zeile, const char* funktion, const std::string& text);

  TADM1_Segment* pNext = nullptr;
  std::uint32_t dwSize = 0;
  std::string sFehler;
  tagAdm1SegmentRecord Rec{};
  std::vector<std::uint8_t> pData;
  std::vector<std::uint8_t> pMask;
};

class K47_EXPORT TADM1 : public TADM1_Programm {
 public:
  explicit TADM1(std::uint32_t befehle);
  ~TADM1();

  void AddSegment(TADM1_Segment* segment);
  // True on success; false for a result that may be repeated (3, 5, 10, 71);
  // raises for every other result.
  bool Ausfuehrung(TZielsystem* zielsystem);
  void AfterEibErrorProcedure(TEtsSchnittstelle* ets);

  TADM1_Segment* Segmente() const { return pSegmente; }
  std::uint32_t dwWaitAfterError = 5000;

 private:
  TADM1_Segment* pSegmente = nullptr;
};

}  // namespace IxarZielsystemD
