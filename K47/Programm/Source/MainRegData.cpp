// TFormMainKern: the program settings. The program INI (in the folder of
// the program's written files), the serial download's INI beside the
// program, ETS's INI file and one ETS profile switch are read once at
// start; the ETS side again each time a device is opened; what the user
// can change is written back when the editing of a device ends.
#include "FormMainKern.h"

#include "DaMo.h"
#include "MyRegistry.h"
#include "Spredit.h"
#include "Sprmavurecobaseb.h"

#include <DrawGridSE.h>
#include <EtsHilfen.h>
#include <IniNamen.h>
#include <LogFkt.h>
#include <Win1252.h>
#include <WinProfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace K47 {

namespace {

void InfoExLesen(TMyRegistry& reg, const std::string& datei, std::string& text) {
  const std::string sektion = IniPrefix + IniInfoEx;
  int anzahl = 0;
  reg.ReadIniInteger(datei, sektion, IniInfoExCount, 0, anzahl);
  for (int n = 0; n < anzahl; ++n) {
    std::string zeile;
    reg.ReadIniString(datei, sektion, IniInfoExExtension + std::to_string(n), "", zeile);
    if (!zeile.empty()) text += zeile + "\n";
  }
}

// The settings' note: for each file that held a value that cannot be used
// (in the order the files were read), its lines.
class THinweis {
 public:
  // Adds a line of the note for `datei` (none for an empty line).
  void Merken(const std::string& datei, const std::string& zeile) {
    if (zeile.empty()) return;
    auto it = std::find_if(Dateien_.begin(), Dateien_.end(), [&](const auto& d) { return d.first == datei; });
    if (it == Dateien_.end())
      Dateien_.emplace_back(datei, zeile);
    else
      it->second += "\n" + zeile;
  }
  bool Leer() const { return Dateien_.empty(); }
  // Each file with its lines, the files apart by an empty line.
  std::string Text() const {
    std::string text;
    for (const auto& [datei, zeilen] : Dateien_) text += (text.empty() ? "" : "\n\n") + datei + ":\n" + zeilen;
    return text;
  }

 private:
  std::vector<std::pair<std::string, std::string>> Dateien_;
};
}  // namespace

