/*
 * Keeps, for each output of a light-scene function, its data type (switching, value, blind) and,
 * for value outputs, its value type. These are stored like TSzene's settings, as a chain of
 * secondary records behind the head record. A data-type change in the grid first asks the user and
 * rebuilds the output's communication objects through ModifyObject. Only when both succeed is the
 * type stored, the scenes' settings for that output reset through a WM_USER_DEVICE request, the
 * record written and the views refreshed. CreateObjects and DeleteObjects handle the objects of
 * all eight outputs and of the scene extension unit.
 */
#include "SzenenFunktion.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <cstdio>
#include <list>
#include <set>

#include "Sprmavuszfktk472.h"

namespace MavuSzFktK472 {

using namespace K472Felder;

namespace {
// Added to a row's base tag to form its quick-help index, for example 550 + 13 = 563 for every
// data-type row.
constexpr int kQuickHelpOffset = 550;
// Row tags: title 3 + n, data type 13 + n, value type 23 + n.
constexpr int kTagTitel = 3;
constexpr int kTagDatentyp = 13;
constexpr int kTagWerteTyp = 23;
// Communication objects: output n at base 4000 + 10 n, scene extension unit at 4000.
constexpr int kObjektBasis = 4000;
constexpr int kOffsetAusgang = -200;
constexpr int kOffsetNebenstelle = -100;

std::string Txt(int id) { return Sprmavuszfktk472::Text(id); }

std::string AusgangTitel(int n) {
  char buffer[64];
  // The title is cut at 63 bytes.
  std::snprintf(buffer, sizeof buffer, Txt(SPR_AUSGANG_NR).c_str(), n);
  return buffer;
}
}  // namespace

// Clears the copyable-settings map at once; FAusgaenge stays empty until SetDefaultValues or
// InitFromDB.
TSzenenFunktion::TSzenenFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FQuickHelpOffset(kQuickHelpOffset) {
  LOG_FKT("TSzenenFunktion::TSzenenFunktion");
  SetGlobalParameter();
}

TSzenenFunktion::~TSzenenFunktion() { LOG_FKT("TSzenenFunktion::~TSzenenFunktion"); }

int TSzenenFunktion::GetQuickHelpIndexOffset() const {
  LOG_FKT("TSzenenFunktion::GetQuickHelpIndexOffset");
  return FQuickHelpOffset;
}

std::string TSzenenFunktion::GetName(bool mitZusatz) const {
  LOG_FKT("TSzenenFunktion::GetName");
  return TDataBasis::GetName(mitZusatz);
}

int TSzenenFunktion::GetTyp() {
  LOG_FKT("TSzenenFunktion::GetTyp");
  return Datentyp;
}

int TSzenenFunktion::ListStyle() {
  LOG_FKT("TSzenenFunktion::ListStyle");
  return 1;
}

int TSzenenFunktion::GetIcon() {
  LOG_FKT("TSzenenFunktion::GetIcon");
  return 33;
}

bool TSzenenFunktion::AllowChild(int) {
  LOG_FKT("TSzenenFunktion::AllowChild");
  return false;
}

bool TSzenenFunktion::AllowDrop(TDataBasis* other) {
  LOG_FKT("TSzenenFunktion::AllowDrop");
  if (other) other->GetTyp();
  return false;
}

void TSzenenFunktion::Drop(TDataBasis*) { LOG_FKT("TSzenenFunktion::Drop"); }

bool TSzenenFunktion::GlobalParameterEnabled() {
  LOG_FKT("TSzenenFunktion::GlobalParameterEnabled");
  // Agrees with SetGlobalParameter, which registers nothing.
  return false;
}

void TSzenenFunktion::SetGlobalParameter() {
  LOG_FKT("TSzenenFunktion::SetGlobalParameter");
  ClearGlobalParameterMap();  // the light-scene function has no copyable settings
}

int TSzenenFunktion::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                          std::string& message) {
  LOG_FKT("TSzenenFunktion::WriteGlobalParameter");
  // Writes nothing into the target.
  if (!target || !record) return -9;
  message.clear();
  return 4;
}

bool TSzenenFunktion::SetDefaultValues() {
  LOG_FKT("TSzenenFunktion::SetDefaultValues");
  // Replaces the list, unlike TSzene::SetDefaultValues, which appends, so it holds exactly eight
  // default entries afterwards.
  FAusgaenge.assign(AnzahlAusgaenge, TAusgang{});
  return true;
}

