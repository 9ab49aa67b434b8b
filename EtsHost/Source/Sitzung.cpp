#include "Sitzung.h"

#include <Win1252.h>
#include <WinProfile.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

namespace EtsHost {
namespace {
volatile std::sig_atomic_t gAbbruch = 0;
void BeiSigint(int) { gAbbruch = 1; }

constexpr int VerbindungsWartenMs = 20000;
constexpr int EndeWartenMs = 10000;
// How long a plug-in told that ETS set the session back may take to end.
constexpr int RuecknahmeWartenMs = 3000;

void Log(const std::string& t) { std::cerr << "etshost: " << t << std::endl; }

// Waits up to `ms` for the child `pid` to end and reaps it; true when it
// ended (its status in `status`). Waits on the process's descriptor, so the
// end is seen at once; where the kernel has none, it looks every 5 ms. With
// `ueberhoeren`, it meanwhile reads whatever the child sends on that
// connection and acts on none of it (a closed connection is closed here and
// set to -1).
bool KindEnde(pid_t pid, int ms, int& status, int* ueberhoeren = nullptr) {
  const int pfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  const auto bis = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool geendet = false;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      geendet = true;
      break;
    }
    const auto rest =
        std::chrono::duration_cast<std::chrono::milliseconds>(bis - std::chrono::steady_clock::now()).count();
    if (rest <= 0) break;
    const int fd = ueberhoeren ? *ueberhoeren : -1;
    pollfd p[2];
    nfds_t n = 0;
    if (fd >= 0) p[n++] = pollfd{fd, POLLIN, 0};
    if (pfd >= 0) p[n++] = pollfd{pfd, POLLIN, 0};
    ::poll(p, n, static_cast<int>(pfd >= 0 ? rest : std::min<long long>(rest, 5)));
    if (fd >= 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char puffer[65536];
      const ssize_t r = ::recv(fd, puffer, sizeof puffer, MSG_DONTWAIT);
      if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        ::close(fd);
        *ueberhoeren = -1;
      }
    }
  }
  if (pfd >= 0) ::close(pfd);
  return geendet;
}

std::string ZuUtf8(const std::string& w) { return Win1252ToUtf8(w); }
}  // namespace

void AbbruchBehandeln() {
  struct sigaction sa{};
  sa.sa_handler = BeiSigint;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
}
bool AbbruchGedrueckt() { return gAbbruch != 0; }
void AbbruchZuruecksetzen() { gAbbruch = 0; }

TSitzung::TSitzung(TProjektDb& db, TBus& bus) : Db_(db), Bus_(bus) {}

TSitzung::~TSitzung() {
  // A plug-in still running here was not stopped in order (Ctrl-C, a
  // failed session): the session transaction has set the project back.
  NachRuecknahmeBeenden();
  if (Lausch_ >= 0) ::close(Lausch_);
  if (!Ordner_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(Ordner_, ec);
  }
}

