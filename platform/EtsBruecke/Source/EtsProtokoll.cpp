/*
 * Encodes, decodes and moves the framed messages that the header describes. TEtsNachricht appends
 * little-endian fields after the five-byte head its constructor writes. EtsSende prefixes the
 * length and writes the frame, and EtsEmpfange reads one frame back. TEtsLeser checks the same
 * head and then reads the fields in the order they were written, throwing EEtsProtokoll on any
 * overrun.
 */
#include "EtsProtokoll.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Every payload starts with these two bytes, and TEtsLeser refuses a payload whose first two bytes
// differ.
constexpr std::uint8_t Magic0 = 'K';
constexpr std::uint8_t Magic1 = 'E';
constexpr int FortsetzungMs = 5000;

// True when fd became readable within ms, where a negative ms waits without bound. A signal
// restarts the wait with the full ms, and a timeout or poll error gives false.
bool WarteLesbar(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

// Reads exactly `size` bytes. 1 = ok, 0 = closed before the first byte,
// -1 = error or cut off.
int LiesGenau(int fd, std::uint8_t* data, std::size_t size, bool erstesByteDarfFehlen) {
  std::size_t gelesen = 0;
  while (gelesen < size) {
    // What has arrived is taken at once; the wait is only for the rest.
    ssize_t r = ::recv(fd, data + gelesen, size - gelesen, MSG_DONTWAIT);
    if (r < 0) {
      if (errno == EINTR) continue;
      // Once a frame has started, each stall waits at most FortsetzungMs, so a peer that stops
      // mid-frame yields -1 instead of blocking the reader forever.
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && WarteLesbar(fd, FortsetzungMs)) continue;
      return -1;
    }
    // recv returning 0 means the peer closed. That counts as a clean close only before the first
    // byte of a read that allows it; anywhere else the frame was cut off.
    if (r == 0) return (gelesen == 0 && erstesByteDarfFehlen) ? 0 : -1;
    gelesen += static_cast<std::size_t>(r);
  }
  return 1;
}
}  // namespace

// Writes the five-byte head, e.g. Anfrage with DalDevice (13) gives 'K', 'E', 1, 13, 0.
TEtsNachricht::TEtsNachricht(TEtsArt art, TEtsOp op) {
  Daten_ = {Magic0, Magic1, static_cast<std::uint8_t>(art)};
  U16(static_cast<std::uint16_t>(op));
}

TEtsNachricht& TEtsNachricht::U8(std::uint8_t v) {
  Daten_.push_back(v);
  return *this;
}

// Low byte first: 0x1234 is appended as 0x34, 0x12, which is the order TEtsLeser::U16 reassembles.
TEtsNachricht& TEtsNachricht::U16(std::uint16_t v) {
  Daten_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  Daten_.push_back(static_cast<std::uint8_t>(v >> 8));
  return *this;
}

TEtsNachricht& TEtsNachricht::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) Daten_.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
  return *this;
}

// A block is its 32-bit length followed by the bytes; with size 0 only the four length bytes are
// written.
TEtsNachricht& TEtsNachricht::Bytes(const void* data, std::size_t size) {
  U32(static_cast<std::uint32_t>(size));
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (size) Daten_.insert(Daten_.end(), p, p + size);
  return *this;
}

// Decides by enum value, so the ranges follow the numbering in the header. EibResetEibBcu (78)
// lies inside the bus range and gives true, EibDbDoDownload2 (80) is the excluded end and gives
// false, as do the writes 30 to 35, BlobWrite and ReturnToEts.
bool EtsLaesstDatenbank(TEtsOp op) {
  switch (op) {
    case TEtsOp::Hallo:
    case TEtsOp::BlobRead:
    case TEtsOp::EtsInfo:
    case TEtsOp::ProfileRead:
    case TEtsOp::ProfileWrite:
      return true;
    default:
      // the database reads and lookups, the meter and the bus's memory; the
      // download through ETS's database changes it
      return (op >= TEtsOp::DalProject && op <= TEtsOp::DalRecordsById) ||
             (op >= TEtsOp::MeterOpen && op <= TEtsOp::MeterShow) ||
             (op >= TEtsOp::EibSetAddress && op < TEtsOp::EibDbDoDownload2);
  }
}

