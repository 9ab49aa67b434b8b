// A function family switched in the device system's grid, or a button's
// or a rocker's function, a pair's rocker-or-buttons choice, the disable
// object, while ETS refuses one of the communication objects the change
// makes or removes (its device parameter is gone from the project), on the
// whole road: `etshost demo --headless` makes a
// configured device, a scripted user switches the family, the device is
// opened again and downloaded to the simulated device. A refused change
// leaves the device exactly as it was: the same records, ETS objects,
// parameters and links, the switch at its old value, no record without its
// parent at the next open, the same image in the device, and one message
// about the refusal. A switch-off that nobody refuses goes through, and the
// device then holds the image without the family's objects.
#include "StrasseAbgleich.h"

#include <K472Felder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <regex>
#include <set>

namespace {

using namespace StrasseTest;

// One switch of a family in the device system's grid (row 0 push-button
// functions, 1 controller, 2 scenes, 3 control function 1, 4 control
// function 2, 5 module-removal alarm), or in the grid of another node: a
// button's function, a pair's rocker-or-buttons choice.
struct TFamilienFall {
  const char* Name;
  const char* Vorbereitung;  // the user's commands in an edit before, to reach the old value
  int Ordnung;               // the display order whose device parameter ETS lacks; 0: none
  int Zeile, Wert;           // the switch's grid row and its new value
  bool Ja;                   // the question about deleting links is answered Yes
  bool TDatenStruktur::*Schalter;  // in the system record; none: the switch lies in another node's record
  bool ImFolgesatz;          // the switch lies in the system record's secondary record
  // ETS refuses the last object the switch touches: ETS has taken the
  // steps before it, and they are given back.
  bool Spaet;
  // A change that goes through: the family's main record type and its
  // objects' display orders.
  int Typ = 0, VonOrdnung = 0, BisOrdnung = 0;
  // The user's commands that select the node whose grid holds the switch.
  const char* Auswahl = "select 1";
};
void PrintTo(const TFamilienFall& f, std::ostream* os) { *os << f.Name; }

namespace Felder = K472Felder;

const TFamilienFall FamilienFaelle[] = {
    {"ControllerOffEtsRefusesHeatingOutput", "", 3160, 1, 0, true, Felder::SystemDatensatz::ReglerFunktion, false,
     false},
    {"ControllerOffEtsRefusesActualTemperature", "", 3000, 1, 0, true, Felder::SystemDatensatz::ReglerFunktion, false,
     false},
    {"ControllerOffEtsRefusesSetpointTemperature", "", 3240, 1, 0, true, Felder::SystemDatensatz::ReglerFunktion,
     false, true},
    // Families switched on again: ETS refuses an object they bring.
    {"ControllerOnEtsRefusesActualTemperature", "answer yes\nselect 1\ncombo 1 0\n", 3000, 1, 1, true,
     Felder::SystemDatensatz::ReglerFunktion, false, false},
    {"ScenesOnEtsRefusesTheSceneExtension", "answer yes\nselect 1\ncombo 2 0\n", 4000, 2, 1, true,
     Felder::SystemNebenDatensatz::SzenenFunktion, true, false},
    {"ScenesOffEtsRefusesSceneOutput1", "", 4010, 2, 0, true, Felder::SystemNebenDatensatz::SzenenFunktion, true,
     false},
    {"ControlFunction1OffEtsRefusesItsObject", "select 1\ncombo 3 1\n", 3310, 3, 0, true,
     Felder::SystemNebenDatensatz::SteuerFunktion1, true, false},
    {"ControlFunction1OnEtsRefusesItsObject", "", 3310, 3, 1, true, Felder::SystemNebenDatensatz::SteuerFunktion1,
     true, false},
    // The scene outputs go before the scene extension; the control
    // function's object before its lock.
    {"ScenesOffEtsRefusesTheSceneExtension", "", 4000, 2, 0, true, Felder::SystemNebenDatensatz::SzenenFunktion,
     true, true},
    {"ControlFunction1OffEtsRefusesItsLock", "select 1\ncombo 3 1\n", 3320, 3, 0, true,
     Felder::SystemNebenDatensatz::SteuerFunktion1, true, true},
    // The push-button functions off take every button's objects and make
    // the status LEDs' objects: ETS refuses the first button's, or the
    // last button's after it took the others.
    {"ButtonsOffEtsRefusesButton3", "", 300, 0, 0, true, Felder::SystemDatensatz::TastsensorFunktion, false,
     false},
    {"ButtonsOffEtsRefusesButton8", "", 800, 0, 0, true, Felder::SystemDatensatz::TastsensorFunktion, false, true},
    {"AlarmOnEtsRefusesItsObject", "", 1800, 5, 1, true, Felder::SystemDatensatz::Alarm, false, false},
    {"AlarmOffEtsRefusesItsObject", "select 1\ncombo 5 1\n", 1800, 5, 0, true, Felder::SystemDatensatz::Alarm, false,
     false},
    {"ControlFunction2OnEtsRefusesItsObject", "", 3330, 4, 1, true, Felder::SystemNebenDatensatz::SteuerFunktion2,
     true, false},
    {"ControlFunction2OffEtsRefusesItsObject", "select 1\ncombo 4 1\n", 3330, 4, 0, true,
     Felder::SystemNebenDatensatz::SteuerFunktion2, true, false},
    // The display lighting and the operation LED switched by an object
    // (entry 3), and back.
    {"DisplayLightingByObjectEtsRefusesIt", "", 1820, 7, 3, true, nullptr, false, false},
    {"DisplayLightingNotByObjectEtsRefusesIt", "select 1\ncombo 7 3\n", 1820, 7, 2, true, nullptr, false, false},
    {"OperationLedByObjectEtsRefusesIt", "", 1830, 10, 3, true, nullptr, false, false},
    {"OperationLedNotByObjectEtsRefusesIt", "select 1\ncombo 10 3\n", 1830, 10, 2, true, nullptr, false, false},
    {"ScenesOffEtsRefusesSceneOutput8", "", 4080, 2, 0, true, Felder::SystemNebenDatensatz::SzenenFunktion, true,
     true},
    // A button's own objects: its function from switching to dimming.
    {"Button3ToDimmingEtsRefusesItsObjects", "", 300, 1, 2, true, nullptr, false, false, 0, 0, 0,
     "expand-all\nselect-text Taste 3 [Schalten/Tasten]"},
    // The disable object: the disable behaviour's entry 0 brings it, entry
    // 2 has none.
    {"DisableObjectOnEtsRefusesIt", "", 1810, 0, 0, true, nullptr, false, false, 0, 0, 0,
     "expand-all\nselect-text Sperren"},
    {"DisableObjectOffEtsRefusesIt", "expand-all\nselect-text Sperren\ncombo 0 0\n", 1810, 0, 2, true, nullptr,
     false, false, 0, 0, 0, "expand-all\nselect-text Sperren"},
    // Button 4 from dimming to switching, which removes its dimming object.
    {"Button4ToSwitchingEtsRefusesItsObjects", "", 400, 1, 1, true, nullptr, false, false, 0, 0, 0,
     "expand-all\nselect-text Taste 4 [Dimmen]"},
    // Buttons 3 and 4 become rocker 2: ETS refuses button 4's objects.
    {"Pair2ToRockerEtsRefusesButton4", "", 400, 0, 0, true, nullptr, false, false, 0, 0, 0,
     "expand-all\nselect-text Betätigung"},
    // Buttons 3 and 4 become rocker 2 with its status LEDs: ETS refuses the
    // rocker's objects, or its status LEDs'.
    {"Pair2ToRockerEtsRefusesTheRocker", "", 2200, 0, 2, true, nullptr, false, false, 0, 0, 0,
     "expand-all\nselect-text Betätigung"},
    {"Pair2ToRockerEtsRefusesItsStatusLeds", "", 1710, 0, 2, true, nullptr, false, false, 0, 0, 0,
     "expand-all\nselect-text Betätigung"},
    // Rocker 2 goes back to buttons 3 and 4: ETS refuses the rocker's
    // objects' removal, its status LEDs', or button 3's objects.
    {"Rocker2ToButtonsEtsRefusesTheRocker", "answer yes\nexpand-all\nselect-text Betätigung\ncombo 0 2\n", 2200, 0, 1,
     true, nullptr, false, false, 0, 0, 0, "expand-all\nselect-text Betätigung"},
    {"Rocker2ToButtonsEtsRefusesItsStatusLeds", "answer yes\nexpand-all\nselect-text Betätigung\ncombo 0 2\n", 1710, 0,
     1, true, nullptr, false, false, 0, 0, 0, "expand-all\nselect-text Betätigung"},
    {"Rocker2ToButtonsEtsRefusesButton3", "answer yes\nexpand-all\nselect-text Betätigung\ncombo 0 2\n", 300, 0, 1,
     true, nullptr, false, false, 0, 0, 0, "expand-all\nselect-text Betätigung"},
    // The rocker's own function, from switching to dimming.
    {"Rocker2ToDimmingEtsRefusesItsObjects", "answer yes\nexpand-all\nselect-text Betätigung\ncombo 0 2\n", 2200, 1,
     2, true, nullptr, false, false, 0, 0, 0, "expand-all\nselect-text Wippe 2 [Schalten]"},
    // The user refuses: nothing changes, as nothing changes when ETS refuses.
    {"ControllerOffAnsweredNo", "", 0, 1, 0, false, Felder::SystemDatensatz::ReglerFunktion, false, false},
    // Nobody refuses: the controller goes with its objects 3000..3299.
    {"ControllerOffKept", "", 0, 1, 0, true, Felder::SystemDatensatz::ReglerFunktion, false, false, 6922, 3000,
     3300},
};

constexpr const char* Loeschfrage = "Bestätigen: Dieser Vorgang wird Assoziationen löschen.\nFortfahren?";

// A new demo device, opened once (with the case's commands) and downloaded
// to the simulated device; then ETS loses the case's device parameter. The
// device image and the stand are taken before the edit. The folder stays
// when a test failed.
class FamilienVerweigertStrasse : public TDemoProjektTest, public ::testing::WithParamInterface<TFamilienFall> {
 protected:
  void SetUp() override {
    TDemoProjektTest::SetUp();
    if (HasFatalFailure()) return;
    GeraetVorher = Herunterladen();
    if (HasFailure()) return;

    if (const int ordnung = GetParam().Ordnung) {
      ASSERT_TRUE(Sql("DELETE FROM device_param WHERE device_id = 1 AND parameter_id IN "
                      "(SELECT id FROM parameter WHERE display_order = " +
                      std::to_string(ordnung) + ")"));
      ASSERT_TRUE(Zeilen(Host("params " + Q(Projekt) + " 1").Text, "param " + std::to_string(ordnung) + " ").empty());
    }
    // ETS notes the device parameters it writes, in the order written.
    ASSERT_TRUE(Sql("CREATE TABLE geschrieben(nr INTEGER PRIMARY KEY AUTOINCREMENT, display_order INTEGER); "
                    "CREATE TRIGGER mitschreiben AFTER UPDATE OF value ON device_param BEGIN "
                    "INSERT INTO geschrieben(display_order) SELECT display_order FROM parameter "
                    "WHERE id = NEW.parameter_id; END;"));
    Vorher = Stand();
  }
  // The first open brings the switch to its old value.
  std::string ErsteBedienung() override { return std::string(GetParam().Vorbereitung) + "close\n"; }
  // Each Yes there answers a question of the commands.
  std::size_t ErsteFragen() override {
    const std::string v = GetParam().Vorbereitung;
    std::size_t n = 0;
    for (auto i = v.find("answer yes"); i != std::string::npos; i = v.find("answer yes", i + 1)) ++n;
    return n;
  }
  // The display orders of the device parameters ETS wrote since the set-up.
  std::vector<std::string> Geschrieben() {
    std::vector<std::string> v;
    std::istringstream in(Lauf("sqlite3 " + Q(Projekt) + " \"SELECT display_order FROM geschrieben ORDER BY nr\"").Text);
    for (std::string z; std::getline(in, z);)
      if (!z.empty()) v.push_back(z);
    return v;
  }

