/*
 * Implements the table-driven template through which a function's own values reach the record,
 * paste, global parameters and grid. A derived constructor describes each value once through Wert,
 * WertBool or StatusLedWert, each of which appends a TEigenerWert to FWerte. Write, InitFromDB,
 * Paste, SetGlobalParameter and WriteGlobalParameter then walk FWerte in that order, and the grid
 * handlers find a cell's entry by tag through WertZuTag. A combo or spin change runs
 * UebernehmeCombo or UebernehmeSpin, then Aendern, which fills TMarken; Nachbearbeiten then writes
 * the record and posts the marked messages. The entries point at members of the derived object, so
 * FWerte is usable only while that object lives.
 */
#include "FunktionVorlage.h"

#include <LogFkt.h>
#include <SprMavuBasicD.h>

#include <memory>

#include "Sprmavumodults.h"

namespace MavuTsFktK472 {

// Entries are (mode, text id) pairs for ZeileStatusLed. Because the status-LED value is a
// ComboWert row, the combo hands back the mode itself, not the position: choosing the third entry
// of kLedBetaetigung stores 4, not 2.
const std::vector<std::pair<int, int>> kLedMitStatus = {
    {0, SPR_LED_IMMER_AUS}, {1, SPR_LED_IMMER_EIN}, {2, SPR_LED_STATUS}, {3, SPR_LED_STATUS_INVERTIERT},
    {4, SPR_LED_BETAETIGUNG}};
const std::vector<std::pair<int, int>> kLedOhneBetaetigung = {
    {0, SPR_LED_IMMER_AUS}, {1, SPR_LED_IMMER_EIN}, {2, SPR_LED_STATUS}, {3, SPR_LED_STATUS_INVERTIERT}};
const std::vector<std::pair<int, int>> kLedBetaetigung = {
    {0, SPR_LED_IMMER_AUS}, {1, SPR_LED_IMMER_EIN}, {4, SPR_LED_BETAETIGUNG}};
// Entries are in shown order, not value order: mode 4 comes last, after 5 and 6.
const std::vector<std::pair<int, int>> kLedFunktionAktiv = {{0, SPR_LED_IMMER_AUS},
                                                            {1, SPR_LED_IMMER_EIN},
                                                            {5, SPR_LED_TASTENFKT_AKTIV},
                                                            {6, SPR_LED_TASTENFKT_INAKTIV},
                                                            {4, SPR_LED_BETAETIGUNG}};

const std::string& TsText(int id) { return Sprmavumodults::Text(id); }

// Only the four type facts are stored here. FWerte stays empty and FLed null until the derived
// constructor describes its values, so nothing table-driven may run from this body.
TFunktionVorlage::TFunktionVorlage(void* hMainWnd, int System, int Parent, std::string Name, int Handle, int typ,
                                   int quickHelp, int nameId, int ledZeile)
    : TFunktionBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FTyp(typ),
      FQuickHelpOffset(quickHelp),
      FNameId(nameId),
      FStatusLedZeile(ledZeile) {
  LOG_FKT("TFunktionVorlage::TFunktionVorlage");
}

TFunktionVorlage::~TFunktionVorlage() { LOG_FKT("TFunktionVorlage::~TFunktionVorlage"); }

int TFunktionVorlage::GetQuickHelpIndexOffset() const {
  LOG_FKT("TFunktionVorlage::GetQuickHelpIndexOffset");
  return FQuickHelpOffset;
}

// Adds nothing to the base name; the container is the one that appends the bracketed default name.
std::string TFunktionVorlage::GetName(bool mitZusatz) const {
  LOG_FKT("TFunktionVorlage::GetName");
  return TDataBasis::GetName(mitZusatz);
}

int TFunktionVorlage::GetTyp() {
  LOG_FKT("TFunktionVorlage::GetTyp");
  return FTyp;
}
int TFunktionVorlage::ListStyle() {
  LOG_FKT("TFunktionVorlage::ListStyle");
  return 1;
}
int TFunktionVorlage::GetIcon() {
  LOG_FKT("TFunktionVorlage::GetIcon");
  return 0;
}
// Functions accept neither children nor drops, and Drop does nothing.
bool TFunktionVorlage::AllowChild(int) {
  LOG_FKT("TFunktionVorlage::AllowChild");
  return false;
}
bool TFunktionVorlage::AllowDrop(TDataBasis*) {
  LOG_FKT("TFunktionVorlage::AllowDrop");
  return false;
}
void TFunktionVorlage::Drop(TDataBasis*) { LOG_FKT("TFunktionVorlage::Drop"); }
bool TFunktionVorlage::GlobalParameterEnabled() {
  LOG_FKT("TFunktionVorlage::GlobalParameterEnabled");
  return true;
}

std::string TFunktionVorlage::GetDefaultName() const {
  LOG_FKT("TFunktionVorlage::GetDefaultName");
  // The text is looked up on every call from the id given at construction, not cached.
  return TsText(FNameId);
}

TEnumFktStatusLed TFunktionVorlage::GetFktStatusLed() {
  LOG_FKT("TFunktionVorlage::GetFktStatusLed");
  // Without a registered status-LED byte, which is the case for rocker functions, the base's mode
  // 0 is reported; otherwise the stored byte is returned as the mode.
  if (!FLed) return TFunktionBasis::GetFktStatusLed();
  return static_cast<TEnumFktStatusLed>(*FLed);
}

void TFunktionVorlage::SetFktStatusLed(TEnumFktStatusLed mode) {
  LOG_FKT("TFunktionVorlage::SetFktStatusLed");
  // Without FLed the new mode is dropped. With it, only the byte changes: no record is written and
  // no refresh is posted.
  if (FLed) *FLed = static_cast<std::int8_t>(mode);
}

namespace {
// Row tag of the status-LED mode.
constexpr int kTagStatusLed = 6;

// Appends a value of that row tag, a global parameter when it has a row.
TEigenerWert& NeuerWert(std::vector<TEigenerWert>& werte, int tag, TEingabe eingabe, TAuffrischung auffrischung) {
  TEigenerWert& w = werte.emplace_back();
  w.Tag = tag;
  w.Eingabe = eingabe;
  w.Auffrischung = auffrischung;
  // A value described without a row (tag -1) never becomes a global parameter; SetGlobalParameter
  // and WriteGlobalParameter also check the tag themselves.
  w.Global = tag >= 0;
  return w;
}
}  // namespace

// Describes a byte value kept in a 32-bit record field. Write widens it, and AusDatensatz later
// takes only the field's low byte back.
TEigenerWert& TFunktionVorlage::Wert(int tag, std::int8_t& byte, std::int32_t TDatenStruktur::*param,
                                     TEingabe eingabe, TAuffrischung auffrischung) {
  TEigenerWert& w = NeuerWert(FWerte, tag, eingabe, auffrischung);
  w.Byte = &byte;
  w.Param = param;
  return w;
}

// Describes an int value that goes to and from its record field whole.
TEigenerWert& TFunktionVorlage::Wert(int tag, int& ganz, std::int32_t TDatenStruktur::*param, TEingabe eingabe,
                                     TAuffrischung auffrischung) {
  TEigenerWert& w = NeuerWert(FWerte, tag, eingabe, auffrischung);
  w.Ganz = &ganz;
  w.Param = param;
  return w;
}

// Describes a byte value kept in a bool field. With Param left null, Write stores Lesen() != 0 and
// reading back gives 1 or 0; for example, byte 7 is written as true and read back as 1.
TEigenerWert& TFunktionVorlage::WertBool(int tag, std::int8_t& byte, bool TDatenStruktur::*feld, TEingabe eingabe,
                                         TAuffrischung auffrischung) {
  TEigenerWert& w = NeuerWert(FWerte, tag, eingabe, auffrischung);
  w.Byte = &byte;
  w.Bool = feld;
  return w;
}

// FLed is pointed at the same byte the combo row edits, so GetFktStatusLed and SetFktStatusLed see
// every grid change. Einfuegen false makes Paste keep the current mode.
TEigenerWert& TFunktionVorlage::StatusLedWert(std::int8_t& byte, std::int32_t TDatenStruktur::*param) {
  FLed = &byte;
  TEigenerWert& w = Wert(kTagStatusLed, byte, param, TEingabe::ComboWert);
  w.Einfuegen = false;
  return w;
}

TEigenerWert* TFunktionVorlage::WertZuTag(int tag) {
  // Negative tags never match, so values without a row cannot be reached from a cell. If two
  // entries share a tag, the one described first wins.
  if (tag < 0) return nullptr;
  for (TEigenerWert& w : FWerte)
    if (w.Tag == tag) return &w;
  return nullptr;
}

void TFunktionVorlage::Write(TDatenStruktur& record) {
  LOG_FKT("TFunktionVorlage::Write");
  // The base writes the head first, then each own value overwrites its field. An entry with Param
  // uses it, otherwise Bool is used, and an entry with neither is skipped. A byte -3 is written as
  // the int32 -3.
  TDataBasis::Write(record);
  for (const TEigenerWert& w : FWerte) {
    if (w.Param) record.*w.Param = static_cast<std::int32_t>(w.Lesen());
    else if (w.Bool) record.*w.Bool = w.Lesen() != 0;
  }
}

void TFunktionVorlage::AusDatensatz(TEigenerWert& w, const TDatenStruktur& record) {
  if (w.Param) {
    const std::int32_t feld = record.*w.Param;
    // For byte values only the low byte counts. Field 0x00000105 gives 5, and field -3
    // (0xFFFFFFFD) gives 0xFD, which is stored as int8 -3. Int values take the field whole.
    w.Setzen(w.Byte ? static_cast<std::int8_t>(feld & 0xFF) : feld);
  } else if (w.Bool) {
    w.Setzen(record.*w.Bool ? 1 : 0);
  }
}

void TFunktionVorlage::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TFunktionVorlage::InitFromDB");
  TDataBasis::InitFromDB(record);
  // Every own value is read here, whatever its Einfuegen flag says.
  for (TEigenerWert& w : FWerte) AusDatensatz(w, record);
}

