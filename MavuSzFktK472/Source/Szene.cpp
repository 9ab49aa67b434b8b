/*
 * Keeps the per-output settings of one light scene in FAusgaenge and moves them between the
 * database, the property grid and the copy-settings machinery. InitFromDB reads the entries from
 * the chain of secondary records that starts at the head record's Next, and Write rebuilds that
 * chain from the list. BuildInfoWindow turns each entry into grid rows whose tags encode the
 * output number. The grid handlers decode the tag, change the entry, store the whole object again
 * through WriteOwnRecord and post a refresh message. Which value row an output gets depends on the
 * parent TSzenenFunktion's data type and value type for that output.
 */
#include "Szene.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <cstdio>
#include <list>
#include <memory>
#include <set>

#include "Sprmavuszfktk472.h"
#include "SzenenFunktion.h"

namespace MavuSzFktK472 {

using namespace K472Felder;

namespace {
// Added to a row's base tag to give the quick-help index passed with that row, so every percent
// row uses 570 + 33 = 603 whatever its output.
constexpr int kQuickHelpOffset = 570;
// Row tags: 1 general title, 2 name; per output n: title 3 + n, sent 13 + n,
// switching value 23 + n, percent 33 + n, byte value 43 + n, blind 53 + n.
constexpr int kTagAllgemein = 1;
constexpr int kTagBezeichnung = 2;
// Each per-output block holds tags base + 1 to base + AnzahlAusgaenge, eight wide. Because the
// blocks are 10 apart they never overlap: sent rows are 14..21 and switching rows 24..31.
constexpr int kTagTitel = 3;
constexpr int kTagSenden = 13;
constexpr int kTagSchalten = 23;
constexpr int kTagProzent = 33;
constexpr int kTagByte = 43;
constexpr int kTagJalousie = 53;

std::string Txt(int id) { return Sprmavuszfktk472::Text(id); }

// Uses the language text of id as the printf format, so that text has to hold one int conversion
// for a; snprintf cuts the result at 95 bytes.
std::string Format(int id, int a) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, Txt(id).c_str(), a);
  return buffer;
}

// WriteGlobalParameter passes a handle and an output number here.
std::string Format(int id, int a, int b) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, Txt(id).c_str(), a, b);
  return buffer;
}

// Output number of a tag in the block that starts at base + 1; 0 when the
// tag is outside that block.
int AusgangVonTag(int tag, int base) {
  // Example with base 33: tag 35 gives output 2, tag 33 gives 0, and tag 42 gives 0 because 42 >
  // 33 + 8.
  return tag > base && tag <= base + TSzene::AnzahlAusgaenge ? tag - base : 0;
}
}  // namespace

