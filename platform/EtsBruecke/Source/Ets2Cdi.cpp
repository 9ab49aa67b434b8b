/*
 * Connects the module to a host process over a Unix stream socket whose path comes from an
 * environment variable, and turns each call (database reads and writes, BLOB, profile, meter, bus)
 * into a request that Frage sends and then blocks on until the answer arrives. Callbacks from the
 * host are run either by ProcessMessages or, when one arrives while an answer is awaited, queued
 * in Wartend_; an eventfd in the epoll set then wakes the loop. While a callback runs (ImRueckruf_
 * above zero), read answers may be served from Gemerkt_, and enumerations handed over in advance
 * are kept per operation in Aufzaehlungen_. Any write, and both ends of each callback, clear
 * Gemerkt_ and advance Epoche_, which marks stored enumerations stale. A lost connection or a
 * session-end message closes the socket, sets Fd_ to -1 and signals the eventfd.
 */
#include "Ets2Cdi.h"

#include "EtsProtokoll.h"

#include <Win1252.h>
#include <WinProfile.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Largest procedure program the bus call accepts (entries incl. identifier).
constexpr std::size_t MaxProzedurEintraege = 4096;
// Caps how many linked image segments EibExecuteProcedure follows; segments past this count are
// neither walked nor sent.
constexpr std::size_t MaxSegmente = 4096;

// Every message goes to stderr with the same prefix; std::endl flushes each line at once.
void Log(const std::string& text) { std::cerr << "EtsBruecke: " << text << std::endl; }

// Returns a connected descriptor or -1. The path must fit into sun_path together with its
// terminator: on Linux, where sun_path holds 108 bytes, a 107-character path is accepted and a
// 108-character one is refused.
int Verbinde(const std::string& pfad) {
  sockaddr_un adr{};
  if (pfad.empty() || pfad.size() >= sizeof(adr.sun_path)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  adr.sun_family = AF_UNIX;
  // Copies size()+1 bytes so the terminating NUL comes along; the size check above guarantees the
  // room.
  std::memcpy(adr.sun_path, pfad.c_str(), pfad.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&adr), sizeof(adr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

TEts2Cdi::TEts2Cdi(void* /*owner*/, const std::string& moduleName, bool /*flag*/) : ModuleName_(moduleName) {
  // An unset or empty variable leaves the object unconnected; the constructor logs and returns
  // without throwing, as on every failure here.
  const char* pfad = std::getenv(EtsSocketUmgebung);
  if (!pfad || !*pfad) {
    std::string meldung = EtsSocketUmgebung;
    meldung += " is not set: no connection to ETS";
    Log(meldung);
    return;
  }
  int fd = Verbinde(pfad);
  if (fd < 0) {
    Log(std::string("cannot connect to ETS at ") + pfad);
    return;
  }
  // A peer running under another user id is refused, and its descriptor is closed before it ever
  // reaches Fd_.
  if (!EtsPeerIstEigenerBenutzer(fd)) {
    Log("refused the connection: ETS runs under another user id");
    ::close(fd);
    return;
  }
  // Fd_ is set before the eventfd and epoll descriptors are created so that Trennen, on a failed
  // setup, closes the socket as well.
  Fd_ = fd;
  // Non-blocking, so the drain read in ProcessMessages fails instead of blocking when the counter
  // is zero.
  Signal_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  Warten_ = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  // Chaining through ok skips every later epoll_ctl after the first failure. The same event struct
  // serves both registrations with only data.fd changed; both descriptors are watched for input.
  bool ok = Signal_ >= 0 && Warten_ >= 0;
  ev.data.fd = Fd_;
  ok = ok && ::epoll_ctl(Warten_, EPOLL_CTL_ADD, Fd_, &ev) == 0;
  ev.data.fd = Signal_;
  ok = ok && ::epoll_ctl(Warten_, EPOLL_CTL_ADD, Signal_, &ev) == 0;
  if (!ok) {
    Trennen("cannot set up the wait descriptor");
    return;
  }
  // The greeting carries the module name; its answer is not inspected beyond Frage's checks, and a
  // failed greeting disconnects.
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::Hallo).Text(moduleName), antwort))
    Trennen("ETS did not answer the greeting");
}

// Closes only descriptors still open; Trennen and SitzungsEndeAnnehmen set Fd_ to -1 after closing
// it, so the socket is never closed twice.
TEts2Cdi::~TEts2Cdi() {
  if (Fd_ >= 0) ::close(Fd_);
  if (Warten_ >= 0) ::close(Warten_);
  if (Signal_ >= 0) ::close(Signal_);
}

void TEts2Cdi::Trennen(const std::string& grund) {
  // Only the first loss is logged and recorded; later calls return here. Verloren_ stays true, and
  // CoMeterGetAbort relies on it.
  if (Fd_ < 0) return;
  Log("connection to ETS lost: " + grund);
  ::close(Fd_);
  Fd_ = -1;
  Verloren_ = true;
  // The closed socket leaves the wait set silently: the loop is woken, so
  // it learns at once that ETS is gone, also when the loss happened inside
  // a request.
  if (Signal_ >= 0) {
    // Writing 1 raises the eventfd counter; ProcessMessages reads it back to zero at the top of
    // each pass.
    std::uint64_t eins = 1;
    if (::write(Signal_, &eins, sizeof(eins)) < 0) Log("cannot signal the lost connection");
  }
}

// Byte 2 of a payload holds the message kind, as also tested in Frage. Any other kind returns
// false so the caller handles the message itself. Unlike Trennen this neither logs nor sets
// Verloren_.
bool TEts2Cdi::SitzungsEndeAnnehmen(const std::vector<std::uint8_t>& payload) {
  if (payload.size() < 3 || payload[2] != static_cast<std::uint8_t>(TEtsArt::SitzungsEnde)) return false;
  // Nothing more goes to ETS, and nothing that came before is acted on.
  if (Fd_ >= 0) ::close(Fd_);
  Fd_ = -1;
  SitzungBeendet_ = true;
  // Callbacks queued before the session end are dropped, so none of them run afterwards.
  Wartend_.clear();
  // The loop learns of it as of a lost connection, should the handler return.
  if (Signal_ >= 0) {
    std::uint64_t eins = 1;
    if (::write(Signal_, &eins, sizeof(eins)) < 0) Log("cannot signal the end of the session");
  }
  // The handler is called last, after Fd_ is -1, so any request it makes fails at once instead of
  // reaching the closed socket.
  if (OnSitzungsEnde) OnSitzungsEnde();
  return true;
}

