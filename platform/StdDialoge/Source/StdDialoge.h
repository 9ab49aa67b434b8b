#pragma once
// The standard dialogs: the progress window (two forms of description
// record), the extended information box, the language dialog and the
// message box with a check box. Each call goes to the installed
// TStdDialogeDienst, so the program's UI, a scripted run or a test answers
// it; without one the calls show nothing and a question is answered No.
#include <K47Export.h>
#include <WinUser.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

// Progress window of the program shell. Fields besides caption, text,
// start and maximum are the dialog's; callers leave them 0 except Option.
struct RecDlgProgress {
  std::string Caption;
  std::string Text;
  int Start = 0;
  int Maximum = 0;
  HWND Owner = nullptr;
  int Option = 0;
};

// Progress window of the read-out and the global-parameter transfer: caption,
// text, three numbers (the second is the maximum), a flag, the owner, a
// number and three flags.
struct RecDlgProgressEx {
  std::string Caption;
  std::string Text;
  int Zahl1 = 0;
  int Maximum = 0;
  int Zahl3 = 0;
  bool Flag = false;
  void* Owner = nullptr;
  int Nummer = 0;
  bool Flag1 = false;
  bool Flag2 = false;
  bool Flag3 = false;
};

struct RecDlgInfoEx {
  std::string Caption;
  std::string ProduktName;
  unsigned char Flag1 = 0;
  std::string VersionLabel;
  std::string Zeile1, Zeile2, Zeile3, Zeile4;
  std::string ZusatzInfo;
  std::string BildDatei;
  std::string ButtonOk;
  std::string ButtonInfo;
  unsigned char Flag2 = 0;
  unsigned char Flag3 = 0;
  unsigned char VersionStellen = 0;
  std::string ModulListeTitel;
  std::string SpalteName, SpalteVersion, SpalteGroesse, SpalteDatum, SpalteZeit;
  std::string ButtonSpeichern;
  std::string FilterAlle, FilterText;
};

struct RecDlgDprache {
  std::string Caption;
  std::string ButtonOk;
  std::string ButtonAbbrechen;
  std::string Aufforderung;
  std::map<std::string, std::string> Sprachen;  // extension -> name
  std::string NeustartHinweis;
  std::string ErfolgText;
  std::string FehlerText;
  std::string FehlerCaption;
  std::string SchreibFehlerText;
  std::string OeffnenFehlerText;
  std::int32_t Option = 0;
};

class K47_EXPORT TStdDialogeDienst {
 public:
  virtual ~TStdDialogeDienst();
  virtual void StartProgress(const std::string& caption, const std::string& text, int maximum) = 0;
  virtual void SetProgress(int position, const std::string& text) = 0;
  virtual void StopProgress() = 0;
  virtual int InfoEx(const RecDlgInfoEx& info) = 0;
  // True when the user changed the language.
  virtual bool Spracheinstellung(const RecDlgDprache& sprache) = 0;
  // Answers IDYES, IDNO, ...; checked is the check box in and out.
  virtual int CheckMessageBox(const std::string& text, int dlgTyp, UINT buttons, const std::string& checkText,
                              bool& checked) = 0;
};

// Installs the service (not owned); null restores the silent default.
K47_EXPORT void SetStdDialogeDienst(TStdDialogeDienst* dienst);

K47_EXPORT void StartDlgProgress(RecDlgProgress& rec);
K47_EXPORT void SetDlgProgress(int position, RecDlgProgress& rec);
K47_EXPORT void StopDlgProgress();
K47_EXPORT void StartDlgProgressEx(RecDlgProgressEx rec);
K47_EXPORT void SetDlgProgressEx(RecDlgProgressEx rec, int position);
K47_EXPORT void SetDlgProgressEx(int position, RecDlgProgressEx rec);
K47_EXPORT void StopDlgProgressEx();
K47_EXPORT int _StartDlgInfoEx(RecDlgInfoEx rec);
K47_EXPORT bool _StartDlgSpracheinstellung(RecDlgDprache rec);
// dlgTyp 3 = confirmation.
K47_EXPORT int CheckMessageBox(const std::string& text, int dlgTyp, UINT buttons, const std::string& checkText,
                               bool& checked);

// A scripted service for tests: installs itself while it lives, records
// each call as one line ("Start <caption>|<text>|<max>", "Set <pos>|<text>",
// "Stop", "Info <caption>", "Sprache <caption>", "Check <text>") and
// answers from queues (IDOK, false and IDNO when they are empty).
class K47_EXPORT TScriptedStdDialoge : public TStdDialogeDienst {
 public:
  TScriptedStdDialoge();
  ~TScriptedStdDialoge() override;
  void StartProgress(const std::string& caption, const std::string& text, int maximum) override;
  void SetProgress(int position, const std::string& text) override;
  void StopProgress() override;
  int InfoEx(const RecDlgInfoEx& info) override;
  bool Spracheinstellung(const RecDlgDprache& sprache) override;
  int CheckMessageBox(const std::string& text, int dlgTyp, UINT buttons, const std::string& checkText,
                      bool& checked) override;

  std::vector<std::string> Aufrufe;
  std::deque<int> CheckAntworten;
  std::deque<bool> CheckHaken;  // the check box as the user leaves it
  std::deque<bool> SprachAntworten;
  bool ProgressOffen = false;
};
