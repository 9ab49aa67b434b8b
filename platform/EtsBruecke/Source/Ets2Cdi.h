#pragma once
// The plug-in's connection to ETS. Every database read and write, the BLOB,
// the profile, the progress meter and the bus go to etshost over the local
// socket named in the environment variable K47_ETS_SOCKET; ETS's callbacks
// arrive on the same connection and are delivered as the events below, on
// the thread that runs ProcessMessages.
//
// Without a connection (variable missing, host gone) every call fails the
// way the callers expect of a failed ETS call: Dal reads answer DAL_ERR,
// boolean calls false, the bus calls a failure code.
#include <EtsDal.h>
#include <K47Export.h>
#include <WinUser.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TEts2Cdi;

// One open progress meter of ETS; made by CoMeterDlgOpen, freed by
// CoMeterDlgClose or with the connection.
class K47_EXPORT TEtsMeter {
 public:
  TEts2Cdi* Cdi() const { return Cdi_; }
  std::int32_t Id() const { return Id_; }

 private:
  friend class TEts2Cdi;
  TEtsMeter(TEts2Cdi* cdi, std::int32_t id) : Cdi_(cdi), Id_(id) {}
  TEts2Cdi* Cdi_;
  std::int32_t Id_;
};

// Result of the bus calls when there is no connection to ETS.
constexpr int EIB_ERR_NO_CONNECTION = 2;

// How far the telegram of a bus call got, as ETS's result tells it.
enum class TEibZustellung {
  // It could not be sent: 3 no connection to the address, 4 the device not
  // addressed, 9 and 43 no port, 27 not sent, 34 and 46 no bus link. The
  // device took no part.
  NichtGesendet,
  // It went out, but its transport connection timed out unanswered (52):
  // nothing says whether the device took it. A device that is not there and
  // one whose answers are lost give the same result.
  Unbeantwortet,
  // Success, or another failure after the telegram went out: the device
  // took it, or may have.
  Erreicht
};
K47_EXPORT TEibZustellung EibZustellung(std::int32_t code);

class K47_EXPORT TEts2Cdi {
 public:
  // Connects to etshost at once; `owner` is the form that owns the
  // connection (not used), `moduleName` the plug-in module name.
  TEts2Cdi(void* owner, const std::string& moduleName, bool flag);
  TEts2Cdi(const TEts2Cdi&) = delete;
  TEts2Cdi& operator=(const TEts2Cdi&) = delete;
  virtual ~TEts2Cdi();

  // ---- the event loop -------------------------------------------------
  // Waits up to `waitMs` (-1: without bound) for messages from ETS and
  // delivers every callback that has arrived, each as its event. Returns
  // false once the connection is gone and no callback is left.
  bool ProcessMessages(int waitMs = 0);
  // A descriptor that is readable while ETS has something for the loop (a
  // message on the socket, or a callback that arrived while the plug-in
  // waited for an answer, or the loss of the connection); a host loop
  // watches it and then calls ProcessMessages(0). -1 when no connection was
  // ever made.
  int GetWaitFd() const { return Fd_ >= 0 || Verloren_ || SitzungBeendet_ ? Warten_ : -1; }
  // The socket itself, for tests that speak the wire protocol directly.
  int GetConnectionFd() const { return Fd_; }
  bool IsConnected() const { return Fd_ >= 0; }
  // True once a connection to ETS was made and then lost (ETS ended, or a
  // broken message); the wait descriptor then stays readable.
  bool ConnectionLost() const { return Verloren_; }
  // True once ETS ended the session after it had set the project back
  // (OnSitzungsEnde): the connection is closed, and that is no loss.
  bool SitzungBeendet() const { return SitzungBeendet_; }
  // Reads what ETS has sent so far without waiting and without delivering
  // a callback: callbacks wait for the loop (the wait descriptor stays
  // readable), the end of the session is acted on at once. For a host loop
  // that holds callbacks back for a while (a change is open) but must still
  // hear that ETS ended the session.
  void SitzungsEndeSuchen();

