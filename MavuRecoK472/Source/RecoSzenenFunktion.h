#pragma once
// Rebuilds the light-scene function from the 73-byte scene block of an
// image: the function with its eight outputs and objects, then the eight
// scenes through TRecoSzene.
#include <K47Export.h>

#include "RecoRahmen.h"

class TDatenStruktur;

namespace MavuRecoK472 {

class K47_EXPORT TRecoSzenenFunktion : public TRecoRahmen {
 public:
  TRecoSzenenFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* szenen, TIxarDatenbank* datenbank,
                      const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                      bool flag);
  ~TRecoSzenenFunktion() override;
  bool RecoParameter() override;
  bool RecoSzenenAusgang(TDatenStruktur* ausgang, int besitzer, int i);
  bool RecoParameterSzene(TDatenStruktur* funktion, int j);

 private:
  [[maybe_unused]] bool FFlag;
};

}  // namespace MavuRecoK472
