#pragma once
// TDeviceInstanz: the abstract device instance, one object per ETS device
// that is open in the program. It holds the device's project records in
// four indexes, its live function objects, its group-address objects, a
// copy of the ETS device record it was made for, the streams of its stored
// project data (the BLOB) and the fixed paths of its files, and it moves the
// project data between ETS and the program.
//
// The device-specific subclass implements the abstract operations: it
// builds the objects of a new device, rebuilds them from the indexed
// records and writes and reads the inner sections of the BLOB.
//
// Construction, paths and lifetime are in DevInst.cpp; the record indexes,
// the BLOB format and loading and storing in Devinst_Db.cpp.
#include <Classes.h>
#include <DatenManager.h>
#include <DatenStruktur.h>
#include <EtsDal.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDataBasis;
class TEibHandle;
class TGrpAdrOrdner;
class TIxarGrpAdrBasis;
class TEtsDeviceParam;
class TEtsGruppenAdressen;

namespace K47 {

class TFormMainBasis;
class TFormVerwBasis;

class TDeviceInstanz {
 public:
  // Records of one System, keyed by Parent; equal keys keep insertion order.
  using TDatenMultiMap = std::multimap<int, TDatenStruktur>;
  using TDatenIterator = TDatenMultiMap::iterator;

  // The device record is copied byte for byte; the caller keeps its own.
  TDeviceInstanz(TFormMainBasis* owner, const DAL_DEVICE* device, TFormVerwBasis* formVerw);
  TDeviceInstanz(const TDeviceInstanz&) = delete;
  TDeviceInstanz& operator=(const TDeviceInstanz&) = delete;

  // ---- virtual operations, in their fixed order ---------------------------
  // Asked before a communication object is linked; false refuses the link.
  virtual bool DeviceRessourceCheckVerbindungen(int subgroupId, bool flag) = 0;
  // Called for ETS objects in state 2 or 3; the result is not used.
  virtual bool CheckEtsObjektStatus(signed char state);
  virtual ~TDeviceInstanz();
  // Builds the object tree of a device new to the program.
  virtual bool CreateNewDevice(HWND mainWnd) = 0;
  virtual bool UserDeviceMessage(HWND mainWnd, tagWmUserDevice* request) = 0;
  virtual int WmUserDatenTransport(HWND mainWnd, tagRecDatenTransport* request) = 0;
  // The data version text, the value of "Version=" in the BLOB.
  virtual std::string GetVersion() = 0;
  virtual bool VersionCheck(TDatenManager<TDatenStruktur>* daten, const std::string& version, bool flag) = 0;
  virtual bool GetCopyData(TDataBasis* objekt, TStringList* liste) = 0;
  // Creates the function objects from the indexed records.
  virtual void InitDataMainStruktur() = 0;
  virtual bool Einfuegen(TDataBasis* objekt, TStringList* liste) = 0;
  // Reads the data stream into the record indexes; appends the Handle of
  // every record read to the list.
  virtual bool CopyDBDatenToStruktur(std::list<int>& handles) = 0;
  // Writes the records of the live objects into the manager, and into the
  // stream as BLOB sections after the BlobInfo section.
  virtual void CopyStrukturDatenToDB(TDatenManager<TDatenStruktur>* daten, TMemoryStream* stream) = 0;
  virtual void CheckForDeleteGlobalDeviceObjects(bool flag) = 0;
  virtual bool Reset(bool flag) = 0;
  virtual TDataBasis* GetPointerFromHandle(int handle) = 0;
  virtual void SetPreviewData() = 0;
  virtual bool DatenAbgleich(bool flag1, bool flag2) = 0;
  // 0 none, 1 ask, 2 always this file.
  virtual void SetInitModus(char modus) = 0;
  virtual void SetInitDatei(const std::string& datei) = 0;
  virtual void SetImportDatei(const std::string& datei) = 0;
  virtual char GetInitModus() = 0;
  virtual std::string GetInitDatei() = 0;
  virtual std::string GetImportDatei() = 0;
  virtual int DeviceCommand(int command, int value);
  virtual bool VersionConvert(TMemoryStream* daten, const std::string& version);
  virtual int IxarImport(TMemoryStream* daten, bool flag);

