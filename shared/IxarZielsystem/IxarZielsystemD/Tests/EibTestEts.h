#pragma once
// A recording ETS for the EIB tests: every bus call is kept with its bytes,
// results can be scripted per call kind, the reply area is answered from a
// queue or a function, the profile is kept in memory (sections compared
// without case), and the progress dialog records its texts and can be told
// to abort.
#include <EtsSchnittstelle.h>
#include <ZielsystemADM1.h>

#include <WinTime.h>
#include <WinUser.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace EibTest {

using Bytes = std::vector<std::uint8_t>;

struct TSegment {
  std::uint16_t Kind = 0;
  std::uint32_t First = 0, Last = 0;
  Bytes Data, Mask;
};

// The segments of a procedure's image chain (records of
// tagAdm1SegmentRecord), in chain order, as S: Kind, First, Last, Data, Mask.
template <class S>
std::vector<S> ImageSegmente(const void* image) {
  std::vector<S> segmente;
  for (auto* s = static_cast<const IxarZielsystemD::tagAdm1SegmentRecord*>(image); s; s = s->pNext) {
    const std::uint32_t n = s->dwAddrEnd - s->dwAddrStart + 1;
    S seg;
    seg.Kind = s->wKind;
    seg.First = s->dwAddrStart;
    seg.Last = s->dwAddrEnd;
    seg.Data.assign(s->pData.Wert(), s->pData.Wert() + n);
    seg.Mask.assign(s->pMask.Wert(), s->pMask.Wert() + n);
    segmente.push_back(std::move(seg));
  }
  return segmente;
}

struct TAufruf {
  std::string Art;  // "SetAddress", "StartComm", "StopComm", "GetRomMask", "ReadMem", "WriteMem", "ReadUser",
                    // "WriteUser", "ResetBcu", "Procedure", "DoDownload2"
  std::uint32_t Von = 0, Bis = 0;
  Bytes Daten, Maske;
  Bytes Programm;  // procedure entries after the identifier, up to and including the end entry
  std::vector<TSegment> Segmente;
  std::uint16_t Pa = 0;
  int Result = 0;
};

inline TAufruf A(std::string art, std::uint32_t von = 0, std::uint32_t bis = 0, Bytes daten = {}, Bytes maske = {},
                 std::uint16_t pa = 0) {
  TAufruf a;
  a.Art = std::move(art);
  a.Von = von;
  a.Bis = bis;
  a.Daten = std::move(daten);
  a.Maske = std::move(maske);
  a.Pa = pa;
  return a;
}

class TFortschritt : public IxarZielsystemD::TEtsFortschritt {
 public:
  explicit TFortschritt(std::vector<std::string>& texte, bool& abbruch) : fTexte(texte), fAbbruch(abbruch) {}
  void EtsMeterSetText1(const std::string& t) override { fTexte.push_back("1:" + t); }
  void EtsMeterSetText2(const std::string& t) override { fTexte.push_back("2:" + t); }
  void EtsMeterSetPosition(int p) override { fTexte.push_back("%:" + std::to_string(p)); }
  bool EtsGetAbortFlag() override { return fAbbruch; }

 private:
  std::vector<std::string>& fTexte;
  bool& fAbbruch;
};

class TTestEts : public IxarZielsystemD::TEtsSchnittstelle {
 public:
  TTestEts() {
    // Fast waits and the happy-path targets.
    Profil("Zielsystem", "Log", "0");
  }

  // ----- Scripting.
  // The next results of a call kind, in order; an empty queue answers 0.
  void Ergebnisse(const std::string& art, std::vector<int> r) {
    for (int x : r) fErgebnisse[art].push_back(x);
  }
  std::deque<Bytes> Antworten;                                  // reads of the reply area, in order
  std::function<Bytes(std::uint32_t von, std::uint32_t n)> Lesen;  // other user reads (and replies when no queue)
  std::uint16_t RomMaske = 0x12;
  std::map<std::uint16_t, std::uint8_t> Bcu{{0x104, 1}};
  bool Abbruch = false;
  std::vector<std::string> Texte;
  std::vector<TAufruf> Aufrufe;
  // Called after each recorded call.
  std::function<void(const TAufruf&)> Beobachter;

