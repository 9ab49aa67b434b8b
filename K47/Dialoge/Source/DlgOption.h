#pragma once
// TDlgOptionenModell: the options dialog as a model. Three pages: the cell
// grid's look ("Tabelle"), auto-save, initialisation template and database
// check ("Optionen"), and the firmware, download and system-flag settings
// ("Hardware"). The settings live in the program INI file (sections
// Options and Initialisierung), in the data module's fields (some changed
// live while the dialog is open, the colours put back by Cancel), in the
// ETS profile of the plug-in and in the device's system flags. The Qt
// dialog TDlgOptionen (DlgOptionView.h) shows it.
//
// The program fills a TOptionenDatenModul from TDM, builds the model with
// it, shows it through the dialog service and takes the struct back into
// TDM (the live values matter while the dialog is open: the project windows
// read the colours on WM_USER_LOADCOLOR).
#include <WinUser.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "DlgSchaltzeiten.h"

class TEts2Cdi;

namespace K47 {

// The data module's fields the dialog reads and writes.
struct TOptionenDatenModul {
  // ColorGridCommmon, ColorGridCell, ColorGridTitle, ColorGridCellReadOnly.
  std::array<int, 4> Farben{};
  int Gitternetzlinien = 1;
  bool GridAutoSize = true;
  int GridColDefSize = 150;
  bool TableAutoCellActivate = true;
  int TabelAutoCellActivateRowNumber = 0;  // counted from 0
  bool AutoSave = true;
  int AutoSaveMinuten = 10;
  bool GlobalParameterAktiv = false;  // the global-parameter feature is on
  bool ShowGlobalParameterTag = false;
};

// What the dialog needs of the program besides the data module's fields.
class TOptionenProgramm {
 public:
  virtual ~TOptionenProgramm() = default;
  // TDM::StartTimerAutoSave: the timer runs every AutoSaveMinuten minutes
  // while `an`.
  virtual void StartTimerAutoSave(bool an) = 0;
};

// The ETS profile of the plug-in as the dialog uses it.
class TOptionenProfil {
 public:
  virtual ~TOptionenProfil() = default;
  virtual bool Read(const std::string& section, const std::string& key, int& value, int def) = 0;
  virtual bool Read(const std::string& section, const std::string& key, bool& value, bool def) = 0;
  virtual bool Read(const std::string& section, const std::string& key, std::string& value,
                    const std::string& def) = 0;
  virtual bool Write(const std::string& section, const std::string& key, int value) = 0;
  virtual bool Write(const std::string& section, const std::string& key, bool value) = 0;
  virtual bool Write(const std::string& section, const std::string& key, const std::string& value) = 0;
  // The whole section of the profile's file, read as GetPrivateProfileSectionA
  // does into a buffer of `groesse` characters: `puffer` holds the entries,
  // the answer is the count of characters; false when the profile's file is
  // not known (GetEtsInfo failed).
  virtual bool LeseAbschnitt(const std::string& section, std::string& puffer, DWORD groesse, DWORD& laenge) = 0;
};

// The profile over the ETS connection: TEtsProfile for the keys, and the
// file DllWorkDir + ModulName + ".ini" of GetEtsInfo for the section.
class TEtsOptionenProfil : public TOptionenProfil {
 public:
  explicit TEtsOptionenProfil(TEts2Cdi* cdi) : fCdi(cdi) {}
  bool Read(const std::string& section, const std::string& key, int& value, int def) override;
  bool Read(const std::string& section, const std::string& key, bool& value, bool def) override;
  bool Read(const std::string& section, const std::string& key, std::string& value, const std::string& def) override;
  bool Write(const std::string& section, const std::string& key, int value) override;
  bool Write(const std::string& section, const std::string& key, bool value) override;
  bool Write(const std::string& section, const std::string& key, const std::string& value) override;
  bool LeseAbschnitt(const std::string& section, std::string& puffer, DWORD groesse, DWORD& laenge) override;

 private:
  TEts2Cdi* fCdi;
};

// The device as the options dialog sees it.
struct TOptionenGeraet {
  int EtsTypNummer = 0;                  // tagRecDeviceEtsInfo's ETS type number
  TDlgSystemFlags* Flags = nullptr;      // null: not a K472 device instance
  bool HatReglerFunktion = false;        // a TReglerFunktion (6922) exists
  bool HatSzenenFunktion = false;        // a TSzenenFunktion (6927) exists
};

class TDlgOptionenModell {
 public:
  static constexpr int kModalOk = 7;
  static constexpr int kHilfeKontext = 5000;

  // dm: the data module's fields, live (null: the dialog reads, writes and
  // changes nothing). iniDatei: the program INI file. firmwareOrdner: the
  // folder of the firmware files (ends with a separator). hMainWnd receives
  // WM_USER_LOADCOLOR, WM_USER_LOADSIZE, WM_USER_ETSOBJEKTCHECK and
  // WM_USER_AKTUALISIEREANSICHT. Runs the opening sequence.
  TDlgOptionenModell(TOptionenDatenModul* dm, TOptionenProgramm* programm, TOptionenProfil* profil,
                     const TOptionenGeraet& geraet, std::string iniDatei, std::string firmwareOrdner, HWND hMainWnd);