void TSitzung::Starten(const std::filesystem::path& plugin, const std::string& modulName) {
  if (!std::filesystem::exists(plugin)) throw ESitzung("plug-in program not found: " + plugin.string());
  Modul_ = modulName;
  // A private folder: only this user can reach the socket inside.
  const char* basis = std::getenv("XDG_RUNTIME_DIR");
  std::string muster = std::string(basis && *basis ? basis : "/tmp") + "/etshost-XXXXXX";
  std::vector<char> puffer(muster.begin(), muster.end());
  puffer.push_back(0);
  if (!::mkdtemp(puffer.data())) throw ESitzung("cannot make the socket folder: " + std::string(strerror(errno)));
  Ordner_ = puffer.data();
  ::chmod(Ordner_.c_str(), 0700);
  std::string pfad = (Ordner_ / "ets.sock").string();
  sockaddr_un adr{};
  if (pfad.size() >= sizeof(adr.sun_path)) throw ESitzung("socket path too long: " + pfad);
  Lausch_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  adr.sun_family = AF_UNIX;
  std::memcpy(adr.sun_path, pfad.c_str(), pfad.size() + 1);
  if (Lausch_ < 0 || ::bind(Lausch_, reinterpret_cast<sockaddr*>(&adr), sizeof(adr)) != 0 ||
      ::listen(Lausch_, 4) != 0)
    throw ESitzung("cannot listen on " + pfad + ": " + strerror(errno));

  Pid_ = ::fork();
  if (Pid_ < 0) throw ESitzung("cannot start the plug-in: " + std::string(strerror(errno)));
  if (Pid_ == 0) {
    // Its own process group: Ctrl-C at the terminal is ETS's (the meter's
    // abort), not a signal to the plug-in.
    ::setpgid(0, 0);
    ::setenv(EtsSocketUmgebung, pfad.c_str(), 1);
    std::string prog = plugin.string();
    ::execl(prog.c_str(), prog.c_str(), modulName.c_str(), static_cast<char*>(nullptr));
    std::cerr << "etshost: cannot run " << prog << ": " << strerror(errno) << std::endl;
    ::_exit(127);
  }

  // Accept the plug-in; a client of another user id is turned away.
  int bisher = 0;
  while (Fd_ < 0) {
    pollfd p{Lausch_, POLLIN, 0};
    int r = ::poll(&p, 1, 200);
    if (r < 0 && errno != EINTR) throw ESitzung("poll: " + std::string(strerror(errno)));
    if (r > 0) {
      int fd = ::accept4(Lausch_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      uid_t uid = 0;
      if (!EtsPeerUid(fd, uid) || uid != ::getuid()) {
        Log("refused a connection of user id " + std::to_string(uid));
        ::close(fd);
        continue;
      }
      Fd_ = fd;
      break;
    }
    int status = 0;
    if (::waitpid(Pid_, &status, WNOHANG) == Pid_) {
      Pid_ = -1;
      throw ESitzung("the plug-in ended before it connected (" +
                     std::string(WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                   : "signal " + std::to_string(WTERMSIG(status))) +
                     ")");
    }
    if (AbbruchGedrueckt()) throw ESitzung("interrupted");
    bisher += 200;
    if (bisher >= VerbindungsWartenMs) throw ESitzung("the plug-in did not connect within 20 s");
  }
  // Nobody else can connect from now on.
  ::close(Lausch_);
  Lausch_ = -1;
  ::unlink(pfad.c_str());

  // The plug-in greets first.
  std::vector<std::uint8_t> payload;
  bool zeit = false;
  if (!Empfangen(payload, VerbindungsWartenMs, zeit) || zeit) throw ESitzung("the plug-in did not greet");
  Anfrage(payload);
}

std::string TSitzung::PluginEnde() {
  if (Pid_ <= 0) return "the plug-in has ended";
  int status = 0;
  if (!KindEnde(Pid_, 1000, status)) return "the plug-in closed the connection";
  Pid_ = -1;
  if (WIFSIGNALED(status)) return "the plug-in was ended by signal " + std::to_string(WTERMSIG(status));
  SelbstBeendet_ = WEXITSTATUS(status) == 0;
  return "the plug-in ended with exit code " + std::to_string(WEXITSTATUS(status));
}

bool TSitzung::Empfangen(std::vector<std::uint8_t>& payload, int wartenMs, bool& zeitablauf) {
  zeitablauf = false;
  if (Fd_ < 0) return false;
  switch (EtsEmpfange(Fd_, payload, wartenMs)) {
    case TEtsEmpfang::Ok:
      return true;
    case TEtsEmpfang::Zeitablauf:
      zeitablauf = true;
      return true;
    case TEtsEmpfang::ZuGross:
      Log("refused an oversized message from the plug-in; closing the connection");
      EtsSende(Fd_, TEtsNachricht(TEtsArt::Fehler, TEtsOp::Hallo).Text("message too large"));
      break;
    case TEtsEmpfang::Geschlossen:
    case TEtsEmpfang::Fehler:
      break;
  }
  ::close(Fd_);
  Fd_ = -1;
  return false;
}

void TSitzung::AbbruchPruefen(const std::string& wobei) const {
  if (AbbruchGedrueckt() && Meter_.empty()) throw ESitzung("interrupted " + wobei);
}

void TSitzung::Bedienen(int wartenMs) {
  for (;;) {
    std::vector<std::uint8_t> payload;
    bool zeit = false;
    if (!Empfangen(payload, wartenMs, zeit)) return;
    if (zeit) return;
    Anfrage(payload);
    wartenMs = 0;
  }
}

TRueckrufErgebnis TSitzung::Rueckruf(const TEtsNachricht& rueckruf) {
  Bedienen(0);
  if (Fd_ < 0) throw ESitzung(PluginEnde());
  AbbruchPruefen();
  // The callback's writes to the profile file are one write, made when the
  // plug-in answers (or goes away).
  TProfilBuendel buendel;
  TEtsOp op = TEtsLeser(rueckruf.Daten()).Op();
  Zurueck_ = false;
  if (!EtsSende(Fd_, rueckruf)) throw ESitzung(PluginEnde());
  if (op == TEtsOp::CbStop) {
    Gestoppt_ = true;
    return {};
  }
  // Until the answer, ETS changes nothing but what the plug-in writes.
  Beigegeben_.clear();
  struct TImRueckruf {
    bool* Flag;
    ~TImRueckruf() { *Flag = false; }
  } imRueckruf{&ImRueckruf_};
  ImRueckruf_ = true;
  TRueckrufErgebnis e;
  for (;;) {
    std::vector<std::uint8_t> payload;
    bool zeit = false;
    if (!Empfangen(payload, 200, zeit)) throw ESitzung(PluginEnde() + " without answering the callback");
    AbbruchPruefen();
    if (zeit) continue;
    try {
      TEtsLeser l(payload);
      if (l.Art() == TEtsArt::Anfrage) {
        Anfrage(payload);
        continue;
      }
      if (l.Art() == TEtsArt::Fehler) throw ESitzung("the plug-in refused the callback: " + l.Text());
      if (l.Art() != TEtsArt::RueckrufAntwort || l.Op() != op) throw EEtsProtokoll("unexpected message");
      e.Result = l.I32();
      e.Finished = l.Bool();
      if (op == TEtsOp::CbExportDevice) {
        std::uint32_t n = l.U32();
        for (std::uint32_t i = 0; i < n; ++i) e.Dateien.push_back(ZuUtf8(l.Text()));
      } else if (op == TEtsOp::CbDoReconstruct) {
        e.DateiName = ZuUtf8(l.Text());
      }
      l.Ende();
      break;
    } catch (const EEtsProtokoll& ex) {
      Log(std::string("refused a malformed message from the plug-in: ") + ex.what());
      EtsSende(Fd_, TEtsNachricht(TEtsArt::Fehler, TEtsOp::Hallo).Text(ex.what()));
    }
  }
  ImRueckruf_ = false;
  // A callback that hands the device back with success is a lasting point;
  // one answered with failure leaves the project as it was at the last one.
  // A callback that goes on with visible editing hands the device back
  // later, with ReturnToEts.
  if (e.Finished) {
    if (e.Result == 1)
      Behalten();
    else
      Db_.Zuruecknehmen();
  }
  ProfilBuendelSchreiben();
  // Visible editing: ETS waits until the plug-in returns. The profile file
  // is written as soon as the plug-in pauses (10 ms without a request).
  bool offen = false;
  while (!e.Finished && !Zurueck_) {
    std::vector<std::uint8_t> payload;
    bool zeit = false;
    if (!Empfangen(payload, offen ? 10 : 200, zeit)) throw ESitzung(PluginEnde() + " while editing");
    AbbruchPruefen("while the plug-in was editing");
    if (zeit) {
      if (offen) ProfilBuendelSchreiben();
      offen = false;
      continue;
    }
    Anfrage(payload);
    offen = true;
  }
  return e;
}

void TSitzung::Beenden() {
  // What the plug-in writes to the profile file while it closes is one write.
  TProfilBuendel buendel;
  if (Fd_ >= 0) {
    if (!Gestoppt_) EtsSende(Fd_, TEtsNachricht(TEtsArt::Rueckruf, TEtsOp::CbStop));
    Gestoppt_ = true;
    // Serve what the plug-in still asks while it closes.
    for (int gewartet = 0; Fd_ >= 0 && gewartet < EndeWartenMs; gewartet += 100) Bedienen(100);
  }
  if (Fd_ >= 0) {
    ::close(Fd_);
    Fd_ = -1;
  }
  if (Pid_ > 0) {
    int status = 0;
    if (KindEnde(Pid_, EndeWartenMs, status)) {
      Pid_ = -1;
      return;
    }
    Log("the plug-in did not end after the stop request; killing it");
    ::kill(Pid_, SIGKILL);
    ::waitpid(Pid_, nullptr, 0);
    Pid_ = -1;
  }
}

// ---------------------------------------------------------------- requests

std::filesystem::path TSitzung::ProfilDatei() const {
  // The module name comes from the plug-in: only a plain file name is used.
  if (Modul_.empty() || Modul_ == "." || Modul_ == ".." || Modul_.find('/') != std::string::npos ||
      Modul_.find('\0') != std::string::npos)
    return {};
  return std::filesystem::path(Db_.EtsInfo().LibDir) / (Modul_ + ".ini");
}

void TSitzung::ProfilSpiegeln(const std::string& sektion, const std::string& schluessel, const std::string& wert) {
  auto datei = ProfilDatei();
  if (datei.empty()) return;
  std::string s = sektion;
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  std::error_code ec;
  std::filesystem::create_directories(datei.parent_path(), ec);
  // The file is rewritten only when the key's value there differs (the
  // whole table is mirrored at every greeting).
  std::string jetzt;
  const std::string fehlt(1, '\x01');
  GetPrivateProfileStringA(s, schluessel, fehlt, jetzt, 0x10000, datei.string());
  if (jetzt == wert) return;
  if (!WritePrivateProfileStringA(s, schluessel, wert, datei.string()))
    Log("cannot write the profile key " + s + "/" + schluessel + " into " + datei.string());
}

void TSitzung::Behalten() {
  try {
    Db_.Behalten();
  } catch (const EProjekt& e) {
    Verweigern(e.what());
  }
  ProfilBuendelSchreiben();
}

void TSitzung::NachRuecknahmeBeenden() {
  if (Pid_ > 0) {
    // Told that ETS set the session back, the plug-in ends by itself and
    // leaves no mark of a device left open: nothing of the session was
    // lost. What it sends meanwhile is not acted on. Without a connection
    // to tell it, or when it does not end in time, it is killed.
    const bool gesagt = Fd_ >= 0 && EtsSende(Fd_, TEtsNachricht(TEtsArt::SitzungsEnde, TEtsOp::CbStop));
    int status = 0;
    if (!gesagt || !KindEnde(Pid_, RuecknahmeWartenMs, status, &Fd_)) {
      if (gesagt)
        Log("the plug-in did not end within " + std::to_string(RuecknahmeWartenMs / 1000) +
            " s of the session's end; killing it");
      ::kill(Pid_, SIGKILL);
      ::waitpid(Pid_, nullptr, 0);
    }
    Pid_ = -1;
  }
  if (Fd_ >= 0) {
    ::close(Fd_);
    Fd_ = -1;
  }
}

void TSitzung::Verweigern(const std::string& grund) {
  Db_.Verweigern();
  if (!Db_.SitzungVerweigert()) return;
  // Nothing the plug-in does from now on can last: the user is not left
  // editing on. The plug-in is ended at once, in place of an answer, so it
  // neither shows the refusal nor waits for anything.
  NachRuecknahmeBeenden();
  // An open meter's line ends here, before the message.
  if (!Meter_.empty() && isatty(2)) std::cerr << std::endl;
  Meter_.clear();
  throw ESitzungVerweigert("the session was refused: " + grund +
                           "; nothing it would write from now on could last, so the plug-in was ended");
}

namespace {
// The name of a request kind for the count per kind.
std::string ArtName(int op) {
  static const std::map<int, const char*> namen = {
      {int(TEtsOp::Hallo), "Hallo"},
      {int(TEtsOp::DalProject), "DalProject"},
      {int(TEtsOp::DalArea), "DalArea"},
      {int(TEtsOp::DalLine), "DalLine"},
      {int(TEtsOp::DalDevice), "DalDevice"},
      {int(TEtsOp::DalDeviceObject), "DalDeviceObject"},
      {int(TEtsOp::DalDeviceParam), "DalDeviceParam"},
      {int(TEtsOp::DalParameter), "DalParameter"},
      {int(TEtsOp::DalCommObject), "DalCommObject"},
      {int(TEtsOp::DalMaingroup), "DalMaingroup"},
      {int(TEtsOp::DalMiddlegroup), "DalMiddlegroup"},
      {int(TEtsOp::DalSubgroup), "DalSubgroup"},
      {int(TEtsOp::DalSubToObject), "DalSubToObject"},
      {int(TEtsOp::DalFindDeviceParam), "DalFindDeviceParam"},
      {int(TEtsOp::DalParamValueObjects), "DalParamValueObjects"},
      {int(TEtsOp::DalRecordsById), "DalRecordsById"},
      {int(TEtsOp::CoLink), "CoLink"},
      {int(TEtsOp::CoUnlink), "CoUnlink"},
      {int(TEtsOp::CoSetParameterValue), "CoSetParameterValue"},
      {int(TEtsOp::SetObjectFlag), "SetObjectFlag"},
      {int(TEtsOp::SetSendFlag), "SetSendFlag"},
      {int(TEtsOp::CreateGroupAddress), "CreateGroupAddress"},
      {int(TEtsOp::BlobRead), "BlobRead"},
      {int(TEtsOp::BlobWrite), "BlobWrite"},
      {int(TEtsOp::EtsInfo), "EtsInfo"},
      {int(TEtsOp::ReturnToEts), "ReturnToEts"},
      {int(TEtsOp::ProfileRead), "ProfileRead"},
      {int(TEtsOp::ProfileWrite), "ProfileWrite"},
  };
  const auto it = namen.find(op);
  return it != namen.end() ? it->second : "kind " + std::to_string(op);
}

bool IstDalLesen(TEtsOp op) { return op >= TEtsOp::DalProject && op <= TEtsOp::DalSubToObject; }
}  // namespace

std::string TSitzung::Kosten() const {
  std::string zeile = "ETS side: profile requests " + std::to_string(ProfilLesen_ + ProfilSchreiben_) + " (reads " +
                      std::to_string(ProfilLesen_) + ", writes " + std::to_string(ProfilSchreiben_) +
                      "), database commits " + std::to_string(TProjektDb::Commits() - CommitsAmAnfang_) +
                      ", link requests " + std::to_string(Anfragen_) + "\n";
  const char* jeArt = std::getenv("ETSHOST_ANFRAGEN_JE_ART");
  if (!jeArt || !*jeArt) return zeile;
  static const char* modi[] = {"", " first", " next", " by id"};
  zeile += "link requests by kind:";
  for (const auto& [art, n] : JeArt_)
    zeile += " " + ArtName(art.first) + (art.second >= 1 && art.second <= 3 ? modi[art.second] : "") + "=" +
             std::to_string(n);
  return zeile + "\n";
}

void TSitzung::Ablehnen(TEtsOp op, const std::string& grund) {
  Log("refused a request of the plug-in: " + grund);
  if (Fd_ >= 0) EtsSende(Fd_, TEtsNachricht(TEtsArt::Fehler, op).Text(grund));
}

void TSitzung::Anfrage(const std::vector<std::uint8_t>& payload) {
  AbbruchPruefen();
  ++Anfragen_;
  TEtsOp op = TEtsOp::Hallo;
  try {
    TEtsLeser l(payload);
    op = l.Op();
    if (l.Art() != TEtsArt::Anfrage) throw EEtsProtokoll("not a request");
    int modus = 0;
    if (IstDalLesen(op)) {
      TEtsLeser kopie(payload);
      modus = kopie.I32();
    }
    ++JeArt_[{int(op), modus}];
    if (!EtsLaesstDatenbank(op)) Beigegeben_.clear();
    Antworte(l, payload);
  } catch (const EEtsProtokoll& e) {
    Ablehnen(op, e.what());
  } catch (const EProjekt& e) {
    // Outside a session, the one request is refused with the reason.
    Verweigern(e.what());
    Ablehnen(op, e.what());
  }
}

// ---------------------------------------------------------------- dispatch

const std::map<TEtsOp, TSitzung::TBehandler>& TSitzung::Behandler() {
  static const std::map<TEtsOp, TBehandler> tabelle = {
      // database reads
      {TEtsOp::Hallo, &TSitzung::Hallo},
      {TEtsOp::DalProject, &TSitzung::Dal<DAL_PROJECT, 1>},
      {TEtsOp::DalArea, &TSitzung::Dal<DAL_AREA, 2>},
      {TEtsOp::DalLine, &TSitzung::Dal<DAL_LINE, 2>},
      {TEtsOp::DalDevice, &TSitzung::Dal<DAL_DEVICE, 5>},
      {TEtsOp::DalDeviceObject, &TSitzung::Dal<DAL_DEVICE_OBJECT, 2>},
      {TEtsOp::DalDeviceParam, &TSitzung::Dal<DAL_DEVICE_PARAM, 2>},
      {TEtsOp::DalParameter, &TSitzung::Dal<DAL_PARAMETER, 3>},
      {TEtsOp::DalCommObject, &TSitzung::Dal<DAL_COMM_OBJECT, 3>},
      {TEtsOp::DalMaingroup, &TSitzung::Dal<DAL_MAINGROUP, 2>},
      {TEtsOp::DalMiddlegroup, &TSitzung::Dal<DAL_MIDDLEGROUP, 2>},
      {TEtsOp::DalSubgroup, &TSitzung::Dal<DAL_SUBGROUP, 2>},
      {TEtsOp::DalSubToObject, &TSitzung::Dal<DAL_SUB_TO_OBJECT, 3>},
      {TEtsOp::DalFindDeviceParam, &TSitzung::FindDeviceParam},
      {TEtsOp::DalRecordsById, &TSitzung::RecordsById},
      {TEtsOp::DalParamValueObjects, &TSitzung::ParamValueObjects},
      {TEtsOp::EtsInfo, &TSitzung::EtsInfoLesen},
      // database writes
      {TEtsOp::CoLink, &TSitzung::CoLink},
      {TEtsOp::CoUnlink, &TSitzung::CoUnlink},
      {TEtsOp::CoSetParameterValue, &TSitzung::CoSetParameterValue},
      {TEtsOp::SetObjectFlag, &TSitzung::SetObjectFlag},
      {TEtsOp::SetSendFlag, &TSitzung::SetSendFlag},
      {TEtsOp::CreateGroupAddress, &TSitzung::CreateGroupAddress},
      {TEtsOp::ReturnToEts, &TSitzung::ReturnToEts},
      // BLOB and profile
      {TEtsOp::BlobRead, &TSitzung::BlobRead},
      {TEtsOp::BlobWrite, &TSitzung::BlobWrite},
      {TEtsOp::ProfileRead, &TSitzung::ProfileRead},
      {TEtsOp::ProfileWrite, &TSitzung::ProfileWrite},
      // progress meter
      {TEtsOp::MeterOpen, &TSitzung::MeterOpen},
      {TEtsOp::MeterCaption, &TSitzung::MeterCaption},
      {TEtsOp::MeterText, &TSitzung::MeterText},
      {TEtsOp::MeterPosition, &TSitzung::MeterPosition},
      {TEtsOp::MeterShow, &TSitzung::MeterShow},
      {TEtsOp::MeterAbort, &TSitzung::MeterAbort},
      {TEtsOp::MeterClose, &TSitzung::MeterClose},
      // bus
      {TEtsOp::EibSetAddress, &TSitzung::EibSetAddress},
      {TEtsOp::EibStartComm, &TSitzung::EibStartComm},
      {TEtsOp::EibStopComm, &TSitzung::EibStopComm},
      {TEtsOp::EibGetRomMask, &TSitzung::EibGetRomMask},
      {TEtsOp::EibReadMemBlock, &TSitzung::EibReadMemBlock},
      {TEtsOp::EibWriteMemBlock, &TSitzung::EibWriteMemBlock},
      {TEtsOp::EibReadUserMemBlock, &TSitzung::EibReadUserMemBlock},
      {TEtsOp::EibWriteUserMemBlock, &TSitzung::EibWriteUserMemBlock},
      {TEtsOp::EibResetEibBcu, &TSitzung::EibResetEibBcu},
      {TEtsOp::EibExecuteProcedure, &TSitzung::EibExecuteProcedure},
      {TEtsOp::EibDbDoDownload2, &TSitzung::EibDbDoDownload2},
  };
  return tabelle;
}

void TSitzung::Antworte(TEtsLeser& l, const std::vector<std::uint8_t>& payload) {
  const TEtsOp op = l.Op();
  const auto& tabelle = Behandler();
  const auto it = tabelle.find(op);
  if (it == tabelle.end()) throw EEtsProtokoll("unknown request " + std::to_string(static_cast<int>(op)));
  TEtsNachricht a(TEtsArt::Antwort, op);
  (this->*(it->second))(l, a);
  // An answer the link cannot carry is refused with a reason instead of
  // being dropped, so the plug-in does not wait for it for ever.
  if (a.Daten().size() > EtsMaxNachricht)
    throw EEtsProtokoll("the answer has " + std::to_string(a.Daten().size()) +
                        " bytes, more than the ETS link carries (" + std::to_string(EtsMaxNachricht) + " bytes)");
  if (ImRueckruf_) BeigabenSenden(op, payload);
  EtsSende(Fd_, a);
}

std::vector<std::uint8_t> TSitzung::Beantworten(const TEtsNachricht& anfrage) {
  TEtsLeser l(anfrage.Daten());
  const TEtsOp op = l.Op();
  const auto cursor = Cursor_.find(op);
  const bool hatteCursor = cursor != Cursor_.end();
  const auto gesichert = hatteCursor ? cursor->second : std::pair<std::vector<int>, std::size_t>{};
  TEtsNachricht a(TEtsArt::Antwort, op);
  (this->*(Behandler().at(op)))(l, a);
  if (hatteCursor)
    Cursor_[op] = gesichert;
  else
    Cursor_.erase(op);
  return a.Daten();
}

void TSitzung::BeigabenSenden(TEtsOp op, const std::vector<std::uint8_t>& payload) {
  if (op != TEtsOp::DalCommObject && op != TEtsOp::DalSubToObject) return;
  TEtsLeser l(payload);
  const int mode = l.I32(), id = l.I32(), f1 = l.I32(), f2 = l.I32();
  TEtsNachricht beigabe(TEtsArt::Beigabe, op);
  std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>> paare;
  std::size_t groesse = 0;
  const auto dazu = [&](const TEtsNachricht& anfrage) {
    if (groesse > EtsMaxNachricht / 2 || anfrage.Daten() == payload || !Beigegeben_.insert(anfrage.Daten()).second)
      return;
    try {
      auto antwort = Beantworten(anfrage);
      groesse += anfrage.Daten().size() + antwort.size() + 8;
      paare.emplace_back(anfrage.Daten(), std::move(antwort));
    } catch (const EProjekt&) {
      // A damaged record is not answered in advance: the plug-in's own read
      // of it is refused with the reason.
      Beigegeben_.erase(anfrage.Daten());
    }
  };
  const auto nachId = [](TEtsOp art, int id, int filter) {
    TEtsNachricht a(TEtsArt::Anfrage, art);
    a.I32(DAL_BY_ID).I32(id);
    for (int i = 0; i < filter; ++i) a.I32(-1);
    return a;
  };
  try {
    BeigabenSammeln(op, mode, id, f1, f2, dazu, nachId);
  } catch (const EProjekt&) {
  }
  if (paare.empty()) return;
  beigabe.U32(static_cast<std::uint32_t>(paare.size()));
  for (const auto& [anfrage, antwort] : paare) beigabe.Bytes(anfrage.data(), anfrage.size()).Bytes(antwort.data(), antwort.size());
  EtsSende(Fd_, beigabe);
}

template <typename FDazu, typename FNachId>
void TSitzung::BeigabenSammeln(TEtsOp op, int mode, int id, int f1, int f2, const FDazu& dazu, const FNachId& nachId) {
  if (op == TEtsOp::DalCommObject) {
    // A communication object by id: the others of its application.
    DAL_COMM_OBJECT c{};
    if (mode != DAL_BY_ID || f1 != -1 || f2 != -1 || !Db_.Lies(id, c)) return;
    for (int k : Db_.CommObjectIds(-1, c.ApplicationId)) dazu(nachId(TEtsOp::DalCommObject, k, 2));
  } else {
    // The links of one device object: those of the device's other objects,
    // and the group addresses of them all.
    const int objekt = f2;
    DAL_DEVICE_OBJECT o{};
    if (mode != DAL_FIRST || id != -1 || f1 != -1 || objekt < 0 || !Db_.Lies(objekt, o)) return;
    for (int y : Db_.DeviceObjectIds(o.DeviceId)) {
      dazu(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::DalSubToObject).I32(DAL_FIRST).I32(-1).I32(-1).I32(y));
      for (int link : Db_.LinkIds(-1, y)) {
        DAL_SUB_TO_OBJECT k{};
        DAL_SUBGROUP s{};
        DAL_MIDDLEGROUP m{};
        if (!Db_.Lies(link, k) || !Db_.Lies(k.SubgroupId, s)) continue;
        dazu(nachId(TEtsOp::DalSubgroup, s.SubgroupId, 1));
        dazu(nachId(TEtsOp::DalMiddlegroup, s.MiddlegroupId, 1));
        if (Db_.Lies(s.MiddlegroupId, m)) dazu(nachId(TEtsOp::DalMaingroup, m.MaingroupId, 1));
      }
    }
  }
}

