/*
 * Holds the controller's function settings, byte kinds and int values, and keeps them in step with
 * records, grid and communication objects. Write spreads them over a main record and three chained
 * secondary records, and InitFromDB reads them back along Next. BuildInfoWindow picks rows from
 * the Zeile table by loops, mode, kinds and switch-over. A combo change sets the field first,
 * since the Modify functions compute object sets from the fields, asks the program whether objects
 * may go, and puts the old value back on refusal. WriteGlobalParameter copies chosen values into
 * another controller's records when loops and mode match.
 */
#include "ReglerFunktion.h"

#include <K472Felder.h>
#include <K472GeraeteAnfragen.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <array>
#include <cstdio>
#include <memory>
#include <list>
#include <utility>
#include <vector>

#include "ReglerHilfen.h"
#include "Sprmavurtrfktk472.h"

namespace MavuRtrFktK472 {

using namespace K472Felder;

namespace {
constexpr int kQuickHelpIndexOffset = 300;
constexpr int kIcon = 32;

// A byte setting as stored: sign-extended.
std::int32_t Gespeichert(std::uint8_t wert) { return static_cast<std::int8_t>(wert); }
// A byte setting as loaded: the low byte of the stored integer.
std::uint8_t Geladen(std::int32_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
// Bool record fields such as Ventilschutz load as ebTrue or ebFalse rather than as a low byte, so
// comparisons with ebTrue hold for them.
std::uint8_t Geladen(bool wert) { return wert ? ebTrue : ebFalse; }
}  // namespace

// The starting kinds and values match what SetDefaultValuesBetriebsart sets for heating
// (earStetigPI, eahWarmwasserheizung, band 50, reset time 150) and cooling (band 50, reset time
// 240); the hysteresis limits start at +5 and -5, the inner ends of their spin ranges.
TReglerFunktion::TReglerFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eBetriebsmodusUmschaltung(ebuUeberWert),
      eRegelkreise(erk1Regelkreis),
      eReglerBetriebsart(erbHeizen),
      eArtHeizregelung(earStetigPI),
      eArtHeizregelungRk2(earStetigPI),
      eArtKuehlregelung(earStetigPI),
      eArtKuehlregelungRk2(earStetigPI),
      eArtRegelung(earStetigPI),
      eArtRegelungZusatzstufe(earStetigPI),
      eArtZusatzstufeHeizen(earStetigPI),
      eArtZusatzstufeKuehlen(earZweiPunkt),
      eArtHeizung(eahWarmwasserheizung),
      eArtHeizungRk2(eahWarmwasserheizung),
      eArtZusatzheizung(eahWarmwasserheizung),
      eArtKuehlung(eakKuehldecke),
      eArtKuehlungRk2(eakKuehldecke),
      eArtZusatzkuehlung(eakKuehldecke),
      eReglerBedienungSperrbar(erbsNein),
      eReglerAbschalten(eraNein),
      eHeizenKuehlenUmschaltung(ehkuAutomatisch),
      eBetriebsartHeizenKuehlenReset(ebhkrHeizen),
      eAutoSendUmschaltung(easuBetriebsart),
      eFrostHitzeschutz(efhUeberFensterstatus),
      eFrostschutzAutomatik(efaAus),
      eSperrobjektZusatzstufe(ebFalse),
      eStellgrHeizenKuehlenGemObjekt(ebFalse),
      eVentilschutz(ebFalse),
      nProportionalbereichHeizen(50),
      nNachstellzeitHeizen(150),
      nObereHysteresegrenze2PunktReglerHeizen(5),
      nUntereHysteresegrenze2PunktReglerHeizen(-5),
      nProportionalbereichKuehlen(50),
      nNachstellzeitKuehlen(240),
      nObereHysteresegrenze2PunktReglerKuehlen(5),
      nUntereHysteresegrenze2PunktReglerKuehlen(-5),
      nProportionalbereichZusatzHeizen(50),
      nNachstellzeitZusatzHeizen(150),
      nObereHysteresegrenze2PunktReglerZusatzHeizen(5),
      nUntereHysteresegrenze2PunktReglerZusatzHeizen(-5),
      nProportionalbereichZusatzKuehlen(50),
      nNachstellzeitZusatzKuehlen(240),
      nObereHysteresegrenze2PunktReglerZusatzKuehlen(5),
      nUntereHysteresegrenze2PunktReglerZusatzKuehlen(-5),
      nProportionalbereichHeizenRk2(50),
      nNachstellzeitHeizenRk2(150),
      nObereHysteresegrenze2PunktReglerHeizenRk2(5),
      nUntereHysteresegrenze2PunktReglerHeizenRk2(-5),
      nProportionalbereichKuehlenRk2(50),
      nNachstellzeitKuehlenRk2(240),
      nObereHysteresegrenze2PunktReglerKuehlenRk2(5),
      nUntereHysteresegrenze2PunktReglerKuehlenRk2(-5),
      nZyklischesSendenUmschaltung(0),
      nVerzoegerungFensterstatus(0),
      nFrostschutzdauerAutomatikBetrieb(20) {
  LOG_FKT("TReglerFunktion::TReglerFunktion");
  // The global parameter table is registered once per object, at construction.
  SetGlobalParameter();
}

TReglerFunktion::~TReglerFunktion() { LOG_FKT("TReglerFunktion::~TReglerFunktion"); }

int TReglerFunktion::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerFunktion::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TReglerFunktion::GetName(bool) const {
  LOG_FKT("TReglerFunktion::GetName");
  return TDataBasis::GetName(false);
}

int TReglerFunktion::GetTyp() {
  LOG_FKT("TReglerFunktion::GetTyp");
  return Datentyp;
}

int TReglerFunktion::ListStyle() {
  LOG_FKT("TReglerFunktion::ListStyle");
  return 1;
}

int TReglerFunktion::GetIcon() {
  LOG_FKT("TReglerFunktion::GetIcon");
  return kIcon;
}

bool TReglerFunktion::AllowChild(int) {
  LOG_FKT("TReglerFunktion::AllowChild");
  return false;
}

bool TReglerFunktion::AllowDrop(TDataBasis*) {
  LOG_FKT("TReglerFunktion::AllowDrop");
  return false;
}

void TReglerFunktion::Drop(TDataBasis*) { LOG_FKT("TReglerFunktion::Drop"); }

bool TReglerFunktion::GlobalParameterEnabled() {
  LOG_FKT("TReglerFunktion::GlobalParameterEnabled");
  return true;
}

std::uint8_t TReglerFunktion::GetValueOfRegelkreise() {
  LOG_FKT("TReglerFunktion::GetValueOfRegelkreise");
  return eRegelkreise;
}

std::uint8_t TReglerFunktion::GetValueOfReglerBetriebsart() {
  LOG_FKT("TReglerFunktion::GetValueOfReglerBetriebsart");
  return eReglerBetriebsart;
}

std::uint8_t TReglerFunktion::GetValueOfReglerBedienungSperrbar() {
  LOG_FKT("TReglerFunktion::GetValueOfReglerBedienungSperrbar");
  return eReglerBedienungSperrbar;
}

std::uint8_t TReglerFunktion::GetValueOfStellgrHeizenKuehlenGemObjekt() {
  LOG_FKT("TReglerFunktion::GetValueOfStellgrHeizenKuehlenGemObjekt");
  return eStellgrHeizenKuehlenGemObjekt;
}

// --- Derived values for the output -----------------------------------------

int TReglerFunktion::BenutzteArten(std::uint8_t (&arten)[4]) const {
  // Collects the kinds of the stages the current loops and mode use and returns the count. One
  // loop: heating or cooling gives one kind, heating and cooling or a basic plus additional stage
  // two, and the mode with basic and additional heating and cooling four. Two loops give both
  // loops' heating or both loops' cooling kinds. Any other combination returns 0 and leaves arten
  // as it was.
  LOG_FKT("TReglerFunktion::BenutzteArten");
  int n = 0;
  auto add = [&](std::uint8_t art) { arten[n++] = art; };
  if (eRegelkreise == erk1Regelkreis) {
    switch (eReglerBetriebsart) {
      case erbHeizen: add(eArtHeizregelung); break;
      case erbKuehlen: add(eArtKuehlregelung); break;
      case erbHeizenUndKuehlen: add(eArtHeizregelung); add(eArtKuehlregelung); break;
      case erbGrundUndZusatzheizen: add(eArtHeizregelung); add(eArtZusatzstufeHeizen); break;
      case erbGrundUndZusatzkuehlen: add(eArtKuehlregelung); add(eArtZusatzstufeKuehlen); break;
      case erbGrundZusatzHeizenKuehlen:
        add(eArtHeizregelung);
        add(eArtKuehlregelung);
        add(eArtZusatzstufeHeizen);
        add(eArtZusatzstufeKuehlen);
        break;
      default: break;
    }
  } else if (eRegelkreise == erk2Regelkreise) {
    switch (eReglerBetriebsart) {
      case erbHeizen: add(eArtHeizregelung); add(eArtHeizregelungRk2); break;
      case erbKuehlen: add(eArtKuehlregelung); add(eArtKuehlregelungRk2); break;
      default: break;
    }
  }
  return n;
}

std::uint8_t TReglerFunktion::GetArtZykluszeit() {
  LOG_FKT("TReglerFunktion::GetArtZykluszeit");
  // Zeroed, though only the first n entries are read.
  std::uint8_t arten[4] = {};
  const int n = BenutzteArten(arten);
  int pwm = 0;
  for (int i = 0; i < n; ++i)
    if (arten[i] == earSchaltendPWM) ++pwm;
  // No stage in use or none switching by PWM gives 2, all used stages PWM gives 1, a mix gives 3.
  // Example: heating and cooling with heating by PWM and cooling continuous PI gives n 2 and pwm
  // 1, so 3.
  if (n == 0 || pwm == 0) return 2;
  return pwm == n ? 1 : 3;
}

bool TReglerFunktion::GetAutomatischesSenden() {
  LOG_FKT("TReglerFunktion::GetAutomatischesSenden");
  std::uint8_t arten[4] = {};
  const int n = BenutzteArten(arten);
  // True as soon as one used stage is continuous PI; false when none is or no stage is in use.
  for (int i = 0; i < n; ++i)
    if (arten[i] == earStetigPI) return true;
  return false;
}

// --- Communication objects -------------------------------------------------

bool TReglerFunktion::LoeschenErlaubt(std::initializer_list<int> objekte) {
  LOG_FKT("TReglerFunktion::LoeschenErlaubt");
  // SendMessageA returns only after the window has handled the message, so pointing request.Data
  // at this local list and passing a stack struct is valid for the whole check; a non-zero answer
  // lets the objects go.
  std::list<int> liste(objekte);
  tagRecDatenTransport request;
  request.Handle = Handle;
  request.Kind = DT_CHECK_IF_DELETE_OBJECTS_ALLOWED;
  request.Sender = this;
  request.Data = &liste;
  return SendMessageA(GetWindowHandle(), WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool TReglerFunktion::ModifyObjekte(std::initializer_list<std::array<int, 3>> objekte) {
  LOG_FKT("TReglerFunktion::ModifyObjekte");
  // Each triple is (set, object number, offset), passed non-interactively. The loop stops at the
  // first refusal and returns false; objects handled before it keep their new state.
  for (const auto& o : objekte)
    if (!ModifyObject(o[0], o[1], o[2], false)) return false;
  return true;
}

bool TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte");
  int set3050 = 0;
  // Switching over by value gives set 1 on object 3050, by switching set 2, any other value 0;
  // object 3060 exists only with set 1. Deleting leaves both at 0.
  if (!loeschen) set3050 = eBetriebsmodusUmschaltung == ebuUeberWert ? 1 : eBetriebsmodusUmschaltung == ebuUeberSchalten ? 2 : 0;
  // The question comes before any object changes, so a refusal leaves both untouched; it is asked
  // for creating as well as deleting.
  if (interaktiv && !LoeschenErlaubt({3050, 3060})) return false;
  return ModifyObjekte({{set3050, 3050, -1900}, {set3050 == 1 ? 1 : 0, 3060, -1500}});
}

namespace {
// Set of a stage by its control kind: 2-point, PWM, continuous PI give
// first, first + 1, first + 2; any other kind 0.
int NachArt(std::uint8_t art, int erster) {
  // Example: kind 2 with first 7 gives 7, kind 1 gives 8, kind 0 gives 9, and kind 3 gives 0.
  switch (art) {
    case 2: return erster;
    case 1: return erster + 1;
    case 0: return erster + 2;
    default: return 0;
  }
}
}  // namespace

bool TReglerFunktion::ModifyArtHeizregelungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtHeizregelungObjekte");
  // All four sets start at 0; whatever stays 0, when deleting or in modes without heating, gets
  // the same set 0 that DeleteObjects passes.
  int s3160 = 0, s3200 = 0, s3170 = 0, s3210 = 0;
  if (!loeschen) {
    const bool zwei = eRegelkreise == erk2Regelkreise;
    const bool gemeinsam = eStellgrHeizenKuehlenGemObjekt == ebTrue;
    const std::uint8_t modus = eReglerBetriebsart;
    // Heating alone, or heating and cooling with separate objects: 3160 takes the heating kind
    // from first 1. With two loops in heating mode 3200 takes loop 2's kind from first 5;
    // otherwise 3200 gets set 1 only for PWM. Example: loop 1 kind 0 and loop 2 kind 2 give 3160
    // set 3 and 3200 set 5.
    if (modus == erbHeizen || (modus == erbHeizenUndKuehlen && !gemeinsam)) {
      s3160 = NachArt(eArtHeizregelung, 1);
      if (modus == erbHeizen && zwei)
        s3200 = NachArt(eArtHeizregelungRk2, 5);
      else if (eArtHeizregelung == earSchaltendPWM)
        s3200 = 1;
    } else if (modus == erbHeizenUndKuehlen) {
      // Heating and cooling with one common object: 3160 follows the common kind eArtRegelung from
      // first 4, and 3200 gets set 3 for PWM.
      s3160 = NachArt(eArtRegelung, 4);
      if (eArtRegelung == earSchaltendPWM) s3200 = 3;
    } else if (modus == erbGrundUndZusatzheizen || (modus == erbGrundZusatzHeizenKuehlen && !gemeinsam)) {
      // Basic and additional heating, or all stages with separate objects: the basic stage drives
      // 3160 from first 7 and 3200 set 2 for PWM, the additional stage 3170 from first 1 and 3210
      // set 1 for PWM.
      s3160 = NachArt(eArtHeizregelung, 7);
      if (eArtHeizregelung == earSchaltendPWM) s3200 = 2;
      s3170 = NachArt(eArtZusatzstufeHeizen, 1);
      if (eArtZusatzstufeHeizen == earSchaltendPWM) s3210 = 1;
    } else if (modus == erbGrundZusatzHeizenKuehlen) {
      // All stages with common objects: eArtRegelung drives 3160 from first 10 and 3200 set 4,
      // eArtRegelungZusatzstufe drives 3170 from first 4 and 3210 set 2.
      s3160 = NachArt(eArtRegelung, 10);
      if (eArtRegelung == earSchaltendPWM) s3200 = 4;
      s3170 = NachArt(eArtRegelungZusatzstufe, 4);
      if (eArtRegelungZusatzstufe == earSchaltendPWM) s3210 = 2;
    }
  }
  // One question covers all four heating objects before any change, since any of them may go.
  if (interaktiv && !LoeschenErlaubt({3160, 3200, 3170, 3210})) return false;
  return ModifyObjekte({{s3160, 3160, -900}, {s3200, 3200, -899}, {s3170, 3170, -898}, {s3210, 3210, -897}});
}

bool TReglerFunktion::ModifyArtKuehlregelungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtKuehlregelungObjekte");
  int s3180 = 0, s3220 = 0, s3190 = 0, s3230 = 0;
  // With one common object for heating and cooling all four cooling sets stay 0, as the heating
  // objects carry the common variants.
  if (!loeschen && eStellgrHeizenKuehlenGemObjekt != ebTrue) {
    const bool zwei = eRegelkreise == erk2Regelkreise;
    const std::uint8_t modus = eReglerBetriebsart;
    if (modus == erbKuehlen || modus == erbHeizenUndKuehlen) {
      // Cooling alone, or heating and cooling: 3180 from first 1; with two loops in cooling mode
      // 3220 takes loop 2's kind from first 3, else 3220 gets set 1 for PWM.
      s3180 = NachArt(eArtKuehlregelung, 1);
      if (modus == erbKuehlen && zwei)
        s3220 = NachArt(eArtKuehlregelungRk2, 3);
      else if (eArtKuehlregelung == earSchaltendPWM)
        s3220 = 1;
    } else if (modus == erbGrundUndZusatzkuehlen || modus == erbGrundZusatzHeizenKuehlen) {
      // Basic and additional cooling, or all stages: the basic stage drives 3180 from first 4 and
      // 3220 set 2 for PWM, the additional stage 3190 from first 1 and 3230 set 1 for PWM.
      s3180 = NachArt(eArtKuehlregelung, 4);
      if (eArtKuehlregelung == earSchaltendPWM) s3220 = 2;
      s3190 = NachArt(eArtZusatzstufeKuehlen, 1);
      if (eArtZusatzstufeKuehlen == earSchaltendPWM) s3230 = 1;
    }
  }
  if (interaktiv && !LoeschenErlaubt({3180, 3220, 3190, 3230})) return false;
  return ModifyObjekte({{s3180, 3180, -500}, {s3220, 3220, -499}, {s3190, 3190, -498}, {s3230, 3230, -497}});
}

bool TReglerFunktion::ModifyReglerBedienungSperrObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyReglerBedienungSperrObjekte");
  // Object 3130 exists only when operation is lockable over the bus; any other value, and
  // deleting, give set 0.
  const int set = !loeschen && eReglerBedienungSperrbar == erbsUeberBus ? 1 : 0;
  return ModifyObject(set, 3130, -1200, interaktiv);
}

