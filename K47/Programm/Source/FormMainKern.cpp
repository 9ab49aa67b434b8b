// TFormMainKern: construction, creation and destruction of the main form,
// the device handling of the ETS callbacks (create, open, delete, open
// visibly, rebuild the project windows) and the action handlers.
#include "FormMainKern.h"

#include "DaMo.h"
#include "FormVerwModell.h"
#include "MyRegistry.h"
#include "Spredit.h"

#include <IniNamen.h>
#include <LogFkt.h>
#include <OrdnerNamen.h>
#include <StdDialoge.h>
#include <SysUtils.h>
#include <Win1252.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#if __has_include("DevInstK472.h")
#include "DevInstK472.h"
#define K47_HAT_DEVINSTK472 1
#endif

namespace fs = std::filesystem;

namespace K47 {

TFormMainKern* FormMain = nullptr;
TFormVerwBasis* FormVerw = nullptr;

TFormMainKern::TFormMainKern(const std::string& moduleName) {
  LOG_FKT("TFormMainKern::TFormMainKern");
  MinEtsVersion = {1, 2, 0, 101};
  TimeOutDefault = 10000;
  ModuleName = moduleName;
  FormMain = this;
  TimerTimeoutClose.OnTimer = [this] { TimerTimeoutCloseTimer(); };
  TimerStartEdit.OnTimer = [this] { TimerStartEditTimer(); };
  TimerOpenPreview.OnTimer = [this] { TimerOpenPreviewTimer(); };
}

TFormMainKern::~TFormMainKern() {
  FormDestroy();
  if (FormMain == this) FormMain = nullptr;
}

void TFormMainKern::FormCreate() {
  LOG_FKT("TFormMainKern::FormCreate");
  // No device yet, the export extension, no deletion under way.
  AktDevInst = nullptr;
  ExportExtension = ExtExport;
  DeletingDeviceId = -1;
  // The program settings, the main window handle for the data module, the language texts.
  GetRegData();
  if (DM) DM->MainWindowHandle = Handle();
  LadeTexte();
  // Without a module name the user is asked for one.
  if (ModuleName.empty()) {
    std::string eingabe;
    if (!InputQuery("Devicetype", "Set module name, e.g. 244_ID", eingabe)) eingabe.clear();
    ModuleName = eingabe;
  }
  // The connection to ETS and its callbacks.
  Cdi = new TEts2Cdi_Extended1(this, ModuleName, false);
  BindCallbacks();
  // Hidden until a callback needs the window; visible editing starts on its timer.
  CloseTimeOutDefault = 1800000;
  HideWindow();
  TimerStartEdit.SetEnabled(true);
  // No reconstruction target yet; the reconstruction menu only where the settings enable it.
  RecoZielsystem = nullptr;
  TDM* dm = DaMo();
  RekonstruktionMenuVisible = false;
  SetMenuVisible("MRekonstruktion", false);
  if (dm) {
    if (TAktion* a = dm->Aktion("AReconstructDevice")) a->Enabled = false;
    if (dm->EnableReconstruction) {
      RekonstruktionMenuVisible = true;
      SetMenuVisible("MRekonstruktion", true);
      if (TAktion* a = dm->Aktion("AReconstructDevice")) a->Enabled = true;
      for (const char* name : {"AReadDeviceImage", "AReconstructDeviceImage", "ARecoDataPrintToFile"})
        if (TAktion* a = dm->Aktion(name)) a->Visible = dm->MenueReadAndReconstructDeviceImage;
    }
  }
  // 14. The program's data folder: the folder of its written files.
  if (DM) WorkDir = DM->SchreibOrdnerPfad() + GeraetKennung + "/";
  // The close time-out, no global-parameter dialog, the commands bound.
  TimerTimeoutCloseStart(300000);
  DlgGlobalParameter = nullptr;
  AktionenBinden();
}

void TFormMainKern::FormDestroy() {
  LOG_FKT("TFormMainKern::FormDestroy");
  AktDevInst = nullptr;
  DeviceInstances.clear();
  delete Cdi;
  Cdi = nullptr;
  // The project windows go with the main form: the active one is no more.
  if (std::find(FormVerwList.begin(), FormVerwList.end(), FormVerw) != FormVerwList.end()) FormVerw = nullptr;
  FormVerwList.clear();
  CloseLogFkt();
}

void TFormMainKern::BindCallbacks() {
  LOG_FKT("TFormMainKern::BindCallbacks");
  if (!Cdi) return;
  Cdi->OnCdiCreateDevice = [this](bool& f, int& r, int m, int d, const std::string& t) {
    Rueckruf("create-device", f, r, [&] { OnCdiCreateDevice(f, r, m, d, t); });
  };
  Cdi->OnCdiDeleteDevice = [this](bool& f, int& r, int d) {
    Rueckruf("delete-device", f, r, [&] { OnCdiDeleteDevice(f, r, d); });
  };
  Cdi->OnCdiEditParameters = [this](bool& f, int& r, int d) {
    Rueckruf("edit-parameters", f, r, [&] { OnCdiEditParameters(f, r, d); });
  };
  Cdi->OnWmUserSvStop = [this] { OnWmUserSvStop(); };
  Cdi->OnSitzungsEnde = [this] { OnSitzungsEnde(); };
  Cdi->OnCdiDoDownload2 = [this](bool& f, int& r, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog, std::uint16_t alt,
                                 std::uint16_t neu, int d, HWND w) {
    Rueckruf("download", f, r, [&] { OnCdiDoDownload2(f, r, mode, prog, alt, neu, d, w); });
  };
  Cdi->OnCdiLinkObjToSubGroup = [this](bool& f, int& r, int d, std::int16_t n, int s) {
    Rueckruf("link", f, r, [&] { OnCdiLinkObjToSubGroup(f, r, d, n, s); });
  };
  Cdi->OnCdiUnlinkObjFromSubGroup = [this](bool& f, int& r, int d, std::int16_t n, int s) {
    Rueckruf("unlink", f, r, [&] { OnCdiUnlinkObjFromSubGroup(f, r, d, n, s); });
  };
  Cdi->OnCdiEditObject = [this](bool& f, int& r, int o) {
    Rueckruf("edit-object", f, r, [&] { OnCdiEditObject(f, r, o); });
  };
  Cdi->OnCdiExportDevice = [this](bool& f, int& r, std::vector<std::string>& files, int d) {
    Rueckruf("export", f, r, [&] { OnCdiExportDevice(f, r, files, d); });
  };
  Cdi->OnCdiImportDevice = [this](bool& f, int& r, int d) {
    Rueckruf("import", f, r, [&] { OnCdiImportDevice(f, r, d); });
  };
  Cdi->OnCdiCopyDevice = [this](bool& f, int& r, int n, int q, bool flag) {
    Rueckruf("copy", f, r, [&] { OnCdiCopyDevice(f, r, n, q, flag); });
  };
  Cdi->OnCdiDoReconstruct = [this](bool& f, int& r, int mode, int app, int d, std::string& datei) {
    Rueckruf("reconstruct", f, r, [&] { OnCdiDoReconstruct(f, r, mode, app, d, datei); });
  };
}

TDeviceInstanz* TFormMainKern::NeueDeviceInstanz(const DAL_DEVICE* device, TFormVerwBasis* formVerw) {
#ifdef K47_HAT_DEVINSTK472
  return new TDeviceInstanzK472(this, device, formVerw);
#else
  (void)device;
  (void)formVerw;
  return nullptr;
#endif
}

TFormVerwBasis* TFormMainKern::CreateFormVerw() {
  LOG_FKT("TFormMainKern::CreateFormVerw");
  TFormVerwBasis* aktiv = FormVerw;
  TFormVerwBasis* fenster = NeuesFormVerw();
  if (!fenster) return nullptr;
  // A further window takes over the active one's device and view.
  if (aktiv) FormVerwUebernehmen(fenster, aktiv, AktDevInst);
  FormVerw = fenster;
  if (std::find(FormVerwList.begin(), FormVerwList.end(), fenster) == FormVerwList.end())
    FormVerwList.push_back(fenster);
  return fenster;
}

// ---- device handling ----------------------------------------------------------

std::string TFormMainKern::TypSuffix(TDeviceInstanz* instanz) {
  tagRecDeviceEtsInfo info;
  try {
    if (instanz) instanz->GetDeviceEtsInfo(info);
  } catch (const std::exception&) {
    // ETS cannot tell the type: the keys without a type are read.
    info = tagRecDeviceEtsInfo();
  }
  // The same rule as the file dialogs' extension: the last two characters.
  const std::string& typ = info.TypNummerText;
  return ExtTypPrefix + (typ.size() >= 2 ? typ.substr(typ.size() - 2) : typ);
}

void TFormMainKern::SetInitDataToDevice(TDeviceInstanz* instanz) {
  LOG_FKT("TFormMainKern::SetInitDataToDevice");
  if (!instanz || !DM) return;
  const std::string suffix = TypSuffix(instanz);
  std::string exe = DM->ExeName;
  const std::string initDatei = DM->SchreibOrdnerPfad() + "Init/default." + suffix;
  TMyRegistry reg;
  const std::string sektion = IniPrefix + IniInitialisierung;
  int modus = 0;
  std::string datei, import;
  reg.ReadIniInteger(DM->IniFileName, sektion, IniModus + "_" + suffix, 0, modus);
  reg.ReadIniString(DM->IniFileName, sektion, IniCreateIniFile + "_" + suffix, initDatei, datei);
  reg.ReadIniString(DM->IniFileName, sektion, IniUserCreateIniFile + "_" + suffix, initDatei, import);
  instanz->SetInitModus(static_cast<char>(modus));
  instanz->SetInitDatei(datei);
  instanz->SetImportDatei(import);
}

bool TFormMainKern::CreateDevice(const DAL_DEVICE* record) {
  LOG_FKT("TFormMainKern::CreateDevice");
  if (!record) return false;
  // A project window for the new device.
  if (!FormVerw) CreateFormVerw();
  ProcessMessages();
  // 4. A stale instance of the same id (an earlier callback's) is replaced,
  // so no instance is ever held outside the map.
  const int id = record->DeviceId;
  auto alt = DeviceInstances.find(id);
  if (alt != DeviceInstances.end()) {
    if (AktDevInst == alt->second.get()) AktDevInst = nullptr;
    DeviceInstances.erase(alt);
  }
  TDeviceInstanz* instanz = NeueDeviceInstanz(record, FormVerw);
  if (!instanz) {
    MessageBoxA(Handle(), "TFormMain::OnCdiCreateDevice()::CreateDevice(DalDevice) == 0", "Fehler", MB_ICONERROR);
    return false;
  }
  DeviceInstances[id].reset(instanz);
  AktDevInst = instanz;
  // The device takes its initial files.
  SetInitDataToDevice(instanz);
  // The device builds its default objects and stores them in ETS. A device
  // that could not be made, or whose data ETS did not store, has said why;
  // data not stored leave a device that the next open makes again.
  if (!instanz->CreateNewDevice(Handle())) return false;
  const bool gespeichert = instanz->WriteBlob();
  instanz->SetGrpAdrGeladen(false);
  SetParamDeviceIdToEts(id);
  ApplCloseOrHide(false, false, false, false);
  return gespeichert;
}

TDeviceInstanz* TFormMainKern::FindeOderErzeuge(int deviceId, const DAL_DEVICE& record, bool& fehler) {
  fehler = false;
  auto it = DeviceInstances.find(deviceId);
  if (it != DeviceInstances.end()) {
    if (!it->second) fehler = true;
    return it->second.get();
  }
  TDeviceInstanz* instanz = NeueDeviceInstanz(&record, FormVerw);
  if (!instanz) {
    fehler = true;
    return nullptr;
  }
  DeviceInstances[deviceId].reset(instanz);
  return instanz;
}

bool TFormMainKern::SetDevice(int deviceId, bool withWindow) {
  LOG_FKT("TFormMainKern::SetDevice");
  // Nothing is known of the software that made the device.
  bool result = false;
  if (DM) {
    DM->SwCreatedVersion = "unknown";
    DM->SwCreatedDate = "unknown";
  }
  AbortFlag = false;
  // The progress dialog of the opening.
  RecDlgProgress progress;
  progress.Caption = Spredit::Text(9240);
  progress.Text = Spredit::Text(9174);
  progress.Maximum = 6;
  progress.Owner = Handle();
  StartDlgProgress(progress);
  int schritt = 0;
  auto weiter = [&] { SetDlgProgress(++schritt, progress); };
  do {
    // ETS's settings.
    GetEtsRegData();
    weiter();
    // The device record from ETS; an empty one when ETS has none.
    DAL_DEVICE record{};
    record.Size = sizeof(DAL_DEVICE);
    const int gelesen = Cdi ? Cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, record) : DAL_ERR;
    // A record that ETS holds but refuses to hand over (damaged in its
    // database) is no device to open: nothing is loaded or written.
    if (Cdi && Cdi->IsConnected() && gelesen == DAL_ERR) {
      MessageBoxA(Handle(), "Die ETS-Daten des Gerätes " + std::to_string(deviceId) + " konnten nicht gelesen werden.",
                  Spredit::Text(9048), MB_ICONEXCLAMATION);
      break;
    }
    if (gelesen != DAL_OK) {
      std::memset(&record, 0, sizeof(record));
      record.Size = sizeof(DAL_DEVICE);
      record.DeviceId = deviceId;
    }
    // The instance of the device, made when there is none.
    bool fehler = false;
    TDeviceInstanz* instanz = FindeOderErzeuge(deviceId, record, fehler);
    if (fehler || !instanz) break;
    AktDevInst = instanz;
    if (AbortFlag) break;
    // The device takes its initial files.
    SetInitDataToDevice(instanz);
    // The window title after the device.
    const std::string name = Win1252Feld(record.Name, sizeof(record.Name));
    const std::string beschreibung = Win1252Feld(record.Description, sizeof(record.Description));
    SetApplicationTitle(name);
    SetCaption(beschreibung.empty() ? name : name + " [" + ReplaceAll(beschreibung, "\r\n", " ") + "]");
    // With a window: the project window shows the device.
    if (withWindow) {
      if (AbortFlag) break;
      if (!FormVerw) CreateFormVerw();
      if (FormVerw) {
        instanz->SetFormVerw(FormVerw);
        const int nummer = FormVerw->GetFormIndex();
        FormVerw->SetCaption(Spredit::Text(9246) + (nummer > 0 ? ":" + std::to_string(nummer) : ""));
        if (AbortFlag) break;
        weiter();
        FormVerw->SetDeviceInstanz(instanz);
        if (AbortFlag) break;
        weiter();
        if (TDM* dm = DaMo())
          FormVerw->LoadColor(static_cast<int>(dm->ColorGridCommon), static_cast<int>(dm->ColorGridCell),
                              static_cast<int>(dm->ColorGridTitle), static_cast<int>(dm->ColorGridCellReadOnly),
                              dm->GridLineWidth);
      }
    }
    // The device's data from ETS.
    if (AbortFlag) break;
    weiter();
    instanz->ClearGrpAdrCache();
    if (!instanz->GetDataFromServer(Handle(), withWindow, false)) break;
    // 11. With the link switch set ETS keeps the associations itself; the
    // device was loaded, so the answer is true.
    SetParamDeviceIdToEts(deviceId);
    if (!CdiLinkToSubGroup) {
      result = instanz->UpdateObjectAssociations();
      if (withWindow && FormVerw) FormVerw->UpdateTreeNamesAndIcon();
    } else {
      result = true;
    }
  } while (false);
  // The progress dialog closes on every way out.
  StopDlgProgress();
  return result;
}

