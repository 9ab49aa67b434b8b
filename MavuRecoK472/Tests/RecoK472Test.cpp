// The reconstruction of device image files: the communication part text and
// the system and display records rebuilt from hand-made images.
#include <IxarDatenbank.h>
#include <RecoErrors.h>
#include <RecoK472.h>
#include <RecoObjectManagement.h>

#include <Classes.h>
#include <FehlerAnzeige.h>

#include "RecoHexAbschnitt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

using namespace MavuRecoK472;

namespace {

namespace fs = std::filesystem;

// Records each detail message instead of showing it and answers IDOK. The fixture installs it with
// SetDetailMessageBoxDienst and removes it in its destructor, so the service never points at a
// destroyed object.
class TBoxen : public TDetailMessageBoxDienst {
 public:
  int Zeige(const TDetailMeldung& m) override {
    Gezeigt.push_back(m);
    return IDOK;
  }
  std::vector<TDetailMeldung> Gezeigt;
};

using RecoTest::Abschnitt;

// Reads the whole file as bytes, so the CR LF line ends stay as written.
std::string Lesen(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The user area holds 0x48C bytes (addresses 0x000 to 0x48B) and the BCU area 0x100 bytes (0x100
// to 0x1FF), both zeroed. Each test gets its own temp folder, named with the process id and test
// name, removed before use and after.
class RecoK472Test : public ::testing::Test {
 protected:
  RecoK472Test() : user(0x48C, 0), bcu(0x100, 0) {
    ordner = fs::temp_directory_path() /
             ("RecoK472_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(ordner);
    fs::create_directories(ordner);
    bild = (ordner / "bild.x19").string();
    text = (ordner / "ItRecoCommunicationData.txt").string();
    SetDetailMessageBoxDienst(&boxen);
    Bcu(0x116) = 1;     // group address table: only the physical address
    Bcu(0x1EF) = 0x20;  // no module-removal alarm
  }
  ~RecoK472Test() override {
    SetDetailMessageBoxDienst(nullptr);
    fs::remove_all(ordner);
  }
  // Maps an absolute BCU address to its index, for example 0x116 to 0x16. The address must lie in
  // 0x100 to 0x1FF.
  std::uint8_t& Bcu(std::uint32_t addr) { return bcu[addr - 0x100]; }
  // General parameter k lies at user offset 0x32F + k; Allg(8), for example, is user[0x337].
  std::uint8_t& Allg(std::uint32_t k) { return user[0x32F + k]; }
  // Rewrites the whole image file on each call, with the user section first and the BCU section
  // unless mitBcu is false.
  void Schreiben(bool mitBcu = true) {
    std::ofstream out(bild, std::ios::binary);
    out << Abschnitt("UserSoftware", 0, user);
    if (mitBcu) out << Abschnitt("BcuSoftware", 0x100, bcu);
  }
  // Image written, areas and objects made, then the system and display
  // rebuilders run as the driver runs them.
  void Rekonstruieren(TRecoK472& reco, bool& sys, bool& disp) {
    // An ASSERT failing here returns only from this helper. sys and disp then keep the false
    // values the caller set, so the caller's ASSERT_TRUE(sys) also fails.
    ASSERT_TRUE(reco.CreateDataManagementUserSoftware());
    ASSERT_TRUE(reco.CreateDataManagementBcuSoftware());
    ASSERT_TRUE(reco.CreateObjektManagement({}));
    sys = reco.RecoTsSystemParam("Tastsensor", 4);
    disp = reco.RecoTsDisplayParam();
  }
  // Each error entry as "Parameter/Default", in the order the rebuilders added them.
  std::vector<std::string> Meldungen(TRecoK472& reco) {
    std::vector<std::string> m;
    for (auto& e : reco.Fehler()->Eintraege()) m.push_back(e.Parameter + "/" + e.Default);
    return m;
  }
  // The object numbers of the object records, in the order the rebuilders created them.
  std::vector<int> Objekte(TRecoK472& reco) {
    std::vector<int> o;
    for (auto& d : reco.ObjektManagement()->ObjektDatensaetze()) o.push_back(d.ObjektNummer);
    return o;
  }

  std::vector<std::uint8_t> user, bcu;
  fs::path ordner;
  std::string bild, text;
  TBoxen boxen;
};

// The count byte 3 at 0x116 includes the first entry 0x1105, the physical address, which is not
// listed. NumberOfGroupAddresses is therefore 2, with 0x0A01 = 2561 and 0x0A02 = 2562.
TEST_F(RecoK472Test, CommunicationPartListsAddressesAssociationsAndObjects) {
  const std::uint8_t ga[] = {3, 0x11, 0x05, 0x0A, 0x01, 0x0A, 0x02};
  std::copy(std::begin(ga), std::end(ga), bcu.begin() + 0x16);
  // Associations (entry, object): 1→0, 2→0, 0→1, 5→2.
  const std::uint8_t asso[] = {4, 1, 0, 2, 0, 0, 1, 5, 2};
  std::copy(std::begin(asso), std::end(asso), user.begin() + 0x199);
  // Four objects: two bytes of the value's place, flags, type.
  const std::uint8_t obj[] = {4, 0, 0x50, 0x17, 0, 0, 0x51, 0x1F, 8, 0, 0x53, 0x13, 7, 0, 0x54, 0x10, 3};
  // Only the entry with flags 0x10 is reported absent. Types 0, 8, 7 and 3 give lengths of 1, 16,
  // 8 and 4 bits.
  std::copy(std::begin(obj), std::end(obj), user.begin() + 0x006);
  Schreiben();
  TRecoK472 reco(bild);
  ASSERT_TRUE(reco.CreateCommunicationPart(text));
  // Object 0 has two associations: the first gets fSending 1 and the second 0. Entries 0 and 5 lie
  // outside the two listed addresses, so their sending flag stays empty.
  EXPECT_EQ(Lesen(text),
            "[Group_Address_Entry]\r\nNumberOfGroupAddresses=2\r\n1=2561\r\n2=2562\r\n"
            "[Group_Association_Entry]\r\nNumberOfAssociation=4\r\n"
            "1_ObjectNumber=0\r\n1_NumberGaConnection=1\r\n1_fSending=1\r\n"
            "2_ObjectNumber=0\r\n2_NumberGaConnection=2\r\n2_fSending=0\r\n"
            "3_ObjectNumber=1\r\n3_NumberGaConnection=0\r\n3_fSending=\r\n"
            "4_ObjectNumber=2\r\n4_NumberGaConnection=5\r\n4_fSending=\r\n"
            "[Group_Object_Entry]\r\nNumberOfObjects=4\r\n"
            "Object-Number=0\r\n0_fPresent=1\r\n0_Flags=23\r\n0_DataPointType=0\r\n0_LengthInBits=1\r\n"
            "Object-Number=1\r\n1_fPresent=1\r\n1_Flags=31\r\n1_DataPointType=8\r\n1_LengthInBits=16\r\n"
            "Object-Number=2\r\n2_fPresent=1\r\n2_Flags=19\r\n2_DataPointType=7\r\n2_LengthInBits=8\r\n"
            "Object-Number=3\r\n3_fPresent=0\r\n3_Flags=16\r\n3_DataPointType=3\r\n3_LengthInBits=4\r\n");
  EXPECT_TRUE(boxen.Gezeigt.empty());
}

// A zeroed user area and only the physical address in the BCU table give three sections, each with
// a count of 0.
TEST_F(RecoK472Test, CommunicationPartOfEmptyTables) {
  Schreiben();
  TRecoK472 reco(bild);
  ASSERT_TRUE(reco.CreateCommunicationPart(text));
  EXPECT_EQ(Lesen(text),
            "[Group_Address_Entry]\r\nNumberOfGroupAddresses=0\r\n"
            "[Group_Association_Entry]\r\nNumberOfAssociation=0\r\n"
            "[Group_Object_Entry]\r\nNumberOfObjects=0\r\n");
}

TEST_F(RecoK472Test, CommunicationPartFailuresWriteNoFile) {
  {  // count byte 0: 255 entries, the first read lies outside the table
    // The text file already present must keep its content, and no box is shown.
    Bcu(0x116) = 0;
    Schreiben();
    std::ofstream(text) << "alt";
    TRecoK472 reco(bild);
    EXPECT_FALSE(reco.CreateCommunicationPart(text));
    EXPECT_EQ(Lesen(text), "alt");
    EXPECT_TRUE(boxen.Gezeigt.empty());
  }
  // Without an image file the user data manager fails; with a file lacking the BCU section the BCU
  // data manager fails. Either way one box with flags 0x10 appears and no text file is left.
  struct {
    bool datei, mitBcu;
    std::string erwartet;
  } faelle[] = {
      {false, true, "Der Daten-Manager für die User-Software konnte nicht erstellt werden."},
      {true, false, "Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden."},
  };
  for (auto& f : faelle) {
    fs::remove(bild);
    fs::remove(text);
    // Restores the count byte that the first block set to 0.
    Bcu(0x116) = 1;
    if (f.datei) Schreiben(f.mitBcu);
    boxen.Gezeigt.clear();
    TRecoK472 reco(bild);
    EXPECT_FALSE(reco.CreateCommunicationPart(text));
    EXPECT_FALSE(fs::exists(text));
    ASSERT_EQ(boxen.Gezeigt.size(), 1u) << f.erwartet;
    EXPECT_EQ(boxen.Gezeigt[0].Text, f.erwartet);
    EXPECT_EQ(boxen.Gezeigt[0].Caption, "Tastsensor 7oval Fläche");
    EXPECT_EQ(boxen.Gezeigt[0].Datei, "MavuRecoK472/Source/RecoK472");
    EXPECT_EQ(boxen.Gezeigt[0].Funktion, "TRecoK472::CreateCommunicationPart");
    EXPECT_EQ(boxen.Gezeigt[0].Flags, 0x10u);
  }
}

// The system record gets handle 1 and links by Next to its secondary record at handle 2, which has
// Parent 1. Object 57 is the only object, with base number 3300.
TEST_F(RecoK472Test, SystemRecordWithSecondaryAndAlwaysObject57) {
  Allg(8) = 0x15;
  Allg(1) = 7;
  Allg(11) = 1;
  Allg(12) = 2;
  Schreiben();
  TRecoK472 reco(bild);
  bool sys = false, disp = false;
  Rekonstruieren(reco, sys, disp);
  ASSERT_TRUE(sys);
  TDatenStruktur* s = reco.Datenbank()->Find(1);
  TDatenStruktur* n = reco.Datenbank()->Find(2);
  ASSERT_TRUE(s && n);
  EXPECT_EQ(s->Typ, 114);
  EXPECT_EQ(s->System, 1);
  EXPECT_EQ(s->Name, "Tastsensor");
  EXPECT_EQ(s->Next, 2);
  EXPECT_EQ(s->Param12, 4);
  EXPECT_TRUE(s->Bool3);
  EXPECT_TRUE(s->Bool4);
  EXPECT_FALSE(s->Bool5);
  EXPECT_EQ(s->Param8, 1);
  EXPECT_EQ(n->Typ, 2);
  EXPECT_EQ(n->Parent, 1);
  EXPECT_EQ(n->Name, "Next from Tastsensor 1");
  EXPECT_TRUE(n->Bool1);
  EXPECT_EQ(Objekte(reco), (std::vector<int>{57}));
  EXPECT_EQ(reco.ObjektManagement()->ObjektDatensaetze()[0].BasisNummer, 3300);
  // General byte 2 and 4 = 0: modes 0, no switch-off time read.
  EXPECT_EQ(s->Param10, 1);
  EXPECT_EQ(s->Param11, 10);
  EXPECT_EQ(s->Param15, 1);
  EXPECT_EQ(s->Param16, 10);
  EXPECT_TRUE(Meldungen(reco).empty());
}

// Each case overrides bytes on top of a common base. pruefen checks the system record (handle 1)
// and its secondary record (handle 2). The objects and messages are compared in order.
TEST_F(RecoK472Test, SystemFieldsByDeviceCode) {
  struct TFall {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> allg, bcuBytes, userBytes;
    std::function<void(TDatenStruktur&, TDatenStruktur&)> pruefen;
    std::vector<int> objekte;
    std::vector<std::string> meldungen;
  };
  std::vector<TFall> faelle = {
      {"tastsensor code 2",
       {{8, 0x02}, {1, 6}},
       {},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) {
         EXPECT_TRUE(s.Bool3);
         EXPECT_FALSE(s.Bool4);
         EXPECT_EQ(s.Param8, 0);
       },
       {57},
       {"Tastsensor-Funktion/Eingeschaltet"}},
      {"alarm with value",
       {{1, 8}},
       {{0x1EF, 0x27}, {0x1BA, 7}, {0x1F7, 0x64}},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) {
         EXPECT_TRUE(s.Bool5);
         EXPECT_TRUE(s.Bool6);
         EXPECT_EQ(s.Param7, 100);
         EXPECT_TRUE(s.Bool7);
       },
       {57, 24},
       {}},
      {"alarm switching, unknown value",
       {{1, 8}, {6, 1}},
       {{0x1EF, 0x27}, {0x1BA, 0}, {0x1F7, 9}},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) {
         EXPECT_FALSE(s.Bool6);
         EXPECT_TRUE(s.Bool7);
         EXPECT_TRUE(s.Bool8);
         EXPECT_EQ(s.Param7, 255);
       },
       {57, 24},
       {"Schaltwert/Ein"}},
      {"unknown alarm byte",
       {{1, 8}},
       {{0x1EF, 0x21}},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) { EXPECT_FALSE(s.Bool5); },
       {57},
       {"Alarmfunktion nach Abziehen des Anwendermoduls/Nein"}},
      {"lighting automatic, factor 0",
       {{1, 8}, {2, 0x46}, {3, 0}},
       {},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) {
         EXPECT_EQ(s.Param9, 2);
         EXPECT_EQ(s.Param10, 1);
         EXPECT_EQ(s.Param11, 10);
       },
       {57},
       {"Automatische Abschaltung Beleuchtung, Faktor (1..255)/10"}},
      {"lighting code 4, led code 5",
       {{1, 8}, {2, 0x80}, {3, 7}, {4, 0xA0}},
       {},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) {
         EXPECT_EQ(s.Param9, 3);
         EXPECT_EQ(s.Param10, 1);
         EXPECT_EQ(s.Param11, 10);
         EXPECT_EQ(s.Param14, 4);
       },
       {57, 26, 27},
       {}},
      {"led automatic with base 9 and factor 200",
       {{1, 8}, {4, 0x49}, {5, 200}},
       {},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) {
         EXPECT_EQ(s.Param14, 2);
         EXPECT_EQ(s.Param15, 3);
         EXPECT_EQ(s.Param16, 200);
       },
       {57},
       {}},
      {"unknown codes take defaults",
       {{1, 0x1F}, {2, 0x60}, {4, 0x45}, {5, 1}},
       {},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) {
         EXPECT_EQ(s.Param8, 2);
         EXPECT_EQ(s.Param9, 2);
         EXPECT_EQ(s.Param14, 2);
         EXPECT_EQ(s.Param15, 1);
         EXPECT_EQ(s.Param16, 1);
       },
       {57},
       {"Leuchtdauer der Betätigungsanzeige/3 s", "Display-Beleuchtung/Automatische Abschaltung",
        "Automatische Abschaltung Betriebs-LED, Basis/1 s"}},
      {"control functions",
       {{1, 8}},
       {},
       {{0x47C, 0x50}, {0x484, 0x30}},
       [](TDatenStruktur&, TDatenStruktur& n) {
         EXPECT_TRUE(n.Bool2);
         EXPECT_FALSE(n.Bool3);
       },
       {57},
       {"Steuer-Funktion 2/Ausgeschaltet"}},
      {"operating levels read: controller, display, lock 0",
       {{8, 0x05}, {0, 0x10}, {1, 0x68}},
       {},
       {{0x390, 0x00}},
       [](TDatenStruktur& s, TDatenStruktur&) { EXPECT_EQ(s.Param13, 2); },
       {57},
       {}},
      {"operating levels not read with lock code 1",
       {{8, 0x05}, {0, 0x10}, {1, 0x68}},
       {},
       {{0x390, 0x40}},
       [](TDatenStruktur& s, TDatenStruktur&) { EXPECT_EQ(s.Param13, 1); },
       {57},
       {}},
      {"operating levels not read without display",
       {{8, 0x05}, {1, 0x68}},
       {},
       {},
       [](TDatenStruktur& s, TDatenStruktur&) { EXPECT_EQ(s.Param13, 1); },
       {57},
       {}},
      {"operating levels unknown code",
       {{8, 0x05}, {0, 0x10}, {1, 0x28}},
       {},
       {{0x390, 0xC0}},
       [](TDatenStruktur& s, TDatenStruktur&) { EXPECT_EQ(s.Param13, 1); },
       {57},
       {"Zugriff auf Bedienebenen/Erste Bedienebene"}},
  };
  // Both areas and the base values are reset for each case, so no byte set by an earlier case
  // survives.
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::fill(user.begin(), user.end(), 0);
    std::fill(bcu.begin(), bcu.end(), 0);
    Bcu(0x116) = 1;
    Bcu(0x1EF) = 0x20;
    Allg(8) = 0x05;
    Allg(11) = 1;  // display: a known value and change time, no report of its own
    Allg(12) = 2;
    // Overrides come after the base, so an allg entry for key 8 replaces the base 0x05.
    for (auto [k, v] : f.allg) Allg(k) = v;
    for (auto [a, v] : f.bcuBytes) Bcu(a) = v;
    for (auto [a, v] : f.userBytes) user[a] = v;
    Schreiben();
    TRecoK472 reco(bild);
    bool sys = false, disp = false;
    Rekonstruieren(reco, sys, disp);
    ASSERT_TRUE(sys);
    f.pruefen(*reco.Datenbank()->Find(1), *reco.Datenbank()->Find(2));
    EXPECT_EQ(Objekte(reco), f.objekte);
    EXPECT_EQ(Meldungen(reco), f.meldungen);
  }
}

