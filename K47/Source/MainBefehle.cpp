// The main form's small commands: copy and paste of a function object
// through the clipboard, reset of the device, the tools menu, jump to an
// object, link of an object to a new group address, the switching-time
// editors, the global-parameter wizard, and the binding of these commands
// (and of save, import, export, print) to the data module's actions.
#include "FormMainKern.h"
#include "MainSpeichern.h"

#include "DaMo.h"
#include "DevInstK472.h"
#include "MyRegistry.h"
#include "Spredit.h"

#include <DataBasis.h>
#include <EtsObjekt.h>
#include <Heizungsuhr.h>
#include <IniNamen.h>
#include <K472System.h>
#include <LogFkt.h>
#include <SteuerFunktion.h>
#include <Win1252.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace K47 {

namespace {

// Without services, every command calls into one shared default-constructed TSpeichernDienste, so
// callers never need their own null checks.
TSpeichernDienste& Dienste(TSpeichernDienste* d) {
  static TSpeichernDienste keine;
  return d ? *d : keine;
}

// Falls back to the program's own static clipboard when there are no services or they supply no
// clipboard. The same fallback object then serves both copy and paste.
TZwischenablage& Ablage(TSpeichernDienste* d) {
  static TEigeneZwischenablage eigene;
  TZwischenablage* z = d ? d->Zwischenablage() : nullptr;
  return z ? *z : eigene;
}

// Sets the busy cursor for its scope. The destructor resets it on every return or exception after
// construction.
struct TSanduhr {
  explicit TSanduhr(TFormMainKern& f) : F(f) { F.SetCursorBusy(true); }
  ~TSanduhr() { F.SetCursorBusy(false); }
  TFormMainKern& F;
};

}  // namespace

// ---- clipboard ---------------------------------------------------------------------

void TFormMainKern::Kopieren() {
  LOG_FKT("TFormMainKern::Kopieren");
  // 1.
  TDataBasis* objekt = FormVerw ? FormVerw->GetSelData() : nullptr;
  // Without a selected object or a current device, nothing is copied and no message appears.
  if (!objekt || !AktDevInst) return;
  // 2.
  TStringList liste;
  // The device refuses silently: no block is written to the clipboard.
  if (!AktDevInst->GetCopyData(objekt, &liste)) return;
  // 3. The block is the list's text in the stored code page with a closing
  // zero byte, under the format named after the version text; the blocks of
  // other formats stay.
  std::string block = Utf8ToWin1252(liste.Text());
  // The closing zero belongs to the block, and Einfuegen later cuts the text at the first zero
  // byte.
  block.push_back('\0');
  if (!Ablage(SpeichernDienste).Setzen(AktDevInst->GetVersion(), block))
    MessageBoxA(Handle(), "SetClipboardData", "SetClipboardData", MB_ICONINFORMATION);
}

