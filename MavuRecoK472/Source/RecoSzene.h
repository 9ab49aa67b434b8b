#pragma once
// Rebuilds one light scene: which outputs it sends and with which value.
#include <K47Export.h>

#include "RecoRahmen.h"

class TDatenStruktur;

namespace MavuRecoK472 {

class K47_EXPORT TRecoSzene : public TRecoRahmen {
 public:
  TRecoSzene(TRecoDataManagament* userSoftware, TRecoDataManagament* szenen, TIxarDatenbank* datenbank,
             const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement, int parent,
             int szene);
  ~TRecoSzene() override;
  bool RecoParameter() override;
  bool RecoSzeneAusgang(TDatenStruktur* ausgang, int i);

 private:
  int FParent;
  int FSzene;
};

}  // namespace MavuRecoK472
