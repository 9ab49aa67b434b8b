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

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDataBasis;
class TEibHandle;
class TEtsObjekt;
class TObjektBasis;
class TIxarGrpAdrSub;
class TEtsProgressDialog;
struct tagDAL_OBJECT_INFO;
class TEtsMainGroup;
class TEtsMiddleGroup;
class TEtsSubGroup;
class TEts2Cdi;
class TGrpAdrOrdner;
class TIxarGrpAdrBasis;
class TEtsDeviceParam;
class TEtsGruppenAdressen;

namespace K47 {

class TFormMainBasis;
class TFormVerwBasis;
class TDeviceInstanz;

// Why a device's data cannot be read when ETS holds more of them than its
// link carries (`groesse` bytes).
std::string DatenZuGrossText(unsigned long groesse);
// ETS refused to read the device's objects (or their links): nothing can
// be said of them.
std::string EtsObjekteUnlesbarText();
// ETS's present objects of a device (CreateEtsDBList's list) by device
// object id.
using TEtsObjekteNachId = std::map<int, const DAL_DEVICE_OBJECT*>;
TEtsObjekteNachId EtsObjekteNachId(const std::list<DAL_DEVICE_OBJECT>& objekte);
// Whether ETS holds an object under the device object id and number the
// object names: its id is current (whether of its communication object,
// TDeviceInstanz::EtsObjektStimmt tells).
bool EtsIdAktuell(const TEtsObjekteNachId& etsObjekte, const TEtsObjekt& objekt);
// The device has 1 to 14 buttons: a button count from ETS's device
// parameter 61 outside that range is refused with this text.
bool TastenAnzahlGueltig(std::int32_t tasten);
std::string TastenAnzahlFehler(std::int32_t tasten);

// One link of a communication object: ETS sub-group id and group address.
struct RecGroupAddress {
  std::int32_t SubGroupId = 0;
  std::uint16_t GroupAddress = 0;
};

// The device and project texts of the device, its physical address and its
// type number (GetDeviceEtsInfo).
struct tagRecDeviceEtsInfo {
  std::string DeviceText198;  // the device record's text at byte 198
  std::string DeviceText34;   // the device record's text at byte 34
  std::string ProjectText;    // the project record's text at byte 18
  std::string PhysAdr;
  std::string TypNummerText;
  int TypNummer = 0;
};

// The request that lParam of WM_USER_OBJEKTFLAG points to; only the device
// object id, the flag kind (0 communication, 1 read, 2 write, 3 transmit,
// 4 update, 5 none) and the value (0 off) are read.
struct tagRecObjektFlag {
  std::uint8_t Reserve0[16] = {};
  std::int32_t DeviceObjectId = 0;  // @16
  std::uint8_t Reserve20[20] = {};
  std::int32_t FlagArt = 0;         // @40
  std::int32_t FlagWert = 0;        // @44
};

// One ETS object of the project linked to a sub group, for the sub group's
// info view (GetObjektDataFromSubGroup), in the order of its fields.
struct tagRecLinkedObjectData {
  std::string PhysAdr;        // physical address of the object's device
  int ObjektNummer = 0;
  std::string DeviceText34;   // the device record's text at byte 34
  std::string DeviceText198;  // the device record's text at byte 198
  std::string Leer;
  std::string Funktion;       // the communication object's function text
  std::string Name;           // the communication object's name
  std::string TypText;
  bool Komm = false, Lesen = false, Schreiben = false, Uebertragen = false, Aktualisieren = false;
  std::string GrpAdrText;     // the object's group addresses in the current level form
  int Reserve = -1;
};

// The group-address selection dialog: shows the addresses of the middle-
// and-sub map, the object's current links preselected; the user's choice
// replaces the selection. Answers IDOK when the user confirmed. The dialog
// itself belongs to the dialogs; the device instance reaches it through the
// installed service (without one the dialog answers IDCANCEL).
class TDlgSelGrpAddrDienst {
 public:
  virtual ~TDlgSelGrpAddrDienst() = default;
  virtual int ShowModal(HWND mainWnd, int grpAdrLevel, TDataBasis* objekt, std::vector<RecGroupAddress>& auswahl,
                        std::map<int, TIxarGrpAdrBasis*>* grpAdrMap, TEtsGruppenAdressen* etsGruppen) = 0;
};
// Installs the service (not owned); null removes it.
void SetDlgSelGrpAddrDienst(TDlgSelGrpAddrDienst* dienst);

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
  // Whether global objects of the device were deleted; false when nothing was done.
  virtual bool CheckForDeleteGlobalDeviceObjects(bool flag) = 0;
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
  // The ETS project the device belongs to, as a short name for files and
  // lists: every project numbers its devices from 1 and all share the
  // per-user folder, so the auto-save files and the list of devices open for
  // editing are kept per project. Made from the project's id and ETS's work
  // folder of the project (empty when ETS cannot tell it), 16 hex digits.
  static std::string ProjektKennung(TEts2Cdi* cdi, int projectId);
  // False, after saying so, when ETS's device parameter 61 holds a button
  // count the device cannot have; true when it is valid, 0 or cannot be read.
  bool TastenAnzahlPruefen();
  const std::string& GetProjektKennung() const { return Projekt; }
  // This device's entry in the list of devices open for editing:
  // project name "/" device id.
  std::string GetNotClosedEintrag() const { return Projekt + "/" + std::to_string(DeviceId); }
  const std::string& GetReconstructionFile() const { return ReconstructionFile; }
  const std::string& GetDeviceImageFile() const { return DeviceImageFile; }
  bool GetBlobUnlesbar() const { return BlobUnlesbar; }
  unsigned char GetDatenQuelle() const { return DatenQuelle; }
  void SetDatenQuelle(unsigned char quelle) { DatenQuelle = quelle; }
  std::map<int, TDataBasis*>* GetMapPointer() { return &MapPointer; }
  TEibHandle* GetEibHandle() const { return EibHandle; }
  // Cleared after ETS changed a link, so the group addresses are read again.
  void SetGrpAdrGeladen(bool geladen) { GrpAdrGeladen = geladen; }

