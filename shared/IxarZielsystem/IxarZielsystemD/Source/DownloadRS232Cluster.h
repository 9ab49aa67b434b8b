#pragma once
// One cluster of the RS232 engine: an aligned run of whole pages, opened with
// DownloadStart, filled page by page and closed with DownloadStop, then
// checked against the device's 16-bit checksum.
#include <K47Export.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;
class TDownloadRS232Page;

class K47_EXPORT TDownloadRS232Cluster {
 public:
  // How often a device that is not ready (answer 0xAA44) is asked for the checksum.
  static constexpr int MaxChecksummenAnfragen = 12;

  TDownloadRS232Cluster(TZielsystem* zielsystem, THexFileData* image, std::uint32_t dwAddr, std::uint32_t dwPageAnzahl,
                        std::uint32_t dwPageSize, TEnumDownloadInit eInit);
  TDownloadRS232Cluster(const TDownloadRS232Cluster&) = delete;
  TDownloadRS232Cluster& operator=(const TDownloadRS232Cluster&) = delete;
  ~TDownloadRS232Cluster();

  void Erstellung();
  void Uebertragung();
  void DownloadStart();
  void DownloadStop();
  void ChecksummenPruefung();
  void FreeListPage();

  TZielsystem* pZielsystem;
  THexFileData* pImage;
  std::uint32_t dwAddr;  // aligned start of the cluster
  std::uint32_t dwPageAnzahl;
  std::uint32_t dwPageSize;
  TEnumDownloadInit eInit;
  std::uint32_t dwAddrStart;  // clipped to the image
  std::uint32_t dwAddrEnd;
  std::uint32_t dwClusterSize;
  std::uint32_t dwDataToWrite;
  std::string sLog;
  std::vector<std::unique_ptr<TDownloadRS232Page>> Pages;
};

}  // namespace IxarZielsystemD
