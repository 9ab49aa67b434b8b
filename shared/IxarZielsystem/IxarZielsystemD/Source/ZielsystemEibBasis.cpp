/*
 * Drives the bus coupler (BCU) over EIB through the facade's ETS interface and log. The thin
 * wrappers turn an ETS result of 1 into EBenutzerAbbruch and pass every other result through. Each
 * check, read, write and reset step hands one ETS call to BcuSchritt, which retries it and raises
 * an EZielsystem through EibFehler once every try has failed. Reads fill BCU.Ist, while checks and
 * writes use BCU.Soll and BCU.Maske as they stand at the call.
 */
#include "ZielsystemEibBasis.h"

#include "EtsSchnittstelle.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <WinUser.h>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/ZielsystemEibBasis";
constexpr int SPR_BCU_CONFIGDES_SCHREIBEN = 2259;
constexpr int SPR_BCU_SYNCRATE_SCHREIBEN = 2260;

// Raises an EZielsystem with the EIB caption, this file's name and the raising source line as a
// decimal string. Being noreturn lets WarteAufLayerumschaltung end on this call without a return
// statement.
[[noreturn]] void EibFehler(int zeile, const std::string& funktion, const std::string& text,
                            const std::string& detail) {
  throw EZielsystem(SprIxarZielsystem(SPR_EIB_ZIELSYSTEM), text, detail, kDatei, std::to_string(zeile), funktion);
}
}  // namespace

TZielsystemBasis::TZielsystemBasis(TZielsystem* zielsystem) : pZielsystem(zielsystem) {}
TZielsystemBasis::~TZielsystemBasis() = default;

// sSectionEib already holds its value here, because in-class member initializers run before the
// constructor body. The values 3, 5 and 1000 are passed to the profile as defaults.
TZielsystemEibBasis::TZielsystemEibBasis(TZielsystem* zielsystem) : TZielsystemBasis(zielsystem) {
  TZielsystemProfile* p = pZielsystem->pProfile;
  MaxRepeat = p->ProfileRW(sSectionEib, "MaxRepeat", static_cast<std::uint16_t>(3));
  MaxRepeatLayerUmschaltung = p->ProfileRW(sSectionEib, "MaxRepeatLayerUmschaltung", static_cast<std::uint16_t>(5));
  DelayAfterEibError = p->ProfileRW(sSectionEib, "DelayAfterEibError", static_cast<std::uint16_t>(1000));
}

TZielsystemEibBasis::~TZielsystemEibBasis() = default;

// Callers treat 0 as success. A result of 1 leaves as EBenutzerAbbruch, so callers never see that
// value.
int TZielsystemEibBasis::EibStartComm() {
  const int r = pZielsystem->pEts2Cdi->EibStartComm();
  if (r == 1) throw EBenutzerAbbruch("TZielsystemEibBasis::EibStartComm");
  return r;
}

int TZielsystemEibBasis::EibStopComm() {
  const int r = pZielsystem->pEts2Cdi->EibStopComm();
  if (r == 1) throw EBenutzerAbbruch("TZielsystemEibBasis::EibStopComm");
  return r;
}

// The address is passed together with a constant first argument of 1. As with the other wrappers,
// a result of 1 raises instead of returning.
int TZielsystemEibBasis::EibSetAddress(std::uint16_t physAddr) {
  const int r = pZielsystem->pEts2Cdi->EibSetAddress(1, physAddr);
  if (r == 1) throw EBenutzerAbbruch("TZielsystemEibBasis::EibSetAddress");
  return r;
}

// Probes the BCU once by setting the address, starting communication, reading one byte and
// stopping communication, in that order. The first nonzero result pauses with Delay(100) and
// returns false. A user-break result raises from the wrappers instead of returning false, and the
// byte that was read is discarded.
bool TZielsystemEibBasis::TestBcuVerbindung(std::uint16_t physAddr) {
  pZielsystem->pLog->Write("*** TZielsystemEibBasis::TestBcuVerbindung");
  if (EibSetAddress(physAddr) != 0) {
    pZielsystem->Delay(100);
    return false;
  }
  if (EibStartComm() != 0) {
    pZielsystem->Delay(100);
    return false;
  }
  std::uint8_t b = 0;
  if (pZielsystem->pEts2Cdi->EibReadMemBlock(&b, 0x104, 0x104, 0x104) != 0) {
    pZielsystem->Delay(100);
    return false;
  }
  if (EibStopComm() != 0) {
    pZielsystem->Delay(100);
    return false;
  }
  return true;
}