// Reads with timeout 0 every message already buffered, stopping at the first empty read, at a
// session end or on an error. Other messages are queued and signalled rather than run here, so the
// loop executes them later in arrival order.
void TEts2Cdi::SitzungsEndeSuchen() {
  while (Fd_ >= 0) {
    std::vector<std::uint8_t> payload;
    switch (EtsEmpfange(Fd_, payload, 0)) {
      case TEtsEmpfang::Zeitablauf:
        return;
      case TEtsEmpfang::Ok:
        if (SitzungsEndeAnnehmen(payload)) return;
        // A callback waits for the loop, as one that crosses a request.
        Wartend_.push_back(std::move(payload));
        if (Signal_ >= 0) {
          std::uint64_t eins = 1;
          if (::write(Signal_, &eins, sizeof(eins)) < 0) Log("cannot signal a queued callback");
        }
        break;
      case TEtsEmpfang::Geschlossen:
        Trennen("ETS closed the connection");
        return;
      case TEtsEmpfang::ZuGross:
        // Before disconnecting, the peer is told why with an error message; the send's result is
        // ignored since Trennen follows regardless.
        EtsSende(Fd_, TEtsNachricht(TEtsArt::Fehler, TEtsOp::Hallo).Text("message too large"));
        Trennen("message too large");
        return;
      case TEtsEmpfang::Fehler:
        Trennen("read error");
        return;
    }
  }
}

namespace {
bool LaesstDatenbank(const std::vector<std::uint8_t>& anfrage) {
  // Bytes 3 and 4 hold the operation little-endian: bytes 0x12 and 0x01 give op 0x0112. A request
  // shorter than five bytes counts as a write, so Frage clears the memo for it.
  return anfrage.size() >= 5 && EtsLaesstDatenbank(static_cast<TEtsOp>(anfrage[3] | anfrage[4] << 8));
}
}  // namespace

void TEts2Cdi::Verwerfen() {
  // Advancing the epoch marks every stored enumeration stale, because DalWeiter compares it with
  // the epoch stamped on each.
  ++Epoche_;
  Gemerkt_.clear();
}

bool TEts2Cdi::FrageGemerkt(const TEtsNachricht& anfrage, std::vector<std::uint8_t>& antwort, bool merken,
                            bool* gemerkt) {
  // The key is the full encoded request, so only byte-identical requests share an answer. With
  // merken false a stored answer is still used, but a fresh one is not stored. *gemerkt tells
  // DalLesen whether the answer came from the memo.
  if (gemerkt) *gemerkt = false;
  // Outside a callback ETS's user may change the database between two
  // reads: every read asks.
  if (ImRueckruf_ == 0) return Frage(anfrage, antwort);
  const auto it = Gemerkt_.find(anfrage.Daten());
  if (it != Gemerkt_.end()) {
    antwort = it->second;
    if (gemerkt) *gemerkt = true;
    return true;
  }
  if (!Frage(anfrage, antwort)) return false;
  // emplace leaves alone an entry for this key that an advance answer arriving during this same
  // Frage already stored.
  if (merken) Gemerkt_.emplace(anfrage.Daten(), antwort);
  return true;
}

void TEts2Cdi::BeigabeMerken(const std::vector<std::uint8_t>& payload) {
  // Advance answers are dropped outside a callback, where the memo is never consulted. The payload
  // holds a count, then that many pairs of request bytes and answer bytes; a later pair replaces
  // an earlier one with the same request, and pairs read before a malformed one stay stored.
  if (ImRueckruf_ == 0) return;
  try {
    TEtsLeser l(payload);
    const std::uint32_t n = l.U32();
    for (std::uint32_t i = 0; i < n; ++i) {
      auto anfrage = l.Bytes();
      auto antwort = l.Bytes();
      Gemerkt_.insert_or_assign(std::move(anfrage), std::move(antwort));
    }
    l.Ende();
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answers in advance: ") + e.what());
  }
}

