/*
 * Runs a test peer for the ETS connection on a Unix socket inside a fresh temporary directory. The
 * constructor binds and listens, publishes the socket path in the EtsSocketUmgebung environment
 * variable and starts a thread. The thread (Lauf) accepts one client at a time and hands it to
 * Bediene, which reads each request, builds its reply from the public fields under Mutex, records
 * profile writes and meter texts, and sends the reply. The destructor sets Ende, joins the thread
 * and removes the directory.
 */
#include "FakeEts.h"

#include <EtsDal.h>
#include <EtsProtokoll.h>
#include <Win1252.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

TFakeEts::TFakeEts() {
  // mkdtemp rewrites the trailing XXXXXX in place, so the template must be a writable array rather
  // than a string literal.
  char vorlage[] = "/tmp/k47compilerXXXXXX";
  Pfad = std::string(::mkdtemp(vorlage)) + "/ets.sock";
  Server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un adr{};
  adr.sun_family = AF_UNIX;
  // Copying at most size-1 bytes into the zero-initialised address keeps sun_path terminated even
  // for a long path.
  std::strncpy(adr.sun_path, Pfad.c_str(), sizeof(adr.sun_path) - 1);
  ::bind(Server, reinterpret_cast<sockaddr*>(&adr), sizeof(adr));
  ::listen(Server, 4);
  ::setenv(EtsSocketUmgebung, Pfad.c_str(), 1);
  // The thread starts last, so Lauf only ever sees a listening Server and a set Pfad.
  Faden = std::thread([this] { Lauf(); });
}

TFakeEts::~TFakeEts() {
  // Both server loops wait with 20 ms timeouts, so the thread notices Ende and returns shortly
  // after this store.
  Ende = true;
  Faden.join();
  ::close(Server);
  ::unsetenv(EtsSocketUmgebung);
  // Removes the whole temporary directory, socket file included.
  std::filesystem::remove_all(std::filesystem::path(Pfad).parent_path());
}

void TFakeEts::Lauf() {
  while (!Ende) {
    pollfd p{Server, POLLIN, 0};
    // The timeout only serves to re-check Ende; with no pending client the loop just polls again.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(Server, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Clients are served one after another: the next accept happens only once this client's loop
    // returns.
    Bediene(fd);
    ::close(fd);
  }
}

