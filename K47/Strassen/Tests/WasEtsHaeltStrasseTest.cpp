// What ETS holds of a device, weighed at the open through the real etshost
// and program. A device whose stored data are gone is made new without a
// word only where ETS holds nothing a user made: every parameter as a new
// device has it (one that the making does not set at its default), every
// object's flags those of its communication object in the application, no
// link. Otherwise one question says what ETS holds, and No leaves ETS as it
// was. And where ETS cannot read the device's objects (a linked group
// address damaged in its database), the session is refused and the
// program ended at once, with that said: no list of objects that ETS seems
// to lack, and nothing is downloaded or changed.
#include "StrasseAbgleich.h"

#include <gtest/gtest.h>

// A namespace of its own: the sources of the road tests compile together.
namespace WasEtsHaeltTest {
namespace {

using namespace StrasseTest;

constexpr const char* DatenFehlen = "Die gespeicherten Daten des Gerätes fehlen in der ETS";
constexpr const char* Uneinig = "Die gespeicherten Daten des Gerätes und die ETS stimmen nicht überein.";
constexpr const char* Unlesbar = "Die ETS konnte die Objekte des Gerätes nicht lesen.";

// ============================================================ a device without data

// What ETS holds of a device the user changed in ETS, before or after the
// open.
enum class TEtsAenderung {
  Keine,        // the device as the program made it
  NieErstellt,  // another device, new to the program: ETS holds its defaults only
  Wippe1,       // rocker 1 switched on (2100 = 1), which the making never sets
  Flags,        // object 0's flags CR-T- instead of the application's C-WT-
  Link,         // object 0 linked to 1/0/1
  NurSystemobjektMitLink,  // every object but the device system's switched off, that one linked
};

struct TNeuFall {
  const char* Name;
  TEtsAenderung Aenderung;
  const char* Frage;  // what the question says ETS holds; null: no question, the device is made at once
  bool Ja;            // the question answered Yes
};
void PrintTo(const TNeuFall& f, std::ostream* os) { *os << f.Name; }

const TNeuFall NeuFaelle[] = {
    {"AsTheProgramMadeIt", TEtsAenderung::Keine, nullptr, false},
    {"NewToTheProgram", TEtsAenderung::NieErstellt, nullptr, false},
    {"RockerOneSwitchedOnAnsweredNo", TEtsAenderung::Wippe1, "10 Objekte mit 0 Verbindungen.", false},
    {"RockerOneSwitchedOnAnsweredYes", TEtsAenderung::Wippe1, "10 Objekte mit 0 Verbindungen.", true},
    {"FlagsChangedAnsweredNo", TEtsAenderung::Flags, "10 Objekte mit 0 Verbindungen.", false},
    {"FlagsChangedAnsweredYes", TEtsAenderung::Flags, "10 Objekte mit 0 Verbindungen.", true},
    {"OneLinkAnsweredNo", TEtsAenderung::Link, "10 Objekte mit 1 Verbindung.", false},
    {"OneObjectWithOneLinkAnsweredNo", TEtsAenderung::NurSystemobjektMitLink, "1 Objekt mit 1 Verbindung.", false},
};

class OhneDatenNeu : public TEtsProjektTest, public ::testing::WithParamInterface<TNeuFall> {
 protected:
  void SetUp() override {
    TEtsProjektTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
    // Device 1 (1.1.5, four buttons) made by the program.
    const TLauf l = Lauf("cd " + Q(Ordner.string()) + " && K47_HOME=" + Q(Home.string()) +
                         " K47_PROTOKOLL=1 QT_QPA_PLATFORM=offscreen exec timeout 180 " + ETSHOST_BIN +
                         " create-device " + Q(Projekt) + " 1 --plugin " + K47_BIN);
    ASSERT_EQ(l.Rc, 0) << l.Text;
    Gemacht = Stand(1);
    ASSERT_EQ(Gemacht.Objekte.size(), 10u);
    ASSERT_FALSE(Gemacht.Daten().empty());
  }

  TStand Stand(int geraet) {
    const std::string g = " " + std::to_string(geraet);
    TStand s;
    s.Blob = Host("blob " + Q(Projekt) + g).Text;
    s.EtsObjekte = Host("objects " + Q(Projekt) + g).Text;
    s.EtsLinks = Host("links " + Q(Projekt) + g).Text;
    s.Objekte = Zeilen(s.EtsObjekte, "object ");
    s.Links = Zeilen(s.EtsLinks, "link ");
    s.Parameter = Zeilen(Host("params " + Q(Projekt) + g).Text, "param ");
    return s;
  }
  // The device parameter of the display order, as ETS holds it for the device.
  EtsHost::TParameterZeile Parameter(int geraet, int ordnung) {
    for (const auto& p : EtsHost::TProjektDb::Oeffnen(Projekt).Parameter(geraet))
      if (p.DisplayOrder == ordnung) return p;
    ADD_FAILURE() << "device " << geraet << " has no parameter " << ordnung;
    return {};
  }
  // ETS's device object of the object number.
  int ObjektId(int geraet, int nummer) {
    for (const auto& o : EtsHost::TProjektDb::Oeffnen(Projekt).Objekte(geraet))
      if (o.Nummer == nummer) return o.Id;
    ADD_FAILURE() << "device " << geraet << " has no object " << nummer;
    return 0;
  }
  // An SQL statement on the project's database behind etshost's back.
  bool Sql(const std::string& anweisung) {
    const TLauf l = Lauf("sqlite3 " + Q(Projekt) + " \"" + anweisung + "\"");
    EXPECT_EQ(l.Rc, 0) << anweisung << "\n" << l.Text;
    return l.Rc == 0;
  }
  // The open of the device by the scripted user.
  TLauf Oeffnen(int geraet, const std::string& bedienung) {
    return Sitzung("edit-parameters " + std::to_string(geraet) + "\nstop\n", bedienung);
  }

