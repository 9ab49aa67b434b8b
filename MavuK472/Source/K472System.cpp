/*
 * Implements the root system object of the push-button sensor. It loads its settings from a main
 * record and an optional secondary record, writes them back, and shows them as rows of a property
 * grid. A grid handler changes a field and may consult the device instance through synchronous
 * WM_USER_DEVICE requests or rebuild communication objects through ModifyObject. On refusal it
 * restores the old value; otherwise it rewrites both records through SchreibeDatensatz and posts
 * refresh messages to the main window. Five settings are registered as copyable global parameters
 * at construction, and WriteGlobalParameter copies them into another record.
 */
#include "K472System.h"

#include <LogFkt.h>
#include <WinUser.h>
#include <K472Felder.h>
#include <K472GeraeteAnfragen.h>
#include <WmUserMessages.h>

#include <ReglerFunktion.h>
#include <SprMavuBasicD.h>

#include <list>
#include <string>

#include <new>

#include "E_Ts7System.h"
#include "K472Display.h"
#include "Sprmavuk472.h"

namespace MavuK472 {

using namespace K472Felder;

namespace {
constexpr int kQuickHelpOffset = 1;
constexpr int kIcon = 29;

// Cell tags of the grid rows; five of them also name the global parameters.
enum : int {
  ctTastsensorFunktion = 0,
  ctReglerFunktion = 1,
  ctSzenenFunktion = 2,
  ctSteuerFunktion1 = 3,
  ctSteuerFunktion2 = 4,
  ctAlarm = 5,
  ctAlarmDatenformat = 6,
  ctAlarmSchaltwert = 7,
  ctAlarmWert = 8,
  ctAlarmWertZuruecksetzen = 9,
  ctBetaetigungsanzeige = 10,
  ctDisplayBeleuchtung = 11,
  ctDisplayBasis = 12,
  ctDisplayFaktor = 13,
  ctZugriffBedienebenen = 14,
  ctBetriebsLED = 15,
  ctBetriebsLEDBasis = 16,
  ctBetriebsLEDFaktor = 17,
};

// Returns the caption by reference from Sprmavuk472::Text, so callers copy only when they build a
// new string.
const std::string& Txt(int id) { return Sprmavuk472::Text(id); }

// Replaces only the first "%d" of the caption with the number, e.g. a caption "A %d B" with nummer
// 2 gives "A 2 B". A caption without "%d" is returned unchanged.
std::string SteuerFunktionText(int nummer) {
  // The caption's number placeholder is filled in; the text is not used as a format.
  const std::string& text = Txt(SPR_K472_STEUER_FUNKTION);
  const auto pos = text.find("%d");
  if (pos == std::string::npos) return text;
  std::string ergebnis = text.substr(0, pos);
  ergebnis += std::to_string(nummer);
  ergebnis += text.substr(pos + 2);
  return ergebnis;
}

// Builds combo entries from (value, text id) pairs, keeping their order. The text is looked up
// once per entry and the value is stored with it, so GridComboBoxChange can read the value back
// rather than the position.
std::list<TComboWert> Liste(std::initializer_list<std::pair<int, int>> eintraege) {
  std::list<TComboWert> liste;
  for (const auto& [wert, text] : eintraege) liste.emplace_back(Txt(text), wert, -1, -1, -1);
  return liste;
}

TEnumBool AlsBool(bool wert) { return wert ? ebTrue : ebFalse; }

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

// True only for the two lighting modes switched by an object (3 and 4). Only these modes make
// ModifyDisplayBeleuchtungObjekt and ModifyBetriebsLEDObjekt ask for object set 1 rather than 0.
bool DurchObjekt(std::uint8_t beleuchtung) {
  return beleuchtung == T_DB_EnumK472System::ebObjektEin || beleuchtung == T_DB_EnumK472System::ebObjektAus;
}

// A one-byte setting as it is stored: sign-extended to int.
int AlsFeld(std::uint8_t wert) { return static_cast<int>(static_cast<std::int8_t>(wert)); }
// And back, truncated to the low byte of the field.
std::uint8_t LowByte(int feld) { return static_cast<std::uint8_t>(feld & 0xFF); }
}  // namespace

// SetGlobalParameter runs here, so the global-parameter map is filled before the object is first
// shown or copied.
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

// Ignores mitZusatz and always asks the base class for the name without the addition.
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

// Writes the main fields after the base class's own fields, then replaces the secondary record.
// The byte enums go through AlsFeld, which sign-extends: a byte of 200 would be stored as -56, and
// LowByte turns -56 back into 200 on reading.
void TTs7System::Write(TDatenStruktur& record) {
  LOG_FKT("TTs7System::Write");
  // Next is read before the base class writes, so DeleteNebenDatensaetze gets the secondary chain
  // the record had on entry.
  const int alteNext = record.Next;
  TIxarEtsDevice::Write(record);
  record.*SystemDatensatz::AlarmWert = nAlarmWert;
  record.*SystemDatensatz::Betaetigungsanzeige = AlsFeld(eBetaetigungsanzeige);
  record.*SystemDatensatz::DisplayBeleuchtung = AlsFeld(eDisplayBeleuchtung);
  record.*SystemDatensatz::DisplayBasis = AlsFeld(eDisplayBasis);
  record.*SystemDatensatz::DisplayFaktor = nDisplayFaktor;
  record.*SystemDatensatz::AnzahlTasten = nAnzahlTasten;
  record.*SystemDatensatz::ZugriffBedienebenen = AlsFeld(eZugriffBedienebenen);
  record.*SystemDatensatz::BetriebsLed = AlsFeld(eBetriebsLED);
  record.*SystemDatensatz::BetriebsLedBasis = AlsFeld(eBetriebsLEDBasis);
  record.*SystemDatensatz::BetriebsLedFaktor = nBetriebsLEDFaktor;
  record.*SystemDatensatz::TastsensorFunktion = bTastsensorFunktion;
  record.*SystemDatensatz::ReglerFunktion = bReglerFunktion;
  record.*SystemDatensatz::Alarm = bAlarm;
  // Stores the data format as a flag; any nonzero format counts as the one-byte value variant when
  // read back.
  record.*SystemDatensatz::AlarmDatenformat = eAlarmDatenformat != 0;
  record.*SystemDatensatz::AlarmSchaltwert = bAlarmSchaltwert;
  record.*SystemDatensatz::AlarmWertZuruecksetzen = bAlarmWertZuruecksetzen;
  record.*SystemDatensatz::Download1 = bDownload1;
  DeleteNebenDatensaetze(record, alteNext);
  TDatenStruktur* neben = GetNewNebenDatensatz(record);
  // When no new secondary record is handed out, the scene, control-function and download 2..6
  // settings are not stored this time.
  if (!neben) return;
  neben->*SystemNebenDatensatz::SzenenFunktion = bSzenenFunktion;
  neben->*SystemNebenDatensatz::SteuerFunktion1 = bSteuerFunktion1;
  neben->*SystemNebenDatensatz::SteuerFunktion2 = bSteuerFunktion2;
  neben->*SystemNebenDatensatz::Download2 = bDownload2;
  neben->*SystemNebenDatensatz::Download4 = bDownload4;
  neben->*SystemNebenDatensatz::Download3 = bDownload3;
  neben->*SystemNebenDatensatz::Download5 = bDownload5;
  neben->*SystemNebenDatensatz::Download6 = bDownload6;
}

// A Next below 1 means there is no secondary record. If the lookup fails, the secondary settings
// keep their current values.
void TTs7System::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTs7System::InitFromDB");
  TIxarEtsDevice::InitFromDB(record);
  LeseHauptDatensatz(record);
  if (record.Next < 1) return;
  TDatenStruktur* neben = GetDatensatz(System, record.Next);
  if (neben) LeseNebenDatensatz(*neben);
}