// ---------------------------------------------------------------- database reads

void TSitzung::Hallo(TEtsLeser& l, TEtsNachricht& a) {
  Modul_ = ZuUtf8(l.Text());
  l.Ende();
  TProfilBuendel buendel;  // the profile file is written once
  for (const auto& e : Db_.ProfilAlle()) ProfilSpiegeln(e.Sektion, e.Schluessel, e.Wert);
  a.I32(1);
}

namespace {
// The ids of a "first" enumeration of the record kind `op` under the filters.
std::vector<int> DalIds(const TProjektDb& db, TEtsOp op, const std::vector<int>& f) {
  switch (op) {
    case TEtsOp::DalProject: return db.ProjectIds();
    case TEtsOp::DalArea: return db.AreaIds(f[1]);
    case TEtsOp::DalLine: return db.LineIds(f[1]);
    case TEtsOp::DalDevice: return db.DeviceIds(f[1], f[2], f[3], f[4]);
    case TEtsOp::DalDeviceObject: return db.DeviceObjectIds(f[1]);
    case TEtsOp::DalDeviceParam: return db.DeviceParamIds(f[1]);
    case TEtsOp::DalParameter: return db.ParameterIds(f[1], f[2]);
    case TEtsOp::DalCommObject: return db.CommObjectIds(f[1], f[2]);
    case TEtsOp::DalMaingroup: return db.MaingroupIds(f[1]);
    case TEtsOp::DalMiddlegroup: return db.MiddlegroupIds(f[1]);
    case TEtsOp::DalSubgroup: return db.SubgroupIds(f[1]);
    case TEtsOp::DalSubToObject: return db.LinkIds(f[1], f[2]);
    default: return {};
  }
}

// The records of `ids` from position `ab` on, read now, as many as the
// link carries in one answer: U32 m, then per id Bool present and the record.
template <typename R>
void RecordsAnhaengen(const TProjektDb& db, TEtsNachricht& a, const std::vector<int>& ids, std::size_t ab) {
  constexpr std::size_t Budget = EtsMaxNachricht / 2;
  const std::size_t m = std::min(ids.size() - std::min(ab, ids.size()), Budget / (sizeof(R) + 8));
  a.U32(static_cast<std::uint32_t>(m));
  for (std::size_t i = ab; i < ab + m; ++i) {
    R r{};
    const bool da = db.Lies(ids[i], r);
    a.Bool(da);
    if (da) a.Bytes(&r, sizeof(R));
  }
}

// The ids of the enumeration from `ab` on, and as many of their records as fit.
template <typename R>
void RestAnhaengen(const TProjektDb& db, TEtsNachricht& a, const std::vector<int>& ids, std::size_t ab) {
  a.U32(static_cast<std::uint32_t>(ids.size() - std::min(ab, ids.size())));
  for (std::size_t i = ab; i < ids.size(); ++i) a.I32(ids[i]);
  RecordsAnhaengen<R>(db, a, ids, ab);
}
}  // namespace

