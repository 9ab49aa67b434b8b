/*
 * Holds one button of the push-button sensor as a function container and ties its function choice
 * to the device settings. FillFunctionList builds the offer from the system object, and
 * CreateFunction makes the chosen function, gives it the button's side and defaults, and hands it
 * to TauscheFunktion. GetObjektSet maps the held function's Datentyp to a communication-object
 * set, which CreateObjects and DeleteObjects pass to ModifyObject at the button's base.
 * CheckFunction re-reads the device settings, resets a function that is no longer allowed to index
 * 0, and restores the offer list on a dry run.
 */
#include "TsTaste.h"

#include <K472Datentypen.h>
#include <K472GeraeteAnfragen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <Heizungsuhr.h>
#include <K472System.h>
#include <ReglerFunktion.h>

#include "Sprmavumodults.h"

namespace MavuTsFktK472 {

namespace {
constexpr int kIcon = 36;
constexpr int kSetNichtBeruehrt = -1;
constexpr int kSetUnbekannt = -2;

const std::string& Txt(int id) { return Sprmavumodults::Text(id); }

// Text id of each button function, by function index.
constexpr int kFunktionText[10] = {SPR_FKT_KEINE,      SPR_FKT_SCHALTEN_TASTE,   SPR_FKT_DIMMEN,
                                   SPR_FKT_JALOUSIE,   SPR_FKT_SZENENNEBENSTELLE, SPR_FKT_WERTGEBER,
                                   SPR_FKT_ANALOGWERTGEBER, SPR_FKT_REGLERBEDIENUNG, SPR_FKT_HEIZUNGSUHR,
                                   SPR_FKT_STEUERFKT};
}  // namespace

TTsTaste::TTsTaste(void* hMainWnd, int System, int Parent, std::string Name, int nummer, int Handle)
    : TFunktionsContainer(hMainWnd, System, Parent, std::move(Name), Handle), FTastenNummer(nummer) {
  LOG_FKT("TTsTaste::TTsTaste");
  SetCaptionFunction(Txt(SPR_FUNKTION_DER_TASTE));
  FillFunctionList();
}

TTsTaste::~TTsTaste() { LOG_FKT("TTsTaste::~TTsTaste"); }

int TTsTaste::GetTyp() {
  LOG_FKT("TTsTaste::GetTyp");
  return ncDatentyp;
}

int TTsTaste::GetIcon() {
  LOG_FKT("TTsTaste::GetIcon");
  return kIcon;
}

void TTsTaste::Write(TDatenStruktur& record) {
  LOG_FKT("TTsTaste::Write");
  TFunktionsContainer::Write(record);
  record.*K472Felder::TastenContainer::TastenNummer = FTastenNummer;
}

void TTsTaste::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTsTaste::InitFromDB");
  TFunktionsContainer::InitFromDB(record);
  FTastenNummer = record.*K472Felder::TastenContainer::TastenNummer;
}

int TTsTaste::GetTastenSeite(int nummer) {
  LOG_FKT("TTsTaste::GetTastenSeite");
  if (nummer <= 0) return -1;
  return nummer % 2 == 1 ? 0 : 1;
}

TEnumFktStatusLed TTsTaste::GetFktStatusLed() {
  LOG_FKT("TTsTaste::GetFktStatusLed");
  // Without a held function the LED mode is "always off".
  return FFunktion ? FFunktion->GetFktStatusLed() : T_DB_EnumFunktionBasis::efslImmerAus;
}

// --- Requests to the device instance ---------------------------------------

TDataBasis* TTsTaste::CallGetPointerSzenenFunktion() {
  LOG_FKT("TTsTaste::CallGetPointerSzenenFunktion");
  return static_cast<TDataBasis*>(SendeAnfrage(DEV_GET_SZENENFUNKTION, 0));
}

TDataBasis* TTsTaste::CallGetPointerSteuerFunktion(int nummer) {
  LOG_FKT("TTsTaste::CallGetPointerSteuerFunktion");
  return static_cast<TDataBasis*>(SendeAnfrage(DEV_GET_STEUERFUNKTION, nummer));
}

MavuRtrFktK472::THeizungsuhr* TTsTaste::CallGetPointerHeizungsuhr() {
  LOG_FKT("TTsTaste::CallGetPointerHeizungsuhr");
  return static_cast<MavuRtrFktK472::THeizungsuhr*>(SendeAnfrage(DEV_GET_HEIZUNGSUHR, 0));
}

// --- Offered functions -------------------------------------------------------