bool TReglerFunktion::ModifyReglerSperrObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyReglerSperrObjekte");
  // Object 3140 exists only when switching off goes over the bus.
  const int set = !loeschen && eReglerAbschalten == eraUeberBus ? 1 : 0;
  return ModifyObject(set, 3140, -1100, interaktiv);
}

bool TReglerFunktion::ModifyFensterstatusObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyFensterstatusObjekte");
  // Object 3080 exists only while frost and heat protection goes by window status.
  const int set = !loeschen && eFrostHitzeschutz == efhUeberFensterstatus ? 1 : 0;
  return ModifyObject(set, 3080, -1400, interaktiv);
}

bool TReglerFunktion::ModifyHeizenKuehlenUmschaltungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyHeizenKuehlenUmschaltungObjekte");
  int set = 0;
  // The switch-over object exists only in the two modes with heating and cooling together;
  // automatic gives set 1, via object set 2, any other value 0.
  if (!loeschen && (eReglerBetriebsart == erbHeizenUndKuehlen || eReglerBetriebsart == erbGrundZusatzHeizenKuehlen))
    set = eHeizenKuehlenUmschaltung == ehkuAutomatisch ? 1 : eHeizenKuehlenUmschaltung == ehkuUeberObjekt ? 2 : 0;
  return ModifyObject(set, 3090, -1300, interaktiv);
}

bool TReglerFunktion::ModifyReglerStandardObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyReglerStandardObjekte");
  // The standard object is always created; only its deletion is asked about, and ModifyObject
  // itself then gets false.
  if (loeschen && interaktiv && !LoeschenErlaubt({3000})) return false;
  return ModifyObject(loeschen ? 0 : 1, 3000, -2000, false);
}

bool TReglerFunktion::ModifySperrobjektZusatzstufe(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifySperrobjektZusatzstufe");
  int set = 0;
  if (!loeschen) {
    // Two loops give set 2 whatever eSperrobjektZusatzstufe holds; one loop gives set 1 only with
    // that flag on and a mode with an additional stage; all else 0.
    if (eRegelkreise == erk2Regelkreise)
      set = 2;
    else if (eRegelkreise == erk1Regelkreis && eSperrobjektZusatzstufe == ebTrue &&
             (eReglerBetriebsart == erbGrundUndZusatzheizen || eReglerBetriebsart == erbGrundUndZusatzkuehlen ||
              eReglerBetriebsart == erbGrundZusatzHeizenKuehlen))
      set = 1;
  }
  return ModifyObject(set, 3150, -1000, interaktiv);
}

bool TReglerFunktion::ModifyArtHeizregelungRk2Objekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtHeizregelungRk2Objekte");
  // Loop 2's heating kind feeds 3200 in ModifyArtHeizregelungObjekte, so its change recomputes the
  // whole heating group.
  return ModifyArtHeizregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtZusatzstufeHeizenObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtZusatzstufeHeizenObjekte");
  // The additional heating stage drives 3170 and 3210, both computed in
  // ModifyArtHeizregelungObjekte.
  return ModifyArtHeizregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtRegelungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtRegelungObjekte");
  // The common kind drives 3160 and 3200 in the common-object branches of
  // ModifyArtHeizregelungObjekte.
  return ModifyArtHeizregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte");
  // Forwards through ModifyArtZusatzstufeHeizenObjekte to the same heating group computation.
  return ModifyArtZusatzstufeHeizenObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtKuehlregelungRk2Objekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtKuehlregelungRk2Objekte");
  // Loop 2's cooling kind feeds 3220, computed with the rest of the cooling group.
  return ModifyArtKuehlregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtZusatzstufeKuehlenObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtZusatzstufeKuehlenObjekte");
  // The additional cooling stage drives 3190 and 3230 in ModifyArtKuehlregelungObjekte.
  return ModifyArtKuehlregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::CreateObjects() {
  LOG_FKT("TReglerFunktion::CreateObjects");
  // The && chain stops at the first failing step and returns false, leaving earlier objects as
  // changed. Through the forwarding functions the heating and the cooling groups are each computed
  // three times with the same result; the additional stage's lock object comes last.
  return ModifyBetriebsmodusUmschaltungObjekte(false, false) && ModifyArtHeizregelungObjekte(false, false) &&
         ModifyArtZusatzstufeHeizenObjekte(false, false) && ModifyArtHeizregelungRk2Objekte(false, false) &&
         ModifyArtKuehlregelungObjekte(false, false) && ModifyArtZusatzstufeKuehlenObjekte(false, false) &&
         ModifyArtKuehlregelungRk2Objekte(false, false) && ModifyReglerBedienungSperrObjekte(false, false) &&
         ModifyReglerSperrObjekte(false, false) && ModifyFensterstatusObjekte(false, false) &&
         ModifyHeizenKuehlenUmschaltungObjekte(false, false) && ModifyReglerStandardObjekte(false, false) &&
         ModifySperrobjektZusatzstufe(false, false);
}

