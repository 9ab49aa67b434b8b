#include "DaMoBasis.h"

#include <LogFkt.h>
#include <OrdnerNamen.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
  SetSchreibOrdner(SchreibOrdner);
}

void TDMBasis::SetSchreibOrdner(const std::string& ordner) {
  LOG_FKT("TDMBasis::SetSchreibOrdner");
  namespace fs = std::filesystem;
  SchreibOrdner = ordner;
  if (!SchreibOrdner.empty() && SchreibOrdner.back() != '/') SchreibOrdner += '/';
  const std::string basis = SchreibOrdnerPfad();
  const fs::path work = fs::path(basis) / GeraetKennung;
  CompilerFileDir = (work / OrdnerCompilerFile).string() + "/";
  BlobFileDir = (work / OrdnerBlobFile).string() + "/";
  const fs::path exe(ExeName);
  IniFileName = (fs::path(basis) / exe.filename()).replace_extension(".ini").string();
}

std::string TDMBasis::SchreibOrdnerPfad() const {
  if (!SchreibOrdner.empty()) return SchreibOrdner;
  std::string ordner = std::filesystem::path(ExeName).parent_path().string();
  if (!ordner.empty() && ordner.back() != '/') ordner += '/';
  return ordner;
}

std::string BenutzerOrdnerAusUmgebung() {
  namespace fs = std::filesystem;
  if (const char* h = std::getenv("K47_HOME"); h && *h) return h;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "K47").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "K47").string();
  return std::string();
}

std::string BenutzerOrdnerBereiten(const std::string& ordner) {
  namespace fs = std::filesystem;
  if (ordner.empty())
    return "no folder for the program's files: none of K47_HOME, XDG_DATA_HOME and HOME is set; set one of "
           "them (K47_HOME names the folder itself)";
  const fs::path pfad(ordner);
  std::error_code ec;
  if (!fs::exists(pfad, ec)) {
    if (pfad.has_parent_path()) fs::create_directories(pfad.parent_path(), ec);
    if (::mkdir(pfad.c_str(), 0700) != 0 && errno != EEXIST)
      return "cannot make the folder " + ordner + ": " + std::strerror(errno);
  }
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) return "cannot reach the folder " + ordner + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return ordner + " is not a folder";
  if (st.st_uid != ::geteuid())
    return "the folder " + ordner + " belongs to another user (user id " + std::to_string(st.st_uid) +
           "); the program does not write there";
  if (st.st_mode & S_IWOTH)
    return "the folder " + ordner + " can be written by other users; the program does not write there (chmod o-w " +
           ordner + ")";
  return std::string();
}

}  // namespace K47
