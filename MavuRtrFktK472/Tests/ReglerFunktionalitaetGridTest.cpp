// The functionality's grid, the presence request and paste.
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <ReglerFunktionalitaet.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using MavuRtrFktK472::TReglerFunktionalitaet;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 20;

// Drives the functionality's info grid through a fake main window; the two answers script the
// window's replies, and ablauf keeps the order in which requests reach it.
struct FunktionalitaetGrid : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<TReglerFunktionalitaet> fkt;
  TDrawGridSE grid;
  // Returned for each object-add request; 0 makes the object step fail.
  LRESULT objektAntwort = 1;
  // Returned for each device message; 0 is the case of the user refusing.
  LRESULT tastenAntwort = 1;
  std::vector<std::string> ablauf;
  // Presence value read inside the device handler, so the test sees which value the object holds
  // while it is being asked.
  std::vector<int> praesenzBeimFragen;

  void SetUp() override {
    fkt = std::make_unique<TReglerFunktionalitaet>(&wnd, kSystem, kParent, "Funktionalität", 0);
    // Only object-add requests are logged, as "set <Value2>=<Value3>" with " ask" appended when
    // Flag is set; any other kind gets 0.
    wnd.OnDatenTransport = [this](tagRecDatenTransport& t) -> LRESULT {
      if (t.Kind != DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) return 0;
      ablauf.push_back("set " + std::to_string(t.Value2) + "=" + std::to_string(t.Value3) + (t.Flag ? " ask" : ""));
      return objektAntwort;
    };
    wnd.OnDevice = [this](tagWmUserDevice& d) -> LRESULT {
      ablauf.push_back("device " + std::to_string(d.Kind));
      praesenzBeimFragen.push_back(fkt->GetValueOfAnwesenheitsErfassung());
      EXPECT_EQ(d.Sender, fkt.get());
      EXPECT_EQ(d.Handle, fkt->Handle);
      return tastenAntwort;
    };
  }
  // Clears and rebuilds the grid on each call, so the tags reflect the object's current state.
  std::vector<int> Tags() {
    grid.Clear();
    fkt->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    for (int i = 0; i < grid.RowCount(); ++i) tags.push_back(grid.Row(i).Tag);
    return tags;
  }
  // Builds the grid, pumps what building posted, then clears both logs, so later checks see only
  // the effect of the next edit.
  void Baue() {
    Tags();
    wnd.Pump();
    wnd.ClearLog();
    ablauf.clear();
  }
  TDatenStruktur* Record() { return wnd.Record(fkt->Handle); }
};
}  // namespace

TEST_F(FunktionalitaetGrid, PresenceChoiceAndItsRows) {
  Baue();
  EXPECT_EQ(Tags(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(1), 1));
  wnd.Pump();
  // The button functions see the new value while they are checked.
  EXPECT_EQ(ablauf, (std::vector<std::string>{"device 12", "set 3070=1 ask"}));
  EXPECT_EQ(praesenzBeimFragen, (std::vector<int>{1}));
  EXPECT_EQ(Record()->Param4, 1);
  // An accepted choice posts form sync and then view refresh, and the rebuilt grid gains the row
  // tagged 2.
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
  EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 2}));

  // Refused by the user, or the object fails: the old choice stays, nothing
  // written.
  for (auto [tasten, objekt, anfragen] : {std::tuple{0, 1, 1u}, std::tuple{1, 0, 2u}}) {
    // First case: the device answers 0, so only the device message is logged. Second case: the
    // device accepts but the object fails, so device and set are both logged. Both cases post only
    // a view refresh.
    tastenAntwort = tasten;
    objektAntwort = objekt;
    Baue();
    ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(1), 0));
    wnd.Pump();
    EXPECT_EQ(ablauf.size(), anfragen);
    EXPECT_EQ(fkt->GetValueOfAnwesenheitsErfassung(), 1);
    EXPECT_EQ(Record()->Param4, 1);
    EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  }
  tastenAntwort = objektAntwort = 1;
  // Presence detector: the comfort row goes, its value stays.
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(1), 2));
  EXPECT_EQ(Tags(), (std::vector<int>{0, 1}));
  // Param5 keeps 30, the value a fresh record is written with.
  EXPECT_EQ(Record()->Param5, 30);
}

TEST_F(FunktionalitaetGrid, ModeAfterResetAndComfortExtension) {
  Baue();
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(0), 1));  // unchanged
  wnd.Pump();
  // Choosing the current mode again posts nothing.
  EXPECT_TRUE(wnd.Posted.empty());
  // A new mode is written to Param3 and only the other windows are refreshed; no device or object
  // request is made.
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(0), 3));
  wnd.Pump();
  EXPECT_EQ(Record()->Param3, 3);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
  EXPECT_TRUE(ablauf.empty());

  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(1), 1));
  Baue();
  // Row 2 exists only after presence 1. Typing its current value 30 and leaving the cell posts
  // nothing, while 90 is written and posted.
  grid.TypeSpinValue(1, grid.FindRow(2), 30);
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
  grid.TypeSpinValue(1, grid.FindRow(2), 90);
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(Record()->Param5, 90);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(FunktionalitaetGrid, Paste) {
  std::map<std::int32_t, TDatenStruktur> daten;
  // The source record sits under key 4 with Typ 6924; its Param3 of 0x104 comes back as the low
  // byte, 4.
  daten[4].Typ = 6924;
  daten[4].Param3 = 0x104;
  daten[4].Param4 = 2;
  daten[4].Param5 = 45;
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string message;
  EXPECT_TRUE(fkt->Paste(&quelle, message));
  EXPECT_EQ(fkt->GetValueOfAnwesenheitsErfassung(), 2);
  auto* r = reinterpret_cast<TDatenStruktur*>(
      SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), fkt->Handle));
  fkt->Write(*r);
  EXPECT_EQ(r->Param3, 4);
  EXPECT_EQ(r->Param5, 45);
  // Paste makes no object request.
  EXPECT_TRUE(ablauf.empty());
  // A null source throws E_DataBasis whose text is the object's name, a colon and a newline, then
  // the message.
  try {
    fkt->Paste(nullptr, message);
    FAIL();
  } catch (const E_DataBasis& e) {
    EXPECT_EQ(e.Text(), "Funktionalität:\nDatenquelle für den Import wurde nicht gefunden.");
  }
}
