// The main form's small commands: copy and paste of a function object
// through the clipboard, reset of the device, the tools menu, jump to an
// object, link of an object to a new group address, the switching-time
// editors, the global-parameter wizard, and the binding of these commands
// (and of save, import, export, print) to the data module's actions.
#include "FormMainKern.h"
#include "MainSpeichern.h"

#include "DaMo.h"
#include "DevInstK472.h"
#include "DlgGlobalParameter.h"
#include "DlgHeizungsuhr.h"
#include "DlgKleine.h"
#include "DlgLinkToGrpAddr.h"
#include "DlgSteuerFunktion.h"
#include "FormVerwModell.h"
#include "GlobalParameterKontext.h"
#include "MyRegistry.h"
#include "Spredit.h"

#include <DataBasis.h>
#include <DrawGridSE.h>
#include <EtsObjekt.h>
#include <Heizungsuhr.h>
#include <IniNamen.h>
#include <K472Datentypen.h>
#include <K472System.h>
#include <LogFkt.h>
#include <SteuerFunktion.h>
#include <Win1252.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace K47 {

namespace {

TZwischenablage& Ablage(TSpeichernDienste* d) {
  static TEigeneZwischenablage eigene;
  TZwischenablage* z = DiensteOderKeine(d).Zwischenablage();
  return z ? *z : eigene;
}

// The six download options of the device system object, for the editors.
class TSystemFlagsK472 : public TDlgSystemFlags {
 public:
  explicit TSystemFlagsK472(TDeviceInstanzK472& instanz) : Instanz_(instanz) {}
  void GetSystemFlags(std::array<bool, 6>& f) override { Instanz_.GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]); }
  void SetSystemFlags(const std::array<bool, 6>& f) override {
    Instanz_.SetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  }

 private:
  TDeviceInstanzK472& Instanz_;
};

struct TSanduhr {
  explicit TSanduhr(TFormMainKern& f) : F(f) { F.SetCursorBusy(true); }
  ~TSanduhr() { F.SetCursorBusy(false); }
  TFormMainKern& F;
};

// The import that a new device's init mode asks for: the main form's own
// data import of the init file, or the user's choice of a file. A choice
// cancelled by the user imported nothing, so the device is built with its
// defaults.
class TProgrammImport : public TGeraetImportDienst {
 public:
  bool ImportUserDaten() override { return FormMain && FormMain->ImportUserDaten() && !FormMain->ImportAbgebrochen; }
  bool DatenImport(const std::string& datei) override {
    return FormMain && FormMain->DatenImport(datei) && !FormMain->ImportAbgebrochen;
  }
};

}  // namespace

// ---- clipboard ---------------------------------------------------------------------

void TFormMainKern::Kopieren() {
  LOG_FKT("TFormMainKern::Kopieren");
  TDataBasis* objekt = FormVerw ? FormVerw->GetSelData() : nullptr;
  if (!objekt || !AktDevInst) return;
  // The device instance writes the object and its records as text lines.
  TStringList liste;
  if (!AktDevInst->GetCopyData(objekt, &liste)) return;
  // The block is the list's text in the stored code page with a closing
  // zero byte, under the format named after the version text; the blocks of
  // other formats stay.
  std::string block = Utf8ToWin1252(liste.Text());
  block.push_back('\0');
  if (!Ablage(SpeichernDienste).Setzen(AktDevInst->GetVersion(), block))
    MessageBoxA(Handle(), "SetClipboardData", "SetClipboardData", MB_ICONINFORMATION);
}

void TFormMainKern::Einfuegen() {
  LOG_FKT("TFormMainKern::Einfuegen");
  if (!AktDevInst) return;
  TDataBasis* objekt = FormVerw ? FormVerw->GetSelData() : nullptr;
  if (!objekt) return;
  // The block stored under this device version becomes the list of lines;
  // without one the device instance is handed no list.
  std::unique_ptr<TStringList> liste;
  std::string block;
  if (Ablage(SpeichernDienste).Lesen(AktDevInst->GetVersion(), block)) {
    liste = std::make_unique<TStringList>();
    liste->SetText(Win1252ToUtf8(block.substr(0, block.find('\0'))));
  }
  // Every window drops its cell editor and holds its tree while the records
  // come in.
  TFormVerwBasis* aktiv = FormVerw;
  if (aktiv)
    for (TFormVerwBasis* f : FormVerwList)
      if (f) {
        f->DeleteCellEditor();
        f->TreeBeginUpdate();
      }
  if (!AktDevInst->Einfuegen(objekt, liste.get()))
    MessageBoxA(Handle(), Spredit::Text(9124), Spredit::Text(9048), MB_ICONERROR);
  // The trees resume and show the new names, icons and cells.
  liste.reset();
  if (aktiv) {
    for (TFormVerwBasis* f : FormVerwList)
      if (f) {
        f->TreeEndUpdate();
        f->UpdateTreeNamesAndIcon();
        f->AktualisiereAnsicht(-1, -1);
      }
  }
}

