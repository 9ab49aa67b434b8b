#pragma once
// The target-system facade: one object per download, physical-address
// programming or read-out. It owns the log, the profile access, the old-data
// file handling, the container stream that the compiler writes into, the
// download data model and the device-side objects; it routes the device
// commands by medium, and provides progress texts, the abort query and waits.
// The compiler reads System.Soll.wFirmware and ProjektId.dwSoll and writes its
// output into pCompilerOutput, so it is built against this same declaration.
#include <Ets2Cdi.h>
#include <K47Export.h>

#include <WinUser.h>

#include "ZielsystemTypen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TMemoryStream;
class TStringList;
struct tagEIB_BASE_PROGRAMMING;

namespace IxarZielsystemD {

class TEtsSchnittstelle;
class TEtsFortschritt;
class TZielsystemLog;
class TEibResult;
class TEibLibResult;
class TZielsystemProfile;
class TFilehandling;
class TEtsDevice;
class TZielsystemMedium;
class TBcuDownload;
class THexFileData;
class TBootloaderProtokollIxar1Eib;
class TBootloaderProtokollIxar1RS232;
class TDownloadEib;
class TDownloadRS232;

// Lets the application process its pending window messages; by default the
// posted-message queue of the window stand-in is pumped. The program installs
// its own loop step.
K47_EXPORT void SetNachrichtenPumpe(std::function<void()> pumpe);
K47_EXPORT void ProcessMessages();

class K47_EXPORT TZielsystem {
 public:
  struct tagRS232Options {
    std::uint16_t ComPort = 1;
    std::uint32_t BaudRate = 9600;
    std::uint16_t MaxRepeat = 3;
  };

  // The ETS connection may be null: the facade then works with an empty work
  // folder and the profile's defaults, and makes no ETS progress dialog.
  explicit TZielsystem(TEtsSchnittstelle* ets);
  TZielsystem(const TZielsystem&) = delete;
  TZielsystem& operator=(const TZielsystem&) = delete;
  ~TZielsystem();

  void SetMedium(TEnumMedium m) { Medium = m; }
  TEnumMedium GetMedium() const { return Medium; }
  void SetWndSupport(HWND wnd) { WndSupport = wnd; }
  HWND GetWndSupport() const { return WndSupport; }
  void SetDeviceId(std::int32_t id) { DeviceId = id; }
  std::int32_t GetDeviceId() const { return DeviceId; }
  void SetNewPhysAddr(std::uint16_t a) { NewPhysAddr = a; }
  std::uint16_t GetNewPhysAddr() const { return NewPhysAddr; }
  void SetOldPhysAddr(std::uint16_t a) { OldPhysAddr = a; }
  std::uint16_t GetOldPhysAddr() const { return OldPhysAddr; }
  void SetProg(tagEIB_BASE_PROGRAMMING* p) { Prog = p; }
  tagEIB_BASE_PROGRAMMING* GetProg() const { return Prog; }
  void SetMode(std::int16_t m) { Mode = m; }
  std::int16_t GetMode() const { return Mode; }
  void SetRS232Options(tagRS232Options o) { RS232Options = o; }
  tagRS232Options GetRS232Options() const { return RS232Options; }
  void SetClientBufferSize(std::uint32_t n) { ClientBufferSize = n; }
  std::uint32_t GetClientBufferSize() const { return ClientBufferSize; }
  void SetProgressDialog(HWND wnd) { ProgressDialog = wnd; }
  HWND GetProgressDialog() const { return ProgressDialog; }

  // Routed by medium.
  void Connect();
  void Disconnect();
  bool ProgPhysAddress();
  bool ProgApplication();
  bool DownloadBlock(THexFileData* image, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                     TEnumDownloadInit eInit);
  void SystemInfo(const std::string& sInfo);
  void ApplicationStop(const std::string& sInfo);
  void ApplicationStart(const std::string& sInfo);
  void WatchdogRetrigger(std::uint8_t bTimeout, const std::string& sInfo);
  void ChecksummeGet(std::uint16_t* result, std::uint32_t addr, std::uint32_t size, const std::string& sInfo);
  void DownloadStart(std::uint32_t addr, std::uint32_t size, TEnumDownloadInit eInit, std::uint8_t bInit,
                     const std::string& sInfo);
  void DownloadStop(const std::string& sInfo);
  void DataRead(std::uint8_t* buffer, std::uint32_t addr, std::uint32_t size, const std::string& sInfo);
  void DataWrite(const std::uint8_t* data, std::uint32_t addr, std::uint32_t size, const std::string& sInfo);
  void SelectDevice(std::uint16_t wDevice, const std::string& sInfo);
  void SelectMemory(TEnumMemoryTyp eMemory, const std::string& sInfo);
  void Restart(const std::string& sInfo);
  void ProjectIdRead(const std::string& sInfo);
  void ProjectIdWrite(std::uint32_t id, const std::string& sInfo);

