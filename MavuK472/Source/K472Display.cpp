/*
 * Implements the TTs7Display node, which holds three settings: a display on/off flag, the selected
 * display content and a change time. Write and InitFromDB copy these settings to and from database
 * records, and Paste copies them from the first record of this type. BuildInfoWindow builds a grid
 * to edit them. The grid callbacks change the member fields and, for the flag and the content,
 * call ModifyObject on the outside-sensor object, undoing the change if that call fails. After a
 * change the record is fetched from the main window by message and rewritten, and the views are
 * told to refresh by posted messages.
 */
#include "K472Display.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>
#include <SprMavuBasicD.h>

#include <list>
#include <memory>
#include <new>

#include "Sprmavuk472.h"

namespace MavuK472 {

namespace {
// GetQuickHelpIndexOffset returns this value through FQuickHelpIndexOffset.
constexpr int kQuickHelpOffset = 20;
constexpr int kIcon = 30;
// Decimal places passed to every conversion of the change time between double and its stored
// integer.
constexpr int kNachkommastellen = 1;

// Cell tags of the grid rows; tag 2 also names the global parameter.
enum : int { ctDisplay = 0, ctAnzeige = 1, ctWechselzeit = 2 };

// Outside-temperature object: base number and offset.
constexpr int kBasisAussenFuehler = 3020;
constexpr int kOffsetAussenFuehler = -100;

// Looks up a text by id in this module's language table.
const std::string& Txt(int id) { return Sprmavuk472::Text(id); }
}  // namespace

TTs7Display::TTs7Display(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), FQuickHelpIndexOffset(kQuickHelpOffset) {
  LOG_FKT("TTs7Display::TTs7Display");
  // The global-parameter map is filled at construction, so it exists before any grid or
  // WriteGlobalParameter call.
  SetGlobalParameter();
}

TTs7Display::~TTs7Display() { LOG_FKT("TTs7Display::~TTs7Display"); }

int TTs7Display::GetQuickHelpIndexOffset() const {
  LOG_FKT("TTs7Display::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The flag is ignored, so the base is always asked with false.
std::string TTs7Display::GetName(bool) const {
  LOG_FKT("TTs7Display::GetName");
  return TDataBasis::GetName(false);
}

int TTs7Display::GetTyp() {
  LOG_FKT("TTs7Display::GetTyp");
  return ncDatentyp;
}

int TTs7Display::ListStyle() {
  LOG_FKT("TTs7Display::ListStyle");
  return 1;
}

int TTs7Display::GetIcon() {
  LOG_FKT("TTs7Display::GetIcon");
  return kIcon;
}

bool TTs7Display::AllowChild(int) {
  LOG_FKT("TTs7Display::AllowChild");
  return false;
}

bool TTs7Display::AllowDrop(TDataBasis*) {
  LOG_FKT("TTs7Display::AllowDrop");
  return false;
}

void TTs7Display::Drop(TDataBasis*) { LOG_FKT("TTs7Display::Drop"); }

bool TTs7Display::GlobalParameterEnabled() {
  LOG_FKT("TTs7Display::GlobalParameterEnabled");
  return true;
}

// The base's result is discarded. False means no default name was found, and the current name is
// then left as it was.
bool TTs7Display::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TTs7Display::DatenAbgleich");
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

void TTs7Display::Write(TDatenStruktur& record) {
  LOG_FKT("TTs7Display::Write");
  TDataBasis::Write(record);
  record.*K472Felder::Display::DisplayFunktion = bDisplayFunktion;
  // Goes through int8 so the low byte of the enum survives the round trip. For example, 255 is
  // stored as -1, and InitFromDB reads -1 & 0xFF back as 255.
  record.*K472Felder::Display::Anzeige = static_cast<int>(static_cast<std::int8_t>(eAnzeige));
  record.*K472Felder::Display::Wechselzeit = MakeDoubleToInt(dWechselzeit, kNachkommastellen);
}

void TTs7Display::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTs7Display::InitFromDB");
  TDataBasis::InitFromDB(record);
  bDisplayFunktion = record.*K472Felder::Display::DisplayFunktion;
  eAnzeige = static_cast<TEnumTs7DisplayAnzeige>(record.*K472Felder::Display::Anzeige & 0xFF);
  dWechselzeit = MakeIntToDouble(record.*K472Felder::Display::Wechselzeit, kNachkommastellen);
}

// Delegates the whole map to the base once at least one record has this type. An empty map, or one
// with no such record, inserts nothing and returns false.
bool TTs7Display::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TTs7Display::Einfuegen");
  for (const auto& [key, record] : records)
    if (record.Typ == ncDatentyp) return TDataBasis::Einfuegen(records);
  return false;
}

bool TTs7Display::GetValueOfDisplayFunktion() {
  LOG_FKT("TTs7Display::GetValueOfDisplayFunktion");
  return bDisplayFunktion;
}

bool TTs7Display::ZeigtAussentemperatur(int anzeige) {
  LOG_FKT("TTs7Display::ZeigtAussentemperatur");
  switch (anzeige) {
    case edaAussen:
    case edaAussenUhr:
    case edaRaumAussen:
    case edaRaumAussenUhr:
    case edaSollAussen:
    case edaSollAussenUhr:
      return true;
    default:
      return false;
  }
}

// Only these combined selections get a change-time row in the grid.
bool TTs7Display::IstKombination(int anzeige) {
  LOG_FKT("TTs7Display::IstKombination");
  return (anzeige >= edaAussenUhr && anzeige <= edaRaumUhr) || (anzeige >= edaSollAussen && anzeige <= edaSollUhr);
}

bool TTs7Display::ModifyAussenFuehlerObjekt(bool interaktiv) {
  LOG_FKT("TTs7Display::ModifyAussenFuehlerObjekt");
  // Passes 1 only while the display is on and shows the outside temperature, otherwise 0. The
  // result of ModifyObject decides whether grid edits are kept.
  const int set = bDisplayFunktion && ZeigtAussentemperatur(eAnzeige) ? 1 : 0;
  return ModifyObject(set, kBasisAussenFuehler, kOffsetAussenFuehler, interaktiv);
}

void TTs7Display::SetGlobalParameter() {
  LOG_FKT("TTs7Display::SetGlobalParameter");
  // The map is cleared first, so repeated calls leave exactly one entry. If allocation fails, the
  // map stays empty.
  ClearGlobalParameterMap();
  auto* parameter = new (std::nothrow) TGlobalParameter;
  if (!parameter) return;
  parameter->CellTag = ctWechselzeit;
  parameter->Wert = 1;
  InsertGlobalParameterDataIntoMap(ctWechselzeit, parameter);
}

int TTs7Display::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                      std::string& message) {
  LOG_FKT("TTs7Display::WriteGlobalParameter");
  // Returns -9 without writing when either pointer is null. Otherwise the change time goes into
  // the record under the ctWechselzeit tag and 4 is returned.
  if (!target || !record) return -9;
  WriteParameter(record->*K472Felder::Display::Wechselzeit, MakeDoubleToInt(dWechselzeit, kNachkommastellen),
                 ctWechselzeit);
  message.clear();
  return 4;
}

