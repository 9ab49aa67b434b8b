// The measurement's grid, its external-sensor object, paste and global
// parameters.
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktion.h>
#include <ReglerRaumtemperaturMessung.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using MavuRtrFktK472::TReglerFunktion;
using MavuRtrFktK472::TReglerRaumtemperaturMessung;

namespace {
constexpr int kSystem = 1;
constexpr int kRegler = 20;

// Tests the measurement against a registered controller, whose loop count and mode decide the
// measurement's rows and whether global parameters apply.
struct MessungGrid : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktion> regler;
  std::unique_ptr<TReglerRaumtemperaturMessung> mess;
  TDrawGridSE grid;
  // Answer to object-add requests; 0 makes the sensor-object step fail.
  LRESULT objektAntwort = 1;
  std::vector<std::string> ablauf;

  void SetUp() override {
    regler = std::make_unique<TReglerFunktion>(&wnd, kSystem, 5, "Regler", kRegler);
    mess = std::make_unique<TReglerRaumtemperaturMessung>(&wnd, kSystem, kRegler, "Messung", 0);
    wnd.Register(regler.get());
    // Object-add requests are logged as "set <Value2>=<Value3>", with " ask" when Flag is set;
    // other kinds get 0.
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      if (t.Kind != DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) return 0;
      ablauf.push_back("set " + std::to_string(t.Value2) + "=" + std::to_string(t.Value3) + (t.Flag ? " ask" : ""));
      return objektAntwort;
    };
  }
  // Sets the controller's loop count in Param15 and its mode in Param4 by loading a record into
  // it.
  void Regler(int regelkreise, int betriebsart = 0) {
    TDatenStruktur r;
    r.Handle = kRegler;
    r.Param4 = betriebsart;
    r.Param15 = regelkreise;
    regler->InitFromDB(r);
  }
  // Lets the measurement write into the record the window keeps for it, and returns that
  // window-owned record.
  TDatenStruktur& Schreibe() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kRegler), mess->Handle));
    mess->Write(*r);
    return *r;
  }
  // Writes the current state first, so only Param3 changes when the record is loaded back.
  void Erfassung(int wert) {
    TDatenStruktur& r = Schreibe();
    r.Param3 = wert;
    mess->InitFromDB(r);
  }
  std::vector<int> Tags() {
    grid.Clear();
    mess->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    for (int i = 0; i < grid.RowCount(); ++i) tags.push_back(grid.Row(i).Tag);
    return tags;
  }
  // Builds the grid, pumps and clears the logs, so checks see only the next edit.
  void Baue() {
    Tags();
    wnd.Pump();
    wnd.ClearLog();
    ablauf.clear();
  }
};
}  // namespace

TEST_F(MessungGrid, RowSets) {
  struct Fall {
    int regelkreise, erfassung;
    std::vector<int> tags;
  };
  // With no loops, acquisition 0 shows rows 0, 2, 5 and 6; acquisition 1 adds 3 and 4 but drops 2;
  // acquisition 2 shows all seven. With one loop, rows 0 and 1 are absent whatever the
  // acquisition.
  for (const Fall& f : {Fall{0, 0, {0, 2, 5, 6}}, Fall{0, 1, {0, 3, 4, 5, 6}}, Fall{0, 2, {0, 1, 2, 3, 4, 5, 6}},
                        Fall{1, 0, {2, 3, 4, 5, 6}}, Fall{1, 2, {2, 3, 4, 5, 6}}}) {
    Regler(f.regelkreise);
    Erfassung(f.erfassung);
    EXPECT_EQ(Tags(), f.tags) << f.regelkreise << "/" << f.erfassung;
    EXPECT_FALSE(grid.Row(0).Flag);
  }
  // Without a registered controller the grid gets no rows.
  wnd.Unregister(regler.get());
  EXPECT_TRUE(Tags().empty());
}

TEST_F(MessungGrid, AcquisitionMakesAndRemovesTheSensorObject) {
  Regler(0);
  Baue();
  // Acquisition 1 asks for object 3010 set to 1. The value is then written, and form sync and view
  // refresh are posted.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(0), 1));
  wnd.Pump();
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3010=1 ask"}));
  EXPECT_EQ(wnd.Record(mess->Handle)->Param3, 1);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(0), 0));
  // Choosing 0 logs its request before any pump.
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3010=0 ask"}));
  // Refused: the old acquisition stays, nothing written.
  objektAntwort = 0;
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(0), 2));
  wnd.Pump();
  // Param3 stays 0, and the rows stay those of acquisition 0.
  EXPECT_EQ(wnd.Record(mess->Handle)->Param3, 0);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  EXPECT_EQ(Tags(), (std::vector<int>{0, 2, 5, 6}));
  // The weighting: write and refresh the active view.
  objektAntwort = 1;
  // Acquisition 2, so that row 1 is shown.
  Erfassung(2);
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(1), 8));
  wnd.Pump();
  EXPECT_EQ(wnd.Record(mess->Handle)->Param4, 8);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  // A spin row: only the other windows.
  Baue();
  grid.TypeSpinValue(1, grid.FindRow(2), -12);
  grid.LeaveCell();
  wnd.Pump();
  // A changed spin value posts only the refresh of other windows; the same value again posts
  // nothing.
  EXPECT_EQ(wnd.Record(mess->Handle)->Param5, -12);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
  Baue();
  grid.TypeSpinValue(1, grid.FindRow(2), -12);
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
}