  void Profil(const std::string& s, const std::string& k, const std::string& v) { fProfil[Schluessel(s, k)] = v; }
  // Profile requests of the target system (each one an ETS round trip).
  unsigned ProfilLesen = 0, ProfilSchreiben = 0;
  std::map<std::string, unsigned> ProfilAnfragen;  // "R "/"W " + key: requests
  std::string Profil(const std::string& s, const std::string& k) const {
    auto it = fProfil.find(Schluessel(s, k));
    return it == fProfil.end() ? std::string("<fehlt>") : it->second;
  }
  std::vector<TAufruf> Von(const std::string& art) const {
    std::vector<TAufruf> v;
    for (const auto& a : Aufrufe)
      if (a.Art == art) v.push_back(a);
    return v;
  }
  std::vector<std::string> Arten() const {
    std::vector<std::string> v;
    for (const auto& a : Aufrufe) v.push_back(a.Art);
    return v;
  }

  // ----- Bus.
  int EibSetAddress(int, std::uint16_t pa) override { return Ende(A("SetAddress", 0, 0, {}, {}, pa)); }
  int EibStartComm() override { return Ende(A("StartComm")); }
  int EibStopComm() override { return Ende(A("StopComm")); }
  int EibGetRomMask(std::uint16_t& m) override {
    const int r = Ende(A("GetRomMask"));
    if (r == 0) m = RomMaske;
    return r;
  }
  int EibReadMemBlock(std::uint8_t* p, std::uint16_t von, std::uint16_t, std::uint16_t bis) override {
    const int r = Ende(A("ReadMem", von, bis));
    if (r == 0)
      for (std::uint32_t a = von; a <= bis; ++a) p[a - von] = Bcu.count(static_cast<std::uint16_t>(a)) ? Bcu[a] : 0;
    return r;
  }
  int EibWriteMemBlock(const std::uint8_t* d, std::uint16_t von, std::uint16_t, std::uint16_t bis,
                       std::uint8_t maske) override {
    const int r = Ende(A("WriteMem", von, bis, Bytes(d, d + (bis - von + 1)), Bytes{maske}));
    if (r == 0)
      for (std::uint32_t a = von; a <= bis; ++a) {
        std::uint8_t& b = Bcu[static_cast<std::uint16_t>(a)];
        b = static_cast<std::uint8_t>((b & ~maske) | (d[a - von] & maske));
      }
    return r;
  }
  int EibReadUserMemBlock(std::uint8_t* p, std::uint32_t von, std::uint32_t, std::uint32_t bis) override {
    const std::uint32_t n = bis - von + 1;
    Bytes b(n, 0);
    const int r = Ergebnis("ReadUser");
    if (r == 0) {
      if (von == 0xFFD00 && !Antworten.empty()) {
        b = Antworten.front();
        Antworten.pop_front();
      } else if (Lesen) {
        b = Lesen(von, n);
      }
      b.resize(n, 0);
      std::copy(b.begin(), b.end(), p);
    }
    return Aufzeichnen(A("ReadUser", von, bis, b), r);
  }
  int EibWriteUserMemBlock(const std::uint8_t* d, std::uint32_t von, std::uint32_t, std::uint32_t bis,
                           const std::uint8_t* m) override {
    const std::uint32_t n = bis - von + 1;
    return Ende(A("WriteUser", von, bis, Bytes(d, d + n), Bytes(m, m + n)));
  }
  int EibResetEibBcu(std::uint16_t pa) override { return Ende(A("ResetBcu", 0, 0, {}, {}, pa)); }
  int EibExecuteProcedure(TWindow*, std::uint16_t pa, int, const void* proc, const void* image) override {
    TAufruf a = A("Procedure");
    a.Pa = pa;
    const auto* e = static_cast<const std::uint8_t*>(proc);
    for (std::size_t i = 1; i < 5000; ++i) {
      a.Programm.insert(a.Programm.end(), e + 16 * i, e + 16 * i + 16);
      if (e[16 * i] == 0xFF) break;
    }
    a.Segmente = ImageSegmente<TSegment>(image);
    return Ende(std::move(a));
  }
  int EibDbDoDownload2(TWindow*, std::int32_t, std::uint16_t neu, std::uint16_t alt, tagEIB_BASE_PROGRAMMING*,
                       std::int16_t) override {
    return Ende(A("DoDownload2", alt, neu, {}, {}, neu));
  }

