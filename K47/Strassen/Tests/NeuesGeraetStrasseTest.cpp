// A new device, and the reset that makes one, through the real etshost and
// program: making the device is one change of it. When ETS refuses one of
// its communication objects part-way (its device parameter is gone from the
// project), ETS keeps no object and its parameters as they were, the device
// has no data, the user reads one message naming what ETS refused and the
// callback fails; once the parameter is back the device is made whole and
// downloads to the simulated device. A device that ETS holds objects and
// parameter values for but that has no data yet (a making broken off by an
// older program) is made whole when it is created, and when it is opened
// after the user's Yes to the question of what ETS holds: a parameter at
// the product's default where a new device has another value may be a
// user's choice, as when a user sets one of a device without data back to
// its default in ETS; there No leaves ETS as it was. A reset that ETS
// refuses leaves the device as it was.
#include "StrasseEtsProjekt.h"

#include <K472Felder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

// A namespace of its own: the sources of the road tests compile together.
namespace NeuesGeraetTest {
namespace {

using namespace StrasseTest;

constexpr int TypSystem = 114, TypFolgesatz = 2, TypObjektEts = 806;

// The lines of an etshost listing that start with `anfang`, with the ids
// ETS gives its rows left out: a device made again gets new ids and is the
// same device for the user.
std::vector<std::string> OhneIds(const std::string& text, const std::string& anfang) {
  static const std::regex id(R"( +id \d+)");
  std::vector<std::string> z;
  for (const std::string& zeile : Zeilen(text, anfang)) z.push_back(std::regex_replace(zeile, id, ""));
  std::sort(z.begin(), z.end());
  return z;
}

// The message boxes of a run: each is printed as "caption: text", its text
// going on over the lines after, up to the next line of the program or of
// etshost; a yes/no question ("Bestätigen: ") is not counted.
std::vector<std::string> Boxen(const std::string& text) {
  static const char* const Titel[] = {"Fehler: ", "Hinweis: ", "Warnung: ", "Achtung: ", "Information: ",
                                      "Gerät erzeugen: ", "Bestätigen: "};
  static const char* const Andere[] = {"K47: ", "Qt: ", "etshost", "create-device", "edit-parameters", "bus cost",
                                       "ETS side:"};
  const auto beginnt = [](const std::string& z, const auto& liste) {
    return std::any_of(std::begin(liste), std::end(liste), [&z](const char* t) { return z.rfind(t, 0) == 0; });
  };
  std::vector<std::string> boxen;
  bool offen = false;
  std::istringstream in(text);
  for (std::string z; std::getline(in, z);) {
    if (beginnt(z, Titel)) {
      offen = z.rfind("Bestätigen: ", 0) != 0;
      if (offen) boxen.push_back(z);
    } else if (beginnt(z, Andere)) {
      offen = false;
    } else if (offen) {
      boxen.back() += "\n" + z;
    }
  }
  return boxen;
}

// The stored records of a device, one line each in sorted order, without
// what a device made again or saved again numbers anew: Handles, their
// parents and chains, the name a secondary record takes from its Handle,
// ETS's ids of the communication objects; and what names the device in
// ETS (its id, address and name), so that two devices made alike compare.
std::vector<std::string> Saetze(const std::string& blob) {
  namespace F = K472Felder;
  std::vector<std::string> v;
  for (TDatenStruktur ds : DbSaetze(blob)) {
    ds.Handle = ds.Parent = ds.Next = ds.System = 0;
    if (ds.Typ == TypFolgesatz) ds.Name.clear();
    if (ds.Typ == TypObjektEts) ds.*F::ObjektEts::DeviceObjectId = 0;
    if (ds.Typ == TypSystem) {
      ds.Name.clear();
      ds.*F::SystemDatensatz::EtsGeraeteId = 0;
      ds.*F::SystemDatensatz::PhysAdresse = "";
    }
    v.push_back(ds.GetDatensatz());
  }
  std::sort(v.begin(), v.end());
  return v;
}

// What ETS and the stored data show of a device.
struct TStand {
  std::vector<std::string> Objekte, Parameter, Records;
};

// Device 2 of the project is a new K472 with eight buttons at 1.1.6, as a
// user adds it in ETS; the simulated device waits in programming mode.
class NeuesGeraetStrasse : public TEtsProjektTest {
 protected:
  void SetUp() override {
    TEtsProjektTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(Lauf("command -v sqlite3").Rc, 0) << "no sqlite3 program (scripts/setup installs it)";
    ASSERT_EQ(Host("add-device " + Q(Projekt) + " 1.1.6 --type 18 --buttons 8").Rc, 0);
  }