TSzenenFunktion::TAusgang* TSzenenFunktion::FindAusgang(int n) {
  LOG_FKT("TSzenenFunktion::FindAusgang");
  // Also rejects n above eight. n = 0 addresses output 1, and an index past a shorter list gives
  // null.
  if (n < 0 || n > AnzahlAusgaenge || FAusgaenge.empty()) return nullptr;
  const size_t index = n == 0 ? 0 : static_cast<size_t>(n - 1);
  return index < FAusgaenge.size() ? &FAusgaenge[index] : nullptr;
}

TEnumDatentypAusgang TSzenenFunktion::GetDatentypAusgang(int n) {
  LOG_FKT("TSzenenFunktion::GetDatentypAusgang");
  const TAusgang* a = FindAusgang(n);
  // edaKeiner for an unknown output; TSzene::BuildInfoWindow shows no value row for it.
  return a ? a->eDatentyp : edaKeiner;
}

TEnumWerteTyp TSzenenFunktion::GetWerteTypAusgang(int n) {
  LOG_FKT("TSzenenFunktion::GetWerteTypAusgang");
  const TAusgang* a = FindAusgang(n);
  return a ? a->eWerteTyp : ewtKeiner;
}

void TSzenenFunktion::Write(TDatenStruktur& record) {
  LOG_FKT("TSzenenFunktion::Write");
  // Taken before TDataBasis::Write so that the previously stored chain is the one deleted.
  const int oldNext = record.Next;
  TDataBasis::Write(record);
  DeleteNebenDatensaetze(record, oldNext);
  // An entry without a new record is not stored; the next one is chained to
  // the last record obtained.
  TDatenStruktur* previous = &record;
  for (const TAusgang& a : FAusgaenge) {
    TDatenStruktur* neben = GetNewNebenDatensatz(previous);
    if (!neben) continue;
    neben->*SzenenFunktionAusgang::Datentyp = static_cast<std::int8_t>(a.eDatentyp);
    neben->*SzenenFunktionAusgang::WerteTyp = static_cast<std::int8_t>(a.eWerteTyp);
    previous = neben;
  }
}

void TSzenenFunktion::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TSzenenFunktion::InitFromDB");
  TDataBasis::InitFromDB(record);
  TDatenStruktur* neben = record.Next > 0 ? GetDatensatz(System, record.Next) : nullptr;
  // The list ends up as long as the chain, not necessarily eight.
  FAusgaenge.clear();
  // The chain ends at a record already read (a chain that runs back into
  // itself) or at one that belongs to another object, as the compiler's
  // readers end it.
  std::set<int> gelesen{record.Handle};
  for (; neben && neben->Parent == record.Handle && gelesen.insert(neben->Handle).second;) {
    TAusgang a;
    a.TitleState = gtsOffenStart;
    // Only the low byte is used, read as signed: 0x102 gives 2 and 0xFF gives -1.
    a.eDatentyp =
        static_cast<TEnumDatentypAusgang>(static_cast<std::int8_t>(neben->*SzenenFunktionAusgang::Datentyp & 0xFF));
    a.eWerteTyp = static_cast<TEnumWerteTyp>(static_cast<std::int8_t>(neben->*SzenenFunktionAusgang::WerteTyp & 0xFF));
    FAusgaenge.push_back(a);
    neben = neben->Next > 0 ? GetDatensatz(System, neben->Next) : nullptr;
  }
}

bool TSzenenFunktion::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TSzenenFunktion::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  // After the base sync the name is replaced by the default name. When none is found, false is
  // returned and the name is kept.
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

bool TSzenenFunktion::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TSzenenFunktion::Einfuegen");
  for (const auto& [handle, record] : records)
    if (record.Typ == GetTyp()) return TDataBasis::Einfuegen(records);
  return false;
}

bool TSzenenFunktion::ModifyDatentypObjekte(TEnumDatentypAusgang datentyp, int n, bool loeschen, bool interaktiv) {
  LOG_FKT("TSzenenFunktion::ModifyDatentypObjekte");
  if (n < 0 || n > AnzahlAusgaenge) return false;
  int set = 0;
  // Only switching, value or blind set the object kind; deleting, or any other type, passes 0.
  // Example: n = 2 with edaWert calls ModifyObject with edaWert, 4020 and -200.
  if (!loeschen && datentyp >= edaSchalten && datentyp <= edaJalousie) set = datentyp;
  return ModifyObject(set, kObjektBasis + 10 * n, kOffsetAusgang, interaktiv);
}