// FAusgaenge starts empty; SetDefaultValues or InitFromDB fills it.
TSzene::TSzene(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FQuickHelpOffset(kQuickHelpOffset) {
  LOG_FKT("TSzene::TSzene");
}

TSzene::~TSzene() { LOG_FKT("TSzene::~TSzene"); }

int TSzene::GetQuickHelpIndexOffset() const {
  LOG_FKT("TSzene::GetQuickHelpIndexOffset");
  return FQuickHelpOffset;
}

std::string TSzene::GetName(bool mitZusatz) const {
  LOG_FKT("TSzene::GetName");
  return TDataBasis::GetName(mitZusatz);
}

int TSzene::GetTyp() {
  LOG_FKT("TSzene::GetTyp");
  return Datentyp;
}

int TSzene::ListStyle() {
  LOG_FKT("TSzene::ListStyle");
  return 1;
}

int TSzene::GetIcon() {
  LOG_FKT("TSzene::GetIcon");
  return 44;
}

bool TSzene::AllowChild(int) {
  LOG_FKT("TSzene::AllowChild");
  return false;
}

bool TSzene::AllowDrop(TDataBasis* other) {
  LOG_FKT("TSzene::AllowDrop");
  if (other) other->GetTyp();
  return false;
}

void TSzene::Drop(TDataBasis*) { LOG_FKT("TSzene::Drop"); }

// The copyable settings are the tags that SetGlobalParameter registers.
bool TSzene::GlobalParameterEnabled() {
  LOG_FKT("TSzene::GlobalParameterEnabled");
  return true;
}

bool TSzene::CreateObjects() {
  LOG_FKT("TSzene::CreateObjects");
  return true;
}

// Changes the name in memory only; nothing is written here.
void TSzene::SetBezeichnungSzene(const std::string& text) {
  LOG_FKT("TSzene::SetBezeichnungSzene");
  SetName(text);
}

// Example: "Grün" is five bytes, but the second byte of "ü" (0xBC) matches 10xxxxxx and is not
// counted, giving 4. An empty text counts 0.
bool TSzene::CheckTextLength(const std::string& text, int maximum) {
  LOG_FKT("TSzene::CheckTextLength");
  // Characters, not bytes: continuation bytes of UTF-8 do not count.
  int zeichen = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++zeichen;
  return zeichen <= maximum;
}

// n = 0 and n = 1 both give index 0, and n = 3 gives index 2. An index at or past the list size
// gives null.
TSzene::TAusgang* TSzene::FindAusgang(int n) {
  LOG_FKT("TSzene::FindAusgang");
  if (n < 0 || FAusgaenge.empty()) return nullptr;
  const size_t index = n == 0 ? 0 : static_cast<size_t>(n - 1);
  return index < FAusgaenge.size() ? &FAusgaenge[index] : nullptr;
}

const TSzene::TAusgang* TSzene::GetAusgang(int n) const {
  LOG_FKT("TSzene::GetAusgang");
  // Unlike FindAusgang, n = 0 gives null here.
  return n >= 1 && n <= static_cast<int>(FAusgaenge.size()) ? &FAusgaenge[static_cast<size_t>(n - 1)] : nullptr;
}

void TSzene::SetDefaultValues() {
  LOG_FKT("TSzene::SetDefaultValues");
  // Appends without clearing; on an empty list this leaves exactly eight entries.
  for (int i = 0; i < AnzahlAusgaenge; ++i) FAusgaenge.push_back(TAusgang{});
  // If the parent is not found, ModifyDefaultValues changes nothing, but the entries already hold
  // the same values from TAusgang's member initializers.
  for (int n = 1; n <= AnzahlAusgaenge; ++n) ModifyDefaultValues(n, true);
  // Runs after the entries exist, because SetGlobalParameter adds tags only for outputs in
  // FAusgaenge.
  SetGlobalParameter();
}

bool TSzene::ModifyDefaultValues(int n, bool clearSend) {
  LOG_FKT("TSzene::ModifyDefaultValues");
  TAusgang* a = FindAusgang(n);
  if (!a || !GetPointerFromHandle(Parent)) return false;
  a->TitleState = gtsOffenStart;
  a->eWertSchaltenAusgang = ebTrue;
  a->nWertProzent = 0;
  a->nWertByte = 0;
  a->eJalousiePosition = ejpAb;
  // Without clearSend, an output that was sent stays sent and only its values return to defaults.
  if (clearSend) a->eAusgangSenden = ebFalse;
  return true;
}

bool TSzene::NeedAusgang(int n) {
  LOG_FKT("TSzene::NeedAusgang");
  // Outputs 9 and above are never reported as sent, even when a stored chain yields more than
  // eight entries.
  if (n >= 9) return false;
  const TAusgang* a = FindAusgang(n);
  return a && a->eAusgangSenden != 0;
}

void TSzene::Write(TDatenStruktur& record) {
  LOG_FKT("TSzene::Write");
  // Read before TDataBasis::Write runs, so the chain stored before is the one removed, whatever
  // that call does to record.Next.
  const int oldNext = record.Next;
  TDataBasis::Write(record);
  DeleteNebenDatensaetze(record, oldNext);
  // An entry without a new record is not stored; the next one is chained to
  // the last record obtained.
  TDatenStruktur* previous = &record;
  for (const TAusgang& a : FAusgaenge) {
    TDatenStruktur* neben = GetNewNebenDatensatz(previous);
    if (!neben) continue;
    neben->*SzeneAusgang::WertProzent = a.nWertProzent;
    neben->*SzeneAusgang::WertByte = a.nWertByte;
    neben->*SzeneAusgang::JalousiePosition = static_cast<std::int8_t>(a.eJalousiePosition);
    neben->*SzeneAusgang::AusgangSenden = a.eAusgangSenden;
    neben->*SzeneAusgang::WertSchaltenAusgang = a.eWertSchaltenAusgang;
    previous = neben;
  }
}

void TSzene::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TSzene::InitFromDB");
  TDataBasis::InitFromDB(record);
  // The list is rebuilt only from the chain, so its length is the chain's length and need not be
  // eight.
  FAusgaenge.clear();
  TDatenStruktur* neben = record.Next > 0 ? GetDatensatz(System, record.Next) : nullptr;
  // The chain ends at a record already read (a chain that runs back into
  // itself) or at one that belongs to another object, as the compiler's
  // readers end it.
  std::set<int> gelesen{record.Handle};
  for (; neben && neben->Parent == record.Handle && gelesen.insert(neben->Handle).second;) {
    TAusgang a;
    a.TitleState = gtsOffenStart;
    // Only the low byte is kept and read as signed: a stored 0x1FF becomes 0xFF, which is read as
    // -1.
    a.eAusgangSenden = static_cast<std::int8_t>(neben->*SzeneAusgang::AusgangSenden & 0xFF);
    a.eWertSchaltenAusgang = static_cast<std::int8_t>(neben->*SzeneAusgang::WertSchaltenAusgang & 0xFF);
    a.nWertProzent = neben->*SzeneAusgang::WertProzent;
    a.nWertByte = neben->*SzeneAusgang::WertByte;
    a.eJalousiePosition =
        static_cast<TEnumJalousiePosition>(static_cast<std::int8_t>(neben->*SzeneAusgang::JalousiePosition & 0xFF));
    FAusgaenge.push_back(a);
    neben = neben->Next > 0 ? GetDatensatz(System, neben->Next) : nullptr;
  }
}

