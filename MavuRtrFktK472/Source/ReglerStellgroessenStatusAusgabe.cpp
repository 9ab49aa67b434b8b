/*
 * Holds how the controller's control values and messages are sent: normal or inverted output per
 * heating, cooling, loop 2 and the base and additional stages, the heating and cooling messages,
 * the controller status, and the auto-send and cycle times. Write and LeseHauptsatz move these
 * between the members and one record, widening each 8-bit choice to a signed 32-bit field and
 * back. BuildInfoWindow asks the parent controller for its loops, operating mode, combined-object
 * setting, auto send and cycle type to choose which grid rows appear. The grid handlers write the
 * record and post refresh messages to the main window. The two messages and the status each own a
 * communication object, and changing them is undone when the object change is refused.
 */
#include "ReglerStellgroessenStatusAusgabe.h"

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
constexpr int kQuickHelpIndexOffset = 500;
constexpr int kIcon = 42;
// Communication objects: base object number and offset.
constexpr int kMeldungHeizenBasis = 3110;
constexpr int kMeldungHeizenOffset = -300;
constexpr int kMeldungKuehlenBasis = 3120;
constexpr int kMeldungKuehlenOffset = -200;
constexpr int kStatusBasis = 3100;
constexpr int kStatusOffset = -100;

// Goes through int8_t, so the byte is sign-extended: 0..127 are stored unchanged and 255 is stored
// as -1.
std::int32_t Gespeichert(std::uint8_t wert) { return static_cast<std::int8_t>(wert); }
// Keeps only the low byte, which undoes Gespeichert: -1 becomes 255 again, and 5 stays 5.
std::uint8_t Geladen(std::int32_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
}  // namespace

// Starts with every output normal, both messages off, no status, 3 for auto send and 15 and 10 for
// the two cycle times. Registering the copyable rows is the last step.
TReglerStellgroessenStatusAusgabe::TReglerStellgroessenStatusAusgabe(void* hMainWnd, int System, int Parent,
                                                                     std::string Name, int Handle)
    : TReglerEinstellObjekt(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eAusgabeStellgroesse(epNormal),
      eAusgabeHeizen(epNormal),
      eAusgabeKuehlen(epNormal),
      eAusgabeHeizenRk2(epNormal),
      eAusgabeKuehlenRk2(epNormal),
      eAusgabeGrundstufeHeizen(epNormal),
      eAusgabeZusatzstufeHeizen(epNormal),
      eAusgabeGrundstufeKuehlen(epNormal),
      eAusgabeZusatzstufeKuehlen(epNormal),
      eAusgabeGrundstufe(epNormal),
      eAusgabeZusatzstufe(epNormal),
      eStatusRegler(esrKeinStatus),
      eEinzelStatus(eesKomfort),
      eMeldungHeizen(ebFalse),
      eMeldungKuehlen(ebFalse),
      eVerstecktesFlag(1),
      nAutoSendenAenderungUm(3),
      nZykluszeitSchaltendeStellgroesse(15),
      nZykluszeitAutoSenden(10) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::TReglerStellgroessenStatusAusgabe");
  SetGlobalParameter();
}

TReglerStellgroessenStatusAusgabe::~TReglerStellgroessenStatusAusgabe() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::~TReglerStellgroessenStatusAusgabe");
}

int TReglerStellgroessenStatusAusgabe::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The argument is ignored, and the base name is always asked for without its addition.
std::string TReglerStellgroessenStatusAusgabe::GetName(bool) const {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetName");
  return TDataBasis::GetName(false);
}

int TReglerStellgroessenStatusAusgabe::GetIcon() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetIcon");
  return kIcon;
}

// Visibility is the access mode itself, so the object is shown only while the main window reports
// high access.
bool TReglerStellgroessenStatusAusgabe::IsVisible() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::IsVisible");
  return GetAccessMode();
}

