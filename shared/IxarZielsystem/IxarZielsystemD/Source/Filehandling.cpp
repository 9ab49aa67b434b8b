#include "Filehandling.h"

#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <Classes.h>
#include <DateiErsetzen.h>

#include <cctype>
#include <filesystem>
#include <vector>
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

std::string TFilehandling::MakeFileName(std::uint32_t id, std::int32_t geraet) {
  if (geraet == 0) return MakeFileName(id);
  return Format("X%08X_G%d.epf", id, static_cast<int>(geraet));
}

bool TFilehandling::IstAltdatenName(const std::string& name, std::int32_t geraet) {
  // "X", eight hexadecimal digits as MakeFileName writes them, then the
  // device's own ending.
  const std::string muster = MakeFileName(0, geraet);
  if (name.size() != muster.size() || name[0] != 'X' || name.compare(9, std::string::npos, muster, 9) != 0)
    return false;
  for (std::size_t i = 1; i < 9; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i])) && (name[i] < 'A' || name[i] > 'F')) return false;
  return true;
}

std::string TFilehandling::VollerName(const std::string& name) {
  const std::string ordner = ProjektPfad();
  if (ordner.empty()) return name;
  return (fs::path(ordner) / name).string();
}

std::string TFilehandling::GeraeteName(std::uint32_t id) {
  return VollerName(MakeFileName(id, pZielsystem->GetDeviceId()));
}

std::string TFilehandling::AltdatenDatei() {
  const std::uint32_t id = pZielsystem->ProjektId.dwIst;
  std::error_code ec;
  std::string name = GeraeteName(id);
  if (fs::exists(name, ec)) return name;
  // A file of the older form, which names no device, is read as well: the
  // download checks the device's checksums before it trusts it.
  name = VollerName(MakeFileName(id));
  if (pZielsystem->GetDeviceId() != 0 && fs::exists(name, ec)) return name;
  return std::string();
}

bool TFilehandling::ProjektIdVergeben(std::uint32_t id) {
  const std::string ordner = ProjektPfad();
  const std::string alt = MakeFileName(id);
  const std::string stamm = Format("X%08X_G", id);
  std::error_code ec;
  for (fs::directory_iterator it(ordner.empty() ? fs::path(".") : fs::path(ordner), ec), ende; !ec && it != ende;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == alt || (name.rfind(stamm, 0) == 0 && name.size() > stamm.size() + 4 &&
                        name.compare(name.size() - 4, 4, ".epf") == 0))
      return true;
  }
  return false;
}

void TFilehandling::WriteNewDataToFile(TMemoryStream* stream) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TFilehandling::WriteNewDataToFile");
  const std::uint32_t id = pZielsystem->ProjektId.dwSoll;
  if (id == 0)
    throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), "dwProjektId == NULL", "dwProjektId == NULL", kDatei,
                      std::to_string(__LINE__), "TFilehandling::WriteNewDataToFile");
  const std::string name = GeraeteName(id);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(name, ec))) log->Write(Format("FileExists(): \"%s\"", name.c_str()));
  // The stream replaces the file whole (a new file renamed over the old one).
  stream->SaveToFile(name);
  log->Write(Format("SaveToFile(): \"%s\"", name.c_str()));
  // The name changes with every download's project id, so that replace
  // never meets the temporary file a download killed while writing left
  // under an earlier id: the leftovers of all of this device's old-data
  // files go here.
  const std::int32_t geraet = pZielsystem->GetDeviceId();
  TemporaereResteEntfernen(ProjektPfad(), [geraet](const std::string& n) { return IstAltdatenName(n, geraet); });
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
  // This device's file, and a file of the older form that the download read.
  std::vector<std::string> namen{GeraeteName(id)};
  if (pZielsystem->GetDeviceId() != 0) namen.push_back(VollerName(MakeFileName(id)));
  for (const std::string& name : namen) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(name, ec))) {
      const bool geloescht = fs::remove(name, ec);
      log->Write(Format("DeleteFile(): \"%s\" => %s", name.c_str(), geloescht ? "deleted" : "ERROR"));
    } else if (name == namen.front()) {
      log->Write(Format("DeleteFile(): \"%s\" => NICHT vorhanden!", name.c_str()));
    }
  }
}

bool TFilehandling::ReadOldDataFromFile(TMemoryStream* stream) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TFilehandling::ReadOldDataFromFile");
  bool ergebnis = false;
  const std::string name = AltdatenDatei();
  if (!name.empty()) {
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
