/*
 * Implements the helper classes over a TEts2Cdi connection. TEtsDeviceParam finds a device
 * parameter by display order or name and copies the communication objects ETS lists for a value
 * into tagDAL_OBJECT_INFO records. TEtsDeviceGrpAddrInfo walks the device's objects, their
 * sub-group links and the addresses to build a sorted address table and association entries.
 * TEtsGruppenAdressen loads the project's main, middle and sub groups into an owned tree that
 * First/Next cursors walk. TEtsProfile and TEtsProgressDialog forward to the connection's profile
 * and meter calls. Each DAL walk starts with DAL_FIRST and repeats with DAL_NEXT until a result
 * other than DAL_OK.
 */
#include "EtsHilfen.h"

#include <Win1252.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// Gives a zero-filled record whose Size field holds its own byte size, as every DAL query here is
// passed.
template <typename R>
R Satz() {
  R r{};
  r.Size = static_cast<std::uint16_t>(sizeof(R));
  return r;
}

// Counts a character at each byte that is not a UTF-8 continuation byte (10xxxxxx), so the cut
// always falls before a lead byte and never splits a character. For example, 101 two-byte
// characters (202 bytes) meet their 101st lead byte at i = 200 with zeichen at 100, so the string
// keeps 200 bytes; texts of 100 characters or fewer stay whole.
std::string Kuerzen(std::string s) {
  // at most 100 characters (UTF-8 aware)
  std::size_t zeichen = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (zeichen == 100) break;
      ++zeichen;
    }
  }
  s.resize(i);
  return s;
}

// Lowercases byte by byte with std::tolower; the unsigned char parameter keeps bytes above 127
// from reaching tolower as negative values.
std::string Klein(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
}  // namespace

// ---------------------------------------------------------------- TEtsDeviceParam

TEtsDeviceParam::TEtsDeviceParam(TEts2Cdi* cdi, int deviceId) : Cdi_(cdi), DeviceId_(deviceId) {}

// ETS answers each lookup in one request from its database.
std::uint8_t TEtsDeviceParam::Suche(std::uint16_t displayOrder, const std::string* name, DAL_DEVICE_PARAM& param,
                                    DAL_PARAMETER& def) {
  // Maps DAL results onto the class results: DAL_OK gives 0, DAL_END gives 1, and any other result
  // or a missing connection gives 3.
  if (!Cdi_) return 3;
  switch (Cdi_->DalFindDeviceParam(DeviceId_, displayOrder, name, param, def)) {
    case DAL_OK:
      return 0;
    case DAL_END:
      return 1;
    default:
      return 3;
  }
}

// Cdi_ is not checked here because every caller runs Suche first, which answers 3 without a
// connection. Found objects are appended, so entries already in the list stay. The count in
// `definiert` is the number ETS reports for the value, which may differ from the number of objects
// listed.
std::uint8_t TEtsDeviceParam::Objekte(const DAL_DEVICE_PARAM& param, std::int32_t value,
                                      std::list<tagDAL_OBJECT_INFO>& objects, int* definiert) {
  std::vector<TEts2Cdi::TParamObjekt> liste;
  int anzahl = 0;
  if (Cdi_->DalGetParamValueObjects(DeviceId_, param.ParameterId, value, liste, anzahl) != DAL_OK) return 3;
  // Each list element pairs a device object (e) with its communication object (c); names are
  // converted from Win1252 fields and cut to 100 characters.
  for (const auto& [e, c] : liste) {
    tagDAL_OBJECT_INFO info;
    info.Name = Kuerzen(Win1252Feld(c.Name));
    info.FunctionText = Kuerzen(Win1252Feld(c.Function));
    info.ParameterValue = c.ParameterValue;
    info.CommObjectId = c.CommObjectId;
    info.ParameterId = c.ParameterId;
    info.ObjectNumber = e.ObjectNumber;
    info.ObjectType = static_cast<std::uint8_t>(e.ObjectType);
    info.DeviceObjectId = e.DeviceObjectId;
    objects.push_back(info);
  }
  if (definiert) *definiert = anzahl;
  return 0;
}

