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
  // A number that is to lie between `min` and `max` (both included; up to
  // 4294967295 for a colour's 32 bits). A stored text that is no whole
  // number, or a number outside the range (one too long for 32 bits
  // included), gives the default instead of the number cut or read as 0;
  // the answer is then the line that tells the user so, naming the key, the
  // text and the default. Empty when the stored number, or the default of a
  // missing or empty key, was taken.
  std::string ReadIniIntegerGeprueft(const std::string& file, const std::string& section, const std::string& key,
                                     int def, long long min, long long max, int& value);
  // A yes/no value: 0 is no, any other whole number yes. Any other text
  // gives the default, instead of being read as no, and the answer is the
  // line that says so; empty otherwise.
  std::string ReadIniBoolGeprueft(const std::string& file, const std::string& section, const std::string& key,
                                  bool def, bool& value);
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