bool TSzenenFunktion::ModifySzenenNebenstelleObjekte(bool loeschen, bool interaktiv) {
  LOG_FKT("TSzenenFunktion::ModifySzenenNebenstelleObjekte");
  return ModifyObject(loeschen ? 0 : 1, kObjektBasis, kOffsetNebenstelle, interaktiv);
}

bool TSzenenFunktion::CreateObjects() {
  LOG_FKT("TSzenenFunktion::CreateObjects");
  // The objects of a new function: every output switching.
  for (int n = 1; n <= AnzahlAusgaenge; ++n)
    if (!ModifyDatentypObjekte(edaSchalten, n, false, false)) return false;
  return ModifySzenenNebenstelleObjekte(false, false);
}

bool TSzenenFunktion::DeleteObjects() {
  LOG_FKT("TSzenenFunktion::DeleteObjects");
  // The type passed does not matter here, since loeschen makes ModifyDatentypObjekte pass 0.
  for (int n = 1; n <= AnzahlAusgaenge; ++n)
    if (!ModifyDatentypObjekte(edaSchalten, n, true, false)) return false;
  return ModifySzenenNebenstelleObjekte(true, false);
}

bool TSzenenFunktion::SendDeviceRequest(std::uint8_t kind, int n, bool flag) {
  LOG_FKT("TSzenenFunktion::SendDeviceRequest");
  // The request lives on the stack and is passed by address. SendMessageA returns only after the
  // window has handled it, so the address stays valid for that handling.
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = kind;
  request.Sender = this;
  request.Value = n;
  request.Flag = flag;
  // A nonzero result from the window counts as success.
  return SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool TSzenenFunktion::AskUserBeforModifyDatentyp(int n) {
  LOG_FKT("TSzenenFunktion::AskUserBeforModifyDatentyp");
  // On false the change is not made, and GridComboBoxChange rebuilds the view so the old value
  // shows again.
  return SendDeviceRequest(DEV_SZ_FRAGE_DATENTYP, n, false);
}

bool TSzenenFunktion::AskUserBeforModifyWerteTyp(int n) {
  LOG_FKT("TSzenenFunktion::AskUserBeforModifyWerteTyp");
  return SendDeviceRequest(DEV_SZ_FRAGE_WERTETYP, n, false);
}

bool TSzenenFunktion::ModifyDefaultValueSzenenAusgaenge(int n, bool clearSend) {
  LOG_FKT("TSzenenFunktion::ModifyDefaultValueSzenenAusgaenge");
  return SendDeviceRequest(DEV_SZ_MODIFY_DEFAULT_AUSGANG, n, clearSend);
}

bool TSzenenFunktion::ModifySzenen(TEnumBool ein, bool fragen) {
  LOG_FKT("TSzenenFunktion::ModifySzenen");
  // Any value other than ebFalse asks for a new scene without a question.
  if (ein != ebFalse) return SendDeviceRequest(DEV_SZ_SZENE_NEU, 0, false);
  // With fragen, any answer but Yes returns false before the delete request is sent.
  if (fragen && MessageBoxA(GetWindowHandle(), Txt(SPR_FRAGE_AUSSCHALTEN), Txt(SPR_ACHTUNG),
                            MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  return SendDeviceRequest(DEV_SZ_SZENEN_LOESCHEN, 0, false);
}

void TSzenenFunktion::WriteOwnRecord() {
  LOG_FKT("TSzenenFunktion::WriteOwnRecord");
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Parent), Handle));
  if (record) Write(*record);
}

void TSzenenFunktion::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TSzenenFunktion::BuildInfoWindow");
  if (!grid) return;
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  BindGroupTitleEvent(*grid, this);
  std::list<TComboWert> datentypen{{Txt(SPR_SCHALTEN), edaSchalten}, {Txt(SPR_WERT), edaWert},
                                   {Txt(SPR_JALOUSIE), edaJalousie}};
  std::list<TComboWert> wertetypen{{Txt(SPR_PROZENT), ewtProzent}, {Txt(SPR_BYTE), ewtByte}};
  // Only the first title row takes ersteZeile; every later one passes true.
  bool flag = ersteZeile;
  int n = 0;
  for (const TAusgang& a : FAusgaenge) {
    ++n;
    AddRowCaption(grid, kTagTitel + n, AusgangTitel(n), "", a.TitleState, flag);
    flag = true;
    if (!IsGroupOpen(a.TitleState)) continue;
    AddRowComboBox(grid, Txt(SPR_DATENTYP), kTagDatentyp + n, datentypen, a.eDatentyp,
                   FQuickHelpOffset + kTagDatentyp, true);
    if (a.eDatentyp == edaWert)
      AddRowComboBox(grid, Txt(SPR_WERTE_TYP), kTagWerteTyp + n, wertetypen, a.eWerteTyp,
                     FQuickHelpOffset + kTagWerteTyp, true);
  }
  // Negative col and row post nothing; otherwise restoring the active cell is queued after this
  // rebuild.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, col, row);
}

