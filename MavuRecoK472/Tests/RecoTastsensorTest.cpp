// The push-button sensor rebuilt from small images: whether it is in use,
// its disable behaviour, the walk over the button slots, and every button
// and rocker function with its fields, objects and defaults.
#include "RecoBildHilfen.h"

#include <RecoSperren.h>
#include <RecoTastsensorFunktion.h>
#include <RecoTsBetaetigung.h>
#include <RecoTsTasten.h>
#include <RecoTsWippe.h>

#include <gtest/gtest.h>

using namespace MavuRecoK472;
using namespace RecoBild;

namespace {

// Checks the push-button sensor reconstruction on images built with the RecoBild helpers. Each
// test fills a TBild, makes a TLauf over it and runs one reconstruction class: the whole sensor,
// its disable behaviour, the actuation walk, a single button or a single rocker. It then checks
// records by type and handle, the entries the object manager recorded, and the default messages.
// Table-driven tests wrap each case in SCOPED_TRACE so a failure names its case. The last test
// makes the object manager refuse an object, or cuts the image short, and shows that the failure
// reaches the caller and stops later records.
bool Tastsensor(TLauf& l, int tasten) {
  TRecoTastsensorFunktion reco(l.user.get(), l.allg.get(), &l.db, "Tastsensor-Funktion", &l.fehler, &l.om, tasten,
                               false);
  return reco.RecoParameter();
}

// General byte 8 and the two control-function bytes at 0x47C and 0x484 together decide whether the
// sensor is in use. For example, 0x00/0x50/0x30 counts as in use while 0x00/0x20/0x40 does not.
TEST(RecoTastsensor, InUseOnlyForItsFunctionsOrSendingControlFunctions) {
  struct Fall {
    std::uint8_t allg8, steuer1, steuer2;
    bool inBenutzung;
  } faelle[] = {
      {0x00, 0x00, 0x00, false}, {0x20, 0x30, 0x00, false}, {0x30, 0x00, 0x00, false}, {0x10, 0x00, 0x00, true},
      {0x01, 0x00, 0x00, true},  {0x04, 0x00, 0x00, true},  {0x00, 0x10, 0x00, true},  {0x00, 0x00, 0x50, true},
      {0x00, 0x50, 0x30, true},  {0x00, 0x20, 0x40, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << int(f.allg8) << " " << int(f.steuer1) << " " << int(f.steuer2));
    TBild b;
    b.Allg(8) = f.allg8;
    b.User[0x47C] = f.steuer1;
    b.User[0x484] = f.steuer2;
    TLauf l(b);
    ASSERT_TRUE(Tastsensor(l, 4));
    // When the sensor is not in use, the reconstruction still succeeds but adds nothing, so the
    // database keeps its single record.
    if (!f.inBenutzung) {
      EXPECT_EQ(l.db.Count(), 1);
      continue;
    }
    // Root, disable behaviour, actuation: nothing else in an empty image.
    ASSERT_EQ(l.db.Count(), 4);
    // Records are checked by handle in creation order: the root 6902 at 2, then Sperren 6903 and
    // Betätigung 6904 below it.
    Pruefe(l.db.Find(2), {{"Typ", 6902}, {"Parent", 1}, {"System", 1}});
    EXPECT_EQ(l.db.Find(2)->Name, "Tastsensor-Funktion");
    Pruefe(l.db.Find(3), {{"Typ", 6903}, {"Parent", 2}, {"System", 1}, {"Param1", 1}});
    EXPECT_EQ(l.db.Find(3)->Name, "Sperren");
    Pruefe(l.db.Find(4), {{"Typ", 6904}, {"Parent", 2}, {"System", 1}, {"Param1", 2}});
    EXPECT_EQ(l.db.Find(4)->Name, "Betätigung");
  }
}

// Reconstructs only the disable behaviour from general bytes 9 and 10. For each code it checks the
// fields of the 6903 record, whether object 25 is entered for it, and any default message.
TEST(RecoTastsensor, DisableBehaviourByCode) {
  struct Fall {
    std::uint8_t byte9, byte10;
    TFelder felder;
    bool objekt;
    std::vector<std::string> meldungen;
  } faelle[] = {
      // Not locked: polarity bit ignored, no object.
      {0x80, 0x00, {{"Param3", 2}, {"Param4", 0}, {"Bool3", 1}, {"Bool4", 0}, {"Bool9", 0}}, false, {}},
      // Behave like one rocker: the single bit names rocker 4.
      {0x01, 0x08, {{"Param3", 3}, {"Param4", 2}, {"Bool3", 1}}, true, {}},
      {0x81, 0x0A, {{"Param3", 3}, {"Param4", 0}, {"Bool3", 0}}, true, {"Verhalten wie Wippe/Wippe 2"}},
      // Per rocker: a set bit leaves its rocker free.
      {0x02,
       0x7E,
       {{"Param3", 0}, {"Bool4", 0}, {"Bool5", 0}, {"Bool6", 0}, {"Bool7", 0}, {"Bool8", 0}, {"Bool9", 0}},
       true,
       {}},
      {0x02,
       0x00,
       {{"Param3", 0}, {"Bool4", 1}, {"Bool5", 1}, {"Bool6", 1}, {"Bool7", 1}, {"Bool8", 1}, {"Bool9", 1}},
       true,
       {}},
      {0x02, 0x04, {{"Param3", 0}, {"Bool4", 1}, {"Bool5", 0}, {"Bool6", 1}}, true, {}},
      {0x83, 0xFF, {{"Param3", 1}, {"Param4", 0}, {"Bool3", 0}, {"Bool4", 0}, {"Bool9", 0}}, true, {}},
      // Unknown code: not locked, with an entry.
      {0x09, 0x00, {{"Param3", 2}, {"Bool3", 1}}, false, {"Sperrverhalten/Tastsensor nicht gesperrt"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << std::hex << int(f.byte9) << " " << int(f.byte10));
    TBild b;
    b.Allg(9) = f.byte9;
    b.Allg(10) = f.byte10;
    TLauf l(b);
    // The last two arguments show up as System 1 and Parent 7 in the checks below, so the record
    // does not hang under an existing handle.
    TRecoSperren reco(l.user.get(), l.allg.get(), &l.db, "Sperren", &l.fehler, &l.om, 1, 7);
    ASSERT_TRUE(reco.RecoParameter());
    TDatenStruktur* ds = l.Erster(6903);
    Pruefe(ds, f.felder);
    Pruefe(ds, {{"Parent", 7}, {"System", 1}, {"Param1", 1}});
    // When the sensor is locked, exactly one entry is expected: object 25 bound to the disable
    // record with the fields 1810, 1, -100. Otherwise nothing is entered.
    if (f.objekt) {
      EXPECT_EQ(l.om.Eintraege, (std::vector<TEintrag>{{25, ds->Handle, 1810, 1, -100}}));
    } else {
      EXPECT_TRUE(l.om.Eintraege.empty());
    }
    EXPECT_EQ(l.Meldungen(), f.meldungen);
  }
}

// A used slot: function code and LED mode; object word of its button.
void Taste(TBild& b, int k, std::uint8_t code, std::uint8_t byte1 = 0) {
  // The walk test passes 0x08 in byte 1 as the rocker mark. The function code alone, or the object
  // word alone, is enough to count the slot as used.
  b.Slot(k, 0) = code;
  b.Slot(k, 1) = byte1;
}

// paare holds one value per slot pair: Param3 for slots 3/4, then Param4 for 5/6, up to Param8 for
// 13/14. The value is 0 when the pair is unused, 1 for buttons and 2 for a rocker. In "empty
// slots", slot 3 is empty, so pair 3/4 stays 0 although slot 4 is used. Slots 9 and 11 put 1 into
// Param6 and Param7.
TEST(RecoTastsensor, WalkOverPairsOfButtonsAndRockers) {
  struct Fall {
    const char* name;
    int tasten;
    std::function<void(TBild&)> bild;
    std::vector<std::int32_t> paare;  // Param3..Param8 of the actuation record
    std::vector<std::string> namen;   // button and rocker records in order
  } faelle[] = {
      {"count below three", 2, [](TBild& b) { Taste(b, 3, 1); }, {0, 0, 0, 0, 0, 0}, {}},
      {"two buttons", 4, [](TBild& b) { Taste(b, 3, 1), Taste(b, 4, 2); }, {1, 0, 0, 0, 0, 0}, {"Taste 3", "Taste 4"}},
      {"a rocker at 7/8", 8, [](TBild& b) { Taste(b, 7, 1, 0x08), Taste(b, 8, 1); }, {0, 0, 2, 0, 0, 0}, {"Wippe 4"}},
      // An empty first slot skips the pair, an empty second only itself.
      {"empty slots",
       12,
       [](TBild& b) { Taste(b, 4, 1), Taste(b, 9, 1), Taste(b, 11, 1); },
       {0, 0, 0, 1, 1, 0},
       {"Taste 9", "Taste 11"}},
      // Only the object word makes a slot used.
      {"object word only", 4, [](TBild& b) { b.Objekt(0); }, {1, 0, 0, 0, 0, 0}, {"Taste 3"}},
      // A rocker mark on an even slot or on the last slot is no rocker.
      {"mark on an even slot",
       4,
       [](TBild& b) { Taste(b, 3, 1), Taste(b, 4, 1, 0x08); },
       {1, 0, 0, 0, 0, 0},
       {"Taste 3", "Taste 4"}},
      {"mark on the last slot", 13, [](TBild& b) { Taste(b, 13, 1, 0x08); }, {0, 0, 0, 0, 0, 1}, {"Taste 13"}},
      {"mark on slot 13 of 14", 14, [](TBild& b) { Taste(b, 13, 1, 0x08); }, {0, 0, 0, 0, 0, 2}, {"Wippe 7"}},
      // A count above 14 stops at 14: the controller block is no slot.
      {"count above 14",
       20,
       [](TBild& b) {
         // The comma operator chains both Taste calls in one expression statement, as in the
         // shorter lambdas above.
         Taste(b, 13, 1), Taste(b, 14, 1);
         // Filling 78 controller bytes with 0x01 would create extra button records if the walk
         // read past slot 14. The expected names stop at Taste 14.
         for (int i = 0; i < 78; ++i) b.Regler(i) = 0x01;
       },
       {0, 0, 0, 0, 0, 1},
       {"Taste 13", "Taste 14"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TBild b;
    f.bild(b);
    TLauf l(b);
    // The button count comes from the table. A count of 2 yields no pairs, and 13 leaves slot 13
    // without a partner, so its mark is ignored.
    TRecoTsBetaetigung reco(l.user.get(), l.allg.get(), &l.db, "Betätigung", &l.fehler, &l.om, 2, 1, f.tasten, false);
    ASSERT_TRUE(reco.RecoParameter());
    TDatenStruktur* ds = l.Erster(6904);
    ASSERT_TRUE(ds);
    EXPECT_EQ((std::vector<std::int32_t>{ds->Param3, ds->Param4, ds->Param5, ds->Param6, ds->Param7, ds->Param8}),
              f.paare);
    std::vector<std::string> namen;
    // Button (6905) and rocker (6915) records are gathered in the order Daten() yields them and
    // compared with the expected order. Each one must have the actuation record as its parent.
    for (auto& [h, r] : l.db.Daten()) {
      if (r.Typ == 6905 || r.Typ == 6915) {
        namen.push_back(r.Name);
        EXPECT_EQ(r.Parent, ds->Handle);
      }
    }
    EXPECT_EQ(namen, f.namen);
  }
}

// One case of a single button function. slot is padded to 6 bytes, typ is the expected type of the
// function record, and art is the value the button record keeps in Param4.
struct TTastenFall {
  const char* name;
  std::vector<std::uint8_t> slot;
  int typ, art;
  TFelder felder;
  std::vector<TEintrag> objekte;  // Handle 0 stands for the button record
  std::vector<std::string> meldungen;
};

// Each case runs TRecoTsTasten for button 3 over a 6-byte slot stream. Exactly three records must
// result: the existing one, the button at Handle 2 and its function record at Handle 3. LED or
// function codes outside their sets fall back to a default, with one message each.
TEST(RecoTastsensor, ButtonFunctions) {
  const TTastenFall faelle[] = {
      {"no function, LED code out of its set",
       {0, 0x05},
       6907,
       0,
       {{"Param3", 2}},
       {{0, 0, 300, 9, -1}},
       {"Funktion der Status-LED/Statusanzeige (Schaltobjekt)"}},
      {"switching", {1, 0x93}, 6908, 1, {{"Param5", 3}, {"Param3", 2}, {"Param4", 1}}, {{0, 0, 300, 1, -1}}, {}},
      {"code 7 switches",
       {7, 0x05},
       6908,
       1,
       {{"Param5", 4}, {"Param3", 0}, {"Param4", 0}},
       {{0, 0, 300, 1, -1}},
       {"Funktion der Status-LED/Betätigungsanzeige", "Funktion der Taste/Schalten/Tasten"}},
      {"dimming brighter only",
       {2, 0x10, 0xB3, 0x1D, 0x00},
       6909,
       2,
       {{"Param6", 0},
        {"Param5", 1},
        {"Param7", 4},
        {"Param8", 6},
        {"Param4", 0},
        {"Param9", 1},
        {"Param10", 4},
        {"Param3", 1},
        {"Param11", 4}},
       {{0, 0, 300, 2, -2}, {12, 0, 300, 2, -1}},
       {"Zeit zwischen Schalten und Dimmen, Faktor (1..255)/4"}},
      {"dimming darker only",
       {2, 0x70, 0xB3, 0x00, 0x10},
       6909,
       2,
       {{"Param5", 0}, {"Param7", 6}, {"Param8", 4}, {"Param4", 1}, {"Param10", 16}, {"Param3", 0}, {"Param11", 1}},
       {{0, 0, 300, 2, -2}, {12, 0, 300, 2, -1}},
       {}},
      {"dimming toggle with unknown codes",
       {2, 0x00, 0x18, 0x78, 0x05},
       6909,
       2,
       {{"Param5", 2}, {"Param7", 6}, {"Param8", 6}, {"Param9", 0}, {"Param3", 1}, {"Param11", 1}},
       {{0, 0, 300, 2, -2}, {12, 0, 300, 2, -1}},
       {"Befehl beim Drücken der Taste, Tastenfunktion/Heller / Dunkler (UM)", "Heller dimmen um/100%",
        "Dunkler dimmen um/100%", "Zeit zwischen Schalten und Dimmen, Basis/100 ms",
        "Zeit zwischen zwei Dimmtelegrammen/300 ms"}},
      {"blind, step-move-step",
       {3, 0x12, 0x14, 0, 77, 9},
       6910,
       3,
       {{"Param5", 4}, {"Param3", 1}, {"Param8", 2}, {"Param9", 77}, {"Param4", 0}, {"Param6", 1}, {"Param7", 9}},
       {{0, 0, 300, 3, -1}, {12, 0, 300, 3, -1}},
       {"Funktion der Status-LED/Betätigungsanzeige"}},
      {"blind, move-step",
       {3, 0x64, 0x33, 0, 77, 9},
       6910,
       3,
       {{"Param5", 4}, {"Param3", 0}, {"Param8", 0}, {"Param9", 3}, {"Param4", 1}, {"Param6", 0}},
       {{0, 0, 300, 3, -1}, {12, 0, 300, 3, -1}},
       {"Jalousie Tastenfunktion/AUF", "Lamellenverstellzeit, Basis/100 ms"}},
      {"scene extension at scene 64",
       {4, 0x01, 0, 63},
       6911,
       4,
       {{"Param4", 1}, {"Param3", 0}, {"Bool3", 0}, {"Param5", 64}},
       {{0, 0, 300, 5, -1}},
       {}},
      {"scene extension beyond 64",
       {4, 0x10, 0, 64},
       6911,
       4,
       {{"Param3", 0}, {"Bool3", 1}, {"Param5", 1}},
       {{0, 0, 300, 5, -1}},
       {"Lichtszene (1..64)/1"}},
      {"internal scene call",
       {4, 0x30, 0, 7},
       6911,
       4,
       {{"Param3", 1}, {"Bool3", 1}, {"Param6", 8}, {"Param5", 1}},
       {},
       {}},
      {"internal scene call out of range",
       {4, 0x20, 0, 255},
       6911,
       4,
       {{"Param3", 1}, {"Param6", 1}},
       {},
       {"Szene (1..8)/1"}},
      {"scene extension with unknown kind",
       {4, 0x50, 0, 2},
       6911,
       4,
       {{"Param3", 0}, {"Bool3", 0}, {"Param5", 3}},
       {{0, 0, 300, 5, -1}},
       {"Funktion als/Lichtszenennebenstelle", "Speicherfunktion/Nein"}},
      {"value transmitter adjustable",
       {5, 0x81, 0x7B, 200},
       6912,
       5,
       {{"Param5", 1}, {"Param8", 200}, {"Param3", 1}, {"Param6", 2}, {"Param7", 10}},
       {{0, 0, 300, 4, -1}},
       {"Schrittweite (1..10)/10"}},
      {"value transmitter fixed",
       {5, 0x04, 0x7B, 0},
       6912,
       5,
       {{"Param5", 4}, {"Param8", 0}, {"Param3", 0}, {"Param6", 1}, {"Param7", 10}},
       {{0, 0, 300, 4, -1}},
       {}},
      {"analogue temperature 21 C",
       {6, 0xB0, 0x60, 0x0C, 0x1A},
       6913,
       6,
       {{"Param4", 0}, {"Param3", 1}, {"Param6", 1}, {"Param10", 21}, {"Param9", 1}, {"Param8", 500}},
       {{0, 0, 300, 6, -1}},
       {}},
      {"analogue temperature word 0", {6, 0x30, 0, 0, 0}, 6913, 6, {{"Param10", 0}}, {{0, 0, 300, 6, -1}}, {}},
      {"analogue temperature 40 C", {6, 0x30, 0, 0x0F, 0xD0}, 6913, 6, {{"Param10", 40}}, {{0, 0, 300, 6, -1}}, {}},
      {"analogue temperature word beyond 40 C",
       {6, 0x30, 0, 0x0F, 0xD1},
       6913,
       6,
       {{"Param10", 0}},
       {{0, 0, 300, 6, -1}},
       {}},
      {"analogue brightness 50 lux",
       {6, 0x20, 0, 0x38, 0x28},
       6913,
       6,
       {{"Param4", 1}, {"Param8", 50}, {"Param7", 50}, {"Param10", 25}},
       {{0, 0, 300, 6, -1}},
       {}},
      {"analogue 16-bit value",
       {6, 0x50, 0x0C, 0x12, 0x34},
       6913,
       6,
       {{"Param4", 2}, {"Param12", 0x1234}, {"Param11", 3}},
       {{0, 0, 300, 7, -1}},
       {"Schrittweite/10"}},
      {"analogue unknown kind",
       {6, 0x10},
       6913,
       6,
       {{"Param4", 0}},
       {{0, 0, 300, 6, -1}},
       {"Funktion als/Temperaturwertgeber, EIS 5"}},
      {"controller operation", {8, 0x35}, 6914, 7, {{"Param3", 5}, {"Param4", 1}}, {}, {}},
      {"controller operation unknown",
       {8, 0x12},
       6914,
       7,
       {{"Param3", 4}, {"Param4", 0}},
       {},
       {"Funktion der Status-LED/Betätigungsanzeige", "Reaktion bei Tastendruck/Komfortbetrieb"}},
      {"heating clock operation",
       {9, 0xC0},
       6929,
       8,
       {{"Param3", 0}, {"Param4", 3}},
       {},
       {"Reaktion bei Tastendruck/Heizungsuhr de- bzw. aktivieren (UM)"}},
      {"heating clock operation 1", {9, 0x01}, 6929, 8, {{"Param3", 1}, {"Param4", 1}}, {}, {}},
      {"control function operation", {10, 0x56}, 6930, 9, {{"Param3", 6}, {"Param4", 2}, {"Param5", 1}}, {}, {}},
      {"control function operation unknown",
       {10, 0xE4},
       6930,
       9,
       {{"Param3", 4}, {"Param4", 3}, {"Param5", 0}},
       {},
       {"Reaktion bei Tastendruck/Steuerfunktion de- bzw. aktivieren (UM)", "Funktion/Steuerfunktion 1"}},
  };
  for (const TTastenFall& f : faelle) {
    SCOPED_TRACE(f.name);
    TBild b;
    TLauf l(b);
    TMemoryStream s;
    std::vector<std::uint8_t> bytes = f.slot;
    // Padding to 6 bytes lets short tables omit trailing zero bytes. Without it, the stream would
    // be shorter than the slot window.
    bytes.resize(6, 0);
    s.Write(bytes.data(), 6);
    TRecoDataManagament slot(&s, 0x348, 0x34E, 6, false);
    TRecoTsTasten reco(l.user.get(), &slot, &l.db, "Taste 3", &l.fehler, &l.om, 3, 1);
    ASSERT_TRUE(reco.RecoParameter());
    ASSERT_EQ(l.db.Count(), 3);
    TDatenStruktur* taste = l.db.Find(2);
    TDatenStruktur* funktion = l.db.Find(3);
    // Param1 and Param5 hold the button number 3 that was passed in. Param3 is 3 in every case,
    // and Param4 follows the function kind.
    Pruefe(
        taste,
        {{"Typ", 6905}, {"Parent", 1}, {"System", 1}, {"Param1", 3}, {"Param5", 3}, {"Param4", f.art}, {"Param3", 3}});
    EXPECT_EQ(taste->Name, "Taste 3");
    Pruefe(funktion, {{"Typ", f.typ}, {"Parent", 2}, {"System", 1}});
    Pruefe(funktion, f.felder);
    std::vector<TEintrag> objekte = f.objekte;
    // Every expected object belongs to the button record, so the placeholder handle 0 becomes 2
    // before the lists are compared in order.
    for (auto& o : objekte) o.Handle = 2;
    EXPECT_EQ(l.om.Eintraege, objekte);
    EXPECT_EQ(l.Meldungen(), f.meldungen);
  }
}

// Button 5 with a blind code claims objects 2 and 14 with 500, where button 3 in the table above
// claims 0 and 12 with 300. The object number and the third field both follow the button number.
TEST(RecoTastsensor, ButtonObjectsFollowTheButtonNumber) {
  TBild b;
  Taste(b, 5, 3);
  TLauf l(b);
  TRecoTsBetaetigung reco(l.user.get(), l.allg.get(), &l.db, "Betätigung", &l.fehler, &l.om, 2, 1, 6, false);
  ASSERT_TRUE(reco.RecoParameter());
  TDatenStruktur* taste = l.Erster(6905);
  ASSERT_TRUE(taste);
  EXPECT_EQ(l.Erster(6910)->Name, "Jalousie");
  EXPECT_EQ(l.om.Eintraege, (std::vector<TEintrag>{{2, taste->Handle, 500, 3, -1}, {14, taste->Handle, 500, 3, -1}}));
}

// One rocker case. bytes covers both 6-byte slots, left then right, and is padded to 12. Expected
// objects use handle 0 for the rocker record and 1 for the status record.
struct TWippenFall {
  const char* name;
  int wippe;
  std::vector<std::uint8_t> bytes;  // 12: left slot, right slot
  int typ, art;
  TFelder felder;
  std::vector<TEintrag> objekte;  // Handle 0 = rocker record, 1 = status record
  int status;
  std::vector<std::string> meldungen;
};

// Each case runs TRecoTsWippe and expects exactly four records: the rocker at 2, its function at 3
// and "Status Wippe" at 4. Param1 is the left slot, 2 * wippe - 1, so rocker 3 starts at slot 5.
// Rocker 2 claims objects 0/12 with 2200 and rocker 3 claims 2/14 with 2300. Status objects depend
// on the LED choice, and status 6 claims none.
TEST(RecoTastsensor, RockerFunctionsAndStatus) {
  const TWippenFall faelle[] = {
      {"switching",
       2,
       {1, 0x40, 0, 0x80, 0, 0, 0, 0xC0},
       6917,
       1,
       {{"Param3", 2}, {"Bool3", 1}},
       {{0, 0, 2200, 1, -1}},
       7,
       {}},
      {"switching with unknown commands",
       2,
       {1, 0x80, 0, 0, 0, 0, 0, 0x40},
       6917,
       1,
       {{"Param3", 2}, {"Bool3", 0}},
       {{0, 0, 2200, 1, -1}},
       7,
       {"Befehl beim Drücken der Wippe/Links EIN / Rechts AUS"}},
      {"switching commands 3/3",
       2,
       {1, 0xC0, 0, 0, 0, 0, 0, 0xC0},
       6917,
       1,
       {{"Param3", 4}},
       {{0, 0, 2200, 1, -1}},
       7,
       {}},
      {"code 5 switches", 2, {5}, 6917, 1, {{"Param3", 0}}, {{0, 0, 2200, 1, -1}}, 7, {"Funktion der Wippe/Schalten"}},
      {"dimming",
       2,
       {2, 0x20, 0xF7, 0x0A, 10},
       6918,
       2,
       {{"Param5", 2},
        {"Param6", 0},
        {"Param7", 0},
        {"Param4", 0},
        {"Param8", 0},
        {"Param9", 10},
        {"Param3", 1},
        {"Param10", 1},
        {"Bool3", 0}},
       {{0, 0, 2200, 2, -2}, {12, 0, 2200, 2, -1}},
       7,
       {}},
      {"dimming defaults",
       2,
       {2, 0x40, 0x00, 0x90, 0},
       6918,
       2,
       {{"Param5", 0},
        {"Param6", 6},
        {"Param7", 6},
        {"Param4", 1},
        {"Param9", 4},
        {"Param3", 0},
        {"Param10", 1},
        {"Bool3", 1}},
       {{0, 0, 2200, 2, -2}, {12, 0, 2200, 2, -1}},
       7,
       {"Befehl beim Drücken der Wippe/Links Heller (EIN) / Rechts Dunkler (AUS)", "Heller dimmen um/100%",
        "Dunkler dimmen um/100%", "Zeit zwischen Schalten und Dimmen, Faktor (1..255)/4"}},
      {"blind at rocker 3",
       3,
       {3, 0x50, 0x40, 0, 0, 8},
       6919,
       3,
       {{"Param3", 0}, {"Param4", 0}, {"Param5", 3}, {"Param6", 1}, {"Param7", 2}, {"Param8", 8}},
       {{2, 0, 2300, 3, -1}, {14, 0, 2300, 3, -1}},
       7,
       {}},
      {"universal value transmitter",
       2,
       {7, 0x80, 0x95, 254, 0, 0, 0, 0x00, 255, 1, 20},
       6931,
       5,
       {{"Param3", 1},
        {"Param4", 1},
        {"Param5", 5},
        {"Param6", 4},
        {"Param7", 10},
        {"Param8", 20},
        {"Param9", 0},
        {"Param10", 127},
        {"Param11", 255}},
       {{0, 0, 2200, 8, -1}},
       7,
       {"Zeitfaktor für Teilbereich 1 (1..255)/10", "Startwert (0..253)/0", "Stützwert (1..254)/127",
        "Zielwert (2..255)/255"}},
      {"universal value transmitter in range",
       2,
       {7, 0x00, 0x13, 253, 5, 0, 0, 0x80, 1, 2, 7},
       6931,
       5,
       {{"Param3", 0},
        {"Param4", 0},
        {"Param5", 3},
        {"Param6", 0},
        {"Param7", 5},
        {"Param8", 7},
        {"Param9", 253},
        {"Param10", 1},
        {"Param11", 2}},
       {{0, 0, 2200, 8, -1}},
       7,
       {"Zeitbasis für Durchlauf/ca. 0,5 s"}},
      {"controller operation", 2, {8}, 6920, 4, {{"Param3", 0}}, {}, 7, {}},
      {"status over the left LED", 2, {8, 0x02}, 6920, 4, {}, {{1, 1, 1710, 1, -1}}, 1, {}},
      {"status with an unknown LED pair",
       5,
       {8, 0x01},
       6920,
       4,
       {},
       {{7, 1, 1740, 1, -1}},
       0,
       {"Statusobjekt anzeigen über/Linke und rechte Status-LED"}},
      {"status 1/1 has no object", 2, {8, 0x01, 0, 0, 0, 0, 0, 0x01}, 6920, 4, {}, {}, 6, {}},
  };
  for (const TWippenFall& f : faelle) {
    SCOPED_TRACE(f.name);
    TBild b;
    TLauf l(b);
    TMemoryStream s;
    std::vector<std::uint8_t> bytes = f.bytes;
    // Rockers read both slots, so shorter tables are padded to the full 12 bytes with zeros.
    bytes.resize(12, 0);
    s.Write(bytes.data(), 12);
    TRecoDataManagament slots(&s, 0x348, 0x354, 12, false);
    const std::string name = "Wippe " + std::to_string(f.wippe);
    TRecoTsWippe reco(l.user.get(), &slots, &l.db, name, &l.fehler, &l.om, f.wippe, 1);
    ASSERT_TRUE(reco.RecoParameter());
    ASSERT_EQ(l.db.Count(), 4);
    TDatenStruktur* wippe = l.db.Find(2);
    Pruefe(wippe, {{"Typ", 6915},
                   {"Parent", 1},
                   {"System", 1},
                   {"Param1", 2 * f.wippe - 1},
                   {"Param5", f.wippe},
                   {"Param4", f.art},
                   {"Param3", 3}});
    EXPECT_EQ(wippe->Name, name);
    Pruefe(l.db.Find(3), {{"Typ", f.typ}, {"Parent", 2}, {"System", 1}});
    Pruefe(l.db.Find(3), f.felder);
    Pruefe(l.db.Find(4), {{"Typ", 6921}, {"Parent", 2}, {"System", 1}, {"Param3", f.status}});
    EXPECT_EQ(l.db.Find(4)->Name, "Status Wippe");
    std::vector<TEintrag> objekte = f.objekte;
    // Placeholder 0 maps to the rocker record at Handle 2, and any other value maps to the status
    // record at Handle 4.
    for (auto& o : objekte) o.Handle = o.Handle == 0 ? 2 : 4;
    EXPECT_EQ(l.om.Eintraege, objekte);
    EXPECT_EQ(l.Meldungen(), f.meldungen);
  }
}

// Uses one image with the disable object and buttons at slots 3 and 5. Each block makes the
// reconstruction fail in a different place and checks which records were still created before the
// failure.
TEST(RecoTastsensor, FailuresTravelUpAndStopLaterChildren) {
  TBild b;
  b.Allg(8) = 0x10;
  b.Allg(9) = 0x01;  // disable behaviour with its object 25
  b.Allg(10) = 0x02;
  Taste(b, 3, 1);
  Taste(b, 5, 1);
  {
    // The disable object refused: no actuation record.
    TLauf l(b);
    // Refusing object 25 makes the disable step fail. RecoParameter then returns false, and the
    // actuation record is never created, while the disable record stays.
    l.om.Verweigern = 25;
    EXPECT_FALSE(Tastsensor(l, 6));
    EXPECT_TRUE(l.Typ(6904).empty());
    EXPECT_EQ(l.Typ(6903).size(), 1u);
  }
  {
    // The first button's object refused: button 5 is not visited.
    TLauf l(b);
    // Refusing object 0 fails at the first button, so the walk stops there. Only one button record
    // exists, and slot 5 is never read.
    l.om.Verweigern = 0;
    EXPECT_FALSE(Tastsensor(l, 6));
    EXPECT_EQ(l.Typ(6905).size(), 1u);
  }
  {
    // Button slots outside a too short image cannot be read.
    TBild kurz = b;
    TLauf l(kurz);
    TMemoryStream s;
    // Only the first 0x340 user bytes are streamed. The slot windows used above start at 0x348, so
    // reading the button slots fails.
    s.Write(kurz.User.data(), 0x340);
    // The window still claims addresses up to 0x48B, beyond the shorter stream, so the failure
    // appears only when those bytes are read.
    TRecoDataManagament user(&s, 0, 0x48B, 0, false);
    TRecoTsBetaetigung reco(&user, l.allg.get(), &l.db, "Betätigung", &l.fehler, &l.om, 2, 1, 6, false);
    EXPECT_FALSE(reco.RecoParameter());
  }
}

}  // namespace