TEtsLeser::TEtsLeser(const std::vector<std::uint8_t>& payload) : Daten_(payload) {
  // Checks the head that TEtsNachricht writes: at least five bytes, the magic, and a kind from
  // Anfrage to SitzungsEnde. Afterwards Pos_ sits on the first field after the operation.
  if (Daten_.size() < 5 || Daten_[0] != Magic0 || Daten_[1] != Magic1)
    throw EEtsProtokoll("message without the protocol header");
  std::uint8_t art = Daten_[2];
  if (art < static_cast<std::uint8_t>(TEtsArt::Anfrage) || art > static_cast<std::uint8_t>(TEtsArt::SitzungsEnde))
    throw EEtsProtokoll("unknown message kind " + std::to_string(art));
  Art_ = static_cast<TEtsArt>(art);
  Pos_ = 3;
  Op_ = static_cast<TEtsOp>(U16());
}

std::uint8_t TEtsLeser::U8() {
  if (Pos_ + 1 > Daten_.size()) throw EEtsProtokoll("message too short");
  return Daten_[Pos_++];
}

std::uint16_t TEtsLeser::U16() {
  if (Pos_ + 2 > Daten_.size()) throw EEtsProtokoll("message too short");
  std::uint16_t v = static_cast<std::uint16_t>(Daten_[Pos_] | (Daten_[Pos_ + 1] << 8));
  Pos_ += 2;
  return v;
}

std::uint32_t TEtsLeser::U32() {
  if (Pos_ + 4 > Daten_.size()) throw EEtsProtokoll("message too short");
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Daten_[Pos_ + i]) << (8 * i);
  Pos_ += 4;
  return v;
}

std::vector<std::uint8_t> TEtsLeser::Bytes() {
  std::uint32_t size = U32();
  if (size > Daten_.size() - Pos_) throw EEtsProtokoll("block length beyond the message end");
  std::vector<std::uint8_t> v(Daten_.begin() + static_cast<std::ptrdiff_t>(Pos_),
                              Daten_.begin() + static_cast<std::ptrdiff_t>(Pos_ + size));
  Pos_ += size;
  return v;
}

void TEtsLeser::Ende() const {
  if (Pos_ != Daten_.size()) throw EEtsProtokoll("trailing bytes in message");
}

bool EtsSende(int fd, const TEtsNachricht& nachricht) {
  const auto& d = nachricht.Daten();
  // Refuses an oversized payload before writing anything, so the peer never receives a frame it
  // would reject as ZuGross.
  if (d.size() > EtsMaxNachricht) return false;
  std::vector<std::uint8_t> frame;
  // Length and payload share one buffer written by one send loop; MSG_NOSIGNAL turns a closed peer
  // into an error return rather than SIGPIPE.
  frame.reserve(d.size() + 4);
  std::uint32_t n = static_cast<std::uint32_t>(d.size());
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<std::uint8_t>((n >> (8 * i)) & 0xFF));
  frame.insert(frame.end(), d.begin(), d.end());
  std::size_t gesendet = 0;
  while (gesendet < frame.size()) {
    ssize_t r = ::send(fd, frame.data() + gesendet, frame.size() - gesendet, MSG_NOSIGNAL);
    if (r < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    gesendet += static_cast<std::size_t>(r);
  }
  return true;
}

TEtsEmpfang EtsEmpfange(int fd, std::vector<std::uint8_t>& payload, int wartenMs) {
  // The caller's timeout covers only the wait for the first byte; LiesGenau bounds each later
  // stall by FortsetzungMs.
  if (!WarteLesbar(fd, wartenMs)) return TEtsEmpfang::Zeitablauf;
  std::uint8_t kopf[4];
  int r = LiesGenau(fd, kopf, 4, true);
  if (r == 0) return TEtsEmpfang::Geschlossen;
  if (r < 0) return TEtsEmpfang::Fehler;
  std::uint32_t n = static_cast<std::uint32_t>(kopf[0]) | (static_cast<std::uint32_t>(kopf[1]) << 8) |
                    (static_cast<std::uint32_t>(kopf[2]) << 16) | (static_cast<std::uint32_t>(kopf[3]) << 24);
  if (n > EtsMaxNachricht) return TEtsEmpfang::ZuGross;
  // With n == 0 the payload stays empty and nothing more is read; TEtsLeser then refuses it as
  // shorter than the head.
  payload.assign(n, 0);
  if (n && LiesGenau(fd, payload.data(), n, false) < 0) return TEtsEmpfang::Fehler;
  return TEtsEmpfang::Ok;
}

bool EtsPeerUid(int fd, uid_t& uid) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) return false;
  uid = cred.uid;
  return true;
}

bool EtsPeerIstEigenerBenutzer(int fd) {
  uid_t uid = 0;
  return EtsPeerUid(fd, uid) && uid == ::getuid();
}
