// libFuzzer target: S1 and Intel-hex records into a memory image. Whatever is
// read must survive a write and a second read unchanged.
#include <Classes.h>
#include <HexFileData.h>
#include <ZielsystemException.h>

#include <cstdlib>
#include <cstring>

using namespace IxarZielsystemD;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream eingabe;
  eingabe.Write(data, static_cast<std::int64_t>(size));
  THexFileData bild(0, 0x1FFFF, 0, 0, 0);
  try {
    if (!bild.Read(&eingabe, "", "", nullptr)) return 0;
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream ausgabe;
  if (!bild.Write(&ausgabe, "S", "", "", nullptr)) std::abort();
  THexFileData zurueck(0, 0x1FFFF, 0, 0, 0);
  if (!zurueck.Read(&ausgabe, "S", "", nullptr)) std::abort();
  for (std::uint32_t i = 0; i < bild.Size(); ++i) {
    if ((bild.pPatch[i] != 0) != (zurueck.pPatch[i] != 0)) std::abort();
    if (bild.pPatch[i] && bild.pDaten[i] != zurueck.pDaten[i]) std::abort();
  }
  return 0;
}
