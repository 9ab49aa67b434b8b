/*
 * Builds ADM1 procedures for ETS to carry out. TADM1_Programm fills a fixed array of 16-byte
 * entries: entry 0 holds the identifier, and each command call steps to a fresh zeroed entry and
 * writes an opcode and address fields into it. TADM1_Segment holds the data and mask bytes of one
 * address range and exposes them as a packed record that can be linked into a chain. TADM1 owns
 * that chain, gives ETS the entry array and the first record in Ausfuehrung, and restarts
 * communication after a failed result. Every error stores its text in the object's sFehler and
 * throws EZielsystem.
 */
#include "ZielsystemADM1.h"

#include "EtsSchnittstelle.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"

#include <WinTime.h>
#include <WinUser.h>

#include <cstring>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/ZielsystemADM1";

// Stores the text in the caller's sFehler before throwing, so the object keeps the message of its
// last error. The same text is passed as both message and detail.
[[noreturn]] void Raise(std::string& fehlerText, int zeile, const char* funktion, const std::string& text) {
  fehlerText = text;
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), text, text, kDatei, std::to_string(zeile), funktion);
}

// Widens the value to unsigned long so that it matches the %lX conversions used in the error
// texts.
unsigned long UL(std::uint32_t v) { return static_cast<unsigned long>(v); }
}  // namespace

E_ADM1::E_ADM1(const std::string& text) : Exception(text) {}
E_ADM1::~E_ADM1() = default;

// {A708ADE0-C76F-11D3-B261-00104B091E6B} in its binary form.
const std::uint8_t TADM1_Programm::Kennung[16] = {0xE0, 0xAD, 0x08, 0xA7, 0x6F, 0xC7, 0xD3, 0x11,
                                                  0xB2, 0x61, 0x00, 0x10, 0x4B, 0x09, 0x1E, 0x6B};

// One entry more than the requested commands is allocated, because entry 0 takes the identifier.
// pBefehl and dwIndex start on that entry, so the first command call moves on to entry 1. Example:
// befehle 3 gives 4 entries, which is 64 bytes.
TADM1_Programm::TADM1_Programm(std::uint32_t befehle)
    : dwKapazitaet(befehle + 1), pEintraege(static_cast<std::size_t>(befehle + 1) * 16, 0) {
  std::memcpy(pEintraege.data(), Kennung, 16);
  pBefehl = pEintraege.data();
}

TADM1_Programm::~TADM1_Programm() = default;

void TADM1_Programm::Fehler(int zeile, const char* funktion, const std::string& text) {
  Raise(sFehler, zeile, funktion, text);
}

void TADM1_Programm::NextBefehl() {
  ++dwIndex;
  if (dwIndex >= dwKapazitaet) {
    // Stay on the last entry, so a later call cannot step past the array.
    dwIndex = dwKapazitaet - 1;
    Fehler(__LINE__, "TADM1_Programm::NextBefehl", "Programm-Array Overrrun");
  }
  pBefehl = pEintraege.data() + static_cast<std::size_t>(dwIndex) * 16;
  // Each new entry is cleared, so any field a command does not set reaches ETS as zero.
  std::memset(pBefehl, 0, 16);
}

// Start and end address go big-endian into bytes 1-2 and 3-4, and the end address is inclusive.
// Example: addr 0x0100 and count 4 give last 0x0103 and the bytes 01 00 01 03.
void TADM1_Programm::SetAddr16(std::uint32_t addr, std::uint32_t count) {
  if (addr > 0xFFFF) Fehler(__LINE__, "TADM1_Programm::SetAddr16", Format("dwAddress: 0x%08lX > 0x0000FFFF", UL(addr)));
  pBefehl[1] = static_cast<std::uint8_t>(addr >> 8);
  pBefehl[2] = static_cast<std::uint8_t>(addr);
  const std::uint32_t last = addr + count - 1;
  if (last > 0xFFFF) Fehler(__LINE__, "TADM1_Programm::SetAddr16", Format("dwAddress: 0x%08lX > 0x0000FFFF", UL(last)));
  pBefehl[3] = static_cast<std::uint8_t>(last >> 8);
  pBefehl[4] = static_cast<std::uint8_t>(last);
}

// The count limit of 11 is the room left after the 5 header bytes of a 16-byte entry, which is
// where WriteDirect copies its data.
void TADM1_Programm::SetAddr16Direct(std::uint32_t addr, std::uint32_t count) {
  if (count > 11) Fehler(__LINE__, "TADM1_Programm::SetAddr16Direct", Format("cbData: %ld > 11", static_cast<long>(count)));
  SetAddr16(addr, count);
}