bool TReglerFunktion::DeleteObjects() {
  LOG_FKT("TReglerFunktion::DeleteObjects");
  // The same chain with loeschen true: every function then passes set 0, and none asks the program
  // since interaktiv is false.
  return ModifyBetriebsmodusUmschaltungObjekte(true, false) && ModifyArtHeizregelungObjekte(true, false) &&
         ModifyArtZusatzstufeHeizenObjekte(true, false) && ModifyArtHeizregelungRk2Objekte(true, false) &&
         ModifyArtKuehlregelungObjekte(true, false) && ModifyArtZusatzstufeKuehlenObjekte(true, false) &&
         ModifyArtKuehlregelungRk2Objekte(true, false) && ModifyReglerBedienungSperrObjekte(true, false) &&
         ModifyReglerSperrObjekte(true, false) && ModifyFensterstatusObjekte(true, false) &&
         ModifyHeizenKuehlenUmschaltungObjekte(true, false) && ModifyReglerStandardObjekte(true, false) &&
         ModifySperrobjektZusatzstufe(true, false);
}

// --- Global parameters -----------------------------------------------------

void TReglerFunktion::SetGlobalParameter() {
  // Tags are grid row tags. Rows that edit the same member are linked: 19, 20 and 21 show the
  // heating type, band and reset time like 4, 5 and 6, while 22 and 23 show the limits of 7 and 8;
  // 30, 48, 49, 31 and 32 mirror 10 to 14 the same way.
  LOG_FKT("TReglerFunktion::SetGlobalParameter");
  // Cell tag and dependent tags: a kind, its band and its reset time always
  // travel together.
  static const ReglerHilfen::TGlobalParameterZeile eintraege[] = {
      {4, {5, 6}},          {5, {4, 6}},          {6, {4, 5}},          {7, {}},  {8, {}},
      {10, {11, 12}},       {11, {10, 12}},       {12, {10, 11}},       {13, {}}, {14, {}},
      {19, {4, 5, 6, 21, 20}}, {20, {4, 5, 6, 19, 21}}, {21, {4, 5, 6, 19, 20}}, {22, {7}}, {23, {8}},
      {25, {26, 27}},       {26, {25, 27}},       {27, {25, 26}},       {28, {}}, {29, {}},
      {30, {10, 11, 12, 48, 49}}, {48, {10, 11, 12, 30, 49}}, {49, {10, 11, 12, 30, 48}}, {31, {13}}, {32, {14}},
      {33, {51, 52}},       {51, {33, 52}},       {52, {33, 51}},       {34, {}}, {35, {}},
      {61, {62, 63}},       {62, {61, 63}},       {63, {61, 62}},       {64, {}}, {65, {}},
      {67, {68, 69}},       {68, {67, 69}},       {69, {67, 68}},       {70, {}}, {71, {}},
      {39, {}},             {40, {}},             {42, {}},             {43, {}}, {44, {}},
      {45, {}},             {46, {}},
  };
  ReglerHilfen::SetzeGlobalParameter(*this, eintraege);
}

int TReglerFunktion::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                          std::string& message) {
  LOG_FKT("TReglerFunktion::WriteGlobalParameter");
  // Null arguments give -9 with the message left as it is.
  if (!target || !record) return -9;
  // A record whose loops or mode differ gets nothing and 0 with no message; the comparison goes
  // through Gespeichert because the record holds the sign-extended value Write stored.
  if (record->*ReglerFunktion::Regelkreise != Gespeichert(eRegelkreise) ||
      record->*ReglerFunktion::ReglerBetriebsart != Gespeichert(eReglerBetriebsart))
    return 0;

  // The last argument is the grid row tag under which the value was registered in
  // SetGlobalParameter.
  WriteParameter(record->*ReglerFunktion::ArtHeizung, Gespeichert(eArtHeizung), 4);
  WriteParameter(record->*ReglerFunktion::ArtKuehlung, Gespeichert(eArtKuehlung), 10);
  WriteParameter(record->*ReglerFunktion::FrostschutzAutomatik, Gespeichert(eFrostschutzAutomatik), 39);
  WriteParameter(record->*ReglerFunktion::FrostschutzdauerAutomatikBetrieb, nFrostschutzdauerAutomatikBetrieb, 40);
  WriteParameter(record->*ReglerFunktion::VerzoegerungFensterstatus, nVerzoegerungFensterstatus, 42);
  WriteParameter(record->*ReglerFunktion::BetriebsartHeizenKuehlenReset, Gespeichert(eBetriebsartHeizenKuehlenReset),
                 43);
  WriteParameter(record->*ReglerFunktion::AutoSendUmschaltung, Gespeichert(eAutoSendUmschaltung), 44);
  WriteParameter(record->*ReglerFunktion::ZyklischesSendenUmschaltung, nZyklischesSendenUmschaltung, 45);
  WriteParameter(record->*ReglerFunktion::Ventilschutz, eVentilschutz != 0, 46);

  // Only the target's children, those whose Parent is its Handle, are searched; without that set
  // the result is -9. The unique_ptr frees the set on every return.
  std::unique_ptr<TDatenManager<TDatenStruktur>> kinder(target->Filter("Parent", record->Handle));
  if (!kinder) return -9;
  // The secondary records 1..3 by following Next.
  TDatenStruktur* kette[4] = {record, nullptr, nullptr, nullptr};
  int next = record->Next;
  // Each step scans the children for the handle in Next; a missing link ends the walk and leaves
  // the later slots null.
  for (int i = 1; i <= 3 && next > 0; ++i) {
    for (TDatenStruktur* r = kinder->GetFirst(); r; r = kinder->GetNext())
      if (r->Handle == next) {
        kette[i] = r;
        break;
      }
    if (!kette[i]) break;
    next = kette[i]->Next;
  }
  // All three secondary records must be present, else nothing more is written and the message
  // names the target handle and first missing index, e.g. "Handle: 812; Index: 2". The main
  // record's values are already written by then.
  for (int i = 1; i <= 3; ++i)
    if (!kette[i]) {
      char text[64];
      std::snprintf(text, sizeof text, "Handle: %d; Index: %d", record->Handle, i);
      message = text;
      return 0;
    }

  // The first secondary record takes bands, reset times and hysteresis limits of both basic stages
  // and the additional stages' heating and cooling types.
  TDatenStruktur& s1 = *kette[1];
  WriteParameter(s1.*ReglerFunktionNeben1::ProportionalbereichHeizen, nProportionalbereichHeizen, 5);
  WriteParameter(s1.*ReglerFunktionNeben1::NachstellzeitHeizen, nNachstellzeitHeizen, 6);
  WriteParameter(s1.*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerHeizen,
                 nObereHysteresegrenze2PunktReglerHeizen, 7);
  WriteParameter(s1.*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerHeizen,
                 nUntereHysteresegrenze2PunktReglerHeizen, 8);
  WriteParameter(s1.*ReglerFunktionNeben1::ProportionalbereichKuehlen, nProportionalbereichKuehlen, 11);
  WriteParameter(s1.*ReglerFunktionNeben1::NachstellzeitKuehlen, nNachstellzeitKuehlen, 12);
  WriteParameter(s1.*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerKuehlen,
                 nObereHysteresegrenze2PunktReglerKuehlen, 13);
  WriteParameter(s1.*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerKuehlen,
                 nUntereHysteresegrenze2PunktReglerKuehlen, 14);
  WriteParameter(s1.*ReglerFunktionNeben1::ArtZusatzheizung, Gespeichert(eArtZusatzheizung), 25);
  WriteParameter(s1.*ReglerFunktionNeben1::ArtZusatzkuehlung, Gespeichert(eArtZusatzkuehlung), 33);

  // The second takes band, reset time and limits of both additional stages.
  TDatenStruktur& s2 = *kette[2];
  WriteParameter(s2.*ReglerFunktionNeben2::ProportionalbereichZusatzHeizen, nProportionalbereichZusatzHeizen, 26);
  WriteParameter(s2.*ReglerFunktionNeben2::NachstellzeitZusatzHeizen, nNachstellzeitZusatzHeizen, 27);
  WriteParameter(s2.*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzHeizen,
                 nObereHysteresegrenze2PunktReglerZusatzHeizen, 28);
  WriteParameter(s2.*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzHeizen,
                 nUntereHysteresegrenze2PunktReglerZusatzHeizen, 29);
  WriteParameter(s2.*ReglerFunktionNeben2::ProportionalbereichZusatzKuehlen, nProportionalbereichZusatzKuehlen, 51);
  WriteParameter(s2.*ReglerFunktionNeben2::NachstellzeitZusatzKuehlen, nNachstellzeitZusatzKuehlen, 52);
  WriteParameter(s2.*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzKuehlen,
                 nObereHysteresegrenze2PunktReglerZusatzKuehlen, 34);
  WriteParameter(s2.*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzKuehlen,
                 nUntereHysteresegrenze2PunktReglerZusatzKuehlen, 35);

  // The third takes loop 2's types, bands, reset times and limits.
  TDatenStruktur& s3 = *kette[3];
  WriteParameter(s3.*ReglerFunktionNeben3::ArtHeizungRk2, Gespeichert(eArtHeizungRk2), 61);
  WriteParameter(s3.*ReglerFunktionNeben3::ProportionalbereichHeizenRk2, nProportionalbereichHeizenRk2, 62);
  WriteParameter(s3.*ReglerFunktionNeben3::NachstellzeitHeizenRk2, nNachstellzeitHeizenRk2, 63);
  WriteParameter(s3.*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerHeizenRk2,
                 nObereHysteresegrenze2PunktReglerHeizenRk2, 64);
  WriteParameter(s3.*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerHeizenRk2,
                 nUntereHysteresegrenze2PunktReglerHeizenRk2, 65);
  WriteParameter(s3.*ReglerFunktionNeben3::ArtKuehlungRk2, Gespeichert(eArtKuehlungRk2), 67);
  WriteParameter(s3.*ReglerFunktionNeben3::ProportionalbereichKuehlenRk2, nProportionalbereichKuehlenRk2, 68);
  WriteParameter(s3.*ReglerFunktionNeben3::NachstellzeitKuehlenRk2, nNachstellzeitKuehlenRk2, 69);
  WriteParameter(s3.*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerKuehlenRk2,
                 nObereHysteresegrenze2PunktReglerKuehlenRk2, 70);
  WriteParameter(s3.*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerKuehlenRk2,
                 nUntereHysteresegrenze2PunktReglerKuehlenRk2, 71);

  // On success the message is cleared and 4 returned.
  message.clear();
  return 4;
}

// --- Record ----------------------------------------------------------------

