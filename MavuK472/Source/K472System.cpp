#include "K472System.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <new>

namespace MavuK472 {

namespace {
constexpr int kQuickHelpOffset = 1;
constexpr int kIcon = 29;

// Kinds of the device requests of the system object.
enum : int {
  rqModifySzenenFunktion = 3,
  rqModifyReglerFunktion = 4,
  rqModifyOrdnerTastsensorFunktion = 5,
  rqGetPointerReglerFunktion = 9,
  rqGetPointerDisplay = 13,
  rqModifySteuerFunktion = 17,
};

// Cell tags of the grid rows that are offered for copying.
enum : int {
  ctBetaetigungsanzeige = 10,
  ctDisplayBasis = 12,
  ctDisplayFaktor = 13,
  ctBetriebsLEDBasis = 16,
  ctBetriebsLEDFaktor = 17,
};

// Communication objects: base number and offset of each group.
constexpr int kBasisAlarm = 1800;
constexpr int kOffsetAlarm = -300;
constexpr int kBasisDisplayBeleuchtung = 1820;
constexpr int kOffsetDisplayBeleuchtung = -200;
constexpr int kBasisBetriebsLED = 1830;
constexpr int kOffsetBetriebsLED = -100;
// The alarm object accepts one group address and gets the value 6.
constexpr int kAlarmObjektNummer = 24;
constexpr int kAlarmGruppenadressen = 1;
constexpr int kAlarmObjektWert = 6;

bool DurchObjekt(std::uint8_t beleuchtung) {
  return beleuchtung == T_DB_EnumK472System::ebObjektEin || beleuchtung == T_DB_EnumK472System::ebObjektAus;
}

// A one-byte setting as it is stored: sign-extended to int.
int AlsFeld(std::uint8_t wert) { return static_cast<int>(static_cast<std::int8_t>(wert)); }
// And back, truncated to the low byte of the field.
std::uint8_t LowByte(int feld) { return static_cast<std::uint8_t>(feld & 0xFF); }
}  // namespace

TTs7System::TTs7System(void* hMainWnd, int System, int Parent, std::string Name, long deviceId, long nummer,
                       int Handle, bool)
    : TIxarEtsDevice(hMainWnd, System, Parent, std::move(Name), deviceId, nummer, Handle),
      FQuickHelpIndexOffset(kQuickHelpOffset) {
  LOG_FKT("TTs7System::TTs7System");
  SetGlobalParameter();
}

TTs7System::~TTs7System() { LOG_FKT("TTs7System::~TTs7System"); }

int TTs7System::GetQuickHelpIndexOffset() const {
  LOG_FKT("TTs7System::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TTs7System::GetName(bool) const {
  LOG_FKT("TTs7System::GetName");
  return TIxarEtsDevice::GetName(false);
}

int TTs7System::GetTyp() {
  LOG_FKT("TTs7System::GetTyp");
  return ncDatentyp;
}

int TTs7System::ListStyle() {
  LOG_FKT("TTs7System::ListStyle");
  return 1;
}

int TTs7System::GetIcon() {
  LOG_FKT("TTs7System::GetIcon");
  return kIcon;
}

bool TTs7System::AllowChild(int) {
  LOG_FKT("TTs7System::AllowChild");
  return false;
}

bool TTs7System::AllowDrop(TDataBasis* other) {
  LOG_FKT("TTs7System::AllowDrop");
  if (other) other->GetTyp();
  return false;
}

void TTs7System::Drop(TDataBasis* other) {
  LOG_FKT("TTs7System::Drop");
  if (other) other->GetTyp();
}

bool TTs7System::GlobalParameterEnabled() {
  LOG_FKT("TTs7System::GlobalParameterEnabled");
  return true;
}

void TTs7System::Write(TDatenStruktur& record) {
  LOG_FKT("TTs7System::Write");
  const int alteNext = record.Next;
  TIxarEtsDevice::Write(record);
  record.Param7 = nAlarmWert;
  record.Param8 = AlsFeld(eBetaetigungsanzeige);
  record.Param9 = AlsFeld(eDisplayBeleuchtung);
  record.Param10 = AlsFeld(eDisplayBasis);
  record.Param11 = nDisplayFaktor;
  record.Param12 = nAnzahlTasten;
  record.Param13 = AlsFeld(eZugriffBedienebenen);
  record.Param14 = AlsFeld(eBetriebsLED);
  record.Param15 = AlsFeld(eBetriebsLEDBasis);
  record.Param16 = nBetriebsLEDFaktor;
  record.Bool3 = bTastsensorFunktion;
  record.Bool4 = bReglerFunktion;
  record.Bool5 = bAlarm;
  record.Bool6 = eAlarmDatenformat != 0;
  record.Bool7 = bAlarmSchaltwert;
  record.Bool8 = bAlarmWertZuruecksetzen;
  record.Bool10 = bDownload1;
  if (alteNext > 0)
    SendMessageA(GetWindowHandle(), WM_USER_DELETENEXTDATENSATZ, MakeSystemParentParam(System, Handle), alteNext);
  record.Next = 0;
  TDatenStruktur* neben = GetNewNebenDatensatz(record);
  if (!neben) return;
  neben->Bool1 = bSzenenFunktion;
  neben->Bool2 = bSteuerFunktion1;
  neben->Bool3 = bSteuerFunktion2;
  neben->Bool6 = bDownload2;
  neben->Bool7 = bDownload4;
  neben->Bool8 = bDownload3;
  neben->Bool9 = bDownload5;
  neben->Bool10 = bDownload6;
}

void TTs7System::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTs7System::InitFromDB");
  TIxarEtsDevice::InitFromDB(record);
  nAlarmWert = record.Param7;
  eBetaetigungsanzeige = static_cast<TEnumBetaetigungsanzeigeLeuchtdauer>(LowByte(record.Param8));
  eDisplayBeleuchtung = static_cast<TEnumBeleuchtung>(LowByte(record.Param9));
  eDisplayBasis = static_cast<TEnumBeleuchtungAutoAbschaltungBasis>(LowByte(record.Param10));
  nDisplayFaktor = record.Param11;
  nAnzahlTasten = record.Param12;
  eZugriffBedienebenen = static_cast<TEnumZugriffBedienebenen>(LowByte(record.Param13));
  eBetriebsLED = static_cast<TEnumBeleuchtung>(LowByte(record.Param14));
  eBetriebsLEDBasis = static_cast<TEnumBeleuchtungAutoAbschaltungBasis>(LowByte(record.Param15));
  nBetriebsLEDFaktor = record.Param16;
  bTastsensorFunktion = record.Bool3;
  bReglerFunktion = record.Bool4;
  bAlarm = record.Bool5;
  eAlarmDatenformat = record.Bool6 ? eadWert1Byte : eadSchalten1Bit;
  bAlarmSchaltwert = record.Bool7;
  bAlarmWertZuruecksetzen = record.Bool8;
  bDownload1 = record.Bool10;
  if (record.Next < 1) return;
  TDatenStruktur* neben = GetDatensatz(System, record.Next);
  if (!neben) return;
  bSzenenFunktion = neben->Bool1;
  bSteuerFunktion1 = neben->Bool2;
  bSteuerFunktion2 = neben->Bool3;
  bDownload2 = neben->Bool6;
  bDownload4 = neben->Bool7;
  bDownload3 = neben->Bool8;
  bDownload5 = neben->Bool9;
  bDownload6 = neben->Bool10;
}

bool TTs7System::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TTs7System::Einfuegen");
  bool gefunden = false;
  for (const auto& [key, record] : records) {
    if (record.Typ == ncDatentyp) {
      gefunden = true;
      break;
    }
  }
  if (!gefunden) return false;
  return TIxarEtsDevice::Einfuegen(records);
}

