#pragma once
// TFormMainKern: the main form of the program without its user-interface
// toolkit. It owns the connection to ETS and answers ETS's twelve
// callbacks, keeps one device instance per ETS device id, dispatches the
// private window messages of the function objects and project windows
// (it is the window the messages go to), reads and writes the program
// settings, and decides the lifecycle: hide between callbacks, return to
// ETS when the user closes the window, end on the close time-out.
//
// What needs a screen (showing and hiding the window, making a project
// window, menus, the busy cursor, the input question) is a virtual hook;
// the Qt main window TFormMain implements the hooks, tests implement them
// with a recording stand-in.
//
// The class is written by several areas of the program. The program area
// (K47/Programm) holds the core: FormMainKern.cpp (construction, device
// handling, the callbacks' binding), main_kom.cpp (the callbacks and their
// frame), MainDispatch.cpp (the private messages), MainRegData.cpp
// (settings), MainLifecycle.cpp (closing, timers), MainEtsId.cpp (device id
// in ETS, ETS version), MainKopieren.cpp (copy of a device) and
// MainOptionen.cpp (the options command). The saving area (K47/Speichern:
// save files, import and export, printing and the small commands) and the
// roads area (K47/Strassen: compile, download, read-out, reconstruction,
// the demo) define the members they own in their own files. Their menu
// commands reach the core through a registration: each area registers one
// binder with AktionenBinderAnmelden when the program is loaded, and
// AktionenBinden runs them after the core's own actions, so the core
// depends on none of them.
#include "DevInst.h"
#include "FormMainBasis.h"
#include "FormVerwBasis.h"
#include "Zeitgeber.h"

#include <Ets2Cdi.h>
#include <EtsDal.h>
#include <WinUser.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class TDataBasis;
struct tagRecEtsDbObjectData;
namespace K472Zielsystem {
class TK472Zielsystem;
}

namespace K47 {
struct TDownloadRs232Options;
class TStrassenDialoge;
class TSpeichernDienste;

// Window states as the class library numbers them.
constexpr int WsNormal = 0;
constexpr int WsMinimized = 1;
constexpr int WsMaximized = 2;

// Show commands of ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_MINIMIZE = 6;

class TFormMainKern : public TFormMainBasis, public TWindow {
 public:
  // `moduleName`: the first command-line argument, empty when there was none.
  explicit TFormMainKern(const std::string& moduleName);
  ~TFormMainKern() override;

  HWND Handle() { return this; }

  void FormCreate();
  void FormDestroy();

  // ---- private window messages (MainDispatch.cpp) --------------------------
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return Dispatch(msg, wParam, lParam); }
  // Answers the messages of its table; any other number goes to
  // InheritedDispatch and is not answered here.
  LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual LRESULT InheritedDispatch(UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }
  // True when the dispatcher's table holds the number.
  static bool HatMeldung(UINT msg);

  // ---- ETS callbacks (main_kom.cpp) -----------------------------------------
  void OnCdiEditParameters(bool& finished, int& result, int deviceId);
  void OnCdiEditObject(bool& finished, int& result, int deviceObjectId);
  void OnCdiCreateDevice(bool& finished, int& result, int marker, int deviceId, const std::string& text);
  void OnCdiDeleteDevice(bool& finished, int& result, int deviceId);
  void OnCdiLinkObjToSubGroup(bool& finished, int& result, int deviceId, std::int16_t objectNumber, int subgroupId);
  void OnCdiUnlinkObjFromSubGroup(bool& finished, int& result, int deviceId, std::int16_t objectNumber,
                                  int subgroupId);
  void OnCdiImportDevice(bool& finished, int& result, int deviceId);
  void OnCdiCopyDevice(bool& finished, int& result, int newDeviceId, int sourceDeviceId, bool flag);
  void OnCdiDoReconstruct(bool& finished, int& result, int mode, int applicationNumber, int deviceId,
                          std::string& fileName);
  void OnWmUserSvStop();
  // ETS has set the project back to the session's last lasting point and
  // ended the session: the devices this run left open are no longer, and
  // the program ends at once (main_kom.cpp).
  void OnSitzungsEnde();
  void OnCdiExportDevice(bool& finished, int& result, std::vector<std::string>& files, int deviceId);
  void OnCdiDoDownload2(bool& finished, int& result, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog,
                        std::uint16_t oldAddress, std::uint16_t newAddress, int deviceId, HWND wnd);
  // Binds the twelve events of the connection and the end of the session
  // to the handlers above.
  void BindCallbacks();

