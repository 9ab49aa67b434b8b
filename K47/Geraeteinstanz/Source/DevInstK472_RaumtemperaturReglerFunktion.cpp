// TDeviceInstanzK472, the controller family: the room temperature
// controller with its set points, functionality, room-temperature
// measurement, control-value and status output and heating clock, made,
// deleted and rebuilt together, and the requests of the controller objects.
#include <DataBasis.h>
#include <Heizungsuhr.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>
#include <K472System.h>
#include <LogFkt.h>
#include <ReglerFunktion.h>
#include <ReglerFunktionalitaet.h>
#include <ReglerRaumtemperaturMessung.h>
#include <ReglerSollwerte.h>
#include <ReglerStellgroessenStatusAusgabe.h>

#include "DevInstK472.h"

namespace K47 {

using namespace MavuRtrFktK472;

namespace {

// Builds, removes and rebuilds the room temperature controller: one parent object under the device
// system object with five setting children. Each child is placed by NeuesObjekt at a fixed tree
// position and then given its communication objects by CreateObjects. Creation and deletion go
// child by child and stop at the first failure. The user-device-parameter flag is set only once
// all five children exist, and it is cleared together with the heating-clock flag after deletion.
// ModifyReglerFunktion leaves the switching to FamilieSchalten, and InitDaten rebuilds the six
// types from records. The request handler routes controller requests by sender type, which
// DatentypVon takes from the sender object, else from its record, else 0.
template <typename R>
int DatentypVon(const R* request) {
  if (request->Sender) return request->Sender->GetTyp();
  return request->SenderRecord ? request->SenderRecord->Typ : 0;
}

void Aktualisieren(HWND wnd) {
  PostMessageA(wnd, WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
  PostMessageA(wnd, WM_USER_AKTUALISIEREANDERE, 0, 0);
}

}  // namespace

// ============================================================ create

bool TDeviceInstanzK472::CreateReglerFunktion(HWND, TDataBasis* system, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateReglerFunktion");
  // A controller already below the system object makes this fail instead of adding a second one; a
  // null system fails the same way.
  if (!system || SucheKind(system, ncK472ReglerFunktion)) return false;
  // Handle 0 marks a new object; InitDaten_RaumtemperaturReglerFunktion passes the stored record's
  // Handle in this place instead.
  auto* regler = new TReglerFunktion(MainWnd(), system->System, system->Handle, NamensText(14198), 0);
  // The controller takes tree position 4 among the system object's children; the scene function
  // uses 5.
  NeuesObjekt(system, regler, 4, anzeigen);
  if (!regler->CreateObjects()) return false;
  // The children are made in the order of their tree positions 1 to 5. The chain stops at the
  // first creator that returns false, and the controller and the children made before it stay in
  // the tree.
  if (!CreateReglerSollwerte(regler, anzeigen) || !CreateReglerFunktionalitaet(regler, anzeigen) ||
      !CreateReglerRaumtemperaturMessung(regler, anzeigen) || !CreateReglerStellgroessenStatusAusgabe(regler, anzeigen) ||
      !CreateHeizungsuhr(regler, anzeigen))
    return false;
  // Reached only when all five children and their communication objects were made.
  SetDbDataUserDeviceParam(true);
  return true;
}

// Each child creator follows one pattern: a null parent or a child of that type already present
// fails. Otherwise the object is placed at its position under the controller, and the result is
// that of its CreateObjects.
bool TDeviceInstanzK472::CreateReglerSollwerte(TDataBasis* regler, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateReglerSollwerte");
  if (!regler || SucheKind(regler, ncK472ReglerSollwerte)) return false;
  auto* objekt = new TReglerSollwerte(MainWnd(), regler->System, regler->Handle, NamensText(14201), 0);
  NeuesObjekt(regler, objekt, 1, anzeigen);
  if (!objekt->CreateObjects()) return false;
  return true;
}

bool TDeviceInstanzK472::CreateReglerFunktionalitaet(TDataBasis* regler, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateReglerFunktionalitaet");
  if (!regler || SucheKind(regler, ncK472ReglerFunktionalitaet)) return false;
  auto* objekt = new TReglerFunktionalitaet(MainWnd(), regler->System, regler->Handle, NamensText(14199), 0);
  NeuesObjekt(regler, objekt, 2, anzeigen);
  if (!objekt->CreateObjects()) return false;
  return true;
}

bool TDeviceInstanzK472::CreateReglerRaumtemperaturMessung(TDataBasis* regler, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateReglerRaumtemperaturMessung");
  if (!regler || SucheKind(regler, ncK472ReglerRaumtemperaturMessung)) return false;
  auto* objekt = new TReglerRaumtemperaturMessung(MainWnd(), regler->System, regler->Handle, NamensText(14200), 0);
  NeuesObjekt(regler, objekt, 3, anzeigen);
  if (!objekt->CreateObjects()) return false;
  return true;
}

bool TDeviceInstanzK472::CreateReglerStellgroessenStatusAusgabe(TDataBasis* regler, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateReglerStellgroessenStatusAusgabe");
  if (!regler || SucheKind(regler, ncK472ReglerStellgroessenStatusAusgabe)) return false;
  auto* objekt = new TReglerStellgroessenStatusAusgabe(MainWnd(), regler->System, regler->Handle,
                                                       NamensText(14202), 0);
  NeuesObjekt(regler, objekt, 4, anzeigen);
  if (!objekt->CreateObjects()) return false;
  return true;
}

// The heating clock takes the last position, 5; making it does not set the heating-clock flag,
// which ModifyHeizungsuhrAktivValue sets.
bool TDeviceInstanzK472::CreateHeizungsuhr(TDataBasis* regler, bool anzeigen) {
  LOG_FKT("TDeviceInstanzK472::CreateHeizungsuhr");
  if (!regler || SucheKind(regler, ncK472Heizungsuhr)) return false;
  auto* objekt = new THeizungsuhr(MainWnd(), regler->System, regler->Handle, NamensText(14196), 0);
  NeuesObjekt(regler, objekt, 5, anzeigen);
  if (!objekt->CreateObjects()) return false;
  return true;
}

// ============================================================ delete

bool TDeviceInstanzK472::DeleteReglerFunktion(TDataBasis* system) {
  LOG_FKT("TDeviceInstanzK472::DeleteReglerFunktion");
  // The cast turns a child of this datatype that is not a TReglerFunktion into null, so it counts
  // as no controller.
  auto* regler = dynamic_cast<TReglerFunktion*>(SucheKind(system, ncK472ReglerFunktion));
  if (!regler) return false;
  // A controller that lacks one of its setting objects cannot be deleted;
  // that is found out before anything goes.
  if (!ReglerVollstaendig(regler)) return false;
  // Children go before the controller's own objects; each deleter fails on a missing child, which
  // the completeness check above has already ruled out.
  if (!DeleteReglerSollwerte(regler) || !DeleteReglerFunktionalitaet(regler) ||
      !DeleteReglerRaumtemperaturMessung(regler) || !DeleteReglerStellgroessenStatusAusgabe(regler) ||
      !DeleteHeizungsuhr(regler))
    return false;
  if (!regler->DeleteObjects()) return false;
  EntferneObjekt(regler);
  SetDbDataUserDeviceParam(false);
  // The heating-clock flag is cleared here as well because the heating clock goes with the
  // controller; only ModifyHeizungsuhrAktivValue sets it.
  SetDbDataHeizungsuhr(false);
  return true;
}

// True only when all five child types are found below the controller; null gives false. Deletion
// requires it, and ModifyReglerFunktion hands it to FamilieSchalten as the family's completeness
// check.
bool TDeviceInstanzK472::ReglerVollstaendig(TDataBasis* regler) {
  LOG_FKT("TDeviceInstanzK472::ReglerVollstaendig");
  if (!regler) return false;
  for (int typ : {ncK472ReglerSollwerte, ncK472ReglerFunktionalitaet, ncK472ReglerRaumtemperaturMessung,
                  ncK472ReglerStellgroessenStatusAusgabe, ncK472Heizungsuhr})
    if (!SucheKind(regler, typ)) return false;
  return true;
}

// The child's communication objects are deleted before the object leaves the tree; when
// DeleteObjects fails, the child stays and the caller's chain stops.
bool TDeviceInstanzK472::DeleteReglerSollwerte(TDataBasis* regler) {
  LOG_FKT("TDeviceInstanzK472::DeleteReglerSollwerte");
  auto* objekt = dynamic_cast<TReglerSollwerte*>(SucheKind(regler, ncK472ReglerSollwerte));
  if (!objekt) return false;
  if (!objekt->DeleteObjects()) return false;
  EntferneObjekt(objekt);
  return true;
}

bool TDeviceInstanzK472::DeleteReglerFunktionalitaet(TDataBasis* regler) {
  LOG_FKT("TDeviceInstanzK472::DeleteReglerFunktionalitaet");
  auto* objekt = dynamic_cast<TReglerFunktionalitaet*>(SucheKind(regler, ncK472ReglerFunktionalitaet));
  if (!objekt) return false;
  if (!objekt->DeleteObjects()) return false;
  EntferneObjekt(objekt);
  return true;
}

bool TDeviceInstanzK472::DeleteReglerRaumtemperaturMessung(TDataBasis* regler) {
  LOG_FKT("TDeviceInstanzK472::DeleteReglerRaumtemperaturMessung");
  auto* objekt = dynamic_cast<TReglerRaumtemperaturMessung*>(SucheKind(regler, ncK472ReglerRaumtemperaturMessung));
  if (!objekt) return false;
  if (!objekt->DeleteObjects()) return false;
  EntferneObjekt(objekt);
  return true;
}

bool TDeviceInstanzK472::DeleteReglerStellgroessenStatusAusgabe(TDataBasis* regler) {
  LOG_FKT("TDeviceInstanzK472::DeleteReglerStellgroessenStatusAusgabe");
  auto* objekt =
      dynamic_cast<TReglerStellgroessenStatusAusgabe*>(SucheKind(regler, ncK472ReglerStellgroessenStatusAusgabe));
  if (!objekt) return false;
  if (!objekt->DeleteObjects()) return false;
  EntferneObjekt(objekt);
  return true;
}

bool TDeviceInstanzK472::DeleteHeizungsuhr(TDataBasis* regler) {
  LOG_FKT("TDeviceInstanzK472::DeleteHeizungsuhr");
  auto* objekt = dynamic_cast<THeizungsuhr*>(SucheKind(regler, ncK472Heizungsuhr));
  if (!objekt) return false;
  if (!objekt->DeleteObjects()) return false;
  EntferneObjekt(objekt);
  return true;
}

// ============================================================ switch and tables

bool TDeviceInstanzK472::ModifyReglerFunktion(HWND wnd, MavuK472::TTs7System* system) {
  LOG_FKT("TDeviceInstanzK472::ModifyReglerFunktion");
  if (!system) return false;
  // FamilieSchalten gets the switch value, the creator, the controller found now (null if none),
  // the deleter and the completeness check; the lambdas capture by reference and are only valid
  // during this call.
  return FamilieSchalten(
      system, system->GetValueOfReglerFunktion(), [&] { return CreateReglerFunktion(wnd, system, true); },
      SucheKind(system, ncK472ReglerFunktion), [&] { return DeleteReglerFunktion(system); },
      [&] { return ReglerVollstaendig(SucheKind(system, ncK472ReglerFunktion)); });
}

// The regler argument is only checked for null; the measurement object is looked up from the
// device. Temperature capture is adjusted with fragen false, the external sensor with the caller's
// fragen, and either failing leaves the record unwritten.
bool TDeviceInstanzK472::UpdateTableRaumtemperaturMessung(TDataBasis* regler, bool fragen) {
  LOG_FKT("TDeviceInstanzK472::UpdateTableRaumtemperaturMessung");
  if (!regler) return false;
  auto* messung = dynamic_cast<TReglerRaumtemperaturMessung*>(
      GetPointerFromDatenTyp(GetDevice(), ncK472ReglerRaumtemperaturMessung));
  if (!messung) return false;
  if (!messung->ModifyValueTemperaturErfassung(false)) return false;
  if (!messung->ModifyValueExternerTempFuehler(fragen)) return false;
  // The adjusted values go into the object's stored record before the windows are told to refresh.
  messung->Write(*GetDatenSatz(messung));
  Aktualisieren(MainWnd());
  return true;
}

bool TDeviceInstanzK472::UpdateTableSollwerte(TDataBasis* regler, bool fragen) {
  LOG_FKT("TDeviceInstanzK472::UpdateTableSollwerte");
  // Only a TReglerFunktion sender is accepted, since its loop count decides whether anything
  // changes.
  auto* r = dynamic_cast<TReglerFunktion*>(regler);
  if (!r) return false;
  auto* sollwerte = dynamic_cast<TReglerSollwerte*>(GetPointerFromDatenTyp(GetDevice(), ncK472ReglerSollwerte));
  if (!sollwerte) return false;
  // With two control loops nothing changes.
  if (r->GetValueOfRegelkreise() != 0) return true;
  // With loop count 0, own set points for loop 2 are switched off, with the caller's fragen passed
  // through; a failure returns before Write.
  if (!sollwerte->ModifyValueEigeneSollwerteRk2(ebFalse, fragen)) return false;
  sollwerte->Write(*GetDatenSatz(sollwerte));
  Aktualisieren(MainWnd());
  return true;
}

bool TDeviceInstanzK472::UpdateTableStellgroessenStatusAusgabe(TDataBasis* regler, bool fragen) {
  LOG_FKT("TDeviceInstanzK472::UpdateTableStellgroessenStatusAusgabe");
  auto* r = dynamic_cast<TReglerFunktion*>(regler);
  if (!r) return false;
  const std::uint8_t betriebsart = r->GetValueOfReglerBetriebsart();
  auto* ausgabe = dynamic_cast<TReglerStellgroessenStatusAusgabe*>(
      GetPointerFromDatenTyp(GetDevice(), ncK472ReglerStellgroessenStatusAusgabe));
  if (!ausgabe) return false;
  if (!ausgabe->ModifyValueAusgabeStellgroessen()) return false;
  // Example: operating mode 3 switches the cooling message off, and mode 4 switches the heating
  // message off. Mode 2, and modes 5 and up, only get ModifyValueAusgabeStellgroessen. Any failed
  // change returns before Write.
  if ((betriebsart == 0 || betriebsart == 3) && !ausgabe->ModifyValueMeldungKuehlen(ebFalse, fragen)) return false;
  if ((betriebsart == 1 || betriebsart == 4) && !ausgabe->ModifyValueMeldungHeizen(ebFalse, fragen)) return false;
  ausgabe->Write(*GetDatenSatz(ausgabe));
  Aktualisieren(MainWnd());
  return true;
}

bool TDeviceInstanzK472::ModifyHeizungsuhrAktivValue(bool aktiv) {
  LOG_FKT("TDeviceInstanzK472::ModifyHeizungsuhrAktivValue");
  SetDbDataHeizungsuhr(aktiv);
  // Always false after storing the flag, so a DEV_HEIZUNGSUHR_AKTIV request is never marked as
  // recognised.
  return false;
}

// ============================================================ rebuild and requests

bool TDeviceInstanzK472::InitDaten_RaumtemperaturReglerFunktion(TDatenStruktur& r) {
  LOG_FKT("TDeviceInstanzK472::InitDaten_RaumtemperaturReglerFunktion");
  TDataBasis* objekt = nullptr;
  HWND wnd = MainWnd();
  // An unknown Typ returns false before anything is allocated.
  switch (r.Typ) {
    case ncK472ReglerFunktion: objekt = new TReglerFunktion(wnd, r.System, r.Parent, r.Name, r.Handle); break;
    case ncK472ReglerSollwerte: objekt = new TReglerSollwerte(wnd, r.System, r.Parent, r.Name, r.Handle); break;
    case ncK472ReglerFunktionalitaet:
      objekt = new TReglerFunktionalitaet(wnd, r.System, r.Parent, r.Name, r.Handle);
      break;
    case ncK472ReglerRaumtemperaturMessung:
      objekt = new TReglerRaumtemperaturMessung(wnd, r.System, r.Parent, r.Name, r.Handle);
      break;
    case ncK472ReglerStellgroessenStatusAusgabe:
      objekt = new TReglerStellgroessenStatusAusgabe(wnd, r.System, r.Parent, r.Name, r.Handle);
      break;
    case ncK472Heizungsuhr: objekt = new THeizungsuhr(wnd, r.System, r.Parent, r.Name, r.Handle); break;
    default: return false;
  }
  // The object takes its values from the record before it enters the pointer list.
  objekt->InitFromDB(r);
  SetPointer2List(objekt);
  return true;
}

bool TDeviceInstanzK472::UserDeviceMessage_RaumtemperaturReglerFunktion(HWND, tagWmUserDevice* request,
                                                                        bool& erkannt) {
  LOG_FKT("TDeviceInstanzK472::UserDeviceMessage_RaumtemperaturReglerFunktion");
  if (!request) return false;
  bool antwort = false;
  // A request carrying only a record is dispatched by the record's Typ; without a sender object,
  // the table updates below are not run.
  switch (DatentypVon(request)) {
    case ncK472ReglerFunktion:
      switch (request->Kind) {
        case DEV_UPDATE_STELLGROESSEN_STATUS_AUSGABE:
          antwort = request->Sender && UpdateTableStellgroessenStatusAusgabe(request->Sender, request->Flag);
          break;
        case DEV_TASTEN_WIPPEN_FUNKTION: antwort = ModifyTastenWippenFunktion(true); break;
        case DEV_UPDATE_SOLLWERTE:
          antwort = request->Sender && UpdateTableSollwerte(request->Sender, request->Flag);
          break;
        case DEV_UPDATE_RAUMTEMPERATUR_MESSUNG:
          antwort = request->Sender && UpdateTableRaumtemperaturMessung(request->Sender, request->Flag);
          break;
        default: break;
      }
      break;
    case ncK472ReglerFunktionalitaet:
      if (request->Kind == DEV_TASTEN_WIPPEN_FUNKTION_WERTE) antwort = ModifyTastenWippenFunktionValues(true);
      break;
    case ncK472Heizungsuhr:
      if (request->Kind == DEV_TASTEN_WIPPEN_FUNKTION) antwort = ModifyTastenWippenFunktion(true);
      // Both checks run; a kind matches at most one of them.
      if (request->Kind == DEV_HEIZUNGSUHR_AKTIV) antwort = ModifyHeizungsuhrAktivValue(request->Flag);
      break;
    default: break;
  }
  // erkannt is only ever set, never cleared, so a false answer leaves the caller's value as it
  // was.
  if (antwort) erkannt = true;
  return antwort;
}

// Data transports for this family are never handled here.
bool TDeviceInstanzK472::WmUserDatenTransport_RaumtemperaturReglerFunktion(HWND, tagRecDatenTransport*, bool&) {
  LOG_FKT("TDeviceInstanzK472::WmUserDatenTransport_RaumtemperaturReglerFunktion");
  return false;
}

}  // namespace K47
