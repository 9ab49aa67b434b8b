// libFuzzer target: arbitrary payloads from the plug-in reach the host's
// request handling, which must answer or refuse each without crashing.
#include <ProjektDb.h>
#include <Sitzung.h>

#include <sys/socket.h>
#include <unistd.h>

using namespace EtsHost;

namespace {
// Builds the project on first call through a function-local static, so every fuzz input is served
// by the same project with one device and the group address 0x0801.
TProjektDb& Projekt() {
  static TProjektDb db = [] {
    char muster[] = "/tmp/sitzungfuzz-XXXXXX";
    std::filesystem::path ordner = mkdtemp(muster);
    // The project file goes into a fresh folder made by mkdtemp, so runs in separate processes do
    // not share a file.
    auto p = TProjektDb::Anlegen(ordner / "p.etsprj", "Fuzz");
    TProdukt produkt;
    produkt.Name = "K472";
    produkt.Applikationen.push_back({18, 0x1812, "K472_18"});
    produkt.Parameter.push_back({100, "Taste 1", "1"});
    TProduktObjekt o;
    o.DisplayOrder = 100;
    o.Wert = 1;
    o.Name = "Taste 1";
    produkt.Objekte.push_back(o);
    p.GeraetAnlegen(produkt, 1, 1, 1, 18, 4, "");
    p.GruppenAdresseAnlegen(0x0801, "");
    return p;
  }();
  return db;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return 0;
  TKeinGeraet bus;
  {
    TSitzung s(Projekt(), bus);
    // The session takes sv[0]; the payload is written from sv[1].
    s.Uebernehmen(sv[0]);
    // The frame header is the payload size as four bytes, low byte first; for example, size 300
    // (0x12C) gives {0x2C, 0x01, 0x00, 0x00}.
    std::uint8_t kopf[4] = {std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(size >> 16),
                            std::uint8_t(size >> 24)};
    // Bedienen runs only after the whole frame has been written; with size 0, only the header is
    // sent.
    if (write(sv[1], kopf, 4) == 4 && (size == 0 || write(sv[1], data, size) == ssize_t(size))) s.Bedienen(0);
  }
  // This runs after the session's scope has ended.
  close(sv[1]);
  return 0;
}
