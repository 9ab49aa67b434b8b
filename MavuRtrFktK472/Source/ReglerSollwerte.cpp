/*
 * Holds a controller's setpoint settings for one or two control loops, stored as a main record
 * plus one chained secondary record for loop 2, and shown as grid rows. Write rebuilds that chain
 * on every save: it writes the main fields, removes the old secondary records and appends a fresh
 * loop-2 record. InitFromDB reads the main record and then follows record.Next to the loop-2
 * record. Four communication objects are kept in line with the settings by the Modify...Objekt
 * methods, and three of them consult the parent controller's loop count. Grid rows are chosen by
 * the loop count, the own-setpoints flag and the controller's operating mode; grid edits write the
 * record and post refresh messages to the main window.
 */
#include "ReglerSollwerte.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <cstdio>
#include <list>
#include <memory>

#include "ReglerFunktion.h"
#include "ReglerHilfen.h"
#include "Sprmavurtrfktk472.h"

namespace MavuRtrFktK472 {

using namespace K472Felder;

namespace {
// Quick-help offset copied into FQuickHelpIndexOffset by the constructor, and the icon number
// GetIcon returns.
constexpr int kQuickHelpIndexOffset = 450;
constexpr int kIcon = 39;

// Gespeichert and Geladen convert a one-byte enum to the stored int and back. Gespeichert
// sign-extends through int8 (0xFF becomes -1, 2 stays 2), and Geladen keeps the low byte (-1
// becomes 0xFF), so every byte value survives a round trip.
std::int32_t Gespeichert(std::uint8_t wert) { return static_cast<std::int8_t>(wert); }
std::uint8_t Geladen(std::int32_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
// Stored flags load as ebTrue or ebFalse, so a loaded flag always holds one of those two
// constants.
std::uint8_t Geladen(bool wert) { return wert ? ebTrue : ebFalse; }
}  // namespace

// Defaults are a base temperature of 21.0 for both loops, frost protection 7 and heat protection
// 35, and own loop-2 setpoints off. Both loops change their basis over the bus, heating offsets
// are negative and cooling offsets positive. SetGlobalParameter runs last, so the copyable rows
// are registered from construction on.
TReglerSollwerte::TReglerSollwerte(void* hMainWnd, int System, int Parent, std::string Name, int Handle)
    : TReglerEinstellObjekt(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp),
      FQuickHelpIndexOffset(kQuickHelpIndexOffset),
      eAenderungStandbyTemp(eatDeaktiviert),
      eAenderungNachtTemp(eatDeaktiviert),
      eTotzonenVerschiebung(eatDeaktiviert),
      eTotzonenPosition(etpSymmetrisch),
      eAenderungSollwertBasisTemp(easbUeberBus),
      eAenderungSollwertBasisTempRk2(easbUeberBus),
      eWertigkeitStufeSollwertverschiebung(ewssStufe0),
      eEigeneSollwerteRk2(ebFalse),
      eBasisSollwertverschiebungDauerhaft(ebFalse),
      eAenderungSollwertBasisTempDauerhaft(ebFalse),
      dBasisTemperatur(21.0),
      dBasisTemperaturRk2(21.0),
      nSolltempFrostschutz(7),
      nSolltempHitzeschutz(35),
      nTotzoneHeizenKuehlen(20),
      nStufenabstandGrundZusatzStufe(20),
      nSendenSolltempAenderungUm(1),
      nZyklischesSendenSolltemp(0),
      nVerstellungBasisSolltempOben(3),
      nVerstellungBasisSolltempUnten(-3),
      nAbsenkenSolltempStandbyHeizen(-20),
      nAbsenkenSolltempNachtHeizen(-40),
      nAnhebenSolltempStandbyKuehlen(20),
      nAnhebenSolltempNachtKuehlen(40),
      nAbsenkenSolltempStandbyHeizenRk2(-20),
      nAbsenkenSolltempNachtHeizenRk2(-40),
      nAnhebenSolltempStandbyKuehlenRk2(20),
      nAnhebenSolltempNachtKuehlenRk2(40) {
  LOG_FKT("TReglerSollwerte::TReglerSollwerte");
  SetGlobalParameter();
}

TReglerSollwerte::~TReglerSollwerte() { LOG_FKT("TReglerSollwerte::~TReglerSollwerte"); }

int TReglerSollwerte::GetQuickHelpIndexOffset() const {
  LOG_FKT("TReglerSollwerte::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

std::string TReglerSollwerte::GetName(bool) const {
  LOG_FKT("TReglerSollwerte::GetName");
  // The flag is ignored; the base name is always asked for with false.
  return TDataBasis::GetName(false);
}

int TReglerSollwerte::GetIcon() {
  LOG_FKT("TReglerSollwerte::GetIcon");
  return kIcon;
}

void TReglerSollwerte::Write(TDatenStruktur& record) {
  LOG_FKT("TReglerSollwerte::Write");
  // record.Next is saved before the base Write, so the chain head from before the save can be
  // handed to DeleteNebenDatensaetze afterwards.
  const int alteKette = record.Next;
  TDataBasis::Write(record);
  // Base temperatures are stored in tenths, e.g. 21.0 as 210.
  record.*ReglerSollwerte::BasisTemperatur = MakeDoubleToInt(dBasisTemperatur, 1);
  record.*ReglerSollwerte::AenderungNachtTemp = Gespeichert(eAenderungNachtTemp);
  record.*ReglerSollwerte::AenderungStandbyTemp = Gespeichert(eAenderungStandbyTemp);
  record.*ReglerSollwerte::SolltempFrostschutz = nSolltempFrostschutz;
  record.*ReglerSollwerte::SolltempHitzeschutz = nSolltempHitzeschutz;
  record.*ReglerSollwerte::TotzonenPosition = Gespeichert(eTotzonenPosition);
  record.*ReglerSollwerte::TotzoneHeizenKuehlen = nTotzoneHeizenKuehlen;
  record.*ReglerSollwerte::SendenSolltempAenderungUm = nSendenSolltempAenderungUm;
  record.*ReglerSollwerte::ZyklischesSendenSolltemp = nZyklischesSendenSolltemp;
  record.*ReglerSollwerte::VerstellungBasisSolltempOben = nVerstellungBasisSolltempOben;
  record.*ReglerSollwerte::VerstellungBasisSolltempUnten = nVerstellungBasisSolltempUnten;
  record.*ReglerSollwerte::AbsenkenSolltempStandbyHeizen = nAbsenkenSolltempStandbyHeizen;
  record.*ReglerSollwerte::AbsenkenSolltempNachtHeizen = nAbsenkenSolltempNachtHeizen;
  record.*ReglerSollwerte::AnhebenSolltempStandbyKuehlen = nAnhebenSolltempStandbyKuehlen;
  record.*ReglerSollwerte::AnhebenSolltempNachtKuehlen = nAnhebenSolltempNachtKuehlen;
  record.*ReglerSollwerte::AenderungSollwertBasisTemp = Gespeichert(eAenderungSollwertBasisTemp);
  record.*ReglerSollwerte::TotzonenVerschiebung = Gespeichert(eTotzonenVerschiebung);
  // Flags are stored as bool: any nonzero byte becomes true.
  record.*ReglerSollwerte::AenderungSollwertBasisTempDauerhaft = eAenderungSollwertBasisTempDauerhaft != 0;
  record.*ReglerSollwerte::BasisSollwertverschiebungDauerhaft = eBasisSollwertverschiebungDauerhaft != 0;
  // The old secondary records are removed before the new loop-2 record is requested.
  DeleteNebenDatensaetze(record, alteKette);

  TDatenStruktur* rk2 = GetNewNebenDatensatz(&record);
  // Without a new secondary record only the main record is written. The loop-2 settings, including
  // the own-setpoints flag and the step distance, are then not saved.
  if (!rk2) return;
  rk2->*ReglerSollwerteRk2::AenderungSollwertBasisTempRk2 = Gespeichert(eAenderungSollwertBasisTempRk2);
  rk2->*ReglerSollwerteRk2::BasisTemperaturRk2 = MakeDoubleToInt(dBasisTemperaturRk2, 1);
  rk2->*ReglerSollwerteRk2::StufenabstandGrundZusatzStufe = nStufenabstandGrundZusatzStufe;
  rk2->*ReglerSollwerteRk2::AbsenkenSolltempStandbyHeizenRk2 = nAbsenkenSolltempStandbyHeizenRk2;
  rk2->*ReglerSollwerteRk2::AbsenkenSolltempNachtHeizenRk2 = nAbsenkenSolltempNachtHeizenRk2;
  rk2->*ReglerSollwerteRk2::AnhebenSolltempStandbyKuehlenRk2 = nAnhebenSolltempStandbyKuehlenRk2;
  rk2->*ReglerSollwerteRk2::AnhebenSolltempNachtKuehlenRk2 = nAnhebenSolltempNachtKuehlenRk2;
  rk2->*ReglerSollwerteRk2::WertigkeitStufeSollwertverschiebung = Gespeichert(eWertigkeitStufeSollwertverschiebung);
  rk2->*ReglerSollwerteRk2::EigeneSollwerteRk2 = eEigeneSollwerteRk2 != 0;
}

// Reads only the main record; all loop-2 fields keep their current values.
void TReglerSollwerte::LeseHauptsatz(const TDatenStruktur& record) {
  LOG_FKT("TReglerSollwerte::LeseHauptsatz");
  dBasisTemperatur = MakeIntToDouble(record.*ReglerSollwerte::BasisTemperatur, 1);
  eAenderungNachtTemp = Geladen(record.*ReglerSollwerte::AenderungNachtTemp);
  eAenderungStandbyTemp = Geladen(record.*ReglerSollwerte::AenderungStandbyTemp);
  nSolltempFrostschutz = record.*ReglerSollwerte::SolltempFrostschutz;
  nSolltempHitzeschutz = record.*ReglerSollwerte::SolltempHitzeschutz;
  eTotzonenPosition = Geladen(record.*ReglerSollwerte::TotzonenPosition);
  nTotzoneHeizenKuehlen = record.*ReglerSollwerte::TotzoneHeizenKuehlen;
  nSendenSolltempAenderungUm = record.*ReglerSollwerte::SendenSolltempAenderungUm;
  nZyklischesSendenSolltemp = record.*ReglerSollwerte::ZyklischesSendenSolltemp;
  nVerstellungBasisSolltempOben = record.*ReglerSollwerte::VerstellungBasisSolltempOben;
  nVerstellungBasisSolltempUnten = record.*ReglerSollwerte::VerstellungBasisSolltempUnten;
  nAbsenkenSolltempStandbyHeizen = record.*ReglerSollwerte::AbsenkenSolltempStandbyHeizen;
  nAbsenkenSolltempNachtHeizen = record.*ReglerSollwerte::AbsenkenSolltempNachtHeizen;
  nAnhebenSolltempStandbyKuehlen = record.*ReglerSollwerte::AnhebenSolltempStandbyKuehlen;
  nAnhebenSolltempNachtKuehlen = record.*ReglerSollwerte::AnhebenSolltempNachtKuehlen;
  eAenderungSollwertBasisTemp = Geladen(record.*ReglerSollwerte::AenderungSollwertBasisTemp);
  eTotzonenVerschiebung = Geladen(record.*ReglerSollwerte::TotzonenVerschiebung);
  eAenderungSollwertBasisTempDauerhaft = Geladen(record.*ReglerSollwerte::AenderungSollwertBasisTempDauerhaft);
  eBasisSollwertverschiebungDauerhaft = Geladen(record.*ReglerSollwerte::BasisSollwertverschiebungDauerhaft);
}

void TReglerSollwerte::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TReglerSollwerte::InitFromDB");
  // Base fields are read first; LeseHauptsatz touches none of the base part.
  TDataBasis::InitFromDB(record);
  LeseHauptsatz(record);

  // A Next of 0 or below means no loop-2 record. In that case, as when GetDatensatz finds none,
  // the loop-2 fields keep their current values, e.g. the constructor defaults.
  if (record.Next <= 0) return;
  TDatenStruktur* rk2 = GetDatensatz(System, record.Next);
  if (!rk2) return;
  eEigeneSollwerteRk2 = Geladen(rk2->*ReglerSollwerteRk2::EigeneSollwerteRk2);
  eAenderungSollwertBasisTempRk2 = Geladen(rk2->*ReglerSollwerteRk2::AenderungSollwertBasisTempRk2);
  eWertigkeitStufeSollwertverschiebung = Geladen(rk2->*ReglerSollwerteRk2::WertigkeitStufeSollwertverschiebung);
  dBasisTemperaturRk2 = MakeIntToDouble(rk2->*ReglerSollwerteRk2::BasisTemperaturRk2, 1);
  nStufenabstandGrundZusatzStufe = rk2->*ReglerSollwerteRk2::StufenabstandGrundZusatzStufe;
  nAbsenkenSolltempStandbyHeizenRk2 = rk2->*ReglerSollwerteRk2::AbsenkenSolltempStandbyHeizenRk2;
  nAbsenkenSolltempNachtHeizenRk2 = rk2->*ReglerSollwerteRk2::AbsenkenSolltempNachtHeizenRk2;
  nAnhebenSolltempStandbyKuehlenRk2 = rk2->*ReglerSollwerteRk2::AnhebenSolltempStandbyKuehlenRk2;
  nAnhebenSolltempNachtKuehlenRk2 = rk2->*ReglerSollwerteRk2::AnhebenSolltempNachtKuehlenRk2;
}

// --- Communication objects -------------------------------------------------

namespace {
// True only for the two-loop setting of the parent controller.
bool ZweiRegelkreise(TReglerFunktion& regler) {
  return regler.GetValueOfRegelkreise() == TReglerFunktion::erk2Regelkreise;
}
}  // namespace

// The object exists while the loop-1 basis change is over the bus, alone or together with the
// device. Deleting passes 0 whatever the setting, and no controller is needed.
bool TReglerSollwerte::ModifyBasisSollwertObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerSollwerte::ModifyBasisSollwertObjekt");
  const bool ueberBus =
      eAenderungSollwertBasisTemp == easbUeberBus || eAenderungSollwertBasisTemp == easbAmGeraetUndUeberBus;
  return ModifyObject(!loeschen && ueberBus ? 1 : 0, 3030, -200, interaktiv);
}

// Present whenever not deleting; no setting affects it.
bool TReglerSollwerte::ModifySollTemperaturObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerSollwerte::ModifySollTemperaturObjekt");
  return ModifyObject(loeschen ? 0 : 1, 3240, -400, interaktiv);
}

// Wanted only with two loops and own loop-2 setpoints on. For example, two loops with the flag off
// gives 0, so the object goes. Without a controller ModifyObject is never reached and false is
// returned.
bool TReglerSollwerte::ModifySollTempRk2Objekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerSollwerte::ModifySollTempRk2Objekt");
  int set = 0;
  if (!loeschen) {
    TReglerFunktion* regler = ReglerHilfen::Regler(*this);
    if (!regler) return false;
    set = ZweiRegelkreise(*regler) && eEigeneSollwerteRk2 == ebTrue ? 1 : 0;
  }
  return ModifyObject(set, 3250, -300, interaktiv);
}

