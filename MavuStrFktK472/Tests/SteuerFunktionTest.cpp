/*
 * Tests TSteuerFunktion against a fake main window that keeps the records, logs posted and sent
 * messages and object requests, and a scripted message box. Each test builds an Umgebung, whose
 * helpers rebuild the grid and pick combo or spin values by row tag, then changes settings or grid
 * cells and checks the record, the map of switching times and the posted messages. Handlers post
 * their refreshes, so tests call Pump before reading PostedNumbers. The tests cover the record
 * layout and round trip, the packing of switching times, name formatting, fixed values, the rows
 * shown per mode, data-type changes, object requests and copying marked settings to other records.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>
#include <ScriptedMessageBox.h>

#include <SteuerFunktion.h>

#include <algorithm>
#include <vector>

using namespace MavuStrFktK472;

namespace {
// System and parent of every object and record here; Haupt asks the window with the same pair.
constexpr int kSystem = 1;
constexpr int kParent = 114;

// A control function in a fake main window, its record written as the
// device instance writes a new object's record.
struct Umgebung {
  TFakeMainWindow wnd;
  TSteuerFunktion obj;
  TDrawGridSE grid;
  // The object is registered before Haupt asks the window for its record by obj.Handle, and the
  // log is cleared last so each test sees only its own messages and requests.
  explicit Umgebung(int nummer = 1) : obj(&wnd, kSystem, kParent, "Steuerfunktion %d", nummer, 0) {
    wnd.Register(&obj);
    obj.Write(*Haupt());
    wnd.ClearLog();
  }
  // The main record as the window answers WM_USER_GETDATENSATZ; the result is cast from the
  // LRESULT to a record pointer.
  TDatenStruktur* Haupt() {
    return reinterpret_cast<TDatenStruktur*>(SendMessageA(
        &wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), obj.Handle));
  }
  // Column 1's Tag of each row, in row order; with col and row -1 no active-cell message is
  // posted, so later checks of PostedNumbers see only the handler's posts.
  std::vector<int> Tags() {
    grid.Clear();
    obj.BuildInfoWindow(&grid, nullptr, false, -1, -1);
    std::vector<int> tags;
    // The grid is cleared first so rows from an earlier build do not stay in the list.
    for (int r = 0; r < grid.RowCount(); ++r) tags.push_back(grid.GetCell(1, r)->Tag);
    return tags;
  }
  // The grid is rebuilt first because its rows change with the settings, so FindRow must see the
  // current ones; the result is true also when the value is already set.
  bool Waehle(int tag, int wert) {
    Tags();
    return grid.ChooseComboValue(1, grid.FindRow(tag), wert);
  }
  // The cell is left after typing because spin values are taken only when their cell is left.
  void Tippe(int tag, int wert) {
    Tags();
    grid.TypeSpinValue(1, grid.FindRow(tag), wert);
    grid.LeaveCell();
  }
  // Answers the device instance's object requests (kind 8) with ok.
  void Objekte(bool ok) {
    // Every other kind, and every request when ok is false, is answered with 0, which the object
    // treats as a refusal.
    wnd.OnDatenTransport = [ok](tagRecDatenTransport& r) -> LRESULT {
      return r.Kind == DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER && ok ? 1 : 0;
    };
  }
};

// Param3..Param14 hold number, function, the two base temperatures, the two delays, data type, the
// value sent above and below, the two values and the lock polarity; with the defaults and number 2
// that gives {2, 1, 10, 10, 0, 0, 1, 1, 2, 0, 0, 1}. Bool3 holds the lock object.
TEST(SteuerFunktionRecord, NewControlFunctionTwoWritesDefaults) {
  Umgebung u(2);
  const TDatenStruktur& r = *u.Haupt();
  EXPECT_EQ(r.Typ, 6933);
  const std::vector<int> params{r.Param3, r.Param4, r.Param5,  r.Param6,  r.Param7,  r.Param8,
                                r.Param9, r.Param10, r.Param11, r.Param12, r.Param13, r.Param14};
  EXPECT_EQ(params, (std::vector<int>{2, 1, 10, 10, 0, 0, 1, 1, 2, 0, 0, 1}));
  EXPECT_FALSE(r.Bool3);
  // A new object writes a single secondary record whose Param1 and Param2 are two free packed
  // times (0).
  auto chain = u.wnd.Chain(u.obj.Handle);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0]->Param1, 0);
  EXPECT_EQ(chain[0]->Param2, 0);
  EXPECT_EQ(chain[0]->Parent, u.obj.Handle);
  EXPECT_EQ(chain[0]->System, kSystem);
}

// 0x0101160F unpacks to data type 1, value 1, 22:15; 0x05FF0800 to data type 5, value 255, 08:00.
TEST(SteuerFunktionRecord, RoundTripRebuildsEverySettingAndTheNumber) {
  Umgebung u(2);
  TSteuerFunktion& a = u.obj;
  a.eSperrObjekt = ebTrue;
  a.eFunktion = TSteuerFunktion::efSchaltuhr;
  a.eDatenTyp = TSteuerFunktion::edtWert;
  a.eWertBeiUeberschreiten = TSteuerFunktion::ewuWert;
  a.eWertBeiUnterschreiten = TSteuerFunktion::ewuKeinWert;
  a.ePolaritaetSperrObjekt = TSteuerFunktion::epsInvertiert;
  a.nBasistemperaturUeberschreiten = 255;
  a.nBasistemperaturUnterschreiten = 1;
  a.nVerzoegerungUeberschreiten = 17;
  a.nVerzoegerungUnterschreiten = 200;
  a.nWertUeberschreiten = 128;
  a.nWertUnterschreiten = 99;
  ASSERT_TRUE(a.InsertSchaltDatenIntToMap(1, 0x0101160F));
  ASSERT_TRUE(a.InsertSchaltDatenIntToMap(2, 0x05FF0800));
  a.Write(*u.Haupt());
  a.Write(*u.Haupt());  // the second write replaces the chain
  ASSERT_EQ(u.wnd.Chain(a.Handle).size(), 1u);
  // The main record and one secondary record.
  EXPECT_EQ(u.wnd.Records.size(), 2u);
  EXPECT_TRUE(u.Haupt()->Bool3);

  // Built with number 0, so the number 2 must come from the record through InitFromDB.
  TSteuerFunktion b(&u.wnd, kSystem, kParent, "Steuerfunktion %d", 0, a.Handle);
  b.InitFromDB(*u.Haupt());
  EXPECT_EQ(b.GetNummer(), 2);
  EXPECT_TRUE(b.IsSchaltuhr());
  EXPECT_EQ(b.eSperrObjekt, a.eSperrObjekt);
  EXPECT_EQ(b.eDatenTyp, a.eDatenTyp);
  EXPECT_EQ(b.eWertBeiUeberschreiten, a.eWertBeiUeberschreiten);
  EXPECT_EQ(b.eWertBeiUnterschreiten, a.eWertBeiUnterschreiten);
  EXPECT_EQ(b.ePolaritaetSperrObjekt, a.ePolaritaetSperrObjekt);
  EXPECT_EQ(b.nBasistemperaturUeberschreiten, 255);
  EXPECT_EQ(b.nBasistemperaturUnterschreiten, 1);
  EXPECT_EQ(b.nVerzoegerungUeberschreiten, 17);
  EXPECT_EQ(b.nVerzoegerungUnterschreiten, 200);
  EXPECT_EQ(b.nWertUeberschreiten, 128);
  EXPECT_EQ(b.nWertUnterschreiten, 99);
  EXPECT_EQ(b.mapSchaltDaten, a.mapSchaltDaten);
}

// With Next 0 no secondary record exists; InitFromDB then leaves exactly two free times, even
// though entry 1 was filled beforehand.
TEST(SteuerFunktionRecord, RecordWithoutChainLoadsSettingsAndTwoFreeTimes) {
  TFakeMainWindow wnd;
  TDatenStruktur& r = wnd.AddRecord(50, 6933, kSystem, kParent);
  r.Param3 = 1;
  r.Param4 = 1;
  r.Param5 = 30;
  r.Param9 = 5;
  r.Param10 = 0x103;  // read from the low byte
  r.Param14 = -1;     // a byte stored sign-extended
  r.Next = 0;
  TSteuerFunktion obj(&wnd, kSystem, kParent, "Steuerfunktion %d", 0, 50);
  obj.InsertSchaltDatenIntToMap(1, 0x0101160F);
  obj.InitFromDB(r);
  EXPECT_EQ(obj.GetNummer(), 1);
  EXPECT_EQ(obj.nBasistemperaturUeberschreiten, 30);
  EXPECT_EQ(obj.eDatenTyp, TSteuerFunktion::edtWert);
  EXPECT_EQ(obj.eWertBeiUeberschreiten, TSteuerFunktion::ewuWert);
  // Only the low byte of -1 is kept, 0xFF, with no mapping onto the enum's values.
  EXPECT_EQ(static_cast<int>(obj.ePolaritaetSperrObjekt), 0xFF);
  ASSERT_EQ(obj.mapSchaltDaten.size(), 2u);
  EXPECT_EQ(obj.GetSchaltDatenIntFromMap(1), 0);
  EXPECT_EQ(obj.GetSchaltDatenIntFromMap(2), 0);
}

// 22:15, data type 1, value 1 packs to 0x01 0x01 0x16 0x0F; eWochentag is not packed and comes
// back as 0, and a negative value unpacks to all zero.
TEST(SteuerFunktionSchaltDaten, PackingAndGuards) {
  TFakeMainWindow wnd;
  TSteuerFunktion obj(&wnd, kSystem, kParent, "x", 1, 0);
  tagSchaltDaten t;
  t.snStunde = 22;
  t.snMinute = 15;
  t.snDatenTyp = 1;
  t.snWert = 1;
  t.eWochentag = 9;  // not packed
  EXPECT_EQ(obj.SchaltDatenToInt(t), 0x0101160F);
  tagSchaltDaten zurueck = obj.IntToSchaltDaten(0x0101160F);
  t.eWochentag = 0;
  EXPECT_EQ(zurueck, t);
  EXPECT_EQ(obj.IntToSchaltDaten(-5), tagSchaltDaten{});

  // Inserting a packed value rewrites the four used fields and keeps eWochentag.
  obj.mapSchaltDaten[1].eWochentag = 3;
  EXPECT_TRUE(obj.InsertSchaltDatenIntToMap(1, 0x05FF0800));
  const tagSchaltDaten& e = obj.mapSchaltDaten[1];
  EXPECT_EQ(e.snDatenTyp, 5);
  EXPECT_EQ(e.snWert, 255);
  EXPECT_EQ(e.snStunde, 8);
  EXPECT_EQ(e.snMinute, 0);
  EXPECT_EQ(e.eWochentag, 3);

  // A new object already holds keys 1 and 2, so key 3 is unknown; keys 0 and -1 and a negative
  // packed value are refused, and key 2 stays free.
  for (auto [key, packed] : std::vector<std::pair<int, int>>{{3, 1}, {0, 1}, {-1, 1}, {2, -1}})
    EXPECT_FALSE(obj.InsertSchaltDatenIntToMap(key, packed)) << key << " " << packed;
  EXPECT_EQ(obj.mapSchaltDaten.size(), 2u);
  EXPECT_EQ(obj.GetSchaltDatenIntFromMap(2), 0);
  for (int key : {0, 3}) EXPECT_EQ(obj.GetSchaltDatenIntFromMap(key), -1);

  // The four used fields of out are cleared even when the key is refused; eWochentag keeps 4 in
  // both cases.
  tagSchaltDaten out;
  out.snStunde = 7;
  out.eWochentag = 4;
  EXPECT_FALSE(obj.GetSchaltDatenStructFromMap(3, out));
  EXPECT_EQ(out.snStunde, 0);
  EXPECT_EQ(out.eWochentag, 4);
  EXPECT_TRUE(obj.GetSchaltDatenStructFromMap(1, out));
  EXPECT_EQ(out.snWert, 255);
  EXPECT_EQ(out.eWochentag, 4);
  EXPECT_EQ(obj.GetPointerMapSchaltDaten(), &obj.mapSchaltDaten);
}

TEST(SteuerFunktionName, FormatsTheNumberIntoTheName) {
  struct Fall {
    const char* name;
    int nummer;
    const char* erwartet;
  };
  // The first integer specifier takes the number: a name without one is kept, %s and later %d stay
  // as written, %% becomes %, %i and width flags are honoured, and a trailing % is kept.
  for (const Fall& f : std::vector<Fall>{{"Steuerfunktion %d", 2, "Steuerfunktion 2"},
                                         {"Steuerfunktion %d", 1, "Steuerfunktion 1"},
                                         {"Lüftung", 2, "Lüftung"},
                                         {"%s %d %d", 2, "%s 2 %d"},
                                         {"100%% %i", 1, "100% 1"},
                                         {"F%03d", 2, "F002"},
                                         {"Ende %", 2, "Ende %"}}) {
    TFakeMainWindow wnd;
    TSteuerFunktion obj(&wnd, kSystem, kParent, f.name, f.nummer, 0);
    EXPECT_EQ(obj.GetName(true), f.erwartet) << f.name;
  }
}

// Fixed values of the type; no child type is allowed, not even its own, and it cannot be dropped
// on itself.
TEST(SteuerFunktionFrame, ConstantsAndDefaultName) {
  Umgebung u;
  EXPECT_EQ(u.obj.GetTyp(), 6933);
  EXPECT_EQ(u.obj.GetIcon(), 45);
  EXPECT_EQ(u.obj.ListStyle(), 1);
  EXPECT_EQ(u.obj.GetQuickHelpIndexOffset(), 650);
  EXPECT_TRUE(u.obj.GlobalParameterEnabled());
  for (int typ : {0, 6933, 114}) EXPECT_FALSE(u.obj.AllowChild(typ));
  EXPECT_FALSE(u.obj.AllowDrop(&u.obj));

  // Einfuegen is true only when the given records include one of type 6933.
  std::map<int, TDatenStruktur> ohne, mit;
  ohne[1].Typ = 6932;
  mit = ohne;
  mit[2].Typ = 6933;
  EXPECT_FALSE(u.obj.Einfuegen(ohne));
  EXPECT_TRUE(u.obj.Einfuegen(mit));

  // Without a DT_DEFAULT_NAME answer nothing changes; with one, the name "Alt" is replaced by the
  // default, formatted with number 1.
  EXPECT_FALSE(u.obj.DatenAbgleich(false, false));  // no default name given
  u.wnd.OnDatenTransport = [](tagRecDatenTransport& r) -> LRESULT {
    if (r.Kind != DT_DEFAULT_NAME) return 0;
    *static_cast<std::string*>(r.Data) = "Steuerfunktion %d";
    return 1;
  };
  u.obj.SetName("Alt");
  EXPECT_TRUE(u.obj.DatenAbgleich(false, false));
  EXPECT_EQ(u.obj.GetName(false), "Steuerfunktion 1");
}

TEST(SteuerFunktionGrid, RowsFollowModeDataTypeAndLock) {
  struct Fall {
    int funktion, datenTyp, ueber, unter, sperre;
    std::vector<int> tags;
  };
  // Tags 0 and 5 (function, data type) always lead and 10 (lock) follows; temperature-dependent
  // mode adds 1..4 and 6; 8 only for data types 1 and 5; 7 and 9 only for data type 5 with value 3
  // in the matching direction; 11 only with the lock object.
  for (const Fall& f : std::vector<Fall>{
           {1, 1, 1, 2, 0, {0, 5, 1, 2, 3, 4, 6, 8, 10}},
           {1, 5, 3, 3, 0, {0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
           {1, 5, 3, 3, 1, {0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
           {1, 5, 0, 3, 0, {0, 5, 1, 2, 3, 4, 6, 8, 9, 10}},
           {1, 1, 3, 3, 0, {0, 5, 1, 2, 3, 4, 6, 8, 10}},
           {1, 2, 1, 1, 0, {0, 5, 1, 2, 3, 4, 10}},
           {2, 5, 3, 3, 0, {0, 5, 10}},
           {2, 1, 1, 2, 1, {0, 5, 10, 11}}}) {
    Umgebung u;
    u.obj.eFunktion = static_cast<TSteuerFunktion::TEnumFunktion>(f.funktion);
    u.obj.eDatenTyp = static_cast<TSteuerFunktion::TEnumDatenTyp>(f.datenTyp);
    u.obj.eWertBeiUeberschreiten = static_cast<TSteuerFunktion::TEnumWertUnterUeberSchreiten>(f.ueber);
    u.obj.eWertBeiUnterschreiten = static_cast<TSteuerFunktion::TEnumWertUnterUeberSchreiten>(f.unter);
    u.obj.eSperrObjekt = f.sperre ? ebTrue : ebFalse;
    EXPECT_EQ(u.Tags(), f.tags) << f.funktion << " " << f.datenTyp << " " << f.sperre;
  }
}

TEST(SteuerFunktionGrid, ValueListsAndActiveCell) {
  Umgebung u;
  u.Tags();
  auto werte = [&](int tag) {
    std::vector<int> v;
    for (const auto& e : u.grid.Row(u.grid.FindRow(tag)).Editor.Entries) v.push_back(e.Value);
    return v;
  };
  // Function offers 1 and 2, data type 1 and 5, the value above 0..2 while switching, and the
  // value below only 0 and 3 after data type 5.
  EXPECT_EQ(werte(0), (std::vector<int>{1, 2}));
  EXPECT_EQ(werte(5), (std::vector<int>{1, 5}));
  EXPECT_EQ(werte(6), (std::vector<int>{0, 1, 2}));
  u.obj.eDatenTyp = TSteuerFunktion::edtWert;
  u.Tags();
  EXPECT_EQ(werte(8), (std::vector<int>{0, 3}));

  TDrawGridSE leer;
  // With no grid nothing is posted; with a grid and a cell of 1, 2 one set-active-cell message is
  // posted.
  u.obj.BuildInfoWindow(nullptr, nullptr, false, 1, 2);
  u.obj.BuildInfoWindow(&leer, nullptr, false, 1, 2);
  u.wnd.Pump();
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_SETACTIVECELL}));
}

TEST(SteuerFunktionGrid, DataTypeChangeConfirmedAdaptsValuesTimesAndObject) {
  Umgebung u;
  TScriptedMessageBox box;
  box.Antworten = {IDYES};
  u.Objekte(true);
  // Entry 1 is used and written to the secondary record before the change, so the change must
  // rewrite it there too.
  u.obj.InsertSchaltDatenIntToMap(1, 0x0101160F);  // used, value 1
  u.obj.Write(*u.Haupt());
  ASSERT_TRUE(u.Waehle(5, 5));
  u.wnd.Pump();
  ASSERT_EQ(box.Gezeigt.size(), 1u);
  EXPECT_EQ(box.Gezeigt[0].Caption, "Hinweis");
  EXPECT_EQ(box.Gezeigt[0].Flags, MB_YESNO | MB_ICONINFORMATION);
  EXPECT_EQ(u.obj.eDatenTyp, TSteuerFunktion::edtWert);
  EXPECT_EQ(u.obj.eWertBeiUeberschreiten, TSteuerFunktion::ewuKeinWert);
  EXPECT_EQ(u.obj.eWertBeiUnterschreiten, TSteuerFunktion::ewuKeinWert);
  // 0x0101160F becomes 0x0500160F: data type 5, value 0, 22:15 kept.
  EXPECT_EQ(u.obj.GetSchaltDatenIntFromMap(1), 0x0500160F);
  EXPECT_EQ(u.obj.GetSchaltDatenIntFromMap(2), 0);  // free stays free
  ASSERT_EQ(u.wnd.TransportRequests.size(), 1u);
  const auto& rq = u.wnd.TransportRequests[0];
  // For number 1 the control object's base is 3310 with offset -200; Flag is false here but true
  // for the interactive switches below.
  EXPECT_EQ(rq.Value2, 3310);
  EXPECT_EQ(rq.Value3, 2);  // value object
  EXPECT_EQ(rq.Value4, -200);
  EXPECT_FALSE(rq.Flag);
  EXPECT_EQ(u.Haupt()->Param9, 5);
  EXPECT_EQ(u.Haupt()->Param10, 0);
  EXPECT_EQ(u.wnd.Chain(u.obj.Handle)[0]->Param1, 0x0500160F);
  // Bring in line comes before refresh all.
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
}

TEST(SteuerFunktionGrid, DataTypeChangeDeclinedOrRefusedKeepsTheRecord) {
  for (bool ja : {false, true}) {
    Umgebung u;
    TScriptedMessageBox box;
    // No leaves everything as it was; Yes with the device refusing the object does the same, and
    // only then is a request made.
    box.Antworten = {ja ? IDYES : IDNO};
    u.Objekte(false);
    u.obj.InsertSchaltDatenIntToMap(2, 0x0101160F);
    u.obj.nWertUnterschreiten = 7;
    const MSchaltDaten vorher = u.obj.mapSchaltDaten;
    ASSERT_TRUE(u.Waehle(5, 5));
    u.wnd.Pump();
    EXPECT_EQ(u.obj.eDatenTyp, TSteuerFunktion::edtSchalten);
    EXPECT_EQ(u.obj.eWertBeiUeberschreiten, TSteuerFunktion::ewuNull);
    EXPECT_EQ(u.obj.eWertBeiUnterschreiten, TSteuerFunktion::ewuEins);
    EXPECT_EQ(u.obj.nWertUnterschreiten, 7);
    EXPECT_EQ(u.obj.mapSchaltDaten, vorher);
    EXPECT_EQ(u.Haupt()->Param9, 1);
    EXPECT_EQ(u.Haupt()->Param10, 1);
    EXPECT_EQ(u.wnd.TransportRequests.size(), ja ? 1u : 0u);
    EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT})) << ja;
  }
}

TEST(SteuerFunktionGrid, ObjectSwitchesAskTheDeviceAndRestoreOnRefusal) {
  struct Fall {
    int tag, wert, basis, set, offset;
  };
  // Function to time switch asks for the control object at 3310/-200, the lock on asks for the
  // lock object at 3320/-100, each with Value3 1.
  for (const Fall& f : std::vector<Fall>{{0, 2, 3310, 1, -200}, {10, 1, 3320, 1, -100}}) {
    for (bool ok : {true, false}) {
      Umgebung u;
      u.Objekte(ok);
      ASSERT_TRUE(u.Waehle(f.tag, f.wert));
      u.wnd.Pump();
      ASSERT_EQ(u.wnd.TransportRequests.size(), 1u);
      const auto& rq = u.wnd.TransportRequests[0];
      EXPECT_EQ(rq.Value2, f.basis);
      EXPECT_EQ(rq.Value3, f.set);
      EXPECT_EQ(rq.Value4, f.offset);
      EXPECT_TRUE(rq.Flag);
      const TDatenStruktur& r = *u.Haupt();
      // On refusal the setting goes back and the record keeps the old value; only refresh all is
      // posted.
      if (f.tag == 0) {
        EXPECT_EQ(u.obj.IsSchaltuhr(), ok);
        EXPECT_EQ(r.Param4, ok ? 2 : 1);
      } else {
        EXPECT_EQ(u.obj.eSperrObjekt, ok ? ebTrue : ebFalse);
        EXPECT_EQ(r.Bool3, ok);
      }
      EXPECT_EQ(u.wnd.PostedNumbers(),
                ok ? (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT})
                   : (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}))
          << f.tag << ok;
    }
  }
}

TEST(SteuerFunktionGrid, PlainCombosWriteAndRefresh) {
  Umgebung u;
  u.obj.eDatenTyp = TSteuerFunktion::edtWert;
  u.obj.eSperrObjekt = ebTrue;
  // Value 3 above writes Param10 and refreshes all, and the row for the value (tag 7) then
  // appears.
  ASSERT_TRUE(u.Waehle(6, 3));
  u.wnd.Pump();
  EXPECT_EQ(u.Haupt()->Param10, 3);
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
  const auto tags = u.Tags();
  EXPECT_NE(std::find(tags.begin(), tags.end(), 7), tags.end());

  u.wnd.ClearLog();
  // The polarity writes Param14 but posts only the refresh of the others.
  ASSERT_TRUE(u.Waehle(11, 0));
  u.wnd.Pump();
  EXPECT_EQ(u.Haupt()->Param14, 0);
  EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));

  u.wnd.ClearLog();
  // Choosing the value already set writes and posts nothing.
  for (auto [tag, wert] : std::vector<std::pair<int, int>>{{0, 1}, {5, 5}, {6, 3}, {10, 1}, {11, 0}})
    ASSERT_TRUE(u.Waehle(tag, wert));  // values already set
  u.wnd.Pump();
  EXPECT_TRUE(u.wnd.Posted.empty());
  EXPECT_TRUE(u.wnd.Sent.empty());
}

TEST(SteuerFunktionGrid, SpinCellsAreTakenWhenLeft) {
  struct Fall {
    int tag;
    int TSteuerFunktion::*feld;
    int param;
  };
  // Row tag, field and record ParamN of each spin cell.
  const std::vector<Fall> faelle{{1, &TSteuerFunktion::nBasistemperaturUeberschreiten, 5},
                                 {2, &TSteuerFunktion::nBasistemperaturUnterschreiten, 6},
                                 {3, &TSteuerFunktion::nVerzoegerungUeberschreiten, 7},
                                 {4, &TSteuerFunktion::nVerzoegerungUnterschreiten, 8},
                                 {7, &TSteuerFunktion::nWertUeberschreiten, 12},
                                 {9, &TSteuerFunktion::nWertUnterschreiten, 13}};
  for (const Fall& f : faelle) {
    Umgebung u;
    u.obj.eDatenTyp = TSteuerFunktion::edtWert;
    u.obj.eWertBeiUeberschreiten = u.obj.eWertBeiUnterschreiten = TSteuerFunktion::ewuWert;
    const int alt = u.obj.*f.feld;
    // Leaving a spin cell with its old value writes and posts nothing.
    u.Tippe(f.tag, alt);  // unchanged
    u.wnd.Pump();
    EXPECT_TRUE(u.wnd.Posted.empty()) << f.tag;
    EXPECT_TRUE(u.wnd.Sent.empty()) << f.tag;
    u.Tippe(f.tag, 123);
    u.wnd.Pump();
    EXPECT_EQ(u.obj.*f.feld, 123) << f.tag;
    const TDatenStruktur& r = *u.Haupt();
    // ParamN is read as params[N-1] counted from Param1.
    const int* params = &r.Param1;
    EXPECT_EQ(params[f.param - 1], 123) << f.tag;
    EXPECT_EQ(u.wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE})) << f.tag;
  }
}

TEST(SteuerFunktionObjekte, BaseNumbersFollowTheNumber) {
  for (int nummer : {1, 2}) {
    Umgebung u(nummer);
    u.Objekte(true);
    u.obj.eDatenTyp = TSteuerFunktion::edtWert;
    u.obj.eSperrObjekt = ebTrue;
    EXPECT_TRUE(u.obj.CreateObjects());
    EXPECT_TRUE(u.obj.DeleteObjects());
    std::vector<std::vector<int>> gesehen;
    for (const auto& rq : u.wnd.TransportRequests) gesehen.push_back({rq.Value2, rq.Value3, rq.Value4});
    // 3310 for number 1 and 3330 for number 2; the lock object sits 10 above.
    const int b = 3290 + 20 * nummer;
    // Creation asks for the value object (set 2) then the lock object (set 1); deletion sends both
    // with set 0.
    EXPECT_EQ(gesehen, (std::vector<std::vector<int>>{
                           {b, 2, -200}, {b + 10, 1, -100}, {b, 0, -200}, {b + 10, 0, -100}}));
    u.Objekte(false);
    u.wnd.ClearLog();
    EXPECT_FALSE(u.obj.CreateObjects());
    EXPECT_EQ(u.wnd.TransportRequests.size(), 1u);  // stops at the first refusal
  }
}

TEST(SteuerFunktionGlobal, CopiesMarkedValuesToTemperatureDependentTargets) {
  Umgebung u;
  TSteuerFunktion& a = u.obj;
  // Nine global parameters; function, data type and lock object (tags 0, 5, 10) have none.
  EXPECT_EQ(a.GetGlobalParameterCount(), 9);
  for (int tag : {0, 5, 10}) EXPECT_EQ(a.GetGlobalParameter(tag), nullptr);
  a.nBasistemperaturUeberschreiten = 44;
  a.nVerzoegerungUnterschreiten = 9;
  a.eWertBeiUnterschreiten = TSteuerFunktion::ewuWert;
  a.ePolaritaetSperrObjekt = TSteuerFunktion::epsInvertiert;
  // Tags 1, 4, 8 and 11 mark base temperature above, delay below, value below and polarity, which
  // land in Param5, Param8, Param11 and Param14.
  for (int tag : {1, 4, 8, 11}) ASSERT_TRUE(a.SetGlobalParameterValue(tag, gpvAendern));

  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  TDatenStruktur ziel{};
  ziel.Param4 = 1;
  // The target must share the data type, see the next test.
  ziel.Param9 = a.eDatenTyp;
  ziel.Param6 = 77;
  ziel.Param14 = 1;
  std::string msg = "alt";
  EXPECT_EQ(a.WriteGlobalParameter(&manager, &ziel, msg), 4);
  EXPECT_EQ(msg, "");
  EXPECT_EQ(ziel.Param5, 44);
  EXPECT_EQ(ziel.Param6, 77);  // not marked
  EXPECT_EQ(ziel.Param8, 9);
  EXPECT_EQ(ziel.Param11, 3);
  EXPECT_EQ(ziel.Param14, 0);

  TDatenStruktur uhr{};
  uhr.Param4 = 2;
  // A time-switch target (Param4 2) takes nothing and gets the message; a null manager or target
  // returns -9 with the message untouched.
  EXPECT_EQ(a.WriteGlobalParameter(&manager, &uhr, msg), -9);
  EXPECT_EQ(msg, "Funktion nicht 'Temperaturabhängig'!");
  EXPECT_EQ(uhr.Param5, 0);
  msg = "x";
  EXPECT_EQ(a.WriteGlobalParameter(nullptr, &ziel, msg), -9);
  EXPECT_EQ(a.WriteGlobalParameter(&manager, nullptr, msg), -9);
  EXPECT_EQ(msg, "x");
}

// A target of the other data type is skipped: its value settings would
// take values its grid never offers.
TEST(SteuerFunktionGlobal, SkipsTargetsOfAnotherDataType) {
  Umgebung u;
  TSteuerFunktion& a = u.obj;
  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  struct Fall {
    TSteuerFunktion::TEnumDatenTyp eigen;
    int ziel;
    int ergebnis;
  };
  for (const Fall& f : {Fall{TSteuerFunktion::edtWert, 1, -9}, Fall{TSteuerFunktion::edtSchalten, 5, -9},
                        Fall{TSteuerFunktion::edtWert, 5, 4}, Fall{TSteuerFunktion::edtSchalten, 1, 4}}) {
    a.eDatenTyp = f.eigen;
    a.eWertBeiUeberschreiten = f.eigen == TSteuerFunktion::edtWert ? TSteuerFunktion::ewuWert
                                                                    : TSteuerFunktion::ewuEins;
    a.nBasistemperaturUeberschreiten = 30;
    for (int tag : {1, 6}) ASSERT_TRUE(a.SetGlobalParameterValue(tag, gpvAendern));
    TDatenStruktur ziel{};
    ziel.Param4 = 1;
    ziel.Param9 = f.ziel;
    std::string msg = "x";
    // A data-type mismatch returns -9 before any field is written, even the base temperature; a
    // match returns 4.
    EXPECT_EQ(a.WriteGlobalParameter(&manager, &ziel, msg), f.ergebnis) << f.ziel;
    if (f.ergebnis < 0) {
      EXPECT_EQ(msg, "Datentyp nicht gleich!");
      EXPECT_EQ(ziel.Param10, 0);
      EXPECT_EQ(ziel.Param5, 0);
    } else {
      EXPECT_EQ(ziel.Param10, a.eWertBeiUeberschreiten);
    }
  }
}
}  // namespace
