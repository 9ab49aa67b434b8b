#pragma once
// TTastenFunktionAnalogWertgeber: button function 6. A press sends a
// temperature (0..40 °C, EIS 5), a brightness (0..1500 lux in steps of 50,
// EIS 5) or a two-byte value (0..65535, EIS 10); with the long-press value
// adjustment released, holding the button changes the value.
//
// The function decides the button's communication objects, so the object
// finds its button when it is made (WM_USER_GETDATAPOINTER with Parent),
// applies its defaults at once and has the button rebuild its objects when
// the function changes; a refused rebuild puts the old function back.
//
// Record: the fields of K472Felder::TasteAnalogwertgeber (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuTsFktK472 {

class TTsTaste;

struct T_DB_EnumTastenFunktionAnalogWertgeber {
  enum TEnumAnalogWertgeberFunktion : std::int8_t { eawfTemperatur = 0, eawfHelligkeit = 1, eawfWertEis10 = 2 };
};

class K47_EXPORT TTastenFunktionAnalogWertgeber : public TFunktionVorlage,
                                                  public T_DB_EnumTastenFunktionAnalogWertgeber {
 public:
  static constexpr int Datentyp = ncK472TsTasteAnalogwertgeber;
  static constexpr int TagFunktion = 7;
  static constexpr int TagTemperatur = 10;
  static constexpr int TagHelligkeit = 12;
  static constexpr int TagWert = 14;

  TTastenFunktionAnalogWertgeber(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionAnalogWertgeber() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) override;
  void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row) override;
  void SetDefaultFunctionValues() override;

  // The function; the button reads it to choose its communication objects.
  std::uint8_t GetAnalogWertgeberFunktion() const { return static_cast<std::uint8_t>(eAnalogWertgeberFunktion); }
  // Has the owning button rebuild its objects; false without a button or
  // when the button refused.
  bool ModifyAnalogWertgeberObjekte(bool enable);
  // Checks a value text: false (text unchanged, with showError a box with
  // the conversion's message and caption "Fehler") for a text that is no
  // number or no whole number; a number beyond a bound is replaced by the
  // bound's text.
  bool CheckAndSetWert(std::string& text, std::int64_t min, std::int64_t max, bool showError);

  TTsTaste* GetTaste() const { return FTaste; }
  const std::string& GetWertText() const { return FWertText; }

  std::int8_t eWerteVerstellungLang = 0;
  std::int8_t eAnalogWertgeberFunktion = eawfTemperatur;
  std::int8_t eFktStatusLed = 4;
  std::int8_t eZeitZwTelegrammen = 1;
  int nSchrittweiteHelligkeit = 50;
  int nHelligkeit = 500;
  int nSchrittweiteTemperatur = 1;
  int nTemperatur = 25;
  std::int8_t eSchrittweiteWertEis10 = 3;
  int nWertEis10 = 0;

 private:
  void FehlerMeldung(const std::string& text);

  std::string FWertText = "0";
  TTsTaste* FTaste = nullptr;
};

}  // namespace MavuTsFktK472
