/*
 * Splits an image's address range into clusters aligned to the cluster size (pages times page
 * size), builds every one and then sends them in address order. Erstellen must run before
 * Uebertragung, which otherwise finds an empty list. Wrong sizes or a missing image are rejected
 * with an exception before anything is built. The user-abort check and the progress text run after
 * each cluster is built.
 */
#include "DownloadEibClusterPool.h"

#include "DownloadEibCluster.h"
#include "Format.h"
#include "HexFileData.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/DownloadEibClusterPool";
}

TDownloadEibClusterPool::TDownloadEibClusterPool(TZielsystem* zielsystem, THexFileData* image,
                                                 std::uint32_t pageAnzahl, std::uint32_t pageSize,
                                                 TEnumDownloadInit init)
    : pZielsystem(zielsystem), pImage(image), dwPageAnzahl(pageAnzahl), dwPageSize(pageSize), eInit(init) {}

TDownloadEibClusterPool::~TDownloadEibClusterPool() {
  pZielsystem->pLog->Write("*** TDownloadEibClusterPool::~TDownloadEibClusterPool");
  FreeListCluster();
}

void TDownloadEibClusterPool::FreeListCluster() {
  pZielsystem->pLog->Write("*** TDownloadEibClusterPool::FreeListCluster");
  Clusters.clear();
}

void TDownloadEibClusterPool::Erstellen() {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TDownloadEibClusterPool::Erstellen");
  const std::uint64_t cs = static_cast<std::uint64_t>(dwPageAnzahl) * dwPageSize;
  // A cluster holds at most 256 pages: the page check goes to base + page number (8 bits).
  if (!pImage || cs == 0 || cs > 0xFFFFFFFFull || dwPageAnzahl > 256) {
    const std::string t = Format("dwPageAnzahl=0x%06X dwPageSize=0x%06X", dwPageAnzahl, dwPageSize);
    throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), t, t, kDatei, std::to_string(__LINE__),
                      "TDownloadEibClusterPool::Erstellen");
  }
  // Both ends are rounded out to cluster bounds. With 16 pages of 0x100 bytes (cs 0x1000) and
  // image data from 0x0123 to 0x2345, the range becomes 0x0000..0x2FFF, which makes three clusters
  // at 0x0000, 0x1000 and 0x2000.
  const std::uint64_t start = pImage->dwAddrStart / cs * cs;
  const std::uint64_t ende = pImage->dwAddrEnd / cs * cs + cs - 1;
  dwStart = static_cast<std::uint32_t>(start);
  dwEnd = static_cast<std::uint32_t>(ende);
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("Data: dwAddrStart=0x%06X dwAddrEnd=0x%06X ", pImage->dwAddrStart, pImage->dwAddrEnd));
  }
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("dwClusterSize=0x%06X dwPageAnzahl=0x%06X dwPageSize=0x%06X dwStart=0x%06X dwEnd=0x%06X",
                      static_cast<std::uint32_t>(cs), dwPageAnzahl, dwPageSize, dwStart, dwEnd));
  }
  FreeListCluster();
  // The 64-bit loop variable lets basis step past ende without wrapping around to a low address.
  for (std::uint64_t basis = start; basis <= ende; basis += cs) {
    {
      TLogEinrueckung einrueckung(log);
      log->Write(Format("new TDownloadEibCluster: dwAddr=0x%06X dwPageAnzahl=0x%06X  dwPageSize=0x%06X",
                        static_cast<std::uint32_t>(basis), dwPageAnzahl, dwPageSize));
    }
    Clusters.push_back(std::make_unique<TDownloadEibCluster>(pZielsystem, pImage, static_cast<std::uint32_t>(basis),
                                                             dwPageAnzahl, dwPageSize, eInit));
  }
  // Reset before summing, so a repeated Erstellen does not count bytes twice.
  dwDataToWrite = 0;
  for (auto& c : Clusters) {
    c->Erstellung();
    dwDataToWrite += c->dwDataToWrite;
    pZielsystem->ggfBenutzerAbbruch("TDownloadEibClusterPool::Erstellen");
    pZielsystem->MeterText2(Format("%s 0x%06X..0x%06X", SprIxarZielsystem(SPR_DATEN_CLUSTER).c_str(), c->dwAddrStart,
                                   static_cast<std::uint32_t>(c->dwAddrStart + cs - 1)));
  }
}

void TDownloadEibClusterPool::Uebertragung() {
  pZielsystem->pLog->Write("*** TDownloadEibClusterPool::Uebertragung");
  // Clusters with no bytes to write return at once inside their own Uebertragung.
  for (auto& c : Clusters) c->Uebertragung();
}

}  // namespace IxarZielsystemD
