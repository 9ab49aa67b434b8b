/*
 * Holds a controller's room temperature acquisition settings. It moves them between the object's
 * fields and its main database record, and shows them as grid rows. Loading runs InitFromDB, then
 * the base part, then LeseHauptsatz; saving runs Write, then the base part, then the seven fields;
 * pasting reuses LeseHauptsatz on the first source record. Whether the external sensor's object
 * exists is recomputed by ModifyExternerTempFuehlerObjekt from the acquisition choice and the
 * parent controller's loop count, on create, paste and a changed acquisition combo. Grid edits
 * change a field, write the record through ReglerHilfen::SchreibeDatensatz and post refresh
 * messages to the main window.
 */
#include "ReglerRaumtemperaturMessung.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <list>

#include "ReglerFunktion.h"
#include "ReglerHilfen.h"
#include "Sprmavurtrfktk472.h"

namespace MavuRtrFktK472 {

using namespace K472Felder;

namespace {
// Value handed out by GetQuickHelpIndexOffset; the constructor copies it into
// FQuickHelpIndexOffset.
constexpr int kQuickHelpIndexOffset = 490;
constexpr int kIcon = 41;
// Base number and offset passed to ModifyObject for the external sensor's object. Create, delete,
// paste and the acquisition combo all reach ModifyObject with this same pair, so they act on one
// object.
constexpr int kExternerFuehlerBasis = 3010;
constexpr int kExternerFuehlerOffset = -100;
}  // namespace

// Defaults are internal sensor, 50:50 weighting, no calibration, query time 0, sending on a change
// of 3 and cyclic sending 15. The base gets Datentyp as record type. SetGlobalParameter runs last,
// so the copyable rows are registered from construction on.
TReglerRaumtemperaturMessung::TReglerRaumtemperaturMessung(void* hMainWnd, int System, int Parent, std::string Name,
                                                           int Handle)
    : TReglerEinstellObjekt(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eTemperaturErfassung(eteIntern),
      eMesswertbildungInternExtern(emie50zu50),
      nAbgleichInternerFuehler(0),
      nAbgleichExternerFuehler(0),
      nAbfragezeitExternerFuehler(0),
      nSendenBeiRaumtemperaturAenderungUm(3),
      nZyklischesSendenRaumtemperatur(15) {
  LOG_FKT("TReglerRaumtemperaturMessung::TReglerRaumtemperaturMessung");
  SetGlobalParameter();
}

TReglerRaumtemperaturMessung::~TReglerRaumtemperaturMessung() {
  LOG_FKT("TReglerRaumtemperaturMessung::~TReglerRaumtemperaturMessung");
}

int TReglerRaumtemperaturMessung::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerRaumtemperaturMessung::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The flag is ignored; the base name is always asked for with false.
std::string TReglerRaumtemperaturMessung::GetName(bool) const {
  LOG_FKT("TReglerRaumtemperaturMessung::GetName");
  return TDataBasis::GetName(false);
}

int TReglerRaumtemperaturMessung::GetIcon() {
  LOG_FKT("TReglerRaumtemperaturMessung::GetIcon");
  return kIcon;
}

// Visibility follows the access mode alone, so the object is hidden whenever the main window
// reports no high access.
bool TReglerRaumtemperaturMessung::IsVisible() {
  LOG_FKT("TReglerRaumtemperaturMessung::IsVisible");
  return GetAccessMode();
}

bool TReglerRaumtemperaturMessung::GetAccessMode() {
  LOG_FKT("TReglerRaumtemperaturMessung::GetAccessMode");
  // SendMessageA blocks until the main window has handled WM_USER_GETHIGHACCESS; any nonzero reply
  // counts as full access.
  return SendMessageA(GetWindowHandle(), WM_USER_GETHIGHACCESS, 0, 0) != 0;
}

void TReglerRaumtemperaturMessung::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerRaumtemperaturMessung::Write");
  // The base part is written first, then the seven settings. The two enum bytes go out as signed
  // 8-bit values, which leaves their values 0 to 8 unchanged.
  TDataBasis::Write(record);
  record.*ReglerRaumtemperaturMessung::TemperaturErfassung = static_cast<std::int8_t>(eTemperaturErfassung);
  record.*ReglerRaumtemperaturMessung::MesswertbildungInternExtern =
      static_cast<std::int8_t>(eMesswertbildungInternExtern);
  record.*ReglerRaumtemperaturMessung::AbgleichInternerFuehler = nAbgleichInternerFuehler;
  record.*ReglerRaumtemperaturMessung::AbgleichExternerFuehler = nAbgleichExternerFuehler;
  record.*ReglerRaumtemperaturMessung::AbfragezeitExternerFuehler = nAbfragezeitExternerFuehler;
  record.*ReglerRaumtemperaturMessung::SendenBeiRaumtemperaturAenderungUm = nSendenBeiRaumtemperaturAenderungUm;
  record.*ReglerRaumtemperaturMessung::ZyklischesSendenRaumtemperatur = nZyklischesSendenRaumtemperatur;
}

void TReglerRaumtemperaturMessung::LeseHauptsatz(const TDatenStruktur& record) {
  LOG_FKT("TReglerRaumtemperaturMessung::LeseHauptsatz");
  // Only the low byte of each stored enum field is kept, e.g. a stored 258 would load as 2; this
  // mirrors the 8-bit cast in Write.
  eTemperaturErfassung = static_cast<std::uint8_t>(record.*ReglerRaumtemperaturMessung::TemperaturErfassung & 0xFF);
  eMesswertbildungInternExtern =
      static_cast<std::uint8_t>(record.*ReglerRaumtemperaturMessung::MesswertbildungInternExtern & 0xFF);
  nAbgleichInternerFuehler = record.*ReglerRaumtemperaturMessung::AbgleichInternerFuehler;
  nAbgleichExternerFuehler = record.*ReglerRaumtemperaturMessung::AbgleichExternerFuehler;
  nAbfragezeitExternerFuehler = record.*ReglerRaumtemperaturMessung::AbfragezeitExternerFuehler;
  nSendenBeiRaumtemperaturAenderungUm = record.*ReglerRaumtemperaturMessung::SendenBeiRaumtemperaturAenderungUm;
  nZyklischesSendenRaumtemperatur = record.*ReglerRaumtemperaturMessung::ZyklischesSendenRaumtemperatur;
}

void TReglerRaumtemperaturMessung::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerRaumtemperaturMessung::InitFromDB");
  // Base fields are read first. LeseHauptsatz touches none of the base part, which is why Paste
  // can call it on its own after the base Paste.
  TDataBasis::InitFromDB(record);
  LeseHauptsatz(record);
}