// ---- reset of the device ---------------------------------------------------------------

void TFormMainKern::ResetAktDevInst() {
  LOG_FKT("TFormMainKern::ResetAktDevInst");
  // Only after the user's yes.
  if (MessageBoxA(Handle(), Spredit::Text(9046), Spredit::Text(9043), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Messages already posted are handled first; the device may be gone after
  // them.
  PumpPostedMessages();
  if (!AktDevInst) return;
  // Hourglass, and no auto-save while the device is rebuilt.
  TSanduhr sanduhr(*this);
  if (DM) DM->StartTimerAutoSave(false);
  // Every window but number 0 closes; number 0 shows the rebuilt device.
  std::vector<TFormVerwBasis*> schliessen;
  bool begonnen = false;
  if (FormVerw) {
    for (TFormVerwBasis* f : FormVerwList) {
      if (!f) continue;
      f->DeleteCellEditor();
      if (f->GetFormIndex() != 0)
        schliessen.push_back(f);
      else
        FormVerw = f;
    }
    if (std::find(schliessen.begin(), schliessen.end(), FormVerw) != schliessen.end()) FormVerw = nullptr;
    AktDevInst->SetFormVerw(FormVerw);
    if (FormVerw) {
      FormVerw->DeleteCellEditor();
      FormVerw->TreeBeginUpdate();
      begonnen = true;
    }
    for (TFormVerwBasis* f : schliessen) FormVerwSchliessen(f);
    if (FormVerw) {
      FormVerw->DeleteCellEditor();
      FormVerw->DeleteTreeViewNodes();
    }
  }
  // The device takes its initialisation mode and files from the INI file.
  SetInitDataToDevice(AktDevInst);
  // A failed reset also resumes the trees and the auto-save, so the
  // windows keep working and the device is saved again.
  const bool ok = AktDevInst->Reset(true);
  if (ok && FormVerw) {
    AbgleichFormVerw(FormVerw);
    FormVerw->AktualisiereAnsicht(-1, -1);
  }
  if (FormVerw && begonnen) FormVerw->TreeEndUpdate();
  if (DM) DM->StartTimerAutoSave(true);
}

void TFormMainKern::FormVerwSchliessen(TFormVerwBasis* fenster) {
  LOG_FKT("TFormMainKern::FormVerwSchliessen");
  FormVerwList.remove(fenster);
  if (FormVerw == fenster) FormVerw = nullptr;
  // No device instance keeps the window as its own.
  for (auto& [id, instanz] : DeviceInstances)
    if (instanz && instanz->GetFormVerw() == fenster) instanz->SetFormVerw(FormVerw);
  delete fenster;
}

// ---- tools menu ------------------------------------------------------------------------

void TFormMainKern::ClickMenuTool(int tag) {
  LOG_FKT("TFormMainKern::ClickMenuTool");
  if (!DM) return;
  TMyRegistry reg;
  const std::string sektion = IniPrefix + IniTools;
  std::string datei, parameter;
  reg.ReadIniString(DM->IniFileName, sektion, IniToolFile + std::to_string(tag), "", datei);
  if (datei.empty()) return;
  reg.ReadIniString(DM->IniFileName, sektion, IniToolParam + std::to_string(tag), "", parameter);
  // The parameters are split at blanks into the argument list, a part in
  // double quotes kept whole; no shell ever reads them.
  std::vector<std::string> argumente;
  std::string teil;
  bool inAnfuehrung = false, hatTeil = false;
  for (char c : parameter) {
    if (c == '"') {
      inAnfuehrung = !inAnfuehrung;
      hatTeil = true;
    } else if (c == ' ' && !inAnfuehrung) {
      if (hatTeil) argumente.push_back(teil);
      teil.clear();
      hatTeil = false;
    } else {
      teil.push_back(c);
      hatTeil = true;
    }
  }
  if (hatTeil) argumente.push_back(teil);
  // A tool that cannot be started (no such program or file) is reported.
  if (!DiensteOderKeine(SpeichernDienste).Starten(datei, argumente))
    MessageBoxA(Handle(), "Das Werkzeug konnte nicht gestartet werden:\n" + datei, "Tools", MB_ICONWARNING);
}

// ---- jump to object, link to group address -------------------------------------------

void TFormMainKern::JumpToObject() {
  LOG_FKT("TFormMainKern::JumpToObject");
  // The dialog reports an object it cannot find.
  ::K47::JumpToObject([this](int nummer) {
    if (!AktDevInst || !FormVerw) return false;
    TEtsObjekt* objekt = AktDevInst->GetObjectFromObjectNr(nummer);
    if (!objekt) return false;
    FormVerw->SelectNodeFromData(objekt);
    return true;
  });
}

void TFormMainKern::CreateDlgLinkToGrpAddr() {
  LOG_FKT("TFormMainKern::CreateDlgLinkToGrpAddr");
  if (!FormVerw || !AktDevInst) return;
  TDataBasis* objekt = FormVerw->GetSelData();
  if (!objekt || (objekt->GetTyp() != ncK472ObjektEts && objekt->GetTyp() != ncK472ObjektEtsWeitere)) return;
  std::int32_t stufen = 0;
  std::string vorschlag;
  AktDevInst->GetNextHighestAndFreeGrpAddr(stufen, vorschlag);
  if (stufen != 2 && stufen != 3) return;
  std::int16_t haupt = 0, mitte = 0, unter = 0;
  std::string name;
  if (LinkToGrpAddrAbfrage(stufen, vorschlag, haupt, mitte, unter, name))
    AktDevInst->LinkObjectToGrpAddr(objekt, haupt, mitte, unter, name);
}

// ---- switching-time editors ------------------------------------------------------------

bool TFormMainKern::NeedDlgHeizungsuhr() {
  LOG_FKT("TFormMainKern::NeedDlgHeizungsuhr");
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472) return false;
  MavuRtrFktK472::THeizungsuhr* uhr = k472->GetPointerHeizungsuhr();
  return uhr && uhr->GetValueOfHeizungsuhrAktiv() == ebTrue;
}

bool TFormMainKern::NeedDlgSteuerFunktion() {
  LOG_FKT("TFormMainKern::NeedDlgSteuerFunktion");
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472 || !dynamic_cast<MavuK472::TTs7System*>(k472->GetDevice())) return false;
  for (int n = 1; n <= 2; ++n) {
    MavuStrFktK472::TSteuerFunktion* f = k472->GetPointerSteuerFunktion(k472->GetDevice(), n);
    if (f && f->IsSchaltuhr()) return true;
  }
  return false;
}

