#pragma once
// TReglerEinstellObjekt: the base of the controller's four setting objects
// (functionality, set points, room temperature measurement, actuating value
// and status output). Each is a leaf in one record of its own type below the
// controller: listed as a leaf, takes neither children nor drops, offers its
// settings as global parameters, takes its default name on a data match and
// takes inserted data only when a record of its own type is among it.
#include <K47Export.h>

#include <DataBasis.h>

#include <map>
#include <string>

namespace MavuRtrFktK472 {

class K47_EXPORT TReglerEinstellObjekt : public TDataBasis {
 public:
  // `datentyp`: the Datentyp of the object's records.
  TReglerEinstellObjekt(void* hMainWnd, int System, int Parent, std::string Name, int Handle, int datentyp);

  int GetTyp() override;
  int ListStyle() override;
  bool AllowChild(int Datentyp) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  bool GlobalParameterEnabled() override;
  bool DatenAbgleich(bool b1, bool b2) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;

 private:
  int FDatentyp;
};

}  // namespace MavuRtrFktK472
