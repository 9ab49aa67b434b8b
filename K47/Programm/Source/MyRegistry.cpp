#include "MyRegistry.h"

#include <LogFkt.h>
#include <WinProfile.h>

namespace K47 {
namespace {
// Default of KeyExists: a text no real value has.
const char* const kKeinEintrag = "##kein Eintrag gefunden##";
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
  if (text.empty() || replacement.empty()) return std::string();
  if (search.empty()) return text;
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
    result.append(text, from, at - from);
    result += replacement;
    from = at + search.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

}  // namespace K47
