/*
 * Holds one button's function and carries its identity in the container's own record: the chosen
 * index in the function list and the function object's Handle. It builds a name row and a function
 * combo row, and then the function adds its own rows below them. It forwards grid events,
 * global-parameter calls and global-parameter writes to the current function FFunktion, which
 * DatenAbgleich looks up through the main window. TauscheFunktion replaces the function by
 * coordinating with the device instance through WM_USER_DEVICE requests. The list, function,
 * handle and index can also be set together through SetFunktionsStand.
 */
#include "FunktionsContainer.h"

#include <K472GeraeteAnfragen.h>
#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <SprMavuBasicD.h>

#include <memory>

namespace MavuTsFktK472 {

namespace {
constexpr int kQuickHelpOffset = 45;
// Caption of the name row; the strings below appear only in message boxes.
const char* const kTastenbezeichnung = "Tastenbezeichnung";
const char* const kFehler = "Fehler";
const char* const kKeineGueltigeNummer = "Fehler: Keine gültige Funktionsnummer!";
const char* const kUnbekannteFunktion =
    "Ausgewählte Tastenfunktion kann nicht angezeigt werden.\nUnbekannte Tastenfunktion:";
const char* const kErzeugeFunktion = "Erzeuge Tastenfunktion";
}  // namespace

// FParentHandle keeps the Parent given here for WriteOwnRecord's record lookup.
TFunktionsContainer::TFunktionsContainer(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle),
      FQuickHelpOffset(kQuickHelpOffset),
      FParentHandle(Parent) {
  LOG_FKT("TFunktionsContainer::TFunktionsContainer");
  // Registers the name row as the container's only global parameter.
  SetGlobalParameter();
}

TFunktionsContainer::~TFunktionsContainer() {
  LOG_FKT("TFunktionsContainer::~TFunktionsContainer");
  // Only the lists are cleared; FFunktion is neither deleted nor handed back here.
  FFunctionList.clear();
  FCaptionFunction.clear();
}

int TFunktionsContainer::GetQuickHelpIndexOffset() const {
  LOG_FKT("TFunktionsContainer::GetQuickHelpIndexOffset");
  return FQuickHelpOffset;
}

void TFunktionsContainer::BeginGlobalParameter() {
  LOG_FKT("TFunktionsContainer::BeginGlobalParameter");
  TDataBasis::BeginGlobalParameter();
  // The base goes first and the current function follows, so both enter the mode together; without
  // a function only the container does.
  if (FFunktion) FFunktion->BeginGlobalParameter();
}

void TFunktionsContainer::EndGlobalParameter() {
  LOG_FKT("TFunktionsContainer::EndGlobalParameter");
  TDataBasis::EndGlobalParameter();
  if (FFunktion) FFunktion->EndGlobalParameter();
}

std::string TFunktionsContainer::GetName(bool mitZusatz) const {
  LOG_FKT("TFunktionsContainer::GetName");
  std::string name = TDataBasis::GetName(mitZusatz);
  // A container named "T1" whose function's default name is "X" shows as "T1 [X]".
  if (FFunktion) name += " [" + FFunktion->GetDefaultName() + "]";
  return name;
}

int TFunktionsContainer::ListStyle() {
  LOG_FKT("TFunktionsContainer::ListStyle");
  return 1;
}

bool TFunktionsContainer::AllowChild(int) {
  LOG_FKT("TFunktionsContainer::AllowChild");
  return false;
}

bool TFunktionsContainer::IsVisible() {
  LOG_FKT("TFunktionsContainer::IsVisible");
  return true;
}

void TFunktionsContainer::Write(TDatenStruktur& record) {
  LOG_FKT("TFunktionsContainer::Write");
  TDataBasis::Write(record);
  // While a function exists its Handle refreshes FFunctionHandle first; without one, the last
  // stored handle is written.
  if (FFunktion) FFunctionHandle = FFunktion->Handle;
  record.*K472Felder::FunktionsContainer::FunktionHandle = FFunctionHandle;
  record.*K472Felder::FunktionsContainer::FunktionIndex = FFunctionIndex;
}

void TFunktionsContainer::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TFunktionsContainer::InitFromDB");
  TDataBasis::InitFromDB(record);
  // Only handle and index are read here; FFunktion is resolved later in DatenAbgleich.
  FFunctionHandle = record.*K472Felder::FunktionsContainer::FunktionHandle;
  FFunctionIndex = record.*K472Felder::FunktionsContainer::FunktionIndex;
}

