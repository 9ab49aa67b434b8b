#pragma once
// Reader of the device image file (*.x19): one named section of S-records,
// between its "<Name>" and "</Name>" lines, as the bytes of an address window.
#include <K47Export.h>

#include <cstdint>
#include <string>

class TMemoryStream;
class TStringList;

class K47_EXPORT TRecoReadHexFile {
 public:
  TRecoReadHexFile();
  ~TRecoReadHexFile();

  // Fills `stream` with the bytes of the addresses first..last (inclusive)
  // that the section `section` holds; addresses the section does not name
  // read 0xFF, records outside the window are passed over. `zeilen` holds
  // the file's lines: when it is empty the file `fileName` is loaded into it
  // first, so one load serves the reads of several sections. False when the
  // file cannot be read, the section or its end line is missing, a record is
  // malformed or its checksum is wrong, or the window is empty or larger
  // than 1 MiB; the stream is then left empty.
  bool ReadHexFile(TMemoryStream* stream, TStringList& zeilen, const std::string& fileName,
                   const std::string& section, std::uint32_t first, std::uint32_t last, int option);
};
