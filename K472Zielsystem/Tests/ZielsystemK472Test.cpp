// The device target system against the simulated device on the simulated
// bus: the read-out with its checks and firmware questions, the windows of
// device values, the download mode by flags, a whole EIB download with the
// address and the old data, the failures of each step with their texts, and
// the restart of the device's application when the road ends after the
// read-out stopped it (on the bus and on the in-memory serial line). The
// device type comes from a stand-in ETS (parameter 60), the bus and the
// profile from the test ETS of the target-system core.
#include "EibTestEts.h"
#include "Rs232TestHilfen.h"
#include "SimEts.h"
#include "FakeEts.h"

#include <HexMemoryData.h>
#include <ZielsystemK472.h>

#include <EtsDevice.h>
#include <Zielsystem.h>

#include <Classes.h>
#include <DeviceProfile.h>
#include <Ets2Cdi.h>
#include <EtsHilfen.h>
#include <FehlerAnzeige.h>
#include <SimBus.h>
#include <SimDevice.h>
#include <StdDialoge.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

using namespace IxarZielsystemD;
using namespace EibTest;
using K472Zielsystem::THexMemoryData;
using K472Zielsystem::TK472Zielsystem;
namespace fs = std::filesystem;

namespace {

// How the application stands after a restart that failed.
const std::string kAngehalten =
    "Die Applikation des Geräts konnte nicht wieder gestartet werden und bleibt angehalten.";
const std::string kUnbekannt = "Ob die Applikation des Geräts wieder läuft, ist nicht bekannt.";

constexpr std::uint16_t kPa = 0x1105;


std::string Hex2(unsigned v) {
  char b[3];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

// The compiler's container for a BCU image and an application EEPROM image.
std::string Container(const std::vector<std::uint8_t>& bcu, const std::vector<std::uint8_t>& eeprom) {
  std::string s;
  auto zeile = [&s](const std::string& z) { s += z + "\r\n"; };
  auto abschnitt = [&](const std::string& name, std::initializer_list<std::string> zeilen) {
    zeile("<" + name + ">");
    for (const auto& z : zeilen) zeile(z);
    zeile("</" + name + ">");
  };
  const std::string kopf = "#Data: dwStart dwEnd dwOffset eInit bInit dwPagePerCluster dwPageSize";
  abschnitt("Device", {"Device0"});
  abschnitt("Device0", {"Device0Bcu", "Device0Application"});
  abschnitt("Device0Bcu", {"Device0Bcu0"});
  abschnitt("Device0Bcu0", {"Device0Bcu0Eeprom"});
  abschnitt("Device0Bcu0Eeprom", {"Device0Bcu0Eeprom0"});
  abschnitt("Device0Bcu0Eeprom0", {kopf, "Data: 00100 001FF 00000 00 FF 0001 0100", "BcuSoftware"});
  abschnitt("Device0Application", {"Device0Application0"});
  abschnitt("Device0Application0", {"Device0Application0Eeprom"});
  abschnitt("Device0Application0Eeprom", {"Device0Application0Eeprom0"});
  abschnitt("Device0Application0Eeprom0", {kopf, "Data: 00000 0048B 00000 00 FF 0001 0100", "UserSoftwareEeprom"});
  zeile("<BcuSoftware>");
  for (unsigned i = 0; i < bcu.size(); i += 16) {
    const unsigned a = 0x100 + i;
    unsigned summe = 19 + (a >> 8) + (a & 0xFF);
    std::string z = "S113" + Hex2(a >> 8) + Hex2(a);
    for (unsigned k = 0; k < 16; ++k) z += Hex2(bcu[i + k]), summe += bcu[i + k];
    zeile(z + Hex2(~summe));
  }
  zeile("S9030000FC");
  zeile("</BcuSoftware>");
  zeile("");
  zeile("<UserSoftwareEeprom>");
  for (unsigned i = 0; i < eeprom.size(); i += 16) {
    const unsigned n = std::min<unsigned>(16, static_cast<unsigned>(eeprom.size()) - i);
    unsigned summe = n + (i >> 8) + (i & 0xFF);
    std::string z = ":" + Hex2(n) + Hex2(i >> 8) + Hex2(i) + "00";
    for (unsigned k = 0; k < n; ++k) z += Hex2(eeprom[i + k]), summe += eeprom[i + k];
    zeile(z + Hex2(0x100 - (summe & 0xFF)));
  }
  zeile(":00000001FF");
  zeile("</UserSoftwareEeprom>");
  zeile("");
  return s;
}

struct TBox {
  std::string Text, Caption;
  UINT Flags;
};

// The test ETS on the simulated bus; `NachBefehl` runs after each mailbox
// request of the bootloader protocol, once the device has taken it.
class TBefehlsEts : public TSimEts {
 public:
  using TSimEts::TSimEts;
  int EibWriteUserMemBlock(const std::uint8_t* d, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                           const std::uint8_t* m) override {
    int r = TSimEts::EibWriteUserMemBlock(d, a, b, c, m);
    if (NachBefehl) NachBefehl();
    if (r == 0 && c > a && GestoerteBefehle.count(d[1])) r = 2;
    return r;
  }
  std::function<void()> NachBefehl;
  // Mailbox requests of these commands reach the device, but ETS reports a
  // failure of the bus.
  std::set<int> GestoerteBefehle;
};

class K472 : public ::testing::Test {
 public:
  void SetUp() override {
    ordner = fs::temp_directory_path() / ("k472zs-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    boxen.clear();
    antworten.clear();
    detail.Gezeigt.clear();
    dialoge.Aufrufe.clear();
    {
      std::lock_guard<std::mutex> lock(fake.Mutex);
      fake.EtsWorkDir = ordner.string();
      fake.GeraeteParameter = {{60, 0x1812}};
    }
    cdi = std::make_unique<TEts2Cdi>(nullptr, "K47Test", false);
    ASSERT_TRUE(cdi->IsConnected());
    param = std::make_unique<TEtsDeviceParam>(cdi.get(), 1);

    geraet.SetPhysAddr(kPa);
    bus.Attach(geraet);
    bus.SetAdvanceClock(true);
    ets.WorkDir = ordner.string();
    ets.ModulName = "244K472";
    for (const auto& e : DeviceSim::HappyPathProfile(geraet.State())) ets.Profil(e.Section, e.Key, e.Value);

    SetMessageBoxHandler([this](const std::string& t, const std::string& c, UINT f) {
      boxen.push_back({t, c, f});
      if (antworten.empty()) return IDOK;
      const int r = antworten.front();
      antworten.pop_front();
      return r;
    });

    bcu.assign(geraet.State().Bcu.begin(), geraet.State().Bcu.end());
    for (unsigned a = 0x120; a < 0x1F0; ++a) bcu[a - 0x100] = static_cast<std::uint8_t>(a * 7);
    bcu[0x17] = kPa >> 8;
    bcu[0x18] = kPa & 0xFF;
    eeprom.assign(0x48C, 0);
    for (unsigned i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<std::uint8_t>(i ^ (i >> 8) ^ 0x5A);
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    fs::remove_all(ordner);
  }

  std::unique_ptr<TK472Zielsystem> Neu() {
    auto k = std::make_unique<TK472Zielsystem>(cdi.get(), param.get(), &ets);
    k->SetMedium(mdEib);
    k->SetDeviceId(1);
    k->SetNewPhysAddr(kPa);
    k->SetOldPhysAddr(kPa);
    return k;
  }

  // The road of the program's EIB download, with the container in place of the compiler.
  bool Herunterladen(TK472Zielsystem& k, std::int16_t mode = 2) {
    k.SetMode(mode);
    if ((mode & 1) && !k.ProgPhysAddress()) return false;
    if (!k.Auslesen()) return false;
    k.pZielsystem->ProjektId.dwSoll = ++projektId;
    const std::string text = Container(bcu, eeprom);
    k.pZielsystem->pCompilerOutput->Write(text.data(), static_cast<std::int64_t>(text.size()));
    return k.Download();
  }

  // The object on the serial line: an in-memory line to the simulated device.
  void Seriell(TK472Zielsystem& k) {
    k.SetMedium(mdRS232);
    k.SetClientBufferSize(16);
    TZielsystem* zs = k.pZielsystem;
    zs->ggfInitRS232();
    auto* medium = dynamic_cast<TZielsystemRS232*>(zs->pZielsystemRS232);
    ASSERT_NE(medium, nullptr);
    leitung.Geraet = &linie;
    medium->ComDrvFabrik = [this](std::uint16_t port, std::uint32_t baud) -> TComDrv* {
      return new Rs232Test::TTestComDrv(leitung, port, baud);
    };
  }

  std::string Log() const {
    std::ifstream datei(ordner / "Zielsystem.log");
    return std::string((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> Meldungen() const {
    std::vector<std::string> v;
    for (const auto& m : detail.Gezeigt) v.push_back(m.Text);
    return v;
  }

  fs::path ordner;
  TUhr uhr{10};
  TFakeEts fake;
  std::unique_ptr<TEts2Cdi> cdi;
  std::unique_ptr<TEtsDeviceParam> param;
  DeviceSim::TSimDevice geraet{DeviceSim::TDeviceState::Fresh(18)};
  DeviceSim::TSimBus bus;
  TBefehlsEts ets{bus};
  DeviceSim::TRs232Device linie{geraet};
  Rs232Test::TTestLeitung leitung;
  TScriptedDetailMessageBox detail;
  TScriptedStdDialoge dialoge;
  std::vector<TBox> boxen;
  std::deque<int> antworten;
  std::vector<std::uint8_t> bcu, eeprom;
  std::uint32_t projektId = 0x00AB0000;
};

TEST_F(K472, ReadOutOfAMatchingDeviceWithoutOldData) {
  auto k = Neu();
  k->SetFlags(false, false, false, false, false, false);
  ASSERT_TRUE(k->Auslesen()) << ::testing::PrintToString(Meldungen());
  EXPECT_TRUE(detail.Gezeigt.empty());
  EXPECT_TRUE(boxen.empty());
  EXPECT_TRUE(dialoge.Aufrufe.empty());
  // Type 0x1812: the expected hardware id from section "HardwareHHByte=18".
  EXPECT_EQ((Bytes(k->bHardwareSoll, k->bHardwareSoll + 4)), (Bytes{18, 1, 0, 0}));
  EXPECT_EQ((Bytes(k->bHardwareIst, k->bHardwareIst + 4)), (Bytes{18, 1, 0, 0}));
  ASSERT_EQ(k->pFirmwareIdList->Count(), 1);
  EXPECT_EQ(k->pFirmwareIdList->Strings(0), "261");
  EXPECT_EQ(k->pZielsystem->System.Ist.wFirmware, 0x0105);
  EXPECT_EQ(k->pZielsystem->System.Soll.wFirmware, 0x0105);
  EXPECT_EQ(k->pZielsystem->ProjektId.dwIst, 0xFFFFFFFFu);
  EXPECT_TRUE(k->fNoOldData);
  for (auto* f : {k->pOldDataRegler, k->pOldDataHeizungsuhr, k->pOldDataSzenen, k->pOldDataSteuerfunktion1,
                  k->pOldDataSteuerfunktion2})
    EXPECT_EQ(f, nullptr);
}

TEST_F(K472, HardwareIdOfAnUnknownTypeStaysZeroWithoutKeysAndMinusOneIsRefused) {
  {
    std::lock_guard<std::mutex> lock(fake.Mutex);
    fake.GeraeteParameter = {{60, 0x1899}};
  }
  auto k = Neu();
  k->GetSollwerteFromProfile();
  EXPECT_EQ((Bytes(k->bHardwareSoll, k->bHardwareSoll + 4)), (Bytes{0x99, 0, 0, 0}));

  {
    std::lock_guard<std::mutex> lock(fake.Mutex);
    fake.GeraeteParameter = {{60, -1}};
  }
  EXPECT_THROW(k->GetSollwerteFromProfile(), K472Zielsystem::E_ErrorStr);
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Caption, "TK472Zielsystem::GetSollwerteFromProfile-Error");
  EXPECT_EQ(boxen[0].Text.rfind("Dieser Geraetetyp wird nicht unterstuetzt\nFile: K472Zielsystem/Source/ZielsystemK472\nLine: ", 0), 0u)
      << boxen[0].Text;
  EXPECT_EQ(boxen[0].Flags, 0x10010u);

  TK472Zielsystem ohne(cdi.get(), nullptr, &ets);
  ohne.GetSollwerteFromProfile();
  EXPECT_EQ((Bytes(ohne.bHardwareSoll, ohne.bHardwareSoll + 4)), (Bytes{0, 0, 0, 0}));
}

// Each failed check ends the read-out with false and one message.
TEST_F(K472, FailedChecksEndTheReadOutWithTheirMessage) {
  struct TFall {
    const char* Name;
    std::function<void(K472&)> Vorbereiten;
    std::string Text, Detail;
    UINT Flags;
  };
  const std::vector<TFall> faelle = {
      {"not a push-button sensor", [](K472& t) { t.geraet.State().Hardware = 0x76; },
       "Das aufgesteckte Geraet ist kein Tastsensor 7oval Fläche!", "", 0x30},
      {"other module type",
       [](K472& t) {
         std::lock_guard<std::mutex> lock(t.fake.Mutex);
         t.fake.GeraeteParameter = {{60, 0x1813}};
       },
       "Das aufgesteckte Tastsensormodul ist\nnicht mit dem projektierten identisch!",
       "Unbekanntes Zielsystem\nIstwert = 0x12 0x01 0x00 0x00\nSollwert = 0x13 0x00 0x00 0x00", 0x30},
      {"no target firmware for the hardware",
       [](K472& t) { t.ets.Profil("HardwareHLByte_2_UserFirmware", "18.1", ""); },
       "Das angeschlossenen Gerät kann von\ndieser Inbetriebnahme-Software nicht programmiert werden!",
       "Firmware-ID not found!", 0x30},
      {"upgrade the bootloader cannot take",
       [](K472& t) { t.ets.Profil("Compiler", "UserFirmwareVersion", "262"); },
       "Firmwareupdate mit diesem Tastsensor nicht möglich!",
       "falsche Bootloader-Version\nIstwert = 0x0101\nSollwert = 0x0101", 0x30},
      {"module not reachable",
       [](K472& t) { t.bus.FailNext(DeviceSim::TEibCall::WriteUserMemBlock, 100, 3); },
       "Tastsensormodul kann nicht angesprochen werden!\n\nPrüfen Sie bitte, ob das Tastsensormodul\nauf den "
       "Busankoppler gesteckt ist!",
       "*", 0x30},
      {"version that is no number", [](K472& t) { t.ets.Profil("Compiler", "UserFirmwareVersion", "1x"); },
       "Exception", "*", 0},
  };
  bool erster = true;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    if (!erster) {
      // A fresh device, connection and profile for each case.
      TearDown();
      bus.ClearFaults();
      bus.Detach(geraet);
      geraet.State() = DeviceSim::TDeviceState::Fresh(18);
      param.reset();
      cdi.reset();
      SetUp();
    }
    erster = false;
    f.Vorbereiten(*this);
    auto k = Neu();
    EXPECT_FALSE(k->Auslesen());
    ASSERT_EQ(detail.Gezeigt.size(), 1u) << ::testing::PrintToString(Meldungen());
    const auto& m = detail.Gezeigt[0];
    EXPECT_EQ(m.Text, f.Text);
    if (f.Detail != "*") {
      EXPECT_EQ(m.Detail, f.Detail);
    }
    EXPECT_EQ(m.Caption, "Tastsensor 7oval Fläche");
    EXPECT_EQ(m.Datei, "K472Zielsystem/Source/ZielsystemK472");
    EXPECT_EQ(m.Flags, f.Flags);
    EXPECT_TRUE(boxen.empty());
  }
}

// A progress window whose user asks to abort.
class TAbbruch : public TWindow {
 public:
  LRESULT WndProc(UINT msg, WPARAM, LPARAM) override { return msg == WM_USER + 1 ? 1 : 0; }
};

// The standard handlers: a user abort and a failure of the core, each with its box.
TEST_F(K472, AbortAndCoreFailureReachTheUserThroughTheHandlers) {
  {
    TAbbruch fenster;
    auto k = Neu();
    k->SetProgressDialog(&fenster);
    EXPECT_FALSE(k->Auslesen());
    ASSERT_EQ(detail.Gezeigt.size(), 1u);
    const auto& m = detail.Gezeigt[0];
    EXPECT_EQ(m.Text, "Download wurde durch den Benutzer abgebrochen!");
    EXPECT_EQ(m.Caption, "Tastsensor 7oval Fläche");
    EXPECT_EQ(m.Funktion, "TK472Zielsystem::Auslesen");
    EXPECT_EQ(m.Flags, 0x30u);
  }
  detail.Gezeigt.clear();
  ets.Profil("Zielsystem", "Log", "1");
  bus.Detach(geraet);  // nobody answers: the connection fails in the core
  auto k = Neu();
  EXPECT_FALSE(k->Auslesen());
  ASSERT_EQ(detail.Gezeigt.size(), 1u);
  const auto& m = detail.Gezeigt[0];
  EXPECT_NE(m.Caption, "Tastsensor 7oval Fläche");
  EXPECT_EQ(m.Flags, 0x10u);
  const TDetailMeldung kopie = m;
  k.reset();
  // The log file is in Windows-1252; the detail's umlaut is compared elsewhere.
  EXPECT_NE(Log().find("\", File=\"" + kopie.Datei + "\", Zeile=#" +
                       std::to_string(kopie.Zeile) + ", Funkt=" + kopie.Funktion),
            std::string::npos)
      << Log();
  bus.Attach(geraet);
}

// A progress window whose user presses abort as soon as the device's
// application stands still, that is once the read-out has stopped it. The
// press stays, as it does in the program's windows.
class TAbbruchNachStopp : public TWindow {
 public:
  explicit TAbbruchNachStopp(DeviceSim::TSimDevice& geraet) : fGeraet(geraet) {}
  LRESULT WndProc(UINT msg, WPARAM, LPARAM) override {
    if (msg != WM_USER + 1) return 0;
    fGedrueckt = fGedrueckt || !fGeraet.State().ApplicationRunning;
    return fGedrueckt ? 1 : 0;
  }

 private:
  DeviceSim::TSimDevice& fGeraet;
  bool fGedrueckt = false;
};

// The user aborts the read-out after it stopped the device's application:
// through the program's progress window on the bus and on the serial line,
// and through ETS's meter on the bus. The abort still stands when the
// object ends; the device is started again all the same, and the only
// message is the abort's.
TEST_F(K472, AnAbortDuringTheReadOutStillLeavesTheDeviceRunning) {
  enum TWeg { kFenster, kEtsMeter };
  struct TFall {
    const char* Name;
    TWeg Weg;
    bool Seriell;
  };
  const TFall faelle[] = {
      {"progress window, bus", kFenster, false},
      {"ETS's meter, bus", kEtsMeter, false},
      {"progress window, serial line", kFenster, true},
  };
  ets.Profil("Zielsystem", "Log", "1");
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    detail.Gezeigt.clear();
    fs::remove(ordner / "Zielsystem.log");
    geraet.State().ApplicationRunning = true;
    ets.Abbruch = false;
    ets.NachBefehl = nullptr;
    leitung = Rs232Test::TTestLeitung();
    const auto vorher = geraet.State().Eeprom;
    TAbbruchNachStopp fenster(geraet);
    auto k = Neu();
    if (f.Seriell) Seriell(*k);
    if (f.Weg == kFenster) {
      k->SetProgressDialog(&fenster);
    } else {
      ets.NachBefehl = [this] { ets.Abbruch = ets.Abbruch || !geraet.State().ApplicationRunning; };
    }
    EXPECT_FALSE(k->Auslesen());
    ASSERT_FALSE(geraet.State().ApplicationRunning) << "the read-out stopped the application";
    EXPECT_EQ(leitung.Rahmen.empty(), !f.Seriell);
    k.reset();
    EXPECT_TRUE(geraet.State().ApplicationRunning) << Log();
    EXPECT_TRUE(f.Weg == kFenster || ets.Abbruch);
    ASSERT_EQ(detail.Gezeigt.size(), 1u) << ::testing::PrintToString(Meldungen());
    EXPECT_EQ(detail.Gezeigt[0].Text, "Download wurde durch den Benutzer abgebrochen!");
    EXPECT_EQ(geraet.State().Eeprom, vorher);
    EXPECT_EQ(leitung.Geoeffnet, leitung.Geschlossen);
  }
  ets.NachBefehl = nullptr;
}

// The read-out refused the device after it had stopped its application;
// then the device or ETS is gone, and the restart fails. The log and one
// message say how the application stands: stopped where the start never
// left (the device gone from the bus, where the connection fails first;
// ETS gone; the line gone), not known where it went out and nothing
// answered (the device gone from the serial line, or its answers lost),
// and the serial line is closed again.
TEST_F(K472, ARestartThatFailsSaysOnceHowTheApplicationStands) {
  struct TFall {
    const char* Name;
    bool Seriell;
    std::function<void(K472&)> Weg;
    std::string Text;
  };
  const TFall faelle[] = {
      {"device gone from the bus", false, [](K472& t) { t.bus.SetPresent(t.geraet, false); }, kAngehalten},
      {"ETS gone", false,
       [](K472& t) {
         for (int c = 0; c < DeviceSim::kEibCallCount; ++c)
           t.bus.FailNext(static_cast<DeviceSim::TEibCall>(c), 1000, 2);
       },
       kAngehalten},
      {"device gone from the serial line", true, [](K472& t) { t.leitung.Geraet = nullptr; }, kUnbekannt},
      {"serial line gone", true, [](K472& t) { t.leitung.Oeffnen = false; }, kAngehalten},
  };
  // The log file is in Windows-1252: a text is found by its words after the umlaut.
  const auto anzahl = [](const std::string& text, const std::string& worte) {
    std::size_t n = 0;
    for (auto p = text.find(worte); p != std::string::npos; p = text.find(worte, p + 1)) ++n;
    return n;
  };
  ets.Profil("Zielsystem", "Log", "1");
  {
    std::lock_guard<std::mutex> lock(fake.Mutex);
    fake.GeraeteParameter = {{60, 0x1813}};  // another module type than the device's
  }
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    detail.Gezeigt.clear();
    boxen.clear();
    fs::remove(ordner / "Zielsystem.log");
    bus.ClearFaults();
    bus.SetPresent(geraet, true);
    geraet.State().ApplicationRunning = true;
    leitung = Rs232Test::TTestLeitung();
    auto k = Neu();
    if (f.Seriell) Seriell(*k);
    EXPECT_FALSE(k->Auslesen());
    ASSERT_FALSE(geraet.State().ApplicationRunning) << "the read-out stopped the application";
    EXPECT_EQ(leitung.Rahmen.empty(), !f.Seriell);
    ASSERT_EQ(detail.Gezeigt.size(), 1u) << ::testing::PrintToString(Meldungen());
    f.Weg(*this);
    k.reset();
    EXPECT_FALSE(geraet.State().ApplicationRunning);
    ASSERT_EQ(detail.Gezeigt.size(), 2u) << ::testing::PrintToString(Meldungen());
    const auto& m = detail.Gezeigt[1];
    EXPECT_EQ(m.Text, f.Text);
    EXPECT_EQ(m.Caption, "Tastsensor 7oval Fläche");
    EXPECT_EQ(m.Funktion, "TK472Zielsystem::ApplikationWiederStarten");
    EXPECT_EQ(m.Flags, 0x30u);
    EXPECT_FALSE(m.Detail.empty());
    for (const auto& b : boxen) {
      EXPECT_NE(b.Text, kAngehalten);
      EXPECT_NE(b.Text, kUnbekannt);
    }
    const std::string log = Log();
    EXPECT_EQ(anzahl(log, "bleibt angehalten."), f.Text == kAngehalten ? 1u : 0u) << log;
    EXPECT_EQ(anzahl(log, "ist nicht bekannt."), f.Text == kUnbekannt ? 1u : 0u) << log;
    if (leitung.Oeffnen) {
      EXPECT_EQ(leitung.Geoeffnet, leitung.Geschlossen);
    }
  }
  bus.ClearFaults();
  bus.SetPresent(geraet, true);
}

// The read-out's stop fails, and what follows says only what is true. A
// stop of which no frame left (ETS could not send it, the port did not
// open) stopped nothing: the read-out's one message, no restart. A stop
// that went out may have been carried out: its answer came back damaged
// (on the bus ETS reports a failure; on the serial line a wrong checksum,
// another function, the echoed command for the acknowledge), or nothing
// answered it (the line is dead, the device silent, or the device carried
// it out and its answers were lost); it is followed by a restart. Where
// that start never left, the user is told that the application stays
// stopped only when the stop is known to have reached the device; where
// nothing answers the start, that its state is not known; where its answer
// is damaged, the device is asked how its application stands before
// anything is said, and where it cannot say (on the bus it never can), the
// user is told that this is not known.
TEST_F(K472, TheRestartAfterAFailedStopSaysOnlyWhatIsTrue) {
  using DeviceSim::TRs232Fault;
  namespace Cmd = DeviceSim::Cmd;
  struct TFall {
    const char* Name;
    bool Seriell;
    std::function<void(K472&)> Stopp;  // before the read-out
    std::function<void(K472&)> Start;  // before the object's end
    int Starts;                        // start frames (bus: requests) sent
    int Abfragen;                      // system informations after the first start
    bool Laeuft;
    std::string Meldung;  // the second message; empty: none
  };
  const auto aufDerLinie = [](TRs232Fault f, std::uint8_t befehl) {
    return [f, befehl](K472& t) { t.linie.FailNext(1000, f, 1500, befehl); };
  };
  const auto aufDemBus = [](int code, std::uint8_t befehl) {
    return [code, befehl](K472& t) { t.bus.FailNext(DeviceSim::TEibCall::WriteUserMemBlock, 1000, code, befehl); };
  };
  const auto antwortVerloren = [](std::uint8_t befehl) {
    return [befehl](K472& t) { t.geraet.State().LostReplies.insert(befehl); };
  };
  const auto gestoert = [](std::uint8_t befehl) {
    return [befehl](K472& t) { t.ets.GestoerteBefehle.insert(befehl); };
  };
  const auto beides = [](std::function<void(K472&)> a, std::function<void(K472&)> b) {
    return [a, b](K472& t) { a(t), b(t); };
  };
  const auto nichts = [](K472&) {};
  const auto stoppGestoert = aufDerLinie(TRs232Fault::BadChecksum, Cmd::ApplicationStop);
  const auto stoppVerloren = aufDerLinie(TRs232Fault::LostReply, Cmd::ApplicationStop);
  const TFall faelle[] = {
      // The stop stopped nothing.
      {"bus, the stop never delivered", false, aufDemBus(3, Cmd::ApplicationStop), nichts, 0, 0, true, ""},
      {"serial line, the port does not open", true, [](K472& t) { t.leitung.Oeffnen = false; }, nichts, 0, 0, true,
       ""},
      // Nothing answered the stop: it may have been carried out.
      {"bus, the device never answers the stop", false, aufDemBus(52, Cmd::ApplicationStop), nichts, 1, 0, true,
       ""},
      {"bus, the stop carried out, its answers lost", false, antwortVerloren(Cmd::ApplicationStop), nichts, 1, 0,
       true, ""},
      {"bus, ... and the start's answers lost", false, antwortVerloren(Cmd::ApplicationStop),
       antwortVerloren(Cmd::ApplicationStart), 3, 0, true, kUnbekannt},
      {"bus, ... and the start never delivered", false, antwortVerloren(Cmd::ApplicationStop),
       aufDemBus(3, Cmd::ApplicationStart), 3, 0, false, kUnbekannt},
      {"serial line, nobody answers", true, [](K472& t) { t.leitung.Geraet = nullptr; }, nichts, 3, 0, true,
       kUnbekannt},
      {"serial line, the device never answers", true, aufDerLinie(TRs232Fault::Silence, Cmd::ApplicationStop),
       nichts, 1, 1, true, ""},
      {"serial line, the stop carried out, its answers lost", true, stoppVerloren, nichts, 1, 1, true, ""},
      {"serial line, ... and the start's answers lost", true, stoppVerloren,
       aufDerLinie(TRs232Fault::LostReply, Cmd::ApplicationStart), 3, 0, true, kUnbekannt},
      {"serial line, ... and the port does not open for the start", true, stoppVerloren,
       [](K472& t) { t.leitung.Oeffnen = false; }, 0, 0, false, kUnbekannt},
      // The stop was carried out, its answer damaged.
      {"bus, ETS reports a failure", false, gestoert(Cmd::ApplicationStop), nichts, 1, 0, true, ""},
      {"serial line, bad checksum", true, stoppGestoert, nichts, 1, 1, true, ""},
      {"serial line, wrong function", true, aufDerLinie(TRs232Fault::WrongFunction, Cmd::ApplicationStop), nichts,
       1, 1, true, ""},
      {"serial line, echo for the acknowledge", true, aufDerLinie(TRs232Fault::EchoForAck, Cmd::ApplicationStop),
       nichts, 1, 1, true, ""},
      // ... and the start fails.
      {"bus, the start never delivered", false, gestoert(Cmd::ApplicationStop), aufDemBus(3, Cmd::ApplicationStart),
       3, 0, false, kAngehalten},
      {"bus, the start's answer damaged", false, gestoert(Cmd::ApplicationStop), gestoert(Cmd::ApplicationStart), 3,
       0, true, kUnbekannt},
      {"serial line, the start lost", true, stoppGestoert, aufDerLinie(TRs232Fault::Silence, Cmd::ApplicationStart),
       3, 0, false, kUnbekannt},
      {"serial line, the port does not open for the start", true, stoppGestoert,
       [](K472& t) { t.leitung.Oeffnen = false; }, 0, 0, false, kAngehalten},
      {"serial line, the start carried out, its answer damaged", true, stoppGestoert,
       aufDerLinie(TRs232Fault::BadChecksum, Cmd::ApplicationStart), 1, 1, true, ""},
      {"serial line, the start refused", true, stoppGestoert,
       aufDerLinie(TRs232Fault::Refuse, Cmd::ApplicationStart), 1, 1, false, kAngehalten},
      {"serial line, the start's answer damaged, the device cannot say", true, stoppGestoert,
       beides(aufDerLinie(TRs232Fault::EchoForAck, Cmd::ApplicationStart),
              aufDerLinie(TRs232Fault::Silence, Cmd::SystemInfo)),
       1, 3, true, kUnbekannt},
  };
  const auto zaehlen = [](const std::vector<std::string>& frames, std::uint8_t befehl) {
    int n = 0;
    for (const auto& f : frames) n += !f.empty() && static_cast<std::uint8_t>(f[0]) == befehl;
    return n;
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    detail.Gezeigt.clear();
    boxen.clear();
    bus.ClearFaults();
    bus.ClearTraffic();
    linie.ClearFaults();
    ets.GestoerteBefehle.clear();
    geraet.State().LostReplies.clear();
    geraet.State().ApplicationRunning = true;
    leitung = Rs232Test::TTestLeitung();
    const std::size_t rahmenVorher = linie.Log().size();
    auto k = Neu();
    if (f.Seriell) Seriell(*k);
    f.Stopp(*this);
    EXPECT_FALSE(k->Auslesen());
    // Each row runs whatever an earlier one showed.
    EXPECT_EQ(Meldungen(), std::vector<std::string>{"Tastsensormodul kann nicht angesprochen werden!\n\nPrüfen Sie "
                                                    "bitte, ob das Tastsensormodul\nauf den Busankoppler gesteckt ist!"});
    f.Start(*this);
    k.reset();
    EXPECT_EQ(geraet.State().ApplicationRunning, f.Laeuft);
    EXPECT_EQ(detail.Gezeigt.size(), f.Meldung.empty() ? 1u : 2u) << ::testing::PrintToString(Meldungen());
    if (!f.Meldung.empty() && detail.Gezeigt.size() == 2) {
      EXPECT_EQ(detail.Gezeigt[1].Text, f.Meldung);
      EXPECT_EQ(detail.Gezeigt[1].Funktion, "TK472Zielsystem::ApplikationWiederStarten");
    }
    EXPECT_TRUE(boxen.empty());
    // What reached the device after the stop, by command.
    std::vector<std::string> befehle;
    if (f.Seriell) {
      for (const std::string& r : leitung.Rahmen)
        if (r.size() >= 3 && r[0] == '\x02')
          befehle.push_back(std::string(1, static_cast<char>(std::stoi(r.substr(1, 2), nullptr, 16))));
      if (f.Starts > 0) {
        EXPECT_EQ(leitung.Geoeffnet, leitung.Geschlossen) << "the restart closes the line it opened";
      }
    } else {
      for (const auto& r : bus.Traffic())
        if (r.Call == DeviceSim::TEibCall::WriteUserMemBlock && r.First == DeviceSim::kMailboxCommand &&
            r.Data.size() >= 2)
          befehle.push_back(std::string(1, static_cast<char>(r.Data[1])));
    }
    EXPECT_EQ(zaehlen(befehle, Cmd::ApplicationStart), f.Starts);
    const auto start =
        std::find(befehle.begin(), befehle.end(), std::string(1, static_cast<char>(Cmd::ApplicationStart)));
    // A start on the serial line is confirmed by the system information;
    // after a damaged answer it is how the device is asked.
    EXPECT_EQ(zaehlen(std::vector<std::string>(start, befehle.end()), Cmd::SystemInfo), f.Abfragen);
    if (!f.Seriell || !leitung.Geraet) {
      EXPECT_EQ(linie.Log().size(), rahmenVorher) << "nothing reached the serial device";
    }
  }
  ets.GestoerteBefehle.clear();
  bus.ClearFaults();
  linie.ClearFaults();
}

// A failing system information is only logged; the read-out goes on.
TEST_F(K472, FailedSystemInformationIsOnlyLogged) {
  ets.Profil("Zielsystem", "System.Soll.wBootloader", "258");
  ets.Profil("Zielsystem", "Log", "1");
  auto k = Neu();
  EXPECT_TRUE(k->Auslesen()) << ::testing::PrintToString(Meldungen());
  EXPECT_TRUE(detail.Gezeigt.empty());
  EXPECT_NE(Log().find("EZielsystem: Detail="), std::string::npos);
}

// A question of the read-out after the stop gets no answer: the system
// information, the memory selection, the hardware info, the project id.
// The read-out ends with one message that says so, as a stop that nothing
// answered does; never with the profile's "No FirmwareId-List in
// INI-File!", which a system information without a whole answer would
// bring, as System.Ist then names no device. A damaged answer, a request
// that went through and whose reply was not read, and a read the device
// refused are said as the failures they are. The device is started again
// all the same; on the serial line that start is confirmed by a system
// information, so where that gets no usable answer either, how the
// application stands is not known.
TEST_F(K472, AQuestionOfTheReadOutWithoutAnswerIsSaidAsOneAndTheDeviceStartedAgain) {
  using DeviceSim::TRs232Fault;
  namespace Cmd = DeviceSim::Cmd;
  const std::string kStopp =
      "Tastsensormodul kann nicht angesprochen werden!\n\nPrüfen Sie bitte, ob das Tastsensormodul\nauf den "
      "Busankoppler gesteckt ist!";
  const std::string kKommunikation = "Fehler in der Zielsystem-Kommunikation";
  struct TFall {
    const char* Name;
    bool Seriell;
    std::function<void(K472&)> Stoerung;
    std::vector<std::string> Meldungen;
  };
  const auto verloren = [](std::uint8_t befehl) {
    return [befehl](K472& t) { t.geraet.State().LostReplies.insert(befehl); };
  };
  // Once the request went out, ETS's reads of the device's memory fail
  // with `code`: 52 nothing answered, 6 the device refused the read.
  const auto lesenNach = [](std::uint8_t befehl, int code) {
    return [befehl, code](K472& t) {
      t.ets.NachBefehl = [&t, befehl, code] {
        const auto& v = t.bus.Traffic();
        if (!v.empty() && v.back().Data.size() >= 2 && v.back().Data[1] == befehl)
          t.bus.FailNext(DeviceSim::TEibCall::ReadUserMemBlock, 1000, code);
      };
    };
  };
  const auto aufDerLinie = [](TRs232Fault f, std::uint8_t befehl) {
    return [f, befehl](K472& t) { t.linie.FailNext(1000, f, 1500, befehl); };
  };
  const TFall faelle[] = {
      {"bus, the system information's answers lost", false, verloren(Cmd::SystemInfo), {kStopp}},
      {"bus, the system information not sent", false,
       [](K472& t) { t.bus.FailNext(DeviceSim::TEibCall::WriteUserMemBlock, 1000, 3, Cmd::SystemInfo); }, {kStopp}},
      {"bus, the system information's reply not read", false, lesenNach(Cmd::SystemInfo, 52), {kKommunikation}},
      {"bus, the memory selection's answers lost", false, verloren(Cmd::SelectMemory), {kStopp}},
      {"bus, the hardware info not answered", false, lesenNach(Cmd::SelectMemory, 52), {kStopp}},
      {"bus, the hardware info refused", false, lesenNach(Cmd::SelectMemory, 6), {kKommunikation}},
      {"bus, the project id's answers lost", false, verloren(Cmd::ProjectIdRead), {kStopp}},
      {"serial line, the system information's answers lost", true,
       aufDerLinie(TRs232Fault::LostReply, Cmd::SystemInfo), {kStopp, kUnbekannt}},
      {"serial line, the device silent to the system information", true,
       aufDerLinie(TRs232Fault::Silence, Cmd::SystemInfo), {kStopp, kUnbekannt}},
      {"serial line, the system information's answer damaged", true,
       aufDerLinie(TRs232Fault::BadChecksum, Cmd::SystemInfo), {"TestChecksumme()", kUnbekannt}},
      {"serial line, the hardware info's answers lost", true, aufDerLinie(TRs232Fault::LostReply, Cmd::DataRead),
       {kStopp}},
      {"serial line, the project id's answers lost", true,
       aufDerLinie(TRs232Fault::LostReply, Cmd::ProjectIdRead), {kStopp}},
  };
  ets.Profil("Zielsystem", "Log", "1");
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    detail.Gezeigt.clear();
    boxen.clear();
    fs::remove(ordner / "Zielsystem.log");
    bus.ClearFaults();
    bus.ClearTraffic();
    linie.ClearFaults();
    ets.NachBefehl = nullptr;
    geraet.State().LostReplies.clear();
    geraet.State().ApplicationRunning = true;
    leitung = Rs232Test::TTestLeitung();
    auto k = Neu();
    if (f.Seriell) Seriell(*k);
    f.Stoerung(*this);
    EXPECT_FALSE(k->Auslesen());
    ASSERT_FALSE(geraet.State().ApplicationRunning) << "the read-out stopped the application";
    k.reset();
    EXPECT_TRUE(geraet.State().ApplicationRunning) << Log();
    EXPECT_EQ(Meldungen(), f.Meldungen);
    EXPECT_TRUE(boxen.empty()) << (boxen.empty() ? "" : boxen.front().Text);
    // The start went out once more.
    int starts = 0;
    if (f.Seriell) {
      for (const std::string& r : leitung.Rahmen) starts += r.rfind("\x02" "42", 0) == 0;
    } else {
      for (const auto& r : bus.Traffic())
        starts += r.Call == DeviceSim::TEibCall::WriteUserMemBlock && r.First == DeviceSim::kMailboxCommand &&
                  r.Data.size() >= 2 && r.Data[1] == Cmd::ApplicationStart;
    }
    EXPECT_EQ(starts, 1);
  }
  ets.NachBefehl = nullptr;
  bus.ClearFaults();
  linie.ClearFaults();
  geraet.State().LostReplies.clear();
}

TEST_F(K472, MissingFirmwareListIsAProfileError) {
  ets.Profil("BootloaderId_2_FirmwareId", "257", " , ");
  ets.Profil("Zielsystem", "Log", "1");
  auto k = Neu();
  EXPECT_FALSE(k->Auslesen());
  EXPECT_TRUE(detail.Gezeigt.empty());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Caption, "TK472Zielsystem::Auslesen-Error");
  EXPECT_EQ(boxen[0].Text.rfind("No FirmwareId-List in INI-File!\nFile: K472Zielsystem/Source/ZielsystemK472\nLine: ", 0),
            0u);
  EXPECT_NE(Log().find("nicht spezifizierter Abbruch"), std::string::npos);
}

TEST_F(K472, HardwareBytesBelowTheTypeByteAreNotCompared) {
  ets.Profil("HardwareHHByte=18", "HardwareHLByte", "7");
  ets.Profil("HardwareHHByte=18", "HardwareLLByte", "9");
  auto k = Neu();
  EXPECT_TRUE(k->Auslesen()) << ::testing::PrintToString(Meldungen());
  EXPECT_EQ((Bytes(k->bHardwareSoll, k->bHardwareSoll + 4)), (Bytes{18, 7, 0, 9}));
}

// Firmware 1.1 in the device, 1.2 (0x0123) the target.
class K472Firmware : public K472 {
 protected:
  void SetUp() override {
    K472::SetUp();
    geraet.State().Firmware = 0x0110;
    ets.Profil("Zielsystem", "System.Soll.wFirmware", "272");
    ets.Profil("BootloaderId_2_FirmwareId", "257", "261, 291");
    ets.Profil("HardwareHLByte_2_UserFirmware", "18.1", "291");
    ets.Profil("Compiler", "UserFirmwareVersion", "291");
    ets.Profil("Download", "ShowFwUpgradeMessage", "1");
  }
  static constexpr const char* kSchluss = "\n\nDieser Vorgang kann einige Minuten dauern!\n\nFortfahren?";
};

TEST_F(K472Firmware, UpgradeIsAskedAndNoEndsTheReadOut) {
  dialoge.CheckAntworten = {IDNO};
  dialoge.CheckHaken = {false};
  auto k = Neu();
  EXPECT_FALSE(k->Auslesen());
  ASSERT_EQ(dialoge.Aufrufe.size(), 1u);
  EXPECT_EQ(dialoge.Aufrufe[0],
            std::string("Check Um den projektierten Tastsensor programmieren zu können,\nmuss die im Gerät "
                        "vorhandene Firmware (Version: 1.1)\ndurch eine neuere Firmware (Version: 1.2) ausgetauscht "
                        "werden!") +
                kSchluss);
  EXPECT_EQ(ets.Profil("Download", "ShowFwUpgradeMessage"), "1");
  EXPECT_EQ(k->pZielsystem->System.Soll.wFirmware, 0x0123);
  EXPECT_EQ(ets.Profil("Zielsystem", "System.Soll.wFirmware"), "291");
  EXPECT_TRUE(detail.Gezeigt.empty());
}

// Without the compiler's firmware version there is nothing to check: the
// device keeps its firmware, no question is asked (no downgrade to "0.0").
TEST_F(K472Firmware, AMissingUserFirmwareVersionKeepsTheDevicesFirmware) {
  ets.Profil("Compiler", "UserFirmwareVersion", "");
  auto k = Neu();
  EXPECT_TRUE(k->Auslesen()) << ::testing::PrintToString(Meldungen());
  EXPECT_TRUE(dialoge.Aufrufe.empty()) << ::testing::PrintToString(dialoge.Aufrufe);
  EXPECT_TRUE(boxen.empty());
  EXPECT_EQ(k->pZielsystem->System.Soll.wFirmware, 0x0110);
  EXPECT_EQ(ets.Profil("Zielsystem", "System.Soll.wFirmware"), "272");
}

TEST_F(K472Firmware, UpgradeWithTheCheckBoxClearedTurnsTheQuestionOff) {
  dialoge.CheckAntworten = {IDYES};
  dialoge.CheckHaken = {false};
  auto k = Neu();
  EXPECT_TRUE(k->Auslesen()) << ::testing::PrintToString(Meldungen());
  EXPECT_EQ(dialoge.Aufrufe.size(), 1u);
  EXPECT_EQ(ets.Profil("Download", "ShowFwUpgradeMessage"), "0");

  // Now the upgrade goes on without a question.
  auto k2 = Neu();
  EXPECT_TRUE(k2->Auslesen());
  EXPECT_EQ(dialoge.Aufrufe.size(), 1u);
}

TEST_F(K472Firmware, DeviceWithoutFirmwareNamesOnlyTheTarget) {
  geraet.State().Firmware = 0xFFFF;
  dialoge.CheckAntworten = {IDYES};
  auto k = Neu();
  EXPECT_TRUE(k->Auslesen());
  ASSERT_EQ(dialoge.Aufrufe.size(), 1u);
  EXPECT_EQ(dialoge.Aufrufe[0],
            std::string("Check Um den projektierten Tastsensor programmieren zu koennen,\nmuss eine neuere Firmware "
                        "(Version: 1.2) in das Geraet\nprogrammiert werden!") +
                kSchluss);
}

TEST_F(K472Firmware, DowngradeIsAlwaysAskedWithoutTheList) {
  geraet.State().Firmware = 0x0130;
  ets.Profil("Download", "ShowFwUpgradeMessage", "0");
  ets.Profil("BootloaderId_2_FirmwareId", "257", "1");
  antworten = {IDNO};
  auto k = Neu();
  EXPECT_FALSE(k->Auslesen());
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].Text, std::string("Um den projektierten Tastsensor programmieren zu können,\nmuss die im Gerät "
                                       "vorhandene Firmware (Version: 1.3)\ndurch eine ältere Firmware (Version: 1.2) "
                                       "ausgetauscht werden!") +
                               kSchluss);
  EXPECT_EQ(boxen[0].Caption, "Tastsensor 7oval Fläche");
  EXPECT_EQ(boxen[0].Flags, 0x24u);
  EXPECT_TRUE(dialoge.Aufrufe.empty());

  antworten = {IDYES};
  boxen.clear();
  auto k2 = Neu();
  EXPECT_TRUE(k2->Auslesen());
  EXPECT_EQ(boxen.size(), 1u);
}

