// TDeviceInstanz: construction, paths and lifetime, the default bodies of
// the virtual operations, and the file names of the compiler data and the
// external blob.
#include "DevInst.h"

#include <DataBasis.h>
#include <EtsHilfen.h>
#include <IxarGrpAdr.h>
#include <LogFkt.h>
#include <Ordner.h>
#include <OrdnerNamen.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "AenderungsHalt.h"
#include "DaMoBasis.h"
#include "FormMainBasis.h"

namespace fs = std::filesystem;

namespace K47 {

namespace {
// The folder of the program's written files (the program folder, or the
// user's folder when the program set one), ending in a separator.
std::string ProgrammOrdner() {
  // Without DM, or when DM has neither an exe name nor a write folder, the answer is empty, so
  // every path built on it below becomes a relative one.
  if (!DM || (DM->ExeName.empty() && DM->SchreibOrdner.empty())) return std::string();
  return DM->SchreibOrdnerPfad();
}
}  // namespace

std::string TDeviceInstanz::ProjektKennung(TEts2Cdi* cdi, int projectId) {
  std::string arbeitsOrdner;
  tagETSINFO info{};
  info.Size = sizeof(info);
  // The work folder stays empty when there is no cdi or GetEtsInfo fails; strnlen bounds the copy
  // by the array, so a text without a terminator is cut at the array's end.
  if (cdi && cdi->GetEtsInfo(info))
    arbeitsOrdner.assign(info.EtsWorkDir, strnlen(info.EtsWorkDir, sizeof(info.EtsWorkDir)));
  // The same project reached through a linked folder is the same project:
  // the key is taken over the folder with its links resolved.
  if (!arbeitsOrdner.empty()) {
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists and keeps the rest as given; on
    // an error or an empty result the folder text is used unchanged.
    const fs::path aufgeloest = fs::weakly_canonical(fs::path(arbeitsOrdner), ec);
    if (!ec && !aufgeloest.empty()) {
      // The trailing '/' is noted before the text is replaced and put back afterwards, so a given
      // "x/" still gives a resolved text ending in '/'.
      const bool trenner = arbeitsOrdner.back() == '/';
      arbeitsOrdner = aufgeloest.string();
      if (trenner && arbeitsOrdner.back() != '/') arbeitsOrdner += '/';
    }
  }
  // FNV-1a, 64 bits, over the project id and the work folder.
  const std::string text = std::to_string(projectId) + "\n" + arbeitsOrdner;
  // Example: projectId 7 with no work folder hashes the two bytes "7\n".
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  // 16 hex digits plus the terminator; %016llx pads to exactly 16, so any 64-bit value fits.
  char kennung[17];
  std::snprintf(kennung, sizeof(kennung), "%016llx", static_cast<unsigned long long>(h));
  return kennung;
}

TDeviceInstanz::TDeviceInstanz(TFormMainBasis* owner, const DAL_DEVICE* device, TFormVerwBasis* formVerw)
    : Owner(owner), FormVerw(formVerw) {
  LOG_FKT("TDeviceInstanz::TDeviceInstanz");
  DatenStream = new TMemoryStream();
  // EtsDevice is zeroed first, so with a null device ProjectId reads 0 and DeviceId keeps 0.
  std::memset(&EtsDevice, 0, sizeof(EtsDevice));
  if (device) {
    std::memcpy(&EtsDevice, device, sizeof(EtsDevice));
    DeviceId = device->DeviceId;
  }

  const std::string ordner = ProgrammOrdner() + GeraetKennung + "/";
  const std::string id = std::to_string(DeviceId);
  // The auto-save files of each project in a folder of their own.
  Projekt = ProjektKennung(owner ? owner->Cdi : nullptr, EtsDevice.ProjectId);
  AutoSaveDir = ordner + OrdnerAutoSave + "/" + Projekt + "/";
  std::error_code ec;
  // Errors of exists and create_directories only land in ec; construction goes on when the folder
  // cannot be made.
  if (!fs::exists(AutoSaveDir, ec)) fs::create_directories(AutoSaveDir, ec);
  // Example: DeviceId 12 gives AutoSaveDir + "12." + ExtAutoSave.
  AutoSaveFile = AutoSaveDir + id + "." + ExtAutoSave;
  ReconstructionFile = ordner + OrdnerReconstruction + "/" + id + "." + ExtReconstruction;
  DeviceImageFile = ordner + OrdnerReconstruction + "/" + id + "." + ExtDeviceImage;

  CompDataStream = new TMemoryStream();
  CompilerOutputStream = new TMemoryStream();

  SectionVersion = "Version";
  SectionDB = "DB";
  SectionCompData = "CompData";
  SectionBlobInfo = "BlobInfo";
  SectionGlobalParam = "GlobalParam";
  SectionExpandedTreeNodes = "ExpandedTreeNodes";
  TagDBBegin = "<" + SectionDB + ">";
  TagDBEnde = "</" + SectionDB + ">";
  TagVersionBegin = "<" + SectionVersion + ">";
  TagVersionEnde = "</" + SectionVersion + ">";
  TagCompDataBegin = "<" + SectionCompData + ">";
  TagCompDataEnde = "</" + SectionCompData + ">";
  TagBlobInfoBegin = "<" + SectionBlobInfo + ">";
  TagBlobInfoEnde = "</" + SectionBlobInfo + ">";
  TagGlobalParamBegin = "<" + SectionGlobalParam + ">";
  TagGlobalParamEnde = "</" + SectionGlobalParam + ">";
  // These two tags carry a %d, so they are format texts, not literal tags like the others.
  TagExpandedTreeNodesBegin = "<" + SectionExpandedTreeNodes + " %d>";
  TagExpandedTreeNodesEnde = "</" + SectionExpandedTreeNodes + " %d>";
  // Both iterators start at MapTyp's end, so a walk over them is empty until the subclass sets
  // them.
  IterTyp = IterTypEnd = MapTyp.end();
}

TDeviceInstanz::~TDeviceInstanz() {
  LOG_FKT("TDeviceInstanz::~TDeviceInstanz");
  delete DatenStream;
  DatenStream = nullptr;
  // EibHandle is not made here but is deleted here, so the instance owns whatever is set there.
  delete EibHandle;
  EibHandle = nullptr;
  delete CompDataStream;
  CompDataStream = nullptr;
  delete CompilerOutputStream;
  CompilerOutputStream = nullptr;

  // The objects leave the index before they are deleted, so that nothing a
  // destructor does can find a deleted object there.
  std::map<int, TDataBasis*> objekte;
  objekte.swap(MapPointer);
  // Device also lives in MapPointer, so it is cleared before the objects it points among are
  // deleted.
  Device = nullptr;
  for (auto& [handle, objekt] : objekte) delete objekt;
  objekte.clear();
  if (Aenderung)
    for (TDataBasis* objekt : Aenderung->Gehalten) delete objekt;
  Aenderung.reset();
  if (TAenderungsHalt::AllesGeben(this) && Owner) Owner->AenderungBeendet();

  for (auto& [system, records] : MapSystem) records.reset();
  MapSystem.clear();

  delete EtsGruppenAdressen;
  EtsGruppenAdressen = nullptr;
  // Both group maps own their objects; they are deleted before the maps are emptied.
  for (auto& [id, gruppe] : GrpAdrMainMap) delete gruppe;
  GrpAdrMainMap.clear();
  for (auto& [id, gruppe] : GrpAdrMap) delete gruppe;
  GrpAdrMap.clear();
  delete GrpAdrOrdner;
  GrpAdrOrdner = nullptr;
  delete EtsDeviceParam;
  EtsDeviceParam = nullptr;
}

// Default body for a subclass that does not override it: every state is accepted.
bool TDeviceInstanz::CheckEtsObjektStatus(signed char) {
  LOG_FKT("TDeviceInstanz::CheckEtsObjektStatus");
  return true;
}

int TDeviceInstanz::DeviceCommand(int, int) {
  LOG_FKT("TDeviceInstanz::DeviceCommand");
  return 0;
}

// The base converts no version and answers false.
bool TDeviceInstanz::VersionConvert(TMemoryStream*, const std::string&) {
  LOG_FKT("TDeviceInstanz::VersionConvert");
  return false;
}

int TDeviceInstanz::IxarImport(TMemoryStream*, bool) {
  LOG_FKT("TDeviceInstanz::IxarImport");
  return 0;
}

std::string TDeviceInstanz::DateiName(std::string& member, const std::string& ordner, const std::string& ext,
                                      bool nameOnly) {
  // The name is chosen once and stored in member; later calls return it even if a file of that
  // name appears afterwards.
  if (member.empty()) {
    long id = DeviceId;
    // When Device is a TSystem, its own device id replaces DeviceId in the name.
    if (auto* system = dynamic_cast<TSystem*>(Device)) id = system->GetDeviceId();
    const std::string basis = GeraetKennung + std::to_string(id);
    std::string name = basis + "." + ext;
    // The name must not take over a file that is already there; the test
    // looks where the file is written.
    std::error_code ec;
    // Example: with basis "B" and files "B.e" and "B_1.e" present, the name becomes "B_2.e"; an
    // error from exists counts as no file.
    for (int k = 1; fs::exists(fs::path(ordner) / name, ec); ++k)
      name = basis + "_" + std::to_string(k) + "." + ext;
    member = name;
  }
  // ordner is joined by plain concatenation, so the full name is a proper path only when ordner
  // ends in a separator.
  return nameOnly ? member : ordner + member;
}

std::string TDeviceInstanz::GetCompilerFileName(bool nameOnly) {
  LOG_FKT("TDeviceInstanz::GetCompilerFileName");
  // Without DM the folder is empty and the full name equals the bare name.
  return DateiName(CompilerFileName, DM ? DM->CompilerFileDir : std::string(), ExtCompilerFile, nameOnly);
}

std::string TDeviceInstanz::GetBlobFileName(bool nameOnly) {
  LOG_FKT("TDeviceInstanz::GetBlobFileName");
  const std::string ordner = DM ? DM->BlobFileDir : std::string();
  std::error_code ec;
  // The blob folder is made on demand; a failure is ignored and the name is still returned.
  if (!ordner.empty() && !fs::exists(ordner, ec)) fs::create_directories(ordner, ec);
  return DateiName(BlobFileName, ordner, ExtBlob, nameOnly);
}

std::string TDeviceInstanz::GetPhysAdr(int deviceId) {
  LOG_FKT("TDeviceInstanz::GetPhysAdr");
  // Each lookup needs the id from the one before (the device gives LineId, the line gives AreaId);
  // any refusal answers empty.
  TEts2Cdi* cdi = Owner ? Owner->Cdi : nullptr;
  if (!cdi) return std::string();
  DAL_DEVICE device{};
  device.Size = sizeof(DAL_DEVICE);
  if (cdi->DalGetDeviceData(DAL_BY_ID, deviceId, -1, -1, -1, -1, &device) != DAL_OK) return std::string();
  DAL_LINE line{};
  line.Size = sizeof(DAL_LINE);
  if (cdi->DalGetLineData(DAL_BY_ID, device.LineId, -1, &line) != DAL_OK) return std::string();
  DAL_AREA area{};
  area.Size = sizeof(DAL_AREA);
  if (cdi->DalGetAreaData(DAL_BY_ID, line.AreaId, -1, &area) != DAL_OK) return std::string();
  char text[64];
  std::snprintf(text, sizeof(text), "%02d.%02ld.%03ld", static_cast<int>(area.AreaNumber),
                static_cast<long>(line.LineNumber), static_cast<long>(device.DeviceAddress));
  return text;
}

}  // namespace K47
