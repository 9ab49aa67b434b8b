/*
 * Every typed read goes through LeseText and every typed write through the string ProfileWrite, so
 * numbers and truth values reach ETS only as decimal text and come back through StrToInt. While
 * bPuffern is set, LeseText looks in Geschrieben first, then in Gelesen, and asks ETS only when
 * both miss, storing the answer. The string ProfileWrite drops a send whose text equals the last
 * one written for that key. Only the outermost TPuffer switches bPuffern on and off and empties
 * both maps, so cached answers last exactly one transfer. ProfileRW chains a read and a write of
 * the same key.
 */
#include "ZielsystemProfile.h"

#include "EtsSchnittstelle.h"
#include "Konvertierung.h"

namespace IxarZielsystemD {

TZielsystemProfile::TZielsystemProfile(TEtsSchnittstelle* ets) : pEts2Cdi(ets) {}

// bAeusserer is true only for a buffer that found buffering off. Example: the outer TPuffer sets
// bPuffern, and an inner one then sees it set and leaves flag and maps to the outer. A null profil
// makes the buffer inert.
TZielsystemProfile::TPuffer::TPuffer(TZielsystemProfile* profil) : pProfil(profil), bAeusserer(profil && !profil->bPuffern) {
  if (bAeusserer) pProfil->bPuffern = true;
}

// Emptying both maps here makes the next transfer ask ETS again for every key.
TZielsystemProfile::TPuffer::~TPuffer() {
  if (!bAeusserer) return;
  pProfil->bPuffern = false;
  pProfil->Gelesen.clear();
  pProfil->Geschrieben.clear();
}

std::string TZielsystemProfile::LeseText(const std::string& section, const std::string& key,
                                         const std::string& def) {
  if (!pEts2Cdi) return def;
  if (!bPuffern) {
    // wert is seeded with def, so def is returned unless ProfileRead replaces it.
    std::string wert = def;
    pEts2Cdi->ProfileRead(section, key, def, wert);
    return wert;
  }
  const TSchluessel schluessel{section, key};
  // A text written during the buffer wins over an earlier read, so a read after a write sees the
  // new value without a round trip.
  if (auto it = Geschrieben.find(schluessel); it != Geschrieben.end()) return it->second;
  // The answer to a missing key is the default: it is reused only for a
  // read with the same default.
  if (auto it = Gelesen.find(schluessel); it != Gelesen.end() && it->second.first == def) return it->second.second;
  std::string wert = def;
  pEts2Cdi->ProfileRead(section, key, def, wert);
  // A read with another default lands here after a fresh request and overwrites the stored pair.
  Gelesen[schluessel] = {def, wert};
  return wert;
}

bool TZielsystemProfile::ProfileRead(const std::string& s, const std::string& k, bool def) {
  // Example: def true sends "1" as default; a stored "0" gives false, and any text StrToInt makes
  // nonzero gives true.
  return StrToInt(LeseText(s, k, def ? "1" : "0")) != 0;
}
std::uint8_t TZielsystemProfile::ProfileRead(const std::string& s, const std::string& k, std::uint8_t def) {
  // The cast keeps only the low 8 bits: if StrToInt gives 300, the result is 44.
  return static_cast<std::uint8_t>(StrToInt(LeseText(s, k, std::to_string(def))));
}
std::uint16_t TZielsystemProfile::ProfileRead(const std::string& s, const std::string& k, std::uint16_t def) {
  return static_cast<std::uint16_t>(StrToInt(LeseText(s, k, std::to_string(def))));
}
std::uint32_t TZielsystemProfile::ProfileRead(const std::string& s, const std::string& k, std::uint32_t def) {
  return static_cast<std::uint32_t>(StrToInt(LeseText(s, k, std::to_string(def))));
}
std::string TZielsystemProfile::ProfileRead(const std::string& s, const std::string& k, const std::string& def) {
  return LeseText(s, k, def);
}
std::string TZielsystemProfile::ProfileRead(const std::string& s, const std::string& k, const char* def) {
  // A null default is read as empty text.
  return LeseText(s, k, def ? def : "");
}

void TZielsystemProfile::ProfileWrite(const std::string& s, const std::string& k, bool v) {
  ProfileWrite(s, k, std::string(v ? "1" : "0"));
}
void TZielsystemProfile::ProfileWrite(const std::string& s, const std::string& k, std::uint8_t v) {
  ProfileWrite(s, k, std::to_string(v));
}
void TZielsystemProfile::ProfileWrite(const std::string& s, const std::string& k, std::uint16_t v) {
  ProfileWrite(s, k, std::to_string(v));
}
void TZielsystemProfile::ProfileWrite(const std::string& s, const std::string& k, std::uint32_t v) {
  ProfileWrite(s, k, std::to_string(v));
}
void TZielsystemProfile::ProfileWrite(const std::string& s, const std::string& k, const std::string& v) {
  if (!pEts2Cdi) return;
  if (!bPuffern) {
    pEts2Cdi->ProfileWrite(s, k, v);
    return;
  }
  const TSchluessel schluessel{s, k};
  // Only a text equal to the last write of this key is skipped; a value that was merely read is
  // still sent once.
  if (auto it = Geschrieben.find(schluessel); it != Geschrieben.end() && it->second == v) return;
  pEts2Cdi->ProfileWrite(s, k, v);
  Geschrieben[schluessel] = v;
}
void TZielsystemProfile::ProfileWrite(const std::string& s, const std::string& k, const char* v) {
  ProfileWrite(s, k, std::string(v ? v : ""));
}

bool TZielsystemProfile::ProfileRW(const std::string& s, const std::string& k, bool def) {
  // Writing back the value read creates a missing key with its default text.
  const bool v = ProfileRead(s, k, def);
  ProfileWrite(s, k, v);
  return v;
}
std::uint8_t TZielsystemProfile::ProfileRW(const std::string& s, const std::string& k, std::uint8_t def) {
  const std::uint8_t v = ProfileRead(s, k, def);
  ProfileWrite(s, k, v);
  return v;
}
std::uint16_t TZielsystemProfile::ProfileRW(const std::string& s, const std::string& k, std::uint16_t def) {
  const std::uint16_t v = ProfileRead(s, k, def);
  ProfileWrite(s, k, v);
  return v;
}
std::uint32_t TZielsystemProfile::ProfileRW(const std::string& s, const std::string& k, std::uint32_t def) {
  const std::uint32_t v = ProfileRead(s, k, def);
  ProfileWrite(s, k, v);
  return v;
}
std::string TZielsystemProfile::ProfileRW(const std::string& s, const std::string& k, const std::string& def) {
  std::string v = ProfileRead(s, k, def);
  ProfileWrite(s, k, v);
  return v;
}
std::string TZielsystemProfile::ProfileRW(const std::string& s, const std::string& k, const char* def) {
  return ProfileRW(s, k, std::string(def ? def : ""));
}

}  // namespace IxarZielsystemD
