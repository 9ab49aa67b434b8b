#pragma once
// Reader of the room temperature controller: its own record (type 6922) with
// three chained secondary records, and through its bases the records of its
// four setting objects below it.
#include "DbBasis.h"
#include "DbReglerFunktionalitaet.h"
#include "DbReglerRaumtemperaturMessung.h"
#include "DbReglerSollwerte.h"
#include "DbReglerStellgroessenStatusAusgabe.h"

namespace K472Compiler {

class TDbReglerFunktion : public TDbReglerSollwerte,
                          public TDbReglerFunktionalitaet,
                          public TDbReglerRaumtemperaturMessung,
                          public TDbReglerStellgroessenStatusAusgabe,
                          public T_DB_EnumReglerFunktion {
 public:
  TDbReglerFunktion() = default;
  // False when the project has no controller (every member stays 0). A
  // broken chain or fewer than four records is a failed check; the members
  // of the records taken before keep their new values. Then reads the four
  // setting objects below the controller (their results are not used).
  bool Einlesen(TDbQuelle* src);

  // Main record.
  std::uint8_t eBetriebsmodusUmschaltung = 0;
  std::uint8_t eReglerBetriebsart = 0;
  std::uint8_t eReglerBedienungSperrbar = 0;
  std::uint8_t eReglerAbschalten = 0;
  std::uint8_t eReglerParam7 = 0;  // carried only
  std::uint8_t eHeizenKuehlenUmschaltung = 0;
  std::uint8_t eBetriebsartHeizenKuehlenReset = 0;
  std::uint8_t eAutoSendUmschaltung = 0;
  std::uint8_t eFrostschutzAutomatik = 0;
  std::int32_t nVerzoegerungFensterstatus = 0;
  std::int32_t nFrostschutzdauerAutomatikBetrieb = 0;
  std::int32_t nZyklischesSendenUmschaltung = 0;
  std::uint8_t eRegelkreise = 0;
  std::uint8_t eArtHeizregelung = 0;
  std::uint8_t eArtHeizung = 0;
  std::uint8_t eArtKuehlregelung = 0;
  std::uint8_t eArtKuehlung = 0;
  std::uint8_t eVentilschutz = 0;
  std::uint8_t fStellgrHeizenKuehlenGemObjekt = 0;
  std::uint8_t eSperrobjektZusatzstufe = 0;
  // First secondary record.
  std::int32_t nProportionalbereichHeizen = 0;
  std::int32_t nNachstellzeitHeizen = 0;
  std::int32_t nProportionalbereichKuehlen = 0;
  std::int32_t nNachstellzeitKuehlen = 0;
  std::int32_t nObereHysteresegrenze2PunktReglerHeizen = 0;
  std::int32_t nUntereHysteresegrenze2PunktReglerHeizen = 0;
  std::int32_t nObereHysteresegrenze2PunktReglerKuehlen = 0;
  std::int32_t nUntereHysteresegrenze2PunktReglerKuehlen = 0;
  std::uint8_t eArtHeizregelungZusatzstufe = 0;
  std::uint8_t eArtKuehlregelungZusatzstufe = 0;
  std::uint8_t eArtZusatzheizung = 0;
  std::uint8_t eArtZusatzkuehlung = 0;
  // Second secondary record.
  std::int32_t nProportionalbereichZusatzHeizen = 0;
  std::int32_t nNachstellzeitZusatzHeizen = 0;
  std::int32_t nObereHysteresegrenze2PunktReglerZusatzHeizen = 0;
  std::int32_t nUntereHysteresegrenze2PunktReglerZusatzHeizen = 0;
  std::int32_t nProportionalbereichZusatzKuehlen = 0;
  std::int32_t nNachstellzeitZusatzKuehlen = 0;
  std::int32_t nObereHysteresegrenze2PunktReglerZusatzKuehlen = 0;
  std::int32_t nUntereHysteresegrenze2PunktReglerZusatzKuehlen = 0;
  // Third secondary record: the second control loop.
  std::uint8_t eArtHeizregelungRk2 = 0;
  std::uint8_t eArtKuehlregelungRk2 = 0;
  std::uint8_t eArtHeizungRk2 = 0;
  std::uint8_t eArtKuehlungRk2 = 0;
  std::int32_t nProportionalbereichHeizenRk2 = 0;
  std::int32_t nNachstellzeitHeizenRk2 = 0;
  std::int32_t nObereHysteresegrenze2PunktReglerHeizenRk2 = 0;
  std::int32_t nUntereHysteresegrenze2PunktReglerHeizenRk2 = 0;
  std::int32_t nProportionalbereichKuehlenRk2 = 0;
  std::int32_t nNachstellzeitKuehlenRk2 = 0;
  std::int32_t nObereHysteresegrenze2PunktReglerKuehlenRk2 = 0;
  std::int32_t nUntereHysteresegrenze2PunktReglerKuehlenRk2 = 0;
};

}  // namespace K472Compiler
