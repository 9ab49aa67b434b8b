#pragma once
// Time as the system sees it: GetTickCount and Sleep over an injectable
// clock, so that tests of time-outs and waits take no real time.
#include <K47Export.h>

#include <cstdint>

class K47_EXPORT TClock {
 public:
  virtual ~TClock();
  // Milliseconds since an arbitrary start, wrapping at 2^32 like Windows.
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
};

// The real clock (steady clock, thread sleep).
class K47_EXPORT TRealClock : public TClock {
 public:
  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t ms) override;
};

// A clock that stands still until it is waited on or advanced: Sleep moves it
// forward at once, and every TickCount moves it by `step` ms, so a busy wait
// on GetTickCount ends after a bounded number of polls.
class K47_EXPORT TVirtualClock : public TClock {
 public:
  explicit TVirtualClock(std::uint32_t start = 0, std::uint32_t step = 1) : fNow(start), fStep(step) {}
  std::uint32_t TickCount() override { return fNow += fStep; }
  void Sleep(std::uint32_t ms) override { fNow += ms; }
  void Advance(std::uint32_t ms) { fNow += ms; }
  std::uint32_t Now() const { return fNow; }

 private:
  std::uint32_t fNow;
  std::uint32_t fStep;
};

// Installs a clock (null restores the real one); the caller keeps ownership.
K47_EXPORT void SetClock(TClock* clock);
K47_EXPORT TClock& CurrentClock();
K47_EXPORT std::uint32_t GetTickCount();
K47_EXPORT void Sleep(std::uint32_t ms);
