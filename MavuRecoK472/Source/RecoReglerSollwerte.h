#pragma once
// Rebuilds the controller's set points (Datentyp 6923) with one secondary
// record for the second control loop and the additional stage, and enters
// the set-point objects. Reads the controller record's operating mode and
// loop count.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoReglerSollwerte : public TRecoRahmen {
 public:
  TRecoReglerSollwerte(TRecoDataManagament* userSoftware, TRecoDataManagament* regler, TIxarDatenbank* datenbank,
                       const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement,
                       TDatenStruktur* reglerSatz, TDatenStruktur* s1, TDatenStruktur* s2, TDatenStruktur* s3);
  ~TRecoReglerSollwerte() override;
  bool RecoParameter() override;
  static bool InitialisiereDatensaetze(TDatenStruktur* sollwerte, TDatenStruktur* sekundaer);

 private:
  // A temperature word decoded and divided; in [min, max] or the fallback
  // with an error entry.
  bool Temperatur(std::uint32_t byte, int teiler, int min, int max, std::int32_t& feld, int fallback,
                  const char* parameter, const char* standard);
  // A byte (signed when `vorzeichen`) in [min, max] or the fallback.
  bool Bereich(std::uint32_t byte, bool vorzeichen, int min, int max, std::int32_t& feld, int fallback,
               const char* parameter);

  TDatenStruktur* FRegler;
};

}  // namespace MavuRecoK472