bool TSzene::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TSzene::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  // Re-registered after the base sync so the copyable tags match the current number of outputs.
  SetGlobalParameter();
  return true;
}

bool TSzene::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TSzene::Einfuegen");
  // The base insertion runs only when at least one record has the scene type; an empty map gives
  // false.
  for (const auto& [handle, record] : records)
    if (record.Typ == Datentyp) return TDataBasis::Einfuegen(records);
  return false;
}

void TSzene::SetGlobalParameter() {
  LOG_FKT("TSzene::SetGlobalParameter");
  // Cleared first so that tags of outputs no longer in the list do not remain.
  ClearGlobalParameterMap();
  auto registriere = [this](int tag) {
    auto* p = new TGlobalParameter;
    p->CellTag = tag;
    p->Wert = 1;
    InsertGlobalParameterDataIntoMap(tag, p);
  };
  registriere(kTagBezeichnung);
  // Titles are not registered. With eight outputs this adds 5 × 8 = 40 tags to the name tag, 41 in
  // all.
  for (int n = 1; n <= static_cast<int>(FAusgaenge.size()); ++n)
    for (int base : {kTagSenden, kTagSchalten, kTagProzent, kTagByte, kTagJalousie}) registriere(base + n);
}

// Returns -9 when target or record is null or the filter yields no manager. Returns 0 with a
// message when the target has fewer output records than this scene has outputs, and 4 with an
// empty message once every output is written.
int TSzene::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                 std::string& message) {
  LOG_FKT("TSzene::WriteGlobalParameter");
  if (!target || !record) return -9;
  WriteParameter(record->Name, Name, kTagBezeichnung);
  // The filtered manager writes its records back into the target manager
  // when it is deleted.
  std::unique_ptr<TDatenManager<TDatenStruktur>> kinder(target->Filter("Parent", record->Handle));
  if (!kinder) return -9;
  std::vector<TDatenStruktur*> kette{record};
  // kette[0] is the head and kette[n] the record for output n. The size bound ends a chain that
  // loops through the filtered records after at most GetCount() + 1 entries.
  for (int next = record->Next; next > 0 && kette.size() <= static_cast<size_t>(kinder->GetCount());) {
    TDatenStruktur* gefunden = nullptr;
    // Linear search among the filtered records; a Next that is not among them ends the chain.
    for (TDatenStruktur* r = kinder->GetFirst(); r; r = kinder->GetNext())
      if (r->Handle == next) {
        gefunden = r;
        break;
      }
    if (!gefunden) break;
    kette.push_back(gefunden);
    next = gefunden->Next;
  }
  int n = 0;
  for (const TAusgang& a : FAusgaenge) {
    ++n;
    // Example: eight outputs but five output records give kette size 6, so n = 6 stops with the
    // handle and 6 in the message, after outputs 1 to 5 were written.
    if (static_cast<size_t>(n) >= kette.size()) {
      message = Format(SPR_HANDLE_INDEX, record->Handle, n);
      return 0;
    }
    TDatenStruktur& ziel = *kette[static_cast<size_t>(n)];
    WriteParameter(ziel.*SzeneAusgang::AusgangSenden, static_cast<int>(a.eAusgangSenden), kTagSenden + n);
    WriteParameter(ziel.*SzeneAusgang::WertSchaltenAusgang, static_cast<int>(a.eWertSchaltenAusgang), kTagSchalten + n);
    WriteParameter(ziel.*SzeneAusgang::WertProzent, a.nWertProzent, kTagProzent + n);
    WriteParameter(ziel.*SzeneAusgang::WertByte, a.nWertByte, kTagByte + n);
    WriteParameter(ziel.*SzeneAusgang::JalousiePosition, static_cast<int>(a.eJalousiePosition), kTagJalousie + n);
  }
  message.clear();
  return 4;
}

