#pragma once
// ETS for the project-window tests: etshost's own session code serving one
// connection on a project database of the test, with one K472 device and
// two group addresses (1/2/5 and 2/0/1). TEts2Cdi connects to it through
// K47_ETS_SOCKET.
#include <EtsProtokoll.h>
#include <Produkt.h>
#include <ProjektDb.h>
#include <Sitzung.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace K47Test {

class TFensterEts {
 public:
  explicit TFensterEts(const std::filesystem::path& ordner)
      : Db(EtsHost::TProjektDb::Anlegen(ordner / "projekt.ets", "Fenster")),
        Produkt(EtsHost::LiesProdukt(PRODUKT_DATEI)) {
    DeviceId = Db.GeraetAnlegen(Produkt, 1, 1, 5, 18, 4, "Taster Flur");
    Db.GruppenAdresseAnlegen(0x0A05, "Licht");
    Db.GruppenAdresseAnlegen(0x1001, "Jalousie");
    const std::string pfad = (ordner / "ets.sock").string();
    Lausch_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adr{};
    adr.sun_family = AF_UNIX;
    std::snprintf(adr.sun_path, sizeof(adr.sun_path), "%s", pfad.c_str());
    if (::bind(Lausch_, reinterpret_cast<sockaddr*>(&adr), sizeof(adr)) != 0 || ::listen(Lausch_, 4) != 0)
      throw std::runtime_error("cannot listen on " + pfad);
    ::setenv(EtsSocketUmgebung, pfad.c_str(), 1);
    Faden_ = std::thread([this] { Bedienen(); });
  }
  ~TFensterEts() {
    Ende_ = true;
    Faden_.join();
    ::close(Lausch_);
    ::unsetenv(EtsSocketUmgebung);
  }
  std::string Blob() {
    auto b = Db.BlobLesen(DeviceId).value_or(std::vector<std::uint8_t>());
    return std::string(b.begin(), b.end());
  }

  EtsHost::TProjektDb Db;
  EtsHost::TProdukt Produkt;
  int DeviceId = 0;

 private:
  // One connection after the other, each served until it closes.
  void Bedienen() {
    while (!Ende_) {
      int fd = -1;
      while (!Ende_ && fd < 0) {
        pollfd p{Lausch_, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) fd = ::accept4(Lausch_, nullptr, nullptr, SOCK_CLOEXEC);
      }
      if (fd < 0) return;
      EtsHost::TKeinGeraet bus;
      EtsHost::TSitzung sitzung(Db, bus);
      sitzung.Uebernehmen(fd);
      while (!Ende_ && sitzung.Laeuft()) sitzung.Bedienen(20);
    }
  }

  int Lausch_ = -1;
  std::atomic<bool> Ende_{false};
  std::thread Faden_;
};

}  // namespace K47Test
