// The room temperature controller rebuilt from small images: the controller
// record by operating mode and loop count with its objects, the set points,
// the heating clock, the functionality, the measurement and the outputs.
#include "RecoBildHilfen.h"

#include <RecoHeizungsuhr.h>
#include <RecoReglerFunktion.h>
#include <RecoReglerFunktionalitaet.h>
#include <RecoReglerRaumtemperaturMessung.h>
#include <RecoReglerSollwerte.h>
#include <RecoReglerStellgroessenStatusAusgabe.h>

#include <gtest/gtest.h>

#include <functional>

using namespace MavuRecoK472;
using namespace RecoBild;

namespace {

// Every expectation that reads messages filters them by this name, and the controller record built
// by Regler carries it, so tests compare against this one constant.
const char* const kRegler = "Raumtemperaturregler-Funktion";

// Builds a fresh controller reconstruction on the run's user, controller, database, error and
// object-manager parts and returns whether RecoParameter succeeded. Records pile up in l.db, so
// each scenario must call this on its own TLauf; the expected handles (controller 2, next records
// 3..5) assume an otherwise empty run.
bool Regler(TLauf& l) {
  TRecoReglerFunktion reco(l.user.get(), l.regler.get(), &l.db, kRegler, &l.fehler, &l.om, 4, false);
  return reco.RecoParameter();
}

// A controller image whose values all lie in range: general byte 8 with
// the controller on, bands and hystereses valid, frost duration 30.
TBild ReglerBild(std::uint8_t byte0) {
  // Starts from an empty image; each loop below writes one group of in-range defaults that the
  // fallback test shows the reconstruction accepting without a message.
  TBild b;
  b.Allg(8) = 0x04;
  b.Regler(0) = byte0;
  b.Regler(2) = 30;
  // Proportional band bytes for heating, cooling, additional stages and loop 2. 30 lies inside
  // 10..127; the fallback test shows 9 replaced by 50 (or 40 for loop 2) with a message.
  for (int i : {7, 9, 44, 46, 60, 62}) b.Regler(i) = 30;
  // Upper two-point hysteresis bytes. 8 lies in 5..127, whereas 4 is expected to fall back to 5
  // with a message.
  for (int i : {12, 14, 49, 51, 65, 67}) b.Regler(i) = 8;
  // Lower two-point hysteresis bytes, read as signed: 0xF0 is -16, inside -128..-5. By contrast,
  // 0xFC (-4) falls back to -5.
  for (int i : {11, 13, 48, 50, 64, 66}) b.Regler(i) = 0xF0;
  return b;
}

TEST(RecoRegler, OffCreatesNothing) {
  // Byte 0 here is a valid heating mode; only general byte 8 changes below, so an empty result can
  // come from that byte alone.
  TBild b = ReglerBild(0x01);
  // Replacing the 0x04 of ReglerBild with 0x33 is the case expected to build nothing. The database
  // keeps its single pre-existing record, and no object is assigned.
  b.Allg(8) = 0x33;
  TLauf l(b);
  ASSERT_TRUE(Regler(l));
  EXPECT_EQ(l.db.Count(), 1);
  EXPECT_TRUE(l.om.Eintraege.empty());
}

TEST(RecoRegler, RecordsChainAndChildren) {
  TLauf l(ReglerBild(0x01));
  ASSERT_TRUE(Regler(l));
  // Handle 2 is the first record created after the one the run already holds. The controller links
  // through Next to the chain of type-2 records that starts at 3.
  TDatenStruktur* r = l.db.Find(2);
  Pruefe(r, {{"Typ", 6922}, {"Parent", 1}, {"System", 1}, {"Param1", 4}, {"Next", 3}, {"Param13", 30}});
  EXPECT_EQ(r->Name, kRegler);
  // Records 3, 4 and 5 form a chain of type 2 below the controller. Each Next points to the
  // following handle and the last ends with 0. Names count from 2, so record 3 is "Next from
  // <name> 2".
  for (int i = 3; i <= 5; ++i) {
    Pruefe(l.db.Find(i), {{"Typ", 2}, {"Parent", 2}, {"System", 1}, {"Next", i < 5 ? i + 1 : 0}});
    EXPECT_EQ(l.db.Find(i)->Name, std::string("Next from ") + kRegler + " " + std::to_string(i - 1));
  }
  // Children in their order, each below the controller.
  std::vector<int> typen;
  // Daten() is walked in its own order and type-2 chain records are skipped, so the vector holds
  // the controller's direct children in creation order. The heating clock (6932) is expected
  // between the set points and the functionality.
  for (auto& [h, ds] : l.db.Daten())
    if (ds.Parent == 2 && ds.Typ != 2) typen.push_back(ds.Typ);
  EXPECT_EQ(typen, (std::vector<int>{6923, 6932, 6924, 6925, 6926}));
  EXPECT_EQ(l.Erster(6923)->Name, "Sollwerte");
  EXPECT_EQ(l.Erster(6932)->Name, "Heizungsuhr");
  EXPECT_EQ(l.Erster(6924)->Name, "Funktionalität");
  EXPECT_EQ(l.Erster(6925)->Name, "Raumtemperaturmessung");
  EXPECT_EQ(l.Erster(6926)->Name, "Stellgrößen- und Status-Ausgabe");
  // A fully valid image must produce no message for the controller.
  EXPECT_TRUE(l.MeldungenVon(kRegler).empty());
}

TEST(RecoRegler, OperatingModesLoopsAndTheirObjects) {
  // One scenario: a tweak applied to the image, expected controller fields, the exact ordered list
  // of object entries for record 2, and the exact ordered messages for the controller.
  struct Fall {
    const char* name;
    std::function<void(TBild&)> bild;
    TFelder regler;
    std::vector<TEintrag> objekte;
    // Messages are compared as a whole vector, so an extra or reordered message fails the case
    // just like a missing one.
    std::vector<std::string> meldungen;
  } faelle[] = {
      {"heating, continuous",
       [](TBild& b) { b.Regler(0) = 0x01; },
       {{"Param4", 0}, {"Param15", 0}, {"Param16", 0}, {"Param17", 5}, {"Bool4", 0}},
       {{33, 0, 3050, 1, -1900}, {37, 0, 3060, 1, -1500}, {47, 0, 3160, 3, -900}, {28, 0, 3000, 1, -2000}},
       {}},
      {"cooling, switching PI",
       [](TBild& b) { b.Regler(0) = 0x02, b.Regler(6) = 0x04; },
       {{"Param4", 1}, {"Param18", 1}, {"Param19", 3}, {"Param17", 0}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {49, 0, 3180, 2, -500},
        {53, 0, 3220, 1, -300},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"heating and cooling on one object",
       [](TBild& b) { b.Regler(0) = 0x03, b.Regler(6) = 0x80; },
       {{"Param4", 2}, {"Bool4", 1}, {"Param8", 0}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {47, 0, 3160, 6, -900},
        {40, 0, 3090, 1, -1300},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"heating and cooling with two-point stages",
       [](TBild& b) { b.Regler(0) = 0x03, b.Regler(6) = 0x0A, b.Regler(3) = 0x0A, b.Regler(28) = 0x40; },
       {{"Param4", 2},
        {"Param16", 2},
        {"Param18", 2},
        {"Param17", 0},
        {"Param19", 0},
        {"Param8", 1},
        {"Param9", 2},
        {"Param3", 1}},
       {{33, 0, 3050, 2, -1900},
        {34, 0, 3050, 2, -1800},
        {35, 0, 3050, 2, -1700},
        {36, 0, 3050, 2, -1600},
        {47, 0, 3160, 1, -900},
        {49, 0, 3180, 1, -500},
        {40, 0, 3090, 2, -1300},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"heating with additional stage and lock",
       [](TBild& b) { b.Regler(0) = 0x04, b.Regler(43) = 0x81; },
       {{"Param4", 3}, {"Bool5", 1}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {46, 0, 3150, 1, -1000},
        {47, 0, 3160, 9, -900},
        {48, 0, 3170, 2, -800},
        {52, 0, 3210, 1, -600},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"cooling with additional stage",
       [](TBild& b) { b.Regler(0) = 0x05, b.Regler(6) = 0x08, b.Regler(43) = 0x08; },
       {{"Param4", 4}, {"Bool5", 0}, {"Param18", 2}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {49, 0, 3180, 4, -500},
        {50, 0, 3190, 1, -400},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"all stages, no common object",
       [](TBild& b) { b.Regler(0) = 0x06, b.Regler(6) = 0x41, b.Regler(43) = 0x80; },
       {{"Param4", 5}, {"Bool5", 1}, {"Bool4", 0}, {"Bool3", 1}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {46, 0, 3150, 1, -1000},
        {47, 0, 3160, 8, -900},
        {51, 0, 3200, 2, -700},
        {48, 0, 3170, 3, -800},
        {49, 0, 3180, 6, -500},
        {50, 0, 3190, 3, -400},
        {40, 0, 3090, 1, -1300},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"all stages on one object",
       [](TBild& b) { b.Regler(0) = 0x06, b.Regler(6) = 0xC1, b.Regler(43) = 0x80; },
       {{"Param4", 5}, {"Bool4", 1}, {"Param19", 3}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {46, 0, 3150, 1, -1000},
        {47, 0, 3160, 11, -900},
        {51, 0, 3200, 4, -700},
        {48, 0, 3170, 3, -800},
        {50, 0, 3190, 3, -400},
        {40, 0, 3090, 1, -1300},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"two loops, heating",
       [](TBild& b) { b.Regler(0) = 0x11, b.Regler(59) = 0x02; },
       {{"Param4", 0}, {"Param15", 1}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {46, 0, 3150, 2, -1000},
        {47, 0, 3160, 3, -900},
        {51, 0, 3200, 5, -700},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"two loops, cooling",
       [](TBild& b) { b.Regler(0) = 0x12, b.Regler(59) = 0x04; },
       {{"Param4", 1}, {"Param15", 1}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {46, 0, 3150, 2, -1000},
        {49, 0, 3180, 3, -500},
        {53, 0, 3220, 4, -300},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"two loops, unknown mode",
       [](TBild& b) { b.Regler(0) = 0x13, b.Regler(60) = 200, b.Regler(7) = 200; },
       {{"Param4", 0}, {"Param15", 1}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {46, 0, 3150, 2, -1000},
        {47, 0, 3160, 3, -900},
        {51, 0, 3200, 7, -700},
        {28, 0, 3000, 1, -2000}},
       {"Proportionalbereich Heizen (10..127) * 0.1 K/50", "Betriebsart/Heizen"}},
      {"one loop, unknown mode and control kind",
       [](TBild& b) { b.Regler(0) = 0x0F, b.Regler(6) = 0x03; },
       {{"Param4", 0}, {"Param16", 0}, {"Param17", 5}},
       {{33, 0, 3050, 1, -1900}, {37, 0, 3060, 1, -1500}, {47, 0, 3160, 3, -900}, {28, 0, 3000, 1, -2000}},
       {"Art der Heizregelung/Stetige PI-Regelung", "Betriebsart/Heizen"}},
      {"lockable by object, dew-point switch-off",
       [](TBild& b) { b.Regler(0) = 0xA1; },
       {{"Param5", 2}, {"Param6", 1}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {47, 0, 3160, 3, -900},
        {44, 0, 3130, 1, -1200},
        {45, 0, 3140, 1, -1100},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"lock code 3",
       [](TBild& b) { b.Regler(0) = 0xC1; },
       {{"Param5", 0}},
       {{33, 0, 3050, 1, -1900}, {37, 0, 3060, 1, -1500}, {47, 0, 3160, 3, -900}, {28, 0, 3000, 1, -2000}},
       {"Bedienung Regler sperrbar/Nein"}},
      {"window status object present",
       [](TBild& b) { b.Regler(0) = 0x01, b.Regler(1) = 12, b.Regler(3) = 0x60, b.Regler(2) = 0, b.Objekt(39); },
       {{"Param11", 0}, {"Param12", 12}, {"Param13", 20}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {47, 0, 3160, 3, -900},
        {39, 0, 3080, 1, -1400},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"frost automatic code 6",
       [](TBild& b) { b.Regler(0) = 0x01, b.Regler(3) = 0x60; },
       {{"Param11", 5}, {"Param13", 30}},
       {{33, 0, 3050, 1, -1900}, {37, 0, 3060, 1, -1500}, {47, 0, 3160, 3, -900}, {28, 0, 3000, 1, -2000}},
       {}},
      {"frost automatic code 1, duration 0",
       [](TBild& b) { b.Regler(0) = 0x01, b.Regler(3) = 0x10, b.Regler(2) = 0; },
       {{"Param11", 0}, {"Param13", 20}},
       {{33, 0, 3050, 1, -1900}, {37, 0, 3060, 1, -1500}, {47, 0, 3160, 3, -900}, {28, 0, 3000, 1, -2000}},
       {"Frostschutz-Automatik/Aus", "Frostschutzdauer Automatik Betrieb (1..255) * 1 min/20"}},
      {"heat/cool by object after reset code 1",
       [](TBild& b) { b.Regler(0) = 0x03, b.Regler(3) = 0x06; },
       {{"Param8", 1}, {"Param9", 0}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {47, 0, 3160, 3, -900},
        {49, 0, 3180, 3, -500},
        {40, 0, 3090, 2, -1300},
        {28, 0, 3000, 1, -2000}},
       {}},
      {"heat/cool automatic with sending",
       [](TBild& b) { b.Regler(0) = 0x03, b.Regler(3) = 0x01, b.Regler(4) = 9; },
       {{"Param8", 0}, {"Param10", 1}, {"Param14", 9}},
       {{33, 0, 3050, 1, -1900},
        {37, 0, 3060, 1, -1500},
        {47, 0, 3160, 3, -900},
        {49, 0, 3180, 3, -500},
        {40, 0, 3090, 1, -1300},
        {28, 0, 3000, 1, -2000}},
       {}},
  };
  // Each case rebuilds from ReglerBild(0), so byte 0 and any other byte come only from the case's
  // tweak. State from one case never reaches the next.
  for (const Fall& f : faelle) {
    // SCOPED_TRACE names the failing case in gtest output, because all cases share one test body.
    SCOPED_TRACE(f.name);
    TBild b = ReglerBild(0);
    f.bild(b);
    TLauf l(b);
    ASSERT_TRUE(Regler(l));
    // Pruefe checks only the listed fields, so fields not named in a case are left unconstrained
    // rather than expected to be zero.
    Pruefe(l.db.Find(2), f.regler);
    EXPECT_EQ(l.EintraegeVon(2), f.objekte);
    EXPECT_EQ(l.MeldungenVon(kRegler), f.meldungen);
  }
}

TEST(RecoRegler, ParameterGroupsAndTheirFallbacks) {
  // A case that targets one record of the controller's chain and the messages its out-of-range
  // bytes should cause.
  struct Fall {
    const char* name;
    std::uint8_t byte0, byte6, byte43;
    std::vector<std::pair<int, std::uint8_t>> bytes;
    // satz picks record 2 + satz. For example, 1 checks handle 3, the first next record, and 3
    // checks handle 5, where the loop-2 values are expected.
    int satz;  // 0 = controller, 1..3 = secondary record
    TFelder felder;
    std::vector<std::string> meldungen;
  } faelle[] = {
      {"PI heating band 9",
       0x01,
       0,
       0,
       {{7, 9}, {8, 77}},
       1,
       {{"Param2", 50}, {"Param3", 77}},
       {"Proportionalbereich Heizen (10..127) * 0.1 K/50"}},
      {"PI heating band 127", 0x01, 0, 0, {{7, 127}}, 1, {{"Param2", 127}}, {}},
      {"PI cooling band 128",
       0x02,
       0,
       0,
       {{9, 128}, {10, 200}},
       1,
       {{"Param5", 50}, {"Param6", 200}},
       {"Proportionalbereich Kühlen (10..127) * 0.1 K/50"}},
      {"loop-2 band 9",
       0x11,
       0,
       0,
       {{60, 9}, {61, 5}},
       3,
       {{"Param6", 40}, {"Param7", 5}, {"Param4", 5}},
       {"Proportionalbereich Heizen (10..127) * 0.1 K/40"}},
      {"loop-2 band 200", 0x12, 0, 0, {{62, 200}}, 3, {{"Param10", 200}, {"Param5", 3}}, {}},
      {"two-point heating", 0x01, 0x02, 0, {{12, 127}, {11, 0xFB}}, 1, {{"Param4", 127}, {"Param8", -5}}, {}},
      {"two-point heating fallbacks",
       0x01,
       0x02,
       0,
       {{12, 4}, {11, 0xFC}},
       1,
       {{"Param4", 5}, {"Param8", -5}},
       {"Obere Hysteresegrenze des 2-Punkt-Reglers Heizen (5..127) * 0.1 K/5",
        "Untere Hysteresegrenze des 2-Punkt-Reglers Heizen (-128..-5) * 0.1 K/-5"}},
      {"two-point cooling lowest", 0x02, 0x08, 0, {{14, 5}, {13, 0x80}}, 1, {{"Param7", 5}, {"Param9", -128}}, {}},
      {"additional stages two-point",
       0x06,
       0x00,
       0x0A,
       {{49, 20}, {48, 0xEC}, {51, 128}, {50, 0x00}},
       2,
       {{"Param4", 20}, {"Param5", -20}, {"Param8", 5}, {"Param9", -5}},
       {"Obere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (5..127) * 0.1 K/5",
        "Untere Hysteresegrenze des 2-Punkt-Reglers Zusatzkühlen (-128..-5) * 0.1 K/-5"}},
      {"additional stages PI",
       0x06,
       0x00,
       0x00,
       {{44, 11}, {45, 12}, {46, 13}, {47, 14}},
       2,
       {{"Param2", 11}, {"Param3", 12}, {"Param6", 13}, {"Param7", 14}},
       {}},
      {"additional stage kinds",
       0x06,
       0x00,
       0x0F,
       {},
       1,
       {{"Param10", 0}, {"Param11", 0}, {"Param12", 5}, {"Param13", 3}},
       {"Art der Regelung Zusatzstufe Heizen/Stetige PI-Regelung",
        "Art der Regelung Zusatzstufe Kühlen/Stetige PI-Regelung"}},
      {"loop-2 two-point",
       0x11,
       0,
       0,
       {{59, 0x02}, {65, 6}, {64, 0xFA}},
       3,
       {{"Param2", 2}, {"Param8", 6}, {"Param9", -6}, {"Param4", 0}},
       {}},
  };
  // Worked case "PI heating band 9": byte 7 = 9 is below 10, so record 3 is expected to hold
  // Param2 = 50 and one message ending in "/50". Byte 8 = 77 is copied as Param3 without a
  // message.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Mode byte, byte 6 and byte 43 are written before the case's own bytes, so an entry in bytes
    // could still override them.
    TBild b = ReglerBild(f.byte0);
    b.Regler(6) = f.byte6;
    b.Regler(43) = f.byte43;
    // The structured binding copies each index/value pair and writes it over the defaults from
    // ReglerBild.
    for (auto [i, v] : f.bytes) b.Regler(i) = v;
    TLauf l(b);
    ASSERT_TRUE(Regler(l));
    Pruefe(l.db.Find(2 + f.satz), f.felder);
    EXPECT_EQ(l.MeldungenVon(kRegler), f.meldungen);
  }
}

TEST(RecoRegler, AFailingChildStopsTheLaterOnes) {
  {
    TLauf l(ReglerBild(0x01));
    // Refusing the set points' object makes the whole reconstruction fail. The set points record
    // is still expected to exist, but the heating clock and outputs must not be built, so children
    // are built in order and a failure stops the rest.
    l.om.Verweigern = 55;  // the set points' last object
    EXPECT_FALSE(Regler(l));
    EXPECT_EQ(l.Typ(6923).size(), 1u);
    EXPECT_TRUE(l.Typ(6932).empty());
    EXPECT_TRUE(l.Typ(6926).empty());
  }
  {
    TLauf l(ReglerBild(0x01));
    // Object 47 appears among the controller's own objects in every mode above. Refusing it leaves
    // no set points record, so the controller's objects are handled before any child is created.
    l.om.Verweigern = 47;
    EXPECT_FALSE(Regler(l));
    EXPECT_TRUE(l.Typ(6923).empty());
  }
}

// The set points rebuilt below a controller record of the given mode and
// loop count.
struct TSollLauf {
  // Creates the controller record by hand instead of through TRecoReglerFunktion, so only the set
  // points reconstruction runs. Mode goes into Param4 and two loops become Param15 = 1, the same
  // fields the controller test checks.
  TSollLauf(const TBild& b, int modus, int kreise) : l(b) {
    regler = l.db.CreateDatensatz(1, 6922, 1);
    regler->Param4 = modus;
    regler->Param15 = kreise == 2 ? 1 : 0;
    // The three trailing nullptrs mean this reconstruction gets only the controller record and
    // none of the other arguments the constructor accepts.
    TRecoReglerSollwerte reco(l.user.get(), l.regler.get(), &l.db, "Sollwerte", &l.fehler, &l.om, regler, nullptr,
                              nullptr, nullptr);
    ok = reco.RecoParameter();
    // sp is the first set points record. sek follows its Next link and stays null if no set points
    // record was created, so the constructor never dereferences a missing record.
    sp = l.Erster(6923);
    sek = sp ? l.db.Find(sp->Next) : nullptr;
  }
  TLauf l;
  TDatenStruktur *regler = nullptr, *sp = nullptr, *sek = nullptr;
  bool ok = false;
};

// Set points whose every value is valid: 21.00 °C base, 7 °C frost, 35 °C heat.
TBild SollBild() {
  TBild b;
  // Big-endian word: 0x0C1A = 3100 + ... = 3098? Rather, high byte first, matching the trailing
  // comment's 2100, which becomes Param3 = 210.
  b.Regler(30) = 0x0C, b.Regler(31) = 0x1A;  // 2100
  b.Regler(37) = 0x02, b.Regler(38) = 0xBC;  // 700
  b.Regler(39) = 0x0E, b.Regler(40) = 0xD6;  // 3500
  // Loop-2 base temperature bytes hold the same 2100 as loop 1.
  b.Regler(53) = 0x0C, b.Regler(54) = 0x1A;
  // Byte 68 = 1 is the valid case. The "invalid base temperature" case sets it to 0 and expects
  // the "Wertigkeit der Stufe zur Sollwertverschiebung/0,1 K" message.
  b.Regler(68) = 1;
  return b;
}

TEST(RecoRegler, SetPoints) {
  struct Fall {
    const char* name;
    int modus, kreise;
    std::function<void(TBild&)> bild;
    TFelder sp, sek;
    std::vector<TEintrag> objekte;
    std::vector<std::string> meldungen;
  } faelle[] = {
      {"heating, valid values",
       0,
       1,
       [](TBild&) {},
       {{"Param1", 1},
        {"Param3", 210},
        {"Param6", 7},
        {"Param7", 35},
        {"Param14", 0},
        {"Param15", 0},
        {"Param16", 20},
        {"Param18", 0},
        {"Param12", 0},
        {"Param13", 0}},
       {{"Bool1", 0}, {"Param1", 2}, {"Param9", 0}, {"Param3", 20}},
       {{55, 0, 3240, 1, -400}},
       {}},
      {"invalid base temperature",
       0,
       1,
       [](TBild& b) { b.Regler(30) = 0x7F, b.Regler(31) = 0xFF, b.Regler(68) = 0; },
       {{"Param3", 210}},
       {{"Param9", 0}},
       {{55, 0, 3240, 1, -400}},
       {"Basistemperatur nach Reset (7,0..40,0) * 1 °C/21", "Wertigkeit der Stufe zur Sollwertverschiebung/0,1 K"}},
      {"negative base temperature",
       0,
       1,
       [](TBild& b) { b.Regler(30) = 0x8C, b.Regler(31) = 0x1A; },
       {{"Param3", 210}},
       {},
       {{55, 0, 3240, 1, -400}},
       {"Basistemperatur nach Reset (7,0..40,0) * 1 °C/21"}},
      {"one loop ignores the loop-2 bytes",
       0,
       1,
       [](TBild& b) { b.Regler(52) = 0x10; },
       {},
       {{"Bool1", 0}, {"Param1", 2}, {"Param2", 210}},
       {{55, 0, 3240, 1, -400}},
       {}},
      {"adjustment and lowering",
       0,
       1,
       [](TBild& b) { b.Regler(27) = 0xB5, b.Regler(33) = 0x01, b.Regler(35) = 0x80, b.Regler(68) = 5; },
       {{"Param12", 3}, {"Param13", -5}, {"Param14", -20}, {"Param15", -128}},
       {{"Param9", 1}, {"Param8", 0}},
       {{55, 0, 3240, 1, -400}},
       {"Verstellung der Basis-Solltemperatur nach oben (0..10) * 1 K/3",
        "Absenken der Solltemperatur im Standby-Betrieb (Heizen) (-128..0) * 0.1 K/-20"}},
      {"cooling reads no frost word",
       1,
       1,
       [](TBild& b) { b.Regler(37) = 0x04, b.Regler(38) = 0xB0, b.Regler(34) = 130, b.Regler(36) = 127; },
       {{"Param6", 7}, {"Param7", 35}, {"Param16", 20}, {"Param17", 127}},
       {},
       {{55, 0, 3240, 1, -400}},
       {"Anheben der Solltemperatur im Standby-Betrieb (Kühlen) (0..127) * 0.1 K/20"}},
      {"dead zone and bus changes",
       5,
       1,
       [](TBild& b) {
         b.Regler(32) = 0xF5, b.Regler(41) = 200, b.Regler(18) = 0x04, b.Regler(42) = 15, b.Regler(25) = 7,
         b.Regler(26) = 9, b.Regler(28) = 0x80;
       },
       {{"Param18", 3},
        {"Bool3", 1},
        {"Param5", 1},
        {"Param4", 1},
        {"Param8", 1},
        {"Param9", 20},
        {"Param19", 1},
        {"Param10", 9},
        {"Param11", 7},
        {"Bool4", 1}},
       {{"Param3", 15}},
       {{31, 0, 3030, 1, -200}, {55, 0, 3240, 1, -400}},
       {"Totzone zwischen Heizen und Kühlen (0..127) * 0.1 K/20"}},
      {"unknown standby and night codes",
       0,
       1,
       [](TBild& b) { b.Regler(32) = 0x0E; },
       {{"Param5", 0}, {"Param4", 0}},
       {},
       {{55, 0, 3240, 1, -400}},
       {"Änderung der Standby-Temperatur des 1. Regelkreises/Deaktiviert",
        "Änderung der Nacht-Temperatur des 1. Regelkreises/Deaktiviert"}},
      {"two loops with own set points and object 32",
       0,
       2,
       [](TBild& b) { b.Regler(52) = 0x10, b.Regler(55) = 0xF6, b.Regler(57) = 0x05, b.Objekt(32); },
       {},
       {{"Bool1", 1}, {"Param1", 2}, {"Param2", 210}, {"Param4", -10}, {"Param5", -40}},
       {{56, 0, 3250, 1, -300}, {32, 0, 3040, 1, -100}, {55, 0, 3240, 1, -400}},
       {"Absenken der Solltemperatur im Nacht-Betrieb (Heizen - 2. Rk) (-128..0) * 0.1 K/-40"}},
      {"two loops cooling without object 32",
       1,
       2,
       [](TBild& b) { b.Regler(52) = 0x10, b.Regler(56) = 9, b.Regler(58) = 200, b.Regler(53) = 0; },
       {},
       {{"Bool1", 1}, {"Param1", 0}, {"Param2", 210}, {"Param6", 9}, {"Param7", 40}},
       {{56, 0, 3250, 1, -300}, {55, 0, 3240, 1, -400}},
       {"Basistemperatur 2. Regelkreis nach Reset (7,0..40,0) * 1 °C/21",
        "Anheben der Solltemperatur im Nacht-Betrieb (Kühlen - 2. Rk) (0..127) * 0.1 K/40"}},
  };
  // Each case starts from SollBild and then applies its tweak, so a tweak only needs to write the
  // bytes it tests.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TBild b = SollBild();
    f.bild(b);
    TSollLauf s(b, f.modus, f.kreise);
    ASSERT_TRUE(s.ok);
    // Checked for every case: the set points record hangs below the hand-made controller record,
    // and its secondary record is type 2 below the set points.
    Pruefe(s.sp, {{"Parent", s.regler->Handle}, {"System", 1}});
    Pruefe(s.sp, f.sp);
    Pruefe(s.sek, {{"Typ", 2}, {"Parent", s.sp->Handle}});
    Pruefe(s.sek, f.sek);
    // Object 55 is expected in every case. Objects 56 and 32 appear only in two-loop cases, and 31
    // only in mode 5.
    EXPECT_EQ(s.l.EintraegeVon(s.sp->Handle), f.objekte);
    EXPECT_EQ(s.l.MeldungenVon("Sollwerte"), f.meldungen);
  }
}

struct TUhrLauf {
  // Runs the heating clock reconstruction alone on the clock part of the run; ok keeps the
  // RecoParameter result.
  explicit TUhrLauf(const TBild& b) : l(b) {
    TRecoHeizungsuhr reco(l.user.get(), l.uhr.get(), &l.db, "Heizungsuhr", &l.fehler, &l.om, 1);
    ok = reco.RecoParameter();
  }
  // Maps switching time n (1..28) to a field. Times 1..14 are in record 3 and 15..28 in record 4,
  // at index (n-1) % 14. For example, n = 28 reads record 4, index 13, which is Param14.
  std::int32_t Zeit(int n) {
    TDatenStruktur& ds = *l.db.Find(n <= 14 ? 3 : 4);
    const std::int32_t felder[] = {ds.Param1, ds.Param2, ds.Param3,  ds.Param4,  ds.Param5,  ds.Param6,  ds.Param7,
                                   ds.Param8, ds.Param9, ds.Param10, ds.Param11, ds.Param12, ds.Param13, ds.Param14};
    return felder[(n - 1) % 14];
  }
  TLauf l;
  bool ok = false;
};

TEST(RecoRegler, HeatingClockTimesAndItsOwnLockObject) {
  {
    // Clock byte 0 stays 0 while time 1 gets bytes. The expected zero word shows that the time
    // bytes are ignored in this state.
    TBild b;
    b.Uhr(1) = 0x07, b.Uhr(2) = 0x1E, b.Uhr(3) = 0x21;
    TUhrLauf u(b);
    ASSERT_TRUE(u.ok);
    // Exactly four records: the pre-existing one, the clock at 2 and its two next records at 3 and
    // 4.
    ASSERT_EQ(u.l.db.Count(), 4);
    Pruefe(u.l.db.Find(2), {{"Typ", 6932}, {"Param1", 5}, {"Bool3", 0}, {"Bool4", 0}, {"Next", 3}});
    Pruefe(u.l.db.Find(3), {{"Next", 4}, {"Parent", 2}});
    EXPECT_EQ(u.l.db.Find(4)->Name, "Next from Heizungsuhr 3");
    EXPECT_EQ(u.Zeit(1), 0);  // inactive: no time written
    EXPECT_TRUE(u.l.om.Eintraege.empty());
  }
  TBild b;
  // Bit 0 of clock byte 0 is set here. With it, time 1 becomes a nonzero packed word.
  b.Uhr(0) = 0x01;
  // Time n occupies clock bytes 3n-2, 3n-1 and 3n. For example, n = 1 writes bytes 1, 2 and 3, and
  // n = 28 writes bytes 82, 83 and 84.
  auto zeit = [&](int n, std::uint8_t h, std::uint8_t m, std::uint8_t t) {
    b.Uhr(3 * n - 2) = h, b.Uhr(3 * n - 1) = m, b.Uhr(3 * n) = t;
  };
  zeit(1, 0x07, 0x1E, 0x21);
  zeit(2, 0x18, 0x00, 0x11);
  zeit(3, 0x05, 0x3C, 0x11);
  zeit(4, 0xE7, 0xC5, 0x11);
  zeit(5, 0x01, 0x02, 0xB0);
  zeit(6, 0x01, 0x02, 0xA4);
  zeit(7, 0x01, 0x02, 0x15);
  // Time 28 uses plain decimal hour and minute, and its expected word 0x0903173B carries 23 and 59
  // in its low two bytes.
  zeit(28, 23, 59, 0x93);
  // Object 57 is in every device; only object 62 decides the lock.
  b.Objekt(57);
  {
    TUhrLauf u(b);
    ASSERT_TRUE(u.ok);
    Pruefe(u.l.db.Find(2), {{"Bool3", 1}, {"Bool4", 0}, {"Param3", 0}});
    EXPECT_TRUE(u.l.om.Eintraege.empty());
    // Time 1 keeps hour 0x07 and minute 0x1E in the low two bytes of its expected word, while
    // times 2, 3, 5 and 7 are expected to stay 0.
    EXPECT_EQ(u.Zeit(1), 0x0201071E);
    EXPECT_EQ(u.Zeit(2), 0);
    EXPECT_EQ(u.Zeit(3), 0);
    EXPECT_EQ(u.Zeit(4), 0x01010705);
    EXPECT_EQ(u.Zeit(5), 0);
    EXPECT_EQ(u.Zeit(6), 0x0A040102);
    EXPECT_EQ(u.Zeit(7), 0);
    EXPECT_EQ(u.Zeit(28), 0x0903173B);
  }
  // Bit 1 of clock byte 0 is the polarity under test. Object 62 is present in both passes; Bool4
  // is expected set, and Param3 is 1 only for polarity 0.
  for (std::uint8_t polaritaet : {0, 1}) {
    // Keeps bit 0 set so the clock stays in the state tested above, then ORs in the polarity bit.
    b.Uhr(0) = static_cast<std::uint8_t>(0x01 | polaritaet << 1);
    b.Objekt(62);
    TUhrLauf u(b);
    ASSERT_TRUE(u.ok);
    Pruefe(u.l.db.Find(2), {{"Bool4", 1}, {"Param3", polaritaet == 0 ? 1 : 0}});
    // With object 62 present, the clock record is expected to get exactly one object entry, unlike
    // the run with only object 57.
    EXPECT_EQ(u.l.EintraegeVon(2), (std::vector<TEintrag>{{62, 0, 3350, 1, -100}}));
  }
}

TEST(RecoRegler, FunctionalityMeasurementAndOutputs) {
  // One child scenario: controller mode, loop count and common-object flag for the hand-made
  // controller record, the image bytes, which child type to build, and its expected fields,
  // objects and messages.
  struct Fall {
    const char* name;
    int modus, kreise;
    bool gemeinsam;
    std::vector<std::pair<int, std::uint8_t>> bytes;
    int typ;
    TFelder felder;
    std::vector<TEintrag> objekte;
    std::vector<std::string> meldungen;
  } faelle[] = {
      {"mode after reset code 15",
       0,
       1,
       false,
       {{28, 0x0F}},
       6924,
       {{"Param1", 2}, {"Param3", 0}, {"Param4", 0}},
       {},
       {}},
      {"mode after reset code 4",
       0,
       1,
       false,
       {{28, 0x04}},
       6924,
       {{"Param3", 1}},
       {},
       {"Betriebsmodus nach Reset/Komfortbetrieb"}},
      {"presence 1 reads its duration",
       0,
       1,
       false,
       {{28, 0x12}, {29, 90}},
       6924,
       {{"Param3", 3}, {"Param4", 1}, {"Param5", 90}},
       {{38, 0, 3070, 1, -100}},
       {}},
      {"presence 2",
       0,
       1,
       false,
       {{28, 0x20}, {29, 90}},
       6924,
       {{"Param4", 2}, {"Param5", 0}},
       {{38, 0, 3070, 1, -100}},
       {}},
      {"presence 3", 0, 1, false, {{28, 0x30}}, 6924, {{"Param4", 0}}, {}, {"Anwesenheitserfassung/Keine"}},
      {"measurement internal",
       0,
       1,
       false,
       {{19, 0x05}, {20, 0xFE}, {21, 7}, {23, 30}, {24, 4}},
       6925,
       {{"Param1", 3}, {"Param3", 0}, {"Param4", 4}, {"Param5", -2}, {"Param6", 0}, {"Param9", 30}, {"Param8", 4}},
       {},
       {}},
      {"measurement external",
       0,
       1,
       false,
       {{19, 0x10}, {20, 3}, {21, 0x80}, {22, 5}},
       6925,
       {{"Param3", 1}, {"Param5", 0}, {"Param6", -128}, {"Param7", 5}},
       {{29, 0, 3010, 1, -100}},
       {}},
      {"measurement both, weighting 0",
       0,
       1,
       false,
       {{19, 0x20}, {20, 1}, {21, 2}},
       6925,
       {{"Param3", 2}, {"Param4", 4}, {"Param5", 1}, {"Param6", 2}},
       {{29, 0, 3010, 1, -100}},
       {"Messwertbildung intern zu extern/50% zu 50%"}},
      {"measurement both, weighting 9", 0, 1, false, {{19, 0x29}}, 6925, {{"Param4", 8}}, {{29, 0, 3010, 1, -100}}, {}},
      {"measurement code 3",
       0,
       1,
       false,
       {{19, 0x30}},
       6925,
       {{"Param3", 0}},
       {},
       {"Temperaturerfassung/Interner Fühler"}},
      {"measurement with two loops",
       0,
       2,
       false,
       {{19, 0x10}, {20, 1}, {21, 2}},
       6925,
       {{"Param3", 0}, {"Param5", 1}, {"Param6", 2}},
       {{29, 0, 3010, 1, -100}},
       {}},
      {"outputs of mode 0",
       0,
       1,
       false,
       {{17, 100}, {15, 7}, {16, 8}, {18, 0x03}, {6, 0x30}, {5, 0x10}},
       6926,
       {{"Param1", 4},
        {"Param3", 100},
        {"Param4", 7},
        {"Param5", 8},
        {"Param6", 0},
        {"Param7", 1},
        {"Bool3", 1},
        {"Bool4", 1},
        {"Bool5", 0},
        {"Param8", 1}},
       {{42, 0, 3110, 1, -300}, {41, 0, 3100, 1, -100}},
       {}},
      {"outputs above 100 percent",
       1,
       2,
       false,
       {{17, 101}, {18, 0x01}, {59, 0x10}, {6, 0x30}},
       6926,
       {{"Param3", 3}, {"Param7", 0}, {"Param11", 0}, {"Param10", 1}, {"Bool5", 1}, {"Bool4", 0}},
       {{43, 0, 3120, 1, -200}},
       {"Automatisches Senden bei Änderung um  (0..100) * 1%; 0 = inaktiv/3"}},
      {"outputs of mode 5 on one object",
       5,
       1,
       true,
       {{18, 0x02}, {43, 0x20}},
       6926,
       {{"Param12", 0}, {"Param14", 0}, {"Param13", 0}, {"Param15", 0}, {"Param6", 1}, {"Param7", 1}},
       {},
       {}},
      {"outputs of mode 2 on one object",
       2,
       1,
       true,
       {{18, 0x03}},
       6926,
       {{"Param6", 0}, {"Param7", 0}, {"Param12", 1}, {"Param14", 1}},
       {},
       {}},
      {"outputs of mode 5 without common object",
       5,
       1,
       false,
       {{18, 0x01}, {43, 0x20}},
       6926,
       {{"Param12", 1}, {"Param14", 0}, {"Param13", 0}, {"Param15", 1}},
       {},
       {}},
      {"single status 8",
       0,
       1,
       false,
       {{5, 0x28}},
       6926,
       {{"Param8", 2}, {"Param9", 0}},
       {{41, 0, 3100, 2, -100}},
       {"Einzel Status/Komfortbetrieb aktiv"}},
      {"single status 5", 0, 1, false, {{5, 0x25}}, 6926, {{"Param8", 2}, {"Param9", 5}}, {{41, 0, 3100, 2, -100}}, {}},
      {"status code 3", 0, 1, false, {{5, 0x30}}, 6926, {{"Param8", 0}}, {}, {"Status Regler/Kein Status"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TBild b;
    // Byte 17 defaults to 3 for every case. "outputs above 100 percent" writes 101 there and
    // expects Param3 = 3 plus a message ending in "/3".
    b.Regler(17) = 3;
    for (auto [i, v] : f.bytes) b.Regler(i) = v;
    TLauf l(b);
    // The controller record is made by hand so each child can be tested alone. Param4, Param15 and
    // Bool4 carry the mode, the loop flag and the common-object flag that the children read.
    TDatenStruktur* regler = l.db.CreateDatensatz(1, 6922, 1);
    regler->Param4 = f.modus;
    regler->Param15 = f.kreise == 2 ? 1 : 0;
    regler->Bool4 = f.gemeinsam;
    // The base-class pointer lets one call path run whichever child the case names. The
    // functionality takes the controller's handle, while the other two take the record pointer.
    std::unique_ptr<TRecoBasisClass> reco;
    std::string name;
    if (f.typ == 6924) {
      name = "Funktionalität";
      reco = std::make_unique<TRecoReglerFunktionalitaet>(l.user.get(), l.regler.get(), &l.db, name, &l.fehler, &l.om,
                                                          regler->Handle);
    } else if (f.typ == 6925) {
      name = "Raumtemperaturmessung";
      reco = std::make_unique<TRecoReglerRaumtemperaturMessung>(l.user.get(), l.regler.get(), &l.db, name, &l.fehler,
                                                                &l.om, regler);
    } else {
      name = "Stellgrößen- und Status-Ausgabe";
      reco = std::make_unique<TRecoReglerStellgroessenStatusAusgabe>(l.user.get(), l.regler.get(), &l.db, name,
                                                                     &l.fehler, &l.om, regler);
    }
    ASSERT_TRUE(reco->RecoParameter());
    // Erster returns the first record of the child's type. The following checks expect it below
    // the hand-made controller and named as constructed.
    TDatenStruktur* ds = l.Erster(f.typ);
    Pruefe(ds, {{"Parent", regler->Handle}, {"System", 1}});
    EXPECT_EQ(ds->Name, name);
    Pruefe(ds, f.felder);
    // Object entries are compared for the child's own handle, so objects assigned to the
    // controller record are not counted here.
    EXPECT_EQ(l.EintraegeVon(ds->Handle), f.objekte);
    EXPECT_EQ(l.MeldungenVon(name), f.meldungen);
  }
}

}  // namespace
