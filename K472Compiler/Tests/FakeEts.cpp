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
  char vorlage[] = "/tmp/k47compilerXXXXXX";
  Pfad = std::string(::mkdtemp(vorlage)) + "/ets.sock";
  Server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un adr{};
  adr.sun_family = AF_UNIX;
  std::strncpy(adr.sun_path, Pfad.c_str(), sizeof(adr.sun_path) - 1);
  ::bind(Server, reinterpret_cast<sockaddr*>(&adr), sizeof(adr));
  ::listen(Server, 4);
  ::setenv(EtsSocketUmgebung, Pfad.c_str(), 1);
  Faden = std::thread([this] { Lauf(); });
}

TFakeEts::~TFakeEts() {
  Ende = true;
  Faden.join();
  ::close(Server);
  ::unsetenv(EtsSocketUmgebung);
  std::filesystem::remove_all(std::filesystem::path(Pfad).parent_path());
}

void TFakeEts::Lauf() {
  while (!Ende) {
    pollfd p{Server, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(Server, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Bediene(fd);
    ::close(fd);
  }
}

void TFakeEts::Bediene(int fd) {
  while (!Ende) {
    std::vector<std::uint8_t> payload;
    const TEtsEmpfang e = EtsEmpfange(fd, payload, 20);
    if (e == TEtsEmpfang::Zeitablauf) continue;
    if (e != TEtsEmpfang::Ok) return;
    TEtsLeser l(payload);
    TEtsNachricht a(TEtsArt::Antwort, l.Op());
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
        Geschrieben.emplace_back(section, key, value);
        Profil[{section, key}] = value;
        a.I32(1);
        break;
      }
      case TEtsOp::DalDeviceParam: {
        // Device parameter n carries parameter id n, whose display order is n.
        const int mode = l.I32();
        if (mode == DAL_FIRST) DalPos = 0;
        auto it = GeraeteParameter.begin();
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
      case TEtsOp::DalParameter: {
        l.I32();
        const int id = l.I32();
        DAL_PARAMETER d{};
        d.Size = sizeof d;
        d.ParameterId = id;
        d.DisplayOrder = static_cast<std::int16_t>(id);
        a.I32(DAL_OK).Bytes(&d, sizeof d);
        break;
      }
      case TEtsOp::MeterOpen:
        a.I32(1);
        break;
      case TEtsOp::MeterText: {
        l.I32();
        l.I32();
        const std::string text = Win1252ToUtf8(l.Text());
        MeterTexte.push_back(text);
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
    if (!EtsSende(fd, a)) return;
  }
}