template <typename R, int FilterAnzahl>
void TSitzung::Dal(TEtsLeser& l, TEtsNachricht& a) {
  const TEtsOp op = l.Op();
  int mode = l.I32();
  std::vector<int> f;
  for (int i = 0; i < FilterAnzahl; ++i) f.push_back(l.I32());
  l.Ende();
  auto antwort = [&](int code, const R* r) {
    a.I32(code);
    if (r) a.Bytes(r, sizeof(R));
  };
  if (mode == DAL_FIRST || mode == DAL_NEXT) {
    // "next" without "first" walks an empty enumeration.
    auto& c = Cursor_[op];
    if (mode == DAL_FIRST) c = {DalIds(Db_, op, f), 0};
    // Records removed since the enumeration began are skipped.
    R r{};
    while (c.second < c.first.size())
      if (Db_.Lies(c.first[c.second++], r)) {
        antwort(DAL_OK, &r);
        // "first" hands over the rest of the enumeration at once; the
        // cursor stays behind the first record for a plug-in that asks
        // "next" all the same.
        if (mode == DAL_FIRST) RestAnhaengen<R>(Db_, a, c.first, c.second);
        return;
      }
    return antwort(DAL_END, nullptr);
  }
  if (mode != DAL_BY_ID) return antwort(DAL_ERR, nullptr);
  R r{};
  bool gefunden = Db_.Lies(f[0], r);
  // By id with a device filter: an object or parameter of another device is not found.
  if constexpr (std::is_same_v<R, DAL_DEVICE_OBJECT> || std::is_same_v<R, DAL_DEVICE_PARAM>)
    if (gefunden && f[1] >= 0 && r.DeviceId != f[1]) gefunden = false;
  antwort(gefunden ? DAL_OK : DAL_END, gefunden ? &r : nullptr);
}

