#pragma once
// Readers of the light-scene function (type 6927, one secondary record per
// output) and of its scenes (type 6928 below it, one secondary record per
// output each).
#include "DbBasis.h"

namespace K472Compiler {

// One scene: the values of outputs 1..8 at index 0..7.
class TDbSzene : public T_DB_EnumDataBasis, public T_DB_EnumSzene {
 public:
  TDbSzene() = default;
  // Reads the scene record `hHandle` and its output records. A missing
  // record or chain link is a failed check; a chain without output records
  // or with more than eight answers false and leaves the values as they were.
  bool Einlesen(TDbQuelle* src, std::int32_t hHandle);

  std::int32_t nProzent[8] = {};        // percentage value 0..100
  std::int32_t nWert[8] = {};           // value 0..255
  std::uint8_t eJalousiePosition[8] = {};
  std::uint8_t eAusgangSenden[8] = {};
  std::uint8_t eWertSchaltenAusgang[8] = {};
};

// The scenes of one light-scene function, scene 1 at index 0.
class TDbSzenen : public T_DB_EnumDataBasis, public T_DB_EnumSzene {
 public:
  // Eight scenes with all values 0.
  TDbSzenen();
  // Reads the scenes below the light-scene function `hSzenenFunktion`, each
  // at the place of its position (Param1). Without scene records the list is
  // empty. Otherwise it holds eight scenes, those without a record at their
  // defaults, so that a scene behind a gap in the positions (1, 2, 4) is
  // still compiled; the answer is then false. A position outside 1..8 or
  // given twice, and so more than eight scenes, is a failed check rather than
  // a silent loss of every scene.
  bool Einlesen(TDbQuelle* src, std::int32_t hSzenenFunktion);

  std::vector<TDbSzene> vSzenen;
};

class TDbSzenenFunktion : public T_DB_EnumSzenenFunktion, public TDbSzenen {
 public:
  TDbSzenenFunktion() = default;
  // False without a light-scene function, with a chain link missing, or with
  // no or more than eight output records (outputs and scenes untouched).
  // Else reads the outputs it has, then the scenes (their result not used).
  bool Einlesen(TDbQuelle* src);

  std::uint8_t eDatentyp[8] = {};  // output 1..8: 1 switching, 2 value, 3 blind
  std::uint8_t eWerteTyp[8] = {};  // output 1..8: 1 percentage, 2 value 0..255
};

}  // namespace K472Compiler
