/*
 * Reads the device's control functions. TDbSteuerFunktion::Einlesen loads one function from the
 * chain starting at a given Handle: position 0 gives its number and thresholds, position 1 its two
 * switching times. TDbSteuerFunktionen::Einlesen filters all control-function records, reads each
 * through that method and files it in a map under its number. The map starts with default entries
 * under 1 and 2.
 */
#include "DbSteuerFunktion.h"

#include <memory>
#include <string>

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr const char* kDatei = "K472Compiler/Source/DbSteuerFunktion";
constexpr TDbOrt kFunktion{"TDbSteuerFunktion::Einlesen()", kDatei};
constexpr TDbOrt kFunktionen{"TDbSteuerFunktionen::Einlesen()", kDatei};
}  // namespace

// Two default switching times, so a function that is never read still offers slots 1 and 2.
TDbSteuerFunktion::TDbSteuerFunktion() : vSchaltDaten(2) {}

bool TDbSteuerFunktion::Einlesen(TDbQuelle* src, std::int32_t hHandle) {
  LOG_FKT("TDbSteuerFunktion::Einlesen");
  // A negative Handle is rejected before any lookup.
  if (src == nullptr || hHandle < 0) return false;
  TDatenStruktur haupt;
  if (!src->Find<int>("Handle", hHandle, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  // Here a failing DbKette ends the call with false before any member is written.
  if (!DbKette(*src, haupt, kette, kFunktion, nullptr, __LINE__)) return false;

  DbKettenIndex(kette, 0, kFunktion, __LINE__);
  const TDatenStruktur& ds = kette[0];
  nNummer = ds.*SteuerFunktion::Nummer;
  eFunktion = DbByte(ds.*SteuerFunktion::Funktion);
  nBasisTemperaturUeberschreiten = ds.*SteuerFunktion::BasistemperaturUeberschreiten;
  nBasisTemperaturUnterschreiten = ds.*SteuerFunktion::BasistemperaturUnterschreiten;
  nVerzoegerungUeberschreiten = ds.*SteuerFunktion::VerzoegerungUeberschreiten;
  nVerzoegerungUnterschreiten = ds.*SteuerFunktion::VerzoegerungUnterschreiten;
  eDatenTyp = DbByte(ds.*SteuerFunktion::DatenTyp);
  eWertBeiUeberschreiten = DbByte(ds.*SteuerFunktion::WertBeiUeberschreiten);
  eWertBeiUnterschreiten = DbByte(ds.*SteuerFunktion::WertBeiUnterschreiten);
  nWertBeiUeberschreiten = ds.*SteuerFunktion::WertUeberschreiten;
  nWertBeiUnterschreiten = ds.*SteuerFunktion::WertUnterschreiten;
  ePolaritaetSperrObjekt = DbByte(ds.*SteuerFunktion::PolaritaetSperrObjekt);
  eSperrObjekt = DbByte(ds.*SteuerFunktion::SperrObjekt);
  // The two defaults are dropped so that the pushes below leave exactly slot 1 at index 0 and slot
  // 2 at index 1.
  vSchaltDaten.clear();

  DbKettenIndex(kette, 1, kFunktion, __LINE__);
  vSchaltDaten.push_back(
      DbSchaltDatenSteuerFunktion(kette[1].*SteuerFunktionSchaltzeiten::Schaltzeit1, 1, kFunktion, __LINE__));
  vSchaltDaten.push_back(
      DbSchaltDatenSteuerFunktion(kette[1].*SteuerFunktionSchaltzeiten::Schaltzeit2, 2, kFunktion, __LINE__));
  return true;
}

TDbSteuerFunktionen::TDbSteuerFunktionen() {
  mapSteuerFunktionen.emplace(1, TDbSteuerFunktion());
  mapSteuerFunktionen.emplace(2, TDbSteuerFunktion());
}

bool TDbSteuerFunktionen::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbSteuerFunktionen::Einlesen");
  std::unique_ptr<TDbQuelle> liste;
  // Filter's result is owned by the unique_ptr and released when the method ends.
  if (src != nullptr) liste.reset(src->Filter<int>("Typ", ncK472SteuerFunktion));
  if (!liste) DbFehler(kFunktionen, "Suchfehler: _pSrc->Filter<int>('Typ', ncK472SteuerFunktion)", __LINE__);
  for (TDatenStruktur* ds = liste->GetFirst(); ds != nullptr; ds = liste->GetNext()) {
    TDbSteuerFunktion funktion;
    // The result is not tested; a record that fails to read keeps nNummer at 0, which the check
    // below reports.
    funktion.Einlesen(src, ds->Handle);
    // The device has control functions 1 and 2 only; any other number would
    // leave both blocks without their function.
    if (funktion.nNummer != 1 && funktion.nNummer != 2) {
      DbFehler(kFunktionen,
               "Datensatz " + std::to_string(ds->Handle) + " hat die Steuerfunktionsnummer " +
                   std::to_string(funktion.nNummer) + ", erlaubt sind 1 und 2",
               __LINE__);
    }
    // map::emplace does not overwrite an existing key, so the entry is erased first; two records
    // both numbered 1 leave the later one under key 1.
    mapSteuerFunktionen.erase(funktion.nNummer);
    mapSteuerFunktionen.emplace(funktion.nNummer, funktion);
  }
  return true;
}

}  // namespace K472Compiler