  // The family switch as the stored records hold it.
  static std::optional<bool> Schalter(const std::string& blob, const TFamilienFall& f) {
    if (!f.Schalter) return std::nullopt;
    const auto saetze = DbSaetzeNachHandle(blob);
    for (const auto& [h, ds] : saetze) {
      if (ds.Typ != TypSystem) continue;
      if (!f.ImFolgesatz) return ds.*f.Schalter;
      const auto folge = saetze.find(ds.Next);
      if (folge == saetze.end()) return std::nullopt;
      return folge->second.*f.Schalter;
    }
    return std::nullopt;
  }
  // The user memory and the bus coupler's page; the project id, which
  // every download writes anew, left out.
  static std::vector<std::uint8_t> Bild(const DeviceSim::TDeviceState& st) {
    std::vector<std::uint8_t> bild(st.Eeprom.begin(), st.Eeprom.end());
    std::vector<std::uint8_t> bcu(st.Bcu.begin(), st.Bcu.end());
    const std::uint8_t id[] = {std::uint8_t(st.ProjectId >> 24), std::uint8_t(st.ProjectId >> 16),
                               std::uint8_t(st.ProjectId >> 8), std::uint8_t(st.ProjectId)};
    const auto stelle = std::search(bcu.begin(), bcu.end(), std::begin(id), std::end(id));
    if (stelle != bcu.end()) std::fill(stelle, stelle + 4, 0);
    bild.insert(bild.end(), bcu.begin(), bcu.end());
    return bild;
  }
  // The addresses where two images differ (the bus coupler's page after
  // the user memory, from 0x100 on), the first few.
  static std::string Unterschiede(const DeviceSim::TDeviceState& a, const DeviceSim::TDeviceState& b) {
    const auto x = Bild(a), y = Bild(b);
    std::string u;
    int n = 0;
    for (std::size_t i = 0; i < std::min(x.size(), y.size()) && n < 8; ++i) {
      if (x[i] == y[i]) continue;
      const std::size_t adresse = i < a.Eeprom.size() ? i : i - a.Eeprom.size() + DeviceSim::kBcuFirst;
      char z[64];
      std::snprintf(z, sizeof z, "%s 0x%03zX: %02X -> %02X\n", i < a.Eeprom.size() ? "EEPROM" : "BCU", adresse,
                    unsigned(x[i]), unsigned(y[i]));
      u += z;
      ++n;
    }
    return u;
  }

