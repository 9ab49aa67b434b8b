#pragma once
// Rebuilds the room temperature controller from the 78 bytes of the
// controller block (device addresses 0x390-0x3DD): the controller record
// (Datentyp 6922) with its three secondary records, the controller's
// communication objects, and then the set points, the heating clock, the
// functionality, the room-temperature measurement and the outputs below it.
#include <K47Export.h>

#include "RecoRahmen.h"

namespace MavuRecoK472 {

class K47_EXPORT TRecoReglerFunktion : public TRecoRahmen {
 public:
  TRecoReglerFunktion(TRecoDataManagament* userSoftware, TRecoDataManagament* regler, TIxarDatenbank* datenbank,
                      const std::string& name, TRecoErrors* fehler, TRecoObjectManagement* objektManagement, int tasten,
                      bool flag);
  ~TRecoReglerFunktion() override;
  bool RecoParameter() override;

  // The records: the controller record and its secondary records 1 to 3.
  struct TSaetze {
    TDatenStruktur *Regler, *S1, *S2, *S3;
  };
  static bool InitialisiereDatensaetze(const TSaetze& s);

  // Control-kind steps: read the 2-bit code, store it, run the parameter
  // group and enter the stage's objects.
  bool RecoParameterArtDerHeizregelung(const TSaetze& s, int modus, bool gemeinsam);
  bool RecoParameterArtDerKuehlregelung(const TSaetze& s, int modus, bool gemeinsam);
  bool RecoParameterArtDerHeizregelungZusatzstufe(const TSaetze& s);
  bool RecoParameterArtDerKuehlregelungZusatzstufe(const TSaetze& s);
  bool RecoParameterArtDerHeizregelungRk2(const TSaetze& s);
  bool RecoParameterArtDerKuehlregelungRk2(const TSaetze& s);

  // Parameter groups.
  bool RecoParameterArtderHeizung(const TSaetze& s);
  bool RecoParameterArtderKuehlung(const TSaetze& s);
  bool RecoParameterArtderZusatzHeizung(const TSaetze& s);
  bool RecoParameterArtderZusatzKuehlung(const TSaetze& s);
  bool RecoParameterArtderHeizungRk2(const TSaetze& s);
  bool RecoParameterArtderKuehlungRk2(const TSaetze& s);
  bool RecoParameterSchaltende2PunktRegelungHeizen(const TSaetze& s);
  bool RecoParameterSchaltende2PunktRegelungZusatzHeizen(const TSaetze& s);
  bool RecoParameterSchaltende2PunktRegelungKuehlen(const TSaetze& s);
  bool RecoParameterSchaltende2PunktRegelungZusatzKuehlen(const TSaetze& s);
  bool RecoParameterSchaltende2PunktRegelungHeizenRk2(const TSaetze& s);
  bool RecoParameterSchaltende2PunktRegelungKuehlenRk2(const TSaetze& s);

  // Children.
  bool RecoParameterSollwerte(const TSaetze& s);
  bool RecoParameterHeizungsuhr(int regler);
  bool RecoParameterFunktionalitaet(int regler);
  bool RecoParameterRaumtemperaturmessung(TDatenStruktur* regler);
  bool RecoParameterStellgroessenStatusAusgabe(TDatenStruktur* regler);

 private:
  // A stage: code, then by code the objects (number, base, set, offset);
  // `pi` and `zweiPunkt` the parameter groups.
  struct TStufe {
    std::uint32_t byte;
    int bit;
    std::int32_t* feld;
    int objekt, basis, offset;
    int zusatzObjekt, zusatzBasis, zusatzOffset;  // switching PI only; 0 = none
    int satz[3];                                  // continuous, switching PI, two-point
    int zusatzSatz;
    bool objekte;
    const char* fehler;
  };
  bool Stufe(const TSaetze& s, const TStufe& st, bool (TRecoReglerFunktion::*pi)(const TSaetze&),
             bool (TRecoReglerFunktion::*zweiPunkt)(const TSaetze&));
  bool Proportional(std::uint32_t band, std::int32_t& bandFeld, std::uint32_t zeit, std::int32_t& zeitFeld,
                    int fallback, bool nurUnten, const char* parameter);
  bool ZweiPunkt(std::uint32_t oben, std::int32_t& obenFeld, std::uint32_t unten, std::int32_t& untenFeld,
                 const char* obenText, const char* untenText);

  [[maybe_unused]] int FTasten;
  bool FFlag;
};

}  // namespace MavuRecoK472
