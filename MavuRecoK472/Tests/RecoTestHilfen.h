#pragma once
// The read-out against a simulated device: its ETS calls go to a simulated
// bus, the profile is the device's happy-path profile, message boxes, detail
// boxes and progress dialogs are recorded, and waits run on a virtual clock.
#include <RecoEts.h>
#include <RecoK472Zielsystem.h>

#include <DeviceProfile.h>
#include <SimBus.h>
#include <SimDevice.h>

#include <FehlerAnzeige.h>
#include <StdDialoge.h>
#include <WinTime.h>
#include <WinUser.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace RecoTest {

using namespace MavuRecoK472;
using DeviceSim::TEibCall;

struct TBox {
  std::string Text, Caption;
  UINT Flags;
};

class TSimEts : public TRecoEts {
 public:
  explicit TSimEts(DeviceSim::TSimBus& bus) : fBus(bus) {}
  int EibSetAddress(int v, std::uint16_t pa) override { return Nach(fBus.EibSetAddress(v, pa)); }
  int EibStartComm() override {
    ++StartComms;
    return Nach(fBus.EibStartComm());
  }
  int EibStopComm() override { return Nach(fBus.EibStopComm()); }
  int EibGetRomMask(std::uint16_t* m) override { return Nach(fBus.EibGetRomMask(*m)); }
  int EibReadMemBlock(std::uint8_t* b, std::uint16_t s, std::uint16_t f, std::uint16_t l) override {
    return Nach(fBus.EibReadMemBlock(b, s, f, l));
  }
  int EibReadUserMemBlock(std::uint8_t* b, std::uint32_t s, std::uint32_t f, std::uint32_t l) override {
    return Nach(fBus.EibReadUserMemBlock(b, s, f, l));
  }
  int EibWriteUserMemBlock(const std::uint8_t* d, std::uint32_t s, std::uint32_t f, std::uint32_t l,
                           const std::uint8_t* m) override {
    int r = fBus.EibWriteUserMemBlock(d, s, f, l, m);
    if (r == 0 && l > s && GestoerteBefehle.count(d[1])) r = 2;
    return Nach(r);
  }
  int ProfileRead(const std::string& section, const std::string& key, const std::string& def,
                  std::string& value) override {
    if (ProfilFehler) return 0;
    auto it = Profil.find(section + "|" + key);
    value = it == Profil.end() ? def : it->second;
    return 1;
  }

  std::map<std::string, std::string> Profil;
  bool ProfilFehler = false;
  int StartComms = 0;
  // Called after every bus call with the number of calls so far.
  std::function<void(int)> Beobachter;
  // Mailbox requests of these commands reach the device, but ETS reports a
  // failure of the bus.
  std::set<int> GestoerteBefehle;

 private:
  int Nach(int r) {
    ++fAufrufe;
    if (Beobachter) Beobachter(fAufrufe);
    return r;
  }
  DeviceSim::TSimBus& fBus;
  int fAufrufe = 0;
};

// One read-out object against one simulated device at 1.1.5.
class RecoSim : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kPa = 0x1105;

  RecoSim() : ets(bus) {
    SetClock(&uhr);
    SetStdDialogeDienst(&dialoge);
    SetDetailMessageBoxDienst(&details);
    SetMessageBoxHandler([this](const std::string& t, const std::string& c, UINT f) {
      boxen.push_back({t, c, f});
      return IDOK;
    });
    geraet.SetPhysAddr(kPa);
    geraet.State().Bcu[0x10A - 0x100] = 0x30;
    geraet.State().Bcu[0x110 - 0x100] = 0x52;
    for (std::size_t i = 0; i < geraet.State().Eeprom.size(); ++i)
      geraet.State().Eeprom[i] = static_cast<std::uint8_t>(i * 7 + 3);
    bus.Attach(geraet);
    ProfilNeu();
  }
  ~RecoSim() override {
    SetMessageBoxHandler({});
    SetDetailMessageBoxDienst(nullptr);
    SetStdDialogeDienst(nullptr);
    SetClock(nullptr);
  }
  // The happy-path profile of the device as it is now.
  void ProfilNeu() {
    ets.Profil.clear();
    for (const auto& e : DeviceSim::HappyPathProfile(geraet.State())) ets.Profil[e.Section + "|" + e.Key] = e.Value;
  }
  std::unique_ptr<TRecoK472Zielsystem> Neu(bool addrInFileName = false,
                                           std::string version = "SX Version:1.01 Typ:Ixar/K472_18",
                                           std::uint16_t typ = 0x1812) {
    auto z = std::make_unique<TRecoK472Zielsystem>(nullptr, kPa, nullptr, false, datei,
                                                   std::move(version), typ, addrInFileName);
    z->SetEts(&ets);
    return z;
  }
  // Mailbox requests and memory reads as they went over the bus.
  std::vector<std::string> Verkehr(bool nurErfolg = true) const {
    std::vector<std::string> v;
    for (const auto& r : bus.Traffic()) {
      if (nurErfolg && r.Result != 0) continue;
      char b[64];
      if (r.Call == TEibCall::WriteUserMemBlock) {
        std::string s = "W";
        for (auto x : r.Data) {
          std::snprintf(b, sizeof b, " %02X", x);
          s += b;
        }
        v.push_back(s);
      } else if (r.Call == TEibCall::ReadUserMemBlock) {
        std::snprintf(b, sizeof b, "R %05X-%05X", r.First, r.Last);
        v.push_back(b);
      } else if (r.Call == TEibCall::ReadMemBlock) {
        std::snprintf(b, sizeof b, "M %03X-%03X", r.First, r.Last);
        v.push_back(b);
      }
    }
    return v;
  }

  TVirtualClock uhr{0, 1};
  TScriptedStdDialoge dialoge;
  TScriptedDetailMessageBox details;
  std::vector<TBox> boxen;
  DeviceSim::TSimDevice geraet{DeviceSim::TDeviceState::Fresh(0x12)};
  DeviceSim::TSimBus bus;
  TSimEts ets;
  std::string datei;
};

}  // namespace RecoTest