// Deleting always passes 0 and needs no controller. Otherwise the object is wanted (1) when the
// acquisition is external or internal-and-external, or the controller has two loops. For example,
// internal with one loop gives 0 and internal with two loops gives 1. Without a controller
// ModifyObject is never reached, so the object stays as it was.
bool TReglerRaumtemperaturMessung::ModifyExternerTempFuehlerObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerRaumtemperaturMessung::ModifyExternerTempFuehlerObjekt");
  int set = 0;
  if (!loeschen) {
    TReglerFunktion* regler = ReglerHilfen::Regler(*this);
    if (!regler) return false;
    const bool extern_ = eTemperaturErfassung == eteExtern || eTemperaturErfassung == eteInternUndExtern;
    set = extern_ || regler->GetValueOfRegelkreise() == TReglerFunktion::erk2Regelkreise ? 1 : 0;
  }
  return ModifyObject(set, kExternerFuehlerBasis, kExternerFuehlerOffset, interaktiv);
}

bool TReglerRaumtemperaturMessung::CreateObjects() {
  LOG_FKT("TReglerRaumtemperaturMessung::CreateObjects");
  // Non-interactive: the wanted state is applied without asking the user.
  return ModifyExternerTempFuehlerObjekt(false, false);
}

bool TReglerRaumtemperaturMessung::DeleteObjects() {
  LOG_FKT("TReglerRaumtemperaturMessung::DeleteObjects");
  return ModifyExternerTempFuehlerObjekt(true, false);
}