// Adds to ModifySollTempRk2Objekt's conditions a loop-2 basis change of exactly easbUeberBus.
bool TReglerSollwerte::ModifyBasisSollwertRk2Objekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TReglerSollwerte::ModifyBasisSollwertRk2Objekt");
  int set = 0;
  if (!loeschen) {
    TReglerFunktion* regler = ReglerHilfen::Regler(*this);
    if (!regler) return false;
    set = ZweiRegelkreise(*regler) && eEigeneSollwerteRk2 == ebTrue && eAenderungSollwertBasisTempRk2 == easbUeberBus
              ? 1
              : 0;
  }
  return ModifyObject(set, 3040, -100, interaktiv);
}

bool TReglerSollwerte::CreateObjects() {
  LOG_FKT("TReglerSollwerte::CreateObjects");
  // The && chain stops at the first false, and the objects after it are not attempted.
  return ModifyBasisSollwertObjekt(false, false) && ModifySollTemperaturObjekt(false, false) &&
         ModifySollTempRk2Objekt(false, false) && ModifyBasisSollwertRk2Objekt(false, false);
}

bool TReglerSollwerte::DeleteObjects() {
  LOG_FKT("TReglerSollwerte::DeleteObjects");
  // Stops at the first false in the same way; every call passes loeschen, so no controller is
  // consulted except where the methods check before deleting.
  return ModifyBasisSollwertObjekt(true, false) && ModifySollTemperaturObjekt(true, false) &&
         ModifySollTempRk2Objekt(true, false) && ModifyBasisSollwertRk2Objekt(true, false);
}