bool TReglerStellgroessenStatusAusgabe::GetAccessMode() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GetAccessMode");
  // SendMessageA waits for the main window's answer, and any nonzero answer counts as high access.
  return SendMessageA(GetWindowHandle(), WM_USER_GETHIGHACCESS, 0, 0) != 0;
}

// --- Record ----------------------------------------------------------------

void TReglerStellgroessenStatusAusgabe::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::Write");
  // The base fields go first, then this object's own fields. InitFromDB reads them in the same
  // split.
  TDataBasis::Write(record);
  record.*ReglerStellgroessenStatusAusgabe::AutoSendenAenderungUm = nAutoSendenAenderungUm;
  record.*ReglerStellgroessenStatusAusgabe::ZykluszeitSchaltendeStellgroesse = nZykluszeitSchaltendeStellgroesse;
  record.*ReglerStellgroessenStatusAusgabe::ZykluszeitAutoSenden = nZykluszeitAutoSenden;
  // The combined value and the combined base and additional stages are not stored; LeseHauptsatz
  // derives them from the heating fields.
  record.*ReglerStellgroessenStatusAusgabe::AusgabeHeizen = Gespeichert(eAusgabeHeizen);
  record.*ReglerStellgroessenStatusAusgabe::AusgabeKuehlen = Gespeichert(eAusgabeKuehlen);
  record.*ReglerStellgroessenStatusAusgabe::StatusRegler = Gespeichert(eStatusRegler);
  record.*ReglerStellgroessenStatusAusgabe::EinzelStatus = Gespeichert(eEinzelStatus);
  record.*ReglerStellgroessenStatusAusgabe::AusgabeHeizenRk2 = Gespeichert(eAusgabeHeizenRk2);
  record.*ReglerStellgroessenStatusAusgabe::AusgabeKuehlenRk2 = Gespeichert(eAusgabeKuehlenRk2);
  record.*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeHeizen = Gespeichert(eAusgabeGrundstufeHeizen);
  record.*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeHeizen = Gespeichert(eAusgabeZusatzstufeHeizen);
  record.*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeKuehlen = Gespeichert(eAusgabeGrundstufeKuehlen);
  record.*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeKuehlen = Gespeichert(eAusgabeZusatzstufeKuehlen);
  // The three flags are stored as bools, so any nonzero member is written as true.
  record.*ReglerStellgroessenStatusAusgabe::VerstecktesFlag = eVerstecktesFlag != 0;
  record.*ReglerStellgroessenStatusAusgabe::MeldungHeizen = eMeldungHeizen != 0;
  record.*ReglerStellgroessenStatusAusgabe::MeldungKuehlen = eMeldungKuehlen != 0;
}

// Only reads members and calls no object method. This lets Paste apply a record first and then
// settle the objects itself.
void TReglerStellgroessenStatusAusgabe::LeseHauptsatz(const TDatenStruktur& record) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::LeseHauptsatz");
  nAutoSendenAenderungUm = record.*ReglerStellgroessenStatusAusgabe::AutoSendenAenderungUm;
  nZykluszeitSchaltendeStellgroesse = record.*ReglerStellgroessenStatusAusgabe::ZykluszeitSchaltendeStellgroesse;
  nZykluszeitAutoSenden = record.*ReglerStellgroessenStatusAusgabe::ZykluszeitAutoSenden;
  eAusgabeHeizen = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeHeizen);
  eAusgabeKuehlen = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeKuehlen);
  eStatusRegler = Geladen(record.*ReglerStellgroessenStatusAusgabe::StatusRegler);
  eEinzelStatus = Geladen(record.*ReglerStellgroessenStatusAusgabe::EinzelStatus);
  eAusgabeHeizenRk2 = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeHeizenRk2);
  eAusgabeKuehlenRk2 = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeKuehlenRk2);
  eAusgabeGrundstufeHeizen = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeHeizen);
  eAusgabeZusatzstufeHeizen = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeHeizen);
  eAusgabeGrundstufeKuehlen = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeKuehlen);
  eAusgabeZusatzstufeKuehlen = Geladen(record.*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeKuehlen);
  eVerstecktesFlag = record.*ReglerStellgroessenStatusAusgabe::VerstecktesFlag ? 1 : 0;
  eMeldungHeizen = record.*ReglerStellgroessenStatusAusgabe::MeldungHeizen ? ebTrue : ebFalse;
  eMeldungKuehlen = record.*ReglerStellgroessenStatusAusgabe::MeldungKuehlen ? ebTrue : ebFalse;
  // The grid sets heating and cooling to the same value whenever a combined row changes. The
  // heating field can therefore stand for the combined row after loading.
  eAusgabeStellgroesse = eAusgabeHeizen;
  eAusgabeGrundstufe = eAusgabeGrundstufeHeizen;
  eAusgabeZusatzstufe = eAusgabeZusatzstufeHeizen;
}