bool TReglerRaumtemperaturMessung::ModifyValueExternerTempFuehler(bool interaktiv) {
  LOG_FKT("TReglerRaumtemperaturMessung::ModifyValueExternerTempFuehler");
  // Same decision as CreateObjects, but the caller chooses whether ModifyObject may interact.
  return ModifyExternerTempFuehlerObjekt(false, interaktiv);
}

bool TReglerRaumtemperaturMessung::ModifyValueTemperaturErfassung(bool) {
  LOG_FKT("TReglerRaumtemperaturMessung::ModifyValueTemperaturErfassung");
  eTemperaturErfassung = eteIntern;
  return true;
}

// --- Grid ------------------------------------------------------------------

namespace {
// Tags identify rows. GridComboBoxChange and GridExitCell map a tag back to its field, and
// SetGlobalParameter registers the copyable ones.
enum : int {
  ctTemperaturErfassung = 0,
  ctMesswertbildung = 1,
  ctAbgleichIntern = 2,
  ctAbgleichExtern = 3,
  ctAbfragezeitExtern = 4,
  ctSendenBeiAenderung = 5,
  ctZyklischesSenden = 6,
};
}  // namespace

void TReglerRaumtemperaturMessung::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col,
                                                   int row) {
  LOG_FKT("TReglerRaumtemperaturMessung::BuildInfoWindow");
  if (!grid) return;
  // Two columns, or three in global-parameter mode. No rows are added without a controller.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  TReglerFunktion* regler = ReglerHilfen::Regler(*this);
  if (!regler) return;
  const bool zwei = regler->GetValueOfRegelkreise() == TReglerFunktion::erk2Regelkreise;
  // naechstes hands the caller's ersteZeile to the first row added and true to every later row, so
  // only the first row can carry false.
  bool flag = ersteZeile;
  auto naechstes = [&flag]() {
    const bool f = flag;
    flag = true;
    return f;
  };
  auto T = [](int id) -> const std::string& { return Sprmavurtrfktk472::Text(id); };
  // Each pair is (stored value, text id); the combo shows the text and reports the value back
  // through ItemValue.
  auto liste = [&](int tag, int text, std::initializer_list<std::pair<int, int>> eintraege, std::uint8_t wert) {
    std::list<TComboWert> l;
    for (const auto& [w, t] : eintraege) l.emplace_back(T(t), w);
    AddRowComboBox(grid, T(text), tag, l, wert, 0, naechstes());
  };
  // Arguments are upper bound, lower bound, then the current value, with step 1.
  auto spin = [&](int tag, int text, int max, int min, int wert) {
    AddRowSpinEdit(grid, T(text), tag, max, min, 1, wert, 0, naechstes());
  };
  const bool intern = eTemperaturErfassung == eteIntern || eTemperaturErfassung == eteInternUndExtern;
  const bool extern_ = eTemperaturErfassung == eteExtern || eTemperaturErfassung == eteInternUndExtern;
  // With two loops the acquisition and weighting combos are left out. With one loop and external
  // only, the rows are acquisition, external calibration, query time and the two sending rows,
  // five in all.
  if (!zwei) {
    liste(ctTemperaturErfassung, 14057, {{0, 14054}, {1, 14056}, {2, 14055}}, eTemperaturErfassung);
    // The weighting combo shows only when both sensors are used; its nine values are 0 to 8.
    if (eTemperaturErfassung == eteInternUndExtern)
      liste(ctMesswertbildung, 14067,
            {{0, 14058}, {1, 14059}, {2, 14060}, {3, 14061}, {4, 14062}, {5, 14063}, {6, 14064}, {7, 14065},
             {8, 14066}},
            eMesswertbildungInternExtern);
  }
  // With two loops both calibration rows and the query time show, whatever the acquisition says.
  if (intern || zwei) spin(ctAbgleichIntern, 14068, 127, -128, nAbgleichInternerFuehler);
  if (extern_ || zwei) {
    spin(ctAbgleichExtern, 14069, 127, -128, nAbgleichExternerFuehler);
    spin(ctAbfragezeitExtern, 14070, 255, 0, nAbfragezeitExternerFuehler);
  }
  spin(ctSendenBeiAenderung, 14071, 255, 0, nSendenBeiRaumtemperaturAenderungUm);
  spin(ctZyklischesSenden, 14072, 255, 0, nZyklischesSendenRaumtemperatur);
  // -1 for both means no cell to reactivate. Otherwise the main window is asked, after this call
  // returns, to make the cell at col/row active again.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void TReglerRaumtemperaturMessung::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridComboBoxChange");
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  // Only the acquisition and weighting combos are handled. Any other tag, or a combo without a
  // chosen entry, returns with nothing changed.
  if (!combo) return;
  std::uint8_t* feld = cell.Tag == ctTemperaturErfassung ? &eTemperaturErfassung
                       : cell.Tag == ctMesswertbildung   ? &eMesswertbildungInternExtern
                                                         : nullptr;
  if (!feld) return;
  int wert = -1;
  if (!combo->ItemValue(wert)) return;
  const std::uint8_t alt = *feld;
  const auto neu = static_cast<std::uint8_t>(wert);
  // Reselecting the current entry writes and posts nothing.
  if (alt == neu) return;
  *feld = neu;
  bool schreiben = true, abgleichen = false;
  // The new value is set before ModifyExternerTempFuehlerObjekt runs, because that method reads
  // eTemperaturErfassung. If it fails, the old acquisition is restored and nothing is written.
  if (cell.Tag == ctTemperaturErfassung) {
    if (ModifyExternerTempFuehlerObjekt(false, true)) {
      abgleichen = true;
    } else {
      *feld = alt;
      schreiben = false;
    }
  }
  if (schreiben) ReglerHilfen::SchreibeDatensatz(*this);
  // Only a successful acquisition change posts WM_USER_ABGLEICHFORMVERW; a weighting change writes
  // without it.
  if (abgleichen) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  // Posted on every path past the no-change check, since the acquisition decides which rows exist.
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
}

