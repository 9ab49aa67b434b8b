// Save files, auto-save and crash recovery of the main form: SaveToFile
// writes the current device's records into its auto-save file or a named
// file, RecoveryCheck keeps the program INI's list of devices open for
// editing, RestoreSaveCopy reads the auto-save file back into the device,
// SaveGlobalParameterToFile keeps a backup of a device's data before the
// global-parameter transfer overwrites it. Every file is written through a
// temporary file beside it that is renamed over it.
#include "DevInstK472.h"
#include "FormMainKern.h"
#include "MainSpeichern.h"

#include "DaMo.h"
#include "MyRegistry.h"
#include "Spredit.h"

#include <DateiErsetzen.h>
#include <DatenManager.h>
#include <IniNamen.h>
#include <LogFkt.h>
#include <SysUtils.h>
#include <WinProfile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace K47 {

namespace fs = std::filesystem;

namespace {

constexpr int SpeicherLogStufe = 1536;

void SLog(const char* fkt, const std::string& text) {
  if (LogFktActive()) LogFktStart(fkt, SpeicherLogStufe, __FILE__, __LINE__, text);
}

// The folder part of a file name ("" for a bare name).
std::string OrdnerVon(const std::string& datei) { return fs::path(datei).parent_path().string(); }

// The log lines of one kind of save, as each names its steps.
struct TSchreibTexte {
  const char* Pfad;      // followed by the folder
  const char* OrdnerDa;  // null: nothing logged
  const char* OrdnerFehlt;
  const char* NichtAngelegt;  // followed by the folder
};

// Writes the file through SchreibeDateiSicher, making its folder with all
// missing parents first; false, with the message shown, when the folder
// cannot be made. A failed write throws.
bool SchreibeMitOrdner(HWND wnd, const char* fkt, const TSchreibTexte& texte, const std::string& datei,
                       const void* daten, std::size_t laenge) {
  const std::string ordner = OrdnerVon(datei);
  SLog(fkt, texte.Pfad + ordner);
  std::error_code ec;
  if (ordner.empty() || fs::is_directory(ordner, ec)) {
    if (texte.OrdnerDa) SLog(fkt, texte.OrdnerDa);
    SchreibeDateiSicher(datei, daten, laenge);
    return true;
  }
  SLog(fkt, texte.OrdnerFehlt);
  fs::create_directories(ordner, ec);
  if (!ec && fs::is_directory(ordner)) {
    SchreibeDateiSicher(datei, daten, laenge);
    SLog(fkt, "!!Saved to file: " + datei);
    return true;
  }
  SLog(fkt, texte.NichtAngelegt + ordner);
  MessageBoxA(wnd, "Cannot create save file:\n" + datei, "Error Autosave", MB_OK);
  return false;
}

// The project windows, the active one first handled as the commands need.
template <class F>
void FuerAlleFenster(std::list<TFormVerwBasis*>& liste, F f) {
  for (TFormVerwBasis* fenster : liste)
    if (fenster) f(fenster);
}

}  // namespace

// ---- helpers ---------------------------------------------------------------------

bool TEigeneZwischenablage::Setzen(const std::string& format, const std::string& bytes) {
  Bloecke_[format] = bytes;
  return true;
}

bool TEigeneZwischenablage::Lesen(const std::string& format, std::string& bytes) {
  auto it = Bloecke_.find(format);
  if (it == Bloecke_.end()) return false;
  bytes = it->second;
  return true;
}

TSpeichernDienste& DiensteOderKeine(TSpeichernDienste* dienste) {
  static TSpeichernDienste keine;
  return dienste ? *dienste : keine;
}

void SchreibeDateiSicher(const fs::path& datei, const void* daten, std::size_t laenge) {
  // A missing folder means the file cannot be made at all.
  const fs::path ordner = datei.has_parent_path() ? datei.parent_path() : fs::path(".");
  std::error_code fehler;
  if (!fs::is_directory(ordner, fehler)) throw EFCreateError("Cannot create file " + datei.string());
  if (!DateiErsetzen(datei.string(), std::string(static_cast<const char*>(daten), laenge)))
    throw EWriteError("Cannot write file " + datei.string());
}

std::string DateiEndung(const std::string& typNummerText) {
  const std::string t = typNummerText.size() > 2 ? typNummerText.substr(typNummerText.size() - 2) : typNummerText;
  return "qk" + t;
}

