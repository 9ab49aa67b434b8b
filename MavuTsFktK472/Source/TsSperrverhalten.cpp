/*
 * Holds the disable behaviour of a push-button sensor and keeps its disable object in step with
 * it. The settings are read from a record by InitFromDB and Paste and written back by Write.
 * BuildInfoWindow draws them as combo-box rows tagged 0 to 8, and GridComboBoxChange takes each
 * edit from those rows. An edit updates the setting, writes the record fetched from the main
 * window, and posts refresh messages to that window. A change of the behaviour row also asks
 * ModifySperrObjekt to add or remove the disable object, and the edit is undone if that is
 * refused.
 */
#include "TsSperrverhalten.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <list>
#include <new>

#include "Sprmavumodults.h"

namespace MavuTsFktK472 {

namespace {
// Returned unchanged by GetQuickHelpIndexOffset through FQuickHelpIndexOffset.
constexpr int kQuickHelpOffset = 25;
constexpr int kIcon = 34;
constexpr int kMaxWippen = 7;

const std::string& Txt(int id) { return Sprmavumodults::Text(id); }

// Replaces only the first "%d" with n, so "Wippe %d" with 3 gives "Wippe 3". A format without "%d"
// comes back unchanged.
std::string MitNummer(const std::string& format, int n) {
  std::string text = format;
  const auto pos = text.find("%d");
  if (pos != std::string::npos) text.replace(pos, 2, std::to_string(n));
  return text;
}

// Callers pass rocker numbers 2 to 7. The member-pointer array is indexed relative to ErsteWippe,
// and the returned reference lets Write and WriteGlobalParameter assign through it.
bool& BoolFeld(TDatenStruktur& r, int wippe) {
  return r.*K472Felder::Sperrverhalten::WippeGesperrt[wippe - K472Felder::Sperrverhalten::ErsteWippe];
}
bool BoolFeld(const TDatenStruktur& r, int wippe) {
  return r.*K472Felder::Sperrverhalten::WippeGesperrt[wippe - K472Felder::Sperrverhalten::ErsteWippe];
}
}  // namespace

// Starts with no rocker disabled, polarity not inverted, behaviour "not disabled" and "like rocker
// 2". It fills the global-parameter map at once, so the map exists before any transfer.
TTsSperrverhalten::TTsSperrverhalten(void* hMainWnd, int System, int Parent, std::string Name, int tastenanzahl,
                                     int Handle)
    : TTsEinstellObjekt(hMainWnd, System, Parent, std::move(Name), Handle, ncDatentyp),
      eWippeGesperrt{0, 0, 0, 0, 0, 0},
      ePolaritaet(epsNichtInvertiert),
      eSperrverhalten(esvNichtGesperrt),
      eVerhaltenWieWippe(evwWippe2),
      FQuickHelpIndexOffset(kQuickHelpOffset),
      FTastenanzahl(tastenanzahl) {
  LOG_FKT("TTsSperrverhalten::TTsSperrverhalten");
  SetGlobalParameter();
}

TTsSperrverhalten::~TTsSperrverhalten() { LOG_FKT("TTsSperrverhalten::~TTsSperrverhalten"); }

int TTsSperrverhalten::GetQuickHelpIndexOffset() const {
  LOG_FKT("TTsSperrverhalten::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The flag is ignored, and the base name is always asked for with false.
std::string TTsSperrverhalten::GetName(bool) const {
  LOG_FKT("TTsSperrverhalten::GetName");
  return TDataBasis::GetName(false);
}

int TTsSperrverhalten::GetTyp() {
  LOG_FKT("TTsSperrverhalten::GetTyp");
  return ncDatentyp;
}

int TTsSperrverhalten::GetIcon() {
  LOG_FKT("TTsSperrverhalten::GetIcon");
  // Behaviours 0 to 3 show the icon. Any larger byte read from a record, for example 7, gives -1.
  return eSperrverhalten <= esvWieWippe ? kIcon : -1;
}

bool TTsSperrverhalten::GlobalParameterEnabled() {
  LOG_FKT("TTsSperrverhalten::GlobalParameterEnabled");
  return true;
}

void TTsSperrverhalten::SetTastenanzahl(int n) {
  LOG_FKT("TTsSperrverhalten::SetTastenanzahl");
  // A negative count is ignored and the previous count kept. Zero is accepted, and BuildInfoWindow
  // then shows no rows.
  if (n >= 0) FTastenanzahl = n;
}

bool TTsSperrverhalten::CreateObjects() {
  LOG_FKT("TTsSperrverhalten::CreateObjects");
  return ModifySperrObjekt(false, false);
}

bool TTsSperrverhalten::DeleteObjects() {
  LOG_FKT("TTsSperrverhalten::DeleteObjects");
  return ModifySperrObjekt(true, false);
}

bool TTsSperrverhalten::ModifySperrObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TTsSperrverhalten::ModifySperrObjekt");
  // Set 1 only while creating and the behaviour is not "not disabled". Deleting always asks for
  // set 0.
  const int set = !loeschen && eSperrverhalten != esvNichtGesperrt ? 1 : 0;
  return ModifyObject(set, ncSperrObjekt, ncSperrObjektOffset, interaktiv);
}

void TTsSperrverhalten::LeseWerte(const TDatenStruktur& record) {
  LOG_FKT("TTsSperrverhalten::LeseWerte");
  // Only the low byte is kept. Write stores the byte as a signed value, so 200 is written as -56,
  // and -56 & 0xFF reads back as 200.
  eSperrverhalten = static_cast<std::uint8_t>(record.*K472Felder::Sperrverhalten::Verhalten & 0xFF);
  // Rockers 2..7 map to slots 0..5, and any nonzero field counts as disabled.
  for (int k = 2; k <= kMaxWippen; ++k) eWippeGesperrt[k - 2] = BoolFeld(record, k) ? 1 : 0;
  ePolaritaet = record.*K472Felder::Sperrverhalten::PolaritaetSperrobjekt ? 1 : 0;
  eVerhaltenWieWippe = static_cast<std::uint8_t>(record.*K472Felder::Sperrverhalten::VerhaltenWieWippe & 0xFF);
}

void TTsSperrverhalten::Write(TDatenStruktur& record) {
  LOG_FKT("TTsSperrverhalten::Write");
  TDataBasis::Write(record);
  // Runs after the base Write so these fields are set on top of the record head.
  for (int k = 2; k <= kMaxWippen; ++k) BoolFeld(record, k) = eWippeGesperrt[k - 2] != 0;
  record.*K472Felder::Sperrverhalten::PolaritaetSperrobjekt = ePolaritaet != 0;
  record.*K472Felder::Sperrverhalten::Verhalten = static_cast<int>(static_cast<std::int8_t>(eSperrverhalten));
  record.*K472Felder::Sperrverhalten::VerhaltenWieWippe =
      static_cast<int>(static_cast<std::int8_t>(eVerhaltenWieWippe));
}

void TTsSperrverhalten::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TTsSperrverhalten::InitFromDB");
  TDataBasis::InitFromDB(record);
  LeseWerte(record);
}

bool TTsSperrverhalten::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TTsSperrverhalten::Paste");
  // The source record is copied before TDataBasis::Paste runs, and LeseWerte reads that copy. The
  // settings taken are therefore those of the source as it was before the base call.
  const TDatenStruktur kopie = EinfuegeSatz(source);
  const bool ergebnis = TDataBasis::Paste(source, message);
  LeseWerte(kopie);
  return ergebnis;
}

