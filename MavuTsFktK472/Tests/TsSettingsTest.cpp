// Tests of the family root and its three setting objects: actuation,
// disable behaviour and rocker status LEDs, against the test main window.
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <TastsensorFunktion.h>
#include <TsBetaetigung.h>
#include <TsSperrverhalten.h>
#include <TsWippe.h>
#include <TsWippeStatus.h>

#include <string>
#include <tuple>
#include <vector>

using namespace MavuTsFktK472;

namespace {
// Every Umgebung object is built with this system and parent pair, and Record asks the window for
// the record with the same pair.
constexpr int kSystem = 1;
constexpr int kParent = 30;

using Objekt = std::tuple<int, int, int, bool>;  // set, base, offset, ask

// Filters the window's transport log down to the add-object requests in send order and rearranges
// their fields into the Objekt layout, so a test can compare the whole sequence with one vector.
std::vector<Objekt> Objekte(const TFakeMainWindow& wnd) {
  std::vector<Objekt> a;
  for (const auto& r : wnd.TransportRequests)
    if (r.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER) a.emplace_back(r.Value3, r.Value2, r.Value4, r.Flag);
  return a;
}

// Rows are read from 0 upward, so the result follows the order in which BuildInfoWindow added
// them.
std::vector<int> Tags(TDrawGridSE& grid) {
  std::vector<int> tags;
  for (int r = 0; r < grid.RowCount(); ++r) tags.push_back(grid.Row(r).Tag);
  return tags;
}

std::vector<std::string> Captions(TDrawGridSE& grid) {
  std::vector<std::string> c;
  for (int r = 0; r < grid.RowCount(); ++r) c.push_back(grid.Row(r).Caption);
  return c;
}

// Gives an empty list when no row carries the tag, so asking about a row that was not built yields
// an empty result instead of a bad row access.
std::vector<std::pair<std::string, int>> Eintraege(TDrawGridSE& grid, int tag) {
  std::vector<std::pair<std::string, int>> e;
  const int row = grid.FindRow(tag);
  if (row < 0) return e;
  for (const auto& x : grid.Row(row).Editor.Entries) e.emplace_back(x.Text, x.Value);
  return e;
}

// A setting object in the test main window, its record written once.
template <class T>
struct Umgebung {
  TFakeMainWindow wnd;
  T obj;
  TDrawGridSE grid;
  template <class... A>
  explicit Umgebung(A... a) : obj(&wnd, kSystem, kParent, "Objekt", a..., 0) {
    // Registration comes before the Write, because Record fetches the record from the window by
    // obj.Handle.
    wnd.Register(&obj);
    obj.Write(*Record());
    // Clearing the log here means later checks see only what the test itself triggers.
    wnd.ClearLog();
  }
  TDatenStruktur* Record() {
    // The message result is reinterpreted as a pointer into the window's record store, so writes
    // through it change the stored record.
    return reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), obj.Handle));
  }
  void Zeige(int col = -1, int row = -1) {
    // Clearing first keeps rows from an earlier Zeige out of the new view. col and row go straight
    // to BuildInfoWindow, which can post them back as the active cell.
    grid.Clear();
    obj.BuildInfoWindow(&grid, nullptr, false, col, row);
  }
  void ObjekteOk(bool ok) {
    // ok is captured by value, and this handler replaces any earlier one. Only add-object requests
    // can succeed, and only when ok is true.
    wnd.OnDatenTransport = [ok](tagRecDatenTransport& r) -> LRESULT {
      return r.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER && ok ? 1 : 0;
    };
  }
  // The record of this Handle now belongs to another parent: the main
  // window gives none.
  void KeinDatensatz() { wnd.Records[obj.Handle].Parent = kParent + 1; }
};

// --- Root -------------------------------------------------------------------

