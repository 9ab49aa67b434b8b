#include "K472Display.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

namespace MavuK472 {

namespace {
constexpr int kQuickHelpOffset = 20;
constexpr int kIcon = 30;
constexpr int kNachkommastellen = 1;
}  // namespace

TTs7Display::TTs7Display(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FQuickHelpIndexOffset(kQuickHelpOffset) {
  LOG_FKT("TTs7Display::TTs7Display");
}

TTs7Display::~TTs7Display() { LOG_FKT("TTs7Display::~TTs7Display"); }

int TTs7Display::GetQuickHelpIndexOffset() const {
  LOG_FKT("TTs7Display::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TTs7Display::GetName(bool) const {
  LOG_FKT("TTs7Display::GetName");
  return TDataBasis::GetName(false);
}

int TTs7Display::GetTyp() {
  LOG_FKT("TTs7Display::GetTyp");
  return ncDatentyp;
}

int TTs7Display::ListStyle() {
  LOG_FKT("TTs7Display::ListStyle");
  return 1;
}

int TTs7Display::GetIcon() {
  LOG_FKT("TTs7Display::GetIcon");
  return kIcon;
}

bool TTs7Display::AllowChild(int) {
  LOG_FKT("TTs7Display::AllowChild");
  return false;
}

bool TTs7Display::AllowDrop(TDataBasis* other) {
  LOG_FKT("TTs7Display::AllowDrop");
  if (other) other->GetTyp();
  return false;
}

void TTs7Display::Drop(TDataBasis*) { LOG_FKT("TTs7Display::Drop"); }

bool TTs7Display::GlobalParameterEnabled() {
  LOG_FKT("TTs7Display::GlobalParameterEnabled");
  return true;
}

bool TTs7Display::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TTs7Display::DatenAbgleich");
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

void TTs7Display::Write(TDatenStruktur& record) {
  LOG_FKT("TTs7Display::Write");
  TDataBasis::Write(record);
  record.Bool3 = bDisplayFunktion;
  record.Param3 = static_cast<int>(static_cast<std::int8_t>(eAnzeige));
  record.Param4 = MakeDoubleToInt(dWechselzeit, kNachkommastellen);
}

void TTs7Display::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTs7Display::InitFromDB");
  TDataBasis::InitFromDB(record);
  bDisplayFunktion = record.Bool3;
  eAnzeige = static_cast<TEnumTs7DisplayAnzeige>(record.Param3 & 0xFF);
  dWechselzeit = MakeIntToDouble(record.Param4, kNachkommastellen);
  if (record.Next > 0) GetDatensatz(System, record.Next);  // nothing of it is used
}

bool TTs7Display::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TTs7Display::Einfuegen");
  for (const auto& [key, record] : records)
    if (record.Typ == ncDatentyp) return TDataBasis::Einfuegen(records);
  return false;
}

bool TTs7Display::GetValueOfDisplayFunktion() {
  LOG_FKT("TTs7Display::GetValueOfDisplayFunktion");
  return bDisplayFunktion;
}

bool TTs7Display::ZeigtAussentemperatur(int anzeige) {
  LOG_FKT("TTs7Display::ZeigtAussentemperatur");
  switch (anzeige) {
    case edaAussen:
    case edaAussenUhr:
    case edaRaumAussen:
    case edaRaumAussenUhr:
    case edaSollAussen:
    case edaSollAussenUhr:
      return true;
    default:
      return false;
  }
}

bool TTs7Display::IstKombination(int anzeige) {
  LOG_FKT("TTs7Display::IstKombination");
  return (anzeige >= edaAussenUhr && anzeige <= edaRaumUhr) || (anzeige >= edaSollAussen && anzeige <= edaSollUhr);
}

}  // namespace MavuK472
