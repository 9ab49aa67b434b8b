/*
 * Models one memory of a target, keyed by device number, segment and memory type, and moves its
 * bytes between compiler output, saved streams and the device. Einlesen fills Liste from the
 * compiler output and, for each "Data: " line, SetMemoryTyp recreates the OldData and NewData
 * images; DatenErfassen then merges every other listed section into NewData, so it needs Einlesen
 * first. OldData comes from ImportOldData or ReadFromStream, and Download sends NewData through
 * the BCU engine or, for other segments, through DownloadUser. Setters taking device, segment or
 * memory keys change nothing unless they match, and a memory marked by DoNotHandleSegment skips
 * import, data collection, download and saving.
 */
#include "Speicher.h"

#include "HexFileData.h"
#include "ModellIntern.h"
#include "Zielsystem.h"
#include "ZielsystemLog.h"
#include "ZielsystemMedium.h"

#include <Classes.h>
#include <WinTime.h>

#include <cstdio>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/Speicher";
// Written before each Data line; its field order matches the sscanf in Einlesen and the Format in
// WriteToStream, so a saved line reads back.
constexpr const char* kDataKommentar = "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize";

// rfind from position 0 only matches at the start.
bool BeginntMit(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
}  // namespace

// Values outside the list give an empty string; GetSegmentName checks the range first.
std::string SegmentTypName(TEnumSegmentTyp e) {
  switch (e) {
    case smtBcu: return "Bcu";
    case smtFirmware: return "Firmware";
    case smtPlugin: return "Plugin";
    case smtApplication: return "Application";
    case smtParameter: return "Parameter";
    default: return "";
  }
}

std::string MemoryTypName(TEnumMemoryTyp e) {
  switch (e) {
    case mtDefault: return "Default";
    case mtRam: return "Ram";
    case mtEeprom: return "Eeprom";
    case mtFlash: return "Flash";
    default: return "";
  }
}

TSpeicher::TSpeicher(TZielsystem* zielsystem, std::string liste, std::uint16_t deviceNr, TEnumSegmentTyp segment,
                     std::uint16_t segmentNr, TEnumMemoryTyp memory, std::uint16_t memoryNr)
    : sListe(std::move(liste)),
      pZielsystem(zielsystem),
      wDeviceNr(deviceNr),
      wSegmentNr(segmentNr),
      wMemoryNr(memoryNr),
      eSegment(segment),
      eMemory(memory) {}

TSpeicher::~TSpeicher() = default;

std::string TSpeicher::GetDeviceName() const { return Format("CPU%d", static_cast<int>(wDeviceNr)); }

// The range check relies on smtBcu..smtParameter being consecutive; a number 0 is left off, so
// smtApplication with number 2 gives "Application2".
std::string TSpeicher::GetSegmentName() const {
  std::string s;
  if (eSegment == smtUndefined)
    s = "Undefined";
  else if (eSegment >= smtBcu && eSegment <= smtParameter)
    s = SegmentTypName(eSegment);
  else
    s = "TEnumSegmentTyp::smt<\?\?\?>";
  if (wSegmentNr > 0) s += std::to_string(wSegmentNr);
  return s;
}

std::string TSpeicher::GetMemoryName() const {
  std::string s = (eMemory >= mtDefault && eMemory <= mtFlash) ? MemoryTypName(eMemory) : "TEnumMemoryTyp::mt<\?\?\?>";
  if (wMemoryNr > 0) s += std::to_string(wMemoryNr);
  return s;
}

std::string TSpeicher::GetSpeicherNamen() const {
  return GetDeviceName() + " / " + GetSegmentName() + " / " + GetMemoryName();
}

// Tag name of this memory's section in saved streams, e.g. device 1, Application, Flash and
// numbers 0 give "Device1ApplicationFlash"; WriteToStream and ReadFromStream both use it.
std::string TSpeicher::GetAbschnittName() const {
  return Format("Device%u%s%s", static_cast<unsigned>(wDeviceNr), GetSegmentName().c_str(),
                GetMemoryName().c_str());
}

