/*
 * Adapts the target system's ETS interface to a TEts2Cdi connection. Each bus, profile and
 * information call is passed straight through, and only the shape of the arguments changes.
 * EibExecuteProcedure rebuilds the image's segment chain as ETS's own records, and GetEtsInfo
 * copies ETS's record into tagEtsInfo. The progress dialog wraps TEtsProgressDialog. This object
 * and every dialog it makes share the same connection pointer.
 */
#include "EtsCdiSchnittstelle.h"

#include "ZielsystemADM1.h"

#include <EtsDal.h>
#include <EtsHilfen.h>
#include <Win1252.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace IxarZielsystemD {

namespace {

// ETS's progress meter as the target system's progress dialog.
class TEtsCdiFortschritt : public TEtsFortschritt {
 public:
  // The dialog is built from the connection and the owner and lives as long as this wrapper; every
  // call below is forwarded to it unchanged.
  TEtsCdiFortschritt(TEts2Cdi* cdi, TWindow* owner) : Dialog(cdi, owner) {}
  void EtsMeterSetText1(const std::string& text) override { Dialog.EtsMeterSetText1(text); }
  void EtsMeterSetText2(const std::string& text) override { Dialog.EtsMeterSetText2(text); }
  void EtsMeterSetPosition(int prozent) override { Dialog.EtsMeterSetPosition(prozent); }
  bool EtsGetAbortFlag() override { return Dialog.EtsGetAbortFlag(); }

 private:
  TEtsProgressDialog Dialog;
};

}  // namespace

TEtsCdiSchnittstelle::TEtsCdiSchnittstelle(TEts2Cdi* cdi) : pCdi(cdi) {}

int TEtsCdiSchnittstelle::EibSetAddress(int eins, std::uint16_t physAddr) { return pCdi->EibSetAddress(eins, physAddr); }
int TEtsCdiSchnittstelle::EibStartComm() { return pCdi->EibStartComm(); }
int TEtsCdiSchnittstelle::EibStopComm() { return pCdi->EibStopComm(); }
// The reference is handed on as a pointer, so the mask lands directly in the caller's variable.
int TEtsCdiSchnittstelle::EibGetRomMask(std::uint16_t& maske) { return pCdi->EibGetRomMask(&maske); }

int TEtsCdiSchnittstelle::EibReadMemBlock(std::uint8_t* puffer, std::uint16_t von, std::uint16_t von2,
                                          std::uint16_t bis) {
  return pCdi->EibReadMemBlock(puffer, von, von2, bis);
}

int TEtsCdiSchnittstelle::EibWriteMemBlock(const std::uint8_t* daten, std::uint16_t von, std::uint16_t von2,
                                           std::uint16_t bis, std::uint8_t maske) {
  return pCdi->EibWriteMemBlock(daten, von, von2, bis, maske);
}

int TEtsCdiSchnittstelle::EibReadUserMemBlock(std::uint8_t* puffer, std::uint32_t von, std::uint32_t von2,
                                              std::uint32_t bis) {
  return pCdi->EibReadUserMemBlock(puffer, von, von2, bis);
}

int TEtsCdiSchnittstelle::EibWriteUserMemBlock(const std::uint8_t* daten, std::uint32_t von, std::uint32_t von2,
                                               std::uint32_t bis, const std::uint8_t* masken) {
  return pCdi->EibWriteUserMemBlock(daten, von, von2, bis, masken);
}

int TEtsCdiSchnittstelle::EibResetEibBcu(std::uint16_t physAddr) { return pCdi->EibResetEibBcu(physAddr); }

int TEtsCdiSchnittstelle::EibExecuteProcedure(TWindow* wnd, std::uint16_t physAddr, int null, const void* pProc,
                                              const void* pImage) {
  // The program is the builder's array of 16-byte entries, which is ETS's
  // procedure entry. The builder's segment records have ETS's layout, but
  // they are handed over as ETS's own records, copied field by field, so the
  // chain is never read through a type it was not made as.
  std::vector<_EIB_DOWNLOAD_IMAGE_SEGMENT> segmente;
  // Walks the builder's chain through pNext until it reaches null, so a null image yields no
  // entries. Each e starts zero-filled, which keeps its pNext null until it is linked below.
  for (auto* s = static_cast<const tagAdm1SegmentRecord*>(pImage); s; s = s->pNext) {
    _EIB_DOWNLOAD_IMAGE_SEGMENT e{};
    e.wKind = s->wKind;
    e.wReserved1 = s->wReserved1;
    e.wReserved2 = s->wReserved2;
    e.dwAddrStart = s->dwAddrStart;
    e.dwAddrEnd = s->dwAddrEnd;
    e.pData = s->pData;
    e.pMask = s->pMask;
    segmente.push_back(e);
  }
  // Linking waits until the vector is complete, because push_back may move its storage and leave
  // earlier pointers dangling. The last entry keeps its null pNext; three segments give 0 -> 1 ->
  // 2 -> null.
  for (std::size_t i = 0; i + 1 < segmente.size(); ++i) segmente[i].pNext = &segmente[i + 1];
  // The vector lives only until this call returns, so ETS can read the chain only during the call.
  // With no segments, ETS gets null.
  return pCdi->EibExecuteProcedure(wnd, physAddr, null, static_cast<const EIB_PROCEDURE*>(pProc),
                                   segmente.empty() ? nullptr : segmente.data());
}

int TEtsCdiSchnittstelle::EibDbDoDownload2(TWindow* wnd, std::int32_t deviceId, std::uint16_t newPhysAddr,
                                           std::uint16_t oldPhysAddr, tagEIB_BASE_PROGRAMMING* prog,
                                           std::int16_t mode) {
  // The signed mode is reinterpreted as unsigned, so -1 arrives as 0xFFFF.
  return pCdi->EibDbDoDownload2(wnd, deviceId, newPhysAddr, oldPhysAddr, prog, static_cast<std::uint16_t>(mode));
}

// Size is set before the call so ETS knows how large the record is. On failure, info is left as it
// was.
bool TEtsCdiSchnittstelle::GetEtsInfo(tagEtsInfo& info) {
  tagETSINFO rec{};
  rec.Size = sizeof(rec);
  if (!pCdi->GetEtsInfo(rec)) return false;
  info.EtsVersion = static_cast<int>(rec.EtsVersion);
  info.EtsWorkDir = Win1252Feld(rec.EtsWorkDir);
  info.ModulName = Win1252Feld(rec.ModulName);
  info.DllWorkDir = Win1252Feld(rec.DllWorkDir);
  return true;
}

std::string TEtsCdiSchnittstelle::GetModulName() { return pCdi->GetModulName(); }

int TEtsCdiSchnittstelle::ProfileRead(const std::string& section, const std::string& key,
                                      const std::string& defaultText, std::string& value) {
  return pCdi->ProfileRead(section, key, defaultText, value);
}

bool TEtsCdiSchnittstelle::ProfileWrite(const std::string& section, const std::string& key,
                                        const std::string& value) {
  return pCdi->ProfileWrite(section, key, value);
}

// The dialog keeps pCdi, so the connection must outlive it.
std::unique_ptr<TEtsFortschritt> TEtsCdiSchnittstelle::CreateProgressDialog(TWindow* owner) {
  return std::make_unique<TEtsCdiFortschritt>(pCdi, owner);
}

// The :: qualifier calls the free LogInit rather than this member, which would only call itself.
void TEtsCdiSchnittstelle::LogInit(const std::string& dateiName) { ::LogInit(dateiName); }

}  // namespace IxarZielsystemD
