/*
 * Holds one rocker's status-LED setting as the single byte eStatusAnzeige and turns it into the
 * existence of the rocker's status object. The value comes in through InitFromDB or Paste and is
 * shown in a one-row combo grid. GridComboBoxChange first switches the object through
 * ModifyStatusObjekt and only then writes the record through SchreibeDatensatz. The rocker number
 * is fixed at construction and drives both the displayed name and the status object's number.
 * Without a rocker number, no object is switched.
 */
#include "TsWippeStatus.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <list>

#include "Sprmavumodults.h"
#include "TsWippe.h"

namespace MavuTsFktK472 {

namespace {
constexpr int kQuickHelpOffset = 185;
constexpr int kIcon = 38;
// Tag of the grid's only row; GridComboBoxChange ignores cells with any other tag.
constexpr int kTagStatus = 0;

const std::string& Txt(int id) { return Sprmavumodults::Text(id); }
}  // namespace

// Starts with display 0 (both LEDs), then fills in the rocker number from the parent below if it
// was passed as 0 or less.
TTsWippeStatus::TTsWippeStatus(void* hMainWnd, int System, int Parent, std::string Name, int wippenNummer,
                               int Handle)
    : TTsEinstellObjekt(hMainWnd, System, Parent, std::move(Name), Handle, ncDatentyp),
      eStatusAnzeige(esaLinksRechts),
      FWippenNummer(wippenNummer),
      FQuickHelpIndexOffset(kQuickHelpOffset) {
  LOG_FKT("TTsWippeStatus::TTsWippeStatus");
  if (FWippenNummer <= 0) {
    // A reloaded object learns its number from its rocker. Another parent
    // (a record placed elsewhere) leaves the number as given, so that no
    // foreign object's memory is read as a rocker.
    auto* parent = reinterpret_cast<TDataBasis*>(
        SendMessageA(GetWindowHandle(), WM_USER_GETDATAPOINTER, static_cast<WPARAM>(Parent), 0));
    if (auto* wippe = dynamic_cast<TTsWippe*>(parent)) FWippenNummer = wippe->GetWippenNummer();
  }
  eStatusAnzeige = esaLinksRechts;
}

TTsWippeStatus::~TTsWippeStatus() { LOG_FKT("TTsWippeStatus::~TTsWippeStatus"); }

int TTsWippeStatus::GetQuickHelpIndexOffset() const {
  LOG_FKT("TTsWippeStatus::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The flag is not used: the result is the base name fetched with false, a space and the rocker
// number. For rocker 3, " 3" is appended.
std::string TTsWippeStatus::GetName(bool) const {
  LOG_FKT("TTsWippeStatus::GetName");
  return TDataBasis::GetName(false) + " " + std::to_string(FWippenNummer);
}

int TTsWippeStatus::GetTyp() {
  LOG_FKT("TTsWippeStatus::GetTyp");
  return ncDatentyp;
}

int TTsWippeStatus::GetIcon() {
  LOG_FKT("TTsWippeStatus::GetIcon");
  return kIcon;
}

bool TTsWippeStatus::CreateObjects() {
  LOG_FKT("TTsWippeStatus::CreateObjects");
  return ModifyStatusObjekt(false, false);
}

bool TTsWippeStatus::DeleteObjects() {
  LOG_FKT("TTsWippeStatus::DeleteObjects");
  return ModifyStatusObjekt(true, false);
}

// Example: display 4 and no deletion gives set 1, so the object is kept. Display 6 or 7, or any
// deletion, gives set 0.
bool TTsWippeStatus::ModifyStatusObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TTsWippeStatus::ModifyStatusObjekt");
  const int set = !loeschen && eStatusAnzeige != esaImmerEin && eStatusAnzeige != esaImmerAus ? 1 : 0;
  // The check comes after set is worked out; a rocker number below 1 leaves every object alone and
  // reports success, so CreateObjects and DeleteObjects then never fail.
  if (FWippenNummer < 1) return true;
  // For rocker 2 the object is 1700 + 1 * 10 = 1710, switched with offset -100.
  return ModifyObject(set, GetStatusObjekt(), ncStatusObjektOffset, interaktiv);
}

void TTsWippeStatus::Write(TDatenStruktur& record) {
  LOG_FKT("TTsWippeStatus::Write");
  TDataBasis::Write(record);
  // Written through a signed byte, so the values 0 .. 7 reach the record unchanged.
  record.*K472Felder::WippeStatus::StatusObjektAnzeigenUeber =
      static_cast<int>(static_cast<std::int8_t>(eStatusAnzeige));
}

void TTsWippeStatus::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTsWippeStatus::InitFromDB");
  TDataBasis::InitFromDB(record);
  // Only the low byte of the stored field is taken.
  eStatusAnzeige = static_cast<std::uint8_t>(record.*K472Felder::WippeStatus::StatusObjektAnzeigenUeber & 0xFF);
}

bool TTsWippeStatus::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TTsWippeStatus::Paste");
  // The source record is copied before the base paste runs. The display is then taken from that
  // copy, and the base result is returned as it is.
  const TDatenStruktur kopie = EinfuegeSatz(source);
  const bool ergebnis = TDataBasis::Paste(source, message);
  eStatusAnzeige = static_cast<std::uint8_t>(kopie.*K472Felder::WippeStatus::StatusObjektAnzeigenUeber & 0xFF);
  return ergebnis;
}