bool TFormMainKern::DeleteDevice(const DAL_DEVICE* record) {
  LOG_FKT("TFormMainKern::DeleteDevice");
  if (!record) return false;
  const std::int32_t id = record->DeviceId;  // packed record: copied before use as a key
  auto it = DeviceInstances.find(id);
  if (it == DeviceInstances.end()) return false;
  AktDevInst = nullptr;
  DeviceInstances.erase(it);
  return true;
}

bool TFormMainKern::OpenIxarVisible(int deviceId) {
  LOG_FKT("TFormMainKern::OpenIxarVisible");
  TBusy busy(*this);
  if (!SetDevice(deviceId, true)) return false;
  RecoveryCheck(true, deviceId);
  RestoreWindow();
  SetForeground();
  if (FormVerw && FormVerw->HasMessageWindow()) FormVerw->ShowMessageWindow(true, true);
  if (DM) {
    TMyRegistry reg;
    reg.ReadIniBool(DM->IniFileName, IniPrefix + IniWindow, IniShowPreview, true, ShowPreview);
  }
  if (ShowPreview) TimerOpenPreview.SetEnabled(true);
  AbgleichFormVerw(FormVerw);
  DM->StartTimerAutoSave(true);
  EditierenBegonnen();
  return true;
}

void TFormMainKern::BuildAllProjectForms() {
  LOG_FKT("TFormMainKern::BuildAllProjectForms");
  if (!AktDevInst) return;
  TBusy busy(*this);
  for (TFormVerwBasis* f : FormVerwList) {
    if (!f) continue;
    f->TreeBeginUpdate();
    f->UpdateSystemNode(AktDevInst->GetMapPointer());
    f->TreeEndUpdate();
  }
}