  // ---- device handling ------------------------------------------------------
  bool CreateDevice(const DAL_DEVICE* record);
  bool SetDevice(int deviceId, bool withWindow);
  bool DeleteDevice(const DAL_DEVICE* record);
  bool OpenIxarVisible(int deviceId);
  void BuildAllProjectForms();
  // The device-type suffix "qk" + the last two characters of the type-number
  // text of the instance's ETS information.
  std::string TypSuffix(TDeviceInstanz* instanz);
  void SetInitDataToDevice(TDeviceInstanz* instanz);
  bool LadeGruppenAdressen();
  void AbgleichFormVerw(TFormVerwBasis* fenster);
  // Makes a project window, the active one, and lists it.
  TFormVerwBasis* CreateFormVerw();

  // ---- device id in ETS and ETS version (MainEtsId.cpp) --------------------
  bool SetParamDeviceIdToEts(int deviceId);
  bool GetParamDeviceIdFromEts(int deviceId, int* value);
  bool EtsVersionCheck();
  // The first of the four parts that differs decides; equal is enough.
  static bool VersionGenuegt(const std::array<std::uint16_t, 4>& ist, const std::array<std::uint16_t, 4>& min);
  bool ResetEtsParFlag();

  // ---- settings (MainRegData.cpp) ---------------------------------------------
  void GetRegData();
  void SetRegData();
  void GetEtsRegData();
  void LadeTexte();