void TSzenenFunktion::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TSzenenFunktion::GridComboBoxChange");
  if (!sender) return;
  const int tag = cell.Tag;
  // Data-type combos have tags 14..21 and value-type combos 24..31, so tag 16 selects the data
  // type of output 3.
  const bool datentyp = tag > kTagDatentyp && tag <= kTagDatentyp + AnzahlAusgaenge;
  const bool wertetyp = tag > kTagWerteTyp && tag <= kTagWerteTyp + AnzahlAusgaenge;
  if (!datentyp && !wertetyp) return;
  const int n = tag - (datentyp ? kTagDatentyp : kTagWerteTyp);
  if (static_cast<int>(FAusgaenge.size()) < n) return;
  TAusgang& a = FAusgaenge[static_cast<size_t>(n - 1)];
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  int value = -1;
  if (!combo || !combo->ItemValue(value)) return;
  const HWND wnd = GetWindowHandle();
  if (datentyp) {
    if (value == a.eDatentyp) return;
    const auto neu = static_cast<TEnumDatentypAusgang>(value);
    // The user is asked first and the objects are rebuilt second; if either fails, the type stays
    // and the view is rebuilt to show the old value.
    if (!AskUserBeforModifyDatentyp(n) || !ModifyDatentypObjekte(neu, n, false, true)) {
      PostMessageA(wnd, WM_USER_AKTUALISIEREANSICHT, col, row);
      return;
    }
    // Stored only after the objects match the new type. The scenes' settings for output n are then
    // reset with their send flag cleared.
    a.eDatentyp = neu;
    ModifyDefaultValueSzenenAusgaenge(n, true);
    WriteOwnRecord();
    PostMessageA(wnd, WM_USER_ABGLEICHFORMVERW, col, row);
    PostMessageA(wnd, WM_USER_AKTUALISIEREANSICHT, col, row);
    return;
  }
  if (value == a.eWerteTyp) return;
  if (!AskUserBeforModifyWerteTyp(n)) {
    PostMessageA(wnd, WM_USER_AKTUALISIEREANSICHT, col, row);
    return;
  }
  // A value-type change resets the scenes' values for output n but keeps their send flag.
  ModifyDefaultValueSzenenAusgaenge(n, false);
  a.eWerteTyp = static_cast<TEnumWerteTyp>(value);
  WriteOwnRecord();
  PostMessageA(wnd, WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TSzenenFunktion::GridGroupTitleClick(TObject*, TCell& cell, int col, int row, int) {
  LOG_FKT("TSzenenFunktion::GridGroupTitleClick");
  // FTitleClick flips on every call that reaches the end, so only every other call toggles a
  // title; only tags 4..11 are titles.
  if (!FTitleClick && cell.Tag > kTagTitel && cell.Tag <= kTagTitel + AnzahlAusgaenge) {
    const int n = cell.Tag - kTagTitel;
    if (static_cast<int>(FAusgaenge.size()) < n) return;
    if (ChangeGroupTitleState(FAusgaenge[static_cast<size_t>(n - 1)].TitleState))
      PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, col, row);
  }
  FTitleClick = !FTitleClick;
}

void TSzenenFunktion::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TSzenenFunktion::GridEditChange"); }
void TSzenenFunktion::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TSzenenFunktion::GridEllipseClick"); }
void TSzenenFunktion::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TSzenenFunktion::GridSpinEditChange");
}
void TSzenenFunktion::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TSzenenFunktion::GridExit"); }
void TSzenenFunktion::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TSzenenFunktion::GridExitCell");
}
void TSzenenFunktion::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TSzenenFunktion::GridSpinEditOverflow");
}
void TSzenenFunktion::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TSzenenFunktion::GridSpinEditUnderflow");
}

int TSzenenFunktion::GetAnzahlAusgaenge() const {
  LOG_FKT("TSzenenFunktion::GetAnzahlAusgaenge");
  // After InitFromDB this is the chain length, which can differ from AnzahlAusgaenge.
  return static_cast<int>(FAusgaenge.size());
}

}  // namespace MavuSzFktK472