std::string TSpeicher::GetDownloadModeName(TEnumDownloadMode mode) {
  switch (mode) {
    case dlmUndefMode: return "UndefMode";
    case dlmAlles: return "All";
    case dlmFast: return "Fast";
    case dlmNormal: return "Normal";
    case dlmNoDownload: return "NoDownload";
    default: return Format("unknown Mode (0x%02X)", static_cast<unsigned>(mode));
  }
}

// Liste receives what GetMarkenInhalt takes from the compiler output for sListe. Each "Data: "
// line is parsed as hex start, end and offset, decimal init mode, then hex fill byte, pages per
// cluster and page size: "Data: 4000 40FF 0 1 FF 4 40" gives 0x4000..0x40FF, mode 1, fill 0xFF and
// 4 pages of 0x40 bytes. SetMemoryTyp gets this memory's own keys, so it always takes effect, with
// checksum target 0; with several Data lines the last wins.
void TSpeicher::Einlesen() {
  TZielsystem* zs = pZielsystem;
  TZielsystemLog* log = zs->pLog;
  log->Write("*** TSpeicher::Einlesen");
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(),
                      GetMemoryName().c_str()));
  }
  Liste = std::make_unique<std::vector<std::string>>();
  zs->GetMarkenInhalt(zs->pCompilerOutput, *Liste, sListe);
  for (const std::string& zeile : *Liste) {
    if (!BeginntMit(zeile, "Data: ")) continue;
    unsigned long start = 0, ende = 0, offset = 0, ppc = 0, ps = 0;
    int init = 0;
    unsigned bInit = 0;
    const int n = std::sscanf(zeile.c_str(), "%*s %lx %lx %lx %d %x %lx %lx", &start, &ende, &offset, &init, &bInit,
                              &ppc, &ps);
    // %*s consumes "Data:" and is not counted, so 7 means every field was parsed.
    if (n != 7) ModellFehler(kDatei, __LINE__, "TSpeicher::Einlesen", "sscanf-Error: nScann != 7", "");
    SetMemoryTyp(wDeviceNr, eSegment, eMemory, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(ende),
                 static_cast<std::uint32_t>(offset), static_cast<std::uint8_t>(bInit), 0,
                 static_cast<TEnumDownloadInit>(init), static_cast<std::uint32_t>(ppc), static_cast<std::uint32_t>(ps));
  }
}

// Matches device, segment and segment number but not the memory type, so every memory of that
// segment is marked.
void TSpeicher::DoNotHandleSegment(std::uint16_t dev, TEnumSegmentTyp seg, std::uint16_t segNr) {
  pZielsystem->pLog->Write("*** TSpeicher::DoNotHandleSegment");
  if (dev != wDeviceNr || seg != eSegment || segNr != wSegmentNr) return;
  bDoNotHandle = true;
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(Format("wDeviceNr=%u Segment=%s wSegmentNr=%u", static_cast<unsigned>(wDeviceNr),
                                  GetSegmentName().c_str(), static_cast<unsigned>(wSegmentNr)));
}

// The stored id is what Download compares with the project's id before allowing a fast download.
void TSpeicher::SetIstProjectId(std::uint16_t dev, std::uint32_t id) {
  pZielsystem->pLog->Write("*** TSpeicher::SetIstProjectId");
  if (dev != wDeviceNr) return;
  dwIstProjectId = id;
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(Format("wDeviceNr=%u Segment=%s: dwIstProjectId=0x%8X", static_cast<unsigned>(wDeviceNr),
                                  GetSegmentName().c_str(), id));
}

