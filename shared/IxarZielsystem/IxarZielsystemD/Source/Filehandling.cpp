#include "Filehandling.h"

#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <Classes.h>

#include <filesystem>
#include <system_error>

namespace IxarZielsystemD {

namespace fs = std::filesystem;

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/Filehandling";

// The profile's folder, as a relative path without ".." (backslashes count
// as separators); anything that would leave the work folder gives "".
std::string Unterordner(const std::string& wert) {
  std::string w = wert;
  for (char& c : w)
    if (c == '\\') c = '/';
  const fs::path p(w);
  if (p.has_root_path()) return std::string();
  for (const auto& teil : p)
    if (teil == "..") return std::string();
  return p.lexically_normal().string();
}
}  // namespace

TFilehandling::TFilehandling(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}

std::string TFilehandling::ProjektPfad() {
  const std::string wert = pZielsystem->pProfile->ProfileRead("Zielsystem", "ProjektPfad", "");
  const std::string unter = Unterordner(wert);
  if (unter.empty() && !wert.empty()) pZielsystem->pLog->Write("ProjektPfad ignoriert: \"" + wert + "\"");
  fs::path ordner(pZielsystem->sEtsWorkDir);
  if (!unter.empty() && unter != ".") ordner /= unter;
  return ordner.string();
}

std::string TFilehandling::MakeFileName(std::uint32_t id) { return Format("X%08X.epf", id); }

std::string TFilehandling::VollerName(std::uint32_t id) {
  const std::string ordner = ProjektPfad();
  if (ordner.empty()) return MakeFileName(id);
  return (fs::path(ordner) / MakeFileName(id)).string();
}

void TFilehandling::WriteNewDataToFile(TMemoryStream* stream) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TFilehandling::WriteNewDataToFile");
  const std::uint32_t id = pZielsystem->ProjektId.dwSoll;
  if (id == 0)
    throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), "dwProjektId == NULL", "dwProjektId == NULL", kDatei,
                      std::to_string(__LINE__), "TFilehandling::WriteNewDataToFile");
  const std::string name = VollerName(id);
  std::error_code ec;
  if (fs::exists(name, ec)) {
    log->Write(Format("FileExists(): \"%s\"", name.c_str()));
    const bool geloescht = fs::remove(name, ec);
    log->Write(Format("DeleteFile(): \"%s\" => %s", name.c_str(), geloescht ? "deleted" : "ERROR"));
  }
  stream->SaveToFile(name);
  log->Write(Format("SaveToFile(): \"%s\"", name.c_str()));
  TLogEinrueckung einrueckung(log);
  if (stream->Size() > 0)
    log->Write(Format("Size[Byte]=%lu", static_cast<unsigned long>(stream->Size())));
  else
    log->Write("Size=\"keine Daten\"");
}

void TFilehandling::DeleteOldDataFile() {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TFilehandling::DeleteOldDataFile");
  const std::uint32_t id = pZielsystem->ProjektId.dwIst;
  TLogEinrueckung einrueckung(log);
  if (id == 0) log->Write("-->!? dwProjektId == NULL");
  const std::string name = VollerName(id);
  std::error_code ec;
  if (fs::exists(name, ec)) {
    const bool geloescht = fs::remove(name, ec);
    log->Write(Format("DeleteFile(): \"%s\" => %s", name.c_str(), geloescht ? "deleted" : "ERROR"));
  } else {
    log->Write(Format("DeleteFile(): \"%s\" => NICHT vorhanden!", name.c_str()));
  }
}

bool TFilehandling::ReadOldDataFromFile(TMemoryStream* stream) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TFilehandling::ReadOldDataFromFile");
  bool ergebnis = false;
  const std::string name = VollerName(pZielsystem->ProjektId.dwIst);
  std::error_code ec;
  if (fs::exists(name, ec)) {
    log->Write(Format("OldDataFile exists: \"%s\"", name.c_str()));
    try {
      stream->LoadFromFile(name);
      ergebnis = true;
    } catch (...) {
      // An unreadable file counts as no file.
    }
  }
  TLogEinrueckung einrueckung(log);
  if (stream->Size() > 0)
    log->Write(Format("Size[Byte]=%lu", static_cast<unsigned long>(stream->Size())));
  else
    log->Write("Size=\"no data\"");
  return ergebnis;
}

}  // namespace IxarZielsystemD