// Checks for a user abort before each try and shows the try number from the second try on. When no
// try succeeds, or when MaxRepeatLayerUmschaltung is 0 so that no try runs, a message box appears
// and the same text becomes both the text and the detail of the EZielsystem.
bool TZielsystemEibBasis::WarteAufLayerumschaltung(std::uint16_t physAddr) {
  pZielsystem->pLog->Write("*** TZielsystemEibBasis::WarteAufLayerumschaltung");
  for (unsigned pass = 1; pass <= MaxRepeatLayerUmschaltung; ++pass) {
    pZielsystem->ggfBenutzerAbbruch("TZielsystemEibBasis::WarteAufLayerumschaltung");
    if (pass >= 2) pZielsystem->MeterText2(Format(SprIxarZielsystem(SPR_VERSUCH).c_str(), pass));
    if (TestBcuVerbindung(physAddr)) return true;
  }
  const std::string text = SprIxarZielsystem(SPR_BCU_NICHT_ERREICHBAR);
  MessageBoxA(nullptr, text, SprIxarZielsystem(SPR_ZIELSYSTEM), 0x40);
  EibFehler(__LINE__, "TZielsystemEibBasis::WarteAufLayerumschaltung", text, text);
}

// Builds two lines, the actual value and then the target value, each as four hex digits after its
// localized label. For example, ist 0x12 and soll 0x705 give "0x0012" and "0x0705".
std::string TZielsystemEibBasis::Vergleich(unsigned ist, unsigned soll) const {
  return Format("%s = 0x%04X\n%s = 0x%04X", SprIxarZielsystem(SPR_IST).c_str(), ist,
                SprIxarZielsystem(SPR_SOLL).c_str(), soll);
}

// Each try first checks for a user abort, and a zero result ends the step. After a failure the
// step waits DelayAfterEibError and restarts communication through the raw ETS call, whose result
// is ignored. With MaxRepeat 3 and three failures, that means three pauses of 1000 by default
// before EibFehler runs. With MaxRepeat 0 the call never runs and the step fails at once.
void TZielsystemEibBasis::BcuSchritt(const std::string& progress, const std::string& funktion,
                                     const std::string& fehlerText, int zeile, const std::function<int()>& aufruf) {
  pZielsystem->MeterText2(progress);
  for (unsigned versuch = 0; versuch < MaxRepeat; ++versuch) {
    pZielsystem->ggfBenutzerAbbruch(funktion);
    if (aufruf() == 0) return;
    pZielsystem->Delay(DelayAfterEibError);
    pZielsystem->pEts2Cdi->EibStartComm();
  }
  EibFehler(zeile, funktion, fehlerText, fehlerText);
}

void TZielsystemEibBasis::CheckBcuMaskenVersion() {
  const std::string f = "TZielsystemEibBasis::CheckBcuMaskenVersion";
  pZielsystem->pLog->Write("*** " + f);
  BcuSchritt(SprIxarZielsystem(SPR_MASKENVERSION_PRUEFEN), f, "ETS->EibGetRomMask", __LINE__,
             [this] { return pZielsystem->pEts2Cdi->EibGetRomMask(BCU.Ist.wMaskversion); });
  // The comparison text is built before the test so that it can serve both as the error detail
  // and, on a match, as the indented log line.
  const std::string vergleich = Vergleich(BCU.Ist.wMaskversion, BCU.Soll.wMaskversion);
  if (BCU.Ist.wMaskversion != BCU.Soll.wMaskversion)
    EibFehler(__LINE__, f, SprIxarZielsystem(SPR_FALSCHE_MASKENVERSION), vergleich);
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(vergleich);
}

void TZielsystemEibBasis::CheckBcuHersteller() {
  const std::string f = "TZielsystemEibBasis::CheckBcuHersteller";
  pZielsystem->pLog->Write("*** " + f);
  BcuSchritt(SprIxarZielsystem(SPR_HERSTELLER_PRUEFEN), f, "ETS->EibReadMemBlock(BcuHersteller)", __LINE__,
             [this] { return pZielsystem->pEts2Cdi->EibReadMemBlock(&BCU.Ist.bHersteller, 0x104, 0x104, 0x104); });
  const std::string vergleich = Vergleich(BCU.Ist.bHersteller, BCU.Soll.bHersteller);
  if (BCU.Ist.bHersteller != BCU.Soll.bHersteller)
    EibFehler(__LINE__, f, SprIxarZielsystem(SPR_FALSCHER_HERSTELLER), vergleich);
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(vergleich);
}

