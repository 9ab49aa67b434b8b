/*
 * Implements TSteuerFunktion, a numbered control function in the data tree whose settings live in
 * members and are copied to and from its database record. Write stores one-byte settings
 * sign-extended and the two switching times packed into a side record; InitFromDB reads them back
 * from the low bytes. BuildInfoWindow shows only the grid rows the current function, data type and
 * lock setting allow, and the grid handlers change a member, ask ModifyObject to adapt the
 * communication objects, restore the old value if refused, and finish through Abschluss, which
 * writes the record and posts refresh messages. WriteGlobalParameter copies the settings to
 * another control function's record.
 */
#include "SteuerFunktion.h"

#include <K472Felder.h>
#include <LogFkt.h>
#include <WinUser.h>

#include "Sprmavustrfktk472.h"

namespace MavuStrFktK472 {

using namespace K472Felder;

namespace {
constexpr int kQuickHelpOffset = 650;
constexpr int kIcon = 45;

// Cell tags of the grid rows; they also name the global parameters.
enum : int {
  // Each value is both a grid cell's Tag and a key of the global parameter map, so the values must
  // stay unique.
  ctFunktion = 0,
  ctBasistemperaturUeber = 1,
  ctBasistemperaturUnter = 2,
  ctVerzoegerungUeber = 3,
  ctVerzoegerungUnter = 4,
  ctDatenTyp = 5,
  ctWertBeiUeber = 6,
  ctWertUeber = 7,
  ctWertBeiUnter = 8,
  ctWertUnter = 9,
  ctSperrObjekt = 10,
  ctPolaritaetSperrObjekt = 11,
};

// Communication objects: base number 3290 + 20 n with offset -200 for the
// control-function object, 3300 + 20 n with offset -100 for the lock object.
constexpr int kBasisSteuerFunktionObjekt = 3290;
constexpr int kBasisSperrObjekt = 3300;
// Example: number 2 gives objects 3330 and 3340. Both bases step by 20 and sit 10 apart, so no two
// numbers share an object number.
constexpr int kSchrittJeNummer = 20;
constexpr int kOffsetSteuerFunktionObjekt = -200;
constexpr int kOffsetSperrObjekt = -100;

// Shorthand for the language unit's text lookup.
const std::string& Txt(int id) { return Sprmavustrfktk472::Text(id); }

// A one-byte setting as it is stored: sign-extended to int.
int AlsFeld(std::uint8_t wert) { return static_cast<int>(static_cast<std::int8_t>(wert)); }
// And back from the low byte of the field.
std::uint8_t LowByte(int feld) { return static_cast<std::uint8_t>(feld & 0xFF); }
}  // namespace

// ResetSchaltDaten must run here because InsertSchaltDatenIntToMap only updates keys 1 and 2 that
// already exist; SetGlobalParameter fills the global parameter map before the object is first
// shown.
TSteuerFunktion::TSteuerFunktion(void* hMainWnd, int System, int Parent, std::string Name, int Nummer,
                                 int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), nNummer(Nummer),
      FQuickHelpIndexOffset(kQuickHelpOffset) {
  LOG_FKT("TSteuerFunktion::TSteuerFunktion");
  ResetSchaltDaten();
  SetGlobalParameter();
}

TSteuerFunktion::~TSteuerFunktion() {
  LOG_FKT("TSteuerFunktion::~TSteuerFunktion");
  mapSchaltDaten.clear();
}

int TSteuerFunktion::GetQuickHelpIndexOffset() const {
  LOG_FKT("TSteuerFunktion::GetQuickHelpIndexOffset");
  return FQuickHelpIndexOffset;
}

// The name is a format with the number as its only argument. Only the first
// integer conversion (%d or %i, with flags and width) takes the number and
// "%%" gives "%"; any other conversion is shown as written, so a name
// never reads an argument that is not there.
std::string TSteuerFunktion::GetName(bool) const {
  LOG_FKT("TSteuerFunktion::GetName");
  // The stored name acts as the format; the version flag is ignored.
  const std::string format = TDataBasis::GetName(false);
  std::string result;
  bool nummerEingesetzt = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      result += format[i];
      continue;
    }
    // "%%" becomes one "%" and never counts as the number's conversion.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      result += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && std::string("-+ 0#").find(format[j]) != std::string::npos) ++j;
    size_t breite = 0;
    const size_t breiteStart = j;
    // At most three width digits are read. For "%1234d" the scan stops at '4', which is not a
    // conversion, so "%" is emitted and the rest is copied as text, leaving "%1234d".
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - breiteStart < 3) {
      breite = breite * 10 + static_cast<size_t>(format[j] - '0');
      ++j;
    }
    // Example: format "Nr %03d" with number 7 gives flags "0", width 3 and "7", padded to "Nr
    // 007". A second %d fails this test and stays literal.
    if (!nummerEingesetzt && j < format.size() && (format[j] == 'd' || format[j] == 'i')) {
      const std::string flags = format.substr(i + 1, breiteStart - i - 1);
      std::string zahl = std::to_string(nNummer);
      // A '+' or ' ' sign is added only to non-negative numbers; a negative number already has its
      // '-'.
      if (flags.find('+') != std::string::npos && nNummer >= 0) zahl = "+" + zahl;
      else if (flags.find(' ') != std::string::npos && nNummer >= 0) zahl = " " + zahl;
      if (zahl.size() < breite) {
        const size_t fehlt = breite - zahl.size();
        if (flags.find('-') != std::string::npos) zahl += std::string(fehlt, ' ');
        else if (flags.find('0') != std::string::npos) {
          // Zero padding goes after the sign: "-5" with width 4 becomes "-005".
          const size_t vorzeichen = (zahl[0] == '-' || zahl[0] == '+' || zahl[0] == ' ') ? 1 : 0;
          zahl.insert(vorzeichen, std::string(fehlt, '0'));
        } else zahl = std::string(fehlt, ' ') + zahl;
      }
      result += zahl;
      nummerEingesetzt = true;
      // j points at the conversion letter and the loop's ++i steps past it.
      i = j;
      continue;
    }
    // Only the '%' is emitted here; the characters after it are copied one by one in the next
    // rounds, so "%s" or a trailing lone '%' appear as written.
    result += '%';
  }
  return result;
}