void TTs7System::LeseHauptDatensatz(const TDatenStruktur& record) {
  LOG_FKT("TTs7System::LeseHauptDatensatz");
  nAlarmWert = record.*SystemDatensatz::AlarmWert;
  // Each byte setting keeps only the low byte of its stored int and is cast to its enum without a
  // range check.
  eBetaetigungsanzeige = static_cast<TEnumBetaetigungsanzeigeLeuchtdauer>(LowByte(record.*SystemDatensatz::Betaetigungsanzeige));
  eDisplayBeleuchtung = static_cast<TEnumBeleuchtung>(LowByte(record.*SystemDatensatz::DisplayBeleuchtung));
  eDisplayBasis = static_cast<TEnumBeleuchtungAutoAbschaltungBasis>(LowByte(record.*SystemDatensatz::DisplayBasis));
  nDisplayFaktor = record.*SystemDatensatz::DisplayFaktor;
  nAnzahlTasten = record.*SystemDatensatz::AnzahlTasten;
  eZugriffBedienebenen = static_cast<TEnumZugriffBedienebenen>(LowByte(record.*SystemDatensatz::ZugriffBedienebenen));
  eBetriebsLED = static_cast<TEnumBeleuchtung>(LowByte(record.*SystemDatensatz::BetriebsLed));
  eBetriebsLEDBasis = static_cast<TEnumBeleuchtungAutoAbschaltungBasis>(LowByte(record.*SystemDatensatz::BetriebsLedBasis));
  nBetriebsLEDFaktor = record.*SystemDatensatz::BetriebsLedFaktor;
  bTastsensorFunktion = record.*SystemDatensatz::TastsensorFunktion;
  bReglerFunktion = record.*SystemDatensatz::ReglerFunktion;
  bAlarm = record.*SystemDatensatz::Alarm;
  // Any nonzero stored flag selects the one-byte value format, zero selects the one-bit switching
  // format.
  eAlarmDatenformat = record.*SystemDatensatz::AlarmDatenformat ? eadWert1Byte : eadSchalten1Bit;
  bAlarmSchaltwert = record.*SystemDatensatz::AlarmSchaltwert;
  bAlarmWertZuruecksetzen = record.*SystemDatensatz::AlarmWertZuruecksetzen;
  bDownload1 = record.*SystemDatensatz::Download1;
}