  // A callback as etshost's short form, with the program's messages printed.
  TLauf Rueckruf(const std::string& befehl, int geraet) {
    return Lauf("cd " + Q(Ordner.string()) + " && K47_HOME=" + Q(Home.string()) +
                " K47_PROTOKOLL=1 QT_QPA_PLATFORM=offscreen exec timeout 180 " + ETSHOST_BIN + " " + befehl + " " +
                Q(Projekt) + " " + std::to_string(geraet) + " --plugin " + K47_BIN + " --device " +
                Q(Zustand.string()));
  }
  // The device's own id (parameter 1) is left out of its parameters.
  TStand Stand(int geraet) {
    const std::string g = " " + std::to_string(geraet);
    std::vector<std::string> parameter = OhneIds(Host("params " + Q(Projekt) + g).Text, "param ");
    parameter.erase(std::remove_if(parameter.begin(), parameter.end(),
                                   [](const std::string& z) { return z.rfind("param 1  ", 0) == 0; }),
                    parameter.end());
    return {OhneIds(Host("objects " + Q(Projekt) + g).Text, "object "), parameter,
            Saetze(Host("blob " + Q(Projekt) + g).Text)};
  }
  // A device made without refusal, as the reference: another K472 with
  // eight buttons (1.1.7).
  TStand Unverweigert() {
    const TLauf l = Host("add-device " + Q(Projekt) + " 1.1.7 --type 18 --buttons 8");
    EXPECT_EQ(l.Rc, 0) << l.Text;
    const TLauf e = Rueckruf("create-device", 3);
    EXPECT_EQ(e.Rc, 0) << e.Text;
    return Stand(3);
  }
  // The device parameter of the display order, as ETS holds it for the device.
  EtsHost::TParameterZeile Parameter(int geraet, int ordnung) {
    for (const auto& p : EtsHost::TProjektDb::Oeffnen(Projekt).Parameter(geraet))
      if (p.DisplayOrder == ordnung) return p;
    ADD_FAILURE() << "device " << geraet << " has no parameter " << ordnung;
    return {};
  }
  bool Sql(const std::string& anweisung) { return Lauf("sqlite3 " + Q(Projekt) + " \"" + anweisung + "\"").Rc == 0; }
  // The first line of the question before a device without data is made
  // new, naming the objects that ETS holds for it, none of them linked.
  static std::string Frage(std::size_t objekte) {
    return "Achtung: Die gespeicherten Daten des Gerätes fehlen in der ETS, die ETS enthält aber seine "
           "Konfiguration: " +
           std::to_string(objekte) + " Objekte mit 0 Verbindungen.";
  }
};

// ============================================================ a refusal part-way

struct TVerweigert {
  const char* Name;
  int Ordnung;  // the display order whose device parameter ETS lacks
};
void PrintTo(const TVerweigert& f, std::ostream* os) { *os << f.Name; }

// The device system's object (the first step: nothing is made before it),
// button 6 (4 of the 14 objects are made before it), the controller's
// heating output (9 of 14) and the controller's set-point object, the last
// object a new device gets (13 of 14).
const TVerweigert VerweigertFaelle[] = {
    {"DeviceSystemObject", 3300},
    {"Button6", 600},
    {"ControllerHeatingOutput", 3160},
    {"ControllerLastObject", 3240},
};

class NeuesGeraetVerweigert : public NeuesGeraetStrasse, public ::testing::WithParamInterface<TVerweigert> {};

TEST_P(NeuesGeraetVerweigert, LeavesEtsAsItWasAndIsMadeWholeOnceTheCauseIsGone) {
  const int ordnung = GetParam().Ordnung;
  const EtsHost::TParameterZeile parameter = Parameter(2, ordnung);
  ASSERT_TRUE(Sql("DELETE FROM device_param WHERE id = " + std::to_string(parameter.DeviceParamId)));
  const TStand vorher = Stand(2);
  ASSERT_TRUE(vorher.Objekte.empty());
  ASSERT_TRUE(vorher.Records.empty());

  const TLauf l = Rueckruf("create-device", 2);
  EXPECT_EQ(l.Rc, 1) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "K47: create-device result=0").size(), 1u) << l.Text;
  // One message: ETS's refusal, naming the display order.
  // A count that differs does not hide what ETS and the data show below.
  const std::vector<std::string> boxen = Boxen(l.Text);
  EXPECT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
  if (!boxen.empty()) {
    EXPECT_NE(boxen[0].find("DisplayOrder: " + std::to_string(ordnung) + "\n"), std::string::npos) << boxen[0];
  }
  // ETS holds no object of the device and its parameters as they were;
  // the device has no data.
  const TStand nachher = Stand(2);
  EXPECT_EQ(nachher.Objekte, vorher.Objekte);
  EXPECT_EQ(nachher.Parameter, vorher.Parameter);
  EXPECT_EQ(nachher.Records, vorher.Records);

