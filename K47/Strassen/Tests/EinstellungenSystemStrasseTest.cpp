// The device system and the display set away from their defaults by a user
// in the program's window, the module-removal alarm switched on and linked
// in ETS, downloaded by etshost to a simulated device, read back and
// rebuilt: the device holds the alarm's group address in its bus coupler,
// and the rebuilt records carry the settings back.
#include "StrasseEtsProjekt.h"

#include <K472Datentypen.h>
#include <K472Felder.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using namespace StrasseTest;
namespace StrasseFelder = K472Felder;

std::optional<TDatenStruktur> SystemStrasseErster(const std::map<std::int32_t, TDatenStruktur>& saetze, int typ) {
  for (const auto& [h, ds] : saetze)
    if (ds.Typ == typ) return ds;
  return std::nullopt;
}

// The user's commands in the project window (grid rows counted from 0; a
// combo is chosen by its entry's place in the list). System, as the rows
// stand with the defaults: 0-4 the function families, 5 alarm, 6 actuation
// indicator, 7 display lighting, 8/9 its base and factor, 10 operation LED,
// 11/12 its base and factor, 13 access to the operating levels. The rows
// below a changed row move, so the lower rows come first. The push-button
// and controller families stay on: the access to the operating levels
// needs the controller, and those families' own settings are swept
// elsewhere.
const char* const kSystemBedienung =
    "select 1\n"
    "combo 13 2\n"            // access: all operating levels
    "combo 10 4\n"            // operation LED: switched by object, object = 1 off
    "spin 9 200\ncell 1 8\n"  // display lighting factor 200
    "combo 8 0\n"             // display lighting base 0.5 s
    "combo 6 0\n"             // actuation indicator 1 s
    "combo 5 1\n"             // alarm on: rows 6 data format, 7 switching value, 8 reset
    "combo 6 1\n"             // 1-byte value telegram: row 7 becomes the value
    "combo 8 1\n"             // the value is reset
    "spin 7 77\ncell 1 6\n"   // alarm value 77
    "combo 4 1\n"             // control function 2 on
    "combo 3 1\n"             // control function 1 on
    "combo 2 1\n"             // scene function on
    // Display: 0 on, 1 content; change time (row 2) for a combination.
    "select-text Display\n"
    "combo 1 9\n"             // set point, outside temperature and time
    "spin 2 1275\ncell 1 1\n" // change time 127.5 s
    "combo 0 0\n"             // display off; content and change time kept
    "close\n";

class EinstellungenSystemStrasse : public TEtsProjektTest {
 protected:
  void SetUp() override {
    TEtsProjektTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Host("add-group " + Q(Projekt) + " 1/2/3 Alarm").Rc, 0);
    // Reconstruction on, the rebuilt records kept in a copy file.
    std::ofstream(Home / "K47.ini")
        << "[Options]\nEnableReconstruction=1\n[Reconstruction]\nSaveRecoDataInFile=1\n";
  }
  // A session with a scripted user.
  TLauf SitzungMit(const std::string& skript, const std::string& bedienung) {
    std::ofstream(Ordner / "bedienung.txt") << bedienung;
    std::string befehl = SitzungsBefehl(skript);
    befehl.insert(befehl.find("K47_HOME="), "K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + " ");
    return Lauf(befehl);
  }
  // The user sets the system and the display in the window; ETS links the
  // alarm object to 1/2/3 and downloads the device with its address.
  void EinstellenVerbindenLaden() {
    TLauf l = SitzungMit("create-device 1\nedit-parameters 1\nstop\n", kSystemBedienung);
    ASSERT_EQ(l.Rc, 0) << l.Text;
    EXPECT_TRUE(Zeilen(l.Text, "user command not understood").empty()) << l.Text;
    l = Sitzung("link 1 24 1/2/3\ndownload 1 3\nwait-end 60\n");
    ASSERT_EQ(l.Rc, 0) << l.Text;
    ASSERT_EQ(Zeilen(l.Text, "K47: link result=1").size(), 1u) << l.Text;
    ASSERT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 1u) << l.Text;
  }
  std::string Blob() {
    auto db = EtsHost::TProjektDb::Oeffnen(Projekt);
    auto blob = db.BlobLesen(1);
    return blob ? std::string(blob->begin(), blob->end()) : std::string();
  }
};