void TFormMainKern::Einfuegen() {
  LOG_FKT("TFormMainKern::Einfuegen");
  // 1.
  if (!AktDevInst) return;
  TDataBasis* objekt = FormVerw ? FormVerw->GetSelData() : nullptr;
  if (!objekt) return;
  // 2.
  std::unique_ptr<TStringList> liste;
  std::string block;
  // With no block under this device's version text, liste stays null and the device's Einfuegen
  // receives null. A block without a zero byte is taken whole, because find returns npos.
  if (Ablage(SpeichernDienste).Lesen(AktDevInst->GetVersion(), block)) {
    liste = std::make_unique<TStringList>();
    liste->SetText(Win1252ToUtf8(block.substr(0, block.find('\0'))));
  }
  // 3.
  TFormVerwBasis* aktiv = FormVerw;
  for (TFormVerwBasis* f : FormVerwList)
    if (f) {
      f->DeleteCellEditor();
      // Every window closes its cell editor and suspends tree updates before the device changes
      // its objects.
      f->TreeBeginUpdate();
    }
  // 4.
  if (!AktDevInst->Einfuegen(objekt, liste.get()))
    MessageBoxA(Handle(), Spredit::Text(9124), Spredit::Text(9048), MB_ICONERROR);
  // 5.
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
  // 1.
  if (MessageBoxA(Handle(), Spredit::Text(9046), Spredit::Text(9043), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // 2.
  PumpPostedMessages();
  if (!AktDevInst) return;
  // 3.
  TSanduhr sanduhr(*this);
  // Auto-save stays stopped for the whole reset and is restarted at the end whatever the result.
  if (DM) DM->StartTimerAutoSave(false);
  // 4. Every window but number 0 closes; number 0 shows the rebuilt device.
  std::vector<TFormVerwBasis*> schliessen;
  if (FormVerw) {
    // FormVerw becomes the window numbered 0. With windows 0, 1 and 2 and window 2 active, window
    // 0 is kept and windows 1 and 2 close. If no window 0 exists, FormVerw remains a window that
    // is about to close, and the next step clears it.
    for (TFormVerwBasis* f : FormVerwList) {
      if (!f) continue;
      f->DeleteCellEditor();
      if (f->GetFormIndex() != 0)
        schliessen.push_back(f);
      else
        FormVerw = f;
    }
    if (std::find(schliessen.begin(), schliessen.end(), FormVerw) != schliessen.end()) FormVerw = nullptr;
    if (FormVerw) {
      FormVerw->DeleteCellEditor();
      FormVerw->TreeBeginUpdate();
    }
    // Closing goes over the separate vector, because FormVerwSchliessen removes entries from
    // FormVerwList and would break a loop over the list itself.
    for (TFormVerwBasis* f : schliessen) FormVerwSchliessen(f);
    if (FormVerw) {
      FormVerw->DeleteCellEditor();
      // The kept window's tree is emptied before the device is reset.
      FormVerw->DeleteTreeViewNodes();
    }
  }
  // 5.
  SetInitDataToDevice(AktDevInst);
  // 6. A failed reset also resumes the trees and the auto-save, so the
  // windows keep working and the device is saved again.
  const bool ok = AktDevInst->Reset(true);
  if (ok && FormVerw) {
    AbgleichFormVerw(FormVerw);
    FormVerw->AktualisiereAnsicht(-1, -1);
  }
  for (TFormVerwBasis* f : FormVerwList)
    if (f) f->TreeEndUpdate();
  if (DM) DM->StartTimerAutoSave(true);
}

void TFormMainKern::FormVerwSchliessen(TFormVerwBasis* fenster) {
  LOG_FKT("TFormMainKern::FormVerwSchliessen");
  // The list entry and the active pointer are dropped before the window is deleted, so neither
  // keeps pointing at freed memory.
  FormVerwList.remove(fenster);
  if (FormVerw == fenster) FormVerw = nullptr;
  delete fenster;
}

// ---- tools menu ------------------------------------------------------------------------

void TFormMainKern::ClickMenuTool(int tag) {
  LOG_FKT("TFormMainKern::ClickMenuTool");
  if (!DM) return;
  TMyRegistry reg;
  const std::string sektion = IniPrefix + IniTools;
  std::string datei, parameter;
  // The entries are keyed by the tool number: tag 3 reads IniToolFile + "3" and IniToolParam +
  // "3". A missing or empty file entry starts nothing.
  reg.ReadIniString(DM->IniFileName, sektion, IniToolFile + std::to_string(tag), "", datei);
  if (datei.empty()) return;
  reg.ReadIniString(DM->IniFileName, sektion, IniToolParam + std::to_string(tag), "", parameter);
  // The parameters are split at blanks into the argument list; no shell
  // ever reads them.
  std::vector<std::string> argumente;
  std::string teil;
  // Runs of blanks give no empty arguments, so "  -a  b" gives {"-a", "b"}. There is no quoting,
  // so an argument cannot contain a blank.
  for (char c : parameter) {
    if (c == ' ') {
      if (!teil.empty()) argumente.push_back(teil);
      teil.clear();
    } else {
      teil.push_back(c);
    }
  }
  if (!teil.empty()) argumente.push_back(teil);
  Dienste(SpeichernDienste).Starten(datei, argumente);
}

// ---- jump to object, link to group address -------------------------------------------

void TFormMainKern::JumpToObject() {
  LOG_FKT("TFormMainKern::JumpToObject");
  std::string text;
  if (Dienste(SpeichernDienste).SpringeZuObjekt(text) != IDOK) return;
  int nummer = -1;
  {
    char* ende = nullptr;
    const long n = std::strtol(text.c_str(), &ende, 10);
    // strtol skips leading whitespace and accepts a sign, so " 12" and "+12" give 12. "12a", ""
    // and "-3" fail, as does a value above 0x7FFFFFFF where long is wider than int.
    if (!text.empty() && ende && *ende == '\0' && n >= 0 && n <= 0x7FFFFFFF) nummer = static_cast<int>(n);
  }
  if (nummer >= 0 && AktDevInst && FormVerw) {
    if (TEtsObjekt* objekt = AktDevInst->GetObjectFromObjectNr(nummer)) {
      FormVerw->SelectNodeFromData(objekt);
      return;
    }
  }
  // Every path except a cancelled dialog ends here: a bad number, no device or window, or no
  // object with that number.
  MessageBoxA(Handle(), Spredit::Text(9120), Spredit::Text(9250), MB_OK);
}

void TFormMainKern::CreateDlgLinkToGrpAddr() {
  LOG_FKT("TFormMainKern::CreateDlgLinkToGrpAddr");
  if (!FormVerw || !AktDevInst) return;
  TDataBasis* objekt = FormVerw->GetSelData();
  if (!objekt || (objekt->GetTyp() != 806 && objekt->GetTyp() != 807)) return;
  std::int32_t stufen = 0;
  std::string vorschlag;
  // The device fills in the level count and a proposal. Any level count other than 2 or 3 ends the
  // command before the dialog opens.
  AktDevInst->GetNextHighestAndFreeGrpAddr(stufen, vorschlag);
  if (stufen != 2 && stufen != 3) return;
  std::int16_t haupt = 0, mitte = 0, unter = 0;
  std::string name;
  // The link is made only on OK, with the levels and name the dialog returned.
  if (Dienste(SpeichernDienste).LinkToGrpAddr(stufen, haupt, mitte, unter, name, vorschlag) == IDOK)
    AktDevInst->LinkObjectToGrpAddr(objekt, haupt, mitte, unter, name);
}

// ---- switching-time editors ------------------------------------------------------------

bool TFormMainKern::NeedDlgHeizungsuhr() {
  LOG_FKT("TFormMainKern::NeedDlgHeizungsuhr");
  // Only a K472 device has a heating clock. Any other device type gives false, which disables the
  // editor action.
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472) return false;
  MavuRtrFktK472::THeizungsuhr* uhr = k472->GetPointerHeizungsuhr();
  return uhr && uhr->GetValueOfHeizungsuhrAktiv() == ebTrue;
}

bool TFormMainKern::NeedDlgSteuerFunktion() {
  LOG_FKT("TFormMainKern::NeedDlgSteuerFunktion");
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472 || !dynamic_cast<MavuK472::TTs7System*>(k472->GetDevice())) return false;
  // Control functions 1 and 2 of the device's system object are checked; the answer is true as
  // soon as either is a timer.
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
  if (Dienste(SpeichernDienste).HeizungsuhrEditor(uhr->GetPointerMapSchaltDaten()) == IDOK) {
    // The edited switching data are written back into the working record, which GetDatenSatz
    // creates when it is missing.
    if (TDatenStruktur* satz = k472->GetDatenSatz(uhr)) uhr->Write(*satz);
  }
}

