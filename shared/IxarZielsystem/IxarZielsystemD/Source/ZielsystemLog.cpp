/*
 * Appends each log line to the file by opening and closing it per line. Write prefixes a timestamp
 * and the current indentation, folds the text onto one line and writes it in Windows-1252 with
 * CRLF. An empty file first gets a header line. The dumps print 16 bytes per row, and the ETS and
 * RS232 tracers log their call's arguments before dumping the buffer. TLogEinrueckung changes the
 * shared sEinrueckung, so nested scopes deepen the indentation and restore it in reverse order.
 */
#include "ZielsystemLog.h"

#include "EibResult.h"
#include "EtsSchnittstelle.h"
#include "Format.h"
#include "HexFileData.h"
#include "Ortszeit.h"

#include <DateiErsetzen.h>
#include <Win1252.h>
#include <WinUser.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace IxarZielsystemD {

namespace {
const char* const FremdText = "\nA link or another kind of file stands in its place; the log is switched off.";

// Keeps the low 32 bits of a pointer so that it can be printed with a plain hex format.
unsigned Adresse(const void* p) {
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xFFFFFFFFu);
}

// A link or another kind of file in the log's place (`fremd`) switches the
// log off with a message; `neu` empties the file.
std::FILE* OeffneLog(const std::string& datei, bool neu, bool& fremd) {
  int fehler = 0;
  std::FILE* f = DateiOhneLinkOeffnen(datei, neu, fehler);
  // Only a failed open whose error is 0 or ELOOP counts as a foreign file. Any other failure keeps
  // the log on, so later lines try again.
  fremd = !f && (fehler == 0 || fehler == ELOOP);
  return f;
}

// Runs of tabs, blanks and line ends become one separator each.
std::string Falten(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  char vorher = 0;
  for (const char c : text) {
    const bool zeilenende = c == '\n' || c == '\r';
    const bool warZeilenende = vorher == '\n' || vorher == '\r';
    if (c == '\t') {
      if (vorher != '\t') s += ' ';
    } else if (zeilenende) {
      if (!warZeilenende) s += " | ";
    } else if (c == ' ') {
      if (vorher != ' ') s += ' ';
    } else {
      s += c;
    }
    vorher = c;
  }
  return s;
}
}  // namespace

// A null log makes the guard do nothing. Otherwise it saves the old indentation, and the
// destructor restores exactly that value.
TLogEinrueckung::TLogEinrueckung(TZielsystemLog* log) : fLog(log) {
  if (fLog) {
    fAlt = fLog->sEinrueckung;
    fLog->sEinrueckung += "  ";
  }
}
TLogEinrueckung::~TLogEinrueckung() {
  if (fLog) fLog->sEinrueckung = fAlt;
}

// The ETS side gets the file name before LogNew empties the file.
TZielsystemLog::TZielsystemLog(std::string dateiName, bool log, TEtsSchnittstelle* ets)
    : sDateiName(std::move(dateiName)), bLog(log) {
  if (ets) ets->LogInit(sDateiName);
  LogNew();
}

TZielsystemLog::~TZielsystemLog() { Write("ENDE"); }

// Milliseconds are cut to tens, so 347 prints as 340.
std::string TZielsystemLog::MakeZeit() {
  const tagOrtszeit t = Ortszeit();
  return Format("%04d-%02d-%02d %02d:%02d:%02d,%03d", t.Jahr, t.Monat, t.Tag, t.Stunde, t.Minute, t.Sekunde,
                (t.Millisekunde / 10) * 10);
}

// Opening with neu set empties the file before the header is written. Only a foreign file switches
// the log off; other open failures show a box and leave the switch on.
void TZielsystemLog::LogNew() {
  if (!bLog) return;
  bool fremd = false;
  std::FILE* f = OeffneLog(sDateiName, true, fremd);
  if (!f) {
    MessageBoxA(nullptr, Format("fopen('%s')", sDateiName.c_str()) + (fremd ? FremdText : ""),
                "ZielsystemLog::LogNew()", MB_ICONERROR);
    if (fremd) bLog = false;
    return;
  }
  const std::string kopf = Utf8ToWin1252(MakeZeit() + "\tgenerated...\r\n");
  if (std::fputs(kopf.c_str(), f) < 0)
    MessageBoxA(nullptr, Format("fputs('%s generated...')", sDateiName.c_str()), "ZielsystemLog::LogNew()",
                MB_ICONERROR);
  std::fclose(f);
}

