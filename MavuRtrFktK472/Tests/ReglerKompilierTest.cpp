// The compiled controller block follows the grid: the controller and its
// four setting objects write their records through a scripted main window,
// the compiler's controller generator reads those records, and a change of
// the operating mode or of the loop count in the grid shows in the block.
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>
#include <ReglerFunktionalitaet.h>
#include <ReglerRaumtemperaturMessung.h>
#include <ReglerSollwerte.h>
#include <ReglerStellgroessenStatusAusgabe.h>

#include <Assembler.h>
#include <DatenManager.h>
#include <WinUser.h>

#include "Compiler.h"
#include "ParameterRegler.h"

#include <memory>
#include <string>
#include <vector>

using namespace MavuRtrFktK472;

namespace {
constexpr int kSystem = 1;
constexpr int kRegler = 20;

struct ReglerKompilieren : ::testing::Test {
  TFakeMainWindow wnd;
  TReglerFunktion regler{&wnd, kSystem, 5, "Regler", kRegler};
  TReglerSollwerte sollwerte{&wnd, kSystem, kRegler, "Sollwerte", 24};
  TReglerFunktionalitaet funktionalitaet{&wnd, kSystem, kRegler, "Funktionalität", 26};
  TReglerRaumtemperaturMessung messung{&wnd, kSystem, kRegler, "Messung", 27};
  TReglerStellgroessenStatusAusgabe ausgabe{&wnd, kSystem, kRegler, "Ausgabe", 28};
  TDrawGridSE grid;
  std::vector<std::string> boxen;

  void SetUp() override {
    wnd.HighAccess = true;
    for (TDataBasis* o : std::initializer_list<TDataBasis*>{&regler, &sollwerte, &funktionalitaet, &messung, &ausgabe})
      wnd.Register(o);
    wnd.OnDatenTransport = [](tagRecDatenTransport& t) -> LRESULT {
      return t.Kind == DT_CHECK_IF_DELETE_OBJECTS_ALLOWED || t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER;
    };
    // The device instance's part of a mode change: the output takes normal
    // senses and its record is written again.
    wnd.OnDevice = [this](tagWmUserDevice& d) -> LRESULT {
      if (d.Kind == TReglerFunktion::DeviceUpdateStellgroessenStatusAusgabe) {
        ausgabe.ModifyValueAusgabeStellgroessen();
        Schreibe(ausgabe);
      }
      return 1;
    };
    SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
      boxen.push_back(text);
      return IDOK;
    });
    for (TDataBasis* o : std::initializer_list<TDataBasis*>{&regler, &sollwerte, &funktionalitaet, &messung, &ausgabe})
      Schreibe(*o);
  }
  void TearDown() override { SetMessageBoxHandler({}); }

  void Schreibe(TDataBasis& o) {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, o.GetParent()), o.Handle));
    o.Write(*r);
  }
  // The controller block compiled from the records as they are now.
  std::vector<std::uint8_t> Block() {
    TDatenManager<TDatenStruktur> quelle(wnd.Records, nullptr);
    K472Compiler::TCompiler compiler(nullptr, &quelle, nullptr, nullptr, nullptr);
    TAsmBlock block("UserParameterRegler", nullptr, true);
    K472Compiler::TParameterRegler gen(&compiler, &block);
    gen.Einlesen();
    EXPECT_TRUE(gen.fGefunden);
    gen.Erstellen();
    return std::vector<std::uint8_t>(block.GetData(), block.GetData() + block.GetLength());
  }
  void Waehle(int tag, int wert) {
    grid.Clear();
    regler.BuildInfoWindow(&grid, nullptr, false, -1, -1);
    const int zeile = grid.FindRow(tag);
    ASSERT_GE(zeile, 0) << tag;
    ASSERT_TRUE(grid.ChooseComboValue(1, zeile, wert));
    wnd.Pump();
  }
};
}  // namespace

TEST_F(ReglerKompilieren, BlockFollowsModeAndLoopChanges) {
  const auto vorher = Block();
  ASSERT_EQ(vorher.size(), 78u);
  // Byte 0: loops in bit 4, mode + 1 in bits 0..3.
  EXPECT_EQ(vorher[0] & 0x1F, 0x01);
  EXPECT_TRUE(boxen.empty());

  Waehle(2, 1);  // "Kühlen"
  const auto kuehlen = Block();
  EXPECT_EQ(kuehlen[0] & 0x1F, 0x02);
  EXPECT_NE(kuehlen, vorher);

  Waehle(2, 5);  // "Grund- /Zusatz- Heizen/Kühlen"
  EXPECT_EQ(Block()[0] & 0x1F, 0x06);

  // Two loops force "Heizen".
  Waehle(1, 1);
  EXPECT_EQ(regler.GetValueOfReglerBetriebsart(), 0);
  EXPECT_EQ(Block()[0] & 0x1F, 0x11);
  Waehle(55, 1);
  EXPECT_EQ(Block()[0] & 0x1F, 0x12);
  EXPECT_TRUE(boxen.empty());

  // A refused change leaves the block as it was.
  const auto stand = Block();
  wnd.OnDatenTransport = [](tagRecDatenTransport& t) -> LRESULT {
    return t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER;
  };
  Waehle(1, 0);
  EXPECT_EQ(Block(), stand);
}