void TFormMainKern::ShowDlgSteuerfunktion() {
  LOG_FKT("TFormMainKern::ShowDlgSteuerfunktion");
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472 || !dynamic_cast<MavuK472::TTs7System*>(k472->GetDevice())) return;
  std::map<int, MavuStrFktK472::TSteuerFunktion*> funktionen;
  std::map<int, MavuStrFktK472::MSchaltDaten*> schaltDaten;
  for (int n = 1; n <= 2; ++n) {
    MavuStrFktK472::TSteuerFunktion* f = k472->GetPointerSteuerFunktion(k472->GetDevice(), n);
    if (!f || !f->IsSchaltuhr()) continue;
    // Only timers enter the maps. A timer without switching data is entered in funktionen but not
    // in schaltDaten.
    if (auto* m = f->GetPointerMapSchaltDaten()) schaltDaten[n] = m;
    funktionen[n] = f;
  }
  if (Dienste(SpeichernDienste).SteuerfunktionEditor(&funktionen, &schaltDaten) == IDOK) {
    // After OK, both functions 1 and 2 are written back, including any that are not timers and
    // were not shown in the editor.
    for (int n = 1; n <= 2; ++n) {
      MavuStrFktK472::TSteuerFunktion* f = k472->GetPointerSteuerFunktion(k472->GetDevice(), n);
      if (!f) continue;
      if (TDatenStruktur* satz = k472->GetDatenSatz(f)) f->Write(*satz);
    }
  }
}