int TSteuerFunktion::GetTyp() {
  LOG_FKT("TSteuerFunktion::GetTyp");
  return ncDatentyp;
}

int TSteuerFunktion::ListStyle() {
  LOG_FKT("TSteuerFunktion::ListStyle");
  return 1;
}

int TSteuerFunktion::GetIcon() {
  LOG_FKT("TSteuerFunktion::GetIcon");
  return kIcon;
}

bool TSteuerFunktion::AllowChild(int) {
  LOG_FKT("TSteuerFunktion::AllowChild");
  return false;
}

bool TSteuerFunktion::AllowDrop(TDataBasis*) {
  LOG_FKT("TSteuerFunktion::AllowDrop");
  return false;
}

// Does nothing, in line with AllowDrop refusing every drop.
void TSteuerFunktion::Drop(TDataBasis*) { LOG_FKT("TSteuerFunktion::Drop"); }

bool TSteuerFunktion::GlobalParameterEnabled() {
  LOG_FKT("TSteuerFunktion::GlobalParameterEnabled");
  return true;
}

void TSteuerFunktion::Write(TDatenStruktur& record) {
  LOG_FKT("TSteuerFunktion::Write");
  // Next is taken before the base writes the record, so the side records chained from the old
  // value can be removed afterwards.
  const int alteNext = record.Next;
  TDataBasis::Write(record);
  record.*SteuerFunktion::SperrObjekt = eSperrObjekt != ebFalse;
  record.*SteuerFunktion::Nummer = nNummer;
  // Enum settings are stored sign-extended through AlsFeld: a value of 200 is stored as -56, and
  // InitFromDB's LowByte turns it back into 200.
  record.*SteuerFunktion::Funktion = AlsFeld(eFunktion);
  record.*SteuerFunktion::BasistemperaturUeberschreiten = nBasistemperaturUeberschreiten;
  record.*SteuerFunktion::BasistemperaturUnterschreiten = nBasistemperaturUnterschreiten;
  record.*SteuerFunktion::VerzoegerungUeberschreiten = nVerzoegerungUeberschreiten;
  record.*SteuerFunktion::VerzoegerungUnterschreiten = nVerzoegerungUnterschreiten;
  record.*SteuerFunktion::DatenTyp = AlsFeld(eDatenTyp);
  record.*SteuerFunktion::WertBeiUeberschreiten = AlsFeld(eWertBeiUeberschreiten);
  record.*SteuerFunktion::WertBeiUnterschreiten = AlsFeld(eWertBeiUnterschreiten);
  record.*SteuerFunktion::WertUeberschreiten = nWertUeberschreiten;
  record.*SteuerFunktion::WertUnterschreiten = nWertUnterschreiten;
  record.*SteuerFunktion::PolaritaetSperrObjekt = AlsFeld(ePolaritaetSperrObjekt);
  // Each write drops the previous side records and makes a new one; if none can be made, the
  // switching times are simply not stored.
  DeleteNebenDatensaetze(record, alteNext);
  if (TDatenStruktur* neben = GetNewNebenDatensatz(record)) {
    neben->*SteuerFunktionSchaltzeiten::Schaltzeit1 = GetSchaltDatenIntFromMap(1);
    neben->*SteuerFunktionSchaltzeiten::Schaltzeit2 = GetSchaltDatenIntFromMap(2);
  }
}

