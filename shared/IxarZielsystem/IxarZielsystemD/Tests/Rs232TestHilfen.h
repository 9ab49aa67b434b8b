#pragma once
// Test doubles for the serial road: an ETS connection that only keeps a
// profile, an in-memory serial line that answers through the simulated
// device (or from a script), and a fixture that puts a facade on it with the
// virtual clock, so waits and time-outs take no real time.
#include "ComDrv.h"
#include "EtsSchnittstelle.h"
#include "Zielsystem.h"
#include "ZielsystemException.h"
#include "ZielsystemRS232.h"

#include <Rs232Device.h>
#include <SimDevice.h>
#include <WinTime.h>
#include <WinUser.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Rs232Test {

using namespace IxarZielsystemD;

// ETS stand-in: profile in a map; the log goes nowhere unless switched on.
class TProfilEts : public TEtsSchnittstelle {
 public:
  TProfilEts() { Profil["Zielsystem|Log"] = "0"; }
  int EibSetAddress(int, std::uint16_t) override { return 2; }
  int EibStartComm() override { return 2; }
  int EibStopComm() override { return 2; }
  int EibGetRomMask(std::uint16_t&) override { return 2; }
  int EibReadMemBlock(std::uint8_t*, std::uint16_t, std::uint16_t, std::uint16_t) override { return 2; }
  int EibWriteMemBlock(const std::uint8_t*, std::uint16_t, std::uint16_t, std::uint16_t, std::uint8_t) override {
    return 2;
  }
  int EibReadUserMemBlock(std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t) override { return 2; }
  int EibWriteUserMemBlock(const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                           const std::uint8_t*) override {
    return 2;
  }
  int EibResetEibBcu(std::uint16_t) override { return 2; }
  int EibExecuteProcedure(TWindow*, std::uint16_t, int, const void*, const void*) override { return 2; }
  int EibDbDoDownload2(TWindow*, std::int32_t, std::uint16_t, std::uint16_t, tagEIB_BASE_PROGRAMMING*,
                       std::int16_t) override {
    return 2;
  }
  bool GetEtsInfo(tagEtsInfo& info) override {
    info.EtsWorkDir = WorkDir;
    info.ModulName = "244_K472";
    return true;
  }
  std::string GetModulName() override { return "244_K472"; }
  int ProfileRead(const std::string& section, const std::string& key, const std::string& def,
                  std::string& value) override {
    auto it = Profil.find(section + "|" + key);
    value = it == Profil.end() ? def : it->second;
    return 1;
  }
  bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value) override {
    Profil[section + "|" + key] = value;
    return true;
  }
  std::unique_ptr<TEtsFortschritt> CreateProgressDialog(TWindow*) override { return nullptr; }
  void LogInit(const std::string&) override {}

  std::map<std::string, std::string> Profil;
  std::string WorkDir;
};

// The far end of an in-memory serial line: every frame written is kept; the
// answer comes from the script when it holds one, else from the device.
struct TTestLeitung {
  bool Oeffnen = true;
  int Geoeffnet = 0;
  int Geschlossen = 0;
  std::vector<std::string> Rahmen;
  std::string Eingang;
  std::deque<std::string> Skript;
  DeviceSim::TRs232Device* Geraet = nullptr;
  bool Plappern = false;  // the far end never stops sending
  // A frame for which this answers true is lost on the way to the device,
  // and a lone ACK comes back in its place (a stale or forged acknowledge).
  std::function<bool(const std::string&)> Verlieren;

  void Schreiben(const std::string& s) {
    Rahmen.push_back(s);
    if (Verlieren && Verlieren(s)) {
      Eingang += '\x06';
    } else if (!Skript.empty()) {
      Eingang += Skript.front();
      Skript.pop_front();
    } else if (Geraet) {
      Geraet->Feed(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), GetTickCount());
    }
  }
  void Abholen() {
    if (Geraet) Eingang += Geraet->TakeOutput(GetTickCount());
    if (Plappern) Eingang += "?";
  }
};