void TSzene::WriteOwnRecord() {
  LOG_FKT("TSzene::WriteOwnRecord");
  // The main window is asked synchronously for this object's stored record by system, parent and
  // handle. When it returns null, nothing is written.
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Parent), Handle));
  if (record) Write(*record);
}

void TSzene::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TSzene::BuildInfoWindow");
  if (!grid) return;
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  BindGroupTitleEvent(*grid, this);
  AddRowCaption(grid, kTagAllgemein, Txt(SPR_ALLGEMEIN), "", FAllgemeinTitleState, ersteZeile);
  if (IsGroupOpen(FAllgemeinTitleState)) AddRowEditFeld(grid, Txt(SPR_BEZEICHNUNG), kTagBezeichnung, Name, 0, true, 0);
  // Without a parent TSzenenFunktion the output rows are left out, since each output's kind is
  // read from it.
  auto* funktion = dynamic_cast<TSzenenFunktion*>(GetPointerFromHandle(Parent));
  if (!funktion) return;
  const std::list<TComboWert> positionen{{Txt(SPR_AUF), ejpAuf}, {Txt(SPR_AB), ejpAb}};
  int n = 0;
  for (const TAusgang& a : FAusgaenge) {
    ++n;
    AddRowCaption(grid, kTagTitel + n, Format(SPR_AUSGANG_NR, n), "", a.TitleState, true);
    if (!IsGroupOpen(a.TitleState)) continue;
    AddRowComboBoxYes(grid, Txt(SPR_AUSGANG_SENDEN), kTagSenden + n, static_cast<TEnumBool>(a.eAusgangSenden),
                      FQuickHelpOffset + kTagSenden, true);
    // Value rows are shown only for an output whose send flag is exactly ebTrue.
    if (a.eAusgangSenden != ebTrue) continue;
    switch (funktion->GetDatentypAusgang(n)) {
      case edaSchalten:
        AddRowComboBoxOn(grid, Txt(SPR_WERT), kTagSchalten + n, static_cast<TEnumBool>(a.eWertSchaltenAusgang),
                         FQuickHelpOffset + kTagSchalten, true);
        break;
      case edaWert:
        // A value output whose value type is neither percent nor byte gets no value row.
        if (funktion->GetWerteTypAusgang(n) == ewtProzent)
          AddRowSpinEdit(grid, Txt(SPR_WERT_PROZENT), kTagProzent + n, 100, 0, 1, a.nWertProzent,
                         FQuickHelpOffset + kTagProzent, true);
        else if (funktion->GetWerteTypAusgang(n) == ewtByte)
          AddRowSpinEdit(grid, Txt(SPR_WERT_BYTE), kTagByte + n, 255, 0, 1, a.nWertByte,
                         FQuickHelpOffset + kTagByte, true);
        break;
      case edaJalousie:
        AddRowComboBox(grid, Txt(SPR_JALOUSIEPOSITION), kTagJalousie + n, positionen, a.eJalousiePosition,
                       FQuickHelpOffset + kTagJalousie, true);
        break;
      // edaKeiner, which GetDatentypAusgang returns for an output the function does not have, ends
      // here without a value row.
      default:
        break;
    }
  }
  // Negative col and row post nothing; otherwise restoring the active cell is queued after this
  // rebuild.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, col, row);
}