std::string DateiFilter(const std::string& typNummerText, const std::string& alleDateien) {
  const std::string ext = DateiEndung(typNummerText);
  return "K472_" + typNummerText + " (*." + ext + ")|*." + ext + "|" + alleDateien;
}

std::vector<std::string> KommaListe(const std::string& text) {
  std::vector<std::string> liste;
  if (text.empty()) return liste;
  std::string teil;
  std::istringstream in(text);
  while (std::getline(in, teil, ',')) liste.push_back(teil);
  if (!text.empty() && text.back() == ',') liste.emplace_back();
  return liste;
}

std::string KommaText(const std::vector<std::string>& liste) {
  std::string text;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (i) text += ',';
    text += liste[i];
  }
  return text;
}

bool NotClosedOeffnen(std::vector<std::string>& liste, const std::string& id) {
  bool gefunden = false;
  for (const std::string& e : liste)
    if (e == id) gefunden = true;
  // The oldest entry goes, but never the device being opened: its entry is
  // what offers the restore after another crash.
  if (liste.size() > 15) {
    const auto alt = std::find_if(liste.begin(), liste.end(), [&](const std::string& e) { return e != id; });
    if (alt != liste.end()) liste.erase(alt);
  }
  if (!gefunden) liste.push_back(id);
  return gefunden;
}

void NotClosedSchliessen(std::vector<std::string>& liste, const std::string& id) {
  std::erase(liste, id);
}

std::string SpeichernText(int id, const char* ersatz) {
  const std::string& t = Spredit::Text(id);
  return t.empty() ? std::string(ersatz) : t;
}

// ---- SaveToFile ------------------------------------------------------------------

bool TFormMainKern::SaveToFile(const std::string& datei) {
  LOG_FKT("TFormMainKern::SaveToFile");
  constexpr const char* fkt = "TFormMainKern::SaveToFile";
  // Only with a current device.
  if (!AktDevInst) return false;
  TDeviceInstanz* instanz = AktDevInst;
  // The target: the auto-save file unless a name is given.
  SLog(fkt, "!!SaveFile:" + instanz->GetAutoSaveFile());
  const bool autoSaveName = datei.empty() || datei == "0";
  const std::string ziel = autoSaveName ? instanz->GetAutoSaveFile() : datei;
  bool ergebnis = true;
  bool gespeichert = false;
  // The records into a stream, written through a temporary file.
  const unsigned char quelle = instanz->GetDatenQuelle();
  try {
    TMemoryStream stream;
    TDatenManager<TDatenStruktur> daten(&stream);
    instanz->SetDatenQuelle(1);
    struct TQuelleZurueck {
      TDeviceInstanz* I;
      unsigned char Q;
      ~TQuelleZurueck() { I->SetDatenQuelle(Q); }
    } zurueck{instanz, quelle};
    instanz->CopyStrukturDatenToDB(&daten, &stream);
    static constexpr TSchreibTexte texte{"!!!!Path:", "!!Directory found!!", "!!Directory not found!!",
                                         "!!Can't Create Directory "};
    gespeichert =
        SchreibeMitOrdner(Handle(), fkt, texte, ziel, stream.Memory(), static_cast<std::size_t>(stream.Size()));
    if (!gespeichert) ergebnis = false;
  } catch (...) {
    // Any other failure: nothing is saved.
    SLog(fkt, "!!Unknown Exception: Can't Create Directory / WriteFile!!");
    ergebnis = false;
  }
  // A file that was not written is never reported as saved.
  if (!gespeichert) {
    MessageBoxA(Handle(), Spredit::Text(9130) + "\n" + ziel, Spredit::Text(9017), MB_OK);
    ergebnis = false;
  }
  // The end of the save in the log.
  SLog(fkt, "!!Ende!!");
  return ergebnis;
}

// ---- RecoveryCheck and RestoreSaveCopy ----------------------------------------------

