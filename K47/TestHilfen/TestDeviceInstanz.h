/*
 * Test doubles that let the abstract TDeviceInstanz run whole without a device-specific program.
 * TTestDeviceInstanz makes a device from a system object (Typ 114, handle 1) and one function
 * object (Typ 6901, handle 2) that has a secondary record behind it. CopyStrukturDatenToDB writes
 * the Version, DB, CompData, expanded-tree-node and optional GlobalParam sections, and
 * CopyDBDatenToStruktur reads them back into the record maps; InitDataMainStruktur then rebuilds
 * the objects by Typ. TTestFormVerw and TTestFormMain record what the instance asks of them, and
 * TUmgebung sets the global DM, the current folder and a message-box recorder for each test.
 */
#pragma once
// A device instance for tests: the least a device-specific instance must
// do, so that the abstract device instance can be driven whole. It builds
// a new device of two objects (the device system object and one function
// object), writes the inner BLOB sections from its records and reads them
// back into the record indexes, and rebuilds the objects from the index by
// Typ. Beside it: a main form and project windows that record what the
// device instance asks of them, and a program environment in a temporary
// folder.
#include <DaMoBasis.h>
#include <DataBasis.h>
#include <DevInst.h>
#include <FormMainBasis.h>
#include <IxarEtsDevice.h>
#include <Spredit.h>
#include <Win1252.h>
#include <WinUser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace K47Test {

using namespace K47;

// A function object of a given Datentyp; counts its deletions.
class TTestObjekt : public TDataBasis {
 public:
  // `geloescht` is optional; when it is null, deletions are not counted, and otherwise the counter
  // must outlive the object.
  TTestObjekt(int typ, int system, int parent, std::string name, int handle, int* geloescht = nullptr)
      : TDataBasis(nullptr, system, parent, std::move(name), handle), Typ_(typ), Geloescht_(geloescht) {}
  ~TTestObjekt() override {
    if (Geloescht_) ++*Geloescht_;
  }
  int GetQuickHelpIndexOffset() const override { return 0; }
  int GetTyp() override { return Typ_; }
  int ListStyle() override { return 1; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return true; }
  // Wert travels in Param5, so Write and InitFromDB must use the same field for it to survive a
  // save and load.
  void Write(TDatenStruktur& record) override {
    TDataBasis::Write(record);
    record.Param5 = Wert;
  }
  void InitFromDB(TDatenStruktur& record) override {
    TDataBasis::InitFromDB(record);
    Wert = record.Param5;
  }
  int Wert = 0;

 private:
  int Typ_;
  int* Geloescht_;
};

// The device system object, Datentyp 114.
class TTestSystem : public TIxarEtsDevice {
 public:
  // InitDataMainStruktur passes the record's Param2 and Param3 back in as deviceId and nummer.
  TTestSystem(int system, int parent, std::string name, long deviceId, long nummer, int handle)
      : TIxarEtsDevice(nullptr, system, parent, std::move(name), deviceId, nummer, handle) {}
  int GetQuickHelpIndexOffset() const override { return 0; }
  // InitDataMainStruktur makes a TTestSystem for exactly this Typ and a TTestObjekt for any other
  // head record.
  int GetTyp() override { return 114; }
  int ListStyle() override { return 0; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return true; }
};

class TTestFormVerw : public TFormVerwBasis {
 public:
  explicit TTestFormVerw(int index) : Index(index) {}
  int GetFormIndex() override { return Index; }
  void GetListExpandedTreeNodes(TStringList& list) override {
    list.Clear();
    for (int h : Expanded) list.Add(std::to_string(h));
  }
  // An empty list leaves the previous handles in place, whereas the std::list overload below
  // replaces them even with an empty list; a line that is not a number makes std::stoi throw.
  void SetListExpandedTreeNodes(TStringList& list) override {
    if (list.Count() == 0) return;
    Expanded.clear();
    for (int i = 0; i < list.Count(); ++i) Expanded.push_back(std::stoi(list[i]));
  }
  void SetListExpandedTreeNodes(std::list<int> handles) override { Expanded = std::move(handles); }
  std::vector<TFormVerwKnoten> GetTreeNodes() override { return Knoten; }
  void DeleteGrpAdr() override { Aufrufe.push_back("DeleteGrpAdr"); }
  // The logged count is 0 when the map is null.
  void InitData(std::map<int, TDataBasis*>* objekte, HWND) override {
    Aufrufe.push_back("InitData:" + std::to_string(objekte ? objekte->size() : 0));
  }
  void SetDeviceInstanz(TDeviceInstanz* instanz) override {
    Instanz = instanz;
    Aufrufe.push_back("SetDeviceInstanz");
  }
  void InitGrpAdr(HWND, TGrpAdrOrdner*, std::map<int, TIxarGrpAdrBasis*>*, std::map<int, TIxarGrpAdrBasis*>*) override {
    Aufrufe.push_back("InitGrpAdr");
  }

