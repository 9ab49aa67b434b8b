#pragma once
// TFileInfo: the file name and the ten standard string values of a program
// file's version information, read by index (GetValue):
//   0 the file name, 1 CompanyName, 2 FileDescription, 3 FileVersion,
//   4 InternalName, 5 LegalCopyright, 6 OriginalFilename, 7 ProductName,
//   8 ProductVersion, 9 Comments, 10 LegalTrademarks; any other index: "".
// A value the file does not hold stays empty.
#include <array>
#include <optional>
#include <string>

namespace K47 {

class TFileInfo {
 public:
  // Reads the file's version information when the name is given and the
  // file exists.
  explicit TFileInfo(const std::string& datei);
  // False without a name, when the file's version information cannot be
  // read or when it has no translation.
  bool ReadFileInfo(const std::string& datei);
  // The value of `key` under the translation ("%04X%04X" of language and
  // code page) in the version data; nothing when it holds none.
  static std::optional<std::string> QueryValue(const void* daten, const std::string& translation,
                                               const std::string& key);
  std::string GetValue(int index) const;

 private:
  std::array<std::string, 11> Felder_;
};

}  // namespace K47