// Only an exact device, segment and memory match takes effect; both images are then replaced by
// freshly constructed ones for the new range, discarding any old data read before.
void TSpeicher::SetMemoryTyp(std::uint16_t dev, TEnumSegmentTyp seg, TEnumMemoryTyp mem, std::uint32_t start,
                             std::uint32_t ende, std::uint32_t offset, std::uint8_t init, std::uint8_t chk,
                             TEnumDownloadInit initMode, std::uint32_t ppc, std::uint32_t ps) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TSpeicher::SetMemoryTyp");
  if (dev != wDeviceNr || seg != eSegment || mem != eMemory) return;
  TLogEinrueckung einrueckung(log);
  log->Write(Format("sListe=\"%s\" DeviceNr=%u Segment=%s Typ=%s", sListe.c_str(), static_cast<unsigned>(wDeviceNr),
                    GetSegmentName().c_str(), GetMemoryName().c_str()));
  eInit = initMode;
  dwPagePerCluster = ppc;
  dwPageSize = ps;
  log->Write(Format("dwStart=0x%06X dwEnde=0x%06X dwOffset=0x%06X", start, ende, offset));
  std::string initName = initMode == edmCopy   ? "edmCopy"
                         : initMode == edmInit ? "edmInit"
                                               : Format("edm\?\?\?=%ddez", static_cast<int>(initMode));
  log->Write(Format("bInit=0x%02X bChecksumme=0x%02X TEnumDownloadInit=%s", init, chk, initName.c_str()));
  log->Write(Format("dwPagePerClaster=0x%06X dwPageSize=0x%06X", ppc, ps));
  OldData.reset();
  NewData.reset();
  OldData = std::make_unique<THexFileData>(start, ende, offset, init, chk);
  NewData = std::make_unique<THexFileData>(start, ende, offset, init, chk);
  OldData->Name = "OldData: " + sListe + ": " + GetSpeicherNamen();
  NewData->Name = "NewData: " + sListe + ": " + GetSpeicherNamen();
}

// Reads OldData from the whole stream, which is not searched for a tag; a missing image or any
// read error is only logged.
void TSpeicher::ImportOldData(std::uint16_t dev, TEnumSegmentTyp seg, TEnumMemoryTyp mem, TMemoryStream* stream) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TSpeicher::ImportOldData");
  if (dev != wDeviceNr || seg != eSegment || mem != eMemory || bDoNotHandle) return;
  TLogEinrueckung einrueckung(log);
  log->Write(Format("sListe=\"%s\" DeviceNr=%u Segment=%s Typ=%s", sListe.c_str(), static_cast<unsigned>(wDeviceNr),
                    GetSegmentName().c_str(), GetMemoryName().c_str()));
  if (!stream) return;
  const std::string info = SprIxarZielsystem(SPR_ALTE_DATEN_LESEN) + ": " + GetSpeicherNamen();
  pZielsystem->MeterText2(info);
  try {
    if (!OldData) throw std::runtime_error("!OldData");
    OldData->Read(stream, "", info, pZielsystem);
  } catch (...) {
    log->Write("ImportData->Read: Fehler!");
  }
}

// Every line other than "#" comments and Data lines names a section of the compiler output that is
// read and merged into NewData; the segment check only runs when there is such a line.
void TSpeicher::DatenErfassen() {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TSpeicher::DatenErfassen");
  if (bDoNotHandle) return;
  TLogEinrueckung einrueckung(log);
  log->Write(Format("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(),
                    GetMemoryName().c_str()));
  const char* f = "TSpeicher::DatenErfassen";
  if (!Liste) ModellFehler(kDatei, __LINE__, f, "internal error", "!Liste");
  if (!NewData) ModellFehler(kDatei, __LINE__, f, "internal error", "!NewData");
  const std::string info = SprIxarZielsystem(SPR_DATEN_ERFASSEN) + ": " + GetSpeicherNamen();
  pZielsystem->MeterText2(info);
  for (const std::string& zeile : *Liste) {
    if (BeginntMit(zeile, "#") || BeginntMit(zeile, "Data: ")) continue;
    if (eSegment < smtBcu || eSegment > smtParameter) ModellFehler(kDatei, __LINE__, f, "Segment unknown!", "");
    NewData->ReadAdd(pZielsystem->pCompilerOutput, zeile, info, pZielsystem);
  }
}