void TReglerFunktion::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktion::Write");
  // The chain head is read before the base class writes the record; the old chain is then deleted
  // through WM_USER_DELETENEXTDATENSATZ and Next reset to 0, so the record no longer points at it
  // before GetNewNebenDatensatz requests a fresh chain of three.
  const int alteKette = record.Next;
  TDataBasis::Write(record);
  // Byte settings go through Gespeichert, so a byte above 127 is stored negative, e.g. 200 as -56;
  // Geladen takes the low byte back, giving 200 again.
  record.*ReglerFunktion::BetriebsmodusUmschaltung = Gespeichert(eBetriebsmodusUmschaltung);
  record.*ReglerFunktion::ReglerBetriebsart = Gespeichert(eReglerBetriebsart);
  record.*ReglerFunktion::ReglerBedienungSperrbar = Gespeichert(eReglerBedienungSperrbar);
  record.*ReglerFunktion::ReglerAbschalten = Gespeichert(eReglerAbschalten);
  record.*ReglerFunktion::HeizenKuehlenUmschaltung = Gespeichert(eHeizenKuehlenUmschaltung);
  record.*ReglerFunktion::BetriebsartHeizenKuehlenReset = Gespeichert(eBetriebsartHeizenKuehlenReset);
  record.*ReglerFunktion::AutoSendUmschaltung = Gespeichert(eAutoSendUmschaltung);
  record.*ReglerFunktion::FrostschutzAutomatik = Gespeichert(eFrostschutzAutomatik);
  record.*ReglerFunktion::VerzoegerungFensterstatus = nVerzoegerungFensterstatus;
  record.*ReglerFunktion::FrostschutzdauerAutomatikBetrieb = nFrostschutzdauerAutomatikBetrieb;
  record.*ReglerFunktion::ZyklischesSendenUmschaltung = nZyklischesSendenUmschaltung;
  record.*ReglerFunktion::Regelkreise = Gespeichert(eRegelkreise);
  record.*ReglerFunktion::ArtHeizregelung = Gespeichert(eArtHeizregelung);
  record.*ReglerFunktion::ArtHeizung = Gespeichert(eArtHeizung);
  record.*ReglerFunktion::ArtKuehlregelung = Gespeichert(eArtKuehlregelung);
  record.*ReglerFunktion::ArtKuehlung = Gespeichert(eArtKuehlung);
  record.*ReglerFunktion::Ventilschutz = eVentilschutz != 0;
  record.*ReglerFunktion::StellgrHeizenKuehlenGemObjekt = eStellgrHeizenKuehlenGemObjekt != 0;
  // eArtRegelung and eArtRegelungZusatzstufe are not stored; InitFromDB derives them from the
  // heating kinds.
  record.*ReglerFunktion::SperrobjektZusatzstufe = eSperrobjektZusatzstufe != 0;
  if (alteKette > 0) {
    SendMessageA(GetWindowHandle(), WM_USER_DELETENEXTDATENSATZ, MakeSystemParentParam(System, Handle), alteKette);
    record.Next = 0;
  }

  TDatenStruktur* s1 = GetNewNebenDatensatz(&record);
  // When a secondary record is not had, writing stops there and the later ones stay missing;
  // WriteGlobalParameter then reports the first missing index.
  if (!s1) return;
  s1->*ReglerFunktionNeben1::ProportionalbereichHeizen = nProportionalbereichHeizen;
  s1->*ReglerFunktionNeben1::NachstellzeitHeizen = nNachstellzeitHeizen;
  s1->*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerHeizen = nObereHysteresegrenze2PunktReglerHeizen;
  s1->*ReglerFunktionNeben1::ProportionalbereichKuehlen = nProportionalbereichKuehlen;
  s1->*ReglerFunktionNeben1::NachstellzeitKuehlen = nNachstellzeitKuehlen;
  s1->*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerKuehlen = nObereHysteresegrenze2PunktReglerKuehlen;
  s1->*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerHeizen = nUntereHysteresegrenze2PunktReglerHeizen;
  s1->*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerKuehlen = nUntereHysteresegrenze2PunktReglerKuehlen;
  s1->*ReglerFunktionNeben1::ArtZusatzstufeHeizen = Gespeichert(eArtZusatzstufeHeizen);
  s1->*ReglerFunktionNeben1::ArtZusatzstufeKuehlen = Gespeichert(eArtZusatzstufeKuehlen);
  s1->*ReglerFunktionNeben1::ArtZusatzheizung = Gespeichert(eArtZusatzheizung);
  s1->*ReglerFunktionNeben1::ArtZusatzkuehlung = Gespeichert(eArtZusatzkuehlung);
  s1->*ReglerFunktionNeben1::FrostHitzeschutz = Gespeichert(eFrostHitzeschutz);

  TDatenStruktur* s2 = GetNewNebenDatensatz(s1);
  if (!s2) return;
  s2->*ReglerFunktionNeben2::ProportionalbereichZusatzHeizen = nProportionalbereichZusatzHeizen;
  s2->*ReglerFunktionNeben2::NachstellzeitZusatzHeizen = nNachstellzeitZusatzHeizen;
  s2->*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzHeizen =
      nObereHysteresegrenze2PunktReglerZusatzHeizen;
  s2->*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzHeizen =
      nUntereHysteresegrenze2PunktReglerZusatzHeizen;
  s2->*ReglerFunktionNeben2::ProportionalbereichZusatzKuehlen = nProportionalbereichZusatzKuehlen;
  s2->*ReglerFunktionNeben2::NachstellzeitZusatzKuehlen = nNachstellzeitZusatzKuehlen;
  s2->*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzKuehlen =
      nObereHysteresegrenze2PunktReglerZusatzKuehlen;
  s2->*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzKuehlen =
      nUntereHysteresegrenze2PunktReglerZusatzKuehlen;

  TDatenStruktur* s3 = GetNewNebenDatensatz(s2);
  if (!s3) return;
  s3->*ReglerFunktionNeben3::ArtHeizregelungRk2 = Gespeichert(eArtHeizregelungRk2);
  s3->*ReglerFunktionNeben3::ArtKuehlregelungRk2 = Gespeichert(eArtKuehlregelungRk2);
  s3->*ReglerFunktionNeben3::ArtHeizungRk2 = Gespeichert(eArtHeizungRk2);
  s3->*ReglerFunktionNeben3::ArtKuehlungRk2 = Gespeichert(eArtKuehlungRk2);
  s3->*ReglerFunktionNeben3::ProportionalbereichHeizenRk2 = nProportionalbereichHeizenRk2;
  s3->*ReglerFunktionNeben3::NachstellzeitHeizenRk2 = nNachstellzeitHeizenRk2;
  s3->*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerHeizenRk2 = nObereHysteresegrenze2PunktReglerHeizenRk2;
  s3->*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerHeizenRk2 = nUntereHysteresegrenze2PunktReglerHeizenRk2;
  s3->*ReglerFunktionNeben3::ProportionalbereichKuehlenRk2 = nProportionalbereichKuehlenRk2;
  s3->*ReglerFunktionNeben3::NachstellzeitKuehlenRk2 = nNachstellzeitKuehlenRk2;
  s3->*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerKuehlenRk2 = nObereHysteresegrenze2PunktReglerKuehlenRk2;
  s3->*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerKuehlenRk2 = nUntereHysteresegrenze2PunktReglerKuehlenRk2;
}

void TReglerFunktion::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktion::InitFromDB");
  // Fields of a secondary record that is missing keep their current values, since each missing
  // link returns early.
  TDataBasis::InitFromDB(record);
  eBetriebsmodusUmschaltung = Geladen(record.*ReglerFunktion::BetriebsmodusUmschaltung);
  eReglerBetriebsart = Geladen(record.*ReglerFunktion::ReglerBetriebsart);
  eReglerBedienungSperrbar = Geladen(record.*ReglerFunktion::ReglerBedienungSperrbar);
  eReglerAbschalten = Geladen(record.*ReglerFunktion::ReglerAbschalten);
  eHeizenKuehlenUmschaltung = Geladen(record.*ReglerFunktion::HeizenKuehlenUmschaltung);
  eBetriebsartHeizenKuehlenReset = Geladen(record.*ReglerFunktion::BetriebsartHeizenKuehlenReset);
  eAutoSendUmschaltung = Geladen(record.*ReglerFunktion::AutoSendUmschaltung);
  eFrostschutzAutomatik = Geladen(record.*ReglerFunktion::FrostschutzAutomatik);
  nVerzoegerungFensterstatus = record.*ReglerFunktion::VerzoegerungFensterstatus;
  nFrostschutzdauerAutomatikBetrieb = record.*ReglerFunktion::FrostschutzdauerAutomatikBetrieb;
  nZyklischesSendenUmschaltung = record.*ReglerFunktion::ZyklischesSendenUmschaltung;
  eRegelkreise = Geladen(record.*ReglerFunktion::Regelkreise);
  eArtHeizregelung = Geladen(record.*ReglerFunktion::ArtHeizregelung);
  eArtHeizung = Geladen(record.*ReglerFunktion::ArtHeizung);
  eArtKuehlregelung = Geladen(record.*ReglerFunktion::ArtKuehlregelung);
  eArtKuehlung = Geladen(record.*ReglerFunktion::ArtKuehlung);
  eVentilschutz = Geladen(record.*ReglerFunktion::Ventilschutz);
  eStellgrHeizenKuehlenGemObjekt = Geladen(record.*ReglerFunktion::StellgrHeizenKuehlenGemObjekt);
  eSperrobjektZusatzstufe = Geladen(record.*ReglerFunktion::SperrobjektZusatzstufe);
  // The stored heating kind stands in for the common kind, which has no field of its own.
  eArtRegelung = eArtHeizregelung;

  if (record.Next <= 0) return;
  TDatenStruktur* s1 = GetDatensatz(System, record.Next);
  if (!s1) return;
  nProportionalbereichHeizen = s1->*ReglerFunktionNeben1::ProportionalbereichHeizen;
  nNachstellzeitHeizen = s1->*ReglerFunktionNeben1::NachstellzeitHeizen;
  nObereHysteresegrenze2PunktReglerHeizen = s1->*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerHeizen;
  nProportionalbereichKuehlen = s1->*ReglerFunktionNeben1::ProportionalbereichKuehlen;
  nNachstellzeitKuehlen = s1->*ReglerFunktionNeben1::NachstellzeitKuehlen;
  nObereHysteresegrenze2PunktReglerKuehlen = s1->*ReglerFunktionNeben1::ObereHysteresegrenze2PunktReglerKuehlen;
  nUntereHysteresegrenze2PunktReglerHeizen = s1->*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerHeizen;
  nUntereHysteresegrenze2PunktReglerKuehlen = s1->*ReglerFunktionNeben1::UntereHysteresegrenze2PunktReglerKuehlen;
  eArtZusatzstufeHeizen = Geladen(s1->*ReglerFunktionNeben1::ArtZusatzstufeHeizen);
  eArtZusatzstufeKuehlen = Geladen(s1->*ReglerFunktionNeben1::ArtZusatzstufeKuehlen);
  eArtZusatzheizung = Geladen(s1->*ReglerFunktionNeben1::ArtZusatzheizung);
  eArtZusatzkuehlung = Geladen(s1->*ReglerFunktionNeben1::ArtZusatzkuehlung);
  eFrostHitzeschutz = Geladen(s1->*ReglerFunktionNeben1::FrostHitzeschutz);
  // Likewise the additional heating stage's kind stands in for the common additional kind.
  eArtRegelungZusatzstufe = eArtZusatzstufeHeizen;

  if (s1->Next <= 0) return;
  TDatenStruktur* s2 = GetDatensatz(System, s1->Next);
  if (!s2) return;
  nProportionalbereichZusatzHeizen = s2->*ReglerFunktionNeben2::ProportionalbereichZusatzHeizen;
  nNachstellzeitZusatzHeizen = s2->*ReglerFunktionNeben2::NachstellzeitZusatzHeizen;
  nObereHysteresegrenze2PunktReglerZusatzHeizen =
      s2->*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzHeizen;
  nUntereHysteresegrenze2PunktReglerZusatzHeizen =
      s2->*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzHeizen;
  nProportionalbereichZusatzKuehlen = s2->*ReglerFunktionNeben2::ProportionalbereichZusatzKuehlen;
  nNachstellzeitZusatzKuehlen = s2->*ReglerFunktionNeben2::NachstellzeitZusatzKuehlen;
  nObereHysteresegrenze2PunktReglerZusatzKuehlen =
      s2->*ReglerFunktionNeben2::ObereHysteresegrenze2PunktReglerZusatzKuehlen;
  nUntereHysteresegrenze2PunktReglerZusatzKuehlen =
      s2->*ReglerFunktionNeben2::UntereHysteresegrenze2PunktReglerZusatzKuehlen;

  if (s2->Next <= 0) return;
  TDatenStruktur* s3 = GetDatensatz(System, s2->Next);
  if (!s3) return;
  eArtHeizregelungRk2 = Geladen(s3->*ReglerFunktionNeben3::ArtHeizregelungRk2);
  eArtKuehlregelungRk2 = Geladen(s3->*ReglerFunktionNeben3::ArtKuehlregelungRk2);
  eArtHeizungRk2 = Geladen(s3->*ReglerFunktionNeben3::ArtHeizungRk2);
  eArtKuehlungRk2 = Geladen(s3->*ReglerFunktionNeben3::ArtKuehlungRk2);
  nProportionalbereichHeizenRk2 = s3->*ReglerFunktionNeben3::ProportionalbereichHeizenRk2;
  nNachstellzeitHeizenRk2 = s3->*ReglerFunktionNeben3::NachstellzeitHeizenRk2;
  nObereHysteresegrenze2PunktReglerHeizenRk2 = s3->*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerHeizenRk2;
  nUntereHysteresegrenze2PunktReglerHeizenRk2 = s3->*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerHeizenRk2;
  nProportionalbereichKuehlenRk2 = s3->*ReglerFunktionNeben3::ProportionalbereichKuehlenRk2;
  nNachstellzeitKuehlenRk2 = s3->*ReglerFunktionNeben3::NachstellzeitKuehlenRk2;
  nObereHysteresegrenze2PunktReglerKuehlenRk2 = s3->*ReglerFunktionNeben3::ObereHysteresegrenze2PunktReglerKuehlenRk2;
  nUntereHysteresegrenze2PunktReglerKuehlenRk2 = s3->*ReglerFunktionNeben3::UntereHysteresegrenze2PunktReglerKuehlenRk2;
}