bool TEts2Cdi::Frage(const TEtsNachricht& anfrage, std::vector<std::uint8_t>& antwort) {
  // A write makes what was read before stale.
  if (!LaesstDatenbank(anfrage.Daten())) Verwerfen();
  if (Fd_ < 0) return false;
  // A request the link cannot carry is refused here; the connection stays.
  if (anfrage.Daten().size() > EtsMaxNachricht) {
    Log("request refused: " + std::to_string(anfrage.Daten().size()) + " bytes are more than the ETS link carries (" +
        std::to_string(EtsMaxNachricht) + " bytes)");
    return false;
  }
  if (!EtsSende(Fd_, anfrage)) {
    Trennen("cannot send");
    return false;
  }
  // The host answers requests in order. A callback that it sent before it
  // saw this request is kept for the loop; the answer follows it.
  for (;;) {
    // Waits without a timeout (-1). Advance answers are stored and callbacks queued with a
    // wake-up; a session end aborts the request; the first message of any other kind is taken as
    // the answer.
    switch (EtsEmpfange(Fd_, antwort, -1)) {
      case TEtsEmpfang::Ok:
        break;
      case TEtsEmpfang::ZuGross:
        EtsSende(Fd_, TEtsNachricht(TEtsArt::Fehler, TEtsOp::Hallo).Text("message too large"));
        Trennen("answer too large");
        return false;
      default:
        Trennen("no answer");
        return false;
    }
    if (SitzungsEndeAnnehmen(antwort)) return false;
    if (antwort.size() >= 3 && antwort[2] == static_cast<std::uint8_t>(TEtsArt::Beigabe)) {
      BeigabeMerken(antwort);
      continue;
    }
    if (antwort.size() >= 3 && antwort[2] == static_cast<std::uint8_t>(TEtsArt::Rueckruf)) {
      Wartend_.push_back(std::move(antwort));
      std::uint64_t eins = 1;
      if (::write(Signal_, &eins, sizeof(eins)) < 0) Log("cannot signal a queued callback");
      continue;
    }
    break;
  }
  try {
    TEtsLeser l(antwort);
    // An error reply is logged with the host's text. Otherwise the message must be an answer with
    // the same op as the request, read again from the request bytes; on any false return antwort
    // still holds what was received.
    if (l.Art() == TEtsArt::Fehler) {
      Log("request refused by ETS: " + l.Text());
      return false;
    }
    if (l.Art() != TEtsArt::Antwort || l.Op() != TEtsOp(TEtsLeser(anfrage.Daten()).Op())) {
      Log("unexpected message while waiting for an answer");
      return false;
    }
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- the loop

bool TEts2Cdi::ProcessMessages(int waitMs) {
  // Each pass first drains the eventfd, then runs one queued callback, otherwise waits up to
  // waitMs for one message. After anything was handled waitMs drops to 0, so the call returns true
  // only once nothing more is ready. Example: waitMs 100 with one queued callback runs it, and the
  // next receive times out at once, returning true. Queued callbacks still run after a loss,
  // before false is returned.
  for (;;) {
    if (Signal_ >= 0) {
      std::uint64_t zaehler = 0;
      // Resets the counter to zero; on an empty counter the non-blocking read fails, which means
      // nothing was signalled.
      if (::read(Signal_, &zaehler, sizeof(zaehler)) < 0) zaehler = 0;  // empty: nothing queued
    }
    if (!Wartend_.empty()) {
      auto payload = std::move(Wartend_.front());
      Wartend_.pop_front();
      RueckrufAusfuehren(payload);
      waitMs = 0;
      continue;
    }
    if (Fd_ < 0) return false;
    std::vector<std::uint8_t> payload;
    switch (EtsEmpfange(Fd_, payload, waitMs)) {
      case TEtsEmpfang::Zeitablauf:
        return true;
      case TEtsEmpfang::Geschlossen:
        Trennen("ETS closed the connection");
        return false;
      case TEtsEmpfang::ZuGross:
        EtsSende(Fd_, TEtsNachricht(TEtsArt::Fehler, TEtsOp::Hallo).Text("message too large"));
        Trennen("message too large");
        return false;
      case TEtsEmpfang::Fehler:
        Trennen("read error");
        return false;
      case TEtsEmpfang::Ok:
        if (SitzungsEndeAnnehmen(payload)) return false;
        RueckrufAusfuehren(payload);
        break;
    }
    waitMs = 0;  // deliver what is already there, then return
  }
}

void TEts2Cdi::RueckrufAusfuehren(const std::vector<std::uint8_t>& payload) {
  // ETS may have changed its database before the callback; what the
  // callback read is not kept beyond it.
  Verwerfen();
  // A counter rather than a flag, so a callback run while another is still running leaves the memo
  // active until the outer one ends.
  ++ImRueckruf_;
  // The guard's destructor undoes the counter and discards the memo on every exit, including the
  // early returns and the error path.
  struct TEnde {
    TEts2Cdi* Cdi;
    ~TEnde() {
      --Cdi->ImRueckruf_;
      Cdi->Verwerfen();
    }
  } ende{this};
  // These defaults, finished true and result 0, are what the host receives when no handler is set.
  bool finished = true;
  int result = 0;
  // Declared outside the try so the error reply can name the op; if parsing fails before it is
  // read, the reply carries TEtsOp{}.
  TEtsOp op{};
  std::vector<std::string> files;
  std::string fileName;
  try {
    // The profile files the handler changes are written once, before ETS
    // gets the answer.
    TProfilBuendel buendel;
    TEtsLeser l(payload);
    op = l.Op();
    // Each case reads its fields in wire order and calls Ende before its handler, so a handler
    // only runs once the whole message was read.
    if (l.Art() != TEtsArt::Rueckruf) throw EEtsProtokoll("not a callback");
    switch (op) {
      case TEtsOp::CbStop:
        l.Ende();
        if (OnWmUserSvStop) OnWmUserSvStop();
        // The guard still runs on this return, so the memo is discarded although nothing is sent
        // back.
        return;  // the stop request is not answered
      case TEtsOp::CbEditParameters: {
        int dev = l.I32();
        l.Ende();
        if (OnCdiEditParameters) OnCdiEditParameters(finished, result, dev);
        break;
      }
      case TEtsOp::CbCreateDevice: {
        int marker = l.I32(), dev = l.I32();
        // Text arrives in Windows-1252 and is handed to handlers as UTF-8; strings going back are
        // converted the other way.
        std::string text = Win1252ToUtf8(l.Text());
        l.Ende();
        if (OnCdiCreateDevice) OnCdiCreateDevice(finished, result, marker, dev, text);
        break;
      }
      case TEtsOp::CbDeleteDevice: {
        int dev = l.I32();
        l.Ende();
        if (OnCdiDeleteDevice) OnCdiDeleteDevice(finished, result, dev);
        break;
      }
      case TEtsOp::CbDoDownload2: {
        std::uint16_t mode = l.U16();
        auto progBytes = l.Bytes();
        std::uint16_t oldA = l.U16(), newA = l.U16();
        int dev = l.I32();
        l.Ende();
        tagEIB_BASE_PROGRAMMING prog{};
        // Copies at most sizeof(prog.Data) bytes; a shorter program leaves the rest zero from the
        // value-initialised struct, and a longer one is cut off.
        std::memcpy(prog.Data, progBytes.data(), std::min(progBytes.size(), sizeof(prog.Data)));
        if (OnCdiDoDownload2) OnCdiDoDownload2(finished, result, mode, &prog, oldA, newA, dev, nullptr);
        break;
      }
      case TEtsOp::CbLinkObjToSubGroup:
      case TEtsOp::CbUnlinkObjFromSubGroup: {
        int dev = l.I32();
        std::int16_t nr = l.I16();
        int sub = l.I32();
        l.Ende();
        // Both ops share one wire layout, so a reference to the matching handler member picks link
        // or unlink.
        auto& ev = op == TEtsOp::CbLinkObjToSubGroup ? OnCdiLinkObjToSubGroup : OnCdiUnlinkObjFromSubGroup;
        if (ev) ev(finished, result, dev, nr, sub);
        break;
      }
      case TEtsOp::CbEditObject: {
        int obj = l.I32();
        l.Ende();
        if (OnCdiEditObject) OnCdiEditObject(finished, result, obj);
        break;
      }
      case TEtsOp::CbExportDevice: {
        int dev = l.I32();
        l.Ende();
        // The handler fills files; they go back after result and finished, preceded by their
        // count.
        if (OnCdiExportDevice) OnCdiExportDevice(finished, result, files, dev);
        break;
      }
      case TEtsOp::CbImportDevice: {
        int dev = l.I32();
        l.Ende();
        if (OnCdiImportDevice) OnCdiImportDevice(finished, result, dev);
        break;
      }
      case TEtsOp::CbCopyDevice: {
        int neu = l.I32(), quelle = l.I32();
        bool flag = l.Bool();
        l.Ende();
        if (OnCdiCopyDevice) OnCdiCopyDevice(finished, result, neu, quelle, flag);
        break;
      }
      case TEtsOp::CbDoReconstruct: {
        int mode = l.I32(), app = l.I32(), dev = l.I32();
        fileName = Win1252ToUtf8(l.Text());
        l.Ende();
        if (OnCdiDoReconstruct) OnCdiDoReconstruct(finished, result, mode, app, dev, fileName);
        break;
      }
      default:
        // An unknown op takes the same refusal path as malformed data: no handler runs and an
        // error reply is sent.
        throw EEtsProtokoll("unknown callback " + std::to_string(static_cast<int>(op)));
    }
  } catch (const EEtsProtokoll& e) {
    Log(std::string("refused a message from ETS: ") + e.what());
    if (Fd_ >= 0) EtsSende(Fd_, TEtsNachricht(TEtsArt::Fehler, op).Text(e.what()));
    return;
  }
  // A handler may have lost or ended the connection; then no answer is attempted.
  if (Fd_ < 0) return;
  TEtsNachricht antwort(TEtsArt::RueckrufAntwort, op);
  // The answer always starts with result and finished; only export and reconstruct add data after
  // them.
  antwort.I32(result).Bool(finished);
  if (op == TEtsOp::CbExportDevice) {
    antwort.U32(static_cast<std::uint32_t>(files.size()));
    for (const auto& f : files) antwort.Text(Utf8ToWin1252(f));
  } else if (op == TEtsOp::CbDoReconstruct) {
    antwort.Text(Utf8ToWin1252(fileName));
  }
  if (!EtsSende(Fd_, antwort)) Trennen("cannot send the callback answer");
}

// ---------------------------------------------------------------- Dal reads

int TEts2Cdi::DalLesen(int op, int mode, std::initializer_list<std::int32_t> filter, void* rec, std::size_t size) {
  // The first two bytes of rec must hold the record size the caller set, checked against the size
  // of the type asked for. On success the whole record is overwritten and those two bytes are
  // restored, so the caller's size survives whatever the host put there.
  if (!rec) return DAL_ERR;
  std::uint16_t angegeben = 0;
  std::memcpy(&angegeben, rec, 2);
  if (angegeben != size) return DAL_ERR;  // the caller's record is not the one asked for
  // A "next" for an op with an enumeration kept from its "first" is served locally by DalWeiter;
  // without one it is asked of the host.
  if (mode == DAL_NEXT) {
    auto it = Aufzaehlungen_.find(op);
    if (it != Aufzaehlungen_.end()) {
      int r = DalWeiter(op, it->second, rec, size);
      if (r == DAL_OK) std::memcpy(rec, &angegeben, 2);
      return r;
    }
  }
  // The request carries the op, the mode, then the filter ids in the order the wrapper lists them.
  TEtsNachricht a(TEtsArt::Anfrage, static_cast<TEtsOp>(op));
  a.I32(mode);
  for (auto f : filter) a.I32(f);
  std::vector<std::uint8_t> antwort;
  // A read by id is asked once inside a callback until a write; a "first"
  // may have come in advance.
  bool gemerkt = false;
  // "Next" always asks the host. "First" and by-id reads go through the memo, but only by-id
  // answers are stored, so a "first" can come from the memo only as an advance answer.
  if (!(mode == DAL_NEXT ? Frage(a, antwort) : FrageGemerkt(a, antwort, mode == DAL_BY_ID, &gemerkt)))
    return DAL_ERR;
  try {
    TEtsLeser l(antwort);
    int code = l.I32();
    if (code != DAL_OK) {
      l.Ende();
      // An empty enumeration: "next" ends too (ETS, not asked, keeps the
      // cursor of an earlier one).
      if (mode == DAL_FIRST && gemerkt)
        Aufzaehlungen_[op] = TAufzaehlung{};
      else if (mode == DAL_FIRST)
        Aufzaehlungen_.erase(op);
      // Every code other than OK and END is reported as DAL_ERR.
      return code == DAL_END ? DAL_END : DAL_ERR;
    }
    auto bytes = l.Bytes();
    // The record must match the caller's type size exactly; a mismatch is refused as malformed.
    if (bytes.size() != size) throw EEtsProtokoll("record of the wrong size");
    if (mode == DAL_FIRST) {
      // Any older enumeration for this op is dropped even when no rest follows, so a later "next"
      // asks the host.
      Aufzaehlungen_.erase(op);
      // The rest of the enumeration, when ETS handed it over.
      if (l.Mehr()) {
        // The rest holds n ids and a count m of records for the first m of them; ids past m stay
        // Unbekannt for DalWeiter to fetch. Example: n 5 and m 2 fill slots 0 and 1 and leave 2 to
        // 4 unknown.
        TAufzaehlung w;
        const std::uint32_t n = l.U32();
        for (std::uint32_t i = 0; i < n; ++i) w.Ids.push_back(l.I32());
        w.Zustand.assign(n, TAufzaehlung::Unbekannt);
        w.Records.resize(n);
        const std::uint32_t m = l.U32();
        if (m > n) throw EEtsProtokoll("more records than ids");
        w.RecordsLesen(l, 0, m, size);
        w.Epoche = Epoche_;
        l.Ende();
        Aufzaehlungen_[op] = std::move(w);
      }
    }
    l.Ende();
    std::memcpy(rec, bytes.data(), size);
    std::memcpy(rec, &angegeben, 2);
    return DAL_OK;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return DAL_ERR;
  }
}

void TEts2Cdi::TAufzaehlung::RecordsLesen(TEtsLeser& l, std::size_t ab, std::uint32_t m, std::size_t size) {
  // Fills slots ab to ab+m-1. Each begins with a presence flag; an absent record marks its id
  // Fehlt, meaning removed since the enumeration began. Callers keep ab+m within the vectors'
  // size.
  for (std::size_t k = ab; k < ab + m; ++k) {
    if (!l.Bool()) {
      Zustand[k] = Fehlt;
      continue;
    }
    Records[k] = l.Bytes();
    if (Records[k].size() != size) throw EEtsProtokoll("record of the wrong size");
    Zustand[k] = Da;
  }
}

int TEts2Cdi::DalWeiter(int op, TAufzaehlung& w, void* rec, std::size_t size) {
  // Hands out the record at Pos and advances it. When the enumeration is stale or the current slot
  // was never handed over, the remaining ids are asked in one request. Example: ids 10, 11, 12
  // with Pos 1 and a stale epoch send op, count 2, ids 11 and 12; an answer of m 1 with a false
  // flag marks slot 1 Fehlt and leaves slot 2 unknown, so the loop skips 1 and asks again for 12.
  for (;;) {
    if (w.Pos >= w.Ids.size()) return DAL_END;
    if (w.Epoche != Epoche_ || w.Zustand[w.Pos] == TAufzaehlung::Unbekannt) {
      // Read after a write, or not handed over: the rest as it stands now,
      // records removed since the enumeration began being skipped.
      TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::DalRecordsById);
      a.U16(static_cast<std::uint16_t>(op)).U32(static_cast<std::uint32_t>(w.Ids.size() - w.Pos));
      for (std::size_t i = w.Pos; i < w.Ids.size(); ++i) a.I32(w.Ids[i]);
      std::vector<std::uint8_t> antwort;
      if (!Frage(a, antwort)) return DAL_ERR;
      try {
        TEtsLeser l(antwort);
        const std::uint32_t m = l.U32();
        // Zero records would leave the slot unknown and the loop asking forever, so each batch
        // must cover at least one id and never more than remain.
        if (m == 0 || m > w.Ids.size() - w.Pos) throw EEtsProtokoll("records of the wrong number");
        // All remaining slots are reset first, so records from an earlier batch never mix with
        // this one.
        for (std::size_t i = w.Pos; i < w.Ids.size(); ++i) {
          w.Zustand[i] = TAufzaehlung::Unbekannt;
          w.Records[i].clear();
        }
        w.RecordsLesen(l, w.Pos, m, size);
        l.Ende();
      } catch (const EEtsProtokoll& e) {
        Log(std::string("malformed answer: ") + e.what());
        return DAL_ERR;
      }
      w.Epoche = Epoche_;
    }
    const std::size_t i = w.Pos++;
    if (w.Zustand[i] == TAufzaehlung::Fehlt) continue;
    std::memcpy(rec, w.Records[i].data(), size);
    // The delivered record's storage is released at once, since each slot is handed out only once.
    w.Records[i] = {};
    return DAL_OK;
  }
}

namespace {
// Copies a record of the answer into `rec`, with the size the caller expects.
template <typename R>
void RecordLesen(TEtsLeser& l, R& rec) {
  auto bytes = l.Bytes();
  if (bytes.size() != sizeof(R)) throw EEtsProtokoll("record of the wrong size");
  std::memcpy(&rec, bytes.data(), sizeof(R));
  // The size field is set to the type's size, whatever the received bytes held there.
  rec.Size = static_cast<std::uint16_t>(sizeof(R));
}
}  // namespace

int TEts2Cdi::DalFindDeviceParam(int deviceId, std::uint16_t displayOrder, const std::string* name,
                                 DAL_DEVICE_PARAM& param, DAL_PARAMETER& def) {
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::DalFindDeviceParam);
  // The name is announced by a flag and always followed by a text, empty when absent, so the
  // layout does not depend on it.
  a.I32(deviceId).U16(displayOrder).Bool(name != nullptr).Text(name ? Utf8ToWin1252(*name) : std::string());
  std::vector<std::uint8_t> antwort;
  if (!FrageGemerkt(a, antwort)) return DAL_ERR;
  try {
    TEtsLeser l(antwort);
    int code = l.I32();
    if (code == DAL_OK) {
      // param and def are filled only on DAL_OK, and in this order; on other codes the caller's
      // structs stay untouched.
      RecordLesen(l, param);
      RecordLesen(l, def);
    }
    l.Ende();
    return code == DAL_OK ? DAL_OK : code == DAL_END ? DAL_END : DAL_ERR;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return DAL_ERR;
  }
}

