#pragma once
// Read-out of one push-button sensor over the bus into a device image file
// (*.x19): the connection test, the identity check against the values the
// ETS profile expects, the bootloader commands the read-out sends itself,
// and the read of the user and BCU areas into S-records.
#include <K47Export.h>

#include "RecoEts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TEts2Cdi;
enum class TEibZustellung;
class TAssembler;
class TAsmKlasse;
class TAsmBlock;
class TMemoryStream;

namespace MavuRecoK472 {

// Memory of the device as the bootloader selects it.
enum TEnumMemoryTyp : std::int8_t { mtUndefined = -1, mtDefault = 0, mtRam = 1, mtEeprom = 2, mtFlash = 3 };
// Device selector of the bootloader; the read-out always passes 0.
enum TEnumDeviceId : std::uint16_t { diDevice0 = 0 };

// A failed bus command of the read-out: one text, caught only by catch-all
// handlers.
class K47_EXPORT E_ErrorStr {
 public:
  explicit E_ErrorStr(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

struct HardwareInfo {
  std::uint8_t HHByte = 0;
  std::uint8_t HLByte = 0;
  std::uint8_t LHByte = 0;
  std::uint8_t LLByte = 0;
};

struct tagRecoDeviceInfo {
  std::uint8_t bHersteller = 0;
  std::uint16_t wBootloader = 0;
  std::uint8_t bSyncRate = 0;
  std::uint8_t bConfigDes = 0;
  std::uint16_t wHardware = 0;
  std::uint16_t wMaskversion = 0;
  HardwareInfo Hardware;
  std::vector<std::uint16_t> FirmwareIds;
};

// Decoder of 2-byte EIB float values for the parameter rebuilders (kind 0:
// signed hundredths; 1 and 2: the compiler's scaled encodings).
K47_EXPORT std::uint16_t EibFloatToInt(std::uint16_t a, std::uint8_t k);

class K47_EXPORT TRecoK472Zielsystem {
 public:
  TRecoK472Zielsystem(TEts2Cdi* ets2Cdi, std::uint16_t physAddr, void* owner, bool interactive,
                      std::string& imageFileName, std::string versionText, std::uint16_t deviceType,
                      bool addrInFileName);
  TRecoK472Zielsystem(const TRecoK472Zielsystem&) = delete;
  TRecoK472Zielsystem& operator=(const TRecoK472Zielsystem&) = delete;
  virtual ~TRecoK472Zielsystem();

  // Replaces the way to ETS (tests put a simulated bus here); the caller
  // keeps ownership. Null returns to the ETS connection.
  void SetEts(TRecoEts* ets);

  bool ReadoutDeviceImage();
  bool CheckBcuConection();
  bool CheckTargetDevice();
  void GetDeviceInfoSoll();

  // Memory read and image file.
  bool ReadDeviceParam();
  bool UserSoftwareRead();
  bool BcuSoftwareRead();
  void UserSoftwareWriteToStream();
  void BcuSoftwareWriteToStream();
  // False (message shown) when the image folder cannot be made.
  bool SaveDeviceDataToX19File();
  void ReadHardwareInfo(HardwareInfo& info);

  // Bootloader commands.
  void ApplicationStop();
  void ApplicationStart();
  void WatchdogRetrigger(std::uint8_t bTimeout);
  void SelectDevice(std::uint16_t wDevice);
  void SelectMemory(TEnumMemoryTyp memory);
  void ReadSystemInfo(std::uint16_t& bootloader, std::uint16_t& hardware, std::uint16_t& firmware);
  void GetMemoryData(TEnumMemoryTyp memory, TEnumDeviceId device, std::uint32_t start, std::uint16_t count,
                     std::uint8_t* buffer);
  void SwapWord(std::uint16_t& value);
  void WaitAfterCommError(std::uint32_t seconds);

  TEts2Cdi* Ets2Cdi;
  void* Owner;
  std::uint16_t PhysAddr;
  bool Interactive;
  // Set by the program shell to abort a running read-out.
  bool Abbruch = false;
  std::string& ImageFileName;
  std::string VersionText;
  std::uint16_t MaxRepeat = 3;
  std::uint16_t DeviceType;
  tagRecoDeviceInfo Soll;
  tagRecoDeviceInfo Ist;
  TAssembler* UserAssembler = nullptr;
  TAsmKlasse* UserKlasse = nullptr;
  TAsmBlock* UserBlock = nullptr;
  TMemoryStream* UserS19 = nullptr;
  TAssembler* BcuAssembler = nullptr;
  TAsmKlasse* BcuKlasse = nullptr;
  TAsmBlock* BcuBlock = nullptr;
  TMemoryStream* BcuS19 = nullptr;
  TMemoryStream* ImageStream = nullptr;
  bool AddrInFileName;

 private:
  // A mailbox command of n bytes with its repeats; false when every try
  // failed. `zustellung`, when given, is raised to the farthest any try got
  // (ETS's result of the try, the ETS connection's EibZustellung).
  bool Befehl(const std::uint8_t* request, std::uint32_t n, TEibZustellung* zustellung = nullptr);
  // Up to MaxRepeat tries of `call`; after each failed one the 5-second wait
  // and a new start of the communication. True on a result of 0.
  template <class F>
  bool Wiederholt(F call);
  [[noreturn]] void Fehler(const std::string& detail, const std::string& funktion, int zeile);
  void WriteSection(const std::string& name, TMemoryStream* s19);

  // Starts the device's application again when a read-out that stopped it,
  // or may have, ends before it started it. When the start fails, the log
  // and one message say that the application stays stopped where that is
  // known (a stop that reached the device, then a start ETS could not
  // send), and otherwise that its state is not known: the start or the
  // stop may have been carried out, their answers lost, and the bus tells
  // nothing of the application's run state.
  void AnwendungWiederStarten() noexcept;

  TRecoEts* Ets();
  std::unique_ptr<TRecoEts> fEigeneEts;
  TRecoEts* fEts = nullptr;
  // Set once a stop of the device's application reached the device or may
  // have (whatever ETS answers, also when nothing answered it), until its
  // start. A stop that ETS could not send stopped nothing.
  bool fAnwendungAngehalten = false;
  // How far the stops since the last start got.
  TEibZustellung fStopp{};
};

}  // namespace MavuRecoK472
