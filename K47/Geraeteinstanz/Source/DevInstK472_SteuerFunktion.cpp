// TDeviceInstanzK472, the control-function family: control functions 1 and
// 2, direct children of the device system object, each with its own
// system flag (5 and 6).
#include <DataBasis.h>
#include <K472Datentypen.h>
#include <K472System.h>
#include <LogFkt.h>
#include <SteuerFunktion.h>
#include <SteuerFunktionTextIds.h>

#include "DevInstK472.h"

namespace K47 {

using MavuStrFktK472::TSteuerFunktion;

bool TDeviceInstanzK472::CreateSteuerFunktion(TDataBasis* system, bool anzeigen, int nummer) {
  LOG_FKT("TDeviceInstanzK472::CreateSteuerFunktion");
  if (!system || (nummer != 1 && nummer != 2)) return false;
  // A control function of that number exists: a second one would be a
  // second object for the same settings and communication objects.
  if (GetSteuerFunktion(system, nummer)) return false;
  // "Steuerfunktion %d" with the number.
  std::string name = NamensText(MavuStrFktK472::SPR_STR_NAME);
  if (const auto stelle = name.find("%d"); stelle != std::string::npos)
    name = name.substr(0, stelle) + std::to_string(nummer) + name.substr(stelle + 2);
  auto* funktion = new TSteuerFunktion(MainWnd(), system->System, system->Handle, name, nummer, 0);
  NeuesObjekt(system, funktion, nummer == 1 ? 6 : 7, anzeigen);
  if (!funktion->CreateObjects()) return false;
  // Each control function has its own flag: the download then overwrites
  // exactly the functions that exist.
  if (nummer == 1)
    SetDbDataSteuerFunktion1(true);
  else
    SetDbDataSteuerFunktion2(true);
  return true;
}

TDataBasis* TDeviceInstanzK472::GetSteuerFunktion(TDataBasis* system, int nummer) {
  LOG_FKT("TDeviceInstanzK472::GetSteuerFunktion");
  if (nummer <= 0 || nummer >= 3) return nullptr;
  return SucheKind(system, ncK472SteuerFunktion, [nummer](TDataBasis* o) {
    auto* s = dynamic_cast<TSteuerFunktion*>(o);
    return s && s->GetNummer() == nummer;
  });
}

bool TDeviceInstanzK472::DeleteSteuerFunktion(TDataBasis* system, int nummer) {
  LOG_FKT("TDeviceInstanzK472::DeleteSteuerFunktion");
  auto* funktion = dynamic_cast<TSteuerFunktion*>(GetSteuerFunktion(system, nummer));
  if (!funktion) return false;
  if (!funktion->DeleteObjects()) return false;
  EntferneObjekt(funktion);
  if (nummer == 1)
    SetDbDataSteuerFunktion1(false);
  else
    SetDbDataSteuerFunktion2(false);
  return true;
}

bool TDeviceInstanzK472::ModifySteuerFunktion(HWND, MavuK472::TTs7System* system, int nummer) {
  LOG_FKT("TDeviceInstanzK472::ModifySteuerFunktion");
  if (!system || (nummer != 1 && nummer != 2)) return false;
  return FamilieSchalten(
      system, system->GetValueOfSteuerFunktion(nummer), [&] { return CreateSteuerFunktion(system, true, nummer); },
      GetSteuerFunktion(system, nummer), [&] { return DeleteSteuerFunktion(system, nummer); });
}

bool TDeviceInstanzK472::InitDaten_SteuerFunktion(TDatenStruktur& r) {
  LOG_FKT("TDeviceInstanzK472::InitDaten_SteuerFunktion");
  if (r.Typ != ncK472SteuerFunktion) return false;
  auto* funktion = new TSteuerFunktion(MainWnd(), r.System, r.Parent, r.Name, 0, r.Handle);
  funktion->InitFromDB(r);
  SetPointer2List(funktion);
  return true;
}

bool TDeviceInstanzK472::UserDeviceMessage_SteuerFunktion(HWND, tagWmUserDevice*, bool&) {
  LOG_FKT("TDeviceInstanzK472::UserDeviceMessage_SteuerFunktion");
  return false;
}

bool TDeviceInstanzK472::WmUserDatenTransport_SteuerFunktion(HWND, tagRecDatenTransport*, bool&) {
  LOG_FKT("TDeviceInstanzK472::WmUserDatenTransport_SteuerFunktion");
  return false;
}

}  // namespace K47