int TEts2Cdi::DalGetParamValueObjects(int deviceId, int parameterId, std::int32_t value,
                                      std::vector<TParamObjekt>& objects, int& defined) {
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::DalParamValueObjects);
  a.I32(deviceId).I32(parameterId).I32(value);
  std::vector<std::uint8_t> antwort;
  if (!FrageGemerkt(a, antwort)) return DAL_ERR;
  try {
    TEtsLeser l(antwort);
    // Any code other than OK, END included, is reported as DAL_ERR here.
    if (l.I32() != DAL_OK) {
      l.Ende();
      return DAL_ERR;
    }
    std::uint32_t n = l.U32();
    std::vector<TParamObjekt> liste;
    for (std::uint32_t i = 0; i < n; ++i) {
      TParamObjekt o{};
      RecordLesen(l, o.Objekt);
      RecordLesen(l, o.Kommunikation);
      liste.push_back(o);
    }
    defined = l.I32();
    l.Ende();
    // The caller's vector is replaced only after the whole list was read; defined is written just
    // before the final check.
    objects = std::move(liste);
    return DAL_OK;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return DAL_ERR;
  }
}

int TEts2Cdi::DalGetProjectData(int mode, int projectId, DAL_PROJECT* rec) {
  // Each wrapper passes its record type's size, which DalLesen checks against the size the caller
  // wrote into the record's first two bytes.
  return DalLesen(int(TEtsOp::DalProject), mode, {projectId}, rec, sizeof(DAL_PROJECT));
}
int TEts2Cdi::DalGetAreaData(int mode, int areaId, int projectId, DAL_AREA* rec) {
  return DalLesen(int(TEtsOp::DalArea), mode, {areaId, projectId}, rec, sizeof(DAL_AREA));
}
int TEts2Cdi::DalGetLineData(int mode, int lineId, int areaId, DAL_LINE* rec) {
  return DalLesen(int(TEtsOp::DalLine), mode, {lineId, areaId}, rec, sizeof(DAL_LINE));
}
int TEts2Cdi::DalGetDeviceData(int mode, int deviceId, int lineId, int areaId, int applicationId, int projectId,
                               DAL_DEVICE* rec) {
  return DalLesen(int(TEtsOp::DalDevice), mode, {deviceId, lineId, areaId, applicationId, projectId}, rec,
                  sizeof(DAL_DEVICE));
}
int TEts2Cdi::DalGetDeviceObjectData(int mode, int deviceObjectId, int deviceId, DAL_DEVICE_OBJECT* rec) {
  return DalLesen(int(TEtsOp::DalDeviceObject), mode, {deviceObjectId, deviceId}, rec, sizeof(DAL_DEVICE_OBJECT));
}
int TEts2Cdi::DalGetDeviceParamData(int mode, int deviceParamId, int deviceId, DAL_DEVICE_PARAM* rec) {
  return DalLesen(int(TEtsOp::DalDeviceParam), mode, {deviceParamId, deviceId}, rec, sizeof(DAL_DEVICE_PARAM));
}
int TEts2Cdi::DalGetParameterData(int mode, int parameterId, int applicationId, int displayOrder,
                                  DAL_PARAMETER* rec) {
  return DalLesen(int(TEtsOp::DalParameter), mode, {parameterId, applicationId, displayOrder}, rec,
                  sizeof(DAL_PARAMETER));
}
int TEts2Cdi::DalGetCommunicationObjectData(int mode, int commObjectId, int parameterId, int applicationId,
                                            DAL_COMM_OBJECT* rec) {
  return DalLesen(int(TEtsOp::DalCommObject), mode, {commObjectId, parameterId, applicationId}, rec,
                  sizeof(DAL_COMM_OBJECT));
}
int TEts2Cdi::DalGetMaingroupData(int mode, int maingroupId, int projectId, DAL_MAINGROUP* rec) {
  return DalLesen(int(TEtsOp::DalMaingroup), mode, {maingroupId, projectId}, rec, sizeof(DAL_MAINGROUP));
}
int TEts2Cdi::DalGetMiddlegroupData(int mode, int middlegroupId, int maingroupId, DAL_MIDDLEGROUP* rec) {
  return DalLesen(int(TEtsOp::DalMiddlegroup), mode, {middlegroupId, maingroupId}, rec, sizeof(DAL_MIDDLEGROUP));
}
int TEts2Cdi::DalGetSubgroupData(int mode, int subgroupId, int middlegroupId, DAL_SUBGROUP* rec) {
  return DalLesen(int(TEtsOp::DalSubgroup), mode, {subgroupId, middlegroupId}, rec, sizeof(DAL_SUBGROUP));
}
int TEts2Cdi::DalGetSubgroupToObjectData(int mode, int linkId, int subgroupId, int deviceObjectId,
                                         DAL_SUB_TO_OBJECT* rec) {
  return DalLesen(int(TEtsOp::DalSubToObject), mode, {linkId, subgroupId, deviceObjectId}, rec,
                  sizeof(DAL_SUB_TO_OBJECT));
}

