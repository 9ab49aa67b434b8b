// The function slots: which encoder fills which slot, the six bytes of each
// encoder, and every failed check with its caption and text.
#include <Assembler.h>
#include <Classes.h>
#include <WinUser.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "Compiler.h"
#include "TastenFunktionen.h"

using namespace K472Compiler;

namespace {

using TQuelle = TDatenManager<TDatenStruktur>;
using TBytes = std::vector<std::uint8_t>;

// Builds one record with the given handle, type and parent and System set to 1. The values in
// `params` go into Param1, Param2 and so on in order, so at most twelve may be given. Fields that
// are not given keep the values of a default-constructed TDatenStruktur.
TDatenStruktur Satz(std::int32_t handle, std::int16_t typ, std::int32_t parent,
                    std::initializer_list<std::int32_t> params = {}) {
  TDatenStruktur ds;
  ds.Handle = handle;
  ds.Typ = typ;
  ds.Parent = parent;
  ds.System = 1;
  // The field addresses in Param order let the loop below fill the fields by position, so `{0, 0,
  // 1}` sets Param3 to 1 and leaves Param1 and Param2 at 0.
  std::int32_t* felder[] = {&ds.Param1, &ds.Param2, &ds.Param3, &ds.Param4,  &ds.Param5,  &ds.Param6,
                            &ds.Param7, &ds.Param8, &ds.Param9, &ds.Param10, &ds.Param11, &ds.Param12};
  std::size_t i = 0;
  for (std::int32_t p : params) *felder[i++] = p;
  return ds;
}

// A button record with number `nummer`.
TDatenStruktur Taste(std::int32_t handle, std::int32_t nummer) {
  // Parent is 1 and the number goes in Param5, the fifth value of the list. For example, Taste(30,
  // 3) is button 3 with handle 30, and function records point at it through Parent 30.
  return Satz(handle, ncK472TsTaste, 1, {0, 0, 0, 0, nummer});
}
// A rocker record with number `nummer`.
TDatenStruktur Wippe(std::int32_t handle, std::int32_t nummer) {
  // Built the same way as a button: Parent 1 and the number in Param5, but with the rocker type.
  return Satz(handle, ncK472TsWippe, 1, {0, 0, 0, 0, nummer});
}

// Works on a copy and returns it, so a record from Satz can be wrapped inline inside a case table.
TDatenStruktur MitBool3(TDatenStruktur ds) {
  ds.Bool3 = true;
  return ds;
}

// Each test gets a new fixture, so the compiler, its memory output stream, the block and the
// collected message boxes all start fresh.
struct Tasten : ::testing::Test {
  TMemoryStream output;
  // Only the output stream is given to the compiler. Its source `Src` is set later by Bauen, which
  // also replaces it on every call.
  TCompiler c{nullptr, nullptr, nullptr, nullptr, &output};
  TAsmKlasse klasse{"UserParameterFunktionen", 20, 0x33C, 0x38F, akDaten};
  // The block starts empty, so the first slot starts at offset 0. Bauen replaces this block on
  // each call.
  TAsmBlock block{"UserParameterFunktionen", &klasse, true};
  // Each message box is stored as a (caption, text) pair, in the order the boxes were raised.
  std::vector<std::pair<std::string, std::string>> boxen;  // caption, text

  void SetUp() override {
    // The handler records each box instead of showing it and answers IDOK, so tests run without
    // dialogs and can compare the caption and text.
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      boxen.emplace_back(caption, text);
      return IDOK;
    });
  }
  // The handler captures `this`. Clearing it stops a box raised after this test from writing into
  // the `boxen` of a fixture that is already destroyed.
  void TearDown() override { SetMessageBoxHandler({}); }

  // Reads and builds the slots of `saetze` (keys 1, 2, ... in that order)
  // into a fresh block.
  TBytes Bauen(std::vector<TDatenStruktur> saetze) {
    TQuelle::TMap map;
    std::int32_t key = 0;
    // The keys follow the order of `saetze`, so the position of a record in the list decides the
    // order in which the records are read.
    for (const TDatenStruktur& ds : saetze) map.emplace(++key, ds);
    // Frees the source left by the previous call before a new one is installed. On the first call
    // `c.Src` comes from the constructor.
    delete c.Src;
    c.Src = new TQuelle(map, nullptr);
    // Starting with an empty block means the returned bytes and `block.GetLength()` describe only
    // this build, not bytes left from an earlier call in the same test.
    block = TAsmBlock{"UserParameterFunktionen", &klasse, true};
    // Einlesen has to run before Erstellen. If either one throws, the exception leaves Bauen
    // before the return, and `block` keeps the bytes written up to that point.
    TTastenFunktionen f(&c, &block);
    f.Einlesen();
    f.Erstellen();
    // Copies exactly GetLength bytes from the block's start, so an empty project gives all 84 slot
    // bytes.
    return TBytes(block.GetData(), block.GetData() + block.GetLength());
  }
  // The six bytes of slot `s`.
  TBytes Slot(const TBytes& alle, std::size_t s) {
    // Slot `s` covers bytes 6*s to 6*s+5. For example, s = 2 gives bytes 12 to 17. There is no
    // bounds check, so `s` must be below 14 for an 84-byte result.
    return TBytes(alle.begin() + static_cast<std::ptrdiff_t>(6 * s),
                  alle.begin() + static_cast<std::ptrdiff_t>(6 * s + 6));
  }
};

// Six zero bytes, the content of a slot that no record has filled.
const TBytes kLeer = {0, 0, 0, 0, 0, 0};

}  // namespace

// Checks that 14 slots of 6 bytes give 84 bytes, all zero, when there are no buttons.
TEST_F(Tasten, ProjectWithoutButtonsGivesFourteenEmptySlots) {
  // Bauen leaves `c.Src` set to the empty source and `block` holding the 84 bytes it just built.
  EXPECT_EQ(Bauen({}), TBytes(84, 0x00));

  // Each slot starts at the block's length when it is built.
  TTastenFunktionen f(&c, &block);
  f.Einlesen();
  f.Erstellen();
  // For slot s the range is 84+6s to 84+6s+6. For example, slot 13 spans 162 to 168.
  for (std::uint32_t s = 0; s < 14; ++s) {
    ASSERT_NE(f.Slots[s], nullptr);
    EXPECT_EQ(f.Slots[s]->dwSlotStart, 84 + 6 * s);
    EXPECT_EQ(f.Slots[s]->dwSlotEnde, 84 + 6 * s + 6);
  }
}

