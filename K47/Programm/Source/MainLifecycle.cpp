// TFormMainKern: how an editing period ends (ApplCloseOrHide), the close
// time-out and the start-up timers, the window's activation events, the
// object count in the status bar, the time-out requests and the text of an
// exception that reaches the event loop.
#include "FormMainKern.h"

#include "AenderungsHalt.h"
#include "DaMo.h"
#include "Spredit.h"

#include <LogFkt.h>
#include <StdDialoge.h>
#include <WmUserMessages.h>

#include <cstdio>
#include <cstring>

namespace K47 {

void TFormMainKern::ApplCloseOrHide(bool close, bool discard, bool keepState, bool showProgress) {
  LOG_FKT("TFormMainKern::ApplCloseOrHide");
  TDM* dm = DaMo();
  // Busy, and the id of the current device.
  SetCursorBusy(true);
  int deviceId = 0;
  if (AktDevInst && AktDevInst->GetDevice()) deviceId = AktDevInst->GetDeviceId();
  RecDlgProgress progress;
  progress.Caption = Spredit::Text(9022);
  progress.Text = Spredit::Text(9238);
  progress.Maximum = 9;
  progress.Owner = Handle();
  progress.Option = 1;
  AbortFlag = false;
  int schritt = 0;
  auto weiter = [&] { SetDlgProgress(++schritt, progress); };
  struct TEnde {
    TFormMainKern& F;
    bool Close;
    int DeviceId;
    TDM* Dm;
    ~TEnde() {
      // 13. Also after an exception.
      StopDlgProgress();
      if (Close) {
        F.Close();
      } else {
        if (Dm) Dm->StartTimerAutoSave(false);
        StopDlgProgress();
        F.SetCursorBusy(false);
        F.TimerTimeoutCloseStart(-1);
        F.RecoveryCheck(false, DeviceId);
      }
    }
  } ende{*this, close, deviceId, dm};
  // The progress dialog, when asked for.
  if (!close && showProgress) StartDlgProgress(progress);
  weiter();
  // The project windows' state into the device.
  if (AktDevInst) AktDevInst->GetStatusFormAllFormVerw();
  // A value typed into a cell is stored before the device is written or
  // handed back: every window leaves its active cell. An open cell editor
  // closes.
  DeactivateActiveGridCell();
  if (FormVerw && FormVerw->GridHasFocus()) FormVerw->DeleteCellEditor();
  // ETS's parameter flag is reset.
  weiter();
  if (dm && dm->EtsParFlag) ResetEtsParFlag();
  // The window state is kept for the next showing.
  if (keepState) SavedWindowState = GetWindowState();
  // The program settings.
  weiter();
  SetRegData();
  // The project window lets go of the main window.
  if (FormVerw) {
    FormVerw->DetachResize();
    FormVerw->ShowMessageWindow(false, false);
    FormVerw->SetRegData();
  }
  // Close or hide.
  weiter();
  if (close) {
    // Back to ETS, keeping or discarding the changes.
    if (Cdi && !Cdi->ReturnToEts(discard ? 0 : 1)) MessageBoxA(Handle(), "Error return to ETS", "Close", MB_OK);
    progress.Maximum = 5;
    weiter();
    weiter();
    AktDevInst = nullptr;
    weiter();
  } else {
    // The device into ETS and its auto-save file, the instance dropped, then back to ETS.
    if (AktDevInst) {
      AktDevInst->WriteBlob();
      weiter();
    }
    weiter();
    weiter();
    SaveToFile("0");
    // Every window lets go of the device's objects, which go with the
    // instance: its grid's rows as well as its tree.
    for (TFormVerwBasis* v : FormVerwList) {
      if (!v) continue;
      v->ClearGrid();
      v->DeleteTreeViewNodes();
    }
    if (AktDevInst) {
      // The record is packed: its id is copied before it serves as a key.
      const std::int32_t id = AktDevInst->GetEtsDevice().DeviceId;
      auto it = DeviceInstances.find(id);
      if (it != DeviceInstances.end()) {
        AktDevInst = nullptr;
        DeviceInstances.erase(it);
      }
    }
    weiter();
    if (Cdi && !Cdi->ReturnToEts(1)) MessageBoxA(Handle(), "return fehlgeschlagen", "Close", MB_OK);
    weiter();
    // A changed language needs a new start; else the window hides.
    if (dm && dm->LanguageChanged)
      Close();
    else
      HideWindow();
  }
}

void TFormMainKern::TimerTimeoutCloseStart(int ms) {
  LOG_FKT("TFormMainKern::TimerTimeoutCloseStart");
  if (ms < 0) ms = CloseTimeOutDefault;
  TimerTimeoutClose.SetInterval(static_cast<std::uint32_t>(ms));
  TimerTimeoutClose.SetEnabled(true);
}

void TFormMainKern::Close() {
  LOG_FKT("TFormMainKern::Close");
  // The program ends as when ETS closes it, also when the connection to ETS
  // was lost (ETS ended): then nothing can go back to ETS any more, and the
  // device being worked on goes to its auto-save file, which the next
  // opening of the device offers back (it is still listed as not closed).
  if (!Geschlossen && Cdi && Cdi->ConnectionLost()) {
    if (Protokoll) Protokoll("ETS gone");
    if (AktDevInst) SaveToFile("0");
  }
  Geschlossen = true;
}

void TFormMainKern::TimerTimeoutCloseTimer() {
  LOG_FKT("TFormMainKern::TimerTimeoutCloseTimer");
  if (!IsVisible()) {
    if (Protokoll) Protokoll("close time-out");
    Close();
  }
}

void TFormMainKern::TimerStartEditTimer() {
  LOG_FKT("TFormMainKern::TimerStartEditTimer");
  TimerStartEdit.SetEnabled(false);
  HideWindow();
}

void TFormMainKern::TimerOpenPreviewTimer() {
  LOG_FKT("TFormMainKern::TimerOpenPreviewTimer");
  TimerOpenPreview.SetEnabled(false);
  OpenPreview();
}

void TFormMainKern::FormActivate() {
  LOG_FKT("TFormMainKern::FormActivate");
  SetWindowState(SavedWindowState);
  if (FormVerw && FormVerw->HasMessageWindow()) FormVerw->ShowMessageWindow(true, false);
}

void TFormMainKern::ApplicationEventsMinimize() {
  SetWindowState(WsMinimized);
  FensterAnzeigen(SW_MINIMIZE);
  if (FormVerw && FormVerw->HasMessageWindow()) FormVerw->ShowMessageWindow(false, false);
}

void TFormMainKern::ApplicationEventsRestore() {
  if (FormVerw && FormVerw->HasMessageWindow()) FormVerw->ShowMessageWindow(true, true);
}

void TFormMainKern::ApplicationEventsActivate() {
  if (FormVerw && FormVerw->HasMessageWindow()) FormVerw->ShowMessageWindow(true, false);
}

void TFormMainKern::ApplicationEventsDeactivate() {
  if (FormVerw && FormVerw->HasMessageWindow()) FormVerw->ShowMessageWindow(true, false);
}

void TFormMainKern::AenderungBegonnen() { LOG_FKT("TFormMainKern::AenderungBegonnen"); }

void TFormMainKern::AenderungBeendet() { LOG_FKT("TFormMainKern::AenderungBeendet"); }

bool TFormMainKern::AenderungOffen() const { return TAenderungsHalt::Offen(); }

void TFormMainKern::UpdateObjektAnzahl(int count, int maximum) {
  if (maximum > 0) SetStatusText(2, std::to_string(count) + "/" + std::to_string(maximum));
}

void TFormMainKern::DisplayLastError(const std::string& caption, int fehler) {
  LOG_FKT("TFormMainKern::DisplayLastError");
  if (fehler == 0) return;
  MessageBoxA(Handle(), std::strerror(fehler), caption, MB_ICONINFORMATION);
}

void TFormMainKern::TimeOutStart(int kind, int ms) {
  LOG_FKT("TFormMainKern::TimeOutStart");
  // The kind is kept for a later watchdog; no timer is armed.
  TimeOutKind = kind;
  (void)(ms <= 0 ? TimeOutDefault : ms);
}

void TFormMainKern::TimerTimeoutTimer() {
  LOG_FKT("TFormMainKern::TimerTimeoutTimer");
  TimeOutStop();
  if (TimeOutKind == 2100) ShowMessageBox("Fehler beim Blob-Write", "Fehler", 0);
  if (TimeOutKind == 2101) ShowMessageBox("Fehler beim Blob-Read", "Fehler", 0);
}

int TFormMainKern::ShowMessageBox(const std::string& text, const std::string& caption, UINT flags) {
  return MessageBoxA(Handle(), text, caption, flags);
}

void TFormMainKern::HideWindow() {
  LOG_FKT("TFormMainKern::HideWindow");
  FensterVerbergen();
}

void TFormMainKern::RestoreWindow() {
  LOG_FKT("TFormMainKern::RestoreWindow");
  FensterAnzeigen(SW_SHOWNORMAL);
  SetWindowState(SavedWindowState);
  FensterAnzeigen(SavedWindowState == WsMinimized   ? SW_MINIMIZE
                  : SavedWindowState == WsMaximized ? SW_MAXIMIZE
                                                    : SW_SHOWNORMAL);
}

std::string TFormMainKern::ZeitStempel(const std::tm& zeit, int millisekunden) {
  char puffer[64];
  std::snprintf(puffer, sizeof(puffer), "%04d-%02d-%02d %02d:%02d:%02d,%03d", zeit.tm_year + 1900, zeit.tm_mon + 1,
                zeit.tm_mday, zeit.tm_hour, zeit.tm_min, zeit.tm_sec, millisekunden);
  return puffer;
}

std::string TFormMainKern::AusnahmeText(const std::string& meldung, const std::string& klasse,
                                        const std::string& sender, const std::tm& zeit, int millisekunden) {
  return meldung + "\n\n" + "ErrorType: " + klasse + "\n" + "Sender: " + sender + "\n" +
         "Date/Time: " + ZeitStempel(zeit, millisekunden);
}

void TFormMainKern::ApplicationEventsException(const std::string& meldung, const std::string& klasse,
                                               const std::string& sender) {
  LOG_FKT("TFormMainKern::ApplicationEventsException");
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm zeit{};
  localtime_r(&ts.tv_sec, &zeit);
  // Shown; the loop goes on, so the devices opened in this run are kept.
  MessageBoxA(Handle(), AusnahmeText(meldung, klasse, sender, zeit, static_cast<int>(ts.tv_nsec / 1000000)), "K47",
              MB_ICONERROR);
}

}  // namespace K47
