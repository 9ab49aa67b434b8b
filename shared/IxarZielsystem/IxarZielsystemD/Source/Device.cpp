/*
 * Builds a device's memory list from the compiler output and passes the facade's per-device calls
 * on to each memory. Einlesen goes down four levels of markers: the device name lists segment
 * lines, each segment line lists numbered instance lines, each instance lists memory-type lines,
 * and each of those lists numbered leaves. One TSpeicher is made per leaf. Download sets the
 * project id to 0xFFFFFFFF before any memory is written and writes the target id only afterwards,
 * so a download that stops in between leaves 0xFFFFFFFF behind. The setters ignore calls for
 * another device number. ImportOldData passes every call on without that check.
 */
#include "Device.h"

#include "ModellIntern.h"
#include "Speicher.h"
#include "Zielsystem.h"
#include "ZielsystemLog.h"

#include <Classes.h>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/Device";
}

TDevice::TDevice(TZielsystem* zielsystem, std::string name, std::uint16_t nr)
    : pZielsystem(zielsystem), sName(std::move(name)), wDeviceNr(nr) {}

TDevice::~TDevice() = default;

// Destroys every memory object, since each is owned through unique_ptr in Speicher.
void TDevice::FreeListSpeicher() {
  pZielsystem->pLog->Write("*** TDevice::FreeListSpeicher");
  Speicher.clear();
}

void TDevice::Einlesen() {
  TZielsystem* zs = pZielsystem;
  TZielsystemLog* log = zs->pLog;
  log->Write("*** TDevice::Einlesen");
  zs->MeterText2(Format("%s-%u %s", SprIxarZielsystem(SPR_GERAET).c_str(), static_cast<unsigned>(wDeviceNr),
                        SprIxarZielsystem(SPR_MODULE_EINLESEN).c_str()));
  // Clearing first lets Einlesen run again without adding the same memories twice.
  FreeListSpeicher();
  const char* f = "TDevice::Einlesen";

  std::vector<std::string> segmente;
  // Fills segmente with the lines found under the marker named by the device name, read from the
  // facade's compiler output.
  zs->GetMarkenInhalt(zs->pCompilerOutput, segmente, sName);
  for (const std::string& segmentZeile : segmente) {
    if (IstKommentar(segmentZeile)) continue;
    TEnumSegmentTyp eSegment = smtUndefined;
    // A line selects a segment type only when it equals the device name followed by that type's
    // name. If several types match, the last one in the loop wins. If none matches, the type stays
    // smtUndefined and ModellFehler is called.
    for (int s = smtBcu; s <= smtParameter; ++s)
      if (sName + SegmentTypName(static_cast<TEnumSegmentTyp>(s)) == segmentZeile)
        eSegment = static_cast<TEnumSegmentTyp>(s);
    if (eSegment == smtUndefined) ModellFehler(kDatei, __LINE__, f, "internal error", "eSegment == smtUndefined");

    std::vector<std::string> instanzen;
    zs->GetMarkenInhalt(zs->pCompilerOutput, instanzen, segmentZeile);
    for (const std::string& instanzZeile : instanzen) {
      if (IstKommentar(instanzZeile)) continue;
      // The segment number is read as a decimal number from the characters after the segment
      // line's length. The size check keeps substr from being called with a start position past
      // the end of the line.
      long segmentNr = 0;
      if (instanzZeile.size() < segmentZeile.size() ||
          !DezimalZahl(instanzZeile.substr(segmentZeile.size()), segmentNr))
        ModellFehler(kDatei, __LINE__, f, "internal error",
                     Format("No Segment-Number found! '%s'", instanzZeile.c_str()));

      std::vector<std::string> speicherArten;
      zs->GetMarkenInhalt(zs->pCompilerOutput, speicherArten, instanzZeile);
      for (const std::string& speicherZeile : speicherArten) {
        if (IstKommentar(speicherZeile)) continue;
        TEnumMemoryTyp eMemory = mtUndefined;
        for (int m = mtDefault; m <= mtFlash; ++m)
          if (instanzZeile + MemoryTypName(static_cast<TEnumMemoryTyp>(m)) == speicherZeile)
            eMemory = static_cast<TEnumMemoryTyp>(m);
        if (eMemory == mtUndefined) ModellFehler(kDatei, __LINE__, f, "internal error", "eMemory == mtUndefined");

        std::vector<std::string> blaetter;
        zs->GetMarkenInhalt(zs->pCompilerOutput, blaetter, speicherZeile);
        for (const std::string& blatt : blaetter) {
          if (IstKommentar(blatt)) continue;
          long speicherNr = 0;
          if (blatt.size() < speicherZeile.size() || !DezimalZahl(blatt.substr(speicherZeile.size()), speicherNr))
            ModellFehler(kDatei, __LINE__, f, "internal error",
                         Format("No Memory-Number found! '%s'", blatt.c_str()));
          {
            TLogEinrueckung einrueckung(log);
            // Both numbers are masked to 16 bits, which matches the uint16_t casts below. For
            // example, a segment number of 70000 (0x11170) is logged and stored as 4464 (0x1170).
            log->Write(Format("sMemory=\"%s\" DeviceNr=%u SegmentNr=%u MemoryNr=%u", blatt.c_str(),
                              static_cast<unsigned>(wDeviceNr), static_cast<unsigned>(segmentNr & 0xFFFF),
                              static_cast<unsigned>(speicherNr & 0xFFFF)));
          }
          auto speicher = std::make_unique<TSpeicher>(zs, blatt, wDeviceNr, eSegment,
                                                      static_cast<std::uint16_t>(segmentNr), eMemory,
                                                      static_cast<std::uint16_t>(speicherNr));
          // Each memory reads its own content before it joins the list. If reading throws, the
          // unique_ptr frees the object, so it is never added.
          speicher->Einlesen();
          Speicher.push_back(std::move(speicher));
        }
      }
    }
  }
}