  DeviceSim::TDeviceState GeraetVorher;
  TStand Vorher;
};

TEST_P(FamilienVerweigertStrasse, IsKeptWholeOrLeavesTheDeviceAsItWas) {
  const TFamilienFall& f = GetParam();
  const bool verweigert = f.Ordnung != 0 || !f.Ja;
  const std::optional<bool> alt = Schalter(Vorher.Blob, f);
  if (f.Schalter) {
    ASSERT_TRUE(alt.has_value()) << Vorher.Blob;
    ASSERT_NE(*alt, f.Wert != 0);
  }

  const TLauf edit = Bedienen(std::string(f.Auswahl) + "\nshow-window\n" + (f.Ja ? "answer yes\n" : "") + "combo " +
                              std::to_string(f.Zeile) + " " + std::to_string(f.Wert) + "\nshow-window\nclose\n");
  ASSERT_EQ(edit.Rc, 0) << edit.Text;
  ASSERT_TRUE(Zeilen(edit.Text, "user command not understood").empty()) << edit.Text;
  const TStand nachher = Stand();
  const std::vector<std::string> geschrieben = Geschrieben();
  // What the window showed before the switch and after it, line by line.
  std::vector<std::vector<std::string>> fenster;
  {
    std::istringstream in(edit.Text);
    for (std::string z; std::getline(in, z);) {
      if (z.rfind("K47: user show-window", 0) == 0) {
        fenster.emplace_back();
      } else if (z.rfind("K47: window ", 0) == 0 && !fenster.empty()) {
        fenster.back().push_back(z.substr(5));
      }
    }
  }
  ASSERT_EQ(fenster.size(), 2u) << edit.Text;
  ASSERT_FALSE(fenster[0].empty());
  ASSERT_EQ(fenster[0].front(), "window roots: [Tastsensor K472] [Gruppenadressen]");
  // What the user was told, without the questions the user answered (the
  // one about the links is asked whenever ETS did not refuse first, since
  // the family's objects are linked; the push-button functions' switch-off
  // asks first whether the buttons are to follow).
  std::vector<std::string> boxen = Boxen(edit.Text, "K47: user combo", "K47: user close");
  if (!f.Ordnung) {
    EXPECT_EQ(std::count(boxen.begin(), boxen.end(), Loeschfrage), 1) << edit.Text;
  }
  boxen.erase(std::remove_if(boxen.begin(), boxen.end(),
                             [](const std::string& b) { return b.rfind("Bestätigen: ", 0) == 0; }),
              boxen.end());

  // The next open finds every record's parent and shows nothing.
  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(offen.Text.find(Waisen), std::string::npos) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text, "", "K47: ends").empty()) << offen.Text;
  const DeviceSim::TDeviceState geraet = Herunterladen();

  if (verweigert) {
    // ETS's refusal is said once, with nothing after it; the user's No
    // needs no word.
    EXPECT_EQ(boxen.size(), f.Ordnung ? 1u : 0u) << ::testing::PrintToString(boxen);
    EXPECT_LE(Zeilen(edit.Text, "Objekt nicht gefunden").size(), 1u) << edit.Text;
    if (f.Ordnung && !boxen.empty()) {
      EXPECT_NE(boxen[0].find("DisplayOrder: " + std::to_string(f.Ordnung) + "\n"), std::string::npos) << boxen[0];
    }
    EXPECT_EQ(Schalter(nachher.Blob, f), alt);
    EXPECT_EQ(nachher.Records.size(), Vorher.Records.size());
    EXPECT_EQ(Differenz(Vorher.Records, nachher.Records), "");
    EXPECT_EQ(Differenz(Vorher.Objekte, nachher.Objekte), "");
    EXPECT_EQ(Differenz(Vorher.Parameter, nachher.Parameter), "");
    EXPECT_EQ(Differenz(Vorher.Links, nachher.Links), "");
    // The stored data name ETS's objects, by number, id and links.
    EXPECT_EQ(Differenz(nachher.Ets(), nachher.Daten()), "");
    EXPECT_EQ(Unterschiede(GeraetVorher, geraet), "");
    // The window shows the device once, the same node selected, and the
    // grid the switch at its old value.
    EXPECT_EQ(fenster[1], fenster[0]);
    // A late refusal: ETS took the steps before it, and gave them back.
    if (f.Spaet) {
      EXPECT_FALSE(geschrieben.empty()) << edit.Text;
    }
    return;
  }

  // Kept: the switch is off, the family's records, objects and links are
  // gone and the others stay; the device's address table lost exactly the
  // addresses of those links.
  EXPECT_TRUE(boxen.empty()) << ::testing::PrintToString(boxen);
  EXPECT_EQ(Schalter(nachher.Blob, f), f.Wert != 0);
  EXPECT_TRUE(std::none_of(nachher.Records.begin(), nachher.Records.end(), [&f](const std::string& r) {
    return r.find("," + std::to_string(f.Typ) + ",") != std::string::npos;
  }));
  const auto derFamilie = [&f](const std::string& zeile) {
    static const std::regex ordnung(R"( order (\d+)=)");
    std::smatch m;
    if (!std::regex_search(zeile, m, ordnung)) return false;
    const int o = std::stoi(m[1]);
    return o >= f.VonOrdnung && o < f.BisOrdnung;
  };
  std::vector<std::string> objekte, links;
  std::set<std::string> wegNummern;
  for (const std::string& o : Vorher.Objekte) {
    if (!derFamilie(o)) {
      objekte.push_back(o);
      continue;
    }
    std::istringstream z(o);
    std::string wort, nummer;
    z >> wort >> nummer;
    wegNummern.insert(nummer);
  }
  ASSERT_FALSE(wegNummern.empty());
  for (const std::string& l : Vorher.Links) {
    std::istringstream z(l);
    std::string geraetWort, geraetNr, objektWort, nummer;
    z >> geraetWort >> geraetNr >> objektWort >> nummer;
    if (!wegNummern.count(nummer)) links.push_back(l);
  }
  ASSERT_LT(links.size(), Vorher.Links.size());
  EXPECT_EQ(Differenz(objekte, nachher.Objekte), "");
  EXPECT_EQ(Differenz(links, nachher.Links), "");
  EXPECT_NE(Unterschiede(GeraetVorher, geraet), "");
  EXPECT_EQ(int(geraet.BcuByte(DeviceSim::kBcuGroupTable)),
            int(GeraetVorher.BcuByte(DeviceSim::kBcuGroupTable)) - int(Vorher.Links.size() - links.size()));
}

