#pragma once
// TCursorHourGlass: a scoped busy cursor. It shows the hourglass while it
// lives and restores the cursor it found. The cursor itself belongs to the
// user interface, which installs the function that shows it; without one
// the class does nothing.
#include <functional>

namespace K47 {

enum TCursorArt { crDefault = 0, crHourGlass = 1 };

class TCursorHourGlass {
 public:
  TCursorHourGlass();
  ~TCursorHourGlass();
  TCursorHourGlass(const TCursorHourGlass&) = delete;
  TCursorHourGlass& operator=(const TCursorHourGlass&) = delete;

  // The screen cursor: set and read back by the installed function.
  static void SetScreenCursor(TCursorArt art);
  static TCursorArt GetScreenCursor();
  static void SetCursorAnzeige(std::function<void(TCursorArt)> anzeige);

 private:
  TCursorArt Alt_;
};

}  // namespace K47
