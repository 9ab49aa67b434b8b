#pragma once
// The wire protocol between the plug-in's ETS connection and etshost.
//
// One local stream socket carries length-prefixed messages. A frame is a
// 32-bit little-endian payload length followed by the payload; the payload
// starts with the magic bytes 'K' 'E', a kind byte and a 16-bit operation,
// then the operation's fields, each written with explicit byte order:
// integers little-endian, texts and byte blocks as a 32-bit length and the
// bytes. A payload longer than EtsMaxNachricht is refused.
//
// The plug-in sends requests and waits for their answer. etshost sends
// callbacks and, until their answer arrives, serves the requests that the
// plug-in makes while handling them.
#include <K47Export.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

// Environment variable through which etshost hands the socket path to the
// plug-in program it starts.
constexpr const char* EtsSocketUmgebung = "K47_ETS_SOCKET";
// Largest payload either side accepts.
constexpr std::uint32_t EtsMaxNachricht = 8u * 1024u * 1024u;
// Largest stored device data (BLOB) one message carries: the rest of the
// payload is left to the message's other fields.
constexpr std::uint32_t EtsMaxBlob = EtsMaxNachricht - 64;

enum class TEtsArt : std::uint8_t {
  Anfrage = 1,         // plug-in -> host
  Antwort = 2,         // host -> plug-in
  Rueckruf = 3,        // host -> plug-in (callback)
  RueckrufAntwort = 4, // plug-in -> host
  Fehler = 5,          // either way: the message just received was refused
  // host -> plug-in, in front of an answer inside a callback: answers to
  // reads the plug-in is likely to make next, as they stand now. U32 n,
  // then n pairs of Bytes (the request's payload) and Bytes (the answer's
  // payload). The plug-in may take them in place of asking until it writes
  // or the callback ends.
  Beigabe = 6,
  // host -> plug-in, at any time, also in place of an answer: ETS has set
  // the project back to the session's last lasting point and ended the
  // session (Ctrl-C, a session it refused). Nothing the plug-in held unsaved
  // is lost to ETS, and nothing it sends from now on is acted on: it ends
  // at once, saving, sending and asking nothing, and leaves no mark of a
  // device left open. Op CbStop, no fields.
  SitzungsEnde = 7,
};

enum class TEtsOp : std::uint16_t {
  Hallo = 1,
  // Dal reads. Request: the read mode and the filters (I32 each). Answer:
  // the result code and, with DAL_OK, the record. The answer to "first"
  // may go on with the rest of the enumeration as it stands at that moment:
  // U32 n and the n ids that follow in the enumeration, then U32 m (m <= n)
  // and the first m of them each as Bool present and, if present, the
  // record. A plug-in that has them need not ask "next" for each record;
  // without the rest (an older ETS), it asks as before.
  DalProject = 10,
  DalArea,
  DalLine,
  DalDevice,
  DalDeviceObject,
  DalDeviceParam,
  DalParameter,
  DalCommObject,
  DalMaingroup,
  DalMiddlegroup,
  DalSubgroup,
  DalSubToObject,
  // lookups of the EtsHilfen library, one request each
  DalFindDeviceParam = 25,
  DalParamValueObjects,
  // The records of a list of ids of one record kind, each as it stands now
  // (the rest of an enumeration whose records the plug-in dropped after a
  // write). Request: U16 the record kind's Dal read, U32 n, n ids. Answer:
  // U32 m (m <= n) and the first m of them as in the rest of "first".
  DalRecordsById,
  // writes
  CoLink = 30,
  CoUnlink,
  CoSetParameterValue,
  SetObjectFlag,
  SetSendFlag,
  CreateGroupAddress,
  // BLOB, information, profile
  BlobRead = 40,
  BlobWrite,
  EtsInfo = 50,
  ReturnToEts,
  ProfileRead,
  ProfileWrite,
  // progress meter
  MeterOpen = 60,
  MeterCaption,
  MeterClose,
  MeterPosition,
  MeterText,
  MeterAbort,
  MeterShow,
  // bus
  EibSetAddress = 70,
  EibStartComm,
  EibStopComm,
  EibGetRomMask,
  EibReadMemBlock,
  EibWriteMemBlock,
  EibReadUserMemBlock,
  EibWriteUserMemBlock,
  EibResetEibBcu,
  EibExecuteProcedure,
  EibDbDoDownload2,
  // callbacks
  CbStop = 100,
  CbEditParameters,
  CbCreateDevice,
  CbDeleteDevice,
  CbDoDownload2,
  CbLinkObjToSubGroup,
  CbUnlinkObjFromSubGroup,
  CbEditObject,
  CbExportDevice,
  CbImportDevice,
  CbCopyDevice,
  CbDoReconstruct,
};