// Each case puts one function record under button 3. Button number n lands in slot n-1, so only
// slot 2 should hold the case's six bytes.
TEST_F(Tasten, ButtonEncodersWriteTheirSlot) {
  struct Fall {
    const char* name;
    TDatenStruktur funktion;  // under button 3 (Handle 30)
    TBytes slot;
  };
  // Every parameter list starts with two zeros, so each function's own settings begin at Param3.
  // Each case lists the exact six bytes expected in slot 2.
  const std::vector<Fall> faelle = {
      {"no function, LED on", Satz(31, ncK472TsTasteKeine, 30, {0, 0, 1}), {0x00, 0x01, 0, 0, 0, 0}},
      {"no function, LED inverted status", Satz(31, ncK472TsTasteKeine, 30, {0, 0, 3}), {0x00, 0x03, 0, 0, 0, 0}},
      {"switching: toggle, nothing, operation display",
       Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 2, 0, 4}),
       {0x01, 0x84, 0, 0, 0, 0}},
      {"switching: off, on, LED 6", Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 3, 1, 6}), {0x01, 0xD6, 0, 0, 0, 0}},
      {"switching: a field of 258 keeps its low byte",
       Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 258, 0, 0}),
       {0x01, 0x80, 0, 0, 0, 0}},
      {"dimming: stop, toggle, 100 %, 200 ms, 400 ms, factor 4",
       Satz(31, ncK472TsTasteDimmen, 30, {0, 0, 0, 1, 2, 2, 6, 6, 1, 4, 2}),
       {0x02, 0x62, 0x91, 0x13, 0x04, 0x00}},
      {"dimming: darker, 1.5 %, repetition, 2 s, factor 255",
       Satz(31, ncK472TsTasteDimmen, 30, {0, 0, 1, 0, 0, 0, 0, 0, 0, 255, 6}),
       {0x02, 0x30, 0xF7, 0x0F, 0xFF, 0x00}},
      {"dimming: brighter, LED 5, factor 256 is written as 0",
       Satz(31, ncK472TsTasteDimmen, 30, {0, 0, 0, 0, 1, 5, 3, 4, 0, 256, 0}),
       {0x02, 0x15, 0xC3, 0x01, 0x00, 0x00}},
      {"blinds: move-step, down, 200 ms and 500 ms",
       Satz(31, ncK472TsTasteJalousie, 30, {0, 0, 0, 0, 4, 1, 10, 2, 5}),
       {0x03, 0x54, 0x14, 0x00, 0x05, 0x0A}},
      {"blinds: step-move-step, up, slat factor 300",
       Satz(31, ncK472TsTasteJalousie, 30, {0, 0, 1, 1, 0, 2, 300, 0, 255}),
       {0x03, 0x00, 0x40, 0x00, 0xFF, 0x2C}},
      {"scene extension unit with storing, scene 64",
       MitBool3(Satz(31, ncK472TsTasteSzenennebenstelle, 30, {0, 0, 0, 4, 64, 1})),
       {0x04, 0x14, 0, 0x3F, 0, 0}},
      {"internal scene 8 without storing",
       Satz(31, ncK472TsTasteSzenennebenstelle, 30, {0, 0, 1, 0, 1, 8}),
       {0x04, 0x20, 0, 0x07, 0, 0}},
      {"internal scene 3 with storing",
       MitBool3(Satz(31, ncK472TsTasteSzenennebenstelle, 30, {0, 0, 1, 2, 5, 3})),
       {0x04, 0x32, 0, 0x02, 0, 0}},
      {"value transmitter: adjustable, 1 s, step 5, value 200",
       Satz(31, ncK472TsTasteWertgeber, 30, {0, 0, 1, 0, 4, 1, 5, 200}),
       {0x05, 0xC4, 0x65, 0xC8, 0, 0}},
      {"value transmitter: locked, 3 s, step 10, value 0",
       Satz(31, ncK472TsTasteWertgeber, 30, {0, 0, 0, 0, 0, 3, 10, 0}),
       {0x05, 0x40, 0x8A, 0x00, 0, 0}},
      {"analogue: the editor's default record, 25 degrees",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 0, 0, 4, 1, 50, 500, 1, 25, 3, 0}),
       {0x06, 0x34, 0x61, 0x0C, 0xE2, 0x00}},
      {"analogue: 0 degrees",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 0, 0, 4, 1, 50, 500, 1, 0, 3, 0}),
       {0x06, 0x34, 0x61, 0x08, 0x00, 0x00}},
      {"analogue: 40 degrees",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 0, 0, 4, 1, 50, 500, 1, 40, 3, 0}),
       {0x06, 0x34, 0x61, 0x0F, 0xD0, 0x00}},
      {"analogue: 49 lux",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 0, 1, 4, 1, 50, 49, 1, 25, 3, 0}),
       {0x06, 0x24, 0x61, 0x38, 0x00, 0x00}},
      {"analogue: 650 lux",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 0, 1, 4, 1, 50, 650, 1, 25, 3, 0}),
       {0x06, 0x24, 0x61, 0x39, 0xFC, 0x00}},
      {"analogue: 700 lux",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 0, 1, 4, 1, 50, 700, 1, 25, 3, 0}),
       {0x06, 0x24, 0x61, 0x3A, 0x24, 0x00}},
      {"analogue: 1500 lux, adjustable, 3 s",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 1, 1, 0, 3, 50, 1500, 1, 25, 3, 0}),
       {0x06, 0xA0, 0x81, 0x3C, 0x94, 0x00}},
      {"analogue: 16-bit value 65535, step 11",
       Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 1, 2, 1, 3, 50, 500, 1, 25, 11, 65535}),
       {0x06, 0xD1, 0x8B, 0xFF, 0xFF, 0x00}},
      {"controller: comfort", Satz(31, ncK472TsTasteReglerBedienung, 30, {0, 0, 4, 0}), {0x08, 0x24, 0, 0, 0, 0}},
      {"controller: presence", Satz(31, ncK472TsTasteReglerBedienung, 30, {0, 0, 0, 4}), {0x08, 0x00, 0, 0, 0, 0}},
      {"controller: standby", Satz(31, ncK472TsTasteReglerBedienung, 30, {0, 0, 5, 1}), {0x08, 0x35, 0, 0, 0, 0}},
      {"controller: night", Satz(31, ncK472TsTasteReglerBedienung, 30, {0, 0, 1, 2}), {0x08, 0x41, 0, 0, 0, 0}},
      {"controller: protection", Satz(31, ncK472TsTasteReglerBedienung, 30, {0, 0, 6, 3}), {0x08, 0x56, 0, 0, 0, 0}},
      {"heating clock: over", Satz(31, ncK472TsTasteHeizungsuhr, 30, {0, 0, 4, 3}), {0x09, 0x84, 0, 0, 0, 0}},
      {"heating clock: on", Satz(31, ncK472TsTasteHeizungsuhr, 30, {0, 0, 4, 2}), {0x09, 0x44, 0, 0, 0, 0}},
      {"heating clock: off", Satz(31, ncK472TsTasteHeizungsuhr, 30, {0, 0, 4, 1}), {0x09, 0x04, 0, 0, 0, 0}},
      {"heating clock: 0", Satz(31, ncK472TsTasteHeizungsuhr, 30, {0, 0, 4, 0}), {0x09, 0x04, 0, 0, 0, 0}},
      {"control function 2: over", Satz(31, ncK472TsTasteSteuerfkt, 30, {0, 0, 4, 3, 1}), {0x0A, 0x94, 0, 0, 0, 0}},
      {"control function 1: on", Satz(31, ncK472TsTasteSteuerfkt, 30, {0, 0, 6, 2, 0}), {0x0A, 0x46, 0, 0, 0, 0}},
  };
  // Each case builds from scratch through Bauen, so no bytes or source carry over between cases.
  for (const Fall& f : faelle) {
    // Adds the case name to any failure message raised inside this loop iteration.
    SCOPED_TRACE(f.name);
    const TBytes alle = Bauen({Taste(30, 3), f.funktion});
    // The size stays 84 whichever slot a case fills. The ASSERT ends the iteration before Slot
    // could read past a shorter result.
    ASSERT_EQ(alle.size(), 84u);
    EXPECT_EQ(Slot(alle, 2), f.slot);
    // The slots next to slot 2 (1 and 3) and the outer ones (0 and 13) must stay zero, which shows
    // each encoder writes only its own six bytes.
    for (std::size_t s : {0u, 1u, 3u, 13u}) EXPECT_EQ(Slot(alle, s), kLeer) << s;
  }
  // None of the valid cases may raise a message box.
  EXPECT_TRUE(boxen.empty());
}

