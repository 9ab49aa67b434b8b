/*
 * Holds one rocker of the push-button sensor as a function container with six possible functions.
 * FillFunctionList builds the offer from the system object: "none" always, switching, dimming,
 * blinds and the universal value transmitter with the push-button function, and controller
 * operation while that is on and not locked. CreateFunction first asks CallCheckCreateFunction,
 * then makes the function with its defaults and hands it to TauscheFunktion. GetObjektSet maps the
 * function's Datentyp to a communication-object set, and CheckFunction resets a function the
 * device settings no longer allow.
 */
#include "TsWippe.h"

#include <K472Datentypen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <K472System.h>
#include <ReglerFunktion.h>

#include "Sprmavumodults.h"
#include "TsTaste.h"

namespace MavuTsFktK472 {

namespace {
constexpr int kIcon = 37;
constexpr int kSetNichtBeruehrt = -1;
constexpr int kSetUnbekannt = -2;

const std::string& Txt(int id) { return Sprmavumodults::Text(id); }

// Text id of each rocker function, by function index.
constexpr int kFunktionText[6] = {SPR_FKT_KEINE,    SPR_FKT_SCHALTEN_WIPPE,  SPR_FKT_DIMMEN,
                                  SPR_FKT_JALOUSIE, SPR_FKT_REGLERBEDIENUNG, SPR_FKT_UNIVERSALWERTGEBER};
}  // namespace

TTsWippe::TTsWippe(void* hMainWnd, int System, int Parent, std::string Name, int nummer, int Handle)
    : TFunktionsContainer(hMainWnd, System, Parent, std::move(Name), Handle), FWippenNummer(nummer) {
  LOG_FKT("TTsWippe::TTsWippe");
  SetCaptionFunction(Txt(SPR_FUNKTION_DER_WIPPE));
  FillFunctionList();
}

TTsWippe::~TTsWippe() { LOG_FKT("TTsWippe::~TTsWippe"); }

int TTsWippe::GetTyp() {
  LOG_FKT("TTsWippe::GetTyp");
  return ncDatentyp;
}

int TTsWippe::GetIcon() {
  LOG_FKT("TTsWippe::GetIcon");
  return kIcon;
}

void TTsWippe::Write(TDatenStruktur& record) {
  LOG_FKT("TTsWippe::Write");
  TFunktionsContainer::Write(record);
  record.*K472Felder::WippenContainer::WippenNummer = FWippenNummer;
}

void TTsWippe::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTsWippe::InitFromDB");
  TFunktionsContainer::InitFromDB(record);
  FWippenNummer = record.*K472Felder::WippenContainer::WippenNummer;
}

// --- Offered functions -------------------------------------------------------

void TTsWippe::FillFunctionList() {
  LOG_FKT("TTsWippe::FillFunctionList");
  MavuK472::TTs7System* system = CallGetSystemPointer();
  // Without the system object the previous list is kept.
  if (!system) return;
  const bool tastsensor = system->GetValueOfTastsensorFunktion();
  const bool regler = system->GetValueOfReglerFunktion();
  MavuRtrFktK472::TReglerFunktion* reglerObjekt = regler ? CallGetPointerReglerFunktion() : nullptr;
  const bool gesperrt = reglerObjekt && reglerObjekt->GetValueOfReglerBedienungSperrbar() == 1;

  FFunctionList.clear();
  auto neu = [this](int index) { FFunctionList.emplace_back(Txt(kFunktionText[index]), index, -1, -1, -1); };
  neu(0);
  if (tastsensor)
    for (int index : {1, 2, 3, 5}) neu(index);
  if (regler && !gesperrt) neu(4);
}

// --- Function change -------------------------------------------------------

bool TTsWippe::CreateFunction(int index) {
  LOG_FKT("TTsWippe::CreateFunction");
  // The check comes before the function is made, so a refused index creates nothing. A rocker sets
  // no side, unlike a button.
  if (!CallCheckCreateFunction(index)) return false;
  TFunktionBasis* neu = MacheFunktion(index, "unbekannte Funktion");
  if (!neu) return false;
  neu->SetDefaultFunctionValues();
  return TauscheFunktion(neu, index);
}