void TFormMainKern::ShowDlgHeizungsuhr() {
  LOG_FKT("TFormMainKern::ShowDlgHeizungsuhr");
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472) return;
  MavuRtrFktK472::THeizungsuhr* uhr = k472->GetPointerHeizungsuhr();
  if (!uhr) return;
  TSystemFlagsK472 flags(*k472);
  if (::K47::ShowDlgHeizungsuhr(uhr->GetPointerMapSchaltDaten(), &flags)) {
    if (TDatenStruktur* satz = k472->GetDatenSatz(uhr)) uhr->Write(*satz);
  }
}

void TFormMainKern::ShowDlgSteuerfunktion() {
  LOG_FKT("TFormMainKern::ShowDlgSteuerfunktion");
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472 || !dynamic_cast<MavuK472::TTs7System*>(k472->GetDevice())) return;
  // The time-switch control functions, by number, with their own maps.
  std::map<int, TDlgStrFunktionModell::TFunktion> funktionen;
  for (int n = 1; n <= 2; ++n) {
    MavuStrFktK472::TSteuerFunktion* f = k472->GetPointerSteuerFunktion(k472->GetDevice(), n);
    if (!f || !f->IsSchaltuhr()) continue;
    TDlgStrFunktionModell::TFunktion eintrag;
    eintrag.Map = f->GetPointerMapSchaltDaten();
    eintrag.DatenTyp = f->eDatenTyp;
    funktionen[n] = eintrag;
  }
  TSystemFlagsK472 flags(*k472);
  if (::K47::ShowDlgSteuerfunktion(funktionen, &flags)) {
    for (int n = 1; n <= 2; ++n) {
      MavuStrFktK472::TSteuerFunktion* f = k472->GetPointerSteuerFunktion(k472->GetDevice(), n);
      if (!f) continue;
      if (TDatenStruktur* satz = k472->GetDatenSatz(f)) f->Write(*satz);
    }
  }
}

