/*
 * Shared helpers of the record readers: failure reporting through CompilerFehler, the walk of a
 * main record's chain with cycle and ownership checks, the search for a child record by type, and
 * the unpacking of a stored switching time.
 */
#include "DbBasis.h"

#include <algorithm>
#include <memory>

#include <LogFkt.h>

#include "CompilerFehler.h"

namespace K472Compiler {

namespace {

// Bits 0-7 hold the minute, 8-15 the hour and 16-23 the value; the top byte is left to the caller.
// For example, 0x02030A1E gives hour 10, minute 30 and value 3.
tagSchaltDaten Entpacken(std::int32_t wert, int slot, const TDbOrt& ort, int zeile) {
  // DbFehler does not return, so the cast below only ever sees 0..INT32_MAX.
  if (wert < 0) {
    DbFehler(ort,
             "Schaltzeit " + std::to_string(slot) + " ist beschaedigt (gespeicherter Wert " + std::to_string(wert) +
                 ")",
             zeile);
  }
  const auto u = static_cast<std::uint32_t>(wert);
  tagSchaltDaten s;
  s.snStunde = static_cast<std::int16_t>((u >> 8) & 0xFF);
  s.snMinute = static_cast<std::int16_t>(u & 0xFF);
  s.snWert = static_cast<std::int16_t>((u >> 16) & 0xFF);
  return s;
}

}  // namespace

void DbFehler(const TDbOrt& ort, const std::string& detail, int zeile) {
  CompilerFehler(ort.Subjekt, detail, ort.Datei, zeile);
}

bool DbKette(TDbQuelle& src, const TDatenStruktur& haupt, std::vector<TDatenStruktur>& kette, const TDbOrt& ort,
             const char* suchfehler, int zeile) {
  LOG_FKT("DbKette");
  kette.clear();
  // The chain always begins with the main record itself, so a main record with Next 0 yields a
  // chain of one.
  kette.push_back(haupt);
  while (kette.back().Next != 0) {
    const std::int32_t next = kette.back().Next;
    // Every record read so far is checked for the cycle test, so the walk is quadratic in the
    // chain length.
    const bool gelesen =
        std::any_of(kette.begin(), kette.end(), [next](const TDatenStruktur& d) { return d.Handle == next; });
    if (gelesen) {
      DbFehler(ort,
               "Kette der Datensaetze ist zyklisch: Next " + std::to_string(next) + " von Datensatz " +
                   std::to_string(kette.back().Handle) + " zeigt auf einen schon gelesenen Datensatz",
               zeile);
    }
    TDatenStruktur ds;
    // Next is looked up among all records of src, not only the main record's children; ownership
    // is checked afterwards.
    if (!src.Find<int>("Handle", next, ds)) {
      // With a null suchfehler, a dangling Next answers false and leaves kette holding the records
      // read so far.
      if (suchfehler == nullptr) return false;
      DbFehler(ort, suchfehler, zeile);
    }
    // The check is against the main record's Handle, so every chain record must be a direct child
    // of it.
    if (ds.Parent != haupt.Handle) {
      DbFehler(ort,
               "Kette der Datensaetze ist fehlerhaft: Datensatz " + std::to_string(ds.Handle) + " gehoert zu Parent " +
                   std::to_string(ds.Parent) + ", nicht zu Datensatz " + std::to_string(haupt.Handle),
               zeile);
    }
    kette.push_back(ds);
  }
  return true;
}

bool DbKindFinden(TDbQuelle& src, std::int32_t parent, std::int32_t typ, TDatenStruktur& ds) {
  LOG_FKT("DbKindFinden");
  // The filtered subset is owned here and freed on return; a null result counts as not found.
  std::unique_ptr<TDbQuelle> kinder(src.Filter<int>("Parent", parent));
  return kinder && kinder->Find<int>("Typ", typ, ds);
}

void DbKettenIndex(const std::vector<TDatenStruktur>& kette, std::size_t index, const TDbOrt& ort, int zeile) {
  // The index is zero-based: index 2 needs at least three records.
  if (kette.size() <= index) DbFehler(ort, "Anzahl der Datensaetze ist nicht korrekt!", zeile);
}

tagSchaltDaten DbSchaltDatenHeizungsuhr(std::int32_t wert, int slot, const TDbOrt& ort, int zeile) {
  tagSchaltDaten s = Entpacken(wert, slot, ort, zeile);
  // For the heating clock, the top byte is the weekday.
  s.eWochentag = static_cast<std::int16_t>((static_cast<std::uint32_t>(wert) >> 24) & 0xFF);
  return s;
}

tagSchaltDaten DbSchaltDatenSteuerFunktion(std::int32_t wert, int slot, const TDbOrt& ort, int zeile) {
  tagSchaltDaten s = Entpacken(wert, slot, ort, zeile);
  // For a control function, the top byte is the data type instead.
  s.snDatenTyp = static_cast<std::int16_t>((static_cast<std::uint32_t>(wert) >> 24) & 0xFF);
  return s;
}

}  // namespace K472Compiler