bool TFormMainKern::LadeGruppenAdressen() {
  LOG_FKT("TFormMainKern::LadeGruppenAdressen");
  return AktDevInst && AktDevInst->LoadGrpAdr() != nullptr;
}

void TFormMainKern::AbgleichFormVerw(TFormVerwBasis* fenster) {
  LOG_FKT("TFormMainKern::AbgleichFormVerw");
  if (fenster) FormVerwAbgleich(FormVerwList, fenster);
}

void TFormMainKern::CreateGroupAddressNodes(TDataBasis* main, TDataBasis* middle, TDataBasis* sub) {
  LOG_FKT("TFormMainKern::CreateGroupAddressNodes");
  FormVerwCreateGroupAddressNodes(FormVerwList, FormVerw, main, middle, sub);
}

// ---- the actions ----------------------------------------------------------------

namespace {
std::vector<TFormMainKern::TAktionenBinder>& AktionenBinderListe() {
  static std::vector<TFormMainKern::TAktionenBinder> liste;
  return liste;
}
}  // namespace

bool TFormMainKern::AktionenBinderAnmelden(TAktionenBinder binder) {
  auto& liste = AktionenBinderListe();
  if (std::find(liste.begin(), liste.end(), binder) == liste.end()) liste.push_back(binder);
  return true;
}

