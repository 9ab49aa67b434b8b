// The product definition of the K472 as the program and the device need it:
// every display order and value that the function objects switch exists in
// a device of every button count and brings its objects, and the objects
// carry the numbers of the device's object table (which the compiler fills
// by number and the reconstruction reads back by number), their type codes
// and flags.
#include <ProjektDb.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace EtsHost;

namespace {

class ProduktK472Test : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/produktk472-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    Ordner = muster;
    Produkt = LiesProdukt(PRODUKT_DATEI);
  }
  void TearDown() override { std::filesystem::remove_all(Ordner); }

  int ParamId(const TProjektDb& db, int dev, int order) {
    for (const auto& p : db.Parameter(dev))
      if (p.DisplayOrder == order) return p.DeviceParamId;
    return -1;
  }
  // The device's objects as "number:type:flags" in number order.
  static std::string Objekte(const TProjektDb& db, int dev) {
    std::ostringstream s;
    for (const auto& o : db.Objekte(dev)) {
      if (s.tellp() > 0) s << ' ';
      s << o.Nummer << ':' << o.TypCode << ':' << (o.Comm ? 'C' : '-') << (o.Read ? 'R' : '-')
        << (o.Write ? 'W' : '-') << (o.Trans ? 'T' : '-') << (o.Update ? 'U' : '-');
    }
    return s.str();
  }

  std::filesystem::path Ordner;
  TProdukt Produkt;
};

// What the function objects switch through ModifyObject: display order and
// the highest value (values 1 .. highest, except where listed one by one).
struct TAnfrage {
  int Order;
  std::vector<int> Werte;
};

std::vector<TAnfrage> AnfragenDerFunktionen() {
  std::vector<TAnfrage> v;
  for (int k = 3; k <= 14; ++k) v.push_back({100 * k, {1, 2, 3, 4, 5, 6, 7, 9}});  // button functions
  for (int p = 2; p <= 7; ++p) {
    v.push_back({2000 + 100 * p, {1, 2, 3, 8}});  // rocker functions
    v.push_back({1700 + 10 * (p - 1), {1}});       // rocker status LEDs
  }
  v.push_back({1800, {1, 2}});  // alarm: switching or value telegram
  for (int o : {1810, 1820, 1830, 3000, 3010, 3020, 3030, 3040, 3060, 3070, 3080, 3110, 3120, 3130, 3140, 3230,
                3240, 3250, 3300, 3320, 3340, 3350, 4000})
    v.push_back({o, {1}});
  for (int o : {3050, 3090, 3100, 3150, 3210, 3310, 3330}) v.push_back({o, {1, 2}});
  auto bis = [](int n) {
    std::vector<int> w;
    for (int i = 1; i <= n; ++i) w.push_back(i);
    return w;
  };
  v.push_back({3160, bis(12)});
  v.push_back({3170, bis(6)});
  v.push_back({3180, bis(6)});
  v.push_back({3190, bis(3)});
  v.push_back({3200, bis(7)});
  v.push_back({3220, bis(5)});
  for (int n = 1; n <= 8; ++n) v.push_back({4000 + 10 * n, {1, 2, 3}});  // scene outputs
  return v;
}

TEST_F(ProduktK472Test, EveryValueTheFunctionsSwitchExistsForEveryButtonCount) {
  auto db = TProjektDb::Anlegen(Ordner / "p.etsprj", "P");
  int adresse = 1;
  for (auto [typ, tasten] : {std::pair{18, 4}, {19, 8}, {22, 12}, {18, 14}}) {
    SCOPED_TRACE("type " + std::to_string(typ) + ", " + std::to_string(tasten) + " buttons");
    const int dev = db.GeraetAnlegen(Produkt, 1, 1, adresse++, typ, tasten, "");
    std::map<int, int> werte;
    for (const auto& p : db.Parameter(dev)) werte[p.DisplayOrder] = p.Wert;
    EXPECT_EQ(werte[60], typ);
    EXPECT_EQ(werte[61], tasten);
    EXPECT_TRUE(db.Objekte(dev).empty());
    for (const auto& a : AnfragenDerFunktionen()) {
      const int id = ParamId(db, dev, a.Order);
      ASSERT_NE(id, -1) << "display order " << a.Order << " missing";
      for (int wert : a.Werte) {
        ASSERT_EQ(db.SetzeParameter(id, wert), 1);
        const auto objekte = db.Objekte(dev);
        EXPECT_FALSE(objekte.empty()) << a.Order << "=" << wert << " brings no object";
        for (const auto& o : objekte) {
          EXPECT_EQ(o.DisplayOrder, a.Order);
          EXPECT_EQ(o.Wert, wert);
          // The object table has room for 100 objects.
          EXPECT_TRUE(o.Nummer >= 0 && o.Nummer < 100) << o.Nummer;
        }
      }
      ASSERT_EQ(db.SetzeParameter(id, 0), 1);
      EXPECT_TRUE(db.Objekte(dev).empty()) << a.Order;
    }
  }
}