  // The parameter back: the device is made whole, as one made without
  // refusal, and downloads.
  ASSERT_TRUE(Sql("INSERT INTO device_param(id, device_id, parameter_id, value) VALUES(" +
                  std::to_string(parameter.DeviceParamId) + ", 2, " + std::to_string(parameter.ParameterId) + ", " +
                  std::to_string(parameter.Wert) + ")"));
  const TLauf wieder = Rueckruf("create-device", 2);
  EXPECT_EQ(wieder.Rc, 0) << wieder.Text;
  EXPECT_TRUE(Boxen(wieder.Text).empty()) << wieder.Text;
  const TStand ganz = Stand(2);
  const TStand soll = Unverweigert();
  ASSERT_FALSE(soll.Records.empty());
  EXPECT_EQ(ganz.Records, soll.Records);
  EXPECT_EQ(ganz.Objekte, soll.Objekte);
  EXPECT_EQ(ganz.Parameter, soll.Parameter);

  const TLauf d = Sitzung("download 2 3\nwait-end 60\n");
  EXPECT_EQ(d.Rc, 0) << d.Text;
  EXPECT_EQ(Zeilen(d.Text, "K47: download result=1").size(), 1u) << d.Text;
  const DeviceSim::TDeviceState st = DeviceSim::LoadDeviceState(Zustand);
  EXPECT_EQ(st.PhysAddr(), 0x1106);
  EXPECT_TRUE(st.ApplicationRunning);
}

