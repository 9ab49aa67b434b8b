// The control functions rebuilt from their 16 bytes: records, switching
// times, objects and the defaults of unknown codes.
#include <IxarDatenbank.h>
#include <RecoDataManagament.h>
#include <RecoErrors.h>
#include <RecoObjectManagement.h>
#include <RecoSteuerFunktion.h>

#include <Classes.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace MavuRecoK472;

namespace {

// Runs the control-function reconstruction on a 16-byte image and checks the database records,
// object claims and default messages it leaves behind. Rekonstruieren writes the bytes to a memory
// stream and wraps it in a data window. It then makes an object manager and a system record, runs
// RecoParameter, and copies the objects and error entries into a TErgebnis. Each test then looks
// up records by handle, or compares object pairs and message strings with a per-case table.
struct TErgebnis {
  bool ok = false;
  TIxarDatenbank db;
  TRecoErrors fehler;
  std::vector<std::pair<int, int>> objekte;  // object number, set
  std::vector<std::string> meldungen;
};

// The system record is created before TRecoSteuerFunktion runs, so the records it adds start at
// Handle 2 and name Handle 1 as Parent and System, which is what the tests look up. Messages are
// flattened to "part/parameter/default" so a whole list compares with one EXPECT_EQ.
void Rekonstruieren(const std::array<std::uint8_t, 16>& bytes, TErgebnis& e) {
  TMemoryStream s;
  s.Write(bytes.data(), 16);
  TRecoDataManagament d(&s, 0x47C, 0x48B, 0, false);
  TRecoObjectManagement om(nullptr, nullptr, nullptr, &e.db, &e.fehler, 6, 1, 4, 2, 3, true, 0, 0, 0, 0, 0, false,
                           1, 2, 1);
  e.db.CreateDatensatz(0, 114, 0);  // the system record, Handle 1
  TRecoSteuerFunktion reco(nullptr, &d, &e.db, "Steuerfunktion %d", &e.fehler, &om, false);
  e.ok = reco.RecoParameter();
  for (auto& o : om.ObjektDatensaetze()) e.objekte.push_back({o.ObjektNummer, o.Anzahl});
  for (auto& m : e.fehler.Eintraege()) e.meldungen.push_back(m.Teil + "/" + m.Parameter + "/" + m.Default);
}

// When nothing is in use, RecoParameter still succeeds. Only the system record remains (Count 1),
// and no object is claimed.
TEST(RecoSteuerFunktion, NothingInUse) {
  TErgebnis e;
  Rekonstruieren({0x0F, 0xFF, 0, 0, 0, 0, 0, 0, 0x0F}, e);
  EXPECT_TRUE(e.ok);
  EXPECT_EQ(e.db.Count(), 1);
  EXPECT_TRUE(e.objekte.empty());
}

// Only the second function is used, so its record takes the name "Steuerfunktion 2". A follow-on
// record at Handle 3 is reached through Next, is parented to it and is named after it. No default
// is reported.
TEST(RecoSteuerFunktion, SecondOnlyWithLock) {
  TErgebnis e;
  Rekonstruieren({0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x31, 5, 2, 1, 6, 3, 0}, e);
  ASSERT_TRUE(e.ok);
  ASSERT_EQ(e.db.Count(), 3);
  TDatenStruktur& r = *e.db.Find(2);
  EXPECT_EQ(r.Typ, 6933);
  EXPECT_EQ(r.Parent, 1);
  EXPECT_EQ(r.System, 1);
  EXPECT_EQ(r.Name, "Steuerfunktion 2");
  EXPECT_EQ(r.Param1, 7);
  EXPECT_EQ(r.Param3, 2);
  EXPECT_EQ(r.Next, 3);
  EXPECT_EQ(e.db.Find(3)->Name, "Next from Steuerfunktion 2 2");
  EXPECT_EQ(e.db.Find(3)->Parent, 2);
  EXPECT_TRUE(r.Bool3);
  EXPECT_EQ(r.Param14, 0);
  EXPECT_EQ(r.Param5, 5);
  EXPECT_EQ(r.Param6, 6);
  EXPECT_EQ(r.Param7, 2);
  EXPECT_EQ(r.Param8, 3);
  EXPECT_EQ(r.Param10, 0);
  EXPECT_EQ(r.Param11, 0);
  // Object pairs are object number and set, compared in order: here objects 60 and 61, each with
  // set 1.
  EXPECT_EQ(e.objekte, (std::vector<std::pair<int, int>>{{60, 1}, {61, 1}}));
  EXPECT_TRUE(e.meldungen.empty());
}

// Each case leaves a time record at Handle 3, and only one of its two words, Param1 or Param2, is
// non-zero. The third case also reports a default for the data type. Object 58 is claimed with set
// 1 in all three cases.
TEST(RecoSteuerFunktion, TimeSwitch) {
  struct {
    std::array<std::uint8_t, 16> bytes;
    int zeit1, zeit2;
    std::vector<std::string> meldungen;
  } faelle[] = {
      {{0x10, 0x82, 0x06, 0x1E, 0x01}, 0x0101061E, 0, {}},
      {{0x10, 0xC2, 24, 0, 1, 23, 59, 0}, 0, 0x0100173B, {}},
      {{0x30, 0x42, 0, 0, 0, 7, 5, 1}, 0, 0x03010705, {"Steuerfunktion 1/Datentyp/Schalten"}},
  };
  // A fresh TErgebnis per case keeps database records, objects and messages from carrying over
  // between cases.
  for (auto& f : faelle) {
    TErgebnis e;
    Rekonstruieren(f.bytes, e);
    ASSERT_TRUE(e.ok);
    TDatenStruktur& r = *e.db.Find(2);
    EXPECT_EQ(r.Param4, 2);
    EXPECT_EQ(r.Param9, 1);
    EXPECT_EQ(r.Param5, 10);
    EXPECT_EQ(r.Param6, 10);
    EXPECT_EQ(e.db.Find(3)->Param1, f.zeit1);
    EXPECT_EQ(e.db.Find(3)->Param2, f.zeit2);
    EXPECT_EQ(e.objekte, (std::vector<std::pair<int, int>>{{58, 1}}));
    EXPECT_EQ(e.meldungen, f.meldungen);
  }
}

// The satz column is the set count of object 58: 2 in the first case and 1 in the others.
// Out-of-range thresholds come back as defaults with a message each, for example "Wert bei
// Überschreiten/0".
TEST(RecoSteuerFunktion, TemperatureDependent) {
  struct {
    std::array<std::uint8_t, 16> bytes;
    int p9, p10, p11, p12, p13, p5, satz;
    std::vector<std::string> meldungen;
  } faelle[] = {
      {{0x50, 0xC1, 30, 0, 200, 20, 0, 17}, 5, 3, 3, 200, 17, 30, 2, {}},
      {{0x10, 0xC1, 255, 0, 7, 20, 0, 9}, 1, 1, 2, 0, 0, 255, 1,
       {"Steuerfunktion 1/Wert bei Überschreiten/0", "Steuerfunktion 1/Wert bei Unterschreiten/1"}},
      {{0x10, 0x83, 0, 0, 1, 20, 0, 0}, 1, 2, 0, 0, 0, 10, 1,
       {"Steuerfunktion 1/Funktion/Temperaturabhängig",
        "Steuerfunktion 1/Basistemperatur Wert überschreiten (1..255) * 0.1 K/10"}},
  };
  for (auto& f : faelle) {
    TErgebnis e;
    Rekonstruieren(f.bytes, e);
    ASSERT_TRUE(e.ok);
    TDatenStruktur& r = *e.db.Find(2);
    EXPECT_EQ(r.Param4, 1);
    EXPECT_EQ(r.Param9, f.p9);
    EXPECT_EQ(r.Param10, f.p10);
    EXPECT_EQ(r.Param11, f.p11);
    EXPECT_EQ(r.Param12, f.p12);
    EXPECT_EQ(r.Param13, f.p13);
    EXPECT_EQ(r.Param5, f.p5);
    // Bool3 stays false here, while the lock case in SecondOnlyWithLock expects it true.
    EXPECT_FALSE(r.Bool3);
    EXPECT_EQ(e.objekte, (std::vector<std::pair<int, int>>{{58, f.satz}}));
    EXPECT_EQ(e.meldungen, f.meldungen);
  }
}

}  // namespace