  // Physical address of an ETS device, "%02d.%02ld.%03ld" from area, line
  // and device address; empty when ETS does not deliver.
  std::string GetPhysAdr(int deviceId);

  // ---- ETS: group addresses and object links --------------------------------
  // Creates the group address in ETS and its tree objects; null when a
  // number is negative or ETS refused.
  TIxarGrpAdrSub* CreateGrpAddr(short main, short middle, short sub, const std::string& name);
  // Finds the ETS groups of the address (those not given) and makes their
  // tree objects when missing.
  bool InsertGrpAddr(std::uint16_t adresse, TEtsMainGroup* main, TEtsMiddleGroup* middle, TEtsSubGroup* sub);
  void MakeMidSubAdrGrp();
  void LinkObjectToGrpAddr(TDataBasis* objekt, short main, short middle, short sub, const std::string& name);
  bool LinkToSubGroup(int subgroupId, int handle, bool linkInEts);
  // Removes the link in ETS and locally; a link that ETS does not list is
  // removed locally. When ETS refuses, both sides keep it and the answer is
  // false.
  bool UnLinkFromSubGroup(int subgroupId, int deviceObjectId);
  bool UnLinkAllSubGroups(TDataBasis* objekt);
  void RemoveObjektVerbindung(int subgroupId, int deviceObjectId);
  // True when the ETS object has a link; raises for any other object.
  bool CheckObjectVerbunden(TDataBasis* objekt);
  // Makes the link the sending one, or not. A sending change whose relink
  // fails puts the old link back (or, when that fails too, removes the
  // object's local link), so ETS and the object agree.
  bool GrpAdrSendend(int subgroupId, int deviceObjectId, bool sendend);
  bool OpenDlgGrpAdrToObject(TDataBasis* objekt);
  // "main/middle/sub" with three levels, "main/sub" with two.
  static std::string GetGroupAddressString(std::uint16_t adresse, bool dreiStufen);
  bool GetGrpAdrNr(int subgroupId, std::string& text);
  bool GetGrpAdrNrAsZahl(int subgroupId, int& zahl);
  TEtsObjekt* GetObjectFromDeviceObjectId(int deviceObjectId);
  TEtsObjekt* GetObjectFromObjectNr(int objektNummer);

  // ---- ETS: device information and reconstruction import --------------------
  tagRecDeviceEtsInfo& GetDeviceEtsInfo(tagRecDeviceEtsInfo& info);
  std::uint16_t GetPhysAddr(int deviceId);
  // Takes over the rebuilt project data: the data are read and checked
  // before anything in ETS or the instance changes.
  bool ReconstructionItToolImport(TMemoryStream* stream, TEtsProgressDialog* dialog);
  // Links every rebuilt communication object in ETS as its records say
  // (first link sending); false when ETS refused a link (the others are made).
  bool LinkRebuiltObjectsInEts();

