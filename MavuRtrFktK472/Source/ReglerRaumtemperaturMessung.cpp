#include "ReglerRaumtemperaturMessung.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include "ReglerFunktion.h"

namespace MavuRtrFktK472 {

namespace {
constexpr int kQuickHelpIndexOffset = 490;
constexpr int kIcon = 41;
constexpr int kExternerFuehlerBasis = 3010;
constexpr int kExternerFuehlerOffset = -100;
}  // namespace

TReglerRaumtemperaturMessung::TReglerRaumtemperaturMessung(void* hMainWnd, int System, int Parent, std::string Name,
                                                           int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eTemperaturErfassung(eteIntern),
      eMesswertbildungInternExtern(emie50zu50),
      nAbgleichInternerFuehler(0),
      nAbgleichExternerFuehler(0),
      nAbfragezeitExternerFuehler(0),
      nSendenBeiRaumtemperaturAenderungUm(3),
      nZyklischesSendenRaumtemperatur(15) {
  LOG_FKT("TReglerRaumtemperaturMessung::TReglerRaumtemperaturMessung");
}

TReglerRaumtemperaturMessung::~TReglerRaumtemperaturMessung() {
  LOG_FKT("TReglerRaumtemperaturMessung::~TReglerRaumtemperaturMessung");
}

int TReglerRaumtemperaturMessung::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerRaumtemperaturMessung::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TReglerRaumtemperaturMessung::GetName(bool) const {
  LOG_FKT("TReglerRaumtemperaturMessung::GetName");
  return TDataBasis::GetName(false);
}

int TReglerRaumtemperaturMessung::GetTyp() {
  LOG_FKT("TReglerRaumtemperaturMessung::GetTyp");
  return Datentyp;
}

int TReglerRaumtemperaturMessung::ListStyle() {
  LOG_FKT("TReglerRaumtemperaturMessung::ListStyle");
  return 1;
}

int TReglerRaumtemperaturMessung::GetIcon() {
  LOG_FKT("TReglerRaumtemperaturMessung::GetIcon");
  return kIcon;
}

bool TReglerRaumtemperaturMessung::AllowChild(int) {
  LOG_FKT("TReglerRaumtemperaturMessung::AllowChild");
  return false;
}

bool TReglerRaumtemperaturMessung::IsVisible() {
  LOG_FKT("TReglerRaumtemperaturMessung::IsVisible");
  return GetAccessMode();
}

bool TReglerRaumtemperaturMessung::GetAccessMode() {
  LOG_FKT("TReglerRaumtemperaturMessung::GetAccessMode");
  return SendMessageA(GetWindowHandle(), WM_USER_GETHIGHACCESS, 0, 0) != 0;
}

bool TReglerRaumtemperaturMessung::AllowDrop(TDataBasis*) {
  LOG_FKT("TReglerRaumtemperaturMessung::AllowDrop");
  return false;
}

void TReglerRaumtemperaturMessung::Drop(TDataBasis*) { LOG_FKT("TReglerRaumtemperaturMessung::Drop"); }

bool TReglerRaumtemperaturMessung::GlobalParameterEnabled() {
  LOG_FKT("TReglerRaumtemperaturMessung::GlobalParameterEnabled");
  return true;
}

void TReglerRaumtemperaturMessung::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerRaumtemperaturMessung::Write");
  TDataBasis::Write(record);
  record.Param3 = static_cast<std::int8_t>(eTemperaturErfassung);
  record.Param4 = static_cast<std::int8_t>(eMesswertbildungInternExtern);
  record.Param5 = nAbgleichInternerFuehler;
  record.Param6 = nAbgleichExternerFuehler;
  record.Param7 = nAbfragezeitExternerFuehler;
  record.Param8 = nSendenBeiRaumtemperaturAenderungUm;
  record.Param9 = nZyklischesSendenRaumtemperatur;
}

void TReglerRaumtemperaturMessung::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerRaumtemperaturMessung::InitFromDB");
  TDataBasis::InitFromDB(record);
  eTemperaturErfassung = static_cast<std::uint8_t>(record.Param3 & 0xFF);
  eMesswertbildungInternExtern = static_cast<std::uint8_t>(record.Param4 & 0xFF);
  nAbgleichInternerFuehler = record.Param5;
  nAbgleichExternerFuehler = record.Param6;
  nAbfragezeitExternerFuehler = record.Param7;
  nSendenBeiRaumtemperaturAenderungUm = record.Param8;
  nZyklischesSendenRaumtemperatur = record.Param9;
}

bool TReglerRaumtemperaturMessung::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TReglerRaumtemperaturMessung::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

bool TReglerRaumtemperaturMessung::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TReglerRaumtemperaturMessung::Einfuegen");
  for (const auto& [key, r] : records)
    if (r.Typ == Datentyp) return TDataBasis::Einfuegen(records);
  return false;
}

bool TReglerRaumtemperaturMessung::ModifyExternerTempFuehlerObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerRaumtemperaturMessung::ModifyExternerTempFuehlerObjekt");
  int set = 0;
  if (!loeschen) {
    auto* regler = dynamic_cast<TReglerFunktion*>(reinterpret_cast<TDataBasis*>(
        SendMessageA(GetWindowHandle(), WM_USER_GETDATAPOINTER, static_cast<WPARAM>(GetParent()), 0)));
    if (!regler) return false;
    const bool extern_ = eTemperaturErfassung == eteExtern || eTemperaturErfassung == eteInternUndExtern;
    set = extern_ || regler->GetValueOfRegelkreise() == TReglerFunktion::erk2Regelkreise ? 1 : 0;
  }
  return ModifyObject(set, kExternerFuehlerBasis, kExternerFuehlerOffset, interaktiv);
}

bool TReglerRaumtemperaturMessung::CreateObjects() {
  LOG_FKT("TReglerRaumtemperaturMessung::CreateObjects");
  return ModifyExternerTempFuehlerObjekt(false, false);
}

bool TReglerRaumtemperaturMessung::DeleteObjects() {
  LOG_FKT("TReglerRaumtemperaturMessung::DeleteObjects");
  return ModifyExternerTempFuehlerObjekt(true, false);
}

bool TReglerRaumtemperaturMessung::ModifyValueExternerTempFuehler(bool interaktiv) {
  LOG_FKT("TReglerRaumtemperaturMessung::ModifyValueExternerTempFuehler");
  return ModifyExternerTempFuehlerObjekt(false, interaktiv);
}

bool TReglerRaumtemperaturMessung::ModifyValueTemperaturErfassung(bool) {
  LOG_FKT("TReglerRaumtemperaturMessung::ModifyValueTemperaturErfassung");
  eTemperaturErfassung = eteIntern;
  return true;
}

}  // namespace MavuRtrFktK472