// ---------------------------------------------------------------- writes

namespace {
// Reads the single 32-bit answer of a write; `fehler` when there is none.
int IntAntwort(const std::vector<std::uint8_t>& antwort, int fehler) {
  try {
    TEtsLeser l(antwort);
    int v = l.I32();
    l.Ende();
    return v;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return fehler;
  }
}
}  // namespace

// Only the object, group and send flag are sent; the three trailing flags are not transmitted.
int TEts2Cdi::CoLinkObjectToSubGroup(int deviceObjectId, int subgroupId, std::int16_t sendFlag, bool, bool, bool) {
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::CoLink).I32(deviceObjectId).I32(subgroupId).I16(sendFlag),
             antwort))
    return -1;
  return IntAntwort(antwort, -1);
}

bool TEts2Cdi::CoUnlinkObjectFromSubGroup(int deviceObjectId, int subgroupId, bool) {
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::CoUnlink).I32(deviceObjectId).I32(subgroupId), antwort))
    return false;
  // Success means the host answered exactly 1; a malformed answer yields 0 and so false.
  return IntAntwort(antwort, 0) == 1;
}

int TEts2Cdi::CoSetDeviceParameterValueLong(int deviceParamId, std::int32_t value, bool, bool) {
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::CoSetParameterValue).I32(deviceParamId).I32(value), antwort))
    return 0;
  return IntAntwort(antwort, 0);
}