// Both addresses are checked before any byte is written, so a rejected range leaves the entry as
// NextBefehl cleared it.
void TADM1_Programm::SetAddr20(std::uint32_t addr, std::uint32_t count) {
  if (addr > 0xFFFFF)
    Fehler(__LINE__, "TADM1_Programm::SetAddr20", Format("START dwAddress: 0x%08lX > 0x000FFFFF", UL(addr)));
  const std::uint32_t last = addr + count - 1;
  if (last > 0xFFFFF)
    Fehler(__LINE__, "TADM1_Programm::SetAddr20", Format("END dwAddress: 0x%08lX > 0x000FFFFF", UL(last)));
  pBefehl[1] = static_cast<std::uint8_t>(addr >> 8);
  pBefehl[2] = static_cast<std::uint8_t>(addr);
  pBefehl[3] = static_cast<std::uint8_t>(last >> 8);
  pBefehl[4] = static_cast<std::uint8_t>(last);
  // The bits 16-19 of both addresses are packed into byte 5, the start address in the high nibble
  // and the end address in the low nibble. Example: addr 0x12345 and count 0x10 give last 0x12354,
  // bytes 1-4 of 23 45 23 54, and byte 5 of 0x11.
  pBefehl[5] = static_cast<std::uint8_t>(((addr >> 16) & 0x0F) << 4 | ((last >> 16) & 0x0F));
}

void TADM1_Programm::ProgrammStart() {
  NextBefehl();
  pBefehl[0] = ProgrammStartOp;
}

void TADM1_Programm::ProgrammEnde() {
  NextBefehl();
  pBefehl[0] = ProgrammEndeOp;
}

void TADM1_Programm::WriteVerify(std::uint32_t addr, std::uint32_t count) {
  NextBefehl();
  pBefehl[0] = WriteVerifyOp;
  SetAddr16(addr, count);
}

void TADM1_Programm::WriteVerifyUserMem(std::uint32_t addr, std::uint32_t count) {
  NextBefehl();
  pBefehl[0] = WriteVerifyUserMemOp;
  SetAddr20(addr, count);
}

void TADM1_Programm::WriteDirect(std::uint32_t addr, std::uint32_t count, const std::uint8_t* data) {
  // The count is checked before NextBefehl, so an oversized write raises without using up an
  // entry.
  if (count > 11) Fehler(__LINE__, "TADM1_Programm::WriteDirect", Format("cbData: %ld > 11", static_cast<long>(count)));
  NextBefehl();
  pBefehl[0] = WriteDirectOp;
  SetAddr16Direct(addr, count);
  // The data fills bytes 5 onward, at most up to byte 15. With a count of 0, data is not read.
  if (count) std::memcpy(pBefehl + 5, data, count);
}

// Writes one byte as a direct write with count 1.
void TADM1_Programm::WriteDirect(std::uint32_t addr, std::uint8_t value) { WriteDirect(addr, 1, &value); }

void TADM1_Programm::WriteDirectUserMem(std::uint32_t offset, std::uint32_t count, const std::uint8_t* data) {
  if (count > 11)
    Fehler(__LINE__, "TADM1_Programm::WriteDirectUserMem", Format("cbData: %ld > 11", static_cast<long>(count)));
  NextBefehl();
  pBefehl[0] = WriteDirectUserMemOp;
  // The offset uses the 16-bit address layout, not the 20-bit layout of WriteVerifyUserMem.
  SetAddr16Direct(offset, count);
  if (count) std::memcpy(pBefehl + 5, data, count);
}

TADM1_Segment::TADM1_Segment(std::uint16_t kind, std::uint32_t first, std::uint32_t last) {
  const char* f = "TADM1_Segment::TADM1_Segment";
  if (first > last) Fehler(__LINE__, f, Format("dwStartAddr: 0x%08lX  > dwEndAddr: 0x%08lX", UL(first), UL(last)));
  if (first > 0xFFFFF) Fehler(__LINE__, f, Format("dwStartAddr: 0x%08lX > 0x000FFFFF", UL(first)));
  if (last > 0xFFFFF) Fehler(__LINE__, f, Format("dwEndAddr: 0x%08lX > 0x000FFFFF", UL(last)));
  // The size counts both ends. Example: first 0x100 and last 0x1FF give 0x100 bytes.
  dwSize = last - first + 1;
  // The data starts as 0xFF and the mask starts as 0x00, so any byte that Add does not reach stays
  // unmarked in the mask.
  pData.assign(dwSize, 0xFF);
  pMask.assign(dwSize, 0x00);
  Rec.pNext = nullptr;
  Rec.wKind = kind;
  Rec.wReserved1 = 0;
  Rec.wReserved2 = 0;
  Rec.dwAddrStart = first;
  Rec.dwAddrEnd = last;
  // The record points into the two vectors. They are not resized after this constructor, and
  // copying is deleted, so these pointers stay tied to this object.
  Rec.pData = pData.data();
  Rec.pMask = pMask.data();
}

