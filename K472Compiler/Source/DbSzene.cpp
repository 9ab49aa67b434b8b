/*
 * Reads scenes and the scene function. TDbSzenenFunktion::Einlesen takes the scene-function record
 * and its per-output chain, then, through its TDbSzenen base, reads the scenes below that Handle.
 * TDbSzenen::Einlesen places each scene by its position 1 to 8. It then lets TDbSzene::Einlesen
 * read that scene's chain, with one record per output after the scene record.
 */
#include "DbSzene.h"

#include <memory>
#include <string>

#include <K472Felder.h>
#include <LogFkt.h>

namespace K472Compiler {

using namespace K472Felder;

namespace {
constexpr const char* kDatei = "K472Compiler/Source/DbSzene";
constexpr TDbOrt kSzene{"TDbSzene::Einlesen()", kDatei};
constexpr TDbOrt kSzenen{"TDbSzenen::Einlesen()", kDatei};
constexpr TDbOrt kFunktion{"TDbSzenenFunktion::Einlesen()", kDatei};
// Upper bound for both outputs per chain and scenes per function; a chain may therefore hold 2 to
// 9 records.
constexpr std::size_t kAusgaenge = 8;
}  // namespace

bool TDbSzene::Einlesen(TDbQuelle* src, std::int32_t hHandle) {
  LOG_FKT("TDbSzene::Einlesen");
  if (src == nullptr) return false;
  TDatenStruktur haupt;
  if (!src->Find<int>("Handle", hHandle, haupt)) {
    DbFehler(kSzene, "Suchfehler: _pSrc->Find<int>('Handle', _hHandle, Ds)", __LINE__);
  }
  std::vector<TDatenStruktur> kette;
  DbKette(*src, haupt, kette, kSzene, "Suchfehler: _pSrc->Find<int>('Handle', Ds.Next, Ds)", __LINE__);
  // A scene without its output records, or with more than the device has,
  // would be packed as zeros: the user's scene values lost without a word.
  if (kette.size() < 2 || kette.size() > kAusgaenge + 1) {
    DbFehler(kSzene,
             "Kette der Datensaetze von Datensatz " + std::to_string(haupt.Handle) + " ist fehlerhaft: " +
                 std::to_string(kette.size() - 1) + " Ausgaenge, erlaubt sind 1 bis 8",
             __LINE__);
  }
  // Chain record n fills index n-1; a chain of 4 records fills indices 0 to 2 and leaves 3 to 7 as
  // they were.
  for (std::size_t n = 1; n < kette.size(); ++n) {
    const TDatenStruktur& ds = kette[n];
    nProzent[n - 1] = ds.*SzeneAusgang::WertProzent;
    nWert[n - 1] = ds.*SzeneAusgang::WertByte;
    eJalousiePosition[n - 1] = DbByte(ds.*SzeneAusgang::JalousiePosition);
    eAusgangSenden[n - 1] = DbByte(ds.*SzeneAusgang::AusgangSenden);
    eWertSchaltenAusgang[n - 1] = DbByte(ds.*SzeneAusgang::WertSchaltenAusgang);
  }
  return true;
}

TDbSzenen::TDbSzenen() : vSzenen(kAusgaenge) {}

bool TDbSzenen::Einlesen(TDbQuelle* src, std::int32_t hSzenenFunktion) {
  LOG_FKT("TDbSzenen::Einlesen");
  if (src == nullptr) return false;
  std::unique_ptr<TDbQuelle> kinder(src->Filter<int>("Parent", hSzenenFunktion));
  std::unique_ptr<TDbQuelle> szenen(kinder ? kinder->Filter<int>("Typ", ncK472Szene) : nullptr);
  const int anzahl = szenen ? szenen->GetCount() : 0;
  // With no children or no scenes the list ends up empty, not holding 8 default scenes.
  if (anzahl == 0) {
    vSzenen.clear();
    return true;
  }
  if (anzahl > static_cast<int>(kAusgaenge)) {
    DbFehler(kSzenen, "Mehr als 8 Szenen unter der Szenenfunktion: " + std::to_string(anzahl), __LINE__);
  }
  std::vector<TDbSzene> gelesen(kAusgaenge);
  std::vector<bool> belegt(kAusgaenge, false);
  std::vector<std::int32_t> handles(kAusgaenge, 0);
  // Positions are gathered first so scenes are read in position order, whatever order the filtered
  // list yields.
  for (TDatenStruktur* ds = szenen->GetFirst(); ds != nullptr; ds = szenen->GetNext()) {
    const std::int32_t position = ds->*Funktionsobjekt::PositionsId;
    if (position < 1 || position > static_cast<std::int32_t>(kAusgaenge)) {
      DbFehler(kSzenen, "Szene mit ungueltiger Position " + std::to_string(position), __LINE__);
    }
    if (belegt[position - 1]) {
      DbFehler(kSzenen, "Szene " + std::to_string(position) + " ist doppelt vorhanden", __LINE__);
    }
    belegt[position - 1] = true;
    handles[position - 1] = ds->Handle;
  }
  for (std::size_t i = 0; i < kAusgaenge; ++i) {
    // Each scene is looked up by Handle in the full source; unoccupied positions keep a
    // default-constructed scene.
    if (belegt[i]) gelesen[i].Einlesen(src, handles[i]);
  }
  // vSzenen is replaced whole before the gap check, so a false result still leaves the read scenes
  // in place.
  vSzenen = gelesen;
  // Without a gap the positions are exactly 1..count.
  for (int i = 0; i < anzahl; ++i) {
    if (!belegt[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

bool TDbSzenenFunktion::Einlesen(TDbQuelle* src) {
  LOG_FKT("TDbSzenenFunktion::Einlesen");
  TDatenStruktur haupt;
  if (src == nullptr || !src->Find<int>("Typ", ncK472SzenenFunktion, haupt)) return false;
  std::vector<TDatenStruktur> kette;
  if (!DbKette(*src, haupt, kette, kFunktion, nullptr, __LINE__)) return false;
  // A chain outside 2 to 9 records returns false here without a report, unlike the scene reader.
  if (kette.size() < 2 || kette.size() > kAusgaenge + 1) return false;
  for (std::size_t n = 1; n < kette.size(); ++n) {
    eDatentyp[n - 1] = DbByte(kette[n].*SzenenFunktionAusgang::Datentyp);
    eWerteTyp[n - 1] = DbByte(kette[n].*SzenenFunktionAusgang::WerteTyp);
  }
  // Scenes are read after the per-output types; the result is dropped and true is returned.
  TDbSzenen::Einlesen(src, haupt.Handle);
  return true;
}

}  // namespace K472Compiler
