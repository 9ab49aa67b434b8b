#pragma once
// TDM: the program's data module without its user-interface part. It holds
// the program's paths and folders, the settings that the settings loader
// fills, the program-wide state flags, the auto-save timer and the table
// of the 40 actions of the menus and hot keys. Each action's handler
// forwards to one operation of the main form; the main form installs those
// handlers (TFormMainKern), and the Qt main window turns the table into
// menu actions with their short cuts. The about box and the language
// choice are started from here and go to the dialog services of
// StdDialoge.
#include "DaMoBasis.h"
#include "FormVerwDienste.h"
#include "Zeitgeber.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace K47 {

// One action of the action list, as the form declares it.
struct TAktion {
  std::string Name;        // "APrint"
  std::string Kategorie;   // "Datei"
  std::string ShortCut;    // "Ctrl+P", "F1", or empty
  int CaptionId = 0;       // language text of the caption; 0: none
  std::string Caption;     // set by SetActionCaptions
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  bool AutoCheck = false;  // the action checks itself when executed
  std::function<void()> OnExecute;
};

class TDM : public TDMBasis, public TFormVerwDienste {
 public:
  // Creates the module: `exeName` is the program file, `schreibOrdner` the
  // folder of the program's written files (empty: the program folder).
  TDM(const std::string& exeName, const std::string& schreibOrdner);
  ~TDM() override;

  // Creation steps: paths, folders, captions, defaults.
  void DataModuleCreate();
  void DataModuleDestroy();

  // The program path: the running program file, made long by the path
  // resolver library when it is present beside the program.
  static void GetLongExeName(std::string& name);
  void GetSwVersion(std::string& version);
  std::string GetSwVersion() override;
  void StartTimerAutoSave(bool start) override;
  void TimerAutoSaveTimer();
  // Changes the full-access mode; rebuilds every project window.
  void SetHighAccess(bool on);
  bool GetHighAccess() const { return HighAccess; }
  void SetActionCaptions();
  // The action whose short cut matches runs; true when one did.
  bool OnShortCut(const std::string& shortCut);
  // Runs an action by name (the check mark of a self-checking one first
  // toggles); false when there is none or it is disabled.
  bool Ausfuehren(const std::string& name);
  TAktion* Aktion(const std::string& name);
  std::vector<TAktion>& Aktionen() { return Aktionen_; }

  // What the project windows ask of the data module.
  TFormVerwEinstellungen GetFormVerwEinstellungen() override;
  void SetActionEnabled(const std::string& action, bool enabled) override;
  void SetActionVisible(const std::string& action, bool visible) override;
  // The handler's name is the action's with "Execute" appended
  // ("A_DeviceHelpExecute" runs ADeviceHelp). The handler is called
  // directly, as the windows' keys do: whether or not the action is
  // enabled or visible (copy and paste have hidden, disabled actions).
  void ExecuteAction(const std::string& handler, TFormVerwBasis* form) override;
  // Called when an action's state changed, so a view shows it.
  std::function<void(const TAktion&)> OnAktionGeaendert;

  // About box and language choice.
  void AAboutExecute();
  void ASpracheExecute();

  // ---- fields ------------------------------------------------------------
  bool HighAccess = false;
  std::string EtsIniFile;
  std::string EtsGrpAdrLevelSection;
  std::string EtsGrpAdrLevelKey;
  std::string HelpFile;
  std::string QuickHelpFile;
  std::string AboutImageDir;
  std::string PreviewImageDir;
  bool TableAutoCellActivate = true;
  std::int32_t TableAutoCellActivateRowNumber = 0;
  bool EtsParFlag = false;
  bool LanguageChanged = false;
  bool AutoSave = false;
  std::int32_t AutoSaveMinuten = 0;
  bool EnableGlobalParameter = false;
  bool ShowGlobalParameterTag = false;
  bool EnableReconstruction = false;
  bool SaveRecoDataInFile = false;
  bool MenueReadAndReconstructDeviceImage = false;
  bool DownloadRs232Enabled = false;
  bool DownloadRs232ContinueMode = false;
  bool DownloadRs232AskForDeviceConnection = true;
  bool DownloadRs232Sound = false;
  std::int16_t DownloadRs232Mode = 2;
  std::uint16_t DownloadRs232ComPort = 0;
  std::int32_t DownloadRs232Baudrate = 19200;
  std::int16_t DownloadRs232MaxRepeat = 3;
  std::int16_t DownloadRs232Key = 123;
  std::string Rs232IniFileName;  // the user's options (folder of written files)
  std::string Rs232IniVorlage;   // the INI file shipped beside the program
  std::string Rs232LibraryName;
  std::int32_t VersionAnzahlStellen = 2;
  std::string InfoExText;
  std::int32_t LogPriority = 0;
  std::int32_t LogFreigabe = 0;
  bool LogStart = false;
  bool LogTime = false;
  std::uint32_t ColorGridCommon = 0x8000000F;
  std::uint32_t ColorGridCell = 0xFFFFFF;
  std::uint32_t ColorGridTitle = 0xFFFFFF;
  std::uint32_t ColorGridCellReadOnly = 0x8000000F;
  std::int32_t GridLineWidth = 1;
  bool GridAutoSize = true;
  std::int32_t GridColDefSize = 0;

  // The folder of the files that ship with the program, ending in a separator.
  std::string ProgrammOrdner;

  TZeitgeber TimerAutoSave{"TimerAutoSave", 600000, false};

  // Called when the full-access mode changed (the main form rebuilds its
  // project windows); when the auto-save timer fires; and to tell whether a
  // main form exists (every action does nothing without one).
  std::function<void()> OnBuildAllProjectForms;
  std::function<void()> OnAutoSave;
  std::function<bool()> MainFormExists;

 private:
  void AktionenAnlegen();
  std::vector<TAktion> Aktionen_;
};

// The data module when the program made a full one; null otherwise.
TDM* DaMo();

}  // namespace K47
