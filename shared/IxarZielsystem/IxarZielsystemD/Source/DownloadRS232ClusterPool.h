/*
 * Erstellen must run before Uebertragung; the clusters are held by unique_ptr, so FreeListCluster
 * or destroying the pool frees them and their pages.
 */
#pragma once
// All clusters of one image for the RS232 engine, in address order.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;
class TDownloadRS232Cluster;

class K47_EXPORT TDownloadRS232ClusterPool {
 public:
  TDownloadRS232ClusterPool(TZielsystem* zielsystem, THexFileData* image, std::uint32_t dwPageAnzahl,
                            std::uint32_t dwPageSize, TEnumDownloadInit eInit);
  TDownloadRS232ClusterPool(const TDownloadRS232ClusterPool&) = delete;
  TDownloadRS232ClusterPool& operator=(const TDownloadRS232ClusterPool&) = delete;
  ~TDownloadRS232ClusterPool();

  // Throws EZielsystem for a missing image or an unusable page count or size.
  void Erstellen();
  void Uebertragung();
  void FreeListCluster();

  std::string sLog;
  std::vector<std::unique_ptr<TDownloadRS232Cluster>> Clusters;
  TZielsystem* pZielsystem;
  THexFileData* pImage;
  std::uint32_t dwPageAnzahl;
  std::uint32_t dwPageSize;
  TEnumDownloadInit eInit;
  // Aligned bounds of the first and last cluster, set by Erstellen; 0 before it runs.
  std::uint32_t dwStart = 0;
  std::uint32_t dwEnd = 0;
};

}  // namespace IxarZielsystemD