// The change time is multiplied by 5 into Param4 in every case: 3 gives 15, 255 gives 1275. Codes
// 9, 12, 4 and 1 map Param3 to 11, 9, 0 and 3. The unknown codes 10 and 0 fall back to 2 with one
// message. Object 30 appears only for codes 12 and 4.
TEST_F(RecoK472Test, DisplayRecordByCode) {
  struct {
    std::uint8_t code, wechsel;
    int param3, param4;
    bool objekt30, meldung;
  } faelle[] = {
      {9, 3, 11, 15, false, false}, {12, 1, 9, 5, true, false}, {4, 255, 0, 1275, true, false},
      {1, 2, 3, 10, false, false},  {10, 2, 2, 10, false, true}, {0, 2, 2, 10, false, true},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(static_cast<int>(f.code));
    Allg(0) = 0x10;
    Allg(8) = 0x45;  // display on, push-button and controller functions on
    Allg(1) = 8;
    Allg(11) = f.code;
    Allg(12) = f.wechsel;
    Schreiben();
    TRecoK472 reco(bild);
    bool sys = false, disp = false;
    Rekonstruieren(reco, sys, disp);
    ASSERT_TRUE(disp);
    TDatenStruktur* d = reco.Datenbank()->Find(3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Typ, 6901);
    EXPECT_EQ(d->Parent, 1);
    EXPECT_EQ(d->System, 1);
    EXPECT_EQ(d->Name, "Display");
    EXPECT_TRUE(d->Bool3);
    EXPECT_EQ(d->Param3, f.param3);
    EXPECT_EQ(d->Param4, f.param4);
    std::vector<int> o = Objekte(reco);
    EXPECT_EQ(std::count(o.begin(), o.end(), 30), f.objekt30 ? 1 : 0);
    EXPECT_EQ(Meldungen(reco).size(), f.meldung ? 1u : 0u);
  }
}

