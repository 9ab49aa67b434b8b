// Fuzz target of the group-address text parser: any text, both level
// counts; a parsed address must lie in the 15-bit range and not be 0, and
// its parts must print back to a text the parser reads as the same value.
#include <GrpAdrText.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool dreiStufen : {true, false}) {
    K47::TGrpAdrTeile teile;
    if (K47::ParseGrpAdrText(text, dreiStufen, teile) != K47::TGrpAdrParse::Ok) continue;
    const std::uint16_t wert = K47::GrpAdrWert(teile);
    if (wert == 0 || wert > 0x7FFF) std::abort();
    const std::string zurueck =
        dreiStufen ? std::to_string(teile.Haupt) + "/" + std::to_string(teile.Mittel) + "/" + std::to_string(teile.Unter)
                   : std::to_string(teile.Haupt) + "/" + std::to_string(teile.Mittel * 256 + teile.Unter);
    K47::TGrpAdrTeile wieder;
    if (K47::ParseGrpAdrText(zurueck, dreiStufen, wieder) != K47::TGrpAdrParse::Ok || K47::GrpAdrWert(wieder) != wert)
      std::abort();
  }
  return 0;
}
