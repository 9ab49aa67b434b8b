#pragma once
// What the target system asks of the ETS connection: bus calls, the ETS
// profile, ETS's information record, its progress dialog and the log
// preparation. The ETS connection of the program is adapted to this interface,
// so the target system and its tests do not depend on how ETS is reached.
#include <K47Export.h>

#include <cstdint>
#include <memory>
#include <string>

class TWindow;
struct tagEIB_BASE_PROGRAMMING;

namespace IxarZielsystemD {

struct tagEtsInfo {
  int EtsVersion = 0;
  std::string EtsWorkDir;
  std::string ModulName;
  std::string DllWorkDir;
};

// ETS's progress dialog: two text lines and the user's abort flag.
class K47_EXPORT TEtsFortschritt {
 public:
  virtual ~TEtsFortschritt();
  virtual void EtsMeterSetText1(const std::string& text) = 0;
  virtual void EtsMeterSetText2(const std::string& text) = 0;
  // The bar's position in percent (0..100); a meter without a bar ignores it.
  virtual void EtsMeterSetPosition(int /*prozent*/) {}
  virtual bool EtsGetAbortFlag() = 0;
};

// Memory addresses go as first, first again, last (inclusive). Results: 0
// success, 1 user break, anything else a failure (see each caller).
class K47_EXPORT TEtsSchnittstelle {
 public:
  virtual ~TEtsSchnittstelle();

  virtual int EibSetAddress(int eins, std::uint16_t physAddr) = 0;
  virtual int EibStartComm() = 0;
  virtual int EibStopComm() = 0;
  virtual int EibGetRomMask(std::uint16_t& maske) = 0;
  virtual int EibReadMemBlock(std::uint8_t* puffer, std::uint16_t von, std::uint16_t von2, std::uint16_t bis) = 0;
  virtual int EibWriteMemBlock(const std::uint8_t* daten, std::uint16_t von, std::uint16_t von2, std::uint16_t bis,
                               std::uint8_t maske) = 0;
  virtual int EibReadUserMemBlock(std::uint8_t* puffer, std::uint32_t von, std::uint32_t von2, std::uint32_t bis) = 0;
  virtual int EibWriteUserMemBlock(const std::uint8_t* daten, std::uint32_t von, std::uint32_t von2,
                                   std::uint32_t bis, const std::uint8_t* masken) = 0;
  virtual int EibResetEibBcu(std::uint16_t physAddr) = 0;
  // The procedure program and the first image segment, as built by the
  // target system's procedure builder.
  virtual int EibExecuteProcedure(TWindow* wnd, std::uint16_t physAddr, int null, const void* pProc,
                                  const void* pImage) = 0;
  virtual int EibDbDoDownload2(TWindow* wnd, std::int32_t deviceId, std::uint16_t newPhysAddr,
                               std::uint16_t oldPhysAddr, tagEIB_BASE_PROGRAMMING* prog, std::int16_t mode) = 0;

  virtual bool GetEtsInfo(tagEtsInfo& info) = 0;
  virtual std::string GetModulName() = 0;
  // The stored text, or the default when the key is missing; 1 on success.
  virtual int ProfileRead(const std::string& section, const std::string& key, const std::string& defaultText,
                          std::string& value) = 0;
  virtual bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value) = 0;

  // A new progress dialog owned by the window; null when none can be made.
  virtual std::unique_ptr<TEtsFortschritt> CreateProgressDialog(TWindow* owner) = 0;
  virtual void LogInit(const std::string& dateiName) = 0;
};

}  // namespace IxarZielsystemD
