// The controller's grid: the row sets of every operating mode, loop count,
// control kind and access mode; the handlers with their requests and posted
// messages; the operating-mode and loop changes with scripted refusals.
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using MavuRtrFktK472::TReglerFunktion;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 5;
constexpr int kHandle = 20;

// Stored settings of the controller (main record, S1, S3).
struct Einstellung {
  int betriebsart = 0, regelkreise = 0, heiz = 0, kuehl = 0, heizung = 0, kuehlung = 0;
  int zusatzHeiz = 0, zusatzKuehl = 2, zusatzheizung = 0, zusatzkuehlung = 0;
  int hkUmschaltung = 0, frostHitze = 0, frostAuto = 0, sperrbar = 0;
  bool gemeinsam = false;
  int heizRk2 = 0, kuehlRk2 = 0, heizungRk2 = 0, kuehlungRk2 = 0;
};

struct ReglerGrid : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktion> regler;
  TDrawGridSE grid;
  // Scripted answers: deletion check, object change, device request kinds.
  LRESULT loeschenAntwort = 1;
  LRESULT objektAntwort = 1;
  std::map<int, LRESULT> deviceAntwort = {{8, 1}, {10, 1}, {14, 1}, {15, 1}};
  // Every request in order, as text: "check 3150,3160,...", "set 3160=0",
  // "device 8".
  std::vector<std::string> ablauf;

  void SetUp() override {
    regler = std::make_unique<TReglerFunktion>(&wnd, kSystem, kParent, "Regler", kHandle);
    wnd.Register(regler.get());
    wnd.HighAccess = true;
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      if (t.Kind == DT_CHECK_IF_DELETE_OBJECTS_ALLOWED) {
        std::string s = "check ";
        for (int o : *static_cast<std::list<int>*>(t.Data)) s += std::to_string(o) + ",";
        ablauf.push_back(s);
        return loeschenAntwort;
      }
      if (t.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) {
        ablauf.push_back("set " + std::to_string(t.Value2) + "=" + std::to_string(t.Value3));
        return objektAntwort;
      }
      return 0;
    };
    wnd.OnDevice = [this](tagWmUserDevice& d) -> LRESULT {
      ablauf.push_back("device " + std::to_string(d.Kind) + (d.Flag ? " ask" : ""));
      return deviceAntwort[d.Kind];
    };
  }
  void Laden(const Einstellung& e) {
    wnd.Records.clear();
    TDatenStruktur& h = wnd.AddRecord(kHandle, 6922, kSystem, kParent);
    h.Param4 = e.betriebsart;
    h.Param5 = e.sperrbar;
    h.Param8 = e.hkUmschaltung;
    h.Param11 = e.frostAuto;
    h.Param13 = 20;
    h.Param15 = e.regelkreise;
    h.Param16 = e.heiz;
    h.Param17 = e.heizung;
    h.Param18 = e.kuehl;
    h.Param19 = e.kuehlung;
    h.Bool4 = e.gemeinsam;
    h.Next = 21;
    TDatenStruktur& s1 = wnd.AddRecord(21, 2, kSystem, kHandle);
    s1.Param2 = 33;  // bands and reset times that no preset gives
    s1.Param3 = 77;
    s1.Param5 = 34;
    s1.Param6 = 78;
    s1.Param4 = 5;
    s1.Param7 = 5;
    s1.Param8 = -5;
    s1.Param9 = -5;
    s1.Param10 = e.zusatzHeiz;
    s1.Param11 = e.zusatzKuehl;
    s1.Param12 = e.zusatzheizung;
    s1.Param13 = e.zusatzkuehlung;
    s1.Param14 = e.frostHitze;
    s1.Next = 22;
    TDatenStruktur& s2 = wnd.AddRecord(22, 2, kSystem, kHandle);
    s2.Param2 = 35;
    s2.Param3 = 79;
    s2.Param6 = 36;
    s2.Param7 = 80;
    s2.Next = 23;
    TDatenStruktur& s3 = wnd.AddRecord(23, 2, kSystem, kHandle);
    s3.Param2 = e.heizRk2;
    s3.Param3 = e.kuehlRk2;
    s3.Param4 = e.heizungRk2;
    s3.Param5 = e.kuehlungRk2;
    s3.Param6 = 37;
    s3.Param7 = 81;
    s3.Param10 = 38;
    s3.Param11 = 82;
    regler->InitFromDB(h);
  }
  std::vector<int> Tags() {
    grid.Clear();
    regler->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    for (int i = 0; i < grid.RowCount(); ++i) tags.push_back(grid.Row(i).Tag);
    return tags;
  }
  void Baue() {
    grid.Clear();
    regler->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    wnd.Pump();
    wnd.ClearLog();
    ablauf.clear();
  }
  bool Waehle(int tag, int wert) {
    const int zeile = grid.FindRow(tag);
    if (zeile < 0) return false;
    return grid.ChooseComboValue(1, zeile, wert);
  }
  TDatenStruktur& Haupt() { return *wnd.Record(kHandle); }
  TDatenStruktur& Neben(int n) { return *wnd.Chain(kHandle).at(static_cast<size_t>(n - 1)); }
};

