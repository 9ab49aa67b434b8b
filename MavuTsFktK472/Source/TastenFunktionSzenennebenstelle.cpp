/*
 * Implements the button function that works either as a light-scene extension unit or as a recall
 * of an internal scene. The constructor binds each field to its record slot and grid input kind,
 * finds the owning button through the main window, then sets the defaults and the global
 * parameters. Erlaubt asks the device system which of the two functions it allows. BuildInfoWindow
 * offers only those and shows the scene-number row that fits the current function. A function
 * change is applied at once and the button is asked to rebuild its objects; if it refuses, the old
 * value comes back.
 */
#include "TastenFunktionSzenennebenstelle.h"

#include <K472Felder.h>
#include <K472System.h>
#include <LogFkt.h>

#include <cstdio>

#include "TsTaste.h"

namespace MavuTsFktK472 {

using namespace K472Felder;

namespace {
// Number of internal scenes: the upper bound of the internal-scene spin and the number filled into
// its caption.
constexpr int kInterneSzenen = 8;
}  // namespace

TTastenFunktionSzenennebenstelle::TTastenFunktionSzenennebenstelle(void* hMainWnd, int System, int Parent,
                                                                   std::string Name, int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 85, 12162, 54) {
  LOG_FKT("TTastenFunktionSzenennebenstelle::TTastenFunktionSzenennebenstelle");
  using enum TEingabe;
  Wert(TagFunktion, eSzNebenStFunktionAls, TasteSzenennebenstelle::SzNebenStFunktionAls, Sonder).Global = false;
  StatusLedWert(eFktStatusLed, TasteSzenennebenstelle::FktStatusLed);
  Wert(8, nSzenenNummer, TasteSzenennebenstelle::SzenenNummer, Spin);
  Wert(9, nSzenenNummerIntern, TasteSzenennebenstelle::SzenenNummerIntern, Spin);
  WertBool(10, eSpeicherFunktion, TasteSzenennebenstelle::SpeicherFunktion, ComboIndex);
  // The parent handle goes out as WPARAM. The dynamic_cast leaves FTaste null when the parent is
  // no TTsTaste, which ModifySzenennebenstellenObjekte checks before any rebuild.
  FTaste = dynamic_cast<TTsTaste*>(reinterpret_cast<TDataBasis*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATAPOINTER, static_cast<WPARAM>(GetParent()), 0)));
  // Runs after FTaste is found and before SetGlobalParameter. Erlaubt needs the device system, so
  // the chosen function depends on what the system allows at construction time.
  SetDefaultFunctionValues();
  SetGlobalParameter();
}

TTastenFunktionSzenennebenstelle::~TTastenFunktionSzenennebenstelle() {
  LOG_FKT("TTastenFunktionSzenennebenstelle::~TTastenFunktionSzenennebenstelle");
}

MavuK472::TTs7System* TTastenFunktionSzenennebenstelle::CallGetSystemPointer() {
  LOG_FKT("TTastenFunktionSzenennebenstelle::CallGetSystemPointer");
  return static_cast<MavuK472::TTs7System*>(FrageGeraet(DEV_FKT_SYSTEM));
}

void TTastenFunktionSzenennebenstelle::Erlaubt(bool& nebenstelle, bool& interneSzene) {
  MavuK472::TTs7System* system = CallGetSystemPointer();
  // A null system allows neither function; both flags are then false.
  nebenstelle = system && system->GetValueOfTastsensorFunktion();
  interneSzene = system && system->GetValueOfSzenenFunktion();
}

bool TTastenFunktionSzenennebenstelle::ModifySzenennebenstellenObjekte(bool enable) {
  LOG_FKT("TTastenFunktionSzenennebenstelle::ModifySzenennebenstellenObjekte");
  if (!FTaste) return false;
  return FTaste->CreateObjects(enable);
}

void TTastenFunktionSzenennebenstelle::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionSzenennebenstelle::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  bool nebenstelle = false, interneSzene = false;
  Erlaubt(nebenstelle, interneSzene);
  ZeileStatusLed(grid, kLedBetaetigung);
  std::vector<std::pair<int, int>> funktionen;
  // Each pair is a stored value and its text id. With neither function allowed, the combo gets an
  // empty list.
  if (nebenstelle) funktionen.emplace_back(esnfNebenstelle, 12138);
  if (interneSzene) funktionen.emplace_back(esnfInterneSzene, 12139);
  ZeileCombo(grid, 12027, TagFunktion, funktionen, eSzNebenStFunktionAls);
  // Tag 8, range 1 to 64 for the extension-unit scene number.
  if (eSzNebenStFunktionAls == esnfNebenstelle) ZeileSpin(grid, 12026, 8, 64, 1, nSzenenNummer);
  if (eSzNebenStFunktionAls == esnfInterneSzene) {
    char caption[64];
    // The caption text is a format filled with 8. Snprintf cuts a result longer than 63
    // characters.
    std::snprintf(caption, sizeof caption, TsText(12188).c_str(), kInterneSzenen);
    AddRowSpinEdit(grid, caption, 9, kInterneSzenen, 1, 1, nSzenenNummerIntern, 0, true);
  }
  ZeileJaNein(grid, 12189, 10, eSpeicherFunktion);
  Abschluss(col, row);
}

void TTastenFunktionSzenennebenstelle::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TTastenFunktionSzenennebenstelle::GridComboBoxChange");
  if (!sender) return;
  TMarken marken;
  if (cell.Tag == TagFunktion) {
    int neu = 0;
    // An unreadable or unchanged value returns before any rebuild or refresh.
    if (!ComboWert(sender, TEingabe::ComboWert, neu) || neu == eSzNebenStFunktionAls) return;
    const std::int8_t alt = eSzNebenStFunktionAls;
    // Set before the rebuild because the button reads the function through
    // GetValueOfSzNebenStFunktionAls to pick its objects.
    eSzNebenStFunktionAls = static_cast<std::int8_t>(neu);
    if (ModifySzenennebenstellenObjekte(true)) {
      marken.Datensatz = marken.Ansicht = marken.Abgleich = true;
    } else {
      // The button keeps its objects, so the function stays the old one.
      eSzNebenStFunktionAls = alt;
      marken.Ansicht = true;
    }
  } else {
    // The status-LED and memory-function combos go through the shared handler.
    UebernehmeCombo(sender, cell, marken);
  }
  Nachbearbeiten(marken, col, row);
}

void TTastenFunktionSzenennebenstelle::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionSzenennebenstelle::SetDefaultFunctionValues");
  bool nebenstelle = false, interneSzene = false;
  Erlaubt(nebenstelle, interneSzene);
  // If the system allows neither function, the current value is kept.
  if (nebenstelle) eSzNebenStFunktionAls = esnfNebenstelle;
  else if (interneSzene) eSzNebenStFunktionAls = esnfInterneSzene;
  eFktStatusLed = 4;
  nSzenenNummer = 1;
  nSzenenNummerIntern = 1;
  eSpeicherFunktion = 0;
}

}  // namespace MavuTsFktK472
