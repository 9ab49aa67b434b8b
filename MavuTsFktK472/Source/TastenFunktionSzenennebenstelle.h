#pragma once
// TTastenFunktionSzenennebenstelle: button function 4. As a light-scene
// extension unit a press sends a light-scene number (1..64); as a recall
// it recalls one of the device's eight internal scenes. The device
// system's push-button sensor function allows the first, its scene
// function the second.
//
// The function decides the button's communication objects, so the object
// finds its button when it is made (WM_USER_GETDATAPOINTER with Parent),
// applies its defaults at once and has the button rebuild its objects when
// the function changes; a refused rebuild puts the old function back.
//
// Record: the fields of K472Felder::TasteSzenennebenstelle (K472Felder.h).
#include "FunktionVorlage.h"

namespace MavuK472 {
class TTs7System;
}

namespace MavuTsFktK472 {

class TTsTaste;

struct T_DB_EnumTastenFunktionSzenennebenstelle {
  enum TEnumSzNebenStFunktionAls : std::int8_t { esnfNebenstelle = 0, esnfInterneSzene = 1 };
};

class K47_EXPORT TTastenFunktionSzenennebenstelle : public TFunktionVorlage,
                                                    public T_DB_EnumTastenFunktionSzenennebenstelle {
 public:
  static constexpr int Datentyp = ncK472TsTasteSzenennebenstelle;
  static constexpr int TagFunktion = 7;

  TTastenFunktionSzenennebenstelle(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TTastenFunktionSzenennebenstelle() override;
  void BuildInfoWindow(TDrawGridSE* grid, TListView* listView, bool ersteZeile, int col, int row) override;
  void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) override;
  // The first allowed function, status-LED mode 4, scene numbers 1, no
  // memory function.
  void SetDefaultFunctionValues() override;

  // The function; the button reads it to choose its communication objects.
  std::uint8_t GetValueOfSzNebenStFunktionAls() const { return static_cast<std::uint8_t>(eSzNebenStFunktionAls); }
  // The device system object (WM_USER_DEVICE kind 2), or null.
  MavuK472::TTs7System* CallGetSystemPointer();
  // Has the owning button rebuild its objects; false without a button or
  // when the button refused.
  bool ModifySzenennebenstellenObjekte(bool enable);
  TTsTaste* GetTaste() const { return FTaste; }

  std::int8_t eSzNebenStFunktionAls = esnfNebenstelle;
  std::int8_t eFktStatusLed = 4;
  int nSzenenNummer = 1;
  int nSzenenNummerIntern = 1;
  std::int8_t eSpeicherFunktion = 0;

 private:
  // Which of the two functions the device system allows.
  void Erlaubt(bool& nebenstelle, bool& interneSzene);

  TTsTaste* FTaste = nullptr;
};

}  // namespace MavuTsFktK472
