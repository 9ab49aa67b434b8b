/*
 * Turns bus calls into telegram counts and bus time, accumulated per call kind in fCalls. Frame is
 * the unit of cost; Unanswered adds repeats, Connected adds the transport acknowledgement, and
 * Writes and Reads split a payload into telegrams. Call only counts the call and its bytes, so a
 * caller pairs it with the frame methods. Dividing BitTimes by 9.6 gives milliseconds, since 9600
 * bit/s is 9.6 bit times per ms.
 */
#include "BusCost.h"

#include <cstdio>

namespace DeviceSim {

const char* EibCallName(TEibCall call) {
  // The names are listed in TEibCall order and must stay aligned with it.
  static const char* const kNames[kEibCallCount] = {
      "EibSetAddress",      "EibStartComm",        "EibStopComm",    "EibGetRomMask",
      "EibReadMemBlock",    "EibWriteMemBlock",    "EibReadUserMemBlock", "EibWriteUserMemBlock",
      "EibResetEibBcu",     "EibExecuteProcedure", "EibDbDoDownload2"};
  int i = static_cast<int>(call);
  // Any value outside the enum range yields "?".
  return i >= 0 && i < kEibCallCount ? kNames[i] : "?";
}

TCallCost& TCallCost::operator+=(const TCallCost& o) {
  Calls += o.Calls;
  Failed += o.Failed;
  Bytes += o.Bytes;
  Adm1Entries += o.Adm1Entries;
  Telegrams += o.Telegrams;
  Acks += o.Acks;
  Repeats += o.Repeats;
  BitTimes += o.BitTimes;
  return *this;
}

void TBusCost::Frame(TEibCall call, unsigned octets) {
  auto& c = fCalls[static_cast<int>(call)];
  c.Telegrams += 1;
  c.Acks += 1;
  // A memory write of 12 bytes has MemoryWrite(12) = 23 octets, giving 50 + 13 * 23 + 28 = 377 bit
  // times.
  c.BitTimes += kIdleBits + kBitsPerChar * octets + kAckBits;
}

void TBusCost::Unanswered(TEibCall call, unsigned octets) {
  auto& c = fCalls[static_cast<int>(call)];
  // With kRepeats = 3 this makes 4 telegrams and counts no acknowledgement.
  c.Telegrams += 1 + kRepeats;
  c.Repeats += kRepeats;
  // Each try waits for the acknowledgement in vain.
  c.BitTimes += (1 + kRepeats) * (kIdleBits + kBitsPerChar * octets + kAckBits);
}

void TBusCost::Connected(TEibCall call, unsigned octets) {
  Frame(call, octets);
  // The second frame is the 8-octet transport acknowledgement: 50 + 104 + 28 = 182 bit times.
  Frame(call, kTransportControl);
}

// n=30 with per=12 sends 12, 12 and 6 bytes, and n=0 sends nothing; per must be at least 1 for the
// loop to end.
void TBusCost::Writes(TEibCall call, unsigned n, unsigned per, unsigned (*octets)(unsigned)) {
  while (n > 0) {
    unsigned k = n < per ? n : per;
    Connected(call, octets(k));
    n -= k;
  }
}

void TBusCost::Reads(TEibCall call, unsigned n, unsigned per, unsigned requestOctets, unsigned (*octets)(unsigned)) {
  while (n > 0) {
    unsigned k = n < per ? n : per;
    // Each chunk costs a request and a response, and each of them is a connected telegram with its
    // own transport acknowledgement.
    Connected(call, requestOctets);
    Connected(call, octets(k));
    n -= k;
  }
}

void TBusCost::Call(TEibCall call, bool ok, std::uint64_t bytes) {
  auto& c = fCalls[static_cast<int>(call)];
  c.Calls += 1;
  if (!ok) c.Failed += 1;
  c.Bytes += bytes;
}

TCallCost TBusCost::Total() const {
  TCallCost t;
  for (const auto& c : fCalls) t += c;
  return t;
}

std::string TBusCost::Report() const {
  std::string out;
  char line[200];
  for (int i = 0; i < kEibCallCount; ++i) {
    const auto& c = fCalls[i];
    // Call kinds that were never called are left out of the report.
    if (c.Calls == 0) continue;
    std::snprintf(line, sizeof line, "%-22s calls=%u failed=%u bytes=%llu entries=%u telegrams=%u acks=%u repeats=%u time=%.1f ms\n",
                  EibCallName(static_cast<TEibCall>(i)), c.Calls, c.Failed, static_cast<unsigned long long>(c.Bytes),
                  c.Adm1Entries, c.Telegrams, c.Acks, c.Repeats, c.BitTimes / 9.6);
    out += line;
  }
  TCallCost t = Total();
  std::snprintf(line, sizeof line, "%-22s calls=%u failed=%u bytes=%llu entries=%u telegrams=%u acks=%u repeats=%u time=%.1f ms\n",
                "total", t.Calls, t.Failed, static_cast<unsigned long long>(t.Bytes), t.Adm1Entries, t.Telegrams, t.Acks,
                t.Repeats, t.BitTimes / 9.6);
  out += line;
  return out;
}

double TBusCost::LowerBoundMs(std::uint64_t bytes) {
  // Rounds the telegram count up: 30 bytes gives 3 telegrams × 377 = 1131 bit times, about 117.8
  // ms.
  const std::uint64_t telegrams = (bytes + kMemoryBytesPerTelegram - 1) / kMemoryBytesPerTelegram;
  const std::uint64_t perTelegram = kIdleBits + kBitsPerChar * MemoryWrite(kMemoryBytesPerTelegram) + kAckBits;
  return telegrams * perTelegram / 9.6;
}

}  // namespace DeviceSim
