#pragma once
// The service that shows the three dialogs of the global-parameter
// transfer. Each call shows its dialog modally over the model it is given
// and answers the modal result; the program installs the Qt dialogs, a test
// or a scripted run installs TScriptedGlobalParameterDialoge. Without a
// service the steps answer Cancel and the report answers OK, so nothing is
// written without a user's choice.
#include <functional>
#include <string>
#include <vector>

namespace K47 {

class TDlgGlobalParameter;
class TDlgSelectDevice;
class TDlgGlobalParameterStatus;

class TGlobalParameterDialogeDienst {
 public:
  virtual ~TGlobalParameterDialogeDienst() = default;
  virtual int ZeigeGlobalParameter(TDlgGlobalParameter& dlg) = 0;
  virtual int ZeigeSelectDevice(TDlgSelectDevice& dlg) = 0;
  virtual int ZeigeGlobalParameterStatus(TDlgGlobalParameterStatus& dlg) = 0;
};

// Installs the service (not owned); null removes it.
void SetGlobalParameterDialogeDienst(TGlobalParameterDialogeDienst* dienst);
TGlobalParameterDialogeDienst* GetGlobalParameterDialogeDienst();

int ZeigeDlgGlobalParameter(TDlgGlobalParameter& dlg);
int ZeigeDlgSelectDevice(TDlgSelectDevice& dlg);
int ZeigeDlgGlobalParameterStatus(TDlgGlobalParameterStatus& dlg);

// A scripted service: installs itself while it lives, records each call as
// one line ("GlobalParameter <object name>|next=<0/1>", "SelectDevice
// <rows>", "Status <devices>") and lets the script act on the model as a
// user would; without a script the steps answer Cancel (2) and the report OK.
class TScriptedGlobalParameterDialoge : public TGlobalParameterDialogeDienst {
 public:
  TScriptedGlobalParameterDialoge();
  ~TScriptedGlobalParameterDialoge() override;
  int ZeigeGlobalParameter(TDlgGlobalParameter& dlg) override;
  int ZeigeSelectDevice(TDlgSelectDevice& dlg) override;
  int ZeigeGlobalParameterStatus(TDlgGlobalParameterStatus& dlg) override;

  std::vector<std::string> Aufrufe;
  std::function<int(TDlgGlobalParameter&)> BeiGlobalParameter;
  std::function<int(TDlgSelectDevice&)> BeiSelectDevice;
  std::function<int(TDlgGlobalParameterStatus&)> BeiStatus;

 private:
  TGlobalParameterDialogeDienst* Vorher_;
};

}  // namespace K47
