// The function slots: which encoder fills which slot, the six bytes of each
// encoder, and every failed check with its caption and text.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include <Assembler.h>
#include <Classes.h>
#include <WinUser.h>

#include "Compiler.h"
#include "TastenFunktionen.h"

using namespace K472Compiler;

namespace {

using TQuelle = TDatenManager<TDatenStruktur>;
using TBytes = std::vector<std::uint8_t>;

TDatenStruktur Satz(std::int32_t handle, std::int16_t typ, std::int32_t parent,
                    std::initializer_list<std::int32_t> params = {}) {
  TDatenStruktur ds;
  ds.Handle = handle;
  ds.Typ = typ;
  ds.Parent = parent;
  ds.System = 1;
  std::int32_t* felder[] = {&ds.Param1, &ds.Param2, &ds.Param3,  &ds.Param4,  &ds.Param5,  &ds.Param6,
                            &ds.Param7, &ds.Param8, &ds.Param9,  &ds.Param10, &ds.Param11, &ds.Param12};
  std::size_t i = 0;
  for (std::int32_t p : params) *felder[i++] = p;
  return ds;
}

// A button record with number `nummer`.
TDatenStruktur Taste(std::int32_t handle, std::int32_t nummer) {
  return Satz(handle, ncK472TsTaste, 1, {0, 0, 0, 0, nummer});
}
// A rocker record with number `nummer`.
TDatenStruktur Wippe(std::int32_t handle, std::int32_t nummer) {
  return Satz(handle, ncK472TsWippe, 1, {0, 0, 0, 0, nummer});
}

struct Tasten : ::testing::Test {
  TMemoryStream output;
  TCompiler c{nullptr, nullptr, nullptr, nullptr, &output};
  TAsmKlasse klasse{"UserParameterFunktionen", 20, 0x33C, 0x38F, akDaten};
  TAsmBlock block{"UserParameterFunktionen", &klasse, true};
  std::vector<std::pair<std::string, std::string>> boxen;  // caption, text

  void SetUp() override {
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      boxen.emplace_back(caption, text);
      return IDOK;
    });
  }
  void TearDown() override { SetMessageBoxHandler({}); }

  // Reads and builds the slots of `saetze` (keys 1, 2, ... in that order)
  // into a fresh block.
  TBytes Bauen(std::vector<TDatenStruktur> saetze) {
    TQuelle::TMap map;
    std::int32_t key = 0;
    for (const TDatenStruktur& ds : saetze) map.emplace(++key, ds);
    delete c.Src;
    c.Src = new TQuelle(map, nullptr);
    block = TAsmBlock{"UserParameterFunktionen", &klasse, true};
    TTastenFunktionen f(&c, &block);
    f.Einlesen();
    f.Erstellen();
    return TBytes(block.GetData(), block.GetData() + block.GetLength());
  }
  // The six bytes of slot `s`.
  TBytes Slot(const TBytes& alle, std::size_t s) {
    return TBytes(alle.begin() + static_cast<std::ptrdiff_t>(6 * s), alle.begin() + static_cast<std::ptrdiff_t>(6 * s + 6));
  }
};

const TBytes kLeer = {0, 0, 0, 0, 0, 0};

}  // namespace

TEST_F(Tasten, ProjectWithoutButtonsGivesFourteenEmptySlots) {
  EXPECT_EQ(Bauen({}), TBytes(84, 0x00));
}

TEST_F(Tasten, ButtonEncodersWriteTheirSlot) {
  struct Fall {
    const char* name;
    TDatenStruktur funktion;  // under button 3 (Handle 30)
    TBytes slot;
  };
  const std::vector<Fall> faelle = {
      {"no function, LED on", Satz(31, ncK472TsTasteKeine, 30, {0, 0, 1}), {0x00, 0x01, 0, 0, 0, 0}},
      {"no function, LED inverted status", Satz(31, ncK472TsTasteKeine, 30, {0, 0, 3}), {0x00, 0x03, 0, 0, 0, 0}},
      {"switching: toggle, nothing, operation display", Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 2, 0, 4}),
       {0x01, 0x84, 0, 0, 0, 0}},
      {"switching: off, on, LED 6", Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 3, 1, 6}), {0x01, 0xD6, 0, 0, 0, 0}},
      {"switching: a field of 258 keeps its low byte", Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 258, 0, 0}),
       {0x01, 0x80, 0, 0, 0, 0}},
      {"dimming: stop, toggle, 100 %, 200 ms, 400 ms, factor 4",
       Satz(31, ncK472TsTasteDimmen, 30, {0, 0, 0, 1, 2, 2, 6, 6, 1, 4, 2}), {0x02, 0x62, 0x91, 0x13, 0x04, 0x00}},
      {"dimming: darker, 1.5 %, repetition, 2 s, factor 255",
       Satz(31, ncK472TsTasteDimmen, 30, {0, 0, 1, 0, 0, 0, 0, 0, 0, 255, 6}), {0x02, 0x30, 0xF7, 0x0F, 0xFF, 0x00}},
      {"dimming: brighter, LED 5, factor 256 is written as 0",
       Satz(31, ncK472TsTasteDimmen, 30, {0, 0, 0, 0, 1, 5, 3, 4, 0, 256, 0}), {0x02, 0x15, 0xC3, 0x01, 0x00, 0x00}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const TBytes alle = Bauen({Taste(30, 3), f.funktion});
    ASSERT_EQ(alle.size(), 84u);
    EXPECT_EQ(Slot(alle, 2), f.slot);
    for (std::size_t s : {0u, 1u, 3u, 13u}) EXPECT_EQ(Slot(alle, s), kLeer) << s;
  }
  EXPECT_TRUE(boxen.empty());
}