void TReglerStellgroessenStatusAusgabe::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::InitFromDB");
  TDataBasis::InitFromDB(record);
  LeseHauptsatz(record);
}

// --- Communication objects -------------------------------------------------

bool TReglerStellgroessenStatusAusgabe::ModifyMeldungHeizenObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyMeldungHeizenObjekt");
  // Asks for the object only when it is not being deleted and the heating message is yes; every
  // other case passes 0. The heating and cooling messages each use their own base and offset pair.
  const int set = !loeschen && eMeldungHeizen == ebTrue ? 1 : 0;
  return ModifyObject(set, kMeldungHeizenBasis, kMeldungHeizenOffset, interaktiv);
}

bool TReglerStellgroessenStatusAusgabe::ModifyMeldungKuehlenObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyMeldungKuehlenObjekt");
  const int set = !loeschen && eMeldungKuehlen == ebTrue ? 1 : 0;
  return ModifyObject(set, kMeldungKuehlenBasis, kMeldungKuehlenOffset, interaktiv);
}

bool TReglerStellgroessenStatusAusgabe::ModifyStatusBetriebsmodusObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyStatusBetriebsmodusObjekt");
  int set = 0;
  // For general or single status, the status value itself is passed, so the two kinds reach
  // ModifyObject apart. No status, or deleting, passes 0.
  if (!loeschen && (eStatusRegler == esrReglerAllgemein || eStatusRegler == esrEinzelStatus)) set = eStatusRegler;
  return ModifyObject(set, kStatusBasis, kStatusOffset, interaktiv);
}

bool TReglerStellgroessenStatusAusgabe::CreateObjects() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::CreateObjects");
  // && stops at the first refusal, so the later objects are then left unchanged.
  return ModifyMeldungHeizenObjekt(false, false) && ModifyMeldungKuehlenObjekt(false, false) &&
         ModifyStatusBetriebsmodusObjekt(false, false);
}

bool TReglerStellgroessenStatusAusgabe::DeleteObjects() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::DeleteObjects");
  return ModifyMeldungHeizenObjekt(true, false) && ModifyMeldungKuehlenObjekt(true, false) &&
         ModifyStatusBetriebsmodusObjekt(true, false);
}

// Sets all eleven output members to normal. It writes no record, touches no object and always
// answers true.
bool TReglerStellgroessenStatusAusgabe::ModifyValueAusgabeStellgroessen() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyValueAusgabeStellgroessen");
  for (std::uint8_t* ausgabe :
       {&eAusgabeStellgroesse, &eAusgabeHeizen, &eAusgabeKuehlen, &eAusgabeHeizenRk2, &eAusgabeKuehlenRk2,
        &eAusgabeGrundstufeHeizen, &eAusgabeZusatzstufeHeizen, &eAusgabeGrundstufeKuehlen,
        &eAusgabeZusatzstufeKuehlen, &eAusgabeGrundstufe, &eAusgabeZusatzstufe})
    *ausgabe = epNormal;
  return true;
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueMeldungHeizen(TEnumBool wert, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyValueMeldungHeizen");
  // The new value must be in the member before the object call, because ModifyMeldungHeizenObjekt
  // reads the member. After a refusal the old value goes back.
  const std::uint8_t alt = eMeldungHeizen;
  eMeldungHeizen = static_cast<std::uint8_t>(wert);
  if (ModifyMeldungHeizenObjekt(false, interaktiv)) return true;
  eMeldungHeizen = alt;
  return false;
}