bool TFunktionVorlage::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TFunktionVorlage::Einfuegen");
  for (const auto& [key, record] : records) {
    // The whole map goes to the base as soon as one record has this function's type; a map without
    // such a record is refused and the base is never called.
    if (record.Typ == GetTyp()) return TDataBasis::Einfuegen(records);
  }
  return false;
}

TDatenStruktur TFunktionVorlage::KopierterDatensatz(TDatenManager<TDatenStruktur>* source, std::string& message,
                                                   bool& ergebnis) {
  LOG_FKT("TFunktionVorlage::KopierterDatensatz");
  // The error prefix is built from the own name, for example "Name:\n", ahead of the language
  // text.
  const std::string prefix = GetName(true) + ":\n";
  // A null source goes the same way as a missing filter result and throws the "data source not
  // found" error.
  std::unique_ptr<TDatenManager<TDatenStruktur>> gefiltert(
      source ? source->Filter("Typ", static_cast<std::int16_t>(GetTyp())) : nullptr);
  if (!gefiltert)
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_DATENQUELLE_NICHT_GEFUNDEN), BasisText, __FILE__,
                      __LINE__);
  TDatenStruktur* erster = gefiltert->GetCount() > 0 ? gefiltert->GetFirst() : nullptr;
  if (!erster)
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_KEINE_GUELTIGEN_DATEN), BasisText, __FILE__, __LINE__);
  // The record is copied before the filtered manager is released, so the returned value stays
  // valid after the filter is gone.
  TDatenStruktur kopie = *erster;
  gefiltert.reset();
  // Runs only when neither throw fired, so a source without a record of the own type pastes
  // nothing at all.
  ergebnis = TDataBasis::Paste(source, message);
  return kopie;
}