TEST_F(Tasten, RecordsFindTheirSlots) {
  // Templates with handle and parent 0. The `unter` lambda below places copies of them under a
  // given button.
  const TDatenStruktur schalten = Satz(0, ncK472TsTasteSchalten, 0, {0, 0, 1, 0, 0});  // 01 40
  const TDatenStruktur keine = Satz(0, ncK472TsTasteKeine, 0, {0, 0, 1});              // 00 01
  // Returns a copy with a new handle and parent, so one template can appear under several buttons
  // in the same build.
  auto unter = [](TDatenStruktur ds, std::int32_t handle, std::int32_t parent) {
    ds.Handle = handle;
    ds.Parent = parent;
    return ds;
  };
  // Button 14 read first still lands in the last slot.
  TBytes alle = Bauen({Taste(10, 14), unter(schalten, 11, 10), Taste(20, 1), unter(keine, 21, 20)});
  EXPECT_EQ(Slot(alle, 13), (TBytes{0x01, 0x40, 0, 0, 0, 0}));
  EXPECT_EQ(Slot(alle, 0), (TBytes{0x00, 0x01, 0, 0, 0, 0}));

  // Of two records with the same number the later wins; a later one
  // without a recognised function does not undo an earlier one; of two
  // recognised functions under one button the first is used.
  alle = Bauen({Taste(10, 5), unter(keine, 11, 10), Taste(20, 5), unter(schalten, 21, 20), Taste(30, 5),
                Satz(31, 6999, 30), Taste(40, 6), unter(schalten, 41, 40), unter(keine, 42, 40)});
  // Slot 4 belongs to the three records numbered 5. The first has no function, the second
  // switches, and the third carries a type not handled as a function. The switching bytes
  // remaining shows both rules in the comment above.
  EXPECT_EQ(Slot(alle, 4), (TBytes{0x01, 0x40, 0, 0, 0, 0}));
  // Slot 5 is button 6, which has a switching record followed by a no-function record under the
  // same handle 40. The switching bytes show that the first recognised function is used.
  EXPECT_EQ(Slot(alle, 5), (TBytes{0x01, 0x40, 0, 0, 0, 0}));

  // A button without any function record stays empty.
  EXPECT_EQ(Bauen({Taste(10, 7)}), TBytes(84, 0x00));
}