  // ---- ETS: object flags and linked-object data -----------------------------
  bool ChangeObjektFlag(tagRecObjektFlag* request);
  bool CheckObjektFlag(tagRecObjektFlag* request);
  bool GetObjektDataFromSubGroup(TIxarGrpAdrSub* sub, std::list<tagRecLinkedObjectData>* liste);
  // Appends the device's live communication objects linked to the sub
  // group; false without a sub group or a list.
  bool GetObjektDataFromSubGroup(TIxarGrpAdrSub* sub, std::list<TEtsObjekt*>* liste);
  bool SetObjIdentToData(int handle, signed char state);

  // ---- ETS: import, copy and id conversion ----------------------------------
  bool IxarCdiImport(TMemoryStream* stream, TEtsProgressDialog* dialog);
  bool IxarCdiCopy(TMemoryStream* stream, bool flag, TEtsProgressDialog* dialog);
  // mode 0 import (links matched by group address), 1 copy (links dropped).
  bool KonvertEtsIds(int mode, TEtsProgressDialog* dialog);
  bool KonvertEtsGAIds(TEtsObjekt* objekt, bool& adresseFehlt);
  bool UnlinkUnknownGA(TEtsObjekt* objekt);
  bool LinkEtsAssociationToObjekt(TEtsObjekt* objekt);
  bool KonvertEtsGAId(int& subgroupId, std::uint16_t adresse, std::string& fehler, int objektTyp);

  // ---- ETS: communication-object check ---------------------------------------
  // The options' database check: reports the objects of the device that
  // ETS lacks (by the rule of the open, EtsObjektStimmt) and switches off
  // in ETS the objects the device lacks.
  bool EtsObjektCheck();
  // ETS's objects and parameters of the device. False when ETS refused a
  // read (the lists then hold only what came before): that is no empty
  // device.
  bool CreateEtsDBList(std::list<DAL_DEVICE_PARAM>& parameter, std::list<DAL_DEVICE_OBJECT>& objekte);
  bool GetEtsIdFromObjNr(const std::list<DAL_DEVICE_PARAM>& parameter, const std::list<DAL_DEVICE_OBJECT>& objekte,
                         int& deviceParamId, int& deviceObjectId, int& commObjectId, std::uint8_t typCode,
                         std::int32_t objektNummer);
  // ETS's first present object of the number and type code, with its
  // communication object and device parameter, for which `passt` holds
  // (none: any); its ids go to the three ids.
  bool EtsObjektSuchen(const std::list<DAL_DEVICE_PARAM>& parameter, const std::list<DAL_DEVICE_OBJECT>& objekte,
                       std::uint8_t typCode, std::int32_t objektNummer,
                       const std::function<bool(const DAL_DEVICE_OBJECT&, const DAL_COMM_OBJECT&)>& passt,
                       int& deviceParamId, int& deviceObjectId, int& commObjectId);
  bool GetObjectNrFromParameterId(std::int32_t parameterId, std::int32_t wert, std::int32_t& objektNummer,
                                  const std::list<DAL_DEVICE_OBJECT>& objekte);

