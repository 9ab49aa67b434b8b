/*
 * Registers a googletest listener during static initialization. After every test the listener runs
 * each registered check in order. A check reports what the test left behind and clears it, and a
 * non-empty report fails that test. The built-in Win check empties the message queue and restores
 * the real clock and the default handlers.
 */
#include "TestWache.h"

#include <WinTime.h>
#include <WinUser.h>

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

struct TPruefung {
  std::string Name;
  std::function<std::string()> Pruefen;
};

std::vector<TPruefung>& Pruefungen() {
  static std::vector<TPruefung> liste;
  return liste;
}

std::string WinReste() {
  std::ostringstream s;
  const std::vector<UINT> posted = DiscardPostedMessages();
  if (!posted.empty()) {
    s << "posted messages";
    for (UINT m : posted) s << ' ' << m;
    s << "; ";
  }
  // Only a clock that is not a TRealClock counts as left behind. SetClock(nullptr) then reinstalls
  // the static real clock.
  if (dynamic_cast<TRealClock*>(&CurrentClock()) == nullptr) {
    s << "a clock installed; ";
    SetClock(nullptr);
  }
  if (HasPostNotifier()) {
    s << "a post notifier installed; ";
    SetPostNotifier(nullptr);
  }
  if (HasMessageBoxHandler()) {
    s << "a message-box handler installed; ";
    SetMessageBoxHandler(nullptr);
  }
  if (HasMessageBeepHandler()) {
    s << "a beep handler installed; ";
    SetMessageBeepHandler(nullptr);
  }
  return s.str();
}

// Runs after the test's fixture is gone, before its result is reported.
class TWache : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const TPruefung& p : Pruefungen()) {
      const std::string reste = p.Pruefen();
      if (!reste.empty()) ADD_FAILURE() << "The test left behind (" << p.Name << "): " << reste;
    }
  }
};

// Runs during static initialization, so the Win check is in the list and the listener is appended
// before any test runs. Pruefungen is a function-local static, so the list exists whenever it is
// first used.
const bool angemeldet = [] {
  Pruefungen().push_back({"Win", WinReste});
  ::testing::UnitTest::GetInstance()->listeners().Append(new TWache);
  return true;
}();

}  // namespace

void TestWacheErgaenzen(std::string name, std::function<std::string()> pruefenUndRaeumen) {
  Pruefungen().push_back({std::move(name), std::move(pruefenUndRaeumen)});
}