bool TFunktionsContainer::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TFunktionsContainer::DatenAbgleich");
  if (!TDataBasis::DatenAbgleich(b1, b2)) return false;
  // The main window maps the stored Handle to its object. A handle that names no object, or names
  // something that is not a function, fails the alignment and leaves FFunktion null.
  auto* objekt = reinterpret_cast<TDataBasis*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATAPOINTER, static_cast<WPARAM>(FFunctionHandle), 0));
  if (!objekt) return false;
  FFunktion = dynamic_cast<TFunktionBasis*>(objekt);
  if (!FFunktion) return false;
  // A function the device settings no longer allow gives way to none.
  bool changed = false;
  return CheckFunction(changed, true);
}

bool TFunktionsContainer::AllowDrop(TDataBasis*) {
  LOG_FKT("TFunktionsContainer::AllowDrop");
  return false;
}

void TFunktionsContainer::Drop(TDataBasis*) { LOG_FKT("TFunktionsContainer::Drop"); }

void TFunktionsContainer::Post(UINT msg, WPARAM wParam, LPARAM lParam) {
  LOG_FKT("TFunktionsContainer::Post");
  PostMessageA(GetWindowHandle(), msg, wParam, lParam);
}

void TFunktionsContainer::WriteOwnRecord() {
  LOG_FKT("TFunktionsContainer::WriteOwnRecord");
  // The own record is found by System, the parent handle kept at construction and the own Handle;
  // if there is no record, nothing is written.
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, FParentHandle), Handle));
  if (record) Write(*record);
}

