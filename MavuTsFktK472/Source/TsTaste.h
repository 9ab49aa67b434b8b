#pragma once
// TTsTaste: one button of the push-button sensor, a function container
// holding one of the ten button functions. It offers the functions the
// device settings allow, makes the chosen function object with its side and
// defaults, switches the button's communication objects to the set the
// function needs (base 100 * button number, offset -1000), and checks after
// a change of the device settings whether its function is still allowed.
//
// Record, besides the container's fields: Param5 = button number.
//
// A function change keeps the old function until the new one exists and the
// device instance has taken it: a refusal at any step leaves function,
// index and communication objects as they were.
#include <K47Export.h>
#include <K472Datentypen.h>

#include <string>

#include "FunktionsContainer.h"

namespace MavuRtrFktK472 {
class THeizungsuhr;
}

namespace MavuTsFktK472 {

class K47_EXPORT TTsTaste : public TFunktionsContainer {
 public:
  static constexpr int ncDatentyp = ncK472TsTaste;
  static constexpr int ncObjektOffset = -1000;
  // Datentyp of the ten button functions, by function index.
  static constexpr int ncFunktionTyp[10] = {
      ncK472TsTasteKeine,           ncK472TsTasteSchalten,          ncK472TsTasteDimmen,
      ncK472TsTasteJalousie,        ncK472TsTasteSzenennebenstelle, ncK472TsTasteWertgeber,
      ncK472TsTasteAnalogwertgeber, ncK472TsTasteReglerBedienung,   ncK472TsTasteHeizungsuhr,
      ncK472TsTasteSteuerfkt};

  TTsTaste(void* hMainWnd, int System, int Parent, std::string Name, int nummer, int Handle);
  ~TTsTaste() override;

  int GetTyp() override;
  int GetIcon() override;
  void Write(TDatenStruktur& record) override;
  void InitFromDB(TDatenStruktur& record) override;

  bool CreateFunction(int index) override;
  void FillFunctionList() override;
  bool DeleteFunction() override;
  bool CheckFunction(bool& changed, bool apply) override;
  bool CheckFunctionValues(bool& changed, bool apply) override;

  // Switches the button's objects to the set of the held function.
  bool CreateObjects(bool interaktiv) override;
  bool DeleteObjects() override;
  bool ModifyTastenFunktionObjekte(int basis, int set, int offset, bool interaktiv);
  // -1 for a number of 0 or less, 0 for an odd number, 1 for an even one.
  static int GetTastenSeite(int nummer);
  // The held function's status-LED mode; "always off" without a function.
  TEnumFktStatusLed GetFktStatusLed();
  int GetTastenNummer() const { return FTastenNummer; }
  int GetObjektBasis() const { return 100 * FTastenNummer; }

  // Requests to the device instance; null when it does not answer.
  TDataBasis* CallGetPointerSzenenFunktion();
  TDataBasis* CallGetPointerSteuerFunktion(int nummer);
  MavuRtrFktK472::THeizungsuhr* CallGetPointerHeizungsuhr();

  // Object set of a button function, -1 for the functions whose objects
  // are not touched, -2 for an unknown Datentyp.
  static int GetObjektSet(TFunktionBasis* funktion);

 protected:
  TFunktionBasis* NeueFunktion(int index, const std::string& name) override;
  // Mode of a held scene extension (1 = recall of an internal scene), 0
  // for any other function; control function (0 or 1) of a held
  // control-function operation.
  static int GetSzNebenStFunktionAls(TFunktionBasis* funktion);
  static int GetAnalogWertgeberFunktion(TFunktionBasis* funktion);
  static int GetFktSteuerfkt(TFunktionBasis* funktion);

  int FTastenNummer;
};

}  // namespace MavuTsFktK472