INSTANTIATE_TEST_SUITE_P(Faelle, FamilienVerweigertStrasse, ::testing::ValuesIn(FamilienFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });


// A refused switch-off, then in the same edit one that goes through and
// removes the light scenes, the tree expanded after it: the crash script of
// a plain demo project (the controller off, No to the question about its
// linked objects; then the scenes off, Yes), and the same with ETS lacking
// the controller's heating output (3160) instead, or the last button's
// (800) at the push-button functions' switch-off. The program ends well,
// its project window showing the device once throughout; ETS and the
// stored records agree: the scenes' records, objects and links
// are gone in both, the controller is there as before, every communication
// object's record names an object ETS holds; the next open says nothing
// and the next download holds ETS's links.
const TFamilienFall DannGeloeschtFaelle[] = {
    {"ControllerOffAnsweredNoThenScenesOff", "", 0, 1, 0, false, Felder::SystemNebenDatensatz::SzenenFunktion, true,
     false, 6927, 4000, 4100},
    {"ControllerOffEtsRefusesHeatingOutputThenScenesOff", "", 3160, 1, 0, true,
     Felder::SystemNebenDatensatz::SzenenFunktion, true, false, 6927, 4000, 4100},
    // The push-button functions' switch-off refused at the last button,
    // after ETS took the others' objects.
    {"ButtonsOffEtsRefusesButton8ThenScenesOff", "", 800, 0, 0, true, Felder::SystemNebenDatensatz::SzenenFunktion,
     true, true, 6927, 4000, 4100},
};