// Sets the flag first, because both loop-2 Modify methods read it. In interactive use the main
// window is asked through WM_USER_DATENTRANSPORT with a DT_CHECK_IF_DELETE_OBJECTS_ALLOWED request
// naming the two loop-2 object bases, the same ones ModifySollTempRk2Objekt and
// ModifyBasisSollwertRk2Objekt pass. A reply of 0 restores the old flag and returns false.
bool TReglerSollwerte::ModifyValueEigeneSollwerteRk2(TEnumBool wert, bool interaktiv) {
  LOG_FKT("TReglerSollwerte::ModifyValueEigeneSollwerteRk2");
  const std::uint8_t alt = eEigeneSollwerteRk2;
  eEigeneSollwerteRk2 = static_cast<std::uint8_t>(wert);
  if (interaktiv) {
    std::list<int> objekte{3250, 3040};
    // The list and request live on this stack frame. SendMessageA returns only after the main
    // window has handled the message, so request.Data points to live data throughout.
    tagRecDatenTransport request;
    request.Handle = Handle;
    request.Kind = DT_CHECK_IF_DELETE_OBJECTS_ALLOWED;
    request.Sender = this;
    request.Data = &objekte;
    if (SendMessageA(GetWindowHandle(), WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&request)) == 0) {
      eEigeneSollwerteRk2 = alt;
      return false;
    }
  }
  // If either object update fails, the flag goes back to its old value and false is returned.
  if (!ModifySollTempRk2Objekt(false, false) || !ModifyBasisSollwertRk2Objekt(false, false)) {
    eEigeneSollwerteRk2 = alt;
    return false;
  }
  return true;
}