void TTsSperrverhalten::SetGlobalParameter() {
  LOG_FKT("TTsSperrverhalten::SetGlobalParameter");
  ClearGlobalParameterMap();
  // Eight parameters, one per row tag that can be transferred: rockers 2..7, polarity (0) and
  // "like rocker" (8). The behaviour row (1) is not among them.
  for (int tag : {2, 3, 4, 5, 6, 7, ctPolaritaet, ctWieWippe}) {
    auto* parameter = new (std::nothrow) TGlobalParameter;
    // On a failed allocation the loop stops, and the map keeps only the tags inserted so far.
    if (!parameter) return;
    parameter->Wert = 1;
    parameter->CellTag = tag;
    InsertGlobalParameterDataIntoMap(tag, parameter);
  }
}

int TTsSperrverhalten::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                            std::string& message) {
  LOG_FKT("TTsSperrverhalten::WriteGlobalParameter");
  // Returns -9 when either pointer is missing, before any field is touched. Otherwise it returns 4
  // and clears message.
  if (!target || !record) return -9;
  // Each call gets the record field, this object's value and the row tag the value belongs to.
  for (int k = 2; k <= kMaxWippen; ++k) WriteParameter(BoolFeld(*record, k), eWippeGesperrt[k - 2] != 0, k);
  WriteParameter(record->*K472Felder::Sperrverhalten::PolaritaetSperrobjekt, ePolaritaet != 0, ctPolaritaet);
  WriteParameter(record->*K472Felder::Sperrverhalten::VerhaltenWieWippe,
                 static_cast<int>(static_cast<std::int8_t>(eVerhaltenWieWippe)), ctWieWippe);
  message.clear();
  return 4;
}

