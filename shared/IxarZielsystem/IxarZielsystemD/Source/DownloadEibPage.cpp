/*
 * Prepares and sends one page of an EIB download as a single ADM1 procedure. The constructor clips
 * the page to the image and reads its delays from the profile. Erstellung must run before
 * Uebertragung, since it builds pProzedur from the patched bytes and the page checksum.
 * Uebertragung runs that procedure with retries and advances the target system's progress
 * counters. A page that lies outside the image or has no patched byte leaves dwDataToWrite at 0,
 * and then both steps return at once.
 */
#include "DownloadEibPage.h"

#include "BootloaderProtokollIxar1Eib.h"
#include "DownloadEib.h"
#include "DownloadPageDump.h"
#include "Format.h"
#include "HexFileData.h"
#include "Zielsystem.h"
#include "ZielsystemADM1.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <WinUser.h>

#include <algorithm>
#include <exception>

namespace IxarZielsystemD {

TDownloadEibPage::TDownloadEibPage(TZielsystem* zielsystem, THexFileData* image, std::uint32_t addrStart,
                                   std::uint32_t pageSize, std::uint8_t pageNr)
    : pZielsystem(zielsystem),
      pImage(image),
      dwAddrStart(addrStart),
      dwPageSize(pageSize),
      bPageNr(pageNr),
      dwPageMaske(pageSize - 1) {
  // Profile entries under section Zielsystem replace the defaults 100 and 2500 given after the key
  // names.
  DelayAfter0x100Block = pZielsystem->pProfile->ProfileRW("Zielsystem", "DelayAfter0x100Block", std::uint32_t{100});
  DelayAfterEibError = pZielsystem->pProfile->ProfileRW("Zielsystem", "DelayAfterEibError", std::uint32_t{2500});
  const tagFensterSchnitt schnitt = pImage->FensterSchnitt(dwAddrStart, dwPageSize);
  // An empty intersection keeps dwStart, dwEnd, dwSize and dwDataToWrite at 0, which marks the
  // page as having nothing to send.
  if (schnitt.dwSize != 0) {
    dwStart = schnitt.dwStart;
    dwEnd = schnitt.dwEnd;
    dwSize = schnitt.dwSize;
    dwDataToWrite = schnitt.dwPatchAnzahl;
  }
}

TDownloadEibPage::~TDownloadEibPage() { pZielsystem->pLog->Write("*** TDownloadEibPage::~TDownloadEibPage"); }

void TDownloadEibPage::Erstellung() {
  if (dwDataToWrite == 0) return;
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TDownloadEibPage::Erstellung");
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("theroretisch: dwAddrStart=0x%06X dwPageSize=0x%06X dwPageMaske=0x%06X", dwAddrStart, dwPageSize,
                      dwPageMaske));
  }
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("aktuell: dwStart=0x%06X dwSize=0x%06X dwDataToWrite=0x%06X bPageNr=0x%02X ", dwStart, dwSize,
                      dwDataToWrite, bPageNr));
  }
  DumpDownloadPage(log, pImage, dwStart, static_cast<std::uint16_t>(dwSize), "DownloadEibPage", __LINE__,
                   "TDownloadEibPage::Erstellung");

  pProzedur = std::make_unique<TADM1>(4000);
  // pRun holds one run of at most 11 bytes and is reused for every WriteDirectUserMem call.
  pRun.assign(11, 0);
  pProzedur->ProgrammStart();
  // The page number steps back to the cluster's start, so offsets count from there: page 2 of size
  // 0x100 at 0x4200 gives basis 0x4000, and a run at 0x4234 goes to offset 0x234.
  const std::uint32_t clusterBasis = dwAddrStart - static_cast<std::uint32_t>(bPageNr) * dwPageSize;
  // The counter is 64 bits so that a <= dwEnd still ends when dwEnd is 0xFFFFFFFF.
  std::uint64_t a = dwStart;
  while (a <= dwEnd) {
    while (a <= dwEnd && !pImage->GetPatch(static_cast<std::uint32_t>(a))) ++a;
    const std::uint32_t r = static_cast<std::uint32_t>(a);
    std::uint32_t n = 0;
    // Each pass first skips unpatched bytes, then takes at most 11 patched ones: 17 patched bytes
    // at 0x4210..0x4220 become runs of 11 and 6.
    while (a <= dwEnd && n < 11 && pImage->GetPatch(static_cast<std::uint32_t>(a))) {
      pRun[n++] = pImage->GetData(static_cast<std::uint32_t>(a));
      ++a;
    }
    // n is 0 when the skip ran past dwEnd, so this ends the loop.
    if (n == 0) continue;
    const std::uint32_t offset = r - clusterBasis;
    pProzedur->WriteDirectUserMem(offset, n, pRun.data());
    std::string zeile = Format("ADM1_WriteDirectUserMem 0x%05lX:", static_cast<unsigned long>(offset));
    for (std::uint32_t i = 0; i < n; ++i) zeile += Format(" %02X", pRun[i]);
    TLogEinrueckung einrueckung(log);
    log->Write(zeile);
  }

  // The 8-bit sum starts from 0xFF and covers the whole clipped range dwStart..dwEnd, not only the
  // patched runs.
  const std::uint8_t s = pImage->Checksumme8Bit(dwStart, dwSize, 0xFF);
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("Checksummen-Berechung dwStart=0x%06X dwSize=0x%06X bChecksumme=0x%02X", dwStart, dwSize, s));
  }
  // Each page has its own two-byte slot at the mailbox base plus its page number, written as 0xAA
  // followed by the sum.
  const std::uint32_t basis = pZielsystem->pProtokollEib ? pZielsystem->pProtokollEib->dwMailboxPageChecksum : 0xFFC00;
  const std::uint32_t c = basis + bPageNr;
  auto segment = std::make_unique<TADM1_Segment>(3, c, c + 1);
  const std::uint8_t pruef[2] = {0xAA, s};
  segment->Add(c, 2, pruef);
  // release() hands the segment to the procedure; from here this function no longer deletes it.
  pProzedur->AddSegment(segment.release());
  // Unlike the data runs, the checksum is written with verify.
  pProzedur->WriteVerifyUserMem(c, 2);
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("ADM1_WriteVerifyUserMem 0x%05lX: %02X %02X <-- Checksumme (8-Bit)", static_cast<unsigned long>(c),
                      0xAA, s));
  }
  pProzedur->ProgrammEnde();
}

void TDownloadEibPage::Uebertragung() {
  if (dwDataToWrite == 0) return;
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("*** TDownloadEibPage::Uebertragung");
  zs->dwAddr = dwStart;
  TDownloadEib::Anzeige(zs);
  // Without an EIB protocol object three attempts are made; a wMaxRepeat of 0 makes no attempt and
  // throws at once.
  const unsigned maxRepeat = zs->pProtokollEib ? zs->pProtokollEib->wMaxRepeat : 3;
  bool ok = false;
  for (unsigned versuch = 0; versuch < maxRepeat && !ok; ++versuch) {
    // Each attempt first gives the user a chance to abort, and a failed attempt waits
    // DelayAfterEibError before the next.
    zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
    ok = pProzedur->Ausfuehrung(zs);
    if (!ok) zs->Delay(DelayAfterEibError);
  }
  if (!ok) throw EPageChkSum("TDownloadEibPage::Uebertragung");
  // Only a page that went through adds its patched byte count to dwWritten, so the progress counts
  // finished pages.
  zs->dwWritten += dwDataToWrite;
  zs->dwAddr = dwStart;
  TDownloadEib::Anzeige(zs);
  zs->Delay(DelayAfter0x100Block);
}

}  // namespace IxarZielsystemD