int TEts2Cdi::FlagSetzen(int flag, int id, bool value) {
  std::vector<std::uint8_t> antwort;
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::SetObjectFlag);
  // The flag kind travels as one byte; the five flag setters below differ only in this value.
  a.U8(static_cast<std::uint8_t>(flag)).I32(id).Bool(value);
  if (!Frage(a, antwort)) return 0;
  return IntAntwort(antwort, 0);
}

int TEts2Cdi::SqlSetDeviceObjectCommFlag(int id, bool v) { return FlagSetzen(int(TEtsFlag::Comm), id, v); }
int TEts2Cdi::SqlSetDeviceObjectReadFlag(int id, bool v) { return FlagSetzen(int(TEtsFlag::Read), id, v); }
int TEts2Cdi::SqlSetDeviceObjectWriteFlag(int id, bool v) { return FlagSetzen(int(TEtsFlag::Write), id, v); }
int TEts2Cdi::SqlSetDeviceObjectTransFlag(int id, bool v) { return FlagSetzen(int(TEtsFlag::Trans), id, v); }
int TEts2Cdi::SqlSetDeviceObjectUpdateFlag(int id, bool v) { return FlagSetzen(int(TEtsFlag::Update), id, v); }

int TEts2Cdi::SqlSetSubGroupToObjectSendFlag(int linkId, bool value) {
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::SetSendFlag).I32(linkId).Bool(value), antwort)) return 0;
  return IntAntwort(antwort, 0);
}

int TEts2Cdi::CoCreateGroupAddress(int deviceId, std::int16_t main, std::int16_t middle, std::int16_t sub,
                                   const std::string& name) {
  std::vector<std::uint8_t> antwort;
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::CreateGroupAddress);
  a.I32(deviceId).I16(main).I16(middle).I16(sub).Text(Utf8ToWin1252(name));
  if (!Frage(a, antwort)) return -1;
  return IntAntwort(antwort, -1);
}

// ---------------------------------------------------------------- BLOB

unsigned long TEts2Cdi::BlobGrenze() { return EtsMaxBlob; }

bool TEts2Cdi::BlobRead(unsigned char*& data, unsigned long& length, int deviceId) {
  std::vector<std::uint8_t> antwort;
  // Reset on every read, so BlobZuGross_ reports only the last call's oversize.
  BlobZuGross_ = 0;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::BlobRead).I32(deviceId), antwort)) return false;
  try {
    TEtsLeser l(antwort);
    bool ok = l.Bool();
    auto bytes = l.Bytes();
    // The size of data that ETS holds but the link cannot carry.
    const std::uint32_t zuGross = l.Mehr() ? l.U32() : 0;
    l.Ende();
    if (zuGross) {
      BlobZuGross_ = zuGross;
      Log("request refused by ETS: the stored data (BLOB) of device " + std::to_string(deviceId) + " have " +
          std::to_string(zuGross) + " bytes, more than the ETS link carries (" + std::to_string(BlobGrenze()) +
          " bytes)");
      return false;
    }
    if (!ok) return false;
    // data points into Blob_, which stays valid until the next BlobRead reassigns it. Example: 3
    // bytes give a 4-byte buffer with length 3.
    Blob_.assign(bytes.begin(), bytes.end());
    Blob_.push_back(0);  // a terminator behind the data, not counted
    data = Blob_.data();
    length = static_cast<unsigned long>(bytes.size());
    return true;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return false;
  }
}

bool TEts2Cdi::BlobWrite(const unsigned char* data, unsigned long length, int deviceId) {
  // A null pointer is accepted only with length 0; an oversized BLOB is refused before anything is
  // sent.
  if (!data && length) return false;
  if (length > BlobGrenze()) {
    Log("BLOB too large to write");
    return false;
  }
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::BlobWrite).I32(deviceId).Bytes(data, length), antwort))
    return false;
  return IntAntwort(antwort, 0) == 1;
}

