#pragma once
// Scripted message boxes and beeps for tests: installs itself while it lives,
// records every box (text, caption, flags) and every beep, and answers from
// a queue; with an empty queue it answers IDOK, or IDNO to a Yes/No question.
#include <WinUser.h>

#include <deque>
#include <string>
#include <vector>

class TScriptedMessageBox {
 public:
  struct Box {
    std::string Text;
    std::string Caption;
    UINT Flags;
  };
  std::vector<Box> Gezeigt;
  std::deque<int> Antworten;
  std::vector<UINT> Beeps;

  TScriptedMessageBox() {
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Gezeigt.push_back({text, caption, flags});
      if (Antworten.empty()) return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
      const int a = Antworten.front();
      Antworten.pop_front();
      return a;
    });
    SetMessageBeepHandler([this](UINT type) { Beeps.push_back(type); });
  }
  ~TScriptedMessageBox() {
    SetMessageBoxHandler(nullptr);
    SetMessageBeepHandler(nullptr);
  }
  TScriptedMessageBox(const TScriptedMessageBox&) = delete;
  TScriptedMessageBox& operator=(const TScriptedMessageBox&) = delete;
};