void TFormMainKern::GetRegData() {
  LOG_FKT("TFormMainKern::GetRegData");
  TDM* dm = DaMo();
  if (!dm) return;
  TMyRegistry reg;
  TProfilBuendel buendel;  // the program INI is written once
  const std::string& ini = dm->IniFileName;
  const std::string window = IniPrefix + IniWindow;
  const std::string options = IniPrefix + IniOptions;
  // A settings file that is no file (a folder of that name) can be neither
  // read nor written: the program runs on its defaults and says which file.
  std::error_code iniFehler;
  if (fs::exists(ini, iniFehler) && !fs::is_regular_file(ini, iniFehler))
    MessageBoxA(Handle(), "Die Einstellungsdatei kann nicht gelesen oder geschrieben werden:\n" + ini,
                Spredit::Text(9048), MB_ICONWARNING);
  // Every number read here is checked: a stored value that cannot be used
  // (a text that is no number, a number out of range or too long for 32
  // bits, a yes/no that is neither) falls back to the default and is named
  // in one note with the others. The value used is written back at once, so
  // that the note comes once and not at every start.
  THinweis hinweis;
  const auto zahl = [&](const std::string& sektion, const std::string& key, int def, long long min, long long max,
                        int& ziel) {
    const std::string zeile = reg.ReadIniIntegerGeprueft(ini, sektion, key, def, min, max, ziel);
    if (!zeile.empty()) reg.WriteIniInteger(ini, sektion, key, ziel);
    hinweis.Merken(ini, zeile);
  };
  const auto janein = [&](const std::string& sektion, const std::string& key, bool def, bool& ziel) {
    const std::string zeile = reg.ReadIniBoolGeprueft(ini, sektion, key, def, ziel);
    if (!zeile.empty()) reg.WriteIniBool(ini, sektion, key, ziel);
    hinweis.Merken(ini, zeile);
  };
  // The main window's place, size and state.
  int top = 0, left = 0, height = 480, width = 640, state = 0;
  zahl(window, IniMainTop, 0, INT32_MIN, INT32_MAX, top);
  zahl(window, IniMainLeft, 0, INT32_MIN, INT32_MAX, left);
  zahl(window, IniMainHeight, 480, INT32_MIN, INT32_MAX, height);
  zahl(window, IniMainWidth, 640, INT32_MIN, INT32_MAX, width);
  SetGeometrie(top, left, height, width);
  zahl(window, IniMainState, 0, INT32_MIN, INT32_MAX, state);
  SavedWindowState = state;
  // The grid colours and sizes. A colour is any 32-bit value, written
  // signed or as hexadecimal; the line setting is 0 (none) or more; a
  // column is 1 pixel wide at least and no wider than the view shows.
  const auto farbe = [&](const std::string& key, std::uint32_t def, std::uint32_t& ziel) {
    int wert = 0;
    zahl(options, key, static_cast<int>(def), INT32_MIN, UINT32_MAX, wert);
    ziel = static_cast<std::uint32_t>(wert);
  };
  farbe(IniColorGridCommmon, 0x80000010u, dm->ColorGridCommon);
  farbe(IniColorGridTitle, 0x8000000Fu, dm->ColorGridTitle);
  farbe(IniColorGridCell, 0x80000018u, dm->ColorGridCell);
  farbe(IniColorGridCellReadOnly, 0x8000000Fu, dm->ColorGridCellReadOnly);
  zahl(options, IniGitternetzlinien, 1, 0, INT32_MAX, dm->GridLineWidth);
  janein(options, IniGridAutoSize, true, dm->GridAutoSize);
  zahl(options, IniGridColDefSize, 150, 1, TDrawGridSE::MaxColWidth, dm->GridColDefSize);
  // The auto-save interval in the options dialog's range, 1 to 60 minutes:
  // 0 or less would stop the auto-save (that is the switch's work).
  zahl(options, IniAutoSaveMinuten, 10, 1, 60, dm->AutoSaveMinuten);
  reg.ReadIniBool(ini, options, IniAutoSave, true, dm->AutoSave);
  dm->StartTimerAutoSave(false);
  // The automatic cell activation; the row counts from 0, and the options
  // dialog shows it counted from 1.
  reg.ReadIniBool(ini, options, IniTableAutoCellActivate, true, dm->TableAutoCellActivate);
  zahl(options, IniTableAutoCellActivateRowNumber, 0, 0, INT32_MAX - 1, dm->TableAutoCellActivateRowNumber);
  // Full access.
  bool hoch = false;
  reg.ReadIniBool(ini, options, IniHighAccess, false, hoch);
  dm->SetHighAccess(hoch);
  // The preview.
  reg.ReadIniBool(ini, window, IniShowPreview, true, ShowPreview);
  // Reconstruction and its menu entries.
  reg.ReadIniBool(ini, options, IniEnableReconstruction, false, dm->EnableReconstruction);
  if (dm->EnableReconstruction) {
    const std::string reco = IniPrefix + IniReconstruction;
    reg.ReadIniBool(ini, reco, IniSaveRecoDataInFile, true, dm->SaveRecoDataInFile);
    reg.WriteIniBool(ini, reco, IniSaveRecoDataInFile, dm->SaveRecoDataInFile);
    reg.ReadIniBool(ini, reco, IniMenueReadAndReconstructDeviceImage, false, dm->MenueReadAndReconstructDeviceImage);
  }
  // Global parameters.
  reg.ReadIniBool(ini, options, IniEnableGlobalParameter, false, dm->EnableGlobalParameter);
  if (dm->EnableGlobalParameter)
    reg.ReadIniBool(ini, options, IniShowGlobalParameterTag, false, dm->ShowGlobalParameterTag);
  // The number of version digits.
  zahl(options, IniVersionAnzahlStellen, 3, INT32_MIN, INT32_MAX, dm->VersionAnzahlStellen);
  // The log settings, written back so the INI shows them.
  const std::string debug = IniPrefix + IniDebug;
  hinweis.Merken(ini,
                 reg.ReadIniIntegerGeprueft(ini, debug, IniPriority, 1024, INT32_MIN, INT32_MAX, dm->LogPriority));
  reg.WriteIniInteger(ini, debug, IniPriority, dm->LogPriority);
  hinweis.Merken(ini, reg.ReadIniBoolGeprueft(ini, debug, IniLogStart, false, dm->LogStart));
  reg.WriteIniBool(ini, debug, IniLogStart, dm->LogStart);
  hinweis.Merken(ini,
                 reg.ReadIniIntegerGeprueft(ini, debug, IniLogFreigabe, -1, INT32_MIN, INT32_MAX, dm->LogFreigabe));
  reg.WriteIniInteger(ini, debug, IniLogFreigabe, dm->LogFreigabe);
  hinweis.Merken(ini, reg.ReadIniBoolGeprueft(ini, debug, IniLogTime, true, dm->LogTime));
  reg.WriteIniBool(ini, debug, IniLogTime, dm->LogTime);
  // The tools menu.
  bool tools = false;
  reg.ReadIniBool(ini, options, IniToolAccess, false, tools);
  ToolMenuVisible = tools;
  SetMenuVisible("MTool", tools);
  if (tools) {
    const std::string sektion = IniPrefix + IniTools;
    for (int n = 0;; ++n) {
      std::string name;
      reg.ReadIniString(ini, sektion, IniToolName + std::to_string(n), "", name);
      if (name.empty()) break;
      AddToolMenuItem(name, n);
    }
  }
  // The extra info texts.
  dm->InfoExText.clear();
  InfoExLesen(reg, ini, dm->InfoExText);
  // 12. The serial download is offered only when its library and its INI
  // file both ship with the program.
  dm->DownloadRs232Enabled = false;
  std::error_code ec;
  if (fs::exists(fs::path(dm->ProgrammOrdner) / ("lib" + fs::path(dm->Rs232LibraryName).stem().string() + ".so"), ec) &&
      fs::exists(dm->Rs232IniVorlage, ec)) {
    const std::string sektion = IniPrefix + IniDownloadRs232Options;
    dm->DownloadRs232ContinueMode = false;
    dm->DownloadRs232AskForDeviceConnection = true;
    dm->DownloadRs232Sound = false;
    dm->DownloadRs232ComPort = 1;
    dm->DownloadRs232Key = 123;
    // Each key from the shipped file, then from the user's options over it
    // where they hold it (the program writes none beside itself). A value
    // that cannot be used keeps the one so far and is named in the note
    // with its file; the value used then goes into the user's options,
    // which win from then on, so that the note comes once.
    const std::string& nutzer = dm->Rs232IniFileName;
    // `lesen(datei)` reads the key over the value so far and answers the
    // note's line; `schreiben()` writes the value used.
    const auto rsLesen = [&](const std::string& key, const auto& lesen, const auto& schreiben) {
      std::string datei = dm->Rs232IniVorlage;
      std::string zeile = lesen(datei);
      std::string text;
      reg.ReadIniString(nutzer, sektion, key, "", text);
      if (!text.empty()) zeile = lesen(datei = nutzer);
      if (zeile.empty()) return;
      schreiben();
      hinweis.Merken(datei, zeile);
    };
    const auto rsJaNein = [&](const std::string& key, bool& ziel) {
      rsLesen(
          key, [&](const std::string& datei) { return reg.ReadIniBoolGeprueft(datei, sektion, key, ziel, ziel); },
          [&] { reg.WriteIniBool(nutzer, sektion, key, ziel); });
    };
    const auto rsZahl = [&](const std::string& key, long long min, long long max, int& ziel) {
      rsLesen(
          key,
          [&](const std::string& datei) {
            return reg.ReadIniIntegerGeprueft(datei, sektion, key, ziel, min, max, ziel);
          },
          [&] { reg.WriteIniInteger(nutzer, sektion, key, ziel); });
    };
    rsJaNein(IniDownloadRs232Enabled, dm->DownloadRs232Enabled);
    rsJaNein(IniDownloadRs232ContinueMode, dm->DownloadRs232ContinueMode);
    rsJaNein(IniDownloadRs232AskForDeviceConnection, dm->DownloadRs232AskForDeviceConnection);
    rsJaNein(IniDownloadRs232Sound, dm->DownloadRs232Sound);
    // The port is the number of a serial line (0 is none; the record holds
    // 16 bits); the hot key a virtual-key code, one byte.
    int wert = dm->DownloadRs232ComPort;
    rsZahl(IniDownloadRs232ComPort, 1, UINT16_MAX, wert);
    dm->DownloadRs232ComPort = static_cast<std::uint16_t>(wert);
    wert = dm->DownloadRs232Key;
    rsZahl(IniDownloadRs232Key, 1, 255, wert);
    dm->DownloadRs232Key = static_cast<std::int16_t>(wert);
    InfoExLesen(reg, dm->Rs232IniVorlage, dm->InfoExText);
  }
  if (!hinweis.Leer()) MessageBoxA(Handle(), hinweis.Text(), Spredit::Text(9017), MB_ICONWARNING);
  // The program's first project window is made before its main form reads
  // the settings: every window made so far takes them over now.
  for (TFormVerwBasis* f : FormVerwList)
    if (f) f->EinstellungenUebernehmen();
}

