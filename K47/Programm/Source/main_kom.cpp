// TFormMainKern: the ETS callbacks. Each answers ETS with a result (1
// success, 0 failure) and a finished flag, false only while the device is
// open for visible editing; the close time-out is stopped while a callback
// works and restarted at its end, except where visible editing keeps it
// stopped until the user returns to ETS.
#include "FormMainKern.h"

#include "DaMo.h"
#include "Spredit.h"

#include <EtsObjekt.h>
#include <FehlerAnzeige.h>
#include <LogFkt.h>
#include <SysUtils.h>

#include <cstring>
#include <exception>

namespace K47 {

void TFormMainKern::LogStart() {
  TDM* dm = DaMo();
  // The debug log lies in the per-user folder, never in the current folder.
  if (dm && dm->LogStart)
    InitLogFkt(dm->SchreibOrdnerPfad() + "K47", dm->LogPriority, dm->LogFreigabe, dm->LogTime, "");
}

void TFormMainKern::RueckrufEnde() {
  TimerTimeoutCloseStart(-1);
  if (DM) DM->StartTimerAutoSave(false);
}

bool TFormMainKern::RueckrufBeginn(bool& finished, int& result) {
  finished = true;
  result = 0;
  if (!EtsVersionCheck()) return false;
  LogStart();
  return true;
}

void TFormMainKern::Rueckruf(const char* name, bool& finished, int& result, const std::function<void()>& arbeit) {
  finished = true;
  result = 0;
  try {
    arbeit();
  } catch (const Exception& e) {
    ApplicationEventsException(e.Message(), "Exception", "TFormMain");
    finished = true;
    result = 0;
    TimerTimeoutCloseStart(-1);
  } catch (const std::exception& e) {
    ApplicationEventsException(e.what(), "std::exception", "TFormMain");
    finished = true;
    result = 0;
    TimerTimeoutCloseStart(-1);
  }
  RueckrufProtokoll(name, result, finished);
}

void TFormMainKern::RueckrufProtokoll(const std::string& name, int result, bool finished) {
  if (!Protokoll) return;
  Protokoll(name + " result=" + std::to_string(result) + " finished=" + (finished ? "1" : "0") + " timeout=" +
            (TimerTimeoutClose.GetEnabled() ? std::to_string(TimerTimeoutClose.GetInterval()) : "stopped") +
            " deleting=" + std::to_string(DeletingDeviceId) + " devices=" + std::to_string(DeviceInstances.size()));
}

namespace {
void EtsParFlagLoeschen() {
  if (TDM* dm = DaMo()) dm->EtsParFlag = false;
}
}  // namespace

void TFormMainKern::OnCdiEditParameters(bool& finished, int& result, int deviceId) {
  LOG_FKT("TFormMainKern::OnCdiEditParameters");
  DeletingDeviceId = -1;
  if (!RueckrufBeginn(finished, result)) return;
  TimerTimeoutClose.SetEnabled(false);
  if (OpenIxarVisible(deviceId)) {
    EtsParFlagLoeschen();
    result = 1;
    finished = false;
  } else {
    result = 0;
    finished = true;
    CloseLogFkt();
    // Nothing is open for editing: the hidden program must end on its time-out.
    TimerTimeoutCloseStart(-1);
  }
}

void TFormMainKern::OnCdiEditObject(bool& finished, int& result, int deviceObjectId) {
  LOG_FKT("TFormMainKern::OnCdiEditObject");
  DeletingDeviceId = -1;
  if (!RueckrufBeginn(finished, result)) return;
  TimerTimeoutClose.SetEnabled(false);
  result = 1;
  finished = false;
  DAL_DEVICE_OBJECT objekt{};
  objekt.Size = sizeof(DAL_DEVICE_OBJECT);
  int deviceId = 0;
  if (Cdi && Cdi->DalGetDeviceObjectData(DAL_BY_ID, deviceObjectId, -1, objekt) == DAL_OK) deviceId = objekt.DeviceId;
  if (OpenIxarVisible(deviceId)) {
    EtsParFlagLoeschen();
    if (AktDevInst) {
      TEtsObjekt* o = AktDevInst->GetObjectFromDeviceObjectId(deviceObjectId);
      if (o && FormVerw) FormVerw->SelectNodeFromData(o);
    }
  } else {
    result = 0;
    finished = true;
    CloseLogFkt();
    TimerTimeoutCloseStart(-1);
  }
}

void TFormMainKern::OnCdiCreateDevice(bool& finished, int& result, int marker, int deviceId, const std::string&) {
  LOG_FKT("TFormMainKern::OnCdiCreateDevice");
  DeletingDeviceId = -1;
  if (!RueckrufBeginn(finished, result)) return;
  if (marker == -2) {
    result = 1;
    return;
  }
  TimerTimeoutClose.SetEnabled(false);
  DAL_DEVICE record{};
  record.Size = sizeof(DAL_DEVICE);
  if (!Cdi || Cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, record) != DAL_OK) {
    MessageBoxA(Handle(), "TFormMain::OnCdiCreate::DalGetDeviceData", "Fehler", MB_OK);
    result = 0;
  } else {
    // A device that was not made has said why, once.
    result = CreateDevice(&record) ? 1 : 0;
  }
  RueckrufEnde();
  EtsParFlagLoeschen();
}