  // ---- the stored data and ETS at an open -------------------------------------
  // What ETS holds of the device: its present objects, their links, and
  // the objects whose flags are not those of their communication object in
  // the application (a user set them). False when ETS refused a read: then
  // nothing is known of the device.
  bool EtsKonfiguration(int& objekte, int& links, int& eigeneFlags);
  // ETS is the authority on links (a user links in ETS while the program
  // is closed), the stored data on which objects exist. A communication
  // object whose ETS object is not its own (EtsObjektStimmt: ETS no longer
  // knows its device object id, or knows it for another number or another
  // communication object) takes the ids of ETS's object of the same number
  // and the same communication object (EtsObjektDesObjekts), with that
  // object's links; the record follows. An object without such an ETS
  // object keeps its ids and links (the open says the disagreement). No
  // link is made or removed in ETS; a read ETS refuses changes nothing. The
  // open and a change given back both end with it.
  void EtsIdsAbgleichen();
  // Whether ETS's communication object is the object's own: the one that
  // the object's device parameter (display order) brings at the object's
  // value.
  bool KommObjektDesObjekts(const DAL_COMM_OBJECT& comm, const TEtsObjekt& objekt);
  // ETS's present object, not among vergeben, that stands for the object:
  // of its number and type code, and of its communication object.
  bool EtsObjektDesObjekts(const std::list<DAL_DEVICE_PARAM>& parameter,
                           const std::list<DAL_DEVICE_OBJECT>& etsObjekte, const std::set<int>& vergeben,
                           const TEtsObjekt& objekt, int& deviceParamId, int& deviceObjectId, int& commObjectId);
  // The one rule of agreement for every id: ETS holds a present object
  // under the device object id the object names, of its number and type
  // code and of its communication object; parameterId takes the id of the
  // parameter that brings it. An id that ETS knows for another
  // communication object is no agreement.
  bool EtsObjektStimmt(const TEtsObjekteNachId& etsObjekte, const TEtsObjekt& objekt, int* parameterId = nullptr);
  // The object's links become ETS's links of the device object, the
  // sending one first. False (the object unchanged) when ETS refused the
  // read.
  bool EtsLinksUebernehmen(TEtsObjekt* objekt, int deviceObjectId);
  // The objects on which the records and ETS disagree, by number and name:
  // ETS's objects without a record, records without their ETS object
  // (EtsObjektStimmt). Empty
  // when they agree (or there is no ETS); none when ETS refused to read the
  // device's objects, which tells nothing of them.
  std::optional<std::string> EtsUneinigkeit();
  // Says once what EtsUneinigkeit finds at the open (or that ETS could not
  // read the device's objects), and notes it.
  void AbgleichMelden();
  // Before a download: true when the records and ETS agree. Else false,
  // after saying so once (not again when this open said it already); also
  // false when ETS could not read the device's objects.
  bool DatenStimmenMitEts();

  // ---- ETS: communication objects by display order --------------------------
  TEtsDeviceParam* GetEtsDeviceParam();
  bool CheckObjectParamResult(std::uint8_t code, std::uint16_t displayOrder, std::int32_t wert);
  // Makes the objects of the value exist under the parent, as one change of
  // the device (or a step of the open one): the old objects are held once
  // the new value is set in ETS, and a refusal gives the old value, objects
  // and links back. In a change that was refused already it asks nothing.
  bool AddEtsObjectByDisplayOrder(std::uint16_t displayOrder, std::int32_t wert, bool fragen, TDataBasis* parent,
                                  std::int32_t basis);
  bool CreateObjects(std::list<tagDAL_OBJECT_INFO>& objekte, std::int32_t basis, std::uint16_t displayOrder,
                     TDataBasis* parent);
  // The live objects of the display order and its value in ETS; without
  // melden a display order that ETS does not know is answered false
  // without a message.
  bool GetEtsObjectByDisplayOrder(std::uint16_t displayOrder, std::int32_t& wert, std::list<TEtsObjekt*>& liste,
                                  bool melden = true);
  bool CheckIfDeleteObjectsAllowed(std::list<std::int32_t> displayOrders);
  bool DeleteObjektInstanzen(std::list<tagDAL_OBJECT_INFO>& objekte);
  // Removes a communication object that ETS no longer agrees with: its
  // links (in ETS where it still has them), its node, its records and the
  // object. False for a null object or one that is not a live
  // communication object of this device.
  bool DeleteEtsObjekt(TDataBasis* objekt);
  bool FillDONListWithEtsObjectsRecursivFromParent(std::list<std::int32_t>& liste, TDataBasis* parent);

