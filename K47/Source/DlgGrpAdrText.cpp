/*
 * Turns text ids and raw values into the texts of the group-address dialogs. Texts come first from
 * the program's language table and then from a fixed German table. The formatting helpers build on
 * these. Addresses are rendered from their 16-bit value in two or three levels, and address text
 * the user types is rebuilt with one chosen separator. Key input is filtered to digits and
 * separators, and object-type codes are mapped to their size texts.
 */
#include "DlgGrpAdrText.h"

#include <LogFkt.h>

#include <map>
#include <utility>

#include "Spredit.h"

namespace K47::GrpAdr {
namespace {

// The dialogs' own texts, used where the program's language table has none.
const std::map<int, std::string>& EigeneTexte() {
  // Built once on the first call and kept for the program's life. Text consults it only when the
  // language table answers with an empty string.
  static const std::map<int, std::string> t = {
      {1000, "unsichtbar"}, {1001, "1 Bit"}, {1002, "2 Bit"}, {1003, "3 Bit"}, {1004, "4 Bit"},
      {1005, "5 Bit"}, {1006, "6 Bit"}, {1007, "7 Bit"}, {1008, "1 Byte"}, {1009, "2 Byte"},
      {1010, "3 Byte"}, {1011, "4 Byte"}, {1013, "6 Byte"}, {1015, "8 Byte"}, {1016, "10 Byte"},
      {1033, "14 Byte"}, {1017, "VARDATA"}, {1018, "unbekannter Objekttyp"},
      {8000, "Ist-Adresse"}, {8001, "Soll-Adresse"}, {8002, "Status"}, {8003, "Typ"}, {8004, "fehlt"},
      {8005, "Ok"}, {8006, "falscher Typ"}, {8007, "Gruppenadresse wechseln"}, {8008, "Adresse: %s"},
      {8009, "Adresse (Typ: %s):"}, {8010, "Kei&ne Adresse"}, {8011, "[%d] Neue Hauptgruppe"},
      {8012, "[%d] Neue Mittelgruppe"}, {8013, "Gruppenadressen"}, {8014, "Gruppenadressen prüfen"},
      {8015, "Status: %s"}, {8016, "Neue Untergruppe"}, {8017, "&Adresse ändern"},
      {8018, "Ist-Gruppenadresse"}, {8019, "Soll-Gruppenadresse"}, {8020, "Im Gerät verknüpfte Objekte:"},
      {8021, "Fehlende GA erzeugen"},
      {9008, "Abbre&chen"}, {9011, "&Ok"}, {9012, "&Hilfe"}, {9017, "Hinweis"}, {9040, "Achtung"},
      {9048, "Fehler"}, {9053, "Adresse"}, {9055,
       "Diese Gruppenadressen wurden bereits zur Verbindung mit dem Komm.-Objekt ausgewählt."},
      {9056, "Diese Gruppenadressen können zur Verbindung mit dem Komm.-Objekt ausgewählt werden."},
      {9057, "Zugewiesene Gruppenadressen"}, {9058, "Auswählbare Gruppenadressen"}, {9059, "Name"},
      {9060, "Gruppenadresse:"}, {9061, "Suchen/Hinzufügen"}, {9091, "Gruppenadressen"},
      {9142, "Die Gruppenadresse [%s] wurde nicht gefunden!\n\nSoll diese angelegt werden?"},
      {9143, "Die Gruppenadresse [%s] ist fuer diesen Objekt-Typ nicht geeignet!"},
      {9144, "Geben Sie den Namen der Gruppenadresse ein."}, {9145, "Gruppenadresse anlegen"},
      {9146, "Gruppenadresse [%s] konnte nicht angelegt werden!"},
      {9178, "Die maximale Anzahl an zuweisbaren\nGruppenadressen ist erreicht!"}, {9219, "Objekt"},
      {9241, "Es wurde eine ungültige Gruppenadresse eingegeben!"}};
  return t;
}

// The five separators accepted between address levels. Both the splitting and the key filter use
// this set, so changing it changes both.
bool IstTrenner(char c) { return c == '/' || c == ' ' || c == '.' || c == ',' || c == '-'; }

// Splits at the last separator: false when there is none.
bool Teile(std::string& rest, std::string& letzter) {
  // Scans from the end, so the split falls at the last separator: "1/2/3" leaves rest "1/2" and
  // letzter "3". "12" contains no separator and leaves both strings unchanged.
  for (std::size_t i = rest.size(); i-- > 0;)
    if (IstTrenner(rest[i])) {
      letzter = rest.substr(i + 1);
      rest.resize(i);
      return true;
    }
  return false;
}

}  // namespace

std::string Text(int id) {
  // An empty entry in the language table counts as missing. An id found in neither table gives
  // empty text.
  const std::string& t = Spredit::Text(id);
  if (!t.empty()) return t;
  auto it = EigeneTexte().find(id);
  return it == EigeneTexte().end() ? std::string() : it->second;
}

std::string AdrText(std::uint16_t adresse, bool dreiStufen) {
  // Zero renders as empty text, not as "0/0".
  if (adresse == 0) return std::string();
  // Bits 11 to 14 give the main group, and bit 15 is dropped by the mask. Worked: 2565 gives main
  // (2565>>11)&15 = 1. Three-level gives middle (2565>>8)&7 = 2 and sub 2565&255 = 5, so "1/2/5".
  // Two-level gives sub 2565&2047 = 517, so "1/517".
  const int main = (adresse >> 11) & 15;
  if (dreiStufen)
    return std::to_string(main) + "/" + std::to_string((adresse >> 8) & 7) + "/" + std::to_string(adresse & 255);
  return std::to_string(main) + "/" + std::to_string(adresse & 2047);
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  // Only blanks are trimmed; tabs and other whitespace stay in the text.
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string SuchText(const std::string& text, char trenner, int stufen) {
  std::string rest = Trim(text);
  // Only 2 or 3 levels are handled. Any other count, or an input of blanks only, gives empty text.
  if (rest.empty() || (stufen != 2 && stufen != 3)) return std::string();
  std::string sub, middle;
  if (!Teile(rest, sub)) sub = std::exchange(rest, std::string());
  if (stufen == 2) return rest + trenner + sub;
  if (!Teile(rest, middle)) middle = std::exchange(rest, std::string());
  return (rest.empty() ? std::string() : rest + trenner) + middle + trenner + sub;
}

// Backspace passes too, so deleting keys get through the filter.
bool ZeichenErlaubt(char c) { return (c >= '0' && c <= '9') || c == '\b' || IstTrenner(c); }

std::string ObjTypText(std::int8_t code) {
  static const int ids[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008,
                            1009, 1010, 1011, 1013, 1015, 1016, 1033, 1017};
  // Codes 0 to 16 index the 17 ids in order, so code 12 maps to id 1013 ("6 Byte" in the own
  // table). Any other code, such as -1, gives the unknown-type text followed by the number.
  if (code >= 0 && code <= 16) return Text(ids[code]);
  return Text(1018) + " " + std::to_string(code);
}

std::string Format(const std::string& muster, const std::string& wert) {
  std::string s = muster;
  // Replaces only the first "%s", or the first "%d" when there is no "%s", and leaves the rest of
  // the pattern as it is. For example, "[%d] Neue Hauptgruppe" with "3" gives "[3] Neue
  // Hauptgruppe".
  for (const char* p : {"%s", "%d"})
    if (auto i = s.find(p); i != std::string::npos) return s.replace(i, 2, wert);
  return s;
}

}  // namespace K47::GrpAdr