// Whether the display is on is its own field of byte 8; bit 4 of byte 0
// marks a valid device type, which every image carries.
TEST_F(RecoK472Test, DisplayOnFromItsOwnFieldNotFromTheDeviceType) {
  // Byte 8 with 0x05 gives off and with 0x45 gives on, whether byte 0 is 0x12 or 0x02. Only bit
  // 0x40 of byte 8 decides.
  for (const auto& [allg0, allg8, an] : {std::tuple{0x12, 0x05, false}, std::tuple{0x12, 0x45, true},
                                          std::tuple{0x02, 0x45, true}}) {
    SCOPED_TRACE(allg8);
    Allg(0) = static_cast<std::uint8_t>(allg0);
    Allg(8) = static_cast<std::uint8_t>(allg8);
    Allg(1) = 8;
    Allg(11) = 2;
    Allg(12) = 20;
    Schreiben();
    TRecoK472 reco(bild);
    bool sys = false, disp = false;
    Rekonstruieren(reco, sys, disp);
    ASSERT_TRUE(disp);
    TDatenStruktur* d = reco.Datenbank()->Find(3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Bool3, an);
  }
}

// Record 4 is the control function. Its block at 0x484 gives the name "Steuerfunktion 2" and
// Param9 5, for five records in all.
TEST_F(RecoK472Test, ControlFunctionsFromTheirBlockAfterTheSystemRecord) {
  Allg(8) = 0x05;
  Allg(1) = 8;
  Allg(11) = 1;
  Allg(12) = 2;
  user[0x484] = 0x50;
  user[0x485] = 0x02;
  Schreiben();
  TRecoK472 reco(bild);
  bool sys = false, disp = false;
  Rekonstruieren(reco, sys, disp);
  ASSERT_TRUE(reco.RecoSteuerFunktionParam());
  TDatenStruktur* r = reco.Datenbank()->Find(4);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Typ, 6933);
  EXPECT_EQ(r->Name, "Steuerfunktion 2");
  EXPECT_EQ(r->Param9, 5);
  EXPECT_EQ(reco.Datenbank()->Count(), 5);
}

