#pragma once
// Typed access to the target system's keys in the ETS profile. Values travel
// as text: truth values and 8/16-bit numbers as "%u", 32-bit as "%lu".
// ProfileRW reads with a default and writes the value back, so every key
// shows in the profile after the first run.
//
// While a transfer runs (TPuffer), ETS is asked for each key once: a key
// read or written before answers from that, and a write of the value the key
// already has is not sent again. Each request is a round trip to ETS, and
// the page objects of a transfer ask for the same keys, so the requests no
// longer grow with the number of pages. Outside a transfer every call goes
// to ETS.
#include <K47Export.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace IxarZielsystemD {

class TEtsSchnittstelle;

class K47_EXPORT TZielsystemProfile {
 public:
  // Without an ETS connection every read gives its default and writes are dropped.
  explicit TZielsystemProfile(TEtsSchnittstelle* ets);

  bool ProfileRead(const std::string& section, const std::string& key, bool def);
  std::uint8_t ProfileRead(const std::string& section, const std::string& key, std::uint8_t def);
  std::uint16_t ProfileRead(const std::string& section, const std::string& key, std::uint16_t def);
  std::uint32_t ProfileRead(const std::string& section, const std::string& key, std::uint32_t def);
  std::string ProfileRead(const std::string& section, const std::string& key, const std::string& def);
  std::string ProfileRead(const std::string& section, const std::string& key, const char* def);

  void ProfileWrite(const std::string& section, const std::string& key, bool value);
  void ProfileWrite(const std::string& section, const std::string& key, std::uint8_t value);
  void ProfileWrite(const std::string& section, const std::string& key, std::uint16_t value);
  void ProfileWrite(const std::string& section, const std::string& key, std::uint32_t value);
  void ProfileWrite(const std::string& section, const std::string& key, const std::string& value);
  void ProfileWrite(const std::string& section, const std::string& key, const char* value);

  bool ProfileRW(const std::string& section, const std::string& key, bool def);
  std::uint8_t ProfileRW(const std::string& section, const std::string& key, std::uint8_t def);
  std::uint16_t ProfileRW(const std::string& section, const std::string& key, std::uint16_t def);
  std::uint32_t ProfileRW(const std::string& section, const std::string& key, std::uint32_t def);
  std::string ProfileRW(const std::string& section, const std::string& key, const std::string& def);
  std::string ProfileRW(const std::string& section, const std::string& key, const char* def);

 // Keeps the answers for its lifetime (nested ones share the outer's).
  class TPuffer {
   public:
    explicit TPuffer(TZielsystemProfile* profil);
    ~TPuffer();
    TPuffer(const TPuffer&) = delete;
    TPuffer& operator=(const TPuffer&) = delete;

   private:
    TZielsystemProfile* pProfil;
    bool bAeusserer;
  };

 private:
  std::string LeseText(const std::string& section, const std::string& key, const std::string& def);
  TEtsSchnittstelle* pEts2Cdi;
  using TSchluessel = std::pair<std::string, std::string>;
  // Per key: the default it was read with and the answer; the value written.
  std::map<TSchluessel, std::pair<std::string, std::string>> Gelesen;
  std::map<TSchluessel, std::string> Geschrieben;
  bool bPuffern = false;
};

}  // namespace IxarZielsystemD
