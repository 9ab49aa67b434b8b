/*
 * Keeps the write folder and the paths derived from it in the base data module. Setting the
 * program file or the write folder recomputes the compiler, blob and INI paths. Two free functions
 * choose the user's folder from the environment and prepare it.
 */
#include "DaMoBasis.h"

#include <DateiErsetzen.h>
#include <LogFkt.h>
#include <OrdnerNamen.h>

#include <cstdlib>
#include <filesystem>

namespace K47 {

TDMBasis* DM = nullptr;

TDMBasis::TDMBasis() = default;
TDMBasis::~TDMBasis() = default;

void TDMBasis::StartTimerAutoSave(bool) { LOG_FKT("TDMBasis::StartTimerAutoSave"); }

std::string TDMBasis::GetSwVersion() {
  LOG_FKT("TDMBasis::GetSwVersion");
  return std::string();
}

void TDMBasis::SetExeName(const std::string& exeName) {
  LOG_FKT("TDMBasis::SetExeName");
  ExeName = exeName;
  // The INI file's name follows the program file's, so changing the program file recomputes the
  // paths.
  SetSchreibOrdner(SchreibOrdner);
}

void TDMBasis::SetSchreibOrdner(const std::string& ordner) {
  LOG_FKT("TDMBasis::SetSchreibOrdner");
  namespace fs = std::filesystem;
  SchreibOrdner = ordner;
  // "/home/u/k47" becomes "/home/u/k47/"; an empty folder stays empty.
  if (!SchreibOrdner.empty() && SchreibOrdner.back() != '/') SchreibOrdner += '/';
  const std::string basis = SchreibOrdnerPfad();
  const fs::path work = fs::path(basis) / GeraetKennung;
  CompilerFileDir = (work / OrdnerCompilerFile).string() + "/";
  BlobFileDir = (work / OrdnerBlobFile).string() + "/";
  const fs::path exe(ExeName);
  // A write folder /home/u/k47/ and a program /opt/k47/k47 give /home/u/k47/k47.ini; any extension
  // of the program file is replaced.
  IniFileName = (fs::path(basis) / exe.filename()).replace_extension(".ini").string();
}

std::string TDMBasis::SchreibOrdnerPfad() const {
  // Without a write folder, the program folder is used, ending in '/'.
  if (!SchreibOrdner.empty()) return SchreibOrdner;
  std::string ordner = std::filesystem::path(ExeName).parent_path().string();
  if (!ordner.empty() && ordner.back() != '/') ordner += '/';
  return ordner;
}

std::string BenutzerOrdnerAusUmgebung() {
  namespace fs = std::filesystem;
  // Unset or empty variables are skipped. K47_HOME is used as it is; otherwise K47 under
  // XDG_DATA_HOME is used, then HOME/.local/share/K47.
  if (const char* h = std::getenv("K47_HOME"); h && *h) return h;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "K47").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "K47").string();
  return std::string();
}

std::string BenutzerOrdnerBereiten(const std::string& ordner) {
  // An empty folder means none of the variables gave one, so the message is returned without
  // preparing anything.
  if (ordner.empty())
    return "no folder for the program's files: none of K47_HOME, XDG_DATA_HOME and HOME is set; set one of "
           "them (K47_HOME names the folder itself)";
  return EigenenOrdnerBereiten(ordner);
}

}  // namespace K47
