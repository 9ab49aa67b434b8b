/*
 * Holds the one installed dialog service in a file-level pointer and routes each Zeige call to it.
 * When none is installed, the two steps fall back to Cancel and the report to OK. The scripted
 * service chains itself: its constructor saves the service that was installed and takes its place,
 * and its destructor puts the saved one back, so scripted services must end in reverse order of
 * creation. Each scripted call first appends its record line, then runs its script if one is set.
 */
#include "GlobalParameterDienst.h"

#include <DataBasis.h>
#include <LogFkt.h>

#include "DlgGlobalParameter.h"
#include "DlgGlobalParameterStatus.h"
#include "DlgSelectDevice.h"

namespace K47 {
namespace {
TGlobalParameterDialogeDienst* gDienst = nullptr;
}

void SetGlobalParameterDialogeDienst(TGlobalParameterDialogeDienst* dienst) { gDienst = dienst; }
TGlobalParameterDialogeDienst* GetGlobalParameterDialogeDienst() { return gDienst; }

int ZeigeDlgGlobalParameter(TDlgGlobalParameter& dlg) {
  LOG_FKT("ZeigeDlgGlobalParameter");
  return gDienst ? gDienst->ZeigeGlobalParameter(dlg) : TDlgGlobalParameter::mrCancel;
}

int ZeigeDlgSelectDevice(TDlgSelectDevice& dlg) {
  LOG_FKT("ZeigeDlgSelectDevice");
  return gDienst ? gDienst->ZeigeSelectDevice(dlg) : TDlgSelectDevice::mrCancel;
}

int ZeigeDlgGlobalParameterStatus(TDlgGlobalParameterStatus& dlg) {
  LOG_FKT("ZeigeDlgGlobalParameterStatus");
  return gDienst ? gDienst->ZeigeGlobalParameterStatus(dlg) : TDlgGlobalParameterStatus::mrOk;
}

TScriptedGlobalParameterDialoge::TScriptedGlobalParameterDialoge() : Vorher_(gDienst) { gDienst = this; }
TScriptedGlobalParameterDialoge::~TScriptedGlobalParameterDialoge() { gDienst = Vorher_; }

int TScriptedGlobalParameterDialoge::ZeigeGlobalParameter(TDlgGlobalParameter& dlg) {
  // A dialog without an object records an empty name, e.g. "GlobalParameter |next=0".
  Aufrufe.push_back("GlobalParameter " + (dlg.GetObjekt() ? dlg.GetObjekt()->GetName(false) : std::string()) +
                    "|next=" + (dlg.NextEnabled() ? "1" : "0"));
  return BeiGlobalParameter ? BeiGlobalParameter(dlg) : TDlgGlobalParameter::mrCancel;
}

int TScriptedGlobalParameterDialoge::ZeigeSelectDevice(TDlgSelectDevice& dlg) {
  Aufrufe.push_back("SelectDevice " + std::to_string(dlg.Zeilen().size()));
  return BeiSelectDevice ? BeiSelectDevice(dlg) : TDlgSelectDevice::mrCancel;
}

int TScriptedGlobalParameterDialoge::ZeigeGlobalParameterStatus(TDlgGlobalParameterStatus& dlg) {
  Aufrufe.push_back("Status " + std::to_string(dlg.GeraeteAnzahl()));
  return BeiStatus ? BeiStatus(dlg) : TDlgGlobalParameterStatus::mrOk;
}

}  // namespace K47