void TTsSperrverhalten::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTsSperrverhalten::BuildInfoWindow");
  if (!grid) return;
  // A third column is used only in global-parameter mode.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  // Two keys make one rocker. For example, 8 keys give 4 rockers, while 1 key (0 rockers) or 16
  // keys (8 rockers) stop here with the columns and events set but no rows added.
  const int wippen = FTastenanzahl / 2;
  if (wippen < 1 || wippen > kMaxWippen) return;
  // The "all rockers" entry names the rocker count, so with 4 rockers its "%d" becomes 4.
  const std::list<TComboWert> verhalten{
      TComboWert(Txt(SPR_EINZELNE_WIPPE_GESPERRT), esvEinzelneWippe, -1, -1, -1),
      TComboWert(Txt(SPR_TASTSENSOR_GESPERRT), esvTastsensorGesperrt, -1, -1, -1),
      TComboWert(Txt(SPR_TASTSENSOR_NICHT_GESPERRT), esvNichtGesperrt, -1, -1, -1),
      TComboWert(MitNummer(Txt(SPR_VERHALTEN_ALLER_WIPPEN), wippen), esvWieWippe, -1, -1, -1)};
  AddRowComboBox(grid, Txt(SPR_SPERRVERHALTEN), ctSperrverhalten, verhalten, eSperrverhalten, 0, false);
  // Polarity only matters while a disable object exists, so its row is hidden for "not disabled".
  if (eSperrverhalten != esvNichtGesperrt) {
    const std::list<TComboWert> polaritaet{
        TComboWert(Txt(SPR_SPERREN_INVERTIERT), epsInvertiert, -1, -1, -1),
        TComboWert(Txt(SPR_SPERREN_NICHT_INVERTIERT), epsNichtInvertiert, -1, -1, -1)};
    AddRowComboBox(grid, Txt(SPR_POLARITAET_SPERROBJEKT), ctPolaritaet, polaritaet, ePolaritaet, 0, true);
  }
  // Rows start at rocker 2 and are tagged with the rocker number. With 4 rockers, rows 2, 3 and 4
  // appear, and GridComboBoxChange maps tag k back to slot k - 2.
  if (eSperrverhalten == esvEinzelneWippe)
    for (int k = 2; k <= wippen; ++k)
      AddRowComboBoxYes(grid, MitNummer(Txt(SPR_WIPPE_N_GESPERRT), k), k,
                        eWippeGesperrt[k - 2] ? ebTrue : ebFalse, 0, true);
  if (eSperrverhalten == esvWieWippe) {
    std::list<TComboWert> liste;
    // Each entry's value is k - 2, matching the stored eVerhaltenWieWippe where 0 stands for
    // rocker 2.
    for (int k = 2; k <= wippen; ++k) liste.emplace_back(MitNummer(Txt(SPR_WIPPE_N), k), k - 2, -1, -1, -1);
    AddRowComboBox(grid, Txt(SPR_VERHALTEN_WIE_WIPPE), ctWieWippe, liste, eVerhaltenWieWippe, 0, true);
  }
  // The active cell is restored by a posted message, so it takes effect after the grid has been
  // rebuilt. A col and row of -1 skip it.
  if (col >= 0 || row >= 0)
    PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
}