// A whole EIB download through the object: the address, the read-out, the
// image from the container, the old data; then the next read-out finds the
// old data and fills the windows whose flag is clear from the device.
TEST_F(K472, DownloadWithAddressThenWindowsFromTheDevice) {
  geraet.SetProgMode(true);
  geraet.SetPhysAddr(0xFFFF);
  {
    auto k = Neu();
    k->SetFlags(false, false, false, false, false, false);
    ASSERT_TRUE(Herunterladen(*k, 3)) << ::testing::PrintToString(Meldungen());
  }
  EXPECT_TRUE(detail.Gezeigt.empty()) << ::testing::PrintToString(Meldungen());
  const auto& st = geraet.State();
  EXPECT_EQ(st.PhysAddr(), kPa);
  EXPECT_EQ(st.Eeprom, eeprom);
  EXPECT_EQ(st.ProjectId, projektId);
  EXPECT_TRUE(st.ApplicationRunning);
  char name[24];
  std::snprintf(name, sizeof name, "X%08X_G1.epf", projektId);  // of ETS device 1
  EXPECT_TRUE(fs::exists(ordner / name));

  // The user changes values at the device; the next read-out keeps them.
  for (unsigned a = 0x3AE; a <= 0x48B; ++a) geraet.State().Eeprom[a] = static_cast<std::uint8_t>(a * 13);
  auto k = Neu();
  k->SetFlags(false, false, true, false, false, false);  // overwrite the scenes
  ASSERT_TRUE(k->Auslesen()) << ::testing::PrintToString(Meldungen());
  EXPECT_FALSE(k->fNoOldData);
  EXPECT_EQ(k->sOldDataMeldung, "OldDataFile exists: \"" + (ordner / name).string() + "\"");
  EXPECT_EQ(k->pOldDataSzenen, nullptr);
  struct {
    THexMemoryData* Fenster;
    std::uint32_t Start, Ende;
  } const fenster[] = {{k->pOldDataRegler, 0x3AE, 0x3B9},
                       {k->pOldDataHeizungsuhr, 0x428, 0x47B},
                       {k->pOldDataSteuerfunktion1, 0x47C, 0x483},
                       {k->pOldDataSteuerfunktion2, 0x484, 0x48B}};
  for (const auto& f : fenster) {
    ASSERT_NE(f.Fenster, nullptr);
    EXPECT_EQ(f.Fenster->dwAddrStart, f.Start);
    EXPECT_EQ(f.Fenster->dwAddrEnd, f.Ende);
    for (std::uint32_t a = f.Start; a <= f.Ende; ++a)
      ASSERT_EQ(f.Fenster->GetByte(a), static_cast<std::uint8_t>(a * 13)) << std::hex << a;
  }
}