void TFormMainKern::AktionenBinden() {
  LOG_FKT("TFormMainKern::AktionenBinden");
  TDM* dm = DaMo();
  if (!dm) return;
  dm->MainFormExists = [] { return FormMain != nullptr; };
  dm->OnBuildAllProjectForms = [this] { BuildAllProjectForms(); };
  dm->OnAutoSave = [this] { SaveToFile("0"); };
  auto setze = [dm](const char* name, std::function<void()> f) {
    if (TAktion* a = dm->Aktion(name)) a->OnExecute = std::move(f);
  };
  setze("ABeenden", [this] { ApplCloseOrHide(false, false, true, true); });
  setze("AVerwerfen", [this] { ApplCloseOrHide(true, true, true, true); });
  setze("AAbout", [dm] { dm->AAboutExecute(); });
  setze("ASprache", [dm] { dm->ASpracheExecute(); });
  setze("AVollzugriff", [dm] {
    TAktion* a = dm->Aktion("AVollzugriff");
    dm->SetHighAccess(a && a->Checked);
  });
  setze("AProjektierungsfenster", [this] { CreateFormVerw(); });
  setze("AUeberlappend", [this] { MdiAnordnen("cascade"); });
  setze("ANebeneinander", [this] { MdiAnordnen("tile-vertical"); });
  setze("AUebereinander", [this] { MdiAnordnen("tile-horizontal"); });
  setze("ASymbole", [this] { MdiAnordnen("icons"); });
  setze("ACollapseAll", [] { FormVerwBaumBefehl(FormVerw, TFormVerwBaumBefehl::CollapseAll); });
  setze("AExpandAll", [] { FormVerwBaumBefehl(FormVerw, TFormVerwBaumBefehl::ExpandAll); });
  setze("ACollapse", [] { FormVerwBaumBefehl(FormVerw, TFormVerwBaumBefehl::Collapse); });
  setze("AExpand", [] { FormVerwBaumBefehl(FormVerw, TFormVerwBaumBefehl::Expand); });
  setze("AQuickHelp", [] { FormVerwStartQuickHelp(FormVerw); });
  setze("AAutoSave", [this] { SaveToFile("0"); });
  setze("AOption", [this] { OptionenAusfuehren(); });
  setze("ADownloadRs232OptionsStart", [this] { Befehl("ADownloadRs232OptionsStart"); });
  // The other commands' work is built in their own parts of the program,
  // which registered their binders.
  for (TAktionenBinder binder : AktionenBinderListe()) (this->*binder)();
  for (TAktion& a : dm->Aktionen()) {
    const std::string name = a.Name;
    if (!a.OnExecute) {
      a.OnExecute = [this, name] { Befehl(name); };
    } else {
      // The last command run, for scripted runs and their record.
      a.OnExecute = [this, name, f = std::move(a.OnExecute)] {
        LetzterBefehl = name;
        f();
      };
    }
  }
}

}  // namespace K47
