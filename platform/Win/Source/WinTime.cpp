/*
 * Routes GetTickCount and Sleep through a clock held in an atomic pointer. The pointer starts at a
 * static real clock, and SetClock can swap in another clock or return to the real one.
 */
#include "WinTime.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
TRealClock g_real;
std::atomic<TClock*> g_clock{&g_real};
}  // namespace

TClock::~TClock() = default;

std::uint32_t TRealClock::TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  // The cast keeps only the low 32 bits of the millisecond count, so the value wraps at 2^32 as
  // the header promises.
  return static_cast<std::uint32_t>(ms);
}

void TRealClock::Sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SetClock(TClock* clock) { g_clock = clock ? clock : &g_real; }
TClock& CurrentClock() { return *g_clock.load(); }
std::uint32_t GetTickCount() { return CurrentClock().TickCount(); }
void Sleep(std::uint32_t ms) { CurrentClock().Sleep(ms); }
