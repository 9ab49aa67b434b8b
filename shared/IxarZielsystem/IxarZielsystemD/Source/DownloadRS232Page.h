#pragma once
// One page of the RS232 engine and its list of DataWrite blocks. A block is a
// run of consecutive patched bytes within the page, cut after
// ClientBufferSize bytes; its address is its offset from the cluster's start.
#include <K47Export.h>

#include <cstdint>
#include <string>
#include <vector>

namespace IxarZielsystemD {

class THexFileData;
class TZielsystem;

class K47_EXPORT TRS232TxDataBlock {
 public:
  explicit TRS232TxDataBlock(TZielsystem* zielsystem);
  ~TRS232TxDataBlock();

  void Add(const std::uint8_t* pData, std::uint32_t dwAddr, std::uint32_t cbData);
  // Writes every block; false for an empty list or block.
  bool Ausfuehrung();
  void FreeList();

  struct TBlock {
    std::vector<std::uint8_t> Data;
    std::uint32_t dwAddr;
  };
  std::vector<TBlock> Blocks;
  TZielsystem* pZielsystem;
};

class K47_EXPORT TDownloadRS232Page {
 public:
  TDownloadRS232Page(TZielsystem* zielsystem, THexFileData* image, std::uint32_t dwAddrStart, std::uint32_t dwPageSize,
                     std::uint8_t bPageNr);
  TDownloadRS232Page(const TDownloadRS232Page&) = delete;
  TDownloadRS232Page& operator=(const TDownloadRS232Page&) = delete;
  ~TDownloadRS232Page();

  void Erstellung();
  void Uebertragung();

  TZielsystem* pZielsystem;
  THexFileData* pImage;
  std::uint32_t dwAddrStart;  // theoretical page start
  std::uint32_t dwPageSize;
  std::uint8_t bPageNr;
  std::uint32_t DelayAfter0x100Block = 100;
  std::uint32_t DelayAfterRS232Error = 100;
  std::vector<std::uint8_t> Buffer;
  // The page clipped to the image; a page wholly outside it is empty (dwSize 0).
  std::uint32_t dwStart = 0;
  std::uint32_t dwEnd = 0;
  std::uint32_t dwSize = 0;
  std::uint32_t dwDataToWrite = 0;
  std::uint32_t dwPageMaske;
  std::string sLog;
  TRS232TxDataBlock* pBlocks = nullptr;
};

}  // namespace IxarZielsystemD