bool TTs7Display::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TTs7Display::Paste");
  const std::string prefix = GetName(true) + ":\n";
  TDatenStruktur kopie{};
  {
    // The filtered child writes itself back into the source when it goes,
    // so it goes before the base's paste changes the source.
    std::unique_ptr<TDatenManager<TDatenStruktur>> gefiltert(source ? source->Filter("Typ", GetTyp()) : nullptr);
    if (!gefiltert)
      throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_DATENQUELLE_NICHT_GEFUNDEN), "TTs7Display", __FILE__,
                        __LINE__);
    // An empty filter result is treated the same as a missing first record and throws code 3.
    TDatenStruktur* erster = gefiltert->GetCount() > 0 ? gefiltert->GetFirst() : nullptr;
    if (!erster)
      throw E_DataBasis(3, prefix + Sprmavubasicd::Text(SPR_KEINE_GUELTIGEN_DATEN), "TTs7Display", __FILE__,
                        __LINE__);
    kopie = *erster;
  }
  // The base paste runs first, then the copied record overwrites this object's own fields. Any
  // base result is returned even though the fields are always taken from the copy.
  const bool ergebnis = TDataBasis::Paste(source, message);
  bDisplayFunktion = kopie.*K472Felder::Display::DisplayFunktion;
  eAnzeige = static_cast<TEnumTs7DisplayAnzeige>(kopie.*K472Felder::Display::Anzeige & 0xFF);
  dWechselzeit = MakeIntToDouble(kopie.*K472Felder::Display::Wechselzeit, kNachkommastellen);
  return ergebnis;
}

