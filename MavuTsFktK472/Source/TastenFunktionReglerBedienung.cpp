/*
 * Sets up button function 7 and keeps reaction 4 (presence button) consistent with the
 * controller's presence detection, which it fetches from the device on each use. The rows, Paste
 * and CheckFunctionValues each read the detection and turn a disallowed 4 into comfort (0). Only
 * the rows and the check with apply also write the record.
 */
#include "TastenFunktionReglerBedienung.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <ReglerFunktionalitaet.h>

namespace MavuTsFktK472 {

using namespace K472Felder;

namespace {
// Presence detection "Präsenztaste": the only one that allows reaction 4.
constexpr int kPraesenztaste = 1;
}  // namespace

TTastenFunktionReglerBedienung::TTastenFunktionReglerBedienung(void* hMainWnd, int System, int Parent,
                                                               std::string Name, int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 110, 12163, 54) {
  LOG_FKT("TTastenFunktionReglerBedienung::TTastenFunktionReglerBedienung");
  StatusLedWert(FktStatusLed, TasteReglerBedienung::FktStatusLed);
  // The reaction is no global parameter.
  Wert(7, ReaktionBeiTastendruck, TasteReglerBedienung::ReaktionBeiTastendruck, TEingabe::ComboWert).Global = false;
  SetGlobalParameter();
}

TTastenFunktionReglerBedienung::~TTastenFunktionReglerBedienung() {
  LOG_FKT("TTastenFunktionReglerBedienung::~TTastenFunktionReglerBedienung");
}

MavuRtrFktK472::TReglerFunktionalitaet* TTastenFunktionReglerBedienung::CallGetPointerReglerFunktionalitaet() {
  LOG_FKT("TTastenFunktionReglerBedienung::CallGetPointerReglerFunktionalitaet");
  // Asks the device for the object of kind DEV_FKT_REGLERFUNKTIONALITAET and casts the answer. A
  // null answer stays null.
  return static_cast<MavuRtrFktK472::TReglerFunktionalitaet*>(FrageGeraet(DEV_FKT_REGLERFUNKTIONALITAET));
}

int TTastenFunktionReglerBedienung::Anwesenheitserfassung() {
  MavuRtrFktK472::TReglerFunktionalitaet* regler = CallGetPointerReglerFunktionalitaet();
  // Without a controller the result is 0, which is not kPraesenztaste, so both callers then treat
  // reaction 4 as not allowed.
  return regler ? regler->GetValueOfAnwesenheitsErfassung() : 0;
}

void TTastenFunktionReglerBedienung::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionReglerBedienung::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  const int anwesenheit = Anwesenheitserfassung();
  ZeileStatusLed(grid, kLedFunktionAktiv);
  std::vector<std::pair<int, int>> reaktionen = {{0, 14044}, {1, 14045}, {2, 14046}, {3, 14047}};
  // For example, detection 1 adds a fifth entry for value 4. Detection 2 leaves four entries, and
  // a stored 4 becomes 0 and is written before the row is drawn.
  if (anwesenheit == kPraesenztaste) {
    reaktionen.emplace_back(4, 14050);
  } else if (ReaktionBeiTastendruck == erbtPraesenztaste) {
    // Shown as comfort, so stored and compiled as comfort too.
    ReaktionBeiTastendruck = erbtKomfort;
    SchreibeDatensatz();
  }
  ZeileCombo(grid, 12173, 7, reaktionen, ReaktionBeiTastendruck);
  Abschluss(col, row);
}

bool TTastenFunktionReglerBedienung::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TTastenFunktionReglerBedienung::Paste");
  // The base paste runs first so the check sees the pasted reaction. The result returned is the
  // base's, whatever the correction does.
  const bool ergebnis = TFunktionVorlage::Paste(source, message);
  // A pasted presence button needs the presence detection that allows it.
  if (ReaktionBeiTastendruck == erbtPraesenztaste && Anwesenheitserfassung() != kPraesenztaste)
    ReaktionBeiTastendruck = erbtKomfort;
  return ergebnis;
}

bool TTastenFunktionReglerBedienung::CheckFunctionValues(bool& changed, bool apply) {
  LOG_FKT("TTastenFunktionReglerBedienung::CheckFunctionValues");
  changed = false;
  MavuRtrFktK472::TReglerFunktionalitaet* regler = CallGetPointerReglerFunktionalitaet();
  // Without a controller the check fails and changed stays false.
  if (!regler) return false;
  if (regler->GetValueOfAnwesenheitsErfassung() != kPraesenztaste &&
      ReaktionBeiTastendruck == erbtPraesenztaste) {
    changed = true;
    if (apply) {
      ReaktionBeiTastendruck = erbtKomfort;
      SchreibeDatensatz();
      // After the record is written, other objects are told to update through a posted message.
      Post(WM_USER_AKTUALISIEREANDERE, 0, 0);
    }
  }
  return true;
}

void TTastenFunktionReglerBedienung::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionReglerBedienung::SetDefaultFunctionValues");
  FktStatusLed = 4;
  ReaktionBeiTastendruck = erbtKomfort;
}

}  // namespace MavuTsFktK472
