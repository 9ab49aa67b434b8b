/*
 * Routes every detail message box through one process-wide service pointer that a mutex guards.
 * Without an installed service, the message goes to stderr and a default answer is returned.
 * TScriptedDetailMessageBox installs itself for its lifetime, records each message and answers
 * from its queue.
 */
#include "FehlerAnzeige.h"

#include <LogFkt.h>

#include <iostream>
#include <mutex>

namespace {
std::mutex g_mutex;
TDetailMessageBoxDienst* g_dienst = nullptr;
}  // namespace

TDetailMessageBoxDienst::~TDetailMessageBoxDienst() = default;

void SetDetailMessageBoxDienst(TDetailMessageBoxDienst* dienst) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_dienst = dienst;
}

int ShowDetailMessageBox(const std::string& text, const std::string& caption, const std::string& detail,
                         const std::string& datei, int zeile, const std::string& funktion, UINT flags) {
  LOG_FKT("ShowDetailMessageBox");
  TDetailMeldung m{text, caption, detail, datei, zeile, funktion, flags};
  TDetailMessageBoxDienst* dienst;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The pointer is copied under the lock and the service is called outside it, so a service may
    // show boxes itself without deadlock. The lock does not keep the service alive during the
    // call.
    dienst = g_dienst;
  }
  if (dienst) return dienst->Zeige(m);
  std::cerr << caption << ": " << text << "\n  " << detail << "\n  (" << funktion << ", " << datei << ":" << zeile
            << ")" << std::endl;
  // The low four flag bits select the buttons: only the Yes/No kind answers IDNO, and every other
  // kind answers IDOK.
  return (flags & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

int ShowDetailMessageBox(const std::string& text, const std::string& caption, const std::string& detail,
                         const std::string& datei, const std::string& zeile, const std::string& funktion,
                         UINT flags) {
  int line = 0;
  try {
    line = std::stoi(zeile);
  } catch (const std::exception&) {
    line = 0;
  }
  return ShowDetailMessageBox(text, caption, detail, datei, line, funktion, flags);
}

E_DetailMsgBox::E_DetailMsgBox(const std::string& text) : Exception(text) {}
E_DetailMsgBox::~E_DetailMsgBox() = default;

TScriptedDetailMessageBox::TScriptedDetailMessageBox() { SetDetailMessageBoxDienst(this); }
// Destruction clears whatever service is installed at that moment, even one installed after this
// object.
TScriptedDetailMessageBox::~TScriptedDetailMessageBox() { SetDetailMessageBoxDienst(nullptr); }

int TScriptedDetailMessageBox::Zeige(const TDetailMeldung& meldung) {
  Gezeigt.push_back(meldung);
  // With the answer queue empty, every message is answered IDOK.
  if (Antworten.empty()) return IDOK;
  const int a = Antworten.front();
  Antworten.pop_front();
  return a;
}