constexpr int W = 59;  // title "Weitere Einstellungen"
}  // namespace

TEST_F(ReglerGrid, RowSets) {
  struct Fall {
    const char* name;
    std::function<void(Einstellung&)> setze;
    std::vector<int> tags;
    bool vollzugriff = true;
  };
  const std::vector<int> weitereFenster = {W, 37, 38, 72, 42, 46};
  auto plus = [&](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Fall faelle[] = {
      {"without full access", [](Einstellung&) {}, plus({56, 0}, weitereFenster), false},
      {"heating PI", [](Einstellung&) {}, plus({56, 0, 1, 2, 3, 4}, weitereFenster)},
      {"heating by parameters", [](Einstellung& e) { e.heizung = 5; }, plus({56, 0, 1, 2, 3, 4, 5, 6}, weitereFenster)},
      {"heating 2-point", [](Einstellung& e) { e.heiz = 2; }, plus({56, 0, 1, 2, 3, 7, 8}, weitereFenster)},
      {"cooling PWM by parameters", [](Einstellung& e) { e.betriebsart = 1; e.kuehl = 1; e.kuehlung = 3; },
       plus({56, 0, 1, 2, 9, 10, 11, 12}, weitereFenster)},
      {"cooling 2-point", [](Einstellung& e) { e.betriebsart = 1; e.kuehl = 2; },
       plus({56, 0, 1, 2, 9, 13, 14}, weitereFenster)},
      // Automatic switch-over: no upper heating, no lower cooling limit.
      {"heat and cool, separate, 2-point, automatic",
       [](Einstellung& e) { e.betriebsart = 2; e.heiz = 2; e.kuehl = 2; },
       {56, 0, 1, 2, 15, 3, 8, 9, 13, W, 37, 38, 72, 42, 41, 44, 45, 46}},
      {"heat and cool, separate, 2-point, by object",
       [](Einstellung& e) { e.betriebsart = 2; e.heiz = 2; e.kuehl = 2; e.hkUmschaltung = 1; },
       {56, 0, 1, 2, 15, 3, 7, 8, 9, 13, 14, W, 37, 38, 72, 42, 41, 43, 46}},
      {"heat and cool, common, PI",
       [](Einstellung& e) { e.betriebsart = 2; e.gemeinsam = true; e.heizung = 5; },
       {56, 0, 1, 2, 15, 16, 4, 5, 6, 10, W, 37, 38, 72, 42, 41, 44, 45, 46}},
      {"heat and cool, common, 2-point, automatic",
       [](Einstellung& e) { e.betriebsart = 2; e.gemeinsam = true; e.heiz = e.kuehl = 2; },
       {56, 0, 1, 2, 15, 16, 8, 13, W, 37, 38, 72, 42, 41, 44, 45, 46}},
      {"basic and additional heating, 2-point basic",
       [](Einstellung& e) { e.betriebsart = 3; e.heiz = 2; e.zusatzheizung = 5; },
       plus({56, 0, 1, 2, 17, 18, 22, 23, 24, 25, 26, 27}, weitereFenster)},
      {"basic and additional cooling",
       [](Einstellung& e) { e.betriebsart = 4; e.kuehl = 2; e.zusatzKuehl = 0; e.zusatzkuehlung = 3; },
       plus({56, 0, 1, 2, 17, 47, 31, 32, 50, 33, 51, 52}, weitereFenster)},
      {"all four stages separate, 2-point, automatic",
       [](Einstellung& e) { e.betriebsart = 5; e.heiz = e.kuehl = e.zusatzHeiz = e.zusatzKuehl = 2; },
       {56, 0, 1, 2, 17, 15, 18, 23, 24, 29, 47, 31, 50, 34, W, 37, 38, 72, 42, 41, 44, 45, 46}},
      {"all four stages common, by object",
       [](Einstellung& e) {
         e.betriebsart = 5; e.gemeinsam = true; e.hkUmschaltung = 1; e.heiz = e.kuehl = 2; e.kuehlung = 3;
       },
       {56, 0, 1, 2, 17, 15, 53, 22, 23, 31, 32, 54, 25, 33, W, 37, 38, 72, 42, 41, 43, 46}},
      {"two loops heating",
       [](Einstellung& e) { e.regelkreise = 1; e.heizRk2 = 2; },
       plus({56, 0, 1, 55, 57, 3, 4, 58, 60, 64, 65}, weitereFenster)},
      {"two loops cooling",
       [](Einstellung& e) { e.regelkreise = 1; e.betriebsart = 1; e.kuehlungRk2 = 3; },
       plus({56, 0, 1, 55, 57, 9, 10, 58, 66, 67, 68, 69}, weitereFenster)},
      {"frost automatic on",
       [](Einstellung& e) { e.frostHitze = 1; e.frostAuto = 3; },
       {56, 0, 1, 2, 3, 4, W, 37, 38, 72, 39, 40, 46}},
      {"frost automatic off", [](Einstellung& e) { e.frostHitze = 1; },
       {56, 0, 1, 2, 3, 4, W, 37, 38, 72, 39, 46}},
  };
  for (const Fall& f : faelle) {
    Einstellung e;
    f.setze(e);
    Laden(e);
    wnd.HighAccess = f.vollzugriff;
    EXPECT_EQ(Tags(), f.tags) << f.name;
  }
}

TEST_F(ReglerGrid, FirstRowFlagColumnsAndActiveCell) {
  Laden({});
  regler->BuildInfoWindow(nullptr, nullptr, false, 1, 1);
  EXPECT_TRUE(wnd.Posted.empty());
  regler->BuildInfoWindow(&grid, nullptr, false, 1, 3);
  EXPECT_EQ(grid.GetColCount(), 2);
  ASSERT_GT(grid.RowCount(), 2);
  EXPECT_FALSE(grid.Row(0).Flag);
  for (int i = 1; i < grid.RowCount(); ++i) EXPECT_TRUE(grid.Row(i).Flag) << i;
  wnd.Pump();
  ASSERT_EQ(wnd.Posted.size(), 1u);
  EXPECT_EQ(wnd.Posted[0].Msg, WM_USER_SETACTIVECELL);
  regler->BeginGlobalParameter();
  grid.Clear();
  regler->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  EXPECT_EQ(grid.GetColCount(), 3);
}

TEST_F(ReglerGrid, GroupTitleClicksActOnEveryOtherCall) {
  Laden({});
  Baue();
  grid.ClickGroupTitle(0, grid.FindRow(56));
  grid.ClickGroupTitle(0, grid.FindRow(56));
  wnd.Pump();
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  // Group 1 closed: only its title, then group 4.
  EXPECT_EQ(Tags(), (std::vector<int>{56, W, 37, 38, 72, 42, 46}));
  grid.ClickGroupTitle(0, grid.FindRow(56));  // ignored (latch)
  grid.ClickGroupTitle(0, grid.FindRow(56));  // opens again
  EXPECT_EQ(Tags().size(), 12u);
}

TEST_F(ReglerGrid, KindPresetsAndPlainRows) {
  Laden({});
  Baue();
  // Unchanged value: nothing.
  wnd.Pump();
  wnd.ClearLog();
  EXPECT_TRUE(Waehle(4, 0));
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
  EXPECT_EQ(Neben(1).Param2, 33);

  struct Fall {
    int tag, wert, band, zeit;
  };
  // Heating kinds: band / reset time into S1 Param2 / Param3.
  for (const Fall& f : {Fall{4, 1, 50, 240}, Fall{4, 2, 40, 100}, Fall{4, 3, 40, 90}, Fall{4, 4, 40, 90},
                        Fall{4, 0, 50, 150}}) {
    Baue();
    ASSERT_TRUE(Waehle(f.tag, f.wert));
    wnd.Pump();
    EXPECT_EQ(Haupt().Param17, f.wert);
    EXPECT_EQ(Neben(1).Param2, f.band) << f.wert;
    EXPECT_EQ(Neben(1).Param3, f.zeit) << f.wert;
    EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_TRUE(ablauf.empty());
  }
  // "Über Regelparameter" keeps both and shows their rows.
  Neben(1).Param2 = 61;
  Neben(1).Param3 = 62;
  regler->InitFromDB(Haupt());
  Baue();
  ASSERT_TRUE(Waehle(4, 5));
  EXPECT_EQ(Neben(1).Param2, 61);
  EXPECT_EQ(Neben(1).Param3, 62);
  const auto tags = Tags();
  EXPECT_NE(std::find(tags.begin(), tags.end(), 5), tags.end());

  // Valve protection: write and refresh the other windows only.
  Baue();
  ASSERT_TRUE(Waehle(46, 1));
  wnd.Pump();
  EXPECT_TRUE(Haupt().Bool3);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(ReglerGrid, SpinRowsTakenOnLeaving) {
  Einstellung e;
  e.heizung = 5;
  Laden(e);
  Baue();
  const int zeile = grid.FindRow(5);
  ASSERT_GE(zeile, 0);
  grid.TypeSpinValue(1, zeile, 33);  // unchanged
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
  grid.TypeSpinValue(1, zeile, 90);
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());  // not before leaving
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(Neben(1).Param2, 90);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
  // A negative limit through the 16-bit value.
  Einstellung z;
  z.heiz = 2;
  Laden(z);
  Baue();
  grid.TypeSpinValue(1, grid.FindRow(8), -77);
  grid.LeaveCell();
  EXPECT_EQ(Neben(1).Param8, -77);
}

TEST_F(ReglerGrid, ObjectRowsAndTheirRefusals) {
  Laden({});
  Baue();
  // Operating-mode switch-over: 3050 set 2, 3060 set 0, after asking.
  ASSERT_TRUE(Waehle(0, 1));
  wnd.Pump();
  EXPECT_EQ(ablauf, (std::vector<std::string>{"check 3050,3060,", "set 3050=2", "set 3060=0"}));
  EXPECT_EQ(Haupt().Param3, 1);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));

  // Refused: the old value back, nothing written, only the view refreshed.
  loeschenAntwort = 0;
  Baue();
  ASSERT_TRUE(Waehle(3, 1));
  wnd.Pump();
  EXPECT_EQ(Haupt().Param16, 0);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  regler->Write(Haupt());
  EXPECT_EQ(Haupt().Param16, 0);
  loeschenAntwort = 1;

  // Frost automatic: "Über Fensterstatus" resets the automatic's rate.
  Einstellung e;
  e.frostHitze = 1;
  e.frostAuto = 4;
  Laden(e);
  Baue();
  ASSERT_TRUE(Waehle(72, 0));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3080=1"}));
  EXPECT_EQ(Neben(1).Param14, 0);
  EXPECT_EQ(Haupt().Param11, 0);

  // Switch-over back to "Automatisch" resets the mode after reset.
  Einstellung h;
  h.betriebsart = 2;
  h.hkUmschaltung = 1;
  Laden(h);
  Haupt().Param9 = 2;
  regler->InitFromDB(Haupt());
  Baue();
  ASSERT_TRUE(Waehle(41, 0));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3090=1"}));
  EXPECT_EQ(Haupt().Param8, 0);
  EXPECT_EQ(Haupt().Param9, 0);

  // Lock by bus: the button check first; its refusal keeps the old value.
  Laden({});
  Baue();
  deviceAntwort[10] = 0;
  ASSERT_TRUE(Waehle(37, 2));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"device 10"}));
  EXPECT_EQ(regler->GetValueOfReglerBedienungSperrbar(), 0);
  deviceAntwort[10] = 1;
  Baue();
  ASSERT_TRUE(Waehle(37, 2));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"device 10", "set 3130=1"}));
  EXPECT_EQ(Haupt().Param5, 2);

  // A common kind goes into heating and cooling.
  Einstellung g;
  g.betriebsart = 2;
  g.gemeinsam = true;
  Laden(g);
  Baue();
  ASSERT_TRUE(Waehle(16, 1));
  EXPECT_EQ(Haupt().Param16, 1);
  EXPECT_EQ(Haupt().Param18, 1);
  EXPECT_EQ(ablauf.front(), "check 3160,3200,3170,3210,");
}