// --- Grid ------------------------------------------------------------------

namespace {
// Cell tags of the rows.
enum : int {
  ctBasisTemperatur = 0,
  ctBasisSollwertverschiebungDauerhaft = 1,
  ctAenderungSollwertBasisTemp = 2,
  ctAenderungSollwertBasisTempDauerhaft = 3,
  ctAenderungStandbyTemp = 4,
  ctAenderungNachtTemp = 5,
  ctSolltempFrostschutz = 6,
  ctSolltempHitzeschutz = 7,
  ctTotzonenPosition = 8,
  ctTotzoneHeizenKuehlen = 9,
  ctTotzonenVerschiebung = 10,
  ctSendenSolltempAenderungUm = 12,
  ctZyklischesSendenSolltemp = 13,
  ctVerstellungOben = 14,
  ctVerstellungUnten = 15,
  ctAbsenkenStandbyHeizen = 16,
  ctAbsenkenNachtHeizen = 17,
  ctAnhebenStandbyKuehlen = 18,
  ctAnhebenNachtKuehlen = 19,
  ctEigeneSollwerteRk2 = 20,
  ctBasisTemperaturRk2 = 21,
  ctAenderungSollwertBasisTempRk2 = 22,
  ctStufenabstand = 23,
  ctAbsenkenStandbyHeizenRk2 = 24,
  ctAbsenkenNachtHeizenRk2 = 25,
  ctAnhebenStandbyKuehlenRk2 = 26,
  ctAnhebenNachtKuehlenRk2 = 27,
};
// Modes with a heating part are 0, 2, 3 and 5, and with a cooling part 1, 2, 4 and 5. Modes 2 and
// 5 have both, so they show frost and heat protection plus the dead-zone rows.
bool Heizen(int modus) { return modus == 0 || modus == 2 || modus == 3 || modus == 5; }
bool Kuehlen(int modus) { return modus == 1 || modus == 2 || modus == 4 || modus == 5; }
}  // namespace

