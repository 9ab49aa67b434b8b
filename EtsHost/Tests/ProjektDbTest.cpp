/*
 * Tests TProjektDb: creating and reopening a project file, creating devices from the product
 * definition, parameters that make objects exist, group-address links with their send flag and
 * type check, profile entries, refusal of foreign or newer files, and group-address text. Each
 * fixture test gets its own temporary directory and the product read from PRODUKT_DATEI. Devices
 * start without objects, so most tests first set a display-order parameter and then look objects
 * up by number.
 */
#include <ProjektDb.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

using namespace EtsHost;

namespace {
class ProjektDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char muster[] = "/tmp/projektdb-XXXXXX";
    ASSERT_TRUE(mkdtemp(muster));
    Ordner = muster;
    Produkt = LiesProdukt(PRODUKT_DATEI);
  }
  void TearDown() override { std::filesystem::remove_all(Ordner); }
  std::filesystem::path Ordner;
  TProdukt Produkt;
};

// Keeps the order that Objekte returns, and the expected lists below rely on that order.
std::vector<int> Nummern(const TProjektDb& db, int dev) {
  std::vector<int> v;
  for (const auto& o : db.Objekte(dev)) v.push_back(o.Nummer);
  return v;
}

// Returns the id of the first parameter with this display order, or -1 if the device has none.
int ParamId(const TProjektDb& db, int dev, int order) {
  for (const auto& p : db.Parameter(dev))
    if (p.DisplayOrder == order) return p.DeviceParamId;
  return -1;
}

TEST_F(ProjektDbTest, DeviceFromTheProductDefinitionSurvivesReopening) {
  {
    auto db = TProjektDb::Anlegen(Ordner / "p.etsprj", "P");
    // Address 1.2.7, type 19, 4 buttons; the first device of a new project gets id 1.
    int dev = db.GeraetAnlegen(Produkt, 1, 2, 7, 19, 4, "");
    EXPECT_EQ(dev, 1);
    // The address 1.2.7 is already used, so this throws even though the type differs.
    EXPECT_THROW(db.GeraetAnlegen(Produkt, 1, 2, 7, 18, 4, ""), EProjekt);  // address taken
    EXPECT_THROW(db.GeraetAnlegen(Produkt, 1, 2, 8, 20, 4, ""), EProjekt);  // no such type
  }
  // The block above has ended and closed the file, so this reads back what was stored.
  auto db = TProjektDb::Oeffnen(Ordner / "p.etsprj");
  DAL_DEVICE d{};
  ASSERT_TRUE(db.Lies(1, d));
  EXPECT_EQ(int{d.DeviceAddress}, 7);
  // The description is the product name with the device type appended.
  EXPECT_STREQ(d.Description, "Ixar/K472_19");
  std::map<int, int> werte;
  for (const auto& p : db.Parameter(1)) werte[p.DisplayOrder] = p.Wert;
  EXPECT_EQ(werte[60], 19);  // the device type, as the compiler reads it
  EXPECT_EQ(werte[61], 4);
  EXPECT_TRUE(db.Objekte(1).empty());
}

// Setting display order D to value V makes exactly the objects of V exist.
TEST_F(ProjektDbTest, DisplayOrderValueMakesExactlyItsObjects) {
  auto db = TProjektDb::Anlegen(Ordner / "p.etsprj", "P");
  int dev = db.GeraetAnlegen(Produkt, 1, 1, 1, 18, 4, "");
  int p100 = ParamId(db, dev, 100);
  struct Fall {
    int wert;
    std::vector<int> nummern;
  } faelle[] = {{2, {0, 1}}, {1, {0}}, {0, {}}, {3, {0, 1}}, {2, {0, 1}}};
  for (const auto& f : faelle) {
    EXPECT_EQ(db.SetzeParameter(p100, f.wert), 1);
    EXPECT_EQ(Nummern(db, dev), f.nummern) << "value " << f.wert;
  }
  // Objects that go take their links with them.
  int sub = db.GruppenAdresseAnlegen(*ParseGruppenAdresse("1/2/3"), "");
  int obj2 = *db.ObjektIdVonNummer(dev, 1);
  // With -1 the send flag is chosen by default: the first link of an object sends, as the next
  // test shows.
  EXPECT_EQ(db.Verbinden(obj2, sub, -1), 1);
  // Value 1 removes object 1, so its link to 1/2/3 must go as well.
  EXPECT_EQ(db.SetzeParameter(p100, 1), 1);
  EXPECT_TRUE(db.Links(dev).empty());
  // An unknown parameter id changes nothing and returns 0.
  EXPECT_EQ(db.SetzeParameter(9999, 1), 0);
}

