/*
 * Keeps the heating clock's three settings as bytes and its switching times in a map keyed 1 to
 * AnzahlSchaltzeiten, and moves both between the object, its records and the grid. Write stores
 * the settings in the main record and the times, packed into one int each, into two new secondary
 * records of 14; InitFromDB reads them back along the Next chain. The grid shows the settings as
 * nested combo rows, and GridComboBoxChange sets a field before the object and device requests
 * that read it, then undoes it when one is refused. Only the lock polarity is offered as a global
 * parameter.
 */
#include "Heizungsuhr.h"

#include <K472Felder.h>
#include <K472GeraeteAnfragen.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <list>

#include "Sprmavurtrfktk472.h"

namespace MavuRtrFktK472 {

using namespace K472Felder;

namespace {
constexpr int kQuickHelpIndexOffset = 530;
constexpr int kIcon = 43;
// Two secondary records of 14 switching times each hold all 28 slots, so slot k lives in record
// (k-1)/14 at index (k-1)%14; e.g. slot 15 is index 0 of the second record.
constexpr int kSchaltzeitenJeDatensatz = 14;
// Lock communication object: display order of the switching parameter and
// position base of the object.
constexpr int kSperrObjektBasis = 3350;
constexpr int kSperrObjektOffset = -100;

// Fails the build if the field table of a secondary record no longer has one entry per switching
// time, as Write and InitFromDB index it 0..13.
static_assert(kSchaltzeitenJeDatensatz == HeizungsuhrSchaltzeiten::Anzahl);

// Switching time index (0..13) of a secondary record.
std::int32_t* SchaltzeitFeld(TDatenStruktur& r, int index) { return &(r.*HeizungsuhrSchaltzeiten::Schaltzeit[index]); }
}  // namespace

// The settings start as not active, not lockable over the bus and not inverted, and the map gets
// all slots so that lookups for keys 1..28 succeed before any record is loaded.
THeizungsuhr::THeizungsuhr(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eHeizungsuhrAktiv(ebFalse),
      eSperrenUeberBus(ebFalse),
      ePolaritaetSperrobjekt(epsNichtInvertiert) {
  LOG_FKT("THeizungsuhr::THeizungsuhr");
  LeereSchaltDaten();
  SetGlobalParameter();
}

THeizungsuhr::~THeizungsuhr() {
  LOG_FKT("THeizungsuhr::~THeizungsuhr");
  mapSchaltDaten.clear();
}

int THeizungsuhr::GetQuickHelpIndexOffset() const {
  LOG_FKT("THeizungsuhr::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The flag is ignored: the base name is always asked for without it.
std::string THeizungsuhr::GetName(bool) const {
  LOG_FKT("THeizungsuhr::GetName");
  return TDataBasis::GetName(false);
}

int THeizungsuhr::GetTyp() {
  LOG_FKT("THeizungsuhr::GetTyp");
  return Datentyp;
}

int THeizungsuhr::ListStyle() {
  LOG_FKT("THeizungsuhr::ListStyle");
  return 1;
}

int THeizungsuhr::GetIcon() {
  LOG_FKT("THeizungsuhr::GetIcon");
  return kIcon;
}

bool THeizungsuhr::AllowChild(int) {
  LOG_FKT("THeizungsuhr::AllowChild");
  return false;
}

bool THeizungsuhr::AllowDrop(TDataBasis*) {
  LOG_FKT("THeizungsuhr::AllowDrop");
  return false;
}

void THeizungsuhr::Drop(TDataBasis*) { LOG_FKT("THeizungsuhr::Drop"); }

bool THeizungsuhr::GlobalParameterEnabled() {
  LOG_FKT("THeizungsuhr::GlobalParameterEnabled");
  return true;
}

TEnumBool THeizungsuhr::GetValueOfHeizungsuhrAktiv() {
  LOG_FKT("THeizungsuhr::GetValueOfHeizungsuhrAktiv");
  return static_cast<TEnumBool>(eHeizungsuhrAktiv);
}

// --- Switching times -------------------------------------------------------

void THeizungsuhr::LeereSchaltDaten() {
  LOG_FKT("THeizungsuhr::LeereSchaltDaten");
  mapSchaltDaten.clear();
  // Afterwards the map holds exactly the keys 1..AnzahlSchaltzeiten, all zero; Insert and Get
  // reject every other key because they only find existing entries.
  for (int key = 1; key <= AnzahlSchaltzeiten; ++key) mapSchaltDaten[key] = tagSchaltDaten{};
}

MSchaltDaten* THeizungsuhr::GetPointerMapSchaltDaten() {
  LOG_FKT("THeizungsuhr::GetPointerMapSchaltDaten");
  return &mapSchaltDaten;
}

bool THeizungsuhr::GetSchaltDatenStructFromMap(int key, tagSchaltDaten& out) {
  LOG_FKT("THeizungsuhr::GetSchaltDatenStructFromMap");
  // The four used fields are zeroed first, so a caller gets zeros on false; snDatenTyp keeps
  // whatever the caller had in it.
  out.snStunde = 0;
  out.snMinute = 0;
  out.eWochentag = 0;
  out.snWert = 0;
  if (key <= 0) return false;
  auto it = mapSchaltDaten.find(key);
  if (it == mapSchaltDaten.end()) return false;
  out.snStunde = it->second.snStunde;
  out.snMinute = it->second.snMinute;
  out.eWochentag = it->second.eWochentag;
  out.snWert = it->second.snWert;
  return true;
}

bool THeizungsuhr::InsertSchaltDatenIntToMap(int key, int packed) {
  LOG_FKT("THeizungsuhr::InsertSchaltDatenIntToMap");
  // Only existing slots can change, and a negative value is refused, so the -1 that Write stores
  // for a missing slot never lands in the map.
  if (key <= 0 || packed < 0) return false;
  auto it = mapSchaltDaten.find(key);
  if (it == mapSchaltDaten.end()) return false;
  const tagSchaltDaten neu = IntToSchaltDaten(packed);
  it->second.snStunde = neu.snStunde;
  it->second.snMinute = neu.snMinute;
  it->second.eWochentag = neu.eWochentag;
  it->second.snWert = neu.snWert;
  return true;
}

int THeizungsuhr::GetSchaltDatenIntFromMap(int key) {
  LOG_FKT("THeizungsuhr::GetSchaltDatenIntFromMap");
  if (key <= 0) return -1;
  auto it = mapSchaltDaten.find(key);
  if (it == mapSchaltDaten.end()) return -1;
  // Example: a slot with weekday 8, mode 1 and 6:30 gives 0x0801061E, i.e. 134284830; an unknown
  // key gives -1.
  return SchaltDatenToInt(it->second);
}

tagSchaltDaten THeizungsuhr::IntToSchaltDaten(int packed) {
  LOG_FKT("THeizungsuhr::IntToSchaltDaten");
  tagSchaltDaten s;
  // A negative value returns the zeroed default instead of splitting its bytes.
  if (packed < 0) return s;
  const auto u = static_cast<std::uint32_t>(packed);
  // Example: 134284830 (0x0801061E) gives weekday 8, mode 1, hour 6, minute 30; each field takes
  // one byte, so all land in 0..255.
  s.eWochentag = static_cast<std::int16_t>((u >> 24) & 0xFF);
  s.snWert = static_cast<std::int16_t>((u >> 16) & 0xFF);
  s.snStunde = static_cast<std::int16_t>((u >> 8) & 0xFF);
  s.snMinute = static_cast<std::int16_t>(u & 0xFF);
  return s;
}

int THeizungsuhr::SchaltDatenToInt(const tagSchaltDaten& s) {
  LOG_FKT("THeizungsuhr::SchaltDatenToInt");
  // Only the low byte of each field is kept, so a field outside 0..255 does not survive a round
  // trip; the weekday values of TEnumWochentag stay at or below 10, which keeps the packed value
  // non-negative.
  const std::uint32_t u = ((static_cast<std::uint32_t>(s.eWochentag) & 0xFF) << 24) |
                          ((static_cast<std::uint32_t>(s.snWert) & 0xFF) << 16) |
                          ((static_cast<std::uint32_t>(s.snStunde) & 0xFF) << 8) |
                          (static_cast<std::uint32_t>(s.snMinute) & 0xFF);
  return static_cast<int>(u);
}

// --- Record ----------------------------------------------------------------

void THeizungsuhr::Write(TDatenStruktur& record) {
  LOG_FKT("THeizungsuhr::Write");
  // The chain head is read before the base class writes the record, so the old secondary records
  // can be handed to DeleteNebenDatensaetze before the new ones are requested.
  const int alteKette = record.Next;
  TDataBasis::Write(record);
  record.*Heizungsuhr::HeizungsuhrAktiv = eHeizungsuhrAktiv != 0;
  record.*Heizungsuhr::SperrenUeberBus = eSperrenUeberBus != 0;
  record.*Heizungsuhr::PolaritaetSperrobjekt = static_cast<std::int8_t>(ePolaritaetSperrobjekt);
  DeleteNebenDatensaetze(record, alteKette);
  // The first new secondary record gets slots 1..14 and the one chained to it slots 15..28; a slot
  // missing from the map is stored as -1.
  TDatenStruktur* erster = GetNewNebenDatensatz(&record);
  if (erster)
    for (int i = 0; i < kSchaltzeitenJeDatensatz; ++i) *SchaltzeitFeld(*erster, i) = GetSchaltDatenIntFromMap(i + 1);
  TDatenStruktur* zweiter = GetNewNebenDatensatz(erster);
  if (zweiter)
    for (int i = 0; i < kSchaltzeitenJeDatensatz; ++i)
      *SchaltzeitFeld(*zweiter, i) = GetSchaltDatenIntFromMap(i + 1 + kSchaltzeitenJeDatensatz);
}

void THeizungsuhr::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("THeizungsuhr::InitFromDB");
  TDataBasis::InitFromDB(record);
  eHeizungsuhrAktiv = record.*Heizungsuhr::HeizungsuhrAktiv ? ebTrue : ebFalse;
  eSperrenUeberBus = record.*Heizungsuhr::SperrenUeberBus ? ebTrue : ebFalse;
  // Only the low byte of the stored polarity is kept, giving the byte the grid compares against
  // epsInvertiert and epsNichtInvertiert.
  ePolaritaetSperrobjekt = static_cast<std::uint8_t>(record.*Heizungsuhr::PolaritaetSperrobjekt & 0xFF);
  // The map is emptied before the chain is read, so a missing or short chain leaves the times not
  // found zeroed rather than keeping old ones.
  LeereSchaltDaten();
  if (record.Next <= 0) return;
  TDatenStruktur* erster = GetDatensatz(System, record.Next);
  if (!erster) return;
  // Negative stored values are skipped by InsertSchaltDatenIntToMap, leaving those slots zeroed.
  for (int i = 0; i < kSchaltzeitenJeDatensatz; ++i) InsertSchaltDatenIntToMap(i + 1, *SchaltzeitFeld(*erster, i));
  if (erster->Next <= 0) return;
  TDatenStruktur* zweiter = GetDatensatz(System, erster->Next);
  if (!zweiter) return;
  for (int i = 0; i < kSchaltzeitenJeDatensatz; ++i)
    InsertSchaltDatenIntToMap(i + 1 + kSchaltzeitenJeDatensatz, *SchaltzeitFeld(*zweiter, i));
}

bool THeizungsuhr::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("THeizungsuhr::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  // The base match's result is ignored; the outcome depends only on whether a default name is
  // found, which then becomes the name.
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

bool THeizungsuhr::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("THeizungsuhr::Einfuegen");
  // The base insert runs only when at least one record has this object's type, and then gets the
  // whole map, other types included.
  for (const auto& [key, r] : records)
    if (r.Typ == Datentyp) return TDataBasis::Einfuegen(records);
  return false;
}

// --- Communication object and requests -------------------------------------

bool THeizungsuhr::ModifyHeizungsuhrSperrObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("THeizungsuhr::ModifyHeizungsuhrSperrObjekt");
  // The lock object exists, set 1, only when not deleting and both the clock and locking over the
  // bus are on; in every other case set 0 is passed.
  const int set = !loeschen && eHeizungsuhrAktiv == 1 && eSperrenUeberBus == 1 ? 1 : 0;
  return ModifyObject(set, kSperrObjektBasis, kSperrObjektOffset, interaktiv);
}

bool THeizungsuhr::CreateObjects() {
  LOG_FKT("THeizungsuhr::CreateObjects");
  return ModifyHeizungsuhrSperrObjekt(false, false);
}

bool THeizungsuhr::DeleteObjects() {
  LOG_FKT("THeizungsuhr::DeleteObjects");
  return ModifyHeizungsuhrSperrObjekt(true, false);
}

bool THeizungsuhr::SendDeviceRequest(std::uint8_t kind, bool flag) {
  LOG_FKT("THeizungsuhr::SendDeviceRequest");
  // The request lives on the stack; SendMessageA returns only after the window has handled it, so
  // the pointer stays valid, and a non-zero answer counts as success.
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = kind;
  request.Sender = this;
  request.Data = nullptr;
  request.Flag = flag;
  return SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool THeizungsuhr::CallModifyTastenWippenFunktion() {
  LOG_FKT("THeizungsuhr::CallModifyTastenWippenFunktion");
  return SendDeviceRequest(DEV_TASTEN_WIPPEN_FUNKTION, false);
}

bool THeizungsuhr::CallModifyHeizungsuhrAktivValue() {
  LOG_FKT("THeizungsuhr::CallModifyHeizungsuhrAktivValue");
  // The flag carries whether the clock is now active.
  return SendDeviceRequest(DEV_HEIZUNGSUHR_AKTIV, eHeizungsuhrAktiv == 1);
}

// --- Grid ------------------------------------------------------------------

void THeizungsuhr::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("THeizungsuhr::BuildInfoWindow");
  if (!grid) return;
  // Global parameter mode adds a third column for choosing parameters.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  AddRowComboBoxOnList(grid, Sprmavurtrfktk472::Text(SPR_HEIZUNGSUHR), TagHeizungsuhrAktiv,
                       static_cast<TEnumBool>(eHeizungsuhrAktiv), 0, ersteZeile);
  // The bus-lock row appears only while the clock is active, and the polarity row only while
  // locking over the bus is on too; changing either therefore refreshes the view.
  if (eHeizungsuhrAktiv == 1) {
    AddRowComboBoxYesList(grid, Sprmavurtrfktk472::Text(SPR_HEIZUNGSUHR_UEBER_BUS_SPERREN), TagSperrenUeberBus,
                          eSperrenUeberBus, 0, true);
    if (eSperrenUeberBus == 1) {
      const std::list<TComboWert> liste{
          {Sprmavurtrfktk472::Text(SPR_HEIZUNGSUHR_INVERTIERT), epsInvertiert},
          {Sprmavurtrfktk472::Text(SPR_HEIZUNGSUHR_NICHT_INVERTIERT), epsNichtInvertiert}};
      AddRowComboBox(grid, Sprmavurtrfktk472::Text(SPR_HEIZUNGSUHR_POLARITAET_SPERROBJEKT), TagPolaritaetSperrobjekt,
                     liste, ePolaritaetSperrobjekt, 0, true);
    }
  }
  // A given column or row is activated after the grid is built, through a posted message that runs
  // later.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void THeizungsuhr::WriteRecord() {
  LOG_FKT("THeizungsuhr::WriteRecord");
  // The main window is asked for this object's record by system, parent and Handle; if it returns
  // none, nothing is written.
  auto* r = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, GetParent()), Handle));
  if (r) Write(*r);
}