std::uint8_t TEtsDeviceParam::GetDeviceParamData(std::uint16_t displayOrder, std::int32_t& value,
                                                 std::list<tagDAL_OBJECT_INFO>& objects) {
  DAL_DEVICE_PARAM p{};
  DAL_PARAMETER d{};
  if (auto r = Suche(displayOrder, nullptr, p, d)) return r;
  // The value is stored before the objects are fetched, so the caller has it even when Objekte
  // then fails with 3.
  value = p.Value;
  return Objekte(p, p.Value, objects);
}

std::uint8_t TEtsDeviceParam::GetDeviceParamData(std::uint16_t displayOrder, std::int32_t& value) {
  DAL_DEVICE_PARAM p{};
  DAL_PARAMETER d{};
  if (auto r = Suche(displayOrder, nullptr, p, d)) return r;
  value = p.Value;
  return 0;
}

// On failure the caller's long is left untouched.
std::uint8_t TEtsDeviceParam::GetDeviceParamData(std::uint16_t displayOrder, long& value) {
  std::int32_t v = 0;
  auto r = GetDeviceParamData(displayOrder, v);
  if (r == 0) value = v;
  return r;
}

std::uint8_t TEtsDeviceParam::SetDeviceParamData(std::uint16_t displayOrder, std::int32_t value,
                                                 std::list<tagDAL_OBJECT_INFO>& objects) {
  DAL_DEVICE_PARAM p{};
  DAL_PARAMETER d{};
  if (auto r = Suche(displayOrder, nullptr, p, d)) return r;
  // Any write result other than 1 is reported as 2.
  if (Cdi_->CoSetDeviceParameterValueLong(p.DeviceParamId, value, false, false) != 1) return 2;
  std::list<tagDAL_OBJECT_INFO> neu;
  int erwartet = 0;
  // The objects are listed for the new value, not for p.Value, which still holds the value from
  // before the write.
  if (auto r = Objekte(p, value, neu, &erwartet)) return r;
  // Every object the value brings must exist now.
  if (static_cast<int>(neu.size()) != erwartet) return 2;
  // Appending only after the check leaves the caller's list unchanged on every failure; splice
  // moves the nodes without copying them.
  objects.splice(objects.end(), neu);
  return 0;
}

std::uint8_t TEtsDeviceParam::SetDeviceParamData(const std::string& name, std::int32_t value) {
  DAL_DEVICE_PARAM p{};
  DAL_PARAMETER d{};
  if (auto r = Suche(0, &name, p, d)) return r;
  return Cdi_->CoSetDeviceParameterValueLong(p.DeviceParamId, value, false, false) == 1 ? 0 : 2;
}

// Reads the device for its ApplicationId, then scans every communication object of that
// application. Because hoechste starts at -1, an application without objects gives 0, and object
// numbers 0, 3 and 7 give 8. A device that cannot be read also gives 0.
std::int16_t TEtsDeviceParam::GetMaxObjectNumber() {
  if (!Cdi_) return 0;
  auto dev = Satz<DAL_DEVICE>();
  if (Cdi_->DalGetDeviceData(DAL_BY_ID, DeviceId_, -1, -1, -1, -1, dev) != DAL_OK) return 0;
  int hoechste = -1;
  auto c = Satz<DAL_COMM_OBJECT>();
  for (int mode = DAL_FIRST; Cdi_->DalGetCommunicationObjectData(mode, -1, -1, dev.ApplicationId, c) == DAL_OK;
       mode = DAL_NEXT)
    hoechste = std::max(hoechste, int{c.ObjectNumber});
  return static_cast<std::int16_t>(hoechste + 1);
}

// ---------------------------------------------------------------- TEtsDeviceGrpAddrInfo

TEtsDeviceGrpAddrInfo::TEtsDeviceGrpAddrInfo(TEtsDeviceParam* param,
                                             std::map<std::int32_t, std::uint16_t>* associations)
    : Param_(param), Associations_(associations) {}