void TSteuerFunktion::InitFromDB(TDatenStruktur& record) {
  LOG_FKT("TSteuerFunktion::InitFromDB");
  TDataBasis::InitFromDB(record);
  eSperrObjekt = record.*SteuerFunktion::SperrObjekt ? ebTrue : ebFalse;
  // Only the low byte counts, so a stored 0x102 reads as 2, while the int settings below are taken
  // as stored.
  eFunktion = static_cast<TEnumFunktion>(LowByte(record.*SteuerFunktion::Funktion));
  eDatenTyp = static_cast<TEnumDatenTyp>(LowByte(record.*SteuerFunktion::DatenTyp));
  eWertBeiUeberschreiten =
      static_cast<TEnumWertUnterUeberSchreiten>(LowByte(record.*SteuerFunktion::WertBeiUeberschreiten));
  eWertBeiUnterschreiten =
      static_cast<TEnumWertUnterUeberSchreiten>(LowByte(record.*SteuerFunktion::WertBeiUnterschreiten));
  ePolaritaetSperrObjekt =
      static_cast<TEnumPolaritaetSperrObjekt>(LowByte(record.*SteuerFunktion::PolaritaetSperrObjekt));
  nBasistemperaturUeberschreiten = record.*SteuerFunktion::BasistemperaturUeberschreiten;
  nBasistemperaturUnterschreiten = record.*SteuerFunktion::BasistemperaturUnterschreiten;
  nVerzoegerungUeberschreiten = record.*SteuerFunktion::VerzoegerungUeberschreiten;
  nVerzoegerungUnterschreiten = record.*SteuerFunktion::VerzoegerungUnterschreiten;
  nWertUeberschreiten = record.*SteuerFunktion::WertUeberschreiten;
  nWertUnterschreiten = record.*SteuerFunktion::WertUnterschreiten;
  nNummer = record.*SteuerFunktion::Nummer;
  // Reset first, so a record without a side record (Next 0) or with an unreadable one leaves both
  // switching times zeroed instead of keeping earlier values.
  ResetSchaltDaten();
  if (record.Next > 0) {
    if (TDatenStruktur* neben = GetDatensatz(System, record.Next)) {
      InsertSchaltDatenIntToMap(1, neben->*SteuerFunktionSchaltzeiten::Schaltzeit1);
      InsertSchaltDatenIntToMap(2, neben->*SteuerFunktionSchaltzeiten::Schaltzeit2);
    }
  }
}

bool TSteuerFunktion::DatenAbgleich(bool b1, bool b2) {
  LOG_FKT("TSteuerFunktion::DatenAbgleich");
  // The base result is not used; the outcome depends only on whether a default name is available,
  // and on false the name stays as it was.
  TDataBasis::DatenAbgleich(b1, b2);
  std::string name;
  if (!GetDefaultName(name))
    return false;
  SetName(name);
  return true;
}

bool TSteuerFunktion::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TSteuerFunktion::Einfuegen");
  // The base insertion runs only if at least one record in the map has this object's type; an
  // empty map gives false.
  for (const auto& [key, record] : records)
    if (record.Typ == ncDatentyp) return TDataBasis::Einfuegen(records);
  return false;
}

// --- Switching times ----------------------------------------------------

void TSteuerFunktion::ResetSchaltDaten() {
  LOG_FKT("TSteuerFunktion::ResetSchaltDaten");
  // Afterwards the map holds exactly keys 1 and 2, the two switching times Write and InitFromDB
  // move through the side record.
  mapSchaltDaten.clear();
  mapSchaltDaten[1] = tagSchaltDaten{};
  mapSchaltDaten[2] = tagSchaltDaten{};
}