// ---------------------------------------------------------------- information, profile

bool TEts2Cdi::GetEtsInfo(tagETSINFO& info) {
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EtsInfo), antwort)) return false;
  try {
    TEtsLeser l(antwort);
    std::uint32_t v1 = l.U32(), v2 = l.U32();
    std::string work = l.Text(), modul = l.Text(), lib = l.Text();
    l.Ende();
    // The caller's Size is kept while everything else is zeroed; copying at most size-1 bytes
    // leaves the zero from memset as terminator, so longer strings are cut off.
    std::uint16_t size = info.Size;
    std::memset(&info, 0, sizeof(info));
    info.Size = size;
    std::strncpy(info.EtsName, "ETS", sizeof(info.EtsName) - 1);
    info.EtsVersion = v1;
    info.EtsVersionLS = v2;
    std::strncpy(info.EtsWorkDir, work.c_str(), sizeof(info.EtsWorkDir) - 1);
    std::strncpy(info.ModulName, modul.c_str(), sizeof(info.ModulName) - 1);
    std::strncpy(info.DllWorkDir, lib.c_str(), sizeof(info.DllWorkDir) - 1);
    return true;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return false;
  }
}

bool TEts2Cdi::ReturnToEts(int value) {
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::ReturnToEts).I32(value), antwort)) return false;
  return IntAntwort(antwort, 0) == 1;
}

int TEts2Cdi::ProfileRead(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::string& value) {
  // Returns 1 for any well-formed answer, using defaultValue when the key was not found; on 0
  // value is left untouched.
  std::vector<std::uint8_t> antwort;
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::ProfileRead);
  a.Text(Utf8ToWin1252(section)).Text(Utf8ToWin1252(key));
  if (!Frage(a, antwort)) return 0;
  try {
    TEtsLeser l(antwort);
    bool gefunden = l.Bool();
    std::string text = l.Text();
    l.Ende();
    value = gefunden ? Win1252ToUtf8(text) : defaultValue;
    return 1;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return 0;
  }
}

bool TEts2Cdi::ProfileWrite(const std::string& section, const std::string& key, const std::string& value) {
  std::vector<std::uint8_t> antwort;
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::ProfileWrite);
  // Section, key and value are all converted to Windows-1252 before sending.
  a.Text(Utf8ToWin1252(section)).Text(Utf8ToWin1252(key)).Text(Utf8ToWin1252(value));
  if (!Frage(a, antwort)) return false;
  return IntAntwort(antwort, 0) == 1;
}

// ---------------------------------------------------------------- meter

TEtsMeter* TEts2Cdi::CoMeterDlgOpen(HWND, int style) {
  std::vector<std::uint8_t> antwort;
  if (!Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::MeterOpen).I32(style), antwort)) return nullptr;
  int id = IntAntwort(antwort, -1);
  // An id of zero or below counts as failure. Meters_ owns the new meter; reusing an id replaces
  // and destroys the previous one.
  if (id <= 0) return nullptr;
  auto* m = new TEtsMeter(this, id);
  Meters_[id].reset(m);
  return m;
}

bool TEts2Cdi::CoMeterSetCaption(TEtsMeter* meter, const std::string& text) {
  // Line -1 selects the caption op in CoMeterSetText, which then omits the line field.
  return CoMeterSetText(meter, -1, text);
}

bool TEts2Cdi::CoMeterDlgClose(TEtsMeter* meter) {
  // Only a meter created by this object and still registered is closed.
  if (!meter || meter->Cdi() != this || !Meters_.count(meter->Id())) return false;
  std::int32_t id = meter->Id();
  std::vector<std::uint8_t> antwort;
  bool ok = Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::MeterClose).I32(id), antwort) && IntAntwort(antwort, 0) == 1;
  // The entry is erased even when the host refuses, which destroys the meter, so the pointer must
  // not be used after this call.
  Meters_.erase(id);
  return ok;
}

bool TEts2Cdi::CoMeterSetPosition(TEtsMeter* meter, int position) {
  if (!meter || !Meters_.count(meter->Id())) return false;
  std::vector<std::uint8_t> antwort;
  return Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::MeterPosition).I32(meter->Id()).I32(position), antwort) &&
         IntAntwort(antwort, 0) == 1;
}

bool TEts2Cdi::CoMeterSetText(TEtsMeter* meter, int line, const std::string& text) {
  if (!meter || !Meters_.count(meter->Id())) return false;
  std::vector<std::uint8_t> antwort;
  // A negative line selects the caption op and omits the line field from the message.
  TEtsNachricht a(TEtsArt::Anfrage, line < 0 ? TEtsOp::MeterCaption : TEtsOp::MeterText);
  a.I32(meter->Id());
  if (line >= 0) a.I32(line);
  a.Text(Utf8ToWin1252(text));
  return Frage(a, antwort) && IntAntwort(antwort, 0) == 1;
}

bool TEts2Cdi::CoMeterShow(TEtsMeter* meter, bool show) {
  if (!meter || !Meters_.count(meter->Id())) return false;
  std::vector<std::uint8_t> antwort;
  return Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::MeterShow).I32(meter->Id()).Bool(show), antwort) &&
         IntAntwort(antwort, 0) == 1;
}

bool TEts2Cdi::CoMeterGetAbort(TEtsMeter* meter) {
  if (!meter || !Meters_.count(meter->Id())) return false;
  // ETS has gone, and its meter with it: the work it watched stops as on
  // the user's abort.
  if (Verloren_) return true;
  // A failed request reports no abort; only once Verloren_ is set is an abort reported.
  std::vector<std::uint8_t> antwort;
  return Frage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::MeterAbort).I32(meter->Id()), antwort) &&
         IntAntwort(antwort, 0) == 1;
}

// ---------------------------------------------------------------- bus

int TEts2Cdi::BusAnfrage(const TEtsNachricht& anfrage, std::vector<std::uint8_t>* daten) {
  // The answer is a result code followed by bytes; a failed request or malformed answer maps to
  // EIB_ERR_NO_CONNECTION, so callers see a single error code.
  std::vector<std::uint8_t> antwort;
  if (!Frage(anfrage, antwort)) return EIB_ERR_NO_CONNECTION;
  try {
    TEtsLeser l(antwort);
    int code = l.I32();
    auto bytes = l.Bytes();
    l.Ende();
    if (daten) *daten = std::move(bytes);
    return code;
  } catch (const EEtsProtokoll& e) {
    Log(std::string("malformed answer: ") + e.what());
    return EIB_ERR_NO_CONNECTION;
  }
}