void TTs7System::LeseNebenDatensatz(const TDatenStruktur& neben) {
  LOG_FKT("TTs7System::LeseNebenDatensatz");
  bSzenenFunktion = neben.*SystemNebenDatensatz::SzenenFunktion;
  bSteuerFunktion1 = neben.*SystemNebenDatensatz::SteuerFunktion1;
  bSteuerFunktion2 = neben.*SystemNebenDatensatz::SteuerFunktion2;
  bDownload2 = neben.*SystemNebenDatensatz::Download2;
  bDownload4 = neben.*SystemNebenDatensatz::Download4;
  bDownload3 = neben.*SystemNebenDatensatz::Download3;
  bDownload5 = neben.*SystemNebenDatensatz::Download5;
  bDownload6 = neben.*SystemNebenDatensatz::Download6;
}

bool TTs7System::Import(TDatenManager<TDatenStruktur>* source, bool flag1, bool flag2, std::string& message,
                        int handle) {
  LOG_FKT("TTs7System::Import");
  const std::string prefix = GetName(true) + ":\n";
  // Both helpers build the exception with the object's name as a prefix and the source line passed
  // in, so the message points at the failing lookup.
  auto fehler = [&](int text, int zeile) {
    return E_Ts7System(3, prefix + Sprmavubasicd::Text(text), "TTs7System", __FILE__, zeile);
  };
  auto fehlerHandle = [&](int h, int zeile) {
    return E_Ts7System(3, prefix + Sprmavubasicd::Text(SPR_DATENSATZ_NICHT_GEFUNDEN) + std::to_string(h),
                       "TTs7System", __FILE__, zeile);
  };
  if (!source) throw fehler(SPR_DATENQUELLE_NICHT_GEFUNDEN, __LINE__);
  TDatenStruktur haupt{};
  // A handle given by the caller wins; otherwise the record is searched by type and position id.
  if (handle >= 1) {
    if (!source->Find("Handle", handle, haupt)) throw fehlerHandle(handle, __LINE__);
  } else {
    // Filter returns a new manager that this method owns and deletes after the scan.
    TDatenManager<TDatenStruktur>* gefiltert = source->Filter("Typ", GetTyp());
    if (!gefiltert) throw fehler(SPR_DATENQUELLE_NICHT_GEFUNDEN, __LINE__);
    bool gefunden = false;
    // Stops at the first record of this type whose position id matches its own; later matches are
    // ignored.
    for (TDatenStruktur* r = gefiltert->GetFirst(); r && !gefunden; r = gefiltert->GetNext()) {
      if (r->*Funktionsobjekt::PositionsId == GetPosId()) {
        haupt = *r;
        gefunden = true;
      }
    }
    delete gefiltert;
    if (!gefunden) throw fehler(SPR_KEINE_GUELTIGEN_DATEN, __LINE__);
  }
  // The base import runs with the handle of the found record. The main and secondary settings are
  // read afterwards, so they override whatever the base import left in these fields.
  const bool ergebnis = TIxarEtsDevice::Import(source, flag1, flag2, message, haupt.Handle);
  LeseHauptDatensatz(haupt);
  // A secondary record named by Next must exist in the source; if it does not, the import throws
  // after the main settings were already taken over.
  if (haupt.Next >= 1) {
    TDatenStruktur neben{};
    if (!source->Find("Handle", haupt.Next, neben)) throw fehlerHandle(haupt.Next, __LINE__);
    LeseNebenDatensatz(neben);
  }
  return ergebnis;
}