  // ---- events (all but the stop request answer result and finished) ----
  std::function<void()> OnWmUserSvStop;
  // ETS has set the project back to the session's last lasting point and
  // ended the session (TEtsArt::SitzungsEnde), wherever the message met the
  // plug-in: in the loop, or in place of the answer to a request. The
  // connection is closed before the handler runs, and no callback that came
  // before is delivered any more. The handler ends the program at once; it
  // sends nothing and asks the user nothing. Nothing is answered.
  std::function<void()> OnSitzungsEnde;
  std::function<void(bool& finished, int& result, int deviceId)> OnCdiEditParameters;
  std::function<void(bool& finished, int& result, int marker, int deviceId, const std::string& text)>
      OnCdiCreateDevice;
  std::function<void(bool& finished, int& result, int deviceId)> OnCdiDeleteDevice;
  std::function<void(bool& finished, int& result, std::uint16_t mode, tagEIB_BASE_PROGRAMMING* prog,
                     std::uint16_t oldAddress, std::uint16_t newAddress, int deviceId, HWND wnd)>
      OnCdiDoDownload2;
  std::function<void(bool& finished, int& result, int deviceId, std::int16_t objectNumber, int subgroupId)>
      OnCdiLinkObjToSubGroup;
  std::function<void(bool& finished, int& result, int deviceId, std::int16_t objectNumber, int subgroupId)>
      OnCdiUnlinkObjFromSubGroup;
  std::function<void(bool& finished, int& result, int deviceObjectId)> OnCdiEditObject;
  // The handler appends the names of the files ETS is to pack.
  std::function<void(bool& finished, int& result, std::vector<std::string>& files, int deviceId)>
      OnCdiExportDevice;
  std::function<void(bool& finished, int& result, int deviceId)> OnCdiImportDevice;
  std::function<void(bool& finished, int& result, int newDeviceId, int sourceDeviceId, bool flag)>
      OnCdiCopyDevice;
  // The handler may rewrite the file name; ETS receives it back.
  std::function<void(bool& finished, int& result, int mode, int applicationNumber, int deviceId,
                     std::string& fileName)>
      OnCdiDoReconstruct;

  // ---- database reads: answer DAL_OK, DAL_END or DAL_ERR ----------------
  // Mode 1 reads the first record matching the filters, 2 the next, 3 the
  // record of the id. Filters not used are -1. The record's Size must be set.
  int DalGetProjectData(int mode, int projectId, DAL_PROJECT* rec);
  int DalGetAreaData(int mode, int areaId, int projectId, DAL_AREA* rec);
  int DalGetLineData(int mode, int lineId, int areaId, DAL_LINE* rec);
  int DalGetDeviceData(int mode, int deviceId, int lineId, int areaId, int applicationId, int projectId,
                       DAL_DEVICE* rec);
  int DalGetDeviceObjectData(int mode, int deviceObjectId, int deviceId, DAL_DEVICE_OBJECT* rec);
  int DalGetDeviceParamData(int mode, int deviceParamId, int deviceId, DAL_DEVICE_PARAM* rec);
  int DalGetParameterData(int mode, int parameterId, int applicationId, int displayOrder, DAL_PARAMETER* rec);
  int DalGetCommunicationObjectData(int mode, int commObjectId, int parameterId, int applicationId,
                                    DAL_COMM_OBJECT* rec);
  int DalGetMaingroupData(int mode, int maingroupId, int projectId, DAL_MAINGROUP* rec);
  int DalGetMiddlegroupData(int mode, int middlegroupId, int maingroupId, DAL_MIDDLEGROUP* rec);
  int DalGetSubgroupData(int mode, int subgroupId, int middlegroupId, DAL_SUBGROUP* rec);
  int DalGetSubgroupToObjectData(int mode, int linkId, int subgroupId, int deviceObjectId,
                                 DAL_SUB_TO_OBJECT* rec);

