/*
 * Holds the settings for the controller's functionality: the mode after reset, presence detection
 * and the length of the comfort extension. Loading, pasting, grid edits and writing all go through
 * these three fields. LeseHauptsatz is the only reader of the main record and is shared by
 * InitFromDB and Paste; Write, called through ReglerHilfen::SchreibeDatensatz, puts the fields
 * back. A grid combo edit changes a field, writes the record and then posts refresh messages to
 * the main window. A presence change also needs the device instance's button check and the
 * presence object change to succeed, or it is rolled back.
 */
#include "ReglerFunktionalitaet.h"

#include <K472Felder.h>
#include <K472GeraeteAnfragen.h>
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
constexpr int kQuickHelpIndexOffset = 480;
constexpr int kIcon = 40;
constexpr int kPraesenzBasis = 3070;
constexpr int kPraesenzOffset = -100;
}  // namespace

// Starts with comfort mode after reset, no presence detection and an extension of 30. The
// global-parameter list is registered here, so every instance has it from construction on.
TReglerFunktionalitaet::TReglerFunktionalitaet(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TReglerEinstellObjekt(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eBetriebsmodusNachReset(ebnrKomfort),
      eAnwesenheitsErfassung(eaeKeine),
      nDauerKomfortVerlaengerung(30) {
  LOG_FKT("TReglerFunktionalitaet::TReglerFunktionalitaet");
  SetGlobalParameter();
}

TReglerFunktionalitaet::~TReglerFunktionalitaet() { LOG_FKT("TReglerFunktionalitaet::~TReglerFunktionalitaet"); }

int TReglerFunktionalitaet::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerFunktionalitaet::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TReglerFunktionalitaet::GetName(bool) const {
  LOG_FKT("TReglerFunktionalitaet::GetName");
  // The mitZusatz flag is ignored; the base name is always asked for without its addition.
  return TDataBasis::GetName(false);
}

int TReglerFunktionalitaet::GetIcon() {
  LOG_FKT("TReglerFunktionalitaet::GetIcon");
  return kIcon;
}

std::uint8_t TReglerFunktionalitaet::GetValueOfAnwesenheitsErfassung() {
  LOG_FKT("TReglerFunktionalitaet::GetValueOfAnwesenheitsErfassung");
  return eAnwesenheitsErfassung;
}

void TReglerFunktionalitaet::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktionalitaet::Write");
  TDataBasis::Write(record);
  // Enum values go out as signed bytes, so a value of 200 would be stored as -56; LeseHauptsatz
  // undoes this with its mask.
  record.*ReglerFunktionalitaet::BetriebsmodusNachReset = static_cast<std::int8_t>(eBetriebsmodusNachReset);
  record.*ReglerFunktionalitaet::AnwesenheitsErfassung = static_cast<std::int8_t>(eAnwesenheitsErfassung);
  record.*ReglerFunktionalitaet::DauerKomfortVerlaengerung = nDauerKomfortVerlaengerung;
}

void TReglerFunktionalitaet::LeseHauptsatz(const TDatenStruktur& record) {
  LOG_FKT("TReglerFunktionalitaet::LeseHauptsatz");
  // Masking with 0xFF turns a sign-extended stored byte back into 0..255, so -56 becomes 200
  // again.
  eBetriebsmodusNachReset = static_cast<std::uint8_t>(record.*ReglerFunktionalitaet::BetriebsmodusNachReset & 0xFF);
  eAnwesenheitsErfassung = static_cast<std::uint8_t>(record.*ReglerFunktionalitaet::AnwesenheitsErfassung & 0xFF);
  nDauerKomfortVerlaengerung = record.*ReglerFunktionalitaet::DauerKomfortVerlaengerung;
}

void TReglerFunktionalitaet::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerFunktionalitaet::InitFromDB");
  TDataBasis::InitFromDB(record);
  LeseHauptsatz(record);
}

bool TReglerFunktionalitaet::ModifyPraesenzObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerFunktionalitaet::ModifyPraesenzObjekt");
  // Both presence kinds share one object, so the requested set only differs between none and
  // either kind.
  const bool erfassung = eAnwesenheitsErfassung == eaePraesenztaster || eAnwesenheitsErfassung == eaePraesenzmelder;
  // With loeschen the set is 0 whatever the setting, which is how DeleteObjects removes the
  // object.
  return ModifyObject(!loeschen && erfassung ? 1 : 0, kPraesenzBasis, kPraesenzOffset, interaktiv);
}

