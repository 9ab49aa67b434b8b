/*
 * Supplies helpers for the global-parameter handling. They choose the user's data folder from a
 * set working folder, environment variables or the current folder. They serve pending window
 * messages through a supplied callback or the built-in pump. They save a memory stream to a file,
 * creating missing folders and reporting failure with message boxes.
 */
#include "GlobalParameterKontext.h"

#include <LogFkt.h>

#include <cstdlib>
#include <filesystem>

#include "DlgTexte.h"

namespace K47 {

std::string TGlobalParameterKontext::BenutzerOrdner() const {
  LOG_FKT("TGlobalParameterKontext::BenutzerOrdner");
  std::filesystem::path ordner;
  // Order of preference: ArbeitsOrdner, then K47_HOME, then XDG_DATA_HOME/K47, then
  // HOME/.local/share/K47, and finally "."; empty variables are skipped. With only HOME=/home/u
  // set, the result is "/home/u/.local/share/K47/".
  if (!ArbeitsOrdner.empty()) {
    ordner = ArbeitsOrdner;
  } else if (const char* home = std::getenv("K47_HOME"); home && *home) {
    ordner = home;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    ordner = std::filesystem::path(xdg) / "K47";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    ordner = std::filesystem::path(h) / ".local" / "share" / "K47";
  } else {
    ordner = ".";
  }
  std::string text = ordner.string();
  // The result always ends in '/', so callers can append a file name directly.
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

void TGlobalParameterKontext::NachrichtenBedienen() const {
  LOG_FKT("TGlobalParameterKontext::NachrichtenBedienen");
  if (ProcessMessages)
    ProcessMessages();
  else
    PumpPostedMessages();
}

bool SaveGlobalParameterToFile(TDeviceInstanz* instanz, TMemoryStream* stream, const std::string& datei) {
  LOG_FKT("TFormMain::SaveGlobalParameterToFile");
  if (!stream || !instanz || datei.empty()) return false;
  namespace fs = std::filesystem;
  bool ergebnis = true, geschrieben = false;
  const fs::path ordner = fs::path(datei).parent_path();
  std::error_code ec;
  // Creation errors land in ec and are judged only by checking the folder again. If creation
  // fails, two boxes appear: this one, and then the general save-failure box, because nothing was
  // written.
  if (!ordner.empty() && !fs::is_directory(ordner, ec)) {
    fs::create_directories(ordner, ec);
    if (!fs::is_directory(ordner, ec)) {
      MessageBoxA(nullptr, "Cannot create save file:\n" + datei, "Error Autosave", MB_OK);
      ergebnis = false;
    }
  }
  if (ergebnis) {
    // Any exception from SaveToFile is caught and leads to the failure box and a false answer.
    try {
      stream->SaveToFile(datei);
      geschrieben = true;
    } catch (...) {
      geschrieben = false;
    }
  }
  if (!geschrieben) {
    MessageBoxA(nullptr, DlgText(9130) + "\n" + datei, DlgText(9017), MB_OK);
    return false;
  }
  return ergebnis;
}

}  // namespace K47