void TFormMainKern::SetRegData() {
  LOG_FKT("TFormMainKern::SetRegData");
  TDM* dm = DaMo();
  if (!dm) return;
  TMyRegistry reg;
  TProfilBuendel buendel;  // the program INI is written once
  const std::string& ini = dm->IniFileName;
  const std::string window = IniPrefix + IniWindow;
  const std::string options = IniPrefix + IniOptions;
  // The main window's place, size and state.
  const int zustand = GetWindowState();
  if (zustand == WsNormal) {
    int top = 0, left = 0, height = 0, width = 0;
    GetGeometrie(top, left, height, width);
    reg.WriteIniInteger(ini, window, IniMainTop, top);
    reg.WriteIniInteger(ini, window, IniMainLeft, left);
    reg.WriteIniInteger(ini, window, IniMainHeight, height);
    reg.WriteIniInteger(ini, window, IniMainWidth, width);
  }
  reg.WriteIniInteger(ini, window, IniMainState, zustand == WsMinimized ? 0 : zustand);
  // The grid colours.
  reg.WriteIniInteger(ini, options, IniColorGridCommmon, static_cast<int>(dm->ColorGridCommon));
  reg.WriteIniInteger(ini, options, IniColorGridTitle, static_cast<int>(dm->ColorGridTitle));
  reg.WriteIniInteger(ini, options, IniColorGridCell, static_cast<int>(dm->ColorGridCell));
  reg.WriteIniInteger(ini, options, IniColorGridCellReadOnly, static_cast<int>(dm->ColorGridCellReadOnly));
  reg.WriteIniInteger(ini, options, IniGitternetzlinien, dm->GridLineWidth);
  reg.WriteIniBool(ini, options, IniHighAccess, dm->HighAccess);
  // The tools section, made with its defaults when missing.
  const std::string tools = IniPrefix + IniTools;
  if (!reg.SectionExists(ini, tools)) {
    reg.WriteIniString(ini, tools, IniToolName + "0", " ");
    reg.WriteIniString(ini, tools, IniToolFile + "0", " ");
    reg.WriteIniString(ini, tools, IniToolParam + "0", " ");
  }
  // The tools switch, made when missing.
  if (!reg.KeyExists(ini, options, IniToolAccess)) reg.WriteIniString(ini, options, IniToolAccess, "0");
  // The project window's settings.
  if (FormVerw) FormVerw->SetRegData();
  // The preview's place.
  if (PreviewExists()) {
    int top = 0, left = 0;
    GetPreviewPos(top, left);
    reg.WriteIniString(ini, window, IniShowPreview, "1");
    reg.WriteIniInteger(ini, window, IniPreviewPosTop, top);
    reg.WriteIniInteger(ini, window, IniPreviewPosLeft, left);
  } else {
    reg.WriteIniString(ini, window, IniShowPreview, "0");
  }
  // The serial download's options.
  if (dm->DownloadRs232Enabled) {
    const std::string& rs = dm->Rs232IniFileName;
    const std::string sektion = IniPrefix + IniDownloadRs232Options;
    reg.WriteIniBool(rs, sektion, IniDownloadRs232ContinueMode, dm->DownloadRs232ContinueMode);
    reg.WriteIniBool(rs, sektion, IniDownloadRs232AskForDeviceConnection, dm->DownloadRs232AskForDeviceConnection);
    reg.WriteIniBool(rs, sektion, IniDownloadRs232Sound, dm->DownloadRs232Sound);
    reg.WriteIniInteger(rs, sektion, IniDownloadRs232ComPort, dm->DownloadRs232ComPort);
  }
}