void TFormMainKern::DeactivateActiveGridCell() {
  LOG_FKT("TFormMainKern::DeactivateActiveGridCell");
  for (TFormVerwBasis* f : FormVerwList)
    if (f) f->DeleteCellEditor();
}

// ---- global parameters -----------------------------------------------------------------

void TFormMainKern::CreateDlgGlobalParameter() {
  LOG_FKT("TFormMainKern::CreateDlgGlobalParameter");
  if (!Cdi || !AktDevInst || !FormVerw) return;
  // deviceId stays 0 when the instance has no device system object.
  const int deviceId = AktDevInst->GetDevice() ? AktDevInst->GetDeviceId() : 0;
  TDataBasis* auswahl = FormVerw->GetSelData();
  if (!auswahl) return;
  TSpeichernDienste& d = Dienste(SpeichernDienste);
  // DlgGlobalParameter is non-null only while the dialog call runs.
  DlgGlobalParameter = &d;
  d.GlobalParameter(deviceId, auswahl);
  DlgGlobalParameter = nullptr;
}

// ---- the actions -----------------------------------------------------------------------

void TFormMainKern::SpeichernAktionenBinden() {
  TDM* dm = DaMo();
  if (!dm) return;
  // The handlers hold this and dm as raw pointers, so the form and the data module must live as
  // long as the actions.
  const std::pair<const char*, std::function<void()>> tabelle[] = {
      {"AAutoSave", [this] { DeactivateActiveGridCell(); SaveToFile("0"); }},
      {"AExport", [this] { Export(); }},
      {"AImport", [this] { Import(); }},
      {"ARestoreSaveCopy", [this] { RestoreSaveCopy(); }},
      {"ACopy", [this] { Kopieren(); }},
      {"APaste", [this] { Einfuegen(); }},
      {"ADefault", [this] { ResetAktDevInst(); }},
      {"APrint", [this] { Drucken(); }},
      {"APrintPreview", [this] { SeitenVorschau(); }},
      {"AGlobalParameter", [this] { CreateDlgGlobalParameter(); }},
      {"ASearchCommObject", [this] { JumpToObject(); }},
      {"ALinkObjToGrpAddr", [this] { CreateDlgLinkToGrpAddr(); }},
      {"ASchaltuhrEditor",
       [this, dm] {
         // This action opens nothing. It enables or disables the two editor actions according to
         // the current device.
         dm->SetActionEnabled("AHeizungsuhrEditor", NeedDlgHeizungsuhr());
         dm->SetActionEnabled("ASteuerfunktionEditor", NeedDlgSteuerFunktion());
       }},
      {"AHeizungsuhrEditor", [this] { ShowDlgHeizungsuhr(); }},
      {"ASteuerfunktionEditor", [this] { ShowDlgSteuerfunktion(); }},
  };
  // Names the data module does not know are skipped; the other actions get their handlers
  // replaced.
  for (const auto& [name, f] : tabelle)
    if (TAktion* a = dm->Aktion(name)) a->OnExecute = f;
}

}  // namespace K47