TEST(TastsensorFunktion, FixedAnswersAndNoRows) {
  Umgebung<TTastsensorFunktion> u;
  EXPECT_EQ(u.obj.GetTyp(), 6902);
  EXPECT_EQ(u.obj.GetIcon(), 31);
  EXPECT_EQ(u.obj.ListStyle(), 0);
  EXPECT_EQ(u.obj.GetQuickHelpIndexOffset(), -1);
  EXPECT_FALSE(u.obj.GlobalParameterEnabled());
  EXPECT_FALSE(u.obj.AllowChild(6903));
  EXPECT_FALSE(u.obj.AllowDrop(&u.obj));
  EXPECT_FALSE(u.obj.CreateObjects());
  EXPECT_FALSE(u.obj.DeleteObjects());
  u.obj.BeginGlobalParameter();
  // Even in global parameter mode the root builds no rows, but the grid gets two columns. The cell
  // 1,4 comes back as the wParam and lParam of the single SETACTIVECELL post.
  u.Zeige(1, 4);
  EXPECT_EQ(u.grid.RowCount(), 0);
  EXPECT_EQ(u.grid.GetColCount(), 2);
  u.wnd.Pump();
  ASSERT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_SETACTIVECELL}));
  EXPECT_EQ(u.wnd.Posted[0].wParam, 1u);
  EXPECT_EQ(u.wnd.Posted[0].lParam, 4);
  const TDatenStruktur& r = *u.Record();
  EXPECT_EQ(r.Typ, 6902);
  EXPECT_EQ(r.Param3, 0);
}

TEST(TastsensorFunktion, DatenAbgleichTakesTheDefaultName) {
  // With answer 1 the handler writes the default name into the string behind r.Data, so
  // DatenAbgleich returns true and the name is replaced. With answer 0 it returns false and "Alt"
  // stays.
  for (LRESULT antwort : {0, 1}) {
    Umgebung<TTastsensorFunktion> u;
    u.obj.SetName("Alt");
    u.wnd.OnDatenTransport = [&](tagRecDatenTransport& r) -> LRESULT {
      if (r.Kind == DT_DEFAULT_NAME && antwort) *static_cast<std::string*>(r.Data) = "Tastsensor-Funktion";
      return antwort;
    };
    EXPECT_EQ(u.obj.DatenAbgleich(false, false), antwort != 0);
    EXPECT_EQ(u.obj.GetName(true), antwort ? "Tastsensor-Funktion" : "Alt");
  }
}

// --- Actuation --------------------------------------------------------------

TEST(TsBetaetigung, RowsByButtonCount) {
  // button count -> row tags, SETACTIVECELL posted
  const std::vector<std::tuple<int, std::vector<int>, bool>> faelle{
      {0, {}, false},     {2, {}, true},        {3, {}, true},
      {4, {0}, true},     {14, {0, 1, 2, 3, 4, 5}, true},
      {15, {0, 1, 2, 3, 4, 5}, true},           {16, {}, false},
  };
  // Counts 0 and 16 give no rows and no post. Counts 2 and 3 give no rows but still post the
  // active cell. Count 4 gives only tag 0, and counts 14 and 15 give tags 0 to 5.
  for (const auto& [anzahl, tags, aktiv] : faelle) {
    Umgebung<TTsBetaetigung> u(anzahl);
    u.Zeige(1, 0);
    EXPECT_EQ(Tags(u.grid), tags) << anzahl;
    u.wnd.Pump();
    EXPECT_EQ(u.wnd.PostedNumbers().size(), aktiv ? 1u : 0u) << anzahl;
    if (!tags.empty()) {
      EXPECT_EQ(u.grid.Row(0).Caption, "Wippe 2: Wippen- oder Tastenfunktion");
      EXPECT_FALSE(u.grid.Row(0).Flag);
      // The last row carries the flag unless it is also the first row.
      EXPECT_TRUE(u.grid.Row(u.grid.RowCount() - 1).Flag || u.grid.RowCount() == 1);
      EXPECT_EQ(Eintraege(u.grid, 0),
                (std::vector<std::pair<std::string, int>>{{"Ohne Funktion", 0}, {"Tasten", 1}, {"Wippe", 2}}));
      EXPECT_EQ(u.grid.Row(0).Editor.Value, 1);
    }
  }
  Umgebung<TTsBetaetigung> u(14);
  u.Zeige();
  // With 14 buttons, row 5 names rocker 7, so row i is rocker i+2.
  EXPECT_EQ(u.grid.Row(5).Caption, "Wippe 7: Wippen- oder Tastenfunktion");
}