TEST_F(MessungGrid, PasteBringsTheSensorObjectInLine) {
  Regler(0);
  std::map<std::int32_t, TDatenStruktur> daten;
  TDatenStruktur& q = daten[3];
  q.Handle = 3;
  q.Typ = 6925;
  q.Param3 = 2;
  q.Param4 = 7;
  q.Param5 = -3;
  q.Param6 = 4;
  q.Param7 = 10;
  q.Param8 = 6;
  q.Param9 = 30;
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string message;
  // Pasting an external acquisition sets object 3010 to 1 without the ask flag and copies Param3
  // to Param9 as they are.
  EXPECT_TRUE(mess->Paste(&quelle, message));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3010=1"}));
  const TDatenStruktur& r = Schreibe();
  EXPECT_EQ((std::vector<int>{r.Param3, r.Param4, r.Param5, r.Param6, r.Param7, r.Param8, r.Param9}),
            (std::vector<int>{2, 7, -3, 4, 10, 6, 30}));
  // Back to the internal sensor: the object goes.
  daten[3].Param3 = 0;
  TDatenManager<TDatenStruktur> intern(daten, nullptr);
  ablauf.clear();
  EXPECT_TRUE(mess->Paste(&intern, message));
  EXPECT_EQ(ablauf, (std::vector<std::string>{"set 3010=0"}));
  // A source without measurement record throws and changes nothing.
  std::map<std::int32_t, TDatenStruktur> andere;
  andere[1].Typ = 6926;
  TDatenManager<TDatenStruktur> leer(andere, nullptr);
  EXPECT_THROW(mess->Paste(&leer, message), E_DataBasis);
  EXPECT_EQ(Schreibe().Param3, 0);
}

TEST_F(MessungGrid, GlobalParameters) {
  EXPECT_EQ(mess->GetGlobalParameterCount(), 6);
  // Index 0 yields nullptr; tags 1 to 6 are then marked for change.
  EXPECT_EQ(mess->GetGlobalParameter(0), nullptr);
  for (int tag = 1; tag <= 6; ++tag) mess->SetGlobalParameterValue(tag, gpvAendern);
  // Own controller has no loops and mode 2; the own measurement gets Param4 8, Param5 -7 and
  // Param9 44.
  Regler(0, 2);
  TDatenStruktur& eigen = Schreibe();
  eigen.Param4 = 8;
  eigen.Param5 = -7;
  eigen.Param9 = 44;
  mess->InitFromDB(eigen);
  // Builds target controller 100 and its measurement record 101, with Parent 100 and Param3 1.
  auto ziel = [](int regelkreise, int betriebsart, int typ = 6922) {
    std::map<std::int32_t, TDatenStruktur> d;
    d[100].Handle = 100;
    d[100].Typ = static_cast<std::int16_t>(typ);
    d[100].Param4 = betriebsart;
    d[100].Param15 = regelkreise;
    d[101].Handle = 101;
    d[101].Typ = 6925;
    d[101].Parent = 100;
    d[101].Param3 = 1;
    return d;
  };
  struct Fall {
    int regelkreise, betriebsart, typ, ergebnis;
  };
  // Only a target with the same loops and mode returns 4. A differing mode or loop count returns
  // 0, and a parent not of Typ 6922 returns -9.
  for (const Fall& f : {Fall{0, 2, 6922, 4}, Fall{0, 1, 6922, 0}, Fall{1, 2, 6922, 0}, Fall{0, 2, 6923, -9}}) {
    auto d = ziel(f.regelkreise, f.betriebsart, f.typ);
    TDatenManager<TDatenStruktur> m(d, nullptr);
    TDatenStruktur record = d[101];
    std::string message = "x";
    EXPECT_EQ(mess->WriteGlobalParameter(&m, &record, message), f.ergebnis);
    if (f.ergebnis == 4) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(record.Param4, 8);
      EXPECT_EQ(record.Param5, -7);
      EXPECT_EQ(record.Param9, 44);
      EXPECT_EQ(record.Param3, 1);  // the acquisition is not copied
    } else {
      // When nothing is copied, Param4 keeps its 0 and the message keeps its "x".
      EXPECT_EQ(record.Param4, 0);
      EXPECT_EQ(message, "x");
    }
  }
}
