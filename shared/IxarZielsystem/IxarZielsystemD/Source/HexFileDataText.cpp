// THexFileData: reading S1 and Intel-hex records from, and writing Intel hex
// into, tagged text sections of a memory stream.
#include "HexFileData.h"

#include "HexFileDataIntern.h"

#include <Classes.h>

#include <cstring>
#include <memory>

namespace IxarZielsystemD {

// Record under construction in Write: dwRecordStart is its first address and moves past each
// record written, dwBase the upper 16 address bits last announced by a type-04 record (0 at
// first), bChecksumme the checksum target less each byte added, and sText the bytes as hex digits.
struct THexFileData::TSchreibZustand {
  std::uint32_t dwRecordStart = 0;
  std::uint32_t dwBase = 0;
  std::uint8_t bChecksumme = 0;
  std::string sText;
};

// Reads up to LF and drops every CR, so "ab\r\n" gives "ab". A line ended by LF counts even when
// empty; at the end of the stream only non-empty text counts, so false means nothing is left.
bool THexFileData::ReadZeile(TMemoryStream* stream, std::string& line) {
  line.clear();
  char c;
  while (stream->Read(&c, 1) == 1) {
    if (c == '\n') return true;
    if (c != '\r') line += c;
  }
  return !line.empty();
}

// A short write raises EStreamError, so a return is always true.
bool THexFileData::WriteZeile(TMemoryStream* stream, const std::string& line) {
  const std::string zeile = line + "\r\n";
  if (stream->Write(zeile.data(), static_cast<std::int64_t>(zeile.size())) != static_cast<std::int64_t>(zeile.size()))
    throw EStreamError("WriteZeile");
  return true;
}

// An S1 record is "S1", a count covering address, data and checksum, the 16-bit address, the data
// and the checksum: n data bytes take 2n+10 characters, and at least one data byte is required.
// The bytes after "S1" must sum to 0xFF modulo 256, e.g. "S1040010AA41": 04+00+10+AA+41 = 0xFF.
bool THexFileData::AuswertungS1(const std::string& line, std::uint32_t& addr, std::uint32_t& count,
                                std::uint8_t* data) const {
  const char* f = "THexFileData::AuswertungS1";
  if (line.size() < 12) HEX_FEHLER(f, "Motorola-S1-Record too short '" + line + "'!");
  const int anzahl = HexByte(line, 2);
  const int n = anzahl - 3;
  if (n < 0 || line.size() != static_cast<std::size_t>(2 * n + 10))
    HEX_FEHLER(f, "Motorola-S1-Record too short '" + line + "'!");
  addr = HexWord(line, 4);
  unsigned summe = static_cast<unsigned>(anzahl) + (addr >> 8) + (addr & 0xFF);
  for (int i = 0; i < n; ++i) {
    data[i] = HexByte(line, 8 + 2 * static_cast<std::size_t>(i));
    summe += data[i];
  }
  summe += HexByte(line, 8 + 2 * static_cast<std::size_t>(n));
  if ((summe & 0xFF) != 0xFF) HEX_FEHLER(f, "Motorola-S1-Record ChkSum-Error '" + line + "'!");
  count = static_cast<std::uint32_t>(n);
  return true;
}

// An Intel-hex record is ':', count, 16-bit address, type, data and checksum, 2n+11 characters for
// n bytes; the returned address adds base, and types 02 and 04 replace base for the records that
// follow. All bytes must sum to bChecksumme modulo 256: with target 0, ":020000040001F9" sums to
// 0x100 and sets base to 0x10000.
int THexFileData::AuswertungIntelHex(const std::string& line, std::uint32_t& base, std::uint32_t& addr,
                                     std::uint32_t& count, std::uint8_t* data) const {
  const char* f = "THexFileData::AuswertungIntelHex";
  const std::string namen = Format("Name=\"%s\"\n", Name.c_str()) + Format("Info=\"%s\"\n", Info.c_str());
  if (line.size() < 11) HEX_FEHLER(f, "IntelHex-Record too short '" + line + "!\n" + namen);
  const unsigned anzahl = HexByte(line, 1);
  if (line.size() != 2 * anzahl + 11) HEX_FEHLER(f, "IntelHex-Record too short '" + line + "!\n" + namen);
  const unsigned wort = HexWord(line, 3);
  addr = wort + base;
  const unsigned typ = HexByte(line, 7);
  // Types 03 and 05 are skipped before any checksum check.
  if (typ == 0x03 || typ == 0x05) return ihIgnored;
  if (typ != 0x00 && typ != 0x01 && typ != 0x02 && typ != 0x04)
    HEX_FEHLER(f, "unknown code '" + line + "!\n" + namen);

  unsigned summe = anzahl + (wort >> 8) + (wort & 0xFF) + typ;
  if (typ == 0x01) {
    summe += HexByte(line, 9);
  } else {
    for (unsigned i = 0; i < anzahl; ++i) {
      const std::uint8_t b = HexByte(line, 9 + 2 * i);
      if (typ == 0x00) data[i] = b;
      summe += b;
    }
    summe += HexByte(line, 9 + 2 * anzahl);
  }
  if ((summe & 0xFF) != bChecksumme) HEX_FEHLER(f, "checksumme-error '" + line + "!\n" + namen);

  switch (typ) {
    case 0x00:
      count = anzahl;
      return ihData;
    case 0x01:
      return ihEnd;
    // Type 02 sets a segment base (word times 16), type 04 below a linear base (word times 65536).
    case 0x02:
      base = static_cast<std::uint32_t>(HexWord(line, 9)) * 16u;
      return ihBase;
    default:
      base = static_cast<std::uint32_t>(HexWord(line, 9)) * 65536u;
      return ihBase;
  }
}

// Looks from the stream's start for a line equal to "<name>" and keeps the position after it in
// lReadStart; without a name the section starts at 0. Only a null stream gives false; a missing
// tag or a bad record raises.
bool THexFileData::Read(TMemoryStream* stream, const std::string& name, const std::string& info,
                        TZielsystem* zielsystem) {
  if (!stream) return false;
  stream->SetPosition(0);
  if (name.empty()) {
    lReadStart = 0;
  } else {
    const std::string marke = "<" + name + ">";
    TFortschrittMarke fortschritt(zielsystem);
    std::string zeile;
    for (;;) {
      if (!ReadZeile(stream, zeile))
        HEX_FEHLER("THexFileData::Read", "THexFileData::Read: " + marke + " not found!");
      fortschritt.Schritt([&] { return info + Format(" %ld", static_cast<long>(stream->Position())); });
      if (zeile == marke) break;
    }
    lReadStart = stream->Position();
  }
  return MakePatchData(stream, info, zielsystem);
}

// Rebuilds both arrays from lReadStart: bytes start as 0xFF and unmarked, each data record copies
// and marks its bytes, and a later record overwrites an earlier one. Reading stops at the stream's
// end, an Intel end record, an S9 record or any line starting with '<', such as the closing tag;
// blank lines and lines not starting with ':', '<' or 'S' are skipped.
bool THexFileData::MakePatchData(TMemoryStream* stream, const std::string& info, TZielsystem* zielsystem) {
  const char* f = "THexFileData::MakePatchData";
  FreeArrays();
  if (cbBufferSize == 0) return true;
  pPatch = new std::uint8_t[cbBufferSize];
  pDaten = new std::uint8_t[cbBufferSize];
  std::memset(pPatch, 0, cbBufferSize);
  std::memset(pDaten, 0xFF, cbBufferSize);
  stream->SetPosition(lReadStart);
  std::uint32_t base = 0;
  TFortschrittMarke fortschritt(zielsystem);
  const std::string puffer = Format("Buffer[0x%04X-0x%04X]\n", dwAddrStart, dwAddrEnd);
  std::uint8_t daten[256];
  std::string zeile;
  for (;;) {
    fortschritt.Schritt([&] { return info + Format(" %ld", static_cast<long>(stream->Position())); });
    if (!ReadZeile(stream, zeile)) return true;
    if (zeile.empty()) continue;
    std::uint32_t addr = 0;
    std::uint32_t count = 0;
    if (zeile[0] == ':') {
      const int art = AuswertungIntelHex(zeile, base, addr, count, daten);
      if (art == ihEnd) return true;
      if (art != ihData) continue;
      const std::string rest = Format("Name=\"%s\"\n", Name.c_str()) + Format("Info=\"%s\"\n", info.c_str()) +
                               zeile +
                               Format("\ndwStart=0x%06X\ncbSize=0x%06X\ndwStart+cbSize=0x%06X\n", addr, count,
                                      static_cast<std::uint32_t>(addr + count));
      if (addr < dwAddrStart) HEX_FEHLER(f, "Hex-Addr lower than Buffer-Start!\n" + puffer + rest);
      // In 64 bits addr + count cannot wrap: with the range 0x4000..0x40FF, 16 bytes at 0x40F8 end
      // at 0x4108 > 0x4100 and are refused.
      if (std::uint64_t{addr} + count > std::uint64_t{dwAddrEnd} + 1)
        HEX_FEHLER(f, "Hex-Data bigger than Buffer-Size!\n" + puffer + rest);
    } else if (zeile[0] == '<') {
      return true;
    } else if (zeile[0] == 'S') {
      const char art = zeile.size() > 1 ? zeile[1] : '\0';
      if (art == '0' || art == 'X') continue;
      if (art == '9') return true;
      if (art == '2') HEX_FEHLER(f, "unknown Motorola-S29 not supported '" + zeile + "'!");
      if (art != '1') HEX_FEHLER(f, "unknown Motorola-S not supported '" + zeile + "'!");
      AuswertungS1(zeile, addr, count, daten);
      if (addr < dwAddrStart) HEX_FEHLER(f, "S1-Addr lower than Buffer-Start!\n" + puffer + zeile);
      if (std::uint64_t{addr} + count > std::uint64_t{dwAddrEnd} + 1)
        HEX_FEHLER(f, "S1-Data bigger than Buffer-Size!\n" + puffer + zeile);
    } else {
      continue;
    }
    const std::uint32_t index = addr - dwAddrStart;
    std::memcpy(pDaten + index, daten, count);
    std::memset(pPatch + index, 1, count);
  }
}

// Reads the named section into a temporary image with this image's range, offset, fill byte and
// checksum target, then merges it through Add.
bool THexFileData::ReadAdd(TMemoryStream* stream, const std::string& name, const std::string& info,
                           TZielsystem* zielsystem) {
  auto temp = std::make_unique<THexFileData>(dwAddrStart, dwAddrEnd, dwOffset, bInit, bChecksumme);
  temp->Name = "AddData: " + Name;
  temp->Info = "AddData: " + Info;
  if (!temp->Read(stream, name, info, zielsystem)) return false;
  Add(temp.get(), info, zielsystem);
  return true;
}

// Type-04 record for the 64 KiB window of dwRecordStart; its checksum is the target less 2, 4 and
// both value bytes, so 0x012345 with target 0 gives ":020000040001F9".
void THexFileData::WriteOffset(TMemoryStream* stream, TSchreibZustand& z) {
  z.dwBase = z.dwRecordStart & 0xFFFF0000u;
  const std::uint32_t wert = z.dwBase >> 16;
  const auto chk =
      static_cast<std::uint8_t>(bChecksumme - 2 - 4 - static_cast<std::uint8_t>(wert >> 8) -
                                static_cast<std::uint8_t>(wert & 0xFF));
  WriteZeile(stream, Format(":02000004%04X%02X", wert, chk));
}

void THexFileData::WriteData(TMemoryStream* stream, TSchreibZustand& z) {
  // A record outside dwBase's window first gets a type-04 record; addresses below 0x10000 need
  // none, as dwBase starts at 0.
  if ((z.dwRecordStart - z.dwBase) & 0xFFFF0000u) WriteOffset(stream, z);
  const std::uint32_t offset = (z.dwRecordStart - z.dwBase) & 0xFFFFu;
  const auto n = static_cast<std::uint32_t>(z.sText.size() / 2);
  const auto chk = static_cast<std::uint8_t>(z.bChecksumme - n - static_cast<std::uint8_t>(offset >> 8) -
                                             static_cast<std::uint8_t>(offset & 0xFF));
  WriteZeile(stream, Format(":%02X%04X00%s%02X", n, offset, z.sText.c_str(), chk));
  z.dwRecordStart += n;
  z.bChecksumme = bChecksumme;
  z.sText.clear();
}

// Writes the opening tag, the comment, one data record per run of up to 16 consecutive patched
// bytes, the end record and the closing tag. Any exception, including one from the progress
// callbacks, gives false, possibly after part of the section was written.
bool THexFileData::Write(TMemoryStream* stream, const std::string& name, const std::string& comment,
                         const std::string& info, TZielsystem* zielsystem) {
  try {
    if (!pPatch) HEX_FEHLER("THexFileData::Write", "pPatch == NULL");
    if (!pDaten) HEX_FEHLER("THexFileData::Write", "pDaten == NULL");
    if (!name.empty()) WriteZeile(stream, "<" + name + ">");
    if (!comment.empty()) WriteZeile(stream, comment);
    TFortschrittMarke fortschritt(zielsystem);
    TSchreibZustand z;
    bool offen = false;
    for (std::uint64_t a = dwAddrStart; a <= dwAddrEnd; ++a) {
      const auto addr = static_cast<std::uint32_t>(a);
      fortschritt.Schritt([&] { return info + Format(" 0x%06X", addr); });
      const std::uint32_t i = addr - dwAddrStart;
      if (pPatch[i]) {
        if (!offen) {
          offen = true;
          z.dwRecordStart = addr;
          z.bChecksumme = bChecksumme;
          z.sText.clear();
        }
        z.bChecksumme = static_cast<std::uint8_t>(z.bChecksumme - pDaten[i]);
        z.sText += Format("%02X", pDaten[i]);
        // A run starting at 0x100 flushes after the byte at 0x10F; the next record starts at
        // 0x110, since WriteData advanced dwRecordStart.
        if (addr - z.dwRecordStart + 1 >= 16) WriteData(stream, z);
      } else {
        if (offen && !z.sText.empty()) WriteData(stream, z);
        offen = false;
      }
    }
    if (offen && !z.sText.empty()) WriteData(stream, z);
    // End record: count 0, address 0, type 1, so its checksum is the target less 1.
    WriteZeile(stream, Format(":00000001%02X", static_cast<std::uint8_t>(bChecksumme - 1)));
    if (!name.empty()) WriteZeile(stream, "</" + name + ">");
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace IxarZielsystemD
