// The options dialog's model: INI settings, live grid look, auto-save,
// initialisation template, firmware choice, download settings and system
// flags.
#include "DlgOption.h"

#include <DrawGridSE.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <LogFkt.h>
#include <WinProfile.h>
#include <WmUserMessages.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "DialogeDienst.h"
#include "DlgTexte.h"
#include "MyRegistry.h"

namespace K47 {
namespace {

// kQuelle goes into the "File:" line of the message that Fehler builds.
constexpr const char* kQuelle = "DlgOption";
constexpr const char* kOptions = "Options";
constexpr const char* kInit = "Initialisierung";
// kAbschnittPuffer is the buffer size for reading the "UserFirmware" section, and it is also the
// base for the full-buffer check in ReadFirmwareFileDataFromProfile.
constexpr DWORD kAbschnittPuffer = 32767;

// A failed step of an operation, caught by the operation itself.
struct EOptionFehler : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Keeps the part after the last slash or backslash. For example, "C:\fw\a.dat" gives "a.dat", and
// a name without a separator comes back whole.
std::string DateiName(const std::string& pfad) {
  const auto p = pfad.find_last_of("/\\");
  return p == std::string::npos ? pfad : pfad.substr(p + 1);
}

bool EndetAufDat(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ende = name.substr(name.size() - 4);
  // The suffix is compared in lower case, so "FW.DAT" and "fw.dat" both match. Names shorter than
  // four characters never match.
  for (char& c : ende) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ende == ".dat";
}

}  // namespace

// ------------------------------------------------------------ ETS profile

bool TEtsOptionenProfil::Read(const std::string& s, const std::string& k, int& v, int d) {
  // Each call builds a fresh TEtsProfile over fCdi, so no state is kept between reads and writes.
  return TEtsProfile(fCdi).Read(s, k, v, d);
}
bool TEtsOptionenProfil::Read(const std::string& s, const std::string& k, bool& v, bool d) {
  return TEtsProfile(fCdi).Read(s, k, v, d);
}
bool TEtsOptionenProfil::Read(const std::string& s, const std::string& k, std::string& v, const std::string& d) {
  return TEtsProfile(fCdi).Read(s, k, v, d);
}
bool TEtsOptionenProfil::Write(const std::string& s, const std::string& k, int v) {
  return TEtsProfile(fCdi).Write(s, k, v);
}
bool TEtsOptionenProfil::Write(const std::string& s, const std::string& k, bool v) {
  return TEtsProfile(fCdi).Write(s, k, v);
}
bool TEtsOptionenProfil::Write(const std::string& s, const std::string& k, const std::string& v) {
  return TEtsProfile(fCdi).Write(s, k, v);
}
// The INI path is the ETS work folder, plus the module name, plus ".ini". True means the read ran,
// even for an empty section; `laenge` tells how much was read. False comes only without fCdi or
// when GetEtsInfo fails.
bool TEtsOptionenProfil::LeseAbschnitt(const std::string& section, std::string& puffer, DWORD groesse,
                                       DWORD& laenge) {
  if (!fCdi) return false;
  tagETSINFO info{};
  // The structure's size is filled in before GetEtsInfo is called.
  info.Size = sizeof info;
  if (!fCdi->GetEtsInfo(info)) return false;
  const std::string datei = std::string(info.DllWorkDir) + std::string(info.ModulName) + ".ini";
  laenge = GetPrivateProfileSectionA(section, puffer, groesse, datei);
  return true;
}

// ------------------------------------------------------------ opening

TDlgOptionenModell::TDlgOptionenModell(TOptionenDatenModul* dm, TOptionenProgramm* programm,
                                       TOptionenProfil* profil, const TOptionenGeraet& geraet,
                                       std::string iniDatei, std::string firmwareOrdner, HWND hMainWnd)
    : fDm(dm), fProgramm(programm), fProfil(profil), fGeraet(geraet), fIniDatei(std::move(iniDatei)),
      fFirmwareOrdner(std::move(firmwareOrdner)), fMainWnd(hMainWnd) {
  // fTypSuffix must be set before GetRegData, which builds the initialisation keys from it.
  // Without fDm nothing is read, and every field keeps its default.
  LOG_FKT("TDlgOptionen::FormCreate");
  fTypSuffix = "qk" + std::to_string(fGeraet.EtsTypNummer);
  if (!fDm) return;
  GetRegData();
  GetEtsRegData();
  GetSystemFlags();
  // Panels is what the dialog shows. fFarbenGesichert and fGitterGesichert are the snapshot that
  // BtnCancelClick restores after live changes.
  Panels = fDm->Farben;
  CBGridLine = fDm->Gitternetzlinien > 0;
  fFarbenGesichert = fDm->Farben;
  fGitterGesichert = fDm->Gitternetzlinien;
  GlobalParameterVisible = fDm->GlobalParameterAktiv;
  // GetRegData already read the flag from the INI file; the data module's value replaces it only
  // when global parameters are active.
  if (GlobalParameterVisible) ShowGlobalParameterTag = fDm->ShowGlobalParameterTag;
  // Set only after GetRegData, because InitModus comes from there.
  EditInitFileEnabled = InitModus == 2;
  CheckBoxKeepUserParameterEnabled = fGeraet.HatReglerFunktion;
  CheckBoxKeepScenesParameterEnabled = fGeraet.HatSzenenFunktion;
}

// Most values go into the dialog's fields, but the grid settings go straight into fDm, where they
// take effect before OK. AutoSave is read into `b` and stored further down.
void TDlgOptionenModell::GetRegData() {
  LOG_FKT("TDlgOptionen::GetRegData");
  TMyRegistry reg;
  bool b = false;
  int n = 0;
  reg.ReadIniBool(fIniDatei, kOptions, "AskOverwrite", true, CBAskOverwrite);
  reg.ReadIniBool(fIniDatei, kOptions, "NoSysFile", true, CBNoSystemFiles);
  reg.ReadIniBool(fIniDatei, kOptions, "AutoSave", true, b);
  reg.ReadIniBool(fIniDatei, kOptions, "ShowDlgAbfrName", true, CBShowDlgAbfrName);

  // A stored width or switch the grid cannot use gives the default, as at
  // the program's start (which said so), not the text read as 0.
  reg.ReadIniBoolGeprueft(fIniDatei, kOptions, "GridAutoSize", true, fDm->GridAutoSize);
  CBGridAutoSize = fDm->GridAutoSize;
  // The width must lie in 1..TDrawGridSE::MaxColWidth, otherwise 150 is used.
  reg.ReadIniIntegerGeprueft(fIniDatei, kOptions, "GridColDefSize", 150, 1, TDrawGridSE::MaxColWidth,
                             fDm->GridColDefSize);
  EditGridColDefSize = std::to_string(fDm->GridColDefSize);
  // A manual width can be typed only while auto size is off.
  EditGridColDefSizeEnabled = !fDm->GridAutoSize;

  reg.ReadIniBool(fIniDatei, kOptions, "TableAutoCellActivate", true, fDm->TableAutoCellActivate);
  CheckBoxAutoCell = fDm->TableAutoCellActivate;
  EditAutoCellRowEnabled = CheckBoxAutoCell;
  reg.ReadIniInteger(fIniDatei, kOptions, "TabelAutoCellActivateRowNumber", 0, fDm->TabelAutoCellActivateRowNumber);
  // The row is stored 0-based and shown 1-based, so a stored 0 shows "1". SetRegData subtracts the
  // 1 again.
  EditAutoCellRow = std::to_string(fDm->TabelAutoCellActivateRowNumber + 1);

  // For example, EtsTypNummer 1234 gives the keys "Modus_qk1234", "CreateIniFile_qk1234" and
  // "UserCreateIniFile_qk1234".
  const std::string s = "_" + fTypSuffix;
  reg.ReadIniInteger(fIniDatei, kInit, "Modus" + s, 0, n);
  // A stored mode outside 0..2 falls back to 0.
  InitModus = n >= 0 && n <= 2 ? n : 0;
  reg.ReadIniString(fIniDatei, kInit, "CreateIniFile" + s, "", EditInitFile);
  fCreateIniFileAlt = EditInitFile;
  reg.ReadIniString(fIniDatei, kInit, "UserCreateIniFile" + s, "", fUserCreateIniFile);

  AutoSave = b;
  reg.ReadIniBool(fIniDatei, kOptions, "ShowGlobalParameterTag", false, ShowGlobalParameterTag);
  // The up-down control holds 1 to 60; a stored value outside is shown clamped.
  reg.ReadIniInteger(fIniDatei, kOptions, "AutoSaveMinuten", 10, n);
  // For example, a stored 0 shows as 1, and a stored 90 shows as 60.
  UpDownAutoSave = std::clamp(n, 1, 60);
  EditAutoSave = std::to_string(UpDownAutoSave);
  reg.ReadIniInteger(fIniDatei, kOptions, "DlgOptRegKarte", 0, n);
  // The remembered page must be one of the three pages (0..2), otherwise the first page is opened.
  Seite = n >= 0 && n <= 2 ? n : 0;
}

// ------------------------------------------------------------ live settings

void TDlgOptionenModell::SetFarbe(int panel, int farbe) {
  // Only panels 0..3 exist; other indices and a missing data module are ignored. The colour goes
  // into fDm at once, so a preview shows it before OK.
  if (!fDm || panel < 0 || panel > 3) return;
  fDm->Farben[panel] = farbe;
  Panels[panel] = farbe;
}

void TDlgOptionenModell::ButtonColorPreviewClick() {
  if (!fDm) return;
  // SendMessageA waits until the main window has reloaded the colours from the data module.
  SendMessageA(fMainWnd, WM_USER_LOADCOLOR, 0, 0);
}

void TDlgOptionenModell::CBGridLineClick(bool checked) {
  CBGridLine = checked;
  // Written live; BtnCancelClick puts the saved value back.
  if (fDm) fDm->Gitternetzlinien = checked ? 1 : 0;
}

void TDlgOptionenModell::CBGridAutoSizeClick(bool checked) {
  CBGridAutoSize = checked;
  EditGridColDefSizeEnabled = !checked;
  // Also written live, but BtnCancelClick restores only colours and grid lines.
  if (fDm) fDm->GridAutoSize = checked;
}

void TDlgOptionenModell::EditGridColDefSizeEnter() {
  // Remembers the width on entry, so that EditGridColDefSizeExit has a value to fall back on.
  if (fDm) fBreiteVorher = fDm->GridColDefSize;
}

void TDlgOptionenModell::EditGridColDefSizeExit() {
  if (!fDm) return;
  // A width the view cannot show (it ignores one above its maximum) is
  // refused like 0, so the dialog stores no width the next start refuses.
  const int n = LiesZahl(EditGridColDefSize, 0);
  const bool brauchbar = n > 0 && n <= TDrawGridSE::MaxColWidth;
  // For example, "200" within the maximum is taken. "0", "abc" or a width above the maximum fall
  // back to the width from entry, or keep the current one when that is not positive. The edit text
  // itself is not rewritten.
  fDm->GridColDefSize = brauchbar ? n : (fBreiteVorher > 0 ? fBreiteVorher : fDm->GridColDefSize);
}

void TDlgOptionenModell::CheckBoxAutoCellClick(bool checked) {
  CheckBoxAutoCell = checked;
  // Only the dialog changes here; SetRegData copies the switch into fDm on OK.
  EditAutoCellRowEnabled = checked;
}

void TDlgOptionenModell::EditAutoCellRowExit() {
  const int n = LiesZahl(EditAutoCellRow, 1);
  // For example, "0", "-5", "" and "x" all become "1", while "4" stays "4".
  EditAutoCellRow = std::to_string(n <= 0 ? 1 : n);
}

void TDlgOptionenModell::UpDownAutoSaveChanging(int position) {
  // Keeps the edit and the up-down in step within 1..60.
  UpDownAutoSave = std::clamp(position, 1, 60);
  EditAutoSave = std::to_string(UpDownAutoSave);
}

void TDlgOptionenModell::EditAutoSaveChange(const std::string& text) {
  // With -1 as the fallback, any text that is not a number (and "-1" itself) resets the edit.
  const int n = LiesZahl(text, -1);
  if (n < 0) {
    EditAutoSave = std::to_string(UpDownAutoSave);
    return;
  }
  EditAutoSave = text;
  // A number is kept as typed but clamped for the up-down. For example, "0" stays in the edit
  // while the up-down holds 1, and OK stores 1.
  UpDownAutoSave = std::clamp(n, 1, 60);
}

void TDlgOptionenModell::RBInitClick(int modus) {
  // Modes outside 0..2 are ignored. The file edit is enabled only for mode 2.
  if (modus < 0 || modus > 2) return;
  InitModus = modus;
  EditInitFileEnabled = modus == 2;
}

std::string TDlgOptionenModell::InitDateiFilter() const {
  const std::string typ = std::to_string(fGeraet.EtsTypNummer);
  // The filter holds pairs of entries separated by "|". For example, type 1234 gives "1234
  // (*.qk1234)|*.qk1234|" followed by text 11071.
  return typ + " (*." + fTypSuffix + ")|*." + fTypSuffix + "|" + DlgText(11071);
}

std::string TDlgOptionenModell::InitDateiTitel() const {
  return std::to_string(fGeraet.EtsTypNummer) + ":" + DlgText(11072);
}

void TDlgOptionenModell::ButtonDBCheckClick() { SendMessageA(fMainWnd, WM_USER_ETSOBJEKTCHECK, 0, 0); }

int TDlgOptionenModell::LiesZahl(const std::string& text, int sonst) const {
  int n = 0;
  const char* ende = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), ende, n);
  // The whole text must parse, or `sonst` is returned. Leading blanks, a "+", an empty text and a
  // number out of int range all give `sonst`; a leading "-" is accepted.
  return ec == std::errc() && p == ende && !text.empty() ? n : sonst;
}