TEST(TsBetaetigung, RecordAndCount) {
  Umgebung<TTsBetaetigung> u(8);
  TDatenStruktur& r = *u.Record();
  EXPECT_EQ(r.Typ, 6904);
  // A new record holds 1 in each of Param3 to Param8, one per rocker 2 to 7.
  EXPECT_EQ(std::vector<int>({r.Param3, r.Param4, r.Param5, r.Param6, r.Param7, r.Param8}),
            std::vector<int>(6, 1));
  r.Param3 = 2;
  r.Param5 = 0x100;  // the low byte counts
  r.Param8 = 0;
  TTsBetaetigung b(&u.wnd, kSystem, kParent, "", 8, r.Handle);
  b.InitFromDB(r);
  // Rocker n is read from Param(n+1): rocker 2 gets 2 from Param3, rocker 4 gets 0 from the low
  // byte of 0x100, rocker 7 gets 0 from Param8, and rocker 3 keeps 1.
  EXPECT_EQ(b.GetBetaetigung(2), 2);
  EXPECT_EQ(b.GetBetaetigung(4), 0);
  EXPECT_EQ(b.GetBetaetigung(7), 0);
  EXPECT_EQ(b.GetBetaetigung(3), 1);
  // A negative count is ignored and 8 stays, while 0 is taken.
  b.SetTastenanzahl(-1);
  EXPECT_EQ(b.GetTastenanzahl(), 8);
  b.SetTastenanzahl(0);
  EXPECT_EQ(b.GetTastenanzahl(), 0);
  EXPECT_EQ(b.GetIcon(), 35);
  EXPECT_EQ(b.GetQuickHelpIndexOffset(), 35);
  EXPECT_FALSE(b.GlobalParameterEnabled());
}

TEST(TsBetaetigung, ChangeAsksForTheRebuildAndKeepsTheValueOnlyWhenDone) {
  for (bool einverstanden : {true, false}) {
    Umgebung<TTsBetaetigung> u(8);
    int gelesen = -1;
    // The object sends kind 6 with itself as sender after storing the new value. A refusal puts
    // the old value 1 back.
    u.wnd.OnDevice = [&](tagWmUserDevice& r) -> LRESULT {
      EXPECT_EQ(r.Kind, 6);
      EXPECT_EQ(r.Sender, &u.obj);
      gelesen = u.obj.GetBetaetigung(3);  // the instance reads the new value
      return einverstanden ? 1 : 0;
    };
    u.Zeige();
    // Tag 1 is rocker 3. Choosing value 2 in column 1 starts the request.
    ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(1), 2));
    EXPECT_EQ(gelesen, 2);
    EXPECT_EQ(u.obj.GetBetaetigung(3), einverstanden ? 2 : 1);
    EXPECT_EQ(u.Record()->Param4, einverstanden ? 2 : 1);
    u.wnd.Pump();
    // The same three posts follow whether the instance agreed or refused.
    EXPECT_EQ(u.wnd.PostedNumbers(),
              (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}));
    // the same value again: nothing sent or posted
    u.wnd.ClearLog();
    u.Zeige();
    u.grid.ChooseComboValue(1, u.grid.FindRow(1), u.obj.GetBetaetigung(3));
    u.wnd.Pump();
    EXPECT_TRUE(u.wnd.DeviceRequests.empty());
    EXPECT_TRUE(u.wnd.Posted.empty());
  }
}

