#include "ReglerFunktion.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <cstdio>
#include <memory>
#include <list>
#include <new>

namespace MavuRtrFktK472 {

namespace {
constexpr int kQuickHelpIndexOffset = 300;
constexpr int kIcon = 32;

// A byte setting as stored: sign-extended.
std::int32_t Gespeichert(std::uint8_t wert) { return static_cast<std::int8_t>(wert); }
// A byte setting as loaded: the low byte of the stored integer.
std::uint8_t Geladen(std::int32_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
std::uint8_t Geladen(bool wert) { return wert ? ebTrue : ebFalse; }
}  // namespace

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
  std::uint8_t arten[4] = {};
  const int n = BenutzteArten(arten);
  int pwm = 0;
  for (int i = 0; i < n; ++i)
    if (arten[i] == earSchaltendPWM) ++pwm;
  if (n == 0 || pwm == 0) return 2;
  return pwm == n ? 1 : 3;
}

bool TReglerFunktion::GetAutomatischesSenden() {
  LOG_FKT("TReglerFunktion::GetAutomatischesSenden");
  std::uint8_t arten[4] = {};
  const int n = BenutzteArten(arten);
  for (int i = 0; i < n; ++i)
    if (arten[i] == earStetigPI) return true;
  return false;
}

// --- Communication objects -------------------------------------------------

bool TReglerFunktion::LoeschenErlaubt(std::initializer_list<int> objekte) {
  LOG_FKT("TReglerFunktion::LoeschenErlaubt");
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
  for (const auto& o : objekte)
    if (!ModifyObject(o[0], o[1], o[2], false)) return false;
  return true;
}

bool TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte");
  int set3050 = 0;
  if (!loeschen) set3050 = eBetriebsmodusUmschaltung == ebuUeberWert ? 1 : eBetriebsmodusUmschaltung == ebuUeberSchalten ? 2 : 0;
  if (interaktiv && !LoeschenErlaubt({3050, 3060})) return false;
  return ModifyObjekte({{set3050, 3050, -1900}, {set3050 == 1 ? 1 : 0, 3060, -1500}});
}

namespace {
// Set of a stage by its control kind: 2-point, PWM, continuous PI give
// first, first + 1, first + 2; any other kind 0.
int NachArt(std::uint8_t art, int erster) {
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
  int s3160 = 0, s3200 = 0, s3170 = 0, s3210 = 0;
  if (!loeschen) {
    const bool zwei = eRegelkreise == erk2Regelkreise;
    const bool gemeinsam = eStellgrHeizenKuehlenGemObjekt == ebTrue;
    const std::uint8_t modus = eReglerBetriebsart;
    if (modus == erbHeizen || (modus == erbHeizenUndKuehlen && !gemeinsam)) {
      s3160 = NachArt(eArtHeizregelung, 1);
      if (modus == erbHeizen && zwei)
        s3200 = NachArt(eArtHeizregelungRk2, 5);
      else if (eArtHeizregelung == earSchaltendPWM)
        s3200 = 1;
    } else if (modus == erbHeizenUndKuehlen) {
      s3160 = NachArt(eArtRegelung, 4);
      if (eArtRegelung == earSchaltendPWM) s3200 = 3;
    } else if (modus == erbGrundUndZusatzheizen || (modus == erbGrundZusatzHeizenKuehlen && !gemeinsam)) {
      s3160 = NachArt(eArtHeizregelung, 7);
      if (eArtHeizregelung == earSchaltendPWM) s3200 = 2;
      s3170 = NachArt(eArtZusatzstufeHeizen, 1);
      if (eArtZusatzstufeHeizen == earSchaltendPWM) s3210 = 1;
    } else if (modus == erbGrundZusatzHeizenKuehlen) {
      s3160 = NachArt(eArtRegelung, 10);
      if (eArtRegelung == earSchaltendPWM) s3200 = 4;
      s3170 = NachArt(eArtRegelungZusatzstufe, 4);
      if (eArtRegelungZusatzstufe == earSchaltendPWM) s3210 = 2;
    }
  }
  if (interaktiv && !LoeschenErlaubt({3160, 3200, 3170, 3210})) return false;
  return ModifyObjekte({{s3160, 3160, -900}, {s3200, 3200, -899}, {s3170, 3170, -898}, {s3210, 3210, -897}});
}

bool TReglerFunktion::ModifyArtKuehlregelungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtKuehlregelungObjekte");
  int s3180 = 0, s3220 = 0, s3190 = 0, s3230 = 0;
  if (!loeschen && eStellgrHeizenKuehlenGemObjekt != ebTrue) {
    const bool zwei = eRegelkreise == erk2Regelkreise;
    const std::uint8_t modus = eReglerBetriebsart;
    if (modus == erbKuehlen || modus == erbHeizenUndKuehlen) {
      s3180 = NachArt(eArtKuehlregelung, 1);
      if (modus == erbKuehlen && zwei)
        s3220 = NachArt(eArtKuehlregelungRk2, 3);
      else if (eArtKuehlregelung == earSchaltendPWM)
        s3220 = 1;
    } else if (modus == erbGrundUndZusatzkuehlen || modus == erbGrundZusatzHeizenKuehlen) {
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
  const int set = !loeschen && eReglerBedienungSperrbar == erbsUeberBus ? 1 : 0;
  return ModifyObject(set, 3130, -1200, interaktiv);
}

bool TReglerFunktion::ModifyReglerSperrObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyReglerSperrObjekte");
  const int set = !loeschen && eReglerAbschalten == eraUeberBus ? 1 : 0;
  return ModifyObject(set, 3140, -1100, interaktiv);
}

bool TReglerFunktion::ModifyFensterstatusObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyFensterstatusObjekte");
  const int set = !loeschen && eFrostHitzeschutz == efhUeberFensterstatus ? 1 : 0;
  return ModifyObject(set, 3080, -1400, interaktiv);
}

