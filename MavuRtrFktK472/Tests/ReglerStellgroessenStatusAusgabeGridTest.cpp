// The output's grid by the controller's configuration, the common senses,
// the message and status objects, paste and global parameters.
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>
#include <ReglerStellgroessenStatusAusgabe.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using MavuRtrFktK472::TReglerFunktion;
using MavuRtrFktK472::TReglerStellgroessenStatusAusgabe;

namespace {
constexpr int kSystem = 1;
constexpr int kRegler = 20;

// The window answers each ETS object request with objektAntwort and logs it as "set object=value";
// every other request gets 0.
struct AusgabeGrid : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktion> regler;
  std::unique_ptr<TReglerStellgroessenStatusAusgabe> aus;
  TDrawGridSE grid;
  LRESULT objektAntwort = 1;
  std::vector<std::string> ablauf;

  void SetUp() override {
    regler = std::make_unique<TReglerFunktion>(&wnd, kSystem, 5, "Regler", kRegler);
    aus = std::make_unique<TReglerStellgroessenStatusAusgabe>(&wnd, kSystem, kRegler, "Ausgabe", 0);
    wnd.Register(regler.get());
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      if (t.Kind != DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) return 0;
      ablauf.push_back("set " + std::to_string(t.Value2) + "=" + std::to_string(t.Value3));
      return objektAntwort;
    };
  }
  // Controller: loops, mode, common object, kind of every stage.
  void Regler(int l, int t, bool c = false, int art = 0) {
    TDatenStruktur r;
    r.Handle = kRegler;
    r.Param4 = t;
    r.Param15 = l;
    // The same art goes into Param16 and Param18, so each case has one kind for all stages.
    r.Param16 = art;
    r.Param18 = art;
    r.Bool4 = c;
    regler->InitFromDB(r);
  }
  // Rebuilds the grid from empty and returns the row tags in display order.
  std::vector<int> Tags() {
    grid.Clear();
    aus->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    for (int i = 0; i < grid.RowCount(); ++i) tags.push_back(grid.Row(i).Tag);
    return tags;
  }
  // Pumps the messages building posts, then clears all logs so the next step's effects stand
  // alone.
  void Baue() {
    Tags();
    wnd.Pump();
    wnd.ClearLog();
    ablauf.clear();
  }
  TDatenStruktur& Schreibe() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kRegler), aus->Handle));
    aus->Write(*r);
    return *r;
  }
};
}  // namespace

TEST_F(AusgabeGrid, RowSets) {
  struct Fall {
    int l, t;
    bool c;
    int art;
    std::vector<int> tags;
  };
  // For example, common object c with mode 2 replaces tags 4 and 5 by 6, and with mode 5 replaces
  // tags 13..16 by 17 and 18.
  const Fall faelle[] = {
      {0, 0, false, 0, {0, 2, 4, 7, 9}},                      // PI: automatic sending
      {0, 0, false, 1, {1, 4, 7, 9}},                         // PWM only
      {0, 1, false, 2, {2, 5, 8, 9}},                         // 2-point
      {1, 0, false, 0, {0, 2, 4, 11, 7, 9}},                  // two loops heating
      {1, 1, false, 0, {0, 2, 5, 12, 8, 9}},
      {0, 2, false, 0, {0, 2, 4, 5, 7, 8, 9}},
      {0, 2, true, 0, {0, 2, 6, 7, 8, 9}},
      {0, 3, false, 0, {0, 2, 13, 14, 7, 9}},
      {0, 4, false, 1, {1, 2, 15, 16, 8, 9}},                 // additional cooling stays 2-point
      {0, 5, false, 0, {0, 2, 13, 14, 15, 16, 7, 8, 9}},
      {0, 5, true, 0, {0, 2, 17, 18, 7, 8, 9}},
  };
  for (const Fall& f : faelle) {
    Regler(f.l, f.t, f.c, f.art);
    EXPECT_EQ(Tags(), f.tags) << f.l << "/" << f.t << "/" << f.c << "/" << f.art;
    EXPECT_FALSE(grid.Row(0).Flag);
  }
  wnd.Unregister(regler.get());
  // Without the controller, the grid gets no row.
  EXPECT_TRUE(Tags().empty());
}

