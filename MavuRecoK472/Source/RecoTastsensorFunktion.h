#pragma once
// Root rebuilder of the push-button sensor: decides from the general
// parameters and the control-function kinds whether the device uses its
// buttons, and if so makes the push-button sensor record and has the disable
// behaviour and the actuation with its buttons and rockers rebuilt below it.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoTastsensorFunktion : public TRecoRahmen {
 public:
  TRecoTastsensorFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemein, TIxarDatenbank* datenbank,
                          const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                          int tasten, bool flag);
  ~TRecoTastsensorFunktion() override;
  bool RecoParameter() override;

 private:
  int FParent = 1;
  int FTasten;
  bool FFlag;
};

}  // namespace MavuRecoK472
