#pragma once
// Test doubles of the target system: an ETS connection with an in-memory
// profile, a medium that records every command, a BCU downloader, and
// stream helpers.
#include <Classes.h>
#include <EtsSchnittstelle.h>
#include <HexFileData.h>
#include <Zielsystem.h>
#include <ZielsystemException.h>
#include <ZielsystemMedium.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace TestHilfen {

using namespace IxarZielsystemD;

// Replaces the stream's content with text and rewinds it to 0, so that a reader starts at the
// first byte. It returns the stream so that the call can be passed straight to code that takes a
// TMemoryStream pointer.
inline TMemoryStream* Strom(TMemoryStream& s, const std::string& text) {
  s.Clear();
  s.Write(text.data(), static_cast<std::int64_t>(text.size()));
  s.SetPosition(0);
  return &s;
}

// Returns the whole buffer, whatever the current position is.
inline std::string Inhalt(const TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// Keeps every text in the order it came, and answers the abort query with Abbruch.
class TFakeFortschritt : public TEtsFortschritt {
 public:
  void EtsMeterSetText1(const std::string& t) override { Zeile1.push_back(t); }
  void EtsMeterSetText2(const std::string& t) override { Zeile2.push_back(t); }
  bool EtsGetAbortFlag() override { return Abbruch; }
  std::vector<std::string> Zeile1, Zeile2;
  bool Abbruch = false;
};

// Every bus call succeeds with 0 and touches nothing.
class TFakeEts : public TEtsSchnittstelle {
 public:
  int EibSetAddress(int, std::uint16_t) override { return 0; }
  int EibStartComm() override { return 0; }
  int EibStopComm() override { return 0; }
  int EibGetRomMask(std::uint16_t&) override { return 0; }
  int EibReadMemBlock(std::uint8_t*, std::uint16_t, std::uint16_t, std::uint16_t) override { return 0; }
  int EibWriteMemBlock(const std::uint8_t*, std::uint16_t, std::uint16_t, std::uint16_t, std::uint8_t) override {
    return 0;
  }
  int EibReadUserMemBlock(std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t) override { return 0; }
  int EibWriteUserMemBlock(const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                           const std::uint8_t*) override {
    return 0;
  }
  int EibResetEibBcu(std::uint16_t) override { return 0; }
  int EibExecuteProcedure(TWindow*, std::uint16_t, int, const void*, const void*) override { return 0; }
  int EibDbDoDownload2(TWindow*, std::int32_t, std::uint16_t, std::uint16_t, tagEIB_BASE_PROGRAMMING*,
                       std::int16_t) override {
    return 0;
  }
  bool GetEtsInfo(tagEtsInfo& info) override {
    info.EtsWorkDir = WorkDir;
    info.ModulName = ModulName;
    return true;
  }
  std::string GetModulName() override { return ModulName; }
  // A missing key yields def. The result is 1 in both cases.
  int ProfileRead(const std::string& s, const std::string& k, const std::string& def, std::string& v) override {
    auto it = Profil.find(s + "|" + k);
    v = it == Profil.end() ? def : it->second;
    return 1;
  }
  bool ProfileWrite(const std::string& s, const std::string& k, const std::string& v) override {
    Profil[s + "|" + k] = v;
    // Counts every write, even one that stores the value already there.
    ++Schreibvorgaenge;
    return true;
  }
  // The caller owns the dialog. Fortschritt only points at it while the caller keeps it.
  std::unique_ptr<TEtsFortschritt> CreateProgressDialog(TWindow*) override {
    auto f = std::make_unique<TFakeFortschritt>();
    Fortschritt = f.get();
    return f;
  }
  void LogInit(const std::string& name) override { LogInitName = name; }

  std::string WorkDir;
  std::string ModulName = "076K472";
  std::map<std::string, std::string> Profil;
  int Schreibvorgaenge = 0;
  TFakeFortschritt* Fortschritt = nullptr;
  std::string LogInitName;
};

// Records the device commands; DownloadBlock answers through `Block`.
class TAufzeichnungMedium : public TZielsystemMedium {
 public:
  // fZs is not owned. The facade must outlive the medium.
  explicit TAufzeichnungMedium(TZielsystem* zs) : fZs(zs) {}
  void Connect() override { Log.push_back("Connect"); }
  void Disconnect() override { Log.push_back("Disconnect"); }
  bool ProgPhysAddress() override {
    Log.push_back("ProgPhysAddress");
    return true;
  }
  bool ProgApplication() override { return true; }
  // Example log line: "DownloadBlock 1 init=0 patched=2 ppc=256 ps=64". The result comes from
  // Block when a test has set it, and otherwise the block counts as done.
  bool DownloadBlock(THexFileData* image, std::uint32_t ppc, std::uint32_t ps, TEnumDownloadInit eInit) override {
    Log.push_back("DownloadBlock " + std::to_string(fZs->eDownloadMode) + " init=" + std::to_string(eInit) +
                  " patched=" + std::to_string(image->PatchAnzahl()) + " ppc=" + std::to_string(ppc) +
                  " ps=" + std::to_string(ps));
    return Block ? Block(image) : true;
  }
  void SystemInfo(const std::string&) override { Log.push_back("SystemInfo"); }
  void ApplicationStop(const std::string&) override { Log.push_back("ApplicationStop"); }
  void ApplicationStart(const std::string&) override { Log.push_back("ApplicationStart"); }
  void WatchdogRetrigger(std::uint8_t, const std::string&) override {}
  // Without a Checksumme callback, every range reads back as 0.
  void ChecksummeGet(std::uint16_t* r, std::uint32_t a, std::uint32_t n, const std::string&) override {
    *r = Checksumme ? Checksumme(a, n) : 0;
  }
  void DownloadStart(std::uint32_t, std::uint32_t, TEnumDownloadInit, std::uint8_t, const std::string&) override {}
  void DownloadStop(const std::string&) override {}
  void DataRead(std::uint8_t*, std::uint32_t, std::uint32_t, const std::string&) override {}
  void DataWrite(const std::uint8_t*, std::uint32_t a, std::uint32_t n, const std::string&) override {
    Log.push_back("DataWrite " + std::to_string(a) + " " + std::to_string(n));
  }
  // Stores the selection in the facade, so that code that reads wSelectedDevice afterwards sees
  // this command's effect.
  void SelectDevice(std::uint16_t w, const std::string&) override {
    Log.push_back("SelectDevice " + std::to_string(w));
    fZs->wSelectedDevice = w;
  }
  void SelectMemory(TEnumMemoryTyp e, const std::string&) override {
    Log.push_back("SelectMemory " + std::to_string(e));
    fZs->eSelectedMemory = e;
  }
  void Restart(const std::string&) override {}
  void ProjectIdRead(const std::string&) override { Log.push_back("ProjectIdRead"); }
  void ProjectIdWrite(std::uint32_t id, const std::string&) override {
    Log.push_back("ProjectIdWrite " + std::to_string(id));
  }

  std::vector<std::string> Log;
  std::function<bool(THexFileData*)> Block;
  // The device's 16-bit checksum of a range; 0 when not set.
  std::function<std::uint16_t(std::uint32_t, std::uint32_t)> Checksumme;

 private:
  TZielsystem* fZs;
};

// Logs into a vector it does not own. TAufzeichnung passes its BcuLog.
class TAufzeichnungBcu : public TBcuDownload {
 public:
  explicit TAufzeichnungBcu(std::vector<std::string>* log) : fLog(log) {}
  void Aufbereitung(THexFileData* image) override {
    fLog->push_back("Bcu.Aufbereitung patched=" + std::to_string(image->PatchAnzahl()));
  }
  void Uebertragung() override { fLog->push_back("Bcu.Uebertragung"); }

 private:
  std::vector<std::string>* fLog;
};

// Installs recording objects as the EIB and RS232 media and BCU downloader
// for its lifetime, and the factories it found back after it; the last EIB
// medium made is `Medium`.
class TAufzeichnung {
 public:
  // The previous factories are saved before they are replaced, so the destructor can put them
  // back. Block and Checksumme are copied into a medium only when that medium is made, so a test
  // must set them before the facade creates its medium. RS232 shares the EIB factory, so Medium is
  // whichever of the two media was made last.
  TAufzeichnung() : fVorher(ZielsystemFabriken()) {
    tagZielsystemFabriken f;
    f.Eib = [this](TZielsystem* zs) {
      Medium = new TAufzeichnungMedium(zs);
      if (Block) Medium->Block = Block;
      if (Checksumme) Medium->Checksumme = Checksumme;
      return Medium;
    };
    f.RS232 = f.Eib;
    f.Bcu = [this](TZielsystem*) { return new TAufzeichnungBcu(&BcuLog); };
    SetZielsystemFabriken(f);
  }
  ~TAufzeichnung() { SetZielsystemFabriken(fVorher); }
  TAufzeichnungMedium* Medium = nullptr;
  std::vector<std::string> BcuLog;
  std::function<bool(THexFileData*)> Block;
  std::function<std::uint16_t(std::uint32_t, std::uint32_t)> Checksumme;

 private:
  tagZielsystemFabriken fVorher;
};

// A fresh, empty folder below the system's temporary folder, of this
// process (another run at the same time has its own); removed when the
// process ends.
inline std::filesystem::path TempOrdner(const std::string& name) {
  // The static instance is destroyed at process end and removes every folder handed out. The
  // error_code overload keeps a failed removal from throwing during shutdown.
  struct TOrdner {
    std::vector<std::filesystem::path> Liste;
    ~TOrdner() {
      std::error_code ec;
      for (const auto& p : Liste) std::filesystem::remove_all(p, ec);
    }
  };
  static TOrdner ordner;
  // The process id keeps parallel runs apart. remove_all first clears what an earlier call in this
  // process left under the same name.
  auto p = std::filesystem::temp_directory_path() / ("zielsystem-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  ordner.Liste.push_back(p);
  return p;
}

}  // namespace TestHilfen