bool TReglerStellgroessenStatusAusgabe::ModifyValueMeldungKuehlen(TEnumBool wert, bool interaktiv) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::ModifyValueMeldungKuehlen");
  const std::uint8_t alt = eMeldungKuehlen;
  eMeldungKuehlen = static_cast<std::uint8_t>(wert);
  if (ModifyMeldungKuehlenObjekt(false, interaktiv)) return true;
  eMeldungKuehlen = alt;
  return false;
}

// --- Grid ------------------------------------------------------------------

namespace {
// Row tags kept in cell.Tag. The grid handlers, SetGlobalParameter and WriteGlobalParameter find a
// row's member by its tag.
enum : int {
  ctAutoSenden = 0,
  ctZykluszeitSchaltend = 1,
  ctZykluszeitAutoSenden = 2,
  ctAusgabeHeizen = 4,
  ctAusgabeKuehlen = 5,
  ctAusgabeStellgroesse = 6,
  ctMeldungHeizen = 7,
  ctMeldungKuehlen = 8,
  ctStatusRegler = 9,
  ctEinzelStatus = 10,
  ctAusgabeHeizenRk2 = 11,
  ctAusgabeKuehlenRk2 = 12,
  ctAusgabeGrundstufeHeizen = 13,
  ctAusgabeZusatzstufeHeizen = 14,
  ctAusgabeGrundstufeKuehlen = 15,
  ctAusgabeZusatzstufeKuehlen = 16,
  ctAusgabeGrundstufe = 17,
  ctAusgabeZusatzstufe = 18,
};
}  // namespace