void THeizungsuhr::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("THeizungsuhr::GridComboBoxChange");
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  if (!combo) return;
  int wert = 0;
  // An editor without a selected item changes nothing.
  if (!combo->ItemValue(wert)) return;
  const auto neu = static_cast<std::uint8_t>(wert);
  bool schreiben = false, abgleichen = false, andere = false, ansicht = false;
  switch (cell.Tag) {
    case TagHeizungsuhrAktiv: {
      const std::uint8_t alt = eHeizungsuhrAktiv;
      // The field is set before the requests because ModifyHeizungsuhrSperrObjekt computes the
      // object set from it; an unchanged value stops here without writing.
      eHeizungsuhrAktiv = neu;
      if (alt == neu) break;
      // The key and rocker request goes first; if it or the lock object is refused, the old value
      // returns and only the view is refreshed.
      if (!CallModifyTastenWippenFunktion() || !ModifyHeizungsuhrSperrObjekt(false, true)) {
        eHeizungsuhrAktiv = alt;
        ansicht = true;
        break;
      }
      // The device is told the new active state only after both steps succeeded; its answer is not
      // checked.
      CallModifyHeizungsuhrAktivValue();
      schreiben = ansicht = abgleichen = true;
      break;
    }
    case TagSperrenUeberBus: {
      const std::uint8_t alt = eSperrenUeberBus;
      eSperrenUeberBus = neu;
      if (alt == neu) break;
      if (!ModifyHeizungsuhrSperrObjekt(false, true)) {
        eSperrenUeberBus = alt;
        ansicht = true;
        break;
      }
      schreiben = ansicht = abgleichen = true;
      break;
    }
    case TagPolaritaetSperrobjekt: {
      const std::uint8_t alt = ePolaritaetSperrobjekt;
      ePolaritaetSperrobjekt = neu;
      // Polarity affects no object and no other row here, so a change only writes the record and
      // refreshes the other views.
      if (alt != neu) schreiben = andere = true;
      break;
    }
    default:
      break;
  }
  // The record is written once after the field change; the messages are posted, so alignment and
  // refreshes run after the handler returns.
  if (schreiben) WriteRecord();
  if (abgleichen) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  if (andere) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
}