TEST_F(ReglerGrid, ModeChangeHeatingToCooling) {
  Laden({});
  Baue();
  ASSERT_TRUE(Waehle(2, 1));
  wnd.Pump();
  EXPECT_EQ(ablauf, (std::vector<std::string>{
                        "check 3150,3160,3200,3170,3210,3180,3220,3190,3230,3090,3110,3120,", "device 8",
                        "set 3150=0", "set 3160=0", "set 3200=0", "set 3170=0", "set 3210=0", "set 3180=3",
                        "set 3220=0", "set 3190=0", "set 3230=0", "set 3090=0"}));
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
  // Cooling defaults: band 50, reset time 240, mode after reset "Kühlen".
  EXPECT_EQ(Haupt().Param4, 1);
  EXPECT_EQ(Haupt().Param9, 1);
  EXPECT_EQ(Neben(1).Param5, 50);
  EXPECT_EQ(Neben(1).Param6, 240);
  // Heating values are not reset by a cooling mode.
  EXPECT_EQ(Neben(1).Param2, 33);
}

TEST_F(ReglerGrid, ModeChangesKeepOrPresetWhatTheirModeSays) {
  // To "Heizen und Kühlen": the switch-over stays, 3090 follows it.
  Einstellung e;
  e.hkUmschaltung = 1;
  Laden(e);
  Baue();
  ASSERT_TRUE(Waehle(2, 2));
  EXPECT_EQ(Haupt().Param8, 1);
  EXPECT_EQ(ablauf.back(), "set 3090=2");

  // To "Grund- und Zusatzkühlen": both cooling stages 2-point, bands and
  // reset times untouched.
  Laden({});
  Baue();
  ASSERT_TRUE(Waehle(2, 4));
  EXPECT_EQ(Haupt().Param18, 2);
  EXPECT_EQ(Neben(1).Param11, 2);
  EXPECT_EQ(Neben(1).Param5, 34);
  EXPECT_EQ(Neben(1).Param6, 78);
  EXPECT_EQ(Neben(2).Param6, 36);
  EXPECT_EQ(Neben(2).Param7, 80);
  // A mode change asks nothing of set points and measurement.
  for (const std::string& s : ablauf) EXPECT_TRUE(s != "device 14" && s != "device 15") << s;
}