  // The same reads with the record by reference.
  int DalGetProjectData(int mode, int projectId, DAL_PROJECT& rec) { return DalGetProjectData(mode, projectId, &rec); }
  int DalGetAreaData(int mode, int areaId, int projectId, DAL_AREA& rec) { return DalGetAreaData(mode, areaId, projectId, &rec); }
  int DalGetLineData(int mode, int lineId, int areaId, DAL_LINE& rec) { return DalGetLineData(mode, lineId, areaId, &rec); }
  int DalGetDeviceData(int mode, int deviceId, int lineId, int areaId, int applicationId, int projectId, DAL_DEVICE& rec) {
    return DalGetDeviceData(mode, deviceId, lineId, areaId, applicationId, projectId, &rec);
  }
  int DalGetDeviceObjectData(int mode, int deviceObjectId, int deviceId, DAL_DEVICE_OBJECT& rec) {
    return DalGetDeviceObjectData(mode, deviceObjectId, deviceId, &rec);
  }
  int DalGetDeviceParamData(int mode, int deviceParamId, int deviceId, DAL_DEVICE_PARAM& rec) {
    return DalGetDeviceParamData(mode, deviceParamId, deviceId, &rec);
  }
  int DalGetParameterData(int mode, int parameterId, int applicationId, int displayOrder, DAL_PARAMETER& rec) {
    return DalGetParameterData(mode, parameterId, applicationId, displayOrder, &rec);
  }
  int DalGetCommunicationObjectData(int mode, int commObjectId, int parameterId, int applicationId, DAL_COMM_OBJECT& rec) {
    return DalGetCommunicationObjectData(mode, commObjectId, parameterId, applicationId, &rec);
  }
  int DalGetMaingroupData(int mode, int id, int projectId, DAL_MAINGROUP& rec) { return DalGetMaingroupData(mode, id, projectId, &rec); }
  int DalGetMiddlegroupData(int mode, int id, int maingroupId, DAL_MIDDLEGROUP& rec) {
    return DalGetMiddlegroupData(mode, id, maingroupId, &rec);
  }
  int DalGetSubgroupData(int mode, int id, int middlegroupId, DAL_SUBGROUP& rec) { return DalGetSubgroupData(mode, id, middlegroupId, &rec); }
  int DalGetSubgroupToObjectData(int mode, int linkId, int subgroupId, int deviceObjectId, DAL_SUB_TO_OBJECT& rec) {
    return DalGetSubgroupToObjectData(mode, linkId, subgroupId, deviceObjectId, &rec);
  }

  // ---- lookups that ETS answers from its database in one request --------
  // The first device parameter of the device (in the order of the device
  // parameter enumeration) whose parameter has the display order
  // `displayOrder`, or with `name` the name `name`, and that parameter:
  // DAL_OK, DAL_END when there is none, DAL_ERR when ETS cannot read them.
  int DalFindDeviceParam(int deviceId, std::uint16_t displayOrder, const std::string* name, DAL_DEVICE_PARAM& param,
                         DAL_PARAMETER& def);
  // The device objects of the device that are present and whose
  // communication object belongs to the value `value` of parameter
  // `parameterId` (in the order of the device object enumeration), each with
  // its communication object; `defined` is the number of communication
  // objects that value brings. DAL_OK, or DAL_ERR when ETS cannot read them.
  struct TParamObjekt {
    DAL_DEVICE_OBJECT Objekt;
    DAL_COMM_OBJECT Kommunikation;
  };
  int DalGetParamValueObjects(int deviceId, int parameterId, std::int32_t value, std::vector<TParamObjekt>& objects,
                              int& defined);