// Each case must make Bauen throw E_ErrorStr and raise exactly one message box. The case sets the
// box caption, the start of the text and the source file named in the text.
TEST_F(Tasten, FailedChecksNameTheirCheck) {
  struct Fall {
    const char* name;
    std::vector<TDatenStruktur> saetze;
    std::string caption;
    std::string detail;
    const char* datei;
  };
  // Captions shared by several cases; each one names the function whose check failed.
  const std::string taste = "TTastenFunktionen::TastenFunktionEinlesen()-Error";
  const std::string wippe = "TTastenFunktionen::WippenFunktionEinlesen()-Error";
  const std::string led = "TTastenFunktionBasis::GetStatusLedByte()-Error";
  const std::string schalten = "TTastenFunktionSchalten::Erstellen()-Error";
  const std::string dimmen = "TTastenFunktionDimmen::Erstellen()-Error";
  // The dimming record goes under button 3 with the given parameter list, so each dimming case
  // only spells out its values.
  auto dim = [](std::initializer_list<std::int32_t> p) {
    return std::vector<TDatenStruktur>{Taste(30, 3), Satz(31, ncK472TsTasteDimmen, 30, p)};
  };
  // Builds the text expected when an enum field holds a value that is not supported.
  auto enumText = [](const char* typ) { return std::string("Dieses enum '") + typ + "' wird nicht unterstuetzt!"; };
  // A function record of `typ` under button 3.
  auto f = [](std::int16_t typ, std::initializer_list<std::int32_t> p) {
    return std::vector<TDatenStruktur>{Taste(30, 3), Satz(31, typ, 30, p)};
  };
  // The analogue value transmitter's default record with fields changed.
  auto a = [](std::size_t i1, std::int32_t w1, std::size_t i2 = 0, std::int32_t w2 = 0) {
    TDatenStruktur ds = Satz(31, ncK472TsTasteAnalogwertgeber, 30, {0, 0, 0, 0, 4, 1, 50, 500, 1, 25, 3, 0});
    std::int32_t* felder[] = {&ds.Param1, &ds.Param2, &ds.Param3, &ds.Param4,  &ds.Param5,  &ds.Param6,
                              &ds.Param7, &ds.Param8, &ds.Param9, &ds.Param10, &ds.Param11, &ds.Param12};
    *felder[i1 - 1] = w1;
    // The second change is applied after the first, so it wins if both indices are the same.
    if (i2 != 0) *felder[i2 - 1] = w2;
    return std::vector<TDatenStruktur>{Taste(30, 3), ds};
  };
  const std::string szeneLesen = "TTastenFunktionSzenennebenstelle::Einlesen-Error";
  const std::string wertLesen = "TTastenFunktionWertgeber::Einlesen()-Error";
  const std::string wert = "TTastenFunktionWertgeber::Erstellen()-Error";
  const std::string analogLesen = "TTastenFunktionAnalogwertgeber::Einlesen-Error";
  const std::string analog = "TTastenFunktionAnalogwertgeber::Erstellen()-Error";
  const std::vector<Fall> faelle = {
      {"button 0", {Taste(10, 0)}, taste, "DsTaste->TTSTASTE_DS0_TastenNummer < 1", "TastenFunktionen"},
      {"button 15",
       {Taste(10, 15)},
       taste,
       "DsTaste->TTSTASTE_DS0_TastenNummer > MAX_ANZAHL_TASTEN_FUNKTIONEN",
       "TastenFunktionen"},
      {"button -1",
       {Taste(10, -1)},
       taste,
       "DsTaste->TTSTASTE_DS0_TastenNummer > MAX_ANZAHL_TASTEN_FUNKTIONEN",
       "TastenFunktionen"},
      {"rocker 0", {Wippe(10, 0)}, wippe, "DsTaste->TTSWIPPE_DS0_WippenNummer < 1", "TastenFunktionen"},
      {"rocker 8",
       {Wippe(10, 8)},
       wippe,
       "DsTaste->TTSWIPPE_DS0_WippenNummer > (MAX_TASTEN_FUNKTIONEN/2)",
       "TastenFunktionen"},
      {"LED 7",
       {Taste(30, 3), Satz(31, ncK472TsTasteKeine, 30, {0, 0, 7})},
       led,
       "unbekannte 'TEnumFktStatusLed'",
       "TastenFunktionBasis"},
      {"LED 255",
       {Taste(30, 3), Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 0, 0, 255})},
       led,
       "unbekannte 'TEnumFktStatusLed'",
       "TastenFunktionBasis"},
      {"press 4",
       {Taste(30, 3), Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 4, 0, 0})},
       schalten,
       enumText("TEnumFktTasteGedrueckt"),
       "TastenFunktionSchalten"},
      {"release -1",
       {Taste(30, 3), Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 0, -1, 0})},
       schalten,
       enumText("TEnumFktTasteLosgelassen"),
       "TastenFunktionSchalten"},
      {"stop telegram 2", dim({0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}), dimmen, enumText("TEnumBool"),
       "TastenFunktionDimmen"},
      {"button function 3", dim({0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0}), dimmen, enumText("TEnumDimmenTastenFunktion"),
       "TastenFunktionDimmen"},
      {"LED before the steps", dim({0, 0, 0, 0, 0, 9, 7, 0, 0, 0, 0}), led, "unbekannte 'TEnumFktStatusLed'",
       "TastenFunktionBasis"},
      {"brighter 7", dim({0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0}), dimmen, enumText("TEnumHellerDimmen"),
       "TastenFunktionDimmen"},
      {"darker 7 on a button that only dims brighter", dim({0, 0, 0, 0, 1, 0, 0, 7, 0, 0, 0}), dimmen,
       enumText("TEnumDunklerDimmen"), "TastenFunktionDimmen"},
      {"time base 2", dim({0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}), dimmen, enumText("TEnumSchaltenDimmenBasis"),
       "TastenFunktionDimmen"},
      {"repetition 2", dim({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}), dimmen, enumText("TEnumTelegrammWiederholung"),
       "TastenFunktionDimmen"},
      {"interval 7", dim({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}), dimmen, enumText("TEnumZeitZwischenDimmtelegrammen"),
       "TastenFunktionDimmen"},
      {"blinds concept 2", f(ncK472TsTasteJalousie, {0, 0, 2}), "TTastenFunktionJalousie::Erstellen()-Error",
       enumText("TEnumBedienKonzept"), "TastenFunktionJalousie"},
      {"blinds function 2", f(ncK472TsTasteJalousie, {0, 0, 0, 2}), "TTastenFunktionJalousie::Erstellen()-Error",
       enumText("TEnumJalousieTastenFunktion"), "TastenFunktionJalousie"},
      {"blinds slat time base 3", f(ncK472TsTasteJalousie, {0, 0, 0, 0, 0, 3}),
       "TTastenFunktionJalousie::Erstellen()-Error", enumText("TEnumLamellenverstellzeitBasis"),
       "TastenFunktionJalousie"},
      {"blinds short/long time base 3", f(ncK472TsTasteJalousie, {0, 0, 0, 0, 0, 0, 0, 3}),
       "TTastenFunktionJalousie::Erstellen()-Error", enumText("TEnumStepMoveZeitBasis"), "TastenFunktionJalousie"},
      {"light scene 0 on an internal scene", f(ncK472TsTasteSzenennebenstelle, {0, 0, 1, 0, 0, 1}), szeneLesen,
       "nSzenenNummer=0 < 1", "TastenFunktionSzenennebenstelle"},
      {"light scene 65", f(ncK472TsTasteSzenennebenstelle, {0, 0, 0, 0, 65, 1}), szeneLesen, "nSzenenNummer=65 > 64",
       "TastenFunktionSzenennebenstelle"},
      {"internal scene 0", f(ncK472TsTasteSzenennebenstelle, {0, 0, 0, 0, 1, 0}), szeneLesen,
       "nSzenenNummerIntern=0 < 1", "TastenFunktionSzenennebenstelle"},
      {"internal scene 9", f(ncK472TsTasteSzenennebenstelle, {0, 0, 0, 0, 1, 9}), szeneLesen,
       "nSzenenNummerIntern=9 > 8", "TastenFunktionSzenennebenstelle"},
      {"scene function 2", f(ncK472TsTasteSzenennebenstelle, {0, 0, 2, 0, 1, 1}),
       "TTastenFunktionSzenennebenstelle::Erstellen()-Error", enumText("TEnumSzNebenStFunktionAls"),
       "TastenFunktionSzenennebenstelle"},
      {"value step 0", f(ncK472TsTasteWertgeber, {0, 0, 0, 0, 0, 0, 0, 0}), wertLesen, "nSchrittweiteWertgeberEis6 < 1",
       "TastenFunktionWertgeber"},
      {"value step 11", f(ncK472TsTasteWertgeber, {0, 0, 0, 0, 0, 0, 11, 0}), wertLesen,
       "nSchrittweiteWertgeberEis6 > 10", "TastenFunktionWertgeber"},
      {"value -1", f(ncK472TsTasteWertgeber, {0, 0, 0, 0, 0, 0, 1, -1}), wertLesen, "nWertWertgeberEis6 < 0",
       "TastenFunktionWertgeber"},
      {"value 256", f(ncK472TsTasteWertgeber, {0, 0, 0, 0, 0, 0, 1, 256}), wertLesen, "nWertWertgeberEis6 > 255",
       "TastenFunktionWertgeber"},
      {"value adjustment 2", f(ncK472TsTasteWertgeber, {0, 0, 2, 0, 0, 0, 1, 0}), wert,
       enumText("TEnumWerteVerstellungLang"), "TastenFunktionWertgeber"},
      {"value interval 4", f(ncK472TsTasteWertgeber, {0, 0, 0, 0, 0, 4, 1, 0}), wert,
       enumText("TEnumZeitZwTelegrammen"), "TastenFunktionWertgeber"},
      {"brightness step 49 on a 16-bit value", a(4, 2, 7, 49), analogLesen,
       "nSchrittweiteHelligkeitsWertgeberEis5=49 < 50", "TastenFunktionAnalogwertgeber"},
      {"brightness step 51", a(7, 51), analogLesen, "nSchrittweiteHelligkeitsWertgeberEis5=51 > 50",
       "TastenFunktionAnalogwertgeber"},
      {"brightness -1", a(8, -1), analogLesen, "nWertHelligkeitsWertgeberEis5=-1 < 0", "TastenFunktionAnalogwertgeber"},
      {"brightness 1501", a(8, 1501), analogLesen, "nWertHelligkeitsWertgeberEis5=1501 > 1500",
       "TastenFunktionAnalogwertgeber"},
      {"temperature step 0", a(9, 0), analogLesen, "nSchrittweiteTemperaturWertgeberEis5=0 < 1",
       "TastenFunktionAnalogwertgeber"},
      {"temperature step 2", a(9, 2), analogLesen, "nSchrittweiteTemperaturWertgeberEis5=2 > 1",
       "TastenFunktionAnalogwertgeber"},
      {"temperature -1", a(10, -1), analogLesen, "nWertTemperaturWertgeberEis5=-1 < 0",
       "TastenFunktionAnalogwertgeber"},
      {"temperature 41", a(10, 41), analogLesen, "nWertTemperaturWertgeberEis5=41 > 40",
       "TastenFunktionAnalogwertgeber"},
      {"16-bit value -1", a(12, -1), analogLesen, "nWertWertgeberEis10=-1 < 0", "TastenFunktionAnalogwertgeber"},
      {"16-bit value 65536", a(12, 65536), analogLesen, "nWertWertgeberEis10=65536 > 65535",
       "TastenFunktionAnalogwertgeber"},
      {"analogue adjustment 2", a(3, 2), analog, enumText("TEnumWerteVerstellungLang"),
       "TastenFunktionAnalogwertgeber"},
      {"analogue function 3", a(4, 3), analog, enumText("TEnumAnalogWertgeberFunktion"),
       "TastenFunktionAnalogwertgeber"},
      {"analogue interval 4", a(6, 4), analog, enumText("TEnumZeitZwTelegrammen"), "TastenFunktionAnalogwertgeber"},
      {"16-bit step 12", a(4, 2, 11, 12), analog, enumText("TEnumSchrittweiteWertgeberEis10"),
       "TastenFunktionAnalogwertgeber"},
      {"controller reaction 5", f(ncK472TsTasteReglerBedienung, {0, 0, 0, 5}),
       "TTastenFunktionReglerBedienung::Erstellen()-Error", enumText("TEnumReaktionBeiTastendruck"),
       "TastenFunktionReglerBedienung"},
      {"controller reaction -1", f(ncK472TsTasteReglerBedienung, {0, 0, 0, -1}),
       "TTastenFunktionReglerBedienung::Erstellen()-Error", enumText("TEnumReaktionBeiTastendruck"),
       "TastenFunktionReglerBedienung"},
      {"controller LED 7", f(ncK472TsTasteReglerBedienung, {0, 0, 7, 0}), led, "unbekannte 'TEnumFktStatusLed'",
       "TastenFunktionBasis"},
      {"heating clock reaction 4", f(ncK472TsTasteHeizungsuhr, {0, 0, 0, 4}),
       "TTastenFunktionHeizungsuhr::Erstellen()-Error", enumText("TEnumReaktionBeiTastendruck"),
       "TastenFunktionHeizungsuhr"},
      {"control function reaction 4", f(ncK472TsTasteSteuerfkt, {0, 0, 0, 4, 0}),
       "TTastenFunktionSteuerfkt::Erstellen()-Error", enumText("TEnumReaktionBeiTastendruck"),
       "TastenFunktionSteuerfkt"},
      {"control function 3", f(ncK472TsTasteSteuerfkt, {0, 0, 0, 3, 2}), "TTastenFunktionSteuerfkt::Erstellen()-Error",
       enumText("TEnumFktSteuerfkt"), "TastenFunktionSteuerfkt"},
  };
  // Cases are checked in table order, each with its own fresh build.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Clearing per case makes the count check below see only the boxes raised by this case.
    boxen.clear();
    try {
      Bauen(f.saetze);
      // Reached only when Bauen returns normally, which means the expected check did not fire.
      ADD_FAILURE() << "no failed check";
    } catch (const E_ErrorStr& e) {
      // `rfind(x, 0) == 0` tests that the text starts with `x`: the detail, a newline, the file
      // line under K472Compiler/Source, a newline and "Line: ". The line number after it is not
      // compared, so the test does not depend on where the check sits in the source.
      EXPECT_EQ(e.Text.rfind(f.detail + "\nFile: K472Compiler/Source/" + f.datei + "\nLine: ", 0), 0u) << e.Text;
      // Exactly one box per failed check. The ASSERT ends this case before `boxen[0]` could be
      // read from an empty vector.
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].first, f.caption);
      // The box shows the same text that the exception carries.
      EXPECT_EQ(boxen[0].second, e.Text);
    }
  }
}