TEST_F(ReglerGrid, RefusedModeChangeRestoresEverything) {
  Einstellung e;
  e.heiz = 1;
  e.heizung = 5;
  Laden(e);
  struct Fall {
    const char* name;
    LRESULT loeschen, objekt, status;
    size_t anfragen;
  };
  for (const Fall& f : {Fall{"deletion refused", 0, 1, 1, 1}, Fall{"output refused", 1, 1, 0, 2},
                        Fall{"object failed", 1, 0, 1, 4}}) {
    loeschenAntwort = f.loeschen;
    objektAntwort = f.objekt;
    deviceAntwort[8] = f.status;
    const auto vorher = wnd.Records;
    Baue();
    ASSERT_TRUE(Waehle(2, 3)) << f.name;
    wnd.Pump();
    EXPECT_EQ(ablauf.size(), f.anfragen) << f.name;
    EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT})) << f.name;
    EXPECT_EQ(regler->GetValueOfReglerBetriebsart(), 0) << f.name;
    // Nothing written, and the saved settings are back in the object.
    ASSERT_EQ(wnd.Records.size(), vorher.size());
    regler->Write(Haupt());
    EXPECT_EQ(Haupt().Param16, 1) << f.name;
    EXPECT_EQ(Haupt().Param17, 5) << f.name;
    EXPECT_EQ(Neben(1).Param2, 33) << f.name;
    EXPECT_EQ(Neben(1).Param3, 77) << f.name;
  }
}