void TReglerRaumtemperaturMessung::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridExitCell");
  // Spin rows take their value only when their cell is left; both the class-name check and the
  // cast have to pass.
  if (!grid || !sender || !sender->ClassNameIs("TMvSpinEdit")) return;
  auto* spin = dynamic_cast<TMvSpinEdit*>(sender);
  if (!spin) return;
  int* feld = nullptr;
  switch (cell.Tag) {
    case ctAbgleichIntern: feld = &nAbgleichInternerFuehler; break;
    case ctAbgleichExtern: feld = &nAbgleichExternerFuehler; break;
    case ctAbfragezeitExtern: feld = &nAbfragezeitExternerFuehler; break;
    case ctSendenBeiAenderung: feld = &nSendenBeiRaumtemperaturAenderungUm; break;
    case ctZyklischesSenden: feld = &nZyklischesSendenRaumtemperatur; break;
    default: return;
  }
  // The spin value is cut to 16 bits before comparing, e.g. 70000 would become 4464; the row
  // ranges, -128 to 255, fit inside.
  const int neu = static_cast<std::int16_t>(spin->Value);
  if (*feld == neu) return;
  *feld = neu;
  ReglerHilfen::SchreibeDatensatz(*this);
  // No spin value affects which rows appear, so only the other views are refreshed, not this one.
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// Handlers for typing, ellipsis clicks, live spin changes, grid exit and spin over- or underflow
// change no field.
void TReglerRaumtemperaturMessung::GridEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridEditChange");
}
void TReglerRaumtemperaturMessung::GridEllipseClick(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridEllipseClick");
}
void TReglerRaumtemperaturMessung::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridSpinEditChange");
}
void TReglerRaumtemperaturMessung::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridExit");
}
void TReglerRaumtemperaturMessung::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridSpinEditOverflow");
}
void TReglerRaumtemperaturMessung::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerRaumtemperaturMessung::GridSpinEditUnderflow");
}

