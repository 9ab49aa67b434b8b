#pragma once
// Files named by the ETS profile, relative to the ETS working folder.
#include <filesystem>
#include <string>

namespace K472Compiler {

struct TPfad {
  std::filesystem::path Pfad;  // the file to open
  std::string Anzeige;         // folder + separator + name, as messages show it
  bool Gueltig = false;        // false when the name would leave the folder
};

// The file `name` (separators '\' or '/') inside `ordner`. A name that is
// absolute, carries a drive, or climbs above the folder with ".." is not
// valid: the profile is outside input and must not reach other files.
TPfad PfadImOrdner(const std::string& ordner, const std::string& name);

}  // namespace K472Compiler