  TStand Gemacht;
};

TEST_P(OhneDatenNeu, IsMadeWithoutAWordOnlyWhereEtsHoldsNothingTheUserMade) {
  const TNeuFall& f = GetParam();
  int geraet = 1;
  {
    auto db = EtsHost::TProjektDb::Oeffnen(Projekt);
    switch (f.Aenderung) {
      case TEtsAenderung::Keine:
        break;
      case TEtsAenderung::NieErstellt:
        break;
      case TEtsAenderung::Wippe1:
        ASSERT_EQ(db.SetzeParameter(Parameter(1, 2100).DeviceParamId, 1), 1);
        break;
      case TEtsAenderung::Flags:
        // read on, write off: CR-T-.
        ASSERT_EQ(db.SetzeFlag(1, ObjektId(1, 0), true), 1);
        ASSERT_EQ(db.SetzeFlag(2, ObjektId(1, 0), false), 1);
        break;
      case TEtsAenderung::Link:
        break;
      case TEtsAenderung::NurSystemobjektMitLink:
        for (const auto& p : db.Parameter(1)) {
          if (p.DisplayOrder >= 100 && p.DisplayOrder != 3300 && p.Wert != 0) {
            ASSERT_EQ(db.SetzeParameter(p.DeviceParamId, 0), 1);
          }
        }
        break;
    }
  }
  if (f.Aenderung == TEtsAenderung::NieErstellt) {
    ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.6 --type 18 --buttons 4").Rc, 0);
    geraet = 2;
  }
  if (f.Aenderung == TEtsAenderung::Link || f.Aenderung == TEtsAenderung::NurSystemobjektMitLink) {
    const int objekt = ObjektId(1, f.Aenderung == TEtsAenderung::Link ? 0 : 57);
    const TLauf l = Host("link " + Q(Projekt) + " " + std::to_string(objekt) + " 1/0/1");
    ASSERT_EQ(l.Rc, 0) << l.Text;
  }
  if (geraet == 1) {
    ASSERT_TRUE(Sql("UPDATE device SET blob = X'' WHERE id = 1"));
  }
  const TStand vorher = Stand(geraet);
  ASSERT_TRUE(vorher.Daten().empty());
  if (f.Aenderung == TEtsAenderung::Flags) {
    ASSERT_EQ(Zeilen(vorher.EtsObjekte, "object 0 ").size(), 1u);
    ASSERT_NE(Zeilen(vorher.EtsObjekte, "object 0 ")[0].find(" CR-T- "), std::string::npos) << vorher.EtsObjekte;
  }

  const TLauf l = Oeffnen(geraet, std::string(f.Ja ? "answer yes\n" : "") + "close\n");
  const std::vector<std::string> boxen = Boxen(l.Text);
  const TStand nachher = Stand(geraet);
  if (f.Frage) {
    // One message: the question, naming what ETS holds.
    EXPECT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
    EXPECT_EQ(Zeilen(l.Text, DatenFehlen).size(), 1u) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, std::string("seine Konfiguration: ") + f.Frage).size(), 1u) << l.Text;
  } else {
    EXPECT_TRUE(boxen.empty()) << ::testing::PrintToString(boxen) << "\n" << l.Text;
  }
  if (f.Frage && !f.Ja) {
    // Nothing in ETS changed, the device has no data and was not opened.
    EXPECT_EQ(Zeilen(l.Text, "K47: user close").size(), 0u) << l.Text;
    EXPECT_EQ(nachher.Objekte, vorher.Objekte);
    EXPECT_EQ(nachher.Links, vorher.Links);
    EXPECT_EQ(nachher.Parameter, vorher.Parameter);
    EXPECT_TRUE(DbSaetze(nachher.Blob).empty());
    return;
  }
  // Made new: as the program makes a device, in ETS and in the stored data
  // alike; rocker 1 aside, which the making leaves alone.
  EXPECT_EQ(l.Rc, 0) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "K47: user close").size(), 1u) << l.Text;
  EXPECT_EQ(Differenz(nachher.Ets(), nachher.Daten()), "");
  EXPECT_EQ(OhneIds(nachher.EtsObjekte, "object "), OhneIds(Gemacht.EtsObjekte, "object "));
  EXPECT_TRUE(nachher.Links.empty()) << ::testing::PrintToString(nachher.Links);
  EXPECT_EQ(DbSaetze(nachher.Blob).size(), DbSaetze(Gemacht.Blob).size());
  // The next open finds the device as it was made and says nothing.
  const TLauf offen = Oeffnen(geraet, "close\n");
  EXPECT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text).empty()) << offen.Text;
  EXPECT_EQ(Zeilen(offen.Text, "K47: user close").size(), 1u) << offen.Text;
}