void TTs7System::GetFlags(bool& o1, bool& o2, bool& o3, bool& o4, bool& o5, bool& o6) {
  LOG_FKT("TTs7System::GetFlags");
  o1 = bDownload1;
  o2 = bDownload2;
  o3 = bDownload3;
  o4 = bDownload4;
  o5 = bDownload5;
  o6 = bDownload6;
}

void TTs7System::SetFlags(bool o1, bool o2, bool o3, bool o4, bool o5, bool o6) {
  LOG_FKT("TTs7System::SetFlags");
  bDownload1 = o1;
  bDownload2 = o2;
  bDownload3 = o3;
  bDownload4 = o4;
  bDownload5 = o5;
  bDownload6 = o6;
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Parent), Handle));
  if (record) Write(*record);
}

bool TTs7System::GetValueOfTastsensorFunktion() {
  LOG_FKT("TTs7System::GetValueOfTastsensorFunktion");
  return bTastsensorFunktion;
}

bool TTs7System::GetValueOfReglerFunktion() {
  LOG_FKT("TTs7System::GetValueOfReglerFunktion");
  return bReglerFunktion;
}

bool TTs7System::GetValueOfSzenenFunktion() {
  LOG_FKT("TTs7System::GetValueOfSzenenFunktion");
  return bSzenenFunktion;
}

bool TTs7System::GetValueOfSteuerFunktion(int nummer) {
  LOG_FKT("TTs7System::GetValueOfSteuerFunktion");
  if (nummer == 1) return bSteuerFunktion1;
  if (nummer == 2) return bSteuerFunktion2;
  return false;
}

void TTs7System::SetAnzahlTasten(int anzahl) {
  LOG_FKT("TTs7System::SetAnzahlTasten");
  nAnzahlTasten = anzahl;
}

void TTs7System::SetTastenAnordnung(unsigned short anordnung) {
  LOG_FKT("TTs7System::SetTastenAnordnung");
  usTastenAnordnung = anordnung;
}

long TTs7System::SendeGeraeteAnfrage(int kind, int wert, void** data) {
  LOG_FKT("TTs7System::SendeGeraeteAnfrage");
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = static_cast<std::uint8_t>(kind);
  request.Sender = this;
  request.Data = nullptr;
  request.Value = wert;
  const long antwort =
      static_cast<long>(SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)));
  if (data) *data = antwort != 0 ? request.Data : nullptr;
  return antwort;
}