TADM1_Segment::~TADM1_Segment() {
  // Iteratively, so a long chain does not recurse deeply.
  TADM1_Segment* s = pNext;
  // The successor is detached before the loop, and each successor is detached before it is
  // deleted. As a result, no deleted segment walks the rest of the chain again.
  pNext = nullptr;
  while (s) {
    TADM1_Segment* weiter = s->pNext;
    s->pNext = nullptr;
    delete s;
    s = weiter;
  }
}

void TADM1_Segment::Fehler(int zeile, const char* funktion, const std::string& text) {
  Raise(sFehler, zeile, funktion, text);
}

std::uint32_t TADM1_Segment::Add(std::uint32_t addr, std::uint32_t count, const std::uint8_t* data,
                                 const std::uint8_t* mask) {
  const char* f = "TADM1_Segment::Add";
  if (count == 0) Fehler(__LINE__, f, "no Data, cbData == 0");
  if (addr < Rec.dwAddrStart)
    Fehler(__LINE__, f, Format("dwAddress: 0x%08lX > dwStartAddr: 0x%08lX", UL(addr), UL(Rec.dwAddrStart)));
  // The end address is computed in 64 bits, so a large addr + count cannot wrap below dwAddrEnd
  // and slip past the check.
  const std::uint64_t last = static_cast<std::uint64_t>(addr) + count - 1;
  if (last > Rec.dwAddrEnd)
    Fehler(__LINE__, f,
           Format("dwAddress: 0x%08lX > dwEndAddr: 0x%08lX", static_cast<unsigned long>(last), UL(Rec.dwAddrEnd)));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t index = addr - Rec.dwAddrStart + i;
    // With no mask given, each added byte is marked 0xFF. Data must point to count bytes.
    pMask[index] = mask ? mask[i] : 0xFF;
    pData[index] = data[i];
  }
  // Returns the address after the last byte written, so calls can be chained. Example: for a
  // segment 0x100-0x1FF, Add(0x1F0, 0x10) returns 0x200, while Add(0x1F0, 0x11) raises.
  return addr + count;
}

std::uint32_t TADM1_Segment::Add(std::uint32_t addr, std::uint8_t value) { return Add(addr, 1, &value); }

void TADM1_Segment::Append(TADM1_Segment* segment) {
  TADM1_Segment* s = this;
  while (s->pNext) s = s->pNext;
  s->pNext = segment;
  // Both the object chain and the record chain are linked, because ETS follows only the records.
  s->Rec.pNext = &segment->Rec;
}

TADM1::TADM1(std::uint32_t befehle) : TADM1_Programm(befehle) {}

// Deleting the head releases the whole chain through the segment destructor. Segments passed to
// AddSegment are owned from then on.
TADM1::~TADM1() { delete pSegmente; }

void TADM1::AddSegment(TADM1_Segment* segment) {
  if (!pSegmente)
    pSegmente = segment;
  else
    pSegmente->Append(segment);
}

bool TADM1::Ausfuehrung(TZielsystem* zs) {
  const char* f = "TADM1::Ausfuehrung";
  // Without a segment there is no record to hand to ETS, so the call raises before contacting the
  // device.
  if (!pSegmente) Fehler(__LINE__, f, "no Segment defined");
  zs->ggfBenutzerAbbruch("TADM1::Ausfuehrung");
  const void* image = pSegmente->Record();
  // The call is logged with exactly the arguments passed to ETS on the next line. The full entry
  // array is passed, including the zeroed entries after the last command.
  zs->pLog->EibExecuteProcedure(zs->GetWndSupport(), zs->GetNewPhysAddr(), 0, Eintraege(), image);
  const int r = zs->pEts2Cdi->EibExecuteProcedure(zs->GetWndSupport(), zs->GetNewPhysAddr(), 0, Eintraege(), image);
  zs->pLog->EibResult(r);
  // Communication is restarted after every failure, including the results that return false,
  // before the result is classified.
  if (r != 0) AfterEibErrorProcedure(zs->pEts2Cdi);
  switch (r) {
    case 0:
      return true;
    case 3:
    case 5:
    case 10:
    case 71:
      return false;
    default:
      Fehler(__LINE__, f, Format("Ets2Cdi->EibExecuteProcedure() = %d", r));
  }
}

void TADM1::AfterEibErrorProcedure(TEtsSchnittstelle* ets) {
  // A plain wait on the tick count: no messages, no abort query.
  const std::uint32_t start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps. Example: start 0xFFFFFF00 and
  // now 0x00000100 give 0x200, which is 512 ms. The default wait is 5000 ms.
  while (static_cast<std::uint32_t>(GetTickCount() - start) < dwWaitAfterError) {
  }
  if (ets->EibStartComm() != 0) {
    const std::string text = "ETS2-Treiber-Fehler!\n\nEts2Cdi->EibStartComm()\n";
    // The user sees the error before E_ADM1 is thrown.
    MessageBoxA(nullptr, text, "TADM1::AfterEibErrorProcedure", 0x10040);
    throw E_ADM1(text);
  }
}

}  // namespace IxarZielsystemD