INSTANTIATE_TEST_SUITE_P(Faelle, OhneDatenNeu, ::testing::ValuesIn(NeuFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// ============================================================ ETS cannot read the objects

// The demo device, and one of its linked group addresses damaged in ETS's
// database: ETS refuses to read the device's objects, and with that the
// session, of which nothing could last from then on. etshost ends the
// program at once with one message naming the damaged group address (3),
// before the program says anything or its user changes anything: no list
// of objects that ETS seems to lack, no box at all; the project file stays
// byte for byte as it was and nothing reaches the device. So for a
// download and for an open in the window whose user would change the
// device and close saving.
struct TUnlesbarFall {
  const char* Name;
  const char* Skript;     // etshost's callbacks (run); null: 'etshost edit PROJECT 1'
  const char* Bedienung;  // the scripted user's commands, or null
};
void PrintTo(const TUnlesbarFall& f, std::ostream* os) { *os << f.Name; }

const TUnlesbarFall UnlesbarFaelle[] = {
    {"Download", "download 1 2\nwait-end 60\n", nullptr},
    {"EditWithAChangeAndASavedClose", nullptr, "select 1\nanswer yes\ncombo 1 0\nclose\n"},
};

class EtsUnlesbar : public TDemoProjektTest, public ::testing::WithParamInterface<TUnlesbarFall> {};

TEST_P(EtsUnlesbar, EndsTheProgramAtOnceNamingTheDamagedGroupAddressAndChangesNothing) {
  const TUnlesbarFall& f = GetParam();
  const DeviceSim::TDeviceState vorher = DeviceSim::LoadDeviceState(Zustand);
  ASSERT_TRUE(Sql("UPDATE subgroup SET number = 'abc' WHERE id = (SELECT subgroup_id FROM link WHERE "
                  "device_object_id IN (SELECT id FROM device_object WHERE device_id = 1) LIMIT 1)"));
  const auto datei = [&] { return Lauf("sha256sum < " + Q(Projekt)).Text; };
  const std::string dateiVorher = datei(), dumpVorher = Lauf("sqlite3 " + Q(Projekt) + " .dump").Text;
  TLauf l;
  if (f.Skript) {
    l = f.Bedienung ? Sitzung(f.Skript, f.Bedienung) : Sitzung(f.Skript);
  } else {
    std::ofstream(Ordner / "bedienung.txt") << f.Bedienung;
    l = Lauf("cd " + Q(Ordner.string()) + " && K47_HOME=" + Q(Home.string()) + " K47_BEDIENUNG=" +
             Q((Ordner / "bedienung.txt").string()) + " K47_PROTOKOLL=1 QT_QPA_PLATFORM=offscreen exec timeout 180 " +
             ETSHOST_BIN + " edit " + Q(Projekt) + " 1 --plugin " + K47_BIN + " --device " + Q(Zustand.string()));
  }
  EXPECT_EQ(l.Rc, 3) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "etshost: the session was refused: project file " + Projekt +
                               " is damaged: it has the group address 1/0/'abc' (main 0..15")
                .size(),
            1u)
      << l.Text;
  EXPECT_EQ(Anzahl(l.Text, "nothing it would write from now on could last, so the plug-in was ended"), 1u) << l.Text;
  EXPECT_EQ(Anzahl(l.Text, "refused a request of the plug-in"), 0u) << l.Text;
  EXPECT_TRUE(Boxen(l.Text).empty()) << ::testing::PrintToString(Boxen(l.Text)) << "\n" << l.Text;
  EXPECT_EQ(l.Text.find(Unlesbar), std::string::npos) << l.Text;
  EXPECT_EQ(l.Text.find(Uneinig), std::string::npos) << l.Text;
  EXPECT_EQ(l.Text.find("ohne Objekt in der ETS"), std::string::npos) << l.Text;
  EXPECT_TRUE(Zeilen(l.Text, "K47: user close").empty()) << l.Text;
  EXPECT_TRUE(Zeilen(l.Text, "K47: download result=").empty()) << l.Text;
  EXPECT_EQ(datei(), dateiVorher);
  EXPECT_EQ(Lauf("sqlite3 " + Q(Projekt) + " .dump").Text, dumpVorher);
  const DeviceSim::TDeviceState nachher = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(nachher.Eeprom, vorher.Eeprom);
  EXPECT_EQ(nachher.ApplicationRunning, vorher.ApplicationRunning);
}

INSTANTIATE_TEST_SUITE_P(Faelle, EtsUnlesbar, ::testing::ValuesIn(UnlesbarFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace WasEtsHaeltTest
