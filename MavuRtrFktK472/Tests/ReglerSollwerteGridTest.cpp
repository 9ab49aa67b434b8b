// The set points' grid, objects, loop-2 switch, paste and global parameters.
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>
#include <ReglerSollwerte.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using MavuRtrFktK472::TReglerFunktion;
using MavuRtrFktK472::TReglerSollwerte;

namespace {
constexpr int kSystem = 1;
constexpr int kRegler = 20;

// Logs each delete check as "check a,b," and each object request as "set object=value" in call
// order. Delete checks are answered with loeschenAntwort and object requests with objektAntwort.
struct SollwerteGrid : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktion> regler;
  std::unique_ptr<TReglerSollwerte> soll;
  TDrawGridSE grid;
  LRESULT loeschenAntwort = 1;
  LRESULT objektAntwort = 1;
  std::vector<std::string> ablauf;

  void SetUp() override {
    regler = std::make_unique<TReglerFunktion>(&wnd, kSystem, 5, "Regler", kRegler);
    soll = std::make_unique<TReglerSollwerte>(&wnd, kSystem, kRegler, "Sollwerte", 0);
    wnd.Register(regler.get());
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      if (t.Kind == DT_CHECK_IF_DELETE_OBJECTS_ALLOWED) {
        std::string s = "check ";
        // For delete checks, Data points to a std::list<int> of object numbers.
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
  }
  // Reloads the controller with Param4 from betriebsart and Param15 from regelkreise.
  void Regler(int regelkreise, int betriebsart) {
    TDatenStruktur r;
    r.Handle = kRegler;
    r.Param4 = betriebsart;
    r.Param15 = regelkreise;
    regler->InitFromDB(r);
  }
  // Own record with loop-2 settings.
  TDatenStruktur& Schreibe() {
    // Write also leaves a loop-2 record named by the main record's Next, which Lade and the tests
    // read through wnd.Record.
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kRegler), soll->Handle));
    soll->Write(*r);
    return *r;
  }
  // Writes first so the loop-2 record exists, edits Param18 on the main record and Bool1 and
  // Param1 on the loop-2 record, then reloads from the main record so the object sees the edits.
  void Lade(int aenderung, bool eigene, int aenderungRk2) {
    TDatenStruktur& h = Schreibe();
    h.Param18 = aenderung;
    TDatenStruktur& rk2 = *wnd.Record(h.Next);
    rk2.Bool1 = eigene;
    rk2.Param1 = aenderungRk2;
    soll->InitFromDB(h);
  }
  // Rebuilds the grid from empty and returns the row tags in display order.
  std::vector<int> Tags() {
    grid.Clear();
    soll->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    for (int i = 0; i < grid.RowCount(); ++i) tags.push_back(grid.Row(i).Tag);
    return tags;
  }
  // Building posts messages of its own, so they are pumped and all logs cleared before the step
  // under test.
  void Baue() {
    Tags();
    wnd.Pump();
    wnd.ClearLog();
    ablauf.clear();
  }
  // The window's stored main record, to see what an edit wrote.
  TDatenStruktur& Haupt() { return *wnd.Record(soll->Handle); }
};
}  // namespace

TEST_F(SollwerteGrid, RowSets) {
  struct Fall {
    const char* name;
    int regelkreise, betriebsart, aenderung;
    bool eigene;
    int aenderungRk2;
    std::vector<int> tags;
  };
  // Tags depend on loops, mode and stored settings. For example, Param18 0 drops tag 3 in the
  // second case, and own loop-2 set points with two loops interleave tags 20, 21 and 22 with the
  // base rows. With aenderungRk2 0, tag 3 also goes.
  const Fall faelle[] = {
      {"one loop heating", 0, 0, 2, false, 2, {0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 17}},
      {"one loop heating, change off", 0, 0, 0, false, 2, {0, 1, 2, 4, 5, 6, 12, 13, 14, 15, 16, 17}},
      {"two loops cooling, own", 1, 1, 0, true, 2,
       {20, 0, 21, 1, 2, 22, 3, 4, 5, 7, 12, 13, 14, 15, 18, 19, 26, 27}},
      {"two loops cooling, own, both off", 1, 1, 0, true, 0,
       {20, 0, 21, 1, 2, 22, 4, 5, 7, 12, 13, 14, 15, 18, 19, 26, 27}},
      {"two loops heating, not own", 1, 0, 1, false, 2, {20, 0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 17}},
      {"two loops heating, own", 1, 0, 1, true, 0,
       {20, 0, 21, 1, 2, 22, 3, 4, 5, 6, 12, 13, 14, 15, 16, 17, 24, 25}},
      {"mode 5", 0, 5, 2, false, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 23, 12, 13, 14, 15, 16, 17, 18, 19}},
      {"mode 4", 0, 4, 2, false, 2, {0, 1, 2, 3, 4, 5, 7, 23, 12, 13, 14, 15, 18, 19}},
      // Own set points stored, but one loop: no loop-2 rows.
      {"one loop, own stored", 0, 1, 2, true, 2, {0, 1, 2, 3, 4, 5, 7, 12, 13, 14, 15, 18, 19}},
  };
  for (const Fall& f : faelle) {
    Regler(f.regelkreise, f.betriebsart);
    Lade(f.aenderung, f.eigene, f.aenderungRk2);
    EXPECT_EQ(Tags(), f.tags) << f.name;
    EXPECT_FALSE(grid.Row(0).Flag) << f.name;
  }
  // Without the controller: no row, nothing posted.
  wnd.Unregister(regler.get());
  wnd.Pump();
  wnd.ClearLog();
  grid.Clear();
  soll->BuildInfoWindow(&grid, nullptr, false, 0, 0);
  wnd.Pump();
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_TRUE(wnd.Posted.empty());
}