MSchaltDaten* TSteuerFunktion::GetPointerMapSchaltDaten() {
  LOG_FKT("TSteuerFunktion::GetPointerMapSchaltDaten");
  return &mapSchaltDaten;
}

bool TSteuerFunktion::GetSchaltDatenStructFromMap(int key, tagSchaltDaten& out) {
  LOG_FKT("TSteuerFunktion::GetSchaltDatenStructFromMap");
  // out is zeroed first, so a failed lookup leaves zeros in it rather than stale values.
  out.snStunde = out.snMinute = out.snDatenTyp = out.snWert = 0;
  if (key <= 0) return false;
  auto it = mapSchaltDaten.find(key);
  if (it == mapSchaltDaten.end()) return false;
  out.snStunde = it->second.snStunde;
  out.snMinute = it->second.snMinute;
  out.snDatenTyp = it->second.snDatenTyp;
  out.snWert = it->second.snWert;
  return true;
}

bool TSteuerFunktion::InsertSchaltDatenIntToMap(int key, int packed) {
  LOG_FKT("TSteuerFunktion::InsertSchaltDatenIntToMap");
  // Negative packed values are refused, and since only existing keys are updated this never adds
  // an entry.
  if (key <= 0 || packed < 0) return false;
  auto it = mapSchaltDaten.find(key);
  if (it == mapSchaltDaten.end()) return false;
  const tagSchaltDaten neu = IntToSchaltDaten(packed);
  it->second.snStunde = neu.snStunde;
  it->second.snMinute = neu.snMinute;
  it->second.snDatenTyp = neu.snDatenTyp;
  it->second.snWert = neu.snWert;
  return true;
}

int TSteuerFunktion::GetSchaltDatenIntFromMap(int key) {
  LOG_FKT("TSteuerFunktion::GetSchaltDatenIntFromMap");
  // -1 marks a missing key, a value SchaltDatenToInt does not produce for a data type below 128.
  if (key <= 0) return -1;
  auto it = mapSchaltDaten.find(key);
  return it == mapSchaltDaten.end() ? -1 : SchaltDatenToInt(it->second);
}

tagSchaltDaten TSteuerFunktion::IntToSchaltDaten(int packed) {
  LOG_FKT("TSteuerFunktion::IntToSchaltDaten");
  tagSchaltDaten daten;
  // A negative packed value gives a default-constructed tagSchaltDaten.
  if (packed < 0) return daten;
  // Layout: data type in bits 24 to 31, value in 16 to 23, hour in 8 to 15, minute in 0 to 7.
  // Example: 0x0100061E unpacks to data type 1, value 0, hour 6, minute 30.
  const auto wert = static_cast<std::uint32_t>(packed);
  daten.snDatenTyp = static_cast<std::int16_t>((wert >> 24) & 0xFF);
  daten.snWert = static_cast<std::int16_t>((wert >> 16) & 0xFF);
  daten.snStunde = static_cast<std::int16_t>((wert >> 8) & 0xFF);
  daten.snMinute = static_cast<std::int16_t>(wert & 0xFF);
  return daten;
}

int TSteuerFunktion::SchaltDatenToInt(tagSchaltDaten daten) {
  LOG_FKT("TSteuerFunktion::SchaltDatenToInt");
  // Inverse of IntToSchaltDaten; each field keeps only its low byte, so a field above 255 loses
  // its upper bits. Data type 1, value 0, hour 6, minute 30 give 0x0100061E.
  const std::uint32_t wert = (static_cast<std::uint32_t>(daten.snDatenTyp & 0xFF) << 24) |
                             (static_cast<std::uint32_t>(daten.snWert & 0xFF) << 16) |
                             (static_cast<std::uint32_t>(daten.snStunde & 0xFF) << 8) |
                             static_cast<std::uint32_t>(daten.snMinute & 0xFF);
  return static_cast<int>(wert);
}

// --- Grid -----------------------------------------------------------------

