#pragma once
// TZeitgeber: a timer of the program's forms (close time-out, start-up
// timers, auto-save) without the user-interface toolkit. It runs on the
// system clock of WinTime (GetTickCount), so tests drive it with a virtual
// clock; the program's event loop calls PruefeAlle regularly, and every
// timer whose interval has passed since it was armed fires once and is
// armed again. Interval 0 never fires; setting the interval or enabling
// the timer arms it anew, as the class library's timer does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace K47 {

class TZeitgeber {
 public:
  TZeitgeber(std::string name, std::uint32_t interval, bool enabled);
  ~TZeitgeber();
  TZeitgeber(const TZeitgeber&) = delete;
  TZeitgeber& operator=(const TZeitgeber&) = delete;

  void SetInterval(std::uint32_t ms);
  void SetEnabled(bool enabled);
  std::uint32_t GetInterval() const { return Interval_; }
  bool GetEnabled() const { return Enabled_; }
  const std::string& Name() const { return Name_; }
  // Fires when due at `jetzt`; true when it fired.
  bool Pruefen(std::uint32_t jetzt);

  std::function<void()> OnTimer;

  // Checks every living timer once against the clock; answers how many fired.
  static int PruefeAlle();
  // While a change of a device is open (TAenderungsHalt), no timer fires;
  // one that comes due stays due and fires at the first check after it.
  // The names of the living timers.
  static std::vector<std::string> Lebende();

 private:
  std::string Name_;
  std::uint32_t Interval_;
  bool Enabled_;
  std::uint32_t Start_ = 0;
};

}  // namespace K47