INSTANTIATE_TEST_SUITE_P(Faelle, NeuesGeraetVerweigert, ::testing::ValuesIn(VerweigertFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// ============================================================ a device made part-way

// ETS holds objects and parameter values for device 2 but no data: the
// values a device made without refusal has, but for the controller's, as
// a making refused at the controller's first object left them. Creating
// the device again makes it whole; so does opening it, after the question
// (the controller's parameters at their defaults, where a new device has
// others, are what a user who switched the controller off leaves) answered
// Yes.
class HalbesGeraet : public NeuesGeraetStrasse, public ::testing::WithParamInterface<const char*> {};

TEST_P(HalbesGeraet, IsMadeWhole) {
  const TStand soll = Unverweigert();
  ASSERT_FALSE(soll.Records.empty());
  {
    auto db = EtsHost::TProjektDb::Oeffnen(Projekt);
    const auto vorbild = db.Parameter(3);
    const auto eigene = db.Parameter(2);
    for (const auto& p : vorbild) {
      if (p.Wert == 0 || p.DisplayOrder < 100 || (p.DisplayOrder >= 3000 && p.DisplayOrder < 3300)) continue;
      const auto e = std::find_if(eigene.begin(), eigene.end(),
                                  [&p](const auto& x) { return x.DisplayOrder == p.DisplayOrder; });
      ASSERT_NE(e, eigene.end());
      ASSERT_EQ(db.SetzeParameter(e->DeviceParamId, p.Wert), 1);
    }
  }
  const TStand halb = Stand(2);
  ASSERT_FALSE(halb.Objekte.empty());
  ASSERT_LT(halb.Objekte.size(), soll.Objekte.size());
  ASSERT_TRUE(halb.Records.empty());

  const std::string weg = GetParam();
  TLauf l;
  if (weg == std::string("create-device")) {
    l = Rueckruf("create-device", 2);
    EXPECT_TRUE(Boxen(l.Text).empty()) << l.Text;
  } else {
    std::ofstream(Ordner / "bedienung.txt") << "answer yes\nclose\n";
    l = Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " +
             SitzungsBefehl("edit-parameters 2\nstop\n"));
    EXPECT_EQ(Zeilen(l.Text, "K47: user close").size(), 1u) << l.Text;
    const std::vector<std::string> boxen = Boxen(l.Text);
    EXPECT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
    EXPECT_EQ(Zeilen(l.Text, Frage(halb.Objekte.size())).size(), 1u) << l.Text;
  }
  EXPECT_EQ(l.Rc, 0) << l.Text;
  const TStand ganz = Stand(2);
  EXPECT_EQ(ganz.Records.size(), soll.Records.size());
  EXPECT_EQ(ganz.Records, soll.Records);
  EXPECT_EQ(ganz.Objekte, soll.Objekte);
  EXPECT_EQ(ganz.Parameter, soll.Parameter);
}

INSTANTIATE_TEST_SUITE_P(Wege, HalbesGeraet, ::testing::Values("create-device", "edit-parameters"),
                         [](const auto& info) {
                           return std::string(info.param) == "create-device" ? std::string("Created")
                                                                             : std::string("Opened");
                         });

// ============================================================ a default where a new device has another value

// Device 1 (four buttons) as the program made it, its stored data gone, no
// link, and one parameter set in ETS back to the product's default where a
// new device has another value: button 3 without function (300), the
// controller switched off (3000), the device system's object switched off
// (3300). ETS holds what a user chose: the open asks, naming what ETS
// holds; on No nothing in ETS changes and the device is not opened, on Yes
// it is made as the program makes it.
struct TAufStandard {
  const char* Name;
  int Ordnung;  // the display order set back to its default, 0
  bool Ja;      // the question answered Yes
};
void PrintTo(const TAufStandard& f, std::ostream* os) { *os << f.Name; }

const TAufStandard AufStandardFaelle[] = {
    {"ButtonThreeWithoutFunctionAnsweredNo", 300, false},
    {"ControllerOffAnsweredNo", 3000, false},
    {"DeviceSystemObjectOffAnsweredNo", 3300, false},
    {"ButtonThreeWithoutFunctionAnsweredYes", 300, true},
};

class OhneDatenAufStandard : public NeuesGeraetStrasse, public ::testing::WithParamInterface<TAufStandard> {
 protected:
  // What ETS holds of device 1, with its ids.
  std::string Ets() {
    return Host("objects " + Q(Projekt) + " 1").Text + Host("links " + Q(Projekt) + " 1").Text +
           Host("params " + Q(Projekt) + " 1").Text;
  }
};

TEST_P(OhneDatenAufStandard, AsksBeforeTheDeviceIsMadeNew) {
  const TAufStandard& f = GetParam();
  const TLauf gemacht = Rueckruf("create-device", 1);
  ASSERT_EQ(gemacht.Rc, 0) << gemacht.Text;
  const TStand soll = Stand(1);
  ASSERT_FALSE(soll.Records.empty());
  const EtsHost::TParameterZeile parameter = Parameter(1, f.Ordnung);
  ASSERT_NE(parameter.Wert, 0) << "a new device has another value than the default";
  ASSERT_EQ(EtsHost::TProjektDb::Oeffnen(Projekt).SetzeParameter(parameter.DeviceParamId, 0), 1);
  ASSERT_TRUE(Sql("UPDATE device SET blob = X'' WHERE id = 1"));
  const TStand vorher = Stand(1);
  ASSERT_TRUE(vorher.Records.empty());
  ASSERT_FALSE(vorher.Objekte.empty());
  ASSERT_LT(vorher.Objekte.size(), soll.Objekte.size());
  ASSERT_TRUE(Zeilen(Host("links " + Q(Projekt) + " 1").Text, "link ").empty());
  const std::string etsVorher = Ets();

  const TLauf l = Sitzung("edit-parameters 1\nstop\n", std::string(f.Ja ? "answer yes\n" : "") + "close\n");
  // One message: the question, naming what ETS holds.
  const std::vector<std::string> boxen = Boxen(l.Text);
  EXPECT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
  EXPECT_EQ(Zeilen(l.Text, Frage(vorher.Objekte.size())).size(), 1u) << l.Text;
  EXPECT_EQ(l.Rc, 0) << l.Text;
  if (!f.Ja) {
    EXPECT_TRUE(Zeilen(l.Text, "K47: user close").empty()) << l.Text;
    EXPECT_EQ(Ets(), etsVorher);
    EXPECT_TRUE(Stand(1).Records.empty());
    return;
  }
  EXPECT_EQ(Zeilen(l.Text, "K47: user close").size(), 1u) << l.Text;
  const TStand nachher = Stand(1);
  EXPECT_EQ(nachher.Records, soll.Records);
  EXPECT_EQ(nachher.Objekte, soll.Objekte);
  EXPECT_EQ(nachher.Parameter, soll.Parameter);
  EXPECT_NE(Parameter(1, f.Ordnung).Wert, 0);
}

INSTANTIATE_TEST_SUITE_P(Faelle, OhneDatenAufStandard, ::testing::ValuesIn(AufStandardFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// ETS refuses to store the new device's data: etshost refuses the session
// there, says why and ends the program at once (3), before the callback is
// answered; ETS holds the objects without data, which the next open makes
// whole.
TEST_F(NeuesGeraetStrasse, DataThatEtsDoesNotStoreFailTheCreationAndTheNextOpenMakesTheDevice) {
  const TStand soll = Unverweigert();
  ASSERT_TRUE(Sql("CREATE TRIGGER nein BEFORE UPDATE OF blob ON device BEGIN SELECT RAISE(ABORT, 'nein'); END;"));
  const TLauf l = Rueckruf("create-device", 2);
  EXPECT_EQ(l.Rc, 3) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, VerweigertZeile("project database (step): nein"))
                .size(),
            1u)
      << l.Text;
  EXPECT_TRUE(Zeilen(l.Text, "K47: create-device result=").empty()) << l.Text;
  EXPECT_TRUE(Boxen(l.Text).empty()) << l.Text;
  ASSERT_TRUE(Stand(2).Records.empty());
  ASSERT_TRUE(Sql("DROP TRIGGER nein"));

  std::ofstream(Ordner / "bedienung.txt") << "close\n";
  const TLauf offen = Lauf("export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; " +
                           SitzungsBefehl("edit-parameters 2\nstop\n"));
  EXPECT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text).empty()) << offen.Text;
  const TStand ganz = Stand(2);
  EXPECT_EQ(ganz.Records, soll.Records);
  EXPECT_EQ(ganz.Objekte, soll.Objekte);
  EXPECT_EQ(ganz.Parameter, soll.Parameter);
}