void TSitzung::RecordsById(TEtsLeser& l, TEtsNachricht& a) {
  const auto art = static_cast<TEtsOp>(l.U16());
  const std::uint32_t n = l.U32();
  std::vector<int> ids;
  for (std::uint32_t i = 0; i < n; ++i) ids.push_back(l.I32());
  l.Ende();
  switch (art) {
    case TEtsOp::DalProject: return RecordsAnhaengen<DAL_PROJECT>(Db_, a, ids, 0);
    case TEtsOp::DalArea: return RecordsAnhaengen<DAL_AREA>(Db_, a, ids, 0);
    case TEtsOp::DalLine: return RecordsAnhaengen<DAL_LINE>(Db_, a, ids, 0);
    case TEtsOp::DalDevice: return RecordsAnhaengen<DAL_DEVICE>(Db_, a, ids, 0);
    case TEtsOp::DalDeviceObject: return RecordsAnhaengen<DAL_DEVICE_OBJECT>(Db_, a, ids, 0);
    case TEtsOp::DalDeviceParam: return RecordsAnhaengen<DAL_DEVICE_PARAM>(Db_, a, ids, 0);
    case TEtsOp::DalParameter: return RecordsAnhaengen<DAL_PARAMETER>(Db_, a, ids, 0);
    case TEtsOp::DalCommObject: return RecordsAnhaengen<DAL_COMM_OBJECT>(Db_, a, ids, 0);
    case TEtsOp::DalMaingroup: return RecordsAnhaengen<DAL_MAINGROUP>(Db_, a, ids, 0);
    case TEtsOp::DalMiddlegroup: return RecordsAnhaengen<DAL_MIDDLEGROUP>(Db_, a, ids, 0);
    case TEtsOp::DalSubgroup: return RecordsAnhaengen<DAL_SUBGROUP>(Db_, a, ids, 0);
    case TEtsOp::DalSubToObject: return RecordsAnhaengen<DAL_SUB_TO_OBJECT>(Db_, a, ids, 0);
    default: throw EEtsProtokoll("no record kind " + std::to_string(static_cast<int>(art)));
  }
}

