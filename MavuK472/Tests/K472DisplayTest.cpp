/*
 * Tests the display-settings object against a fake main window: how it stores its record, which
 * grid rows it shows, which bus object requests it sends and when it refreshes other views. The
 * Umgebung fixture builds one object under system 1 and parent 5, writes its defaults into the
 * record the window holds, and then clears the window's log so each test sees only the traffic it
 * causes. Grid tests rebuild the info window with Tags before each choice and Pump the posted
 * messages afterwards to check their order.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <K472Display.h>

#include <tuple>
#include <vector>

using namespace MavuK472;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 5;

struct Umgebung {
  TFakeMainWindow wnd;
  TTs7Display obj;
  TDrawGridSE grid;
  Umgebung() : obj(&wnd, kSystem, kParent, "Display", 0) {
    wnd.Register(&obj);
    // The record is fetched from the window rather than held locally, so Write fills the same
    // record that later Haupt calls read back.
    obj.Write(*Haupt());
    wnd.ClearLog();
  }
  // Lists the tag of column 1 in each row, which identifies rows regardless of their captions;
  // clearing first keeps stale rows from an earlier build out of the list.
  std::vector<int> Tags() {
    grid.Clear();
    obj.BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    for (int r = 0; r < grid.RowCount(); ++r) tags.push_back(grid.GetCell(1, r)->Tag);
    return tags;
  }
  // The object requests as (set, base, offset, ask).
  std::vector<std::tuple<int, int, int, bool>> Objekte() {
    std::vector<std::tuple<int, int, int, bool>> a;
    // Only object requests count; the tuple reorders Value3, Value2, Value4 and Flag into set,
    // base, offset and ask.
    for (const auto& r : wnd.TransportRequests)
      if (r.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) a.emplace_back(r.Value3, r.Value2, r.Value4, r.Flag);
    return a;
  }
  void ObjekteOk(bool ok) {
    // Every transport request gets the same answer, nonzero meaning agreed.
    wnd.OnDatenTransport = [ok](tagRecDatenTransport&) -> LRESULT { return ok ? 1 : 0; };
  }
  // The window answers WM_USER_GETDATENSATZ with the address of the object's record, keyed by
  // system, parent and handle.
  TDatenStruktur* Haupt() {
    return reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), obj.Handle));
  }
};

// Defaults: type 6901, display function on, content 2 (edaRaum, as the refused-change test shows),
// change time 100 tenths, that is 10 s, and no chained record. The object accepts no children of
// any tested type and cannot be dropped on itself.
TEST(Ts7DisplayRecord, FreshObjectWritesItsDefaults) {
  Umgebung u;
  const TDatenStruktur& r = *u.Haupt();
  EXPECT_EQ(r.Typ, 6901);
  EXPECT_TRUE(r.Bool3);
  EXPECT_EQ(r.Param3, 2);
  EXPECT_EQ(r.Param4, 100);
  EXPECT_EQ(r.Next, 0);
  EXPECT_EQ(u.wnd.Records.size(), 1u);
  EXPECT_EQ(u.obj.GetTyp(), 6901);
  EXPECT_EQ(u.obj.GetIcon(), 30);
  EXPECT_EQ(u.obj.ListStyle(), 1);
  EXPECT_EQ(u.obj.GetQuickHelpIndexOffset(), 20);
  EXPECT_TRUE(u.obj.GlobalParameterEnabled());
  for (int typ : {0, 114, 6901}) EXPECT_FALSE(u.obj.AllowChild(typ)) << typ;
  EXPECT_FALSE(u.obj.AllowDrop(&u.obj));
}

// Param4 is tenths of a second: 5 loads as 0.5 and 1275 as 127.5; 0x108 loads as content 8 because
// only the low byte counts. Writing back returns Param4 unchanged.
TEST(Ts7DisplayRecord, RecordsLoadAsStored) {
  // Param3, Param4, Bool3 -> content, change time, display function
  const std::vector<std::tuple<int, int, bool, int, double>> faelle{
      {0, 5, true, 0, 0.5},
      {11, 1275, false, 11, 127.5},
      {1, 100, true, 1, 10.0},      // 1 is not offered by the grid but loads
      {0x108, 37, false, 8, 3.7},  // the content is the low byte
  };
  for (auto [p3, p4, b3, anzeige, zeit] : faelle) {
    TFakeMainWindow wnd;
    TDatenStruktur& r = wnd.AddRecord(40, 6901, kSystem, kParent);
    r.Param3 = p3;
    r.Param4 = p4;
    r.Bool3 = b3;
    TTs7Display d(&wnd, kSystem, kParent, "Display", 40);
    d.InitFromDB(r);
    EXPECT_EQ(static_cast<int>(d.eAnzeige), anzeige) << p3;
    EXPECT_DOUBLE_EQ(d.dWechselzeit, zeit) << p4;
    EXPECT_EQ(d.GetValueOfDisplayFunktion(), b3);
    d.Write(r);
    EXPECT_EQ(r.Param4, p4);
  }
}

// Contents 4, 5, 6, 9 and 10 are combinations that include the outside temperature, 7 and 11 are
// combinations without it, 0 shows it alone, and 1, 2, 3 and 8 are single values without it.
TEST(Ts7DisplayModel, ContentsShowingOutsideTemperatureAndCombinations) {
  // content, outside temperature shown, combination
  const std::vector<std::tuple<int, bool, bool>> faelle{
      {0, true, false},  {2, false, false}, {8, false, false}, {3, false, false},
      {4, true, true},   {5, true, true},   {6, true, true},   {7, false, true},
      {9, true, true},   {10, true, true},  {11, false, true}, {1, false, false},
  };
  for (auto [anzeige, aussen, kombi] : faelle) {
    EXPECT_EQ(TTs7Display::ZeigtAussentemperatur(anzeige), aussen) << anzeige;
    EXPECT_EQ(TTs7Display::IstKombination(anzeige), kombi) << anzeige;
  }
}

TEST(Ts7DisplayModel, DatenAbgleichTakesTheDefaultNameOrKeepsIt) {
  // A nonzero answer both reports success and lets the default-name request replace the name; zero
  // keeps "alt".
  for (LRESULT antwort : {0, 1}) {
    Umgebung u;
    u.obj.SetName("alt");
    u.wnd.OnDatenTransport = [&](tagRecDatenTransport& r) -> LRESULT {
      if (r.Kind == DT_DEFAULT_NAME && antwort) *static_cast<std::string*>(r.Data) = "Display";
      return antwort;
    };
    EXPECT_EQ(u.obj.DatenAbgleich(false, false), antwort != 0);
    EXPECT_EQ(u.obj.GetName(false), antwort ? "Display" : "alt");
  }
}

// A map holding only a type-114 record is refused outright; once a 6901 record is present the call
// gives the base class result.
TEST(Ts7DisplayModel, EinfuegenNeedsARecordOfType6901) {
  Umgebung u;
  std::map<int, TDatenStruktur> records;
  records[1].Typ = 114;
  EXPECT_FALSE(u.obj.Einfuegen(records));
  records[2].Typ = 6901;
  EXPECT_EQ(u.obj.Einfuegen(records), u.obj.TDataBasis::Einfuegen(records));
}

// The default content 2 is no combination, so only rows 0 and 1 show. Each choice sends one object
// request on base 3020 with offset -100, asking: set 1 when the new content shows the outside
// temperature, otherwise 0. For example choosing 5 gives set 1 and adds the change-time row 2,
// while choosing 3 gives set 0 and drops it.
TEST(Ts7DisplayGrid, ContentDecidesTheOutsideObjectAndTheChangeTimeRow) {
  Umgebung u;
  u.ObjekteOk(true);
  EXPECT_EQ(u.Tags(), (std::vector<int>{0, 1}));
  // content chosen -> set of the outside object, rows shown
  const std::vector<std::tuple<int, int, std::vector<int>>> schritte{
      {5, 1, {0, 1, 2}}, {7, 0, {0, 1, 2}}, {3, 0, {0, 1}}, {0, 1, {0, 1}}};
  for (const auto& [anzeige, set, tags] : schritte) {
    u.wnd.ClearLog();
    u.Tags();
    ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(1), anzeige));
    EXPECT_EQ(u.Objekte(), (std::vector<std::tuple<int, int, int, bool>>{{set, 3020, -100, true}})) << anzeige;
    EXPECT_EQ(u.Haupt()->Param3, anzeige);
    u.wnd.Pump();
    // The view refresh is posted before the form-management sync.
    EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_ABGLEICHFORMVERW}));
    EXPECT_EQ(u.Tags(), tags) << anzeige;
  }
  // the same value again changes nothing
  u.wnd.ClearLog();
  u.Tags();
  u.grid.ChooseComboValue(1, u.grid.FindRow(1), 0);
  u.wnd.Pump();
  EXPECT_TRUE(u.wnd.TransportRequests.empty());
  EXPECT_TRUE(u.wnd.Posted.empty());
}

// Turning the function off requests set 0 and hides every row but the function row; turning it
// back on requests set 1 because edaRaumAussen shows the outside temperature.
TEST(Ts7DisplayGrid, DisplayOffRemovesTheObjectAndHidesTheRows) {
  Umgebung u;
  u.ObjekteOk(true);
  u.obj.eAnzeige = TTs7Display::edaRaumAussen;
  u.Tags();
  ASSERT_TRUE(u.grid.ChooseComboIndex(1, u.grid.FindRow(0), 0));
  EXPECT_EQ(u.Objekte(), (std::vector<std::tuple<int, int, int, bool>>{{0, 3020, -100, true}}));
  EXPECT_FALSE(u.Haupt()->Bool3);
  EXPECT_EQ(u.Tags(), (std::vector<int>{0}));
  u.wnd.ClearLog();
  ASSERT_TRUE(u.grid.ChooseComboIndex(1, u.grid.FindRow(0), 1));
  EXPECT_EQ(u.Objekte(), (std::vector<std::tuple<int, int, int, bool>>{{1, 3020, -100, true}}));
  EXPECT_TRUE(u.obj.GetValueOfDisplayFunktion());
  u.wnd.Pump();
}

// When the object request is refused the content stays edaRaum and Param3 keeps 2; only the view
// refresh is posted, so the grid shows the old value again.
TEST(Ts7DisplayGrid, RefusedObjectChangeRestoresAndWritesNothing) {
  Umgebung u;
  u.ObjekteOk(false);
  u.Tags();
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(1), 0));
  EXPECT_EQ(u.obj.eAnzeige, TTs7Display::edaRaum);
  EXPECT_EQ(u.Haupt()->Param3, 2);
  u.wnd.Pump();
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

// Spin values are taken on leaving the cell: 0.5 s is stored as Param4 5 and only the other views
// are refreshed. Leaving with the unchanged 0.5 posts nothing.
TEST(Ts7DisplayGrid, LeavingTheChangeTimeStoresItOnlyWhenChanged) {
  Umgebung u;
  u.obj.eAnzeige = TTs7Display::edaRaumUhr;
  u.Tags();
  ASSERT_TRUE(u.grid.TypeSpinDouble(1, u.grid.FindRow(2), 0.5));
  u.grid.LeaveCell();
  EXPECT_DOUBLE_EQ(u.obj.dWechselzeit, 0.5);
  EXPECT_EQ(u.Haupt()->Param4, 5);
  u.wnd.Pump();
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
  u.wnd.ClearLog();
  u.Tags();
  ASSERT_TRUE(u.grid.TypeSpinDouble(1, u.grid.FindRow(2), 0.5));
  u.grid.LeaveCell();
  u.wnd.Pump();
  EXPECT_TRUE(u.wnd.Posted.empty());
}

// Of two 6901 records the one under key 7 is taken: content 9 is edaSollAussen and Param4 25 gives
// 2.5 s. Pasting sends no object requests.
TEST(Ts7DisplayPaste, TakesTheFirstDisplayRecordOrThrows) {
  Umgebung u;
  TDatenManager<TDatenStruktur>::TMap daten;
  daten[7].Typ = 6901;
  daten[7].Handle = 7;
  daten[7].Param3 = 9;
  daten[7].Param4 = 25;
  daten[7].Bool3 = false;
  daten[9].Typ = 6901;
  daten[9].Handle = 9;
  daten[9].Param3 = 4;
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string msg;
  u.obj.Paste(&quelle, msg);
  EXPECT_EQ(u.obj.eAnzeige, TTs7Display::edaSollAussen);
  EXPECT_DOUBLE_EQ(u.obj.dWechselzeit, 2.5);
  EXPECT_FALSE(u.obj.bDisplayFunktion);
  EXPECT_TRUE(u.wnd.TransportRequests.empty());

  TDatenManager<TDatenStruktur>::TMap andere;
  andere[3].Typ = 114;
  TDatenManager<TDatenStruktur> leer(andere, nullptr);
  // A source without a 6901 record throws E_Basis number 3 with the object's name before the
  // message, and the settings from the earlier paste stay.
  try {
    u.obj.Paste(&leer, msg);
    ADD_FAILURE();
  } catch (const E_Basis& e) {
    EXPECT_EQ(e.Nummer(), 3);
    EXPECT_STREQ(e.what(), "Display:\nEs wurden keine gültigen Daten gefunden.");
  }
  EXPECT_EQ(u.obj.eAnzeige, TTs7Display::edaSollAussen);
}

// Only the change time is a global parameter, under id 2. Writing returns 4 either way but changes
// the target's Param4 only once the parameter is marked for change, turning 12.5 s into 125.
// Success clears the message; a null target returns -9 and leaves the message alone.
TEST(Ts7DisplayGlobal, OnlyTheChangeTimeIsCopied) {
  Umgebung u;
  EXPECT_EQ(u.obj.GetGlobalParameterCount(), 1);
  ASSERT_NE(u.obj.GetGlobalParameter(2), nullptr);
  u.obj.dWechselzeit = 12.5;
  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  TDatenStruktur ziel{};
  ziel.Param4 = 100;
  std::string msg = "alt";
  EXPECT_EQ(u.obj.WriteGlobalParameter(&manager, &ziel, msg), 4);
  EXPECT_EQ(ziel.Param4, 100);  // not marked
  ASSERT_TRUE(u.obj.SetGlobalParameterValue(2, gpvAendern));
  EXPECT_EQ(u.obj.WriteGlobalParameter(&manager, &ziel, msg), 4);
  EXPECT_EQ(ziel.Param4, 125);
  EXPECT_EQ(msg, "");
  msg = "x";
  EXPECT_EQ(u.obj.WriteGlobalParameter(&manager, nullptr, msg), -9);
  EXPECT_EQ(msg, "x");
}

}  // namespace
