#pragma once
// Rebuilds the display record from the device-wide bytes of an image, with
// the outside-sensor object when the shown value needs it.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoK472Display : public TRecoRahmen {
 public:
  TRecoK472Display(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemeineParam,
                   TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                   TRecoObjectManagement* objektManagement);
  ~TRecoK472Display() override;
  bool RecoParameter() override;
};

}  // namespace MavuRecoK472