std::uint8_t TEtsDeviceGrpAddrInfo::Read() {
  // The earlier result is cleared first, so a failed read leaves Gelesen_ false and both Get
  // methods then answer 1.
  Gelesen_ = false;
  Adressen_.clear();
  Eintraege_.clear();
  TEts2Cdi* cdi = Param_ ? Param_->GetCdi() : nullptr;
  if (!cdi) return 1;
  std::vector<std::pair<std::int16_t, int>> objekte;  // (object number, device object id)
  auto o = Satz<DAL_DEVICE_OBJECT>();
  for (int mode = DAL_FIRST; cdi->DalGetDeviceObjectData(mode, -1, Param_->GetDeviceId(), o) == DAL_OK;
       mode = DAL_NEXT)
    objekte.emplace_back(std::int16_t{o.ObjectNumber}, int{o.DeviceObjectId});
  std::vector<std::pair<std::uint16_t, std::int16_t>> links;  // (address, object number)
  for (const auto& [nummer, id] : objekte) {
    // All sub-group ids of one object are gathered before any address query, so this
    // DAL_FIRST/DAL_NEXT walk is not interleaved with the DAL_BY_ID lookups below.
    std::vector<int> subs;
    auto k = Satz<DAL_SUB_TO_OBJECT>();
    for (int mode = DAL_FIRST; cdi->DalGetSubgroupToObjectData(mode, -1, -1, id, k) == DAL_OK; mode = DAL_NEXT)
      subs.push_back(int{k.SubgroupId});
    for (int sub : subs) {
      std::uint16_t adresse = 0;
      // An address in the caller's association map takes precedence over the one ETS holds for
      // that sub group.
      if (Associations_ && Associations_->count(sub)) {
        adresse = Associations_->at(sub);
      } else {
        auto s = Satz<DAL_SUBGROUP>();
        if (cdi->DalGetSubgroupData(DAL_BY_ID, sub, -1, s) != DAL_OK) return 2;
        adresse = s.Address;
      }
      links.emplace_back(adresse, nummer);
    }
  }
  for (const auto& l : links) Adressen_.push_back(l.first);
  std::sort(Adressen_.begin(), Adressen_.end());
  // After sorting and removing duplicates, each address appears once, in ascending order.
  Adressen_.erase(std::unique(Adressen_.begin(), Adressen_.end()), Adressen_.end());
  for (const auto& [adresse, nummer] : links) {
    // The index is the address's 1-based position in the sorted table, and both parts are masked
    // to 8 bits. For example, with addresses {0x0801, 0x0A02}, a link of 0x0A02 to object 5 gives
    // index 2 and entry 0x0205.
    auto index = std::lower_bound(Adressen_.begin(), Adressen_.end(), adresse) - Adressen_.begin() + 1;
    Eintraege_.push_back(static_cast<std::uint16_t>(((index & 0xFF) << 8) | (nummer & 0xFF)));
  }
  // Sorting the 16-bit entries orders them by index, then by object number; unique drops a link
  // that repeats the same address and object.
  std::sort(Eintraege_.begin(), Eintraege_.end());
  Eintraege_.erase(std::unique(Eintraege_.begin(), Eintraege_.end()), Eintraege_.end());
  Gelesen_ = true;
  return 0;
}

std::uint8_t TEtsDeviceGrpAddrInfo::GetDataForGrpAddrTabelle(std::list<std::uint16_t>& addresses) {
  if (!Gelesen_) return 1;
  // Appends to the caller's list without clearing it first.
  addresses.insert(addresses.end(), Adressen_.begin(), Adressen_.end());
  return 0;
}

std::uint8_t TEtsDeviceGrpAddrInfo::GetDataForVerbindungsTabelle(std::list<std::uint16_t>& entries) {
  if (!Gelesen_) return 1;
  entries.insert(entries.end(), Eintraege_.begin(), Eintraege_.end());
  return 0;
}

// ---------------------------------------------------------------- group addresses

TEtsSubGroup* TEtsMiddleGroup::GetSubGroupFirst() {
  // The cursor lives in the group object, so only one walk over its sub groups can run at a time;
  // Next answers null past the end.
  Pos_ = 0;
  return GetSubGroupNext();
}
TEtsSubGroup* TEtsMiddleGroup::GetSubGroupNext() { return Pos_ < Subs_.size() ? Subs_[Pos_++].get() : nullptr; }
TEtsMiddleGroup* TEtsMainGroup::GetMiddleGroupFirst() {
  Pos_ = 0;
  return GetMiddleGroupNext();
}
TEtsMiddleGroup* TEtsMainGroup::GetMiddleGroupNext() {
  return Pos_ < Middles_.size() ? Middles_[Pos_++].get() : nullptr;
}