// Which object flag SetObjectFlag sets.
enum class TEtsFlag : std::uint8_t { Comm = 0, Read = 1, Write = 2, Trans = 3, Update = 4 };

// A malformed message: too short, trailing bytes, bad magic or kind.
class K47_EXPORT EEtsProtokoll : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds one payload.
class K47_EXPORT TEtsNachricht {
 public:
  TEtsNachricht(TEtsArt art, TEtsOp op);
  TEtsNachricht& U8(std::uint8_t v);
  TEtsNachricht& Bool(bool v) { return U8(v ? 1 : 0); }
  TEtsNachricht& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
  TEtsNachricht& U16(std::uint16_t v);
  TEtsNachricht& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
  TEtsNachricht& U32(std::uint32_t v);
  TEtsNachricht& Text(const std::string& v) { return Bytes(v.data(), v.size()); }
  TEtsNachricht& Bytes(const void* data, std::size_t size);
  const std::vector<std::uint8_t>& Daten() const { return Daten_; }

 private:
  std::vector<std::uint8_t> Daten_;
};

// Reads one payload (a copy of it); every read past the end throws
// EEtsProtokoll.
class K47_EXPORT TEtsLeser {
 public:
  explicit TEtsLeser(const std::vector<std::uint8_t>& payload);
  TEtsArt Art() const { return Art_; }
  TEtsOp Op() const { return Op_; }
  std::uint8_t U8();
  bool Bool() { return U8() != 0; }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint16_t U16();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint32_t U32();
  std::string Text() { auto b = Bytes(); return std::string(b.begin(), b.end()); }
  std::vector<std::uint8_t> Bytes();
  // Throws when bytes are left over.
  void Ende() const;
  // True while bytes are left.
  bool Mehr() const { return Pos_ < Daten_.size(); }

 private:
  std::vector<std::uint8_t> Daten_;
  std::size_t Pos_ = 0;
  TEtsArt Art_{};
  TEtsOp Op_{};
};

enum class TEtsEmpfang {
  Ok,
  Geschlossen,  // the peer closed the connection
  Zeitablauf,   // nothing arrived within the wait
  ZuGross,      // the announced length exceeds EtsMaxNachricht
  Fehler,       // read error or a frame cut off
};

// True for the requests that leave ETS's database as it is (reads,
// profile, meter, the bus's memory); any other request may change it.
K47_EXPORT bool EtsLaesstDatenbank(TEtsOp op);

// Sends one frame; false when the connection is broken.
K47_EXPORT bool EtsSende(int fd, const TEtsNachricht& nachricht);
// Receives one frame into `payload`. `wartenMs` bounds the wait for the
// first byte (-1 waits without bound); once a frame has begun, the rest must
// follow within a few seconds.
K47_EXPORT TEtsEmpfang EtsEmpfange(int fd, std::vector<std::uint8_t>& payload, int wartenMs = -1);
// True when the process at the other end of a local socket runs under the
// same user id as this one.
K47_EXPORT bool EtsPeerIstEigenerBenutzer(int fd);
// The peer's user id; false when it cannot be read.
K47_EXPORT bool EtsPeerUid(int fd, uid_t& uid);