std::string TFormMainKern::NotClosedEintrag(int deviceId) {
  if (auto it = DeviceInstances.find(deviceId); it != DeviceInstances.end() && it->second)
    return it->second->GetNotClosedEintrag();
  if (auto it = NotClosedEintraege.find(deviceId); it != NotClosedEintraege.end()) return it->second;
  DAL_DEVICE record{};
  record.Size = sizeof(DAL_DEVICE);
  const bool gelesen = Cdi && Cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, record) == DAL_OK;
  const std::int32_t projekt = gelesen ? static_cast<std::int32_t>(record.ProjectId) : 0;
  return TDeviceInstanz::ProjektKennung(Cdi, projekt) + "/" + std::to_string(deviceId);
}

bool TFormMainKern::AutoSaveVorhanden(int deviceId) {
  const auto it = DeviceInstances.find(deviceId);
  if (it == DeviceInstances.end() || !it->second) return false;
  std::error_code ec;
  return fs::is_regular_file(it->second->GetAutoSaveFile(), ec);
}

void TFormMainKern::RecoveryCheck(bool oeffnen, int deviceId) {
  LOG_FKT("TFormMainKern::RecoveryCheck");
  if (!DM) return;
  TMyRegistry reg;
  const std::string sektion = IniPrefix + IniOptions;
  std::string text;
  reg.ReadIniString(DM->IniFileName, sektion, IniNotClosed, "", text);
  std::vector<std::string> liste = KommaListe(text);
  // Entries name the project and the device. A bare id (written by earlier
  // versions) cannot tell its project: it is never taken for this device
  // and leaves the list as it ages.
  const std::string eintrag = NotClosedEintrag(deviceId);
  if (oeffnen) {
    NotClosedEintraege[deviceId] = eintrag;
    const bool gefunden = NotClosedOeffnen(liste, eintrag);
    if (!gefunden) NotClosedNeu.insert(eintrag);
    // The list is written before the question, so a restore that ends the
    // program abnormally again still finds the device listed.
    reg.WriteIniString(DM->IniFileName, sektion, IniNotClosed, KommaText(liste));
    // The list is what finds the device after a crash: it reaches the disk
    // now, even inside a callback's burst of profile writes.
    ProfilBuendelSchreiben();
    // Asked once, however often the list names the device, and only when
    // there is something to restore: a program that ended before the first
    // auto-save left no file.
    if (gefunden && AutoSaveVorhanden(deviceId) &&
        MessageBoxA(Handle(), Spredit::Text(9042), Spredit::Text(9043), MB_YESNO | MB_ICONINFORMATION) == IDYES)
      RestoreSaveCopy();
    return;
  }
  NotClosedSchliessen(liste, eintrag);
  NotClosedEintraege.erase(deviceId);
  NotClosedNeu.erase(eintrag);
  reg.WriteIniString(DM->IniFileName, sektion, IniNotClosed, KommaText(liste));
  ProfilBuendelSchreiben();
}

void TFormMainKern::NotClosedZuruecknehmen() {
  LOG_FKT("TFormMainKern::NotClosedZuruecknehmen");
  if (!DM || NotClosedNeu.empty()) return;
  TMyRegistry reg;
  const std::string sektion = IniPrefix + IniOptions;
  std::string text;
  reg.ReadIniString(DM->IniFileName, sektion, IniNotClosed, "", text);
  std::vector<std::string> liste = KommaListe(text);
  for (const std::string& eintrag : NotClosedNeu) NotClosedSchliessen(liste, eintrag);
  NotClosedNeu.clear();
  reg.WriteIniString(DM->IniFileName, sektion, IniNotClosed, KommaText(liste));
  ProfilBuendelSchreiben();
}

