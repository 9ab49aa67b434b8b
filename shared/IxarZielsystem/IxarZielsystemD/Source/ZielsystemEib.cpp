/*
 * Implements the EIB medium. Connect prepares the BCU through ETS: it sets the address, starts
 * communication, checks the mask version and manufacturer, and corrects the sync rate and
 * configuration bits that the profile masks select. Most bootloader operations first make sure the
 * BCU is connected and then forward to the protocol object kept on the facade, which this medium
 * creates and deletes only if the facade had none. The physical address is programmed by an ETS
 * download. Programming the application and reading out always raise. DownloadBlock runs one
 * TDownloadEib engine for each image block, and a static object installs this medium and the BCU
 * downloader as the facade's factories.
 */
#include "ZielsystemEib.h"

#include "BootloaderProtokollIxar1Eib.h"
#include "DownloadEib.h"
#include "DownloadEibBcu1.h"
#include "EibResult.h"
#include "EtsSchnittstelle.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <WinUser.h>

#include <memory>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/ZielsystemEib";

[[noreturn]] void EibFehler(int zeile, const std::string& funktion, const std::string& text,
                            const std::string& detail) {
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), text, detail, kDatei, std::to_string(zeile), funktion);
}

// The facade makes the EIB medium and the BCU downloader through its
// factories; these are the library's own, installed when the library is
// loaded unless a factory was installed before.
struct TEibFabrikenEintragen {
  // Factories that are already installed are kept; only the empty slots get this library's makers.
  TEibFabrikenEintragen() {
    tagZielsystemFabriken f = ZielsystemFabriken();
    if (!f.Eib) f.Eib = [](TZielsystem* zs) -> TZielsystemMedium* { return new TZielsystemEib(zs); };
    if (!f.Bcu) f.Bcu = [](TZielsystem* zs) -> TBcuDownload* { return new TDownloadEibBcu1(zs); };
    SetZielsystemFabriken(std::move(f));
  }
} gEibFabriken;
}  // namespace

TZielsystemEib::TZielsystemEib(TZielsystem* zielsystem) : TZielsystemEibBasis(zielsystem) {
  BCU.Soll.wMaskversion =
      pZielsystem->pProfile->ProfileRW(sSectionEIB, "BCU.Soll.wMaskversion", static_cast<std::uint16_t>(0x12));
  // A protocol that is already on the facade is reused. bEigenesProtokoll records that this medium
  // made one, so that only the maker deletes it.
  if (!pZielsystem->pProtokollEib) {
    pZielsystem->pProtokollEib = new TBootloaderProtokollIxar1Eib(pZielsystem);
    bEigenesProtokoll = true;
  }
}

TZielsystemEib::~TZielsystemEib() {
  if (bEigenesProtokoll) {
    delete pZielsystem->pProtokollEib;
    // The facade's pointer is cleared so that it does not point at the deleted protocol.
    pZielsystem->pProtokollEib = nullptr;
  }
}

void TZielsystemEib::Connect() {
  pZielsystem->pLog->Write("*** TZielsystemEib::Connect");
  // The BCU is connected first, so that the ETS calls below reach a device that has switched
  // layers.
  if (!bBcuConnected) BcuConnect();
  BCU.Soll.bHersteller = pZielsystem->MakeHerstellerCodeFromFileName();
  TZielsystemProfile* p = pZielsystem->pProfile;
  BCU.Soll.bSyncRate = p->ProfileRW(sSectionEIB, "BCU.Soll.bSyncRate", static_cast<std::uint8_t>(0));
  BCU.Soll.bConfigDes = p->ProfileRW(sSectionEIB, "BCU.Soll.bConfigDes", static_cast<std::uint8_t>(0));
  BCU.Maske.bSyncRate = p->ProfileRW(sSectionEIB, "BCU.Maske.bSyncRate", static_cast<std::uint8_t>(0));
  BCU.Maske.bConfigDes = p->ProfileRW(sSectionEIB, "BCU.Maske.bConfigDes", static_cast<std::uint8_t>(0));

  // Any nonzero result raises, so a failure leaves bConnected false.
  int r = pZielsystem->pEts2Cdi->EibSetAddress(1, pZielsystem->GetNewPhysAddr());
  if (r != 0) {
    const std::string t = Format("Ets22Cdi->EibSetAddress() = %d", r);
    EibFehler(__LINE__, "TZielsystemEib::Connect", t, t);
  }
  r = pZielsystem->pEts2Cdi->EibStartComm();
  if (r != 0) {
    const std::string t = Format("Ets22Cdi->EibStartComm() = %d", r);
    EibFehler(__LINE__, "TZielsystemEib::Connect", t, t);
  }
  // The mask version and manufacturer are checked before any BCU byte is read or written.
  CheckBcuMaskenVersion();
  CheckBcuHersteller();
  // When both masks are zero, the sync rate and configuration are neither read nor written.
  if (BCU.Maske.bSyncRate != 0 || BCU.Maske.bConfigDes != 0) {
    bool geaendert = false;
    ReadBcuSyncRate();
    // Only the bits selected by the mask are compared. Example: mask 0x0F, actual 0x35 and target
    // 0x05 compare equal, so nothing is written; a target of 0x06 leads to a write.
    if ((BCU.Ist.bSyncRate & BCU.Maske.bSyncRate) != (BCU.Soll.bSyncRate & BCU.Maske.bSyncRate)) {
      WriteBcuSyncRate();
      geaendert = true;
    }
    ReadBcuConfigDes();
    if ((BCU.Ist.bConfigDes & BCU.Maske.bConfigDes) != (BCU.Soll.bConfigDes & BCU.Maske.bConfigDes)) {
      WriteBcuConfigDes();
      geaendert = true;
    }
    // The BCU is reset only if a value was written, so that the new settings take effect.
    if (geaendert) ResetBcu(pZielsystem->GetNewPhysAddr());
  }
  // This flag is set only when every step above has succeeded.
  bConnected = true;
}

