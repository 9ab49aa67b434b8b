#pragma once
// Rebuilds the controller's control-value and status output (Datentyp 6926)
// from the controller block, below the controller record, with its objects.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoReglerStellgroessenStatusAusgabe : public TRecoRahmen {
 public:
  TRecoReglerStellgroessenStatusAusgabe(TRecoDataManagament* userSoftware, TRecoDataManagament* regler,
                                        TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                                        TRecoObjectManagement* objektManagement, TDatenStruktur* reglerSatz);
  ~TRecoReglerStellgroessenStatusAusgabe() override;
  bool RecoParameter() override;
  static bool InitialisiereDatensaetze(TDatenStruktur* ds);

 private:
  TDatenStruktur* FRegler;
};

}  // namespace MavuRecoK472
