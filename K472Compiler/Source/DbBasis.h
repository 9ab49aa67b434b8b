#pragma once
// What every record reader shares: the value-set scopes that readers,
// generators and encoders derive from, the switching time, and the walk of a
// main record's chain of secondary records.
//
// A reader is a plain value holder: its members are typed copies of record
// fields, set by its Einlesen from the compiler's copy of the project
// records. It keeps no pointer to the records. Byte members take the low
// byte of their field, int members the field as stored, Bool fields are
// copied as 0 or 1, temperatures kept in tenths become floats.
#include <cstdint>
#include <string>
#include <vector>

#include <DatenManager.h>
#include <K472Datentypen.h>

namespace K472Compiler {

using TDbQuelle = TDatenManager<TDatenStruktur>;

// Value-set scopes of the records; they declare enumeration types only and
// hold no data.
struct T_DB_EnumDataBasis {
  enum TEnumBool : std::uint8_t { ebFalse = 0, ebTrue = 1 };
};
struct T_DB_EnumTsBetaetigung {};
struct T_DB_EnumK472Display {};
struct T_DB_EnumTsSperrverhalten {};
struct T_DB_EnumTsWippeStatus {};
struct T_DB_EnumFunktionBasis {};
struct T_DB_EnumReglerFunktion {};
struct T_DB_EnumReglerSollwerte {};
struct T_DB_EnumReglerFunktionalitaet {};
struct T_DB_EnumReglerRaumtemperaturMessung {};
struct T_DB_EnumReglerStellgroessenStatusAusgabe {};
struct T_DB_EnumSzene {};
struct T_DB_EnumSzenenFunktion {};
struct T_DB_EnumHeizungsuhr {};
struct T_DB_EnumSteuerFunktion {};

// One switching time of the heating clock or of a control function. The
// heating clock uses all fields but snDatenTyp, the control functions all
// but eWochentag.
struct tagSchaltDaten {
  std::int16_t snStunde = 0;
  std::int16_t snMinute = 0;
  std::int16_t eWochentag = 0;
  std::int16_t snDatenTyp = 0;
  std::int16_t snWert = 0;
  bool operator==(const tagSchaltDaten&) const = default;
};

// Where a reader reports a failed check: the caption subject
// ("TDbHeizungsuhr::Einlesen()") and the reader's source unit.
struct TDbOrt {
  const char* Subjekt;
  const char* Datei;
};

// Raises the compiler's failed check for a reader.
[[noreturn]] void DbFehler(const TDbOrt& ort, const std::string& detail, int zeile);

// Collects the chain of `haupt`: the main record, then the record whose
// Handle is the last one's Next, searched in all of `src`, until a Next of 0.
// A Next that names no record answers false when `suchfehler` is null and
// raises `suchfehler` otherwise. Damaged chains from stored or imported data
// are refused with a failed check instead of being followed: a Next back to
// a record already in the chain (a cycle) and a record that belongs to
// another object (its Parent is not the main record's Handle).
bool DbKette(TDbQuelle& src, const TDatenStruktur& haupt, std::vector<TDatenStruktur>& kette, const TDbOrt& ort,
             const char* suchfehler, int zeile);

// The first record of type `typ` among the records whose Parent is `parent`.
bool DbKindFinden(TDbQuelle& src, std::int32_t parent, std::int32_t typ, TDatenStruktur& ds);

// Raises "Anzahl der Datensaetze ist nicht korrekt!" unless the chain holds
// record `index`.
void DbKettenIndex(const std::vector<TDatenStruktur>& kette, std::size_t index, const TDbOrt& ort, int zeile);

// A stored switching time; a negative value cannot come from the editors and
// is refused as damaged data with a failed check naming the slot.
tagSchaltDaten DbSchaltDatenHeizungsuhr(std::int32_t wert, int slot, const TDbOrt& ort, int zeile);
tagSchaltDaten DbSchaltDatenSteuerFunktion(std::int32_t wert, int slot, const TDbOrt& ort, int zeile);

// Low byte of a stored field; a Bool field as 0 or 1.
inline std::uint8_t DbByte(std::int32_t wert) { return static_cast<std::uint8_t>(wert & 0xFF); }
inline std::uint8_t DbByte(bool wert) { return wert ? 1 : 0; }

}  // namespace K472Compiler
