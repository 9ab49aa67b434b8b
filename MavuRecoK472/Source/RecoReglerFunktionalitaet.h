#pragma once
// Rebuilds the controller's operating mode after reset and presence detection (Datentyp 6924)
// from the controller block, below the controller record, with its objects.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoReglerFunktionalitaet : public TRecoRahmen {
 public:
  TRecoReglerFunktionalitaet(TRecoDataManagament* userSoftware, TRecoDataManagament* regler, TIxarDatenbank* datenbank,
                             const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                             int reglerSatz);
  ~TRecoReglerFunktionalitaet() override;
  bool RecoParameter() override;

 private:
  int FParent;
};

}  // namespace MavuRecoK472
