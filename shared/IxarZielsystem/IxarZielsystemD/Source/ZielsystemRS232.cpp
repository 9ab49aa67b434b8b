#include "ZielsystemRS232.h"

#include "BootloaderProtokollIxar1RS232.h"
#include "ComDrv.h"
#include "DownloadRS232.h"
#include "Format.h"
#include "SprIxarZielsystem.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemLog.h"
#include "ZielsystemProfile.h"

#include <WinTime.h>

#include <memory>

namespace IxarZielsystemD {

namespace {
constexpr const char* kDatei = "shared/IxarZielsystem/IxarZielsystemD/Source/ZielsystemRS232";

[[noreturn]] void Rs232Ausnahme(int zeile, const std::string& funktion, const std::string& text,
                                const std::string& detail) {
  throw EZielsystem(SprIxarZielsystem(SPR_RS232_ZIELSYSTEM), text, detail, kDatei, std::to_string(zeile), funktion);
}

// The facade makes the RS232 medium through its factory; this is the
// library's own, installed when the library is loaded unless a factory was
// installed before.
struct TRS232FabrikEintragen {
  TRS232FabrikEintragen() {
    tagZielsystemFabriken f = ZielsystemFabriken();
    if (!f.RS232) f.RS232 = [](TZielsystem* zs) -> TZielsystemMedium* { return new TZielsystemRS232(zs); };
    SetZielsystemFabriken(std::move(f));
  }
} gRS232Fabrik;
}  // namespace

// ------------------------------------------------------------------ TZielsystemRS232Basis

TZielsystemRS232Basis::TZielsystemRS232Basis(TZielsystem* zielsystem) : TZielsystemBasis(zielsystem) {}

TZielsystemRS232Basis::~TZielsystemRS232Basis() { delete pComDrv; }

void TZielsystemRS232Basis::Connect() {
  if (bConnected) Disconnect();
  delete pComDrv;
  pComDrv = nullptr;
  pComDrv = ComDrvFabrik ? ComDrvFabrik(wComPort, dwBaudRate) : new TComDrv(wComPort, dwBaudRate);
  bConnected = pComDrv->Open();
}

void TZielsystemRS232Basis::Disconnect() {
  if (pComDrv) pComDrv->Close();
  bConnected = false;
}

int TZielsystemRS232Basis::SendData(const std::string& sText) {
  if (!pComDrv || sText.empty()) return RS232Fehler;
  // A late reply to an earlier frame must not be taken for the answer to this
  // one. A line that keeps delivering (a babbling device, a read that fails)
  // is drained for at most the default reply wait, then the frame goes out.
  const std::uint32_t start = GetTickCount();
  while (pComDrv->BytesAvailable() > 0) {
    std::uint8_t b;
    if (!pComDrv->ReadByte(&b)) break;
    Sleep(2);
    if (static_cast<std::uint32_t>(GetTickCount() - start) > StandardReceiveTimeout) break;
  }
  return pComDrv->WriteString(sText.c_str()) ? 0 : RS232Fehler;
}

int TZielsystemRS232Basis::ReceiveData(std::string& sReceive, std::uint32_t dwTimeout) {
  if (!pComDrv) return RS232Fehler;
  // A time-out of 0 would wait for ever on a silent device, out of the
  // reach of the user's abort, which is asked only between two attempts.
  if (dwTimeout == 0) dwTimeout = StandardReceiveTimeout;
  sReceive.clear();
  std::string zeile;
  const std::uint32_t start = GetTickCount();
  for (;;) {
    if (pComDrv->BytesAvailable() > 0) {
      std::uint8_t c;
      if (pComDrv->ReadByte(&c)) {
        ++dwZeichenEmpfangen;
        switch (c) {
          case TBootloaderProtokollIxar1RS232::STX:
            zeile.clear();
            break;
          case TBootloaderProtokollIxar1RS232::ACK:
            sReceive.assign(1, static_cast<char>(c));
            return 0;
          case TBootloaderProtokollIxar1RS232::LF:
            break;
          case TBootloaderProtokollIxar1RS232::CR:
            sReceive = zeile;
            return 0;
          default:
            zeile += static_cast<char>(c);
            break;
        }
        continue;
      }
    } else {
      // Nothing waiting: wait for the line's next byte, at most a
      // millisecond, instead of spinning; a reply is read as it arrives.
      pComDrv->WarteAufDaten(1);
    }
    if (static_cast<std::uint32_t>(GetTickCount() - start) > dwTimeout) {
      sReceive.clear();
      return RS232Fehler;
    }
  }
}

// ------------------------------------------------------------------ TZielsystemRS232

TZielsystemRS232::TZielsystemRS232(TZielsystem* zielsystem) : TZielsystemRS232Basis(zielsystem) {
  if (!pZielsystem) return;
  const TZielsystem::tagRS232Options o = pZielsystem->GetRS232Options();
  SetComPort(o.ComPort);
  SetBaudRate(o.BaudRate);
  SetMaxRepeat(o.MaxRepeat);
  if (!pZielsystem->pProtokollRS232) {
    pZielsystem->pProtokollRS232 = new TBootloaderProtokollIxar1RS232(pZielsystem, pZielsystem->GetClientBufferSize());
    bEigenesProtokoll = true;
  }
}

TZielsystemRS232::~TZielsystemRS232() {
  if (!pZielsystem) return;
  delete pZielsystem->pDownloadRS232;
  pZielsystem->pDownloadRS232 = nullptr;
  if (bEigenesProtokoll) {
    delete pZielsystem->pProtokollRS232;
    pZielsystem->pProtokollRS232 = nullptr;
  }
}

void TZielsystemRS232::Connect() {
  if (pZielsystem) pZielsystem->pLog->Write("*** TZielsystemRS232::Connect");
  TZielsystemRS232Basis::Connect();
}

void TZielsystemRS232::Disconnect() {
  if (pZielsystem) pZielsystem->pLog->Write("*** TZielsystemRS232::Disconnect");
  TZielsystemRS232Basis::Disconnect();
}

bool TZielsystemRS232::ProgPhysAddress() {
  if (pZielsystem) pZielsystem->pLog->Write("*** TZielsystemRS232::ProgPhysAddress");
  Rs232Ausnahme(__LINE__, "TZielsystemRS232::ProgPhysAddress", SprIxarZielsystem(SPR_PA_RS232_NICHT_MOEGLICH), "");
}

bool TZielsystemRS232::ProgApplication() {
  if (pZielsystem) pZielsystem->pLog->Write("*** TZielsystemRS232::ProgApplication");
  Rs232Ausnahme(__LINE__, "TZielsystemRS232::ProgApplication",
                "Programmierung der Applikation wird von RS232 nicht unterstützt!", "");
}

void TZielsystemRS232::Auslesen() {
  if (pZielsystem) pZielsystem->pLog->Write("*** TZielsystemRS232::Auslesen");
  Rs232Ausnahme(__LINE__, "TZielsystemRS232::Auslesen", "TZielsystemRS232::Auslesen wird von RS232 nicht unterstützt!",
                "");
}

bool TZielsystemRS232::DownloadBlock(THexFileData* image, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                                     TEnumDownloadInit eInit) {
  if (!pZielsystem) return false;
  pZielsystem->pLog->Write("*** TZielsystemRS232::DownloadBlock");
  // The facade keeps the engine: its progress display runs through it.
  if (!pZielsystem->pDownloadRS232) pZielsystem->pDownloadRS232 = new TDownloadRS232(pZielsystem);
  return pZielsystem->pDownloadRS232->Download(image, dwPagePerCluster, dwPageSize, eInit);
}

TBootloaderProtokollIxar1RS232* TZielsystemRS232::Protokoll() {
  if (!pZielsystem || !pZielsystem->pProtokollRS232) return nullptr;
  // A port that does not open shows at the first frame, which cannot be written.
  if (!bConnected) Connect();
  return pZielsystem->pProtokollRS232;
}

void TZielsystemRS232::SystemInfo(const std::string& sInfo) {
  if (!pZielsystem) return;
  pZielsystem->pLog->Write("*** TZielsystemRS232::SystemInfo");
  TBootloaderProtokollIxar1RS232* p = Protokoll();
  if (!p) return;
  TZielsystemProfile* profil = pZielsystem->pProfile;
  auto& soll = pZielsystem->System.Soll;
  soll.wBootloader = profil->ProfileRW("Zielsystem", "System.Soll.wBootloader", static_cast<std::uint16_t>(0));
  soll.wHardware = profil->ProfileRW("Zielsystem", "System.Soll.wHardware", static_cast<std::uint16_t>(0));
  soll.wFirmware = profil->ProfileRW("Zielsystem", "System.Soll.wFirmware", static_cast<std::uint16_t>(0));
  p->SystemInfo(sInfo);
  const auto& ist = pZielsystem->System.Ist;
  auto vergleich = [](unsigned i, unsigned s) {
    return Format("%s = 0x%04X\n%s = 0x%04X", SprIxarZielsystem(SPR_IST).c_str(), i,
                  SprIxarZielsystem(SPR_SOLL).c_str(), s);
  };
  if (ist.wBootloader != soll.wBootloader)
    Rs232Ausnahme(__LINE__, "TZielsystemRS232::SystemInfo", SprIxarZielsystem(SPR_FALSCHE_BOOTLOADER_ID),
                  vergleich(ist.wBootloader, soll.wBootloader));
  if (ist.wHardware != soll.wHardware)
    Rs232Ausnahme(__LINE__, "TZielsystemRS232::SystemInfo", SprIxarZielsystem(SPR_FALSCHE_HARDWARE_ID),
                  vergleich(ist.wHardware, soll.wHardware));
}

#define K47_RS232_BEFEHL(NAME, AUFRUF)                     \
  if (!pZielsystem) return;                                \
  pZielsystem->pLog->Write("*** TZielsystemRS232::" NAME); \
  if (TBootloaderProtokollIxar1RS232* p = Protokoll()) p->AUFRUF;

void TZielsystemRS232::ApplicationStop(const std::string& s) { K47_RS232_BEFEHL("ApplicationStop", ApplicationStop(s)) }
// The device acknowledges ApplicationStart and ProjectIdWrite with a bare ACK,
// which carries neither checksum nor command echo: a stale or forged one is
// taken for the device's. These two are the last frames of a download, and no
// later frame would show that one of them was lost, so both are confirmed by
// reading back what they changed.
void TZielsystemRS232::ApplicationStart(const std::string& s) {
  if (!pZielsystem) return;
  pZielsystem->pLog->Write("*** TZielsystemRS232::ApplicationStart");
  TBootloaderProtokollIxar1RS232* p = Protokoll();
  if (!p) return;
  p->ApplicationStart(s);
  // A device that reports the run state with its system information must
  // report its application running; one that does not report it is taken
  // at its word.
  p->SystemInfo("");
  if (pZielsystem->ApplikationIst == 0)
    Rs232Ausnahme(__LINE__, "TZielsystemRS232::ApplicationStart", "Application not started!",
                  "SystemInfo after ApplicationStart: Application=0");
}
void TZielsystemRS232::WatchdogRetrigger(std::uint8_t b, const std::string& s) {
  K47_RS232_BEFEHL("WatchdogRetrigger", WatchdogRetrigger(b, s))
}
void TZielsystemRS232::ChecksummeGet(std::uint16_t* result, std::uint32_t a, std::uint32_t n, const std::string& s) {
  std::uint16_t summe = result ? *result : 0;
  K47_RS232_BEFEHL("ChecksummeGet", ChecksummeGet(summe, a, n, s))
  if (result) *result = summe;
}
void TZielsystemRS232::DownloadStart(std::uint32_t a, std::uint32_t n, TEnumDownloadInit e, std::uint8_t b,
                                     const std::string& s) {
  K47_RS232_BEFEHL("DownloadStart", DownloadStart(a, n, e, b, s))
}
void TZielsystemRS232::DownloadStop(const std::string& s) { K47_RS232_BEFEHL("DownloadStop", DownloadStop(s)) }
void TZielsystemRS232::DataRead(std::uint8_t* buf, std::uint32_t a, std::uint32_t n, const std::string& s) {
  K47_RS232_BEFEHL("DataRead", DataRead(buf, a, n, s))
}
void TZielsystemRS232::DataWrite(const std::uint8_t* d, std::uint32_t a, std::uint32_t n, const std::string& s) {
  K47_RS232_BEFEHL("DataWrite", DataWrite(d, a, n, s))
}
void TZielsystemRS232::SelectDevice(std::uint16_t w, const std::string& s) {
  K47_RS232_BEFEHL("SelectDevice", SelectDevice(w, s))
}
void TZielsystemRS232::SelectMemory(TEnumMemoryTyp e, const std::string& s) {
  K47_RS232_BEFEHL("SelectMemory", SelectMemory(e, s))
}
void TZielsystemRS232::Restart(const std::string& s) { K47_RS232_BEFEHL("Restart", Restart(s)) }
void TZielsystemRS232::ProjectIdRead(const std::string& s) { K47_RS232_BEFEHL("ProjectIdRead", ProjectIdRead(s)) }
void TZielsystemRS232::ProjectIdWrite(std::uint32_t id, const std::string& s) {
  if (!pZielsystem) return;
  pZielsystem->pLog->Write("*** TZielsystemRS232::ProjectIdWrite");
  TBootloaderProtokollIxar1RS232* p = Protokoll();
  if (!p) return;
  p->ProjectIdWrite(id, s);
  p->ProjectIdRead("");
  if (pZielsystem->ProjektId.dwIst != id)
    Rs232Ausnahme(__LINE__, "TZielsystemRS232::ProjectIdWrite", "Project id not confirmed!",
                  Format("ProjectIdWrite: 0x%08X\nProjectIdRead:  0x%08X", id, pZielsystem->ProjektId.dwIst));
}

#undef K47_RS232_BEFEHL

}  // namespace IxarZielsystemD
