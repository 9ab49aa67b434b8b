#pragma once
// ETS for the tests that talk to it over the plug-in's link: a project
// database of etshost made in the test's folder and served on a local socket
// there ("ets.sock") in a thread of the test. TEts2Cdi connects to it through
// K47_ETS_SOCKET, which the server sets while it lives. By default etshost's
// own session code answers; a test server with its own answers serves the
// connections itself. Faults of ETS are made with SQL on the project file.
#include <EtsProtokoll.h>
#include <Produkt.h>
#include <ProjektDb.h>
#include <Sitzung.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace K47Test {

class TEtsTestServer {
 public:
  // Whether the server takes one connection and then no more, or one after
  // the other, each served until it closes.
  enum class TVerbindungen { Eine, Nacheinander };

  // Makes the project database and listens; the derived server makes its
  // devices, then calls Starten.
  TEtsTestServer(const std::filesystem::path& ordner, const std::string& projekt,
                 TVerbindungen verbindungen = TVerbindungen::Eine)
      : Db(EtsHost::TProjektDb::Anlegen(ordner / "projekt.ets", projekt)),
        Produkt(EtsHost::LiesProdukt(PRODUKT_DATEI)),
        Nacheinander_(verbindungen == TVerbindungen::Nacheinander) {
    const std::string pfad = (ordner / "ets.sock").string();
    Lausch_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adr{};
    adr.sun_family = AF_UNIX;
    std::snprintf(adr.sun_path, sizeof(adr.sun_path), "%s", pfad.c_str());
    if (::bind(Lausch_, reinterpret_cast<sockaddr*>(&adr), sizeof(adr)) != 0 ||
        ::listen(Lausch_, Nacheinander_ ? 4 : 1) != 0)
      throw std::runtime_error("cannot listen on " + pfad);
    ::setenv(EtsSocketUmgebung, pfad.c_str(), 1);
  }
  TEtsTestServer(const TEtsTestServer&) = delete;
  TEtsTestServer& operator=(const TEtsTestServer&) = delete;
  virtual ~TEtsTestServer() {
    Anhalten();
    ::close(Lausch_);
    ::unsetenv(EtsSocketUmgebung);
  }

  // SQL on the project file, for the faults of ETS.
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db.Datei().c_str(), &db), SQLITE_OK);
    char* fehler = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &fehler), SQLITE_OK) << (fehler ? fehler : "");
    sqlite3_free(fehler);
    sqlite3_close(db);
  }
  // The BLOB of a device (the server's device by default) as text; empty
  // where it has none.
  std::string Blob(int deviceId = -1) {
    auto b = Db.BlobLesen(deviceId < 0 ? DeviceId : deviceId).value_or(std::vector<std::uint8_t>());
    return std::string(b.begin(), b.end());
  }
  void SetzeBlob(const std::string& text) { SetzeBlob(DeviceId, text); }
  void SetzeBlob(int deviceId, const std::string& text) {
    Db.BlobSchreiben(deviceId, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // The value of a device's parameter by display order; -1 where the device
  // has no such parameter.
  int Parameter(int displayOrder, int deviceId = -1) {
    for (auto& p : Db.Parameter(deviceId < 0 ? DeviceId : deviceId))
      if (p.DisplayOrder == displayOrder) return p.Wert;
    return -1;
  }
  void SetzeParameter(int displayOrder, int wert, int deviceId = -1) {
    for (auto& p : Db.Parameter(deviceId < 0 ? DeviceId : deviceId))
      if (p.DisplayOrder == displayOrder) Db.SetzeParameter(p.DeviceParamId, wert);
  }

  EtsHost::TProjektDb Db;
  EtsHost::TProdukt Produkt;
  int DeviceId = 0;

 protected:
  // Serves with etshost's session code.
  void Starten() {
    Faden_ = std::thread([this] { SitzungenBedienen(); });
  }
  // Serves with the derived server's own answers; that server calls
  // Anhalten in its destructor, before its own members go.
  void Starten(std::function<void()> bedienen) { Faden_ = std::thread(std::move(bedienen)); }
  void Anhalten() {
    Ende_ = true;
    if (Faden_.joinable()) Faden_.join();
  }
  bool Ende() const { return Ende_; }
  // Waits for the next connection; -1 once the server ends.
  int Annehmen() {
    while (!Ende_) {
      pollfd p{Lausch_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        const int fd = ::accept4(Lausch_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) return fd;
      }
    }
    return -1;
  }

 private:
  void SitzungenBedienen() {
    do {
      const int fd = Annehmen();
      if (fd < 0) return;
      EtsHost::TKeinGeraet bus;
      EtsHost::TSitzung sitzung(Db, bus);
      sitzung.Uebernehmen(fd);
      while (!Ende_ && sitzung.Laeuft()) sitzung.Bedienen(20);
    } while (Nacheinander_ && !Ende_);
  }

  const bool Nacheinander_;
  int Lausch_ = -1;
  std::atomic<bool> Ende_{false};
  std::thread Faden_;
};

}  // namespace K47Test