  // ----- ETS information, profile, dialog, log.
  bool GetEtsInfo(IxarZielsystemD::tagEtsInfo& info) override {
    info.EtsWorkDir = WorkDir;
    info.ModulName = ModulName;
    return true;
  }
  std::string GetModulName() override { return ModulName; }
  int ProfileRead(const std::string& s, const std::string& k, const std::string& def, std::string& v) override {
    ++ProfilLesen;
    ++ProfilAnfragen["R " + s + "/" + k];
    auto it = fProfil.find(Schluessel(s, k));
    v = it == fProfil.end() ? def : it->second;
    return 1;
  }
  bool ProfileWrite(const std::string& s, const std::string& k, const std::string& v) override {
    ++ProfilSchreiben;
    ++ProfilAnfragen["W " + s + "/" + k];
    fProfil[Schluessel(s, k)] = v;
    return true;
  }
  std::unique_ptr<IxarZielsystemD::TEtsFortschritt> CreateProgressDialog(TWindow*) override {
    return std::make_unique<TFortschritt>(Texte, Abbruch);
  }
  void LogInit(const std::string&) override {}

  std::string WorkDir;
  std::string ModulName = "001Test";

 protected:
  int Ergebnis(const std::string& art) {
    auto& q = fErgebnisse[art];
    if (q.empty()) return 0;
    const int r = q.front();
    q.pop_front();
    return r;
  }
  int Ende(TAufruf a) {
    const int r = Ergebnis(a.Art);
    return Aufzeichnen(std::move(a), r);
  }
  int Aufzeichnen(TAufruf a, int r) {
    a.Result = r;
    Aufrufe.push_back(std::move(a));
    if (Beobachter) Beobachter(Aufrufe.back());
    return r;
  }

 private:
  static std::pair<std::string, std::string> Schluessel(std::string s, const std::string& k) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return {s, k};
  }
  std::map<std::pair<std::string, std::string>, std::string> fProfil;
  std::map<std::string, std::deque<int>> fErgebnisse;
};

// A virtual clock for the duration of a test.
class TUhr {
 public:
  explicit TUhr(std::uint32_t schritt = 1) : fUhr(1000, schritt) { SetClock(&fUhr); }
  ~TUhr() { SetClock(nullptr); }
  TVirtualClock& Uhr() { return fUhr; }

 private:
  TVirtualClock fUhr;
};

// Captures message boxes for the duration of a test.
class TMeldungen {
 public:
  TMeldungen() {
    SetMessageBoxHandler([this](const std::string& t, const std::string& c, UINT f) {
      Boxen.push_back({t, c, f});
      return IDOK;
    });
  }
  ~TMeldungen() { SetMessageBoxHandler(nullptr); }
  struct TBox {
    std::string Text, Caption;
    UINT Flags;
  };
  std::vector<TBox> Boxen;
};

inline Bytes Hex(const std::string& s) {
  Bytes b;
  std::string t;
  for (char c : s)
    if (std::isxdigit(static_cast<unsigned char>(c))) t += c;
  for (std::size_t i = 0; i + 1 < t.size(); i += 2) b.push_back(static_cast<std::uint8_t>(std::stoi(t.substr(i, 2), nullptr, 16)));
  return b;
}

// One 16-byte entry from its leading bytes, the rest zero.
inline Bytes Eintrag(const std::string& s) {
  Bytes b = Hex(s);
  b.resize(16, 0);
  return b;
}

}  // namespace EibTest