void TFormMainKern::GetEtsRegData() {
  LOG_FKT("TFormMainKern::GetEtsRegData");
  TDM* dm = DaMo();
  if (!dm) return;
  TMyRegistry reg;
  const std::string& ini = dm->IniFileName;
  const std::string ets = IniPrefix + IniEts;
  // ETS's work folder from ETS's information record.
  tagETSINFO info{};
  info.Size = sizeof(tagETSINFO);
  std::string workDir;
  if (!Cdi || !Cdi->GetEtsInfo(info)) {
    MessageBoxA(Handle(),
                "Can't read EtsInfo\n\nTFormMain::GetEtsRegData\nFile: Main\nLine: 244",
                Spredit::Text(9048), MB_OK);
  } else {
    workDir = Win1252Feld(info.EtsWorkDir);
  }
  // ETS's own INI file.
  std::string iniName;
  reg.ReadIniString(ini, ets, IniEtsIniName, "Ets20.ini", iniName);
  std::string etsIni;
  reg.ReadIniString(ini, ets, "Ets20Ini", workDir + "/" + iniName, etsIni);
  dm->EtsIniFile = etsIni;
  reg.ReadIniString(ini, ets, "GrpAdrLevelSection", "Common", dm->EtsGrpAdrLevelSection);
  reg.ReadIniString(ini, ets, "GrpAdrLevelName", "GroupAddressLevels", dm->EtsGrpAdrLevelKey);
  // The group-address levels from ETS's INI file.
  reg.ReadIniInteger(dm->EtsIniFile, dm->EtsGrpAdrLevelSection, dm->EtsGrpAdrLevelKey, 3, dm->GrpAdrLevel);
  // Whether ETS keeps the object links itself.
  TEtsProfile profil(Cdi);
  if (!profil.Read("[Switches]", "CdiLinkToSubGroup", CdiLinkToSubGroup, false)) CdiLinkToSubGroup = false;
}

void TFormMainKern::LadeTexte() {
  LOG_FKT("TFormMainKern::LadeTexte");
  SetMenuCaption("MDatei", Spredit::Text(9182));
  SetMenuCaption("MProjektierung", Spredit::Text(9201));
  SetMenuCaption("MSchaltuhrEditor", Spredit::Text(9206));
  SetMenuCaption("MEinstellung", Spredit::Text(9184));
  SetMenuCaption("MFenster", Spredit::Text(9190));
  SetMenuCaption("MAbout", Spredit::Text(9176));
  SetMenuCaption("MTool", Spredit::Text(9212));
  SetMenuCaption("MHilfe", Spredit::Text(9192));
  SetMenuCaption("MRekonstruktion", Sprmavurecobaseb::Text(24210));
  SetCaption("");
  SetApplicationTitle("");
}

}  // namespace K47