  // ---- construction, paths and lifetime -----------------------------------
  void SetDevice(TDataBasis* device) { Device = device; }
  TDataBasis* GetDevice() const { return Device; }
  // The compiler-data file and the external blob file of the device: named
  // on first use "K472" + device id (+ "_k" while such a file exists) + the
  // extension, fixed for the instance's life; with nameOnly without folder.
  std::string GetCompilerFileName(bool nameOnly);
  std::string GetBlobFileName(bool nameOnly);

  int GetDeviceId() const { return DeviceId; }
  const DAL_DEVICE& GetEtsDevice() const { return EtsDevice; }
  TFormMainBasis* GetOwner() const { return Owner; }
  TFormVerwBasis* GetFormVerw() const { return FormVerw; }
  void SetFormVerw(TFormVerwBasis* formVerw) { FormVerw = formVerw; }
  TMemoryStream* GetDatenStream() const { return DatenStream; }
  TMemoryStream* GetCompDataStream() const { return CompDataStream; }
  TMemoryStream* GetCompilerOutputStream() const { return CompilerOutputStream; }
  const std::string& GetAutoSaveFile() const { return AutoSaveFile; }
  const std::string& GetAutoSaveDir() const { return AutoSaveDir; }
  const std::string& GetReconstructionFile() const { return ReconstructionFile; }
  const std::string& GetDeviceImageFile() const { return DeviceImageFile; }
  bool GetBlobUnlesbar() const { return BlobUnlesbar; }
  unsigned char GetDatenQuelle() const { return DatenQuelle; }
  void SetDatenQuelle(unsigned char quelle) { DatenQuelle = quelle; }
  std::map<int, TDataBasis*>* GetMapPointer() { return &MapPointer; }
  TEibHandle* GetEibHandle() const { return EibHandle; }

  // Physical address of an ETS device, "%02d.%02ld.%03ld" from area, line
  // and device address; empty when ETS does not deliver.
  std::string GetPhysAdr(int deviceId);

  // ---- record indexes and live objects ------------------------------------
  // Enters a stored record into the four indexes; a record whose Handle is
  // already indexed enters none.
  void FillDataMaps(const TDatenStruktur* record);
  TDataBasis* FindHandle(int handle);
  bool GetDataPointer(int handle, TDataBasis*& objekt);
  // The working record of the object, made when missing.
  TDatenStruktur* GetDatenSatz(TDataBasis* objekt);
  // The first record of the System under Parent (any Parent when Parent is
  // negative) with that Handle; a new record with field defaults is filed
  // when there is none. Never null; the pointer stays valid until the
  // record is deleted.
  TDatenStruktur* GetDatenSatz(int system, int parent, int handle);
  // Delete a record and the chain of secondary records behind it (by
  // Next), the chain from its end. A chain that leads back to a record
  // already taken stops there: the records taken are deleted and the
  // answer is false. True for a sound chain.
  bool DeleteDatenSatzAndNext(TDataBasis* objekt);
  bool DeleteDatenSatzAndNext(int system, int parent, int handle);
  bool DeleteNextDatenSatz(int system, int parent, int handle);
  void DeleteDatensatz(const TDatenStruktur* record);
  // Empties every per-System record map and the per-System index.
  void DeleteAll();
  std::pair<TDatenIterator, TDatenIterator> GetChildIteratorPair(TDataBasis* parent);
  void SetPointer2List(TDataBasis* objekt);
  bool DeletePointerFromList(TDataBasis* objekt);
  bool GetAllPointerFromDatentyp(std::int16_t datentyp, std::list<TDataBasis*>& liste, TDataBasis* parent);
  TDataBasis* GetPointerFromDatenTyp(TDataBasis* parent, std::int16_t datentyp);

  // ---- the BLOB -------------------------------------------------------------
  // The BlobInfo section: four lines, each ended by CR LF.
  std::string GetBlobInfoString();
  // Appends the content of the first section of that name in the source to
  // the destination; true when both its tags were found. A tag counts only
  // as a line of its own.
  bool ParseData(TMemoryStream* quelle, TMemoryStream* ziel, const std::string& name);
  // Replaces the content of the first section of that name; false (stream
  // unchanged) when it is missing or empty.
  bool ReplaceData(TMemoryStream* stream, TMemoryStream* neu, const std::string& name);
  // Appends an empty GlobalParam section when the stream has none.
  bool AddGlobalParamTagToBlob(TMemoryStream* stream);
  // Hands every project window the node list of its ExpandedTreeNodes section.
  void LoadExpandedTreeNodeData(TMemoryStream* stream);
  // Stores every project window's expanded nodes in the window.
  bool GetStatusFormAllFormVerw();