TEST_F(ReglerGrid, LoopChange) {
  // From mode 3 to two loops: the mode falls back to "Heizen" before the
  // defaults; one deletion check with the 15 objects, then the requests.
  Einstellung e;
  e.betriebsart = 3;
  Laden(e);
  Baue();
  ASSERT_TRUE(Waehle(1, 1));
  wnd.Pump();
  ASSERT_GE(ablauf.size(), 4u);
  EXPECT_EQ(ablauf[0], "check 3150,3160,3200,3170,3210,3180,3220,3190,3230,3090,3110,3120,3250,3040,3010,");
  EXPECT_EQ(ablauf[1], "set 3150=2");
  EXPECT_EQ(ablauf[2], "device 8");
  EXPECT_EQ(ablauf[ablauf.size() - 2], "device 14");
  EXPECT_EQ(ablauf.back(), "device 15");
  EXPECT_EQ(std::count(ablauf.begin(), ablauf.end(), std::string("set 3160=3")), 1);
  EXPECT_EQ(Haupt().Param15, 1);
  EXPECT_EQ(Haupt().Param4, 0);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  EXPECT_EQ(Tags()[3], 55);

  // Refusals: the loop count, the forced mode and the saved values go back;
  // after a refused check no other request follows.
  for (int refused : {0, 14, 15}) {
    Einstellung f;
    f.betriebsart = 3;
    f.heizung = 5;
    Laden(f);
    Baue();
    loeschenAntwort = refused == 0 ? 0 : 1;
    deviceAntwort = {{8, 1}, {14, refused == 14 ? 0 : 1}, {15, refused == 15 ? 0 : 1}};
    ASSERT_TRUE(Waehle(1, 1));
    if (refused == 0) {
      EXPECT_EQ(ablauf.size(), 1u);
    }
    EXPECT_EQ(regler->GetValueOfRegelkreise(), 0) << refused;
    EXPECT_EQ(regler->GetValueOfReglerBetriebsart(), 3) << refused;
    regler->Write(Haupt());
    EXPECT_EQ(Haupt().Param17, 5) << refused;
    EXPECT_EQ(Neben(1).Param3, 77) << refused;
  }
}