void TReglerStellgroessenStatusAusgabe::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col,
                                                        int row) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::BuildInfoWindow");
  // Without a grid nothing is built. Without a controller, the columns and handlers are set up but
  // no row is added.
  if (!grid) return;
  // Global-parameter mode gets a third column, presumably for marking rows to copy.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  TReglerFunktion* regler = ReglerHilfen::Regler(*this);
  if (!regler) return;
  // L is the loop setting of the controller, where 1 adds the loop-2 rows. T is the operating mode
  // and C the combined-object setting. A says whether auto send is on, and Z is the cycle type.
  const int L = regler->GetValueOfRegelkreise();
  const int T = regler->GetValueOfReglerBetriebsart();
  const int C = regler->GetValueOfStellgrHeizenKuehlenGemObjekt();
  const bool A = regler->GetAutomatischesSenden();
  const int Z = regler->GetArtZykluszeit();
  auto txt = [](int id) -> const std::string& { return Sprmavurtrfktk472::Text(id); };
  // ersteZeile reaches AddRowSpinEdit only while no row has been added yet. Every combo row passes
  // true, and every added row sets flag.
  bool flag = ersteZeile;
  auto spin = [&](int tag, int text, int max, int min, int wert) {
    AddRowSpinEdit(grid, txt(text), tag, max, min, 1, wert, 0, flag);
    flag = true;
  };
  auto ausgabe = [&](int tag, int text, std::uint8_t wert) {
    // Each output row offers inverted and normal, with the entry's value being the member value.
    const std::list<TComboWert> liste{{txt(14123), epInvertiert}, {txt(14130), epNormal}};
    AddRowComboBox(grid, txt(text), tag, liste, wert, 0, true);
    flag = true;
  };
  if (A) spin(ctAutoSenden, 14105, 100, 0, nAutoSendenAenderungUm);
  // Cycle type 3 shows both cycle rows, 1 only the switched-value cycle, and 2 only the auto-send
  // cycle. The switched cycle has the bounds 255 and 1, the auto-send cycle 255 and 0.
  if (Z == 1 || Z == 3) spin(ctZykluszeitSchaltend, 14106, 255, 1, nZykluszeitSchaltendeStellgroesse);
  if (Z == 2 || Z == 3) spin(ctZykluszeitAutoSenden, 14107, 255, 0, nZykluszeitAutoSenden);
  // The operating mode decides which rows appear. For example, T=2 with C=0 shows separate heating
  // and cooling rows, while T=2 with C=1 shows only the combined row. Loop-2 rows appear only for
  // L=1 with T 0 or 1.
  if (T == 0 || (T == 2 && C == 0)) ausgabe(ctAusgabeHeizen, 14108, eAusgabeHeizen);
  if (L == 1 && T == 0) ausgabe(ctAusgabeHeizenRk2, 14109, eAusgabeHeizenRk2);
  if (T == 1 || (T == 2 && C == 0)) ausgabe(ctAusgabeKuehlen, 14110, eAusgabeKuehlen);
  if (L == 1 && T == 1) ausgabe(ctAusgabeKuehlenRk2, 14111, eAusgabeKuehlenRk2);
  if (T == 2 && C == 1) ausgabe(ctAusgabeStellgroesse, 14112, eAusgabeStellgroesse);
  if (T == 3 || (T == 5 && C == 0)) {
    // T=3 shows the heating stage pair and T=4 the cooling pair. T=5 shows both pairs with C=0,
    // and the combined pair instead with C=1.
    ausgabe(ctAusgabeGrundstufeHeizen, 14113, eAusgabeGrundstufeHeizen);
    ausgabe(ctAusgabeZusatzstufeHeizen, 14114, eAusgabeZusatzstufeHeizen);
  }
  if (T == 4 || (T == 5 && C == 0)) {
    ausgabe(ctAusgabeGrundstufeKuehlen, 14115, eAusgabeGrundstufeKuehlen);
    ausgabe(ctAusgabeZusatzstufeKuehlen, 14116, eAusgabeZusatzstufeKuehlen);
  }
  if (T == 5 && C == 1) {
    ausgabe(ctAusgabeGrundstufe, 14117, eAusgabeGrundstufe);
    ausgabe(ctAusgabeZusatzstufe, 14118, eAusgabeZusatzstufe);
  }
  // Every mode except 1 and 4 shows the heating message, and every mode except 0 and 3 shows the
  // cooling message. Modes 2 and 5 show both.
  if (T == 0 || T == 2 || T == 3 || T == 5) {
    AddRowComboBoxYes(grid, txt(14119), ctMeldungHeizen, eMeldungHeizen ? ebTrue : ebFalse, 0, true);
    flag = true;
  }
  if (T == 1 || T == 2 || T == 4 || T == 5) {
    AddRowComboBoxYes(grid, txt(14120), ctMeldungKuehlen, eMeldungKuehlen ? ebTrue : ebFalse, 0, true);
    flag = true;
  }
  // The status row is always shown, whatever the controller's mode.
  const std::list<TComboWert> status{
      {txt(14051), esrKeinStatus}, {txt(14052), esrReglerAllgemein}, {txt(14053), esrEinzelStatus}};
  AddRowComboBox(grid, txt(14121), ctStatusRegler, status, eStatusRegler, 0, true);
  // The single-status row appears only while single status is chosen. Its eight entries take the
  // values 0 to 7 in list order.
  if (eStatusRegler == esrEinzelStatus) {
    std::list<TComboWert> einzel;
    const int texte[] = {14166, 14167, 14168, 14186, 14187, 14203, 14206, 14207};
    for (int i = 0; i < 8; ++i) einzel.emplace_back(txt(texte[i]), i);
    AddRowComboBox(grid, txt(14122), ctEinzelStatus, einzel, eEinzelStatus, 0, true);
  }
  // PostMessageA only queues the request, so the active cell is set once the message loop handles
  // it, after the rows exist. A negative col and row both skip it.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void TReglerStellgroessenStatusAusgabe::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridComboBoxChange");
  // Only combo boxes change values here; any other sender is ignored.
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  if (!combo) return;
  std::uint8_t* feld = nullptr;
  // Tags without a member here, such as the spin rows, leave at once.
  switch (cell.Tag) {
    case ctAusgabeHeizen: feld = &eAusgabeHeizen; break;
    case ctAusgabeKuehlen: feld = &eAusgabeKuehlen; break;
    case ctAusgabeStellgroesse: feld = &eAusgabeStellgroesse; break;
    case ctMeldungHeizen: feld = &eMeldungHeizen; break;
    case ctMeldungKuehlen: feld = &eMeldungKuehlen; break;
    case ctStatusRegler: feld = &eStatusRegler; break;
    case ctEinzelStatus: feld = &eEinzelStatus; break;
    case ctAusgabeHeizenRk2: feld = &eAusgabeHeizenRk2; break;
    case ctAusgabeKuehlenRk2: feld = &eAusgabeKuehlenRk2; break;
    case ctAusgabeGrundstufeHeizen: feld = &eAusgabeGrundstufeHeizen; break;
    case ctAusgabeZusatzstufeHeizen: feld = &eAusgabeZusatzstufeHeizen; break;
    case ctAusgabeGrundstufeKuehlen: feld = &eAusgabeGrundstufeKuehlen; break;
    case ctAusgabeZusatzstufeKuehlen: feld = &eAusgabeZusatzstufeKuehlen; break;
    case ctAusgabeGrundstufe: feld = &eAusgabeGrundstufe; break;
    case ctAusgabeZusatzstufe: feld = &eAusgabeZusatzstufe; break;
    default: return;
  }
  int wert = -1;
  if (cell.Tag == ctMeldungHeizen || cell.Tag == ctMeldungKuehlen) {
    // Yes/no rows: the chosen entry, 0 = no, 1 = yes.
    if (combo->ItemIndex < 0) return;
    wert = combo->ItemIndex;
  } else if (!combo->ItemValue(wert)) {
    return;
  }
  const std::uint8_t alt = *feld;
  const auto neu = static_cast<std::uint8_t>(wert);
  // Choosing the current value again writes nothing and sends no message.
  if (alt == neu) return;
  *feld = neu;
  bool schreiben = false, abgleichen = false, andere = false, ansicht = false;
  // An accepted object change writes the record, asks for the objects to be matched and refreshes
  // the view. A refused one restores the old value and only refreshes the view, so the combo shows
  // the old entry again.
  auto objekte = [&](bool ok) {
    if (ok) {
      schreiben = ansicht = abgleichen = true;
    } else {
      *feld = alt;
      ansicht = true;
    }
  };
  switch (cell.Tag) {
    case ctMeldungHeizen: objekte(ModifyMeldungHeizenObjekt(false, true)); break;
    case ctMeldungKuehlen: objekte(ModifyMeldungKuehlenObjekt(false, true)); break;
    case ctStatusRegler: objekte(ModifyStatusBetriebsmodusObjekt(false, true)); break;
    // Combined rows also set the heating and cooling pair they stand for. This is why
    // LeseHauptsatz can rebuild them from the heating fields alone.
    case ctAusgabeStellgroesse:
      eAusgabeHeizen = eAusgabeKuehlen = neu;
      schreiben = andere = true;
      break;
    case ctAusgabeGrundstufe:
      eAusgabeGrundstufeHeizen = eAusgabeGrundstufeKuehlen = neu;
      schreiben = andere = true;
      break;
    case ctAusgabeZusatzstufe:
      eAusgabeZusatzstufeHeizen = eAusgabeZusatzstufeKuehlen = neu;
      schreiben = andere = true;
      break;
    // Plain output rows and single status have no object. They are written, and the other views
    // are told to update.
    default: schreiben = andere = true; break;
  }
  if (schreiben) ReglerHilfen::SchreibeDatensatz(*this);
  if (abgleichen) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  if (andere) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
}

