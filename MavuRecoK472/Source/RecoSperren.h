#pragma once
// Rebuilds the disable behaviour of the push-button sensor (Datentyp 6903)
// from bytes 9 and 10 of the general parameters, with its disable object.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoSperren : public TRecoRahmen {
 public:
  TRecoSperren(TRecoDataManagament* userSoftware, TRecoDataManagament* allgemein, TIxarDatenbank* datenbank,
               const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement, int position,
               int parent);
  ~TRecoSperren() override;
  bool RecoParameter() override;

 private:
  int FPosition;
  int FParent;
};

}  // namespace MavuRecoK472