TEST(TsBetaetigung, MissingRecordIsNotWritten) {
  Umgebung<TTsBetaetigung> u(8);
  u.wnd.OnDevice = [](tagWmUserDevice&) -> LRESULT { return 1; };
  // The device agrees, but the record now belongs to parent 31, so the object takes 0 while the
  // stored Param3 stays 1.
  u.KeinDatensatz();
  u.Zeige();
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(0), 0));
  EXPECT_EQ(u.obj.GetBetaetigung(2), 0);
  EXPECT_EQ(u.wnd.Records[u.obj.Handle].Param3, 1);
  // The object has changed all the same: the views are brought up to date.
  u.wnd.Pump();
  EXPECT_EQ(u.wnd.PostedNumbers(),
            (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}));
}

TEST(TsBetaetigung, PasteTakesTheFirstRecordOrThrows) {
  Umgebung<TTsBetaetigung> u(8);
  TDatenManager<TDatenStruktur>::TMap daten;
  daten[4].Typ = 6904;
  daten[4].Handle = 4;
  daten[4].Param3 = 2;
  daten[4].Param8 = 0;
  daten[6].Typ = 6904;
  daten[6].Handle = 6;
  daten[6].Param3 = 0;
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string msg;
  // Of the two 6904 records, the values come from Handle 4: rocker 2 becomes 2 from Param3 and
  // rocker 7 becomes 0 from Param8. Pasting sends no device request.
  u.obj.Paste(&quelle, msg);
  EXPECT_EQ(u.obj.GetBetaetigung(2), 2);
  EXPECT_EQ(u.obj.GetBetaetigung(7), 0);
  EXPECT_TRUE(u.wnd.DeviceRequests.empty());

  TDatenManager<TDatenStruktur>::TMap andere;
  andere[3].Typ = 6903;
  TDatenManager<TDatenStruktur> leer(andere, nullptr);
  // A source holding only a 6903 record makes Paste throw E_Basis number 3, with the message
  // prefixed by the object's name. The value pasted before stays.
  try {
    u.obj.Paste(&leer, msg);
    ADD_FAILURE();
  } catch (const E_Basis& e) {
    EXPECT_EQ(e.Nummer(), 3);
    EXPECT_STREQ(e.what(), "Objekt:\nEs wurden keine gültigen Daten gefunden.");
  }
  EXPECT_EQ(u.obj.GetBetaetigung(2), 2);
}

// --- Disable behaviour ------------------------------------------------------

TEST(TsSperrverhalten, RowsByBehaviourAndRockers) {
  // buttons, behaviour -> row tags
  const std::vector<std::tuple<int, int, std::vector<int>>> faelle{
      {8, 2, {1}},          {8, 1, {1, 0}},        {8, 0, {1, 0, 2, 3, 4}},
      {8, 3, {1, 0, 8}},    {2, 3, {1, 0, 8}},     {14, 0, {1, 0, 2, 3, 4, 5, 6, 7}},
      {0, 1, {}},           {16, 1, {}},
  };
  // Behaviour 2 shows only tag 1, and behaviour 1 adds tag 0. Behaviour 0 adds one tag per rocker
  // from 2 upward: 2 to 4 for 8 buttons and 2 to 7 for 14. Behaviour 3 adds tag 8 instead. Counts
  // 0 and 16 show nothing.
  for (const auto& [tasten, verhalten, tags] : faelle) {
    Umgebung<TTsSperrverhalten> u(tasten);
    u.obj.eSperrverhalten = static_cast<std::uint8_t>(verhalten);
    u.Zeige();
    EXPECT_EQ(Tags(u.grid), tags) << tasten << " " << verhalten;
  }
  Umgebung<TTsSperrverhalten> u(8);
  u.obj.eSperrverhalten = 3;
  u.Zeige();
  // The fourth behaviour entry names the rocker range, and with 8 buttons it ends at rocker 4.
  EXPECT_EQ(Eintraege(u.grid, 1)[3].first, "Verhalten aller Wippen wie Wippe 2..4?");
  EXPECT_EQ(Eintraege(u.grid, 8),
            (std::vector<std::pair<std::string, int>>{{"Wippe 2", 0}, {"Wippe 3", 1}, {"Wippe 4", 2}}));
  EXPECT_EQ(Captions(u.grid), (std::vector<std::string>{"Sperrverhalten", "Polarität Sperrobjekt",
                                                         "Verhalten wie Wippe"}));
  u.obj.eSperrverhalten = 0;
  u.Zeige();
  EXPECT_EQ(u.grid.Row(2).Caption, "Wippe 2 gesperrt?");
  Umgebung<TTsSperrverhalten> eine(2);
  eine.obj.eSperrverhalten = 3;
  eine.Zeige();
  // With 2 buttons the tag 8 row is still built, but its list is empty because no rocker exists.
  EXPECT_TRUE(Eintraege(eine.grid, 8).empty());
  eine.obj.BeginGlobalParameter();
  eine.Zeige();
  // Global parameter mode adds a third column.
  EXPECT_EQ(eine.grid.GetColCount(), 3);
}