void TFunktionsContainer::BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col,
                                          int row) {
  LOG_FKT("TFunktionsContainer::BuildInfoWindow");
  if (!grid) return;
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  // The name row always comes before the function combo.
  AddRowEditFeld(grid, kTastenbezeichnung, TagName, Name, 0, ersteZeile, 0);
  // An index missing from the list is reported, but only a negative index is replaced.
  if (!IsValidValue(FFunctionList, FFunctionIndex))
    MessageBoxA(GetWindowHandle(), kKeineGueltigeNummer, kFehler, MB_OK);
  // When the index is negative and the list has entries, the user is told the first entry is made,
  // and index 0 is set before CreateFunction(0) whatever that call answers. When the list is empty
  // the index stays negative. For example, index -2 with list front "A" shows "...: -2\nErzeuge
  // TastenfunktionA".
  if (FFunctionIndex < 0) {
    std::string text = kUnbekannteFunktion;
    text += " " + std::to_string(FFunctionIndex);
    if (!FFunctionList.empty()) {
      text += "\n" + std::string(kErzeugeFunktion) + FFunctionList.front().Text;
      MessageBoxA(GetWindowHandle(), text, kFehler, MB_OK | MB_ICONWARNING);
      FFunctionIndex = 0;
      CreateFunction(0);
    } else {
      MessageBoxA(GetWindowHandle(), text, kFehler, MB_OK | MB_ICONWARNING);
    }
  }
  // The combo shows FFunctionIndex, so after the fallback above it shows entry 0.
  AddRowComboBox(grid, FCaptionFunction, TagFunktion, FFunctionList, FFunctionIndex, 0, true);
  // The function's rows follow, always passed as opening rows, with the same col and row.
  if (FFunktion) FFunktion->BuildInfoWindow(grid, listView, true, col, row);
  // As in TFunktionVorlage::Abschluss, only one of col or row needs to be 0 or more to post.
  if (col >= 0 || row >= 0) Post(WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

void TFunktionsContainer::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionsContainer::GridComboBoxChange");
  if (!sender) return;
  // Every row except the function combo belongs to the function.
  if (cell.Tag != TagFunktion) {
    if (FFunktion) FFunktion->GridComboBoxChange(sender, cell, col, row);
    return;
  }
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  int value = 0;
  // Nothing happens without a grid combo, without a chosen value, or when the chosen index is
  // already current.
  if (!combo || !combo->ItemValue(value) || value == FFunctionIndex) return;
  // On success the index is stored and the own record written, then align, view refresh and tree
  // names are posted in that order. On refusal only a view refresh is posted, so the grid is
  // rebuilt from the unchanged index.
  if (CreateFunction(value)) {
    FFunctionIndex = value;
    WriteOwnRecord();
    Post(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
    Post(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
    Post(WM_USER_UPDATETREENAMES, 0, 0);
  } else {
    Post(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
  }
}

void TFunktionsContainer::GridEditChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionsContainer::GridEditChange");
  if (FFunktion) FFunktion->GridEditChange(sender, cell, col, row);
}

void TFunktionsContainer::GridEllipseClick(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionsContainer::GridEllipseClick");
  if (FFunktion) FFunktion->GridEllipseClick(sender, cell, col, row);
}

void TFunktionsContainer::GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionsContainer::GridExit");
  if (FFunktion) FFunktion->GridExit(grid, sender, cell, col, row);
}

void TFunktionsContainer::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionsContainer::GridExitCell");
  if (!grid || !sender) return;
  // For edit cells the name row is handled here, and every other edit row goes to the function.
  if (sender->ClassNameIs("TDrawGridSEEdit")) {
    if (cell.Tag == TagName) {
      const std::string neu = static_cast<TDrawGridSEEdit*>(sender)->Text;
      // Only a real change of name renames, writes the own record and posts refresh-others and
      // tree names.
      if (neu != Name) {
        SetName(neu);
        WriteOwnRecord();
        Post(WM_USER_AKTUALISIEREANDERE, 0, 0);
        Post(WM_USER_UPDATETREENAMES, 0, 0);
      }
    } else if (FFunktion) {
      FFunktion->GridExitCell(grid, sender, cell, col, row);
    }
  }
  // Combo boxes and spin editors go to the function here, while edits go through the branch above.
  if ((dynamic_cast<TComboBox*>(sender) || sender->ClassNameIs("TMvSpinEdit")) && FFunktion)
    FFunktion->GridExitCell(grid, sender, cell, col, row);
}

void TFunktionsContainer::GridSpinEditChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TFunktionsContainer::GridSpinEditChange");
  if (FFunktion) FFunktion->GridSpinEditChange(sender, cell, col, row);
}

void TFunktionsContainer::GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row,
                                               double value) {
  LOG_FKT("TFunktionsContainer::GridSpinEditOverflow");
  if (FFunktion) FFunktion->GridSpinEditOverflow(grid, sender, cell, col, row, value);
}

void TFunktionsContainer::GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row,
                                                double value) {
  LOG_FKT("TFunktionsContainer::GridSpinEditUnderflow");
  if (FFunktion) FFunktion->GridSpinEditUnderflow(grid, sender, cell, col, row, value);
}

bool TFunktionsContainer::SetFunctionType(int index) {
  LOG_FKT("TFunktionsContainer::SetFunctionType");
  // Asking for the current index answers true and touches nothing.
  if (index == FFunctionIndex) return true;
  if (!CreateFunction(index)) return false;
  // The same steps as a combo change, but with no cell: the posts carry 0, 0 and ask for
  // refresh-others instead of a view refresh.
  FFunctionIndex = index;
  WriteOwnRecord();
  Post(WM_USER_ABGLEICHFORMVERW, 0, 0);
  Post(WM_USER_AKTUALISIEREANDERE, 0, 0);
  Post(WM_USER_UPDATETREENAMES, 0, 0);
  return true;
}

bool TFunktionsContainer::DeleteFunction() {
  LOG_FKT("TFunktionsContainer::DeleteFunction");
  // No function counts as deleted. If the device instance refuses, FFunktion and its handle stay
  // as they were.
  if (!FFunktion) return true;
  if (!VerwerfeFunktion(FFunktion)) return false;
  FFunktion = nullptr;
  FFunctionHandle = 0;
  return true;
}

