/*
 * Maps a file name from the profile to a path inside the ETS folder: backslashes become slashes,
 * the display text is always built, and only a relative name that stays inside the folder after
 * lexical normalisation is marked valid.
 */
#include "CompilerPfad.h"

#include <algorithm>

namespace K472Compiler {

TPfad PfadImOrdner(const std::string& ordner, const std::string& name) {
  TPfad ergebnis;
  std::string relativ = name;
  std::replace(relativ.begin(), relativ.end(), '\\', '/');
  ergebnis.Anzeige = ordner + "/" + relativ;
  const std::filesystem::path rel(relativ);
  const bool laufwerk = relativ.size() >= 2 && relativ[1] == ':';
  if (relativ.empty() || rel.is_absolute() || rel.has_root_path() || laufwerk) return ergebnis;
  const std::filesystem::path normal = rel.lexically_normal();
  // "a/../../x" normalises to "../x" and is refused, while "a/./b" becomes "a/b".
  if (normal.empty() || *normal.begin() == "..") return ergebnis;
  ergebnis.Pfad = std::filesystem::path(ordner) / normal;
  ergebnis.Gueltig = true;
  return ergebnis;
}

}  // namespace K472Compiler
