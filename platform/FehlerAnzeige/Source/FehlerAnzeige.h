#pragma once
// The detail message box: a message with a caption, a detail text (shown on
// request), and where it came from (source file, line, function). The box
// itself is a service behind TDetailMessageBoxDienst, so the program's UI,
// a scripted run or a test can answer it.
#include <K47Export.h>
#include <SysUtils.h>
#include <WinUser.h>

#include <deque>
#include <string>
#include <vector>

struct TDetailMeldung {
  std::string Text;
  std::string Caption;
  std::string Detail;
  std::string Datei;
  int Zeile = 0;
  std::string Funktion;
  UINT Flags = 0;  // MB_ICON... and button flags; 16 = error
};

class K47_EXPORT TDetailMessageBoxDienst {
 public:
  virtual ~TDetailMessageBoxDienst();
  // Shows the message; answers IDOK, IDYES, IDNO, ...
  virtual int Zeige(const TDetailMeldung& meldung) = 0;
};

// Installs the service (not owned); null restores the default, which writes
// the message to stderr and answers IDOK (IDNO for a Yes/No question).
K47_EXPORT void SetDetailMessageBoxDienst(TDetailMessageBoxDienst* dienst);

K47_EXPORT int ShowDetailMessageBox(const std::string& text, const std::string& caption,
                                    const std::string& detail, const std::string& datei, int zeile,
                                    const std::string& funktion, UINT flags);
// The same with the line given as decimal text.
K47_EXPORT int ShowDetailMessageBox(const std::string& text, const std::string& caption,
                                    const std::string& detail, const std::string& datei,
                                    const std::string& zeile, const std::string& funktion, UINT flags);

// Raised after a detail box has shown a failure, so the operation that
// started the work can end; carries the box's text.
class K47_EXPORT E_DetailMsgBox : public Exception {
 public:
  explicit E_DetailMsgBox(const std::string& text);
  ~E_DetailMsgBox() override;
};

// A scripted service for tests: installs itself while it lives, records
// every message and answers from a queue (IDOK when the queue is empty).
class K47_EXPORT TScriptedDetailMessageBox : public TDetailMessageBoxDienst {
 public:
  TScriptedDetailMessageBox();
  ~TScriptedDetailMessageBox() override;
  int Zeige(const TDetailMeldung& meldung) override;

  std::vector<TDetailMeldung> Gezeigt;
  std::deque<int> Antworten;
};