void TSpeicher::Download(TEnumDownloadMode mode) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TSpeicher::Download");
  if (bDoNotHandle) return;
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("sListe=\"%s\" Speicher=%s StartMode=%s", sListe.c_str(), GetSpeicherNamen().c_str(),
                      GetDownloadModeName(mode).c_str()));
    // A device that reported a project id other than the current one gets no fast download; an id
    // of 0 skips this check.
    if (dwIstProjectId != 0 && dwIstProjectId != pZielsystem->ProjektId.dwIst && mode == dlmFast) {
      mode = dlmNormal;
      log->Write("Fast->Normal: ProjektId.dwIst != dwIstProjectId");
    }
  }
  // The BCU segment ignores the mode.
  if (eSegment == smtBcu)
    DataForBcu();
  else if (eSegment >= smtFirmware && eSegment <= smtParameter)
    DownloadUser(mode);
  else
    ModellFehler(kDatei, __LINE__, "TSpeicher::Download", "Segment unknown!", "");
}

// Prepares NewData and transmits it with the BCU1 engine, giving the user a chance to abort before
// each step.
void TSpeicher::DataForBcu() {
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("*** TSpeicher::DataForBcu");
  if (!zs->pDownloadEibBcu1)
    ModellFehler(kDatei, __LINE__, "TSpeicher::DataForBcu", "internal error", "!pDownloadEibBcu1");
  zs->MeterText2(SprIxarZielsystem(SPR_AUFBEREITUNG));
  zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
  zs->pDownloadEibBcu1->Aufbereitung(NewData.get());
  zs->MeterText2(SprIxarZielsystem(SPR_UEBERTRAGUNG));
  zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
  zs->pDownloadEibBcu1->Uebertragung();
}

void TSpeicher::DownloadBcu() {
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("*** TSpeicher::DownloadBcu");
  if (!zs->pDownloadEibBcu1)
    ModellFehler(kDatei, __LINE__, "TSpeicher::DownloadBcu", "internal error", "!pDownloadEibBcu1");
  zs->MeterText2(SprIxarZielsystem(SPR_AUFBEREITUNG));
  zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
  zs->pDownloadEibBcu1->Aufbereitung(NewData.get());
  zs->MeterText2(SprIxarZielsystem(SPR_UEBERTRAGUNG));
  zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
  zs->pDownloadEibBcu1->Uebertragung();
}

// True only when OldData exists, the cluster size is not 0 and every cluster met by OldData's
// range has the same 16-bit checksum, started at 0xFFFF, on the device as in OldData. The first
// window starts at the cluster holding dwAddrStart: with dwAddrStart 0x4010 and clusters of 0x100
// bytes it is 0x4000, cut to 0x4010..0x40FF.
bool TSpeicher::AltdatenImGeraet() {
  TZielsystem* zs = pZielsystem;
  // Computed in 64 bits so neither the product nor the window loop can overflow.
  const std::uint64_t cs = std::uint64_t{dwPagePerCluster} * dwPageSize;
  if (!OldData || cs == 0) return false;
  zs->MeterText2(SprIxarZielsystem(SPR_CHECKSUMME_PRUEFEN));
  for (std::uint64_t basis = OldData->dwAddrStart / cs * cs; basis <= OldData->dwAddrEnd; basis += cs) {
    zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
    const tagFensterSchnitt schnitt = OldData->FensterSchnitt(static_cast<std::uint32_t>(basis), cs);
    if (schnitt.dwSize == 0) continue;
    std::uint16_t geraet = 0;
    zs->ChecksummeGet(&geraet, schnitt.dwStart, schnitt.dwSize, "");
    const std::uint16_t alt = OldData->Checksumme16Bit(schnitt.dwStart, schnitt.dwSize, 0xFFFF);
    if (geraet != alt) {
      TLogEinrueckung einrueckung(zs->pLog);
      zs->pLog->Write(Format("OldData 0x%06X..0x%06X: 16-Bit-Checksummen: ETS=0x%04X  Device=0x%04X", schnitt.dwStart,
                             schnitt.dwEnd, alt, geraet));
      return false;
    }
  }
  return true;
}