TEST_F(ReglerGrid, CommonObjectChange) {
  Einstellung e;
  e.betriebsart = 2;
  e.heiz = 1;
  Laden(e);
  Baue();
  ASSERT_TRUE(Waehle(15, 1));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"check 3160,3200,3170,3210,3180,3220,3190,3230,3090,3110,3120,",
                                              "device 8", "set 3180=0", "set 3220=0", "set 3190=0",
                                              "set 3230=0", "set 3160=5", "set 3200=3", "set 3170=0",
                                              "set 3210=0"}));
  EXPECT_TRUE(Haupt().Bool4);
  // Outside modes 2 and 5 only the output is asked.
  Laden({});
  ablauf.clear();
  EXPECT_TRUE(regler->ModifyStellgrHeizenKuehlenGemObjekt(false));
  // (PWM common kind: 3160 set 5 with its companion 3200 set 3.)
  EXPECT_EQ(ablauf, (std::vector<std::string>{"device 8"}));
}

// Switching the common control-value object on shows, as the common kinds,
// the kinds the device gets: the heating stages' kinds, which the cooling
// stages then follow; choosing another common kind takes effect, and so
// does choosing the shown kind when a stored record keeps the stages apart.
TEST_F(ReglerGrid, CommonKindIsTheKindTheDeviceGets) {
  auto gezeigt = [this](int tag) {
    Baue();
    const int zeile = grid.FindRow(tag);
    return zeile < 0 ? -1 : grid.Row(zeile).Editor.Value;
  };
  auto gesetzt = [this](const std::string& objekt) {
    return std::find(ablauf.begin(), ablauf.end(), objekt) != ablauf.end();
  };

  struct Fall {
    const char* name;
    int heiz, kuehl;       // chosen separately (rows 3 and 9)
    int gemeinsam3160;     // 3160 with the common object on
  };
  for (const Fall& f : {Fall{"both 2-point", 2, 2, 4}, Fall{"heating PWM, cooling 2-point", 1, 2, 5},
                        Fall{"heating PI, cooling PWM", 0, 1, 6}}) {
    SCOPED_TRACE(f.name);
    Einstellung e;
    e.betriebsart = 2;
    Laden(e);
    Baue();
    ASSERT_TRUE(Waehle(3, f.heiz));
    Baue();
    ASSERT_TRUE(Waehle(9, f.kuehl));
    Baue();
    ASSERT_TRUE(Waehle(15, 1));
    EXPECT_TRUE(gesetzt("set 3160=" + std::to_string(f.gemeinsam3160)));
    EXPECT_EQ(gezeigt(16), f.heiz);
    EXPECT_EQ(Haupt().Param16, f.heiz);
    EXPECT_EQ(Haupt().Param18, f.heiz);
    // Another common kind goes into both stages and the objects.
    const int anders = f.heiz == 0 ? 2 : 0;
    ASSERT_TRUE(Waehle(16, anders));
    EXPECT_EQ(Haupt().Param16, anders);
    EXPECT_EQ(Haupt().Param18, anders);
    EXPECT_TRUE(gesetzt("set 3160=" + std::to_string(anders == 2 ? 4 : 6)));
    EXPECT_EQ(gezeigt(16), anders);
    // Off again: the cooling objects follow the separate kind.
    ASSERT_TRUE(Waehle(15, 0));
    EXPECT_TRUE(gesetzt("set 3180=" + std::to_string(anders == 2 ? 1 : 3)));
    EXPECT_EQ(gezeigt(9), anders);
  }

  // Both stages with basic and additional heating and cooling: the
  // additional stage's common kind comes from additional heating, additional
  // cooling follows it, and its objects follow again once the common object
  // is off.
  Einstellung z;
  z.betriebsart = 5;
  Laden(z);
  Baue();
  for (auto [tag, wert] : {std::pair{18, 1}, {47, 2}, {24, 2}, {50, 0}}) {
    ASSERT_TRUE(Waehle(tag, wert)) << tag;
    Baue();
  }
  ASSERT_TRUE(Waehle(15, 1));
  EXPECT_TRUE(gesetzt("set 3160=11"));
  EXPECT_TRUE(gesetzt("set 3170=4"));
  EXPECT_EQ(gezeigt(53), 1);
  EXPECT_EQ(gezeigt(54), 2);
  EXPECT_EQ(Haupt().Param18, 1);
  EXPECT_EQ(Neben(1).Param10, 2);
  EXPECT_EQ(Neben(1).Param11, 2);
  ASSERT_TRUE(Waehle(54, 1));
  EXPECT_EQ(Neben(1).Param10, 1);
  EXPECT_EQ(Neben(1).Param11, 1);
  Baue();
  ASSERT_TRUE(Waehle(15, 0));
  EXPECT_TRUE(gesetzt("set 3190=2"));
  EXPECT_TRUE(gesetzt("set 3230=1"));

  // Refused: the flag and the stages stay as they were.
  Einstellung r;
  r.betriebsart = 2;
  r.heiz = 2;
  Laden(r);
  Baue();
  loeschenAntwort = 0;
  ASSERT_TRUE(Waehle(15, 1));
  loeschenAntwort = 1;
  regler->Write(Haupt());
  EXPECT_FALSE(Haupt().Bool4);
  EXPECT_EQ(Haupt().Param16, 2);
  EXPECT_EQ(Haupt().Param18, 0);

  // A record stored with the stages apart under the common object: the
  // shown kind, chosen, brings cooling in line.
  Einstellung g;
  g.betriebsart = 2;
  g.gemeinsam = true;
  g.heiz = 0;
  g.kuehl = 2;
  Laden(g);
  EXPECT_EQ(gezeigt(16), 0);
  ASSERT_TRUE(Waehle(16, 0));
  EXPECT_EQ(Haupt().Param16, 0);
  EXPECT_EQ(Haupt().Param18, 0);
}
