#pragma once
// The device's end of the serial line: a byte-stream state machine that
// takes request frames (STX, hex digits, checksum digits, CR, LF) and answers
// with ACK (0x06) or a reply frame (STX, hex of command|0x80, payload and
// checksum, CR, LF). Frames that do not parse (bad digits, odd length, bad
// checksum, too long) get no answer, like a line error; a well-formed frame
// the bootloader cannot carry out is answered with the bare echo of its
// command byte (command|0x80 and checksum, no payload), which the host
// reports as a missing ACK or a wrong data size.
#include <K47Export.h>

#include "SimDevice.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace DeviceSim {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;

// How the next answers go wrong (fault injection).
// Names for the command line: see Rs232FaultFromName.
enum class TRs232Fault {
  None,
  Silence,        // the frame is lost: not carried out, no answer
  BadChecksum,    // carried out; the answer's checksum is wrong
  OddLength,      // carried out; the answer lacks its last digit
  WrongFunction,  // carried out; the answer carries another function byte
  AckForData,     // carried out; ACK where a data reply belongs
  EchoForAck,     // carried out; the echoed command byte where ACK belongs
  LateReply,      // carried out; the answer comes after the late delay
  ChecksumAA44,   // ChecksummeGet answers AA 44 (not ready)
  Refuse,         // not carried out; answered with the bare echo, as a refusal
  LostReply       // carried out; the answer is lost (a line that carries one way only)
};

// "silence", "bad-checksum", "odd-length", "wrong-function", "ack-for-data",
// "echo-for-ack", "late-reply", "checksum-aa44", "refuse", "lost-reply";
// nullopt for another name.
K47_EXPORT std::optional<TRs232Fault> Rs232FaultFromName(const std::string& name);

class K47_EXPORT TRs232Device {
 public:
  struct TCounters {
    unsigned Frames = 0;    // frames that parsed
    unsigned Rejected = 0;  // frames dropped as line errors
    unsigned Answers = 0;
  };

  explicit TRs232Device(TSimDevice& device) : fDevice(device) {}

  // Bytes arriving from the line at time now (ms).
  void Feed(const std::uint8_t* data, std::size_t n, std::uint32_t now);
  // Bytes to send at time now; late answers wait until their time.
  std::string TakeOutput(std::uint32_t now);
  // Time of the next held-back answer, if any.
  std::optional<std::uint32_t> NextRelease() const;

  // The next n frames (of the command byte `command` only, when given) go
  // wrong as `how` says. Several faults wait side by side; a frame takes
  // the first that matches.
  void FailNext(unsigned n, TRs232Fault how, std::uint32_t lateMs = 1500, int command = -1) {
    if (n > 0) fFaults.push_back({how, n, lateMs, command});
  }
  void ClearFaults() { fFaults.clear(); }
  const TCounters& Counters() const { return fCounters; }
  // The raw frame bytes (without checksum) of every frame that parsed.
  const std::deque<std::string>& Log() const { return fLog; }

  // Frame helpers, shared with tests.
  static std::string MakeFrame(const std::uint8_t* raw, std::size_t n);  // adds checksum, CR LF

 private:
  void Frame(std::uint32_t now);
  void Answer(std::string bytes, std::uint32_t at);

  TSimDevice& fDevice;
  std::string fLine;
  bool fInFrame = false;
  bool fOverflow = false;
  struct TPending {
    std::uint32_t At;
    std::string Bytes;
  };
  std::deque<TPending> fOut;
  struct TFault {
    TRs232Fault How;
    unsigned Left;
    std::uint32_t LateMs;
    int Command;
  };
  std::deque<TFault> fFaults;
  TCounters fCounters;
  std::deque<std::string> fLog;
};

}  // namespace DeviceSim