TEtsGruppenAdressen::TEtsGruppenAdressen(TEts2Cdi* cdi, int deviceId) : Cdi_(cdi), DeviceId_(deviceId) {}

bool TEtsGruppenAdressen::LoadAllMainGroups() {
  // Clearing the tree destroys every group, so pointers obtained from an earlier load become
  // invalid. The result is true only when the walk ended with DAL_END; any other result keeps the
  // groups read so far and gives false.
  Mains_.clear();
  Pos_ = 0;
  if (!Cdi_) return false;
  auto dev = Satz<DAL_DEVICE>();
  if (Cdi_->DalGetDeviceData(DAL_BY_ID, DeviceId_, -1, -1, -1, -1, dev) != DAL_OK) return false;
  auto m = Satz<DAL_MAINGROUP>();
  int r = DAL_OK;
  for (int mode = DAL_FIRST; (r = Cdi_->DalGetMaingroupData(mode, -1, dev.ProjectId, m)) == DAL_OK; mode = DAL_NEXT) {
    auto g = std::make_unique<TEtsMainGroup>();
    g->Id_ = m.MaingroupId;
    g->Number_ = m.Number;
    g->Name_ = Win1252Feld(m.Name);
    Mains_.push_back(std::move(g));
  }
  return r == DAL_END;
}

// Cdi_ is not checked here; LoadMidSubGroups checks it before calling. The main group's middles
// are replaced, and the load stops at the first walk that does not end with DAL_END.
bool TEtsGruppenAdressen::LadeMitte(TEtsMainGroup& main) {
  main.Middles_.clear();
  auto m = Satz<DAL_MIDDLEGROUP>();
  int r = DAL_OK;
  for (int mode = DAL_FIRST; (r = Cdi_->DalGetMiddlegroupData(mode, -1, main.Id_, m)) == DAL_OK; mode = DAL_NEXT) {
    auto g = std::make_unique<TEtsMiddleGroup>();
    g->Id_ = m.MiddlegroupId;
    g->Number_ = m.Number;
    g->Name_ = Win1252Feld(m.Name);
    main.Middles_.push_back(std::move(g));
  }
  if (r != DAL_END) return false;
  for (auto& mid : main.Middles_) {
    auto s = Satz<DAL_SUBGROUP>();
    for (int mode = DAL_FIRST; (r = Cdi_->DalGetSubgroupData(mode, -1, mid->Id_, s)) == DAL_OK; mode = DAL_NEXT) {
      auto g = std::make_unique<TEtsSubGroup>();
      g->Id_ = s.SubgroupId;
      g->Number_ = s.Number;
      g->Address_ = s.Address;
      g->AddressType_ = s.AddressType;
      g->Name_ = Win1252Feld(s.Name);
      mid->Subs_.push_back(std::move(g));
    }
    if (r != DAL_END) return false;
  }
  return true;
}

bool TEtsGruppenAdressen::LoadMidSubGroups() {
  if (!Cdi_) return false;
  bool ok = true;
  // The call stands before `&& ok`, so every main group is still loaded after an earlier failure;
  // the reverse order would stop calling LadeMitte.
  for (auto& m : Mains_) ok = LadeMitte(*m) && ok;
  return ok;
}

TEtsMainGroup* TEtsGruppenAdressen::GetMainGroupFirst() {
  Pos_ = 0;
  return GetMainGroupNext();
}
TEtsMainGroup* TEtsGruppenAdressen::GetMainGroupNext() {
  return Pos_ < Mains_.size() ? Mains_[Pos_++].get() : nullptr;
}

// A linear search over the loaded tree; it answers null for a group that was never loaded.
TEtsSubGroup* TEtsGruppenAdressen::SucheSub(int id) {
  for (auto& m : Mains_)
    for (auto& mid : m->Middles_)
      for (auto& s : mid->Subs_)
        if (s->Id_ == id) return s.get();
  return nullptr;
}