bool TFunktionVorlage::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TFunktionVorlage::Paste");
  bool ergebnis = false;
  const TDatenStruktur kopie = KopierterDatensatz(source, message, ergebnis);
  // Own values marked Einfuegen are taken from the copy after the base paste and override it; the
  // status-LED value keeps its current mode.
  for (TEigenerWert& w : FWerte)
    if (w.Einfuegen) AusDatensatz(w, kopie);
  return ergebnis;
}

void TFunktionVorlage::SetGlobalParameter() {
  LOG_FKT("TFunktionVorlage::SetGlobalParameter");
  // Old entries are cleared first, so calling this again does not register any tag twice.
  ClearGlobalParameterMap();
  for (const TEigenerWert& w : FWerte) {
    if (!w.Global || w.Tag < 0) continue;
    auto* p = new TGlobalParameter();
    p->Wert = 1;
    p->CellTag = w.Tag;
    // The dependent tags come from Abhaengig, which a derived constructor fills after Wert
    // returns, so they have to be set before this runs.
    for (int tag : w.Abhaengig) p->AddDependentCellTag(tag);
    InsertGlobalParameterDataIntoMap(w.Tag, p);
  }
}

int TFunktionVorlage::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                           std::string& message) {
  LOG_FKT("TFunktionVorlage::WriteGlobalParameter");
  // Answers -9 when target or record is null, and otherwise 4 with message cleared. target is only
  // checked; the values are written into record.
  if (!target || !record) return -9;
  for (const TEigenerWert& w : FWerte) {
    if (!w.Global || w.Tag < 0) continue;
    // Only Global entries with a row are written, each under its own tag, with a byte value
    // widened as in Write.
    if (w.Param) WriteParameter(record->*w.Param, static_cast<std::int32_t>(w.Lesen()), w.Tag);
    else if (w.Bool) WriteParameter(record->*w.Bool, w.Lesen() != 0, w.Tag);
  }
  message.clear();
  return 4;
}