class FamilienVerweigertDannGeloeschtStrasse : public FamilienVerweigertStrasse {};

TEST_P(FamilienVerweigertDannGeloeschtStrasse, EndsWellWithEtsAndTheStoredDataAgreeing) {
  const TFamilienFall& f = GetParam();
  ASSERT_EQ(Schalter(Vorher.Blob, f), std::optional<bool>(true));
  const auto inFamilie = [&f](const std::string& zeile) {
    static const std::regex ordnung(R"( order (\d+)=)");
    std::smatch m;
    if (!std::regex_search(zeile, m, ordnung)) return false;
    const int o = std::stoi(m[1]);
    return o >= f.VonOrdnung && o < f.BisOrdnung;
  };
  const auto desReglers = [](const std::string& zeile) {
    static const std::regex ordnung(R"( order (3[0-2]\d\d)=)");
    return std::regex_search(zeile, ordnung);
  };
  std::vector<std::string> reglerVorher;
  std::copy_if(Vorher.Objekte.begin(), Vorher.Objekte.end(), std::back_inserter(reglerVorher), desReglers);
  ASSERT_FALSE(reglerVorher.empty());
  ASSERT_TRUE(std::any_of(Vorher.Objekte.begin(), Vorher.Objekte.end(), inFamilie));
  // Each object's links are about to be counted: those of the family.
  std::set<std::string> familienNummern;
  for (const std::string& o : Vorher.Objekte) {
    if (!inFamilie(o)) continue;
    std::istringstream z(o);
    std::string wort, nummer;
    z >> wort >> nummer;
    familienNummern.insert(nummer);
  }
  std::size_t familienLinks = 0;
  for (const std::string& l : Vorher.Links) {
    std::istringstream z(l);
    std::string geraetWort, geraetNr, objektWort, nummer;
    z >> geraetWort >> geraetNr >> objektWort >> nummer;
    familienLinks += familienNummern.count(nummer);
  }
  ASSERT_GT(familienLinks, 0u);
  // The records of communication objects without an object of ETS, and the
  // count of ETS objects without a record (a negative count: records more
  // than objects).
  const auto OhneEtsObjekt = [](const TStand& s) {
    std::vector<std::string> ohne;
    long saetze = 0;
    for (const std::string& r : s.Records) {
      if (r.find(" ETS ") == std::string::npos) continue;
      ++saetze;
      if (r.find(" ETS ?") != std::string::npos) ohne.push_back(r);
    }
    ohne.push_back("objects without a record: " + std::to_string(long(s.Objekte.size()) - saetze));
    return ohne;
  };

  const TLauf edit = Bedienen(std::string(f.Ja ? "answer yes\n" : "") + "select 1\ncombo " + std::to_string(f.Zeile) +
                              " " + std::to_string(f.Wert) +
                              "\nshow-window\nanswer yes\nselect 1\ncombo 2 0\nshow-window\nexpand-all\nshow-window\nclose\n");
  ASSERT_EQ(edit.Rc, 0) << edit.Text;
  ASSERT_TRUE(Zeilen(edit.Text, "user command not understood").empty()) << edit.Text;
  // The project window shows the device once, after the refusal, after the
  // switch-off and with its tree expanded.
  EXPECT_EQ(Zeilen(edit.Text, "K47: window roots:"),
            std::vector<std::string>(3, "K47: window roots: [Tastsensor K472] [Gruppenadressen]"))
      << edit.Text;
  const TStand nachher = Stand();

  // The scenes went in the stored records and in ETS; the controller stayed.
  EXPECT_EQ(Schalter(nachher.Blob, f), std::optional<bool>(false));
  EXPECT_TRUE(std::none_of(nachher.Records.begin(), nachher.Records.end(), [&f](const std::string& r) {
    return r.find("," + std::to_string(f.Typ) + ",") != std::string::npos;
  }));
  EXPECT_TRUE(std::none_of(nachher.Objekte.begin(), nachher.Objekte.end(), inFamilie))
      << ::testing::PrintToString(nachher.Objekte);
  std::vector<std::string> reglerNachher;
  std::copy_if(nachher.Objekte.begin(), nachher.Objekte.end(), std::back_inserter(reglerNachher), desReglers);
  EXPECT_EQ(Differenz(reglerVorher, reglerNachher), "");
  EXPECT_EQ(nachher.Links.size(), Vorher.Links.size() - familienLinks);
  EXPECT_TRUE(std::any_of(nachher.Records.begin(), nachher.Records.end(),
                          [](const std::string& r) { return r.find(",6922,") != std::string::npos; }));
  // Every communication object's record names an object of ETS, one each,
  // as before.
  EXPECT_EQ(OhneEtsObjekt(nachher), OhneEtsObjekt(Vorher));

  // The next open finds nothing to say; the download holds ETS's links.
  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(offen.Text.find(Waisen), std::string::npos) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text, "", "K47: ends").empty()) << offen.Text;
  EXPECT_EQ(Stand().Records, nachher.Records);
  const DeviceSim::TDeviceState geraet = Herunterladen();
  EXPECT_EQ(int(geraet.BcuByte(DeviceSim::kBcuGroupTable)),
            int(GeraetVorher.BcuByte(DeviceSim::kBcuGroupTable)) - int(Vorher.Links.size() - nachher.Links.size()));
}