// Bauen is never called here, so Einlesen runs on the compiler's source as the fixture constructed
// it. The test expects the filter check to fail.
TEST_F(Tasten, NoSourceIsAFailedCheck) {
  TTastenFunktionen f(&c, &block);
  try {
    f.Einlesen();
    ADD_FAILURE() << "no failed check";
  } catch (const E_ErrorStr& e) {
    // The text must start with the filter call as written, followed by a newline.
    EXPECT_EQ(e.Text.rfind("Compiler->Src->Filter<int>(\"Typ\", ncK472TsTaste)\n", 0), 0u) << e.Text;
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0].first, "TTastenFunktionen::Einlesen()-Error");
  }
}

namespace {

// Rocker `nummer` (Handle 40) with its status record in `modus` and the
// function record `funktion` (Parent 40).
std::vector<TDatenStruktur> WippeMit(std::int32_t nummer, std::int32_t modus, TDatenStruktur funktion) {
  // Fixed handles: the rocker is 40, its status record 41 and the function record 42, with Parent
  // 40 so both records belong to the rocker.
  funktion.Handle = 42;
  funktion.Parent = 40;
  // The record order gives keys 1 to 3 in Bauen: rocker, status record (with `modus` in Param3),
  // then the function.
  return {Wippe(40, nummer), Satz(41, 6921, 40, {0, 0, modus}), funktion};
}

}  // namespace

