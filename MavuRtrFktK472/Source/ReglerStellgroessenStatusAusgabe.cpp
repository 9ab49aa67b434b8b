#include "ReglerStellgroessenStatusAusgabe.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

namespace MavuRtrFktK472 {

namespace {
constexpr int kQuickHelpIndexOffset = 500;
constexpr int kIcon = 42;
// Communication objects: base object number and offset.
constexpr int kMeldungHeizenBasis = 3110;
constexpr int kMeldungHeizenOffset = -300;
constexpr int kMeldungKuehlenBasis = 3120;
constexpr int kMeldungKuehlenOffset = -200;
constexpr int kStatusBasis = 3100;
constexpr int kStatusOffset = -100;

std::int32_t Gespeichert(std::uint8_t wert) { return static_cast<std::int8_t>(wert); }
std::uint8_t Geladen(std::int32_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
}  // namespace

TReglerStellgroessenStatusAusgabe::TReglerStellgroessenStatusAusgabe(void* hMainWnd, int System, int Parent,
                                                                     std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eAusgabeStellgroesse(epNormal),
      eAusgabeHeizen(epNormal),
      eAusgabeKuehlen(epNormal),
      eAusgabeHeizenRk2(epNormal),
      eAusgabeKuehlenRk2(epNormal),
      eAusgabeGrundstufeHeizen(epNormal),
      eAusgabeZusatzstufeHeizen(epNormal),
      eAusgabeGrundstufeKuehlen(epNormal),
      eAusgabeZusatzstufeKuehlen(epNormal),
      eAusgabeGrundstufe(epNormal),
      eAusgabeZusatzstufe(epNormal),
      eStatusRegler(esrKeinStatus),
      eEinzelStatus(eesKomfort),
      eMeldungHeizen(ebFalse),
      eMeldungKuehlen(ebFalse),
      eVerstecktesFlag(1),
      nAutoSendenAenderungUm(3),
      nZykluszeitSchaltendeStellgroesse(15),
      nZykluszeitAutoSenden(10) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::TReglerStellgroessenStatusAusgabe");
}

TReglerStellgroessenStatusAusgabe::~TReglerStellgroessenStatusAusgabe() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::~TReglerStellgroessenStatusAusgabe");
}

int TReglerStellgroessenStatusAusgabe::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TReglerStellgroessenStatusAusgabe::GetName(bool) const {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetName");
  return TDataBasis::GetName(false);
}

int TReglerStellgroessenStatusAusgabe::GetTyp() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetTyp");
  return Datentyp;
}

int TReglerStellgroessenStatusAusgabe::ListStyle() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ListStyle");
  return 1;
}

int TReglerStellgroessenStatusAusgabe::GetIcon() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetIcon");
  return kIcon;
}

bool TReglerStellgroessenStatusAusgabe::AllowChild(int) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::AllowChild");
  return false;
}

bool TReglerStellgroessenStatusAusgabe::IsVisible() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::IsVisible");
  return GetAccessMode();
}

bool TReglerStellgroessenStatusAusgabe::GetAccessMode() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetAccessMode");
  return SendMessageA(GetWindowHandle(), WM_USER_GETHIGHACCESS, 0, 0) != 0;
}

bool TReglerStellgroessenStatusAusgabe::AllowDrop(TDataBasis*) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::AllowDrop");
  return false;
}

void TReglerStellgroessenStatusAusgabe::Drop(TDataBasis*) { LOG_FKT("TReglerStellgroessenStatusAusgabe::Drop"); }

bool TReglerStellgroessenStatusAusgabe::GlobalParameterEnabled() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GlobalParameterEnabled");
  return true;
}

// --- Record ----------------------------------------------------------------

void TReglerStellgroessenStatusAusgabe::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::Write");
  TDataBasis::Write(record);
  record.Param3 = nAutoSendenAenderungUm;
  record.Param4 = nZykluszeitSchaltendeStellgroesse;
  record.Param5 = nZykluszeitAutoSenden;
  record.Param6 = Gespeichert(eAusgabeHeizen);
  record.Param7 = Gespeichert(eAusgabeKuehlen);
  record.Param8 = Gespeichert(eStatusRegler);
  record.Param9 = Gespeichert(eEinzelStatus);
  record.Param10 = Gespeichert(eAusgabeHeizenRk2);
  record.Param11 = Gespeichert(eAusgabeKuehlenRk2);
  record.Param12 = Gespeichert(eAusgabeGrundstufeHeizen);
  record.Param13 = Gespeichert(eAusgabeZusatzstufeHeizen);
  record.Param14 = Gespeichert(eAusgabeGrundstufeKuehlen);
  record.Param15 = Gespeichert(eAusgabeZusatzstufeKuehlen);
  record.Bool3 = eVerstecktesFlag != 0;
  record.Bool4 = eMeldungHeizen != 0;
  record.Bool5 = eMeldungKuehlen != 0;
}