  // ---- one change of the device, all or nothing ------------------------------
  // Every road that makes or removes ETS communication objects runs as one
  // change of the device. Its start notes the records, the live objects,
  // what each communication object holds (links and values, written to its
  // record or not) and what the subclass keeps of its own
  // (AenderungMerken). While it is open, an object that goes is held: out
  // of the object index, with its records gone, but not deleted; every
  // device parameter set in ETS is noted once, with its value before, the
  // objects it took away and their flags; and an object's links in ETS are
  // noted before the change first links or unlinks it. The change ends
  // kept: the held objects go for good. Or, when anything on the way was
  // refused (ETS refused a parameter or an object, the user said No, a step
  // of the road failed, the road was broken off by an exception), it is
  // given back as a whole: the objects made go, the held objects and the
  // records come back, every object reads its record again and each
  // communication object holds what it held at the start, the links of the
  // objects that stay are in ETS as they were, ETS gets the old parameter
  // values with the old objects bound to its objects again, with their
  // flags and links, and the subclass puts back its own
  // (AenderungZurueckgenommen). Changes nest: an
  // inner one that is refused refuses the whole; the outermost one decides.
  void BeginneAenderung();
  // Ends the innermost change; behalten false refuses it. Without an open
  // change (ClearDataMaps dropped it): nothing.
  void EndeAenderung(bool behalten);
  // Something inside the open change was refused; the change will be given
  // back. Without an open change: nothing.
  void VerweigereAenderung();
  bool AenderungOffen() const { return Aenderung != nullptr; }
  bool AenderungVerweigert() const;
  // A refusal of the open change has been shown to the user.
  bool AenderungGemeldet() const { return Aenderung && Aenderung->Gemeldet; }
  // A refusal within the open change is not shown (a trial whose outcome
  // the caller reads).
  void AenderungStill() {
    if (Aenderung) Aenderung->Gemeldet = true;
  }
  // One change for a scope, in two kinds named by how the scope ends when
  // nothing is said. Either way a scope left by an exception gives the
  // change back: a road broken off half-way is never kept.
  //
  // What both kinds share: the change begins with the scope and ends with
  // it, given back when the scope is left by an exception.
  class TAenderungsBereich {
   public:
    TAenderungsBereich(const TAenderungsBereich&) = delete;
    TAenderungsBereich& operator=(const TAenderungsBereich&) = delete;

   protected:
    TAenderungsBereich(TDeviceInstanz& inst, bool gut)
        : Inst(inst), Ausnahmen(std::uncaught_exceptions()), Gut(gut) {
      Inst.BeginneAenderung();
    }
    ~TAenderungsBereich() { Inst.EndeAenderung(Gut && std::uncaught_exceptions() <= Ausnahmen); }
    TDeviceInstanz& Inst;
    const int Ausnahmen;
    bool Gut;
  };
  // TAenderungSonstZurueck: given back unless Behalten() was called; kept
  // then, unless something inside was refused.
  class TAenderungSonstZurueck : public TAenderungsBereich {
   public:
    explicit TAenderungSonstZurueck(TDeviceInstanz& inst) : TAenderungsBereich(inst, false) {}
    void Behalten() { Gut = true; }
  };
  // TAenderungSonstBehalten: kept unless Verwerfen() was called or
  // something inside was refused.
  class TAenderungSonstBehalten : public TAenderungsBereich {
   public:
    explicit TAenderungSonstBehalten(TDeviceInstanz& inst) : TAenderungsBereich(inst, true) {}
    void Verwerfen() { Gut = false; }
  };

  // ---- ETS: group address lookup and association table ----------------------
  TEtsGruppenAdressen* LoadGrpAdr();
  std::string GetNextHighestAndFreeGrpAddr(std::int32_t& stufen, std::string& text);
  bool GetSubGroupAddressInfo(std::int32_t subgroupId, RecGroupAddress& adresse, std::string& fehler);
  bool GetEtsAssociationTable(std::int32_t deviceObjectId, std::list<RecGroupAddress>& liste, std::string& fehler);
  // Asks ETS anew for every address (the cache is emptied first).
  bool GetAssociationTable(std::map<std::int32_t, std::uint16_t>& tabelle);
  bool UpdateObjectAssociations();
  // Asks ETS anew for every address (the cache is emptied first).
  bool UpdateGroupAddressFromId();
  // False, after a message naming the objects, when an object is linked to
  // 0/0/0, which is no group address; the download roads ask before they
  // send anything.
  bool CheckKeineNullAdresse();
  // Forgets the addresses read so far; the main window calls it at every
  // ETS callback, since the instance lives across callbacks and the user may
  // change addresses in ETS between them.
  void ClearGrpAdrCache() { GrpAdrCache.clear(); }
  bool GetGrpAdrDataPointer(int id, TIxarGrpAdrBasis*& objekt);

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
  // Removes the object's node from every project window, not only the
  // active one, before the object goes.
  void DeleteNodeAllFormVerw(TDataBasis* objekt);
  // Removes an object: its record with its chain, its node in every window,
  // the object (held while a change is open).
  void EntferneObjekt(TDataBasis* objekt);
  bool GetAllPointerFromDatentyp(std::int16_t datentyp, std::list<TDataBasis*>& liste, TDataBasis* parent);
  TDataBasis* GetPointerFromDatenTyp(TDataBasis* parent, std::int16_t datentyp);

