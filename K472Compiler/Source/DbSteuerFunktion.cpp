#include "DbSteuerFunktion.h"

#include <memory>
#include <string>

#include <LogFkt.h>

namespace K472Compiler {

namespace {
constexpr const char* kDatei = "K472Compiler/Source/DbSteuerFunktion";
constexpr TDbOrt kFunktion{"TDbSteuerFunktion::Einlesen()", kDatei};
constexpr TDbOrt kFunktionen{"TDbSteuerFunktionen::Einlesen()", kDatei};
}  // namespace

TDbSteuerFunktion::TDbSteuerFunktion() : vSchaltDaten(2) {}

bool TDbSteuerFunktion::Einlesen(TDbQuelle* src, std::int32_t hHandle) {
  LOG_FKT("TDbSteuerFunktion::Einlesen");
  if (src == nullptr || hHandle < 0) return false;
  TDatenStruktur haupt;
  if (!src->Find<int>("Handle", hHandle, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  if (!DbKette(*src, haupt, kette, kFunktion, nullptr, __LINE__)) return false;

  DbKettenIndex(kette, 0, kFunktion, __LINE__);
  const TDatenStruktur& ds = kette[0];
  nNummer = ds.Param3;
  eFunktion = DbByte(ds.Param4);
  nBasisTemperaturUeberschreiten = ds.Param5;
  nBasisTemperaturUnterschreiten = ds.Param6;
  nVerzoegerungUeberschreiten = ds.Param7;
  nVerzoegerungUnterschreiten = ds.Param8;
  eDatenTyp = DbByte(ds.Param9);
  eWertBeiUeberschreiten = DbByte(ds.Param10);
  eWertBeiUnterschreiten = DbByte(ds.Param11);
  nWertBeiUeberschreiten = ds.Param12;
  nWertBeiUnterschreiten = ds.Param13;
  ePolaritaetSperrObjekt = DbByte(ds.Param14);
  eSperrObjekt = DbByte(ds.Bool3);
  vSchaltDaten.clear();

  DbKettenIndex(kette, 1, kFunktion, __LINE__);
  vSchaltDaten.push_back(DbSchaltDatenSteuerFunktion(kette[1].Param1, 1, kFunktion, __LINE__));
  vSchaltDaten.push_back(DbSchaltDatenSteuerFunktion(kette[1].Param2, 2, kFunktion, __LINE__));
  return true;
}

TDbSteuerFunktionen::TDbSteuerFunktionen() {
  mapSteuerFunktionen.emplace(1, TDbSteuerFunktion());
  mapSteuerFunktionen.emplace(2, TDbSteuerFunktion());
}

bool TDbSteuerFunktionen::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbSteuerFunktionen::Einlesen");
  std::unique_ptr<TDbQuelle> liste;
  if (src != nullptr) liste.reset(src->Filter<int>("Typ", ncK472SteuerFunktion));
  if (!liste) DbFehler(kFunktionen, "Suchfehler: _pSrc->Filter<int>('Typ', ncK472SteuerFunktion)", __LINE__);
  for (TDatenStruktur* ds = liste->GetFirst(); ds != nullptr; ds = liste->GetNext()) {
    TDbSteuerFunktion funktion;
    funktion.Einlesen(src, ds->Handle);
    // The device has control functions 1 and 2 only; any other number would
    // leave both blocks without their function.
    if (funktion.nNummer != 1 && funktion.nNummer != 2) {
      DbFehler(kFunktionen,
               "Datensatz " + std::to_string(ds->Handle) + " hat die Steuerfunktionsnummer " +
                   std::to_string(funktion.nNummer) + ", erlaubt sind 1 und 2",
               __LINE__);
    }
    mapSteuerFunktionen.erase(funktion.nNummer);
    mapSteuerFunktionen.emplace(funktion.nNummer, funktion);
  }
  return true;
}

}  // namespace K472Compiler