TEST_F(SollwerteGrid, ObjectsOfANewObject) {
  // A new object requests four objects in this order, turning the first two on and the last two
  // off.
  EXPECT_TRUE(soll->CreateObjects());
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3030=1", "set 3240=1", "set 3250=0", "set 3040=0"}));
  ablauf.clear();
  EXPECT_TRUE(soll->DeleteObjects());
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3030=0", "set 3240=0", "set 3250=0", "set 3040=0"}));
  // Without the controller the loop-2 objects cannot be decided.
  wnd.Unregister(regler.get());
  ablauf.clear();
  // Without the controller, creation stops after the first two objects and returns false. Deleting
  // still requests all four.
  EXPECT_FALSE(soll->CreateObjects());
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3030=1", "set 3240=1"}));
  ablauf.clear();
  EXPECT_TRUE(soll->DeleteObjects());
  EXPECT_EQ(ablauf.size(), 4u);
}

TEST_F(SollwerteGrid, BaseSetPointChangeMakesAndRemovesItsObject) {
  Regler(0, 0);
  Lade(1, false, 2);
  Baue();
  // Choosing 2 in the row tagged 2 requests object 3030 on, writes Param18 and posts both the form
  // and view messages.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(2), 2));
  wnd.Pump();
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3030=1"}));
  EXPECT_EQ(Haupt().Param18, 2);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(2), 0));
  // The object request happens inside ChooseComboValue itself, before any pump. Choosing 0 removes
  // the object and the row tagged 3.
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3030=0"}));
  EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 2, 4, 5, 6, 12, 13, 14, 15, 16, 17}));
  // Refused: old value, no write.
  objektAntwort = 0;
  Baue();
  // With the request refused, Param18 keeps 0 and only the view refresh is posted.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(2), 3));
  wnd.Pump();
  EXPECT_EQ(Haupt().Param18, 0);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  // A plain row: write and refresh the others.
  objektAntwort = 1;
  Baue();
  // The row tagged 4 needs no object: it writes Param5 and posts only the refresh of the others.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(4), 1));
  wnd.Pump();
  EXPECT_EQ(Haupt().Param5, 1);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
  EXPECT_TRUE(ablauf.empty());
}

TEST_F(SollwerteGrid, OwnSetPointsOfLoop2) {
  Regler(1, 0);
  Lade(2, false, 2);
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(20), 1));
  // Switching row 20 on logs a delete check over 3250 and 3040 before setting both to 1. The
  // loop-2 record's Bool1 becomes true.
  EXPECT_EQ(ablauf, (std::vector<std::string>{"check 3250,3040,", "set 3250=1", "set 3040=1"}));
  EXPECT_TRUE(wnd.Record(Haupt().Next)->Bool1);
  // Switching off refused by the user: value, objects and record stay.
  loeschenAntwort = 0;
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(20), 0));
  // A refused check stops everything after it: no object request is sent, and the loop-2 row
  // tagged 21 stays third.
  EXPECT_EQ(ablauf, (std::vector<std::string>{"check 3250,3040,"}));
  EXPECT_TRUE(wnd.Record(Haupt().Next)->Bool1);
  EXPECT_EQ(Tags()[2], 21);
  // The device instance's call after a fall back to one loop: not asked.
  Regler(0, 0);
  loeschenAntwort = 1;
  ablauf.clear();
  // Called with false as second argument after the controller fell back to one loop, both objects
  // are cleared without a check.
  EXPECT_TRUE(soll->ModifyValueEigeneSollwerteRk2(ebFalse, false));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3250=0", "set 3040=0"}));
  // A failed object change takes the value back.
  objektAntwort = 0;
  ablauf.clear();
  // The first refused request ends the change after one entry, and Bool1 is written back as false.
  EXPECT_FALSE(soll->ModifyValueEigeneSollwerteRk2(ebTrue, false));
  EXPECT_EQ(ablauf.size(), 1u);
  EXPECT_FALSE(wnd.Record(Schreibe().Next)->Bool1);
}