TEST(TsSperrverhalten, BehaviourSwitchesObject1810) {
  Umgebung<TTsSperrverhalten> u(8);
  u.ObjekteOk(true);
  EXPECT_TRUE(u.obj.CreateObjects());
  // Creation switches object 1810 off without asking, because a new record holds behaviour 2.
  EXPECT_EQ(Objekte(u.wnd), (std::vector<Objekt>{{0, 1810, -100, false}}));  // new object: none
  // chosen behaviour -> set of object 1810
  const std::vector<std::pair<int, int>> schritte{{1, 1}, {0, 1}, {3, 1}, {2, 0}, {0, 1}};
  for (const auto& [verhalten, set] : schritte) {
    u.wnd.ClearLog();
    u.Zeige();
    ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(1), verhalten));
    EXPECT_EQ(Objekte(u.wnd), (std::vector<Objekt>{{set, 1810, -100, true}})) << verhalten;
    EXPECT_EQ(u.Record()->Param3, verhalten);
    u.wnd.Pump();
    EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
    EXPECT_EQ(u.obj.GetIcon(), 34);
  }
  u.wnd.ClearLog();
  EXPECT_TRUE(u.obj.DeleteObjects());
  // Deleting switches 1810 off without asking.
  EXPECT_EQ(Objekte(u.wnd), (std::vector<Objekt>{{0, 1810, -100, false}}));
}

TEST(TsSperrverhalten, RefusedBehaviourChangeRestoresAndWritesNothing) {
  Umgebung<TTsSperrverhalten> u(8);
  u.obj.eSperrverhalten = 1;
  u.obj.Write(*u.Record());
  // The window refuses the object request, so the behaviour goes back to 1, the record keeps 1 and
  // only the view refresh is posted.
  u.ObjekteOk(false);
  u.Zeige();
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(1), 2));
  EXPECT_EQ(u.obj.eSperrverhalten, 1);
  EXPECT_EQ(u.Record()->Param3, 1);
  u.wnd.Pump();
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

TEST(TsSperrverhalten, OtherRowsWriteWithoutTouchingTheObject) {
  Umgebung<TTsSperrverhalten> u(8);
  u.obj.eSperrverhalten = 0;
  u.ObjekteOk(true);
  u.Zeige();
  // Tag 0 (polarity) goes to Bool3, and rocker n goes to Bool(n+2), so tag 3 sets Bool5 and rocker
  // 2 leaves Bool4 false. Tag 8 writes Param4.
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(0), 0));
  ASSERT_TRUE(u.grid.ChooseComboIndex(1, u.grid.FindRow(3), 1));
  u.obj.eSperrverhalten = 3;
  u.Zeige();
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(8), 2));
  const TDatenStruktur& r = *u.Record();
  EXPECT_FALSE(r.Bool3);
  EXPECT_TRUE(r.Bool5);
  EXPECT_FALSE(r.Bool4);
  EXPECT_EQ(r.Param4, 2);
  EXPECT_TRUE(Objekte(u.wnd).empty());
  u.wnd.Pump();
  // None of these rows sends an object request, and each change posts one view refresh, giving
  // three in all.
  EXPECT_EQ(u.wnd.PostedNumbers(), std::vector<UINT>(3, WM_USER_AKTUALISIEREANSICHT));
}