// Rocker n fills slots 2n-2 and 2n-1. Rocker 4 therefore writes its left side to slot 6 and its
// right side to slot 7, and each case gives both expected slots.
TEST_F(Tasten, RockerEncodersWriteBothSlots) {
  struct Fall {
    const char* name;
    std::int32_t modus;
    TDatenStruktur funktion;
    TBytes links;
    TBytes rechts;
  };
  const std::vector<Fall> faelle = {
      {"no function, status on both sides",
       0,
       Satz(0, ncK472TsWippeKeine, 0),
       {0x00, 0x0A, 0, 0, 0, 0},
       {0x00, 0x0A, 0, 0, 0, 0}},
      {"no function, left status LED",
       1,
       Satz(0, ncK472TsWippeKeine, 0),
       {0x00, 0x0A, 0, 0, 0, 0},
       {0x00, 0x08, 0, 0, 0, 0}},
      {"switching: left on, right off, LEDs off",
       7,
       Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 2}),
       {0x01, 0x48, 0, 0, 0, 0},
       {0x01, 0xC8, 0, 0, 0, 0}},
      {"switching: both toggle with single-surface operation, left LED",
       1,
       MitBool3(Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 3})),
       {0x01, 0x8A, 0, 0x80, 0, 0},
       {0x01, 0x88, 0, 0x80, 0, 0}},
      {"switching: left off, right on, inverted left LED",
       4,
       Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 1}),
       {0x01, 0xCB, 0, 0, 0, 0},
       {0x01, 0x48, 0, 0, 0, 0}},
      {"switching: no telegram, right LED",
       2,
       Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 0}),
       {0x01, 0x08, 0, 0, 0, 0},
       {0x01, 0x0A, 0, 0, 0, 0}},
      {"switching: both off (read back from a device)",
       5,
       Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 4}),
       {0x01, 0xC8, 0, 0, 0, 0},
       {0x01, 0xCB, 0, 0, 0, 0}},
      {"switching: both on",
       3,
       Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 5}),
       {0x01, 0x4B, 0, 0, 0, 0},
       {0x01, 0x4B, 0, 0, 0, 0}},
      {"controller operation, LEDs on",
       6,
       Satz(0, ncK472TsWippeReglerBedienung, 0),
       {0x08, 0xF9, 0, 0x02, 0, 0},
       {0x08, 0xF9, 0, 0x02, 0, 0}},
      {"dimming: the editor's default record",
       0,
       Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 1, 0, 6, 6, 0, 4, 0}),
       {0x02, 0x5A, 0x91, 0x01, 0x04, 0x00},
       {0x02, 0x7A, 0x91, 0x01, 0x04, 0x00}},
      {"dimming: left darker, right brighter, right LED",
       2,
       Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 0, 1, 3, 4, 0, 1, 0}),
       {0x02, 0x38, 0xC3, 0x01, 0x01, 0x00},
       {0x02, 0x1A, 0xC3, 0x01, 0x01, 0x00}},
      {"dimming: both toggle, 1.5 %, every option set, factor 300",
       2,
       MitBool3(Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 1, 0, 2, 0, 0, 1, 300, 6})),
       {0x02, 0x28, 0xF7, 0x9F, 0x2C, 0x00},
       {0x02, 0x2A, 0xF7, 0x9F, 0x2C, 0x00}},
      {"blinds: the editor's default record",
       0,
       Satz(0, ncK472TsWippeJalousie, 0, {0, 0, 1, 0, 3, 0, 0, 6}),
       {0x03, 0x0A, 0x00, 0x00, 0x03, 0x06},
       {0x03, 0x1A, 0x00, 0x00, 0x03, 0x06}},
      {"blinds: Move-Step, left down, 500 ms bases, slat factor 256",
       6,
       Satz(0, ncK472TsWippeJalousie, 0, {0, 0, 0, 2, 7, 1, 2, 256}),
       {0x03, 0x59, 0x44, 0x00, 0x07, 0x00},
       {0x03, 0x49, 0x44, 0x00, 0x07, 0x00}},
      {"blinds: 200 ms bases, single-surface bit",
       7,
       MitBool3(Satz(0, ncK472TsWippeJalousie, 0, {0, 0, 1, 1, 9, 0, 1, 8})),
       {0x03, 0x08, 0x11, 0x80, 0x09, 0x08},
       {0x03, 0x18, 0x11, 0x80, 0x09, 0x08}},
      {"universal value transmitter: the editor's default record",
       0,
       Satz(0, ncK472TsWippeUniversalwertgeber, 0, {0, 0, 0, 0, 10, 0, 10, 10, 0, 127, 255}),
       {0x07, 0x0A, 0x4A, 0x00, 0x0A, 0x00},
       {0x07, 0xCA, 0x7F, 0xFF, 0x0A, 0x00}},
      {"universal value transmitter: reversed, run while held, 5 s, 15 steps, unordered values",
       3,
       Satz(0, ncK472TsWippeUniversalwertgeber, 0, {0, 0, 1, 1, 15, 4, 1, 255, 200, 100, 2}),
       {0x07, 0x8B, 0x9F, 0xC8, 0x01, 0x00},
       {0x07, 0x4B, 0x64, 0x02, 0xFF, 0x00}},
      {"universal value transmitter: time bases 1 s to 3 s",
       7,
       Satz(0, ncK472TsWippeUniversalwertgeber, 0, {0, 0, 0, 0, 1, 3, 5, 6, 253, 254, 255}),
       {0x07, 0x08, 0x81, 0xFD, 0x05, 0x00},
       {0x07, 0xC8, 0xFE, 0xFF, 0x06, 0x00}},
  };
  // As with buttons, every case starts from an empty block and a new source.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const TBytes alle = Bauen(WippeMit(4, f.modus, f.funktion));
    ASSERT_EQ(alle.size(), 84u);
    EXPECT_EQ(Slot(alle, 6), f.links);
    EXPECT_EQ(Slot(alle, 7), f.rechts);
    // Slots 5 and 8 border the rocker's pair and 0 and 13 are the outer slots. All four must stay
    // zero.
    for (std::size_t s : {0u, 5u, 8u, 13u}) EXPECT_EQ(Slot(alle, s), kLeer) << s;
  }
  // None of the valid rocker cases may raise a message box.
  EXPECT_TRUE(boxen.empty());
}

