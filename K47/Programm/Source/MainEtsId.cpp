// TFormMainKern: the ETS device parameter "DeviceId" (written with the
// device's ETS id whenever a device is created, opened, exported, imported
// or copied; read back on import), the reset of ETS's parameter flag and
// the check of the ETS version.
#include "FormMainKern.h"

#include "Spredit.h"

#include <EtsHilfen.h>
#include <LogFkt.h>

#include <cstring>
#include <vector>

namespace K47 {

namespace {
const char* const ParamName = "DeviceId";

// The device-parameter record of "DeviceId"; false when there is none or a
// parameter cannot be read.
bool SucheDeviceIdParameter(TEts2Cdi* cdi, int deviceId, DAL_DEVICE_PARAM& gefunden) {
  if (!cdi) return false;
  std::vector<DAL_DEVICE_PARAM> liste;
  for (int modus = DAL_FIRST;; modus = DAL_NEXT) {
    DAL_DEVICE_PARAM p{};
    p.Size = sizeof(DAL_DEVICE_PARAM);
    if (cdi->DalGetDeviceParamData(modus, -1, deviceId, p) != DAL_OK) break;
    liste.push_back(p);
  }
  for (const DAL_DEVICE_PARAM& p : liste) {
    DAL_PARAMETER par{};
    par.Size = sizeof(DAL_PARAMETER);
    if (cdi->DalGetParameterData(DAL_BY_ID, p.ParameterId, -1, -1, par) != DAL_OK) return false;
    if (std::string(par.Name, strnlen(par.Name, sizeof(par.Name))) == ParamName) {
      gefunden = p;
      return true;
    }
  }
  return false;
}
}  // namespace

bool TFormMainKern::SetParamDeviceIdToEts(int deviceId) {
  LOG_FKT("TFormMainKern::SetParamDeviceIdToEts");
  DAL_DEVICE_PARAM p{};
  if (!SucheDeviceIdParameter(Cdi, deviceId, p)) {
    MessageBoxA(Handle(), Spredit::Text(9106) + "\n\n" + ParamName, "SetDeviceParameter", MB_ICONERROR);
    return false;
  }
  // ETS answers 1 (set) or 2 (set, objects changed): both are success.
  const int r = Cdi->CoSetDeviceParameterValueLong(p.DeviceParamId, deviceId, false, false);
  if (r != 1 && r != 2) {
    MessageBoxA(Handle(), Spredit::Text(9108) + "\n\n" + ParamName, "SetDeviceParameter", MB_ICONERROR);
    return false;
  }
  return true;
}

bool TFormMainKern::GetParamDeviceIdFromEts(int deviceId, int* value) {
  LOG_FKT("TFormMainKern::GetParamDeviceIdFromEts");
  DAL_DEVICE_PARAM p{};
  if (!SucheDeviceIdParameter(Cdi, deviceId, p)) {
    MessageBoxA(Handle(), Spredit::Text(9106) + "\n\n" + ParamName, "GetDeviceParameter", MB_ICONERROR);
    return false;
  }
  if (value) *value = p.Value;
  return true;
}

bool TFormMainKern::EtsVersionCheck() {
  LOG_FKT("TFormMainKern::EtsVersionCheck");
  tagETSINFO info{};
  info.Size = sizeof(tagETSINFO);
  if (!Cdi || !Cdi->GetEtsInfo(info)) return false;
  const std::uint16_t ist[4] = {static_cast<std::uint16_t>(info.EtsVersion >> 16),
                                static_cast<std::uint16_t>(info.EtsVersion & 0xFFFF),
                                static_cast<std::uint16_t>(info.EtsVersionLS >> 16),
                                static_cast<std::uint16_t>(info.EtsVersionLS & 0xFFFF)};
  return VersionGenuegt({ist[0], ist[1], ist[2], ist[3]}, MinEtsVersion);
}

bool TFormMainKern::VersionGenuegt(const std::array<std::uint16_t, 4>& ist, const std::array<std::uint16_t, 4>& min) {
  for (int i = 0; i < 4; ++i)
    if (ist[i] != min[i]) return ist[i] > min[i];
  return true;
}

bool TFormMainKern::ResetEtsParFlag() {
  LOG_FKT("TFormMainKern::ResetEtsParFlag");
  int id = 0;
  if (AktDevInst && AktDevInst->GetDevice()) id = AktDevInst->GetDeviceId();
  if (id < 1) return true;
  TEtsDeviceParam param(Cdi, id);
  auto meldung = [this](std::uint8_t r, const std::string& caption) {
    MessageBoxA(Handle(), Spredit::Text(r == 1 ? 9106 : 9107) + "\n\n" + ParamName, caption, MB_ICONERROR);
  };
  std::uint8_t r = param.SetDeviceParamData(ParamName, 1);
  if (r != 0) {
    meldung(r, "Clear Par-Flag");
    return false;
  }
  r = param.SetDeviceParamData(ParamName, id);
  if (r != 0) {
    // "DeviceId" holds 1 now, and a later ETS import of this device would
    // look for the data file of device 1: the id is written once more; when
    // that fails too, the message says what the parameter holds.
    if (r == 2 && param.SetDeviceParamData(ParamName, id) == 0) return true;
    MessageBoxA(Handle(),
                Spredit::Text(r == 1 ? 9106 : 9108) + "\n\n" + ParamName + "\n" + ParamName + " = 1 statt " +
                    std::to_string(id),
                "SetDeviceParameter", MB_ICONERROR);
    return false;
  }
  return true;
}

}  // namespace K47