// The other way round: the product brings objects only for what the
// functions switch (buttons 1 and 2 aside, which carry the test objects of
// the ETS machinery), and only with numbers the object table has room for.
TEST_F(ProduktK472Test, ProductHasNoObjectSetThatNoFunctionSwitches) {
  std::set<std::pair<int, int>> angefragt;
  for (const auto& a : AnfragenDerFunktionen())
    for (int wert : a.Werte) angefragt.insert({a.Order, wert});
  std::set<std::pair<int, int>> imProdukt;
  for (const auto& o : Produkt.Objekte) {
    EXPECT_TRUE(o.Nummer >= 0 && o.Nummer <= 71) << o.DisplayOrder << ": " << o.Nummer;
    if (o.DisplayOrder != 100 && o.DisplayOrder != 200) imProdukt.insert({o.DisplayOrder, o.Wert});
  }
  EXPECT_EQ(imProdukt, angefragt);
}

// Display order x value -> the objects as number:type code:flags.
TEST_F(ProduktK472Test, ValuesBringTheObjectsOfTheDevicesObjectTable) {
  struct Fall {
    int Order, Wert;
    const char* Objekte;
  } faelle[] = {
      {300, 1, "0:0:C-WT-"},                 // button 3 switching
      {300, 2, "0:0:C-WT- 12:3:C--T-"},      // dimming: switching and 4-bit dimming
      {500, 3, "2:0:C--T- 14:0:C--T-"},      // button 5 blinds
      {1400, 4, "11:7:C--T-"},               // value transmitter
      {1400, 5, "11:7:C--T-"},               // scene extension
      {700, 6, "4:8:C--T-"},                 // analogue value EIS 5
      {700, 7, "4:8:C--T-"},                 // value EIS 10
      {800, 9, "5:0:C-W--"},                 // no function: status LED object
      {2200, 1, "0:0:C-WT-"},                // rocker 2 switching
      {2200, 2, "0:0:C-WT- 12:3:C--T-"},
      {2700, 3, "10:0:C--T- 22:0:C--T-"},    // rocker 7 blinds
      {2400, 8, "4:7:C--T-"},                // universal value transmitter
      {1710, 1, "1:0:C-W--"},                // status of rocker 2
      {1760, 1, "11:0:C-W--"},               // status of rocker 7
      {1800, 1, "24:0:CR-T-"},               // alarm, switching telegram
      {1800, 2, "24:7:CR-T-"},               // alarm, value telegram
      {1810, 1, "25:0:C-W--"},               // disable object
      {1820, 1, "26:0:C-W--"},               // display lighting
      {1830, 1, "27:0:C-W--"},               // operation LED
      {3000, 1, "28:8:CR-T-"},               // controller's actual temperature
      {3010, 1, "29:8:C-W-U"},               // external temperature sensor
      {3020, 1, "30:8:C-W-U"},               // display outside temperature
      {3050, 1, "33:7:C-W--"},               // operating mode by value
      {3050, 2, "33:0:C-W-- 34:0:C-W-- 35:0:C-W-- 36:0:C-W--"},  // by switching objects
      {3060, 1, "37:7:C-W--"},
      {3100, 1, "41:7:CR-T-"},               // controller status, general
      {3100, 2, "41:0:CR-T-"},               // single status
      {3150, 2, "46:0:C-W--"},
      {3160, 1, "47:0:CR-T-"},               // heating: 2-point, PWM, continuous PI
      {3160, 2, "47:0:CR-T-"},
      {3160, 3, "47:7:CR-T-"},
      {3160, 12, "47:7:CR-T-"},
      {3200, 1, "51:7:CR-T-"},               // PWM companion
      {3200, 7, "51:7:CR-T-"},               // loop 2, continuous PI
      {3220, 3, "53:0:CR-T-"},               // loop 2 cooling, 2-point
      {3240, 1, "55:8:CR-T-"},
      {3250, 1, "56:8:CR-T-"},
      {3300, 1, "57:0:C-W--"},               // device system object
      {3310, 1, "58:0:C--T-"},               // control function 1, switching
      {3310, 2, "58:7:C--T-"},               // value
      {3320, 1, "59:0:C-W--"},
      {3330, 2, "60:7:C--T-"},
      {3340, 1, "61:0:C-W--"},
      {3350, 1, "62:0:C-W--"},               // heating-clock lock
      {4000, 1, "71:7:C-W--"},               // scene extension unit
      {4010, 1, "63:0:C--T-"},               // scene output 1
      {4080, 2, "70:7:C--T-"},               // scene output 8 as value
      {2100, 1, ""},                         // rocker 1: the device has no objects
      {1700, 1, ""},
  };
  auto db = TProjektDb::Anlegen(Ordner / "p.etsprj", "P");
  const int dev = db.GeraetAnlegen(Produkt, 1, 1, 1, 18, 14, "");
  for (const auto& f : faelle) {
    const int id = ParamId(db, dev, f.Order);
    ASSERT_NE(id, -1) << f.Order;
    ASSERT_EQ(db.SetzeParameter(id, f.Wert), 1);
    EXPECT_EQ(Objekte(db, dev), f.Objekte) << f.Order << "=" << f.Wert;
    ASSERT_EQ(db.SetzeParameter(id, 0), 1);
  }
}

