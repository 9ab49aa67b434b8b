/*
 * Keeps a registry of every living TZeitgeber, which construction adds to and destruction removes
 * from. PruefeAlle walks that registry with one tick-count reading. Pruefen fires OnTimer once the
 * interval has passed and re-arms the timer from that reading.
 */
#include "Zeitgeber.h"

#include "AenderungsHalt.h"

#include <LogFkt.h>
#include <WinTime.h>

#include <algorithm>
#include <vector>

namespace K47 {

namespace {
// The registry is a function-local static, so it exists before the first timer registers.
std::vector<TZeitgeber*>& Alle() {
  static std::vector<TZeitgeber*> alle;
  return alle;
}
}  // namespace

TZeitgeber::TZeitgeber(std::string name, std::uint32_t interval, bool enabled)
    : Name_(std::move(name)), Interval_(interval), Enabled_(enabled) {
  Start_ = GetTickCount();
  Alle().push_back(this);
}

TZeitgeber::~TZeitgeber() {
  auto& alle = Alle();
  alle.erase(std::remove(alle.begin(), alle.end(), this), alle.end());
}

void TZeitgeber::SetInterval(std::uint32_t ms) {
  Interval_ = ms;
  Start_ = GetTickCount();
}

void TZeitgeber::SetEnabled(bool enabled) {
  if (enabled && !Enabled_) Start_ = GetTickCount();
  Enabled_ = enabled;
}

bool TZeitgeber::Pruefen(std::uint32_t jetzt) {
  if (!Enabled_ || Interval_ == 0 || TAenderungsHalt::Offen()) return false;
  // The unsigned subtraction survives the tick count wrapping: a Start_ of 0xFFFFFF00 and a jetzt
  // of 0x100 give 512 ms elapsed.
  if (jetzt - Start_ < Interval_) return false;
  // The timer re-arms from the check's time, not from Start_ plus the interval, so a late check
  // fires only once instead of catching up.
  Start_ = jetzt;
  if (OnTimer) OnTimer();
  return true;
}

int TZeitgeber::PruefeAlle() {
  const std::uint32_t jetzt = GetTickCount();
  // A handler may stop, start or delete timers; walk a copy and check that
  // each is still alive before it is asked.
  const std::vector<TZeitgeber*> kopie = Alle();
  int n = 0;
  for (TZeitgeber* z : kopie) {
    const auto& alle = Alle();
    if (std::find(alle.begin(), alle.end(), z) == alle.end()) continue;
    if (z->Pruefen(jetzt)) ++n;
  }
  return n;
}


std::vector<std::string> TZeitgeber::Lebende() {
  std::vector<std::string> namen;
  for (const TZeitgeber* z : Alle()) namen.push_back(z->Name_);
  return namen;
}

}  // namespace K47