void TTs7Display::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TTs7Display::BuildInfoWindow");
  if (!grid) return;
  // A third column is added only in global-parameter mode.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  AddRowComboBoxOn(grid, Txt(SPR_K472_DISPLAY), ctDisplay, bDisplayFunktion ? ebTrue : ebFalse, 0, ersteZeile);
  // The content and change-time rows appear only while the display is on. After a combo change,
  // the refresh message rebuilds the grid with the matching rows.
  if (bDisplayFunktion) {
    std::list<TComboWert> liste;
    const int eintraege[][2] = {
        {edaAussen, SPR_K472_AUSSENTEMPERATUR},  {edaRaum, SPR_K472_RAUMTEMPERATUR},
        {edaSoll, SPR_K472_SOLLTEMPERATUR},      {edaUhr, SPR_K472_UHRZEIT},
        {edaAussenUhr, SPR_K472_AUSSEN_UHR},     {edaRaumAussen, SPR_K472_RAUM_AUSSEN},
        {edaRaumAussenUhr, SPR_K472_RAUM_AUSSEN_UHR}, {edaRaumUhr, SPR_K472_RAUM_UHR},
        {edaSollAussen, SPR_K472_SOLL_AUSSEN},   {edaSollAussenUhr, SPR_K472_SOLL_AUSSEN_UHR},
        {edaSollUhr, SPR_K472_SOLL_UHR},
    };
    for (const auto& e : eintraege) liste.emplace_back(Txt(e[1]), e[0], -1, -1, -1);
    AddRowComboBox(grid, Txt(SPR_K472_ANZEIGE_VON), ctAnzeige, liste, eAnzeige, 0, true);
    if (IstKombination(eAnzeige))
      AddRowSpinEditComma(grid, Txt(SPR_K472_WECHSEL_ANZEIGE), ctWechselzeit, 127.5, 0.5, 5, dWechselzeit, 1, 0,
                          true);
  }
  // A position is restored when either coordinate is nonnegative, so (-1, -1) skips it.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void TTs7Display::SchreibeDatensatz() {
  LOG_FKT("TTs7Display::SchreibeDatensatz");
  // The main window hands back this object's record, addressed by system, parent and handle. A
  // null reply writes nothing.
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, GetParent()), Handle));
  if (record) Write(*record);
}

void TTs7Display::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TTs7Display::GridComboBoxChange");
  if (!sender) return;
  auto* combo = dynamic_cast<TComboBox*>(sender);
  if (!combo) return;
  bool schreiben = false, ansicht = false, abgleich = false;
  const bool altDisplay = bDisplayFunktion;
  const TEnumTs7DisplayAnzeige altAnzeige = eAnzeige;
  switch (cell.Tag) {
    case ctDisplay:
      // Item index 1 switches the display on, and any other index switches it off.
      bDisplayFunktion = combo->ItemIndex == 1;
      break;
    case ctAnzeige: {
      auto* wertCombo = dynamic_cast<TDrawGridSEComboBox*>(sender);
      // If the sender is not a TDrawGridSEComboBox, -1 stays and becomes 255 through the uint8
      // cast.
      int wert = -1;
      if (wertCombo) wertCombo->ItemValue(wert);
      eAnzeige = static_cast<TEnumTs7DisplayAnzeige>(static_cast<std::uint8_t>(wert));
      break;
    }
    default:
      return;
  }
  // Selecting the value already set causes no object change, write or refresh.
  if (bDisplayFunktion == altDisplay && eAnzeige == altAnzeige) return;
  ansicht = true;
  if (ModifyAussenFuehlerObjekt(true)) {
    schreiben = abgleich = true;
  } else {
    // A refused object change restores both old values. The refresh below is still posted, so the
    // grid shows them again.
    bDisplayFunktion = altDisplay;
    eAnzeige = altAnzeige;
  }
  if (schreiben) SchreibeDatensatz();
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
  if (abgleich) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
}

void TTs7Display::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TTs7Display::GridExitCell");
  if (!grid || !sender) return;
  // Edit and combo cells are handled elsewhere. Only the spin edit of the change-time row is
  // processed here.
  if (sender->ClassNameIs("TDrawGridSEEdit") || sender->ClassNameIs("TDrawGridSEComboBox")) return;
  if (!sender->ClassNameIs("TMvSpinEdit")) return;
  if (cell.Tag != ctWechselzeit) return;
  const double wert = static_cast<TMvSpinEdit*>(sender)->GetDoubleValue();
  // An unchanged value skips the write and the message to the other views.
  if (wert == dWechselzeit) return;
  dWechselzeit = wert;
  SchreibeDatensatz();
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// These grid callbacks only log and change nothing.
void TTs7Display::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TTs7Display::GridEditChange"); }
void TTs7Display::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TTs7Display::GridEllipseClick"); }
void TTs7Display::GridSpinEditChange(TObject*, TCell&, int, int) { LOG_FKT("TTs7Display::GridSpinEditChange"); }
void TTs7Display::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TTs7Display::GridExit"); }
void TTs7Display::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTs7Display::GridSpinEditOverflow");
}
void TTs7Display::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTs7Display::GridSpinEditUnderflow");
}

}  // namespace MavuK472