bool TReglerFunktion::ModifyHeizenKuehlenUmschaltungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyHeizenKuehlenUmschaltungObjekte");
  int set = 0;
  if (!loeschen && (eReglerBetriebsart == erbHeizenUndKuehlen || eReglerBetriebsart == erbGrundZusatzHeizenKuehlen))
    set = eHeizenKuehlenUmschaltung == ehkuAutomatisch ? 1 : eHeizenKuehlenUmschaltung == ehkuUeberObjekt ? 2 : 0;
  return ModifyObject(set, 3090, -1300, interaktiv);
}

bool TReglerFunktion::ModifyReglerStandardObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyReglerStandardObjekte");
  if (loeschen && interaktiv && !LoeschenErlaubt({3000})) return false;
  return ModifyObject(loeschen ? 0 : 1, 3000, -2000, false);
}

bool TReglerFunktion::ModifySperrobjektZusatzstufe(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifySperrobjektZusatzstufe");
  int set = 0;
  if (!loeschen) {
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
  return ModifyArtHeizregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtZusatzstufeHeizenObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtZusatzstufeHeizenObjekte");
  return ModifyArtHeizregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtRegelungObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtRegelungObjekte");
  return ModifyArtHeizregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte");
  return ModifyArtZusatzstufeHeizenObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtKuehlregelungRk2Objekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtKuehlregelungRk2Objekte");
  return ModifyArtKuehlregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::ModifyArtZusatzstufeKuehlenObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktion::ModifyArtZusatzstufeKuehlenObjekte");
  return ModifyArtKuehlregelungObjekte(loeschen, interaktiv);
}

bool TReglerFunktion::CreateObjects() {
  LOG_FKT("TReglerFunktion::CreateObjects");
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
  LOG_FKT("TReglerFunktion::SetGlobalParameter");
  // Cell tag and dependent tags: a kind, its band and its reset time always
  // travel together.
  struct Eintrag {
    int tag;
    std::initializer_list<int> abhaengig;
  };
  static const Eintrag eintraege[] = {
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
  ClearGlobalParameterMap();
  for (const Eintrag& e : eintraege) {
    auto* parameter = new (std::nothrow) TGlobalParameter;
    if (!parameter) return;
    parameter->Wert = 1;
    parameter->CellTag = e.tag;
    for (int abhaengig : e.abhaengig) parameter->AddDependentCellTag(abhaengig);
    InsertGlobalParameterDataIntoMap(e.tag, parameter);
  }
}

int TReglerFunktion::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                          std::string& message) {
  LOG_FKT("TReglerFunktion::WriteGlobalParameter");
  if (!target || !record) return -9;
  if (record->Param15 != Gespeichert(eRegelkreise) || record->Param4 != Gespeichert(eReglerBetriebsart)) return 0;

  WriteParameter(record->Param17, Gespeichert(eArtHeizung), 4);
  WriteParameter(record->Param19, Gespeichert(eArtKuehlung), 10);
  WriteParameter(record->Param11, Gespeichert(eFrostschutzAutomatik), 39);
  WriteParameter(record->Param13, nFrostschutzdauerAutomatikBetrieb, 40);
  WriteParameter(record->Param12, nVerzoegerungFensterstatus, 42);
  WriteParameter(record->Param9, Gespeichert(eBetriebsartHeizenKuehlenReset), 43);
  WriteParameter(record->Param10, Gespeichert(eAutoSendUmschaltung), 44);
  WriteParameter(record->Param14, nZyklischesSendenUmschaltung, 45);
  WriteParameter(record->Bool3, eVentilschutz != 0, 46);

  std::unique_ptr<TDatenManager<TDatenStruktur>> kinder(target->Filter("Parent", record->Handle));
  if (!kinder) return -9;
  // The secondary records 1..3 by following Next.
  TDatenStruktur* kette[4] = {record, nullptr, nullptr, nullptr};
  int next = record->Next;
  for (int i = 1; i <= 3 && next > 0; ++i) {
    for (TDatenStruktur* r = kinder->GetFirst(); r; r = kinder->GetNext())
      if (r->Handle == next) {
        kette[i] = r;
        break;
      }
    if (!kette[i]) break;
    next = kette[i]->Next;
  }
  for (int i = 1; i <= 3; ++i)
    if (!kette[i]) {
      char text[64];
      std::snprintf(text, sizeof text, "Handle: %d; Index: %d", record->Handle, i);
      message = text;
      return 0;
    }

  TDatenStruktur& s1 = *kette[1];
  WriteParameter(s1.Param2, nProportionalbereichHeizen, 5);
  WriteParameter(s1.Param3, nNachstellzeitHeizen, 6);
  WriteParameter(s1.Param4, nObereHysteresegrenze2PunktReglerHeizen, 7);
  WriteParameter(s1.Param8, nUntereHysteresegrenze2PunktReglerHeizen, 8);
  WriteParameter(s1.Param5, nProportionalbereichKuehlen, 11);
  WriteParameter(s1.Param6, nNachstellzeitKuehlen, 12);
  WriteParameter(s1.Param7, nObereHysteresegrenze2PunktReglerKuehlen, 13);
  WriteParameter(s1.Param9, nUntereHysteresegrenze2PunktReglerKuehlen, 14);
  WriteParameter(s1.Param12, Gespeichert(eArtZusatzheizung), 25);
  WriteParameter(s1.Param13, Gespeichert(eArtZusatzkuehlung), 33);

  TDatenStruktur& s2 = *kette[2];
  WriteParameter(s2.Param2, nProportionalbereichZusatzHeizen, 26);
  WriteParameter(s2.Param3, nNachstellzeitZusatzHeizen, 27);
  WriteParameter(s2.Param4, nObereHysteresegrenze2PunktReglerZusatzHeizen, 28);
  WriteParameter(s2.Param5, nUntereHysteresegrenze2PunktReglerZusatzHeizen, 29);
  WriteParameter(s2.Param6, nProportionalbereichZusatzKuehlen, 51);
  WriteParameter(s2.Param7, nNachstellzeitZusatzKuehlen, 52);
  WriteParameter(s2.Param8, nObereHysteresegrenze2PunktReglerZusatzKuehlen, 34);
  WriteParameter(s2.Param9, nUntereHysteresegrenze2PunktReglerZusatzKuehlen, 35);

  TDatenStruktur& s3 = *kette[3];
  WriteParameter(s3.Param4, Gespeichert(eArtHeizungRk2), 61);
  WriteParameter(s3.Param6, nProportionalbereichHeizenRk2, 62);
  WriteParameter(s3.Param7, nNachstellzeitHeizenRk2, 63);
  WriteParameter(s3.Param8, nObereHysteresegrenze2PunktReglerHeizenRk2, 64);
  WriteParameter(s3.Param9, nUntereHysteresegrenze2PunktReglerHeizenRk2, 65);
  WriteParameter(s3.Param5, Gespeichert(eArtKuehlungRk2), 67);
  WriteParameter(s3.Param10, nProportionalbereichKuehlenRk2, 68);
  WriteParameter(s3.Param11, nNachstellzeitKuehlenRk2, 69);
  WriteParameter(s3.Param12, nObereHysteresegrenze2PunktReglerKuehlenRk2, 70);
  WriteParameter(s3.Param13, nUntereHysteresegrenze2PunktReglerKuehlenRk2, 71);

  message.clear();
  return 4;
}

// --- Record ----------------------------------------------------------------

void TReglerFunktion::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktion::Write");
  const int alteKette = record.Next;
  TDataBasis::Write(record);
  record.Param3 = Gespeichert(eBetriebsmodusUmschaltung);
  record.Param4 = Gespeichert(eReglerBetriebsart);
  record.Param5 = Gespeichert(eReglerBedienungSperrbar);
  record.Param6 = Gespeichert(eReglerAbschalten);
  record.Param8 = Gespeichert(eHeizenKuehlenUmschaltung);
  record.Param9 = Gespeichert(eBetriebsartHeizenKuehlenReset);
  record.Param10 = Gespeichert(eAutoSendUmschaltung);
  record.Param11 = Gespeichert(eFrostschutzAutomatik);
  record.Param12 = nVerzoegerungFensterstatus;
  record.Param13 = nFrostschutzdauerAutomatikBetrieb;
  record.Param14 = nZyklischesSendenUmschaltung;
  record.Param15 = Gespeichert(eRegelkreise);
  record.Param16 = Gespeichert(eArtHeizregelung);
  record.Param17 = Gespeichert(eArtHeizung);
  record.Param18 = Gespeichert(eArtKuehlregelung);
  record.Param19 = Gespeichert(eArtKuehlung);
  record.Bool3 = eVentilschutz != 0;
  record.Bool4 = eStellgrHeizenKuehlenGemObjekt != 0;
  record.Bool5 = eSperrobjektZusatzstufe != 0;
  if (alteKette > 0) {
    SendMessageA(GetWindowHandle(), WM_USER_DELETENEXTDATENSATZ, MakeSystemParentParam(System, Handle), alteKette);
    record.Next = 0;
  }

  TDatenStruktur* s1 = GetNewNebenDatensatz(&record);
  if (!s1) return;
  s1->Param2 = nProportionalbereichHeizen;
  s1->Param3 = nNachstellzeitHeizen;
  s1->Param4 = nObereHysteresegrenze2PunktReglerHeizen;
  s1->Param5 = nProportionalbereichKuehlen;
  s1->Param6 = nNachstellzeitKuehlen;
  s1->Param7 = nObereHysteresegrenze2PunktReglerKuehlen;
  s1->Param8 = nUntereHysteresegrenze2PunktReglerHeizen;
  s1->Param9 = nUntereHysteresegrenze2PunktReglerKuehlen;
  s1->Param10 = Gespeichert(eArtZusatzstufeHeizen);
  s1->Param11 = Gespeichert(eArtZusatzstufeKuehlen);
  s1->Param12 = Gespeichert(eArtZusatzheizung);
  s1->Param13 = Gespeichert(eArtZusatzkuehlung);
  s1->Param14 = Gespeichert(eFrostHitzeschutz);

  TDatenStruktur* s2 = GetNewNebenDatensatz(s1);
  if (!s2) return;
  s2->Param2 = nProportionalbereichZusatzHeizen;
  s2->Param3 = nNachstellzeitZusatzHeizen;
  s2->Param4 = nObereHysteresegrenze2PunktReglerZusatzHeizen;
  s2->Param5 = nUntereHysteresegrenze2PunktReglerZusatzHeizen;
  s2->Param6 = nProportionalbereichZusatzKuehlen;
  s2->Param7 = nNachstellzeitZusatzKuehlen;
  s2->Param8 = nObereHysteresegrenze2PunktReglerZusatzKuehlen;
  s2->Param9 = nUntereHysteresegrenze2PunktReglerZusatzKuehlen;

  TDatenStruktur* s3 = GetNewNebenDatensatz(s2);
  if (!s3) return;
  s3->Param2 = Gespeichert(eArtHeizregelungRk2);
  s3->Param3 = Gespeichert(eArtKuehlregelungRk2);
  s3->Param4 = Gespeichert(eArtHeizungRk2);
  s3->Param5 = Gespeichert(eArtKuehlungRk2);
  s3->Param6 = nProportionalbereichHeizenRk2;
  s3->Param7 = nNachstellzeitHeizenRk2;
  s3->Param8 = nObereHysteresegrenze2PunktReglerHeizenRk2;
  s3->Param9 = nUntereHysteresegrenze2PunktReglerHeizenRk2;
  s3->Param10 = nProportionalbereichKuehlenRk2;
  s3->Param11 = nNachstellzeitKuehlenRk2;
  s3->Param12 = nObereHysteresegrenze2PunktReglerKuehlenRk2;
  s3->Param13 = nUntereHysteresegrenze2PunktReglerKuehlenRk2;
}

