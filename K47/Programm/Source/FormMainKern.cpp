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

namespace {
// A text field of an ETS record (Windows-1252, zero-terminated within its size).
std::string RecordText(const char* feld, std::size_t groesse) {
  return Win1252ToUtf8(std::string(feld, strnlen(feld, groesse)));
}

// Busy cursor for the length of a block.
class TBusy {
 public:
  explicit TBusy(TFormMainKern& f) : F_(f) { F_.SetCursorBusy(true); }
  ~TBusy() { F_.SetCursorBusy(false); }

 private:
  TFormMainKern& F_;
};
}  // namespace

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
  // 1.
  AktDevInst = nullptr;
  ExportExtension = ExtExport;
  DeletingDeviceId = -1;
  // 2.-4.
  GetRegData();
  if (DM) DM->MainWindowHandle = Handle();
  LadeTexte();
  // 5.
  if (ModuleName.empty()) {
    std::string eingabe;
    if (!InputQuery("Devicetype", "Set module name, e.g. 244_ID", eingabe)) eingabe.clear();
    ModuleName = eingabe;
  }
  // 6., 7.
  Cdi = new TEts2Cdi_Extended1(this, ModuleName, false);
  BindCallbacks();
  // 8.-10.
  CloseTimeOutDefault = 1800000;
  HideWindow();
  TimerStartEdit.SetEnabled(true);
  // 11., 12.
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
  // 15., 16.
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

namespace {
// Runs a callback so that an exception inside it still answers ETS: it is
// shown with its time stamp, the answer is a failure and the close time-out
// runs again (ETS would otherwise wait for an answer that never comes).
template <typename F>
void Sicher(TFormMainKern& f, bool& finished, int& result, F&& arbeit) {
  try {
    arbeit();
  } catch (const Exception& e) {
    f.ApplicationEventsException(e.Message(), "Exception", "TFormMain");
    finished = true;
    result = 0;
    f.TimerTimeoutCloseStart(-1);
  } catch (const std::exception& e) {
    f.ApplicationEventsException(e.what(), "std::exception", "TFormMain");
    finished = true;
    result = 0;
    f.TimerTimeoutCloseStart(-1);
  }
}
}  // namespace

void TFormMainKern::BindCallbacks() {
  LOG_FKT("TFormMainKern::BindCallbacks");
  if (!Cdi) return;
  Cdi->OnCdiCreateDevice = [this](bool& f, int& r, int m, int d, const std::string& t) { Sicher(*this, f, r, [&] { OnCdiCreateDevice(f, r, m, d, t); }); };
  Cdi->OnCdiDeleteDevice = [this](bool& f, int& r, int d) { Sicher(*this, f, r, [&] { OnCdiDeleteDevice(f, r, d); }); };
  Cdi->OnCdiEditParameters = [this](bool& f, int& r, int d) { Sicher(*this, f, r, [&] { OnCdiEditParameters(f, r, d); }); };
  Cdi->OnWmUserSvStop = [this] { OnWmUserSvStop(); };
  Cdi->OnCdiDoDownload2 = [this](bool& f, int& r, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog,
                                 std::uint16_t alt, std::uint16_t neu, int d, HWND w) { Sicher(*this, f, r, [&] { OnCdiDoDownload2(f, r, mode, prog, alt, neu, d, w); }); };
  Cdi->OnCdiLinkObjToSubGroup = [this](bool& f, int& r, int d, std::int16_t n, int s) { Sicher(*this, f, r, [&] { OnCdiLinkObjToSubGroup(f, r, d, n, s); }); };
  Cdi->OnCdiUnlinkObjFromSubGroup = [this](bool& f, int& r, int d, std::int16_t n, int s) { Sicher(*this, f, r, [&] { OnCdiUnlinkObjFromSubGroup(f, r, d, n, s); }); };
  Cdi->OnCdiEditObject = [this](bool& f, int& r, int o) { Sicher(*this, f, r, [&] { OnCdiEditObject(f, r, o); }); };
  Cdi->OnCdiExportDevice = [this](bool& f, int& r, std::vector<std::string>& files, int d) { Sicher(*this, f, r, [&] { OnCdiExportDevice(f, r, files, d); }); };
  Cdi->OnCdiImportDevice = [this](bool& f, int& r, int d) { Sicher(*this, f, r, [&] { OnCdiImportDevice(f, r, d); }); };
  Cdi->OnCdiCopyDevice = [this](bool& f, int& r, int n, int q, bool flag) { Sicher(*this, f, r, [&] { OnCdiCopyDevice(f, r, n, q, flag); }); };
  Cdi->OnCdiDoReconstruct = [this](bool& f, int& r, int mode, int app, int d, std::string& datei) { Sicher(*this, f, r, [&] { OnCdiDoReconstruct(f, r, mode, app, d, datei); }); };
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
  // 2., 3.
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
  if (!instanz) return false;
  DeviceInstances[id].reset(instanz);
  AktDevInst = instanz;
  // 5., 6.
  SetInitDataToDevice(instanz);
  // 7.
  if (!instanz->CreateNewDevice(Handle())) return false;
  instanz->WriteBlob();
  instanz->SetGrpAdrGeladen(false);
  SetParamDeviceIdToEts(id);
  ApplCloseOrHide(false, false, false, false);
  return true;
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
  // 1.
  bool result = false;
  if (DM) {
    DM->SwCreatedVersion = "unknown";
    DM->SwCreatedDate = "unknown";
  }
  AbortFlag = false;
  // 2.
  RecDlgProgress progress;
  progress.Caption = Spredit::Text(9240);
  progress.Text = Spredit::Text(9174);
  progress.Maximum = 6;
  progress.Owner = Handle();
  StartDlgProgress(progress);
  int schritt = 0;
  auto weiter = [&] { SetDlgProgress(++schritt, progress); };
  do {
    // 4.
    GetEtsRegData();
    weiter();
    // 5.
    DAL_DEVICE record{};
    record.Size = sizeof(DAL_DEVICE);
    if (!Cdi || Cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, record) != DAL_OK) {
      std::memset(&record, 0, sizeof(record));
      record.Size = sizeof(DAL_DEVICE);
      record.DeviceId = deviceId;
    }
    // 6.
    bool fehler = false;
    TDeviceInstanz* instanz = FindeOderErzeuge(deviceId, record, fehler);
    if (fehler || !instanz) break;
    AktDevInst = instanz;
    if (AbortFlag) break;
    // 7.
    SetInitDataToDevice(instanz);
    // 8.
    const std::string name = RecordText(record.Name, sizeof(record.Name));
    const std::string beschreibung = RecordText(record.Description, sizeof(record.Description));
    SetApplicationTitle(name);
    SetCaption(beschreibung.empty() ? name : name + " [" + ReplaceAll(beschreibung, "\r\n", " ") + "]");
    // 9.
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
    // 10.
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
  // 12.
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