// Bit 0x20 of byte 8 switches the scene function. Without it no record is added; with it 9 + 8 * 9
// = 81 records are added.
TEST_F(RecoK472Test, LightScenes) {
  Allg(8) = 0x05;
  Allg(1) = 8;
  Allg(11) = 1;
  Allg(12) = 2;
  for (std::uint8_t aus : {0x00, 0x20}) {
    SCOPED_TRACE(static_cast<int>(aus));
    Allg(8) = static_cast<std::uint8_t>(0x05 | aus);
    user[0x3DE] = 0x05;           // outputs 1 and 3 send a value byte
    user[0x3DE + 3] = 0x02;       // output 3 is sent in scene 2
    user[0x3DE + 19] = 200;       // its value
    user[0x3DE + 2] = 0x01;       // output 2, switching, sent in scene 1
    user[0x3DE + 8 + 2] = 5;      // with an unknown switching value
    Schreiben();
    TRecoK472 reco(bild);
    bool sys = false, disp = false;
    Rekonstruieren(reco, sys, disp);
    const int vorher = reco.Datenbank()->Count();
    ASSERT_TRUE(reco.RecoSzenenParam());
    if (aus == 0) {
      EXPECT_EQ(reco.Datenbank()->Count(), vorher);
      continue;
    }
    // Function, 8 outputs, 8 scenes with 8 outputs each.
    ASSERT_EQ(reco.Datenbank()->Count(), vorher + 9 + 8 * 9);
    const int f = vorher + 1;
    TDatenStruktur* fr = reco.Datenbank()->Find(f);
    EXPECT_EQ(fr->Typ, 6927);
    EXPECT_EQ(fr->Name, "Szenen-Funktion");
    EXPECT_EQ(fr->Next, f + 1);
    for (int i = 1; i <= 8; ++i) {
      TDatenStruktur* a = reco.Datenbank()->Find(f + i);
      // Value byte 0x05 has bits 0 and 2 set, so outputs 1 and 3 get Param1 2 and the others 1.
      EXPECT_EQ(a->Param1, i == 1 || i == 3 ? 2 : 1) << i;
      EXPECT_EQ(a->Name, "Next from Szenen-Funktion " + std::to_string(f));
      EXPECT_EQ(a->Next, i < 8 ? f + i + 1 : 0);
    }
    // Scene j starts 9 handles after the function block, nine handles per scene, with its header
    // at i = 0. Scene 2, output 3, for example, is at f + 9 + 9 + 3 = f + 21.
    auto szeneAusgang = [&](int j, int i) { return reco.Datenbank()->Find(f + 9 + (j - 1) * 9 + i); };
    TDatenStruktur* s2 = szeneAusgang(2, 0);
    EXPECT_EQ(s2->Typ, 6928);
    EXPECT_EQ(s2->Name, "Szene 2");
    EXPECT_EQ(s2->Param1, 2);
    EXPECT_EQ(szeneAusgang(2, 3)->Param4, 1);
    EXPECT_EQ(szeneAusgang(2, 3)->Param2, 200);
    EXPECT_EQ(szeneAusgang(1, 2)->Param4, 1);
    EXPECT_EQ(szeneAusgang(1, 2)->Param5, 1);
    // Scene 3 has no output set, so output 1 is not sent (Param4 0) while Param5 stays 1.
    EXPECT_EQ(szeneAusgang(3, 1)->Param4, 0);
    EXPECT_EQ(szeneAusgang(3, 1)->Param5, 1);
    std::vector<int> o = Objekte(reco);
    EXPECT_EQ(o, (std::vector<int>{57, 63, 64, 65, 66, 67, 68, 69, 70, 71}));
    EXPECT_EQ(reco.ObjektManagement()->ObjektDatensaetze()[1].Offset, -900);
    EXPECT_EQ(reco.ObjektManagement()->ObjektDatensaetze()[3].Anzahl, 2);
    // Code 2 counts as on here; the system record reports it as unknown.
    EXPECT_EQ(Meldungen(reco), (std::vector<std::string>{"Szenen-Funktion/Ausgeschaltet", "Ausgang 2 - Wert/Ein"}));
  }
}

