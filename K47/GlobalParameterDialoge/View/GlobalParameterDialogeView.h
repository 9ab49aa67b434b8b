#pragma once
// The Qt service of the global-parameter transfer's three dialogs: parameter
// choice, device selection and status report, each shown modally over its
// model. The program's start-up installs it once.
namespace K47 {

void InstalliereGlobalParameterDialoge();
void EntferneGlobalParameterDialoge();
bool GlobalParameterDialogeInstalliert();

}  // namespace K47