  // ---- writes -----------------------------------------------------------
  // Links a device object to a sub group. sendFlag 1 makes the link the
  // sending one, -1 leaves that to ETS (the first link sends). Answers -1
  // when the link cannot be made, -2 when the group address has another
  // object type, 1 when linked.
  int CoLinkObjectToSubGroup(int deviceObjectId, int subgroupId, std::int16_t sendFlag, bool flag1, bool flag2,
                             bool flag3);
  bool CoUnlinkObjectFromSubGroup(int deviceObjectId, int subgroupId, bool flag);
  // Sets a device parameter; answers 1 when set, 0 when refused. The
  // communication objects of the new value exist afterwards, those of other
  // values are removed with their links.
  int CoSetDeviceParameterValueLong(int deviceParamId, std::int32_t value, bool flag1, bool flag2);
  // Object flags: 1 set, 0 error.
  int SqlSetDeviceObjectCommFlag(int deviceObjectId, bool value);
  int SqlSetDeviceObjectReadFlag(int deviceObjectId, bool value);
  int SqlSetDeviceObjectWriteFlag(int deviceObjectId, bool value);
  int SqlSetDeviceObjectTransFlag(int deviceObjectId, bool value);
  int SqlSetDeviceObjectUpdateFlag(int deviceObjectId, bool value);
  int SqlSetSubGroupToObjectSendFlag(int linkId, bool value);
  // Creates the group address main/middle/sub (main and middle groups as
  // needed) in the project of the device; answers the sub group's id, or
  // an existing sub group's id, or -1.
  int CoCreateGroupAddress(int deviceId, std::int16_t main, std::int16_t middle, std::int16_t sub,
                           const std::string& name);

  // ---- BLOB ---------------------------------------------------------------
  // The data stay owned by this object until the next BlobRead.
  bool BlobRead(unsigned char*& data, unsigned long& length, int deviceId);
  // The size of the data the last BlobRead could not fetch because they are
  // larger than the link carries; 0 when it failed for another reason or
  // succeeded.
  unsigned long BlobZuGross() const { return BlobZuGross_; }
  // The most a BlobRead or BlobWrite carries.
  static unsigned long BlobGrenze();
  bool BlobWrite(const unsigned char* data, unsigned long length, int deviceId);