TTs7Display* TTs7System::CallGetPointerDisplay() {
  LOG_FKT("TTs7System::CallGetPointerDisplay");
  void* data = nullptr;
  SendeGeraeteAnfrage(rqGetPointerDisplay, 0, &data);
  return static_cast<TTs7Display*>(data);
}

MavuRtrFktK472::TReglerFunktion* TTs7System::CallGetPointerReglerFunktion() {
  LOG_FKT("TTs7System::CallGetPointerReglerFunktion");
  void* data = nullptr;
  SendeGeraeteAnfrage(rqGetPointerReglerFunktion, 0, &data);
  return static_cast<MavuRtrFktK472::TReglerFunktion*>(data);
}

bool TTs7System::CallModifyOrdnerTastsensorFunktion() {
  LOG_FKT("TTs7System::CallModifyOrdnerTastsensorFunktion");
  return SendeGeraeteAnfrage(rqModifyOrdnerTastsensorFunktion, 0, nullptr) != 0;
}

bool TTs7System::CallModifyReglerFunktion() {
  LOG_FKT("TTs7System::CallModifyReglerFunktion");
  return SendeGeraeteAnfrage(rqModifyReglerFunktion, 0, nullptr) != 0;
}

bool TTs7System::CallModifySzenenFunktion() {
  LOG_FKT("TTs7System::CallModifySzenenFunktion");
  return SendeGeraeteAnfrage(rqModifySzenenFunktion, 0, nullptr) != 0;
}

bool TTs7System::CallModifySteuerFunktion(int nummer) {
  LOG_FKT("TTs7System::CallModifySteuerFunktion");
  return SendeGeraeteAnfrage(rqModifySteuerFunktion, nummer, nullptr) != 0;
}

bool TTs7System::ModifyAlarmmeldungObjekt(bool interaktiv) {
  LOG_FKT("TTs7System::ModifyAlarmmeldungObjekt");
  const int set = !bAlarm ? 0 : (eAlarmDatenformat == eadSchalten1Bit ? 1 : 2);
  if (!ModifyObject(set, kBasisAlarm, kOffsetAlarm, interaktiv)) return false;
  if (set == 0) return true;
  if (SendMessageA(GetWindowHandle(), WM_USER_SETNUMBERSELECTABLEGRPADR, kAlarmGruppenadressen,
                   kAlarmObjektNummer) == 0)
    return false;
  return SendMessageA(GetWindowHandle(), WM_USER_SETETSOBJEKTVALUE, kAlarmObjektWert, kAlarmObjektNummer) != 0;
}

bool TTs7System::ModifyDisplayBeleuchtungObjekt(bool interaktiv) {
  LOG_FKT("TTs7System::ModifyDisplayBeleuchtungObjekt");
  return ModifyObject(DurchObjekt(eDisplayBeleuchtung) ? 1 : 0, kBasisDisplayBeleuchtung,
                      kOffsetDisplayBeleuchtung, interaktiv);
}

bool TTs7System::ModifyBetriebsLEDObjekt(bool interaktiv) {
  LOG_FKT("TTs7System::ModifyBetriebsLEDObjekt");
  return ModifyObject(DurchObjekt(eBetriebsLED) ? 1 : 0, kBasisBetriebsLED, kOffsetBetriebsLED, interaktiv);
}

void TTs7System::SetGlobalParameter() {
  LOG_FKT("TTs7System::SetGlobalParameter");
  ClearGlobalParameterMap();
  // cell tag, dependent tag (-1: none)
  const int tabelle[][2] = {{ctBetaetigungsanzeige, -1},
                            {ctDisplayBasis, ctDisplayFaktor},
                            {ctDisplayFaktor, ctDisplayBasis},
                            {ctBetriebsLEDBasis, ctBetriebsLEDFaktor},
                            {ctBetriebsLEDFaktor, ctBetriebsLEDBasis}};
  for (const auto& zeile : tabelle) {
    auto* parameter = new (std::nothrow) TGlobalParameter;
    if (!parameter) return;
    parameter->CellTag = zeile[0];
    parameter->Wert = 1;
    if (zeile[1] >= 0) parameter->AddDependentCellTag(zeile[1]);
    InsertGlobalParameterDataIntoMap(zeile[0], parameter);
  }
}

int TTs7System::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                     std::string& message) {
  LOG_FKT("TTs7System::WriteGlobalParameter");
  if (!target || !record) return -9;
  WriteParameter(record->Param8, AlsFeld(eBetaetigungsanzeige), ctBetaetigungsanzeige);
  WriteParameter(record->Param10, AlsFeld(eDisplayBasis), ctDisplayBasis);
  WriteParameter(record->Param11, nDisplayFaktor, ctDisplayFaktor);
  WriteParameter(record->Param15, AlsFeld(eBetriebsLEDBasis), ctBetriebsLEDBasis);
  WriteParameter(record->Param16, nBetriebsLEDFaktor, ctBetriebsLEDFaktor);
  message.clear();
  return 4;
}

}  // namespace MavuK472