// Buttons 5, 6 and 7 each get a switching function, then rocker 3 is added. Rocker 3 claims slots
// 4 and 5, which buttons 5 and 6 also use.
TEST_F(Tasten, RockerTakesTheSlotsOfItsButtons) {
  std::vector<TDatenStruktur> saetze = {Taste(10, 5), Satz(11, ncK472TsTasteSchalten, 10, {0, 0, 1}),
                                        Taste(20, 6), Satz(21, ncK472TsTasteSchalten, 20, {0, 0, 1}),
                                        Taste(30, 7), Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 1})};
  // The rocker records come after the buttons, with keys 7 to 9, so they are read last.
  for (const TDatenStruktur& ds : WippeMit(3, 6, Satz(0, ncK472TsWippeReglerBedienung, 0))) saetze.push_back(ds);
  const TBytes alle = Bauen(saetze);
  // Slots 4 and 5 hold the rocker's controller bytes instead of the buttons' switching bytes.
  EXPECT_EQ(Slot(alle, 4), (TBytes{0x08, 0xF9, 0, 0x02, 0, 0}));
  EXPECT_EQ(Slot(alle, 5), (TBytes{0x08, 0xF9, 0, 0x02, 0, 0}));
  // Button 7 sits outside the rocker's pair, so slot 6 keeps its switching bytes.
  EXPECT_EQ(Slot(alle, 6), (TBytes{0x01, 0x40, 0, 0, 0, 0}));

  // A rocker without a recognised function record leaves its slots alone.
  saetze = {Taste(10, 13), Satz(11, ncK472TsTasteSchalten, 10, {0, 0, 1}), Wippe(40, 7), Satz(41, 6921, 40)};
  // Rocker 7 would use slots 12 and 13. Since it has only its status record, slot 12 keeps the
  // bytes of button 13.
  EXPECT_EQ(Slot(Bauen(saetze), 12), (TBytes{0x01, 0x40, 0, 0, 0, 0}));
}