void TSitzung::FindDeviceParam(TEtsLeser& l, TEtsNachricht& a) {
  int dev = l.I32();
  std::uint16_t reihenfolge = l.U16();
  bool nachName = l.Bool();
  std::string name = l.Text();  // Windows-1252, as the records hold it
  l.Ende();
  for (int id : Db_.DeviceParamIds(dev)) {
    DAL_DEVICE_PARAM p{};
    if (!Db_.Lies(id, p)) continue;
    DAL_PARAMETER d{};
    if (!Db_.Lies(p.ParameterId, d)) {
      a.I32(DAL_ERR);
      return;
    }
    bool passt = nachName ? std::string(d.Name, strnlen(d.Name, sizeof d.Name)) == name
                          : static_cast<std::uint16_t>(d.DisplayOrder) == reihenfolge;
    if (passt) {
      a.I32(DAL_OK).Bytes(&p, sizeof p).Bytes(&d, sizeof d);
      return;
    }
  }
  a.I32(DAL_END);
}

void TSitzung::ParamValueObjects(TEtsLeser& l, TEtsNachricht& a) {
  int dev = l.I32(), parameter = l.I32();
  std::int32_t wert = l.I32();
  l.Ende();
  std::vector<std::pair<DAL_DEVICE_OBJECT, DAL_COMM_OBJECT>> liste;
  for (int id : Db_.DeviceObjectIds(dev)) {
    DAL_DEVICE_OBJECT o{};
    if (!Db_.Lies(id, o) || o.Present <= 0) continue;
    DAL_COMM_OBJECT c{};
    if (!Db_.Lies(o.CommObjectId, c)) {
      a.I32(DAL_ERR);
      return;
    }
    if (c.ParameterId == parameter && c.ParameterValue == wert) liste.emplace_back(o, c);
  }
  int definiert = 0;
  for (int id : Db_.CommObjectIds(parameter, -1)) {
    DAL_COMM_OBJECT c{};
    if (Db_.Lies(id, c) && c.ParameterValue == wert) ++definiert;
  }
  a.I32(DAL_OK).U32(static_cast<std::uint32_t>(liste.size()));
  for (const auto& [o, c] : liste) a.Bytes(&o, sizeof o).Bytes(&c, sizeof c);
  a.I32(definiert);
}

void TSitzung::EtsInfoLesen(TEtsLeser& l, TEtsNachricht& a) {
  l.Ende();
  // The plug-in finds the profile file through this answer and may read it
  // next: it holds every change so far.
  ProfilBuendelSchreiben();
  auto info = Db_.EtsInfo();
  a.U32(info.Version).U32(info.VersionLS).Text(Utf8ToWin1252(info.WorkDir)).Text(Utf8ToWin1252(Modul_))
      .Text(Utf8ToWin1252(info.LibDir));
}

// ---------------------------------------------------------------- database writes

void TSitzung::CoLink(TEtsLeser& l, TEtsNachricht& a) {
  int obj = l.I32(), sub = l.I32();
  int send = l.I16();
  l.Ende();
  a.I32(Db_.Verbinden(obj, sub, send));
}

void TSitzung::CoUnlink(TEtsLeser& l, TEtsNachricht& a) {
  int obj = l.I32(), sub = l.I32();
  l.Ende();
  a.I32(Db_.Trennen(obj, sub) ? 1 : 0);
}

