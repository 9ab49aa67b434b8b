#pragma once
// TTsWippe: one rocker of the push-button sensor, a function container
// holding one of the six rocker functions. It works like the button
// (TTsTaste) with its own list, its own objects (base 2000 + 100 * rocker
// number, offset -1000) and a simpler check; the device instance asks
// whether a function may be created before the rocker makes it. Every
// rocker has a status-LED object (TTsWippeStatus) as its child.
//
// Record, besides the container's fields: Param5 = rocker number.
//
// A function change keeps the old function until the new one exists and the
// device instance has taken it.
#include <K47Export.h>
#include <K472Datentypen.h>

#include <string>

#include "FunktionsContainer.h"

namespace MavuTsFktK472 {

class K47_EXPORT TTsWippe : public TFunktionsContainer {
 public:
  static constexpr int ncDatentyp = ncK472TsWippe;
  static constexpr int ncObjektOffset = -1000;
  // Datentyp of the six rocker functions, by function index.
  static constexpr int ncFunktionTyp[6] = {ncK472TsWippeKeine,           ncK472TsWippeSchalten,
                                           ncK472TsWippeDimmen,          ncK472TsWippeJalousie,
                                           ncK472TsWippeReglerBedienung, ncK472TsWippeUniversalwertgeber};

  TTsWippe(void* hMainWnd, int System, int Parent, std::string Name, int nummer, int Handle);
  ~TTsWippe() override;

  int GetTyp() override;
  int GetIcon() override;
  void Write(TDatenStruktur& record) override;
  void InitFromDB(TDatenStruktur& record) override;

  bool CreateFunction(int index) override;
  void FillFunctionList() override;
  bool DeleteFunction() override;
  bool CheckFunction(bool& changed, bool apply) override;
  bool CheckFunctionValues(bool& changed, bool apply) override;

  int GetWippenNummer() const { return FWippenNummer; }
  int GetObjektBasis() const { return 2000 + 100 * FWippenNummer; }
  bool CreateObjects(bool interaktiv) override;
  bool DeleteObjects() override;
  bool ModifyWippenFunktionObjekte(int basis, int set, int offset, bool interaktiv);

  // Object set of a rocker function, -1 for the functions whose objects are
  // not touched, -2 for an unknown Datentyp.
  static int GetObjektSet(TFunktionBasis* funktion);

 protected:
  TFunktionBasis* NeueFunktion(int index, const std::string& name) override;

  int FWippenNummer;
};

}  // namespace MavuTsFktK472