INSTANTIATE_TEST_SUITE_P(Faelle, FamilienVerweigertDannGeloeschtStrasse, ::testing::ValuesIn(DannGeloeschtFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

using namespace StrasseTest;
namespace Felder = K472Felder;

// ETS refuses the controller's switch-off at its heating output (3160):
// the give-back makes the objects of the steps before anew in ETS, under
// new ids. A saved close then stores the ids ETS holds: the stored records
// and ETS agree object by object, by number, id and links, and ETS lost no
// link. So too when a session before made the same refusal and ended with
// the discard. When ETS has the parameter again, the switch-off goes
// through, and the next open finds no record without its parent and says
// nothing.
class FamilienVerweigertIdsStrasse : public FamilienVerweigertStrasse {};

TEST_P(FamilienVerweigertIdsStrasse, AfterAGiveBackTheStoredDataNameTheObjectsEtsHolds) {
  const bool verworfen = std::string(GetParam().Name) == "DiscardedBefore";
  const std::string abschalten = "select 1\nanswer yes\ncombo 1 0\n";
  auto stimmtUeberein = [&](const std::string& wann) {
    SCOPED_TRACE(wann);
    const TStand s = Stand();
    EXPECT_EQ(Differenz(s.Ets(), s.Daten()), "");
  };
  // The discard hands nothing back: etshost reports the edit unfinished.
  if (verworfen) {
    const TLauf l = Bedienen(abschalten + "discard\n");
    ASSERT_EQ(Zeilen(l.Text, "K47: user discard").size(), 1u) << l.Text;
  }
  const TLauf edit = Bedienen(abschalten + "close\n");
  ASSERT_EQ(edit.Rc, 0) << edit.Text;
  EXPECT_EQ(Zeilen(edit.Text, "Objekt nicht gefunden").size(), 1u) << edit.Text;
  const TStand nachher = Stand();
  EXPECT_EQ(Differenz(Vorher.Objekte, nachher.Objekte), "");
  EXPECT_EQ(Differenz(Vorher.Links, nachher.Links), "");
  EXPECT_EQ(Differenz(Vorher.Records, nachher.Records), "");
  stimmtUeberein("after the refusal");

  // ETS has the heating output's parameter again, at its old value.
  std::string wert;
  for (const std::string& o : Vorher.Objekte)
    if (std::smatch m; std::regex_search(o, m, std::regex(R"( order 3160=(\d+))"))) wert = m[1];
  ASSERT_FALSE(wert.empty());
  ASSERT_TRUE(Sql("INSERT INTO device_param(device_id, parameter_id, value) SELECT 1, id, " + wert +
                  " FROM parameter WHERE display_order = 3160"));
  const TLauf aus = Bedienen(abschalten + "close\n");
  ASSERT_EQ(aus.Rc, 0) << aus.Text;
  EXPECT_EQ(Boxen(aus.Text, "K47: user combo", "K47: user close"), std::vector<std::string>{Loeschfrage})
      << aus.Text;
  const TStand danach = Stand();
  EXPECT_TRUE(std::none_of(danach.Records.begin(), danach.Records.end(),
                           [](const std::string& r) { return r.find(",6922,") != std::string::npos; }));
  stimmtUeberein("after the switch-off");

  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(offen.Text.find(Waisen), std::string::npos) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text, "", "K47: ends").empty()) << offen.Text;
  EXPECT_EQ(Stand().Records, danach.Records);
}