void TReglerSollwerte::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TReglerSollwerte::BuildInfoWindow");
  if (!grid) return;
  // Two columns, or three in global-parameter mode. No rows are added without a controller.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);
  TReglerFunktion* regler = ReglerHilfen::Regler(*this);
  if (!regler) return;
  const bool zwei = ZweiRegelkreise(*regler);
  // eigene is false with one loop even when the stored flag is true, so the loop-2 rows disappear
  // without the stored value changing.
  const bool eigene = zwei && eEigeneSollwerteRk2 == ebTrue;
  const int modus = regler->GetValueOfReglerBetriebsart();
  bool flag = ersteZeile;
  auto T = [](int id) -> const std::string& { return Sprmavurtrfktk472::Text(id); };
  // naechstes hands the caller's ersteZeile to the first row added and true to every later row.
  auto naechstes = [&flag]() {
    const bool f = flag;
    flag = true;
    return f;
  };
  auto jaNein = [&](int tag, int text, std::uint8_t wert) {
    // Any nonzero byte shows as yes.
    AddRowComboBoxYes(grid, T(text), tag, wert ? ebTrue : ebFalse, 0, naechstes());
  };
  auto liste = [&](int tag, int text, std::initializer_list<std::pair<int, int>> eintraege, std::uint8_t wert) {
    std::list<TComboWert> l;
    for (const auto& [w, t] : eintraege) l.emplace_back(T(t), w);
    AddRowComboBox(grid, T(text), tag, l, wert, 0, naechstes());
  };
  auto spin = [&](int tag, int text, int max, int min, int wert) {
    AddRowSpinEdit(grid, T(text), tag, max, min, 1, wert, 0, naechstes());
  };
  // Temperatures are spin rows from 7.0 to 40.0 with one decimal.
  auto temperatur = [&](int tag, int text, double wert) {
    AddRowSpinEditComma(grid, T(text), tag, 40.0, 7.0, 1, wert, 1, 0, naechstes());
  };
  // Entry list shared by the standby, night and dead-zone shift combos, as (stored value, text id)
  // pairs.
  const std::initializer_list<std::pair<int, int>> deaktiviertAmGeraet = {{0, 14075}, {1, 14076}};

  // The own-setpoints row comes first and only with two loops. For example, one loop in mode 1
  // shows no frost row but a heat-protection row and the two raising offsets.
  if (zwei) jaNein(ctEigeneSollwerteRk2, 14172, eEigeneSollwerteRk2);
  temperatur(ctBasisTemperatur, 14073, dBasisTemperatur);
  if (eigene) temperatur(ctBasisTemperaturRk2, 14174, dBasisTemperaturRk2);
  jaNein(ctBasisSollwertverschiebungDauerhaft, 14074, eBasisSollwertverschiebungDauerhaft);
  liste(ctAenderungSollwertBasisTemp, 14079, {{0, 14075}, {1, 14076}, {2, 14077}, {3, 14078}},
        eAenderungSollwertBasisTemp);
  // The loop-2 basis change offers only values 0 and 2 of loop 1's four values.
  if (eigene) liste(ctAenderungSollwertBasisTempRk2, 14173, {{0, 14075}, {2, 14077}}, eAenderungSollwertBasisTempRk2);
  // The permanence row shows while any shown basis change is not easbDeaktiviert. For example,
  // loop 1 deactivated but an enabled own loop-2 change still shows it.
  if (eAenderungSollwertBasisTemp != easbDeaktiviert || (eigene && eAenderungSollwertBasisTempRk2 != easbDeaktiviert))
    jaNein(ctAenderungSollwertBasisTempDauerhaft, 14080, eAenderungSollwertBasisTempDauerhaft);
  liste(ctAenderungStandbyTemp, 14081, deaktiviertAmGeraet, eAenderungStandbyTemp);
  liste(ctAenderungNachtTemp, 14082, deaktiviertAmGeraet, eAenderungNachtTemp);
  if (Heizen(modus)) spin(ctSolltempFrostschutz, 14083, 40, 7, nSolltempFrostschutz);
  if (Kuehlen(modus)) spin(ctSolltempHitzeschutz, 14084, 45, 7, nSolltempHitzeschutz);
  if (modus == 2 || modus == 5) {
    liste(ctTotzonenPosition, 14087, {{0, 14085}, {1, 14086}}, eTotzonenPosition);
    spin(ctTotzoneHeizenKuehlen, 14088, 127, 0, nTotzoneHeizenKuehlen);
    liste(ctTotzonenVerschiebung, 14093, deaktiviertAmGeraet, eTotzonenVerschiebung);
  }
  // The step distance is shown in modes 3, 4 and 5, although it is stored in the loop-2 record.
  if (modus == 3 || modus == 4 || modus == 5) spin(ctStufenabstand, 14175, 127, 0, nStufenabstandGrundZusatzStufe);
  spin(ctSendenSolltempAenderungUm, 14089, 255, 0, nSendenSolltempAenderungUm);
  spin(ctZyklischesSendenSolltemp, 14090, 255, 0, nZyklischesSendenSolltemp);
  spin(ctVerstellungOben, 14091, 10, 0, nVerstellungBasisSolltempOben);
  // Upper limit 0 and lower limit -10, so this row only takes 0 or below, while its partner takes
  // 0 to 10.
  spin(ctVerstellungUnten, 14092, 0, -10, nVerstellungBasisSolltempUnten);
  if (Heizen(modus)) {
    spin(ctAbsenkenStandbyHeizen, 14094, 0, -128, nAbsenkenSolltempStandbyHeizen);
    spin(ctAbsenkenNachtHeizen, 14095, 0, -128, nAbsenkenSolltempNachtHeizen);
  }
  if (Kuehlen(modus)) {
    spin(ctAnhebenStandbyKuehlen, 14096, 127, 0, nAnhebenSolltempStandbyKuehlen);
    spin(ctAnhebenNachtKuehlen, 14097, 127, 0, nAnhebenSolltempNachtKuehlen);
  }
  // Loop-2 offsets show only in modes 0 and 1, and only with own loop-2 setpoints.
  if (modus == 0 && eigene) {
    spin(ctAbsenkenStandbyHeizenRk2, 14177, 0, -128, nAbsenkenSolltempStandbyHeizenRk2);
    spin(ctAbsenkenNachtHeizenRk2, 14176, 0, -128, nAbsenkenSolltempNachtHeizenRk2);
  }
  if (modus == 1 && eigene) {
    spin(ctAnhebenStandbyKuehlenRk2, 14179, 127, 0, nAnhebenSolltempStandbyKuehlenRk2);
    spin(ctAnhebenNachtKuehlenRk2, 14178, 127, 0, nAnhebenSolltempNachtKuehlenRk2);
  }
  // -1 for both means no cell to reactivate; otherwise the main window is asked to make the cell
  // at col/row active again.
  if (col >= 0 || row >= 0) PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void TReglerSollwerte::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TReglerSollwerte::GridComboBoxChange");
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  if (!combo) return;
  std::uint8_t* feld = nullptr;
  // Nine combo tags map to fields; any other tag returns with nothing changed.
  switch (cell.Tag) {
    case ctBasisSollwertverschiebungDauerhaft: feld = &eBasisSollwertverschiebungDauerhaft; break;
    case ctAenderungSollwertBasisTemp: feld = &eAenderungSollwertBasisTemp; break;
    case ctAenderungSollwertBasisTempDauerhaft: feld = &eAenderungSollwertBasisTempDauerhaft; break;
    case ctAenderungStandbyTemp: feld = &eAenderungStandbyTemp; break;
    case ctAenderungNachtTemp: feld = &eAenderungNachtTemp; break;
    case ctTotzonenPosition: feld = &eTotzonenPosition; break;
    case ctTotzonenVerschiebung: feld = &eTotzonenVerschiebung; break;
    case ctEigeneSollwerteRk2: feld = &eEigeneSollwerteRk2; break;
    case ctAenderungSollwertBasisTempRk2: feld = &eAenderungSollwertBasisTempRk2; break;
    default: return;
  }
  int wert = -1;
  // An editor without a chosen entry changes nothing.
  if (!combo->ItemValue(wert)) return;
  const std::uint8_t alt = *feld;
  const auto neu = static_cast<std::uint8_t>(wert);
  if (alt == neu) return;
  *feld = neu;
  bool schreiben = false, abgleichen = false, andere = false, ansicht = false;
  // Success writes the record and posts WM_USER_ABGLEICHFORMVERW and a view refresh. Failure
  // restores the old value, writes nothing and only posts the view refresh.
  auto objekte = [&](bool ok) {
    if (ok) {
      schreiben = abgleichen = ansicht = true;
    } else {
      *feld = alt;
      ansicht = true;
    }
  };
  switch (cell.Tag) {
    case ctAenderungSollwertBasisTemp: objekte(ModifyBasisSollwertObjekt(false, true)); break;
    case ctAenderungSollwertBasisTempRk2: objekte(ModifyBasisSollwertRk2Objekt(false, true)); break;
    case ctEigeneSollwerteRk2:
      // Restores the old value itself on refusal.
      objekte(ModifyValueEigeneSollwerteRk2(static_cast<TEnumBool>(neu), true));
      break;
    // These combos neither touch objects nor change which rows appear, so they write and refresh
    // only the other views.
    default: schreiben = andere = true; break;
  }
  if (schreiben) ReglerHilfen::SchreibeDatensatz(*this);
  if (abgleichen) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  if (andere) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
}