void TSteuerFunktion::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool ersteZeile, int col, int row) {
  LOG_FKT("TSteuerFunktion::BuildInfoWindow");
  if (!grid) return;
  // The third column appears only in global parameter mode.
  grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
  BindGridEvents(*grid, this);

  std::list<TComboWert> liste;
  // Each combo entry pairs a text with the value GridComboBoxChange later receives through
  // ItemValue.
  liste.emplace_back(Txt(SPR_STR_TEMPERATURABHAENGIG), efTemperaturabhaengig, -1, -1, -1);
  liste.emplace_back(Txt(SPR_STR_SCHALTUHR), efSchaltuhr, -1, -1, -1);
  AddRowComboBox(grid, Txt(SPR_STR_FUNKTION), ctFunktion, liste, eFunktion, 0, ersteZeile);

  liste.clear();
  liste.emplace_back(Txt(SPR_STR_SCHALTEN), edtSchalten, -1, -1, -1);
  liste.emplace_back(Txt(SPR_STR_WERT), edtWert, -1, -1, -1);
  AddRowComboBox(grid, Txt(SPR_STR_DATENTYP), ctDatenTyp, liste, eDatenTyp, 0, true);

  // The temperature, delay and value rows exist only for a temperature-dependent function; their
  // ranges, 1 to 255 for base temperatures and 0 to 255 for delays and values, are passed to each
  // spin edit.
  if (eFunktion == efTemperaturabhaengig) {
    AddRowSpinEdit(grid, Txt(SPR_STR_BASISTEMP_UEBER), ctBasistemperaturUeber, 255, 1, 1,
                   nBasistemperaturUeberschreiten, 0, true);
    AddRowSpinEdit(grid, Txt(SPR_STR_BASISTEMP_UNTER), ctBasistemperaturUnter, 255, 1, 1,
                   nBasistemperaturUnterschreiten, 0, true);
    AddRowSpinEdit(grid, Txt(SPR_STR_VERZOEGERUNG_UEBER), ctVerzoegerungUeber, 255, 0, 1,
                   nVerzoegerungUeberschreiten, 0, true);
    AddRowSpinEdit(grid, Txt(SPR_STR_VERZOEGERUNG_UNTER), ctVerzoegerungUnter, 255, 0, 1,
                   nVerzoegerungUnterschreiten, 0, true);
    // A switching type offers no value, 0 or 1, and a value type offers no value or sending a
    // value.
    if (eDatenTyp == edtSchalten || eDatenTyp == edtWert) {
      liste.clear();
      liste.emplace_back(Txt(SPR_STR_KEIN_WERT), ewuKeinWert, -1, -1, -1);
      if (eDatenTyp == edtSchalten) {
        liste.emplace_back(Txt(SPR_STR_NULL), ewuNull, -1, -1, -1);
        liste.emplace_back(Txt(SPR_STR_EINS), ewuEins, -1, -1, -1);
      } else {
        liste.emplace_back(Txt(SPR_STR_WERT_VERSENDEN), ewuWert, -1, -1, -1);
      }
      AddRowComboBox(grid, Txt(SPR_STR_WERT_BEI_UEBER), ctWertBeiUeber, liste, eWertBeiUeberschreiten, 0, true);
      // The numeric row shows only for a value type whose setting is to send a value; otherwise
      // nWertUeberschreiten keeps its value unseen.
      if (eDatenTyp == edtWert && eWertBeiUeberschreiten == ewuWert)
        AddRowSpinEdit(grid, Txt(SPR_STR_WERT_UEBER), ctWertUeber, 255, 0, 1, nWertUeberschreiten, 0, true);
      AddRowComboBox(grid, Txt(SPR_STR_WERT_BEI_UNTER), ctWertBeiUnter, liste, eWertBeiUnterschreiten, 0, true);
      if (eDatenTyp == edtWert && eWertBeiUnterschreiten == ewuWert)
        AddRowSpinEdit(grid, Txt(SPR_STR_WERT_UNTER), ctWertUnter, 255, 0, 1, nWertUnterschreiten, 0, true);
    }
  }

  AddRowComboBoxYesList(grid, Txt(SPR_STR_SPERROBJEKT), ctSperrObjekt, eSperrObjekt, 0, true);
  // The polarity row shows only while the lock object is on.
  if (eSperrObjekt == ebTrue) {
    liste.clear();
    liste.emplace_back(Txt(SPR_STR_INVERTIERT), epsInvertiert, -1, -1, -1);
    liste.emplace_back(Txt(SPR_STR_NICHT_INVERTIERT), epsNichtInvertiert, -1, -1, -1);
    AddRowComboBox(grid, Txt(SPR_STR_POLARITAET_SPERROBJEKT), ctPolaritaetSperrObjekt, liste,
                   ePolaritaetSperrObjekt, 0, true);
  }

  // The active cell is set by a posted message, so it takes effect after the grid built above is
  // in place.
  if (col >= 0 || row >= 0)
    PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
}