bool TTsWippe::DeleteFunction() {
  LOG_FKT("TTsWippe::DeleteFunction");
  if (!FFunktion) return false;
  // The objects are removed first. If that is refused, the function stays held.
  if (!DeleteObjects()) return false;
  return TFunktionsContainer::DeleteFunction();
}

// --- Communication objects ---------------------------------------------------

int TTsWippe::GetObjektSet(TFunktionBasis* funktion) {
  LOG_FKT("TTsWippe::GetObjektSet");
  if (!funktion) return kSetNichtBeruehrt;
  switch (funktion->GetTyp()) {
    case ncK472TsWippeKeine:
    // "No function" and controller operation keep their objects untouched. The other three sets
    // are 1, 2 and 3, and the universal value transmitter uses set 8.
    case ncK472TsWippeReglerBedienung: return kSetNichtBeruehrt;
    case ncK472TsWippeSchalten: return 1;
    case ncK472TsWippeDimmen: return 2;
    case ncK472TsWippeJalousie: return 3;
    case ncK472TsWippeUniversalwertgeber: return 8;
    default: return kSetUnbekannt;
  }
}

bool TTsWippe::ModifyWippenFunktionObjekte(int basis, int set, int offset, bool interaktiv) {
  LOG_FKT("TTsWippe::ModifyWippenFunktionObjekte");
  return ModifyObject(set, basis, offset, interaktiv);
}

bool TTsWippe::CreateObjects(bool interaktiv) {
  LOG_FKT("TTsWippe::CreateObjects");
  if (!FFunktion) return true;
  const int set = GetObjektSet(FFunktion);
  if (set == kSetNichtBeruehrt) return true;
  if (set == kSetUnbekannt) {
    MessageBoxA(nullptr, "Unknown function", "Error", MB_OK);
    return false;
  }
  return ModifyWippenFunktionObjekte(GetObjektBasis(), set, ncObjektOffset, interaktiv);
}

bool TTsWippe::DeleteObjects() {
  LOG_FKT("TTsWippe::DeleteObjects");
  if (!FFunktion) return true;
  const int set = GetObjektSet(FFunktion);
  // Functions whose objects are not touched return without calling ModifyObject.
  if (set == kSetNichtBeruehrt) return true;
  if (set == kSetUnbekannt) {
    MessageBoxA(nullptr, "unbekannte Funktion", "Fehler", MB_OK);
    return false;
  }
  return ModifyWippenFunktionObjekte(GetObjektBasis(), 0, 0, false);
}

// --- Checks against the device settings ------------------------------------

bool TTsWippe::CheckFunction(bool& changed, bool apply) {
  LOG_FKT("TTsWippe::CheckFunction");
  changed = false;
  MavuK472::TTs7System* system = CallGetSystemPointer();
  if (!system) return false;
  const bool tastsensor = system->GetValueOfTastsensorFunktion();
  const bool regler = system->GetValueOfReglerFunktion();
  const bool szenen = system->GetValueOfSzenenFunktion();
  MavuRtrFktK472::TReglerFunktion* reglerObjekt = CallGetPointerReglerFunktion();
  // The scene setting only decides this early return. No rocker function depends on it.
  if (!tastsensor && !regler && !szenen && !reglerObjekt) return true;
  const int gesperrt = regler && reglerObjekt ? reglerObjekt->GetValueOfReglerBedienungSperrbar() : 0;

  // The list is refreshed for the check and restored afterwards unless apply is true.
  const std::list<TComboWert> kopie = FFunctionList;
  FillFunctionList();
  bool ersetzen = false;
  switch (GetFunctionType()) {
    case ncK472TsWippeSchalten:
    case ncK472TsWippeDimmen:
    case ncK472TsWippeJalousie:
    case ncK472TsWippeUniversalwertgeber: ersetzen = !tastsensor; break;
    // Controller operation goes when the controller is off or its operation is lockable (1).
    case ncK472TsWippeReglerBedienung: ersetzen = !regler || gesperrt == 1; break;
    default:
      break;
  }
  if (ersetzen) {
    changed = true;
    if (apply) SetFunctionType(0);
  }
  if (!apply) FFunctionList = kopie;
  return true;
}

// Rocker functions have no values of their own to check, so this always passes.
bool TTsWippe::CheckFunctionValues(bool&, bool) {
  LOG_FKT("TTsWippe::CheckFunctionValues");
  return true;
}

}  // namespace MavuTsFktK472
