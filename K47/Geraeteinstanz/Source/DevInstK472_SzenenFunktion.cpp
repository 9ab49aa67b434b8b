// TDeviceInstanzK472, the scene family: the light-scene function with up to
// eight scenes, made, numbered, deleted and rebuilt, and the requests of
// the scene function (reset an output in every scene, add or remove the
// scenes, ask before an output's data or value type changes).
#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472Felder.h>
#include <K472GeraeteAnfragen.h>
#include <K472System.h>
#include <LogFkt.h>
#include <Szene.h>
#include <SzenenFunktion.h>
#include <SzenenTextIds.h>

#include <algorithm>
#include <cstdio>

#include "DevInstK472.h"
#include "FormVerwBasis.h"
#include "Spredit.h"

namespace K47 {

using namespace MavuSzFktK472;

namespace {
// Manages the light-scene function at tree position 5 under the device system object and its scene
// children, at most MaxSzenen of them; creating the function also makes eight scenes. Each new
// scene takes the lowest free position number from GetTreePosSzene. Its record is written and its
// pointer listed before its communication objects are made. Deletion removes the function's
// objects, then every scene, then the function and the scenes flag. The request handler serves
// only scene-function senders: resetting an output in all scenes, removing all scenes or adding
// one, and asking before an output's data or value type changes.
constexpr int MaxSzenen = 8;
}  // namespace

bool TDeviceInstanzK472::CreateSzenenFunktion(HWND, TDataBasis* system, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateSzenenFunktion");
  if (!system || SucheKind(system, ncK472SzenenFunktion)) return false;
  auto* funktion = new TSzenenFunktion(MainWnd(), system->System, system->Handle, NamensText(SPR_SZENEN_FUNKTION), 0);
  // Defaults are set before the object is placed and its objects made.
  funktion->SetDefaultValues();
  NeuesObjekt(system, funktion, 5, anzeigen);
  if (!funktion->CreateObjects()) return false;
  // The loop stops at the first scene that cannot be made, and the scenes flag then stays unset.
  for (int i = 0; i < MaxSzenen; ++i)
    if (!CreateSzene(funktion, true)) return false;
  SetDbDataSzenen(true);
  return true;
}

// Returns the number of scenes and sets nummer to the lowest free position. Example: ids {1,2,4}
// give nummer 3 and a count of 3; {2,3} give nummer 1 and a count of 2, since 1 is free; {1,2}
// give 3; none give 1 and 0. Equal neighbours such as {1,1,2} are not a gap.
int TDeviceInstanzK472::GetTreePosSzene(TDataBasis* funktion, int& nummer) {
  LOG_FKT("TDeviceInstanzK472::GetTreePosSzene");
  std::vector<int> ids;
  // A function whose System is not in MapSystem yields no ids, so it counts as having no scenes.
  if (funktion && MapSystem.count(funktion->System)) {
    auto [von, bis] = GetChildIteratorPair(funktion);
    for (auto it = von; it != bis; ++it)
      if (it->second.Typ == ncK472Szene) ids.push_back(it->second.*K472Felder::Funktionsobjekt::PositionsId);
  }
  nummer = 1;
  if (ids.empty()) return 0;
  std::sort(ids.begin(), ids.end());
  if (ids.front() > 1) return static_cast<int>(ids.size());
  nummer = ids.back() + 1;
  for (std::size_t i = 0; i + 1 < ids.size(); ++i)
    if (ids[i + 1] != ids[i] && ids[i + 1] != ids[i] + 1) {
      nummer = ids[i] + 1;
      break;
    }
  return static_cast<int>(ids.size());
}

bool TDeviceInstanzK472::CreateSzene(TDataBasis* funktion, bool knoten) {
  LOG_FKT("TDeviceInstanzK472::CreateSzene");
  if (!funktion) return false;
  int nummer = 1;
  // The limit is on the count, not on the number: with 8 scenes present, creation is refused after
  // the message box.
  if (GetTreePosSzene(funktion, nummer) >= MaxSzenen) {
    MessageBoxA(nullptr, NamensText(SPR_MAX_LICHTSZENEN), Spredit::Text(9017), MB_OK);
    return false;
  }
  const std::string name = NamensText(SPR_SZENE) + " " + std::to_string(nummer);
  auto* szene = new TSzene(MainWnd(), funktion->System, funktion->Handle, name, 0);
  // Position and name carry the same number, so the scene name matches its tree position.
  szene->SetPosId(nummer);
  szene->SetBezeichnungSzene(name);
  szene->SetDefaultValues();
  // The record is written and the pointer listed before CreateObjects, so the scene exists in the
  // data even when making its objects fails.
  szene->Write(*GetDatenSatz(szene));
  SetPointer2List(szene);
  if (!szene->CreateObjects()) return false;
  // Without a project window the scene simply has no node yet.
  if (knoten && FormVerw) FormVerw->AddChildNode2Data(funktion, szene, true);
  return true;
}

bool TDeviceInstanzK472::CreateSzenenInstanz(TDataBasis* funktion) {
  LOG_FKT("TDeviceInstanzK472::CreateSzenenInstanz");
  return funktion && CreateSzene(funktion, true);
}

bool TDeviceInstanzK472::DeleteSzenenFunktion(TDataBasis* system) {
  LOG_FKT("TDeviceInstanzK472::DeleteSzenenFunktion");
  auto* funktion = dynamic_cast<TSzenenFunktion*>(SucheKind(system, ncK472SzenenFunktion));
  if (!funktion) return false;
  if (!funktion->DeleteObjects()) return false;
  // The function's own objects go before its scenes; a failure here leaves the function in place.
  if (!DeleteSzenenInstanzen(funktion)) return false;
  EntferneObjekt(funktion);
  SetDbDataSzenen(false);
  return true;
}

bool TDeviceInstanzK472::DeleteSzenenInstanzen(TDataBasis* funktion) {
  LOG_FKT("TDeviceInstanzK472::DeleteSzenenInstanzen");
  if (!funktion) return false;
  if (!DeleteAllChildsFromDatentyp(funktion, ncK472Szene, false, false)) return false;
  // Posted, not sent: the windows align and rename their tree nodes after this returns.
  PostMessageA(MainWnd(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
  PostMessageA(MainWnd(), WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
  return true;
}

bool TDeviceInstanzK472::ModifySzenenFunktion(HWND wnd, MavuK472::TTs7System* system) {
  LOG_FKT("TDeviceInstanzK472::ModifySzenenFunktion");
  if (!system) return false;
  return FamilieSchalten(
      system, system->GetValueOfSzenenFunktion(), [&] { return CreateSzenenFunktion(wnd, system, true); },
      SucheKind(system, ncK472SzenenFunktion), [&] { return DeleteSzenenFunktion(system); });
}

// Each scene resets the output via ModifyDefaultValues; the first scene that fails ends the loop,
// and scenes already handled keep their change.
bool TDeviceInstanzK472::ModifyDefaultValueSzenenAusgaenge(TDataBasis* funktion, int ausgang, bool flag) {
  LOG_FKT("TDeviceInstanzK472::ModifyDefaultValueSzenenAusgaenge");
  if (!funktion) return false;
  std::list<TDataBasis*> szenen;
  GetAllPointerFromDatentyp(ncK472Szene, szenen, funktion);
  for (TDataBasis* s : szenen) {
    auto* szene = dynamic_cast<TSzene*>(s);
    if (!szene || !szene->ModifyDefaultValues(ausgang, flag)) return false;
    // The reset output is stored too: the compiler and the device's data
    // read the scene's record, not the object.
    if (TDatenStruktur* satz = GetDatenSatz(szene)) szene->Write(*satz);
  }
  return true;
}

namespace {
// The question before an output changes in the scenes that use it.
bool FrageSzenen(TDeviceInstanzK472& inst, TDataBasis* funktion, int ausgang, const char* text1, const char* text2) {
  // Collects the names of the scenes that use the output, one per line; if no scene uses it, the
  // function returns true with no question. The header is text1 formatted with the output number
  // and cut to 511 characters, and only Yes gives true.
  std::list<TDataBasis*> szenen;
  inst.GetAllPointerFromDatentyp(ncK472Szene, szenen, funktion);
  std::string namen;
  bool benutzt = false;
  for (TDataBasis* s : szenen) {
    auto* szene = dynamic_cast<TSzene*>(s);
    if (!szene || !szene->NeedAusgang(ausgang)) continue;
    namen += szene->GetName(true) + "\n\r";
    benutzt = true;
  }
  namen += "\n\r";
  if (!benutzt) return true;
  char kopf[512];
  std::snprintf(kopf, sizeof(kopf), text1, ausgang);
  return MessageBoxA(nullptr, std::string(kopf) + namen + text2, Spredit::Text(9043), MB_YESNO | MB_ICONQUESTION) ==
         IDYES;
}
}  // namespace

bool TDeviceInstanzK472::AskUserBeforModifyDatentyp(TDataBasis* funktion, int ausgang) {
  LOG_FKT("TDeviceInstanzK472::AskUserBeforModifyDatentyp");
  if (!funktion) return false;
  // The c_str pointers of the temporary strings live until the end of this statement, which covers
  // the whole question.
  return FrageSzenen(*this, funktion, ausgang, NamensText(SPR_FRAGE_DATENTYP_AUSGANG).c_str(),
                     NamensText(SPR_FRAGE_DATENTYP).c_str());
}

bool TDeviceInstanzK472::AskUserBeforModifyWerteTyp(TDataBasis* funktion, int ausgang) {
  LOG_FKT("TDeviceInstanzK472::AskUserBeforModifyWerteTyp");
  if (!funktion) return false;
  return FrageSzenen(*this, funktion, ausgang, NamensText(SPR_FRAGE_WERTE_TYP_AUSGANG).c_str(),
                     NamensText(SPR_FRAGE_WERTE_TYP).c_str());
}

bool TDeviceInstanzK472::InitDaten_SzenenFunktion(TDatenStruktur& r) {
  LOG_FKT("TDeviceInstanzK472::InitDaten_SzenenFunktion");
  TDataBasis* objekt = nullptr;
  if (r.Typ == ncK472SzenenFunktion)
    objekt = new TSzenenFunktion(MainWnd(), r.System, r.Parent, r.Name, r.Handle);
  else if (r.Typ == ncK472Szene)
    objekt = new TSzene(MainWnd(), r.System, r.Parent, r.Name, r.Handle);
  else
    return false;
  objekt->InitFromDB(r);
  SetPointer2List(objekt);
  return true;
}

bool TDeviceInstanzK472::UserDeviceMessage_SzenenFunktion(HWND, tagWmUserDevice* request, bool& erkannt) {
  LOG_FKT("TDeviceInstanzK472::UserDeviceMessage_SzenenFunktion");
  // Only the scene function's own requests are served: another object's
  // request of the same kind must not act on it as if it were one.
  if (!request || !dynamic_cast<TSzenenFunktion*>(request->Sender)) return false;
  TDataBasis* funktion = request->Sender;
  bool antwort = false;
  switch (request->Kind) {
    case DEV_SZ_MODIFY_DEFAULT_AUSGANG:
      antwort = ModifyDefaultValueSzenenAusgaenge(funktion, request->Value, request->Flag);
      break;
    case DEV_SZ_SZENEN_LOESCHEN: antwort = DeleteSzenenInstanzen(funktion); break;
    case DEV_SZ_SZENE_NEU: antwort = CreateSzenenInstanz(funktion); break;
    case DEV_SZ_FRAGE_DATENTYP: antwort = AskUserBeforModifyDatentyp(funktion, request->Value); break;
    case DEV_SZ_FRAGE_WERTETYP: antwort = AskUserBeforModifyWerteTyp(funktion, request->Value); break;
    // An unknown kind returns false and leaves erkannt untouched.
    default: return false;
  }
  // A known kind counts as recognised even when its answer is false.
  erkannt = true;
  return antwort;
}

bool TDeviceInstanzK472::WmUserDatenTransport_SzenenFunktion(HWND, tagRecDatenTransport*, bool&) {
  LOG_FKT("TDeviceInstanzK472::WmUserDatenTransport_SzenenFunktion");
  return false;
}

}  // namespace K47