bool TEtsGruppenAdressen::CreateGroupAddress(TEtsSubGroup*& subGroup, std::int16_t main, std::int16_t middle,
                                             std::int16_t sub, const std::string& name) {
  subGroup = nullptr;
  // Negative numbers are refused before ETS is asked.
  if (!Cdi_ || main < 0 || middle < 0 || sub < 0) return false;
  int id = Cdi_->CoCreateGroupAddress(DeviceId_, main, middle, sub, name);
  if (id < 0) return false;
  // An id already in the loaded tree returns that node, so no second node is added for it.
  if ((subGroup = SucheSub(id))) return true;
  auto s = Satz<DAL_SUBGROUP>();
  auto mi = Satz<DAL_MIDDLEGROUP>();
  auto ma = Satz<DAL_MAINGROUP>();
  if (Cdi_->DalGetSubgroupData(DAL_BY_ID, id, -1, s) != DAL_OK ||
      Cdi_->DalGetMiddlegroupData(DAL_BY_ID, s.MiddlegroupId, -1, mi) != DAL_OK ||
      Cdi_->DalGetMaingroupData(DAL_BY_ID, mi.MaingroupId, -1, ma) != DAL_OK)
    return false;
  // Enter the new group into the loaded tree, with its parents as needed.
  auto mainIt = std::find_if(Mains_.begin(), Mains_.end(), [&](auto& g) { return g->Id_ == ma.MaingroupId; });
  if (mainIt == Mains_.end()) {
    auto g = std::make_unique<TEtsMainGroup>();
    g->Id_ = ma.MaingroupId;
    g->Number_ = ma.Number;
    g->Name_ = Win1252Feld(ma.Name);
    Mains_.push_back(std::move(g));
    // The iterator is taken after push_back, since the vector may have reallocated.
    mainIt = Mains_.end() - 1;
  }
  auto& mids = (*mainIt)->Middles_;
  auto midIt = std::find_if(mids.begin(), mids.end(), [&](auto& g) { return g->Id_ == mi.MiddlegroupId; });
  if (midIt == mids.end()) {
    auto g = std::make_unique<TEtsMiddleGroup>();
    g->Id_ = mi.MiddlegroupId;
    g->Number_ = mi.Number;
    g->Name_ = Win1252Feld(mi.Name);
    mids.push_back(std::move(g));
    midIt = mids.end() - 1;
  }
  auto g = std::make_unique<TEtsSubGroup>();
  g->Id_ = s.SubgroupId;
  g->Number_ = s.Number;
  g->Address_ = s.Address;
  g->AddressType_ = s.AddressType;
  g->Name_ = Win1252Feld(s.Name);
  // The pointer is taken before the move; the node itself stays in place, so the pointer remains
  // valid as long as the tree is not reloaded.
  subGroup = g.get();
  (*midIt)->Subs_.push_back(std::move(g));
  return true;
}

// Looks in the loaded tree first, then asks ETS by id. Unknown ids give 0, which cannot be told
// apart from a real address 0.
std::uint16_t TEtsGruppenAdressen::GetGrpAddr(int subgroupId) {
  if (auto* s = SucheSub(subgroupId)) return s->Address_;
  auto s = Satz<DAL_SUBGROUP>();
  if (Cdi_ && Cdi_->DalGetSubgroupData(DAL_BY_ID, subgroupId, -1, s) == DAL_OK) return s.Address;
  return 0;
}

std::string TEtsGruppenAdressen::GrpAddrString(int subgroupId) {
  // This check tells an unknown id (empty text) apart from a real address 0.
  if (!SucheSub(subgroupId)) {
    auto s = Satz<DAL_SUBGROUP>();
    if (!Cdi_ || Cdi_->DalGetSubgroupData(DAL_BY_ID, subgroupId, -1, s) != DAL_OK) return "";
  }
  std::uint16_t a = GetGrpAddr(subgroupId);
  // For example, a = 0x0A05 gives "1/2/5" with three levels: bits 11–14 are 1, bits 8–10 are 2,
  // and the low byte is 5. With two levels it gives "1/517" (0x0A05 & 2047).
  if (ThreeLevels_)
    return std::to_string((a >> 11) & 15) + "/" + std::to_string((a >> 8) & 7) + "/" + std::to_string(a & 255);
  return std::to_string((a >> 11) & 15) + "/" + std::to_string(a & 2047);
}