// Like the button test, but every case also checks how far the block had grown when the check
// failed.
TEST_F(Tasten, FailedRockerChecksNameTheirCheck) {
  struct Fall {
    const char* name;
    std::int32_t modus;
    TDatenStruktur funktion;  // under rocker 1
    std::string caption;
    std::string detail;
    const char* datei;
    // Every build starts from an empty block, so this counts only the bytes this build wrote.
    // Rocker 1 owns slots 0 and 1, so 6 or more means the left slot was complete.
    std::uint32_t laenge;  // bytes in the block when the check fails
  };
  // Same text builder as in the button test.
  auto enumText = [](const char* typ) { return std::string("Dieses enum '") + typ + "' wird nicht unterstuetzt!"; };
  const std::string schalten = "TWippenFunktionSchalten::Erstellen()-Error";
  const std::string regler = "TWippenFunktionReglerBedienung::Erstellen()-Error";
  const std::string dimmen = "TWippenFunktionDimmen::Erstellen()-Error";
  const std::string jalousie = "TWippenFunktionJalousie::Erstellen()-Error";
  const std::string uwgLesen = "TWippenFunktionUniversalwertgeber::Einlesen-Error";
  const std::string uwg = "TWippenFunktionUniversalwertgeber::Erstellen()-Error";
  const char* uwgDatei = "WippenFunktionUniversalwertgeber";
  // Universal value transmitter record: the default with one field changed.
  auto u = [](std::size_t index, std::int32_t wert) {
    std::vector<std::int32_t> p = {0, 0, 0, 0, 10, 0, 10, 10, 0, 127, 255};
    p[index - 1] = wert;
    TDatenStruktur ds = Satz(0, ncK472TsWippeUniversalwertgeber, 0);
    std::int32_t* felder[] = {&ds.Param1, &ds.Param2, &ds.Param3, &ds.Param4,  &ds.Param5, &ds.Param6,
                              &ds.Param7, &ds.Param8, &ds.Param9, &ds.Param10, &ds.Param11};
    // Copies the eleven values into Param1 to Param11 in order.
    for (std::size_t i = 0; i < p.size(); ++i) *felder[i] = p[i];
    return ds;
  };
  const std::vector<Fall> faelle = {
      {"status mode 8", 8, Satz(0, ncK472TsWippeKeine, 0), "TDbWippeStatus::GetStatusLedByte()-Error",
       "Dieses enum 'TEnumStatusObjektAnzeigenUeber' wird nicht unterstuetzt!", "DbWippeStatus", 1},
      {"switching command 6", 0, Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 6}), schalten,
       enumText("TEnumBefehlDrueckenWippe"), "WippenFunktionSchalten", 1},
      {"switching command -1", 0, Satz(0, ncK472TsWippeSchalten, 0, {0, 0, 255}), schalten,
       enumText("TEnumBefehlDrueckenWippe"), "WippenFunktionSchalten", 1},
      {"controller command 1", 0, Satz(0, ncK472TsWippeReglerBedienung, 0, {0, 0, 1}), regler,
       "Dieses enum 'TEnumBefehlDrueckenWippe = 1 wird nicht unterstützt!", "WippenFunktionReglerBedienung", 3},
      {"controller command -1", 0, Satz(0, ncK472TsWippeReglerBedienung, 0, {0, 0, 255}), regler,
       "Dieses enum 'TEnumBefehlDrueckenWippe = -1 wird nicht unterstützt!", "WippenFunktionReglerBedienung", 3},
      {"dimming command 3", 0, Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 0, 3}), dimmen,
       enumText("TEnumBefehlDrueckenWippe"), "WippenFunktionDimmen", 0},
      {"dimming stop telegram 2", 0, Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 2}), dimmen, enumText("TEnumBool"),
       "WippenFunktionDimmen", 1},
      {"dimming brighter 7", 0, Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 0, 0, 7}), dimmen,
       enumText("TEnumHellerDimmen"), "WippenFunktionDimmen", 2},
      {"dimming darker -1", 0, Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 0, 0, 0, -1}), dimmen,
       enumText("TEnumDunklerDimmen"), "WippenFunktionDimmen", 2},
      {"dimming time base 2", 0, Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 0, 0, 0, 0, 2}), dimmen,
       enumText("TEnumSchaltenDimmenBasis"), "WippenFunktionDimmen", 3},
      {"dimming repetition 2", 0, Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 2}), dimmen,
       enumText("TEnumTelegrammWiederholung"), "WippenFunktionDimmen", 3},
      {"dimming interval 7", 0, Satz(0, ncK472TsWippeDimmen, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}), dimmen,
       enumText("TEnumZeitZwischenDimmtelegrammen"), "WippenFunktionDimmen", 3},
      {"blinds command 2", 0, Satz(0, ncK472TsWippeJalousie, 0, {0, 0, 0, 0, 0, 2}), jalousie,
       enumText("TEnumBefehlDrueckenWippe"), "WippenFunktionJalousie", 0},
      {"blinds concept 2", 0, Satz(0, ncK472TsWippeJalousie, 0, {0, 0, 2}), jalousie, enumText("TEnumBedienKonzept"),
       "WippenFunktionJalousie", 1},
      {"blinds slat time base 3", 0, Satz(0, ncK472TsWippeJalousie, 0, {0, 0, 0, 0, 0, 0, 3}), jalousie,
       enumText("TEnumLamellenverstellzeitBasis"), "WippenFunktionJalousie", 2},
      {"blinds short/long time base 3", 0, Satz(0, ncK472TsWippeJalousie, 0, {0, 0, 0, 3}), jalousie,
       enumText("TEnumStepMoveZeitBasis"), "WippenFunktionJalousie", 2},
      {"steps 0", 0, u(5, 0), uwgLesen, "nAnzahlStufen=0 < 1", uwgDatei, 0},
      {"steps 16", 0, u(5, 16), uwgLesen, "nAnzahlStufen=16 > 15", uwgDatei, 0},
      {"factor 1 of 0", 0, u(7, 0), uwgLesen, "nZeitfaktorTeilbereich1=0 < 1", uwgDatei, 0},
      {"factor 2 of 256", 0, u(8, 256), uwgLesen, "nZeitfaktorTeilbereich2=256 > 255", uwgDatei, 0},
      {"start -1", 0, u(9, -1), uwgLesen, "nStartWert=-1 < 0", uwgDatei, 0},
      {"start 254", 0, u(9, 254), uwgLesen, "nStartWert=254 > 253", uwgDatei, 0},
      {"support 0", 0, u(10, 0), uwgLesen, "nStuetzWert=0 < 1", uwgDatei, 0},
      {"support 255", 0, u(10, 255), uwgLesen, "nStuetzWert=255 > 254", uwgDatei, 0},
      {"target 1", 0, u(11, 1), uwgLesen, "nZielWert=1 < 2", uwgDatei, 0},
      {"target 256", 0, u(11, 256), uwgLesen, "nZielWert=256 > 255", uwgDatei, 0},
      {"direction 2", 0, u(3, 2), uwg, enumText("TEnumWirkungssinnLinkeTaste"), uwgDatei, 1},
      {"run time base 5", 0, u(6, 5), uwg, enumText("TEnumZeitbasisDurchlauf"), uwgDatei, 2},
      {"reaction 2, in the right slot", 0, u(4, 2), uwg, enumText("TEnumReaktionTastendruck"), uwgDatei, 7},
  };
  // Each case installs rocker 1 with the case's status mode and function record.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Clearing per case makes the one-box check count only this case.
    boxen.clear();
    try {
      Bauen(WippeMit(1, f.modus, f.funktion));
      ADD_FAILURE() << "no failed check";
    } catch (const E_ErrorStr& e) {
      // Same prefix check as for buttons: detail, newline, file line, newline, "Line: ". The line
      // number is not compared.
      EXPECT_EQ(e.Text.rfind(f.detail + "\nFile: K472Compiler/Source/" + f.datei + "\nLine: ", 0), 0u) << e.Text;
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].first, f.caption);
      EXPECT_EQ(boxen[0].second, e.Text);
      // `block` is the one Bauen replaced for this case, so its length is what was written before
      // the throw. For example, 7 in the last case is the left slot's 6 bytes plus one byte of the
      // right slot.
      EXPECT_EQ(block.GetLength(), f.laenge);
    }
  }
  // A rocker without its status record.
  boxen.clear();
  // The rocker has only its function record (handle 42, Parent 40) and no status record, so
  // reading the rocker's status fails.
  EXPECT_THROW(Bauen({Wippe(40, 1), Satz(42, ncK472TsWippeSchalten, 40)}), E_ErrorStr);
  ASSERT_EQ(boxen.size(), 1u);
  // Only the caption is checked here; the text of this failure is not compared.
  EXPECT_EQ(boxen[0].first, "TDbWippeStatus::Einlesen()-Error");
}
