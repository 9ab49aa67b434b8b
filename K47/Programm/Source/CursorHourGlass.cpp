/*
 * Keeps the current cursor kind in a static and passes each change to the installed display
 * function. The scoped object saves the kind it finds and sets it back when it ends.
 */
#include "CursorHourGlass.h"

#include <LogFkt.h>

#include <utility>

namespace K47 {

namespace {
TCursorArt& Aktuell() {
  static TCursorArt art = crDefault;
  return art;
}
std::function<void(TCursorArt)>& Anzeige() {
  static std::function<void(TCursorArt)> anzeige;
  return anzeige;
}
}  // namespace

void TCursorHourGlass::SetScreenCursor(TCursorArt art) {
  LOG_FKT("TCursorHourGlass::SetScreenCursor");
  Aktuell() = art;
  if (Anzeige()) Anzeige()(art);
}

TCursorArt TCursorHourGlass::GetScreenCursor() { return Aktuell(); }

void TCursorHourGlass::SetCursorAnzeige(std::function<void(TCursorArt)> anzeige) { Anzeige() = std::move(anzeige); }

// Saving before setting lets nested objects unwind in order: the inner one saves crHourGlass, the
// outer one crDefault, and crDefault comes back last.
TCursorHourGlass::TCursorHourGlass() : Alt_(Aktuell()) {
  LOG_FKT("TCursorHourGlass::TCursorHourGlass");
  SetScreenCursor(crHourGlass);
}

TCursorHourGlass::~TCursorHourGlass() {
  LOG_FKT("TCursorHourGlass::~TCursorHourGlass");
  SetScreenCursor(Alt_);
}

}  // namespace K47
