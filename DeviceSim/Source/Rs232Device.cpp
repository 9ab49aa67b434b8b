/*
 * Turns the serial byte stream into request frames for the simulated device, and turns the
 * device's results into the bytes sent back. Feed collects the hex text between STX and CR. Frame
 * decodes and checks that text, consults the pending injected faults, passes the raw bytes to
 * TSimDevice::Command and builds either an ACK or a reply frame. Answer queues each reply under
 * its release time, and TakeOutput hands queued bytes out once that time has come. A caller
 * therefore alternates Feed and TakeOutput with a millisecond clock, and can use NextRelease to
 * learn when a held-back answer falls due.
 */
#include "Rs232Device.h"

#include <vector>

namespace DeviceSim {

namespace {

// Longest frame text between STX and CR: 16 raw bytes as hex digits.
constexpr std::size_t kMaxLine = 2 * kClientBufferSize;

// Value of one hex digit in either case, or -1 for any other character; Frame rejects the whole
// frame on -1.
int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Appends the byte as two upper-case hex digits, high nibble first.
void AppendHex(std::string& s, std::uint8_t b) {
  static const char* const kDigits = "0123456789ABCDEF";
  s.push_back(kDigits[b >> 4]);
  s.push_back(kDigits[b & 0x0F]);
}

// Commands whose success is answered with the single ACK byte; the four listed here return data
// and get a reply frame instead.
bool IsAckCommand(std::uint8_t cmd) {
  return cmd != Cmd::SystemInfo && cmd != Cmd::ChecksummeGet && cmd != Cmd::DataRead && cmd != Cmd::ProjectIdRead;
}

}  // namespace

std::optional<TRs232Fault> Rs232FaultFromName(const std::string& name) {
  static const std::pair<const char*, TRs232Fault> kNames[] = {
      {"silence", TRs232Fault::Silence},           {"bad-checksum", TRs232Fault::BadChecksum},
      {"odd-length", TRs232Fault::OddLength},      {"wrong-function", TRs232Fault::WrongFunction},
      {"ack-for-data", TRs232Fault::AckForData},   {"echo-for-ack", TRs232Fault::EchoForAck},
      {"late-reply", TRs232Fault::LateReply},      {"checksum-aa44", TRs232Fault::ChecksumAA44},
      {"refuse", TRs232Fault::Refuse},             {"lost-reply", TRs232Fault::LostReply}};
  // Names are matched exactly, case included, by a linear search of the fixed table.
  for (const auto& [n, f] : kNames)
    if (name == n) return f;
  return std::nullopt;
}

// The checksum byte is 0xFF minus the byte sum of raw, so the decoded frame sums to 0xFF; e.g. raw
// {0x01} gives STX "01FE" CR LF, and 0x01 + 0xFE = 0xFF, as Frame requires.
std::string TRs232Device::MakeFrame(const std::uint8_t* raw, std::size_t n) {
  std::string s(1, static_cast<char>(kStx));
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    AppendHex(s, raw[i]);
    sum = static_cast<std::uint8_t>(sum + raw[i]);
  }
  AppendHex(s, static_cast<std::uint8_t>(0xFF - sum));
  s.push_back(static_cast<char>(kCr));
  s.push_back(static_cast<char>(kLf));
  return s;
}

// STX always restarts a frame and drops any partial text, while bytes outside a frame and every LF
// are ignored. Once the text reaches kMaxLine characters, further characters are dropped and the
// frame is counted as rejected at its CR instead of decoded.
void TRs232Device::Feed(const std::uint8_t* data, std::size_t n, std::uint32_t now) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = data[i];
    if (c == kStx) {
      fInFrame = true;
      fOverflow = false;
      fLine.clear();
    } else if (!fInFrame || c == kLf) {
      continue;
    } else if (c == kCr) {
      fInFrame = false;
      if (fOverflow) ++fCounters.Rejected;
      else Frame(now);
      fLine.clear();
    } else if (fLine.size() >= kMaxLine) {
      fOverflow = true;
    } else {
      fLine.push_back(static_cast<char>(c));
    }
  }
}