void TFormMainKern::DeactivateActiveGridCell() {
  LOG_FKT("TFormMainKern::DeactivateActiveGridCell");
  // The grid binder ends the edit of the active cell, so the value is in
  // the object before a save.
  for (TFormVerwBasis* f : FormVerwList)
    if (auto* modell = dynamic_cast<TFormVerwModell*>(f)) modell->DeactivateActiveGridCell();
}

void TFormMainKern::t1Click() {
  LOG_FKT("TFormMainKern::t1Click");
  // The device fills a hidden grid with its info window.
  TDrawGridSE grid;
  grid.Visible = false;
  grid.Clear();
  if (AktDevInst && AktDevInst->GetDevice()) AktDevInst->GetDevice()->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  // One line per row, each cell's text followed by a comma.
  std::string text;
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.GetColCount(); ++c) {
      const TCell* zelle = grid.GetCell(c, r);
      text += (zelle ? zelle->Text : std::string()) + ",";
    }
    text += "\n";
  }
  MessageBoxA(Handle(), text, "", MB_OK);
}

// ---- global parameters -----------------------------------------------------------------

void TFormMainKern::CreateDlgGlobalParameter() {
  LOG_FKT("TFormMainKern::CreateDlgGlobalParameter");
  auto* modell = dynamic_cast<TFormVerwModell*>(FormVerw);
  if (!Cdi || !AktDevInst || !modell) return;
  const int deviceId = AktDevInst->GetDevice() ? AktDevInst->GetDeviceId() : 0;
  // The dialog works on the selected node and offers its children.
  TTreeNode* knoten = modell->Tree.Selected();
  if (!knoten || !knoten->Data) return;
  std::vector<TGlobalParameterKnoten> kinder;
  for (int i = 0; i < knoten->Count(); ++i) {
    TTreeNode* k = knoten->Item(i);
    kinder.push_back({k->Text, k->ImageIndex, k->Data});
  }
  // What the dialog needs of the main window and the data module.
  TGlobalParameterKontext kontext;
  kontext.Cdi = Cdi;
  kontext.Instanz = AktDevInst;
  kontext.MainWnd = Handle();
  kontext.SaveGlobalParameterToFile = [this](TMemoryStream* daten, const std::string& datei) {
    return SaveGlobalParameterToFile(daten, datei);
  };
  kontext.ProcessMessages = [] { PumpPostedMessages(); };
  if (TDM* dm = DaMo()) {
    kontext.ArbeitsOrdner = dm->SchreibOrdnerPfad();
    kontext.ProgrammDatei = dm->ExeName;
    kontext.VersionStellen = dm->VersionAnzahlStellen;
    kontext.GridAutoSize = dm->GridAutoSize;
    kontext.GridColDefSize = dm->GridColDefSize;
  }
  // While the dialog is open the main window hands it the rebuild message.
  DlgGlobalParameter = this;
  ::K47::CreateDlgGlobalParameter(kontext, knoten->Data, std::move(kinder), deviceId);
  DlgGlobalParameter = nullptr;
}

void TFormMainKern::GlobalParameterInit(int objekt, int position) {
  LOG_FKT("TFormMainKern::GlobalParameterInit");
  ::K47::GlobalParameterInit(static_cast<WPARAM>(objekt), static_cast<LPARAM>(position));
}

// ---- device-picture preview -------------------------------------------------------------