TEST_F(SollwerteGrid, SpinRowsTakenOnLeaving) {
  Regler(0, 0);
  Lade(2, false, 2);
  Baue();
  // Row 0 is shown in units with one decimal and stored in tenths. 21.0 equals the stored 210, so
  // leaving posts nothing.
  grid.TypeSpinDouble(1, grid.FindRow(0), 21.0);
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
  grid.TypeSpinDouble(1, grid.FindRow(0), 22.5);
  grid.LeaveCell();
  wnd.Pump();
  // 22.5 is stored as 225.
  EXPECT_EQ(Haupt().Param3, 225);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
  // The row tagged 16 takes an integer, stored unscaled in Param14.
  grid.TypeSpinValue(1, grid.FindRow(16), -55);
  grid.LeaveCell();
  EXPECT_EQ(Haupt().Param14, -55);
}

namespace {
// A target device: controller 100, set points 101 with loop-2 record 102.
struct Ziel {
  std::map<std::int32_t, TDatenStruktur> daten;
  // Set points 101 get 9 in Param4, Param5 and Param18, and record 102 gets 9 in Param1 and
  // Param9, so fields that must stay untouched are visible. The loop-2 record 102 exists only when
  // rk2 is true.
  Ziel(int regelkreise, int betriebsart, bool rk2 = true, int reglerTyp = 6922) {
    TDatenStruktur& r = daten[100];
    r.Handle = 100;
    r.Typ = static_cast<std::int16_t>(reglerTyp);
    r.Param4 = betriebsart;
    r.Param15 = regelkreise;
    TDatenStruktur& s = daten[101];
    s.Handle = 101;
    s.Typ = 6923;
    s.Parent = 100;
    s.Param4 = 9;
    s.Param5 = 9;
    s.Param18 = 9;
    if (rk2) {
      s.Next = 102;
      TDatenStruktur& n = daten[102];
      n.Handle = 102;
      n.Typ = 2;
      n.Parent = 101;
      n.Param1 = 9;
      n.Param9 = 9;
      n.Bool1 = true;
    }
  }
};
}  // namespace