  // ---- load and store ---------------------------------------------------------
  bool GetDataFromServer(HWND mainWnd, bool initFormVerw, bool flag);
  // Write the project data to ETS, with and without the BlobInfo section.
  // True when ETS stored it; false (after message 9129) when ETS refused.
  bool WriteBlob(bool flag);
  bool WriteBlob();
  bool InitData();
  bool ClearDatenStream();
  void GetGrpAdrFromServer();
  void ClearDataMaps();
  bool WriteAll();
  bool CleanUpBlob(bool flag);
  bool CleanUpBlobDataDB();

 protected:
  // Where a BlobWrite goes: the device record and the inner sections are
  // brought up to date, `info` is put before the data stream's bytes.
  bool BlobSchreiben(const std::string& info);
  // The Debug copy of the data stream into the file named by `dateiKey`
  // when `schalterKey` is set and that file exists.
  void DebugKopie(const std::string& schalterKey, const std::string& dateiKey);
  // Finds the content of a section: start and end (end may lie before start
  // for an empty section); false when a tag is missing.
  bool FindSection(TMemoryStream* stream, const std::string& name, std::int64_t& start, std::int64_t& ende);
  std::string DateiName(std::string& member, const std::string& ordner, const std::string& ext, bool nameOnly);
  bool DeleteKette(int system, int parent, int handle, std::vector<int> besucht);

  // ---- members, in their fixed order ----------------------------------------
  unsigned char DatenQuelle = 1;  // 1 the ETS project, 0 a file (DatenDateiName)
  bool GrpAdrGeladen = false;
  bool BlobUnlesbar = false;
  std::string CompilerFileName;
  std::string BlobFileName;
  TEibHandle* EibHandle = nullptr;
  std::map<int, std::unique_ptr<TDatenMultiMap>> MapSystem;  // per System, keyed by Parent
  std::multimap<int, TDatenStruktur> MapParent;
  std::map<int, TDatenStruktur> MapHandle;
  std::multimap<int, TDatenStruktur> MapTyp;
  std::multimap<int, TDatenStruktur>::iterator IterTyp, IterTypEnd;  // the subclass's walk by Typ
  TEtsDeviceParam* EtsDeviceParam = nullptr;
  std::map<int, std::uint16_t> GrpAdrCache;  // sub-group id -> group address
  bool Silent = false;
  bool AskBeforeDelete = true;
  std::map<int, TDataBasis*> MapPointer;  // live objects by Handle, owned
  int SecondId = -1;
  std::string ErrorKontext = "0";
  std::string DatenDateiName = "0";
  std::string SectionVersion, SectionDB, SectionCompData, SectionBlobInfo, SectionGlobalParam,
      SectionExpandedTreeNodes;
  TDataBasis* Device = nullptr;  // the device system object; also in MapPointer
  TFormMainBasis* Owner;
  TFormVerwBasis* FormVerw;
  DAL_DEVICE EtsDevice;
  TGrpAdrOrdner* GrpAdrOrdner = nullptr;
  TEtsGruppenAdressen* EtsGruppenAdressen = nullptr;
  TMemoryStream* DatenStream = nullptr;
  std::map<int, TIxarGrpAdrBasis*> GrpAdrMainMap;
  std::map<int, TIxarGrpAdrBasis*> GrpAdrMap;  // middle and sub groups
  int DeviceId = 0;
  TMemoryStream* CompDataStream = nullptr;
  TMemoryStream* CompilerOutputStream = nullptr;
  std::string TagVersionBegin, TagVersionEnde, TagDBBegin, TagDBEnde, TagCompDataBegin, TagCompDataEnde,
      TagBlobInfoBegin, TagBlobInfoEnde, TagGlobalParamBegin, TagGlobalParamEnde, TagExpandedTreeNodesBegin,
      TagExpandedTreeNodesEnde;
  std::string AutoSaveFile;
  std::string AutoSaveDir;
  std::string ReconstructionFile;
  std::string DeviceImageFile;
};

}  // namespace K47