  int Index;
  std::list<int> Expanded;
  std::vector<TFormVerwKnoten> Knoten;
  std::vector<std::string> Aufrufe;
  TDeviceInstanz* Instanz = nullptr;
};

class TTestFormMain : public TFormMainBasis {
 public:
  void UpdateObjektAnzahl(int count, int maximum) override {
    Anzahl = count;
    Maximum = maximum;
  }
  // -100 shows that UpdateObjektAnzahl has not been called yet.
  int Anzahl = -100, Maximum = -100;
};

class TTestDeviceInstanz : public TDeviceInstanz {
 public:
  using TDeviceInstanz::TDeviceInstanz;
  // The indexes and members the tests look into.
  using TDeviceInstanz::MapHandle;
  using TDeviceInstanz::MapParent;
  using TDeviceInstanz::MapSystem;
  using TDeviceInstanz::MapTyp;
  using TDeviceInstanz::MapPointer;
  using TDeviceInstanz::GrpAdrMainMap;
  using TDeviceInstanz::GrpAdrOrdner;

  // What the test sets for the Version section.
  std::string Create = "12.12.2026 18:00:00";
  std::string SwName = "/opt/k47/K47";
  std::string SwVersion = "1.0.0.1";
  std::string DeviceName = "Tastsensor K472";
  std::string TasteName = "Tür";
  bool Abgleich = true;
  // Counts the calls to CreateNewDevice.
  int NeueGeraete = 0;
  // Filled by CopyDBDatenToStruktur with the value of "Version" it read.
  std::string GeleseneVersion;

  bool DeviceRessourceCheckVerbindungen(int, bool) override { return true; }
  bool CreateNewDevice(HWND) override {
    ++NeueGeraete;
    // The system object is the root: system 1, parent 0, handle 1. The function object below hangs
    // under it with handle 2.
    auto* system = new TTestSystem(1, 0, DeviceName, DeviceId, SecondId, 1);
    SetPointer2List(system);
    SetDevice(system);
    auto* taste = new TTestObjekt(6901, 1, 1, TasteName, 2);
    taste->Wert = 7;
    SetPointer2List(taste);
    // Each live object's record is written only after both objects exist.
    for (auto& [handle, objekt] : MapPointer) objekt->Write(*GetDatenSatz(objekt));
    // One secondary record behind the key's record.
    GetDatenSatz(taste)->Next = 3;
    // The arguments are system, handle and record number, as in Records, so this is record 3 of
    // the key (system 1, handle 2); Typ 2 marks it as secondary, and InitDataMainStruktur skips
    // it.
    TDatenStruktur* neben = GetDatenSatz(1, 2, 3);
    neben->Typ = 2;
    neben->Param1 = 5;
    // Without a data module, the created version and date are not set.
    if (DM) {
      DM->SwCreatedVersion = "1.0.0.0";
      DM->SwCreatedDate = "01.12.2026 10:00:00";
    }
    return true;
  }
  bool UserDeviceMessage(HWND, tagWmUserDevice*) override { return false; }
  int WmUserDatenTransport(HWND, tagRecDatenTransport*) override { return 0; }
  std::string GetVersion() override { return "SX Version:1.01 Typ:Ixar/K472_18"; }
  bool VersionCheck(TDatenManager<TDatenStruktur>*, const std::string& version, bool) override {
    // Only the exact string from GetVersion passes; any other text makes CopyDBDatenToStruktur try
    // VersionConvert.
    return version == GetVersion();
  }
  bool GetCopyData(TDataBasis*, TStringList*) override { return false; }
  void InitDataMainStruktur() override {
    for (IterTyp = MapTyp.begin(), IterTypEnd = MapTyp.end(); IterTyp != IterTypEnd; ++IterTyp) {
      TDatenStruktur& r = IterTyp->second;
      if (r.Typ == 2) continue;  // secondary records belong to their head
      TDataBasis* objekt;
      if (r.Typ == 114) {
        // The system object also becomes the instance's device through SetDevice.
        objekt = new TTestSystem(r.System, r.Parent, r.Name, r.Param2, r.Param3, r.Handle);
        SetDevice(objekt);
      } else {
        objekt = new TTestObjekt(r.Typ, r.System, r.Parent, r.Name, r.Handle);
      }
      // The object takes its fields from the record before it is added with SetPointer2List.
      objekt->InitFromDB(r);
      SetPointer2List(objekt);
    }
  }
  bool Einfuegen(TDataBasis*, TStringList*) override { return false; }

