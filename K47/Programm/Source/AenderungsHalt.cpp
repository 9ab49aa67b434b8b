#include "AenderungsHalt.h"

#include <map>

namespace K47 {

namespace {
// The scopes not yet ended, by holder; a holder without one has no entry.
std::map<const void*, int>& Halter() {
  static std::map<const void*, int> halter;
  return halter;
}
}  // namespace

bool TAenderungsHalt::Nehmen(const void* halter) {
  const bool vorher = Offen();
  ++Halter()[halter];
  return !vorher;
}

bool TAenderungsHalt::Geben(const void* halter) {
  auto it = Halter().find(halter);
  if (it == Halter().end()) return false;
  if (--it->second > 0) return false;
  Halter().erase(it);
  return !Offen();
}

bool TAenderungsHalt::AllesGeben(const void* halter) {
  if (Halter().erase(halter) == 0) return false;
  return !Offen();
}

bool TAenderungsHalt::Offen() { return !Halter().empty(); }

void TAenderungsHalt::Vergessen() { Halter().clear(); }

}  // namespace K47
