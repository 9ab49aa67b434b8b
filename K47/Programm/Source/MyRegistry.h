#pragma once
// Settings files: TMyRegistry, the program's one way into its INI files, a
// thin layer over the profile functions. It keeps nothing of its own; every
// call names the file, the section and the key. A missing file, section or
// key gives the default. Section and key names are in IniNamen.h.
#include <string>

namespace K47 {

class TMyRegistry {
 public:
  // Read through a 1024-character buffer (values cut to 1023 characters);
  // true when at least one character came back, the default included.
  bool ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& def, std::string& value);
  // Read as an integer; any number but 0 is true. Always true.
  bool ReadIniBool(const std::string& file, const std::string& section, const std::string& key, bool def,
                   bool& value);
  // Always true.
  bool ReadIniInteger(const std::string& file, const std::string& section, const std::string& key, int def,
                      int& value);
  // True when the write succeeded.
  bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value);
  // Written as decimal text.
  bool WriteIniInteger(const std::string& file, const std::string& section, const std::string& key, int value);
  // Written as "1" or "0".
  bool WriteIniBool(const std::string& file, const std::string& section, const std::string& key, bool value);
  // True when the key is present, also with an empty value.
  bool KeyExists(const std::string& file, const std::string& section, const std::string& key);
  // True when the section holds at least one entry.
  bool SectionExists(const std::string& file, const std::string& section);
};

// `text` with every occurrence of `search` replaced by `replacement`, found
// from left to right; an inserted replacement is never searched again, so a
// replacement that contains the search text is fine. An empty search text
// leaves the text as it is. An empty text or an empty replacement gives the
// empty string.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);

}  // namespace K47
