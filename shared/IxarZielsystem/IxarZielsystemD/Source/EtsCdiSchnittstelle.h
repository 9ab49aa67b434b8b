#pragma once
// The target system's ETS interface over the plug-in's real ETS connection:
// every bus, profile and information call goes to TEts2Cdi unchanged, the
// progress dialog is ETS's progress meter (TEtsProgressDialog), and the log
// preparation is EtsHilfen's LogInit.
#include <K47Export.h>

#include "EtsSchnittstelle.h"

class TEts2Cdi;

namespace IxarZielsystemD {

class K47_EXPORT TEtsCdiSchnittstelle : public TEtsSchnittstelle {
 public:
  // `cdi` is not owned and must outlive this object and every progress
  // dialog made by it.
  explicit TEtsCdiSchnittstelle(TEts2Cdi* cdi);
  TEts2Cdi* GetCdi() const { return pCdi; }

  int EibSetAddress(int eins, std::uint16_t physAddr) override;
  int EibStartComm() override;
  int EibStopComm() override;
  int EibGetRomMask(std::uint16_t& maske) override;
  int EibReadMemBlock(std::uint8_t* puffer, std::uint16_t von, std::uint16_t von2, std::uint16_t bis) override;
  int EibWriteMemBlock(const std::uint8_t* daten, std::uint16_t von, std::uint16_t von2, std::uint16_t bis,
                       std::uint8_t maske) override;
  int EibReadUserMemBlock(std::uint8_t* puffer, std::uint32_t von, std::uint32_t von2, std::uint32_t bis) override;
  int EibWriteUserMemBlock(const std::uint8_t* daten, std::uint32_t von, std::uint32_t von2, std::uint32_t bis,
                           const std::uint8_t* masken) override;
  int EibResetEibBcu(std::uint16_t physAddr) override;
  int EibExecuteProcedure(TWindow* wnd, std::uint16_t physAddr, int null, const void* pProc,
                          const void* pImage) override;
  int EibDbDoDownload2(TWindow* wnd, std::int32_t deviceId, std::uint16_t newPhysAddr, std::uint16_t oldPhysAddr,
                       tagEIB_BASE_PROGRAMMING* prog, std::int16_t mode) override;

  bool GetEtsInfo(tagEtsInfo& info) override;
  std::string GetModulName() override;
  int ProfileRead(const std::string& section, const std::string& key, const std::string& defaultText,
                  std::string& value) override;
  bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value) override;

  std::unique_ptr<TEtsFortschritt> CreateProgressDialog(TWindow* owner) override;
  void LogInit(const std::string& dateiName) override;

 private:
  TEts2Cdi* pCdi;
};

}  // namespace IxarZielsystemD
