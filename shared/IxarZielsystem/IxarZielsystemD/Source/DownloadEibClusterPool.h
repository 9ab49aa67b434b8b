/*
 * Declares the pool that owns its clusters through unique_ptr and borrows the facade and the
 * image. dwStart and dwEnd are the cluster-aligned bounds set by Erstellen. dwDataToWrite is the
 * sum of the clusters' bytes to write.
 */
#pragma once
// All clusters of one image, in address order.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;
class TDownloadEibCluster;

class K47_EXPORT TDownloadEibClusterPool {
 public:
  TDownloadEibClusterPool(TZielsystem* zielsystem, THexFileData* image, std::uint32_t dwPageAnzahl,
                          std::uint32_t dwPageSize, TEnumDownloadInit eInit);
  TDownloadEibClusterPool(const TDownloadEibClusterPool&) = delete;
  TDownloadEibClusterPool& operator=(const TDownloadEibClusterPool&) = delete;
  ~TDownloadEibClusterPool();

  void Erstellen();
  void Uebertragung();
  void FreeListCluster();

  std::string sLog;
  // In address order, one cluster per cluster-size step from dwStart to dwEnd.
  std::vector<std::unique_ptr<TDownloadEibCluster>> Clusters;
  TZielsystem* pZielsystem;
  THexFileData* pImage;
  std::uint32_t dwPageAnzahl;
  std::uint32_t dwPageSize;
  TEnumDownloadInit eInit;
  std::uint32_t dwStart = 0;
  std::uint32_t dwEnd = 0;
  std::uint32_t dwDataToWrite = 0;
};

}  // namespace IxarZielsystemD