void TFormMainKern::RestoreSaveCopy() {
  LOG_FKT("TFormMainKern::RestoreSaveCopy");
  // 1., 12. The auto-save timer is off for the whole restore and on again on
  // every way out.
  if (DM) DM->StartTimerAutoSave(false);
  struct TTimerAn {
    ~TTimerAn() {
      if (DM) DM->StartTimerAutoSave(true);
    }
  } timerAn;
  // Only with a current device.
  if (!AktDevInst) {
    MessageBoxA(Handle(), "Device not found!!!", Spredit::Text(9090), MB_ICONWARNING);
    return;
  }
  TDeviceInstanz* instanz = AktDevInst;
  // Only when the auto-save file exists.
  const std::string datei = instanz->GetAutoSaveFile();
  std::error_code ec;
  if (datei.empty() || !fs::is_regular_file(datei, ec)) {
    MessageBoxA(Handle(), Spredit::Text(9137) + ":\n" + datei, Spredit::Text(9090), MB_ICONWARNING);
    return;
  }
  // 4. The date of the last save as " mmmm d, yyyy , hh:mm".
  std::string datum;
  {
    const auto geaendert = fs::last_write_time(datei, ec);
    if (!ec) {
      static const char* const monate[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                           "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
      const std::time_t zeit = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(geaendert));
      std::tm t{};
      ::localtime_r(&zeit, &t);
      char puffer[64];
      std::snprintf(puffer, sizeof(puffer), " %s %d, %04d , %02d:%02d", monate[t.tm_mon], t.tm_mday,
                    t.tm_year + 1900, t.tm_hour, t.tm_min);
      datum = puffer;
    }
  }
  if (MessageBoxA(Handle(), Spredit::Text(9172) + ":" + datum + "\n" + Spredit::Text(9041), Spredit::Text(9043),
                  MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return;
  // The file into memory.
  TMemoryStream stream;
  try {
    stream.LoadFromFile(datei);
  } catch (const Exception&) {
    MessageBoxA(Handle(), Spredit::Text(9137) + ":\n" + datei, Spredit::Text(9090), MB_ICONWARNING);
    return;
  }
  // The project windows stop drawing and editing while the data change.
  TFormVerwBasis* aktiv = FormVerw;
  if (aktiv) {
    FuerAlleFenster(FormVerwList, [](TFormVerwBasis* f) {
      f->DeleteCellEditor();
      f->TreeBeginUpdate();
    });
    aktiv->DeleteCellEditor();
  }
  // The file into the device.
  stream.SetPosition(0);
  // The import answers 2 when the user cancelled its group-address check:
  // nothing was restored, and a cancel is reported neither way.
  const int import = instanz->IxarImport(&stream, true);
  const bool ok = import == TDeviceInstanzK472::ImportErfolg;
  // The windows show the device as restored.
  AbgleichFormVerw(aktiv);
  if (aktiv) aktiv->AktualisiereAnsicht(-1, -1);
  // The outcome to the user.
  if (ok)
    MessageBoxA(Handle(), Spredit::Text(9149), Spredit::Text(9018), MB_OK);
  else if (import != TDeviceInstanzK472::ImportAbgebrochen)
    MessageBoxA(Handle(), Spredit::Text(9150), Spredit::Text(9018), MB_ICONWARNING);
  // The windows draw again.
  if (aktiv) FuerAlleFenster(FormVerwList, [](TFormVerwBasis* f) { f->TreeEndUpdate(); });
  // 11. The object check compares ETS's objects with the device's; after a
  // failed import the device lacks objects that ETS rightly has, and the
  // check would delete them.
  if (ok) instanz->EtsObjektCheck();
}

// ---- SaveGlobalParameterToFile ------------------------------------------------------

bool TFormMainKern::SaveGlobalParameterToFile(TMemoryStream* daten, const std::string& datei) {
  LOG_FKT("TFormMainKern::SaveGlobalParameterToFile");
  constexpr const char* fkt = "TFormMainKern::SaveGlobalParameterToFile";
  // Only with data, a current device and a file name.
  if (!daten || !AktDevInst || datei.empty()) return false;
  // The log line before the write.
  bool ergebnis = true;
  bool geschrieben = false;
  SLog(fkt, "!!SaveGlobalParameterFile:" + AktDevInst->GetAutoSaveFile());
  try {
    // Write, making the folder when it is missing.
    static constexpr TSchreibTexte texte{"!!Path:", nullptr, "!!Directory not found", "!!Can't Create Directory"};
    geschrieben =
        SchreibeMitOrdner(Handle(), fkt, texte, datei, daten->Memory(), static_cast<std::size_t>(daten->Size()));
    if (!geschrieben) ergebnis = false;
  } catch (...) {
    // Any other failure: nothing is written.
    SLog(fkt, "!!Unknown Ecxeption: Can't Create Directory / WriteFile");
    ergebnis = false;
  }
  // A file that was not written is never reported as saved.
  if (!geschrieben) {
    MessageBoxA(Handle(), Spredit::Text(9130) + "\n" + datei, Spredit::Text(9017), MB_OK);
    ergebnis = false;
  }
  return ergebnis;
}

}  // namespace K47