void TFormMainKern::OnCdiDeleteDevice(bool& finished, int& result, int deviceId) {
  LOG_FKT("TFormMainKern::OnCdiDeleteDevice");
  LogStart();
  DeletingDeviceId = deviceId;
  DAL_DEVICE record{};
  record.Size = sizeof(DAL_DEVICE);
  record.DeviceId = deviceId;
  TimerTimeoutClose.SetEnabled(false);
  DeleteDevice(&record);
  RecoveryCheck(false, deviceId);
  EtsParFlagLoeschen();
  // The device is gone from the program whether or not it was open: the
  // deletion succeeded.
  result = 1;
  finished = true;
  RueckrufEnde();
}

void TFormMainKern::OnCdiLinkObjToSubGroup(bool& finished, int& result, int deviceId, std::int16_t objectNumber,
                                           int subgroupId) {
  LOG_FKT("TFormMainKern::OnCdiLinkObjToSubGroup");
  DeletingDeviceId = -1;
  if (!RueckrufBeginn(finished, result)) return;
  TimerTimeoutClose.SetEnabled(false);
  result = 1;
  if (SetDevice(deviceId, false)) {
    EtsParFlagLoeschen();
    TEtsObjekt* o = AktDevInst ? AktDevInst->GetObjectFromObjectNr(objectNumber) : nullptr;
    if (o) {
      // Opening the device has already taken over the links ETS holds, this
      // new one included: the link is in place.
      result = o->ExistSubGroupId(subgroupId) || AktDevInst->LinkToSubGroup(subgroupId, o->Handle, false) ? 1 : 0;
      AktDevInst->WriteBlob();
      AktDevInst->SetGrpAdrGeladen(false);
    } else {
      result = 0;
    }
  } else {
    result = 0;
  }
  RueckrufEnde();
}

void TFormMainKern::OnCdiUnlinkObjFromSubGroup(bool& finished, int& result, int deviceId, std::int16_t objectNumber,
                                               int subgroupId) {
  LOG_FKT("TFormMainKern::OnCdiUnlinkObjFromSubGroup");
  if (!RueckrufBeginn(finished, result)) return;
  if (deviceId == DeletingDeviceId) {
    result = 1;
    return;
  }
  result = 1;
  TimerTimeoutClose.SetEnabled(false);
  if (SetDevice(deviceId, false)) {
    EtsParFlagLoeschen();
    TEtsObjekt* o = AktDevInst ? AktDevInst->GetObjectFromObjectNr(objectNumber) : nullptr;
    if (o) {
      o->DeleteSubGroupLink(subgroupId);
      if (TDatenStruktur* satz = AktDevInst->GetDatenSatz(o)) o->Write(*satz);
      AktDevInst->WriteBlob();
      AktDevInst->SetGrpAdrGeladen(false);
    }
  } else {
    result = 0;
  }
  RueckrufEnde();
}

void TFormMainKern::GeraetRueckruf(bool& finished, int& result, const std::function<bool()>& befehl) {
  DeletingDeviceId = -1;
  TimerTimeoutClose.SetEnabled(false);
  LogStart();
  if (befehl()) {
    result = 1;
  } else {
    EtsParFlagLoeschen();
    result = 0;
  }
  finished = true;
  RueckrufEnde();
}

void TFormMainKern::OnCdiImportDevice(bool& finished, int& result, int deviceId) {
  LOG_FKT("TFormMainKern::OnCdiImportDevice");
  GeraetRueckruf(finished, result, [&] { return ImportDevice(deviceId); });
}

void TFormMainKern::OnCdiCopyDevice(bool& finished, int& result, int newDeviceId, int sourceDeviceId, bool flag) {
  LOG_FKT("TFormMainKern::OnCdiCopyDevice");
  GeraetRueckruf(finished, result, [&] { return CopyDevice(newDeviceId, sourceDeviceId, flag); });
}

void TFormMainKern::OnCdiDoReconstruct(bool& finished, int& result, int mode, int applicationNumber, int deviceId,
                                       std::string& fileName) {
  LOG_FKT("TFormMainKern::OnCdiDoReconstruct");
  TimerTimeoutClose.SetEnabled(false);
  result = 0;
  if (mode == 0) {
    result = ReadDeviceCommunicationImage(fileName, applicationNumber) ? 1 : 0;
  } else if (mode == 2) {
    // Reconstructing into whatever device was current before would rebuild
    // (and delete the ETS objects of) the wrong device: stop here.
    if (!SetDevice(deviceId, false)) {
      MessageBoxA(Handle(), "TFormMain::OnCdiDoReconstruct", "Fehler", MB_OK);
    } else if (ReconstructDeviceImage(false, fileName, true)) {
      if (AktDevInst) AktDevInst->WriteBlob();
      result = 1;
    }
  }
  finished = true;
  TimerTimeoutCloseStart(-1);
}

