/*
 * Text helpers shared by the group-address dialogs: the printed form of a 16-bit address, the
 * search form of a typed address split at its last separators, the key filter of address fields,
 * object type texts and placeholder filling.
 */
#include "DlgGrpAdrText.h"

#include <LogFkt.h>

#include <utility>

namespace K47::GrpAdr {
namespace {

bool IstTrenner(char c) { return c == '/' || c == ' ' || c == '.' || c == ',' || c == '-'; }

// Splits at the last separator: false when there is none.
bool Teile(std::string& rest, std::string& letzter) {
  // Walks from the end, so "1/2/3" gives letzter "3" and leaves rest "1/2".
  for (std::size_t i = rest.size(); i-- > 0;)
    if (IstTrenner(rest[i])) {
      letzter = rest.substr(i + 1);
      rest.resize(i);
      return true;
    }
  return false;
}

}  // namespace

std::string AdrText(std::uint16_t adresse, bool dreiStufen) {
  if (adresse == 0) return std::string();
  // Bits 11 to 14 are the main group: 2565 gives main 1, then middle 2 and sub 5 ("1/2/5") with
  // three levels, or sub 517 ("1/517") with two.
  const int main = (adresse >> 11) & 15;
  if (dreiStufen)
    return std::to_string(main) + "/" + std::to_string((adresse >> 8) & 7) + "/" + std::to_string(adresse & 255);
  return std::to_string(main) + "/" + std::to_string(adresse & 2047);
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string StringToSearchGrpAddr(const std::string& text, char trenner, int stufen) {
  std::string rest = Trim(text);
  if (rest.empty() || (stufen != 2 && stufen != 3)) return std::string();
  std::string sub, middle;
  // Without a separator the whole text is the last part, so with three levels "5" becomes "/5";
  // two levels keep any further separators in rest as typed.
  if (!Teile(rest, sub)) sub = std::exchange(rest, std::string());
  if (stufen == 2) return rest + trenner + sub;
  // With three levels " 1.2 3 " trims to "1.2 3", splits off sub "3" at the blank and middle "2"
  // at the dot, giving "1/2/3".
  if (!Teile(rest, middle)) middle = std::exchange(rest, std::string());
  return (rest.empty() ? std::string() : rest + trenner) + middle + trenner + sub;
}

bool ZeichenErlaubt(char c) { return (c >= '0' && c <= '9') || c == '\b' || IstTrenner(c); }

std::string ObjTypText(std::int8_t code) {
  static const int ids[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                            1009, 1010, 1011, 1013, 1015, 1016, 1033, 1017};
  if (code >= 0 && code <= 16) return DlgText(ids[code]);
  return DlgText(1018) + " " + std::to_string(code);
}

std::string Format(const std::string& muster, const std::string& wert) {
  std::string s = muster;
  for (const char* p : {"%s", "%d"})
    if (auto i = s.find(p); i != std::string::npos) return s.replace(i, 2, wert);
  return s;
}

}  // namespace K47::GrpAdr
