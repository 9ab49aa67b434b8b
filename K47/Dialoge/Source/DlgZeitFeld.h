#pragma once
// TZeitFeld: the time field of the two switching-time editors as a model.
// The field always keeps the layout "hh:mm" (hours at 0 and 1, the
// separator at 2, minutes at 3 and 4); digits overwrite, Backspace writes a
// "0", Up and Down (keys or the arrows beside the field) step the hours or
// the minutes of the current time by where the caret stands. The current
// time is what the dialog adds; the text becomes it when the field is left.
#include <string>

namespace K47 {

class TZeitFeld {
 public:
  enum TTaste { Backspace, Links, Rechts, Hoch, Runter, Andere };

  TZeitFeld();

  // The character filter: applies an accepted character to the text and
  // answers true; a refused one changes nothing but the collapsed selection.
  bool KeyPress(char zeichen);
  // Keys: Backspace, the arrows and every other key (Delete, Home, End...,
  // whose normal handling is suppressed: nothing changes).
  void KeyDown(TTaste taste);
  // The arrows beside the field: +1 up, -1 down. Gives the field the focus
  // (caret at 3) when it had none, reads the text, then steps.
  void UpDown(int richtung);
  // The field loses the focus: the text is read into the current time and
  // shown again.
  void Exit();
  // The text as a time of day, hours and minutes; an unreadable text shows
  // "%s ist keine gültige Zeitangabe!" and gives 00:00.
  void CheckTime(const std::string& text, int& stunde, int& minute) const;
  // Puts hh:mm of the current time into the text.
  void ShowTime();
  void SetZeit(int stunde, int minute);
  // The view's text changed by other means (paste): taken as it is.
  void SetText(const std::string& text) { Text = text; }

  static std::string GetTimeString(int stunde, int minute);

  std::string Text;
  int SelStart = 0;
  int SelLength = 0;
  bool Fokus = false;
  int Stunde = 7;
  int Minute = 0;

 private:
  int Caret() const { return SelStart + SelLength; }
  void Schritt(int richtung);
};

}  // namespace K47