void TFakeEts::Bediene(int fd) {
  while (!Ende) {
    std::vector<std::uint8_t> payload;
    // A timeout retries so Ende is seen; any other result other than Ok ends the connection.
    const TEtsEmpfang e = EtsEmpfange(fd, payload, 20);
    if (e == TEtsEmpfang::Zeitablauf) continue;
    if (e != TEtsEmpfang::Ok) return;
    TEtsLeser l(payload);
    // Replies carry the request's op; error cases replace this with a Fehler message.
    TEtsNachricht a(TEtsArt::Antwort, l.Op());
    // The lock lasts until the end of the loop body, so it also covers EtsSende.
    std::lock_guard<std::mutex> lock(Mutex);
    switch (l.Op()) {
      case TEtsOp::Hallo:
        break;
      case TEtsOp::EtsInfo:
        if (!EtsInfoOk) {
          a = TEtsNachricht(TEtsArt::Fehler, l.Op());
          a.Text("no info");
          break;
        }
        a.U32(EtsVersion).U32(0).Text(Utf8ToWin1252(EtsWorkDir)).Text(Utf8ToWin1252(ModulName)).Text(
            Utf8ToWin1252(DllWorkDir));
        break;
      case TEtsOp::ProfileRead: {
        const std::string section = Win1252ToUtf8(l.Text());
        const std::string key = Win1252ToUtf8(l.Text());
        const auto it = Profil.find({section, key});
        a.Bool(it != Profil.end()).Text(it != Profil.end() ? Utf8ToWin1252(it->second) : "");
        break;
      }
      case TEtsOp::ProfileWrite: {
        const std::string section = Win1252ToUtf8(l.Text());
        const std::string key = Win1252ToUtf8(l.Text());
        const std::string value = Win1252ToUtf8(l.Text());
        // Geschrieben keeps every write in order, duplicates included, while Profil keeps only the
        // last value per section and key.
        Geschrieben.emplace_back(section, key, value);
        Profil[{section, key}] = value;
        a.I32(1);
        break;
      }
      case TEtsOp::DalDeviceParam: {
        // Device parameter n carries parameter id n, whose display order is n.
        const int mode = l.I32();
        // DalPos is a member, so the enumeration position survives across connections. With
        // parameters 3 and 7: FIRST yields 3, NEXT yields 7, and the following NEXT yields
        // DAL_END.
        if (mode == DAL_FIRST) DalPos = 0;
        auto it = GeraeteParameter.begin();
        // Clamping keeps advance from moving past end() when DalPos exceeds the map size.
        std::advance(it, std::min(DalPos, GeraeteParameter.size()));
        if (it == GeraeteParameter.end() || (mode != DAL_FIRST && mode != DAL_NEXT)) {
          a.I32(DAL_END);
          break;
        }
        ++DalPos;
        DAL_DEVICE_PARAM p{};
        p.Size = sizeof p;
        p.DeviceParamId = it->first;
        p.ParameterId = it->first;
        p.Value = it->second;
        a.I32(DAL_OK).Bytes(&p, sizeof p);
        break;
      }
      case TEtsOp::DalFindDeviceParam: {
        // By display order only: the parameters here have no names.
        l.I32();
        const std::uint16_t reihenfolge = l.U16();
        const bool nachName = l.Bool();
        l.Text();
        // A lookup by name always ends with DAL_END; only a lookup by display order can succeed.
        const auto it = nachName ? GeraeteParameter.end() : GeraeteParameter.find(reihenfolge);
        if (it == GeraeteParameter.end()) {
          a.I32(DAL_END);
          break;
        }
        DAL_DEVICE_PARAM p{};
        p.Size = sizeof p;
        p.DeviceParamId = p.ParameterId = it->first;
        p.Value = it->second;
        DAL_PARAMETER d{};
        d.Size = sizeof d;
        d.ParameterId = it->first;
        d.DisplayOrder = static_cast<std::int16_t>(it->first);
        a.I32(DAL_OK).Bytes(&p, sizeof p).Bytes(&d, sizeof d);
        break;
      }
      case TEtsOp::DalParameter: {
        // Any id gets DAL_OK, whether or not it is in GeraeteParameter.
        l.I32();
        const int id = l.I32();
        DAL_PARAMETER d{};
        d.Size = sizeof d;
        d.ParameterId = id;
        d.DisplayOrder = static_cast<std::int16_t>(id);
        a.I32(DAL_OK).Bytes(&d, sizeof d);
        break;
      }
      case TEtsOp::DalDevice: {
        const int mode = l.I32();
        DAL_DEVICE d{};
        d.Size = sizeof d;
        // DeviceId is read before the mode check, and ApplicationId is always 1.
        d.DeviceId = l.I32();
        d.ApplicationId = 1;
        if (mode != DAL_BY_ID) {
          a.I32(DAL_ERR);
          break;
        }
        a.I32(DAL_OK).Bytes(&d, sizeof d);
        break;
      }
      case TEtsOp::DalCommObject:
      case TEtsOp::DalDeviceObject:
      case TEtsOp::DalSubToObject: {
        // Enumerations only; links filtered by their device object.
        const int mode = l.I32();
        // Braced initialisers evaluate left to right, so the first two I32 reads land in filter[0]
        // and filter[1] in request order.
        std::int32_t filter[3] = {l.I32(), l.I32(), 0};
        if (l.Op() != TEtsOp::DalDeviceObject) filter[2] = l.I32();
        // Each op keeps its own cursor; operator[] starts an unseen op at 0.
        std::size_t& pos = Cursor[int(l.Op())];
        if (mode == DAL_FIRST) pos = 0;
        if (mode != DAL_FIRST && mode != DAL_NEXT) {
          a.I32(DAL_ERR);
          break;
        }
        if (l.Op() == TEtsOp::DalCommObject) {
          // A negative ObjektAnzahl counts as zero objects. Position 0 yields CommObjectId 1 and
          // ObjectNumber 0.
          if (pos >= static_cast<std::size_t>(std::max(ObjektAnzahl, 0))) {
            a.I32(DAL_END);
            break;
          }
          DAL_COMM_OBJECT c{};
          c.Size = sizeof c;
          c.CommObjectId = static_cast<std::int32_t>(pos) + 1;
          c.ObjectNumber = static_cast<std::int16_t>(pos++);
          a.I32(DAL_OK).Bytes(&c, sizeof c);
        } else if (l.Op() == TEtsOp::DalDeviceObject) {
          if (pos >= GeraeteObjekte.size()) {
            a.I32(DAL_END);
            break;
          }
          DAL_DEVICE_OBJECT o{};
          o.Size = sizeof o;
          // DeviceId echoes the request's second filter value.
          o.DeviceId = filter[1];
          o.DeviceObjectId = GeraeteObjekte[pos].first;
          o.ObjectNumber = static_cast<std::int16_t>(GeraeteObjekte[pos++].second);
          o.Present = 1;
          a.I32(DAL_OK).Bytes(&o, sizeof o);
        } else {
          while (pos < Links.size() && Links[pos].first != filter[2]) ++pos;
          if (pos >= Links.size()) {
            a.I32(DAL_END);
            break;
          }
          DAL_SUB_TO_OBJECT k{};
          k.Size = sizeof k;
          k.LinkId = static_cast<std::int32_t>(pos) + 1;
          k.DeviceObjectId = Links[pos].first;
          k.SubgroupId = Links[pos++].second;
          a.I32(DAL_OK).Bytes(&k, sizeof k);
        }
        break;
      }
      case TEtsOp::DalSubgroup: {
        const int mode = l.I32();
        const int id = l.I32();
        const auto it = Untergruppen.find(id);
        if (mode != DAL_BY_ID || it == Untergruppen.end()) {
          a.I32(DAL_ERR);
          break;
        }
        DAL_SUBGROUP g{};
        g.Size = sizeof g;
        g.SubgroupId = id;
        g.Address = it->second;
        a.I32(DAL_OK).Bytes(&g, sizeof g);
        break;
      }
      case TEtsOp::MeterOpen:
        // Ids start at 1 and keep rising across connections.
        a.I32(++MeterId);  // each meter its own id, as ETS gives them
        break;
      case TEtsOp::MeterText: {
        l.I32();
        l.I32();
        const std::string text = Win1252ToUtf8(l.Text());
        MeterTexte.push_back(text);
        // An empty AbbruchBeiText never matches; once set, AbbruchGesetzt stays true.
        if (!AbbruchBeiText.empty() && text == AbbruchBeiText) AbbruchGesetzt = true;
        a.I32(1);
        break;
      }
      case TEtsOp::MeterAbort:
        a.I32(AbbruchGesetzt ? 1 : 0);
        break;
      case TEtsOp::MeterCaption:
      case TEtsOp::MeterClose:
      case TEtsOp::MeterPosition:
      case TEtsOp::MeterShow:
        a.I32(1);
        break;
      default:
        a = TEtsNachricht(TEtsArt::Fehler, l.Op());
        a.Text("not served by the test peer");
        break;
    }
    // When a send fails the connection ends, and Lauf closes fd.
    if (!EtsSende(fd, a)) return;
  }
}