void TRs232Device::Frame(std::uint32_t now) {
  // Decode: an even number of hex digits, at least command and checksum.
  if (fLine.size() < 4 || fLine.size() % 2 != 0) {
    ++fCounters.Rejected;
    return;
  }
  std::vector<std::uint8_t> raw;
  std::uint8_t sum = 0;
  // Decodes digit pairs and keeps a running byte sum over all of them, the checksum pair included.
  for (std::size_t i = 0; i < fLine.size(); i += 2) {
    int hi = Nibble(fLine[i]), lo = Nibble(fLine[i + 1]);
    if (hi < 0 || lo < 0) {
      ++fCounters.Rejected;
      return;
    }
    raw.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    sum = static_cast<std::uint8_t>(sum + raw.back());
  }
  if (sum != 0xFF) {
    ++fCounters.Rejected;
    return;
  }
  raw.pop_back();  // the checksum
  ++fCounters.Frames;
  fLog.emplace_back(raw.begin(), raw.end());
  // Only the 4096 newest frames are kept.
  if (fLog.size() > 4096) fLog.pop_front();

  const std::uint8_t cmd = raw[0];
  TRs232Fault fault = TRs232Fault::None;
  std::uint32_t lateMs = 0;
  // The first fault that names this command, or names no command, wins. Its count goes down and it
  // is removed at zero, so a fault set for n frames acts on exactly n matching frames.
  for (auto it = fFaults.begin(); it != fFaults.end(); ++it) {
    if (it->Command >= 0 && it->Command != cmd) continue;
    fault = it->How;
    lateMs = it->LateMs;
    if (--it->Left == 0) fFaults.erase(it);
    break;
  }
  // Silence returns before the device sees the frame, so nothing is carried out and nothing is
  // answered.
  if (fault == TRs232Fault::Silence) return;

  TCommandReply r = fault == TRs232Fault::Refuse ? TCommandReply{false, {}, "refused (fault injection)"}
                                                 : fDevice.Command(raw.data(), raw.size());
  // A lost reply, whether injected or listed for this command in the device state, means the
  // command has been carried out but no bytes go back.
  if (fault == TRs232Fault::LostReply || fDevice.State().LostReplies.count(cmd)) return;
  std::vector<std::uint8_t> reply;
  bool ack = false;
  if (!r.Ok) {
    reply.push_back(static_cast<std::uint8_t>(cmd | 0x80));  // refusal: bare echo
  } else if (IsAckCommand(cmd)) {
    ack = true;
  } else {
    reply.push_back(static_cast<std::uint8_t>(cmd | 0x80));
    reply.insert(reply.end(), r.Data.begin(), r.Data.end());
  }

  switch (fault) {
    case TRs232Fault::AckForData:
      ack = true;
      break;
    case TRs232Fault::EchoForAck:
      if (ack) ack = false, reply.assign(1, static_cast<std::uint8_t>(cmd | 0x80));
      break;
    case TRs232Fault::WrongFunction:
      if (ack) ack = false, reply.assign(1, static_cast<std::uint8_t>(cmd | 0x80));
      // Adding one to the function byte makes the echo name another command; an ACK is first
      // turned into an echo so that there is a byte to change.
      reply[0] = static_cast<std::uint8_t>(reply[0] + 1);
      break;
    case TRs232Fault::ChecksumAA44:
      if (r.Ok && cmd == Cmd::ChecksummeGet) reply = {static_cast<std::uint8_t>(cmd | 0x80), kStartByte, Cmd::ChecksummeGet};
      break;
    case TRs232Fault::BadChecksum:
    case TRs232Fault::OddLength:
      // A bare ACK has no digits or checksum to damage, so these two faults first turn it into a
      // frame carrying the ACK byte.
      if (ack) ack = false, reply.assign(1, kAck);  // an ACK in frame form
      break;
    default:
      break;
  }

  std::string out;
  if (ack) {
    out.assign(1, static_cast<char>(kAck));
  } else {
    out = MakeFrame(reply.data(), reply.size());
    if (fault == TRs232Fault::BadChecksum) {
      // Change the last checksum digit.
      char& d = out[out.size() - 3];
      d = d == '0' ? '1' : '0';
    } else if (fault == TRs232Fault::OddLength) {
      // Dropping that digit leaves an odd number of hex digits.
      out.erase(out.size() - 3, 1);
    }
  }
  Answer(std::move(out), fault == TRs232Fault::LateReply ? now + lateMs : now);
}

void TRs232Device::Answer(std::string bytes, std::uint32_t at) {
  ++fCounters.Answers;
  // Answers leave in order of their time; equal times keep their order.
  auto it = fOut.end();
  while (it != fOut.begin() && static_cast<std::int32_t>(std::prev(it)->At - at) > 0) --it;
  fOut.insert(it, TPending{at, std::move(bytes)});
}

std::string TRs232Device::TakeOutput(std::uint32_t now) {
  std::string out;
  // Releases answers from the front while their time is not after now, and stops at the first one
  // not due; because the queue is ordered by time, none behind it is due either.
  while (!fOut.empty() && static_cast<std::int32_t>(now - fOut.front().At) >= 0) {
    out += fOut.front().Bytes;
    fOut.pop_front();
  }
  return out;
}

std::optional<std::uint32_t> TRs232Device::NextRelease() const {
  if (fOut.empty()) return std::nullopt;
  return fOut.front().At;
}

}  // namespace DeviceSim
