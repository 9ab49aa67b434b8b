/*
 * Cuts the image's address range into aligned clusters of dwPageAnzahl pages and drives them.
 * Erstellen checks the sizes, rounds the image bounds out to whole clusters, creates one cluster
 * per step and then prepares each. Uebertragung sends them in the same order. Clusters are owned
 * through unique_ptr and freed with the pool.
 */
#include "DownloadRS232ClusterPool.h"

#include "DownloadRS232Cluster.h"
#include "Format.h"
#include "HexFileData.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"

namespace IxarZielsystemD {

namespace {
// Source path reported in the size exception.
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/DownloadRS232ClusterPool";
}

TDownloadRS232ClusterPool::TDownloadRS232ClusterPool(TZielsystem* zielsystem, THexFileData* image,
                                                     std::uint32_t pageAnzahl, std::uint32_t pageSize,
                                                     TEnumDownloadInit init)
    : pZielsystem(zielsystem), pImage(image), dwPageAnzahl(pageAnzahl), dwPageSize(pageSize), eInit(init) {}

TDownloadRS232ClusterPool::~TDownloadRS232ClusterPool() {
  pZielsystem->pLog->Write("*** TDownloadRS232ClusterPool::~TDownloadRS232ClusterPool");
  FreeListCluster();
}

void TDownloadRS232ClusterPool::FreeListCluster() {
  pZielsystem->pLog->Write("*** TDownloadRS232ClusterPool::FreeListCluster");
  Clusters.clear();
}

void TDownloadRS232ClusterPool::Erstellen() {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TDownloadRS232ClusterPool::Erstellen");
  // The product is taken in 64 bits so that a cluster size above 32 bits is seen and refused, not
  // wrapped.
  const std::uint64_t cs = static_cast<std::uint64_t>(dwPageAnzahl) * dwPageSize;
  // An empty cluster or page would never advance; a page number is 8 bits.
  if (!pImage || cs == 0 || cs > 0xFFFFFFFFull || dwPageAnzahl > 256) {
    const std::string t = Format("dwPageAnzahl=0x%06X dwPageSize=0x%06X", dwPageAnzahl, dwPageSize);
    throw EZielsystem(SprIxarZielsystem(SPR_RS232_ZIELSYSTEM), t, t, kDatei, std::to_string(__LINE__),
                      "TDownloadRS232ClusterPool::Erstellen");
  }
  // Start rounds down and end rounds up to whole clusters: 4 pages of 0x100 give 0x400, and an
  // image 0x4123..0x4A10 yields 0x4000..0x4BFF, three clusters at 0x4000, 0x4400 and 0x4800.
  const std::uint64_t start = pImage->dwAddrStart / cs * cs;
  const std::uint64_t ende = pImage->dwAddrEnd / cs * cs + cs - 1;
  dwStart = static_cast<std::uint32_t>(start);
  dwEnd = static_cast<std::uint32_t>(ende);
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("Data: dwAddrStart=0x%06X dwAddrEnd=0x%06X ", pImage->dwAddrStart, pImage->dwAddrEnd));
    log->Write(Format("dwClusterSize=0x%06X dwPageAnzahl=0x%06X dwPageSize=0x%06X dwStart=0x%06X dwEnd=0x%06X",
                      static_cast<std::uint32_t>(cs), dwPageAnzahl, dwPageSize, dwStart, dwEnd));
  }
  FreeListCluster();
  // basis runs in 64 bits, so adding cs after the last cluster cannot wrap to a small address and
  // loop forever.
  for (std::uint64_t basis = start; basis <= ende; basis += cs) {
    {
      TLogEinrueckung einrueckung(log);
      log->Write(Format("new TDownloadRS232Cluster: dwAddr=0x%06X dwPageAnzahl=0x%06X  dwPageSize=0x%06X",
                        static_cast<std::uint32_t>(basis), dwPageAnzahl, dwPageSize));
    }
    Clusters.push_back(std::make_unique<TDownloadRS232Cluster>(pZielsystem, pImage, static_cast<std::uint32_t>(basis),
                                                               dwPageAnzahl, dwPageSize, eInit));
  }
  // All clusters are created before any is prepared; between preparations the user can abort and
  // the meter names the cluster just done.
  for (auto& c : Clusters) {
    c->Erstellung();
    pZielsystem->ggfBenutzerAbbruch("TDownloadRS232ClusterPool::Erstellen");
    pZielsystem->MeterText2(Format("%s 0x%06X..0x%06X", SprIxarZielsystem(SPR_DATEN_CLUSTER).c_str(), c->dwAddr,
                                   static_cast<std::uint32_t>(c->dwAddr + cs - 1)));
  }
}

void TDownloadRS232ClusterPool::Uebertragung() {
  pZielsystem->pLog->Write("*** TDownloadRS232ClusterPool::Uebertragung");
  // A cluster with nothing patched returns at once, so empty clusters cost no device traffic.
  for (auto& c : Clusters) c->Uebertragung();
}

}  // namespace IxarZielsystemD