TEST(TsSperrverhalten, MissingRecordIsNotWritten) {
  Umgebung<TTsSperrverhalten> u(8);
  u.ObjekteOk(true);
  u.KeinDatensatz();
  u.Zeige();
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(1), 1));
  EXPECT_EQ(u.obj.eSperrverhalten, 1);
  // The value is taken, but the stored record keeps the default behaviour 2.
  EXPECT_EQ(u.wnd.Records[u.obj.Handle].Param3, 2);
}

TEST(TsSperrverhalten, RecordRoundTrip) {
  Umgebung<TTsSperrverhalten> u(14);
  const TDatenStruktur& neu = *u.Record();
  EXPECT_EQ(neu.Typ, 6903);
  EXPECT_EQ(neu.Param3, 2);
  EXPECT_TRUE(neu.Bool3);
  EXPECT_EQ(neu.Param4, 0);
  TDatenStruktur r = neu;
  r.Bool4 = r.Bool9 = true;
  r.Bool3 = false;
  // Only the low byte of Param3 counts, so 0x103 reads as behaviour 3, and Write stores 3 back.
  r.Param3 = 0x103;
  r.Param4 = 5;
  TTsSperrverhalten s(&u.wnd, kSystem, kParent, "", 14, r.Handle);
  s.InitFromDB(r);
  EXPECT_EQ(s.eSperrverhalten, 3);
  EXPECT_EQ(s.eVerhaltenWieWippe, 5);
  EXPECT_EQ(s.ePolaritaet, 0);
  // Bool4 and Bool9 are rockers 2 and 7, the first and last of the six flags.
  EXPECT_EQ(std::vector<int>(s.eWippeGesperrt, s.eWippeGesperrt + 6), (std::vector<int>{1, 0, 0, 0, 0, 1}));
  TDatenStruktur w{};
  s.Write(w);
  EXPECT_EQ(w.Param3, 3);
  EXPECT_TRUE(w.Bool4 && w.Bool9 && !w.Bool5 && !w.Bool3);
  EXPECT_TRUE(s.GlobalParameterEnabled());
  EXPECT_EQ(s.GetQuickHelpIndexOffset(), 25);
  s.eSperrverhalten = 4;
  // Behaviour 4 is outside the range 0 to 3 and gets icon -1, while the other behaviours show icon
  // 34.
  EXPECT_EQ(s.GetIcon(), -1);
}