void TZielsystemEib::Disconnect() {
  pZielsystem->pLog->Write("*** TZielsystemEib::Disconnect");
  bBcuConnected = false;
  bConnected = false;
}

bool TZielsystemEib::BcuConnect() {
  pZielsystem->pLog->Write("*** TZielsystemEib::BcuConnect");
  pZielsystem->ggfBenutzerAbbruch("TZielsystemEib::BcuConnect");
  // An existing connection is dropped first, so each call waits for the layer switch again.
  if (bBcuConnected) BcuDisconnect();
  const bool ok = WarteAufLayerumschaltung(pZielsystem->GetNewPhysAddr());
  // The flag is set even when the wait fails; the result is reported only through the return
  // value.
  bBcuConnected = true;
  return ok;
}

void TZielsystemEib::BcuDisconnect() {
  pZielsystem->pLog->Write("*** TZielsystemEib::BcuDisconnect");
  bBcuConnected = false;
}

bool TZielsystemEib::ProgPhysAddress() {
  pZielsystem->pLog->Write("*** TZielsystemEib::ProgPhysAddress");
  pZielsystem->pLog->PhysAddr(pZielsystem->GetNewPhysAddr());
  // If bit 0 of the mode is clear, no address is to be programmed and the call reports success.
  if ((pZielsystem->GetMode() & 1) == 0) return true;
  const int r = pZielsystem->pEts2Cdi->EibDbDoDownload2(
      pZielsystem->GetWndSupport(), pZielsystem->GetDeviceId(), pZielsystem->GetNewPhysAddr(),
      pZielsystem->GetOldPhysAddr(), pZielsystem->GetProg(), pZielsystem->GetMode());
  pZielsystem->pLog->EibResult(r);
  if (r == 0) return true;
  const std::string caption = SprIxarZielsystem(SPR_PA_PROGRAMMIEREN);
  const std::string ets = "ETS: " + pZielsystem->pEibResult->Text(r) + "\n\n";
  if (r == 42) {
    // ETS refused the device for its manufacturer: the address was not
    // programmed, so the download must not go on into that device.
    MessageBoxA(nullptr, ets + SprIxarZielsystem(SPR_FALSCHER_HERSTELLER), caption, 0x40);
    return false;
  }
  // Every other nonzero result returns false after the message.
  MessageBoxA(nullptr, ets + SprIxarZielsystem(SPR_PA_NICHT_GESCHRIEBEN), caption, 0x40);
  return false;
}

bool TZielsystemEib::ProgApplication() {
  const std::string t = "Programmierung der Applikation wird von EIB nicht unterstützt!";
  // Always raises, because this medium cannot program the application.
  EibFehler(__LINE__, "TZielsystemEib::ProgApplication", t, t);
}

void TZielsystemEib::Auslesen() {
  const std::string t = "TZielsystemEib::Auslesen wird von EIB nicht unterstützt!";
  EibFehler(__LINE__, "TZielsystemEib::Auslesen", t, t);
}