// Refuses the paste, without calling the base class, unless at least one record in the map has
// this object's type; an empty map gives false.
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

// SchreibeDatensatz rewrites both the main and the secondary record, because the options are
// spread over both.
void TTs7System::SetFlags(bool o1, bool o2, bool o3, bool o4, bool o5, bool o6) {
  LOG_FKT("TTs7System::SetFlags");
  bDownload1 = o1;
  bDownload2 = o2;
  bDownload3 = o3;
  bDownload4 = o4;
  bDownload5 = o5;
  bDownload6 = o6;
  SchreibeDatensatz();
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

// SendMessageA is synchronous, so the stack request stays valid while the main window fills
// request.Data. The kind is truncated to one byte.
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
  // The pointer is taken only when the answer is nonzero, so callers get null rather than a stale
  // value.
  if (data) *data = antwort != 0 ? request.Data : nullptr;
  return antwort;
}

// The answer is cast straight to TTs7Display without a type check; it is null when the device
// instance answers 0.
TTs7Display* TTs7System::CallGetPointerDisplay() {
  LOG_FKT("TTs7System::CallGetPointerDisplay");
  void* data = nullptr;
  SendeGeraeteAnfrage(DEV_GET_DISPLAY, 0, &data);
  return static_cast<TTs7Display*>(data);
}

MavuRtrFktK472::TReglerFunktion* TTs7System::CallGetPointerReglerFunktion() {
  LOG_FKT("TTs7System::CallGetPointerReglerFunktion");
  void* data = nullptr;
  SendeGeraeteAnfrage(DEV_GET_REGLERFUNKTION, 0, &data);
  return static_cast<MavuRtrFktK472::TReglerFunktion*>(data);
}

bool TTs7System::CallModifyOrdnerTastsensorFunktion() {
  LOG_FKT("TTs7System::CallModifyOrdnerTastsensorFunktion");
  return SendeGeraeteAnfrage(DEV_MODIFY_TASTSENSORFUNKTION, 0, nullptr) != 0;
}

bool TTs7System::CallModifyReglerFunktion() {
  LOG_FKT("TTs7System::CallModifyReglerFunktion");
  return SendeGeraeteAnfrage(DEV_MODIFY_REGLERFUNKTION, 0, nullptr) != 0;
}

bool TTs7System::CallModifySzenenFunktion() {
  LOG_FKT("TTs7System::CallModifySzenenFunktion");
  return SendeGeraeteAnfrage(DEV_MODIFY_SZENENFUNKTION, 0, nullptr) != 0;
}

bool TTs7System::CallModifySteuerFunktion(int nummer) {
  LOG_FKT("TTs7System::CallModifySteuerFunktion");
  return SendeGeraeteAnfrage(DEV_MODIFY_STEUERFUNKTION, nummer, nullptr) != 0;
}

// The object set follows the settings: alarm off gives 0, switching format 1, value format 2. For
// example, alarm on with eadWert1Byte gives set 2.
bool TTs7System::ModifyAlarmmeldungObjekt(bool interaktiv) {
  LOG_FKT("TTs7System::ModifyAlarmmeldungObjekt");
  const int set = !bAlarm ? 0 : (eAlarmDatenformat == eadSchalten1Bit ? 1 : 2);
  if (!ModifyObject(set, kBasisAlarm, kOffsetAlarm, interaktiv)) return false;
  // With the objects removed there is no alarm object to configure, so the method reports success.
  if (set == 0) return true;
  // The alarm object is configured only after ModifyObject succeeded, and either message answering
  // 0 makes the whole call fail.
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

// Rebuilds the map from scratch. Each base/factor pair names its partner as a dependent cell, so
// the two are copied together. Every entry starts with Wert 1.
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
    // If an allocation fails, the entries inserted so far stay in the map and the remaining ones
    // are skipped.
    if (!parameter) return;
    parameter->CellTag = zeile[0];
    parameter->Wert = 1;
    if (zeile[1] >= 0) parameter->AddDependentCellTag(zeile[1]);
    InsertGlobalParameterDataIntoMap(zeile[0], parameter);
  }
}

