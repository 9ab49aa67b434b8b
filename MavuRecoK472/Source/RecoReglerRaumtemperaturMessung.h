#pragma once
// Rebuilds the controller's room-temperature measurement (Datentyp 6925)
// from the controller block, below the controller record, with its objects.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoReglerRaumtemperaturMessung : public TRecoRahmen {
 public:
  TRecoReglerRaumtemperaturMessung(TRecoDataManagament* userSoftware, TRecoDataManagament* regler,
                                   TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                   TRecoObjectManagement* objektManagement, TDatenStruktur* reglerSatz);
  ~TRecoReglerRaumtemperaturMessung() override;
  bool RecoParameter() override;
  static bool InitialisiereDatensaetze(TDatenStruktur* ds);

 private:
  TDatenStruktur* FRegler;
};

}  // namespace MavuRecoK472