bool TZielsystemEib::DownloadBlock(THexFileData* image, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                                   TEnumDownloadInit eInit) {
  // The engine lives for this one block; the facade's pointer shows it while it runs.
  auto engine = std::make_unique<TDownloadEib>(pZielsystem);
  pZielsystem->pDownloadEib = engine.get();
  // The facade's pointer is cleared on both paths, so it never outlives the engine that
  // make_unique destroys on return.
  try {
    const bool ok = engine->Download(image, dwPagePerCluster, dwPageSize, eInit);
    pZielsystem->pDownloadEib = nullptr;
    return ok;
  } catch (...) {
    pZielsystem->pDownloadEib = nullptr;
    throw;
  }
}

void TZielsystemEib::ggfBcuConnect() {
  // Connects lazily. Each forwarding operation below calls this first.
  if (!bBcuConnected) BcuConnect();
}

void TZielsystemEib::SystemInfo(const std::string& sInfo) {
  pZielsystem->pLog->Write("*** TZielsystemEib::SystemInfo");
  ggfBcuConnect();
  TZielsystemProfile* p = pZielsystem->pProfile;
  auto& soll = pZielsystem->System.Soll;
  // The target IDs come from the profile section "Zielsystem", not from the EIB section.
  soll.wBootloader = p->ProfileRW("Zielsystem", "System.Soll.wBootloader", static_cast<std::uint16_t>(0));
  soll.wHardware = p->ProfileRW("Zielsystem", "System.Soll.wHardware", static_cast<std::uint16_t>(0));
  soll.wFirmware = p->ProfileRW("Zielsystem", "System.Soll.wFirmware", static_cast<std::uint16_t>(0));
  // The protocol fills System.Ist, which the checks below compare with the targets.
  pZielsystem->pProtokollEib->SystemInfo(sInfo);
  const auto& ist = pZielsystem->System.Ist;
  // The bootloader is checked before the hardware, so a bootloader mismatch is the one reported.
  // Vergleich puts both values into the detail text.
  if (ist.wBootloader != soll.wBootloader)
    EibFehler(__LINE__, "TZielsystemEib::SystemInfo", SprIxarZielsystem(SPR_FALSCHE_BOOTLOADER_ID),
              Vergleich(ist.wBootloader, soll.wBootloader));
  if (ist.wHardware != soll.wHardware)
    EibFehler(__LINE__, "TZielsystemEib::SystemInfo", SprIxarZielsystem(SPR_FALSCHE_HARDWARE_ID),
              Vergleich(ist.wHardware, soll.wHardware));
}

void TZielsystemEib::ApplicationStop(const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::ApplicationStop");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->ApplicationStop(s);
}

void TZielsystemEib::ApplicationStart(const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::ApplicationStart");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->ApplicationStart(s);
}

void TZielsystemEib::WatchdogRetrigger(std::uint8_t b, const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::WatchdogRetrigger");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->WatchdogRetrigger(b, s);
}

void TZielsystemEib::ChecksummeGet(std::uint16_t* result, std::uint32_t a, std::uint32_t n, const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::ChecksummeGet");
  ggfBcuConnect();
  // The result may be null. In that case the protocol is given a start value of 0.
  std::uint16_t summe = result ? *result : 0;
  pZielsystem->pProtokollEib->ChecksummeGet(summe, a, n, s);
  // The sum is written back only when the caller supplied a place for it.
  if (result) *result = summe;
}

void TZielsystemEib::DownloadStart(std::uint32_t a, std::uint32_t n, TEnumDownloadInit e, std::uint8_t b,
                                   const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::DownloadStart");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->DownloadStart(a, n, e, b, s);
}

void TZielsystemEib::DownloadStop(const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::DownloadStop");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->DownloadStop(s);
}

void TZielsystemEib::DataRead(std::uint8_t* p, std::uint32_t a, std::uint32_t n, const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::DataRead");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->DataRead(p, a, n, s);
}

void TZielsystemEib::DataWrite(const std::uint8_t* p, std::uint32_t a, std::uint32_t n, const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::DataWrite");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->DataWrite(p, a, n, s);
}

void TZielsystemEib::SelectDevice(std::uint16_t w, const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::SelectDevice");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->SelectDevice(w, s);
}

void TZielsystemEib::SelectMemory(TEnumMemoryTyp e, const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::SelectMemory");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->SelectMemory(e, s);
}

void TZielsystemEib::Restart(const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::Restart");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->Restart(s);
}

void TZielsystemEib::ProjectIdRead(const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::ProjectIdRead");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->ProjectIdRead(s);
}

void TZielsystemEib::ProjectIdWrite(std::uint32_t id, const std::string& s) {
  pZielsystem->pLog->Write("*** TZielsystemEib::ProjectIdWrite");
  ggfBcuConnect();
  pZielsystem->pProtokollEib->ProjectIdWrite(id, s);
}

}  // namespace IxarZielsystemD
