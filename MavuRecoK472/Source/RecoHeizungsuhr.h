#pragma once
// Rebuilds the heating clock (Datentyp 6932) from its 85-byte block: whether
// it is active, its lock object, and the 28 switching times packed into two
// secondary records (slots 1-14 and 15-28).
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoHeizungsuhr : public TRecoRahmen {
 public:
  TRecoHeizungsuhr(TRecoDataManagament* userSoftware, TRecoDataManagament* uhr, TIxarDatenbank* datenbank,
                   const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement, int parent);
  ~TRecoHeizungsuhr() override;
  bool RecoParameter() override;
  // Switching time n (1..28): weekday << 24 | mode << 16 | hour << 8 |
  // minute; 0 for a field out of its range or a failed read.
  int GetParameterHeizungsuhrSchaltzeit(int n);

  // The lock object of the heating clock.
  static constexpr int kSperrObjekt = 62;

 private:
  int FParent;
};

}  // namespace MavuRecoK472
