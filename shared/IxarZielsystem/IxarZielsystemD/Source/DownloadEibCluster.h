/*
 * Declares a cluster that owns its pages through unique_ptr and borrows the facade and the image,
 * which must outlive it. Copying is deleted, so the page list is never owned twice. dwAddrStart,
 * dwPageAnzahl and dwPageSize describe the full window; dwStart, dwEnd and dwSize describe the
 * part that holds image data, and are all zero when there is none.
 */
#pragma once
// One cluster of an image: opened with DownloadStart, its pages written,
// closed with DownloadStop, and checked against the device's 16-bit checksum.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;
class TDownloadEibPage;

class K47_EXPORT TDownloadEibCluster {
 public:
  TDownloadEibCluster(TZielsystem* zielsystem, THexFileData* image, std::uint32_t dwAddrStart,
                      std::uint32_t dwPageAnzahl, std::uint32_t dwPageSize, TEnumDownloadInit eInit);
  TDownloadEibCluster(const TDownloadEibCluster&) = delete;
  TDownloadEibCluster& operator=(const TDownloadEibCluster&) = delete;
  ~TDownloadEibCluster();

  void Erstellung();
  void Uebertragung();
  void DownloadStart();
  void DownloadStop();
  void ChecksummenPruefung();
  void FreeListPage();

  TZielsystem* pZielsystem;
  THexFileData* pImage;
  std::uint32_t dwAddrStart;
  std::uint32_t dwPageAnzahl;
  std::uint32_t dwPageSize;
  TEnumDownloadInit eInit;
  std::uint32_t dwStart = 0;
  std::uint32_t dwEnd = 0;
  std::uint32_t dwSize = 0;
  // The sum of the pages' bytes to write; zero makes Uebertragung send nothing.
  std::uint32_t dwDataToWrite = 0;
  std::string sLog;
  std::vector<std::unique_ptr<TDownloadEibPage>> Pages;
};

}  // namespace IxarZielsystemD