void TReglerStellgroessenStatusAusgabe::GridExitCell(TDrawGridSE*, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridExitCell");
  // Only a spin edit that is left can change a value. The class name is checked before the cast.
  if (!sender || !sender->ClassNameIs("TMvSpinEdit")) return;
  auto* spin = dynamic_cast<TMvSpinEdit*>(sender);
  if (!spin) return;
  // Only the three spin tags have a member here; other tags leave.
  int* feld = cell.Tag == ctAutoSenden            ? &nAutoSendenAenderungUm
              : cell.Tag == ctZykluszeitSchaltend ? &nZykluszeitSchaltendeStellgroesse
              : cell.Tag == ctZykluszeitAutoSenden ? &nZykluszeitAutoSenden
                                                   : nullptr;
  if (!feld) return;
  // The spin value is cut to a 16-bit integer, so any fraction is dropped: for example, 12.7
  // becomes 12.
  const int neu = static_cast<std::int16_t>(spin->Value);
  if (*feld == neu) return;
  *feld = neu;
  // Unlike combo rows, the view is not refreshed here. Only the other views are told that the
  // record changed.
  ReglerHilfen::SchreibeDatensatz(*this);
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// These handlers change nothing; spin values are taken only in GridExitCell.
void TReglerStellgroessenStatusAusgabe::GridEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridEditChange");
}
void TReglerStellgroessenStatusAusgabe::GridEllipseClick(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridEllipseClick");
}
void TReglerStellgroessenStatusAusgabe::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridSpinEditChange");
}
void TReglerStellgroessenStatusAusgabe::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridExit");
}
void TReglerStellgroessenStatusAusgabe::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridSpinEditOverflow");
}
void TReglerStellgroessenStatusAusgabe::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::GridSpinEditUnderflow");
}