// Selects device and memory when needed, settles the start mode, then retries: each try builds a
// patched copy of NewData for the mode and hands it to DownloadBlock. A raised error or a false
// result escalates fast to normal to all; failing in all mode, or an unknown mode, raises.
// EErrorAbbruch and EBenutzerAbbruch end the download at once.
void TSpeicher::DownloadUser(TEnumDownloadMode mode) {
  TZielsystem* zs = pZielsystem;
  TZielsystemLog* log = zs->pLog;
  const char* f = "TSpeicher::DownloadUser";
  log->Write("*** TSpeicher::DownloadUser");
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("sListe=\"%s\" Speicher=%s Mode=%s", sListe.c_str(), GetSpeicherNamen().c_str(),
                      GetDownloadModeName(mode).c_str()));
  }
  if (!NewData) ModellFehler(kDatei, __LINE__, f, "internal error", "!NewData");
  if (zs->wSelectedDevice != wDeviceNr) {
    zs->SelectDevice(wDeviceNr, "");
    // A new device invalidates the memory selection, forcing SelectMemory below.
    zs->eSelectedMemory = mtUndefined;
  }
  if (zs->eSelectedMemory != eMemory) zs->SelectMemory(eMemory, "");
  {
    TLogEinrueckung einrueckung(log);
    // Fast needs old data with patched bytes whose checksums match the device; otherwise normal is
    // used.
    if (mode == dlmFast && (!OldData || OldData->PatchAnzahl() == 0)) {
      mode = dlmNormal;
      log->Write("OldData->PatchAnzahl() == 0: wechsel DownloadMode: NORMAL");
    } else if (mode == dlmFast && !AltdatenImGeraet()) {
      mode = dlmNormal;
      log->Write("OldData != Geraet (Checksumme): wechsel DownloadMode: NORMAL");
    }
    if (mode == dlmNoDownload) {
      log->Write("DownloadMode: NO");
      return;
    }
    zs->eDownloadMode = mode;
    log->Write("aktueller DownloadMode: " + GetDownloadModeName(zs->eDownloadMode));
  }

  for (;;) {
    try {
      zs->ggfBenutzerAbbruch("Benutzer-Abbruch");
      std::string modeWort;
      switch (zs->eDownloadMode) {
        case dlmAlles:
          modeWort = SprIxarZielsystem(SPR_ALLES);
          eInit = edmInit;
          break;
        case dlmFast:
          modeWort = SprIxarZielsystem(SPR_FAST);
          eInit = edmCopy;
          break;
        case dlmNormal:
          modeWort = SprIxarZielsystem(SPR_NORMAL);
          eInit = edmInit;
          break;
        default:
          ModellFehler(kDatei, __LINE__, f, "unbekannter DownloadMode", "");
      }
      const std::string text = SprIxarZielsystem(SPR_DOWNLOAD) + " " + modeWort + ": " + GetSpeicherNamen();
      zs->MeterText1(text);
      {
        TLogEinrueckung einrueckung(log);
        log->Write(text);
      }

      std::unique_ptr<THexFileData> bild;
      try {
        bild.reset(NewData->Dup());
        bool ok = true;
        // All marks every byte, fast leaves the marking to PatchAbgleich against OldData, and
        // normal unmarks the bytes equal to the fill byte bInit.
        if (zs->eDownloadMode == dlmAlles)
          bild->SetPatchAllData();
        else if (zs->eDownloadMode == dlmFast)
          ok = bild->PatchAbgleich(OldData.get());
        else
          bild->ClrPatchForData(bild->bInit);
        if (!ok) throw std::runtime_error("PatchAbgleich");
      } catch (...) {
        // A failure while building the image is raised as EErrorAbbruch, which the outer handler
        // passes on instead of escalating.
        throw EErrorAbbruch("TSpeicher::DownloadUser");
      }

      // Progress counters for the engine: written bytes start at 0 of the image's patched count.
      zs->dwTickStart = GetTickCount();
      zs->dwToWrite = bild->PatchAnzahl();
      zs->dwWritten = 0;
      // A block the engine reports as not written counts as a failed try,
      // like a raised error: the download goes on in the next mode.
      if (zs->DownloadBlock(bild.get(), dwPagePerCluster, dwPageSize, eInit)) return;
      {
        TLogEinrueckung einrueckung(log);
        log->Write("DownloadBlock() == false");
      }
    } catch (const EErrorAbbruch&) {
      throw;
    } catch (const EBenutzerAbbruch&) {
      throw;
    } catch (...) {
    }
    // Escalate.
    switch (zs->eDownloadMode) {
      case dlmFast:
        zs->eDownloadMode = dlmNormal;
        log->Write("-->-->-->-->--> dlmFast => dlmNormal <--<--<--<--<--");
        break;
      case dlmNormal:
        zs->eDownloadMode = dlmAlles;
        log->Write("-->-->-->-->--> dlmNormal => dlmAlles <--<--<--<--<--");
        break;
      case dlmAlles:
        ModellFehler(kDatei, __LINE__, f, SprIxarZielsystem(SPR_DOWNLOAD_NICHT_BEENDET), "");
      default:
        ModellFehler(kDatei, __LINE__, f, "unbekannter DownloadMode", "");
    }
    // Marks the selection unknown, so the next DownloadUser call selects device and memory again.
    zs->wSelectedDevice = 0xFFFF;
    zs->eSelectedMemory = mtUndefined;
  }
}