bool TReglerFunktionalitaet::CreateObjects() {
  LOG_FKT("TReglerFunktionalitaet::CreateObjects");
  return ModifyPraesenzObjekt(false, false);
}

bool TReglerFunktionalitaet::DeleteObjects() {
  LOG_FKT("TReglerFunktionalitaet::DeleteObjects");
  return ModifyPraesenzObjekt(true, false);
}

void TReglerFunktionalitaet::SetGlobalParameter() {
  LOG_FKT("TReglerFunktionalitaet::SetGlobalParameter");
  // Presence detection is not listed, so it is never copied to another device. The comfort
  // extension is copied only where the target already uses the presence button (see
  // WriteGlobalParameter).
  static const int tags[] = {TagBetriebsmodusNachReset, TagDauerKomfortVerlaengerung};
  ReglerHilfen::SetzeGlobalParameter(*this, tags);
}

int TReglerFunktionalitaet::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                                 std::string& message) {
  LOG_FKT("TReglerFunktionalitaet::WriteGlobalParameter");
  if (!target || !record) return -9;
  TDatenStruktur zielRegler{};
  const int passt = ReglerHilfen::ZielReglerPasst(*this, *target, *record, zielRegler);
  // The -9 and 0 from ZielReglerPasst are passed through unchanged: -9 means no own controller or
  // a target not under a controller, 0 means different loops or mode.
  if (passt <= 0) return passt;
  std::string meldung;
  int ergebnis = 4;
  // The mode after reset goes to WriteParameter before the extension is checked. So it is already
  // in the target record when the extension is then refused with -9.
  WriteParameter(record->*ReglerFunktionalitaet::BetriebsmodusNachReset,
                 static_cast<std::int8_t>(eBetriebsmodusNachReset), TagBetriebsmodusNachReset);
  if (ChangeParameter(TagDauerKomfortVerlaengerung)) {
    // The target's stored presence byte is masked as in LeseHauptsatz before the comparison. A
    // refusal happens only when the extension row is marked.
    if ((record->*ReglerFunktionalitaet::AnwesenheitsErfassung & 0xFF) == eaePraesenztaster) {
      WriteParameter(record->*ReglerFunktionalitaet::DauerKomfortVerlaengerung, nDauerKomfortVerlaengerung,
                     TagDauerKomfortVerlaengerung);
    } else {
      meldung = Sprmavurtrfktk472::Text(SPR_REGLER_ANWESENHEIT_NICHT_PRAESENZTASTE);
      ergebnis = -9;
    }
  }
  // message is always overwritten, with an empty string when nothing was refused.
  message = meldung;
  return ergebnis;
}

// --- Grid ------------------------------------------------------------------

bool TReglerFunktionalitaet::CallModifyTastenWippenFunktionValues() {
  LOG_FKT("TReglerFunktionalitaet::CallModifyTastenWippenFunktionValues");
  // The request lives on the stack; SendMessageA is synchronous, so the request stays valid while
  // the device instance handles it. A zero answer counts as refusal.
  tagWmUserDevice request;
  request.Handle = Handle;
  request.Kind = DEV_TASTEN_WIPPEN_FUNKTION_WERTE;
  request.Sender = this;
  request.Data = nullptr;
  return SendMessageA(GetWindowHandle(), WM_USER_DEVICE, 0, reinterpret_cast<LPARAM>(&request)) != 0;
}

