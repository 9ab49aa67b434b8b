#pragma once
// Readers of the control functions (type 6933, each with one secondary
// record holding its two switching times).
#include <map>

#include "DbBasis.h"

namespace K472Compiler {

class TDbSteuerFunktion : public T_DB_EnumDataBasis, public T_DB_EnumSteuerFunktion {
 public:
  // All members 0 and two free switching times.
  TDbSteuerFunktion();
  // Reads the control-function record `hHandle`. False without records, for
  // a negative or unknown Handle or a chain link missing (members as they
  // were). A chain without its secondary record, and a damaged (negative)
  // switching time, are failed checks.
  bool Einlesen(TDbQuelle* src, std::int32_t hHandle);

  std::int32_t nNummer = 0;
  std::uint8_t eFunktion = 0;
  std::int32_t nBasisTemperaturUeberschreiten = 0;
  std::int32_t nBasisTemperaturUnterschreiten = 0;
  std::int32_t nVerzoegerungUeberschreiten = 0;
  std::int32_t nVerzoegerungUnterschreiten = 0;
  std::uint8_t eDatenTyp = 0;
  std::uint8_t eWertBeiUeberschreiten = 0;
  std::uint8_t eWertBeiUnterschreiten = 0;
  std::int32_t nWertBeiUeberschreiten = 0;
  std::int32_t nWertBeiUnterschreiten = 0;
  std::uint8_t ePolaritaetSperrObjekt = 0;
  std::uint8_t eSperrObjekt = 0;
  // Switching time 1 and 2.
  std::vector<tagSchaltDaten> vSchaltDaten;
};

class TDbSteuerFunktionen : public T_DB_EnumDataBasis, public T_DB_EnumSteuerFunktion {
 public:
  // Default entries under the numbers 1 and 2.
  TDbSteuerFunktionen();
  // Reads every control-function record in key order into the entry of its
  // number; a later record of the same number replaces an earlier one.
  bool Einlesen(TDbQuelle* src);

  std::map<int, TDbSteuerFunktion> mapSteuerFunktionen;
};

}  // namespace K472Compiler