void TTsWippeStatus::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TTsWippeStatus::BuildInfoWindow");
  if (!grid) return;
  grid->SetColCount(2);
  BindGridEvents(*grid, this);
  // The combo values 0 .. 7 follow the order of TEnumStatusObjektAnzeigenUeber, so the chosen
  // value is the enum value itself.
  const int texte[] = {SPR_LED_LINKS_RECHTS,     SPR_LED_LINKS,      SPR_LED_RECHTS,
                       SPR_LED_INV_LINKS_RECHTS, SPR_LED_INV_LINKS,  SPR_LED_INV_RECHTS,
                       SPR_LED_IMMER_EIN_BEIDE,  SPR_LED_IMMER_AUS_BEIDE};
  std::list<TComboWert> liste;
  for (int wert = 0; wert < 8; ++wert) liste.emplace_back(Txt(texte[wert]), wert, -1, -1, -1);
  AddRowComboBox(grid, Txt(SPR_STATUSOBJEKT_ANZEIGEN_UEBER), kTagStatus, liste, eStatusAnzeige, 0, ersteZeile);
  // Posts the cell activation only when the caller named a cell; with col and row both negative,
  // nothing is posted.
  if (col >= 0 || row >= 0)
    PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

bool TTsWippeStatus::SchreibeDatensatz() {
  LOG_FKT("TTsWippeStatus::SchreibeDatensatz");
  // The main window looks up the record by system, parent and Handle; without a record nothing is
  // written and false is returned.
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Parent), Handle));
  if (!record) return false;
  Write(*record);
  return true;
}

void TTsWippeStatus::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TTsWippeStatus::GridComboBoxChange");
  // Only the status row is handled; a missing sender, a missing combo or an unreadable combo value
  // ends the call without a refresh.
  if (!sender || cell.Tag != kTagStatus) return;
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  int neu = 0;
  if (!combo || !combo->ItemValue(neu)) return;
  const std::uint8_t alt = eStatusAnzeige;
  // Choosing the value already set changes nothing and posts no refresh.
  if (static_cast<std::uint8_t>(neu) == alt) return;
  eStatusAnzeige = static_cast<std::uint8_t>(neu);
  // The object is switched before the record is written. If switching fails, the old display is
  // restored and the record keeps its old value. Example: 0 → 6 removes the object.
  if (ModifyStatusObjekt(false, true))
    SchreibeDatensatz();
  else
    eStatusAnzeige = alt;
  // Posted on both success and failure, so the grid shows the value that actually stands.
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

// The other grid events have nothing to do for this single combo row and only log.
void TTsWippeStatus::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TTsWippeStatus::GridEditChange"); }
void TTsWippeStatus::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TTsWippeStatus::GridEllipseClick"); }
void TTsWippeStatus::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TTsWippeStatus::GridExit"); }
void TTsWippeStatus::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TTsWippeStatus::GridExitCell");
}
void TTsWippeStatus::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TTsWippeStatus::GridSpinEditChange");
}
void TTsWippeStatus::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTsWippeStatus::GridSpinEditOverflow");
}
void TTsWippeStatus::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTsWippeStatus::GridSpinEditUnderflow");
}

}  // namespace MavuTsFktK472