  // --- user actions ------------------------------------------------------
  void BtnOkClick();
  void BtnCancelClick();
  void Schliessen() { if (ModalResult == 0) ModalResult = 2; }
  // A colour the user confirmed in the colour dialog for panel 0..3
  // (background, cells, titles, read-only cells).
  void SetFarbe(int panel, int farbe);
  void ButtonColorPreviewClick();
  void CBGridLineClick(bool checked);
  void CBGridAutoSizeClick(bool checked);
  void EditGridColDefSizeEnter();
  void EditGridColDefSizeExit();
  void CheckBoxAutoCellClick(bool checked);
  void EditAutoCellRowExit();
  void CBAutoSaveClick(bool checked) { AutoSave = checked; }
  void UpDownAutoSaveChanging(int position);
  void EditAutoSaveChange(const std::string& text);
  void CBShowGlobalParameterTagClick(bool checked) { ShowGlobalParameterTag = checked; }
  void RBInitClick(int modus);
  void EditInitFileChange(const std::string& text) { EditInitFile = text; }
  // The file the user confirmed in the browse dialog.
  void BtnInitFileGewaehlt(const std::string& datei) { EditInitFile = datei; }
  void ButtonDBCheckClick();
  void CbxIdUserFirmChange(int index);
  void EditRepeatExit();
  void ButtonDefaultClick();

  // --- the browse dialog's settings ---------------------------------------
  std::string TypSuffix() const { return fTypSuffix; }
  std::string InitDateiFilter() const;
  std::string InitDateiTitel() const;
  std::string UserCreateIniFile() const { return fUserCreateIniFile; }

  // --- firmware list --------------------------------------------------------
  static std::string GetVersionTextFromId(int id);
  const std::map<int, std::string>& FirmwareListe() const { return fFirmware; }

  // --- what the view shows ------------------------------------------------
  int Seite = 0;  // 0 Tabelle, 1 Optionen, 2 Hardware
  bool CBAskOverwrite = true, CBNoSystemFiles = true, CBShowDlgAbfrName = true;
  bool CBGridAutoSize = true;
  std::string EditGridColDefSize;
  bool EditGridColDefSizeEnabled = false;
  bool CheckBoxAutoCell = true;
  std::string EditAutoCellRow;
  bool EditAutoCellRowEnabled = true;
  std::array<int, 4> Panels{};
  bool CBGridLine = false;
  bool GlobalParameterVisible = false;
  bool ShowGlobalParameterTag = false;
  bool AutoSave = false;
  int UpDownAutoSave = 1;
  std::string EditAutoSave;
  int InitModus = 0;
  std::string EditInitFile;
  bool EditInitFileEnabled = false;
  // Hardware page.
  std::vector<std::string> CbxIdUserFirmItems;
  int CbxIdUserFirmIndex = -1;
  std::string PanelFileUserFirmCaption, PanelFileUserFirmHint;
  std::string EditRepeat;
  bool CheckBoxShowFwUpgradeMessage = false;
  bool CheckBoxAllTransfer = false;
  bool CheckBoxKeepUserParameter = false, CheckBoxKeepUserParameterEnabled = true;
  bool CheckBoxKeepScenesParameter = false, CheckBoxKeepScenesParameterEnabled = true;
  int ModalResult = 0;

  // The fields as read (for tests and the view's hints).
  int IdUserFirm() const { return fIdUserFirmGewaehlt; }
  std::string FileUserFirm() const { return fFileUserFirmGewaehlt; }
  int RepeatCount() const { return fRepeat; }

 private:
  void GetRegData();
  void SetRegData();
  void GetEtsRegData();
  void SetEtsRegData();
  void GetSystemFlags();
  void SetSystemFlags();
  bool ReadFirmwareFileDataFromProfile();
  bool FillCbxWithIdUserFirm(const std::string& dateiName);
  std::string GetFileUserFirmFromMap(int id) const;
  int GetLastValidIdUserFirmFromMap() const;
  int GetIdUserFirmFromMap(const std::string& dateiName) const;
  void SetFileUserFirm(const std::string& datei);
  void SelectFirmwareIdFromId(int id);
  // Reports a failed step (box and exception, caught by the operation).
  [[noreturn]] void Fehler(const std::string& methode, const std::string& text, int zeile);
  int LiesZahl(const std::string& text, int sonst) const;

  TOptionenDatenModul* fDm;
  TOptionenProgramm* fProgramm;
  TOptionenProfil* fProfil;
  TOptionenGeraet fGeraet;
  std::string fIniDatei;
  std::string fFirmwareOrdner;
  HWND fMainWnd;
  std::string fTypSuffix;
  std::string fUserCreateIniFile;
  std::string fCreateIniFileAlt;
  std::array<int, 4> fFarbenGesichert{};
  int fGitterGesichert = 0;
  int fBreiteVorher = -1;
  // Hardware fields; -1 and empty until read.
  int fIdBcuFirm = -1;
  int fIdUserFirmGelesen = -1;
  int fIdUserFirmGewaehlt = -1;
  std::string fFileUserFirmGelesen, fFileUserFirmGewaehlt;
  int fRepeat = -1;
  bool fHinweisGelesen = false;
  std::map<int, std::string> fFirmware;
};

// TDM::AOptionExecute's dialog: opens the options over the data module's
// fields through the dialog service; true after OK (INI file, profile and
// system flags are written, the auto-save timer restarted and the messages
// sent). The fields in `dm` are live while the dialog is open and hold the
// data module's new values afterwards, also after Cancel (the colours are
// then the old ones again).
bool AOptionExecute(TOptionenDatenModul& dm, TOptionenProgramm* programm, TOptionenProfil* profil,
                    const TOptionenGeraet& geraet, const std::string& iniDatei, const std::string& firmwareOrdner,
                    HWND hMainWnd);

}  // namespace K47
