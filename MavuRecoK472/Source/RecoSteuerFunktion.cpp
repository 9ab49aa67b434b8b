/*
 * Rebuilds up to two control functions, each from its own 8-byte block of the control-function
 * bytes. A function with type 0 creates nothing. Otherwise it gets a record and a secondary
 * record, plus a function object whose variant follows the type. Its remaining bytes hold either
 * two temperature thresholds or two switching times, depending on the function byte, and an
 * optional lock object follows.
 */
#include "RecoSteuerFunktion.h"

#include <DatenStruktur.h>
#include <K472Datentypen.h>
#include <RecoDataManagament.h>

#include <K472Felder.h>
#include <LogFkt.h>

namespace MavuRecoK472 {

using namespace K472Felder;

TRecoSteuerFunktion::TRecoSteuerFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* steuerFunktionen,
                                         TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                         TRecoObjectManagement* objektManagement, bool flag)
    : TRecoRahmen(userSoftware, steuerFunktionen, datenbank, name, fehler, objektManagement),
      FFlag(flag),
      FFormat(name) {
  LOG_FKT("TRecoSteuerFunktion::TRecoSteuerFunktion");
}

TRecoSteuerFunktion::~TRecoSteuerFunktion() { LOG_FKT("TRecoSteuerFunktion::~TRecoSteuerFunktion"); }

bool TRecoSteuerFunktion::RecoParameter() {
  LOG_FKT("TRecoSteuerFunktion::RecoParameter");
  if (FDatenbank == nullptr) return false;
  // Function 2 is only attempted when function 1 succeeded.
  return RecoParameterSteuerFunktion(1) && RecoParameterSteuerFunktion(2);
}

// Packs type, value, hour and minute into one int, high byte first. For example, type 1, value 0
// at 7:30 gives 16777216 + 1792 + 30 = 16779038.
int TRecoSteuerFunktion::SchaltDatenToInt(std::uint8_t stunde, std::uint8_t minute, std::uint8_t datenTyp,
                                          std::uint8_t wert) {
  LOG_FKT("TRecoSteuerFunktion::SchaltDatenToInt");
  return static_cast<int>(static_cast<std::uint32_t>(datenTyp) << 24 | static_cast<std::uint32_t>(wert) << 16 |
                          static_cast<std::uint32_t>(stunde) << 8 | minute);
}

