/*
 * Holds the list of devices read from the "Device" section of the compiler output and passes each
 * setup, collection and download call on to every device in list order. Einlesen must run first,
 * because every other call works on the list it builds. The old-data file is a single stream that
 * all devices write and read in turn. Reading it back therefore needs the same devices in the same
 * order as when it was written.
 */
#include "EtsDevice.h"

#include "Device.h"
#include "Filehandling.h"
#include "ModellIntern.h"
#include "Zielsystem.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <Classes.h>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/EtsDevice";
}

TEtsDevice::TEtsDevice(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}

TEtsDevice::~TEtsDevice() = default;

void TEtsDevice::FreeListDevice() {
  pZielsystem->pLog->Write("*** TEtsDevice::FreeListDevice");
  Devices.clear();
}

// Rebuilds the list from scratch, so calling it twice does not duplicate devices.
void TEtsDevice::Einlesen() {
  pZielsystem->pLog->Write("*** TEtsDevice::Einlesen");
  FreeListDevice();
  std::vector<std::string> zeilen;
  pZielsystem->GetMarkenInhalt(pZielsystem->pCompilerOutput, zeilen, "Device");
  for (const std::string& zeile : zeilen) {
    if (IstKommentar(zeile)) continue;
    if (zeile.compare(0, 6, "Device") != 0)
      ModellFehler(kDatei, __LINE__, "TEtsDevice::Einlesen", "internal error", "sDevice.SubString != \"Device\"");
    // The text after the six letters of "Device" must parse as a decimal number. The number is
    // narrowed to 16 bits, so 65537 would become 1.
    long nr = 0;
    if (!DezimalZahl(zeile.substr(6), nr))
      ModellFehler(kDatei, __LINE__, "TEtsDevice::Einlesen", "internal error", "No Device-Number found!");
    auto device = std::make_unique<TDevice>(pZielsystem, zeile, static_cast<std::uint16_t>(nr));
    device->Einlesen();
    Devices.push_back(std::move(device));
  }
}

// Every device receives the call together with the device number; this list itself selects none.
void TEtsDevice::DoNotHandleSegment(std::uint16_t dev, TEnumSegmentTyp seg, std::uint16_t segNr) {
  pZielsystem->pLog->Write("*** TEtsDevice::DoNotHandleSegment");
  for (auto& d : Devices) d->DoNotHandleSegment(dev, seg, segNr);
}

void TEtsDevice::SetIstProjectId(std::uint16_t dev, std::uint32_t id) {
  pZielsystem->pLog->Write("*** TEtsDevice::SetIstProjectId");
  for (auto& d : Devices) d->SetIstProjectId(dev, id);
}

void TEtsDevice::SetMemoryTyp(std::uint16_t dev, TEnumSegmentTyp seg, TEnumMemoryTyp mem, std::uint32_t start,
                              std::uint32_t ende, std::uint32_t offset, std::uint8_t init, std::uint8_t chk,
                              TEnumDownloadInit eInit, std::uint32_t ppc, std::uint32_t ps) {
  pZielsystem->pLog->Write("*** TEtsDevice::SetMemoryTyp");
  for (auto& d : Devices) d->SetMemoryTyp(dev, seg, mem, start, ende, offset, init, chk, eInit, ppc, ps);
}

void TEtsDevice::SetProjektIdMemoryAccess(std::uint16_t dev, TEnumMemoryTyp mem, std::uint32_t addr, bool swap) {
  pZielsystem->pLog->Write("*** TEtsDevice::SetProjektIdMemoryAccess");
  for (auto& d : Devices) d->SetProjektIdMemoryAccess(dev, mem, addr, swap);
}

void TEtsDevice::ImportOldData(std::uint16_t dev, TEnumSegmentTyp seg, TEnumMemoryTyp mem, TMemoryStream* stream) {
  pZielsystem->pLog->Write("*** TEtsDevice::ImportOldData");
  for (auto& d : Devices) d->ImportOldData(dev, seg, mem, stream);
}

void TEtsDevice::DatenErfassen() {
  pZielsystem->pLog->Write("*** TEtsDevice::DatenErfassen");
  for (auto& d : Devices) d->DatenErfassen();
}

void TEtsDevice::Download(TEnumDownloadMode mode) {
  pZielsystem->pLog->Write("*** TEtsDevice::Download");
  // The transfer's profile keys are asked for once, not once per page.
  TZielsystemProfile::TPuffer puffer(pZielsystem->pProfile);
  // The profile buffer above lives for the whole loop. A device is skipped when the profile's
  // "Debug No Download for" section sets its key, such as "Device3", to true.
  for (auto& d : Devices) {
    const std::string key = "Device" + std::to_string(d->wDeviceNr);
    if (pZielsystem->pProfile->ProfileRW("Debug No Download for", key, false)) {
      TLogEinrueckung einrueckung(pZielsystem->pLog);
      pZielsystem->pLog->Write("DEBUG NODOWNLOAD: " + key);
      continue;
    }
    d->Download(mode);
  }
}

bool TEtsDevice::DatenReadFromFile(const std::string& /*text*/) {
  pZielsystem->pLog->Write("*** TEtsDevice::DatenReadFromFile");
  try {
    TMemoryStream stream;
    // A missing file, or one that fails to load, gives false before any device reads anything. An
    // exception from any device's read also gives false.
    if (!pZielsystem->pFilehandling->ReadOldDataFromFile(&stream)) return false;
    for (auto& d : Devices) d->ReadFromStream(&stream);
    return true;
  } catch (...) {
    return false;
  }
}

void TEtsDevice::DatenWriteToFile(const std::string& /*text*/) {
  pZielsystem->pLog->Write("*** TEtsDevice::DatenWriteToFile");
  TMemoryStream stream;
  for (auto& d : Devices) d->WriteToStream(&stream);
  // The file of the current project id is deleted before the new one, named after the target id,
  // is written.
  pZielsystem->pFilehandling->DeleteOldDataFile();
  pZielsystem->pFilehandling->WriteNewDataToFile(&stream);
}

}  // namespace IxarZielsystemD