void TSteuerFunktion::Abschluss(bool schreiben, bool abgleich, bool ansicht, bool andere, int col, int row) {
  LOG_FKT("TSteuerFunktion::Abschluss");
  // The record is looked up by system/parent and handle; if none is returned, nothing is written.
  if (schreiben) {
    auto* record = reinterpret_cast<TDatenStruktur*>(SendMessageA(
        GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, GetParent()), Handle));
    if (record) Write(*record);
  }
  // The refresh messages carry the cell position so the grid can reselect it after rebuilding.
  if (abgleich) PostMessageA(GetWindowHandle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(col), row);
  if (ansicht) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
  if (andere) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TSteuerFunktion::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TSteuerFunktion::GridComboBoxChange");
  // Only combo boxes are handled here, and an item without a readable value changes nothing.
  auto* combo = dynamic_cast<TDrawGridSEComboBox*>(sender);
  if (!combo) return;
  int wert = -1;
  if (!combo->ItemValue(wert)) return;
  // Every setting edited here fits in one byte, so the item value is cut to its low byte.
  const auto byte = static_cast<std::uint8_t>(wert);

  bool schreiben = false, abgleich = false, ansicht = false, andere = false;
  switch (cell.Tag) {
    case ctFunktion: {
      const TEnumFunktion alt = eFunktion;
      eFunktion = static_cast<TEnumFunktion>(byte);
      // An unchanged value leaves every flag false, so Abschluss does nothing.
      if (eFunktion == alt) break;
      ansicht = true;
      // The view is rebuilt in both outcomes; on refusal it shows the restored function again.
      if (ModifySteuerFunktionObjekt(false, true)) {
        schreiben = abgleich = true;
      } else {
        eFunktion = alt;
      }
      break;
    }
    case ctDatenTyp: {
      const TEnumDatenTyp alt = eDatenTyp;
      eDatenTyp = static_cast<TEnumDatenTyp>(byte);
      if (eDatenTyp == alt) break;
      // The view refresh is needed even on refusal, to show the old data type again.
      ansicht = true;
      // Kept so that a refused object change leaves the object as its
      // record is: the switching times must not carry the new data type
      // while the function keeps the old one.
      const auto altUeber = eWertBeiUeberschreiten, altUnter = eWertBeiUnterschreiten;
      const int altWertUeber = nWertUeberschreiten, altWertUnter = nWertUnterschreiten;
      const MSchaltDaten altSchaltDaten = mapSchaltDaten;
      // If the user declines, UpdateWerteBereiche has changed nothing, so restoring the data type
      // alone is enough.
      if (!UpdateWerteBereiche(true)) {
        eDatenTyp = alt;
      } else if (ModifySteuerFunktionObjekt(false, false)) {
        schreiben = abgleich = true;
      } else {
        eDatenTyp = alt;
        eWertBeiUeberschreiten = altUeber;
        eWertBeiUnterschreiten = altUnter;
        nWertUeberschreiten = altWertUeber;
        nWertUnterschreiten = altWertUnter;
        mapSchaltDaten = altSchaltDaten;
      }
      break;
    }
    case ctWertBeiUeber:
    case ctWertBeiUnter: {
      // Both tags share one branch through a reference to the matching member; no object depends
      // on these settings, so only a write and a view refresh follow.
      auto& feld = cell.Tag == ctWertBeiUeber ? eWertBeiUeberschreiten : eWertBeiUnterschreiten;
      const auto neu = static_cast<TEnumWertUnterUeberSchreiten>(byte);
      if (neu == feld) break;
      feld = neu;
      schreiben = ansicht = true;
      break;
    }
    case ctSperrObjekt: {
      const TEnumBool alt = eSperrObjekt;
      // Any non-zero item value counts as yes.
      eSperrObjekt = byte != 0 ? ebTrue : ebFalse;
      if (eSperrObjekt == alt) break;
      ansicht = true;
      if (ModifySperrObjekt(false, true)) {
        schreiben = abgleich = true;
      } else {
        eSperrObjekt = alt;
      }
      break;
    }
    case ctPolaritaetSperrObjekt: {
      const auto neu = static_cast<TEnumPolaritaetSperrObjekt>(byte);
      if (neu == ePolaritaetSperrObjekt) break;
      ePolaritaetSperrObjekt = neu;
      // No grid row depends on the polarity, so other views are notified instead of rebuilding
      // this one.
      schreiben = andere = true;
      break;
    }
    default:
      break;
  }
  Abschluss(schreiben, abgleich, ansicht, andere, col, row);
}

