// The open of a device whose stored data and ETS do not agree, on the whole
// road: `etshost demo --headless` makes a configured device, which is
// opened once and downloaded to the simulated device; then the project
// database is changed behind etshost's back the way an older program, a
// session ended without storing the data or a kill would have left it, and
// the device is opened and downloaded again. The stored data say which
// objects exist, ETS holds the links (a user links in ETS while the program
// is closed): the open brings the two together where it can without asking
// (a record whose object ETS made anew under another id takes that id with
// ETS's links, and no link leaves ETS), a configured device whose data are
// gone is made new only after the user's Yes, and what still disagrees is
// said once before anything is downloaded, moving nothing. Agreement is checked by object number and ETS device-object
// id, with the links: `etshost objects` and `links` against the records of
// `etshost blob`.
#include "StrasseAbgleich.h"

#include <K472Felder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

// A namespace of its own: the sources of the road tests compile together.
namespace OeffnenAbgleichTest {
namespace {

using namespace StrasseTest;

constexpr const char* DatenFehlen = "Die gespeicherten Daten des Gerätes fehlen in der ETS";
constexpr const char* Uneinig = "Die gespeicherten Daten des Gerätes und die ETS stimmen nicht überein.";

// A new demo device (device 1), opened once and downloaded to the
// simulated device. The folder stays when a test failed.
class OeffnenAbgleichStrasse : public TDemoProjektTest {
 protected:
  void SetUp() override {
    TDemoProjektTest::SetUp();
    if (HasFatalFailure()) return;
    GeraetVorher = Herunterladen(true);
    Vorher = Stand();
    // The control: the demo's stored data and ETS agree, and it is linked.
    ASSERT_EQ(Differenz(Vorher.Ets(), Vorher.Daten()), "");
    ASSERT_FALSE(Vorher.Links.empty());
  }
  DeviceSim::TDeviceState GeraetVorher;
  TStand Vorher;
};

// ============================================================ stale ids

// ETS made the controller's objects anew under new ids (a give-back of a
// refused change), and the session ended without storing the data: the
// records name ids ETS does not know. The open takes ETS's ids of the same
// numbers and keeps every link; the download equals the control, and a
// later switch-off of the controller leaves no record behind.
TEST_F(OeffnenAbgleichStrasse, StaleIdsAreTakenFromEtsWithTheirLinks) {
  const std::string regler =
      "SELECT d.id FROM device_object d JOIN comm_object c ON c.id = d.comm_object_id JOIN parameter p ON p.id = "
      "c.parameter_id WHERE d.device_id = 1 AND p.display_order BETWEEN 3000 AND 3299";
  ASSERT_TRUE(Sql("UPDATE link SET device_object_id = device_object_id + 1000 WHERE device_object_id IN (" + regler +
                  "); UPDATE device_object SET id = id + 1000 WHERE id IN (" + regler + ");"));
  const TStand alt = Stand();
  ASSERT_NE(Differenz(alt.Ets(), alt.Daten()), "");
  ASSERT_EQ(alt.Links, Vorher.Links);

  const TLauf l = Bedienen("close\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  EXPECT_TRUE(Boxen(l.Text).empty()) << l.Text;
  const TStand neu = Stand();
  EXPECT_EQ(Differenz(neu.Ets(), neu.Daten()), "");
  EXPECT_EQ(Differenz(Vorher.Links, neu.Links), "");
  EXPECT_EQ(DatenAbgleich(neu.Blob).size(), DatenAbgleich(Vorher.Blob).size());
  const DeviceSim::TDeviceState geraet = Herunterladen(true);
  EXPECT_EQ(geraet.Eeprom, GeraetVorher.Eeprom);

  // The controller off, allowed: its records go with its objects.
  const TLauf aus = Bedienen("answer yes\nselect 1\ncombo 1 0\nclose\n");
  ASSERT_EQ(aus.Rc, 0) << aus.Text;
  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(offen.Text.find(Waisen), std::string::npos) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text).empty()) << offen.Text;
  const TStand ohneRegler = Stand();
  EXPECT_EQ(Differenz(ohneRegler.Ets(), ohneRegler.Daten()), "");
  EXPECT_LT(ohneRegler.Links.size(), Vorher.Links.size());
  Herunterladen(true);
}

// The same state opened by a download: the download agrees with the
// control, without a word.
TEST_F(OeffnenAbgleichStrasse, StaleIdsDownloadAsTheControl) {
  ASSERT_TRUE(Sql("UPDATE link SET device_object_id = device_object_id + 1000 WHERE device_object_id IN (SELECT id "
                  "FROM device_object WHERE device_id = 1); UPDATE device_object SET id = id + 1000 WHERE device_id "
                  "= 1;"));
  TLauf l;
  const DeviceSim::TDeviceState geraet = Herunterladen(true, &l);
  EXPECT_TRUE(Boxen(l.Text).empty()) << l.Text;
  EXPECT_EQ(geraet.Eeprom, GeraetVorher.Eeprom);
  const TStand neu = Stand();
  EXPECT_EQ(Differenz(neu.Ets(), neu.Daten()), "");
  EXPECT_EQ(Differenz(Vorher.Links, neu.Links), "");
}

// The ETS device-object id of an object number, from `etshost objects`.
int EtsId(const TStand& s, int nummer) {
  const std::regex zeile("^object " + std::to_string(nummer) + R"( +id (\d+) )");
  for (const std::string& z : Zeilen(s.EtsObjekte, "object "))
    if (std::smatch m; std::regex_search(z, m, zeile)) return std::stoi(m[1]);
  return 0;
}

// The group addresses of the device's address table (the bus coupler's
// page: a length byte, then two bytes each, the device's own address
// first).
std::set<std::uint16_t> Adresstabelle(const DeviceSim::TDeviceState& st) {
  std::set<std::uint16_t> v;
  const int n = st.BcuByte(DeviceSim::kBcuGroupTable);
  for (int i = 1; i < n; ++i) {
    const auto a = static_cast<std::uint16_t>(DeviceSim::kBcuGroupTable + 1 + 2 * i);
    v.insert(static_cast<std::uint16_t>(st.BcuByte(a) << 8 | st.BcuByte(static_cast<std::uint16_t>(a + 1))));
  }
  return v;
}

// ETS made the setpoint's object (31) anew under another id, and the user
// then linked it in ETS to one more group address while the program was
// closed. ETS holds the links: the open takes ETS's id with both links into
// the records, ETS keeps them, nothing is said, and the download programs
// the new address.
TEST_F(OeffnenAbgleichStrasse, AStaleIdTakesTheLinkMadeInEtsAndTheDownloadProgramsIt) {
  const int alt = EtsId(Vorher, 31), neu = alt + 500;
  ASSERT_GT(alt, 0) << Vorher.EtsObjekte;
  ASSERT_TRUE(Sql("PRAGMA foreign_keys=OFF; UPDATE link SET device_object_id = " + std::to_string(neu) +
                  " WHERE device_object_id = " + std::to_string(alt) + "; UPDATE device_object SET id = " +
                  std::to_string(neu) + " WHERE id = " + std::to_string(alt) + ";"));
  ASSERT_EQ(Host("add-group " + Q(Projekt) + " 1/0/99 Neu").Rc, 0);
  const TLauf link = Host("link " + Q(Projekt) + " " + std::to_string(neu) + " 1/0/99");
  ASSERT_EQ(link.Rc, 0) << link.Text;
  const TStand vorOeffnen = Stand();
  ASSERT_EQ(vorOeffnen.Links.size(), Vorher.Links.size() + 1);

  const TLauf l = Bedienen("close\n");
  ASSERT_EQ(l.Rc, 0) << l.Text;
  EXPECT_TRUE(Boxen(l.Text).empty()) << l.Text;
  const TStand s = Stand();
  EXPECT_EQ(Differenz(vorOeffnen.Ets(), s.Ets()), "");
  EXPECT_EQ(Differenz(s.Ets(), s.Daten()), "");
  EXPECT_EQ(Differenz(vorOeffnen.Links, s.Links), "");
  const TAbgleich daten = s.Daten();
  EXPECT_EQ(std::count_if(daten.begin(), daten.end(),
                          [neu](const TAbgleichObjekt& o) {
                            return o.Nummer == 31 && o.Id == neu && o.Adressen.count({"1/0/99", false}) == 1;
                          }),
            1)
      << AbgleichText(daten);

  const DeviceSim::TDeviceState geraet = Herunterladen(true);
  std::set<std::uint16_t> soll = Adresstabelle(GeraetVorher);
  ASSERT_FALSE(soll.empty());
  soll.insert(0x0800 + 99);
  EXPECT_EQ(Adresstabelle(geraet), soll);
}

// ETS's object of button 3's number (0), linked as button 3's was, is no
// longer button 3's switching object: it is another communication object of
// the same number and type code, another button's or rocker's, or one of
// another function of button 3 (its parameter's other value, set in ETS).
// Whether ETS holds it under the record's id or under a new one, it is no
// match: the record keeps its id and links (not the link made since on
// ETS's object), ETS keeps its object with its links, and the disagreement
// is said once, naming the number in both lists; nothing is downloaded.
struct TFremdFall {
  const char* Name;
  bool NeueId;       // ETS's object is under a new id (the record's id is stale); else under the record's
  int DisplayOrder;  // the parameter that brings ETS's object
  int Wert;          // at that value
  bool WertSetzen;   // ETS's parameter takes the value
  const char* EtsName;
};
void PrintTo(const TFremdFall& f, std::ostream* os) { *os << f.Name; }

const TFremdFall FremdFaelle[] = {
    {"StaleIdOnRocker2", true, 2200, 1, false, "Wippe 2 [Schalten]"},
    {"StaleIdOnTheDimmingFunction", true, 300, 2, true, "Taste 3 [Schalten]"},
    {"CurrentIdOnRocker2", false, 2200, 1, false, "Wippe 2 [Schalten]"},
    {"CurrentIdOnTheBlindFunction", false, 300, 3, true, "Taste 3 [Jalousie Auf/Ab]"},
};

class AnderesKommObjekt : public OeffnenAbgleichStrasse, public ::testing::WithParamInterface<TFremdFall> {};

TEST_P(AnderesKommObjekt, IsNoMatchWhetherTheIdIsCurrentOrStale) {
  const TFremdFall& f = GetParam();
  const int alt = EtsId(Vorher, 0), neu = f.NeueId ? alt + 500 : alt;
  ASSERT_GT(alt, 0) << Vorher.EtsObjekte;
  ASSERT_NE(Vorher.EtsObjekte.find("order 300=1"), std::string::npos) << Vorher.EtsObjekte;
  const std::string app = "(SELECT application_id FROM device WHERE id = 1)";
  const std::string parameter = "(SELECT id FROM parameter WHERE display_order = " +
                                std::to_string(f.DisplayOrder) + " AND application_id = " + app + ")";
  ASSERT_TRUE(Sql("PRAGMA foreign_keys=OFF; UPDATE link SET device_object_id = " + std::to_string(neu) +
                  " WHERE device_object_id = " + std::to_string(alt) + "; UPDATE device_object SET id = " +
                  std::to_string(neu) + ", comm_object_id = (SELECT id FROM comm_object WHERE parameter_id = " +
                  parameter + " AND parameter_value = " + std::to_string(f.Wert) +
                  " AND number = 0) WHERE id = " + std::to_string(alt) + ";" +
                  (f.WertSetzen ? " UPDATE device_param SET value = " + std::to_string(f.Wert) +
                                      " WHERE device_id = 1 AND parameter_id = " + parameter + ";"
                                : std::string())));
  // A link made in ETS since, on ETS's object.
  ASSERT_EQ(Host("add-group " + Q(Projekt) + " 1/0/99 Neu").Rc, 0);
  const TLauf link = Host("link " + Q(Projekt) + " " + std::to_string(neu) + " 1/0/99");
  ASSERT_EQ(link.Rc, 0) << link.Text;
  const TStand vorOeffnen = Stand();
  ASSERT_EQ(Zeilen(vorOeffnen.EtsObjekte, "object 0  id " + std::to_string(neu) + " ").size(), 1u)
      << vorOeffnen.EtsObjekte;
  ASSERT_NE(vorOeffnen.EtsObjekte.find("order " + std::to_string(f.DisplayOrder) + "=" + std::to_string(f.Wert)),
            std::string::npos)
      << vorOeffnen.EtsObjekte;
  ASSERT_EQ(vorOeffnen.Links.size(), Vorher.Links.size() + 1);

  TLauf l;
  const DeviceSim::TDeviceState geraet = Herunterladen(false, &l);
  const std::vector<std::string> boxen = Boxen(l.Text);
  ASSERT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
  EXPECT_NE(boxen[0].find(std::string(Uneinig)), std::string::npos) << boxen[0];
  EXPECT_NE(boxen[0].find("Objekte der ETS ohne gespeicherte Daten:\n0 " + std::string(f.EtsName) + "\n"),
            std::string::npos)
      << boxen[0];
  EXPECT_NE(boxen[0].find("Gespeicherte Objekte ohne Objekt in der ETS:\n0 "), std::string::npos) << boxen[0];
  EXPECT_EQ(geraet.Eeprom, GeraetVorher.Eeprom);

  const TLauf offen = Bedienen("close\n");
  ASSERT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_EQ(Zeilen(offen.Text, Uneinig).size(), 1u) << offen.Text;
  const TStand s = Stand();
  EXPECT_EQ(Differenz(vorOeffnen.Ets(), s.Ets()), "");
  EXPECT_EQ(Differenz(Vorher.Daten(), s.Daten()), "");
}

INSTANTIATE_TEST_SUITE_P(Faelle, AnderesKommObjekt, ::testing::ValuesIn(FremdFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// ============================================================ a device without data

struct TOhneDatenFall {
  const char* Name;
  bool NurSystem;    // the stored data keep the device system's record and its follow-on; else none
  bool OhneLinks;    // ETS holds the device's objects without links, with the demo's parameters
  bool Ja;           // the user answers the question Yes
  bool Gefragt;      // the one message with the question is expected
};
void PrintTo(const TOhneDatenFall& f, std::ostream* os) { *os << f.Name; }

const TOhneDatenFall OhneDatenFaelle[] = {
    {"EmptiedDataAnsweredNo", false, false, false, true},
    {"EmptiedDataAnsweredYes", false, false, true, true},
    {"SystemRecordOnlyAnsweredNo", true, false, false, true},
    {"SystemRecordOnlyAnsweredYes", true, false, true, true},
    {"EmptiedDataWithoutLinksAnsweredNo", false, true, false, true},
    {"SystemRecordOnlyWithoutLinksAnsweredYes", true, true, true, true},
};

class OhneDaten : public OeffnenAbgleichStrasse, public ::testing::WithParamInterface<TOhneDatenFall> {};

// A configured device whose stored data are gone is made new only after
// the user's Yes to one message naming what ETS holds; on No nothing in
// ETS changes. Without links the device's parameters, which no new device
// has, are still the user's: the same question. (A device that ETS holds
// with a new device's parameters is made new without a word: OhneDatenNeu.)
TEST_P(OhneDaten, IsMadeNewOnlyWhereEtsHoldsNothingTheUserMade) {
  const TOhneDatenFall& f = GetParam();
  if (f.OhneLinks) {
    ASSERT_TRUE(Sql("DELETE FROM link WHERE device_object_id IN (SELECT id FROM device_object WHERE device_id = 1)"));
  }
  if (f.NurSystem) {
    // The device system's record and its chain of follow-on records.
    const auto saetze = DbSaetzeNachHandle(Vorher.Blob);
    std::set<int> behalten;
    for (const auto& [h, ds] : saetze)
      if (ds.Typ == TypSystem)
        for (int k = h; k > 0 && saetze.count(k) && behalten.insert(k).second;) k = saetze.at(k).Next;
    ASSERT_EQ(behalten.size(), 2u);
    DatenBehalten([&behalten](const TDatenStruktur& ds) { return behalten.count(ds.Handle) > 0; });
    ASSERT_TRUE(DatenAbgleich(Host("blob " + Q(Projekt) + " 1").Text).empty());
    ASSERT_FALSE(DbSaetze(Host("blob " + Q(Projekt) + " 1").Text).empty());
  } else {
    ASSERT_TRUE(Sql("UPDATE device SET blob = X'' WHERE id = 1"));
  }
  const TStand vorher = Stand();
  ASSERT_FALSE(vorher.Objekte.empty());

  const TLauf l = Bedienen(std::string(f.Ja ? "answer yes\n" : "") + "close\n");
  const std::vector<std::string> boxen = Boxen(l.Text);
  const TStand nachher = Stand();
  if (f.Gefragt) {
    // One message, naming what ETS holds.
    EXPECT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
    EXPECT_EQ(Zeilen(l.Text, DatenFehlen).size(), 1u) << l.Text;
    EXPECT_EQ(Zeilen(l.Text, std::to_string(vorher.Objekte.size()) + " Objekte mit " +
                                 std::to_string(vorher.Links.size()) + " Verbindungen")
                  .size(),
              1u)
        << l.Text;
  } else {
    EXPECT_TRUE(boxen.empty()) << l.Text;
  }
  if (f.Gefragt && !f.Ja) {
    // Nothing in ETS changed; the device was not opened.
    EXPECT_EQ(Zeilen(l.Text, "K47: user close").size(), 0u) << l.Text;
    EXPECT_EQ(Differenz(vorher.Objekte, nachher.Objekte), "");
    EXPECT_EQ(Differenz(vorher.Links, nachher.Links), "");
    EXPECT_EQ(Differenz(vorher.Parameter, nachher.Parameter), "");
    EXPECT_EQ(DbSaetze(nachher.Blob).size(), DbSaetze(vorher.Blob).size());
    return;
  }
  // Made new: the defaults, in ETS and in the stored data alike.
  EXPECT_EQ(l.Rc, 0) << l.Text;
  EXPECT_EQ(Zeilen(l.Text, "K47: user close").size(), 1u) << l.Text;
  EXPECT_TRUE(nachher.Links.empty()) << ::testing::PrintToString(nachher.Links);
  EXPECT_FALSE(nachher.Daten().empty());
  EXPECT_EQ(Differenz(nachher.Ets(), nachher.Daten()), "");
  const TLauf offen = Bedienen("close\n");
  EXPECT_EQ(offen.Rc, 0) << offen.Text;
  EXPECT_TRUE(Boxen(offen.Text).empty()) << offen.Text;
  Herunterladen(true);
}

INSTANTIATE_TEST_SUITE_P(Faelle, OhneDaten, ::testing::ValuesIn(OhneDatenFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// ============================================================ what still disagrees

struct TUneinigFall {
  const char* Name;
  const char* Kopf;  // the list the object is named in
  bool SatzWeg;      // the record of the object goes from the stored data; else ETS's object goes
  bool Verbunden;    // the object is a linked one; else an unlinked one, so that nothing else tells
};
void PrintTo(const TUneinigFall& f, std::ostream* os) { *os << f.Name; }

const TUneinigFall UneinigFaelle[] = {
    {"EtsObjectWithoutRecord", "Objekte der ETS ohne gespeicherte Daten:", true, false},
    {"RecordWithoutEtsObject", "Gespeicherte Objekte ohne Objekt in der ETS:", false, false},
    {"LinkedRecordWithoutEtsObject", "Gespeicherte Objekte ohne Objekt in der ETS:", false, true},
};

class Uneinigkeit : public OeffnenAbgleichStrasse, public ::testing::WithParamInterface<TUneinigFall> {};

// An object on one side only is said once at the open, named by number,
// and the download that follows programs nothing and says nothing more.
// Nothing moves while the disagreement stands: ETS keeps its links, and a
// record whose object ETS lacks keeps its own.
TEST_P(Uneinigkeit, IsSaidOnceAndNothingIsDownloaded) {
  namespace F = K472Felder::ObjektEts;
  const TUneinigFall& f = GetParam();
  // The unlinked (or linked) communication object of the highest number.
  const TDatenStruktur* objekt = nullptr;
  const std::vector<TDatenStruktur> saetze = DbSaetze(Vorher.Blob);
  for (const TDatenStruktur& ds : saetze)
    if (ds.Typ == TypObjektEts && (ds.*F::SubGroupId != 0) == f.Verbunden &&
        (!objekt || ds.*F::ObjektNummer > objekt->*F::ObjektNummer))
      objekt = &ds;
  ASSERT_NE(objekt, nullptr);
  const int nummer = objekt->*F::ObjektNummer, handle = objekt->Handle;
  const std::string id = std::to_string(objekt->*F::DeviceObjectId);
  if (f.SatzWeg)
    DatenBehalten([handle](const TDatenStruktur& ds) { return ds.Handle != handle; });
  else
    ASSERT_TRUE(Sql("DELETE FROM link WHERE device_object_id = " + id + "; DELETE FROM device_object WHERE id = " + id));
  const TStand vorher = Stand();
  ASSERT_NE(Differenz(vorher.Ets(), vorher.Daten()), "");

  TLauf l;
  const DeviceSim::TDeviceState geraet = Herunterladen(false, &l);
  const std::vector<std::string> boxen = Boxen(l.Text);
  ASSERT_EQ(boxen.size(), 1u) << ::testing::PrintToString(boxen) << "\n" << l.Text;
  EXPECT_NE(boxen[0].find(Uneinig), std::string::npos) << boxen[0];
  EXPECT_NE(boxen[0].find(std::string(f.Kopf) + "\n" + std::to_string(nummer) + " "), std::string::npos) << boxen[0];
  EXPECT_EQ(geraet.Eeprom, GeraetVorher.Eeprom);

  // The open of the window says the same, once, and moves nothing.
  const TLauf offen = Bedienen("close\n");
  EXPECT_EQ(Zeilen(offen.Text, Uneinig).size(), 1u) << offen.Text;
  const TStand s = Stand();
  EXPECT_EQ(Differenz(vorher.Ets(), s.Ets()), "");
  EXPECT_EQ(Differenz(vorher.Daten(), s.Daten()), "");
}

INSTANTIATE_TEST_SUITE_P(Faelle, Uneinigkeit, ::testing::ValuesIn(UneinigFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace OeffnenAbgleichTest