void TReglerStellgroessenStatusAusgabe::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::InitFromDB");
  TDataBasis::InitFromDB(record);
  nAutoSendenAenderungUm = record.Param3;
  nZykluszeitSchaltendeStellgroesse = record.Param4;
  nZykluszeitAutoSenden = record.Param5;
  eAusgabeHeizen = Geladen(record.Param6);
  eAusgabeKuehlen = Geladen(record.Param7);
  eStatusRegler = Geladen(record.Param8);
  eEinzelStatus = Geladen(record.Param9);
  eAusgabeHeizenRk2 = Geladen(record.Param10);
  eAusgabeKuehlenRk2 = Geladen(record.Param11);
  eAusgabeGrundstufeHeizen = Geladen(record.Param12);
  eAusgabeZusatzstufeHeizen = Geladen(record.Param13);
  eAusgabeGrundstufeKuehlen = Geladen(record.Param14);
  eAusgabeZusatzstufeKuehlen = Geladen(record.Param15);
  eVerstecktesFlag = record.Bool3 ? 1 : 0;
  eMeldungHeizen = record.Bool4 ? ebTrue : ebFalse;
  eMeldungKuehlen = record.Bool5 ? ebTrue : ebFalse;
  eAusgabeStellgroesse = eAusgabeHeizen;
  eAusgabeGrundstufe = eAusgabeGrundstufeHeizen;
  eAusgabeZusatzstufe = eAusgabeZusatzstufeHeizen;
}

bool TReglerStellgroessenStatusAusgabe::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

bool TReglerStellgroessenStatusAusgabe::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::Einfuegen");
  for (const auto& [key, r] : records)
    if (r.Typ == Datentyp) return TDataBasis::Einfuegen(records);
  return false;
}

// --- Communication objects -------------------------------------------------

bool TReglerStellgroessenStatusAusgabe::ModifyMeldungHeizenObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyMeldungHeizenObjekt");
  const int set = !loeschen && eMeldungHeizen == ebTrue ? 1 : 0;
  return ModifyObject(set, kMeldungHeizenBasis, kMeldungHeizenOffset, interaktiv);
}

bool TReglerStellgroessenStatusAusgabe::ModifyMeldungKuehlenObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyMeldungKuehlenObjekt");
  const int set = !loeschen && eMeldungKuehlen == ebTrue ? 1 : 0;
  return ModifyObject(set, kMeldungKuehlenBasis, kMeldungKuehlenOffset, interaktiv);
}

bool TReglerStellgroessenStatusAusgabe::ModifyStatusBetriebsmodusObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyStatusBetriebsmodusObjekt");
  int set = 0;
  if (!loeschen && (eStatusRegler == esrReglerAllgemein || eStatusRegler == esrEinzelStatus)) set = eStatusRegler;
  return ModifyObject(set, kStatusBasis, kStatusOffset, interaktiv);
}

bool TReglerStellgroessenStatusAusgabe::CreateObjects() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::CreateObjects");
  return ModifyMeldungHeizenObjekt(false, false) && ModifyMeldungKuehlenObjekt(false, false) &&
         ModifyStatusBetriebsmodusObjekt(false, false);
}

bool TReglerStellgroessenStatusAusgabe::DeleteObjects() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::DeleteObjects");
  return ModifyMeldungHeizenObjekt(true, false) && ModifyMeldungKuehlenObjekt(true, false) &&
         ModifyStatusBetriebsmodusObjekt(true, false);
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueAusgabeStellgroessen() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyValueAusgabeStellgroessen");
  for (std::uint8_t* ausgabe :
       {&eAusgabeStellgroesse, &eAusgabeHeizen, &eAusgabeKuehlen, &eAusgabeHeizenRk2, &eAusgabeKuehlenRk2,
        &eAusgabeGrundstufeHeizen, &eAusgabeZusatzstufeHeizen, &eAusgabeGrundstufeKuehlen,
        &eAusgabeZusatzstufeKuehlen, &eAusgabeGrundstufe, &eAusgabeZusatzstufe})
    *ausgabe = epNormal;
  return true;
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueMeldungHeizen(TEnumBool wert, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyValueMeldungHeizen");
  const std::uint8_t alt = eMeldungHeizen;
  eMeldungHeizen = static_cast<std::uint8_t>(wert);
  if (ModifyMeldungHeizenObjekt(false, interaktiv)) return true;
  eMeldungHeizen = alt;
  return false;
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueMeldungKuehlen(TEnumBool wert, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyValueMeldungKuehlen");
  const std::uint8_t alt = eMeldungKuehlen;
  eMeldungKuehlen = static_cast<std::uint8_t>(wert);
  if (ModifyMeldungKuehlenObjekt(false, interaktiv)) return true;
  eMeldungKuehlen = alt;
  return false;
}

}  // namespace MavuRtrFktK472
