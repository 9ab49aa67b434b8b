/*
 * Splits one RS232 page into DataWrite blocks and sends them. TRS232TxDataBlock keeps copies of
 * the blocks with their cluster-relative addresses and writes them in order. TDownloadRS232Page
 * clips its page to the image in the constructor and builds the block list in Erstellung, which
 * must come before Uebertragung. Uebertragung resends the whole list until it goes through or the
 * retries are used up. A page without patched bytes skips both steps.
 */
#include "DownloadRS232Page.h"

#include "BootloaderProtokollIxar1RS232.h"
#include "DownloadRS232.h"
#include "DownloadPageDump.h"
#include "Format.h"
#include "HexFileData.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <SysUtils.h>
#include <WinUser.h>

#include <algorithm>

namespace IxarZielsystemD {

// ------------------------------------------------------------------ TRS232TxDataBlock

TRS232TxDataBlock::TRS232TxDataBlock(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}

TRS232TxDataBlock::~TRS232TxDataBlock() { FreeList(); }

void TRS232TxDataBlock::Add(const std::uint8_t* pData, std::uint32_t dwAddr, std::uint32_t cbData) {
  if (pZielsystem) pZielsystem->pLog->Write("*** TRS232TxDataBlock::Add");
  // The bytes are copied, so the caller may reuse its buffer for the next block right away.
  Blocks.push_back({std::vector<std::uint8_t>(pData, pData + cbData), dwAddr});
}

bool TRS232TxDataBlock::Ausfuehrung() {
  // An empty list counts as failure, so a page that was never prepared cannot pass as sent.
  if (Blocks.empty() || !pZielsystem) return false;
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TRS232TxDataBlock::Ausfuehrung");
  for (const TBlock& b : Blocks) {
    // A block without data stops the pass with false; blocks before it have already been written.
    if (b.Data.empty()) return false;
    {
      TLogEinrueckung einrueckung(log);
      log->Write(Format("DataWrite 0x%05lX..0x%05lX:", static_cast<unsigned long>(b.dwAddr),
                        static_cast<unsigned long>(b.dwAddr + b.Data.size() - 1)));
    }
    pZielsystem->DataWrite(b.Data.data(), b.dwAddr, static_cast<std::uint32_t>(b.Data.size()), "");
  }
  return true;
}

void TRS232TxDataBlock::FreeList() {
  if (pZielsystem) pZielsystem->pLog->Write("*** TRS232TxDataBlock::FreeList");
  Blocks.clear();
}

// ------------------------------------------------------------------ TDownloadRS232Page

TDownloadRS232Page::TDownloadRS232Page(TZielsystem* zielsystem, THexFileData* image, std::uint32_t addr,
                                       std::uint32_t pageSize, std::uint8_t pageNr)
    : pZielsystem(zielsystem),
      pImage(image),
      dwAddrStart(addr),
      dwPageSize(pageSize),
      bPageNr(pageNr),
      dwPageMaske(pageSize - 1) {
  // Profile entries under section Zielsystem replace the default of 100 for both delays.
  TZielsystemProfile* p = pZielsystem->pProfile;
  DelayAfter0x100Block = p->ProfileRW("Zielsystem", "DelayAfter0x100Block", static_cast<std::uint32_t>(100));
  DelayAfterRS232Error = p->ProfileRW("Zielsystem", "DelayAfterRS232Error", static_cast<std::uint32_t>(100));
  // With several pages per cluster, a page of the first or last cluster may
  // lie wholly outside the image: it stays empty instead of running backwards.
  const tagFensterSchnitt schnitt = pImage->FensterSchnitt(dwAddrStart, dwPageSize);
  if (schnitt.dwSize == 0) return;
  dwStart = schnitt.dwStart;
  dwEnd = schnitt.dwEnd;
  dwSize = schnitt.dwSize;
  dwDataToWrite = schnitt.dwPatchAnzahl;
}

TDownloadRS232Page::~TDownloadRS232Page() {
  pZielsystem->pLog->Write("*** TDownloadRS232Page::~TDownloadRS232Page");
  // pBlocks is owned by the page and stays null until Erstellung.
  delete pBlocks;
}

void TDownloadRS232Page::Erstellung() {
  if (dwDataToWrite == 0) return;
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TDownloadRS232Page::Erstellung");
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("theroretisch: dwAddrStart=0x%06X dwPageSize=0x%06X dwPageMaske=0x%06X", dwAddrStart, dwPageSize,
                      dwPageMaske));
    log->Write(Format("aktuell: dwStart=0x%06X dwSize=0x%06X dwDataToWrite=0x%06X bPageNr=0x%02X ", dwStart, dwSize,
                      dwDataToWrite, bPageNr));
  }
  DumpDownloadPage(log, pImage, dwStart, static_cast<std::uint16_t>(dwSize), "DownloadRS232Page", __LINE__,
                   "TDownloadRS232Page::Erstellung");

  // A repeated Erstellung replaces the old list.
  delete pBlocks;
  pBlocks = new TRS232TxDataBlock(pZielsystem);
  // Buffer has the size of the clipped page, which also bounds a block when the client buffer is
  // larger.
  Buffer.assign(dwSize, 0);

  // The page number steps back to the cluster's start: page 2 of 0x100 at 0x4200 gives 0x4000, so
  // a block at 0x4234 is addressed 0x234.
  const std::uint32_t clusterBasis = dwAddrStart - static_cast<std::uint32_t>(bPageNr) * dwPageSize;
  // The counter is 64 bits so a <= dwEnd still ends when dwEnd is 0xFFFFFFFF.
  std::uint64_t a = dwStart;
  while (a <= dwEnd) {
    while (a <= dwEnd && !pImage->GetPatch(static_cast<std::uint32_t>(a))) ++a;
    const auto b = static_cast<std::uint32_t>(a);
    std::uint32_t i = 0;
    // A run of patched bytes is cut after GetClientBufferSize bytes: with 32, a run of 80 becomes
    // blocks of 32, 32 and 16.
    while (a <= dwEnd && i < pZielsystem->GetClientBufferSize() && i < Buffer.size() &&
           pImage->GetPatch(static_cast<std::uint32_t>(a))) {
      Buffer[i++] = pImage->GetData(static_cast<std::uint32_t>(a));
      ++a;
    }
    // i is 0 when the skip ran past dwEnd, so no patched byte is left.
    if (i == 0) break;
    const std::uint32_t blockAddr = b - clusterBasis;
    pBlocks->Add(Buffer.data(), blockAddr, i);
    std::string zeile = Format("DataWrite 0x%05lX..0x%05lX:", static_cast<unsigned long>(blockAddr),
                               static_cast<unsigned long>(blockAddr + i - 1));
    for (std::uint32_t k = 0; k < i; ++k) zeile += Format(" %02X", Buffer[k]);
    TLogEinrueckung einrueckung(log);
    log->Write(zeile);
  }
}

