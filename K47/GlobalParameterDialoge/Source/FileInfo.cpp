/*
 * Reads a program file's version resource into eleven strings. The constructor stores the name in
 * slot 0 and calls ReadFileInfo, but only for a non-empty name of an existing file. ReadFileInfo
 * loads up to 2048 bytes of version data, takes the first translation entry and asks QueryValue
 * for each of the ten keys in turn. A key that is found fills its slot; the other slots stay
 * empty, and GetValue hands them out by index.
 */
#include "FileInfo.h"

#include <LogFkt.h>
#include <WinVersion.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace K47 {

namespace {
// Key i-1 fills slot i, so this order must match the index list of GetValue; slot 0 is the file
// name, not a key.
const char* const Schluessel[] = {"CompanyName",      "FileDescription", "FileVersion",    "InternalName",
                                  "LegalCopyright",   "OriginalFilename", "ProductName",   "ProductVersion",
                                  "Comments",         "LegalTrademarks"};
}  // namespace

TFileInfo::TFileInfo(const std::string& datei) {
  LOG_FKT("TFileInfo::TFileInfo");
  std::error_code ec;
  if (datei.empty() || !std::filesystem::exists(datei, ec)) return;
  Felder_[0] = datei;
  ReadFileInfo(datei);
}

bool TFileInfo::ReadFileInfo(const std::string& datei) {
  LOG_FKT("TFileInfo::ReadFileInfo");
  if (datei.empty()) return false;
  char puffer[2048];
  if (!GetFileVersionInfoA(datei, 0, sizeof puffer, puffer)) return false;
  const void* wert = nullptr;
  std::uint32_t laenge = 0;
  // Fewer than four bytes cannot hold one language and code-page pair, so the read fails before
  // any slot is filled.
  if (!VerQueryValueA(puffer, "\\VarFileInfo\\Translation", &wert, &laenge) || laenge < 4) return false;
  const auto* b = static_cast<const unsigned char*>(wert);
  char translation[16];
  // Two little-endian 16-bit words: bytes 09 04 E4 04 give 0x0409 and 0x04E4, written as
  // "040904E4".
  std::snprintf(translation, sizeof translation, "%04X%04X", b[0] | (b[1] << 8), b[2] | (b[3] << 8));
  for (int i = 1; i <= 10; ++i)
    if (auto v = QueryValue(puffer, translation, Schluessel[i - 1])) Felder_[static_cast<std::size_t>(i)] = *v;
  return true;
}

std::optional<std::string> TFileInfo::QueryValue(const void* daten, const std::string& translation,
                                                 const std::string& key) {
  LOG_FKT("TFileInfo::QueryValue");
  char pfad[256];
  std::snprintf(pfad, sizeof pfad, "\\StringFileInfo\\%s\\%s", translation.c_str(), key.c_str());
  const void* wert = nullptr;
  std::uint32_t laenge = 0;
  if (!VerQueryValueA(daten, pfad, &wert, &laenge)) return std::nullopt;
  return std::string(static_cast<const char*>(wert), laenge);
}

std::string TFileInfo::GetValue(int index) const {
  return index >= 0 && index <= 10 ? Felder_[static_cast<std::size_t>(index)] : std::string();
}

}  // namespace K47