int TFunktionsContainer::GetFunctionType() {
  LOG_FKT("TFunktionsContainer::GetFunctionType");
  // -1 when no function is set.
  return FFunktion ? FFunktion->GetTyp() : -1;
}

// Does nothing here and reports success, so in this class TauscheFunktion never fails at the
// object steps.
bool TFunktionsContainer::CreateObjects(bool) {
  LOG_FKT("TFunktionsContainer::CreateObjects");
  return true;
}

bool TFunktionsContainer::DeleteObjects() {
  LOG_FKT("TFunktionsContainer::DeleteObjects");
  return true;
}

// Value carries wert. beantwortet, which may be null, receives whether the answer was non-zero,
// and only then is Data returned.
void* TFunktionsContainer::SendeAnfrage(std::uint8_t kind, int wert, bool* beantwortet) {
  LOG_FKT("TFunktionsContainer::SendeAnfrage");
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = kind;
  request.Sender = this;
  request.Data = nullptr;
  request.Value = wert;
  const bool ja = SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
  if (beantwortet) *beantwortet = ja;
  return ja ? request.Data : nullptr;
}

bool TFunktionsContainer::CallCheckCreateFunction(int index) {
  LOG_FKT("TFunktionsContainer::CallCheckCreateFunction");
  bool ja = false;
  // Only the non-zero answer counts; Data is ignored.
  SendeAnfrage(DEV_CHECK_CREATE_FUNCTION, index, &ja);
  return ja;
}

MavuK472::TTs7System* TFunktionsContainer::CallGetSystemPointer() {
  LOG_FKT("TFunktionsContainer::CallGetSystemPointer");
  // Data is taken as that type; the result is null when the request is not answered.
  return static_cast<MavuK472::TTs7System*>(SendeAnfrage(DEV_FKT_SYSTEM, 0));
}

MavuRtrFktK472::TReglerFunktion* TFunktionsContainer::CallGetPointerReglerFunktion() {
  LOG_FKT("TFunktionsContainer::CallGetPointerReglerFunktion");
  return static_cast<MavuRtrFktK472::TReglerFunktion*>(SendeAnfrage(DEV_GET_REGLERFUNKTION, 0));
}

