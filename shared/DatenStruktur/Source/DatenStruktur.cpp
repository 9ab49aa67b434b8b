/*
 * Converts the project record between its fields and its comma-separated line, and answers
 * field-by-name questions for the record manager. Three member-pointer tables map the numbered
 * fields (Param, Bool, String) to indexes, and Nummer turns a name such as "Param7" into that
 * index. The name lookups IntFeld and TextFeld serve the FeldGleich overloads. Fill and
 * GetDatensatz read and write the same 41 item positions through the same tables. UngueltigeZahlen
 * runs the manager's line and item split over a whole text to report number items that ToInt would
 * silently turn into 0 or that Typ would cut.
 */
#include "DatenStruktur.h"

#include <charconv>
#include <utility>
#include <vector>

#include "DatenFelder.h"
#include "KommaText.h"
#include "LogFkt.h"

namespace {
using IntMember = std::int32_t TDatenStruktur::*;
using BoolMember = bool TDatenStruktur::*;
using TextMember = std::string TDatenStruktur::*;

// Entry n-1 is the field numbered n, and table order is line order: kParams fills items 6..24,
// kBools items 25..34 and kStrings items 35..39.
constexpr IntMember kParams[19] = {
    &TDatenStruktur::Param1,  &TDatenStruktur::Param2,  &TDatenStruktur::Param3,  &TDatenStruktur::Param4,
    &TDatenStruktur::Param5,  &TDatenStruktur::Param6,  &TDatenStruktur::Param7,  &TDatenStruktur::Param8,
    &TDatenStruktur::Param9,  &TDatenStruktur::Param10, &TDatenStruktur::Param11, &TDatenStruktur::Param12,
    &TDatenStruktur::Param13, &TDatenStruktur::Param14, &TDatenStruktur::Param15, &TDatenStruktur::Param16,
    &TDatenStruktur::Param17, &TDatenStruktur::Param18, &TDatenStruktur::Param19};
constexpr BoolMember kBools[10] = {&TDatenStruktur::Bool1, &TDatenStruktur::Bool2, &TDatenStruktur::Bool3,
                                   &TDatenStruktur::Bool4, &TDatenStruktur::Bool5, &TDatenStruktur::Bool6,
                                   &TDatenStruktur::Bool7, &TDatenStruktur::Bool8, &TDatenStruktur::Bool9,
                                   &TDatenStruktur::Bool10};
constexpr TextMember kStrings[5] = {&TDatenStruktur::String1, &TDatenStruktur::String2, &TDatenStruktur::String3,
                                    &TDatenStruktur::String4, &TDatenStruktur::String5};

// Number of a name "<prefix><n>" with n in 1..max and no leading zero, else 0.
int Nummer(const std::string& feld, std::string_view prefix, int max) {
  // The name must be strictly longer than the prefix, so "Param" alone reads as 0 and digits[0]
  // below always exists.
  if (feld.size() <= prefix.size() || feld.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string_view digits(feld.data() + prefix.size(), feld.size() - prefix.size());
  // A leading zero is refused so each field has exactly one name: "Param07" gives 0 and only
  // "Param7" gives 7.
  if (digits[0] == '0') return 0;
  int n = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars takes a minus sign, so "Param-1" parses as -1 and fails n < 1. A number above max,
  // such as "Param20" with max 19, also gives 0, and every caller treats 0 as an unknown name.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || n < 1 || n > max) return 0;
  return n;
}

// A decimal integer with an optional sign; anything else, out-of-range
// values included, reads as 0.
std::int32_t ToInt(const std::string& item) {
  // Examples: "+12" gives 12, "-5" gives -5, "12a" gives 0 because ptr stops short of the end, and
  // "3000000000" gives 0 because from_chars reports out of range.
  std::string_view s(item);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  // After one '+' has been dropped, a second one makes the text no number, so "++1" reads as 0.
  if (s.empty() || s[0] == '+') return 0;
  std::int32_t v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return 0;
  return v;
}

// Holds 41 column names, one over each item that GetDatensatz writes and in the same order;
// "Endekennung" stands over the closing "Ende".
const char* const kKopfzeile =
    "#Handle,Name,Typ,Parent,System,Next,"
    "Param1,Param2,Param3,Param4,Param5,Param6,Param7,Param8,Param9,Param10,"
    "Param11,Param12,Param13,Param14,Param15,Param16,Param17,Param18,Param19,"
    "Bool1,Bool2,Bool3,Bool4,Bool5,Bool6,Bool7,Bool8,Bool9,Bool10,"
    "String1,String2,String3,String4,String5,Endekennung";
}  // namespace

E_DatenStruktur::E_DatenStruktur(std::string message) : FMessage(std::move(message)) {}

// The result is returned, not thrown; every caller throws it, so the message always has the form
// "Feld nicht vorhanden: " + name.
E_DatenStruktur FeldNichtVorhanden(const std::string& feld) {
  return E_DatenStruktur("Feld nicht vorhanden: " + feld);
}

// Returns false for an unknown name and leaves wert untouched. Typ is widened from 16 bits, so
// FeldGleich("Typ", int32) compares with the sign-extended value.
bool IntFeld(const TDatenStruktur& ds, const std::string& feld, std::int32_t& wert) {
  if (feld == "Handle") wert = ds.Handle;
  else if (feld == "Parent") wert = ds.Parent;
  else if (feld == "Typ") wert = ds.Typ;
  else if (feld == "System") wert = ds.System;
  else if (feld == "Next") wert = ds.Next;
  else if (const int n = Nummer(feld, "Param", 19)) wert = ds.*kParams[n - 1];
  else return false;
  return true;
}

const std::string* TextFeld(const TDatenStruktur& ds, const std::string& feld) {
  if (feld == "Name") return &ds.Name;
  // The limit is 4, so "String5" is no text field here: FeldGleich throws for it, and the tests
  // show that sorting by String5 fails as well.
  if (const int n = Nummer(feld, "String", 4)) return &(ds.*kStrings[n - 1]);
  return nullptr;
}

// The strings start empty through their own default constructors; every number is 0 and every Bool
// false.
TDatenStruktur::TDatenStruktur()
    : Handle(0), Typ(0), Parent(0), System(0), Next(0),
      Param1(0), Param2(0), Param3(0), Param4(0), Param5(0), Param6(0), Param7(0), Param8(0), Param9(0), Param10(0),
      Param11(0), Param12(0), Param13(0), Param14(0), Param15(0), Param16(0), Param17(0), Param18(0), Param19(0),
      Bool1(false), Bool2(false), Bool3(false), Bool4(false), Bool5(false),
      Bool6(false), Bool7(false), Bool8(false), Bool9(false), Bool10(false) {}

TDatenStruktur::TDatenStruktur(const TDatenStruktur&) = default;
TDatenStruktur& TDatenStruktur::operator=(const TDatenStruktur&) = default;
TDatenStruktur::~TDatenStruktur() = default;

bool TDatenStruktur::FeldGleich(const std::string& feld, const std::string& wert) {
  LOG_FKT("TDatenStruktur::FeldGleich");
  const std::string* text = TextFeld(*this, feld);
  // An unknown name is an error, not an unequal field, so filters and finds on a misspelled name
  // fail loudly.
  if (!text) throw FeldNichtVorhanden(feld);
  return *text == wert;
}

bool TDatenStruktur::FeldGleich(const std::string& feld, std::int32_t wert) {
  LOG_FKT("TDatenStruktur::FeldGleich");
  std::int32_t eigener = 0;
  if (!IntFeld(*this, feld, eigener)) throw FeldNichtVorhanden(feld);
  return eigener == wert;
}

bool TDatenStruktur::FeldGleich(const std::string& feld, std::int16_t wert) {
  LOG_FKT("TDatenStruktur::FeldGleich");
  // Only Typ has a 16-bit form; the tests expect a 16-bit Filter on "Param1" to throw this
  // exception.
  if (feld != "Typ") throw FeldNichtVorhanden(feld);
  return Typ == wert;
}

bool TDatenStruktur::FeldGleich(const std::string& feld, bool wert) {
  LOG_FKT("TDatenStruktur::FeldGleich");
  const int n = Nummer(feld, "Bool", 10);
  if (n == 0) throw FeldNichtVorhanden(feld);
  // Bools are reachable only through this overload; IntFeld does not know them, so an int32
  // comparison on "Bool1" throws.
  return this->*kBools[n - 1] == wert;
}

void TDatenStruktur::Fill(const std::string& datensatz) {
  LOG_FKT("TDatenStruktur::Fill");
  const std::vector<std::string> items = SplitKommaText(datensatz);
  // The item count is checked before any field is assigned, so a short line leaves the record as
  // it was. For "7,Otto,1" the message is "TDatenStruktur::Fill(String Datensatz)\nHandle: 7\nName
  // : Otto".
  if (items.size() < 40) {
    std::string message;
    if (!items.empty()) message = "TDatenStruktur::Fill(String Datensatz)\nHandle: " + items[0];
    if (items.size() >= 2) message += "\nName  : " + items[1];
    throw E_DatenStruktur(message);
  }
  // Only items 0..39 are read; the closing "Ende" and any further items are never checked.
  Handle = ToInt(items[0]);
  Name = items[1];
  // Only the low 16 bits are kept and read as signed: 65535 becomes -1 and 70000 becomes 4464.
  Typ = static_cast<std::int16_t>(static_cast<std::uint16_t>(ToInt(items[2]) & 0xFFFF));
  Parent = ToInt(items[3]);
  System = ToInt(items[4]);
  Next = ToInt(items[5]);
  for (int i = 0; i < 19; ++i) this->*kParams[i] = ToInt(items[static_cast<std::size_t>(6 + i)]);
  for (int i = 0; i < 10; ++i) {
    const std::string& b = items[static_cast<std::size_t>(25 + i)];
    // Only these two spellings give true; "True", "1" or an empty item all give false.
    this->*kBools[i] = b == "true" || b == "TRUE";
  }
  for (int i = 0; i < 5; ++i) this->*kStrings[i] = items[static_cast<std::size_t>(35 + i)];
}

std::string TDatenStruktur::GetDatensatz() {
  LOG_FKT("TDatenStruktur::GetDatensatz");
  std::vector<std::string> items;
  // 41 = 6 head items + 19 Params + 10 Bools + 5 Strings + "Ende".
  items.reserve(41);
  items.push_back(std::to_string(Handle));
  items.push_back(Name.empty() ? std::string("\"\"") : Name);
  items.push_back(std::to_string(Typ));
  items.push_back(std::to_string(Parent));
  items.push_back(std::to_string(System));
  items.push_back(std::to_string(Next));
  for (IntMember p : kParams) items.push_back(std::to_string(this->*p));
  // Written in lower case, which Fill reads back as true.
  for (BoolMember b : kBools) items.push_back(this->*b ? "true" : "false");
  for (TextMember s : kStrings) items.push_back(this->*s);
  items.push_back("Ende");
  // JoinKommaText quotes every item that holds a blank, a control code, a quote or a comma, so
  // such texts survive SplitKommaText.
  return JoinKommaText(items);
}

std::string TDatenStruktur::GetKopfzeile() {
  LOG_FKT("TDatenStruktur::GetKopfzeile");
  return kKopfzeile;
}

std::string TDatenStruktur::GetKommentarzeile() {
  LOG_FKT("TDatenStruktur::GetKommentarzeile");
  return "#Ulvo Dorivurizu GmbH";
}

// Uses the same line split and item split as record reading. Comment lines and lines of fewer than
// 40 items are skipped, because Fill already refuses the short ones as a whole.
std::vector<std::string> UngueltigeZahlen(const std::string& text) {
  // Index 1 stays empty because the Name item is never checked.
  static const char* const felder[] = {"Handle", "", "Typ", "Parent", "System", "Next"};
  std::vector<std::string> befunde;
  for (const std::string& zeile : SplitDatensatzZeilen(text)) {
    if (zeile.empty() || zeile[0] == '#') continue;
    const std::vector<std::string> items = SplitKommaText(zeile);
    if (items.size() < 40) continue;  // refused whole by the record itself
    for (std::size_t i = 0; i < 25; ++i) {
      if (i == 1) continue;  // the name
      const std::string& item = items[i];
      const std::int32_t wert = ToInt(item);
      // A 0 read from anything but zeros was no number.
      std::string_view ziffern(item);
      if (!ziffern.empty() && (ziffern[0] == '-' || ziffern[0] == '+')) ziffern.remove_prefix(1);
      // A 0 counts only when it came from a text of zeros. "abc", "" and "99999999999" all give 0
      // and are reported; "-0" and "000" are not.
      bool falsch = wert == 0 && (ziffern.empty() || ziffern.find_first_not_of('0') != std::string_view::npos);
      // Typ must fit one of the two 16-bit readings: -32768 and 65535 pass, while 65536 or -32769
      // would be cut by Fill and are reported.
      if (i == 2 && (wert < -32768 || wert > 65535)) falsch = true;
      if (!falsch) continue;
      // The item index maps to a Param number by subtracting 5: item 6 is Param1 and item 24 is
      // Param19.
      const std::string feld = i < 6 ? felder[i] : "Param" + std::to_string(i - 5);
      befunde.push_back("Handle " + items[0] + ": " + feld + " " + item);
    }
  }
  return befunde;
}
