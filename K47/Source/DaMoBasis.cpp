/*
 * Defines the global data-module pointer DM, which starts null, and the data module's path setup.
 * SetExeName stores the executable path and derives from it the compiler-file and blob-file
 * folders and the ini file name.
 */
#include "DaMoBasis.h"

#include <LogFkt.h>
#include <OrdnerNamen.h>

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
  namespace fs = std::filesystem;
  ExeName = exeName;
  const fs::path exe(exeName);
  const fs::path work = exe.parent_path() / GeraetKennung;
  CompilerFileDir = (work / OrdnerCompilerFile).string() + "/";
  BlobFileDir = (work / OrdnerBlobFile).string() + "/";
  // The ini file sits beside the executable and replaces its extension, so "/opt/k47/prog.exe"
  // gives "/opt/k47/prog.ini". A name without an extension just gains ".ini".
  IniFileName = fs::path(exe).replace_extension(".ini").string();
}

}  // namespace K47