void TReglerSollwerte::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int, int) {
  LOG_FKT("TReglerSollwerte::GridExitCell");
  // Temperature rows and integer rows take separate paths; the class-name check and the cast must
  // both pass.
  if (!grid || !sender || !sender->ClassNameIs("TMvSpinEdit")) return;
  auto* spin = dynamic_cast<TMvSpinEdit*>(sender);
  if (!spin) return;
  bool geaendert = false;
  if (cell.Tag == ctBasisTemperatur || cell.Tag == ctBasisTemperaturRk2) {
    double& feld = cell.Tag == ctBasisTemperatur ? dBasisTemperatur : dBasisTemperaturRk2;
    // Compared in tenths, as stored.
    if (MakeDoubleToInt(spin->GetDoubleValue(), 1) != MakeDoubleToInt(feld, 1)) {
      // The field is set from the tenths value, so it holds exactly what Write stores. For
      // example, a spin showing 21.04 compares as 210 against 210 and changes nothing.
      feld = MakeIntToDouble(MakeDoubleToInt(spin->GetDoubleValue(), 1), 1);
      geaendert = true;
    }
  } else {
    int* feld = nullptr;
    switch (cell.Tag) {
      case ctSolltempFrostschutz: feld = &nSolltempFrostschutz; break;
      case ctSolltempHitzeschutz: feld = &nSolltempHitzeschutz; break;
      case ctTotzoneHeizenKuehlen: feld = &nTotzoneHeizenKuehlen; break;
      case ctSendenSolltempAenderungUm: feld = &nSendenSolltempAenderungUm; break;
      case ctZyklischesSendenSolltemp: feld = &nZyklischesSendenSolltemp; break;
      case ctVerstellungOben: feld = &nVerstellungBasisSolltempOben; break;
      case ctVerstellungUnten: feld = &nVerstellungBasisSolltempUnten; break;
      case ctAbsenkenStandbyHeizen: feld = &nAbsenkenSolltempStandbyHeizen; break;
      case ctAbsenkenNachtHeizen: feld = &nAbsenkenSolltempNachtHeizen; break;
      case ctAnhebenStandbyKuehlen: feld = &nAnhebenSolltempStandbyKuehlen; break;
      case ctAnhebenNachtKuehlen: feld = &nAnhebenSolltempNachtKuehlen; break;
      case ctStufenabstand: feld = &nStufenabstandGrundZusatzStufe; break;
      case ctAbsenkenStandbyHeizenRk2: feld = &nAbsenkenSolltempStandbyHeizenRk2; break;
      case ctAbsenkenNachtHeizenRk2: feld = &nAbsenkenSolltempNachtHeizenRk2; break;
      case ctAnhebenStandbyKuehlenRk2: feld = &nAnhebenSolltempStandbyKuehlenRk2; break;
      case ctAnhebenNachtKuehlenRk2: feld = &nAnhebenSolltempNachtKuehlenRk2; break;
      default: return;
    }
    // Cut to 16 bits before comparing; the row ranges, -128 to 255, fit inside.
    const int neu = static_cast<std::int16_t>(spin->Value);
    if (*feld != neu) {
      *feld = neu;
      geaendert = true;
    }
  }
  // Nothing is written or posted when the value is unchanged. Otherwise only the other views are
  // refreshed, since no spin value affects which rows appear.
  if (!geaendert) return;
  ReglerHilfen::SchreibeDatensatz(*this);
  PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

// Handlers for typing, ellipsis clicks, live spin changes, grid exit and spin over- or underflow
// change no field.
void TReglerSollwerte::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TReglerSollwerte::GridEditChange"); }
void TReglerSollwerte::GridEllipseClick(TObject*, TCell&, int, int) { LOG_FKT("TReglerSollwerte::GridEllipseClick"); }
void TReglerSollwerte::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TReglerSollwerte::GridSpinEditChange");
}
void TReglerSollwerte::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TReglerSollwerte::GridExit"); }
void TReglerSollwerte::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerSollwerte::GridSpinEditOverflow");
}
void TReglerSollwerte::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TReglerSollwerte::GridSpinEditUnderflow");
}