bool TZielsystemLog::LogWrite(const std::string& zeile) {
  if (!bLog) return false;
  const char* titel = "Zielsystem.log::LogWrite()";
  bool fremd = false;
  std::FILE* f = OeffneLog(sDateiName, false, fremd);
  if (!f) {
    MessageBoxA(nullptr, Format("fopen('%s')", sDateiName.c_str()) + (fremd ? FremdText : ""), titel, MB_ICONERROR);
    // Once: the log stays off rather than asking at every line.
    if (fremd) bLog = false;
    return false;
  }
  // A size of 0 at the end means the file is empty, for example after it was deleted since LogNew.
  // In that case it gets the header again before the line.
  std::fseek(f, 0, SEEK_END);
  if (std::ftell(f) == 0) {
    const std::string kopf = Utf8ToWin1252(MakeZeit() + "\tgenerated...\r\n");
    if (std::fputs(kopf.c_str(), f) < 0) {
      // The file is closed before each message box, so it is not held open while the box waits.
      std::fclose(f);
      MessageBoxA(nullptr, Format("fputs('%s generated...')", sDateiName.c_str()), titel, MB_ICONERROR);
      return false;
    }
  }
  const std::string bytes = Utf8ToWin1252(zeile) + "\r\n";
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fclose(f);
    MessageBoxA(nullptr, Format("fputs('%s')\nInfo=%s", sDateiName.c_str(), zeile.c_str()), titel, MB_ICONERROR);
    return false;
  }
  std::fclose(f);
  return true;
}

// The line is the time, ": ", the indentation and then the folded text.
void TZielsystemLog::Write(const std::string& text) {
  if (!bLog) return;
  LogWrite(MakeZeit() + ": " + sEinrueckung + Falten(text));
}

// Takes its bytes from the image by absolute address when bild is given, and otherwise from the
// buffer. A "+" or "-" marker follows each byte only when there is patch information. For example,
// 20 bytes at 0x1000 give a row "001000:" with 16 bytes and a row "001010:" with 4 bytes.
void TZielsystemLog::DumpZeilen(const std::uint8_t* pDaten, const std::uint8_t* pPatch, const THexFileData* bild,
                                std::uint32_t size, std::uint32_t addr) {
  std::uint32_t rest = size;
  while (rest > 0) {
    const std::uint32_t n = std::min<std::uint32_t>(16, rest);
    std::string zeile = Format("%06lX:", static_cast<unsigned long>(addr));
    std::string zeichen;
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint8_t b;
      bool markiert = false;
      if (bild) {
        b = bild->GetData(addr + i);
        markiert = bild->GetPatch(addr + i);
      } else {
        b = pDaten[i];
        if (pPatch) markiert = pPatch[i] != 0;
      }
      zeile += Format(" %02X", b);
      if (bild || pPatch) zeile += markiert ? "+" : "-";
      // Bytes below 0x20 or above 0x7D print as '.' in the character column.
      zeichen += (b < 0x20 || b > 0x7D) ? '.' : static_cast<char>(b);
    }
    // Pads a short last row by three blanks per missing byte before the character column, which
    // only image dumps get.
    zeile.append(3 * (16 - n), ' ');
    if (bild) zeile += "  " + zeichen;
    Write(zeile);
    addr += n;
    rest -= n;
    // Only the buffer pointers advance, because image mode reads by address.
    if (!bild) {
      pDaten += n;
      if (pPatch) pPatch += n;
    }
  }
}

void TZielsystemLog::Dump(const THexFileData* data, std::uint32_t dwAddrStart, std::uint16_t wPageSize) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  if (!data) {
    Write("TZielsystemLog::Dump(THexFileData *Data): Data == NULL!");
    return;
  }
  Write(Format("CdiHexData='%s'  dwAddrStart=0x%06X  wPageSize=0x%04X", data->Name.c_str(), dwAddrStart,
               wPageSize));
  // Any exception from the image access ends the dump silently, so logging never raises.
  try {
    DumpZeilen(nullptr, nullptr, data, wPageSize, dwAddrStart);
  } catch (...) {
    // The log never raises; a range outside the image ends the dump.
  }
}

void TZielsystemLog::Dump(const THexFileData* data) {
  if (!bLog) return;
  if (!data) {
    TLogEinrueckung einrueckung(this);
    Write("TZielsystemLog::Dump(THexFileData *Data): Data == NULL!");
    return;
  }
  // The page size is truncated to 16 bits, so a buffer size of 0x12345 dumps only 0x2345 bytes.
  Dump(data, data->dwAddrStart, static_cast<std::uint16_t>(data->cbBufferSize));
}