// ETS holds the setpoint's object (31, display order 3030) with its link,
// and the stored data lack its record (the open says so). The controller's
// switch-off sets 3030 to 0 before ETS refuses it at its heating output
// (3160); the give-back sets 3030 back, and ETS makes the object anew under
// a new id. No object of the program stands for it: its link comes back
// from what the change noted of ETS's links before ETS set the parameter.
// A change given back keeps every link ETS held.
class FamilienVerweigertLinksStrasse : public FamilienVerweigertStrasse {};

TEST_P(FamilienVerweigertLinksStrasse, AChangeGivenBackKeepsTheLinksOfAnEtsObjectWithoutRecord) {
  namespace F = K472Felder::ObjektEts;
  DatenBehalten([](const TDatenStruktur& ds) { return ds.Typ != TypObjektEts || ds.*F::ObjektNummer != 31; });
  const TStand vorher = Stand();
  ASSERT_EQ(std::count_if(vorher.Links.begin(), vorher.Links.end(),
                          [](const std::string& l) { return l.find("object 31 ") != std::string::npos; }),
            1)
      << ::testing::PrintToString(vorher.Links);

  const TLauf edit = Bedienen("select 1\nanswer yes\ncombo 1 0\nclose\n");
  ASSERT_EQ(edit.Rc, 0) << edit.Text;
  ASSERT_TRUE(Zeilen(edit.Text, "user command not understood").empty()) << edit.Text;
  // ETS set 3030 before it refused.
  const std::vector<std::string> geschrieben = Geschrieben();
  EXPECT_NE(std::find(geschrieben.begin(), geschrieben.end(), "3030"), geschrieben.end())
      << ::testing::PrintToString(geschrieben);
  EXPECT_EQ(Zeilen(edit.Text, "Objekt nicht gefunden").size(), 1u) << edit.Text;
  const TStand nachher = Stand();
  EXPECT_EQ(Differenz(vorher.Objekte, nachher.Objekte), "");
  EXPECT_EQ(Differenz(vorher.Parameter, nachher.Parameter), "");
  EXPECT_EQ(Differenz(vorher.Links, nachher.Links), "");
}

INSTANTIATE_TEST_SUITE_P(Faelle, FamilienVerweigertLinksStrasse,
                         ::testing::Values(TFamilienFall{"ControllerOffEtsRefusesHeatingOutput", "", 3160, 1, 0, true,
                                                         Felder::SystemDatensatz::ReglerFunktion, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The row's name says whether a session with the same refusal ended with
// the discard before.
const TFamilienFall IdsFaelle[] = {
    {"SavedClose", "", 3160, 1, 0, true, Felder::SystemDatensatz::ReglerFunktion, false, false},
    {"DiscardedBefore", "", 3160, 1, 0, true, Felder::SystemDatensatz::ReglerFunktion, false, false},
};

INSTANTIATE_TEST_SUITE_P(Faelle, FamilienVerweigertIdsStrasse, ::testing::ValuesIn(IdsFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