void TSitzung::CoSetParameterValue(TEtsLeser& l, TEtsNachricht& a) {
  int id = l.I32(), wert = l.I32();
  l.Ende();
  a.I32(Db_.SetzeParameter(id, wert));
}

void TSitzung::SetObjectFlag(TEtsLeser& l, TEtsNachricht& a) {
  int flag = l.U8(), id = l.I32();
  bool wert = l.Bool();
  l.Ende();
  a.I32(Db_.SetzeFlag(flag, id, wert));
}

void TSitzung::SetSendFlag(TEtsLeser& l, TEtsNachricht& a) {
  int id = l.I32();
  bool wert = l.Bool();
  l.Ende();
  a.I32(Db_.SetzeSendFlag(id, wert));
}

void TSitzung::CreateGroupAddress(TEtsLeser& l, TEtsNachricht& a) {
  l.I32();  // the device names the project; etshost keeps one project per file
  int h = l.I16(), m = l.I16(), u = l.I16();
  std::string name = ZuUtf8(l.Text());
  l.Ende();
  if (h < 0 || h > 15 || m < 0 || m > 7 || u < 0 || u > 255)
    a.I32(-1);
  else
    a.I32(Db_.GruppenAdresseAnlegen(static_cast<std::uint16_t>(h * 2048 + m * 256 + u), name));
}

void TSitzung::ReturnToEts(TEtsLeser& l, TEtsNachricht& a) {
  int wert = l.I32();
  l.Ende();
  Zurueck_ = true;
  std::cout << "plug-in returned to ETS (" << wert << ")" << std::endl;
  // Handed back with success: a lasting point; discarded: the project is
  // as it was at the last one.
  if (wert != 0)
    Behalten();
  else
    Db_.Zuruecknehmen();
  a.I32(1);
}

// ---------------------------------------------------------------- BLOB and profile

void TSitzung::BlobRead(TEtsLeser& l, TEtsNachricht& a) {
  int dev = l.I32();
  l.Ende();
  auto blob = Db_.BlobLesen(dev);
  // Data larger than a message of the link are not sent; the answer says
  // how large they are, so that the plug-in can tell its user why.
  if (blob && blob->size() > EtsMaxBlob) {
    const std::string grund = "the stored data (BLOB) of device " + std::to_string(dev) + " have " +
                              std::to_string(blob->size()) + " bytes, more than the ETS link carries (" +
                              std::to_string(EtsMaxBlob) + " bytes)";
    // The project holds what the link cannot carry: the session is refused
    // as one whose project is damaged; outside a session the one read is.
    Verweigern(grund);
    Log("refused a request of the plug-in: " + grund);
    a.Bool(false).Bytes(nullptr, 0).U32(static_cast<std::uint32_t>(
        std::min<std::size_t>(blob->size(), std::numeric_limits<std::uint32_t>::max())));
    return;
  }
  a.Bool(blob.has_value());
  if (blob)
    a.Bytes(blob->data(), blob->size());
  else
    a.Bytes(nullptr, 0);
  a.U32(0);
}

void TSitzung::BlobWrite(TEtsLeser& l, TEtsNachricht& a) {
  int dev = l.I32();
  auto daten = l.Bytes();
  l.Ende();
  // The device's data stored: a lasting point of the session. A commit
  // that fails refuses the session (EProjekt).
  const bool geschrieben = Db_.BlobSchreiben(dev, daten);
  if (geschrieben) Db_.Behalten();
  ProfilBuendelSchreiben();
  a.I32(geschrieben ? 1 : 0);
}

void TSitzung::ProfileRead(TEtsLeser& l, TEtsNachricht& a) {
  ++ProfilLesen_;
  std::string sek = ZuUtf8(l.Text()), key = ZuUtf8(l.Text());
  l.Ende();
  auto wert = Db_.ProfilLesen(sek, key);
  a.Bool(wert.has_value()).Text(Utf8ToWin1252(wert.value_or("")));
}

void TSitzung::ProfileWrite(TEtsLeser& l, TEtsNachricht& a) {
  ++ProfilSchreiben_;
  std::string sek = ZuUtf8(l.Text()), key = ZuUtf8(l.Text()), wert = ZuUtf8(l.Text());
  l.Ende();
  // A value the profile already holds costs no commit (nor a rewrite of
  // the mirror): the target system writes back every key it reads.
  if (Db_.ProfilLesen(sek, key) != wert) Db_.ProfilSchreiben(sek, key, wert);
  ProfilSpiegeln(sek, key, wert);
  a.I32(1);
}

// ---------------------------------------------------------------- progress meter

void TSitzung::MeterZeigen(const TMeter& m) const {
  if (!m.Sichtbar) return;
  int pos = std::clamp(m.Position, 0, 100);
  std::string balken(static_cast<std::size_t>(pos / 5), '#');
  balken.resize(20, ' ');
  std::string zeile = "[" + balken + "] " + std::to_string(pos) + "% " + m.Caption;
  if (!m.Text.empty()) zeile += ": " + m.Text;
  if (!m.Text1.empty()) zeile += " | " + m.Text1;
  if (!m.Text2.empty()) zeile += " | " + m.Text2;
  // On a terminal the meter redraws its line; elsewhere (a log, a pipe) each
  // state is a plain line of its own.
  if (isatty(2))
    std::cerr << "\r" << zeile << "\x1b[K" << std::flush;
  else
    std::cerr << zeile << "\n" << std::flush;
}

void TSitzung::MeterOpen(TEtsLeser& l, TEtsNachricht& a) {
  l.I32();  // style
  l.Ende();
  int id = NaechsterMeter_++;
  Meter_[id] = TMeter{};
  AbbruchZuruecksetzen();
  a.I32(id);
}

void TSitzung::MeterAendern(TEtsLeser& l, TEtsNachricht& a, void (*lesen)(TEtsLeser&, TMeter&)) {
  int id = l.I32();
  auto it = Meter_.find(id);
  TMeter dummy;
  TMeter& m = it == Meter_.end() ? dummy : it->second;
  lesen(l, m);
  l.Ende();
  if (it != Meter_.end()) MeterZeigen(m);
  a.I32(it == Meter_.end() ? 0 : 1);
}

void TSitzung::MeterCaption(TEtsLeser& l, TEtsNachricht& a) {
  MeterAendern(l, a, [](TEtsLeser& l, TMeter& m) { m.Caption = ZuUtf8(l.Text()); });
}

void TSitzung::MeterText(TEtsLeser& l, TEtsNachricht& a) {
  MeterAendern(l, a, [](TEtsLeser& l, TMeter& m) {
    int zeile = l.I32();
    std::string t = ZuUtf8(l.Text());
    (zeile == 1 ? m.Text1 : zeile == 2 ? m.Text2 : m.Text) = t;
  });
}