// --- Paste and global parameters -------------------------------------------

bool TReglerSollwerte::Paste(TDatenManager<TDatenStruktur>* source, std::string& message) {
  LOG_FKT("TReglerSollwerte::Paste");
  // The first source record is captured before the base Paste and its main fields are applied
  // after it. Loop-2 fields and communication objects are not updated here, and the result is that
  // of the base Paste alone.
  const TDatenStruktur r = ReglerHilfen::ErsterPasteDatensatz(*this, source, "TReglerSollwerte");
  const bool ergebnis = TDataBasis::Paste(source, message);
  LeseHauptsatz(r);
  return ergebnis;
}

void TReglerSollwerte::SetGlobalParameter() {
  LOG_FKT("TReglerSollwerte::SetGlobalParameter");
  // Registers 22 tags. The object-changing combos (both basis changes and own loop-2 setpoints)
  // and the standby and night change combos are not among them.
  static const int tags[] = {ctBasisTemperatur,        ctBasisTemperaturRk2,     ctBasisSollwertverschiebungDauerhaft,
                             ctAenderungSollwertBasisTempDauerhaft, ctSolltempFrostschutz, ctSolltempHitzeschutz,
                             ctTotzonenPosition,       ctTotzoneHeizenKuehlen,   ctTotzonenVerschiebung,
                             ctStufenabstand,          ctSendenSolltempAenderungUm, ctZyklischesSendenSolltemp,
                             ctVerstellungOben,        ctVerstellungUnten,       ctAbsenkenStandbyHeizen,
                             ctAbsenkenNachtHeizen,    ctAnhebenStandbyKuehlen,  ctAnhebenNachtKuehlen,
                             ctAbsenkenStandbyHeizenRk2, ctAbsenkenNachtHeizenRk2, ctAnhebenStandbyKuehlenRk2,
                             ctAnhebenNachtKuehlenRk2};
  ReglerHilfen::SetzeGlobalParameter(*this, tags);
}