// --- Paste and global parameters -------------------------------------------

bool TReglerStellgroessenStatusAusgabe::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::Paste");
  // The first record of the source is taken before the base paste runs.
  const TDatenStruktur r = ReglerHilfen::ErsterPasteDatensatz(*this, source, "TReglerStellgroessenStatusAusgabe");
  const bool ergebnis = TDataBasis::Paste(source, message);
  // Applied after the base paste, so the record's settings win over whatever that paste set in
  // these members.
  LeseHauptsatz(r);
  // Pasted messages and status decide about their objects as chosen ones
  // do; otherwise the device would be compiled without them.
  const bool objekte = ModifyMeldungHeizenObjekt(false, false) && ModifyMeldungKuehlenObjekt(false, false) &&
                       ModifyStatusBetriebsmodusObjekt(false, false);
  // True only when the base paste and all three object changes succeed. The objects are adjusted
  // even if the base paste failed.
  return ergebnis && objekte;
}

void TReglerStellgroessenStatusAusgabe::SetGlobalParameter() {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::SetGlobalParameter");
  // Fifteen copyable rows. The two messages and the status are not listed, so they are never
  // copied. The three combined rows carry the heating and cooling pair that the grid sets along
  // with them.
  static const ReglerHilfen::TGlobalParameterZeile eintraege[] = {
      {ctAutoSenden, {}},
      {ctZykluszeitSchaltend, {}},
      {ctZykluszeitAutoSenden, {}},
      {ctAusgabeHeizen, {}},
      {ctAusgabeKuehlen, {}},
      {ctAusgabeStellgroesse, {ctAusgabeHeizen, ctAusgabeKuehlen}},
      {ctEinzelStatus, {}},
      {ctAusgabeHeizenRk2, {}},
      {ctAusgabeKuehlenRk2, {}},
      {ctAusgabeGrundstufeHeizen, {}},
      {ctAusgabeZusatzstufeHeizen, {}},
      {ctAusgabeGrundstufeKuehlen, {}},
      {ctAusgabeZusatzstufeKuehlen, {}},
      {ctAusgabeGrundstufe, {ctAusgabeGrundstufeHeizen, ctAusgabeGrundstufeKuehlen}},
      {ctAusgabeZusatzstufe, {ctAusgabeZusatzstufeHeizen, ctAusgabeZusatzstufeKuehlen}},
  };
  ReglerHilfen::SetzeGlobalParameter(*this, eintraege);
}