// Copies the five registered settings into the given record, keyed by the same cell tags as
// SetGlobalParameter. It returns -9 when either pointer is null, otherwise 4 with message cleared;
// target itself is only checked for null.
int TTs7System::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                     std::string& message) {
  LOG_FKT("TTs7System::WriteGlobalParameter");
  if (!target || !record) return -9;
  WriteParameter(record->*SystemDatensatz::Betaetigungsanzeige, AlsFeld(eBetaetigungsanzeige), ctBetaetigungsanzeige);
  WriteParameter(record->*SystemDatensatz::DisplayBasis, AlsFeld(eDisplayBasis), ctDisplayBasis);
  WriteParameter(record->*SystemDatensatz::DisplayFaktor, nDisplayFaktor, ctDisplayFaktor);
  WriteParameter(record->*SystemDatensatz::BetriebsLedBasis, AlsFeld(eBetriebsLEDBasis), ctBetriebsLEDBasis);
  WriteParameter(record->*SystemDatensatz::BetriebsLedFaktor, nBetriebsLEDFaktor, ctBetriebsLEDFaktor);
  message.clear();
  return 4;
}

// The row appears only when the regulator function is on, a display object exists with its display
// function on, and the regulator either cannot be fetched or does not report 1 for operation
// lockable. This costs up to two synchronous device requests.
bool TTs7System::ZeigeZugriffBedienebenen() {
  LOG_FKT("TTs7System::ZeigeZugriffBedienebenen");
  if (!bReglerFunktion) return false;
  TTs7Display* display = CallGetPointerDisplay();
  if (!display || !display->GetValueOfDisplayFunktion()) return false;
  MavuRtrFktK472::TReglerFunktion* regler = CallGetPointerReglerFunktion();
  return !regler || regler->GetValueOfReglerBedienungSperrbar() != 1;
}

