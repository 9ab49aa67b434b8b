/*
 * A cluster is an aligned run of dwPageAnzahl pages at dwAddr, clipped to the image for the device
 * commands. Erstellung creates one page object per page and lets each prepare its blocks.
 * Uebertragung then opens the cluster on the device, sends the pages in order, closes it and
 * compares the 16-bit checksums. A cluster with no patched byte is never opened.
 */
#include "DownloadRS232Cluster.h"

#include "DownloadRS232Page.h"
#include "Format.h"
#include "HexFileData.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"

#include <algorithm>

namespace IxarZielsystemD {

namespace {
// Source path reported in the exception thrown when the checksums differ.
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/DownloadRS232Cluster";
// What a device answers to the checksum query while it is still busy: 0xAA and the command byte.
constexpr std::uint16_t kNichtBereit = 0xAA44;
}  // namespace

TDownloadRS232Cluster::TDownloadRS232Cluster(TZielsystem* zielsystem, THexFileData* image, std::uint32_t addr,
                                             std::uint32_t pageAnzahl, std::uint32_t pageSize, TEnumDownloadInit init)
    : pZielsystem(zielsystem),
      pImage(image),
      dwAddr(addr),
      dwPageAnzahl(pageAnzahl),
      dwPageSize(pageSize),
      eInit(init) {
  // A cluster outside the image (the pool makes none) has nothing to write.
  const tagFensterSchnitt schnitt = pImage->FensterSchnitt(dwAddr, std::uint64_t{dwPageAnzahl} * dwPageSize);
  // An empty window keeps the aligned start so the cluster still has a defined address; its size
  // and count stay 0.
  dwAddrStart = schnitt.dwSize != 0 ? schnitt.dwStart : dwAddr;
  dwAddrEnd = schnitt.dwEnd;
  dwClusterSize = schnitt.dwSize;
  dwDataToWrite = schnitt.dwPatchAnzahl;
}

TDownloadRS232Cluster::~TDownloadRS232Cluster() {
  pZielsystem->pLog->Write("*** TDownloadRS232Cluster::~TDownloadRS232Cluster");
  FreeListPage();
}

void TDownloadRS232Cluster::FreeListPage() {
  pZielsystem->pLog->Write("*** TDownloadRS232Cluster::FreeListPage");
  Pages.clear();
}

void TDownloadRS232Cluster::Erstellung() {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TDownloadRS232Cluster::Erstellung");
  // Clearing first lets Erstellung run again without duplicating pages.
  FreeListPage();
  for (std::uint32_t nr = 0; nr < dwPageAnzahl; ++nr) {
    // Page nr starts nr * dwPageSize after the aligned cluster start; nr is at most 255 because
    // the pool refuses more than 256 pages, so the 8-bit page number fits.
    const std::uint32_t page = dwAddr + nr * dwPageSize;
    {
      TLogEinrueckung einrueckung(log);
      log->Write(
          Format("new TDownloadRS232Page: dwAddr=0x%06X dwPageSize=0x%06X bPageNr=0x%02X", page, dwPageSize, nr));
    }
    Pages.push_back(
        std::make_unique<TDownloadRS232Page>(pZielsystem, pImage, page, dwPageSize, static_cast<std::uint8_t>(nr)));
  }
  // The count is rebuilt as the sum of the page counts, the amounts the pages later add to
  // dwWritten.
  dwDataToWrite = 0;
  for (auto& p : Pages) {
    p->Erstellung();
    dwDataToWrite += p->dwDataToWrite;
  }
  const std::uint32_t cs = dwPageAnzahl * dwPageSize;
  TLogEinrueckung einrueckung(log);
  // This line shows the aligned, unclipped bounds of the cluster.
  log->Write(Format("dwAddrStart=0x%06X dwAddrEnd=0x%06X dwClusterSize=0x%06X dwDataToWrite=0x%06X", dwAddr,
                    dwAddr + cs - 1, cs, dwDataToWrite));
}

void TDownloadRS232Cluster::Uebertragung() {
  if (dwDataToWrite == 0) return;
  pZielsystem->pLog->Write("*** TDownloadRS232Cluster::Uebertragung");
  DownloadStart();
  for (auto& p : Pages) p->Uebertragung();
  DownloadStop();
  ChecksummenPruefung();
}

void TDownloadRS232Cluster::DownloadStart() {
  pZielsystem->pLog->Write("*** TDownloadRS232Cluster::DownloadStart");
  // The device gets the clipped start and size, the same range the checksum is later computed
  // over.
  pZielsystem->DownloadStart(dwAddrStart, dwClusterSize, eInit, pImage->bInit, "");
}

void TDownloadRS232Cluster::DownloadStop() {
  pZielsystem->pLog->Write("*** TDownloadRS232Cluster::DownloadStop");
  pZielsystem->DownloadStop("");
}

void TDownloadRS232Cluster::ChecksummenPruefung() {
  pZielsystem->ggfBenutzerAbbruch("Benutzer-Abbruch");
  pZielsystem->MeterText2(SprIxarZielsystem(SPR_CHECKSUMME_PRUEFEN));
  // Computed on the image from seed 0xFFFF over the clipped range, so both sides sum the same
  // bytes.
  const std::uint16_t soll = pImage->Checksumme16Bit(dwAddrStart, dwClusterSize, 0xFFFF);
  for (int anfrage = 1;; ++anfrage) {
    std::uint16_t geraet = 0;
    pZielsystem->ChecksummeGet(&geraet, dwAddrStart, dwClusterSize, "");
    if (geraet == soll) return;
    const std::string detail = Format("16-Bit-Checksummen: ETS=0x%04X  Device=0x%04X", soll, geraet);
    pZielsystem->pLog->Write("ERROR: " + detail);
    // Only the not-ready answer is asked again: with MaxChecksummenAnfragen 12, queries 1 to 11
    // loop and a twelfth mismatch throws, while any other wrong value throws at once.
    if (geraet == kNichtBereit && anfrage < MaxChecksummenAnfragen) continue;
    throw EZielsystem(SprIxarZielsystem(SPR_ZIELSYSTEM), SprIxarZielsystem(SPR_DOWNLOAD_RS232), detail, kDatei,
                      std::to_string(__LINE__), "TDownloadRS232Cluster::ChecksummenPruefung");
  }
}

}  // namespace IxarZielsystemD
