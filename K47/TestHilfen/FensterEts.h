#pragma once
// ETS for the project-window tests: etshost's own session code serving one
// connection after the other on a project database of the test, with one
// K472 device and two group addresses (1/2/5 and 2/0/1). TEts2Cdi connects
// to it through K47_ETS_SOCKET.
#include "EtsTestServer.h"

namespace K47Test {

class TFensterEts : public TEtsTestServer {
 public:
  explicit TFensterEts(const std::filesystem::path& ordner)
      : TEtsTestServer(ordner, "Fenster", TVerbindungen::Nacheinander) {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Db.GruppenAdresseAnlegen(0x0A05, "Licht");
    Db.GruppenAdresseAnlegen(0x1001, "Jalousie");
    Starten();
  }
};

}  // namespace K47Test