int TEts2Cdi::EibSetAddress(int value, std::uint16_t pa) {
  return BusAnfrage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EibSetAddress).I32(value).U16(pa));
}
int TEts2Cdi::EibStartComm() { return BusAnfrage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EibStartComm)); }
int TEts2Cdi::EibStopComm() { return BusAnfrage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EibStopComm)); }

int TEts2Cdi::EibGetRomMask(std::uint16_t* mask) {
  std::vector<std::uint8_t> d;
  int code = BusAnfrage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EibGetRomMask), &d);
  if (code == 0) {
    if (d.size() != 2) return EIB_ERR_NO_CONNECTION;
    // The two bytes form the mask little-endian: bytes 0x12 and 0x07 give 0x0712. A wrong length
    // fails even when the code was 0.
    if (mask) *mask = static_cast<std::uint16_t>(d[0] | (d[1] << 8));
  }
  return code;
}

int TEts2Cdi::EibReadMemBlock(std::uint8_t* buffer, std::uint16_t bufStart, std::uint16_t first, std::uint16_t last) {
  // The range is inclusive: first 0x100 and last 0x10F read 16 bytes, so buffer must hold
  // last-first+1 bytes. A short answer fails even on code 0.
  if (!buffer || last < first) return EIB_ERR_NO_CONNECTION;
  std::vector<std::uint8_t> d;
  int code =
      BusAnfrage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EibReadMemBlock).U16(bufStart).U16(first).U16(last), &d);
  if (code == 0) {
    if (d.size() != std::size_t(last - first + 1)) return EIB_ERR_NO_CONNECTION;
    std::memcpy(buffer, d.data(), d.size());
  }
  return code;
}

int TEts2Cdi::EibWriteMemBlock(const std::uint8_t* data, std::uint16_t bufStart, std::uint16_t first,
                               std::uint16_t last, std::uint8_t mask) {
  if (!data || last < first) return EIB_ERR_NO_CONNECTION;
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::EibWriteMemBlock);
  // The data length is derived from the inclusive range; bufStart and mask are only forwarded.
  a.U16(bufStart).U16(first).U16(last).U8(mask).Bytes(data, std::size_t(last - first + 1));
  return BusAnfrage(a);
}

int TEts2Cdi::EibReadUserMemBlock(std::uint8_t* buffer, std::uint32_t bufStart, std::uint32_t first,
                                  std::uint32_t last) {
  // The span is kept below half the message limit; writes below allow only a quarter, since both
  // data and mask travel in one message.
  if (!buffer || last < first || last - first >= EtsMaxNachricht / 2) return EIB_ERR_NO_CONNECTION;
  std::vector<std::uint8_t> d;
  int code = BusAnfrage(
      TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EibReadUserMemBlock).U32(bufStart).U32(first).U32(last), &d);
  if (code == 0) {
    if (d.size() != std::size_t(last - first) + 1) return EIB_ERR_NO_CONNECTION;
    std::memcpy(buffer, d.data(), d.size());
  }
  return code;
}

int TEts2Cdi::EibWriteUserMemBlock(const std::uint8_t* data, std::uint32_t bufStart, std::uint32_t first,
                                   std::uint32_t last, const std::uint8_t* mask) {
  if (!data || !mask || last < first || last - first >= EtsMaxNachricht / 4) return EIB_ERR_NO_CONNECTION;
  std::size_t n = std::size_t(last - first) + 1;
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::EibWriteUserMemBlock);
  a.U32(bufStart).U32(first).U32(last).Bytes(data, n).Bytes(mask, n);
  return BusAnfrage(a);
}

int TEts2Cdi::EibResetEibBcu(std::uint16_t pa) {
  return BusAnfrage(TEtsNachricht(TEtsArt::Anfrage, TEtsOp::EibResetEibBcu).U16(pa));
}

int TEts2Cdi::EibExecuteProcedure(HWND, std::uint16_t pa, std::int32_t local, const EIB_PROCEDURE* program,
                                  const _EIB_DOWNLOAD_IMAGE_SEGMENT* image) {
  if (!program) return EIB_ERR_NO_CONNECTION;
  // The program runs from the identifier entry to the end entry 0xFF.
  std::size_t n = 1;
  while (n < MaxProzedurEintraege && program[n].Entry[0] != 0xFF) ++n;
  if (n == MaxProzedurEintraege) return EIB_ERR_NO_CONNECTION;
  ++n;
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::EibExecuteProcedure);
  a.U16(pa).I32(local).Bytes(program, n * sizeof(EIB_PROCEDURE));
  std::vector<const _EIB_DOWNLOAD_IMAGE_SEGMENT*> segmente;
  // Segments are collected first so their count can precede them; a chain longer than MaxSegmente
  // is cut.
  for (auto* s = image; s && segmente.size() < MaxSegmente; s = s->pNext) segmente.push_back(s);
  a.U32(static_cast<std::uint32_t>(segmente.size()));
  for (auto* s : segmente) {
    // One invalid segment aborts the whole call before anything is sent.
    if (s->dwAddrEnd < s->dwAddrStart || s->dwAddrEnd - s->dwAddrStart >= EtsMaxNachricht / 4 || !s->pData ||
        !s->pMask)
      return EIB_ERR_NO_CONNECTION;
    std::size_t len = std::size_t(s->dwAddrEnd - s->dwAddrStart) + 1;
    a.U16(s->wKind).U32(s->dwAddrStart).U32(s->dwAddrEnd).Bytes(s->pData, len).Bytes(s->pMask, len);
  }
  return BusAnfrage(a);
}

int TEts2Cdi::EibDbDoDownload2(HWND, int deviceId, std::uint16_t newAddress, std::uint16_t oldAddress,
                               const tagEIB_BASE_PROGRAMMING* prog, std::uint16_t mode) {
  TEtsNachricht a(TEtsArt::Anfrage, TEtsOp::EibDbDoDownload2);
  a.I32(deviceId).U16(newAddress).U16(oldAddress);
  // A missing program is sent as an empty byte field, so the mode still follows at the same place.
  if (prog)
    a.Bytes(prog->Data, sizeof(prog->Data));
  else
    a.Bytes(nullptr, 0);
  a.U16(mode);
  return BusAnfrage(a);
}

TEibZustellung EibZustellung(std::int32_t code) {
  // Sorts a bus result code into three outcomes: the listed codes mean not sent, 52 means
  // unanswered, and every other code, 0 included, counts as reached.
  switch (code) {
    case 3:
    case 4:
    case 9:
    case 27:
    case 34:
    case 43:
    case 46:
      return TEibZustellung::NichtGesendet;
    case 52:
      return TEibZustellung::Unbeantwortet;
    default:
      return TEibZustellung::Erreicht;
  }
}
