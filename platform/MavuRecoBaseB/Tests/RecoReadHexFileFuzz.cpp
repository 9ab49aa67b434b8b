// Any text as an image file: the reader must answer without fault.
#include <RecoReadHexFile.h>

#include <Classes.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TStringList zeilen;
  zeilen.SetText(std::string(reinterpret_cast<const char*>(data), size));
  if (zeilen.Count() == 0) zeilen.Add("");
  TMemoryStream stream;
  TRecoReadHexFile reader;
  reader.ReadHexFile(&stream, zeilen, "", "UserSoftware", 0x000, 0x48B, 0);
  reader.ReadHexFile(&stream, zeilen, "", "BcuSoftware", 0x100, 0x1FF, 0);
  return 0;
}
