#pragma once
// Support classes over the ETS connection: device parameters by number
// (display order) with the communication objects their values bring, the
// project's group-address tree, the ETS profile and ETS's progress meter.
#include <Ets2Cdi.h>
#include <K47Export.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One communication object that exists under a parameter value.
struct tagDAL_OBJECT_INFO {
  std::string Name;          // at most 100 characters
  std::string FunctionText;  // at most 100 characters
  std::int32_t ParameterValue = 0;
  std::int32_t CommObjectId = 0;
  std::int32_t ParameterId = 0;
  std::int16_t ObjectNumber = 0;
  std::uint8_t ObjectType = 0;  // type code 0..15
  std::int32_t DeviceObjectId = 0;
};

// The device parameters of one device. Results: 0 success, 1 parameter or
// object not found, 2 error while creating the objects, 3 ETS could not be
// read.
//
// A parameter value makes exactly the communication objects of that value
// exist: SetDeviceParamData(D, V, objects) removes the objects of display
// order D under other values (with their links) and answers the objects
// that exist under V.
class K47_EXPORT TEtsDeviceParam {
 public:
  TEtsDeviceParam(TEts2Cdi* cdi, int deviceId);
  int GetDeviceId() const { return DeviceId_; }
  TEts2Cdi* GetCdi() const { return Cdi_; }
  // The number of object slots of the device's application: the highest
  // object number of its communication objects plus one; 0 when unknown.
  std::int16_t GetMaxObjectNumber();

  std::uint8_t GetDeviceParamData(std::uint16_t displayOrder, std::int32_t& value,
                                  std::list<tagDAL_OBJECT_INFO>& objects);
  // Only the value; non-zero means failure.
  std::uint8_t GetDeviceParamData(std::uint16_t displayOrder, std::int32_t& value);
  std::uint8_t GetDeviceParamData(std::uint16_t displayOrder, long& value);
  std::uint8_t SetDeviceParamData(std::uint16_t displayOrder, std::int32_t value,
                                  std::list<tagDAL_OBJECT_INFO>& objects);
  // By parameter name ("DeviceId"): 0 written, 1 not found, other values
  // not readable or not written.
  std::uint8_t SetDeviceParamData(const std::string& name, std::int32_t value);

 private:
  // Finds the device parameter of a display order (or name).
  std::uint8_t Suche(std::uint16_t displayOrder, const std::string* name, DAL_DEVICE_PARAM& param,
                     DAL_PARAMETER& def);
  // The objects of a parameter value; `definiert` receives the number of
  // communication objects the value brings.
  std::uint8_t Objekte(const DAL_DEVICE_PARAM& param, std::int32_t value, std::list<tagDAL_OBJECT_INFO>& objects,
                       int* definiert = nullptr);

  TEts2Cdi* Cdi_;
  int DeviceId_;
};

// The device's group addresses and associations for its tables, built from
// ETS's links of the device's objects and the association map (sub-group id
// -> group address) the caller made.
//   group addresses: ascending, each once;
//   association entries: (index << 8) | object number, where index counts
//   the group addresses from 1 (index 0 is the physical address), ordered by
//   index, then object number.
// Results: 0 success, 1 not read yet or no connection, 2 a link's address
// is unknown.
class K47_EXPORT TEtsDeviceGrpAddrInfo {
 public:
  TEtsDeviceGrpAddrInfo(TEtsDeviceParam* param, std::map<std::int32_t, std::uint16_t>* associations);
  std::uint8_t Read();
  std::uint8_t GetDataForGrpAddrTabelle(std::list<std::uint16_t>& addresses);
  std::uint8_t GetDataForVerbindungsTabelle(std::list<std::uint16_t>& entries);

 private:
  TEtsDeviceParam* Param_;
  std::map<std::int32_t, std::uint16_t>* Associations_;
  bool Gelesen_ = false;
  std::vector<std::uint16_t> Adressen_;
  std::vector<std::uint16_t> Eintraege_;
};

class K47_EXPORT TEtsSubGroup {
 public:
  int GetId() const { return Id_; }
  std::int16_t GetNumber() const { return Number_; }
  std::uint16_t GetAddress() const { return Address_; }
  std::int16_t GetAddressType() const { return AddressType_; }
  const std::string& GetName() const { return Name_; }

 private:
  friend class TEtsGruppenAdressen;
  int Id_ = 0;
  std::int16_t Number_ = 0;
  std::uint16_t Address_ = 0;
  std::int16_t AddressType_ = -1;
  std::string Name_;
};