void TTs7System::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TTs7System::BuildInfoWindow");
  if (!grid) return;
  // Global-parameter mode adds a third column next to caption and value.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  BindGroupTitleEvent(*grid, this);
  // Computed before any row is added, because it sends requests to the device instance.
  const bool zugriff = ZeigeZugriffBedienebenen();

  const auto ausEin = Liste({{0, SPR_K472_AUSGESCHALTET}, {1, SPR_K472_EINGESCHALTET}});
  // Only the first row takes ersteZeile from the caller; every later row passes true.
  AddRowComboBox(grid, Txt(SPR_K472_TASTSENSOR_FUNKTION), ctTastsensorFunktion, ausEin, bTastsensorFunktion, 0,
                 ersteZeile);
  AddRowComboBox(grid, Txt(SPR_K472_REGLER_FUNKTION), ctReglerFunktion, ausEin, bReglerFunktion, 0, true);
  AddRowComboBox(grid, Txt(SPR_K472_SZENEN_FUNKTION), ctSzenenFunktion, ausEin, bSzenenFunktion, 0, true);
  AddRowComboBox(grid, SteuerFunktionText(1), ctSteuerFunktion1, ausEin, bSteuerFunktion1, 0, true);
  AddRowComboBox(grid, SteuerFunktionText(2), ctSteuerFunktion2, ausEin, bSteuerFunktion2, 0, true);

  AddRowComboBoxEnable(grid, Txt(SPR_K472_ALARMFUNKTION), ctAlarm, AlsBool(bAlarm), 0, true);
  // The alarm detail rows are built only while the alarm is on. The row after the format depends
  // on it: a switching-value combo for one bit, or a 0..255 spin edit for a byte.
  if (bAlarm) {
    AddRowComboBox(grid, Txt(SPR_K472_DATENFORMAT), ctAlarmDatenformat,
                   Liste({{eadSchalten1Bit, SPR_K472_SCHALTTELEGRAMM}, {eadWert1Byte, SPR_K472_WERTETELEGRAMM}}),
                   eAlarmDatenformat, 0, true);
    // When the value is reset, the spin edit gets 1 instead of 0 in the argument after 255.
    // GridComboBoxChange raises a value of 0 to 255 when reset is switched on.
    if (eAlarmDatenformat == eadSchalten1Bit)
      AddRowComboBoxOn(grid, Txt(SPR_K472_SCHALTWERT), ctAlarmSchaltwert, AlsBool(bAlarmSchaltwert), 0, true);
    else
      AddRowSpinEdit(grid, Txt(SPR_K472_WERT), ctAlarmWert, 255, bAlarmWertZuruecksetzen ? 1 : 0, 1, nAlarmWert, 0,
                     true);
    AddRowComboBoxYes(grid, Txt(SPR_K472_WERT_ZURUECKSETZEN), ctAlarmWertZuruecksetzen,
                      AlsBool(bAlarmWertZuruecksetzen), 0, true);
  }

  AddRowComboBox(grid, Txt(SPR_K472_LEUCHTDAUER), ctBetaetigungsanzeige,
                 Liste({{ebl1s, SPR_K472_1S}, {ebl2s, SPR_K472_2S}, {ebl3s, SPR_K472_3S}}), eBetaetigungsanzeige, 0,
                 true);
  const auto beleuchtung = Liste({{ebAus, SPR_K472_AUS},
                                  {ebEin, SPR_K472_EIN},
                                  {ebAutoAbschaltung, SPR_K472_AUTO_ABSCHALTUNG},
                                  {ebObjektEin, SPR_K472_OBJEKT_EIN},
                                  {ebObjektAus, SPR_K472_OBJEKT_AUS}});
  const auto basis =
      Liste({{ebb05s, SPR_K472_05S}, {ebb1s, SPR_K472_1S}, {ebb2s, SPR_K472_2S}, {ebb5s, SPR_K472_5S}});
  AddRowComboBox(grid, Txt(SPR_K472_DISPLAY_BELEUCHTUNG), ctDisplayBeleuchtung, beleuchtung, eDisplayBeleuchtung,
                 0, true);
  // Base and factor rows exist only for automatic switch-off; both lighting settings share the
  // same entry lists.
  if (eDisplayBeleuchtung == ebAutoAbschaltung) {
    AddRowComboBox(grid, Txt(SPR_K472_BELEUCHTUNG_BASIS), ctDisplayBasis, basis, eDisplayBasis, 0, true);
    AddRowSpinEdit(grid, Txt(SPR_K472_BELEUCHTUNG_FAKTOR), ctDisplayFaktor, 255, 1, 1, nDisplayFaktor, 0, true);
  }
  AddRowComboBox(grid, Txt(SPR_K472_BETRIEBS_LED), ctBetriebsLED, beleuchtung, eBetriebsLED, 0, true);
  if (eBetriebsLED == ebAutoAbschaltung) {
    AddRowComboBox(grid, Txt(SPR_K472_BETRIEBS_LED_BASIS), ctBetriebsLEDBasis, basis, eBetriebsLEDBasis, 0, true);
    AddRowSpinEdit(grid, Txt(SPR_K472_BETRIEBS_LED_FAKTOR), ctBetriebsLEDFaktor, 255, 1, 1, nBetriebsLEDFaktor, 0,
                   true);
  }
  if (zugriff)
    AddRowComboBox(grid, Txt(SPR_K472_ZUGRIFF_BEDIENEBENEN), ctZugriffBedienebenen,
                   Liste({{ezKeine, SPR_K472_KEINE_BEDIENUNG},
                          {ezErsteEbene, SPR_K472_ERSTE_BEDIENEBENE},
                          {ezAlleEbenen, SPR_K472_ALLE_BEDIENEBENEN}}),
                   eZugriffBedienebenen, 0, true);
  // Restores the active cell through a posted message, so it is applied after the grid is rebuilt.
  // It is skipped only when both coordinates are negative.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

// Asks the main window for this object's own record (System, Parent, Handle) and writes all fields
// into it; nothing is written when the window returns null.
void TTs7System::SchreibeDatensatz() {
  LOG_FKT("TTs7System::SchreibeDatensatz");
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Parent), Handle));
  if (record) Write(*record);
}