TEST(TsSperrverhalten, GlobalParametersCoverEverythingButTheBehaviour) {
  Umgebung<TTsSperrverhalten> u(14);
  // With 14 buttons there are eight global parameters: six rocker tags 2 to 7, polarity 0 and
  // rocker choice 8. Behaviour tag 1 has none.
  EXPECT_EQ(u.obj.GetGlobalParameterCount(), 8);
  for (int tag : {2, 3, 4, 5, 6, 7, 0, 8}) {
    ASSERT_NE(u.obj.GetGlobalParameter(tag), nullptr) << tag;
    EXPECT_EQ(u.obj.GetGlobalParameter(tag)->CellTag, tag);
  }
  EXPECT_EQ(u.obj.GetGlobalParameter(1), nullptr);

  u.obj.eWippeGesperrt[1] = 1;  // rocker 3
  u.obj.eWippeGesperrt[5] = 1;  // rocker 7
  u.obj.ePolaritaet = 0;
  u.obj.eVerhaltenWieWippe = 4;
  u.obj.eSperrverhalten = 0;
  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  TDatenStruktur ziel{};
  ziel.Bool3 = true;
  ziel.Param3 = 2;
  std::string msg = "alt";
  // A null manager or a null target returns -9 and leaves msg untouched.
  EXPECT_EQ(u.obj.WriteGlobalParameter(&manager, nullptr, msg), -9);
  EXPECT_EQ(u.obj.WriteGlobalParameter(nullptr, &ziel, msg), -9);
  EXPECT_EQ(msg, "alt");
  // With nothing marked the call returns 4, leaves the target as it was and empties msg.
  EXPECT_EQ(u.obj.WriteGlobalParameter(&manager, &ziel, msg), 4);
  EXPECT_TRUE(ziel.Bool3 && !ziel.Bool5);  // nothing marked
  EXPECT_EQ(msg, "");
  // Only tags 3, 0 and 8 are marked, so rocker 3, polarity and rocker choice are copied, rocker 7
  // is not, and tag 1 cannot be marked at all.
  for (int tag : {3, 0, 8}) ASSERT_TRUE(u.obj.SetGlobalParameterValue(tag, gpvAendern));
  EXPECT_FALSE(u.obj.SetGlobalParameterValue(1, gpvAendern));
  EXPECT_EQ(u.obj.WriteGlobalParameter(&manager, &ziel, msg), 4);
  EXPECT_TRUE(ziel.Bool5);
  EXPECT_FALSE(ziel.Bool9);  // rocker 7 not marked
  EXPECT_FALSE(ziel.Bool3);
  EXPECT_EQ(ziel.Param4, 4);
  EXPECT_EQ(ziel.Param3, 2);  // the behaviour is never copied
}

// --- Rocker status ----------------------------------------------------------

TEST(TsWippeStatus, RockerNumberSelectsTheStatusObject) {
  // The status object is 1700 + 10 × (rocker − 1): 1 gives 1700, 4 gives 1730 and 7 gives 1760.
  // Create switches it on and Delete switches it off, neither one asking.
  const std::vector<std::pair<int, int>> faelle{{1, 1700}, {4, 1730}, {7, 1760}};
  for (const auto& [wippe, objekt] : faelle) {
    Umgebung<TTsWippeStatus> u(wippe);
    u.ObjekteOk(true);
    EXPECT_TRUE(u.obj.CreateObjects());
    EXPECT_TRUE(u.obj.DeleteObjects());
    EXPECT_EQ(Objekte(u.wnd), (std::vector<Objekt>{{1, objekt, -100, false}, {0, objekt, -100, false}})) << wippe;
  }
}

TEST(TsWippeStatus, DisplayChoiceSwitchesTheObject) {
  Umgebung<TTsWippeStatus> u(2);
  u.ObjekteOk(true);
  // chosen display -> set of object 1710
  const std::vector<std::pair<int, int>> schritte{{3, 1}, {6, 0}, {7, 0}, {5, 1}, {0, 1}};
  for (const auto& [anzeige, set] : schritte) {
    u.wnd.ClearLog();
    u.Zeige();
    ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(0), anzeige));
    EXPECT_EQ(Objekte(u.wnd), (std::vector<Objekt>{{set, 1710, -100, true}})) << anzeige;
    EXPECT_EQ(u.Record()->Param3, anzeige);
    u.wnd.Pump();
    EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  }
  u.wnd.ClearLog();
  u.Zeige();
  // Choosing the value already set sends and posts nothing.
  u.grid.ChooseComboValue(1, u.grid.FindRow(0), 0);
  u.wnd.Pump();
  EXPECT_TRUE(u.wnd.TransportRequests.empty());
  EXPECT_TRUE(u.wnd.Posted.empty());
}