bool TRecoSteuerFunktion::RecoParameterSteuerFunktion(int n) {
  LOG_FKT("TRecoSteuerFunktion::RecoParameterSteuerFunktion");
  if (FDatenbank == nullptr || FTeil == nullptr) return false;
  // The record name is rebuilt from the format for each call: the first "%d" becomes n, so a
  // format "X %d" gives "X 2".
  FName = FFormat;
  if (auto pos = FName.find("%d"); pos != std::string::npos) FName.replace(pos, 2, std::to_string(n));
  // Function 1 uses bytes 0..7 and function 2 bytes 8..15. The objects and bases differ per
  // function: 58/3310 with lock 59/3320, and 60/3330 with lock 61/3340.
  const std::uint32_t b = 8u * static_cast<std::uint32_t>(n - 1);
  const int funktionsObjekt = n == 1 ? 58 : 60, funktionsBasis = n == 1 ? 3310 : 3330;
  const int sperrObjekt = n == 1 ? 59 : 61, sperrBasis = n == 1 ? 3320 : 3340;

  int t = 0, v = 0;
  if (!Bits(b, 4, 4, t)) return false;
  if (t == 0) return true;

  TDatenStruktur* ds = Datensatz(ncK472SteuerFunktion, FName, 1);
  if (ds == nullptr) return false;
  // Position ids 6 and 7 for functions 1 and 2.
  ds->*Funktionsobjekt::PositionsId = n + 5;
  TDatenStruktur* next = Sekundaer(ds, ds->Handle);
  if (next == nullptr) return false;
  ds->*SteuerFunktion::Nummer = n;

  if (!Bits(b + 1, 0, 4, v)) return false;
  // Any function value other than 1 or 2 becomes 1, the temperature-dependent function.
  ds->*SteuerFunktion::Funktion = Pruefen(v, v == 1 || v == 2, 1, "Funktion", "Temperaturabhängig");

  // Only type 5 keeps its own data type and object variant 2. Every other nonzero type is stored
  // as 1 with variant 1, and types other than 1 are reported as "Schalten".
  if (t == 5) {
    ds->*SteuerFunktion::DatenTyp = 5;
    if (!RecoObjekt(ds->Handle, funktionsBasis, 2, funktionsObjekt, -200)) return false;
  } else {
    ds->*SteuerFunktion::DatenTyp = 1;
    if (!RecoObjekt(ds->Handle, funktionsBasis, 1, funktionsObjekt, -200)) return false;
    if (t != 1) Melden("Datentyp", "Schalten");
  }

  if (ds->*SteuerFunktion::Funktion == 1) {
    struct TSchwelle {
      std::uint32_t schwelle, verzoegerung, wert;
      int bit;
      const char *tSchwelle, *tWert, *standardText;
      int standard;
      std::int32_t &fSchwelle, &fVerzoegerung, &fArt, &fWert;
    } schwellen[] = {
        {b + 2, b + 3, b + 4, 7, "Basistemperatur Wert überschreiten (1..255) * 0.1 K", "Wert bei Überschreiten", "0",
         1, ds->*SteuerFunktion::BasistemperaturUeberschreiten, ds->*SteuerFunktion::VerzoegerungUeberschreiten,
         ds->*SteuerFunktion::WertBeiUeberschreiten, ds->*SteuerFunktion::WertUeberschreiten},
        {b + 5, b + 6, b + 7, 6, "Basistemperatur Wert unterschreiten (1..255) * 0.1 K", "Wert bei Unterschreiten", "1",
         2, ds->*SteuerFunktion::BasistemperaturUnterschreiten, ds->*SteuerFunktion::VerzoegerungUnterschreiten,
         ds->*SteuerFunktion::WertBeiUnterschreiten, ds->*SteuerFunktion::WertUnterschreiten},
    };
    // A threshold byte of 0 becomes 10 with an entry; 1..255 are kept.
    for (auto& s : schwellen) {
      if (!Byte(s.schwelle, v)) return false;
      s.fSchwelle = v;
      if (v == 0) {
        s.fSchwelle = 10;
        Melden(s.tSchwelle, "10");
      }
    }
    for (auto& s : schwellen) {
      if (!Byte(s.verzoegerung, v)) return false;
      s.fVerzoegerung = v;
    }
    // The bits 7 and 6 of the function byte enable the value for exceeding and falling below. For
    // data type 1 a value byte of 0 or 1 gives kind 1 or 2, and anything larger gives the standard
    // kind 1 or 2. For type 5 the kind is 3 and the raw byte is kept.
    for (auto& s : schwellen) {
      int flag = 0;
      if (!Bits(b + 1, s.bit, 1, flag) || !Byte(s.wert, v)) return false;
      if (flag == 0) {
        s.fArt = 0;
      } else if (ds->*SteuerFunktion::DatenTyp == 1) {
        if (v <= 1) {
          s.fArt = v + 1;
        } else {
          s.fArt = s.standard;
          Melden(s.tWert, s.standardText);
        }
      } else {
        s.fArt = 3;
        s.fWert = v;
      }
    }
  } else {
    // The same bytes b+2..b+7 as the thresholds now hold two times of three bytes each: hour,
    // minute and value. An invalid hour or minute stores 0, and a disabled time leaves its field
    // untouched. The raw type t, not DatenTyp, is packed.
    for (int zeit = 0; zeit < 2; ++zeit) {
      int aktiv = 0, stunde = 0, minute = 0;
      const std::uint32_t z = b + 2 + 3u * static_cast<std::uint32_t>(zeit);
      if (!Bits(b + 1, zeit == 0 ? 7 : 6, 1, aktiv)) return false;
      if (aktiv == 0) continue;
      if (!Byte(z, stunde) || !Byte(z + 1, minute) || !Byte(z + 2, v)) return false;
      (zeit == 0 ? next->*SteuerFunktionSchaltzeiten::Schaltzeit1 : next->*SteuerFunktionSchaltzeiten::Schaltzeit2) =
          stunde <= 23 && minute <= 59 ? SchaltDatenToInt(stunde, minute, t, v) : 0;
    }
    // Threshold fields have no meaning for switching times and are reset so no values read from
    // those bytes remain.
    ds->*SteuerFunktion::BasistemperaturUeberschreiten = 10;
    ds->*SteuerFunktion::BasistemperaturUnterschreiten = 10;
    ds->*SteuerFunktion::VerzoegerungUeberschreiten = 0;
    ds->*SteuerFunktion::VerzoegerungUnterschreiten = 0;
    ds->*SteuerFunktion::WertBeiUeberschreiten = 0;
    ds->*SteuerFunktion::WertBeiUnterschreiten = 0;
    ds->*SteuerFunktion::WertUeberschreiten = 0;
    ds->*SteuerFunktion::WertUnterschreiten = 0;
  }

  // Bit 5 enables the lock object and bit 4 clear gives polarity 1.
  if (!Bits(b + 1, 5, 1, v)) return false;
  ds->*SteuerFunktion::SperrObjekt = v == 1;
  if (ds->*SteuerFunktion::SperrObjekt) {
    if (!Bits(b + 1, 4, 1, v)) return false;
    ds->*SteuerFunktion::PolaritaetSperrObjekt = v == 0 ? 1 : 0;
    if (!RecoObjekt(ds->Handle, sperrBasis, 1, sperrObjekt, -100)) return false;
  }
  return true;
}

}  // namespace MavuRecoK472
