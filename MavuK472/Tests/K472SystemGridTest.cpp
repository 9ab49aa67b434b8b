/*
 * Tests which rows the system object's grid shows and how each grid choice is carried through:
 * requests to the device instance, record writes and posted refresh messages. Because transport
 * and other messages are also answered with Zustimmung, one flag switches a whole test between
 * agreed and refused. Waehle and WaehleIndex rebuild the grid, clear the log, choose and then
 * pump, so the log afterwards holds only that choice's traffic. Row tags identify the settings,
 * independent of their captions and order.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <K472Display.h>
#include <K472System.h>
#include <ReglerFunktion.h>

#include <tuple>
#include <vector>

using namespace MavuK472;

namespace {
constexpr int kSystem = 1;

// A system object with its display settings and, when asked for, a
// controller function; the device instance answers kinds 13 and 9 with them
// and the family requests with Zustimmung.
struct Umgebung {
  TFakeMainWindow wnd;
  TTs7System obj;
  TTs7Display display;
  MavuRtrFktK472::TReglerFunktion regler;
  bool mitDisplay = true;
  bool mitRegler = false;
  LRESULT Zustimmung = 1;
  TDrawGridSE grid;
  Umgebung()
      : obj(&wnd, kSystem, 0, "Taster", 0, 0, 0, false), display(&wnd, kSystem, 0, "Display", 0),
        regler(&wnd, kSystem, 0, "Regler", 0) {
    wnd.Register(&obj);
    // Write fills the window's record, so later Haupt calls and the Geschrieben count refer to
    // that same record.
    obj.Write(*Haupt());
    wnd.OnDevice = [this](tagWmUserDevice& r) -> LRESULT {
      if (r.Kind == 13) {
        // With mitDisplay false the instance reports no display object, which the row tests use to
        // hide row 14.
        r.Data = mitDisplay ? &display : nullptr;
        return mitDisplay ? 1 : 0;
      }
      if (r.Kind == 9) {
        r.Data = mitRegler ? &regler : nullptr;
        return mitRegler ? 1 : 0;
      }
      return Zustimmung;
    };
    wnd.OnDatenTransport = [this](tagRecDatenTransport&) -> LRESULT { return Zustimmung; };
    wnd.OnOther = [this](UINT, WPARAM, LPARAM) -> LRESULT { return Zustimmung; };
    wnd.ClearLog();
  }
  // The controller's lockable setting, set through its record.
  void ReglerSperrbar(int wert) {
    TDatenStruktur r{};
    regler.Write(r);
    r.Param5 = wert;
    r.Next = 0;
    regler.InitFromDB(r);
  }
  TDatenStruktur* Haupt() {
    return reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, 0), obj.Handle));
  }
  std::vector<int> Tags() {
    grid.Clear();
    obj.BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    for (int r = 0; r < grid.RowCount(); ++r) tags.push_back(grid.GetCell(1, r)->Tag);
    return tags;
  }
  void Waehle(int tag, int wert) {
    Tags();
    wnd.ClearLog();
    ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(tag), wert)) << tag;
    wnd.Pump();
  }
  void WaehleIndex(int tag, int index) {
    Tags();
    wnd.ClearLog();
    ASSERT_TRUE(grid.ChooseComboIndex(1, grid.FindRow(tag), index)) << tag;
    wnd.Pump();
  }
  // Counts record fetches for the system object's handle, which the tests read as record writes;
  // an agreed change fetches it once, a refused one not at all.
  int Geschrieben() {
    int n = 0;
    for (const auto& m : wnd.Sent) n += m.Msg == WM_USER_GETDATENSATZ && m.lParam == obj.Handle;
    return n;
  }
};

// Rows shown in every tested case; the defaults with a display add row 14, which the grid lists
// after row 17.
const std::vector<int> kImmer{0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17};

// In these cases row 14 shows when a display object exists with its function on, the controller
// function is on and the controller's Param5 is not 1 (2 keeps it). Alarm on adds 6, 7 and 9 for a
// switching telegram, or 6, 8 and 9 for a 1-byte value; lighting on drops 12 and 13, and LED by
// object drops 16 and 17.
TEST(Ts7SystemGrid, RowsFollowTheSettings) {
  struct Fall {
    const char* name;
    std::function<void(Umgebung&)> setze;
    std::vector<int> tags;
  };
  const std::vector<Fall> faelle{
      {"defaults with display", [](Umgebung&) {}, {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 14}},
      {"no display object", [](Umgebung& u) { u.mitDisplay = false; }, kImmer},
      {"display off", [](Umgebung& u) { u.display.bDisplayFunktion = false; }, kImmer},
      {"controller off", [](Umgebung& u) { u.obj.bReglerFunktion = false; }, kImmer},
      {"controller lockable",
       [](Umgebung& u) {
         u.mitRegler = true;
         u.ReglerSperrbar(1);
       },
       kImmer},
      {"controller over bus",
       [](Umgebung& u) {
         u.mitRegler = true;
         u.ReglerSperrbar(2);
       },
       {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 15, 16, 17, 14}},
      {"alarm switching",
       [](Umgebung& u) {
         u.mitDisplay = false;
         u.obj.bAlarm = true;
       },
       {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17}},
      {"alarm value, lighting on, LED by object",
       [](Umgebung& u) {
         u.mitDisplay = false;
         u.obj.bAlarm = true;
         u.obj.eAlarmDatenformat = TTs7System::eadWert1Byte;
         u.obj.eDisplayBeleuchtung = TTs7System::ebEin;
         u.obj.eBetriebsLED = TTs7System::ebObjektAus;
       },
       {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 15}},
  };
  for (const Fall& f : faelle) {
    Umgebung u;
    f.setze(u);
    EXPECT_EQ(u.Tags(), f.tags) << f.name;
  }
}

// Rows 3 and 4 fill the %d of text 11079 with 1 and 2. The alarm value accepts 0 while reset is
// off; with reset on, typing 0 is raised to the minimum 1.
TEST(Ts7SystemGrid, ControlFunctionCaptionsAndAlarmValueMinimum) {
  Umgebung u;
  u.obj.bAlarm = true;
  u.obj.eAlarmDatenformat = TTs7System::eadWert1Byte;
  u.Tags();
  EXPECT_EQ(u.grid.GetCell(0, u.grid.FindRow(3))->Text, "Steuer-Funktion 1");
  EXPECT_EQ(u.grid.GetCell(0, u.grid.FindRow(4))->Text, "Steuer-Funktion 2");
  u.grid.TypeSpinValue(1, u.grid.FindRow(8), 0);
  u.grid.LeaveCell();
  EXPECT_EQ(u.obj.nAlarmWert, 0);
  u.obj.bAlarmWertZuruecksetzen = true;
  u.Tags();
  u.grid.TypeSpinValue(1, u.grid.FindRow(8), 0);  // the minimum is 1 now
  u.grid.LeaveCell();
  EXPECT_EQ(u.obj.nAlarmWert, 1);
  u.wnd.Pump();
}

// Each family switch sends exactly one device request: kinds 5, 4 and 3 for tags 0 to 2, and kind
// 17 with number 1 or 2 for the two control functions. Agreed, the value flips, the record is
// written once and the listed messages are posted, where tag 0 refreshes the other views and the
// rest the own view. Refused, the value stays, nothing is written and only the view refresh is
// posted.
TEST(Ts7SystemGrid, FamilySwitchesAskTheDeviceInstance) {
  // tag, request kind, number, posted when agreed
  const std::vector<std::tuple<int, int, int, std::vector<UINT>>> faelle{
      {0, 5, 0, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}},
      {1, 4, 0, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}},
      {2, 3, 0, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}},
      {3, 17, 1, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}},
      {4, 17, 2, {WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}},
  };
  for (const auto& [tag, kind, nummer, posted] : faelle) {
    for (LRESULT zustimmung : {1, 0}) {
      Umgebung u;
      u.mitDisplay = false;
      u.Zustimmung = zustimmung;
      u.Tags();
      // The current state is read from the cell text, so the choice made is the opposite value.
      const int alt = u.grid.GetCell(1, u.grid.FindRow(tag))->Text == "Eingeschaltet" ? 1 : 0;
      u.Waehle(tag, 1 - alt);
      std::vector<int> kinds;
      for (const auto& r : u.wnd.DeviceRequests) kinds.push_back(r.Kind);
      ASSERT_EQ(kinds, std::vector<int>{kind}) << tag;
      EXPECT_EQ(u.wnd.DeviceRequests[0].Value, nummer);
      const bool an = tag == 0 ? u.obj.GetValueOfTastsensorFunktion()
                    : tag == 1 ? u.obj.GetValueOfReglerFunktion()
                    : tag == 2 ? u.obj.GetValueOfSzenenFunktion()
                               : u.obj.GetValueOfSteuerFunktion(tag - 2);
      if (zustimmung) {
        EXPECT_EQ(an, alt == 0) << tag;
        EXPECT_EQ(u.Geschrieben(), 1) << tag;
        EXPECT_EQ(u.wnd.PostedNumbers(), posted) << tag;
      } else {
        EXPECT_EQ(an, alt == 1) << tag;
        EXPECT_EQ(u.Geschrieben(), 0) << tag;
        EXPECT_EQ(u.wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}) << tag;
      }
    }
  }
}

// Alarm, display lighting by object (value 3, ebObjektEin) and LED by object (4, ebObjektAus) each
// need agreement; refused, they stay off or at ebAutoAbschaltung and Param14 keeps 2. The posted
// list belongs to the last choice only, since Waehle clears the log first.
TEST(Ts7SystemGrid, SettingsWithObjectsAreRestoredWhenRefused) {
  for (LRESULT zustimmung : {1, 0}) {
    Umgebung u;
    u.mitDisplay = false;
    u.Zustimmung = zustimmung;
    u.WaehleIndex(5, 1);  // alarm on
    EXPECT_EQ(u.obj.bAlarm, zustimmung != 0);
    u.Waehle(11, 3);  // display lighting by object
    EXPECT_EQ(u.obj.eDisplayBeleuchtung, zustimmung ? TTs7System::ebObjektEin : TTs7System::ebAutoAbschaltung);
    u.Waehle(15, 4);
    EXPECT_EQ(u.obj.eBetriebsLED, zustimmung ? TTs7System::ebObjektAus : TTs7System::ebAutoAbschaltung);
    EXPECT_EQ(u.Haupt()->Param14, zustimmung ? 4 : 2);
    EXPECT_EQ(u.wnd.PostedNumbers(), zustimmung ? (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT})
                                                : (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  }
}

// Plain choices write their field (tag 10 to Param8, 12 to Param10, 16 to Param15, 14 to Param13)
// and refresh the other views; choosing the same value again neither writes nor posts.
TEST(Ts7SystemGrid, PlainSettingsWriteAndRefreshTheOthers) {
  // tag, value, record field after the change
  const std::vector<std::tuple<int, int, std::function<int(TDatenStruktur&)>>> faelle{
      {10, 0, [](TDatenStruktur& r) { return r.Param8; }},
      {12, 3, [](TDatenStruktur& r) { return r.Param10; }},
      {16, 0, [](TDatenStruktur& r) { return r.Param15; }},
      {14, 2, [](TDatenStruktur& r) { return r.Param13; }},
  };
  for (const auto& [tag, wert, feld] : faelle) {
    Umgebung u;
    u.Waehle(tag, wert);
    EXPECT_EQ(feld(*u.Haupt()), wert) << tag;
    EXPECT_EQ(u.wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}) << tag;
    u.Waehle(tag, wert);  // the same value again
    EXPECT_TRUE(u.wnd.Posted.empty()) << tag;
    EXPECT_EQ(u.Geschrieben(), 0) << tag;
  }
}

// Turning reset on lifts a zero alarm value to 255 but keeps 17, stores Bool8 true and refreshes
// only the own view.
TEST(Ts7SystemGrid, ResetOnLiftsAZeroAlarmValueTo255) {
  for (int alt : {0, 17}) {
    Umgebung u;
    u.mitDisplay = false;
    u.obj.bAlarm = true;
    u.obj.nAlarmWert = alt;
    u.WaehleIndex(9, 1);
    EXPECT_TRUE(u.obj.bAlarmWertZuruecksetzen);
    EXPECT_EQ(u.obj.nAlarmWert, alt == 0 ? 255 : alt);
    EXPECT_TRUE(u.Haupt()->Bool8);
    EXPECT_EQ(u.wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
  }
}

// The display factor moves from 10 to 99 only on leaving the cell, then reaches Param11 and the
// other views are refreshed. Typing 10 into row 17 and leaving posts nothing, so that value counts
// as unchanged.
TEST(Ts7SystemGrid, SpinCellsAreTakenOnLeavingWhenChanged) {
  Umgebung u;
  u.mitDisplay = false;
  u.Tags();
  u.wnd.ClearLog();
  u.grid.TypeSpinValue(1, u.grid.FindRow(13), 99);
  EXPECT_EQ(u.obj.nDisplayFaktor, 10);  // typing rewrites the record only
  u.grid.LeaveCell();
  u.wnd.Pump();
  EXPECT_EQ(u.obj.nDisplayFaktor, 99);
  EXPECT_EQ(u.Haupt()->Param11, 99);
  EXPECT_EQ(u.wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
  u.Tags();
  u.wnd.ClearLog();
  u.grid.TypeSpinValue(1, u.grid.FindRow(17), 10);
  u.grid.LeaveCell();
  u.wnd.Pump();
  EXPECT_TRUE(u.wnd.Posted.empty());
}

}  // namespace
