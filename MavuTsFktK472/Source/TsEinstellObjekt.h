#pragma once
// TTsEinstellObjekt: the base of the push-button sensor's setting objects
// that live in one record of their own type (actuation, disable behaviour,
// rocker status). Such an object shows its parameters in the grid and has
// no children; on a data match it takes its default name; it takes
// inserted or pasted data only from a record of its own type.
#include <K47Export.h>

#include <DataBasis.h>

#include <map>
#include <string>

namespace MavuTsFktK472 {

class K47_EXPORT TTsEinstellObjekt : public TDataBasis {
 public:
  // `datentyp`: the Datentyp of the object's records.
  TTsEinstellObjekt(void* hMainWnd, int System, int Parent, std::string Name, int Handle, int datentyp);

  int ListStyle() override;
  bool AllowChild(int Datentyp) override;
  bool AllowDrop(TDataBasis* other) override;
  void Drop(TDataBasis* other) override;
  bool DatenAbgleich(bool b1, bool b2) override;
  bool Einfuegen(const std::map<int, TDatenStruktur>& records) override;

 protected:
  // A copy of the first record of the object's type in a paste source,
  // taken before the paste changes the source; throws E_DataBasis when
  // there is no source or no such record in it.
  TDatenStruktur EinfuegeSatz(TDatenManager<TDatenStruktur>* source);

 private:
  int FDatentyp;
};

}  // namespace MavuTsFktK472