bool TFunktionsContainer::CallNeueFunktion(TFunktionBasis* funktion) {
  LOG_FKT("TFunktionsContainer::CallNeueFunktion");
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = DEV_NEUE_FUNKTION;
  request.Sender = this;
  // The function travels as TDataBasis in Data, and the answer says whether the device instance
  // took it.
  request.Data = static_cast<TDataBasis*>(funktion);
  return SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool TFunktionsContainer::VerwerfeFunktion(TFunktionBasis* funktion) {
  LOG_FKT("TFunktionsContainer::VerwerfeFunktion");
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = DEV_FUNKTION_LOESCHEN;
  request.Sender = this;
  request.Data = static_cast<TDataBasis*>(funktion);
  // A non-zero answer means the device instance let the function go; the callers keep their state
  // when it answers 0.
  return SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

bool TFunktionsContainer::TauscheFunktion(TFunktionBasis* neu, int index) {
  LOG_FKT("TFunktionsContainer::TauscheFunktion");
  // The change of function is one change of the device: the new function,
  // the objects that the old function gives up (held with their Handles,
  // records and links until the new function's objects are made) and the
  // old function itself are kept together, or a refusal gives everything
  // back.
  TAenderungSonstBehalten aenderung(this);
  // The new function is handed over before the old one goes, so that a
  // refusal leaves the container with its old function and objects.
  if (!CallNeueFunktion(neu)) {
    // A refused new function is deleted here, so the caller must not use neu after a false answer.
    delete neu;
    aenderung.Verwerfen();
    return false;
  }
  TFunktionBasis* alt = FFunktion;
  // The old state is kept so zurueck can restore it whichever later step fails.
  const int altHandle = FFunctionHandle, altIndex = FFunctionIndex;
  bool abgegeben = false;
  // zurueck restores function, handle and index and hands neu back to the device instance. It then
  // drops the held change, or, when the change no longer holds and old objects were given up,
  // makes them again. It always answers false.
  auto zurueck = [&] {
    FFunktion = alt;
    FFunctionHandle = altHandle;
    FFunctionIndex = altIndex;
    VerwerfeFunktion(neu);
    if (aenderung.Gehalten())
      aenderung.Verwerfen();
    else if (abgegeben)
      CreateObjects(false);
    return false;
  };
  // The old function's objects go first; if that fails, only the accepted new function has to be
  // handed back.
  if (alt && !DeleteObjects()) return zurueck();
  // abgegeben tells zurueck whether old objects really were given up and must be made again.
  abgegeben = alt != nullptr;
  FFunktion = neu;
  // The new function, its Handle and the index are current before CreateObjects runs.
  FFunctionHandle = neu->Handle;
  FFunctionIndex = index;
  // When ETS refuses the new function's objects, the old function stays
  // with its objects; a first function is not kept, so that its maker can
  // drop the container.
  if (!CreateObjects(false)) return zurueck();
  // The old function goes; when the device instance refuses that, the new
  // function's objects go again and the old ones come back.
  if (alt && !VerwerfeFunktion(alt)) {
    // The new function's objects go before the old state is restored.
    DeleteObjects();
    return zurueck();
  }
  return true;
}

void TFunktionsContainer::SetFunktionsStand(const TFunktionsStand& stand) {
  LOG_FKT("TFunktionsContainer::SetFunktionsStand");
  // List, function, handle and index are set together, with no record write, no post and no check
  // that Index is in Liste.
  FFunctionList = stand.Liste;
  FFunktion = stand.Funktion;
  FFunctionHandle = stand.Handle;
  FFunctionIndex = stand.Index;
}

TFunktionBasis* TFunktionsContainer::MacheFunktion(int& index, const char* meldung) {
  LOG_FKT("TFunktionsContainer::MacheFunktion");
  // Names are looked up by value, not by position, and an empty text counts as not found.
  std::string name = GetStringFromList(FFunctionList, index);
  if (name.empty()) {
    // An unknown index falls back to entry 0 and writes 0 back to the caller's index. With values
    // {0, 1, 2} and index 7, index becomes 0. An empty list gives null without any message.
    index = 0;
    name = GetStringFromList(FFunctionList, 0);
    if (name.empty()) return nullptr;
  }
  TFunktionBasis* neu = NeueFunktion(index, name);
  // A failed NeueFunktion is reported with meldung in an ownerless message box.
  if (!neu) MessageBoxA(nullptr, meldung, kFehler, MB_OK);
  return neu;
}

// Makes no function here, so MacheFunktion on this class shows meldung and returns null.
TFunktionBasis* TFunktionsContainer::NeueFunktion(int, const std::string&) {
  LOG_FKT("TFunktionsContainer::NeueFunktion");
  return nullptr;
}

void TFunktionsContainer::SetCaptionFunction(const std::string& caption) {
  LOG_FKT("TFunktionsContainer::SetCaptionFunction");
  FCaptionFunction = caption;
}

std::string TFunktionsContainer::GetStringFromList(const std::list<TComboWert>& list, int value) {
  LOG_FKT("TFunktionsContainer::GetStringFromList");
  // Linear search in which the first entry with that value wins.
  for (const TComboWert& w : list)
    if (w.Wert == value) return w.Text;
  return {};
}

bool TFunktionsContainer::IsValidValue(const std::list<TComboWert>& list, int value) {
  LOG_FKT("TFunktionsContainer::IsValidValue");
  for (const TComboWert& w : list)
    if (w.Wert == value) return true;
  return false;
}

bool TFunktionsContainer::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TFunktionsContainer::Einfuegen");
  for (const auto& [handle, record] : records)
    if (record.Typ == GetTyp()) return TDataBasis::Einfuegen(records);
  return false;
}

bool TFunktionsContainer::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TFunktionsContainer::Paste");
  const std::string prefix = GetName(true) + ":\n";
  std::unique_ptr<TDatenManager<TDatenStruktur>> gefiltert(
      source ? source->Filter("Typ", static_cast<std::int16_t>(GetTyp())) : nullptr);
  if (!gefiltert)
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_DATENQUELLE_NICHT_GEFUNDEN), BasisText, __FILE__,
                      __LINE__);
  TDatenStruktur* erster = gefiltert->GetCount() > 0 ? gefiltert->GetFirst() : nullptr;
  if (!erster) {
    // The filtered manager is released before the throw as well.
    gefiltert.reset();
    throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_KEINE_GUELTIGEN_DATEN), BasisText, __FILE__, __LINE__);
  }
  const TDatenStruktur kopie = *erster;
  gefiltert.reset();
  // The base paste runs first, and then the function is made from the copied index.
  bool ok = TDataBasis::Paste(source, message);
  // A failed CreateFunction makes the answer false but leaves the base paste in place.
  if (!CreateFunction(kopie.*K472Felder::FunktionsContainer::FunktionIndex)) ok = false;
  return ok;
}

