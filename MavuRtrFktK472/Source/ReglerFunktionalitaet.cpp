#include "ReglerFunktionalitaet.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

namespace MavuRtrFktK472 {

namespace {
constexpr int kQuickHelpIndexOffset = 480;
constexpr int kIcon = 40;
constexpr int kPraesenzBasis = 3070;
constexpr int kPraesenzOffset = -100;
}  // namespace

TReglerFunktionalitaet::TReglerFunktionalitaet(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eBetriebsmodusNachReset(ebnrKomfort),
      eAnwesenheitsErfassung(eaeKeine),
      nDauerKomfortVerlaengerung(30) {
  LOG_FKT("TReglerFunktionalitaet::TReglerFunktionalitaet");
}

TReglerFunktionalitaet::~TReglerFunktionalitaet() { LOG_FKT("TReglerFunktionalitaet::~TReglerFunktionalitaet"); }

int TReglerFunktionalitaet::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerFunktionalitaet::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TReglerFunktionalitaet::GetName(bool) const {
  LOG_FKT("TReglerFunktionalitaet::GetName");
  return TDataBasis::GetName(false);
}

int TReglerFunktionalitaet::GetTyp() {
  LOG_FKT("TReglerFunktionalitaet::GetTyp");
  return Datentyp;
}

int TReglerFunktionalitaet::ListStyle() {
  LOG_FKT("TReglerFunktionalitaet::ListStyle");
  return 1;
}

int TReglerFunktionalitaet::GetIcon() {
  LOG_FKT("TReglerFunktionalitaet::GetIcon");
  return kIcon;
}

bool TReglerFunktionalitaet::AllowChild(int) {
  LOG_FKT("TReglerFunktionalitaet::AllowChild");
  return false;
}

bool TReglerFunktionalitaet::AllowDrop(TDataBasis*) {
  LOG_FKT("TReglerFunktionalitaet::AllowDrop");
  return false;
}

void TReglerFunktionalitaet::Drop(TDataBasis*) { LOG_FKT("TReglerFunktionalitaet::Drop"); }

bool TReglerFunktionalitaet::GlobalParameterEnabled() {
  LOG_FKT("TReglerFunktionalitaet::GlobalParameterEnabled");
  return true;
}

std::uint8_t TReglerFunktionalitaet::GetValueOfAnwesenheitsErfassung() {
  LOG_FKT("TReglerFunktionalitaet::GetValueOfAnwesenheitsErfassung");
  return eAnwesenheitsErfassung;
}

void TReglerFunktionalitaet::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktionalitaet::Write");
  TDataBasis::Write(record);
  record.Param3 = static_cast<std::int8_t>(eBetriebsmodusNachReset);
  record.Param4 = static_cast<std::int8_t>(eAnwesenheitsErfassung);
  record.Param5 = nDauerKomfortVerlaengerung;
}

void TReglerFunktionalitaet::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktionalitaet::InitFromDB");
  TDataBasis::InitFromDB(record);
  eBetriebsmodusNachReset = static_cast<std::uint8_t>(record.Param3 & 0xFF);
  eAnwesenheitsErfassung = static_cast<std::uint8_t>(record.Param4 & 0xFF);
  nDauerKomfortVerlaengerung = record.Param5;
}

bool TReglerFunktionalitaet::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TReglerFunktionalitaet::DatenAbgleich");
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

bool TReglerFunktionalitaet::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TReglerFunktionalitaet::Einfuegen");
  for (const auto& [key, r] : records)
    if (r.Typ == Datentyp) return TDataBasis::Einfuegen(records);
  return false;
}

bool TReglerFunktionalitaet::ModifyPraesenzObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktionalitaet::ModifyPraesenzObjekt");
  const bool erfassung = eAnwesenheitsErfassung == eaePraesenztaster || eAnwesenheitsErfassung == eaePraesenzmelder;
  return ModifyObject(!loeschen && erfassung ? 1 : 0, kPraesenzBasis, kPraesenzOffset, interaktiv);
}

bool TReglerFunktionalitaet::CreateObjects() {
  LOG_FKT("TReglerFunktionalitaet::CreateObjects");
  return ModifyPraesenzObjekt(false, false);
}

bool TReglerFunktionalitaet::DeleteObjects() {
  LOG_FKT("TReglerFunktionalitaet::DeleteObjects");
  return ModifyPraesenzObjekt(true, false);
}

}  // namespace MavuRtrFktK472
