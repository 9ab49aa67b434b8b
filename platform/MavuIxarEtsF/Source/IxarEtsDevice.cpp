/*
 * Implements the device root object. Write and InitFromDB move the device id, second number,
 * object count and physical address through the record on top of the TDataBasis fields. The import
 * and reset hooks only log and succeed, and the insert hook forwards to the base.
 */
#include "IxarEtsDevice.h"

#include <LogFkt.h>

TIxarEtsDevice::TIxarEtsDevice(void* hMainWnd, int System, int Parent, std::string Name, long deviceId,
                               long nummer, int Handle)
    : TDataBasis(hMainWnd, System, Parent, std::move(Name), Handle), TSystem(deviceId, nummer) {
  LOG_FKT("TIxarEtsDevice::TIxarEtsDevice");
}

TIxarEtsDevice::~TIxarEtsDevice() = default;

void TIxarEtsDevice::Write(TDatenStruktur& r) {
  LOG_FKT("TIxarEtsDevice::Write");
  TDataBasis::Write(r);
  r.Param2 = static_cast<std::int32_t>(FDeviceId);
  r.Param3 = static_cast<std::int32_t>(FNummer);
  r.Param4 = FObjektCount;
  // The unused slots are always cleared, so a reused record carries no leftover values.
  r.Param5 = 0;
  r.Param6 = 0;
  r.Bool1 = false;
  r.Bool2 = false;
  r.Bool9 = false;
  r.String1 = FPhysAdr;
  r.String2.clear();
  r.String3.clear();
  r.String4.clear();
  r.String5.clear();
}

void TIxarEtsDevice::InitFromDB(TDatenStruktur& r) {
  LOG_FKT("TIxarEtsDevice::InitFromDB");
  TDataBasis::InitFromDB(r);
  // A rebuilt object keeps the device id it was given when it has one; the
  // stored one belongs to the device the record was made for.
  if (FDeviceId == 0) FDeviceId = r.Param2;
  if (FNummer == 0) FNummer = r.Param3;
  FObjektCount = r.Param4;
  FPhysAdr = r.String1;
}

bool TIxarEtsDevice::Einfuegen(const std::map<int, TDatenStruktur>& records) {
  LOG_FKT("TIxarEtsDevice::Einfuegen");
  return TDataBasis::Einfuegen(records);
}

void TIxarEtsDevice::IxarImport(const std::map<int, TDatenStruktur>&, bool) { LOG_FKT("TIxarEtsDevice::IxarImport"); }

bool TIxarEtsDevice::Reset(std::string&) {
  LOG_FKT("TIxarEtsDevice::Reset");
  return true;
}

bool TIxarEtsDevice::Import(TDatenManager<TDatenStruktur>*, bool, bool, std::string&, int) {
  LOG_FKT("TIxarEtsDevice::Import");
  return true;
}

void TIxarEtsDevice::ObjektCountIncr() { ++FObjektCount; }
void TIxarEtsDevice::ObjektCountDecr() {
  // Never goes below zero: a decrement at 0 leaves 0.
  if (FObjektCount > 0) --FObjektCount;
}

void TIxarEtsDevice::GetFlags(bool& o1, bool& o2, bool& o3, bool& o4, bool& o5, bool& o6) {
  // Always reports every option off, and SetFlags ignores its arguments.
  o1 = o2 = o3 = o4 = o5 = o6 = false;
}
void TIxarEtsDevice::SetFlags(bool, bool, bool, bool, bool, bool) {}