TEST_F(K472, AllOverwriteFlagsReadNoWindow) {
  {
    auto k = Neu();
    ASSERT_TRUE(Herunterladen(*k));
  }
  ets.Profil("Zielsystem", "Log", "1");
  auto k = Neu();
  k->SetFlags(false, true, true, true, true, true);
  ASSERT_TRUE(k->Auslesen());
  EXPECT_FALSE(k->fNoOldData);
  for (auto* f : {k->pOldDataRegler, k->pOldDataHeizungsuhr, k->pOldDataSzenen, k->pOldDataSteuerfunktion1,
                  k->pOldDataSteuerfunktion2})
    EXPECT_EQ(f, nullptr);
  // Only the flash for the hardware id is selected, no EEPROM.
  const std::string log = Log();
  std::size_t n = 0;
  for (std::size_t p = log.find("::SelectMemory"); p != std::string::npos; p = log.find("::SelectMemory", p + 1)) ++n;
  EXPECT_GT(n, 0u);
  k.reset();
  fs::remove(ordner / "Zielsystem.log");
  auto k2 = Neu();
  k2->SetFlags(false, true, true, true, true, false);
  ASSERT_TRUE(k2->Auslesen());
  EXPECT_NE(k2->pOldDataSteuerfunktion2, nullptr);
  const std::string log2 = Log();
  std::size_t n2 = 0;
  for (std::size_t p = log2.find("::SelectMemory"); p != std::string::npos; p = log2.find("::SelectMemory", p + 1))
    ++n2;
  EXPECT_GT(n2, n) << "the EEPROM is selected when a window is read";
}

