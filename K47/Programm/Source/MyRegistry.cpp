/*
 * Reads and writes INI values through the profile functions, and every call names its file,
 * section and key. The checked readers fetch the raw text with an empty default and parse it with
 * ZahlImText. They then return either nothing or a line for the user, and the default stays in the
 * output when they refuse. KeyExists reads with a sentinel default to tell a missing key from one
 * with an empty value. ReplaceAll is a text helper that shares nothing with the profile calls.
 */
#include "MyRegistry.h"

#include <LogFkt.h>
#include <WinProfile.h>

#include <cctype>
#include <cstdint>
#include <optional>

namespace K47 {
namespace {
// Default of KeyExists: a text no real value has.
const char* const kKeinEintrag = "##kein Eintrag gefunden##";

// The number a stored text holds as the profile reads it: an optional sign,
// then decimal digits or "0x" and hexadecimal digits, nothing else but
// blanks around it; none for any other text. A number of more digits than
// 64 bits carry stops growing at 2^62 (with its sign), far outside every
// range the settings ask for, instead of wrapping round into one.
std::optional<long long> ZahlImText(const std::string& text) {
  // 2^62 fits a long long, so negating the saturated magnitude at the end cannot overflow.
  constexpr unsigned long long kGrenze = 1ull << 62;
  // Any character up to and including the blank, control characters too, is trimmed from both
  // ends.
  std::size_t i = 0, ende = text.size();
  while (i < ende && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  while (ende > i && static_cast<unsigned char>(text[ende - 1]) <= ' ') --ende;
  bool negativ = false;
  if (i < ende && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
  // The prefix counts only when a digit position follows it, so "0x" alone is read as decimal and
  // fails at the 'x'.
  const bool hex = ende - i > 2 && text[i] == '0' && (text[i + 1] | 0x20) == 'x';
  if (hex) i += 2;
  // An empty trimmed text, or one holding only a sign, is no number.
  if (i == ende) return std::nullopt;
  unsigned long long betrag = 0;
  for (; i < ende; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!(hex ? std::isxdigit(c) : std::isdigit(c))) return std::nullopt;
    const unsigned ziffer = std::isdigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    // Once the magnitude reaches 2^58, any further digit sets it to 2^62, which then stays; twenty
    // nines give 4611686018427387904.
    betrag = betrag >= kGrenze / 16 ? kGrenze : betrag * (hex ? 16 : 10) + ziffer;
  }
  const auto wert = static_cast<long long>(betrag);
  return negativ ? -wert : wert;
}
}  // namespace

bool TMyRegistry::ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& def, std::string& value) {
  LOG_FKT("TMyRegistry::ReadIniString");
  return GetPrivateProfileStringA(section, key, def, value, 1024, file) > 0;
}

bool TMyRegistry::ReadIniBool(const std::string& file, const std::string& section, const std::string& key,
                              bool def, bool& value) {
  LOG_FKT("TMyRegistry::ReadIniBool");
  value = GetPrivateProfileIntA(section, key, def ? 1 : 0, file) != 0;
  return true;
}

bool TMyRegistry::ReadIniInteger(const std::string& file, const std::string& section, const std::string& key,
                                 int def, int& value) {
  LOG_FKT("TMyRegistry::ReadIniInteger");
  value = static_cast<int>(GetPrivateProfileIntA(section, key, def, file));
  return true;
}

std::string TMyRegistry::ReadIniIntegerGeprueft(const std::string& file, const std::string& section,
                                                const std::string& key, int def, long long min, long long max,
                                                int& value) {
  LOG_FKT("TMyRegistry::ReadIniIntegerGeprueft");
  std::string text;
  // The empty default makes a missing key and an empty value both arrive as "", so both take the
  // default without a line.
  ReadIniString(file, section, key, "", text);
  // This is set before every return, so each refusal leaves `def` in `value`.
  value = def;
  if (text.empty()) return {};
  const std::optional<long long> zahl = ZahlImText(text);
  if (!zahl) return key + "=" + text + " ist keine Zahl, es wird " + std::to_string(def) + " verwendet.";
  // The bounds are long long, so a max of 4294967295 compares uncut; with 0 to 100, "0x1F" gives
  // 31 and "150" gives the range line and def.
  if (*zahl < min || *zahl > max)
    return key + "=" + text + " liegt außerhalb von " + std::to_string(min) + " bis " + std::to_string(max) +
           ", es wird " + std::to_string(def) + " verwendet.";
  // A colour above the signed range keeps its 32 bits.
  value = static_cast<int>(static_cast<std::uint32_t>(*zahl));
  return {};
}

std::string TMyRegistry::ReadIniBoolGeprueft(const std::string& file, const std::string& section,
                                             const std::string& key, bool def, bool& value) {
  LOG_FKT("TMyRegistry::ReadIniBoolGeprueft");
  std::string text;
  ReadIniString(file, section, key, "", text);
  value = def;
  if (text.empty()) return {};
  // "2" and "-1" give true, "0x0" gives false, and "ja" gives the line and def.
  const std::optional<long long> zahl = ZahlImText(text);
  if (!zahl)
    return key + "=" + text + " ist weder 0 (nein) noch eine andere Zahl (ja), es wird " + (def ? "1" : "0") +
           " verwendet.";
  value = *zahl != 0;
  return {};
}

bool TMyRegistry::WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                                 const std::string& value) {
  LOG_FKT("TMyRegistry::WriteIniString");
  return WritePrivateProfileStringA(section, key, value, file);
}

bool TMyRegistry::WriteIniInteger(const std::string& file, const std::string& section, const std::string& key,
                                  int value) {
  LOG_FKT("TMyRegistry::WriteIniInteger");
  return WritePrivateProfileStringA(section, key, std::to_string(value), file);
}

bool TMyRegistry::WriteIniBool(const std::string& file, const std::string& section, const std::string& key,
                               bool value) {
  LOG_FKT("TMyRegistry::WriteIniBool");
  return WritePrivateProfileStringA(section, key, value ? "1" : "0", file);
}

bool TMyRegistry::KeyExists(const std::string& file, const std::string& section, const std::string& key) {
  LOG_FKT("TMyRegistry::KeyExists");
  std::string value;
  // The read hands back kKeinEintrag only where it falls to its default, so a present key with an
  // empty value still differs from it.
  ReadIniString(file, section, key, kKeinEintrag, value);
  return value != kKeinEintrag;
}

bool TMyRegistry::SectionExists(const std::string& file, const std::string& section) {
  LOG_FKT("TMyRegistry::SectionExists");
  std::string list;
  return GetPrivateProfileSectionA(section, list, 32000, file) > 0;
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
  LOG_FKT("ReplaceAll");
  // This is checked before `search`, so an empty text or replacement gives "" even when the search
  // text is empty.
  if (text.empty() || replacement.empty()) return std::string();
  if (search.empty()) return text;
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  // Each search starts past the previous match, so matches never overlap: replacing "aa" by "b" in
  // "aaa" gives "ba".
  for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
    result.append(text, from, at - from);
    result += replacement;
    from = at + search.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

}  // namespace K47
