#pragma once
// Cost model of the twisted-pair bus at 9600 bit/s: every bus call is turned
// into the telegrams it takes (standard frames with their acknowledgement
// character, transport acknowledgements of the connection, repeats of
// unanswered frames), counted per call kind, with the bus time they occupy.
//
// Times in bit times (1/9600 s): a character is 13 bit times (11 bits and the
// pause after it), a frame waits 50 bit times of idle line before it, the
// acknowledgement character follows 15 bit times after the frame.
#include <K47Export.h>

#include <array>
#include <cstdint>
#include <string>

namespace DeviceSim {

enum class TEibCall : int {
  SetAddress,
  StartComm,
  StopComm,
  GetRomMask,
  ReadMemBlock,
  WriteMemBlock,
  ReadUserMemBlock,
  WriteUserMemBlock,
  ResetEibBcu,
  ExecuteProcedure,
  DbDoDownload2,
};
constexpr int kEibCallCount = 11;
K47_EXPORT const char* EibCallName(TEibCall call);

struct K47_EXPORT TCallCost {
  unsigned Calls = 0;
  unsigned Failed = 0;        // calls that returned non-zero
  std::uint64_t Bytes = 0;    // payload bytes moved (read or written)
  unsigned Adm1Entries = 0;   // procedure entries executed
  unsigned Telegrams = 0;     // frames sent, repeats included
  unsigned Acks = 0;          // acknowledgement characters
  unsigned Repeats = 0;       // repeated frames
  std::uint64_t BitTimes = 0;

  TCallCost& operator+=(const TCallCost& o);
};

class K47_EXPORT TBusCost {
 public:
  static constexpr unsigned kBitsPerChar = 13;
  static constexpr unsigned kIdleBits = 50;
  static constexpr unsigned kAckBits = 15 + kBitsPerChar;
  static constexpr unsigned kRepeats = 3;
  static constexpr unsigned kMemoryBytesPerTelegram = 12;  // memory write/response
  static constexpr unsigned kUserBytesPerTelegram = 11;    // user memory write/response

  // Frame sizes in octets (control, addresses, length, TPCI/APCI, data, checksum).
  static constexpr unsigned kTransportControl = 8;  // T_CONNECT, T_DISCONNECT, T_ACK
  static constexpr unsigned MemoryWrite(unsigned n) { return 11 + n; }
  static constexpr unsigned MemoryRead() { return 11; }
  static constexpr unsigned UserMemoryWrite(unsigned n) { return 12 + n; }
  static constexpr unsigned UserMemoryRead() { return 12; }

  // One frame with its acknowledgement character.
  void Frame(TEibCall call, unsigned octets);
  // A frame that no one acknowledges: sent once and repeated.
  void Unanswered(TEibCall call, unsigned octets);
  // A data telegram of the connection: frame, ack, the transport ack back.
  void Connected(TEibCall call, unsigned octets);
  // Writes of n bytes split into telegrams of at most `per` bytes each.
  void Writes(TEibCall call, unsigned n, unsigned per, unsigned (*octets)(unsigned));
  // Reads of n bytes: per telegram a request and a response.
  void Reads(TEibCall call, unsigned n, unsigned per, unsigned requestOctets, unsigned (*octets)(unsigned));

  void Call(TEibCall call, bool ok, std::uint64_t bytes);
  void Entries(unsigned n) { fCalls[static_cast<int>(TEibCall::ExecuteProcedure)].Adm1Entries += n; }

  const TCallCost& Of(TEibCall call) const { return fCalls[static_cast<int>(call)]; }
  TCallCost Total() const;
  double Milliseconds() const { return Total().BitTimes / 9.6; }
  void Reset() { fCalls = {}; }
  // One line per call kind that was used, and the total.
  std::string Report() const;

  // Lower bound of bus time for n payload bytes: full memory-write telegrams
  // of 12 bytes with their acknowledgement, nothing else.
  static double LowerBoundMs(std::uint64_t bytes);

 private:
  std::array<TCallCost, kEibCallCount> fCalls{};
};

}  // namespace DeviceSim
