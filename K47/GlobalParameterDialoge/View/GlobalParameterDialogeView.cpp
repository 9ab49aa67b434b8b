/*
 * Implements the dialog service for the global-parameter transfer with three modal Qt dialogs.
 * Each one runs exec() over its model, and the result is translated into the model's mr codes. One
 * module-wide instance is created on install and registered as the current service.
 */
#include "GlobalParameterDialogeView.h"

#include <QApplication>

#include <memory>

#include "DlgGlobalParameterStatusView.h"
#include "DlgGlobalParameterView.h"
#include "DlgSelectDeviceView.h"
#include "GlobalParameterDienst.h"

namespace K47 {
namespace {

// The parent is the active window, which may be null; the dialog is then shown without a parent.
QWidget* Eltern() { return QApplication::activeWindow(); }

class TGlobalParameterDialogeQt : public TGlobalParameterDialogeDienst {
 public:
  int ZeigeGlobalParameter(TDlgGlobalParameter& dlg) override {
    TDlgGlobalParameterView v(dlg, Eltern());
    const int r = v.exec();
    return r == QDialog::Accepted ? TDlgGlobalParameter::mrOk : TDlgGlobalParameter::mrCancel;
  }
  int ZeigeSelectDevice(TDlgSelectDevice& dlg) override {
    TDlgSelectDeviceView v(dlg, Eltern());
    const int r = v.exec();
    if (r == QDialog::Accepted) return TDlgSelectDevice::mrOk;
    // A dialog that ends with done(mrBack) makes exec return that value. Any other non-Accepted
    // result, including closing the window, becomes Cancel.
    return r == TDlgSelectDevice::mrBack ? TDlgSelectDevice::mrBack : TDlgSelectDevice::mrCancel;
  }
  int ZeigeGlobalParameterStatus(TDlgGlobalParameterStatus& dlg) override {
    TDlgGlobalParameterStatusView v(dlg, Eltern());
    v.exec();
    return TDlgGlobalParameterStatus::mrOk;  // closing the report is always OK
  }
};

std::unique_ptr<TGlobalParameterDialogeQt> Dienst;

}  // namespace

void InstalliereGlobalParameterDialoge() {
  // The instance is created only once. Each call registers it again, so repeated installs are
  // harmless.
  if (!Dienst) Dienst = std::make_unique<TGlobalParameterDialogeQt>();
  SetGlobalParameterDialogeDienst(Dienst.get());
}

void EntferneGlobalParameterDialoge() {
  // The global service is cleared only while it is still this one, so a service installed by
  // someone else stays in place.
  if (Dienst && GetGlobalParameterDialogeDienst() == Dienst.get()) SetGlobalParameterDialogeDienst(nullptr);
  Dienst.reset();
}

bool GlobalParameterDialogeInstalliert() { return Dienst && GetGlobalParameterDialogeDienst() == Dienst.get(); }

}  // namespace K47