class K47_EXPORT TEtsMiddleGroup {
 public:
  int GetId() const { return Id_; }
  std::int16_t GetNumber() const { return Number_; }
  const std::string& GetName() const { return Name_; }
  TEtsSubGroup* GetSubGroupFirst();
  TEtsSubGroup* GetSubGroupNext();

 private:
  friend class TEtsGruppenAdressen;
  int Id_ = 0;
  std::int16_t Number_ = 0;
  std::string Name_;
  std::vector<std::unique_ptr<TEtsSubGroup>> Subs_;
  std::size_t Pos_ = 0;
};

class K47_EXPORT TEtsMainGroup {
 public:
  int GetId() const { return Id_; }
  std::int16_t GetNumber() const { return Number_; }
  const std::string& GetName() const { return Name_; }
  TEtsMiddleGroup* GetMiddleGroupFirst();
  TEtsMiddleGroup* GetMiddleGroupNext();

 private:
  friend class TEtsGruppenAdressen;
  int Id_ = 0;
  std::int16_t Number_ = 0;
  std::string Name_;
  std::vector<std::unique_ptr<TEtsMiddleGroup>> Middles_;
  std::size_t Pos_ = 0;
};

// The group addresses of the device's project as ETS holds them.
class K47_EXPORT TEtsGruppenAdressen {
 public:
  TEtsGruppenAdressen(TEts2Cdi* cdi, int deviceId);
  // Three levels (main/middle/sub) or two (main/sub) in the address texts.
  void SetThreeLevels(bool threeLevels) { ThreeLevels_ = threeLevels; }
  bool GetThreeLevels() const { return ThreeLevels_; }
  // Loads the project's main groups (dropping what was loaded before).
  bool LoadAllMainGroups();
  // Loads the middle and sub groups of the loaded main groups.
  bool LoadMidSubGroups();
  TEtsMainGroup* GetMainGroupFirst();
  TEtsMainGroup* GetMainGroupNext();
  // Creates the address in ETS (ETS assigns the id) and enters it into the
  // loaded tree; false when ETS refused.
  bool CreateGroupAddress(TEtsSubGroup*& subGroup, std::int16_t main, std::int16_t middle, std::int16_t sub,
                          const std::string& name);
  // The 16-bit address of a sub group; 0 when unknown.
  std::uint16_t GetGrpAddr(int subgroupId);
  // The address text of a sub group in the level form set; empty when unknown.
  std::string GrpAddrString(int subgroupId);

 private:
  TEtsSubGroup* SucheSub(int subgroupId);
  bool LadeMitte(TEtsMainGroup& main);

  TEts2Cdi* Cdi_;
  int DeviceId_;
  bool ThreeLevels_ = true;
  std::vector<std::unique_ptr<TEtsMainGroup>> Mains_;
  std::size_t Pos_ = 0;
};

// The ETS profile: sections and keys without regard to case; a missing key
// reads as its default. Bools are stored as 0 and 1.
class K47_EXPORT TEtsProfile {
 public:
  explicit TEtsProfile(TEts2Cdi* cdi) : Cdi_(cdi) {}
  bool Read(const std::string& section, const std::string& key, bool& value, bool defaultValue);
  bool Read(const std::string& section, const std::string& key, int& value, int defaultValue);
  bool Read(const std::string& section, const std::string& key, std::string& value, const std::string& defaultValue);
  bool Write(const std::string& section, const std::string& key, bool value);
  bool Write(const std::string& section, const std::string& key, int value);
  bool Write(const std::string& section, const std::string& key, const std::string& value);

 private:
  TEts2Cdi* Cdi_;
};

// ETS's progress meter with its texts and the user's abort.
class K47_EXPORT TEtsProgressDialog {
 public:
  // Opens a meter of its own, closed with this object.
  TEtsProgressDialog(TEts2Cdi* cdi, HWND owner);
  // Works on a meter the caller opened and closes.
  explicit TEtsProgressDialog(TEtsMeter* meter);
  ~TEtsProgressDialog();
  TEtsProgressDialog(const TEtsProgressDialog&) = delete;
  TEtsProgressDialog& operator=(const TEtsProgressDialog&) = delete;

  void EtsMeterSetPosition(int position);
  void EtsMeterSetText(const std::string& text);
  void EtsMeterSetText1(const std::string& text);
  void EtsMeterSetText2(const std::string& text);
  void EtsShowMeter(bool show);
  // True once the user asked to abort; stays true.
  bool EtsGetAbortFlag();

 private:
  TEts2Cdi* Cdi_ = nullptr;
  TEtsMeter* Meter_ = nullptr;
  bool Eigen_ = false;
  bool Abbruch_ = false;
};

// Prepares the named log file; the connection keeps no log of its own.
K47_EXPORT void LogInit(const std::string& fileName);