void TFormMainKern::OpenPreview() {
  LOG_FKT("TFormMainKern::OpenPreview");
  TDM* dm = DaMo();
  if (!AktDevInst || !dm || !SpeichernDienste) return;
  // The picture file is named after the device's type number.
  tagRecDeviceEtsInfo info;
  try {
    AktDevInst->GetDeviceEtsInfo(info);
  } catch (const std::exception&) {
    return;
  }
  const int kennung = info.TypNummer;
  const std::string datei = dm->PreviewImageDir + std::to_string(kennung) + ".bmp";
  // A preview that is not open yet takes its place from the INI file.
  TSanduhr sanduhr(*this);
  int top = 10, left = 10;
  if (!SpeichernDienste->VorschauOffen()) {
    TMyRegistry reg;
    reg.ReadIniInteger(dm->IniFileName, IniPrefix + IniWindow, IniPreviewPosTop, 10, top);
    reg.ReadIniInteger(dm->IniFileName, IniPrefix + IniWindow, IniPreviewPosLeft, 10, left);
  }
  try {
    if (SpeichernDienste->VorschauOeffnen(kennung, datei, top, left)) AktDevInst->SetPreviewData();
  } catch (const std::exception& e) {
    MessageBoxA(Handle(), e.what(), Spredit::Text(9099), MB_OK);
  }
}

bool TFormMainKern::PreviewExists() { return SpeichernDienste && SpeichernDienste->VorschauOffen(); }

void TFormMainKern::GetPreviewPos(int& top, int& left) {
  top = left = 10;
  if (SpeichernDienste) SpeichernDienste->VorschauPosition(top, left);
}

void TFormMainKern::PreviewGeschlossen() {
  LOG_FKT("TFormMainKern::PreviewGeschlossen");
  if (SpeichernDienste) SpeichernDienste->VorschauVergessen();
}

void TFormMainKern::PreviewSelect(int handle) {
  if (SpeichernDienste) SpeichernDienste->VorschauSelect(handle);
}

void TFormMainKern::PreviewRestore() {
  if (SpeichernDienste) SpeichernDienste->VorschauRestore();
}

// ---- the actions -----------------------------------------------------------------------

// Saving, import and export, clipboard, printing and the small commands bind
// themselves when the program is loaded.
[[maybe_unused]] const bool SpeichernAktionenAngemeldet =
    TFormMainKern::AktionenBinderAnmelden(&TFormMainKern::SpeichernAktionenBinden);

void TFormMainKern::SpeichernAktionenBinden() {
  // A new device in init mode 1 or 2 imports through the main form.
  static TProgrammImport import;
  SetGeraetImportDienst(&import);
  TDM* dm = DaMo();
  if (!dm) return;
  const std::pair<const char*, std::function<void()>> tabelle[] = {
      {"AAutoSave", [this] { DeactivateActiveGridCell(); SaveToFile("0"); }},
      {"AExport", [this] { Export(); }},
      {"AImport", [this] { Import(); }},
      {"ARestoreSaveCopy", [this] { RestoreSaveCopy(); }},
      {"ACopy", [this] { Kopieren(); }},
      {"APaste", [this] { Einfuegen(); }},
      {"ADefault", [this] { ResetAktDevInst(); }},
      {"AVorschau", [this] { OpenPreview(); }},
      {"APrint", [this] { Drucken(); }},
      {"APrintPreview", [this] { SeitenVorschau(); }},
      {"AGlobalParameter", [this] { CreateDlgGlobalParameter(); }},
      {"ASearchCommObject", [this] { JumpToObject(); }},
      {"ALinkObjToGrpAddr", [this] { CreateDlgLinkToGrpAddr(); }},
      {"ASchaltuhrEditor",
       [this, dm] {
         dm->SetActionEnabled("AHeizungsuhrEditor", NeedDlgHeizungsuhr());
         dm->SetActionEnabled("ASteuerfunktionEditor", NeedDlgSteuerFunktion());
       }},
      // The device help: the help file with the desktop's program for it.
      {"ADeviceHelp",
       [this, dm] {
         if (SpeichernDienste && !dm->HelpFile.empty()) SpeichernDienste->Starten(dm->HelpFile, {});
       }},
      {"AHeizungsuhrEditor", [this] { ShowDlgHeizungsuhr(); }},
      {"ASteuerfunktionEditor", [this] { ShowDlgSteuerfunktion(); }},
  };
  for (const auto& [name, f] : tabelle)
    if (TAktion* a = dm->Aktion(name)) a->OnExecute = f;
}

}  // namespace K47