class TTestComDrv : public TComDrv {
 public:
  TTestComDrv(TTestLeitung& leitung, std::uint16_t port, std::uint32_t baud) : TComDrv(port, baud), L(leitung) {}
  bool Open() override {
    ++L.Geoeffnet;
    fOffen = L.Oeffnen;
    return fOffen;
  }
  void Close() override {
    if (fOffen) ++L.Geschlossen;
    fOffen = false;
  }
  bool WriteString(const char* text) override {
    if (!fOffen) return false;
    L.Schreiben(text);
    return true;
  }
  bool ReadByte(std::uint8_t* b) override {
    if (!fOffen || L.Eingang.empty()) return false;
    *b = static_cast<std::uint8_t>(L.Eingang.front());
    L.Eingang.erase(0, 1);
    return true;
  }
  std::uint32_t BytesAvailable() override {
    if (!fOffen) return 0;
    L.Abholen();
    return static_cast<std::uint32_t>(L.Eingang.size());
  }

 private:
  TTestLeitung& L;
  bool fOffen = false;
};

// A progress window that answers the abort query as told.
class TAbbruchFenster : public TWindow {
 public:
  LRESULT WndProc(UINT msg, WPARAM, LPARAM lParam) override {
    if (msg == WM_USER + 1) {
      ++Anfragen;
      return Abbrechen || (AbbrechenAb > 0 && Anfragen >= AbbrechenAb) ? 1 : 0;
    }
    if (msg == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      std::string text(static_cast<const char*>(cds->lpData), cds->cbData);
      (cds->dwData == 1 ? Zeile1 : Zeile2).push_back(text);
    }
    return 0;
  }
  bool Abbrechen = false;
  int AbbrechenAb = 0;  // aborts from this query on, when above 0
  int Anfragen = 0;
  std::vector<std::string> Zeile1, Zeile2;
};

// A facade on the RS232 medium over the in-memory line to a fresh simulated
// device, with the virtual clock.
class TRs232Fixture : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(&Uhr); }
  void TearDown() override {
    Zs.reset();
    SetClock(nullptr);
  }

  // Makes the facade (after the test has set up profile and buffer size).
  TZielsystem& Facade(std::uint32_t clientBufferSize = 16) {
    Zs = std::make_unique<TZielsystem>(&Ets);
    Zs->SetMedium(mdRS232);
    Zs->SetClientBufferSize(clientBufferSize);
    Zs->SetProgressDialog(&Fenster);
    Zs->ggfInitRS232();
    Medium = dynamic_cast<TZielsystemRS232*>(Zs->pZielsystemRS232);
    EXPECT_NE(Medium, nullptr);
    Leitung.Geraet = &Line;
    Medium->ComDrvFabrik = [this](std::uint16_t port, std::uint32_t baud) -> TComDrv* {
      return new TTestComDrv(Leitung, port, baud);
    };
    return *Zs;
  }

  TVirtualClock Uhr{1000, 1};
  TProfilEts Ets;
  TAbbruchFenster Fenster;
  DeviceSim::TSimDevice Device;
  DeviceSim::TRs232Device Line{Device};
  TTestLeitung Leitung;
  std::unique_ptr<TZielsystem> Zs;
  TZielsystemRS232* Medium = nullptr;
};

// The EZielsystem that f raises.
template <class F>
EZielsystem Fange(F f) {
  try {
    f();
  } catch (const EZielsystem& e) {
    return e;
  }
  ADD_FAILURE() << "no EZielsystem raised";
  return EZielsystem("", "", "", "", "", "");
}

// The raw request bytes of a frame text (between STX and the checksum digits).
inline std::vector<std::uint8_t> RohBytes(const std::string& rahmen) {
  std::vector<std::uint8_t> v;
  for (std::size_t i = 1; i + 4 < rahmen.size(); i += 2)
    v.push_back(static_cast<std::uint8_t>(std::stoi(rahmen.substr(i, 2), nullptr, 16)));
  return v;
}

// A reply frame text of raw bytes, with its checksum.
inline std::string Antwort(std::vector<std::uint8_t> raw) {
  return DeviceSim::TRs232Device::MakeFrame(raw.data(), raw.size());
}

}  // namespace Rs232Test