void TSitzung::MeterPosition(TEtsLeser& l, TEtsNachricht& a) {
  MeterAendern(l, a, [](TEtsLeser& l, TMeter& m) { m.Position = l.I32(); });
}

void TSitzung::MeterShow(TEtsLeser& l, TEtsNachricht& a) {
  MeterAendern(l, a, [](TEtsLeser& l, TMeter& m) { m.Sichtbar = l.Bool(); });
}

void TSitzung::MeterAbort(TEtsLeser& l, TEtsNachricht& a) {
  int id = l.I32();
  auto it = Meter_.find(id);
  TMeter dummy;
  TMeter& m = it == Meter_.end() ? dummy : it->second;
  l.Ende();
  if (AbbruchGedrueckt()) {
    m.Abbruch = true;  // sticky
    // Ctrl-C was this meter's abort, which the plug-in takes now: it does
    // not end the session as well.
    if (it != Meter_.end()) AbbruchZuruecksetzen();
  }
  a.I32(m.Abbruch ? 1 : 0);
}

void TSitzung::MeterClose(TEtsLeser& l, TEtsNachricht& a) {
  int id = l.I32();
  l.Ende();
  auto it = Meter_.find(id);
  const bool offen = it != Meter_.end();
  if (offen) {
    Meter_.erase(it);
    // On a terminal the meter's line ends here; elsewhere each line ended.
    if (isatty(2)) std::cerr << std::endl;
  }
  a.I32(offen ? 1 : 0);
}

// ---------------------------------------------------------------- bus

namespace {
// A bus answer: the result code and the bytes read.
void BusAntwort(TEtsNachricht& a, int code, const std::vector<std::uint8_t>& daten = {}) {
  a.I32(code).Bytes(daten.data(), daten.size());
}
}  // namespace

void TSitzung::EibSetAddress(TEtsLeser& l, TEtsNachricht& a) {
  int wert = l.I32();
  std::uint16_t pa = l.U16();
  l.Ende();
  BusAntwort(a, Bus_.SetAddress(wert, pa));
}

void TSitzung::EibStartComm(TEtsLeser& l, TEtsNachricht& a) {
  l.Ende();
  BusAntwort(a, Bus_.StartComm());
}

void TSitzung::EibStopComm(TEtsLeser& l, TEtsNachricht& a) {
  l.Ende();
  BusAntwort(a, Bus_.StopComm());
}

void TSitzung::EibGetRomMask(TEtsLeser& l, TEtsNachricht& a) {
  l.Ende();
  std::uint16_t maske = 0;
  int code = Bus_.GetRomMask(maske);
  BusAntwort(a, code, code == 0 ? std::vector<std::uint8_t>{std::uint8_t(maske & 0xFF), std::uint8_t(maske >> 8)}
                                : std::vector<std::uint8_t>{});
}

void TSitzung::EibReadMemBlock(TEtsLeser& l, TEtsNachricht& a) {
  l.U16();
  std::uint16_t erste = l.U16(), letzte = l.U16();
  l.Ende();
  if (letzte < erste) throw EEtsProtokoll("last address before the first");
  std::vector<std::uint8_t> d;
  int code = Bus_.ReadMemBlock(erste, letzte, d);
  if (code == 0 && d.size() != std::size_t(letzte - erste + 1)) code = EibKeinGeraet;
  BusAntwort(a, code, code == 0 ? d : std::vector<std::uint8_t>{});
}

void TSitzung::EibWriteMemBlock(TEtsLeser& l, TEtsNachricht& a) {
  l.U16();
  std::uint16_t erste = l.U16(), letzte = l.U16();
  std::uint8_t maske = l.U8();
  auto d = l.Bytes();
  l.Ende();
  if (letzte < erste || d.size() != std::size_t(letzte - erste + 1)) throw EEtsProtokoll("block length");
  BusAntwort(a, Bus_.WriteMemBlock(erste, letzte, d, maske));
}

void TSitzung::EibReadUserMemBlock(TEtsLeser& l, TEtsNachricht& a) {
  l.U32();
  std::uint32_t erste = l.U32(), letzte = l.U32();
  l.Ende();
  if (letzte < erste || letzte - erste >= EtsMaxNachricht / 2) throw EEtsProtokoll("block length");
  std::vector<std::uint8_t> d;
  int code = Bus_.ReadUserMemBlock(erste, letzte, d);
  if (code == 0 && d.size() != std::size_t(letzte - erste) + 1) code = EibKeinGeraet;
  BusAntwort(a, code, code == 0 ? d : std::vector<std::uint8_t>{});
}

void TSitzung::EibWriteUserMemBlock(TEtsLeser& l, TEtsNachricht& a) {
  l.U32();
  std::uint32_t erste = l.U32(), letzte = l.U32();
  auto d = l.Bytes(), m = l.Bytes();
  l.Ende();
  if (letzte < erste || d.size() != std::size_t(letzte - erste) + 1 || m.size() != d.size())
    throw EEtsProtokoll("block length");
  BusAntwort(a, Bus_.WriteUserMemBlock(erste, letzte, d, m));
}

void TSitzung::EibResetEibBcu(TEtsLeser& l, TEtsNachricht& a) {
  std::uint16_t pa = l.U16();
  l.Ende();
  BusAntwort(a, Bus_.ResetEibBcu(pa));
}

void TSitzung::EibExecuteProcedure(TEtsLeser& l, TEtsNachricht& a) {
  std::uint16_t pa = l.U16();
  std::int32_t lokal = l.I32();
  auto programm = l.Bytes();
  if (programm.empty() || programm.size() % 16 != 0) throw EEtsProtokoll("procedure program length");
  std::uint32_t n = l.U32();
  std::vector<TBusSegment> segmente;
  for (std::uint32_t i = 0; i < n; ++i) {
    TBusSegment s;
    s.Art = l.U16();
    s.Erste = l.U32();
    s.Letzte = l.U32();
    s.Daten = l.Bytes();
    s.Maske = l.Bytes();
    if (s.Letzte < s.Erste || s.Daten.size() != std::size_t(s.Letzte - s.Erste) + 1 ||
        s.Maske.size() != s.Daten.size())
      throw EEtsProtokoll("segment length");
    segmente.push_back(std::move(s));
  }
  l.Ende();
  BusAntwort(a, Bus_.ExecuteProcedure(pa, lokal, programm, segmente));
}

void TSitzung::EibDbDoDownload2(TEtsLeser& l, TEtsNachricht& a) {
  int dev = l.I32();
  std::uint16_t neu = l.U16(), alt = l.U16();
  auto prog = l.Bytes();
  std::uint16_t modus = l.U16();
  l.Ende();
  BusAntwort(a, Bus_.DbDoDownload2(dev, neu, alt, prog, modus));
}

}  // namespace EtsHost
