#include "ReglerFunktion.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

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
  tagRecDatenTransport request;
  request.Handle = Handle;
  request.Kind = DT_DEFAULT_NAME;
  request.Sender = this;
  request.Data = &name;
  if (SendMessageA(GetWindowHandle(), WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&request)) == 0)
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