// A device with all its functions in use gives each object number once: the
// buttons and rockers that share a pair share its numbers, everything else
// has numbers of its own, 0 to 71.
TEST_F(ProduktK472Test, AFullDeviceUsesEveryObjectNumberOnce) {
  auto db = TProjektDb::Anlegen(Ordner / "p.etsprj", "P");
  const int dev = db.GeraetAnlegen(Produkt, 1, 1, 1, 18, 14, "");
  auto setze = [&](int order, int wert) { ASSERT_EQ(db.SetzeParameter(ParamId(db, dev, order), wert), 1) << order; };
  auto pruefe = [&](const std::string& was) {
    std::multiset<int> nummern;
    for (const auto& o : db.Objekte(dev)) nummern.insert(o.Nummer);
    for (int n : nummern) EXPECT_EQ(nummern.count(n), 1u) << was << ": object " << n;
    return std::set<int>(nummern.begin(), nummern.end());
  };
  // Buttons 3 to 14 dimming, the device system, scenes, control functions,
  // and a controller with additional stages using PWM.
  for (int k = 3; k <= 14; ++k) setze(100 * k, 2);
  for (int o : {1800, 1810, 1820, 1830, 3000, 3010, 3020, 3030, 3040, 3060, 3070, 3080, 3090, 3100, 3110, 3120,
                3130, 3140, 3150, 3170, 3190, 3210, 3230, 3240, 3250, 3300, 3320, 3340, 3350, 4000})
    setze(o, 1);
  setze(3050, 1);
  setze(3160, 8);
  setze(3180, 5);
  setze(3200, 2);
  setze(3220, 2);
  setze(3310, 2);
  setze(3330, 1);
  for (int n = 1; n <= 8; ++n) setze(4000 + 10 * n, n % 3 + 1);
  std::set<int> alle = pruefe("buttons");
  std::set<int> erwartet;
  for (int n = 0; n <= 71; ++n)
    if (n < 34 || n > 36) erwartet.insert(n);  // 34..36: operating mode by switching objects
  EXPECT_EQ(alle, erwartet);

  // Rockers with their status objects in place of the buttons.
  for (int k = 3; k <= 14; ++k) setze(100 * k, 0);
  for (int p = 2; p <= 7; ++p) {
    setze(2000 + 100 * p, 2);
    setze(1700 + 10 * (p - 1), 1);
  }
  setze(3050, 2);
  setze(3060, 0);
  alle = pruefe("rockers");
  erwartet.clear();
  for (int n = 0; n <= 71; ++n)
    if (n != 37 && !(n >= 13 && n <= 23 && n % 2 == 1)) erwartet.insert(n);  // 37: only with mode by value
  EXPECT_EQ(alle, erwartet);
}

}  // namespace
