#pragma once
// The dialog service: the one way the program opens the dialogs of this
// folder. Each call receives the dialog's model, shows the dialog modally
// (the Qt views in the program, a script in tests and scripted runs) and
// answers the modal result (1 OK, 2 Cancel; the options dialog's OK is 7).
// Without an installed service every dialog is answered Cancel unseen, so
// nothing is changed by a dialog nobody could answer.
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace K47 {

class TDlgLinkToGrpAddrModell;
class TFDlgImportModell;
class TDlgMyInputQueryModell;
class TDlgJumpToObjModell;
class TDlgHeizungUhrModell;
class TDlgStrFunktionModell;
class TDlgOptionenModell;

class TDialogeDienst {
 public:
  virtual ~TDialogeDienst();
  virtual int ZeigeLinkToGrpAddr(TDlgLinkToGrpAddrModell& modell) = 0;
  virtual int ZeigeImport(TFDlgImportModell& modell) = 0;
  virtual int ZeigeInputQuery(TDlgMyInputQueryModell& modell) = 0;
  virtual int ZeigeJumpToObj(TDlgJumpToObjModell& modell) = 0;
  virtual int ZeigeHeizungsuhr(TDlgHeizungUhrModell& modell) = 0;
  virtual int ZeigeStrFunktion(TDlgStrFunktionModell& modell) = 0;
  virtual int ZeigeOptionen(TDlgOptionenModell& modell) = 0;
};

// Installs the service (not owned); null restores the default.
void SetDialogeDienst(TDialogeDienst* dienst);
TDialogeDienst& GetDialogeDienst();

// A scripted service for tests and scripted runs: installs itself while it
// lives and records each call as one line ("LinkToGrpAddr <proposal>",
// "Import", "InputQuery <caption>|<prompt>", "JumpToObj", "Heizungsuhr",
// "StrFunktion", "Optionen"). Each call takes the next user of its queue,
// which acts on the model as a user would (types, clicks); the answer is
// the model's modal result, or 2 when the user left it open (the window was
// closed). An empty queue answers Cancel without acting.
class TScriptedDialoge : public TDialogeDienst {
 public:
  TScriptedDialoge();
  ~TScriptedDialoge() override;
  int ZeigeLinkToGrpAddr(TDlgLinkToGrpAddrModell& modell) override;
  int ZeigeImport(TFDlgImportModell& modell) override;
  int ZeigeInputQuery(TDlgMyInputQueryModell& modell) override;
  int ZeigeJumpToObj(TDlgJumpToObjModell& modell) override;
  int ZeigeHeizungsuhr(TDlgHeizungUhrModell& modell) override;
  int ZeigeStrFunktion(TDlgStrFunktionModell& modell) override;
  int ZeigeOptionen(TDlgOptionenModell& modell) override;

  std::vector<std::string> Aufrufe;
  std::deque<std::function<void(TDlgLinkToGrpAddrModell&)>> LinkToGrpAddr;
  std::deque<std::function<void(TFDlgImportModell&)>> Import;
  std::deque<std::function<void(TDlgMyInputQueryModell&)>> InputQuery;
  std::deque<std::function<void(TDlgJumpToObjModell&)>> JumpToObj;
  std::deque<std::function<void(TDlgHeizungUhrModell&)>> Heizungsuhr;
  std::deque<std::function<void(TDlgStrFunktionModell&)>> StrFunktion;
  std::deque<std::function<void(TDlgOptionenModell&)>> Optionen;
};

}  // namespace K47