  // The value of the first line whose key before "=" equals `key`, ignoring case.
  static std::string Wert(const TStringList& zeilen, const std::string& key) {
    auto klein = [](std::string s) {
      // The cast to unsigned char keeps bytes above 127, such as Win1252 letters, valid input for
      // std::tolower.
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    for (int i = 0; i < zeilen.Count(); ++i) {
      const std::string& z = zeilen[i];
      auto p = z.find('=');
      // The first match wins, so "version=X" answers the key "Version" with "X". A line without
      // "=" is skipped, and an empty value cannot be told apart from a missing key.
      if (p != std::string::npos && klein(z.substr(0, p)) == klein(key)) return z.substr(p + 1);
    }
    return std::string();
  }

  bool CopyDBDatenToStruktur(std::list<int>& handles) override {
    TMemoryStream version;
    // Loading fails when there is no Version section or, two lines below, when its Version value
    // is empty.
    if (!ParseData(DatenStream, &version, SectionVersion)) return false;
    version.SetPosition(0);
    TStringList zeilen;
    zeilen.LoadFromStream(version);
    GeleseneVersion = Wert(zeilen, "Version");
    if (GeleseneVersion.empty()) return false;
    if (DM) {
      DM->SwCreatedVersion = Wert(zeilen, "SW-Created-Version");
      // A missing created version or date becomes "unknown" rather than staying empty.
      if (DM->SwCreatedVersion.empty()) DM->SwCreatedVersion = "unknown";
      DM->SwCreatedDate = Wert(zeilen, "SW-Created-Date");
      if (DM->SwCreatedDate.empty()) DM->SwCreatedDate = "unknown";
    }
    TMemoryStream db;
    ParseData(DatenStream, &db, SectionDB);
    TDatenManager<TDatenStruktur> daten(&db);
    // VersionConvert runs only when the version check fails, and loading fails only when both of
    // them fail.
    if (!VersionCheck(&daten, GeleseneVersion, true) && !VersionConvert(DatenStream, GeleseneVersion)) return false;
    LoadExpandedTreeNodeData(DatenStream);
    // Clearing first keeps no earlier component data in front of the newly parsed section.
    CompDataStream->Clear();
    ParseData(DatenStream, CompDataStream, SectionCompData);
    TMemoryStream gp;
    // The tag records whether a GlobalParam section was present; CopyStrukturDatenToDB writes an
    // empty one back only when it is set.
    if (DM) DM->GlobalParamTag = ParseData(DatenStream, &gp, SectionGlobalParam);
    daten.Sort("Typ");
    // The maps are emptied before refilling. Every record, secondary ones included, adds its
    // handle to `handles`, in Typ order.
    ClearDataMaps();
    for (TDatenStruktur* r = daten.GetFirst(); r; r = daten.GetNext()) {
      handles.push_back(r->Handle);
      FillDataMaps(r);
    }
    return true;
  }

  // The records of the live objects, each followed by its secondary chain.
  std::vector<TDatenStruktur> Records() {
    std::vector<TDatenStruktur> records;
    for (auto& [handle, objekt] : MapPointer) {
      TDatenStruktur* r = GetDatenSatz(objekt);
      records.push_back(*r);
      // The walk stops after 100 secondary records, so a Next chain that loops back on itself
      // cannot hang the test.
      for (int next = r->Next, n = 0; next != 0 && n < 100; ++n) {
        TDatenStruktur* s = GetDatenSatz(objekt->System, objekt->Handle, next);
        records.push_back(*s);
        next = s->Next;
      }
    }
    return records;
  }

  void CopyStrukturDatenToDB(TDatenManager<TDatenStruktur>*, TMemoryStream* stream) override {
    if (!stream) return;
    TDatenStruktur kopf;
    // The text has a header line, a comment line, then one line per record, all ended by CRLF.
    std::string text = kopf.GetKopfzeile() + "\r\n" + kopf.GetKommentarzeile() + "\r\n";
    for (TDatenStruktur& r : Records()) text += r.GetDatensatz() + "\r\n";
    TMemoryStream quelle;
    // The records are turned into Win1252 bytes before TDatenManager reads them from the stream.
    const std::string bytes = Utf8ToWin1252(text);
    quelle.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    TDatenManager<TDatenStruktur> daten(&quelle);

    TStringList davor, danach;
    davor.Add(TagVersionBegin);
    davor.Add("Create=" + Create);
    davor.Add("Version=" + GetVersion());
    davor.Add("SW-Created-Version=" + (DM ? DM->SwCreatedVersion : std::string()));
    davor.Add("SW-Created-Date=" + (DM ? DM->SwCreatedDate : std::string()));
    davor.Add("SW-Name=" + SwName);
    davor.Add("SW-Version=" + SwVersion);
    auto* system = dynamic_cast<TSystem*>(Device);
    // DeviceId is 0 when there is no device or it is not a TSystem.
    davor.Add("DeviceId=" + std::to_string(system ? system->GetDeviceId() : 0));
    davor.Add("DeviceName=" + (Device ? Device->GetName(false) : std::string()));
    davor.Add(TagVersionEnde);
    davor.Add(TagDBBegin);
    danach.Add(TagDBEnde);
    // The Version lines and the DB begin tag go before the records, and the DB end tag goes after
    // them.
    daten.SaveToStream(stream, &davor, &danach);

    std::string rest = TagCompDataBegin + "\r\n";
    // The component data is copied byte for byte between its tags.
    rest.append(static_cast<const char*>(CompDataStream->Memory()), static_cast<std::size_t>(CompDataStream->Size()));
    rest += "\r\n" + TagCompDataEnde + "\r\n";
    if (Owner)
      for (TFormVerwBasis* form : Owner->FormVerwList) {
        const std::string n = std::to_string(form->GetFormIndex());
        rest += "<" + SectionExpandedTreeNodes + " " + n + ">\r\n";
        TStringList knoten;
        form->GetListExpandedTreeNodes(knoten);
        rest += knoten.Text();
        rest += "</" + SectionExpandedTreeNodes + " " + n + ">\r\n";
      }
    if (DM && DM->GlobalParamTag) rest += TagGlobalParamBegin + "\r\n\r\n" + TagGlobalParamEnde + "\r\n";
    // The remaining sections are appended after the DB output, and the stream is rewound so a
    // reader starts at the beginning.
    stream->Seek(0, soFromEnd);
    stream->Write(rest.data(), static_cast<std::int64_t>(rest.size()));
    stream->SetPosition(0);
  }
  bool CheckForDeleteGlobalDeviceObjects(bool) override { return false; }
  bool Reset(bool) override { return false; }
  TDataBasis* GetPointerFromHandle(int handle) override { return FindHandle(handle); }
  void SetPreviewData() override {}
  bool DatenAbgleich(bool, bool) override { return Abgleich; }
  void SetInitModus(char modus) override { InitModus_ = modus; }
  void SetInitDatei(const std::string& datei) override { InitDatei_ = datei; }
  void SetImportDatei(const std::string& datei) override { ImportDatei_ = datei; }
  char GetInitModus() override { return InitModus_; }
  std::string GetInitDatei() override { return InitDatei_; }
  std::string GetImportDatei() override { return ImportDatei_; }

 private:
  char InitModus_ = 0;
  std::string InitDatei_, ImportDatei_;
};

// A message shown through MessageBoxA.
struct TMeldung {
  std::string Text, Caption;
  UINT Flags;
};

// The program's environment in a fresh temporary folder: the data module
// with the program path inside it, the language texts and a recorder of
// the message boxes. The current folder is the temporary folder.
class TUmgebung : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/k47devinstXXXXXX";
    Ordner = mkdtemp(vorlage);
    AlterOrdner = std::filesystem::current_path();
    // Relative paths in the code under test land in the temporary folder, and TearDown restores
    // the old folder before removing it.
    std::filesystem::current_path(Ordner);
    Dm.SetExeName((Ordner / "K47").string());
    // The global DM points at this fixture's data module until TearDown clears it, so no device
    // instance may use DM after the test.
    DM = &Dm;
    Spredit::Initialize();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back({text, caption, flags});
      // Each box is recorded and answered with IDOK, so the code goes on as if the user pressed
      // OK.
      return IDOK;
    });
    Device.Size = sizeof(DAL_DEVICE);
    // Device describes a device with id 123 for the instances a test makes.
    Device.DeviceId = 123;
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    Spredit::Finalize();
    DM = nullptr;
    std::filesystem::current_path(AlterOrdner);
    std::error_code ec;
    std::filesystem::remove_all(Ordner, ec);
  }

  static std::string Lies(const std::filesystem::path& datei) {
    std::ifstream in(datei, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Text(TMemoryStream& stream) {
    // Copies the whole stream whatever its current position.
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  }
  static void Setze(TMemoryStream& stream, const std::string& text) {
    stream.Clear();
    stream.Write(text.data(), static_cast<std::int64_t>(text.size()));
    // Rewinding lets the next reader start at the first byte.
    stream.SetPosition(0);
  }

  std::filesystem::path Ordner, AlterOrdner;
  TDMBasis Dm;
  std::vector<TMeldung> Meldungen;
  DAL_DEVICE Device{};
  TTestFormMain Main;
};

}  // namespace K47Test