// --- Paste and global parameters -------------------------------------------

bool TReglerRaumtemperaturMessung::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TReglerRaumtemperaturMessung::Paste");
  // The first source record is taken before the base Paste runs and applied after it, so all seven
  // settings come from that record.
  const TDatenStruktur r = ReglerHilfen::ErsterPasteDatensatz(*this, source, "TReglerRaumtemperaturMessung");
  const bool ergebnis = TDataBasis::Paste(source, message);
  LeseHauptsatz(r);
  // A pasted acquisition decides about the external sensor's object as a
  // chosen one does; without it the compiled device would lack the sensor.
  const bool objekte = ModifyExternerTempFuehlerObjekt(false, false);
  // Both steps run even when the first fails; the result is true only when both succeed.
  return ergebnis && objekte;
}

void TReglerRaumtemperaturMessung::SetGlobalParameter() {
  LOG_FKT("TReglerRaumtemperaturMessung::SetGlobalParameter");
  // Six tags; the acquisition choice is not among them, so it is never copied as a global
  // parameter.
  static const int tags[] = {ctMesswertbildung,   ctAbgleichIntern,     ctAbgleichExtern,
                             ctAbfragezeitExtern, ctSendenBeiAenderung, ctZyklischesSenden};
  ReglerHilfen::SetzeGlobalParameter(*this, tags);
}

int TReglerRaumtemperaturMessung::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                                       std::string& message) {
  LOG_FKT("TReglerRaumtemperaturMessung::WriteGlobalParameter");
  // -9 for a missing target or record. A non-positive answer from ZielReglerPasst is passed on
  // unchanged, and nothing is written.
  if (!target || !record) return -9;
  TDatenStruktur zielRegler{};
  const int passt = ReglerHilfen::ZielReglerPasst(*this, *target, *record, zielRegler);
  if (passt <= 0) return passt;
  // Each write carries its row tag, and these are the same six tags SetGlobalParameter registers.
  // The weighting byte goes out as signed 8-bit, as in Write.
  WriteParameter(record->*ReglerRaumtemperaturMessung::MesswertbildungInternExtern,
                 static_cast<std::int8_t>(eMesswertbildungInternExtern), ctMesswertbildung);
  WriteParameter(record->*ReglerRaumtemperaturMessung::AbgleichInternerFuehler, nAbgleichInternerFuehler,
                 ctAbgleichIntern);
  WriteParameter(record->*ReglerRaumtemperaturMessung::AbgleichExternerFuehler, nAbgleichExternerFuehler,
                 ctAbgleichExtern);
  WriteParameter(record->*ReglerRaumtemperaturMessung::AbfragezeitExternerFuehler, nAbfragezeitExternerFuehler,
                 ctAbfragezeitExtern);
  WriteParameter(record->*ReglerRaumtemperaturMessung::SendenBeiRaumtemperaturAenderungUm,
                 nSendenBeiRaumtemperaturAenderungUm, ctSendenBeiAenderung);
  WriteParameter(record->*ReglerRaumtemperaturMessung::ZyklischesSendenRaumtemperatur, nZyklischesSendenRaumtemperatur,
                 ctZyklischesSenden);
  // 4 with an empty message reports success.
  message.clear();
  return 4;
}

}  // namespace MavuRtrFktK472