bool TFunktionsContainer::Reset(std::string& message) {
  LOG_FKT("TFunktionsContainer::Reset");
  // The base's result is not used; a reset always answers true.
  TDataBasis::Reset(message);
  return true;
}

bool TFunktionsContainer::GlobalParameterEnabled() {
  LOG_FKT("TFunktionsContainer::GlobalParameterEnabled");
  return true;
}

void TFunktionsContainer::SetGlobalParameter() {
  LOG_FKT("TFunktionsContainer::SetGlobalParameter");
  ClearGlobalParameterMap();
  // The container's only global parameter is the name row; the function's own parameters stay with
  // the function and are reached through the forwarding below.
  auto* name = new TGlobalParameter;
  name->Wert = 1;
  name->CellTag = TagName;
  InsertGlobalParameterDataIntoMap(TagName, name);
}

bool TFunktionsContainer::SetGlobalParameterValue(int tag, tagEnumGlobalParameterValue value) {
  LOG_FKT("TFunktionsContainer::SetGlobalParameterValue");
  const bool eigen = TDataBasis::SetGlobalParameterValue(tag, value);
  // Both sides are asked whenever a function exists, so a tag reaches container and function
  // alike; the answer is true when either takes it.
  const bool fkt = FFunktion && FFunktion->SetGlobalParameterValue(tag, value);
  return eigen || fkt;
}

bool TFunktionsContainer::SetGlobalParameterValue(int tag, TComboBox* combo) {
  LOG_FKT("TFunktionsContainer::SetGlobalParameterValue");
  const bool eigen = TDataBasis::SetGlobalParameterValue(tag, combo);
  const bool fkt = FFunktion && FFunktion->SetGlobalParameterValue(tag, combo);
  return eigen || fkt;
}

bool TFunktionsContainer::ChangeGlobalParameter() {
  LOG_FKT("TFunktionsContainer::ChangeGlobalParameter");
  // The function is asked only when the base reports no change.
  if (TDataBasis::ChangeGlobalParameter()) return true;
  return FFunktion && FFunktion->ChangeGlobalParameter();
}

int TFunktionsContainer::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                              std::string& message) {
  LOG_FKT("TFunktionsContainer::WriteGlobalParameter");
  // -9 when target or record is null; otherwise the name is always written first.
  if (!target || !record) return -9;
  WriteParameter(record->Name, Name, TagName);
  int result = 4;
  // Without a function the answer is 4. With one it is 0 unless a record of the function's type
  // has this record's Handle as Parent, in which case the function's answer is returned.
  if (!FFunktion) return result;
  std::unique_ptr<TDatenManager<TDatenStruktur>> gefiltert(
      target->Filter("Typ", static_cast<std::int16_t>(FFunktion->GetTyp())));
  result = 0;
  if (!gefiltert) return result;
  // Only the first matching record is written, and the search stops there.
  for (TDatenStruktur* r = gefiltert->GetFirst(); r; r = gefiltert->GetNext())
    if (r->Parent == record->Handle) {
      result = FFunktion->WriteGlobalParameter(target, r, message);
      break;
    }
  return result;
}

}  // namespace MavuTsFktK472