  // ---- the BLOB -------------------------------------------------------------
  // The BlobInfo section: four lines, each ended by CR LF.
  std::string GetBlobInfoString();
  // Appends the content of the first section of that name in the source to
  // the destination; true when both its tags were found. A tag counts only
  // as a line of its own.
  bool ParseData(TMemoryStream* quelle, TMemoryStream* ziel, const std::string& name);
  // The DB section of data to import into the device: complete and holding
  // the device system's record, every record typed as the device system
  // reading as one. False (after one message with the caption) otherwise: an
  // empty or cut section would replace the device by nothing, another record
  // retyped would stand in for the device system.
  bool ImportAbschnittDB(TMemoryStream* quelle, TMemoryStream* ziel, const std::string& caption);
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
  // A device without stored data (or whose data hold no communication
  // object) made new, stored and read back into `daten`. Where ETS holds
  // links on its objects (a configured device whose data are gone), only
  // after the user's Yes; false (ETS unchanged) on No.
  bool OhneDatenNeuErstellen(HWND mainWnd, bool flag, unsigned char*& daten, unsigned long& laenge);
  // Whether ETS holds the parameters of a new device for it, nothing a user
  // chose: those of 100 and above all at their defaults (as ETS adds a
  // device), or each as a device new to the program has it, compared both
  // ways (the value the making sets, the default where it sets none). The
  // base knows of no new device's values and answers true.
  virtual bool ParameterEinesNeuenGeraets(HWND mainWnd);
  // The Debug copy of the data stream into the file named by `dateiKey`
  // when `schalterKey` is set and that file exists.
  void DebugKopie(const std::string& schalterKey, const std::string& dateiKey);
  // Finds the content of a section: start and end (end may lie before start
  // for an empty section); false when a tag is missing.
  bool FindSection(TMemoryStream* stream, const std::string& name, std::int64_t& start, std::int64_t& ende);
  std::string DateiName(std::string& member, const std::string& ordner, const std::string& ext, bool nameOnly);
  bool DeleteKette(int system, int parent, int handle, std::vector<int> besucht);
  // ETS side helpers (Devinst_GrpAdr, Devinst_Objekte, Devinst_Ets).
  // A record manager with the device's current records.
  std::unique_ptr<TDatenManager<TDatenStruktur>> AktuelleDatensaetze();
  // The live ETS objects for the entries, and whether one of them is linked;
  // asks once (9044) when linked objects would go. False when refused.
  bool SammleObjektInstanzen(std::list<tagDAL_OBJECT_INFO>& objekte, std::vector<TEtsObjekt*>& liste);
  void LoescheObjektInstanzen(const std::vector<TEtsObjekt*>& liste);
  // Sets the old value of the display order again and binds the old objects
  // to the objects ETS makes for it, with their links (and, when given, the
  // ETS flags noted for each); false when ETS does not take the value back.
  // One link of a device object in ETS.
  struct TEtsLink {
    std::int32_t SubGroupId = 0;
    bool Sendend = false;
  };
  // With a noted step, the links ETS held for each of its objects are put
  // back on ETS's object of that number as well.
  bool BindeObjekteWieder(std::uint16_t displayOrder, std::int32_t wert, const std::vector<TEtsObjekt*>& alte,
                          const std::vector<std::array<std::int16_t, 5>>* flags = nullptr,
                          const std::map<int, std::vector<TEtsLink>>* etsLinks = nullptr);
  void SetzeKnotenBild(TDataBasis* objekt);
  TEts2Cdi* Cdi() const;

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
  std::string Projekt;
  std::string AutoSaveFile;
  std::string AutoSaveDir;
  std::string ReconstructionFile;
  std::string DeviceImageFile;
  // The device information last read from ETS; GetDeviceEtsInfo answers it
  // once the connection to ETS is lost, so that the auto-save still names
  // the device's type.
  std::optional<tagRecDeviceEtsInfo> EtsInfoGelesen;
  // What the last open said of the records and ETS disagreeing (or of
  // ETS's refused read): the download does not say it again.
  std::string AbgleichGemeldet;

