// TDeviceInstanzK472, requests of the function objects: WM_USER_DEVICE and
// WM_USER_DATENTRANSPORT, which the main form's dispatcher hands over. What
// the instance knows itself is answered here; every other request goes to
// the four family handlers in their fixed order (push-button sensor,
// controller, scenes, control functions) until one of them answers true.
#include <DataBasis.h>
#include <EtsObjekt.h>
#include <IxarGrpAdr.h>
#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>
#include <K472System.h>
#include <LogFkt.h>
#include <Win1252.h>

#include "DevInstK472.h"
#include "FormMainBasis.h"

namespace K47 {

namespace {

// The sender's Datentyp: the sender's own, else its record's; 0 for neither.
template <typename R>
int DatentypVon(const R* request) {
  // A null request gives 0, which both callers treat as an unanswered request; when both are set,
  // the live Sender's type wins over SenderRecord's.
  if (!request) return 0;
  if (request->Sender) return request->Sender->GetTyp();
  if (request->SenderRecord) return request->SenderRecord->Typ;
  return 0;
}

}  // namespace

bool TDeviceInstanzK472::UserDeviceMessage(HWND mainWnd, tagWmUserDevice* request) {
  LOG_FKT("TDeviceInstanzK472::UserDeviceMessage");
  const int datentyp = DatentypVon(request);
  // With neither sender nor record there is nothing to dispatch on, so no family handler sees the
  // request.
  if (datentyp == 0) return false;

  // Only requests from the system object reach these cases; any other Kind from it falls through
  // the default to the family handlers.
  if (datentyp == MavuK472::TTs7System::ncDatentyp) {
    MavuK472::TTs7System* system = GetPointerFromSystem();
    switch (request->Kind) {
      case DEV_MODIFY_SZENENFUNKTION: return ModifySzenenFunktion(mainWnd, system);
      case DEV_MODIFY_REGLERFUNKTION: return ModifyReglerFunktion(mainWnd, system);
      case DEV_MODIFY_TASTSENSORFUNKTION: return ModifyTastsensorFunktion(mainWnd, system);
      case DEV_GET_DISPLAY: {
        // When the device has no display, Data is left untouched and the answer is false.
        TDataBasis* display = GetPointerFromDatenTyp(GetDevice(), ncK472Display);
        if (!display) return false;
        request->Data = display;
        return true;
      }
      case DEV_MODIFY_STEUERFUNKTION: return ModifySteuerFunktion(mainWnd, system, request->Value);
      default: break;
    }
  }

  // One flag goes by reference to all four handlers in turn, and the answer rests only on their
  // return values: the first true ends the walk, four falses answer false.
  bool erkannt = false;
  if (UserDeviceMessage_TastsensorFunktion(mainWnd, request, erkannt)) return true;
  if (UserDeviceMessage_RaumtemperaturReglerFunktion(mainWnd, request, erkannt)) return true;
  if (UserDeviceMessage_SzenenFunktion(mainWnd, request, erkannt)) return true;
  if (UserDeviceMessage_SteuerFunktion(mainWnd, request, erkannt)) return true;
  return false;
}

int TDeviceInstanzK472::WmUserDatenTransport(HWND mainWnd, tagRecDatenTransport* request) {
  LOG_FKT("TDeviceInstanzK472::WmUserDatenTransport");
  // A change of the device is the instance's, whoever asks for it.
  if (request && request->Kind == DT_AENDERUNG) {
    switch (request->Value) {
      case AenderungBeginnen: BeginneAenderung(); return 1;
      // Ending passes true and discarding passes false to EndeAenderung; each answers 1 whatever
      // EndeAenderung does.
      case AenderungBeenden: EndeAenderung(true); return 1;
      case AenderungVerwerfen: EndeAenderung(false); return 1;
      default: return 0;
    }
  }
  const int datentyp = DatentypVon(request);
  if (datentyp == 0) return 0;

  if (datentyp == DatentypGrpAdrUnter) {
    // Requests of a group-address subgroup never reach the families.
    if (request->Kind != DT_LINKED_OBJECTS_OF_SUBGROUP) return 0;
    // The subgroup hands a list of communication-object pointers: the
    // device's live objects linked to it.
    return GetObjektDataFromSubGroup(dynamic_cast<TIxarGrpAdrSub*>(request->Sender),
                                     static_cast<std::list<TEtsObjekt*>*>(request->Data))
               ? 1
               : 0;
  }

  // The instance's own kinds answer here and return, so no family handler ever sees them, whatever
  // the result.
  switch (request->Kind) {
    case DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER:
      // Value2 is narrowed to 16 bits as the display order, the same width EtsRestEntfernen and
      // EtsObjekteEntfernen use.
      return AddEtsObjectByDisplayOrder(static_cast<std::uint16_t>(request->Value2), request->Value3,
                                        request->Flag, request->Sender, request->Value4)
                 ? 1
                 : 0;
    case DT_GET_ETS_OBJECT_BY_DISPLAY_ORDER: {
      // Value carries the address of the count as an integer; a null count or list answers 0
      // before the call.
      auto* anzahl = reinterpret_cast<std::int32_t*>(request->Value);
      auto* liste = static_cast<std::list<TEtsObjekt*>*>(request->Data);
      if (!anzahl || !liste) return 0;
      return GetEtsObjectByDisplayOrder(static_cast<std::uint16_t>(request->Value2), *anzahl, *liste) ? 1 : 0;
    }
    case DT_CHECK_IF_DELETE_OBJECTS_ALLOWED: {
      auto* liste = static_cast<std::list<std::int32_t>*>(request->Data);
      if (!liste) return 0;
      return CheckIfDeleteObjectsAllowed(*liste) ? 1 : 0;
    }
    case DT_DEFAULT_NAME: return GetDefaultName(request->Sender, static_cast<std::string*>(request->Data)) ? 1 : 0;
    // Answered 0 here, so this kind never reaches the family handlers.
    case DT_ALWAYS_FALSE: return 0;
    default: break;
  }

  // As in UserDeviceMessage: the first family answering true gives 1, else 0.
  bool erkannt = false;
  if (WmUserDatenTransport_TastsensorFunktion(mainWnd, request, erkannt)) return 1;
  if (WmUserDatenTransport_RaumtemperaturReglerFunktion(mainWnd, request, erkannt)) return 1;
  if (WmUserDatenTransport_SzenenFunktion(mainWnd, request, erkannt)) return 1;
  if (WmUserDatenTransport_SteuerFunktion(mainWnd, request, erkannt)) return 1;
  return 0;
}

bool TDeviceInstanzK472::GetDefaultName(TDataBasis* sender, std::string* text) {
  LOG_FKT("TDeviceInstanzK472::GetDefaultName");
  // False comes only from null input or an unknown Datentyp; every known type answers true.
  if (!sender || !text) return false;
  switch (sender->GetTyp()) {
    case ncK472Display: *text = "Display"; return true;
    case ncK472TastsensorFunktion: *text = "Tastsensor-Funktion"; return true;
    case ncK472TsSperrverhalten: *text = "Sperren"; return true;
    case ncK472TsBetaetigung: *text = "Betätigung"; return true;
    case ncK472TsWippeStatus: *text = "Status Wippe"; return true;
    case ncK472ReglerFunktion: *text = "Raumtemperaturregler-Funktion"; return true;
    case ncK472ReglerSollwerte: *text = "Sollwerte"; return true;
    case ncK472ReglerFunktionalitaet: *text = "Funktionalität"; return true;
    case ncK472ReglerRaumtemperaturMessung: *text = "Raumtemperaturmessung"; return true;
    case ncK472ReglerStellgroessenStatusAusgabe: *text = "Stellgrößen- und Status-Ausgabe"; return true;
    case ncK472SzenenFunktion: *text = "Szenen-Funktion"; return true;
    case ncK472Heizungsuhr: *text = "Heizungsuhr"; return true;
    // The text is stored with its %d as it stands; nothing here fills it in.
    case ncK472SteuerFunktion: *text = "Steuerfunktion %d"; return true;
    case ncK472ObjektEts: {
      auto* objekt = dynamic_cast<TEtsObjekt*>(sender);
      TEts2Cdi* cdi = Cdi();
      // True is answered even when no name can be read (no ETS object, no CDI, or a refused read
      // below), leaving the caller's text unchanged.
      if (!objekt || !cdi) return true;
      DAL_COMM_OBJECT co{};
      // The structure carries its own size, set before the read.
      co.Size = static_cast<std::uint16_t>(sizeof(co));
      if (cdi->DalGetCommunicationObjectData(DAL_BY_ID, objekt->GetCommObjId(), -1, -1, co) != DAL_OK) return true;
      std::string name = Win1252Feld(co.Name, sizeof(co.Name));
      const std::string funktion = Win1252Feld(co.Function, sizeof(co.Function));
      // Each field is read within its buffer size; the function goes in brackets only when
      // present, e.g. name "Licht" and function "Schalten" give "Licht [Schalten]".
      if (!funktion.empty()) name += " [" + funktion + "]";
      *text = name;
      return true;
    }
    default: return false;
  }
}

}  // namespace K47