bool TFunktionVorlage::Rahmen(TDrawGridSE* grid) {
  if (!grid) return false;
  // Global-parameter mode adds a third column to the grid.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  return true;
}

void TFunktionVorlage::Abschluss(int col, int row) {
  // Posting needs only one of col or row to be 0 or more; both negative means there is no cell to
  // activate.
  if (col >= 0 || row >= 0) Post(WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

void TFunktionVorlage::ZeileCombo(TDrawGridSE* grid, int captionId, int tag,
                                  const std::vector<std::pair<int, int>>& eintraege, int wert, int rowNumber) {
  std::list<TComboWert> liste;
  for (const auto& [w, textId] : eintraege) liste.emplace_back(TsText(textId), w, -1, -1, -1);
  AddRowComboBox(grid, TsText(captionId), tag, liste, wert, rowNumber, true);
}

void TFunktionVorlage::ZeileJaNein(TDrawGridSE* grid, int captionId, int tag, int wert) {
  // Any non-zero value shows as yes.
  AddRowComboBoxYes(grid, TsText(captionId), tag, wert != 0 ? ebTrue : ebFalse, 0, true);
}

void TFunktionVorlage::ZeileSpin(TDrawGridSE* grid, int captionId, int tag, int max, int min, int wert, int step) {
  // The callers' order is max, min, wert, step, while AddRowSpinEdit gets step ahead of the value;
  // the order of the arguments matters here.
  AddRowSpinEdit(grid, TsText(captionId), tag, max, min, step, wert, 0, true);
}

void TFunktionVorlage::ZeileStatusLed(TDrawGridSE* grid, const std::vector<std::pair<int, int>>& eintraege) {
  // When there is no FLed the row shows mode 0, and it sits at the row number given to the
  // constructor.
  ZeileCombo(grid, 12019, kTagStatusLed, eintraege, FLed ? *FLed : 0, FStatusLedZeile);
}

bool TFunktionVorlage::ComboWert(TObject* sender, TEingabe eingabe, int& wert) {
  // ComboIndex rows take the position from a TComboBox, where a negative position means nothing is
  // chosen. The chosen position is the stored value, so the list's values must equal their
  // positions.
  if (eingabe == TEingabe::ComboIndex) {
    auto* combo = dynamic_cast<TComboBox*>(sender);
    if (!combo || combo->ItemIndex < 0) return false;
    wert = combo->ItemIndex;
    return true;
  }
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  if (!combo) return false;
  // -1 is preset so that an ItemValue that leaves wert untouched counts as no choice. An entry
  // whose real value is -1 is therefore never stored either.
  wert = -1;
  combo->ItemValue(wert);
  // An editor without a chosen entry hands in nothing to store.
  return wert != -1;
}

void TFunktionVorlage::Aendern(TEigenerWert& w, int neu, TMarken& marken) {
  // Byte values are compared after truncation, so 260 becomes 4 and counts as a change only if the
  // byte is not already 4.
  if (w.Byte) neu = static_cast<std::int8_t>(neu);
  if (neu == w.Lesen()) return;
  w.Setzen(neu);
  marken.Datensatz = true;
  // A change always marks the record and exactly one refresh, which Auffrischung chooses.
  if (w.Auffrischung == TAuffrischung::Ansicht) marken.Ansicht = true;
  else marken.Andere = true;
}

bool TFunktionVorlage::UebernehmeCombo(TObject* sender, const TCell& cell, TMarken& marken) {
  TEigenerWert* w = WertZuTag(cell.Tag);
  // The answer is true for any combo row, even when the editor hands in no value, so a derived
  // handler can tell "mine" from "not mine" apart from whether anything changed.
  if (!w || (w->Eingabe != TEingabe::ComboWert && w->Eingabe != TEingabe::ComboIndex)) return false;
  int neu = 0;
  if (ComboWert(sender, w->Eingabe, neu)) Aendern(*w, neu, marken);
  return true;
}

bool TFunktionVorlage::UebernehmeSpin(TObject* sender, const TCell& cell, TMarken& marken) {
  TEigenerWert* w = WertZuTag(cell.Tag);
  if (!w || w->Eingabe != TEingabe::Spin) return false;
  // A sender that is not a spin editor, arriving on a spin row, still counts as handled but
  // changes nothing.
  if (!sender || !sender->ClassNameIs("TMvSpinEdit")) return true;
  const auto* spin = static_cast<const TMvSpinEdit*>(sender);
  // The spin value is cut to int16 here and then to int8 for byte values, so 300 on a byte value
  // stores 44.
  Aendern(*w, static_cast<std::int16_t>(spin->Value), marken);
  return true;
}

void TFunktionVorlage::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionVorlage::GridComboBoxChange");
  if (!sender) return;
  TMarken marken;
  UebernehmeCombo(sender, cell, marken);
  // When no own value changed the marks stay empty, and Nachbearbeiten writes and posts nothing.
  Nachbearbeiten(marken, col, row);
}

void TFunktionVorlage::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionVorlage::GridExitCell");
  if (!grid || !sender) return;
  // On cell exit only spin editors are taken; combo changes come through GridComboBoxChange.
  if (!sender->ClassNameIs("TMvSpinEdit")) return;
  TMarken marken;
  UebernehmeSpin(sender, cell, marken);
  Nachbearbeiten(marken, col, row);
}