void TSzene::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TSzene::GridComboBoxChange");
  if (!sender) return;
  int n = 0;
  int feld = 0;
  // The tag is tried against the three combo blocks in turn; tag 25 matches base 23 and selects
  // the switching value of output 2.
  for (int base : {kTagSenden, kTagSchalten, kTagJalousie})
    if ((n = AusgangVonTag(cell.Tag, base)) != 0) {
      feld = base;
      break;
    }
  if (n == 0 || static_cast<int>(FAusgaenge.size()) < n) return;
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  int value = -1;
  if (!combo || !combo->ItemValue(value)) return;
  TAusgang& a = FAusgaenge[static_cast<size_t>(n - 1)];
  const int alt = feld == kTagSenden     ? a.eAusgangSenden
                  : feld == kTagSchalten ? a.eWertSchaltenAusgang
                                         : static_cast<int>(a.eJalousiePosition);
  // Re-selecting the current value stores nothing and posts nothing.
  if (value == alt) return;
  if (feld == kTagSenden)
    a.eAusgangSenden = static_cast<std::int8_t>(value);
  else if (feld == kTagSchalten)
    a.eWertSchaltenAusgang = static_cast<std::int8_t>(value);
  else
    a.eJalousiePosition = static_cast<TEnumJalousiePosition>(value);
  // The whole object, with every other output, is written again after the single field changed.
  WriteOwnRecord();
  // A send-flag change adds or removes the value row, so the own view is rebuilt; other changes
  // post a refresh of the other views.
  if (feld == kTagSenden)
    PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, col, row);
  else
    PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TSzene::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TSzene::GridExitCell");
  if (!grid || !sender) return;
  if (sender->ClassNameIs("TDrawGridSEEdit")) {
    if (cell.Tag != kTagBezeichnung) return;
    const std::string alt = Name;
    SetName(static_cast<TDrawGridSEEdit*>(sender)->Text);
    // SetName is applied before the comparison, so an unchanged name returns without writing or
    // posting.
    if (Name == alt) return;
    WriteOwnRecord();
    PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
    PostMessageA(GetWindowHandle(), WM_USER_UPDATETREENAMES, 0, 0);
    return;
  }
  if (!sender->ClassNameIs("TMvSpinEdit")) return;
  // Percent tags 34..41 are tried first, then byte tags 44..51; any other spin cell is ignored.
  int n = AusgangVonTag(cell.Tag, kTagProzent);
  const bool prozent = n != 0;
  if (!prozent) n = AusgangVonTag(cell.Tag, kTagByte);
  if (n == 0 || static_cast<int>(FAusgaenge.size()) < n) return;
  // The spin value is narrowed to 16 bits before it is compared and stored.
  const int value = static_cast<std::int16_t>(static_cast<TMvSpinEdit*>(sender)->Value);
  TAusgang& a = FAusgaenge[static_cast<size_t>(n - 1)];
  int& ziel = prozent ? a.nWertProzent : a.nWertByte;
  if (value == ziel) return;
  ziel = value;
  WriteOwnRecord();
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TSzene::GridGroupTitleClick(TObject*, TCell& cell, int col, int row, int) {
  LOG_FKT("TSzene::GridGroupTitleClick");
  // FTitleClick flips on every call that reaches the end, so only every other call toggles a
  // group: tag 1 or an output title (tags 4..11). The view is rebuilt when ChangeGroupTitleState
  // reports a change.
  if (!FTitleClick) {
    TEnumGroupTitleState* state = nullptr;
    if (cell.Tag == kTagAllgemein) {
      state = &FAllgemeinTitleState;
    } else if (const int n = AusgangVonTag(cell.Tag, kTagTitel); n != 0) {
      if (static_cast<int>(FAusgaenge.size()) < n) return;
      state = &FAusgaenge[static_cast<size_t>(n - 1)].TitleState;
    }
    if (state && ChangeGroupTitleState(*state))
      PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, col, row);
  }
  FTitleClick = !FTitleClick;
}

// These handlers only log.
void TSzene::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TSzene::GridEditChange"); }
void TSzene::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TSzene::GridEllipseClick"); }
void TSzene::GridSpinEditChange(TObject*, TCell&, int, int) { LOG_FKT("TSzene::GridSpinEditChange"); }
void TSzene::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TSzene::GridExit"); }
void TSzene::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TSzene::GridSpinEditOverflow");
}
void TSzene::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TSzene::GridSpinEditUnderflow");
}

int TSzene::GetAnzahlAusgaenge() const {
  LOG_FKT("TSzene::GetAnzahlAusgaenge");
  // After InitFromDB this is the chain length, which can differ from AnzahlAusgaenge.
  return static_cast<int>(FAusgaenge.size());
}

}  // namespace MavuSzFktK472