// Saves NewData as the tagged section named by GetAbschnittName, preceded by the Data comment and
// line and followed by a blank line; eInit is written as last set, possibly by DownloadUser.
void TSpeicher::WriteToStream(TMemoryStream* stream) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TSpeicher::WriteToStream");
  if (bDoNotHandle || !NewData) return;
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(),
                      GetMemoryName().c_str()));
    log->Write(Format("dwAddrStart=0x%06lX dwAddrEnd=0x%06lX ", static_cast<unsigned long>(NewData->dwAddrStart),
                      static_cast<unsigned long>(NewData->dwAddrEnd)));
  }
  const std::string dataZeile =
      Format("Data: %lX %lX %lX %d %X %lX %lX", static_cast<unsigned long>(NewData->dwAddrStart),
             static_cast<unsigned long>(NewData->dwAddrEnd), static_cast<unsigned long>(NewData->dwOffset),
             static_cast<int>(eInit), static_cast<unsigned>(NewData->bInit),
             static_cast<unsigned long>(dwPagePerCluster), static_cast<unsigned long>(dwPageSize));
  const std::string info = SprIxarZielsystem(SPR_SPEICHERN) + ": " + GetSpeicherNamen();
  pZielsystem->MeterText2(info);
  NewData->Write(stream, GetAbschnittName(), std::string(kDataKommentar) + "\r\n" + dataZeile, info, pZielsystem);
  THexFileData::WriteZeile(stream, "");
}

// Reads OldData from the section WriteToStream writes for this memory; a missing tag or a bad
// record is logged and gives false, while a skipped memory gives true.
bool TSpeicher::ReadFromStream(TMemoryStream* stream) {
  TZielsystemLog* log = pZielsystem->pLog;
  log->Write("*** TSpeicher::ReadFromStream");
  if (bDoNotHandle) return true;
  {
    TLogEinrueckung einrueckung(log);
    log->Write(Format("sListe=\"%s\" Segment=%s Typ=%s", sListe.c_str(), GetSegmentName().c_str(),
                      GetMemoryName().c_str()));
  }
  if (!OldData) ModellFehler(kDatei, __LINE__, "TSpeicher::ReadFromStream", "internal error", "!OldData");
  if (!stream) return false;
  const std::string info = SprIxarZielsystem(SPR_ALTE_DATEN_LESEN) + ": " + GetSpeicherNamen();
  pZielsystem->MeterText2(info);
  try {
    return OldData->Read(stream, GetAbschnittName(), info, pZielsystem);
  } catch (...) {
    TLogEinrueckung einrueckung(log);
    log->Write("OldData->Read: Fehler!");
    return false;
  }
}

}  // namespace IxarZielsystemD