  // ---- lifecycle (MainLifecycle.cpp) ------------------------------------------
  void ApplCloseOrHide(bool close, bool discard, bool keepState, bool showProgress);
  void TimerTimeoutCloseStart(int ms);
  void TimerTimeoutCloseTimer();
  void TimerStartEditTimer();
  void TimerOpenPreviewTimer();
  void FormActivate();
  void ApplicationEventsMinimize();
  void ApplicationEventsRestore();
  void ApplicationEventsActivate();
  void ApplicationEventsDeactivate();
  void UpdateObjektAnzahl(int count, int maximum) override;
  // A change of a device is open from AenderungBegonnen, told when the
  // first is, to AenderungBeendet, told when the last ended; whether one is
  // open TAenderungsHalt knows. Meanwhile the timers are held; the Qt
  // window also holds the delivery of posted messages and stops reading
  // ETS's callbacks. After it they go on: what came meanwhile is delivered
  // by the event loop, a timer that came due fires at the loop's next check.
  void AenderungBegonnen() override;
  void AenderungBeendet() override;
  bool AenderungOffen() const;
  // Every project window adds the nodes of a new group address.
  void CreateGroupAddressNodes(TDataBasis* main, TDataBasis* middle, TDataBasis* sub) override;
  // Shows the system's text of `fehler` (errno as the last error) with the
  // information icon; nothing for 0.
  void DisplayLastError(const std::string& caption, int fehler);
  void TimeOutStart(int kind, int ms);
  void TimeOutStop() {}
  void TimerTimeoutTimer();
  int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags);
  void HideWindow();
  void RestoreWindow();
  // The text an exception shows when it reaches the message loop: the
  // message, then the lines "ErrorType: ", "Sender: " and "Date/Time: " with
  // the local time to the millisecond. The handler shows it and the loop
  // goes on (the program keeps its unsaved devices).
  static std::string AusnahmeText(const std::string& meldung, const std::string& klasse,
                                  const std::string& sender, const std::tm& zeit, int millisekunden);
  // The local time stamp "%04d-%02d-%02d %02d:%02d:%02d,%03d".
  static std::string ZeitStempel(const std::tm& zeit, int millisekunden);
  void ApplicationEventsException(const std::string& meldung, const std::string& klasse,
                                  const std::string& sender);

  // ---- the action handlers' targets that this part builds --------------------
  // Installs the handlers of the data module's actions: the core's own, then
  // those of every part that registered a binder.
  void AktionenBinden();
  // The program's other parts bind their commands themselves: each registers
  // one binder (the roads in MainRs232.cpp, saving and the small commands in
  // MainBefehle.cpp) when the program is loaded, and AktionenBinden runs them
  // after the core's own actions, so the core depends on none of them.
  using TAktionenBinder = void (TFormMainKern::*)();
  static bool AktionenBinderAnmelden(TAktionenBinder binder);
  // The options command (MainOptionen.cpp): the options dialog over the data
  // module's fields, the ETS profile and the device's system flags; nothing
  // without the ETS connection or a device.
  void OptionenAusfuehren();

  // ---- hooks of the user interface (the Qt main window overrides) ------------
  virtual TFormVerwBasis* NeuesFormVerw() { return nullptr; }
  virtual void FensterAnzeigen(int /*showCmd*/) { Sichtbar = true; }
  virtual void FensterVerbergen() { Sichtbar = false; }
  virtual bool IsVisible() { return Sichtbar; }
  virtual int GetWindowState() { return FensterZustand; }
  virtual void SetWindowState(int state) { FensterZustand = state; }
  virtual void GetGeometrie(int& top, int& left, int& height, int& width) {
    top = Top; left = Left; height = Height; width = Width;
  }
  virtual void SetGeometrie(int top, int left, int height, int width) {
    Top = top; Left = left; Height = height; Width = width;
  }
  virtual void SetCaption(const std::string& caption) { Caption = caption; }
  virtual void SetApplicationTitle(const std::string& title) { ApplicationTitle = title; }
  virtual void SetCursorBusy(bool /*busy*/) {}
  virtual bool InputQuery(const std::string& /*caption*/, const std::string& /*prompt*/, std::string& /*value*/) {
    return false;
  }
  // Ends the program: the event loop stops and the form is destroyed.
  // Ends the program (MainLifecycle.cpp).
  virtual void Close();
  // Ends the program at once, from wherever it is, after ETS ended the
  // session: nothing more runs (the headless form only closes).
  virtual void SofortBeenden() { Close(); }
  virtual void SetForeground() {}
  virtual void SetMenuVisible(const std::string& /*name*/, bool /*visible*/) {}
  virtual void SetMenuCaption(const std::string& /*name*/, const std::string& /*caption*/) {}
  virtual void AddToolMenuItem(const std::string& /*caption*/, int /*tag*/) {}
  // Cascade, tile and arrange the project windows.
  virtual void MdiAnordnen(const std::string& /*wie*/) {}
  // Makes the device instance of an ETS device (the K472 instance in the
  // program; tests make their own).
  virtual TDeviceInstanz* NeueDeviceInstanz(const DAL_DEVICE* device, TFormVerwBasis* formVerw);
  // Tells a scripted run that the window is open for editing.
  virtual void EditierenBegonnen() {}

  // ---- hooks of operations that other parts build ----------------------------
  // Saves the current device's records into a file ("" or "0": its
  // auto-save file); false when nothing was written. (MainSpeichern.cpp)
  virtual bool SaveToFile(const std::string& datei);
  // Keeps the program INI's list of devices open for editing ("NotClosed")
  // and offers the restore of the auto-save file of a device that is still
  // listed when it is opened. (MainSpeichern.cpp)
  virtual void RecoveryCheck(bool oeffnen, int deviceId);
  // Takes out of the list what this run put into it and has not closed:
  // after ETS set the session back nothing of it is left open. Entries that
  // were there before (a crash of an earlier run) stay.
  void NotClosedZuruecknehmen();
  // The device's entry in that list: its project and its id (the open
  // instance's, else the one noted when it was opened, else from ETS's
  // device record).
  std::string NotClosedEintrag(int deviceId);
  // True when the open device `deviceId` has an auto-save file to restore.
  bool AutoSaveVorhanden(int deviceId);
  virtual bool ImportDevice(int deviceId);
  virtual bool CopyDevice(int newDeviceId, int sourceDeviceId, bool flag);
  // The download steps of the download callback (programming the address,
  // read-out, compile and download through the target system); answers the
  // callback's result. Without a target system nothing is downloaded: 0.
  // (MainDownload.cpp)
  virtual int DownloadSchritte(std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog, std::uint16_t oldAddress,
                               std::uint16_t newAddress, int deviceId, HWND wnd);
  // (MainReco.cpp)
  virtual bool ReadDeviceCommunicationImage(std::string& fileName, int applicationNumber);
  virtual bool ReconstructDeviceImage(bool fragen, const std::string& fileName, bool etsModus);
  // The device-picture preview (MainBefehle.cpp; its window is a service of
  // SpeichernDienste).
  virtual void OpenPreview();
  virtual bool PreviewExists();
  virtual void GetPreviewPos(int& top, int& left);
  // The preview window: forget it after it closed, highlight the button of
  // a Handle, show the picture without highlight.
  virtual void PreviewGeschlossen();
  virtual void PreviewSelect(int handle);
  virtual void PreviewRestore();
  // The open global-parameter dialog fills its grid (message 1207).
  virtual void GlobalParameterInit(int objekt, int position);  // (MainBefehle.cpp)
  // Sets the abort flag of the running read-out (message 1209). (MainReco.cpp)
  virtual void RecoAbbruch();
  // A progress text of the target system (line 1 or 2) for the progress dialog.
  virtual void FortschrittText(int /*zeile*/, const std::string& /*text*/) {}
  // A command of the menus whose work another part builds; the name is the
  // action's. Recorded for scripted runs.
  virtual void Befehl(const std::string& name) { LetzterBefehl = name; }

  // ---- the roads: compile, download, serial download, read-out and
  // reconstruction (MainCompiler.cpp, MainDownload.cpp, MainRs232.cpp,
  // MainReco.cpp, MainDemo.cpp; declarations of their types in MainStrassen.h)
  bool Compiler(K472Zielsystem::TK472Zielsystem* zielsystem);
  void SetSystemFlags(K472Zielsystem::TK472Zielsystem* zielsystem);
  void ReconstructDevice();
  bool ReadDeviceImage(bool fragen, std::string& fileName);
  bool RecoDataPrintToFile();
  bool GetListObjectData(std::multimap<int, tagRecEtsDbObjectData>& liste);
  static std::uint16_t MergeGrpAdrStringToWord(const std::string& text);
  bool DownloadRs232Options();
  bool DownloadRs232Start();
  bool DoDownloadRs232(HWND progressDialog, TDownloadRs232Options options);
  // Binds the menu actions of the roads to the commands above.
  void StrassenAktionenBinden();
  // Fills the demo configuration of the current device (a scripted run's "demo").
  bool DemoKonfiguration();
  // The scripted user's words of the roads: "demo" (DemoKonfiguration),
  // "read-device-image" (the device read out into its image file) and
  // "reconstruct-device" (read out and rebuild the device, the question
  // answered Yes). False for any other word. (MainDemo.cpp)
  bool StrassenBedienung(const std::string& befehl, const std::string& rest);
  // Read-out and rebuild of the current device (ReconstructDevice), asking
  // first when `fragen` is set.
  void RekonstruiereGeraet(bool fragen);
  // The dialogs of the roads that a scripted or headless run answers
  // (MainStrassen.h); null: the standard ones.
  TStrassenDialoge* StrassenDialoge = nullptr;

  // ---- save files, crash recovery, export and import, clipboard, printing and
  // the small commands (MainSpeichern.cpp, MainExport.cpp, MainBefehle.cpp,
  // MainDrucken.cpp; the services in MainSpeichern.h)
  void RestoreSaveCopy();
  void Export();
  void Import();
  bool ImportUserDaten();
  bool DatenImport(const std::string& datei);
  bool SaveGlobalParameterToFile(TMemoryStream* daten, const std::string& datei);
  void CreateDlgGlobalParameter();
  void Kopieren();
  void Einfuegen();
  void ResetAktDevInst();
  // Closes a project window for the reset: out of the list, then destroyed.
  virtual void FormVerwSchliessen(TFormVerwBasis* fenster);
  void ClickMenuTool(int tag);
  void JumpToObject();
  void CreateDlgLinkToGrpAddr();
  bool NeedDlgHeizungsuhr();
  bool NeedDlgSteuerFunktion();
  void ShowDlgHeizungsuhr();
  void ShowDlgSteuerfunktion();
  void DeactivateActiveGridCell();
  // The hidden item "t" of the project menu: the device object's grid rows
  // as text (every cell followed by ",", one line per row) in a message box.
  void t1Click();
  void SeitenVorschau();
  void Drucken();
  void MakeDrucken(bool vorschau);
  // Binds the menu actions of these commands.
  void SpeichernAktionenBinden();
  // The dialogs, clipboard, printer and desktop these commands use; null:
  // none installed (dialogs answer Cancel, the clipboard is the program's
  // own, nothing is printed or started).
  TSpeichernDienste* SpeichernDienste = nullptr;
  // Set by DatenImport when the user cancelled the import choice.
  bool ImportAbgebrochen = false;

  // ---- fields, in their order ------------------------------------------------
  std::array<std::uint16_t, 4> MinEtsVersion{1, 2, 0, 101};
  bool CdiLinkToSubGroup = false;
  std::int32_t TimeOutDefault = 10000;
  std::int32_t TimeOutKind = 0;
  std::int32_t CloseTimeOutDefault = 1800000;
  std::int32_t DeletingDeviceId = -1;
  std::map<std::int32_t, std::unique_ptr<TDeviceInstanz>> DeviceInstances;
  // The list entries of the devices opened for editing in this run, kept
  // for their closing after the instance has gone.
  std::map<std::int32_t, std::string> NotClosedEintraege;
  // Those of them this run put into the list (not there when the device
  // was opened) and that are still in it.
  std::set<std::string> NotClosedNeu;
  int SavedWindowState = WsNormal;
  std::string WorkDir;
  std::string ModuleName;
  std::string ExportExtension;
  bool ShowPreview = true;
  bool AbortFlag = false;
  void* DlgGlobalParameter = nullptr;
  void* RecoZielsystem = nullptr;
  TDeviceInstanz* AktDevInst = nullptr;

  TZeitgeber TimerTimeoutClose{"TimerTimeoutClose", 1800000, true};
  TZeitgeber TimerStartEdit{"TimerStartEdit", 10, false};
  TZeitgeber TimerOpenPreview{"TimerOpenPreview", 1, false};

  // The window as the headless form keeps it (the Qt window overrides the
  // hooks that read and write these).
  bool Sichtbar = true;
  int FensterZustand = WsMinimized;
  int Top = 0, Left = 0, Height = 371, Width = 560;
  std::string Caption, ApplicationTitle;
  bool Geschlossen = false;
  std::string LetzterBefehl;
  bool ToolMenuVisible = true;
  bool RekonstruktionMenuVisible = false;

  // One line per answered callback for a scripted run's record ("create-device
  // result=1 finished=1 timeout=1800000 deleting=-1"); empty: none.
  std::function<void(const std::string&)> Protokoll;

 protected:
  // The frame of every ETS callback, named for its record: answers
  // "failure, finished" until the body decides otherwise; an exception that
  // leaves the body is shown and answered as a failure with the close
  // time-out running again (ETS would otherwise wait for an answer that
  // never comes); on every exit the answer is recorded once.
  void Rueckruf(const char* name, bool& finished, int& result, const std::function<void()>& arbeit);
  // The common end of a callback: close time-out restarted, auto-save off.
  void RueckrufEnde();
  void RueckrufProtokoll(const std::string& name, int result, bool finished);
  // The common start of a callback's work: result 0, finished; false when
  // ETS's version is refused, else the log starts.
  bool RueckrufBeginn(bool& finished, int& result);
  // A callback that runs one device command: close time-out stopped while
  // it works; result 1 when the command succeeds.
  void GeraetRueckruf(bool& finished, int& result, const std::function<bool()>& befehl);
  void LogStart();
  TDeviceInstanz* FindeOderErzeuge(int deviceId, const DAL_DEVICE& record, bool& fehler);
};

// The main form's busy cursor for the length of a block, also when the
// block ends by an exception.
class TBusy {
 public:
  explicit TBusy(TFormMainKern& f) : F_(f) { F_.SetCursorBusy(true); }
  ~TBusy() { F_.SetCursorBusy(false); }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TFormMainKern& F_;
};

// The main form and the active project window; null when there is none.
extern TFormMainKern* FormMain;
extern TFormVerwBasis* FormVerw;

}  // namespace K47
