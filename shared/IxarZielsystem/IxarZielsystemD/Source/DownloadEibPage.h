#pragma once
// One page of a cluster: its patched bytes in runs of at most 11 as direct
// writes at their offset in the cluster, then a write-and-verify of the page's
// 8-bit checksum into the device's page checksum area; one ADM1 procedure.
#include <K47Export.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;
class TADM1;

class K47_EXPORT TDownloadEibPage {
 public:
  TDownloadEibPage(TZielsystem* zielsystem, THexFileData* image, std::uint32_t dwAddrStart, std::uint32_t dwPageSize,
                   std::uint8_t bPageNr);
  TDownloadEibPage(const TDownloadEibPage&) = delete;
  TDownloadEibPage& operator=(const TDownloadEibPage&) = delete;
  ~TDownloadEibPage();

  void Erstellung();
  void Uebertragung();

  TZielsystem* pZielsystem;
  THexFileData* pImage;
  std::uint32_t dwAddrStart;
  std::uint32_t dwPageSize;
  std::uint8_t bPageNr;
  std::uint32_t DelayAfter0x100Block = 100;
  std::uint32_t DelayAfterEibError = 2500;
  std::vector<std::uint8_t> pRun;
  std::uint32_t dwStart = 0;
  std::uint32_t dwEnd = 0;
  std::uint32_t dwSize = 0;
  std::uint32_t dwDataToWrite = 0;
  std::uint32_t dwPageMaske;
  std::string sLog;
  std::unique_ptr<TADM1> pProzedur;
};

}  // namespace IxarZielsystemD
