/*
 * Builds the full data module. The constructor creates the action table, registers the module in
 * both globals and runs the creation steps, which derive the program, write, help and working
 * paths from the program file and fill the defaults. Actions are found by name in table order.
 * Ausfuehren, OnShortCut and ExecuteAction all end in an action's OnExecute, and each runs it only
 * while MainFormExists answers true. Language texts come from one of three text units chosen by id
 * range. The about box and the language choice fill a record of texts and hand it to the dialog
 * starters.
 */
#include "DaMo.h"

#include "MyRegistry.h"
#include "Spredit.h"
#include "Sprmavuk472.h"
#include "Sprmavurecobaseb.h"

#include <IniNamen.h>
#include <LogFkt.h>
#include <OrdnerNamen.h>
#include <StdDialoge.h>
#include <WinLibrary.h>

#include <filesystem>

#ifndef K47_PROGRAMM_VERSION
// Without a version given at build time the compiled version text is empty, and GetSwVersion
// answers an empty string.
#define K47_PROGRAMM_VERSION ""
#endif

namespace fs = std::filesystem;

namespace K47 {

namespace {
TDM* gDaMo = nullptr;

// Appends '/' unless the text already ends in one; an empty text becomes "/".
std::string MitTrenner(std::string ordner) {
  if (ordner.empty() || ordner.back() != '/') ordner += '/';
  return ordner;
}

// The text of a language id of the program's units.
std::string SprachText(int id) {
  // Ranges by id: 11040 lies in 11000..11999 and goes to Sprmavuk472, 24202 goes to
  // Sprmavurecobaseb, and anything else, such as 9200, goes to Spredit.
  if (id >= 11000 && id < 12000) return Sprmavuk472::Text(id);
  if (id >= 24200 && id < 24300) return Sprmavurecobaseb::Text(id);
  return Spredit::Text(id);
}
}  // namespace

// Null before the first TDM is made and after it is destroyed.
TDM* DaMo() { return gDaMo; }

TDM::TDM(const std::string& exeName, const std::string& schreibOrdner) {
  LOG_FKT("TDM::TDM");
  ExeName = exeName;
  SchreibOrdner = schreibOrdner;
  // The actions must exist before DataModuleCreate, whose SetActionCaptions fills captions only in
  // entries already in the list.
  AktionenAnlegen();
  // Both globals point here: DaMo() gives the full module, DM its base.
  gDaMo = this;
  DM = this;
  // The handler captures this; the timer is a member, so it ends together with the module.
  TimerAutoSave.OnTimer = [this] { TimerAutoSaveTimer(); };
  DataModuleCreate();
}

TDM::~TDM() {
  DataModuleDestroy();
  // Each global is cleared only while it still points to this module, so destroying another module
  // leaves the registered one in place.
  if (gDaMo == this) gDaMo = nullptr;
  if (DM == this) DM = nullptr;
}

void TDM::DataModuleCreate() {
  LOG_FKT("TDM::DataModuleCreate");
  // 1. creation values
  MainWindowHandle = nullptr;
  ColorGridCommon = 0x8000000F;
  ColorGridCell = 0xFFFFFF;
  ColorGridTitle = 0xFFFFFF;
  ColorGridCellReadOnly = 0x8000000F;
  GridLineWidth = 1;
  GridAutoSize = true;
  DownloadRs232Enabled = false;
  DownloadRs232ContinueMode = false;
  DownloadRs232AskForDeviceConnection = true;
  DownloadRs232Sound = false;
  DownloadRs232Mode = 2;
  DownloadRs232ComPort = 0;
  DownloadRs232Baudrate = 19200;
  DownloadRs232MaxRepeat = 3;
  DownloadRs232Key = 123;
  // 2., 3. the program path; the INI file lies in the folder of written files
  if (ExeName.empty()) GetLongExeName(ExeName);
  // Runs again over the folder given to the constructor, adding a trailing '/' and setting the
  // INI, compiler and blob paths.
  SetSchreibOrdner(SchreibOrdner);
  // The other settings' defaults.
  VersionAnzahlStellen = 2;
  InfoExText.clear();
  EtsIniFile.clear();
  GrpAdrLevel = 3;
  SwCreatedVersion = "unknown";
  SwCreatedDate = "unknown";
  // 5. the serial download's library and INI file ship with the program; the
  // options the user changes are written to the INI file of that name in the
  // folder of written files, which is read over the shipped one
  ProgrammOrdner = MitTrenner(fs::path(ExeName).parent_path().string());
  Rs232IniVorlage = ProgrammOrdner + DateiDownloadRs232Ini;
  Rs232IniFileName = SchreibOrdnerPfad() + DateiDownloadRs232Ini;
  Rs232LibraryName = ProgrammOrdner + DateiDownloadRs232Dll;
  // 6. help files ship with the program
  const std::string hilfe = ProgrammOrdner + GeraetKennung + "/" + OrdnerHelp + "/";
  HelpFile = hilfe + SprachText(11040);
  QuickHelpFile = hilfe + SprachText(11074);
  // 7. the working folders are written, so they lie in the folder of written
  // files; the device pictures of the preview ship with the program and are
  // read beside it
  const std::string work = MitTrenner(SchreibOrdnerPfad() + GeraetKennung);
  AboutImageDir = work + OrdnerAboutImage + "/";
  PreviewImageDir = ProgrammOrdner + GeraetKennung + "/" + OrdnerPreviewImages + "/";
  CompilerFileDir = work + OrdnerCompilerFile + "/";
  BlobFileDir = work + OrdnerBlobFile + "/";
  // Only the written folders are created; the preview folder is read beside the program and never
  // made. The error_code overloads keep a failed check or creation from throwing, so a folder that
  // cannot be made is left missing without notice.
  for (const std::string* ordner : {&AboutImageDir, &CompilerFileDir, &BlobFileDir}) {
    std::error_code ec;
    if (!fs::exists(*ordner, ec)) fs::create_directories(*ordner, ec);
  }
  // The action captions in the current language.
  SetActionCaptions();
  // The automatic cell activation.
  TableAutoCellActivate = true;
  TableAutoCellActivateRowNumber = 0;
}

// Only logs; the destructor calls it before clearing the globals.
void TDM::DataModuleDestroy() { LOG_FKT("TDM::DataModuleDestroy"); }

void TDM::GetLongExeName(std::string& name) {
  LOG_FKT("TDM::GetLongExeName");
  std::error_code ec;
  // On Linux this link names the running program file; when it cannot be read, the name ends up
  // empty.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  name = ec ? std::string() : exe.string();
  // The path resolver is loaded only from the program folder (LoadLibraryA
  // never searches elsewhere); its absence is normal.
  HMODULE lib = LoadLibraryA("PfadAufloeser.dll");
  // Without the library, the /proc path is the result.
  if (!lib) return;
  using TFkt = const char* (*)(const char*);
  auto fkt = reinterpret_cast<TFkt>(GetProcAddress(lib, "GetLongPathName_Self"));
  if (fkt) {
    const char* lang = fkt(name.c_str());
    // The resolver's answer replaces the name only when it is non-null and names an existing file.
    // The assignment copies the text before the library is freed.
    if (lang && fs::exists(lang, ec)) name = lang;
  }
  FreeLibrary(lib);
}

void TDM::GetSwVersion(std::string& version) {
  LOG_FKT("TDM::GetSwVersion");
  // The version text is compiled into the program file.
  version = K47_PROGRAMM_VERSION;
}

std::string TDM::GetSwVersion() {
  std::string v;
  GetSwVersion(v);
  return v;
}

void TDM::StartTimerAutoSave(bool start) {
  LOG_FKT("TDM::StartTimerAutoSave");
  // Minutes become milliseconds: 5 gives 300000, and a negative count is treated as 0. The timer
  // runs only when asked to and AutoSave is on.
  TimerAutoSave.SetInterval(static_cast<std::uint32_t>(AutoSaveMinuten < 0 ? 0 : AutoSaveMinuten) * 60000u);
  TimerAutoSave.SetEnabled(start && AutoSave);
  if (LogFktActive()) LogFktStart("TDM::StartTimerAutoSave", 0, __FILE__, __LINE__, "!!Ende!!");
}

void TDM::TimerAutoSaveTimer() {
  LOG_FKT("TDM::TimerAutoSaveTimer");
  // Saves only while a main form exists and an auto-save handler is installed; otherwise the tick
  // does nothing.
  if (MainFormExists && MainFormExists() && OnAutoSave) OnAutoSave();
  if (LogFktActive()) LogFktStart("TDM::TimerAutoSaveTimer", 0, __FILE__, __LINE__, "!!Ende!!");
}

void TDM::SetHighAccess(bool on) {
  LOG_FKT("TDM::SetHighAccess");
  // Without a main form the request is dropped, and HighAccess keeps its value.
  if (!MainFormExists || !MainFormExists()) return;
  // An unchanged value returns here, so project windows are rebuilt only on a real change.
  if (on == HighAccess) return;
  HighAccess = on;
  // Keeps the self-checking AVollzugriff action's mark in step with the mode.
  if (TAktion* a = Aktion("AVollzugriff")) a->Checked = on;
  if (OnBuildAllProjectForms) OnBuildAllProjectForms();
}

void TDM::SetActionCaptions() {
  LOG_FKT("TDM::SetActionCaptions");
  // Entries with caption id 0 keep whatever caption they have, which is empty after
  // AktionenAnlegen.
  for (TAktion& a : Aktionen_)
    if (a.CaptionId) a.Caption = SprachText(a.CaptionId);
}

TAktion* TDM::Aktion(const std::string& name) {
  // Linear search in table order; the first entry of that name wins. The pointer stays valid until
  // the action list is rebuilt.
  for (TAktion& a : Aktionen_)
    if (a.Name == name) return &a;
  return nullptr;
}

bool TDM::Ausfuehren(const std::string& name) {
  LOG_FKT("TDM::Ausfuehren");
  TAktion* a = Aktion(name);
  if (!a || !a->Enabled) return false;
  // The mark toggles before the main-form check, so it changes even when no handler runs.
  if (a->AutoCheck) a->Checked = !a->Checked;
  // Every handler does nothing without a main form.
  if (!MainFormExists || !MainFormExists()) return true;
  if (a->OnExecute) a->OnExecute();
  return true;
}

bool TDM::OnShortCut(const std::string& shortCut) {
  LOG_FKT("TDM::OnShortCut");
  // Most actions have an empty short cut, so an empty key would otherwise match AImport and run
  // it.
  if (shortCut.empty()) return false;
  for (TAktion& a : Aktionen_)
    if (a.ShortCut == shortCut && a.Enabled) return Ausfuehren(a.Name);
  return false;
}

void TDM::AktionenAnlegen() {
  struct TZeile {
    const char* Name;
    const char* Kategorie;
    const char* ShortCut;
    int Caption;
    bool Enabled, Visible, AutoCheck;
  };
  // The action list in its order: name, category, short cut, caption id,
  // enabled, visible, self-checking. The tree keys are those of the project
  // window's key table: Ctrl+E expands all, Ctrl+A collapses all.
  static const TZeile zeilen[] = {
      {"APrint", "Datei", "Ctrl+P", 9200, true, true, false},
      {"AImport", "Datei", "", 9193, true, true, false},
      {"AExport", "Datei", "", 9188, true, true, false},
      {"ABeenden", "Datei", "", 9179, true, true, false},
      {"AVerwerfen", "Datei", "", 9216, true, false, false},
      {"APrintPreview", "Datei", "", 9207, true, true, false},
      {"ARestoreSaveCopy", "Datei", "", 9205, true, true, false},
      {"AOption", "Einstellung", "", 9196, true, true, false},
      {"ASprache", "Einstellung", "", 9209, true, true, false},
      {"ADeviceHelp", "Hilfe", "F1", 9192, true, true, false},
      {"AQuickHelp", "Hilfe", "Ctrl+F1", 9203, true, true, false},
      {"AAbout", "Hilfe", "", 9176, true, true, false},
      {"ACollapseAll", "Projektierung", "Ctrl+A", 9180, true, true, false},
      {"AExpandAll", "Projektierung", "Ctrl+E", 9187, true, true, false},
      {"ACopy", "Projektierung", "", 9181, false, false, false},
      {"APaste", "Projektierung", "", 9197, false, false, false},
      {"ACollapse", "Projektierung", "", 9198, true, true, false},
      {"AExpand", "Projektierung", "", 9199, true, true, false},
      {"ADefault", "Projektierung", "", 9204, true, true, false},
      {"AProjektierungsfenster", "Projektierung", "Ctrl+N", 9202, true, true, false},
      {"AUeberlappend", "Fenster", "", 9214, true, true, false},
      {"ANebeneinander", "Fenster", "", 9195, true, true, false},
      {"AUebereinander", "Fenster", "", 9213, true, true, false},
      {"ASymbole", "Fenster", "", 9177, true, false, false},
      {"AVorschau", "Projektierung", "", 11041, true, true, false},
      {"AVollzugriff", "Projektierung", "", 9217, true, true, true},
      {"ALinkObjToGrpAddr", "Projektierung", "", 9194, true, true, false},
      {"AHeizungsuhrEditor", "SchaltuhrEditor", "", 9191, true, true, false},
      {"ASchaltuhrEditor", "SchaltuhrEditor", "", 0, true, true, false},
      {"ASteuerfunktionEditor", "SchaltuhrEditor", "", 9211, true, true, false},
      {"AAutoSave", "Datei", "", 9210, true, true, false},
      {"ASearchCommObject", "Projektierung", "", 9249, true, true, false},
      {"AReconstructDevice", "Rekonstruktion", "", 24202, true, true, false},
      {"AReadDeviceImage", "Rekonstruktion", "", 24203, true, true, false},
      {"AReconstructDeviceImage", "Rekonstruktion", "", 24204, true, true, false},
      {"ARecoDataPrintToFile", "Rekonstruktion", "", 24250, true, true, false},
      {"AGlobalParameter", "Projektierung", "", 9265, true, true, false},
      {"ADownloadRs232Start", "Inbetriebnahme", "", 0, true, true, false},
      {"ADownloadRs232Options", "Inbetriebnahme", "", 0, true, true, false},
      {"ADownloadRs232OptionsStart", "Inbetriebnahme", "", 0, true, true, false},
  };
  // Clearing first makes a repeated call rebuild the table instead of appending to it; it also
  // drops any installed handlers.
  Aktionen_.clear();
  // OnExecute stays empty here; until a handler is assigned, running the action changes at most
  // its check mark.
  for (const TZeile& z : zeilen) {
    TAktion a;
    a.Name = z.Name;
    a.Kategorie = z.Kategorie;
    a.ShortCut = z.ShortCut;
    a.CaptionId = z.Caption;
    a.Enabled = z.Enabled;
    a.Visible = z.Visible;
    a.AutoCheck = z.AutoCheck;
    Aktionen_.push_back(std::move(a));
  }
}

// ---- what the project windows ask -------------------------------------------------

TFormVerwEinstellungen TDM::GetFormVerwEinstellungen() {
  TFormVerwEinstellungen e;
  e.TableAutoCellActivate = TableAutoCellActivate;
  e.TableAutoCellActivateRowNumber = TableAutoCellActivateRowNumber;
  // The casts keep the bits of the 32-bit colours; a value with the top bit set, as 0x8000000F
  // has, comes out negative.
  e.ColorGridCommon = static_cast<int>(ColorGridCommon);
  e.ColorGridCell = static_cast<int>(ColorGridCell);
  e.ColorGridTitle = static_cast<int>(ColorGridTitle);
  e.ColorGridCellReadOnly = static_cast<int>(ColorGridCellReadOnly);
  e.GridLineWidth = GridLineWidth;
  e.GridAutoSize = GridAutoSize;
  e.GridColDefSize = GridColDefSize;
  e.QuickHelpFile = QuickHelpFile;
  e.EnableGlobalParameter = EnableGlobalParameter;
  e.DownloadRs232Key = DownloadRs232Key;
  return e;
}

void TDM::SetActionEnabled(const std::string& action, bool enabled) {
  if (TAktion* a = Aktion(action)) {
    // An unknown name is ignored. A known one notifies the view even when the value did not
    // change.
    a->Enabled = enabled;
    if (OnAktionGeaendert) OnAktionGeaendert(*a);
  }
}

void TDM::SetActionVisible(const std::string& action, bool visible) {
  if (TAktion* a = Aktion(action)) {
    a->Visible = visible;
    if (OnAktionGeaendert) OnAktionGeaendert(*a);
  }
}

void TDM::ExecuteAction(const std::string& handler, TFormVerwBasis*) {
  LOG_FKT("TDM::ExecuteAction");
  const std::string ende = "Execute";
  // Only names longer than "Execute" that end in it are handled: "APrintExecute" becomes "APrint",
  // while "Execute" alone or "APrint" returns at once.
  if (handler.size() <= ende.size() || handler.compare(handler.size() - ende.size(), ende.size(), ende) != 0) return;
  std::string name = handler.substr(0, handler.size() - ende.size());
  // The help handlers carry an underscore that the table's names lack, so they are mapped to
  // ADeviceHelp and AQuickHelp.
  if (name == "A_DeviceHelp") name = "ADeviceHelp";
  if (name == "A_QuickHelp") name = "AQuickHelp";
  TAktion* a = Aktion(name);
  // Unlike Ausfuehren, this does not toggle the check mark.
  if (!a || !MainFormExists || !MainFormExists()) return;
  if (a->OnExecute) a->OnExecute();
}

// ---- about box and language choice ------------------------------------------

void TDM::AAboutExecute() {
  LOG_FKT("TDM::AAboutExecute");
  RecDlgInfoEx info;
  info.Caption = Spredit::Text(9039);
  info.ProduktName = SprachText(11043);
  info.Flag1 = 0;
  info.VersionLabel = Spredit::Text(9243);
  info.ZusatzInfo = InfoExText;
  // The picture is read from the about folder under the write folder and named GeraetKennung plus
  // ".bmp".
  info.BildDatei = AboutImageDir + GeraetKennung + ".bmp";
  info.ButtonOk = Spredit::Text(9011);
  info.ButtonInfo = Spredit::Text(9252);
  info.Flag2 = 1;
  info.Flag3 = 1;
  // Only the low byte is passed: 2 stays 2, and 258 would also give 2.
  info.VersionStellen = static_cast<unsigned char>(VersionAnzahlStellen & 0xFF);
  info.ModulListeTitel = Spredit::Text(9253);
  info.SpalteName = Spredit::Text(9255);
  info.SpalteVersion = Spredit::Text(9258);
  info.SpalteGroesse = Spredit::Text(9256);
  info.SpalteDatum = Spredit::Text(9254);
  info.SpalteZeit = Spredit::Text(9257);
  info.ButtonSpeichern = Spredit::Text(9261);
  info.FilterAlle = Spredit::Text(9259);
  info.FilterText = Spredit::Text(9260);
  _StartDlgInfoEx(info);
}

void TDM::ASpracheExecute() {
  LOG_FKT("TDM::ASpracheExecute");
  TMyRegistry reg;
  RecDlgDprache rec;
  rec.Caption = Spredit::Text(9092);
  rec.ButtonOk = Spredit::Text(9011);
  rec.ButtonAbbrechen = Spredit::Text(9008);
  rec.Aufforderung = Spredit::Text(9153);
  rec.NeustartHinweis = Spredit::Text(9093);
  rec.ErfolgText = Spredit::Text(9094);
  rec.FehlerText = Spredit::Text(9126);
  rec.FehlerCaption = Spredit::Text(9048);
  rec.SchreibFehlerText = Spredit::Text(9131);
  rec.OeffnenFehlerText = Spredit::Text(9123);
  rec.Option = 1;
  const std::string sektion = IniPrefix + IniSprache;
  int anzahl = 0;
  // Each value read is written straight back, so after the call the INI file holds every key, with
  // the default given here (0 or empty) where it was missing.
  reg.ReadIniInteger(IniFileName, sektion, IniSpracheCount, 0, anzahl);
  reg.WriteIniInteger(IniFileName, sektion, IniSpracheCount, anzahl);
  // A count of 3 reads the pairs numbered 0, 1 and 2; a count of 0 or below adds no language.
  for (int i = 0; i < anzahl; ++i) {
    std::string name, ext;
    const std::string n = std::to_string(i);
    reg.ReadIniString(IniFileName, sektion, IniSpracheSprache + n, "", name);
    reg.WriteIniString(IniFileName, sektion, IniSpracheSprache + n, name);
    reg.ReadIniString(IniFileName, sektion, IniSprachExt + n, "", ext);
    reg.WriteIniString(IniFileName, sektion, IniSprachExt + n, ext);
    rec.Sprachen.emplace(ext, name);  // an extension already present keeps its first name
  }
  // LanguageChanged is set here and never cleared here, so a later cancelled dialog keeps an
  // earlier change.
  if (_StartDlgSpracheinstellung(rec)) LanguageChanged = true;
}

}  // namespace K47