TEST(TsWippeStatus, RefusedChangeAndMissingRecord) {
  Umgebung<TTsWippeStatus> u(2);
  u.ObjekteOk(false);
  u.Zeige();
  // On refusal the display stays 0 in both object and record, and only the view refresh is posted.
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(0), 7));
  EXPECT_EQ(u.obj.eStatusAnzeige, 0);
  EXPECT_EQ(u.Record()->Param3, 0);
  u.wnd.Pump();
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));

  u.ObjekteOk(true);
  u.KeinDatensatz();
  u.Zeige();
  // With the record moved away, the object takes 7 while the stored value stays 0.
  ASSERT_TRUE(u.grid.ChooseComboValue(1, u.grid.FindRow(0), 7));
  EXPECT_EQ(u.obj.eStatusAnzeige, 7);
  EXPECT_EQ(u.wnd.Records[u.obj.Handle].Param3, 0);
}

TEST(TsWippeStatus, ReloadedObjectTakesTheNumberOnlyFromARockerParent) {
  TFakeMainWindow wnd;
  wnd.OnDevice = [](tagWmUserDevice&) -> LRESULT { return 0; };
  TTsWippe wippe(&wnd, kSystem, 20, "Wippe 5", 5, 0);
  TTastsensorFunktion keineWippe(&wnd, kSystem, 20, "Wurzel", 0);
  wnd.Register(&wippe);
  wnd.Register(&keineWippe);
  // Under a TTsWippe the number comes from the parent (5) and is appended to the name.
  TTsWippeStatus s(&wnd, kSystem, wippe.Handle, "Status Wippe", 0, 0);
  EXPECT_EQ(s.GetWippenNummer(), 5);
  EXPECT_EQ(s.GetName(true), "Status Wippe 5");
  // A parent that is not a rocker gives 0. An unknown parent Handle leaves the constructor's -1.
  TTsWippeStatus fremd(&wnd, kSystem, keineWippe.Handle, "Status Wippe", 0, 0);
  EXPECT_EQ(fremd.GetWippenNummer(), 0);
  TTsWippeStatus ohne(&wnd, kSystem, 999, "Status Wippe", -1, 0);
  EXPECT_EQ(ohne.GetWippenNummer(), -1);
  wnd.OnDatenTransport = [](tagRecDatenTransport&) -> LRESULT { return 1; };
  wnd.ClearLog();
  // Without a rocker number, CreateObjects still returns true but sends no request.
  EXPECT_TRUE(fremd.CreateObjects());  // no number: nothing switched
  EXPECT_TRUE(Objekte(wnd).empty());
}

TEST(TsWippeStatus, RowRecordAndPaste) {
  Umgebung<TTsWippeStatus> u(3);
  u.Zeige();
  ASSERT_EQ(Tags(u.grid), (std::vector<int>{0}));
  EXPECT_EQ(u.grid.Row(0).Caption, "Statusobjekt anzeigen über");
  EXPECT_FALSE(u.grid.Row(0).Flag);
  u.grid.Clear();
  // Passing true as the third argument flags row 0.
  u.obj.BuildInfoWindow(&u.grid, nullptr, true, -1, -1);
  EXPECT_TRUE(u.grid.Row(0).Flag);
  const auto e = Eintraege(u.grid, 0);
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[0].first, "Linke und rechte Status-LED");
  EXPECT_EQ(e[2].first, "Rechte Status-LED");
  EXPECT_EQ(e[7].first, "Linke und rechte LED immer AUS");
  EXPECT_EQ(u.Record()->Typ, 6921);
  EXPECT_EQ(u.obj.GetIcon(), 38);
  EXPECT_EQ(u.obj.GetQuickHelpIndexOffset(), 185);

  TDatenManager<TDatenStruktur>::TMap daten;
  daten[8].Typ = 6921;
  daten[8].Handle = 8;
  daten[8].Param3 = 0x106;
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string msg;
  // Only the low byte of 0x106 is taken, so the display becomes 6, and pasting sends no transport
  // request.
  u.obj.Paste(&quelle, msg);
  EXPECT_EQ(u.obj.eStatusAnzeige, 6);
  EXPECT_TRUE(u.wnd.TransportRequests.empty());
}

}  // namespace
