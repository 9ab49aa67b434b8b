#pragma once
// Rebuilds the two control functions from the 16 control-function bytes of
// an image: per function in use its record, the secondary record with the
// two switching times, its function object and its lock object.
#include <K47Export.h>

#include "RecoRahmen.h"

#include <cstdint>

namespace MavuRecoK472 {

class K47_EXPORT TRecoSteuerFunktion : public TRecoRahmen {
 public:
  TRecoSteuerFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* steuerFunktionen,
                      TIxarDatenbank* datenbank, const std::string& name, TRecoErrors* fehler,
                      TRecoObjectManagement* objektManagement, bool flag);
  ~TRecoSteuerFunktion() override;
  bool RecoParameter() override;
  bool RecoParameterSteuerFunktion(int n);
  static int SchaltDatenToInt(std::uint8_t stunde, std::uint8_t minute, std::uint8_t datenTyp, std::uint8_t wert);

 private:
  [[maybe_unused]] bool FFlag;
  std::string FFormat;
};

}  // namespace MavuRecoK472
