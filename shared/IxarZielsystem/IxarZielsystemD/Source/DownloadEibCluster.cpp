/*
 * Builds and sends one cluster: dwPageAnzahl pages of dwPageSize bytes starting at dwAddrStart.
 * The constructor clips this window to the image's data, and the clipped dwStart/dwSize, not the
 * full window, bound DownloadStart and the checksum. Erstellung makes one page object per page
 * number and adds up their bytes to write. Uebertragung skips a cluster with nothing to write.
 * Otherwise it opens the cluster, sends the pages in order, closes it and compares the checksums.
 */
#include "DownloadEibCluster.h"

#include "BootloaderProtokollIxar1Eib.h"
#include "DownloadEibPage.h"
#include "Format.h"
#include "HexFileData.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemEibBasis.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"

#include <algorithm>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/DownloadEibCluster";
}

TDownloadEibCluster::TDownloadEibCluster(TZielsystem* zielsystem, THexFileData* image, std::uint32_t addrStart,
                                         std::uint32_t pageAnzahl, std::uint32_t pageSize, TEnumDownloadInit init)
    : pZielsystem(zielsystem),
      pImage(image),
      dwAddrStart(addrStart),
      dwPageAnzahl(pageAnzahl),
      dwPageSize(pageSize),
      eInit(init) {
  // The window size is multiplied in 64 bits so it cannot overflow. If the image has no bytes in
  // the window, dwStart, dwEnd and dwSize stay 0.
  const tagFensterSchnitt schnitt = pImage->FensterSchnitt(dwAddrStart, std::uint64_t{dwPageAnzahl} * dwPageSize);
  if (schnitt.dwSize != 0) {
    dwStart = schnitt.dwStart;
    dwEnd = schnitt.dwEnd;
    dwSize = schnitt.dwSize;
  }
}

TDownloadEibCluster::~TDownloadEibCluster() {
  pZielsystem->pLog->Write("*** TDownloadEibCluster::~TDownloadEibCluster");
  FreeListPage();
}

void TDownloadEibCluster::FreeListPage() {
  pZielsystem->pLog->Write("*** TDownloadEibCluster::FreeListPage");
  Pages.clear();
}

void TDownloadEibCluster::Erstellung() {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TDownloadEibCluster::Erstellung");
  FreeListPage();
  for (std::uint32_t k = 0; k < dwPageAnzahl; ++k) {
    // Page base addresses step by the page size. With dwAddrStart 0x4000 and pages of 0x100 bytes,
    // page 3 starts at 0x4300.
    const std::uint32_t basis = dwAddrStart + k * dwPageSize;
    {
      TLogEinrueckung einrueckung(log);
      log->Write(Format("new TDownloadEibPage: dwAddr=0x%06X dwPageSize=0x%06X bPageNr=0x%02X", basis, dwPageSize, k));
    }
    // The page number is cut to 8 bits; the pool allows at most 256 pages, so it stays within
    // 0..255.
    Pages.push_back(std::make_unique<TDownloadEibPage>(pZielsystem, pImage, basis, dwPageSize,
                                                       static_cast<std::uint8_t>(k)));
  }
  // Reset before summing, so a second Erstellung does not count the bytes twice.
  dwDataToWrite = 0;
  for (auto& p : Pages) {
    p->Erstellung();
    dwDataToWrite += p->dwDataToWrite;
  }
  TLogEinrueckung einrueckung(log);
  const std::uint32_t cs = dwPageAnzahl * dwPageSize;
  log->Write(Format("dwAddrStart=0x%06X dwAddrEnd=0x%06X dwClusterSize=0x%06X dwDataToWrite=0x%06X", dwAddrStart,
                    dwAddrStart + cs - 1, cs, dwDataToWrite));
}

void TDownloadEibCluster::Uebertragung() {
  if (dwDataToWrite == 0) return;
  pZielsystem->pLog->Write("*** TDownloadEibCluster::Uebertragung");
  DownloadStart();
  for (auto& p : Pages) p->Uebertragung();
  DownloadStop();
  ChecksummenPruefung();
}

void TDownloadEibCluster::DownloadStart() {
  pZielsystem->pLog->Write("*** TDownloadEibCluster::DownloadStart");
  pZielsystem->DownloadStart(dwStart, dwSize, eInit, pImage->bInit, "");
}

void TDownloadEibCluster::DownloadStop() {
  pZielsystem->pLog->Write("*** TDownloadEibCluster::DownloadStop");
  // EibStartComm runs only when the EIB target is a TZielsystemEibBasis, and always before
  // DownloadStop.
  if (auto* eib = dynamic_cast<TZielsystemEibBasis*>(pZielsystem->pZielsystemEib)) eib->EibStartComm();
  pZielsystem->DownloadStop("");
}

void TDownloadEibCluster::ChecksummenPruefung() {
  pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
  pZielsystem->MeterText2(SprIxarZielsystem(SPR_CHECKSUMME_PRUEFEN));
  // The expected value is computed from the image over the same clipped range that DownloadStart
  // opened.
  const std::uint16_t erwartet = pImage->Checksumme16Bit(dwStart, dwSize, 0xFFFF);
  // A mismatch other than 0xAA44 throws at once. With 0xAA44 the query is repeated until n reaches
  // 11, so the device is asked at most 12 times.
  for (unsigned n = 0;; ++n) {
    std::uint16_t geraet = 0;
    pZielsystem->ChecksummeGet(&geraet, dwStart, dwSize, "");
    if (geraet == erwartet) return;
    const std::string detail = Format("16-Bit-Checksummen: ETS=0x%04X  Device=0x%04X", erwartet, geraet);
    pZielsystem->pLog->Write("ERROR: " + detail);
    // The device still shows the request (0xAA 0x44) when its answer was not
    // ready: ask again, up to eleven times, without a pause.
    if (geraet != 0xAA44 || n > 10)
      throw EZielsystem(SprIxarZielsystem(SPR_ZIELSYSTEM), SprIxarZielsystem(SPR_DOWNLOAD_EIB), detail, kDatei,
                        std::to_string(__LINE__), "TDownloadEibCluster::ChecksummenPruefung");
  }
}

}  // namespace IxarZielsystemD