void TDownloadRS232Page::Uebertragung() {
  if (dwDataToWrite == 0) return;
  pZielsystem->pLog->Write("*** TDownloadRS232Page::Uebertragung");
  // Progress is shown only while the facade holds an RS232 engine.
  TDownloadRS232* anzeige = pZielsystem->pDownloadRS232;
  pZielsystem->dwAddr = dwStart;
  if (anzeige) anzeige->Anzeige();
  // Three attempts are made without an RS232 protocol object; a wMaxRepeat of 0 makes no attempt
  // and throws.
  const std::uint16_t versuche = pZielsystem->pProtokollRS232 ? pZielsystem->pProtokollRS232->wMaxRepeat : 3;
  bool ok = false;
  for (std::uint16_t versuch = 0; versuch < versuche && !ok; ++versuch) {
    pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
    // Each attempt writes every block of the page again; a missing list counts as a failed attempt
    // and waits DelayAfterRS232Error.
    ok = pBlocks && pBlocks->Ausfuehrung();
    if (!ok) pZielsystem->Delay(DelayAfterRS232Error);
  }
  if (!ok) throw EPageChkSum("TDownloadRS232Page::Uebertragung");
  // dwWritten grows only after a page went through, by its patched byte count.
  pZielsystem->dwWritten += dwDataToWrite;
  pZielsystem->dwAddr = dwStart;
  if (anzeige) anzeige->Anzeige();
  pZielsystem->Delay(DelayAfter0x100Block);
}

}  // namespace IxarZielsystemD
