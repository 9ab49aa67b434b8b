// The switching-time editors' time field.
#include "DlgZeitFeld.h"

#include <LogFkt.h>
#include <WinUser.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "DlgTexte.h"

namespace K47 {
namespace {

// The one separator GetTimeString writes and the one KeyPress inserts and LiesZeit accepts between
// parts.
constexpr char kTrenner = ':';

// Reads "h:mm" or "h:mm:ss" with an optional "AM" or "PM" (12-hour hours);
// blanks around the parts are allowed. False for anything else.
bool LiesZeit(std::string s, int& stunde, int& minute) {
  int halbtag = 0;  // 0 none, 1 AM, 2 PM
  // Trailing blanks go first so an "AM"/"PM" suffix is found at the very end; a text of only
  // blanks fails here.
  const auto ende = s.find_last_not_of(' ');
  if (ende == std::string::npos) return false;
  s.erase(ende + 1);
  if (s.size() >= 2 && (s.ends_with("AM") || s.ends_with("PM"))) {
    halbtag = s.ends_with("AM") ? 1 : 2;
    s.erase(s.size() - 2);
  }
  int teile[3] = {0, 0, 0};
  int anzahl = 0;
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  while (true) {
    int ziffern = 0, wert = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && ziffern < 3) {
      wert = wert * 10 + (s[i] - '0');
      ++i;
      ++ziffern;
    }
    // No part may be empty ("7::05" fails), longer than two digits, or a fourth part.
    if (ziffern == 0 || ziffern > 2 || anzahl == 3) return false;
    teile[anzahl++] = wert;
    while (i < s.size() && s[i] == ' ') ++i;
    // The loop ends only right after a number, so a trailing separator such as "7:" comes back
    // with zero digits and fails.
    if (i == s.size()) break;
    if (s[i] != kTrenner) return false;
    ++i;
  }
  // Hours and minutes are required; seconds are range-checked and then dropped.
  if (anzahl < 2 || teile[1] > 59 || teile[2] > 59) return false;
  if (halbtag == 0) {
    if (teile[0] > 23) return false;
    stunde = teile[0];
  } else {
    if (teile[0] < 1 || teile[0] > 12) return false;
    // 12 AM gives 0, 12 PM gives 12, and 7 PM gives 7 % 12 + 12 = 19.
    stunde = teile[0] % 12 + (halbtag == 2 ? 12 : 0);
  }
  minute = teile[1];
  return true;
}

}  // namespace

TZeitFeld::TZeitFeld() { ShowTime(); }

std::string TZeitFeld::GetTimeString(int stunde, int minute) {
  char puffer[16];
  // Each value is padded to two digits, so (7, 5) gives "07:05".
  std::snprintf(puffer, sizeof puffer, "%02d%c%02d", stunde, kTrenner, minute);
  return puffer;
}

void TZeitFeld::ShowTime() { Text = GetTimeString(Stunde, Minute); }

// Only stores the time; the text changes when ShowTime is next called.
void TZeitFeld::SetZeit(int stunde, int minute) {
  Stunde = stunde;
  Minute = minute;
}

bool TZeitFeld::KeyPress(char zeichen) {
  // A selection is collapsed, not deleted: typing over "07" with both digits selected overwrites
  // only at SelStart.
  SelLength = 0;
  if (zeichen >= '0' && zeichen <= '9') {
    if (SelStart < 0 || SelStart > 4) return false;
    // The separator cell is skipped, so with the caret at 2 a typed '4' lands at 3 and the caret
    // moves to 4.
    if (SelStart == 2) SelStart = 3;
    // A pasted text shorter than the caret is extended at its end.
    if (SelStart < static_cast<int>(Text.size()))
      Text[SelStart] = zeichen;
    else
      Text.push_back(zeichen);
    ++SelStart;
    return true;
  }
  // A separator is inserted only when the text has none, for example after pasting "0730", at the
  // caret clamped to the text's end.
  if (zeichen == kTrenner && Text.find(kTrenner) == std::string::npos) {
    SelStart = std::min(SelStart, static_cast<int>(Text.size()));
    Text.insert(Text.begin() + SelStart, zeichen);
    ++SelStart;
    return true;
  }
  return false;
}

void TZeitFeld::KeyDown(TTaste taste) {
  // The end of the selection decides, so a selected hour pair (0, 2) counts as caret 2.
  int p = Caret();
  switch (taste) {
    case Backspace:
      if (p <= 0) return;
      // Backspace just after the separator clears the last hour digit: caret 3 zeroes position 1
      // and leaves the caret at 1.
      if (p == 3) p = 2;
      if (p - 1 < static_cast<int>(Text.size())) Text[p - 1] = '0';
      SelStart = p - 1;
      SelLength = 0;
      return;
    case Links:
      // With a selection, Left only collapses it to its start; otherwise the caret moves one step
      // left, never below 0.
      SelStart = SelLength > 0 ? SelStart : std::max(0, SelStart - 1);
      SelLength = 0;
      return;
    case Rechts:
      if (p > 5) p = 5;
      // With a selection, Right collapses it to its end, clamped to 5; otherwise the caret moves
      // one step right, never past the text.
      SelStart = SelLength > 0 ? p : std::min(static_cast<int>(Text.size()), p + 1);
      SelLength = 0;
      return;
    case Hoch:
      Schritt(1);
      return;
    case Runter:
      Schritt(-1);
      return;
    case Andere:
      return;
  }
}

void TZeitFeld::Schritt(int richtung) {
  const int p = Caret();
  if (p >= 0 && p <= 2) {
    // Adding 24 before the modulo keeps the result non-negative: 0 stepped down gives 23, and 23
    // stepped up gives 0.
    Stunde = (Stunde + richtung + 24) % 24;
    ShowTime();
    SelStart = 0;
    // The stepped pair is selected, so repeated steps keep hitting the same part.
    SelLength = 2;
  } else if (p >= 3 && p <= 5) {
    Minute = (Minute + richtung + 60) % 60;
    ShowTime();
    SelStart = 3;
    SelLength = 2;
  }
}

void TZeitFeld::UpDown(int richtung) {
  if (!Fokus) {
    Fokus = true;
    // Caret 3 lies in the minutes, so the arrows of a field without focus step the minutes.
    SelStart = 3;
    SelLength = 0;
  }
  // A text typed but not yet read becomes the base of the step; an unreadable one gives 00:00
  // after the warning.
  CheckTime(Text, Stunde, Minute);
  Schritt(richtung);
}

void TZeitFeld::Exit() {
  LOG_FKT("TDlgHeizungUhr::EdtUhrzeitExit");
  // Reading and showing again normalises the layout, so "7:5" becomes "07:05".
  CheckTime(Text, Stunde, Minute);
  ShowTime();
  Fokus = false;
}

void TZeitFeld::CheckTime(const std::string& text, int& stunde, int& minute) const {
  std::string s = text;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Any A or P anywhere makes the reading use the first five characters of Text with the suffix,
  // so "07:30p" reads as 19:30.
  if (s.find('A') != std::string::npos) s = Text.substr(0, 5) + "AM";
  if (s.find('P') != std::string::npos) s = Text.substr(0, 5) + "PM";
  if (LiesZeit(s, stunde, minute)) return;
  char puffer[512];
  // The dialog text is used as a format that receives the field's text.
  std::snprintf(puffer, sizeof puffer, DlgText(9133).c_str(), Text.c_str());
  MessageBoxA(nullptr, puffer, DlgText(9048), MB_ICONWARNING | MB_OK);
  stunde = 0;
  minute = 0;
}

}  // namespace K47
