// TFormMainKern: the download steps of the ETS download callback. One
// target-system object serves one download: medium EIB through ETS, the
// window that receives progress texts, the addresses and the mode; then the
// physical address is programmed and/or the device read out, compiled and
// downloaded. SetSystemFlags hands the device system's six download options
// to the target system.
#include "FormMainKern.h"

#include "DevInstK472.h"

#include <LogFkt.h>
#include <ZielsystemK472.h>
#include <ZielsystemTypen.h>

#include <memory>

namespace K47 {

void TFormMainKern::SetSystemFlags(K472Zielsystem::TK472Zielsystem* zielsystem) {
  LOG_FKT("TFormMainKern::SetSystemFlags");
  bool f[6] = {false, false, false, false, false, false};
  if (!zielsystem) return;
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(AktDevInst);
  if (!k472) return;
  k472->GetSystemFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
  zielsystem->SetFlags(f[0], f[1], f[2], f[3], f[4], f[5]);
}

int TFormMainKern::DownloadSchritte(std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog, std::uint16_t oldAddress,
                                    std::uint16_t newAddress, int deviceId, HWND wnd) {
  LOG_FKT("TFormMainKern::DownloadSchritte");
  if (!AktDevInst) return 0;
  int ergebnis = 0;
  // 6. The object is deleted however the steps end (also by an exception,
  // which the callback reports).
  auto ziel = std::make_unique<K472Zielsystem::TK472Zielsystem>(Cdi, AktDevInst->GetEtsDeviceParam());
  ziel->SetMedium(IxarZielsystemD::mdEib);
  ziel->SetWndSupport(wnd);
  ziel->SetDeviceId(deviceId);
  ziel->SetNewPhysAddr(newAddress);
  ziel->SetOldPhysAddr(oldAddress);
  ziel->SetProg(prog);
  ziel->SetMode(static_cast<std::int16_t>(mode));
  // 7. Bit 4 is bit 2 without bit 1.
  bool ok = true;
  const auto bits = static_cast<std::uint16_t>(ziel->GetMode());
  bool adresse = (bits & 1) != 0;
  bool applikation = (bits & 2) != 0;
  if (bits & 4) {
    adresse = false;
    applikation = true;
  }
  // The physical address, when asked for.
  if (adresse) {
    ergebnis = 0;
    ok = ziel->ProgPhysAddress();
    if (ok) ergebnis = 1;
  }
  // The application, when asked for: system flags, read-out, compile, download.
  if (ok && applikation) {
    ergebnis = 0;
    SetSystemFlags(ziel.get());
    ok = ziel->Auslesen();
    if (ok) ok = Compiler(ziel.get());
    if (ok) ergebnis = ziel->Download() ? 1 : 0;
  }
  return ergebnis;
}

}  // namespace K47