// ============================================================ reset

// A device whose controller the user switched off, reset by the user while
// ETS lacks the controller's heating output: the reset removes the old
// objects and makes the default ones, the controller among them, as one
// change; ETS refuses that output, and the device, its objects and
// parameters in ETS stay as they were, with one message.
TEST_F(NeuesGeraetStrasse, AResetThatEtsRefusesLeavesTheDeviceAsItWas) {
  ASSERT_EQ(Rueckruf("create-device", 2).Rc, 0);
  std::ofstream(Ordner / "bedienung.txt") << "select 1\ncombo 1 0\nclose\n";
  const std::string bedienung = "export K47_BEDIENUNG=" + Q((Ordner / "bedienung.txt").string()) + "; ";
  TLauf l = Lauf(bedienung + SitzungsBefehl("edit-parameters 2\nstop\n"));
  ASSERT_EQ(l.Rc, 0) << l.Text;
  ASSERT_TRUE(Boxen(l.Text).empty()) << l.Text;
  const EtsHost::TParameterZeile heizen = Parameter(2, 3160);
  ASSERT_EQ(heizen.Wert, 0);
  ASSERT_TRUE(Sql("DELETE FROM device_param WHERE id = " + std::to_string(heizen.DeviceParamId)));
  const TStand vorher = Stand(2);
  ASSERT_FALSE(vorher.Objekte.empty());

  std::ofstream(Ordner / "bedienung.txt") << "answer yes\naction ADefault\nclose\n";
  l = Lauf(bedienung + SitzungsBefehl("edit-parameters 2\nstop\n"));
  ASSERT_EQ(l.Rc, 0) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "K47: user close").size(), 1u) << l.Text;
  const std::vector<std::string> boxen = Boxen(l.Text);
  EXPECT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
  if (!boxen.empty()) {
    EXPECT_NE(boxen[0].find("DisplayOrder: 3160\n"), std::string::npos) << boxen[0];
  }
  const TStand nachher = Stand(2);
  EXPECT_EQ(nachher.Objekte, vorher.Objekte);
  EXPECT_EQ(nachher.Parameter, vorher.Parameter);
  EXPECT_EQ(nachher.Records, vorher.Records);

  // The next open finds the device as it was and says nothing.
  std::ofstream(Ordner / "bedienung.txt") << "close\n";
  l = Lauf(bedienung + SitzungsBefehl("edit-parameters 2\nstop\n"));
  EXPECT_EQ(l.Rc, 0) << l.Text;
  EXPECT_TRUE(Boxen(l.Text).empty()) << l.Text;
  EXPECT_EQ(Stand(2).Records, vorher.Records);
}

}  // namespace
}  // namespace NeuesGeraetTest