// No data manager has been created, so each rebuilder fails and adds no record.
TEST_F(RecoK472Test, RebuildersWithoutGeneralParametersFail) {
  Schreiben();
  TRecoK472 reco(bild);
  EXPECT_FALSE(reco.RecoTsDisplayParam());
  EXPECT_FALSE(reco.RecoTsSystemParam("Tastsensor", 4));
  EXPECT_FALSE(reco.RecoSteuerFunktionParam());
  EXPECT_EQ(reco.Datenbank()->Count(), 0);
}

// The stream's bytes as a string, using its size rather than a terminator.
std::string Text(const TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// A null stream fails without a box. An image without the BCU section fails with one box, leaves
// the stream's earlier content "alt" unchanged, and writes no copy.
TEST_F(RecoK472Test, DeviceImageWithoutStreamOrBcuSectionFails) {
  Schreiben();
  {
    TRecoK472 reco(bild);
    EXPECT_FALSE(reco.RecoDeviceImage(nullptr, false, "", "Tastsensor", "1.01", 4, {}));
    EXPECT_TRUE(boxen.Gezeigt.empty());
  }
  Schreiben(false);
  TRecoK472 reco(bild);
  TMemoryStream strom;
  strom.Write("alt", 3);
  EXPECT_FALSE(reco.RecoDeviceImage(&strom, true, (ordner / "kopie.txt").string(), "Tastsensor", "1.01", 4, {}));
  ASSERT_EQ(boxen.Gezeigt.size(), 1u);
  EXPECT_EQ(boxen.Gezeigt[0].Text, "Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden.");
  EXPECT_EQ(boxen.Gezeigt[0].Caption, "Tastsensor 7oval Fläche");
  EXPECT_EQ(boxen.Gezeigt[0].Funktion, "TRecoK472::RecoDeviceImage");
  EXPECT_EQ(boxen.Gezeigt[0].Datei, "MavuRecoK472/Source/RecoK472");
  EXPECT_EQ(boxen.Gezeigt[0].Flags, 0x10u);
  EXPECT_EQ(Text(strom), "alt");
  EXPECT_FALSE(fs::exists(ordner / "kopie.txt"));
}

TEST_F(RecoK472Test, DeviceImageRebuildsEveryFunctionAndWritesObjectsWithTheRecords) {
  Allg(8) = 0x15;                   // push-button, controller and scene functions on
  Allg(1) = 8;
  Allg(11) = 1;
  Allg(12) = 2;
  user[0x33C + 12] = 1;             // button 3 switches
  user[0x390] = 0x01;               // controller: heating
  user[0x390 + 2] = 20;
  user[0x390 + 7] = 30;
  user[0x484] = 0x10;               // control function 2 switching, kind unknown
  user[0x485] = 0x03;
  // Object table: 0 (button 3) and 28 (controller) present, 1 absent.
  user[0x006] = 72;
  // Object entries are four bytes long from 0x007, and byte 2 of an entry holds its flags. Entry
  // 28 also gets a type byte of 8 at byte 3.
  user[0x007 + 2] = 0xDC;
  user[0x007 + 4 * 28 + 2] = 0x5C;
  user[0x007 + 4 * 28 + 3] = 8;
  // One group address, linked to object 0.
  Bcu(0x116) = 2;
  Bcu(0x119) = 0x0A;
  Bcu(0x11A) = 0x03;
  user[0x199] = 1;
  user[0x19A] = 1;
  user[0x19B] = 0;
  Schreiben();
  TRecoK472 reco(bild);
  TMemoryStream strom;
  const fs::path kopie = ordner / "kopie.txt";
  // Object 0 is described by the map entry, and its record name joins "Taste 3" and "Schalten" as
  // "Taste 3 [Schalten]".
  ASSERT_TRUE(reco.RecoDeviceImage(&strom, false, kopie.string(), "Tastsensor", "SX Version:1.01", 4,
                                   {{0, {0, 4712, 0, 1, "Taste 3", "Schalten"}}}));
  // The copy flag is false here, so no copy file is written.
  EXPECT_FALSE(fs::exists(kopie));
  // The defaults taken are shown once, as the last box.
  ASSERT_EQ(boxen.Gezeigt.size(), 1u);
  EXPECT_NE(boxen.Gezeigt[0].Detail.find("Steuerfunktion 2: Funktion = Temperaturabhängig"), std::string::npos);

  std::vector<int> typen;
  for (auto& [h, ds] : reco.Datenbank()->Daten()) typen.push_back(ds.Typ);
  for (int t : {114, 6901, 6902, 6903, 6904, 6905, 6908, 6922, 6923, 6932, 6924, 6925, 6926, 6927, 6928, 6933}) {
    EXPECT_NE(std::find(typen.begin(), typen.end(), t), typen.end()) << t;
  }
  // The button's object with its address; absent objects get no record.
  const TDatenStruktur* taste = nullptr;
  int objekte = 0;
  for (auto& [h, ds] : reco.Datenbank()->Daten()) {
    if (ds.Typ == 6905) taste = &ds;
    // Type 806 records are the objects, two of them for objects 0 and 28. Param15 0x0A03 comes
    // from BCU bytes 0x119 and 0x11A. The check on taste needs the button record to come before
    // its object in Daten order.
    if (ds.Typ != 806) continue;
    ++objekte;
    EXPECT_NE(ds.Param8, 0) << ds.Param4;
    if (ds.Param4 == 0) {
      ASSERT_TRUE(taste);
      EXPECT_EQ(ds.Parent, taste->Handle);
      EXPECT_EQ(ds.Name, "Taste 3 [Schalten]");
      EXPECT_EQ(ds.Param15, 0x0A03);
      EXPECT_EQ(ds.Param1, 300);
      EXPECT_TRUE(ds.Bool3);
    }
  }
  EXPECT_EQ(objekte, 2);

  TStringList zeilen;
  zeilen.LoadFromStream(strom);
  // Seven lines more than there are records, with the version at index 3, "<DB>" at 5, record 1
  // first and "</DB>" last.
  ASSERT_EQ(zeilen.Count(), reco.Datenbank()->Count() + 7);
  EXPECT_EQ(zeilen[3], "Version=SX Version:1.01");
  EXPECT_EQ(zeilen[5], "<DB>");
  EXPECT_EQ(zeilen[6].rfind("1,", 0), 0u);
  EXPECT_EQ(zeilen[zeilen.Count() - 1], "</DB>");

  // A second object with the copy flag set writes a copy whose bytes equal what it writes to the
  // stream.
  TRecoK472 nochmal(bild);
  TMemoryStream zweiter;
  ASSERT_TRUE(nochmal.RecoDeviceImage(&zweiter, true, kopie.string(), "Tastsensor", "SX Version:1.01", 4, {}));
  EXPECT_EQ(Lesen(kopie), Text(zweiter));
}

}  // namespace