  // ---- the open change ----------------------------------------------------------
  // What the subclass notes at the start of a change and puts back when the
  // change is given back (after the records and objects are back).
  virtual void AenderungMerken() {}
  virtual void AenderungZurueckgenommen() {}
  // A device parameter set in ETS during the change, noted before ETS was
  // asked; Flags holds the ETS flags of each old object (comm, read, write,
  // transmit, update); EtsLinks the links ETS held for each object the
  // parameter had, by object number, also for one that no live object
  // stands for under its id.
  struct TEtsSchritt {
    std::uint16_t DisplayOrder = 0;
    std::int32_t Wert = 0;
    std::vector<TEtsObjekt*> Alte;
    std::vector<std::array<std::int16_t, 5>> Flags;
    std::map<int, std::vector<TEtsLink>> EtsLinks;
  };
  // What a communication object holds at the start of a change, written
  // to its record or not (a link removed through ETS's message is removed
  // from the object only): the change given back puts it back after the
  // object read its record.
  struct TEtsObjektStand {
    std::vector<RecGroupAddress> Links;
    std::array<bool, 6> Flags{};
    bool Flag = false;
    int Wert = 0;
    int Auswahl = 0;
    signed char EtsStatus = 0;
  };
  struct TAenderungsStand {
    // Its scopes not yet ended: nested changes are one.
    int Tiefe = 1;
    std::map<int, TDatenMultiMap> Datensaetze;
    std::map<int, TDataBasis*> Objekte;
    std::map<TEtsObjekt*, TEtsObjektStand> EtsObjekte;
    // The links ETS held for a device object before the change first
    // linked or unlinked it, by device object id.
    std::map<int, std::vector<TEtsLink>> EtsLinks;
    TDataBasis* Device = nullptr;
    std::vector<TEtsSchritt> EtsSchritte;
    // Objects that went during the change, not yet deleted.
    std::vector<TDataBasis*> Gehalten;
    bool Verweigert = false;
    // A refusal has been shown to the user: one message per change.
    bool Gemeldet = false;
  };
  // Notes a device parameter before ETS is asked to set it, with the
  // objects ETS holds for it: the first time in the open change only.
  void MerkeEtsSchritt(std::uint16_t displayOrder, std::int32_t wert, const std::vector<TEtsObjekt*>& alte,
                       const std::list<tagDAL_OBJECT_INFO>& etsObjekte = {});
  void AenderungGeben(TAenderungsStand& stand);
  // Gives the change back, in five steps, each named after what it does.
  void AenderungZuruecknehmen(TAenderungsStand& stand);
  // The objects made during the change go, those held come back; answers
  // the objects of the start.
  std::set<TDataBasis*> ObjekteWieAmAnfang(TAenderungsStand& stand);
  // The records as they were; every object reads its record again.
  void DatensaetzeWieAmAnfang(TAenderungsStand& stand);
  // Each communication object of the start holds what it held then.
  void EtsObjektStaendeWieAmAnfang(const TAenderungsStand& stand, const std::set<TDataBasis*>& alte);
  // ETS: the links of the objects that stayed, as they were.
  void EtsLinksWieAmAnfang(const TAenderungsStand& stand);
  // ETS: each device parameter its value before, the old objects bound to
  // ETS's objects again.
  void EtsParameterWieAmAnfang(TAenderungsStand& stand);
  // Notes the links ETS holds for the device object, before the open change
  // first links or unlinks it. Without an open change: nothing.
  void MerkeEtsLinks(int deviceObjectId);
  // ETS's links of a device object; false when ETS could not tell them.
  bool LiesEtsLinks(int deviceObjectId, std::vector<TEtsLink>& links);
  // Gives the device object in ETS exactly these links, with their sending
  // flags.
  void SetzeEtsLinks(int deviceObjectId, const std::vector<TEtsLink>& links);
  // Puts the ETS flags noted for an object onto the ETS object it is bound to now.
  void SetzeEtsFlags(TEtsObjekt* objekt, const std::array<std::int16_t, 5>& flags);
  // The record of a Handle in a System, null when there is none.
  TDatenStruktur* FindeDatenSatz(int system, int handle);
  // The open change, null without one.
  std::unique_ptr<TAenderungsStand> Aenderung;
  // The change's scopes are held in TAenderungsHalt, also those whose
  // change a reload (ClearDataMaps) dropped: from the first of all to the
  // end of the last, the main form holds what comes from outside the change.
  void AenderungsHaltNehmen();
  void AenderungsHaltGeben();
};

}  // namespace K47