void THeizungsuhr::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("THeizungsuhr::GridEditChange"); }
void THeizungsuhr::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("THeizungsuhr::GridEllipseClick"); }
void THeizungsuhr::GridSpinEditChange(TObject*, TCell&, int, int) { LOG_FKT("THeizungsuhr::GridSpinEditChange"); }
void THeizungsuhr::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("THeizungsuhr::GridExit"); }
void THeizungsuhr::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("THeizungsuhr::GridExitCell"); }
void THeizungsuhr::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("THeizungsuhr::GridSpinEditOverflow");
}
void THeizungsuhr::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("THeizungsuhr::GridSpinEditUnderflow");
}

// --- Global parameters -----------------------------------------------------

void THeizungsuhr::SetGlobalParameter() {
  LOG_FKT("THeizungsuhr::SetGlobalParameter");
  ClearGlobalParameterMap();
  // Only the polarity row is registered, so WriteGlobalParameter has just that one value to copy.
  auto* parameter = new TGlobalParameter;
  parameter->Wert = 1;
  parameter->CellTag = TagPolaritaetSperrobjekt;
  InsertGlobalParameterDataIntoMap(TagPolaritaetSperrobjekt, parameter);
}

int THeizungsuhr::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                       std::string& message) {
  LOG_FKT("THeizungsuhr::WriteGlobalParameter");
  // Null arguments give -9 with the message left as it is.
  if (!target || !record) return -9;
  message.clear();
  // When the polarity is not among the parameters to change, 4 is returned without touching the
  // record.
  if (!ChangeParameter(TagPolaritaetSperrobjekt)) return 4;
  // A target clock that is not active gets nothing, and the message says why.
  if (!(record->*Heizungsuhr::HeizungsuhrAktiv)) {
    message = Sprmavurtrfktk472::Text(SPR_HEIZUNGSUHR_NICHT_AKTIV);
    return -9;
  }
  WriteParameter(record->*Heizungsuhr::PolaritaetSperrobjekt, static_cast<std::int8_t>(ePolaritaetSperrobjekt),
                 TagPolaritaetSperrobjekt);
  return 4;
}

}  // namespace MavuRtrFktK472
