#pragma once
// Rebuilds the device system record and its secondary record from the
// device-wide bytes of an image, with the communication-object records the
// settings call for.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoK472System : public TRecoRahmen {
 public:
  TRecoK472System(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemeineParam,
                  TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                  TRecoObjectManagement* objektManagement, TRecoDataManagament* bcuSoftware, int tasten);
  ~TRecoK472System() override;
  bool RecoParameter() override;

 private:
  TRecoDataManagament* FBcuSoftware;
  int FTasten;
};

}  // namespace MavuRecoK472
