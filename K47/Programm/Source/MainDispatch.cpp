// TFormMainKern: the private window messages of the function objects, the
// device instance, the project windows, the preview and the dialogs
// (WM_USER+100 to WM_USER+185), and WM_CLOSE and WM_QUERYOPEN of the main
// window. One table names each message, whether it needs the current
// device instance (without one the answer is 0 and nothing is done) and its
// handler. Parameters are pointer-sized; handles and pointers travel at
// full width. Two 16-bit numbers packed into wParam (System, Parent) are
// unpacked as the senders pack them (WmUserMessages.h).
#include "FormMainKern.h"

#include "DaMo.h"

#include <DataBasis.h>
#include <EtsObjekt.h>
#include <K472Datentypen.h>
#include <LogFkt.h>
#include <StdDialoge.h>
#include <SysUtils.h>
#include <Win1252.h>
#include <WmUserMessages.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <exception>
#include <string>

namespace K47 {

namespace {

// Only the numeric value of the close message is needed here, because Dispatch compares it against
// the message number it receives.
constexpr UINT WM_CLOSE = 16;
constexpr UINT WM_QUERYOPEN = 19;
// The target system's abort query while it downloads.
constexpr UINT WM_USER_ABBRUCHABFRAGE = WM_USER + 1;

using THandler = LRESULT (*)(TFormMainKern& f, WPARAM w, LPARAM l);

// One row of the dispatch table. When BrauchtGeraet is set, Dispatch answers 0 without calling
// Handler whenever there is no current device instance, so handlers in such rows may dereference
// AktDevInst without a check.
struct TMeldungsEintrag {
  UINT Nummer;
  bool BrauchtGeraet;
  THandler Handler;
};

// Keeps bits 16 to 31 of wParam. Example: w = 0x00070005 gives 7, while LowWord gives 5. Any bits
// above 31 of a 64-bit wParam are dropped.
int HighWord(WPARAM w) { return static_cast<int>((w >> 16) & 0xFFFF); }
int LowWord(WPARAM w) { return static_cast<int>(w & 0xFFFF); }
LRESULT Bool(bool b) { return b ? 1 : 0; }
// Reduces the answer to its lowest 8 bits through an unsigned cast. Example: -1 gives 255 and 258
// gives 2.
LRESULT Byte(int v) { return static_cast<LRESULT>(static_cast<unsigned>(v) & 0xFFu); }
template <typename T>
LRESULT Zeiger(T* p) {
  // Hands the pointer back at full pointer width as the message result, so a null pointer arrives
  // at the sender as 0.
  return reinterpret_cast<LRESULT>(p);
}

// 1177 to 1179: the ETS object of the object number gets the change and
// writes itself into its record.
LRESULT EtsObjektAendern(TFormMainKern& f, LPARAM objektNummer, const std::function<void(TEtsObjekt&)>& aendern) {
  // The object number arrives in lParam and is cut to int. If no object has that number, the
  // answer is 0 and the change function never runs.
  TEtsObjekt* o = f.AktDevInst->GetObjectFromObjectNr(static_cast<int>(objektNummer));
  if (!o) return 0;
  aendern(*o);
  // The object writes itself back only when the instance has a record for it. The answer is 1 even
  // when there is no record, because the in-memory change has already been made.
  if (TDatenStruktur* satz = f.AktDevInst->GetDatenSatz(o)) o->Write(*satz);
  return 1;
}

// The table is a function-local static, built once on first use. Each lambda captures nothing, so
// it converts to the plain THandler function pointer.
const std::vector<TMeldungsEintrag>& Tabelle() {
  static const std::vector<TMeldungsEintrag> tabelle = {
      {WM_CLOSE, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // Closing always answers 1, whatever ApplCloseOrHide decides with these four flags.
         f.ApplCloseOrHide(false, false, true, true);
         return 1;
       }},
      {WM_QUERYOPEN, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // Before the window is restored, each project window that has a message window shows it
         // again. The answer is 1 only if at least one project window is registered.
         for (TFormVerwBasis* v : f.FormVerwList)
           if (v && v->HasMessageWindow()) v->ShowMessageWindow(true, false);
         return Bool(!f.FormVerwList.empty());
       }},
      {WM_COPYDATA, false,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         // lParam carries a COPYDATASTRUCT. dwData becomes the first argument of FortschrittText,
         // and cbData gives the byte length of the text, so the text needs no terminator.
         auto* cd = reinterpret_cast<const COPYDATASTRUCT*>(l);
         if (!cd || !cd->lpData) return 0;
         const char* text = static_cast<const char*>(cd->lpData);
         // The text comes as Windows-1252 bytes.
         f.FortschrittText(static_cast<int>(cd->dwData), Win1252Feld(text, cd->cbData));
         return 1;
       }},
      {WM_USER_ABBRUCHABFRAGE, false, [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT { return Bool(f.AbortFlag); }},
      {WM_USER + 100, false, [](TFormMainKern&, WPARAM, LPARAM) -> LRESULT { return 0; }},
      {WM_USER_GETDATAPOINTER, true,
       [](TFormMainKern& f, WPARAM w, LPARAM) -> LRESULT {
         TDataBasis* o = nullptr;
         // GetDataPointer fills o through its reference parameter. If it leaves o untouched, the
         // sender receives 0.
         f.AktDevInst->GetDataPointer(static_cast<int>(w), o);
         return Zeiger(o);
       }},
      {WM_USER_AKTUALISIEREANSICHT, false,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // The TBusy object lives until the loop ends, so it spans the refresh of every window.
         TBusy busy(f);
         for (TFormVerwBasis* v : f.FormVerwList) {
           if (!v) continue;
           // Only the active window receives the position from wParam and lParam; every other
           // window refreshes with -1, -1.
           if (v == FormVerw)
             v->AktualisiereAnsicht(static_cast<int>(w), static_cast<int>(l));
           else
             v->AktualisiereAnsicht(-1, -1);
         }
         return 0;
       }},
      {WM_USER_GETDATENSATZ, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // The high word is the system and the low word the parent. A low word equal to
         // WM_USER_ANY_PARENT becomes -1. Example: w = (7 << 16) | 3 asks for system 7, parent 3.
         const int parent = LowWord(w) == WM_USER_ANY_PARENT ? -1 : LowWord(w);
         return Zeiger(f.AktDevInst->GetDatenSatz(HighWord(w), parent, static_cast<int>(l)));
       }},
      {WM_USER + 104, false, [](TFormMainKern&, WPARAM, LPARAM) -> LRESULT { return 0; }},
      {WM_USER_DELETENEXTDATENSATZ, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // The low word is passed as it is: 65535 is a Handle here, not "any".
         f.AktDevInst->DeleteNextDatenSatz(HighWord(w), LowWord(w), static_cast<int>(l));
         // The answer is always 0, so the sender cannot tell whether a record was deleted.
         return 0;
       }},
      {WM_USER_RESETETSPARFLAG, false,
       [](TFormMainKern&, WPARAM, LPARAM) -> LRESULT {
         // DaMo() can return null; in that case the flag stays as it is and the answer is still 0.
         if (TDM* dm = DaMo()) dm->EtsParFlag = true;
         return 0;
       }},
      {WM_USER_GETEIBHANDLE, true,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT { return Zeiger(f.AktDevInst->GetEibHandle()); }},
      {WM_USER_TIMEOUTSTART, false,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         f.TimeOutStart(static_cast<int>(w), static_cast<int>(l));
         return 0;
       }},
      {WM_USER_DEVICE, true,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         // lParam points to the sender's request. A null pointer is answered with 0 before the
         // device instance is involved.
         auto* anfrage = reinterpret_cast<tagWmUserDevice*>(l);
         if (!anfrage) return 0;
         return Bool(f.AktDevInst->UserDeviceMessage(f.Handle(), anfrage));
       }},
      {WM_USER_FILLVIEWS, false,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         TBusy busy(f);
         // The answer reflects only whether lParam was non-zero. It is 1 even when there is no
         // active window and FillViews never runs.
         if (l && FormVerw) FormVerw->FillViews(reinterpret_cast<TDataBasis*>(l));
         return Bool(l != 0);
       }},
      {WM_USER_LOADCOLOR, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // Every project window gets the grid colours and line width from the data module.
         // SetForeground runs afterwards even when DaMo() is null.
         if (TDM* dm = DaMo())
           for (TFormVerwBasis* v : f.FormVerwList)
             if (v)
               v->LoadColor(static_cast<int>(dm->ColorGridCommon), static_cast<int>(dm->ColorGridCell),
                            static_cast<int>(dm->ColorGridTitle), static_cast<int>(dm->ColorGridCellReadOnly),
                            dm->GridLineWidth);
         f.SetForeground();
         return 0;
       }},
      {WM_USER_SETACTIVECELL, false,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // If no window is active, this handler makes the first registered window the active one,
         // and that change persists after the message.
         if (!FormVerw && !f.FormVerwList.empty()) FormVerw = f.FormVerwList.front();
         // The cell is activated only while the active window's grid is visible; otherwise the
         // message has no effect.
         if (FormVerw && FormVerw->GridVisible()) FormVerw->ActivateCell(static_cast<int>(w), static_cast<int>(l));
         return 0;
       }},
      {WM_USER_LOADSIZE, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         if (TDM* dm = DaMo())
           for (TFormVerwBasis* v : f.FormVerwList)
             if (v) v->LoadSize(dm->GridAutoSize, dm->GridColDefSize);
         return 0;
       }},
      {WM_USER_UPDATETREENAMES, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // The first pass renames the tree nodes and updates icons in every window. The second
         // pass then redraws each non-active window at the cell it already had, so those windows
         // keep their position.
         TBusy busy(f);
         for (TFormVerwBasis* v : f.FormVerwList)
           if (v) v->UpdateTreeNamesAndIcon();
         for (TFormVerwBasis* v : f.FormVerwList) {
           if (!v || v == FormVerw) continue;
           int col = 0, row = 0;
           v->GetGridCurrentCell(col, row);
           v->AktualisiereAnsicht(col, row);
         }
         return 0;
       }},
      {WM_USER_PREVIEWCLOSED, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // SetRegData runs before PreviewGeschlossen, and both are skipped when no preview exists.
         if (f.PreviewExists()) {
           f.SetRegData();
           f.PreviewGeschlossen();
         }
         return 0;
       }},
      {WM_USER_PREVIEWSELECT, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         if (!f.PreviewExists() || !FormVerw) return 0;
         TDataBasis* o = FormVerw->GetSelData();
         if (!o) return 0;
         const int typ = o->GetTyp();
         // Only a push button or rocker with a positive handle is selected in the preview. Any
         // other selection, or a missing handle, restores the preview instead.
         if ((typ == ncK472TsTaste || typ == ncK472TsWippe) && o->Handle > 0)
           f.PreviewSelect(o->Handle);
         else
           f.PreviewRestore();
         return 0;
       }},
      {WM_USER_DEVICECOMMAND, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // The device's answer is cut to one byte, and the active window's tree is refreshed
         // whatever that answer is.
         const int antwort = f.AktDevInst->DeviceCommand(static_cast<int>(w), static_cast<int>(l));
         if (FormVerw) FormVerw->UpdateTreeNamesAndIcon();
         return Byte(antwort);
       }},
      {WM_USER_LINKTOSUBGROUP, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // After linking, every window refreshes at cell 0, 0, even when LinkToSubGroup reports
         // failure.
         const bool ok = f.AktDevInst->LinkToSubGroup(static_cast<int>(w), static_cast<int>(l), true);
         for (TFormVerwBasis* v : f.FormVerwList)
           if (v) v->AktualisiereAnsicht(0, 0);
         return Bool(ok);
       }},
      {WM_USER_UNLINKFROMSUBGROUP, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         return Bool(f.AktDevInst->UnLinkFromSubGroup(static_cast<int>(w), static_cast<int>(l)));
       }},
      {WM_USER_STOPPROGRESS, false,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         // A non-zero lParam sets AbortFlag, which WM_USER_ABBRUCHABFRAGE then reports as 1, and
         // closes the progress dialog. A zero lParam does nothing.
         if (l) {
           f.AbortFlag = true;
           StopDlgProgress();
         }
         return 0;
       }},
      {WM_USER_GETGRPADRNR, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // lParam addresses a std::string owned by the sender, which GetGrpAdrNr fills; a null
         // pointer is answered with 0.
         auto* text = reinterpret_cast<std::string*>(l);
         if (!text) return 0;
         return Bool(f.AktDevInst->GetGrpAdrNr(static_cast<int>(w), *text));
       }},
      {WM_USER_GETGRPADRNRASZAHL, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // lParam addresses the sender's int, which receives the group address as a number.
         auto* zahl = reinterpret_cast<int*>(l);
         if (!zahl) return 0;
         return Bool(f.AktDevInst->GetGrpAdrNrAsZahl(static_cast<int>(w), *zahl));
       }},
      {WM_USER_GRPADRSENDEND_ON, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         return Bool(f.AktDevInst->GrpAdrSendend(static_cast<int>(w), static_cast<int>(l), true));
       }},
      {WM_USER_GRPADRSENDEND_OFF, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         return Bool(f.AktDevInst->GrpAdrSendend(static_cast<int>(w), static_cast<int>(l), false));
       }},
      {WM_USER_OBJEKTFLAG, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         auto* anfrage = reinterpret_cast<tagRecObjektFlag*>(l);
         if (!anfrage) return 0;
         // wParam 0 changes the flag; any other value only checks it. A std::exception from the
         // ETS database is shown in a warning box and answered with 0.
         try {
           return Bool(w == 0 ? f.AktDevInst->ChangeObjektFlag(anfrage) : f.AktDevInst->CheckObjektFlag(anfrage));
         } catch (const std::exception& e) {
           MessageBoxA(f.Handle(), std::string("Fehler beim Zugriff auf die ETS-Datenbank.") + "\n\n" + e.what(),
                       "Fehler", MB_ICONWARNING | MB_OK);
           return 0;
         }
       }},
      {WM_USER_OPENDLGGRPADRTOOBJECT, true,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         return Bool(f.AktDevInst->OpenDlgGrpAdrToObject(reinterpret_cast<TDataBasis*>(l)));
       }},
      {WM_USER_FORMVERWCREATE, false,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         // After the push, the list is sorted by address and duplicates are removed, so
         // registering a window twice leaves a single entry. Because of this sort, front() is the
         // window with the lowest address.
         auto* v = reinterpret_cast<TFormVerwBasis*>(l);
         if (!v) return 0;
         f.FormVerwList.push_back(v);
         f.FormVerwList.sort(std::less<TFormVerwBasis*>());
         f.FormVerwList.unique();
         return 0;
       }},
      {WM_USER_FORMVERWDESTROY, false,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         auto* v = reinterpret_cast<TFormVerwBasis*>(l);
         if (!v) return 0;
         // If the removed window was the active one, the first remaining window takes over, or
         // null when none is left. The device instance learns the new choice only if one exists.
         f.FormVerwList.remove(v);
         if (FormVerw == v) {
           FormVerw = f.FormVerwList.empty() ? nullptr : f.FormVerwList.front();
           if (f.AktDevInst) f.AktDevInst->SetFormVerw(FormVerw);
         }
         return 0;
       }},
      {WM_USER_FORMVERWACTIVATE, false,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         auto* v = reinterpret_cast<TFormVerwBasis*>(l);
         if (!v) return 0;
         // Records the new active window and tells the current device instance about it, when
         // there is one.
         FormVerw = v;
         if (f.AktDevInst) f.AktDevInst->SetFormVerw(v);
         return 0;
       }},
      {WM_USER_ABGLEICHFORMVERW, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // Passes the active window as it is, which may be null.
         f.AbgleichFormVerw(FormVerw);
         return 0;
       }},
      {WM_USER_GETPHYSADR, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // The string is written only through a non-null pointer. The answer is 0 in every case,
         // so the sender learns nothing from it.
         if (auto* text = reinterpret_cast<std::string*>(l)) *text = f.AktDevInst->GetPhysAdr(static_cast<int>(w));
         return 0;
       }},
      {WM_USER_ETSOBJEKTCHECK, true,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         f.AktDevInst->EtsObjektCheck();
         return 0;
       }},
      {WM_USER_DATENTRANSPORT, true,
       [](TFormMainKern& f, WPARAM, LPARAM l) -> LRESULT {
         auto* anfrage = reinterpret_cast<tagRecDatenTransport*>(l);
         if (!anfrage) return 0;
         // The transport result is cut to one byte.
         return Byte(f.AktDevInst->WmUserDatenTransport(f.Handle(), anfrage));
       }},
      {WM_USER_AKTUALISIEREANDERE, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // The active window is skipped, and every other window refreshes with -1, -1.
         TBusy busy(f);
         for (TFormVerwBasis* v : f.FormVerwList)
           if (v && v != FormVerw) v->AktualisiereAnsicht(-1, -1);
         return 0;
       }},
      {WM_USER_GETDATENSATZ2, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // Unlike WM_USER_GETDATENSATZ, the whole of wParam is the system and the parent is always
         // -1.
         return Zeiger(f.AktDevInst->GetDatenSatz(static_cast<int>(w), -1, static_cast<int>(l)));
       }},
      {WM_USER_TREEUPDATE, false,
       [](TFormMainKern& f, WPARAM w, LPARAM) -> LRESULT {
         // wParam 1 sets the busy cursor and starts tree updates in all windows; any other value
         // ends them. Each start therefore needs a matching second message.
         if (w == 1) {
           f.SetCursorBusy(true);
           for (TFormVerwBasis* v : f.FormVerwList)
             if (v) v->TreeBeginUpdate();
         } else {
           for (TFormVerwBasis* v : f.FormVerwList)
             if (v) v->TreeEndUpdate();
           f.SetCursorBusy(false);
         }
         return 0;
       }},
      {WM_USER_UPDATEICON, false,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         for (TFormVerwBasis* v : f.FormVerwList) {
           if (!v) continue;
           // Both pointers go to every window unchanged, and either of them may be null.
           v->UpdateIcon(reinterpret_cast<TDataBasis*>(w));
           v->UpdateIcon(reinterpret_cast<TDataBasis*>(l));
         }
         return 0;
       }},
      {WM_USER_LADEGRUPPENADRESSEN, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT { return Bool(f.LadeGruppenAdressen()); }},
      {WM_USER_NEWFORMVERW, false,
       [](TFormMainKern&, WPARAM, LPARAM) -> LRESULT {
         if (TDM* dm = DaMo()) dm->Ausfuehren("AProjektierungsfenster");
         return 0;
       }},
      {WM_USER_SELECTOBJECT, true,
       [](TFormMainKern& f, WPARAM w, LPARAM) -> LRESULT {
         // wParam is read as signed, so 0 and negative handles are ignored, as is the case with no
         // active window.
         if (static_cast<std::intptr_t>(w) < 1 || !FormVerw) return 0;
         if (TDataBasis* o = f.AktDevInst->GetPointerFromHandle(static_cast<int>(w))) FormVerw->SelectNodeFromData(o);
         return 0;
       }},
      {WM_USER_BUILDALLPROJECTFORMS, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         f.BuildAllProjectForms();
         return 0;
       }},
      {WM_USER_GETHIGHACCESS, false,
       [](TFormMainKern&, WPARAM, LPARAM) -> LRESULT {
         TDM* dm = DaMo();
         // The answer is 0 when there is no data module.
         return Bool(dm && dm->HighAccess);
       }},
      {WM_USER_SETNUMBERSELECTABLEGRPADR, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // wParam is the new count and lParam the object number.
         return EtsObjektAendern(f, l, [w](TEtsObjekt& o) { o.SetNumberSelectableGrpAdr(static_cast<int>(w)); });
       }},
      {WM_USER_SETETSOBJEKTVALUE, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         return EtsObjektAendern(f, l, [w](TEtsObjekt& o) { o.SetEtsObjektValue(static_cast<int>(w)); });
       }},
      {WM_USER_SETETSOBJEKTFLAG, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // Any non-zero wParam sets the flag.
         return EtsObjektAendern(f, l, [w](TEtsObjekt& o) { o.SetEtsObjektFlag(w != 0); });
       }},
      {WM_USER_SETOBJIDENTTODATA, true,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // The state is a signed byte in the low byte of lParam.
         const auto zustand = static_cast<signed char>(static_cast<std::uint8_t>(l & 0xFF));
         // Example: a low byte of 0xFF gives -1, and 0x7F gives 127.
         return Bool(f.AktDevInst->SetObjIdentToData(static_cast<int>(w), zustand));
       }},
      {WM_USER_GLOBALPARAMETERINIT, false,
       [](TFormMainKern& f, WPARAM w, LPARAM l) -> LRESULT {
         // Without the global-parameter dialog, the answer is 0 and no TBusy is created.
         if (!f.DlgGlobalParameter) return 0;
         TBusy busy(f);
         f.GlobalParameterInit(static_cast<int>(w), static_cast<int>(l));
         return 0;
       }},
      {WM_USER_GETOPTION, false,
       [](TFormMainKern&, WPARAM, LPARAM) -> LRESULT {
         TDM* dm = DaMo();
         return Bool(dm && dm->ShowGlobalParameterTag);
       }},
      {WM_USER_RECOABORT, false,
       [](TFormMainKern& f, WPARAM, LPARAM) -> LRESULT {
         // The abort is requested only while RecoZielsystem is set.
         if (f.RecoZielsystem) f.RecoAbbruch();
         return 0;
       }},
  };
  return tabelle;
}

// Linear search over the table. The first row with the number wins, and an unknown number yields
// null.
const TMeldungsEintrag* Finde(UINT msg) {
  const auto& t = Tabelle();
  for (const auto& e : t)
    if (e.Nummer == msg) return &e;
  return nullptr;
}

}  // namespace

bool TFormMainKern::HatMeldung(UINT msg) { return Finde(msg) != nullptr; }

// Unknown messages go on to InheritedDispatch. Known ones that need a device are answered with 0
// while there is no current device instance.
LRESULT TFormMainKern::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  LOG_FKT("TFormMainKern::Dispatch");
  const TMeldungsEintrag* e = Finde(msg);
  if (!e) return InheritedDispatch(msg, wParam, lParam);
  if (e->BrauchtGeraet && !AktDevInst) return 0;
  return e->Handler(*this, wParam, lParam);
}

}  // namespace K47