TEST_F(ProjektDbTest, LinksSendFlagAndTypeCheck) {
  auto db = TProjektDb::Anlegen(Ordner / "p.etsprj", "P");
  int dev = db.GeraetAnlegen(Produkt, 1, 1, 1, 18, 4, "");
  db.SetzeParameter(ParamId(db, dev, 100), 2);
  int schalten = *db.ObjektIdVonNummer(dev, 0), dimmen = *db.ObjektIdVonNummer(dev, 1);
  int a = db.GruppenAdresseAnlegen(*ParseGruppenAdresse("1/0/1"), "");
  int b = db.GruppenAdresseAnlegen(*ParseGruppenAdresse("1/0/2"), "");
  EXPECT_EQ(db.Verbinden(schalten, a, -1), 1);  // first link sends
  EXPECT_EQ(db.Verbinden(schalten, b, -1), 1);
  // -2 means the address already carries objects of another type; -1 means the object id is
  // unknown.
  EXPECT_EQ(db.Verbinden(dimmen, a, -1), -2);   // 1/0/1 carries 1-bit objects now
  EXPECT_EQ(db.Verbinden(9999, a, -1), -1);
  auto links = db.Links(dev);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_TRUE(links[0].Send);
  EXPECT_FALSE(links[1].Send);
  // Passing 1 makes this link the sending one and clears the flag on the object's other link.
  EXPECT_EQ(db.Verbinden(schalten, b, 1), 1);  // make 1/0/2 the sending one
  links = db.Links(dev);
  EXPECT_FALSE(links[0].Send);
  EXPECT_TRUE(links[1].Send);
  DAL_DEVICE_OBJECT o{};
  ASSERT_TRUE(db.Lies(schalten, o));
  // The sending address comes first; 1/0/2 in two-level form is 1/2 because 0*256+2 is 2.
  EXPECT_STREQ(o.GroupAddresses3, "1/0/2 1/0/1");
  EXPECT_STREQ(o.GroupAddresses2, "1/2 1/1");
  EXPECT_EQ(db.SetzeSendFlag(links[1].LinkId, false), 1);
  // Returns true only when a link was actually removed, so the second call is false.
  EXPECT_TRUE(db.Trennen(schalten, a));
  EXPECT_FALSE(db.Trennen(schalten, a));
  // Selector 1 clears the read flag, and the comm flag stays set.
  EXPECT_EQ(db.SetzeFlag(1, schalten, false), 1);
  ASSERT_TRUE(db.Lies(schalten, o));
  EXPECT_EQ(int{o.ReadFlag}, 0);
  EXPECT_EQ(int{o.CommFlag}, 1);
  EXPECT_EQ(db.SetzeFlag(1, 9999, false), 0);
}

// Section names match regardless of case and surrounding brackets, and keys regardless of case; a
// missing key gives an empty optional.
TEST_F(ProjektDbTest, ProfileSectionsIgnoreCaseAndBrackets) {
  auto db = TProjektDb::Anlegen(Ordner / "p.etsprj", "P");
  db.ProfilSchreiben("ZielsystemEIB", "Repeat", "4");
  EXPECT_EQ(db.ProfilLesen("ZielsystemEib", "repeat").value_or(""), "4");
  db.ProfilSchreiben("[Switches]", "CdiLinkToSubGroup", "1");
  EXPECT_EQ(db.ProfilLesen("switches", "CdiLinkToSubGroup").value_or(""), "1");
  EXPECT_FALSE(db.ProfilLesen("Switches", "Missing"));
}

TEST_F(ProjektDbTest, ForeignAndNewerFilesAreRefused) {
  auto datei = Ordner / "p.etsprj";
  TProjektDb::Anlegen(datei, "P");
  // Anlegen refuses to overwrite an existing file.
  EXPECT_THROW(TProjektDb::Anlegen(datei, "P"), EProjekt);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(datei.c_str(), &db), SQLITE_OK);
  // Sets the SQLite user_version above any version the code accepts, so Oeffnen must refuse the
  // file as newer.
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  try {
    TProjektDb::Oeffnen(datei);
    FAIL();
  } catch (const EProjekt& e) {
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos);
  }
  std::filesystem::path text = Ordner / "text.etsprj";
  FILE* f = fopen(text.c_str(), "w");
  fputs("no database at all, just some text to be refused", f);
  fclose(f);
  // A plain text file is not an SQLite database and is refused too.
  EXPECT_THROW(TProjektDb::Oeffnen(text), EProjekt);
}

TEST(GruppenAdresse, TextAndParse) {
  // 0x0A05 splits into 5 bits of main group (1), 3 bits of middle group (2) and 8 bits of sub
  // group (5); in two-level form the low 11 bits give 0x205, which is 517.
  EXPECT_EQ(GruppenAdresseText(0x0A05, true), "1/2/5");
  EXPECT_EQ(GruppenAdresseText(0x0A05, false), "1/517");
  EXPECT_EQ(ParseGruppenAdresse("1/2/5"), 0x0A05);
  EXPECT_EQ(ParseGruppenAdresse("1/517"), 0x0A05);
  // Each one is past a limit (main 15, middle 7, sub 255, two-level 2047) or malformed.
  for (const char* falsch : {"16/0/0", "1/8/0", "1/0/256", "1/2048", "1", "a/b", "1//2", ""})
    EXPECT_FALSE(ParseGruppenAdresse(falsch)) << falsch;
}
}  // namespace
