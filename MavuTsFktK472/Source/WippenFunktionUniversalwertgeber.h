#pragma once
// TWippenFunktionUniversalwertgeber: rocker function 5. The rocker runs a
// one-byte value from the start value over the support value to the target
// value (or back), each part range in a number of steps with its own time
// factor on a common time base.
//
// Record: the fields of K472Felder::WippeUniversalwertgeber (K472Felder.h).
//
// Leaving a start, support or target cell keeps start < support < target:
// the other values are corrected and a message box says which (texts
// 12190 .. 12196). After a correction the view is rebuilt; until then every
// further cell exit only asks for that rebuild again.
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

struct T_DB_EnumWippenFunktionUniversalwertgeber {
  enum TEnumWirkungssinnLinkeTaste : std::int8_t { ewltStartZiel = 0, ewltZielStart = 1 };
  enum TEnumReaktionTastendruck : std::int8_t { ertStartStop = 0, ertSolangeGedrueckt = 1 };
};

class K47_EXPORT TWippenFunktionUniversalwertgeber : public TFunktionVorlage,
                                                     public T_DB_EnumWippenFunktionUniversalwertgeber {
 public:
  static constexpr int Datentyp = ncK472TsWippeUniversalwertgeber;
  static constexpr int TagStart = 12;
  static constexpr int TagStuetz = 13;
  static constexpr int TagZiel = 14;

  TWippenFunktionUniversalwertgeber(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TWippenFunktionUniversalwertgeber() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row) override;
  void SetDefaultFunctionValues() override;

  bool GetAktualisierungAusstehend() const { return FAktualisierungAusstehend; }

  std::int8_t eWirkungssinnLinkeTaste = ewltStartZiel;
  std::int8_t eReaktionTastendruck = ertStartStop;
  int nAnzahlStufen = 10;
  std::int8_t eZeitbasisDurchlauf = 0;
  int nZeitfaktorTeilbereich1 = 10;
  int nZeitfaktorTeilbereich2 = 10;
  int nStartWert = 0;
  int nStuetzWert = 127;
  int nZielWert = 255;

 private:
  void Meldung(int textId);
  // Set after a correction until the view has been rebuilt.
  bool FAktualisierungAusstehend = false;
};

}  // namespace MavuTsFktK472