  // Services for the lower layers.
  static bool ReadZeile(TMemoryStream* stream, std::string& line);
  void GetMarkenInhalt(TMemoryStream* stream, std::vector<std::string>& liste, const std::string& name);
  void ggfInitEIB();
  void ggfInitRS232();
  void MeterText1(const std::string& text);
  void MeterText2(const std::string& text);
  // The meter's bar at dwWritten of dwToWrite, sent when its whole percent
  // changes (at most 101 times a transfer).
  void MeterPosition();
  void ggfBenutzerAbbruch(const std::string& text);
  // Holds the abort query off while it lives: the restart of the device's
  // application after a road the user aborted must run to its end, and the
  // user's abort, which stays set in the progress window or ETS's meter,
  // would be raised again at its first step. The window's messages are still
  // processed.
  class TOhneBenutzerAbbruch {
   public:
    explicit TOhneBenutzerAbbruch(TZielsystem& zs) : fZs(zs), fVorher(zs.fOhneBenutzerAbbruch) {
      zs.fOhneBenutzerAbbruch = true;
    }
    TOhneBenutzerAbbruch(const TOhneBenutzerAbbruch&) = delete;
    TOhneBenutzerAbbruch& operator=(const TOhneBenutzerAbbruch&) = delete;
    ~TOhneBenutzerAbbruch() { fZs.fOhneBenutzerAbbruch = fVorher; }

   private:
    TZielsystem& fZs;
    bool fVorher;
  };
  // Waits `ms`, at most MaxDelayMs, polling the user's abort.
  void Delay(std::uint32_t ms);
  // The longest wait of Delay. The delays come from the ETS profile, where a
  // user or service technician may set any number; the defaults are 100 to
  // 2500 ms.
  static constexpr std::uint32_t MaxDelayMs = 10000;
  static std::uint32_t MakeProjektID();
  // The first id from `id` on that no old-data file of the work folder names
  // and that a device cannot hold by default (0, FFFFFFFF): two downloads
  // within one second, or at times whose formula agrees, get different ids.
  std::uint32_t FreieProjektId(std::uint32_t id);
  std::uint8_t MakeHerstellerCodeFromFileName();

  // Members, in this order.
  HWND WndSupport = nullptr;
  std::int32_t DeviceId = 0;
  std::uint16_t NewPhysAddr = 0;
  std::uint16_t OldPhysAddr = 0;
  tagEIB_BASE_PROGRAMMING* Prog = nullptr;
  std::int16_t Mode = 0;
  tagRS232Options RS232Options;
  std::uint32_t ClientBufferSize = 1;
  HWND ProgressDialog = nullptr;
  TEtsSchnittstelle* pEts2Cdi = nullptr;
  TZielsystemLog* pLog = nullptr;
  TEtsFortschritt* pEtsProgressDialog = nullptr;
  TEibResult* pEibResult = nullptr;
  TEibLibResult* pEibLibResult = nullptr;
  TZielsystemProfile* pProfile = nullptr;
  TFilehandling* pFilehandling = nullptr;
  TMemoryStream* pCompilerOutput = nullptr;
  TEtsDevice* pEtsDevice = nullptr;
  std::string sEtsWorkDir;
  std::string sHerstellerPfad;
  std::string sGeraetePfad;
  TEnumMedium Medium = mdUndefined;
  TEnumMemoryTyp eSelectedMemory = mtDefault;
  std::uint16_t wSelectedDevice = 0xFFFF;
  TEnumDownloadMode eDownloadMode = dlmUndefMode;
  struct tagSystemWerte {
    std::uint16_t wBootloader = 0;
    std::uint16_t wHardware = 0;
    std::uint16_t wFirmware = 0;
  };
  struct {
    tagSystemWerte Soll;
    tagSystemWerte Ist;
  } System;
  struct {
    std::uint32_t dwIst = 0;
    std::uint32_t dwSoll = 0;
  } ProjektId;
  // Run state of the device's application as the last system information
  // over the serial line reported it: 1 running, 0 stopped, -1 not reported.
  std::int8_t ApplikationIst = -1;
  // How far the bootloader commands since the caller last set eZustellung to
  // zuNichtGesendet got on their way to the device: no frame of them left
  // (the serial port did not open, ETS could not send); frames left but
  // nothing answered any of them (on the bus ETS's transport connection
  // timed out), so the device may have carried a command out or not: its
  // answers may be what was lost; or they reached the device: it answered,
  // if only with a damaged answer, or ETS failed the call after the
  // telegram went out.
  // The ETS connection's measure, which the bus tells by ETS's result.
  using TZustellung = TEibZustellung;
  static constexpr TZustellung zuNichtGesendet = TEibZustellung::NichtGesendet;
  static constexpr TZustellung zuUnbeantwortet = TEibZustellung::Unbeantwortet;
  static constexpr TZustellung zuErreicht = TEibZustellung::Erreicht;
  TZustellung eZustellung = zuNichtGesendet;
  void Zugestellt(TZustellung z) {
    if (z > eZustellung) eZustellung = z;
  }
  TZielsystemMedium* pZielsystemEib = nullptr;
  TZielsystemMedium* pZielsystemRS232 = nullptr;
  TBootloaderProtokollIxar1Eib* pProtokollEib = nullptr;
  TBootloaderProtokollIxar1RS232* pProtokollRS232 = nullptr;
  TDownloadEib* pDownloadEib = nullptr;
  TBcuDownload* pDownloadEibBcu1 = nullptr;
  TDownloadRS232* pDownloadRS232 = nullptr;
  std::uint32_t dwTickStart = 0;
  std::uint32_t dwTickNow = 0;
  std::uint32_t dwToWrite = 0;
  std::uint32_t dwWritten = 0;
  std::uint32_t dwAddr = 0;

 private:
  TZielsystemMedium* Route(const char* operation);
  void MeterText(int zeile, const std::string& text);
  int iMeterPosition = -1;
  bool fOhneBenutzerAbbruch = false;
};

}  // namespace IxarZielsystemD