int TReglerSollwerte::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                           std::string& message) {
  LOG_FKT("TReglerSollwerte::WriteGlobalParameter");
  // -9 for a missing target or record. A non-positive answer from ZielReglerPasst is passed on
  // unchanged, and nothing is written.
  if (!target || !record) return -9;
  TDatenStruktur zielRegler{};
  const int passt = ReglerHilfen::ZielReglerPasst(*this, *target, *record, zielRegler);
  if (passt <= 0) return passt;

  // Sixteen main-record fields go first, each with its tag; the base temperature is in tenths and
  // flags are bool, as in Write.
  WriteParameter(record->*ReglerSollwerte::BasisTemperatur, MakeDoubleToInt(dBasisTemperatur, 1), ctBasisTemperatur);
  WriteParameter(record->*ReglerSollwerte::BasisSollwertverschiebungDauerhaft, eBasisSollwertverschiebungDauerhaft != 0,
                 ctBasisSollwertverschiebungDauerhaft);
  WriteParameter(record->*ReglerSollwerte::AenderungSollwertBasisTempDauerhaft,
                 eAenderungSollwertBasisTempDauerhaft != 0, ctAenderungSollwertBasisTempDauerhaft);
  WriteParameter(record->*ReglerSollwerte::SolltempFrostschutz, nSolltempFrostschutz, ctSolltempFrostschutz);
  WriteParameter(record->*ReglerSollwerte::SolltempHitzeschutz, nSolltempHitzeschutz, ctSolltempHitzeschutz);
  WriteParameter(record->*ReglerSollwerte::TotzonenPosition, Gespeichert(eTotzonenPosition), ctTotzonenPosition);
  WriteParameter(record->*ReglerSollwerte::TotzoneHeizenKuehlen, nTotzoneHeizenKuehlen, ctTotzoneHeizenKuehlen);
  WriteParameter(record->*ReglerSollwerte::TotzonenVerschiebung, Gespeichert(eTotzonenVerschiebung),
                 ctTotzonenVerschiebung);
  WriteParameter(record->*ReglerSollwerte::SendenSolltempAenderungUm, nSendenSolltempAenderungUm,
                 ctSendenSolltempAenderungUm);
  WriteParameter(record->*ReglerSollwerte::ZyklischesSendenSolltemp, nZyklischesSendenSolltemp,
                 ctZyklischesSendenSolltemp);
  WriteParameter(record->*ReglerSollwerte::VerstellungBasisSolltempOben, nVerstellungBasisSolltempOben,
                 ctVerstellungOben);
  WriteParameter(record->*ReglerSollwerte::VerstellungBasisSolltempUnten, nVerstellungBasisSolltempUnten,
                 ctVerstellungUnten);
  WriteParameter(record->*ReglerSollwerte::AbsenkenSolltempStandbyHeizen, nAbsenkenSolltempStandbyHeizen,
                 ctAbsenkenStandbyHeizen);
  WriteParameter(record->*ReglerSollwerte::AbsenkenSolltempNachtHeizen, nAbsenkenSolltempNachtHeizen,
                 ctAbsenkenNachtHeizen);
  WriteParameter(record->*ReglerSollwerte::AnhebenSolltempStandbyKuehlen, nAnhebenSolltempStandbyKuehlen,
                 ctAnhebenStandbyKuehlen);
  WriteParameter(record->*ReglerSollwerte::AnhebenSolltempNachtKuehlen, nAnhebenSolltempNachtKuehlen,
                 ctAnhebenNachtKuehlen);

  // Filter yields the target's records whose Parent is this record's Handle. The unique_ptr owns
  // the result and frees it on every return below. A null result gives -9 after the main fields
  // were already written.
  std::unique_ptr<TDatenManager<TDatenStruktur>> kinder(target->Filter("Parent", record->Handle));
  if (!kinder) return -9;
  // The loop-2 record: the one the target record's Next names.
  TDatenStruktur* rk2 = nullptr;
  // A Next of 0 skips the search entirely and leads to the 0 result below.
  if (record->Next != 0)
    for (TDatenStruktur* r = kinder->GetFirst(); r; r = kinder->GetNext())
      if (r->Handle == record->Next) {
        rk2 = r;
        break;
      }
  // Without a loop-2 record the result is 0 with a message such as "Handle: 57; Index: 1", and the
  // main-record writes above stay in place.
  if (!rk2) {
    char text[64];
    std::snprintf(text, sizeof text, "Handle: %d; Index: %d", record->Handle, 1);
    message = text;
    return 0;
  }
  // Six loop-2 fields follow. The step distance lives in the loop-2 record, as in Write.
  WriteParameter(rk2->*ReglerSollwerteRk2::StufenabstandGrundZusatzStufe, nStufenabstandGrundZusatzStufe,
                 ctStufenabstand);
  WriteParameter(rk2->*ReglerSollwerteRk2::BasisTemperaturRk2, MakeDoubleToInt(dBasisTemperaturRk2, 1),
                 ctBasisTemperaturRk2);
  WriteParameter(rk2->*ReglerSollwerteRk2::AbsenkenSolltempStandbyHeizenRk2, nAbsenkenSolltempStandbyHeizenRk2,
                 ctAbsenkenStandbyHeizenRk2);
  WriteParameter(rk2->*ReglerSollwerteRk2::AbsenkenSolltempNachtHeizenRk2, nAbsenkenSolltempNachtHeizenRk2,
                 ctAbsenkenNachtHeizenRk2);
  WriteParameter(rk2->*ReglerSollwerteRk2::AnhebenSolltempStandbyKuehlenRk2, nAnhebenSolltempStandbyKuehlenRk2,
                 ctAnhebenStandbyKuehlenRk2);
  WriteParameter(rk2->*ReglerSollwerteRk2::AnhebenSolltempNachtKuehlenRk2, nAnhebenSolltempNachtKuehlenRk2,
                 ctAnhebenNachtKuehlenRk2);
  // 4 with an empty message reports that both records were handled.
  message.clear();
  return 4;
}

}  // namespace MavuRtrFktK472