void TReglerFunktionalitaet::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TReglerFunktionalitaet::BuildInfoWindow");
  if (!grid) return;
  // There is a third column only in global-parameter mode.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  auto T = [](int id) -> const std::string& { return Sprmavurtrfktk472::Text(id); };
  const std::list<TComboWert> modus{{T(14044), ebnrKomfort},
                                    {T(14045), ebnrStandby},
                                    {T(14046), ebnrNacht},
                                    {T(14047), ebnrFrostHitzeschutz}};
  AddRowComboBox(grid, T(14102), TagBetriebsmodusNachReset, modus, eBetriebsmodusNachReset, 0, ersteZeile);
  const std::list<TComboWert> anwesenheit{
      {T(14048), eaeKeine}, {T(14050), eaePraesenztaster}, {T(14049), eaePraesenzmelder}};
  // The later rows pass true instead of ersteZeile, so only the first row gets the caller's flag.
  AddRowComboBox(grid, T(14103), TagAnwesenheitsErfassung, anwesenheit, eAnwesenheitsErfassung, 0, true);
  // The extension row exists only with the presence button, matching the check in
  // WriteGlobalParameter.
  if (eAnwesenheitsErfassung == eaePraesenztaster)
    AddRowSpinEdit(grid, T(14104), TagDauerKomfortVerlaengerung, 255, 0, 1, nDauerKomfortVerlaengerung, 0, true);
  // The cell to reactivate is posted rather than set, so it takes effect after the rows are built;
  // -1 for both col and row skips it.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void TReglerFunktionalitaet::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TReglerFunktionalitaet::GridComboBoxChange");
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  if (!combo) return;
  int wert = -1;
  // A combo with no item value leaves everything unchanged.
  if (!combo->ItemValue(wert)) return;
  const auto neu = static_cast<std::uint8_t>(wert);
  bool schreiben = false, abgleichen = false, andere = false, ansicht = false;
  if (cell.Tag == TagBetriebsmodusNachReset) {
    const std::uint8_t alt = eBetriebsmodusNachReset;
    eBetriebsmodusNachReset = neu;
    // An unchanged choice writes nothing and posts nothing.
    if (alt != neu) schreiben = andere = true;
  } else if (cell.Tag == TagAnwesenheitsErfassung) {
    const std::uint8_t alt = eAnwesenheitsErfassung;
    eAnwesenheitsErfassung = neu;
    if (alt != neu) {
      // The button functions check against the new value while it is set.
      if (CallModifyTastenWippenFunktionValues() && ModifyPraesenzObjekt(false, true)) {
        schreiben = ansicht = abgleichen = true;
      } else {
        eAnwesenheitsErfassung = alt;
        ansicht = true;
      }
    }
  }
  // The record is written before the refresh messages are posted, so their handlers see the stored
  // values.
  if (schreiben) ReglerHilfen::SchreibeDatensatz(*this);
  if (abgleichen) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  if (andere) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
}

void TReglerFunktionalitaet::GridExitCell(TDrawGridSE*, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TReglerFunktionalitaet::GridExitCell");
  // Only the extension spin cell is handled; ClassNameIs filters the sender before the
  // dynamic_cast.
  if (!sender || !sender->ClassNameIs("TMvSpinEdit") || cell.Tag != TagDauerKomfortVerlaengerung) return;
  auto* spin = dynamic_cast<TMvSpinEdit*>(sender);
  if (!spin) return;
  const int neu = static_cast<std::int16_t>(spin->Value);
  // Leaving the cell without a change writes nothing and posts nothing.
  if (neu == nDauerKomfortVerlaengerung) return;
  nDauerKomfortVerlaengerung = neu;
  ReglerHilfen::SchreibeDatensatz(*this);
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// This handler and the five that follow it only log.
void TReglerFunktionalitaet::GridEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerFunktionalitaet::GridEditChange");
}
void TReglerFunktionalitaet::GridEllipseClick(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerFunktionalitaet::GridEllipseClick");
}
void TReglerFunktionalitaet::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerFunktionalitaet::GridSpinEditChange");
}
void TReglerFunktionalitaet::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TReglerFunktionalitaet::GridExit");
}
void TReglerFunktionalitaet::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerFunktionalitaet::GridSpinEditOverflow");
}
void TReglerFunktionalitaet::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerFunktionalitaet::GridSpinEditUnderflow");
}

bool TReglerFunktionalitaet::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TReglerFunktionalitaet::Paste");
  // The source's first functionality record is copied before the base paste, so a source without
  // one throws before anything is pasted.
  const TDatenStruktur r = ReglerHilfen::ErsterPasteDatensatz(*this, source, "TReglerFunktionalitaet");
  const bool ergebnis = TDataBasis::Paste(source, message);
  // Applied after the base paste, so the three settings come from that copy; the presence object
  // is not changed here.
  LeseHauptsatz(r);
  return ergebnis;
}

}  // namespace MavuRtrFktK472