// ---------------------------------------------------------------- profile

bool TEtsProfile::Read(const std::string& section, const std::string& key, std::string& value,
                       const std::string& defaultValue) {
  if (!Cdi_) return false;
  std::string v;
  if (Cdi_->ProfileRead(section, key, defaultValue, v) != 1) return false;
  value = v;
  return true;
}

bool TEtsProfile::Read(const std::string& section, const std::string& key, int& value, int defaultValue) {
  std::string t;
  if (!Read(section, key, t, std::to_string(defaultValue))) return false;
  try {
    // Base 0 accepts decimal, 0x-prefixed hex and leading-zero octal ("010" reads as 8). Trailing
    // text after a number is ignored, and a non-number or an out-of-range value gives the default.
    // False comes only from a failed profile read.
    value = std::stoi(t, nullptr, 0);
  } catch (const std::exception&) {
    value = defaultValue;
  }
  return true;
}

bool TEtsProfile::Read(const std::string& section, const std::string& key, bool& value, bool defaultValue) {
  std::string t;
  if (!Read(section, key, t, defaultValue ? "1" : "0")) return false;
  std::string k = Klein(t);
  if (k == "true" || k == "yes")
    value = true;
  else if (k == "false" || k == "no")
    value = false;
  else {
    try {
      // After the word forms true, yes, false and no (in any case), a number decides: any non-zero
      // value, such as "0x10", is true.
      value = std::stol(k, nullptr, 0) != 0;
    } catch (const std::exception&) {
      value = defaultValue;
    }
  }
  return true;
}

bool TEtsProfile::Write(const std::string& section, const std::string& key, const std::string& value) {
  // Without a connection the write fails with false.
  return Cdi_ && Cdi_->ProfileWrite(section, key, value);
}
bool TEtsProfile::Write(const std::string& section, const std::string& key, int value) {
  return Write(section, key, std::to_string(value));
}
bool TEtsProfile::Write(const std::string& section, const std::string& key, bool value) {
  return Write(section, key, std::string(value ? "1" : "0"));
}

// ---------------------------------------------------------------- progress

TEtsProgressDialog::TEtsProgressDialog(TEts2Cdi* cdi, HWND owner) : Cdi_(cdi), Eigen_(true) {
  // Without a connection Meter_ stays null, which turns every meter call into a no-op.
  if (Cdi_) Meter_ = Cdi_->CoMeterDlgOpen(owner, 0);
}

// Eigen_ stays false, so the destructor leaves closing the meter to the caller.
TEtsProgressDialog::TEtsProgressDialog(TEtsMeter* meter) : Cdi_(meter ? meter->Cdi() : nullptr), Meter_(meter) {}

TEtsProgressDialog::~TEtsProgressDialog() {
  if (Eigen_ && Meter_) Cdi_->CoMeterDlgClose(Meter_);
}

void TEtsProgressDialog::EtsMeterSetPosition(int position) {
  if (Meter_) Cdi_->CoMeterSetPosition(Meter_, position);
}
void TEtsProgressDialog::EtsMeterSetText(const std::string& text) {
  if (Meter_) Cdi_->CoMeterSetText(Meter_, 0, text);
}
void TEtsProgressDialog::EtsMeterSetText1(const std::string& text) {
  if (Meter_) Cdi_->CoMeterSetText(Meter_, 1, text);
}
void TEtsProgressDialog::EtsMeterSetText2(const std::string& text) {
  if (Meter_) Cdi_->CoMeterSetText(Meter_, 2, text);
}
void TEtsProgressDialog::EtsShowMeter(bool show) {
  if (Meter_) Cdi_->CoMeterShow(Meter_, show);
}
bool TEtsProgressDialog::EtsGetAbortFlag() {
  // Once the flag is true, ETS is no longer asked and the flag stays set.
  if (!Abbruch_ && Meter_) Abbruch_ = Cdi_->CoMeterGetAbort(Meter_);
  return Abbruch_;
}

// Takes the file name and does nothing with it.
void LogInit(const std::string&) {}