// This step only reads into BCU.Ist. No comparison with Soll takes place, and the log line shows
// all three values.
void TZielsystemEibBasis::ReadBcuSyncRate() {
  const std::string f = "TZielsystemEibBasis::ReadBcuSyncRate";
  pZielsystem->pLog->Write("*** " + f);
  BcuSchritt(SprIxarZielsystem(SPR_BCU_SYNCRATE_LESEN), f, "ETS->EibReadMemBlock(BcuSyncRate)", __LINE__,
             [this] { return pZielsystem->pEts2Cdi->EibReadMemBlock(&BCU.Ist.bSyncRate, 0x10A, 0x10A, 0x10A); });
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(Format("BCU SyncRate: Ist=0x%02X Soll=0x%02X Maske=0x%02X", BCU.Ist.bSyncRate,
                                  BCU.Soll.bSyncRate, BCU.Maske.bSyncRate));
}

// Writes BCU.Soll with BCU.Maske as the last ETS argument. BCU.Ist is not updated, so the log line
// shows whatever the last read left there.
void TZielsystemEibBasis::WriteBcuSyncRate() {
  const std::string f = "TZielsystemEibBasis::WriteBcuSyncRate";
  pZielsystem->pLog->Write("*** " + f);
  BcuSchritt(SprIxarZielsystem(SPR_BCU_SYNCRATE_SCHREIBEN), f, "ETS->EibWriteMemBlock(BcuSyncRate)", __LINE__, [this] {
    return pZielsystem->pEts2Cdi->EibWriteMemBlock(&BCU.Soll.bSyncRate, 0x10A, 0x10A, 0x10A, BCU.Maske.bSyncRate);
  });
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(Format("BCU SyncRate: Ist=0x%02X Soll=0x%02X Maske=0x%02X", BCU.Ist.bSyncRate,
                                  BCU.Soll.bSyncRate, BCU.Maske.bSyncRate));
}

// Follows the same read-only pattern as ReadBcuSyncRate, here for the configuration descriptor
// byte.
void TZielsystemEibBasis::ReadBcuConfigDes() {
  const std::string f = "TZielsystemEibBasis::ReadBcuConfigDes";
  pZielsystem->pLog->Write("*** " + f);
  BcuSchritt(SprIxarZielsystem(SPR_BCU_CONFIGDES_LESEN), f, "ETS->EibReadMemBlock(BcuConfigDes)", __LINE__,
             [this] { return pZielsystem->pEts2Cdi->EibReadMemBlock(&BCU.Ist.bConfigDes, 0x110, 0x110, 0x110); });
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(Format("BCU ConfigDes: Ist=0x%02X Soll=0x%02X Maske=0x%02X", BCU.Ist.bConfigDes,
                                  BCU.Soll.bConfigDes, BCU.Maske.bConfigDes));
}

// Follows the same write pattern as WriteBcuSyncRate; Ist keeps its last read value.
void TZielsystemEibBasis::WriteBcuConfigDes() {
  const std::string f = "TZielsystemEibBasis::WriteBcuConfigDes";
  pZielsystem->pLog->Write("*** " + f);
  BcuSchritt(SprIxarZielsystem(SPR_BCU_CONFIGDES_SCHREIBEN), f, "ETS->EibWriteMemBlock(BcuConfigDes)", __LINE__,
             [this] {
               return pZielsystem->pEts2Cdi->EibWriteMemBlock(&BCU.Soll.bConfigDes, 0x110, 0x110, 0x110,
                                                              BCU.Maske.bConfigDes);
             });
  TLogEinrueckung einrueckung(pZielsystem->pLog);
  pZielsystem->pLog->Write(Format("BCU ConfigDes: Ist=0x%02X Soll=0x%02X Maske=0x%02X", BCU.Ist.bConfigDes,
                                  BCU.Soll.bConfigDes, BCU.Maske.bConfigDes));
}

// The address is logged in readable form before the reset, which goes through the same retries as
// the other steps.
void TZielsystemEibBasis::ResetBcu(std::uint16_t physAddr) {
  const std::string f = "TZielsystemEibBasis::ResetBcu";
  pZielsystem->pLog->Write("*** " + f);
  pZielsystem->pLog->PhysAddr(physAddr);
  BcuSchritt(SprIxarZielsystem(SPR_BCU_NEUSTART), f, "ETS->EibResetEibBcu", __LINE__,
             [this, physAddr] { return pZielsystem->pEts2Cdi->EibResetEibBcu(physAddr); });
}

}  // namespace IxarZielsystemD
