/*
 * Gives the transfer's context its per-user folder and its message pump, each with a fallback, and
 * saves a backup stream to a file, making the file's folder first.
 */
#include "GlobalParameterKontext.h"

#include <LogFkt.h>

#include <filesystem>

#include "DaMoBasis.h"
#include "DlgTexte.h"

namespace K47 {

// The folder is taken from ArbeitsOrdner, else from the environment, else ".", and always ends in
// '/': "/home/u" gives "/home/u/", "." gives "./", and a text already ending in '/' is kept as it
// is.
std::string TGlobalParameterKontext::BenutzerOrdner() const {
  LOG_FKT("TGlobalParameterKontext::BenutzerOrdner");
  std::filesystem::path ordner;
  if (!ArbeitsOrdner.empty()) {
    ordner = ArbeitsOrdner;
  } else if (const std::string umgebung = BenutzerOrdnerAusUmgebung(); !umgebung.empty()) {
    ordner = umgebung;
  } else {
    ordner = ".";
  }
  std::string text = ordner.string();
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
  // A bare file name has an empty parent, so no folder is checked and the relative name is written
  // as given.
  const fs::path ordner = fs::path(datei).parent_path();
  std::error_code ec;
  if (!ordner.empty() && !fs::is_directory(ordner, ec)) {
    fs::create_directories(ordner, ec);
    if (!fs::is_directory(ordner, ec)) {
      MessageBoxA(nullptr, "Cannot create save file:\n" + datei, "Error Autosave", MB_OK);
      ergebnis = false;
    }
  }
  if (ergebnis) {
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