void TSteuerFunktion::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TSteuerFunktion::GridExitCell");
  if (!grid || !sender) return;
  // Edit and combo cells are handled elsewhere; only spin edits change values here.
  if (sender->ClassNameIs("TDrawGridSEEdit") || sender->ClassNameIs("TDrawGridSEComboBox")) return;
  if (!sender->ClassNameIs("TMvSpinEdit")) return;
  // The spin value is cut to 16 bits before comparing, so an unchanged value causes no write.
  const auto wert = static_cast<std::int16_t>(static_cast<TMvSpinEdit*>(sender)->Value);
  int* feld = nullptr;
  switch (cell.Tag) {
    case ctBasistemperaturUeber: feld = &nBasistemperaturUeberschreiten; break;
    case ctBasistemperaturUnter: feld = &nBasistemperaturUnterschreiten; break;
    case ctVerzoegerungUeber: feld = &nVerzoegerungUeberschreiten; break;
    case ctVerzoegerungUnter: feld = &nVerzoegerungUnterschreiten; break;
    case ctWertUeber: feld = &nWertUeberschreiten; break;
    case ctWertUnter: feld = &nWertUnterschreiten; break;
    // Any other tag is not a spin edit setting and is ignored.
    default: return;
  }
  if (*feld == wert) return;
  *feld = wert;
  // Writes and notifies other views; no row's visibility depends on these numbers, so this grid is
  // not rebuilt.
  Abschluss(true, false, false, true, col, row);
}

// The remaining grid events need no handling and only log.
void TSteuerFunktion::GridEditChange(TObject*, TCell&, int, int) { LOG_FKT("TSteuerFunktion::GridEditChange"); }
void TSteuerFunktion::GridEllipseClick(TObject*, TCell&, int, int) {
  LOG_FKT("TSteuerFunktion::GridEllipseClick");
}
void TSteuerFunktion::GridSpinEditChange(TObject*, TCell&, int, int) {
  LOG_FKT("TSteuerFunktion::GridSpinEditChange");
}
void TSteuerFunktion::GridExit(TDrawGridSE*, TObject*, TCell&, int, int) { LOG_FKT("TSteuerFunktion::GridExit"); }
void TSteuerFunktion::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TSteuerFunktion::GridSpinEditOverflow");
}
void TSteuerFunktion::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {
  LOG_FKT("TSteuerFunktion::GridSpinEditUnderflow");
}

bool TSteuerFunktion::UpdateWerteBereiche(bool ask) {
  LOG_FKT("TSteuerFunktion::UpdateWerteBereiche");
  // With ask false the values are reset without a dialog; any answer but Yes leaves every setting
  // unchanged.
  if (ask && MessageBoxA(GetWindowHandle(), Txt(SPR_STR_FRAGE_DATENTYP), Txt(SPR_STR_HINWEIS),
                         MB_YESNO | MB_ICONINFORMATION) != IDYES)
    return false;
  // Value settings of the old data type are meaningless for the new one, so all fall back to no
  // value and 0.
  eWertBeiUeberschreiten = ewuKeinWert;
  eWertBeiUnterschreiten = ewuKeinWert;
  nWertUeberschreiten = 0;
  nWertUnterschreiten = 0;
  for (auto& [key, daten] : mapSchaltDaten) {
    // Switching times whose data type is 0 are skipped; the others take the new data type with
    // value 0.
    if (daten.snDatenTyp == 0) continue;
    daten.snDatenTyp = eDatenTyp;
    daten.snWert = 0;
  }
  return true;
}

// --- Communication objects ----------------------------------------------

bool TSteuerFunktion::ModifySteuerFunktionObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TSteuerFunktion::ModifySteuerFunktionObjekt");
  int set = 0;
  // Set 1 for a switching type, 2 for a value type, 0 for deletion or any other type. Number 0
  // uses base 3290 with offset -200.
  if (!loeschen) set = eDatenTyp == edtSchalten ? 1 : eDatenTyp == edtWert ? 2 : 0;
  return ModifyObject(set, kBasisSteuerFunktionObjekt + kSchrittJeNummer * nNummer, kOffsetSteuerFunktionObjekt,
                      interaktiv);
}