// ------------------------------------------------------------ OK and Cancel

void TDlgOptionenModell::BtnOkClick() {
  LOG_FKT("TDlgOptionen::BtnOkClick");
  // Without a data module, OK does nothing and ModalResult stays 0, so the dialog stays open.
  if (!fDm) return;
  ModalResult = kModalOk;
  fDm->Farben = Panels;
  fDm->Gitternetzlinien = CBGridLine ? 1 : 0;
  // The main window reloads colour and size before SetRegData runs, and SetRegData writes from the
  // same fDm values.
  SendMessageA(fMainWnd, WM_USER_LOADCOLOR, 0, 0);
  SendMessageA(fMainWnd, WM_USER_LOADSIZE, 0, 0);
  SetRegData();
  SetEtsRegData();
  SetSystemFlags();
  fDm->AutoSave = AutoSave;
  fDm->AutoSaveMinuten = UpDownAutoSave;
  // The minutes were stored just above, so the timer starts with the new interval.
  if (fProgramm) fProgramm->StartTimerAutoSave(AutoSave);
  // The old and new value are compared before the overwrite, so the views are refreshed only when
  // the flag changed.
  if (fDm->ShowGlobalParameterTag != ShowGlobalParameterTag)
    PostMessageA(fMainWnd, WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
  fDm->ShowGlobalParameterTag = ShowGlobalParameterTag;
}

void TDlgOptionenModell::BtnCancelClick() {
  LOG_FKT("TDlgOptionen::BtnCancelClick");
  // Cancel ends the dialog even without a data module.
  ModalResult = 2;
  if (!fDm) return;
  // Undoes the live colour and grid-line changes and repaints. The grid width and auto size set
  // live are not undone here.
  fDm->Farben = fFarbenGesichert;
  fDm->Gitternetzlinien = fGitterGesichert;
  SendMessageA(fMainWnd, WM_USER_LOADCOLOR, 0, 0);
}

// The auto-cell values reach fDm only here, before they are written. The colour keys take panels
// 0, 2, 1 and 3 in the order Common, Title, Cell, ReadOnly.
void TDlgOptionenModell::SetRegData() {
  LOG_FKT("TDlgOptionen::SetRegData");
  TMyRegistry reg;
  reg.WriteIniBool(fIniDatei, kOptions, "AskOverwrite", CBAskOverwrite);
  reg.WriteIniBool(fIniDatei, kOptions, "NoSysFile", CBNoSystemFiles);
  reg.WriteIniBool(fIniDatei, kOptions, "ShowDlgAbfrName", CBShowDlgAbfrName);
  reg.WriteIniBool(fIniDatei, kOptions, "GridAutoSize", fDm->GridAutoSize);
  reg.WriteIniInteger(fIniDatei, kOptions, "GridColDefSize", fDm->GridColDefSize);
  fDm->TableAutoCellActivate = CheckBoxAutoCell;
  // For example, row "3" is stored as 2. Text that is not a number counts as 1 and is stored as 0.
  fDm->TabelAutoCellActivateRowNumber = LiesZahl(EditAutoCellRow, 1) - 1;
  reg.WriteIniBool(fIniDatei, kOptions, "TableAutoCellActivate", fDm->TableAutoCellActivate);
  reg.WriteIniInteger(fIniDatei, kOptions, "TabelAutoCellActivateRowNumber", fDm->TabelAutoCellActivateRowNumber);
  reg.WriteIniInteger(fIniDatei, kOptions, "ColorGridCommmon", fDm->Farben[0]);
  reg.WriteIniInteger(fIniDatei, kOptions, "ColorGridTitle", fDm->Farben[2]);
  reg.WriteIniInteger(fIniDatei, kOptions, "ColorGridCell", fDm->Farben[1]);
  reg.WriteIniInteger(fIniDatei, kOptions, "ColorGridCellReadOnly", fDm->Farben[3]);
  reg.WriteIniInteger(fIniDatei, kOptions, "Gitternetzlinien", fDm->Gitternetzlinien);

  const std::string s = "_" + fTypSuffix;
  // Modes 0 and 1 are written directly, and the file key is left as it was.
  if (InitModus != 2) {
    reg.WriteIniInteger(fIniDatei, kInit, "Modus" + s, InitModus);
  } else {
    std::error_code ec;
    // The error_code overload keeps a bad path from throwing. Mode 2 is kept only for an existing
    // regular file; otherwise the message is shown and mode 0 is stored.
    if (!EditInitFile.empty() && std::filesystem::is_regular_file(EditInitFile, ec)) {
      reg.WriteIniInteger(fIniDatei, kInit, "Modus" + s, 2);
      reg.WriteIniString(fIniDatei, kInit, "CreateIniFile" + s, EditInitFile);
    } else {
      MessageBoxA(nullptr,
                  DlgText(11059) + DlgText(9137) + "\n" + EditInitFile + "\n" + DlgText(9032),
                  DlgText(9099), MB_ICONEXCLAMATION | MB_OK);
      reg.WriteIniInteger(fIniDatei, kInit, "Modus" + s, 0);
    }
  }
  reg.WriteIniBool(fIniDatei, kOptions, "AutoSave", AutoSave);
  reg.WriteIniInteger(fIniDatei, kOptions, "AutoSaveMinuten", UpDownAutoSave);
  reg.WriteIniBool(fIniDatei, kOptions, "ShowGlobalParameterTag", ShowGlobalParameterTag);
  reg.WriteIniInteger(fIniDatei, kOptions, "DlgOptRegKarte", Seite);
}

// ------------------------------------------------------------ hardware page

void TDlgOptionenModell::Fehler(const std::string& methode, const std::string& text, int zeile) {
  const std::string meldung =
      text + "\nFile: " + kQuelle + "\nLine: " + std::to_string(zeile) + "\n";
  MessageBoxA(nullptr, meldung, methode + "-Error", MB_ICONERROR | MB_OK);
  throw EOptionFehler(meldung);
}

std::string TDlgOptionenModell::GetVersionTextFromId(int id) {
  if (id < 0 || id > 0xFFFF) return std::string();
  char puffer[32];
  // The high byte is printed whole and only the upper nibble of the low byte is used. For example,
  // 0x1234 gives "v12.3".
  std::snprintf(puffer, sizeof puffer, "v%X.%X", (id >> 8) & 0xFF, (id & 0xFF) >> 4);
  return puffer;
}

std::string TDlgOptionenModell::GetFileUserFirmFromMap(int id) const {
  // A negative or unknown id gives an empty name, and callers treat that as "not available".
  if (id < 0) return std::string();
  const auto it = fFirmware.find(id);
  return it == fFirmware.end() ? std::string() : it->second;
}

int TDlgOptionenModell::GetLastValidIdUserFirmFromMap() const {
  // The map's last key, so -1 only when no firmware entry was read.
  return fFirmware.empty() ? -1 : fFirmware.rbegin()->first;
}

int TDlgOptionenModell::GetIdUserFirmFromMap(const std::string& dateiName) const {
  if (dateiName.empty()) return -1;
  // Matches by substring, so it returns the first id in map order whose stored path contains the
  // name.
  for (const auto& [id, datei] : fFirmware)
    if (datei.find(dateiName) != std::string::npos) return id;
  return -1;
}

bool TDlgOptionenModell::ReadFirmwareFileDataFromProfile() {
  LOG_FKT("TDlgOptionen::ReadFirmwareFileDataFromProfile");
  std::string puffer;
  DWORD laenge = 0;
  // A null profile fails here, before any parsing.
  if (!fProfil || !fProfil->LeseAbschnitt("UserFirmware", puffer, kAbschnittPuffer, laenge)) return false;
  // A length of buffer size minus 2 is taken as a section too large for the buffer. An empty
  // section also fails, and both cases leave fFirmware as it was.
  if (laenge == kAbschnittPuffer - 2 || laenge == 0) return false;
  fFirmware.clear();
  std::size_t pos = 0;
  // The section is a list of "key=value" entries, each ended by '\0', with an empty entry at the
  // end. For example, "17=C:\fw\a.dat" maps 17 to "C:\fw\a.dat".
  while (pos < puffer.size() && puffer[pos] != '\0') {
    // The min covers a last entry without a terminator.
    const std::size_t ende = std::min(puffer.find('\0', pos), puffer.size());
    const std::string zeile = puffer.substr(pos, ende - pos);
    pos = ende + 1;
    const auto gleich = zeile.find('=');
    if (gleich == std::string::npos || gleich == 0) continue;
    int id = 0;
    const auto [p, ec] = std::from_chars(zeile.data(), zeile.data() + gleich, id);
    // Entries without '=', with an empty key or with a key that is not purely a number are
    // skipped.
    if (ec != std::errc() || p != zeile.data() + gleich) continue;
    fFirmware.emplace(id, zeile.substr(gleich + 1));  // the first entry of an id stands
  }
  return true;
}

bool TDlgOptionenModell::FillCbxWithIdUserFirm(const std::string& dateiName) {
  LOG_FKT("TDlgOptionen::FillCbxWithIdUserFirm");
  std::vector<std::string> namen;
  std::error_code ec;
  // With the error_code overload, an unreadable folder yields no entries instead of throwing.
  for (const auto& eintrag : std::filesystem::directory_iterator(fFirmwareOrdner, ec)) {
    const std::string name = eintrag.path().filename().string();
    if (eintrag.is_regular_file(ec) && EndetAufDat(name)) namen.push_back(name);
  }
  // Items appear in file-name order, not id order. Only files known to the map are listed, for
  // example as "v1.2 [18]".
  std::sort(namen.begin(), namen.end());
  bool eintraege = false;
  for (const auto& name : namen) {
    const int id = GetIdUserFirmFromMap(name);
    if (id < 0) continue;
    CbxIdUserFirmItems.push_back(GetVersionTextFromId(id) + " [" + std::to_string(id) + "]");
    // Preselects the item whose file name equals the current file. Items are appended to any
    // already in the list.
    if (name == dateiName) CbxIdUserFirmIndex = static_cast<int>(CbxIdUserFirmItems.size()) - 1;
    eintraege = true;
  }
  // False when no .dat file in the folder matched a map entry.
  return eintraege;
}

void TDlgOptionenModell::SetFileUserFirm(const std::string& datei) {
  fFileUserFirmGewaehlt = datei;
  // The panel shows only the file name, with a leading blank; the hint holds the full path.
  PanelFileUserFirmCaption = " " + DateiName(datei);
  PanelFileUserFirmHint = datei;
}

void TDlgOptionenModell::SelectFirmwareIdFromId(int id) {
  // The closing bracket keeps id 7 from matching "[17]". When no item matches, the index stays as
  // it was.
  const std::string ende = "[" + std::to_string(id) + "]";
  for (std::size_t i = 0; i < CbxIdUserFirmItems.size(); ++i)
    if (CbxIdUserFirmItems[i].ends_with(ende)) CbxIdUserFirmIndex = static_cast<int>(i);
}

// The steps are ordered, and the first failure skips the rest, so the read fields and
// fHinweisGelesen stay unset. SetEtsRegData then leaves those keys alone.
void TDlgOptionenModell::GetEtsRegData() {
  LOG_FKT("TDlgOptionen::GetEtsRegData");
  const std::string methode = "TDlgOptionen::GetEtsRegData";
  try {
    // This fails for a null profile too, so fProfil is not null from here on.
    if (!ReadFirmwareFileDataFromProfile()) Fehler(methode, "Can't read: ReadFirmwareFileDataFromProfile()", __LINE__);
    int id = 0;
    if (!fProfil->Read("Compiler", "UserFirmwareVersion", id, 0))
      Fehler(methode, "Can't read: UserFirmwareVersion", __LINE__);
    // A stored id that the map does not know falls back to the highest id in the map.
    if (GetFileUserFirmFromMap(id).empty()) {
      id = GetLastValidIdUserFirmFromMap();
      if (id < 0) Fehler(methode, "Can't read: GetLastValidIdUserFirmFromMap()", __LINE__);
    }
    fIdUserFirmGelesen = id;
    fIdUserFirmGewaehlt = id;
    std::string datei;
    if (!fProfil->Read("UserFirmware", std::to_string(id), datei, " "))
      Fehler(methode, "Can't read: " + std::to_string(id), __LINE__);
    fFileUserFirmGelesen = datei;
    SetFileUserFirm(datei);
    // Only the file-name part is passed, to preselect the matching item.
    if (!FillCbxWithIdUserFirm(DateiName(datei))) Fehler(methode, "Can't read: FillCbxWithIdUserFirm()", __LINE__);
    int repeat = 0;
    if (!fProfil->Read("Download", "MaxRepeat", repeat, 3)) Fehler(methode, "Can't read: MaxRepeat", __LINE__);
    fRepeat = repeat;
    EditRepeat = std::to_string(repeat);
    bool hinweis = true;
    if (!fProfil->Read("Download", "ShowFwUpgradeMessage", hinweis, true))
      Fehler(methode, "Can't read: ShowFwUpgradeMessage", __LINE__);
    CheckBoxShowFwUpgradeMessage = hinweis;
    // Set only after every read above succeeded.
    fHinweisGelesen = true;
  } catch (const EOptionFehler&) {
    MessageBoxA(nullptr, "", "", MB_OK);
  }
}

void TDlgOptionenModell::CbxIdUserFirmChange(int index) {
  if (fFirmware.empty() || index < 0 || index >= static_cast<int>(CbxIdUserFirmItems.size())) return;
  const std::string& text = CbxIdUserFirmItems[index];
  const auto auf = text.rfind('['), zu = text.rfind(']');
  if (auf == std::string::npos || zu == std::string::npos || zu < auf) return;
  // The id is the text between the last '[' and ']'; for example, "v1.2 [18]" gives 18. Items
  // without brackets or with a bad number are ignored.
  const int id = LiesZahl(text.substr(auf + 1, zu - auf - 1), -1);
  if (id < 0) return;
  CbxIdUserFirmIndex = index;
  fIdUserFirmGewaehlt = id;
  SetFileUserFirm(GetFileUserFirmFromMap(id));
}

// Text that is not a number is replaced by the last number read.
void TDlgOptionenModell::EditRepeatExit() { EditRepeat = std::to_string(LiesZahl(EditRepeat, fRepeat)); }

// Writes only what the opening (or a reset) read: after a failed opening
// the keys that the compiler and the download read keep their values.
void TDlgOptionenModell::SetEtsRegData() {
  LOG_FKT("TDlgOptionen::SetEtsRegData");
  const std::string methode = "TDlgOptionen::SetEtsRegData";
  try {
    // Without a profile nothing is written. A failed write shows Fehler's message, and the catch
    // skips the remaining keys.
    if (!fProfil) return;
    if (fIdUserFirmGewaehlt >= 0) {
      if (!fProfil->Write("Compiler", "UserFirmwareVersion", fIdUserFirmGewaehlt))
        Fehler(methode, "Can't write: UserFirmwareVersion", __LINE__);
      if (!fFileUserFirmGewaehlt.empty() &&
          !fProfil->Write("UserFirmware", std::to_string(fIdUserFirmGewaehlt), fFileUserFirmGewaehlt))
        Fehler(methode, "Can't write: UserFirmware", __LINE__);
    }
    // The edited count is written, with text that is not a number counting as fRepeat.
    if (fRepeat >= 0 && !fProfil->Write("Download", "MaxRepeat", LiesZahl(EditRepeat, fRepeat)))
      Fehler(methode, "Can't write: MaxRepeat", __LINE__);
    if (fHinweisGelesen && !fProfil->Write("Download", "ShowFwUpgradeMessage", CheckBoxShowFwUpgradeMessage))
      Fehler(methode, "Can't write: ShowFwUpgradeMessage", __LINE__);
  } catch (const EOptionFehler&) {
  }
}

void TDlgOptionenModell::GetSystemFlags() {
  // System flags exist only when the device provides them.
  if (!fGeraet.Flags) return;
  std::array<bool, 6> f{};
  fGeraet.Flags->GetSystemFlags(f);
  CheckBoxAllTransfer = f[0];
  // Flags 1 and 2 are inverted: a set flag means the parameters are not kept.
  CheckBoxKeepUserParameter = !f[1];
  CheckBoxKeepScenesParameter = !f[2];
}

void TDlgOptionenModell::SetSystemFlags() {
  if (!fGeraet.Flags) return;
  std::array<bool, 6> f{};
  // Read, modify, write, so the flags from index 3 on keep the device's values.
  fGeraet.Flags->GetSystemFlags(f);
  f[0] = CheckBoxAllTransfer;
  f[1] = !CheckBoxKeepUserParameter;
  f[2] = !CheckBoxKeepScenesParameter;
  fGeraet.Flags->SetSystemFlags(f);
}

// Each default is read from the "Default" section and written back into it. On a failure the catch
// stops the remaining steps.
void TDlgOptionenModell::ButtonDefaultClick() {
  LOG_FKT("TDlgOptionen::ButtonDefaultClick");
  const std::string methode = "TDlgOptionen::ButtonDefaultClick";
  const std::string d = "Default";
  try {
    if (!fProfil) return;
    auto lesen = [&](const char* key, auto& wert, auto def) {
      if (!fProfil->Read(d, key, wert, def)) Fehler(methode, std::string("Can't read: ") + key, __LINE__);
      if (!fProfil->Write(d, key, wert)) Fehler(methode, std::string("Can't write: ") + key, __LINE__);
    };
    int n = 0;
    bool b = false;
    lesen("BcuFirmwareVersion", n, 0);
    fIdBcuFirm = n;
    // Read without `lesen`, because the id may be replaced by the fallback before it is written.
    if (!fProfil->Read(d, "UserFirmwareVersion", n, 0)) Fehler(methode, "Can't read: UserFirmwareVersion", __LINE__);
    if (GetFileUserFirmFromMap(n).empty()) {
      n = GetLastValidIdUserFirmFromMap();
      if (n < 0) Fehler(methode, "Can't read: GetLastValidIdUserFirmFromMap()", __LINE__);
    }
    if (!fProfil->Write(d, "UserFirmwareVersion", n)) Fehler(methode, "Can't write: UserFirmwareVersion", __LINE__);
    fIdUserFirmGewaehlt = n;
    // Moves the combo box to the default id, leaving it as it was when that id is not listed.
    SelectFirmwareIdFromId(n);
    fFileUserFirmGelesen = GetFileUserFirmFromMap(n);
    SetFileUserFirm(fFileUserFirmGelesen);
    lesen("MaxRepeat", n, 3);
    fRepeat = n;
    EditRepeat = std::to_string(n);
    lesen("ShowFwUpgradeMessage", b, true);
    CheckBoxShowFwUpgradeMessage = b;
    fHinweisGelesen = true;
    lesen("DoDownloadAll", b, false);
    CheckBoxAllTransfer = b;
    // The keep-parameter defaults are loaded only for switches the device offers.
    if (CheckBoxKeepUserParameterEnabled) {
      lesen("AktDatenUserDeviceParam", b, true);
      CheckBoxKeepUserParameter = b;
    }
    if (CheckBoxKeepScenesParameterEnabled) {
      lesen("AktDatenSzenenFunktion", b, true);
      CheckBoxKeepScenesParameter = b;
    }
    // The flags are written to the device now, not on OK; Cancel does not undo them.
    SetSystemFlags();
  } catch (const EOptionFehler&) {
    MessageBoxA(nullptr, "", "", MB_OK);
  }
}

bool AOptionExecute(TOptionenDatenModul& dm, TOptionenProgramm* programm, TOptionenProfil* profil,
                    const TOptionenGeraet& geraet, const std::string& iniDatei, const std::string& firmwareOrdner,
                    HWND hMainWnd) {
  LOG_FKT("TDM::AOptionExecute");
  TDlgOptionenModell modell(&dm, programm, profil, geraet, iniDatei, firmwareOrdner, hMainWnd);
  // True only when OK ran with a data module, because only then is kModalOk set.
  return GetDialogeDienst().ZeigeOptionen(modell) == TDlgOptionenModell::kModalOk;
}

}  // namespace K47
