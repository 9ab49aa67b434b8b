#pragma once
// A stand-in ETS peer for the compiler's tests: listens on a local socket
// named in K47_ETS_SOCKET and answers the ETS connection's greeting, ETS
// information, profile and progress-meter requests from the state below.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

class TFakeEts {
 public:
  TFakeEts();
  ~TFakeEts();

  std::mutex Mutex;
  bool EtsInfoOk = true;
  std::uint32_t EtsVersion = 0x00010002;
  std::string EtsWorkDir;
  std::string ModulName = "K47Test";
  std::string DllWorkDir = "/dll";
  std::map<std::pair<std::string, std::string>, std::string> Profil;  // UTF-8
  std::vector<std::tuple<std::string, std::string, std::string>> Geschrieben;
  // Device parameters by number (display order); a missing number cannot
  // be read.
  std::map<int, std::int32_t> GeraeteParameter;
  // The device's communication objects and links as ETS holds them: the
  // application's object numbers 0 .. ObjektAnzahl-1, the device objects
  // (device object id, object number), the links (device object id,
  // sub-group id) and the sub groups' addresses.
  int ObjektAnzahl = 0;
  std::vector<std::pair<int, int>> GeraeteObjekte;
  std::vector<std::pair<int, int>> Links;
  std::map<int, std::uint16_t> Untergruppen;
  std::vector<std::string> MeterTexte;  // every text line set, in order
  // Answers the abort query with true from this meter text on.
  std::string AbbruchBeiText;
  bool AbbruchGesetzt = false;

 private:
  void Lauf();
  void Bediene(int fd);
  std::string Pfad;
  int Server = -1;
  std::size_t DalPos = 0;
  std::map<int, std::size_t> Cursor;
  int MeterId = 0;  // FIRST/NEXT position per request kind
  std::atomic<bool> Ende{false};
  std::thread Faden;
};