bool TSteuerFunktion::ModifySperrObjekt(bool loeschen, bool interaktiv) {
  LOG_FKT("TSteuerFunktion::ModifySperrObjekt");
  // Set 1 only while the lock object is on; deletion or a disabled lock gives 0.
  const int set = !loeschen && eSperrObjekt == ebTrue ? 1 : 0;
  return ModifyObject(set, kBasisSperrObjekt + kSchrittJeNummer * nNummer, kOffsetSperrObjekt, interaktiv);
}

bool TSteuerFunktion::CreateObjects() {
  LOG_FKT("TSteuerFunktion::CreateObjects");
  // && stops at the first refusal, so the lock object is not requested when the control-function
  // object fails.
  return ModifySteuerFunktionObjekt(false, false) && ModifySperrObjekt(false, false);
}

bool TSteuerFunktion::DeleteObjects() {
  LOG_FKT("TSteuerFunktion::DeleteObjects");
  // Same order and short-circuit as CreateObjects, each object with set 0.
  return ModifySteuerFunktionObjekt(true, false) && ModifySperrObjekt(true, false);
}

// --- Global parameters ----------------------------------------------------

void TSteuerFunktion::SetGlobalParameter() {
  LOG_FKT("TSteuerFunktion::SetGlobalParameter");
  // The map is cleared first, so a repeated call does not add duplicates.
  ClearGlobalParameterMap();
  // Nine tags; function, data type and the lock object itself are never global parameters.
  for (int tag : {ctBasistemperaturUeber, ctBasistemperaturUnter, ctVerzoegerungUeber, ctVerzoegerungUnter,
                  ctWertBeiUeber, ctWertBeiUnter, ctWertUeber, ctWertUnter, ctPolaritaetSperrObjekt}) {
    auto* parameter = new TGlobalParameter;
    parameter->Wert = 1;
    parameter->CellTag = tag;
    InsertGlobalParameterDataIntoMap(tag, parameter);
  }
}

int TSteuerFunktion::WriteGlobalParameter(TDatenManager<TDatenStruktur>* target, TDatenStruktur* record,
                                          std::string& message) {
  LOG_FKT("TSteuerFunktion::WriteGlobalParameter");
  // Every refusal returns -9, with a text in message when the reason lies in the target record.
  if (!target || !record) return -9;
  // Only a temperature-dependent target can take these settings.
  if (LowByte(record->*SteuerFunktion::Funktion) != efTemperaturabhaengig) {
    message = Txt(SPR_STR_NICHT_TEMPERATURABHAENGIG);
    return -9;
  }
  // The value settings belong to the data type: a switching value in a
  // value function (or the reverse) is a value the target's grid never
  // offers and its object cannot send.
  if (LowByte(record->*SteuerFunktion::DatenTyp) != eDatenTyp) {
    message = Txt(SPR_STR_DATENTYP_ANDERS);
    return -9;
  }
  // Each setting is handed to WriteParameter with its tag, so the tags set up in
  // SetGlobalParameter decide what is copied.
  WriteParameter(record->*SteuerFunktion::BasistemperaturUeberschreiten, nBasistemperaturUeberschreiten,
                 ctBasistemperaturUeber);
  WriteParameter(record->*SteuerFunktion::BasistemperaturUnterschreiten, nBasistemperaturUnterschreiten,
                 ctBasistemperaturUnter);
  WriteParameter(record->*SteuerFunktion::VerzoegerungUeberschreiten, nVerzoegerungUeberschreiten, ctVerzoegerungUeber);
  WriteParameter(record->*SteuerFunktion::VerzoegerungUnterschreiten, nVerzoegerungUnterschreiten, ctVerzoegerungUnter);
  WriteParameter(record->*SteuerFunktion::WertBeiUeberschreiten, AlsFeld(eWertBeiUeberschreiten), ctWertBeiUeber);
  WriteParameter(record->*SteuerFunktion::WertUeberschreiten, nWertUeberschreiten, ctWertUeber);
  WriteParameter(record->*SteuerFunktion::WertBeiUnterschreiten, AlsFeld(eWertBeiUnterschreiten), ctWertBeiUnter);
  WriteParameter(record->*SteuerFunktion::WertUnterschreiten, nWertUnterschreiten, ctWertUnter);
  WriteParameter(record->*SteuerFunktion::PolaritaetSperrObjekt, AlsFeld(ePolaritaetSperrObjekt),
                 ctPolaritaetSperrObjekt);
  // An empty message goes with the success result 4.
  message.clear();
  return 4;
}

}  // namespace MavuStrFktK472