void TTs7System::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TTs7System::GridComboBoxChange");
  if (!sender) return;
  auto* combo = dynamic_cast<TComboBox*>(sender);
  if (!combo) return;
  // The list rows carry their values; the two-valued rows are read by position.
  int listenWert = -1;
  // Only a TDrawGridSEComboBox delivers a stored list value; otherwise listenWert stays -1 and
  // byte becomes 255.
  if (auto* wertCombo = dynamic_cast<TDrawGridSEComboBox*>(sender)) wertCombo->ItemValue(listenWert);
  // Enum rows use this list value, e.g. the entry "Objekt ein" gives byte 3. The on/off rows use
  // index, which is true only for the second entry.
  const auto byte = static_cast<std::uint8_t>(listenWert);
  const bool index = combo->ItemIndex == 1;

  bool schreiben = false, abgleich = false, ansicht = false, andere = false, namen = false;
  // A family switch asks the device instance; refused: restore and refresh.
  auto familie = [&](bool& schalter, auto&& anfrage, bool nurAndere) {
    // A family switch takes the list value: any nonzero byte means on.
    const bool alt = schalter;
    schalter = byte != 0;
    if (schalter == alt) return;
    // When the device instance accepts, the record is written, reconciled and tree names are
    // refreshed. The touch-sensor family refreshes the other views; the other families refresh
    // this view, which may gain or lose rows.
    if (anfrage()) {
      schreiben = abgleich = namen = true;
      (nurAndere ? andere : ansicht) = true;
    } else {
      // When refused, the switch is restored and the view is refreshed so the combo shows the old
      // value again; nothing is written.
      schalter = alt;
      ansicht = true;
    }
  };
  // A setting with communication objects; refused: restore and refresh.
  auto mitObjekt = [&](auto& feld, auto neu, auto&& modify) {
    const auto alt = feld;
    feld = neu;
    if (feld == alt) return;
    // Any real change refreshes the view, because the value decides which detail rows exist.
    ansicht = true;
    // For example, lighting 2 changed to 3 asks ModifyDisplayBeleuchtungObjekt for object set 1.
    // If it succeeds, the record is written and reconciled; if it is refused, the field returns to
    // 2 and only the view is refreshed.
    if (modify()) {
      schreiben = abgleich = true;
    } else {
      feld = alt;
    }
  };
  // A plain setting.
  auto einfach = [&](auto& feld, auto neu) {
    const auto alt = feld;
    feld = neu;
    // A plain setting adds or removes no row, so only the record is written and the other views
    // are refreshed.
    if (feld == alt) return;
    schreiben = andere = true;
  };

  switch (cell.Tag) {
    case ctTastsensorFunktion:
      familie(bTastsensorFunktion, [&] { return CallModifyOrdnerTastsensorFunktion(); }, true);
      break;
    case ctReglerFunktion:
      familie(bReglerFunktion, [&] { return CallModifyReglerFunktion(); }, false);
      break;
    case ctSzenenFunktion:
      familie(bSzenenFunktion, [&] { return CallModifySzenenFunktion(); }, false);
      break;
    case ctSteuerFunktion1:
      familie(bSteuerFunktion1, [&] { return CallModifySteuerFunktion(1); }, false);
      break;
    case ctSteuerFunktion2:
      familie(bSteuerFunktion2, [&] { return CallModifySteuerFunktion(2); }, false);
      break;
    case ctAlarm:
      mitObjekt(bAlarm, index, [&] { return ModifyAlarmmeldungObjekt(true); });
      break;
    case ctAlarmDatenformat:
      mitObjekt(eAlarmDatenformat, static_cast<TEnumAlarmDatenformat>(byte),
                [&] { return ModifyAlarmmeldungObjekt(true); });
      break;
    case ctAlarmSchaltwert:
      einfach(bAlarmSchaltwert, index);
      break;
    case ctBetaetigungsanzeige:
      einfach(eBetaetigungsanzeige, static_cast<TEnumBetaetigungsanzeigeLeuchtdauer>(byte));
      break;
    case ctDisplayBasis:
      einfach(eDisplayBasis, static_cast<TEnumBeleuchtungAutoAbschaltungBasis>(byte));
      break;
    case ctZugriffBedienebenen:
      einfach(eZugriffBedienebenen, static_cast<TEnumZugriffBedienebenen>(byte));
      break;
    case ctBetriebsLEDBasis:
      einfach(eBetriebsLEDBasis, static_cast<TEnumBeleuchtungAutoAbschaltungBasis>(byte));
      break;
    // Switching reset on with a value of 0 sets the value to 255, so the spin edit, whose bound
    // shifts to 1, starts at a valid value.
    case ctAlarmWertZuruecksetzen: {
      const bool alt = bAlarmWertZuruecksetzen;
      bAlarmWertZuruecksetzen = index;
      if (bAlarmWertZuruecksetzen == alt) break;
      if (bAlarmWertZuruecksetzen && nAlarmWert == 0) nAlarmWert = 255;
      schreiben = ansicht = true;
      break;
    }
    case ctDisplayBeleuchtung:
      mitObjekt(eDisplayBeleuchtung, static_cast<TEnumBeleuchtung>(byte),
                [&] { return ModifyDisplayBeleuchtungObjekt(true); });
      break;
    case ctBetriebsLED:
      mitObjekt(eBetriebsLED, static_cast<TEnumBeleuchtung>(byte), [&] { return ModifyBetriebsLEDObjekt(true); });
      break;
    // Unknown tags, such as the spin-edit rows, return without writing or posting.
    default:
      return;
  }
  // The record is written before the messages are posted, so the handlers of those messages see
  // the new values.
  if (schreiben) SchreibeDatensatz();
  if (abgleich) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
  if (andere) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
  if (namen) PostMessageA(GetWindowHandle(), WM_USER_UPDATETREENAMES, 0, 0);
}