bool TReglerFunktion::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TReglerFunktion::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

bool TReglerFunktion::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TReglerFunktion::Einfuegen");
  for (const auto& [key, r] : records)
    if (r.Typ == Datentyp) return TDataBasis::Einfuegen(records);
  return false;
}

// --- Requests to the device instance ---------------------------------------

bool TReglerFunktion::SendDeviceRequest(std::uint8_t kind, bool interaktiv) {
  // The request lives on the stack; SendMessageA returns only after the window has handled it, and
  // a non-zero answer counts as success. The flag carries interaktiv.
  LOG_FKT("TReglerFunktion::SendDeviceRequest");
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = kind;
  request.Sender = this;
  request.Data = nullptr;
  request.Flag = interaktiv;
  return SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool TReglerFunktion::CallUpdateTableStellgroessenStatusAusgabe(bool interaktiv) {
  LOG_FKT("TReglerFunktion::CallUpdateTableStellgroessenStatusAusgabe");
  // Asks the program to bring the actuating value and status output table in line with the current
  // settings.
  return SendDeviceRequest(DEV_UPDATE_STELLGROESSEN_STATUS_AUSGABE, interaktiv);
}

bool TReglerFunktion::CallModifyTastenWippenFunktion() {
  LOG_FKT("TReglerFunktion::CallModifyTastenWippenFunktion");
  return SendDeviceRequest(DEV_TASTEN_WIPPEN_FUNKTION, false);
}

bool TReglerFunktion::CallUpdateTableSollwerte(bool interaktiv) {
  LOG_FKT("TReglerFunktion::CallUpdateTableSollwerte");
  return SendDeviceRequest(DEV_UPDATE_SOLLWERTE, interaktiv);
}

bool TReglerFunktion::CallUpdateTableRaumtemperaturMessung(bool interaktiv) {
  LOG_FKT("TReglerFunktion::CallUpdateTableRaumtemperaturMessung");
  return SendDeviceRequest(DEV_UPDATE_RAUMTEMPERATUR_MESSUNG, interaktiv);
}

// --- Operating mode and control loops --------------------------------------

void TReglerFunktion::SaveValuesBetriebsart() {
  LOG_FKT("TReglerFunktion::SaveValuesBetriebsart");
  // Backs up what SetDefaultValuesBetriebsart may overwrite, 17 kinds and flags and 12 bands and
  // reset times, in the order RestoreValuesBetriebsart repeats pointer for pointer. Hysteresis
  // limits are left out, as the defaults never change them.
  SicherungArten = {eArtHeizregelung,      eArtHeizung,           eArtZusatzstufeHeizen,
                    eArtZusatzheizung,     eArtHeizregelungRk2,   eArtHeizungRk2,
                    eArtKuehlregelung,     eArtKuehlung,          eArtZusatzstufeKuehlen,
                    eArtZusatzkuehlung,    eArtKuehlregelungRk2,  eArtKuehlungRk2,
                    eArtRegelung,          eArtRegelungZusatzstufe, eHeizenKuehlenUmschaltung,
                    eBetriebsartHeizenKuehlenReset, eStellgrHeizenKuehlenGemObjekt};
  SicherungWerte = {nProportionalbereichHeizen,      nNachstellzeitHeizen,      nProportionalbereichZusatzHeizen,
                    nNachstellzeitZusatzHeizen,      nProportionalbereichHeizenRk2, nNachstellzeitHeizenRk2,
                    nProportionalbereichKuehlen,     nNachstellzeitKuehlen,     nProportionalbereichZusatzKuehlen,
                    nNachstellzeitZusatzKuehlen,     nProportionalbereichKuehlenRk2, nNachstellzeitKuehlenRk2};
}

void TReglerFunktion::RestoreValuesBetriebsart() {
  LOG_FKT("TReglerFunktion::RestoreValuesBetriebsart");
  // Entry i of each pointer table must name the same member as entry i in SaveValuesBetriebsart;
  // the loops run over the saved sizes.
  std::uint8_t* arten[] = {&eArtHeizregelung,      &eArtHeizung,           &eArtZusatzstufeHeizen,
                           &eArtZusatzheizung,     &eArtHeizregelungRk2,   &eArtHeizungRk2,
                           &eArtKuehlregelung,     &eArtKuehlung,          &eArtZusatzstufeKuehlen,
                           &eArtZusatzkuehlung,    &eArtKuehlregelungRk2,  &eArtKuehlungRk2,
                           &eArtRegelung,          &eArtRegelungZusatzstufe, &eHeizenKuehlenUmschaltung,
                           &eBetriebsartHeizenKuehlenReset, &eStellgrHeizenKuehlenGemObjekt};
  int* werte[] = {&nProportionalbereichHeizen,  &nNachstellzeitHeizen,      &nProportionalbereichZusatzHeizen,
                  &nNachstellzeitZusatzHeizen,  &nProportionalbereichHeizenRk2, &nNachstellzeitHeizenRk2,
                  &nProportionalbereichKuehlen, &nNachstellzeitKuehlen,     &nProportionalbereichZusatzKuehlen,
                  &nNachstellzeitZusatzKuehlen, &nProportionalbereichKuehlenRk2, &nNachstellzeitKuehlenRk2};
  for (size_t i = 0; i < SicherungArten.size(); ++i) *arten[i] = SicherungArten[i];
  for (size_t i = 0; i < SicherungWerte.size(); ++i) *werte[i] = SicherungWerte[i];
}

void TReglerFunktion::SetDefaultValuesBetriebsart() {
  LOG_FKT("TReglerFunktion::SetDefaultValuesBetriebsart");
  // A mode beyond the last known one keeps all values, the common-object flag included.
  if (eReglerBetriebsart > erbGrundZusatzHeizenKuehlen) return;
  // Every known mode starts with separate objects for heating and cooling.
  eStellgrHeizenKuehlenGemObjekt = ebFalse;
  switch (eReglerBetriebsart) {
    case erbHeizen:
      eArtHeizregelung = earStetigPI;
      eArtHeizung = eahWarmwasserheizung;
      nProportionalbereichHeizen = 50;
      nNachstellzeitHeizen = 150;
      eArtHeizregelungRk2 = earStetigPI;
      eArtHeizungRk2 = eahWarmwasserheizung;
      nProportionalbereichHeizenRk2 = 50;
      nNachstellzeitHeizenRk2 = 150;
      eHeizenKuehlenUmschaltung = ehkuAutomatisch;
      eBetriebsartHeizenKuehlenReset = ebhkrHeizen;
      break;
    case erbKuehlen:
      eArtKuehlregelung = earStetigPI;
      eArtKuehlung = eakKuehldecke;
      nProportionalbereichKuehlen = 50;
      nNachstellzeitKuehlen = 240;
      eArtKuehlregelungRk2 = earStetigPI;
      eArtKuehlungRk2 = eakKuehldecke;
      nProportionalbereichKuehlenRk2 = 50;
      nNachstellzeitKuehlenRk2 = 240;
      eHeizenKuehlenUmschaltung = ehkuAutomatisch;
      eBetriebsartHeizenKuehlenReset = ebhkrKuehlen;
      break;
    // The heating and cooling kinds are copied from the common kind so they agree with it; the
    // switch-over stays as it was.
    case erbHeizenUndKuehlen:
      eArtRegelung = earStetigPI;
      eArtHeizregelung = eArtKuehlregelung = eArtRegelung;
      eArtHeizung = eahWarmwasserheizung;
      eArtKuehlung = eakKuehldecke;
      nProportionalbereichHeizen = 50;
      nNachstellzeitHeizen = 150;
      nProportionalbereichKuehlen = 50;
      nNachstellzeitKuehlen = 240;
      eBetriebsartHeizenKuehlenReset = ebhkrHeizen;
      break;
    case erbGrundUndZusatzheizen:
      eArtHeizregelung = earStetigPI;
      eArtHeizung = eahFussbodenheizung;
      nProportionalbereichHeizen = 50;
      nNachstellzeitHeizen = 240;
      eArtZusatzstufeHeizen = earStetigPI;
      eArtZusatzheizung = eahWarmwasserheizung;
      nProportionalbereichZusatzHeizen = 50;
      nNachstellzeitZusatzHeizen = 150;
      eHeizenKuehlenUmschaltung = ehkuAutomatisch;
      eBetriebsartHeizenKuehlenReset = ebhkrHeizen;
      break;
    // Basic and additional cooling default to two-point stages, so bands and reset times are left
    // alone.
    case erbGrundUndZusatzkuehlen:
      eArtKuehlregelung = earZweiPunkt;
      eArtKuehlung = eakKuehldecke;
      eArtZusatzstufeKuehlen = earZweiPunkt;
      eArtZusatzkuehlung = eakKuehldecke;
      eHeizenKuehlenUmschaltung = ehkuAutomatisch;
      eBetriebsartHeizenKuehlenReset = ebhkrKuehlen;
      break;
    case erbGrundZusatzHeizenKuehlen:
      eArtRegelung = earStetigPI;
      eArtHeizregelung = eArtKuehlregelung = eArtRegelung;
      eArtRegelungZusatzstufe = earStetigPI;
      eArtZusatzstufeHeizen = eArtZusatzstufeKuehlen = eArtRegelungZusatzstufe;
      eArtHeizung = eahWarmwasserheizung;
      eArtKuehlung = eakKuehldecke;
      eArtZusatzheizung = eahWarmwasserheizung;
      eArtZusatzkuehlung = eakKuehldecke;
      nProportionalbereichHeizen = nProportionalbereichZusatzHeizen = 50;
      nNachstellzeitHeizen = nNachstellzeitZusatzHeizen = 150;
      nProportionalbereichKuehlen = nProportionalbereichZusatzKuehlen = 50;
      nNachstellzeitKuehlen = nNachstellzeitZusatzKuehlen = 240;
      eBetriebsartHeizenKuehlenReset = ebhkrHeizen;
      break;
    default:
      break;
  }
}

namespace {
// True for the mode values 2 and 5; ModifyReglerBetriebsart removes the switch-over object for
// every other mode.
bool HeizenUndKuehlen(std::uint8_t modus) { return modus == 2 || modus == 5; }
}  // namespace

bool TReglerFunktion::ModifyReglerBetriebsart(bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyReglerBetriebsart");
  // One question covers every object a mode change may remove, asked only when interaktiv; a
  // refusal leaves objects and table untouched.
  if (interaktiv && !LoeschenErlaubt({3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120}))
    return false;
  // The output table is updated first; if that request fails nothing else changes.
  if (!CallUpdateTableStellgroessenStatusAusgabe(false)) return false;
  bool r = ModifySperrobjektZusatzstufe(false, false);
  // The direction a mode does not use has its objects deleted first, and only on success are the
  // other direction's rebuilt; modes with both directions rebuild heating, then cooling. If the
  // first step fails, r keeps the lock object's result.
  switch (eReglerBetriebsart) {
    case erbHeizen:
    case erbGrundUndZusatzheizen:
      if (ModifyArtKuehlregelungObjekte(true, false)) r = ModifyArtHeizregelungObjekte(false, false);
      break;
    case erbKuehlen:
    case erbGrundUndZusatzkuehlen:
      if (ModifyArtHeizregelungObjekte(true, false)) r = ModifyArtKuehlregelungObjekte(false, false);
      break;
    default:
      if (ModifyArtHeizregelungObjekte(false, false)) r = ModifyArtKuehlregelungObjekte(false, false);
      break;
  }
  // The switch-over object is deleted in every mode that is not heating and cooling together.
  if (r) r = ModifyHeizenKuehlenUmschaltungObjekte(!HeizenUndKuehlen(eReglerBetriebsart), false);
  return r;
}

bool TReglerFunktion::ModifyRegelkreise() {
  LOG_FKT("TReglerFunktion::ModifyRegelkreise");
  // Always asked: besides the mode's objects this covers 3250, 3040 and 3010. The mode's objects
  // are then rebuilt without a second question and the set point and room temperature tables
  // updated; the lock object's result is not checked.
  if (!LoeschenErlaubt({3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120, 3250, 3040, 3010}))
    return false;
  ModifySperrobjektZusatzstufe(false, false);
  if (!ModifyReglerBetriebsart(false)) return false;
  if (!CallUpdateTableSollwerte(false)) return false;
  return CallUpdateTableRaumtemperaturMessung(false);
}

bool TReglerFunktion::ModifyStellgrHeizenKuehlenGemObjekt(bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyStellgrHeizenKuehlenGemObjekt");
  if (interaktiv && !LoeschenErlaubt({3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120})) return false;
  if (!CallUpdateTableStellgroessenStatusAusgabe(false)) return false;
  bool r = true;
  // Outside the two modes with heating and cooling nothing changes and the result is true. With
  // separate objects heating is rebuilt, then cooling.
  if (HeizenUndKuehlen(eReglerBetriebsart)) {
    if (eStellgrHeizenKuehlenGemObjekt == ebFalse) {
      if (ModifyArtHeizregelungObjekte(false, false)) r = ModifyArtKuehlregelungObjekte(false, false);
    } else {
      // The heating objects take the common variants.
      if (ModifyArtKuehlregelungObjekte(true, false)) r = ModifyArtHeizregelungObjekte(false, false);
    }
  }
  return r;
}

// --- Grid ------------------------------------------------------------------

namespace {
using TListe = std::vector<std::pair<int, int>>;  // (value, text id)
// Each list pairs a stored value with its combo entry's text, in display order.
const TListe kBetriebsmodusUmschaltung = {{0, 14125}, {1, 14126}};
const TListe kRegelkreise = {{0, 14128}, {1, 14129}};
const TListe kBetriebsart = {{0, 14000}, {1, 14005}, {2, 14006}, {3, 14163}, {4, 14164}, {5, 14165}};
// With two loops only the first two modes are offered, through row 55.
const TListe kBetriebsartRegelkreise = {{0, 14000}, {1, 14005}};
const TListe kArtRegelung = {{0, 14004}, {1, 14009}, {2, 14010}};
const TListe kArtHeizung = {{0, 14011}, {1, 14012}, {2, 14013}, {3, 14028}, {4, 14029}, {5, 14030}};
const TListe kArtKuehlung = {{0, 14098}, {1, 14028}, {2, 14029}, {3, 14030}};
const TListe kBedienungSperrbar = {{0, 14033}, {1, 14034}, {2, 14036}};
const TListe kAbschalten = {{0, 14033}, {1, 14036}};
const TListe kFrostschutzAutomatik = {{0, 14180}, {1, 14181}, {2, 14182}, {3, 14183}, {4, 14184}, {5, 14185}};
const TListe kUmschaltung = {{0, 14038}, {1, 14039}};
const TListe kReset = {{0, 14000}, {1, 14005}, {2, 14043}};
const TListe kAutoSend = {{0, 14100}, {1, 14101}};
// Shows value 1 first.
const TListe kFrostHitzeschutz = {{1, 14197}, {0, 14193}};

// Combo rows read liste and e, yes/no rows only e, spin rows min, max and n.
enum class TArt { Combo, JaNein, Spin };

// Group titles and their groups.
constexpr int kTitelAllgemein = 56;
constexpr int kTitelRegelkreis1 = 57;
constexpr int kTitelRegelkreis2 = 58;
// GridGroupTitleClick indexes eGruppenStatus by tag minus kTitelAllgemein, so the four titles must
// stay consecutive in this order, matching eGruppenStatus[0..3] in BuildInfoWindow.
constexpr int kTitelWeitere = 59;

// Band and reset time that a heating or cooling kind presets; -1 = keep.
std::pair<int, int> VorgabeHeizung(std::uint8_t art) {
  // Example: heating type 2 presets band 40 and reset time 100, types 3 and 4 give 40 and 90, type
  // 5 keeps both.
  switch (art) {
    case 0: return {50, 150};
    case 1: return {50, 240};
    case 2: return {40, 100};
    case 3:
    case 4: return {40, 90};
    default: return {-1, -1};
  }
}
// Cooling types 1 and 2 share the preset 40 and 90; type 3 keeps both values.
std::pair<int, int> VorgabeKuehlung(std::uint8_t art) {
  switch (art) {
    case 0: return {50, 240};
    case 1:
    case 2: return {40, 90};
    default: return {-1, -1};
  }
}
void Vorgabe(std::pair<int, int> v, int& band, int& zeit) {
  // A negative band marks "keep", leaving both fields as they are.
  if (v.first < 0) return;
  band = v.first;
  zeit = v.second;
}
}  // namespace

// One grid row: tag, text, editor kind, combo list, spin limits and a member pointer to the byte
// field (combo, yes/no) or int field (spin); each table entry sets exactly one of e and n.
struct TReglerFunktion::TZeile {
  int tag;
  int text;
  TArt art;
  const TListe* liste;
  int min, max;
  std::uint8_t TReglerFunktion::*e;
  int TReglerFunktion::*n;
};

const TReglerFunktion::TZeile* TReglerFunktion::Zeile(int tag) {
  using T = TReglerFunktion;
  using A = TArt;
  // Several tags edit the same member in another block or with another text, e.g. 3 and 18 both
  // eArtHeizregelung, 2 and 55 eReglerBetriebsart with the full and the two-entry list.
  static const TZeile zeilen[] = {
      {0, 14124, A::Combo, &kBetriebsmodusUmschaltung, 0, 0, &T::eBetriebsmodusUmschaltung, nullptr},
      {1, 14127, A::Combo, &kRegelkreise, 0, 0, &T::eRegelkreise, nullptr},
      {2, 14003, A::Combo, &kBetriebsart, 0, 0, &T::eReglerBetriebsart, nullptr},
      {3, 14007, A::Combo, &kArtRegelung, 0, 0, &T::eArtHeizregelung, nullptr},
      {4, 14014, A::Combo, &kArtHeizung, 0, 0, &T::eArtHeizung, nullptr},
      {5, 14015, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichHeizen},
      {6, 14017, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitHeizen},
      {7, 14019, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerHeizen},
      {8, 14021, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerHeizen},
      {9, 14023, A::Combo, &kArtRegelung, 0, 0, &T::eArtKuehlregelung, nullptr},
      {10, 14025, A::Combo, &kArtKuehlung, 0, 0, &T::eArtKuehlung, nullptr},
      {11, 14016, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichKuehlen},
      {12, 14018, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitKuehlen},
      {13, 14020, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerKuehlen},
      {14, 14022, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerKuehlen},
      {15, 14026, A::JaNein, nullptr, 0, 0, &T::eStellgrHeizenKuehlenGemObjekt, nullptr},
      {16, 14027, A::Combo, &kArtRegelung, 0, 0, &T::eArtRegelung, nullptr},
      {17, 14131, A::JaNein, nullptr, 0, 0, &T::eSperrobjektZusatzstufe, nullptr},
      {18, 14133, A::Combo, &kArtRegelung, 0, 0, &T::eArtHeizregelung, nullptr},
      {19, 14132, A::Combo, &kArtHeizung, 0, 0, &T::eArtHeizung, nullptr},
      {20, 14134, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichHeizen},
      {21, 14136, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitHeizen},
      {22, 14138, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerHeizen},
      {23, 14140, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerHeizen},
      {24, 14142, A::Combo, &kArtRegelung, 0, 0, &T::eArtZusatzstufeHeizen, nullptr},
      {25, 14143, A::Combo, &kArtHeizung, 0, 0, &T::eArtZusatzheizung, nullptr},
      {26, 14144, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichZusatzHeizen},
      {27, 14146, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitZusatzHeizen},
      {28, 14148, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerZusatzHeizen},
      {29, 14150, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerZusatzHeizen},
      {30, 14153, A::Combo, &kArtKuehlung, 0, 0, &T::eArtKuehlung, nullptr},
      {31, 14139, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerKuehlen},
      {32, 14141, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerKuehlen},
      {33, 14155, A::Combo, &kArtKuehlung, 0, 0, &T::eArtZusatzkuehlung, nullptr},
      {34, 14149, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerZusatzKuehlen},
      {35, 14151, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerZusatzKuehlen},
      {37, 14031, A::Combo, &kBedienungSperrbar, 0, 0, &T::eReglerBedienungSperrbar, nullptr},
      {38, 14032, A::Combo, &kAbschalten, 0, 0, &T::eReglerAbschalten, nullptr},
      {39, 14169, A::Combo, &kFrostschutzAutomatik, 0, 0, &T::eFrostschutzAutomatik, nullptr},
      {40, 14170, A::Spin, nullptr, 1, 255, nullptr, &T::nFrostschutzdauerAutomatikBetrieb},
      {41, 14035, A::Combo, &kUmschaltung, 0, 0, &T::eHeizenKuehlenUmschaltung, nullptr},
      {42, 14171, A::Spin, nullptr, 0, 255, nullptr, &T::nVerzoegerungFensterstatus},
      {43, 14037, A::Combo, &kReset, 0, 0, &T::eBetriebsartHeizenKuehlenReset, nullptr},
      {44, 14040, A::Combo, &kAutoSend, 0, 0, &T::eAutoSendUmschaltung, nullptr},
      {45, 14041, A::Spin, nullptr, 0, 255, nullptr, &T::nZyklischesSendenUmschaltung},
      {46, 14042, A::JaNein, nullptr, 0, 0, &T::eVentilschutz, nullptr},
      {47, 14152, A::Combo, &kArtRegelung, 0, 0, &T::eArtKuehlregelung, nullptr},
      {48, 14135, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichKuehlen},
      {49, 14137, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitKuehlen},
      {50, 14154, A::Combo, &kArtRegelung, 0, 0, &T::eArtZusatzstufeKuehlen, nullptr},
      {51, 14145, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichZusatzKuehlen},
      {52, 14147, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitZusatzKuehlen},
      {53, 14156, A::Combo, &kArtRegelung, 0, 0, &T::eArtRegelung, nullptr},
      {54, 14157, A::Combo, &kArtRegelung, 0, 0, &T::eArtRegelungZusatzstufe, nullptr},
      {55, 14158, A::Combo, &kBetriebsartRegelkreise, 0, 0, &T::eReglerBetriebsart, nullptr},
      {60, 14007, A::Combo, &kArtRegelung, 0, 0, &T::eArtHeizregelungRk2, nullptr},
      {61, 14014, A::Combo, &kArtHeizung, 0, 0, &T::eArtHeizungRk2, nullptr},
      {62, 14015, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichHeizenRk2},
      {63, 14017, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitHeizenRk2},
      {64, 14019, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerHeizenRk2},
      {65, 14021, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerHeizenRk2},
      {66, 14023, A::Combo, &kArtRegelung, 0, 0, &T::eArtKuehlregelungRk2, nullptr},
      {67, 14025, A::Combo, &kArtKuehlung, 0, 0, &T::eArtKuehlungRk2, nullptr},
      {68, 14016, A::Spin, nullptr, 10, 127, nullptr, &T::nProportionalbereichKuehlenRk2},
      {69, 14018, A::Spin, nullptr, 0, 255, nullptr, &T::nNachstellzeitKuehlenRk2},
      {70, 14020, A::Spin, nullptr, 5, 127, nullptr, &T::nObereHysteresegrenze2PunktReglerKuehlenRk2},
      {71, 14022, A::Spin, nullptr, -128, -5, nullptr, &T::nUntereHysteresegrenze2PunktReglerKuehlenRk2},
      {72, 14195, A::Combo, &kFrostHitzeschutz, 0, 0, &T::eFrostHitzeschutz, nullptr},
  };
  // Linear search; tags without an entry, such as 36 or the titles 56 to 59, give nullptr, and
  // callers skip them.
  for (const TZeile& z : zeilen)
    if (z.tag == tag) return &z;
  return nullptr;
}

bool TReglerFunktion::GetAccessMode() {
  LOG_FKT("TReglerFunktion::GetAccessMode");
  // Full access when the main window answers WM_USER_GETHIGHACCESS non-zero.
  return SendMessageA(GetWindowHandle(), WM_USER_GETHIGHACCESS, 0, 0) != 0;
}

void TReglerFunktion::AddZeile(TDrawGridSE* grid, int tag, bool& ersteZeile) {
  LOG_FKT("TReglerFunktion::AddZeile");
  const TZeile* z = Zeile(tag);
  if (!z) return;
  // Only the first row added takes the caller's ersteZeile; every later one gets true. An unknown
  // tag adds nothing and leaves the flag.
  const bool flag = ersteZeile;
  ersteZeile = true;
  const std::string& caption = Sprmavurtrfktk472::Text(z->text);
  switch (z->art) {
    case TArt::Combo: {
      std::list<TComboWert> liste;
      for (const auto& [wert, text] : *z->liste) liste.emplace_back(Sprmavurtrfktk472::Text(text), wert);
      AddRowComboBox(grid, caption, tag, liste, this->*(z->e), 0, flag);
      break;
    }
    case TArt::JaNein:
      AddRowComboBoxYes(grid, caption, tag, this->*(z->e) ? ebTrue : ebFalse, 0, flag);
      break;
    case TArt::Spin:
      // The call passes max before min.
      AddRowSpinEdit(grid, caption, tag, z->max, z->min, 1, this->*(z->n), 0, flag);
      break;
  }
}

void TReglerFunktion::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TReglerFunktion::BuildInfoWindow");
  if (!grid) return;
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  BindGroupTitleEvent(*grid, this);
  // Without full access the general group shows only row 0.
  const bool vollzugriff = GetAccessMode();
  bool flag = ersteZeile;
  auto zeile = [&](int tag) { AddZeile(grid, tag, flag); };
  auto zeilen = [&](std::initializer_list<int> tags) {
    for (int tag : tags) zeile(tag);
  };
  // Adds the title row, makes later rows non-first and reports whether the group is open; a closed
  // group's rows are skipped.
  auto titel = [&](int tag, int text, TEnumGroupTitleState state) {
    AddRowCaption(grid, tag, Sprmavurtrfktk472::Text(text), "", state, flag);
    flag = true;
    return IsGroupOpen(state);
  };
  // In the modes with heating and cooling the upper heating and lower cooling two-point limits
  // show only with switch-over via object. Example: separate objects, heating two-point, automatic
  // switch-over: blockHeizen(true) adds 3 and 8 but not 7.
  const bool ueberObjekt = eHeizenKuehlenUmschaltung == ehkuUeberObjekt;
  auto wennObjekt = [&](int tag) {
    if (ueberObjekt) zeile(tag);
  };
  // Heating and cooling block of loop 1 (modes 0, 1 and 2 with separate
  // objects); in mode 2 the switch-over decides the outer hysteresis limits.
  auto blockHeizen = [&](bool obereNurUeberObjekt) {
    zeile(3);
    if (eArtHeizregelung != earZweiPunkt) {
      zeile(4);
      if (eArtHeizung == eahUeberRegelparameter) zeilen({5, 6});
    } else {
      if (!obereNurUeberObjekt || ueberObjekt) zeile(7);
      zeile(8);
    }
  };
  auto blockKuehlen = [&](bool untereNurUeberObjekt) {
    zeile(9);
    if (eArtKuehlregelung != earZweiPunkt) {
      zeile(10);
      if (eArtKuehlung == eakUeberRegelparameter) zeilen({11, 12});
    } else {
      zeile(13);
      if (!untereNurUeberObjekt || ueberObjekt) zeile(14);
    }
  };
  // Basic and additional stages (modes 3, 4 and 5 with separate objects).
  auto grundHeizen = [&](bool nurUeberObjekt) {
    zeile(18);
    if (eArtHeizregelung != earZweiPunkt) {
      zeile(19);
      if (eArtHeizung == eahUeberRegelparameter) zeilen({20, 21});
    } else {
      if (!nurUeberObjekt || ueberObjekt) zeile(22);
      zeile(23);
    }
  };
  auto zusatzHeizen = [&](bool nurUeberObjekt) {
    zeile(24);
    if (eArtZusatzstufeHeizen != earZweiPunkt) {
      zeile(25);
      if (eArtZusatzheizung == eahUeberRegelparameter) zeilen({26, 27});
    } else {
      if (!nurUeberObjekt || ueberObjekt) zeile(28);
      zeile(29);
    }
  };
  auto grundKuehlen = [&](bool nurUeberObjekt) {
    zeile(47);
    if (eArtKuehlregelung != earZweiPunkt) {
      zeile(30);
      if (eArtKuehlung == eakUeberRegelparameter) zeilen({48, 49});
    } else {
      zeile(31);
      if (!nurUeberObjekt || ueberObjekt) zeile(32);
    }
  };
  auto zusatzKuehlen = [&](bool nurUeberObjekt) {
    zeile(50);
    if (eArtZusatzstufeKuehlen != earZweiPunkt) {
      zeile(33);
      if (eArtZusatzkuehlung == eakUeberRegelparameter) zeilen({51, 52});
    } else {
      zeile(34);
      if (!nurUeberObjekt || ueberObjekt) zeile(35);
    }
  };
  // Chooses between the separate stage blocks and the rows of the common kinds.
  const bool gemeinsam = eStellgrHeizenKuehlenGemObjekt == ebTrue;

  if (titel(kTitelAllgemein, 14161, eGruppenStatus[0])) {
    zeile(0);
    if (vollzugriff) {
      zeile(1);
      if (eRegelkreise == erk1Regelkreis) {
        zeile(2);
        switch (eReglerBetriebsart) {
          case erbHeizen: blockHeizen(false); break;
          case erbKuehlen: blockKuehlen(false); break;
          case erbHeizenUndKuehlen:
            zeile(15);
            if (!gemeinsam) {
              blockHeizen(true);
              blockKuehlen(true);
            } else {
              zeile(16);
              // A common kind other than two-point shows both types and, when set by control
              // parameters, their band and reset rows; two-point shows limits, the outer ones only
              // via object.
              if (eArtRegelung != earZweiPunkt) {
                zeile(4);
                if (eArtHeizung == eahUeberRegelparameter) zeilen({5, 6});
                zeile(10);
                if (eArtKuehlung == eakUeberRegelparameter) zeilen({11, 12});
              } else {
                wennObjekt(7);
                zeilen({8, 13});
                wennObjekt(14);
              }
            }
            break;
          case erbGrundUndZusatzheizen:
            zeile(17);
            grundHeizen(false);
            zusatzHeizen(false);
            break;
          case erbGrundUndZusatzkuehlen:
            zeile(17);
            grundKuehlen(false);
            zusatzKuehlen(false);
            break;
          case erbGrundZusatzHeizenKuehlen:
            zeilen({17, 15});
            if (!gemeinsam) {
              grundHeizen(true);
              zusatzHeizen(true);
              grundKuehlen(true);
              zusatzKuehlen(true);
            } else {
              zeile(53);
              if (eArtRegelung != earZweiPunkt) {
                zeile(19);
                if (eArtHeizung == eahUeberRegelparameter) zeilen({20, 21});
                zeile(30);
                if (eArtKuehlung == eakUeberRegelparameter) zeilen({48, 49});
              } else {
                wennObjekt(22);
                zeilen({23, 31});
                wennObjekt(32);
              }
              zeile(54);
              if (eArtRegelungZusatzstufe != earZweiPunkt) {
                zeile(25);
                if (eArtZusatzheizung == eahUeberRegelparameter) zeilen({26, 27});
                zeile(33);
                if (eArtZusatzkuehlung == eakUeberRegelparameter) zeilen({51, 52});
              } else {
                wennObjekt(28);
                zeilen({29, 34});
                wennObjekt(35);
              }
            }
            break;
          default: break;
        }
      } else if (eRegelkreise == erk2Regelkreise) {
        // Two loops: the two-entry mode row, then one group per loop; loop 2 rows 60 to 71 edit
        // the Rk2 members. Other modes show no loop rows.
        zeile(55);
        if (eReglerBetriebsart == erbHeizen) {
          if (titel(kTitelRegelkreis1, 14159, eGruppenStatus[1])) blockHeizen(false);
          if (titel(kTitelRegelkreis2, 14160, eGruppenStatus[2])) {
            zeile(60);
            if (eArtHeizregelungRk2 != earZweiPunkt) {
              zeile(61);
              if (eArtHeizungRk2 == eahUeberRegelparameter) zeilen({62, 63});
            } else {
              zeilen({64, 65});
            }
          }
        } else if (eReglerBetriebsart == erbKuehlen) {
          if (titel(kTitelRegelkreis1, 14159, eGruppenStatus[1])) blockKuehlen(false);
          if (titel(kTitelRegelkreis2, 14160, eGruppenStatus[2])) {
            zeile(66);
            if (eArtKuehlregelungRk2 != earZweiPunkt) {
              zeile(67);
              if (eArtKuehlungRk2 == eakUeberRegelparameter) zeilen({68, 69});
            } else {
              zeilen({70, 71});
            }
          }
        }
      }
    }
  }
  if (titel(kTitelWeitere, 14162, eGruppenStatus[3])) {
    zeilen({37, 38, 72});
    // Frost automatic rows show only with frost automatic, its duration only when not off; the
    // window delay only with window status.
    if (eFrostHitzeschutz == efhFrostschutzAutomatik) {
      zeile(39);
      if (eFrostschutzAutomatik != efaAus) zeile(40);
    } else if (eFrostHitzeschutz == efhUeberFensterstatus) {
      zeile(42);
    }
    // Switch-over rows appear only with one loop in the modes with both directions: automatic adds
    // rows 44 and 45, via object row 43.
    if (HeizenUndKuehlen(eReglerBetriebsart) && eRegelkreise == erk1Regelkreis) {
      zeile(41);
      if (eHeizenKuehlenUmschaltung == ehkuAutomatisch)
        zeilen({44, 45});
      else if (eHeizenKuehlenUmschaltung == ehkuUeberObjekt)
        zeile(43);
    }
    zeile(46);
  }
  // A given column or row is activated after the grid is built, through a posted message.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void TReglerFunktion::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TReglerFunktion::GridComboBoxChange");
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  if (!combo) return;
  const TZeile* z = Zeile(cell.Tag);
  // Spin rows and unknown tags are ignored here; GridExitCell takes spin values.
  if (!z || z->art == TArt::Spin) return;
  int wert = -1;
  // An editor without a chosen entry changes nothing.
  if (!combo->ItemValue(wert)) return;
  std::uint8_t& feld = this->*(z->e);
  const std::uint8_t alt = feld;
  const auto neu = static_cast<std::uint8_t>(wert);
  // A common kind of control also takes effect when it is the one shown but
  // the heating and cooling stages it stands for hold another (a record
  // stored with them apart).
  const bool stufenAbweichend =
      ((cell.Tag == 16 || cell.Tag == 53) && (eArtHeizregelung != neu || eArtKuehlregelung != neu)) ||
      (cell.Tag == 54 && (eArtZusatzstufeHeizen != neu || eArtZusatzstufeKuehlen != neu));
  // An unchanged value does nothing, unless a common kind's stages disagree. Example: eArtRegelung
  // 1, heating 1, cooling 2; choosing 1 on row 16 still runs, and on success both stages become 1.
  if (alt == neu && !stufenAbweichend) return;
  // The field is set before the Modify calls, which compute object sets from it.
  feld = neu;
  bool schreiben = false, abgleichen = false, ansicht = false, andere = false;
  // The setting decides objects: on success write, bring in line, refresh;
  // on refusal put the old value back and refresh.
  auto objekte = [&](bool ok) {
    if (ok) {
      schreiben = abgleichen = ansicht = true;
    } else {
      feld = alt;
      ansicht = true;
    }
    return ok;
  };
  switch (cell.Tag) {
    case 0: objekte(ModifyBetriebsmodusUmschaltungObjekte(false, true)); break;
    case 1: {
      // With two loops only heating or cooling; the forced mode belongs to
      // the change and goes back with it.
      const std::uint8_t alteBetriebsart = eReglerBetriebsart;
      // Example: one loop in mode 5 switched to two loops forces erbHeizen before defaults are
      // loaded; a refusal restores loops, mode and saved values.
      if (neu == erk2Regelkreise && eReglerBetriebsart != erbHeizen && eReglerBetriebsart != erbKuehlen)
        eReglerBetriebsart = erbHeizen;
      SaveValuesBetriebsart();
      SetDefaultValuesBetriebsart();
      // Success writes and refreshes the view but posts no alignment message.
      if (ModifyRegelkreise()) {
        schreiben = ansicht = true;
      } else {
        feld = alt;
        eReglerBetriebsart = alteBetriebsart;
        RestoreValuesBetriebsart();
        ansicht = true;
      }
      break;
    }
    case 2:
    case 55:
      SaveValuesBetriebsart();
      SetDefaultValuesBetriebsart();
      // On refusal objekte restores the mode and RestoreValuesBetriebsart the kinds and values the
      // defaults overwrote.
      if (!objekte(ModifyReglerBetriebsart(true))) RestoreValuesBetriebsart();
      break;
    case 3:
    case 18: objekte(ModifyArtHeizregelungObjekte(false, true)); break;
    case 24: objekte(ModifyArtZusatzstufeHeizenObjekte(false, true)); break;
    case 60: objekte(ModifyArtHeizregelungRk2Objekte(false, true)); break;
    case 9:
    case 47: objekte(ModifyArtKuehlregelungObjekte(false, true)); break;
    case 50: objekte(ModifyArtZusatzstufeKuehlenObjekte(false, true)); break;
    case 66: objekte(ModifyArtKuehlregelungRk2Objekte(false, true)); break;
    case 16:
    case 53:
      // The stage kinds follow the common kind only after the objects are accepted, so a refusal
      // leaves them unchanged.
      if (objekte(ModifyArtRegelungObjekte(false, true))) eArtHeizregelung = eArtKuehlregelung = eArtRegelung;
      break;
    case 54:
      if (objekte(ModifyArtRegelungZusatzstufeObjekte(false, true)))
        eArtZusatzstufeHeizen = eArtZusatzstufeKuehlen = eArtRegelungZusatzstufe;
      break;
    case 15: {
      // With one object for heating and cooling the common kinds shown are
      // the kinds the device gets: they take the heating stages' kinds and
      // the cooling stages follow them, as choosing a common kind does. The
      // cooling objects, the additional stage's too, follow the separate
      // kinds again when the common object is switched off.
      const std::array<std::uint8_t, 4> alteArten = {eArtRegelung, eArtKuehlregelung, eArtRegelungZusatzstufe,
                                                      eArtZusatzstufeKuehlen};
      if (neu == ebTrue) {
        eArtRegelung = eArtKuehlregelung = eArtHeizregelung;
        if (eReglerBetriebsart == erbGrundZusatzHeizenKuehlen)
          eArtRegelungZusatzstufe = eArtZusatzstufeKuehlen = eArtZusatzstufeHeizen;
      }
      if (!objekte(ModifyStellgrHeizenKuehlenGemObjekt(true))) {
        eArtRegelung = alteArten[0];
        eArtKuehlregelung = alteArten[1];
        eArtRegelungZusatzstufe = alteArten[2];
        eArtZusatzstufeKuehlen = alteArten[3];
      }
      break;
    }
    case 17: objekte(ModifySperrobjektZusatzstufe(false, true)); break;
    // The key and rocker request goes first; if it fails, the lock object is untouched and the
    // value goes back.
    case 37: objekte(CallModifyTastenWippenFunktion() && ModifyReglerBedienungSperrObjekte(false, true)); break;
    case 38: objekte(ModifyReglerSperrObjekte(false, true)); break;
    case 72:
      // After a successful switch to window status the frost automatic is turned off; its rows are
      // hidden then.
      if (objekte(ModifyFensterstatusObjekte(false, true)) && neu == efhUeberFensterstatus)
        eFrostschutzAutomatik = efaAus;
      break;
    case 41:
      // Switching to automatic resets the reset mode to ebhkrHeizen, whose row is hidden then.
      if (objekte(ModifyHeizenKuehlenUmschaltungObjekte(false, true)) && neu == ehkuAutomatisch)
        eBetriebsartHeizenKuehlenReset = ebhkrHeizen;
      break;
    case 4:
    case 19:
      // Type rows change no objects; they preset band and reset time and always write, even when
      // the type keeps them.
      Vorgabe(VorgabeHeizung(neu), nProportionalbereichHeizen, nNachstellzeitHeizen);
      schreiben = ansicht = true;
      break;
    case 25:
      Vorgabe(VorgabeHeizung(neu), nProportionalbereichZusatzHeizen, nNachstellzeitZusatzHeizen);
      schreiben = ansicht = true;
      break;
    case 61:
      Vorgabe(VorgabeHeizung(neu), nProportionalbereichHeizenRk2, nNachstellzeitHeizenRk2);
      schreiben = ansicht = true;
      break;
    case 10:
    case 30:
      Vorgabe(VorgabeKuehlung(neu), nProportionalbereichKuehlen, nNachstellzeitKuehlen);
      schreiben = ansicht = true;
      break;
    case 33:
      Vorgabe(VorgabeKuehlung(neu), nProportionalbereichZusatzKuehlen, nNachstellzeitZusatzKuehlen);
      schreiben = ansicht = true;
      break;
    case 67:
      Vorgabe(VorgabeKuehlung(neu), nProportionalbereichKuehlenRk2, nNachstellzeitKuehlenRk2);
      schreiben = ansicht = true;
      break;
    // Refreshes the view because the duration row depends on it.
    case 39: schreiben = ansicht = true; break;
    case 43:
    case 44:
    // These rows change no other row here, so only the other views are refreshed.
    case 46: schreiben = andere = true; break;
    default:
      // A row the handler does not take.
      feld = alt;
      break;
  }
  // The record is written once after all field changes; the messages are posted, so alignment and
  // refreshes run after the handler returns.
  if (schreiben) ReglerHilfen::SchreibeDatensatz(*this);
  if (abgleichen) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
  if (andere) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TReglerFunktion::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TReglerFunktion::GridExitCell");
  // The class name is checked before the cast; other editors leaving a cell are ignored.
  if (!grid || !sender || !sender->ClassNameIs("TMvSpinEdit")) return;
  auto* spin = dynamic_cast<TMvSpinEdit*>(sender);
  const TZeile* z = Zeile(cell.Tag);
  if (!spin || !z || z->art != TArt::Spin) return;
  // The spin value becomes a 16-bit integer, dropping any fraction, e.g. 150.0 gives 150.
  const int neu = static_cast<std::int16_t>(spin->Value);
  int& feld = this->*(z->n);
  // An unchanged value writes nothing; a change writes the record and refreshes other views, not
  // this grid.
  if (feld == neu) return;
  feld = neu;
  ReglerHilfen::SchreibeDatensatz(*this);
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TReglerFunktion::GridGroupTitleClick(TObject*, TCell& cell, int col, int row, int) {
  LOG_FKT("TReglerFunktion::GridGroupTitleClick");
  // The flag flips on each call, so of two successive calls only one made while it is false
  // toggles a group; the view refreshes only when ChangeGroupTitleState reports a change.
  if (!bTitelKlickSperre && cell.Tag >= kTitelAllgemein && cell.Tag <= kTitelWeitere) {
    if (ChangeGroupTitleState(eGruppenStatus[cell.Tag - kTitelAllgemein]))
      PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
  }
  bTitelKlickSperre = !bTitelKlickSperre;
}

void TReglerFunktion::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TReglerFunktion::GridEditChange"); }
void TReglerFunktion::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TReglerFunktion::GridEllipseClick"); }
void TReglerFunktion::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerFunktion::GridSpinEditChange");
}
void TReglerFunktion::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TReglerFunktion::GridExit"); }
void TReglerFunktion::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerFunktion::GridSpinEditOverflow");
}
void TReglerFunktion::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerFunktion::GridSpinEditUnderflow");
}

}  // namespace MavuRtrFktK472