void TTsTaste::FillFunctionList() {
  LOG_FKT("TTsTaste::FillFunctionList");
  // Without the system object the previous list is kept unchanged.
  MavuK472::TTs7System* system = CallGetSystemPointer();
  if (!system) return;
  const bool tastsensor = system->GetValueOfTastsensorFunktion();
  const bool regler = system->GetValueOfReglerFunktion();
  const bool szenen = system->GetValueOfSzenenFunktion();
  const bool steuer = system->GetValueOfSteuerFunktion(1) || system->GetValueOfSteuerFunktion(2);
  MavuRtrFktK472::TReglerFunktion* reglerObjekt = regler ? CallGetPointerReglerFunktion() : nullptr;
  const bool gesperrt = reglerObjekt && reglerObjekt->GetValueOfReglerBedienungSperrbar() == 1;
  // The heating clock is only asked for when a controller object exists.
  MavuRtrFktK472::THeizungsuhr* uhr = reglerObjekt ? CallGetPointerHeizungsuhr() : nullptr;
  const bool uhrAktiv = uhr && uhr->GetValueOfHeizungsuhrAktiv() == 1;

  FFunctionList.clear();
  // Each entry's value is its function index, so the list order need not follow the indices.
  auto neu = [this](int index) { FFunctionList.emplace_back(Txt(kFunktionText[index]), index, -1, -1, -1); };
  // "No function" is always offered first. For example, with only the controller on, unlocked and
  // with an active clock, the list is 0, 7, 8. With the push-button function on as well it becomes
  // 0, 1, 2, 3, 5, 6, 7, 4, 8.
  neu(0);
  if (tastsensor)
    for (int index : {1, 2, 3, 5, 6}) neu(index);
  if (regler && !gesperrt) neu(7);
  // The scene extension is offered with either the push-button or the scene function.
  if (tastsensor || szenen) neu(4);
  if (regler && reglerObjekt && uhrAktiv) neu(8);
  if (steuer) neu(9);
}

// --- Function change -------------------------------------------------------

bool TTsTaste::CreateFunction(int index) {
  LOG_FKT("TTsTaste::CreateFunction");
  // A button number of 0 or less refuses before any function object is made.
  const int seite = GetTastenSeite(FTastenNummer);
  if (seite < 0) return false;
  TFunktionBasis* neu = MacheFunktion(index, "Unknown function");
  if (!neu) return false;
  neu->SetTastenSeite(seite);
  neu->SetDefaultFunctionValues();
  return TauscheFunktion(neu, index);
}

bool TTsTaste::DeleteFunction() {
  LOG_FKT("TTsTaste::DeleteFunction");
  if (!FFunktion) return false;
  // The objects go first. If that is refused, the function stays held.
  if (!DeleteObjects()) return false;
  return TFunktionsContainer::DeleteFunction();
}

// --- Communication objects ---------------------------------------------------

int TTsTaste::GetObjektSet(TFunktionBasis* funktion) {
  LOG_FKT("TTsTaste::GetObjektSet");
  if (!funktion) return kSetNichtBeruehrt;
  switch (funktion->GetTyp()) {
    case ncK472TsTasteKeine: return 9;
    case ncK472TsTasteSchalten: return 1;
    case ncK472TsTasteDimmen: return 2;
    case ncK472TsTasteJalousie: return 3;
    // A scene extension in mode 1 uses set 0 and otherwise set 5. An analog value transmitter with
    // function 2 uses set 7 and otherwise set 6.
    case ncK472TsTasteSzenennebenstelle: return GetSzNebenStFunktionAls(funktion) == 1 ? 0 : 5;
    case ncK472TsTasteWertgeber: return 4;
    case ncK472TsTasteAnalogwertgeber: return GetAnalogWertgeberFunktion(funktion) == 2 ? 7 : 6;
    case ncK472TsTasteReglerBedienung:
    case ncK472TsTasteHeizungsuhr:
    case ncK472TsTasteSteuerfkt: return kSetNichtBeruehrt;
    default: return kSetUnbekannt;
  }
}

bool TTsTaste::ModifyTastenFunktionObjekte(int basis, int set, int offset, bool interaktiv) {
  LOG_FKT("TTsTaste::ModifyTastenFunktionObjekte");
  return ModifyObject(set, basis, offset, interaktiv);
}

bool TTsTaste::CreateObjects(bool interaktiv) {
  LOG_FKT("TTsTaste::CreateObjects");
  // No function, or one whose objects are not touched, counts as success without a call.
  if (!FFunktion) return true;
  const int set = GetObjektSet(FFunktion);
  if (set == kSetNichtBeruehrt) return true;
  if (set == kSetUnbekannt) {
    MessageBoxA(nullptr, "Unknown function", "Error", MB_OK);
    return false;
  }
  return ModifyTastenFunktionObjekte(GetObjektBasis(), set, ncObjektOffset, interaktiv);
}

