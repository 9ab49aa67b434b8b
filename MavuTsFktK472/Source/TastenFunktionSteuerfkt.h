#pragma once
// TTastenFunktionSteuerfkt: button function 9. A press switches one of the
// device's two control functions on, off or to its other state; the user
// chooses which one among those enabled in the device system.
//
// Record: the fields of K472Felder::TasteSteuerfkt (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuK472 {
class TTs7System;
}

namespace MavuTsFktK472 {

struct T_DB_EnumTastenFunktionSteuerfkt {
  enum TEnumReaktionBeiTastendruck : std::int8_t { erbtAus = 1, erbtEin = 2, erbtUm = 3 };
  enum TEnumFktSteuerfkt : std::int8_t { efsSteuerfkt1 = 0, efsSteuerfkt2 = 1 };
};

class K47_EXPORT TTastenFunktionSteuerfkt : public TFunktionVorlage, public T_DB_EnumTastenFunktionSteuerfkt {
 public:
  static constexpr int Datentyp = ncK472TsTasteSteuerfkt;
  TTastenFunktionSteuerfkt(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionSteuerfkt() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  // Status-LED mode 4, reaction 3, and the first enabled control function.
  void SetDefaultFunctionValues() override;

  // The device system object (WM_USER_DEVICE kind 2), or null.
  MavuK472::TTs7System* CallGetSystemPointer();
  // The chosen control function; the button's function check reads it.
  std::uint8_t GetFktSteuerfkt() const { return static_cast<std::uint8_t>(FktSteuerfkt); }

  std::int8_t FktStatusLed = 4;
  // Control function 1 until the defaults or the record say otherwise, so
  // that the record never holds a choice the compiler refuses.
  std::int8_t FktSteuerfkt = efsSteuerfkt1;
  std::int8_t ReaktionBeiTastendruck = erbtUm;
};

}  // namespace MavuTsFktK472