// Neither buffer overload dumps anything when pDaten is null.
void TZielsystemLog::Dump(const std::uint8_t* pDaten, const std::uint8_t* pPatch, std::uint32_t size,
                          std::uint32_t addr) {
  if (!bLog || !pDaten) return;
  TLogEinrueckung einrueckung(this);
  DumpZeilen(pDaten, pPatch, nullptr, size, addr);
}

void TZielsystemLog::Dump(const std::uint8_t* pDaten, std::uint32_t size, std::uint32_t addr) {
  if (!bLog || !pDaten) return;
  TLogEinrueckung einrueckung(this);
  DumpZeilen(pDaten, nullptr, nullptr, size, addr);
}

void TZielsystemLog::EibLibResult(std::int32_t code) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  Write(Format("EibLibResult=%d \"%s\"", code, TEibLibResult().Text(code).c_str()));
}

void TZielsystemLog::EibResult(std::int32_t code) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  Write(Format("EibResult=%d \"%s\"", code, TEibResult().Text(code).c_str()));
}

void TZielsystemLog::RS232Result(std::int32_t code) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  Write(Format("RS232Result=%d \"%s\"", code, TEibResult().Text(code).c_str()));
}

// For example, 0x1203 logs as "1.2.3 (18/3)".
void TZielsystemLog::PhysAddr(std::uint16_t addr) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  // Area.line.device, and line/device.
  Write(Format("PhysAddr=0x%04X = %u.%u.%u (%u/%u)", addr, (addr >> 12) & 0xFu, (addr >> 8) & 0xFu, addr & 0xFFu,
               (addr >> 8) & 0xFFu, addr & 0xFFu));
}

void TZielsystemLog::EibReadUserMemBlock(const std::uint8_t* pDaten, std::uint32_t BufStart, std::uint32_t MemStart,
                                         std::uint32_t MemEnde) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  Write(Format("EibReadUserMemBlock(pDaten=0x%06X, BufStart=0x%06X, MemStart=0x%06X, MemEnde=0x%06X)",
               Adresse(pDaten), BufStart, MemStart, MemEnde));
  // MemEnde is inclusive: 0x100 to 0x10F dumps 16 bytes, labelled from MemStart.
  Dump(pDaten, MemEnde - MemStart + 1, MemStart);
}

void TZielsystemLog::EibWriteUserMemBlock(const std::uint8_t* pDaten, std::uint32_t BufStart, std::uint32_t MemStart,
                                          std::uint32_t MemEnde, const std::uint8_t* pPatch) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  Write(Format("EibWriteUserMemBlock(pDaten=0x%06X, BufStart=0x%06X, MemStart=0x%06X, MemEnde=0x%06X pPatch=0x%06X)",
               Adresse(pDaten), BufStart, MemStart, MemEnde, Adresse(pPatch)));
  Dump(pDaten, pPatch, MemEnde - MemStart + 1, MemStart);
}

void TZielsystemLog::EibExecuteProcedure(const void* hWnd, std::uint16_t wPa, std::int32_t bLocal, const void* pProc,
                                         const void* pImage) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  // Only the low byte of bLocal is printed.
  Write(Format("EibExecuteProcedure(hWnd=0x%08X, wPa=0x%04X, bLocal=0x%02X, pProc=0x%06X pImage=0x%06X)",
               Adresse(hWnd), wPa, static_cast<unsigned>(bLocal & 0xFF), Adresse(pProc), Adresse(pImage)));
}

void TZielsystemLog::RS232SendData(const std::uint8_t* pDaten, std::uint32_t dwSize) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  Write(Format("RS232SendData(pDaten=0x%06X, dwSize=0x%06X)", Adresse(pDaten), dwSize));
  // The RS232 dumps label their rows from address 0, not from a device address.
  Dump(pDaten, dwSize, 0);
}

void TZielsystemLog::RS232ReceiveData(const std::uint8_t* pDaten, std::uint32_t dwSize) {
  if (!bLog) return;
  TLogEinrueckung einrueckung(this);
  Write(Format("RS232ReceiveData(pDaten=0x%06X, dwSize=0x%06X)", Adresse(pDaten), dwSize));
  Dump(pDaten, dwSize, 0);
}

}  // namespace IxarZielsystemD