void TReglerFunktion::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktion::InitFromDB");
  TDataBasis::InitFromDB(record);
  eBetriebsmodusUmschaltung = Geladen(record.Param3);
  eReglerBetriebsart = Geladen(record.Param4);
  eReglerBedienungSperrbar = Geladen(record.Param5);
  eReglerAbschalten = Geladen(record.Param6);
  eHeizenKuehlenUmschaltung = Geladen(record.Param8);
  eBetriebsartHeizenKuehlenReset = Geladen(record.Param9);
  eAutoSendUmschaltung = Geladen(record.Param10);
  eFrostschutzAutomatik = Geladen(record.Param11);
  nVerzoegerungFensterstatus = record.Param12;
  nFrostschutzdauerAutomatikBetrieb = record.Param13;
  nZyklischesSendenUmschaltung = record.Param14;
  eRegelkreise = Geladen(record.Param15);
  eArtHeizregelung = Geladen(record.Param16);
  eArtHeizung = Geladen(record.Param17);
  eArtKuehlregelung = Geladen(record.Param18);
  eArtKuehlung = Geladen(record.Param19);
  eVentilschutz = Geladen(record.Bool3);
  eStellgrHeizenKuehlenGemObjekt = Geladen(record.Bool4);
  eSperrobjektZusatzstufe = Geladen(record.Bool5);
  eArtRegelung = eArtHeizregelung;

  if (record.Next <= 0) return;
  TDatenStruktur* s1 = GetDatensatz(System, record.Next);
  if (!s1) return;
  nProportionalbereichHeizen = s1->Param2;
  nNachstellzeitHeizen = s1->Param3;
  nObereHysteresegrenze2PunktReglerHeizen = s1->Param4;
  nProportionalbereichKuehlen = s1->Param5;
  nNachstellzeitKuehlen = s1->Param6;
  nObereHysteresegrenze2PunktReglerKuehlen = s1->Param7;
  nUntereHysteresegrenze2PunktReglerHeizen = s1->Param8;
  nUntereHysteresegrenze2PunktReglerKuehlen = s1->Param9;
  eArtZusatzstufeHeizen = Geladen(s1->Param10);
  eArtZusatzstufeKuehlen = Geladen(s1->Param11);
  eArtZusatzheizung = Geladen(s1->Param12);
  eArtZusatzkuehlung = Geladen(s1->Param13);
  eFrostHitzeschutz = Geladen(s1->Param14);
  eArtRegelungZusatzstufe = eArtZusatzstufeHeizen;

  if (s1->Next <= 0) return;
  TDatenStruktur* s2 = GetDatensatz(System, s1->Next);
  if (!s2) return;
  nProportionalbereichZusatzHeizen = s2->Param2;
  nNachstellzeitZusatzHeizen = s2->Param3;
  nObereHysteresegrenze2PunktReglerZusatzHeizen = s2->Param4;
  nUntereHysteresegrenze2PunktReglerZusatzHeizen = s2->Param5;
  nProportionalbereichZusatzKuehlen = s2->Param6;
  nNachstellzeitZusatzKuehlen = s2->Param7;
  nObereHysteresegrenze2PunktReglerZusatzKuehlen = s2->Param8;
  nUntereHysteresegrenze2PunktReglerZusatzKuehlen = s2->Param9;

  if (s2->Next <= 0) return;
  TDatenStruktur* s3 = GetDatensatz(System, s2->Next);
  if (!s3) return;
  eArtHeizregelungRk2 = Geladen(s3->Param2);
  eArtKuehlregelungRk2 = Geladen(s3->Param3);
  eArtHeizungRk2 = Geladen(s3->Param4);
  eArtKuehlungRk2 = Geladen(s3->Param5);
  nProportionalbereichHeizenRk2 = s3->Param6;
  nNachstellzeitHeizenRk2 = s3->Param7;
  nObereHysteresegrenze2PunktReglerHeizenRk2 = s3->Param8;
  nUntereHysteresegrenze2PunktReglerHeizenRk2 = s3->Param9;
  nProportionalbereichKuehlenRk2 = s3->Param10;
  nNachstellzeitKuehlenRk2 = s3->Param11;
  nObereHysteresegrenze2PunktReglerKuehlenRk2 = s3->Param12;
  nUntereHysteresegrenze2PunktReglerKuehlenRk2 = s3->Param13;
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

}  // namespace MavuRtrFktK472