TEST_F(AusgabeGrid, CommonSensesAndPlainRows) {
  Regler(0, 2, true);
  Baue();
  // The common row 6 writes Param6 and Param7 together and posts only the refresh of the others.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(6), 0));
  wnd.Pump();
  EXPECT_EQ(Schreibe().Param6, 0);
  EXPECT_EQ(Schreibe().Param7, 0);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
  Regler(0, 5, true);
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(17), 0));
  // Rows 17 and 18 clear Param12..Param15 without any object request.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(18), 0));
  const TDatenStruktur& r = Schreibe();
  EXPECT_EQ((std::vector<int>{r.Param12, r.Param13, r.Param14, r.Param15}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(ablauf.empty());
  // A spin row on leaving.
  Baue();
  // Unlike the set points' temperature rows, this spin value is stored unscaled.
  grid.TypeSpinValue(1, grid.FindRow(0), 7);
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(Schreibe().Param3, 7);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(AusgabeGrid, MessagesAndStatusDecideObjects) {
  Regler(0, 0);
  Baue();
  // The heating message cannot be created: "no" again, nothing written.
  objektAntwort = 0;
  // Row 7 set to 1 requests object 3110. When refused, only the view refresh is posted and Bool4
  // stays false.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(7), 1));
  wnd.Pump();
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3110=1"}));
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  EXPECT_FALSE(Schreibe().Bool4);
  objektAntwort = 1;
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(7), 1));
  wnd.Pump();
  // Accepted, Bool4 is written and the form message precedes the view refresh.
  EXPECT_TRUE(Schreibe().Bool4);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
  // Single status: the status object's second variant and the row.
  Baue();
  // Row 9 set to 2 requests 3100 with 2 and adds the row tagged 10 at the end.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(9), 2));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3100=2"}));
  EXPECT_EQ(Tags().back(), 10);
}

TEST_F(AusgabeGrid, PasteBringsObjectsInLine) {
  Regler(0, 2);
  std::map<std::int32_t, TDatenStruktur> daten;
  TDatenStruktur& q = daten[6];
  q.Typ = 6926;
  q.Param3 = 9;
  q.Param6 = 0;
  q.Param7 = 1;
  q.Param8 = 1;
  q.Param12 = 0;
  q.Bool3 = true;
  q.Bool4 = true;
  q.Bool5 = false;
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string message;
  EXPECT_TRUE(aus->Paste(&quelle, message));
  // Paste takes the 6926 record and sends three object requests in this order.
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3110=1", "set 3120=0", "set 3100=1"}));
  const TDatenStruktur& r = Schreibe();
  EXPECT_EQ(r.Param3, 9);
  EXPECT_EQ(r.Param6, 0);
  EXPECT_TRUE(r.Bool4);
  EXPECT_FALSE(r.Bool5);
  // The common sense follows the heating value.
  Regler(0, 2, true);
  Tags();
  EXPECT_EQ(grid.Row(grid.FindRow(6)).Cells[1].Text, "Invertiert");
  // A failed object change is reported.
  objektAntwort = 0;
  // A refused object request makes Paste return false.
  EXPECT_FALSE(aus->Paste(&quelle, message));
}

TEST_F(AusgabeGrid, GlobalParameters) {
  EXPECT_EQ(aus->GetGlobalParameterCount(), 15);
  for (int tag : {7, 8, 9}) EXPECT_EQ(aus->GetGlobalParameter(tag), nullptr);
  aus->SetGlobalParameterValue(6, gpvAendern);  // marks 4 and 5 with it
  aus->SetGlobalParameterValue(1, gpvAendern);
  Regler(0, 2, true);
  Tags();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(6), 0));
  // Target controller 100 with the given loops, mode and common flag, and output 101 with Param6
  // and Param7 at 1 and the unmarked Param3 at 77.
  auto ziel = [](int l, int t, bool c) {
    std::map<std::int32_t, TDatenStruktur> d;
    d[100].Handle = 100;
    d[100].Typ = 6922;
    d[100].Param4 = t;
    d[100].Param15 = l;
    d[100].Bool4 = c;
    d[101].Handle = 101;
    d[101].Typ = 6926;
    d[101].Parent = 100;
    d[101].Param6 = d[101].Param7 = 1;
    d[101].Param3 = 77;
    return d;
  };
  struct Fall {
    int l, t;
    bool c;
    int ergebnis;
  };
  // Only a target matching l 0, mode 2 and c true returns 4. It then takes Param6 and Param7 as 0
  // and Param4 as 15; any mismatch returns 0 and leaves the record as given.
  for (const Fall& f : {Fall{0, 2, true, 4}, Fall{0, 2, false, 0}, Fall{1, 2, true, 0}, Fall{0, 1, true, 0}}) {
    auto d = ziel(f.l, f.t, f.c);
    TDatenManager<TDatenStruktur> m(d, nullptr);
    TDatenStruktur record = d[101];
    std::string message = "x";
    EXPECT_EQ(aus->WriteGlobalParameter(&m, &record, message), f.ergebnis) << f.l << f.t << f.c;
    const int erwartet = f.ergebnis == 4 ? 0 : 1;
    EXPECT_EQ(record.Param6, erwartet);
    EXPECT_EQ(record.Param7, erwartet);
    EXPECT_EQ(record.Param4, f.ergebnis == 4 ? 15 : 0);
    EXPECT_EQ(record.Param3, 77);  // not marked
  }
}
