#pragma once
// The Qt services of the group-address dialogs: the selection dialog as the
// device instance's TDlgSelGrpAddrDienst, the import check's dialog as
// TDlgGaCheckDienst and the change dialog as TDlgGrpAddrChangeDienst. The
// program's start-up installs them once; the name query of new addresses is
// the program's MyInputQuery, which reaches the user through the dialog
// service of the small dialogs.
#include <functional>

namespace K47 {

class TDeviceInstanz;

// Installs the three services; `aktuellesGeraet` answers the current device
// instance (null without one), whose CreateGrpAddr makes an address the
// selection dialog's search adds. A second call replaces the first.
void InstalliereGrpAdrDialoge(std::function<TDeviceInstanz*()> aktuellesGeraet);
// Removes them again (program end, tests).
void EntferneGrpAdrDialoge();
// True while this module's services are the installed ones.
bool GrpAdrDialogeInstalliert();

}  // namespace K47