void TFormMainKern::OnWmUserSvStop() {
  LOG_FKT("TFormMainKern::OnWmUserSvStop");
  if (Protokoll) Protokoll("stop");
  Close();
}

void TFormMainKern::OnSitzungsEnde() {
  LOG_FKT("TFormMainKern::OnSitzungsEnde");
  if (Protokoll) Protokoll("ETS set the session back");
  // Nothing of the session is lost to ETS, so its devices are not offered
  // for a restore at their next open; a mark of an earlier crash stays. The
  // auto-save keeps its file, nothing is saved or handed back, and the
  // program ends where it is, in a change or a dialog alike.
  NotClosedZuruecknehmen();
  CloseLogFkt();
  SofortBeenden();
}

void TFormMainKern::OnCdiExportDevice(bool& finished, int& result, std::vector<std::string>& files, int deviceId) {
  LOG_FKT("TFormMainKern::OnCdiExportDevice");
  DeletingDeviceId = -1;
  if (!RueckrufBeginn(finished, result)) return;
  TimerTimeoutClose.SetEnabled(false);
  result = 1;
  if (!SetParamDeviceIdToEts(deviceId)) {
    MessageBoxA(Handle(), Spredit::Text(9111), Spredit::Text(9052), MB_ICONERROR);
    result = 0;
    finished = true;
    TimerTimeoutCloseStart(-1);
    return;
  }
  if (!SetDevice(deviceId, false)) {
    result = 0;
  } else if (AktDevInst) {
    EtsParFlagLoeschen();
    std::string datei = AktDevInst->GetAutoSaveFile();
    const std::size_t punkt = datei.rfind('.');
    const std::size_t trenner = datei.rfind('/');
    if (punkt != std::string::npos && (trenner == std::string::npos || punkt > trenner)) datei.resize(punkt);
    datei += "." + ExportExtension;
    if (!AktDevInst->UpdateGroupAddressFromId()) result = 0;
    if (SaveToFile(datei)) {
      files.push_back(datei);
    } else {
      MessageBoxA(Handle(), Spredit::Text(9111) + " : 1", Spredit::Text(9052), MB_OK);
      result = 0;
    }
    AktDevInst->SetGrpAdrGeladen(false);
  } else {
    result = 0;
  }
  finished = true;
  RueckrufEnde();
}

void TFormMainKern::OnCdiDoDownload2(bool& finished, int& result, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog,
                                     std::uint16_t oldAddress, std::uint16_t newAddress, int deviceId, HWND wnd) {
  LOG_FKT("TFormMainKern::OnCdiDoDownload2");
  // Start: a failed answer, the close time-out stopped while the road runs.
  finished = true;
  result = 0;
  DeletingDeviceId = -1;
  TimerTimeoutClose.SetEnabled(false);
  // ETS's version refused: a hidden program whose close time-out stayed
  // stopped would never end.
  if (!EtsVersionCheck()) {
    TimerTimeoutCloseStart(-1);
    return;
  }
  // The log, then the device to download.
  LogStart();
  if (!SetDevice(deviceId, false)) {
    MessageBoxA(Handle(), "TFormMain::OnCdiDoDownload2, SetDevice", "Fehler", MB_OK);
  } else {
    // Group addresses refreshed from ETS and none of them 0/0/0, and the
    // stored data and ETS holding the same objects, else nothing is
    // downloaded. Such a refusal comes before anything is sent or written
    // back: the device's data stay in ETS as they were, and the program
    // ends below like after any other download.
    if (!AktDevInst || !AktDevInst->DatenStimmenMitEts() || !AktDevInst->UpdateGroupAddressFromId() ||
        !AktDevInst->CheckKeineNullAdresse()) {
      result = 0;
    } else {
      // Read-out, compile and download; a failure inside is shown here so
      // that the device's data still go back to ETS below.
      try {
        result = DownloadSchritte(mode, prog, oldAddress, newAddress, deviceId, wnd);
      } catch (const Exception& e) {
        ShowDetailMessageBox(Spredit::Text(9290), Spredit::Text(9048), Spredit::Text(9290) + "\n" + e.Message(),
                             "main_kom", __LINE__, "TFormMain::OnCdiDoDownload2", MB_ICONERROR);
        result = 0;
      } catch (...) {
        ShowDetailMessageBox(Spredit::Text(9291), Spredit::Text(9048), Spredit::Text(9291), "main_kom", __LINE__,
                             "TFormMain::OnCdiDoDownload2", MB_ICONERROR);
        result = 0;
      }
      // The device's data back to ETS, whatever the download's outcome.
      if (AktDevInst) {
        AktDevInst->WriteBlob(false);
        AktDevInst->SetGrpAdrGeladen(false);
      }
    }
  }
  // End: the program closes after every download, a refused one as well: a
  // hidden program would otherwise wait out its close time-out.
  EtsParFlagLoeschen();
  RueckrufEnde();
  Close();
}

}  // namespace K47