// The alarm switched on in the window and linked in ETS downloads with
// result 1, and the bus coupler sends to the linked address 1/2/3.
TEST_F(EinstellungenSystemStrasse, AlarmLinkedDownloadsWithItsAddressInTheBusCoupler) {
  ASSERT_NO_FATAL_FAILURE(EinstellenVerbindenLaden());
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(st.BcuByte(0x1EF), 0x27);
  EXPECT_EQ(st.BcuByte(0x1C0), 0x0A);
  EXPECT_EQ(st.BcuByte(0x1C7), 0x03);
  EXPECT_EQ(st.BcuByte(0x1B4), 0x01);
  EXPECT_EQ(st.BcuByte(0x1CE), 0x02);
}

// The whole system and display away from their defaults, read back and
// rebuilt.
TEST_F(EinstellungenSystemStrasse, AlarmLinkedDownloadsAndSystemSettingsComeBack) {
  ASSERT_NO_FATAL_FAILURE(EinstellenVerbindenLaden());
  const std::string blob = Blob();
  const auto konfiguriert = DbSaetzeNachHandle(blob);

  // The device's bus coupler: the alarm on, sending to 1/2/3.
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  auto bcu = [&st](std::uint32_t a) { return static_cast<int>(st.Bcu[a - DeviceSim::kBcuFirst]); };
  EXPECT_EQ(bcu(0x1EF), 0x27);
  EXPECT_EQ(bcu(0x1C0), 0x0A);
  EXPECT_EQ(bcu(0x1C7), 0x03);
  EXPECT_EQ(bcu(0x1B4), 0x01);
  EXPECT_EQ(bcu(0x1CE), 0x02);
  EXPECT_EQ(bcu(0x1F7), 77);
  EXPECT_EQ(bcu(0x1BA), 7);

  // Read back, then rebuilt by ETS's reconstruction callback.
  TLauf l = SitzungMit("edit-parameters 1\nstop\n", "read-device-image\nclose\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  const fs::path bild = Datei(".x19");
  ASSERT_FALSE(bild.empty()) << l.Text;
  l = Sitzung("reconstruct 2 6162 1 " + bild.string() + "\nstop\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  ASSERT_EQ(Zeilen(l.Text, "K47: reconstruct result=1").size(), 1u) << l.Text;
  const fs::path kopie = Datei(".qkr");
  ASSERT_FALSE(kopie.empty()) << l.Text;
  const auto wieder = DbSaetzeNachHandle(Lies(kopie));

  const auto sys = SystemStrasseErster(konfiguriert, ncK472System), sysW = SystemStrasseErster(wieder, ncK472System);
  const auto dis = SystemStrasseErster(konfiguriert, ncK472Display), disW = SystemStrasseErster(wieder, ncK472Display);
  ASSERT_TRUE(sys && sysW && dis && disW) << blob;
  ASSERT_TRUE(konfiguriert.count(sys->Next) && wieder.count(sysW->Next));
  const TDatenStruktur &neben = konfiguriert.at(sys->Next), &nebenW = wieder.at(sysW->Next);
  const TDatenStruktur &sy = *sys, &syW = *sysW, &di = *dis, &diW = *disW;

  // What the user set, as the program wrote it.
  EXPECT_EQ(sy.*StrasseFelder::SystemDatensatz::ZugriffBedienebenen, 2);
  EXPECT_EQ(sy.*StrasseFelder::SystemDatensatz::BetriebsLed, 4);
  EXPECT_EQ(sy.*StrasseFelder::SystemDatensatz::DisplayFaktor, 200);
  EXPECT_EQ(sy.*StrasseFelder::SystemDatensatz::DisplayBasis, 0);
  EXPECT_EQ(sy.*StrasseFelder::SystemDatensatz::Betaetigungsanzeige, 0);
  EXPECT_TRUE(sy.*StrasseFelder::SystemDatensatz::Alarm);
  EXPECT_TRUE(sy.*StrasseFelder::SystemDatensatz::AlarmDatenformat);
  EXPECT_TRUE(sy.*StrasseFelder::SystemDatensatz::AlarmWertZuruecksetzen);
  EXPECT_EQ(sy.*StrasseFelder::SystemDatensatz::AlarmWert, 77);
  EXPECT_TRUE(neben.*StrasseFelder::SystemNebenDatensatz::SzenenFunktion);
  EXPECT_TRUE(neben.*StrasseFelder::SystemNebenDatensatz::SteuerFunktion1);
  EXPECT_TRUE(neben.*StrasseFelder::SystemNebenDatensatz::SteuerFunktion2);
  EXPECT_FALSE(di.*StrasseFelder::Display::DisplayFunktion);
  EXPECT_EQ(di.*StrasseFelder::Display::Anzeige, 10);
  EXPECT_EQ(di.*StrasseFelder::Display::Wechselzeit, 1275);

  // And back from the device.
  for (auto feld : {StrasseFelder::SystemDatensatz::AlarmWert, StrasseFelder::SystemDatensatz::Betaetigungsanzeige,
                    StrasseFelder::SystemDatensatz::DisplayBeleuchtung, StrasseFelder::SystemDatensatz::DisplayBasis, StrasseFelder::SystemDatensatz::DisplayFaktor,
                    StrasseFelder::SystemDatensatz::ZugriffBedienebenen, StrasseFelder::SystemDatensatz::BetriebsLed})
    EXPECT_EQ(syW.*feld, sy.*feld);
  for (auto feld : {StrasseFelder::SystemDatensatz::TastsensorFunktion, StrasseFelder::SystemDatensatz::ReglerFunktion, StrasseFelder::SystemDatensatz::Alarm,
                    StrasseFelder::SystemDatensatz::AlarmDatenformat, StrasseFelder::SystemDatensatz::AlarmWertZuruecksetzen})
    EXPECT_EQ(syW.*feld, sy.*feld);
  for (auto feld : {StrasseFelder::SystemNebenDatensatz::SzenenFunktion, StrasseFelder::SystemNebenDatensatz::SteuerFunktion1,
                    StrasseFelder::SystemNebenDatensatz::SteuerFunktion2})
    EXPECT_EQ(nebenW.*feld, neben.*feld);
  EXPECT_EQ(diW.*StrasseFelder::Display::DisplayFunktion, di.*StrasseFelder::Display::DisplayFunktion);
  EXPECT_EQ(diW.*StrasseFelder::Display::Anzeige, di.*StrasseFelder::Display::Anzeige);
  EXPECT_EQ(diW.*StrasseFelder::Display::Wechselzeit, di.*StrasseFelder::Display::Wechselzeit);

  // The rebuilt alarm object, linked to 1/2/3, is the one the compiler
  // finds: the device rebuilt from its image downloads again.
  bool alarm = false;
  for (const auto& [h, ds] : wieder)
    if (ds.Typ == ncK472ObjektEts && ds.*StrasseFelder::ObjektEts::ObjektNummer == 24) {
      alarm = true;
      EXPECT_EQ(ds.*StrasseFelder::ObjektEts::GruppenAdresse, 0x0A03);
    }
  EXPECT_TRUE(alarm);
  l = Sitzung("download 1 2\nwait-end 60\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "K47: download result=1").size(), 1u) << l.Text;
  const DeviceSim::TDeviceState danach = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(danach.Bcu[0x1C0 - DeviceSim::kBcuFirst], 0x0A);
  EXPECT_EQ(danach.Bcu[0x1C7 - DeviceSim::kBcuFirst], 0x03);
}

}  // namespace