// Spin-edit values are taken when the cell is left. Edit and combo senders return early, and only
// a TMvSpinEdit is read.
void TTs7System::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TTs7System::GridExitCell");
  if (!grid || !sender) return;
  if (sender->ClassNameIs("TDrawGridSEEdit") || sender->ClassNameIs("TDrawGridSEComboBox")) return;
  if (!sender->ClassNameIs("TMvSpinEdit")) return;
  // The value is cast through a 16-bit integer, e.g. 255.0 becomes 255.
  const int wert = static_cast<std::int16_t>(static_cast<TMvSpinEdit*>(sender)->Value);
  int* feld = nullptr;
  switch (cell.Tag) {
    case ctAlarmWert: feld = &nAlarmWert; break;
    case ctDisplayFaktor: feld = &nDisplayFaktor; break;
    case ctBetriebsLEDFaktor: feld = &nBetriebsLEDFaktor; break;
    default: return;
  }
  // An unchanged value neither writes the record nor refreshes the other views.
  if (*feld == wert) return;
  *feld = wert;
  SchreibeDatensatz();
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// Writes the record from the current fields. The spin value itself is taken over only in
// GridExitCell.
void TTs7System::GridSpinEditChange(TObject* sender, TCell&, int, int) {
  LOG_FKT("TTs7System::GridSpinEditChange");
  if (sender) SchreibeDatensatz();
}

// Out-of-range input only beeps; the field is left as it is.
void TTs7System::GridSpinEditOverflow(TDrawGridSE*, TObject* sender, TCell&, int, int, double) {
  LOG_FKT("TTs7System::GridSpinEditOverflow");
  if (sender) MessageBeep(MB_ICONQUESTION);
}

void TTs7System::GridSpinEditUnderflow(TDrawGridSE*, TObject* sender, TCell&, int, int, double) {
  LOG_FKT("TTs7System::GridSpinEditUnderflow");
  if (sender) MessageBeep(MB_ICONQUESTION);
}

// Acts only when the cell belongs to a TTs7System; it then writes the record and refreshes the
// view.
void TTs7System::GridEllipseClick(TObject*, TCell& cell, int col, int row) {
  LOG_FKT("TTs7System::GridEllipseClick");
  if (!dynamic_cast<TTs7System*>(cell.Objekt)) return;
  SchreibeDatensatz();
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
}

// Only flips the group state; the clicked cell and the state argument are not used.
void TTs7System::GridGroupTitleClick(TObject*, TCell&, int, int, int) {
  LOG_FKT("TTs7System::GridGroupTitleClick");
  bGroupState = !bGroupState;
}

void TTs7System::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TTs7System::GridEditChange"); }
void TTs7System::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TTs7System::GridExit"); }

}  // namespace MavuK472