int TReglerStellgroessenStatusAusgabe::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target,
                                                            TDatenStruktur* record, std::string& message) {
  LOG_FKT("TReglerStellgroessenStatusAusgabe::WriteGlobalParameter");
  // A missing target or record is refused with -9.
  if (!target || !record) return -9;
  TDatenStruktur zielRegler{};
  // zielRegler receives the target's controller record. Zero or a negative answer from the match
  // is passed through unchanged.
  const int passt = ReglerHilfen::ZielReglerPasst(*this, *target, *record, zielRegler);
  if (passt <= 0) return passt;
  // In modes 2 and 5 the rows differ with the combined-object setting. A target whose setting
  // differs from this controller's is therefore not applicable and gets 0.
  if (zielRegler.*ReglerFunktion::ReglerBetriebsart == 2 || zielRegler.*ReglerFunktion::ReglerBetriebsart == 5) {
    TReglerFunktion* regler = ReglerHilfen::Regler(*this);
    if ((regler->GetValueOfStellgrHeizenKuehlenGemObjekt() != 0) !=
        zielRegler.*ReglerFunktion::StellgrHeizenKuehlenGemObjekt)
      return 0;
  }
  // Each field is written together with its row tag. Only twelve fields are written: the messages,
  // the status and the combined values are not, and the combined values reach the target through
  // the heating and cooling fields.
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AutoSendenAenderungUm, nAutoSendenAenderungUm,
                 ctAutoSenden);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::ZykluszeitSchaltendeStellgroesse,
                 nZykluszeitSchaltendeStellgroesse, ctZykluszeitSchaltend);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::ZykluszeitAutoSenden, nZykluszeitAutoSenden,
                 ctZykluszeitAutoSenden);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeHeizen, Gespeichert(eAusgabeHeizen),
                 ctAusgabeHeizen);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeKuehlen, Gespeichert(eAusgabeKuehlen),
                 ctAusgabeKuehlen);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::EinzelStatus, Gespeichert(eEinzelStatus), ctEinzelStatus);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeHeizenRk2, Gespeichert(eAusgabeHeizenRk2),
                 ctAusgabeHeizenRk2);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeKuehlenRk2, Gespeichert(eAusgabeKuehlenRk2),
                 ctAusgabeKuehlenRk2);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeHeizen,
                 Gespeichert(eAusgabeGrundstufeHeizen), ctAusgabeGrundstufeHeizen);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeHeizen,
                 Gespeichert(eAusgabeZusatzstufeHeizen), ctAusgabeZusatzstufeHeizen);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeGrundstufeKuehlen,
                 Gespeichert(eAusgabeGrundstufeKuehlen), ctAusgabeGrundstufeKuehlen);
  WriteParameter(record->*ReglerStellgroessenStatusAusgabe::AusgabeZusatzstufeKuehlen,
                 Gespeichert(eAusgabeZusatzstufeKuehlen), ctAusgabeZusatzstufeKuehlen);
  // After a full write the message is emptied and 4 is returned.
  message.clear();
  return 4;
}

}  // namespace MavuRtrFktK472