TEST_F(SollwerteGrid, GlobalParameters) {
  // The count is 22 both before and after SetGlobalParameter.
  EXPECT_EQ(soll->GetGlobalParameterCount(), 22);
  soll->SetGlobalParameter();
  EXPECT_EQ(soll->GetGlobalParameterCount(), 22);
  // These tags have no global parameter; every other tag is marked for change below.
  for (int tag : {2, 4, 5, 20, 22}) EXPECT_EQ(soll->GetGlobalParameter(tag), nullptr) << tag;
  for (int tag : {0, 21, 1, 3, 6, 7, 8, 9, 10, 23, 12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 26, 27})
    ASSERT_TRUE(soll->SetGlobalParameterValue(tag, gpvAendern)) << tag;
  // Source controller with one loop and mode 2; targets only take values when they match.
  Regler(0, 2);
  // Own values that differ from every target value.
  TDatenStruktur& h = Schreibe();
  h.Param3 = 225;
  h.Bool3 = h.Bool4 = true;
  for (auto [feld, wert] : {std::pair{&h.Param6, 8}, {&h.Param7, 36}, {&h.Param8, 1}, {&h.Param9, 21},
                            {&h.Param19, 1}, {&h.Param10, 2}, {&h.Param11, 3}, {&h.Param12, 4}, {&h.Param13, -4},
                            {&h.Param14, -21}, {&h.Param15, -41}, {&h.Param16, 22}, {&h.Param17, 42}})
    *feld = wert;
  TDatenStruktur& n = *wnd.Record(h.Next);
  n.Param2 = 195;
  n.Param3 = 11;
  n.Param4 = -11;
  n.Param5 = -31;
  n.Param6 = 12;
  n.Param7 = 32;
  soll->InitFromDB(h);

  {
    Ziel ziel(0, 2);
    TDatenManager<TDatenStruktur> m(ziel.daten, nullptr);
    TDatenStruktur record = ziel.daten[101];
    std::string message = "x";
    // A matching target returns 4 and clears the message. Marked main values go into the copied
    // record 101, and the loop-2 values go into record 102 inside the manager.
    EXPECT_EQ(soll->WriteGlobalParameter(&m, &record, message), 4);
    EXPECT_EQ(message, "");
    EXPECT_EQ(record.Param3, 225);
    EXPECT_TRUE(record.Bool3 && record.Bool4);
    EXPECT_EQ(record.Param6, 8);
    EXPECT_EQ(record.Param9, 21);
    EXPECT_EQ(record.Param19, 1);
    EXPECT_EQ(record.Param13, -4);
    EXPECT_EQ(record.Param17, 42);
    // Not copyable: untouched.
    EXPECT_EQ(record.Param4, 9);
    EXPECT_EQ(record.Param5, 9);
    EXPECT_EQ(record.Param18, 9);
    TDatenStruktur neben;
    ASSERT_TRUE(m.Find("Handle", 102, neben));
    EXPECT_EQ(neben.Param2, 195);
    EXPECT_EQ(neben.Param3, 11);
    EXPECT_EQ(neben.Param4, -11);
    EXPECT_EQ(neben.Param7, 32);
    EXPECT_EQ(neben.Param1, 9);
    EXPECT_EQ(neben.Param9, 9);
    EXPECT_TRUE(neben.Bool1);
  }
  struct Fall {
    const char* name;
    Ziel ziel;
    int ergebnis;
    std::string message;
  };
  // A mismatch in loops or mode returns 0 and leaves the message untouched. A missing loop-2
  // record returns 0 with a handle and index message, and a parent of another type returns -9.
  const Fall faelle[] = {
      {"other loops", Ziel(1, 2), 0, "x"},
      {"other mode", Ziel(0, 5), 0, "x"},
      {"no loop-2 record", Ziel(0, 2, false), 0, "Handle: 101; Index: 1"},
      {"parent is no controller", Ziel(0, 2, true, 6932), -9, "x"},
  };
  for (const Fall& f : faelle) {
    auto daten = f.ziel.daten;
    TDatenManager<TDatenStruktur> m(daten, nullptr);
    TDatenStruktur record = daten[101];
    std::string message = "x";
    EXPECT_EQ(soll->WriteGlobalParameter(&m, &record, message), f.ergebnis) << f.name;
    EXPECT_EQ(message, f.message) << f.name;
    // Whenever nothing was copied, Param3 keeps the target's 0.
    if (f.ergebnis < 0 || f.message == "x") {
      EXPECT_EQ(record.Param3, 0) << f.name;
    }
  }
  std::string message;
  TDatenStruktur record;
  // A null manager returns -9, and so does a source whose controller is no longer registered.
  EXPECT_EQ(soll->WriteGlobalParameter(nullptr, &record, message), -9);
  wnd.Unregister(regler.get());
  auto daten = Ziel(0, 2).daten;
  TDatenManager<TDatenStruktur> m(daten, nullptr);
  EXPECT_EQ(soll->WriteGlobalParameter(&m, &record, message), -9);
}

TEST_F(SollwerteGrid, Paste) {
  Regler(1, 0);
  Lade(2, true, 2);
  std::map<std::int32_t, TDatenStruktur> daten;
  // Two set point records with different Param3 values, 225 for handle 7 and 190 for handle 8.
  for (int handle : {7, 8}) {
    TDatenStruktur& r = daten[handle];
    r.Handle = handle;
    r.Typ = 6923;
    r.Param3 = handle == 7 ? 225 : 190;
    r.Param18 = 0;
    r.Param4 = 1;
    r.Param17 = 44;
    r.Bool4 = true;
  }
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string message;
  EXPECT_TRUE(soll->Paste(&quelle, message));
  TDatenStruktur& h = Schreibe();
  // The pasted values are those of record 7.
  EXPECT_EQ(h.Param3, 225);
  EXPECT_EQ(h.Param18, 0);
  EXPECT_EQ(h.Param4, 1);
  EXPECT_EQ(h.Param17, 44);
  EXPECT_TRUE(h.Bool4);
  // Loop-2 settings stay.
  EXPECT_TRUE(wnd.Record(h.Next)->Bool1);
  // 210 is the loop-2 default written by Lade, untouched by the paste.
  EXPECT_EQ(wnd.Record(h.Next)->Param2, 210);

  std::map<std::int32_t, TDatenStruktur> andere;
  // The source holds no set point record, so Paste throws E_DataBasis number 3 and the main record
  // keeps 225.
  andere[3].Typ = 6924;
  TDatenManager<TDatenStruktur> leer(andere, nullptr);
  try {
    soll->Paste(&leer, message);
    FAIL();
  } catch (const E_DataBasis& e) {
    EXPECT_EQ(e.Nummer(), 3);
    EXPECT_EQ(e.Text(), "Sollwerte:\nEs wurden keine gültigen Daten gefunden.");
  }
  EXPECT_EQ(Schreibe().Param3, 225);
}