// The download mode by flags, as the data model logs it. A first download
// makes the old data, so that a fast download is possible at all.
TEST_F(K472, DownloadModeFollowsTheFlags) {
  struct TFall {
    std::array<bool, 6> Flags;
    const char* Modus;
  };
  const TFall faelle[] = {
      {{false, false, false, false, false, false}, "Fast"},
      {{false, false, false, true, false, false}, "Normal"},
      {{false, false, false, false, false, true}, "Normal"},
      {{true, false, false, false, false, false}, "All"},
      {{true, true, true, true, true, true}, "All"},
  };
  {
    auto k = Neu();
    ASSERT_TRUE(Herunterladen(*k));
  }
  ets.Profil("Zielsystem", "Log", "1");
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Modus);
    fs::remove(ordner / "Zielsystem.log");
    auto k = Neu();
    k->SetFlags(f.Flags[0], f.Flags[1], f.Flags[2], f.Flags[3], f.Flags[4], f.Flags[5]);
    ASSERT_TRUE(Herunterladen(*k)) << ::testing::PrintToString(Meldungen());
    const std::string log = Log();
    const auto p = log.find("aktueller DownloadMode: ");
    ASSERT_NE(p, std::string::npos);
    EXPECT_EQ(log.substr(p + 24, log.find_first_of("\r\n", p) - p - 24), f.Modus);
    EXPECT_EQ(geraet.State().Eeprom, eeprom);
  }
}