  // ---- information, profile --------------------------------------------
  bool GetEtsInfo(tagETSINFO& info);
  std::string GetModulName() const { return ModuleName_; }
  bool ReturnToEts(int value);
  // 1 on success; a missing key yields the default.
  int ProfileRead(const std::string& section, const std::string& key, const std::string& defaultValue,
                  std::string& value);
  bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value);

  // ---- progress meter -----------------------------------------------------
  TEtsMeter* CoMeterDlgOpen(HWND owner, int style);
  bool CoMeterSetCaption(TEtsMeter* meter, const std::string& text);
  bool CoMeterDlgClose(TEtsMeter* meter);
  bool CoMeterSetPosition(TEtsMeter* meter, int position);
  // line 0 = main text, 1 and 2 = the two text lines
  bool CoMeterSetText(TEtsMeter* meter, int line, const std::string& text);
  bool CoMeterShow(TEtsMeter* meter, bool show);
  // True once the user asked to abort, or once the connection to ETS was
  // lost while the meter was open.
  bool CoMeterGetAbort(TEtsMeter* meter);

  // ---- bus: 0 success, 1 user break, other values failure ------------------
  int EibSetAddress(int value, std::uint16_t physicalAddress);
  int EibStartComm();
  int EibStopComm();
  int EibGetRomMask(std::uint16_t* mask);
  int EibReadMemBlock(std::uint8_t* buffer, std::uint16_t bufStart, std::uint16_t first, std::uint16_t last);
  int EibWriteMemBlock(const std::uint8_t* data, std::uint16_t bufStart, std::uint16_t first, std::uint16_t last,
                       std::uint8_t mask);
  int EibReadUserMemBlock(std::uint8_t* buffer, std::uint32_t bufStart, std::uint32_t first, std::uint32_t last);
  int EibWriteUserMemBlock(const std::uint8_t* data, std::uint32_t bufStart, std::uint32_t first,
                           std::uint32_t last, const std::uint8_t* mask);
  int EibResetEibBcu(std::uint16_t physicalAddress);
  int EibExecuteProcedure(HWND wnd, std::uint16_t physicalAddress, std::int32_t local, const EIB_PROCEDURE* program,
                          const _EIB_DOWNLOAD_IMAGE_SEGMENT* image);
  int EibDbDoDownload2(HWND wnd, int deviceId, std::uint16_t newAddress, std::uint16_t oldAddress,
                       const tagEIB_BASE_PROGRAMMING* prog, std::uint16_t mode);

 private:
  // Sends a request and waits for its answer; false without connection or
  // when the host refused the request.
  bool Frage(const class TEtsNachricht& anfrage, std::vector<std::uint8_t>& antwort);
  // A read that leaves ETS's database as it is: the same request within a
  // callback, without a write since, gets the answer it got before (ETS
  // changes nothing while it waits for a callback's answer).
  // `merken` false: only an answer that came in advance is taken, the
  // answer asked for is not kept; `gemerkt` tells whether it came from here.
  bool FrageGemerkt(const class TEtsNachricht& anfrage, std::vector<std::uint8_t>& antwort, bool merken = true,
                    bool* gemerkt = nullptr);
  // Keeps the answers ETS sent in advance (inside a callback).
  void BeigabeMerken(const std::vector<std::uint8_t>& payload);
  int DalLesen(int op, int mode, std::initializer_list<std::int32_t> filter, void* rec, std::size_t size);
  // The next record of the enumeration of kind `op` that ETS handed over
  // with its first record.
  struct TAufzaehlung;
  int DalWeiter(int op, TAufzaehlung& w, void* rec, std::size_t size);
  // Drops what was read: a write through the link, a callback's start or
  // end (ETS changes its database itself only in front of a callback).
  void Verwerfen();
  int FlagSetzen(int flag, int id, bool value);
  void Trennen(const std::string& grund);
  // The message is ETS's end of the session: it is acted on (the
  // connection closed, OnSitzungsEnde called) and true is answered.
  bool SitzungsEndeAnnehmen(const std::vector<std::uint8_t>& payload);
  void RueckrufAusfuehren(const std::vector<std::uint8_t>& payload);
  int BusAnfrage(const class TEtsNachricht& anfrage, std::vector<std::uint8_t>* daten = nullptr);

  std::string ModuleName_;
  int Fd_ = -1;
  int Warten_ = -1;   // epoll over the socket and Signal_
  int Signal_ = -1;   // eventfd: callbacks are queued, or the connection was lost
  bool Verloren_ = false;
  bool SitzungBeendet_ = false;
  // Callbacks that arrived while a request waited for its answer.
  std::deque<std::vector<std::uint8_t>> Wartend_;
  std::vector<unsigned char> Blob_;
  unsigned long BlobZuGross_ = 0;
  std::map<std::int32_t, std::unique_ptr<TEtsMeter>> Meters_;
  // What was read: the answers of reads by request (inside a callback), and
  // per record kind the enumeration in progress (one per kind, as ETS keeps
  // one cursor per kind). ETS hands the rest of an enumeration over with
  // its first record; the plug-in's "next" reads take them from here, as
  // if it had read on without pause. They hold for the stretch (Epoche_)
  // they were read in: after a write through the link or a callback
  // boundary the rest is read anew, by id, records removed meanwhile
  // skipped, as "next" would have done.
  struct TAufzaehlung {
    enum TZustand : std::uint8_t { Unbekannt, Fehlt, Da };
    std::vector<std::int32_t> Ids;
    std::vector<TZustand> Zustand;
    std::vector<std::vector<std::uint8_t>> Records;
    std::size_t Pos = 0;
    unsigned long Epoche = 0;
    // Reads `m` records of `size` bytes from position `ab` on, each as
    // present (its bytes) or gone.
    void RecordsLesen(class TEtsLeser& l, std::size_t ab, std::uint32_t m, std::size_t size);
  };
  std::map<int, TAufzaehlung> Aufzaehlungen_;
  std::map<std::vector<std::uint8_t>, std::vector<std::uint8_t>> Gemerkt_;
  unsigned long Epoche_ = 1;
  int ImRueckruf_ = 0;  // callbacks running (nested through a loop inside one)
};

class K47_EXPORT TEts2Cdi_Extended1 : public TEts2Cdi {
 public:
  using TEts2Cdi::TEts2Cdi;
};