bool TFunktionVorlage::SchreibeDatensatz() {
  LOG_FKT("TFunktionVorlage::SchreibeDatensatz");
  // The record is fetched again on each write, identified by System, the parent handle and the own
  // Handle.
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, GetParent()), Handle));
  // Without a current device the main window has no record to give.
  if (!record) return false;
  // Write fills the main window's record in place, and nothing is sent back afterwards.
  Write(*record);
  return true;
}

void TFunktionVorlage::Nachbearbeiten(const TMarken& marken, int col, int row) {
  // The record is written before any post, so the handlers of the posted messages already read the
  // new record.
  if (marken.Datensatz) SchreibeDatensatz();
  const auto c = static_cast<WPARAM>(col);
  const auto r = static_cast<LPARAM>(row);
  if (marken.Abgleich) Post(WM_USER_ABGLEICHFORMVERW, c, r);
  if (marken.Ansicht) Post(WM_USER_AKTUALISIEREANSICHT, c, r);
  if (marken.Andere) Post(WM_USER_AKTUALISIEREANDERE, 0, 0);
  if (marken.Baumnamen) Post(WM_USER_UPDATETREENAMES, 0, 0);
}

void* TFunktionVorlage::FrageGeraet(std::uint8_t kind) {
  LOG_FKT("TFunktionVorlage::FrageGeraet");
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = kind;
  request.Sender = this;
  request.Data = nullptr;
  // A zero answer gives null even if the receiver filled Data.
  if (SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) == 0) return nullptr;
  return request.Data;
}

void TFunktionVorlage::Post(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Posted, not sent, so the receivers run only after the current handler has returned.
  PostMessageA(GetWindowHandle(), msg, wParam, lParam);
}

}  // namespace MavuTsFktK472