TEST_F(K472, DownloadOnAnotherMediumDoesNothing) {
  auto k = Neu();
  k->SetMedium(mdUndefined);
  EXPECT_FALSE(k->Download());
  EXPECT_TRUE(bus.Traffic().empty());
}

TEST_F(K472, FailedAddressProgrammingIsShownAndReturnsFalse) {
  // No device in programming mode and none at the old address.
  auto k = Neu();
  k->SetOldPhysAddr(0x2222);
  k->SetNewPhysAddr(0x3333);
  k->SetMode(1);
  EXPECT_FALSE(k->ProgPhysAddress());
  // The core has told the user why.
  EXPECT_EQ(boxen.size(), 1u);
  EXPECT_TRUE(detail.Gezeigt.empty());
  EXPECT_EQ(geraet.State().PhysAddr(), kPa);
}

TEST_F(K472, OldDataFileIsLookedUpByTheDevicesProjectId) {
  auto k = Neu();
  k->pZielsystem->ProjektId.dwIst = 0x12345;
  EXPECT_FALSE(k->OldDataExists());
  std::ofstream(ordner / "X00012345.epf") << "x";
  EXPECT_TRUE(k->OldDataExists());
  // A folder from the profile cannot lead out of the work folder.
  ets.Profil("Zielsystem", "ProjektPfad", "../..");
  std::ofstream(ordner / "X00012346.epf") << "x";
  k->pZielsystem->ProjektId.dwIst = 0x12346;
  EXPECT_TRUE(k->OldDataExists());
  EXPECT_EQ(k->sOldDataMeldung, "OldDataFile exists: \"" + (ordner / "X00012346.epf").string() + "\"");
  // The device's own file is found before one of the older form.
  std::ofstream(ordner / "X00012346_G1.epf") << "x";
  EXPECT_TRUE(k->OldDataExists());
  EXPECT_EQ(k->sOldDataMeldung, "OldDataFile exists: \"" + (ordner / "X00012346_G1.epf").string() + "\"");
  // Another device's file is not this device's old data.
  k->pZielsystem->ProjektId.dwIst = 0x12347;
  std::ofstream(ordner / "X00012347_G2.epf") << "x";
  EXPECT_FALSE(k->OldDataExists());
  k->DownloadFirmware(nullptr);
}

}  // namespace
