#pragma once
// The device target system of the push-button sensor: one object per download
// request. It owns the target-system facade, keeps the six transfer flags and
// the five windows of device values that the compiler keeps, and forwards the
// download settings to the facade. The compiler reads pCdi, pZielsystem, the
// flags and the windows directly, so it is built against this declaration.
#include <K47Export.h>

#include <WinUser.h>
#include <Zielsystem.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class TEts2Cdi;
class TEtsDeviceParam;
class TMemoryStream;
class TStringList;

namespace IxarZielsystemD {
class TEtsSchnittstelle;
}

namespace K472Zielsystem {

class THexMemoryData;

// A plain failure with one text. It does not derive from the class library's
// exception base, so only a catch-all handler sees it; a step that has shown
// its message throws it to end the operation.
class K47_EXPORT E_ErrorStr {
 public:
  explicit E_ErrorStr(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

class K47_EXPORT TK472Zielsystem {
 public:
  // `ets` is the ETS connection as the target-system core sees it. Without
  // it the core reaches ETS through `cdi`; with neither the facade runs with
  // its defaults and without ETS.
  TK472Zielsystem(TEts2Cdi* cdi, TEtsDeviceParam* deviceParam, IxarZielsystemD::TEtsSchnittstelle* ets = nullptr);
  TK472Zielsystem(const TK472Zielsystem&) = delete;
  TK472Zielsystem& operator=(const TK472Zielsystem&) = delete;
  ~TK472Zielsystem();

  // Order: transfer everything, controller, scenes, heating clock, control
  // function 1, control function 2.
  void SetFlags(bool alles, bool regler, bool szenen, bool heizungsuhr, bool steuerfunktion1, bool steuerfunktion2);

  // Reads the device before the compiler runs: identity, firmware versions
  // (asking before an upgrade or downgrade), project id and, when old data
  // of the project exist, the blocks whose overwrite flag is clear.
  bool Auslesen();
  // Expected hardware id from the device type and the profile.
  void GetSollwerteFromProfile();

  bool Download();
  bool DownloadEib();
  bool DownloadRS232();
  bool ProgPhysAddress();
  bool OldDataExists();
  void RebuildOldData();
  TMemoryStream* FirmwareLoadFromFile();
  void DownloadFirmware(TMemoryStream* stream);

  void SetMedium(IxarZielsystemD::TEnumMedium m);
  void SetWndSupport(HWND wnd);
  void SetDeviceId(std::int32_t id);
  void SetNewPhysAddr(std::uint16_t a);
  void SetOldPhysAddr(std::uint16_t a);
  void SetProg(tagEIB_BASE_PROGRAMMING* p);
  void SetMode(std::int16_t m);
  void SetRS232Options(IxarZielsystemD::TZielsystem::tagRS232Options o);
  void SetClientBufferSize(std::uint32_t n);
  void SetProgressDialog(HWND wnd);
  IxarZielsystemD::TEnumMedium GetMedium() const;
  HWND GetWndSupport() const;
  std::int32_t GetDeviceId() const;
  std::uint16_t GetNewPhysAddr() const;
  std::uint16_t GetOldPhysAddr() const;
  tagEIB_BASE_PROGRAMMING* GetProg() const;
  std::int16_t GetMode() const;
  IxarZielsystemD::TZielsystem::tagRS232Options GetRS232Options() const;
  std::uint32_t GetClientBufferSize() const;
  HWND GetProgressDialog() const;

  // Members, in this order.
  TStringList* pFirmwareIdList = nullptr;
  TEts2Cdi* pCdi = nullptr;
  TEtsDeviceParam* pDeviceParam = nullptr;
  IxarZielsystemD::TZielsystem* pZielsystem = nullptr;
  std::uint8_t bHardwareSoll[4] = {0, 0, 0, 0};  // HH, HL, LH, LL
  std::uint8_t bHardwareIst[4] = {0, 0, 0, 0};
  bool fNoOldData = true;
  bool fAllesUebertragen = false;
  bool fUeberschreibenRegler = false;
  bool fUeberschreibenHeizungsuhr = false;
  bool fUeberschreibenSzenen = false;
  bool fUeberschreibenSteuerfunktion1 = false;
  bool fUeberschreibenSteuerfunktion2 = false;
  THexMemoryData* pOldDataRegler = nullptr;           // 0x3AE-0x3B9
  THexMemoryData* pOldDataHeizungsuhr = nullptr;      // 0x428-0x47B
  THexMemoryData* pOldDataSzenen = nullptr;           // 0x3DE-0x426
  THexMemoryData* pOldDataSteuerfunktion1 = nullptr;  // 0x47C-0x483
  THexMemoryData* pOldDataSteuerfunktion2 = nullptr;  // 0x484-0x48B
  std::string sOldDataMeldung;

 private:
  // The core's view of `cdi`, when the caller gave none.
  std::unique_ptr<IxarZielsystemD::TEtsSchnittstelle> pEtsCdi;
  // Set once the read-out's stop of the device's application reached the
  // device or may have (it answered, if only with a damaged answer, or a
  // frame left and nothing answered: its answers may be what was lost),
  // until the application is started again or a download has begun to
  // write. A stop of which no frame left leaves the application running as
  // it was.
  bool fApplikationAngehalten = false;
  // How far the read-out's stop got: zuErreicht when the device answered it.
  IxarZielsystemD::TZielsystem::TZustellung eStopp = IxarZielsystemD::TZielsystem::zuNichtGesendet;
  // Starts the device's application again when the read-out left it
  // stopped or may have; the object's end does it, whichever way the road
  // ended, also after the user's abort. When the start fails, the log and
  // one message say how the application stands: stopped when the device,
  // asked after a damaged answer, reports it stopped, or when a stop the
  // device answered is followed by a start of which nothing left; otherwise
  // not known (the start or the stop went unanswered, the device cannot
  // say). A device that reports its application running needs no message.
  void ApplikationWiederStarten() noexcept;
  // The run state of the device's application as the device reports it:
  // 1 running, 0 stopped, -1 when it cannot be learnt (the bus form of the
  // system information does not carry it, the device does not answer).
  int ApplikationIstLesen() noexcept;
};

}  // namespace K472Zielsystem