bool TTsSperrverhalten::SchreibeDatensatz() {
  LOG_FKT("TTsSperrverhalten::SchreibeDatensatz");
  // The record is looked up by System, Parent and Handle through the main window. A null answer
  // leaves the settings unwritten and returns false.
  auto* record = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, Parent), Handle));
  if (!record) return false;
  Write(*record);
  return true;
}

void TTsSperrverhalten::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TTsSperrverhalten::GridComboBoxChange");
  if (!sender) return;
  auto* combo = dynamic_cast<TComboBox*>(sender);
  if (!combo) return;
  // Only a TDrawGridSEComboBox can report an item value. For other combo boxes neuerWert reports
  // no change.
  auto* wertCombo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  // Returns true and stores the value only when the box has a value that differs from wert.
  auto neuerWert = [&](std::uint8_t& wert) {
    int neu = 0;
    if (!wertCombo || !wertCombo->ItemValue(neu)) return false;
    if (static_cast<std::uint8_t>(neu) == wert) return false;
    wert = static_cast<std::uint8_t>(neu);
    return true;
  };
  bool schreiben = false, ansicht = false, abgleich = false;
  switch (cell.Tag) {
    case ctPolaritaet:
      schreiben = ansicht = neuerWert(ePolaritaet);
      break;
    case ctSperrverhalten: {
      const std::uint8_t alt = eSperrverhalten;
      // An unchanged selection does nothing. A changed one refreshes the view even if the object
      // change below is refused.
      if (!neuerWert(eSperrverhalten)) break;
      ansicht = true;
      // The interactive object change may be refused. The old behaviour is then restored, and
      // nothing is written or posted for synchronisation.
      if (ModifySperrObjekt(false, true)) {
        schreiben = abgleich = true;
      } else {
        eSperrverhalten = alt;
      }
      break;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
      // Item 1 counts as disabled and any other index as not disabled. These rows are read by
      // index, not by item value.
      const std::uint8_t neu = combo->ItemIndex == 1 ? 1 : 0;
      std::uint8_t& wert = eWippeGesperrt[cell.Tag - 2];
      if (neu != wert) {
        wert = neu;
        schreiben = ansicht = true;
      }
      break;
    }
    case ctWieWippe:
      schreiben = ansicht = neuerWert(eVerhaltenWieWippe);
      break;
    // Unknown tags return before any write or message.
    default:
      return;
  }
  // The record is written before the messages are posted, so the handlers of the posted messages
  // run after the write.
  if (schreiben) SchreibeDatensatz();
  if (abgleich)
    PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), static_cast<LPARAM>(row));
  if (ansicht)
    PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col),
                 static_cast<LPARAM>(row));
}

// This handler and the grid handlers below only log. Only combo-box changes alter the settings.
void TTsSperrverhalten::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TTsSperrverhalten::GridEditChange"); }
void TTsSperrverhalten::GridEllipseClick(TObject*, TCell&, int, int) {
  LOG_FKT("TTsSperrverhalten::GridEllipseClick");
}
void TTsSperrverhalten::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TTsSperrverhalten::GridExit");
}
void TTsSperrverhalten::GridExitCell(TDrawGridSE*, TObject*, TCell&, int, int) {
  LOG_FKT("TTsSperrverhalten::GridExitCell");
}
void TTsSperrverhalten::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TTsSperrverhalten::GridSpinEditChange");
}
void TTsSperrverhalten::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTsSperrverhalten::GridSpinEditOverflow");
}
void TTsSperrverhalten::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TTsSperrverhalten::GridSpinEditUnderflow");
}

}  // namespace MavuTsFktK472