TEST_F(Tasten, RecordsFindTheirSlots) {
  const TDatenStruktur schalten = Satz(0, ncK472TsTasteSchalten, 0, {0, 0, 1, 0, 0});  // 01 40
  const TDatenStruktur keine = Satz(0, ncK472TsTasteKeine, 0, {0, 0, 1});                 // 00 01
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
  EXPECT_EQ(Slot(alle, 4), (TBytes{0x01, 0x40, 0, 0, 0, 0}));
  EXPECT_EQ(Slot(alle, 5), (TBytes{0x01, 0x40, 0, 0, 0, 0}));

  // A button without any function record stays empty.
  EXPECT_EQ(Bauen({Taste(10, 7)}), TBytes(84, 0x00));
}

TEST_F(Tasten, FailedChecksNameTheirCheck) {
  struct Fall {
    const char* name;
    std::vector<TDatenStruktur> saetze;
    std::string caption;
    std::string detail;
    const char* datei;
  };
  const std::string taste = "TTastenFunktionen::TastenFunktionEinlesen()-Error";
  const std::string wippe = "TTastenFunktionen::WippenFunktionEinlesen()-Error";
  const std::string led = "TTastenFunktionBasis::GetStatusLedByte()-Error";
  const std::string schalten = "TTastenFunktionSchalten::Erstellen()-Error";
  const std::string dimmen = "TTastenFunktionDimmen::Erstellen()-Error";
  auto dim = [](std::initializer_list<std::int32_t> p) {
    return std::vector<TDatenStruktur>{Taste(30, 3), Satz(31, ncK472TsTasteDimmen, 30, p)};
  };
  auto enumText = [](const char* typ) { return std::string("Dieses enum '") + typ + "' wird nicht unterstuetzt!"; };
  const std::vector<Fall> faelle = {
      {"button 0", {Taste(10, 0)}, taste, "DsTaste->TTSTASTE_DS0_TastenNummer < 1", "TastenFunktionen"},
      {"button 15", {Taste(10, 15)}, taste, "DsTaste->TTSTASTE_DS0_TastenNummer > MAX_ANZAHL_TASTEN_FUNKTIONEN",
       "TastenFunktionen"},
      {"button -1", {Taste(10, -1)}, taste, "DsTaste->TTSTASTE_DS0_TastenNummer > MAX_ANZAHL_TASTEN_FUNKTIONEN",
       "TastenFunktionen"},
      {"rocker 0", {Wippe(10, 0)}, wippe, "DsTaste->TTSWIPPE_DS0_WippenNummer < 1", "TastenFunktionen"},
      {"rocker 8", {Wippe(10, 8)}, wippe, "DsTaste->TTSWIPPE_DS0_WippenNummer > (MAX_TASTEN_FUNKTIONEN/2)",
       "TastenFunktionen"},
      {"LED 7", {Taste(30, 3), Satz(31, ncK472TsTasteKeine, 30, {0, 0, 7})}, led,
       "unbekannte 'TEnumFktStatusLed'", "TastenFunktionBasis"},
      {"LED 255", {Taste(30, 3), Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 0, 0, 255})}, led,
       "unbekannte 'TEnumFktStatusLed'", "TastenFunktionBasis"},
      {"press 4", {Taste(30, 3), Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 4, 0, 0})}, schalten,
       enumText("TEnumFktTasteGedrueckt"), "TastenFunktionSchalten"},
      {"release -1", {Taste(30, 3), Satz(31, ncK472TsTasteSchalten, 30, {0, 0, 0, -1, 0})}, schalten,
       enumText("TEnumFktTasteLosgelassen"), "TastenFunktionSchalten"},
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
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    boxen.clear();
    try {
      Bauen(f.saetze);
      ADD_FAILURE() << "no failed check";
    } catch (const E_ErrorStr& e) {
      EXPECT_EQ(e.Text.rfind(f.detail + "\nFile: K472Compiler/Source/" + f.datei + "\nLine: ", 0), 0u) << e.Text;
      ASSERT_EQ(boxen.size(), 1u);
      EXPECT_EQ(boxen[0].first, f.caption);
      EXPECT_EQ(boxen[0].second, e.Text);
    }
  }
}

TEST_F(Tasten, NoSourceIsAFailedCheck) {
  TTastenFunktionen f(&c, &block);
  try {
    f.Einlesen();
    ADD_FAILURE() << "no failed check";
  } catch (const E_ErrorStr& e) {
    EXPECT_EQ(e.Text.rfind("Compiler->Src->Filter<int>(\"Typ\", ncK472TsTaste)\n", 0), 0u) << e.Text;
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0].first, "TTastenFunktionen::Einlesen()-Error");
  }
}
