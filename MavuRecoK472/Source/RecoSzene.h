#pragma once
// Rebuilds one light scene: which outputs it sends and with which value.
#include <K47Export.h>

#include <RecoBasisClass.h>

class TDatenStruktur;
class TRecoObjectManagement;

namespace MavuRecoK472 {

class K47_EXPORT TRecoSzene : public TRecoBasisClass {
 public:
  TRecoSzene(TRecoDataManagament* userSoftware, TRecoDataManagament* szenen, TIxarDatenbank* datenbank,
             const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement, int parent,
             int szene);
  ~TRecoSzene() override;
  bool RecoParameter() override;
  bool RecoSzeneAusgang(TDatenStruktur* ausgang, int i);

 private:
  [[maybe_unused]] TRecoObjectManagement* FObjektManagement;
  int FParent;
  int FSzene;
};

}  // namespace MavuRecoK472