void TDevice::WriteProjectId(std::uint32_t id, const std::string& text) {
  TZielsystem* zs = pZielsystem;
  zs->pLog->Write("*** TDevice::WriteProjectId");
  // After a switch of device, the selected memory is unknown. Setting it to mtUndefined forces the
  // memory selection below to be done again.
  if (zs->wSelectedDevice != wDeviceNr) {
    zs->SelectDevice(wDeviceNr, "");
    zs->eSelectedMemory = mtUndefined;
  }
  if (bProjektIdMemoryAccess) {
    if (zs->eSelectedMemory != eProjektIdMemory) zs->SelectMemory(eProjektIdMemory, "");
    // The id is laid out little-endian. With the swap the order is reversed: 0x12345678 goes out
    // as 78 56 34 12, or as 12 34 56 78 when swapped.
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                             static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24)};
    if (bProjektIdSwap) {
      std::swap(bytes[0], bytes[3]);
      std::swap(bytes[1], bytes[2]);
    }
    zs->DataWrite(bytes, dwProjektIdAddr, 4, text);
  } else {
    // Without a memory address set through SetProjektIdMemoryAccess, the id goes through the
    // facade's own project-id write.
    zs->ProjectIdWrite(id, text);
  }
  // Records the last id written, including the 0xFFFFFFFF written before a download.
  dwLastProjektId = id;
}

void TDevice::Download(TEnumDownloadMode mode) {
  pZielsystem->pLog->Write("*** TDevice::Download");
  // Writes 0xFFFFFFFF first, so the device shows no valid project id while its memories are being
  // written.
  WriteProjectId(0xFFFFFFFF, SprIxarZielsystem(SPR_PROJEKT_ID_ENTWERTEN));
  for (auto& s : Speicher) s->Download(mode);
  WriteProjectId(pZielsystem->ProjektId.dwSoll, SprIxarZielsystem(SPR_PROJEKT_ID_SCHREIBEN));
}

void TDevice::DoNotHandleSegment(std::uint16_t dev, TEnumSegmentTyp seg, std::uint16_t segNr) {
  pZielsystem->pLog->Write("*** TDevice::DoNotHandleSegment");
  // Only calls for this device's number reach the memories.
  if (dev != wDeviceNr) return;
  for (auto& s : Speicher) s->DoNotHandleSegment(dev, seg, segNr);
}

void TDevice::SetIstProjectId(std::uint16_t dev, std::uint32_t id) {
  pZielsystem->pLog->Write("*** TDevice::SetIstProjectId");
  if (dev != wDeviceNr) return;
  for (auto& s : Speicher) s->SetIstProjectId(dev, id);
}

void TDevice::SetMemoryTyp(std::uint16_t dev, TEnumSegmentTyp seg, TEnumMemoryTyp mem, std::uint32_t start,
                           std::uint32_t ende, std::uint32_t offset, std::uint8_t init, std::uint8_t chk,
                           TEnumDownloadInit eInit, std::uint32_t ppc, std::uint32_t ps) {
  pZielsystem->pLog->Write("*** TDevice::SetMemoryTyp");
  if (dev != wDeviceNr) return;
  for (auto& s : Speicher) s->SetMemoryTyp(dev, seg, mem, start, ende, offset, init, chk, eInit, ppc, ps);
}

// Makes WriteProjectId write the 4 id bytes at addr in the given memory from now on. It also sets
// the last written id back to 0xFFFFFFFF.
void TDevice::SetProjektIdMemoryAccess(std::uint16_t dev, TEnumMemoryTyp mem, std::uint32_t addr, bool swap) {
  pZielsystem->pLog->Write("*** TDevice::SetProjektIdMemoryAccess");
  if (dev != wDeviceNr) return;
  eProjektIdMemory = mem;
  dwProjektIdAddr = addr;
  bProjektIdSwap = swap;
  bProjektIdMemoryAccess = true;
  dwLastProjektId = 0xFFFFFFFF;
}

// There is no device-number check here; each memory receives dev and does its own selection.
void TDevice::ImportOldData(std::uint16_t dev, TEnumSegmentTyp seg, TEnumMemoryTyp mem, TMemoryStream* stream) {
  pZielsystem->pLog->Write("*** TDevice::ImportOldData");
  for (auto& s : Speicher) s->ImportOldData(dev, seg, mem, stream);
}

void TDevice::DatenErfassen() {
  pZielsystem->pLog->Write("*** TDevice::DatenErfassen");
  for (auto& s : Speicher) s->DatenErfassen();
}

bool TDevice::WriteToStream(TMemoryStream* stream) {
  pZielsystem->pLog->Write("*** TDevice::WriteToStream");
  for (auto& s : Speicher) s->WriteToStream(stream);
  return true;
}

// Stops at the first memory that fails and leaves the later memories unread. WriteToStream, by
// contrast, always returns true.
bool TDevice::ReadFromStream(TMemoryStream* stream) {
  pZielsystem->pLog->Write("*** TDevice::ReadFromStream");
  for (auto& s : Speicher)
    if (!s->ReadFromStream(stream)) return false;
  return true;
}

}  // namespace IxarZielsystemD