bool TTsTaste::DeleteObjects() {
  LOG_FKT("TTsTaste::DeleteObjects");
  if (!FFunktion) return true;
  if (GetObjektSet(FFunktion) == kSetUnbekannt) {
    MessageBoxA(nullptr, "Unknown Function", "Error", MB_OK);
    return false;
  }
  // Every known function, including those whose objects CreateObjects leaves alone, is switched to
  // set 0 here with offset 0.
  return ModifyTastenFunktionObjekte(GetObjektBasis(), 0, 0, false);
}

// --- Checks against the device settings ------------------------------------

bool TTsTaste::CheckFunction(bool& changed, bool apply) {
  LOG_FKT("TTsTaste::CheckFunction");
  // changed is reset first, so it reports only this check.
  changed = false;
  MavuK472::TTs7System* system = CallGetSystemPointer();
  if (!system) return false;
  const bool tastsensor = system->GetValueOfTastsensorFunktion();
  const bool regler = system->GetValueOfReglerFunktion();
  const bool szenen = system->GetValueOfSzenenFunktion();
  const bool steuer1 = system->GetValueOfSteuerFunktion(1);
  const bool steuer2 = system->GetValueOfSteuerFunktion(2);
  MavuRtrFktK472::TReglerFunktion* reglerObjekt = CallGetPointerReglerFunktion();
  TDataBasis* szenenObjekt = CallGetPointerSzenenFunktion();
  TDataBasis* steuerObjekt1 = CallGetPointerSteuerFunktion(1);
  TDataBasis* steuerObjekt2 = CallGetPointerSteuerFunktion(2);
  MavuRtrFktK472::THeizungsuhr* uhr = reglerObjekt ? CallGetPointerHeizungsuhr() : nullptr;
  // With no device function switched on and no function object answering, nothing is checked.
  if (!tastsensor && !regler && !szenen && !steuer1 && !steuer2 && !reglerObjekt && !szenenObjekt &&
      !steuerObjekt1 && !steuerObjekt2)
    return true;

  const int gesperrt = regler && reglerObjekt ? reglerObjekt->GetValueOfReglerBedienungSperrbar() : 0;
  // The scene-extension mode is read only when the scene function is off and a scene extension is
  // held. Otherwise it stays 0.
  const int abruf =
      !szenen && GetFunctionType() == ncK472TsTasteSzenennebenstelle ? GetSzNebenStFunktionAls(FFunktion) : 0;
  const int aktiv = regler && reglerObjekt && uhr ? uhr->GetValueOfHeizungsuhrAktiv() : 0;

  // The list is refilled from the current settings before a reset, and the copy is restored
  // afterwards when apply is false. A dry run therefore leaves the offered list as it was.
  const std::list<TComboWert> kopie = FFunctionList;
  FillFunctionList();

  auto ersetzen = [&] {
    changed = true;
    // A dry run only reports the change, while apply resets the function to index 0.
    if (apply) SetFunctionType(0);
  };
  switch (GetFunctionType()) {
    case ncK472TsTasteSchalten:
    case ncK472TsTasteDimmen:
    case ncK472TsTasteJalousie:
    case ncK472TsTasteWertgeber:
    case ncK472TsTasteAnalogwertgeber:
      if (!tastsensor) ersetzen();
      break;
    case ncK472TsTasteSzenennebenstelle:
      // A scene extension survives without the scene function only while the push-button function
      // is on and it is not in mode 1.
      if (!szenen && (!tastsensor || abruf == 1)) ersetzen();
      break;
    case ncK472TsTasteReglerBedienung:
      if (!regler || gesperrt == 1) ersetzen();
      break;
    case ncK472TsTasteHeizungsuhr:
      if (!regler || aktiv == 0) ersetzen();
      break;
    case ncK472TsTasteSteuerfkt: {
      // Control function 0 needs control function 1 of the device, and 1 needs 2. The two checks
      // cannot both fire.
      const int fkt = GetFktSteuerfkt(FFunktion);
      if (!steuer1 && fkt == 0) ersetzen();
      if (!steuer2 && fkt == 1) ersetzen();
      break;
    }
    default:
      break;
  }
  if (!apply) FFunctionList = kopie;
  return true;
}

bool TTsTaste::CheckFunctionValues(bool& changed, bool apply) {
  LOG_FKT("TTsTaste::CheckFunctionValues");
  // Only a controller operation checks its own values. Every other function passes.
  if (FFunktion && FFunktion->GetTyp() == ncK472TsTasteReglerBedienung)
    return FFunktion->CheckFunctionValues(changed, apply);
  return true;
}

}  // namespace MavuTsFktK472
