/*
 * Tests the heating clock object: how its switching times pack into integers, guarded access to
 * its 28-slot map, writing its main record and two chained secondary records and loading them
 * back, and the grid rows and requests its settings drive. A scripted main window holds the
 * records and logs sent and posted messages, device requests and transport requests. Tests check
 * both the stored data and the messages each change causes. Grid tests first set the settings
 * through a stored record, then build the rows, choose a combo value and pump the queue.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <Heizungsuhr.h>

#include <array>
#include <memory>

using MavuRtrFktK472::MSchaltDaten;
using MavuRtrFktK472::tagSchaltDaten;
using MavuRtrFktK472::THeizungsuhr;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 20;

// Gathers Param1 to Param14 in order, so index n-1 holds Param n; slot checks on secondary records
// read them this way.
std::array<std::int32_t, 14> Params(const TDatenStruktur& r) {
  return {r.Param1, r.Param2, r.Param3,  r.Param4,  r.Param5,  r.Param6,  r.Param7,
          r.Param8, r.Param9, r.Param10, r.Param11, r.Param12, r.Param13, r.Param14};
}

// Narrowing to int16 keeps values above one byte, so the low-byte cut tested below comes from
// packing, not from here.
tagSchaltDaten Zeit(int stunde, int minute, int tag, int modus) {
  tagSchaltDaten s;
  s.snStunde = static_cast<std::int16_t>(stunde);
  s.snMinute = static_cast<std::int16_t>(minute);
  s.eWochentag = static_cast<std::int16_t>(tag);
  s.snWert = static_cast<std::int16_t>(modus);
  return s;
}

// Each test gets a clock in system 1 under parent 20, built with handle 0 and registered with the
// window before any record is asked for.
struct Heizungsuhr : ::testing::Test {
  TFakeMainWindow wnd;
  std::unique_ptr<THeizungsuhr> uhr;
  void SetUp() override {
    uhr = std::make_unique<THeizungsuhr>(&wnd, kSystem, kParent, "Heizungsuhr", 0);
    wnd.Register(uhr.get());
  }
  // Packs system and parent into wParam and the handle into lParam; the answer points into the
  // window's store, so changes made through it stay in the stored record.
  TDatenStruktur& MainRecord() {
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, kParent), uhr->Handle));
    return *r;
  }
  // Tests read Param1, Param3, Bool3 and Bool4 of the returned record, and the secondary chain
  // from the window.
  TDatenStruktur& Written() {
    TDatenStruktur& r = MainRecord();
    uhr->Write(r);
    return r;
  }
};
}  // namespace

// Packing puts the day code in the top byte, then the mode, hour and minute: 06:30 on day 1 in
// mode 1 gives bytes 01 01 06 1E, that is 0x0101061E. Each case is checked in both directions.
TEST(SchaltDaten, PackingTable) {
  struct Fall {
    tagSchaltDaten zeit;
    int packed;
  };
  const Fall faelle[] = {
      {Zeit(6, 30, 1, 1), 0x0101061E},   // Monday, comfort, 06:30
      {Zeit(0, 0, 10, 3), 0x0A030000},   // every day, night, 00:00
      {Zeit(23, 59, 9, 4), 0x0904173B},  // weekend, protection, 23:59
      {Zeit(0, 0, 0, 0), 0},             // free slot
      {Zeit(12, 5, 8, 2), 0x08020C05},   // Monday to Friday, standby
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(THeizungsuhr::SchaltDatenToInt(f.zeit), f.packed) << std::hex << f.packed;
    EXPECT_EQ(THeizungsuhr::IntToSchaltDaten(f.packed), f.zeit) << std::hex << f.packed;
  }
}

// Only each field's low byte is packed: hour 300 is 0x12C and packs as 0x2C (44), minute 0x1FF as
// 0xFF, day 0x10A as 0x0A, mode 0x203 as 0x03. snDatenTyp is not in the integer, so it unpacks as
// 0.
TEST(SchaltDaten, FieldsAreCutToTheirLowByteAndDatenTypIsNotPacked) {
  tagSchaltDaten s = Zeit(300, 0x1FF, 0x10A, 0x203);
  s.snDatenTyp = 5;
  const int packed = THeizungsuhr::SchaltDatenToInt(s);
  EXPECT_EQ(packed, 0x0A032CFF);  // hour 300 packs as 44
  const tagSchaltDaten back = THeizungsuhr::IntToSchaltDaten(packed);
  EXPECT_EQ(back, Zeit(44, 255, 10, 3));
  EXPECT_EQ(back.snDatenTyp, 0);
}

// With bit 31 set the integer is negative, and such values unpack to an all-zero time rather than
// to a day code of 0x81.
TEST(SchaltDaten, NegativeUnpacksToAllZero) {
  for (int packed : {-1, -5, static_cast<int>(0x8101061E)})
    EXPECT_EQ(THeizungsuhr::IntToSchaltDaten(packed), tagSchaltDaten{}) << packed;
}

// A fresh clock is inactive, takes its constructor name, refuses every child type tried and a drop
// of itself, and holds 28 empty slots keyed 1 to 28.
TEST_F(Heizungsuhr, ConstantsAndDefaults) {
  EXPECT_EQ(uhr->GetTyp(), 6932);
  EXPECT_EQ(uhr->GetIcon(), 43);
  EXPECT_EQ(uhr->ListStyle(), 1);
  EXPECT_EQ(uhr->GetQuickHelpIndexOffset(), 530);
  EXPECT_TRUE(uhr->GlobalParameterEnabled());
  EXPECT_EQ(uhr->GetValueOfHeizungsuhrAktiv(), ebFalse);
  EXPECT_FALSE(uhr->IsHeizungsuhrAktiv());
  EXPECT_EQ(uhr->GetName(true), "Heizungsuhr");
  for (int typ : {0, 2, 6922, 6932}) EXPECT_FALSE(uhr->AllowChild(typ)) << typ;
  EXPECT_FALSE(uhr->AllowDrop(uhr.get()));

  const MSchaltDaten* map = uhr->GetPointerMapSchaltDaten();
  ASSERT_EQ(map->size(), 28u);
  EXPECT_EQ(map->begin()->first, 1);
  EXPECT_EQ(map->rbegin()->first, 28);
  for (const auto& [key, s] : *map) EXPECT_EQ(s, tagSchaltDaten{}) << key;
}

// Keys outside 1..28 and negative packed values are refused with the map unchanged. Reading such a
// key gives -1, and the struct lookup clears its output and answers false.
TEST_F(Heizungsuhr, MapAccessGuardsKeysAndNegativeValues) {
  const MSchaltDaten before = *uhr->GetPointerMapSchaltDaten();
  struct Fall {
    int key;
    int packed;
  };
  for (const Fall f : {Fall{29, 0x0101061E}, Fall{0, 0x0101061E}, Fall{-3, 0x0101061E}, Fall{5, -1}})
    EXPECT_FALSE(uhr->InsertSchaltDatenIntToMap(f.key, f.packed)) << f.key << " " << f.packed;
  EXPECT_EQ(*uhr->GetPointerMapSchaltDaten(), before);
  for (int key : {0, -1, 29}) EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(key), -1) << key;

  tagSchaltDaten out = Zeit(1, 2, 3, 4);
  EXPECT_FALSE(uhr->GetSchaltDatenStructFromMap(29, out));
  EXPECT_EQ(out, tagSchaltDaten{});
}

// Inserting replaces only the four packed fields, so a snDatenTyp set elsewhere survives. The
// struct lookup likewise leaves the caller's snDatenTyp untouched.
TEST_F(Heizungsuhr, InsertKeepsTheUnusedField) {
  (*uhr->GetPointerMapSchaltDaten())[7].snDatenTyp = 5;
  ASSERT_TRUE(uhr->InsertSchaltDatenIntToMap(7, 0x0101061E));
  const tagSchaltDaten& s = uhr->GetPointerMapSchaltDaten()->at(7);
  EXPECT_EQ(s.snDatenTyp, 5);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(7), 0x0101061E);
  tagSchaltDaten out;
  out.snDatenTyp = 9;
  ASSERT_TRUE(uhr->GetSchaltDatenStructFromMap(7, out));
  EXPECT_EQ(out.snStunde, 6);
  EXPECT_EQ(out.snMinute, 30);
  EXPECT_EQ(out.eWochentag, 1);
  EXPECT_EQ(out.snWert, 1);
  EXPECT_EQ(out.snDatenTyp, 9);
}

// A new clock stores its position id in Param1, both flags false and polarity 1 in Param3. It
// appends two secondary records whose 14 parameters are all 0, and the second one ends the chain.
TEST_F(Heizungsuhr, NewObjectWritesDefaultRecords) {
  uhr->SetPosId(5);
  TDatenStruktur& r = Written();
  EXPECT_EQ(r.Typ, 6932);
  EXPECT_EQ(r.Handle, uhr->Handle);
  EXPECT_EQ(r.Parent, kParent);
  EXPECT_EQ(r.System, kSystem);
  EXPECT_EQ(r.Name, "Heizungsuhr");
  EXPECT_EQ(r.Param1, 5);
  EXPECT_FALSE(r.Bool3);
  EXPECT_FALSE(r.Bool4);
  EXPECT_EQ(r.Param3, 1);
  const auto chain = wnd.Chain(uhr->Handle);
  ASSERT_EQ(chain.size(), 2u);
  for (const TDatenStruktur* s : chain) {
    EXPECT_EQ(s->Parent, uhr->Handle);
    EXPECT_EQ(s->System, kSystem);
    for (std::int32_t p : Params(*s)) EXPECT_EQ(p, 0);
  }
  EXPECT_EQ(chain[1]->Next, 0);
}

// The layout the compiler's reader expects: three records, slot n of the
// second and third at Param n, settings in Param3, Bool3 and Bool4 (the
// hand-written heating clock of the compiler's cross-check data).
TEST_F(Heizungsuhr, WriteAndInitFromDBRoundTrip) {
  // Main record 30 links to secondary record 31, which links to 32. The decimal values equal the
  // packed times noted beside them.
  TDatenStruktur& quelle = wnd.AddRecord(30, 6932, kSystem, kParent);
  quelle.Name = "Heizungsuhr";
  quelle.Param1 = 5;
  quelle.Bool3 = true;
  quelle.Bool4 = true;
  quelle.Param3 = 0;
  quelle.Next = 31;
  TDatenStruktur& erster = wnd.AddRecord(31, 2, kSystem, 30);
  erster.Next = 32;
  erster.Param1 = 16844318;   // 0x0101061E
  erster.Param2 = 167968768;  // 0x0A030000
  TDatenStruktur& zweiter = wnd.AddRecord(32, 2, kSystem, 30);
  zweiter.Param14 = 134353167;  // 0x0802110F
  zweiter.Param3 = -7;          // damaged: stays free

  uhr = std::make_unique<THeizungsuhr>(&wnd, kSystem, kParent, "Heizungsuhr", 30);
  uhr->InitFromDB(*wnd.Record(30));
  EXPECT_TRUE(uhr->IsHeizungsuhrAktiv());
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(1), 0x0101061E);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(2), 0x0A030000);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(28), 0x0802110F);
  // Slot 17 is Param3 of the second secondary record (14 + 3), so the negative value there loads
  // as a free slot.
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(17), 0);

  // The first Write deletes the loaded chain and builds a new one.
  wnd.ClearLog();
  // After a load, writing sends a single WM_USER_DELETENEXTDATENSATZ that starts at record 31
  // under parent 30; it removes both old secondary records before a new chain is built.
  TDatenStruktur& r = Written();
  EXPECT_EQ(wnd.Record(31), nullptr);
  EXPECT_EQ(wnd.Record(32), nullptr);
  int geloescht = 0;
  for (const auto& m : wnd.Sent)
    if (m.Msg == WM_USER_DELETENEXTDATENSATZ) {
      ++geloescht;
      EXPECT_EQ(m.wParam, MakeSystemParentParam(kSystem, 30));
      EXPECT_EQ(m.lParam, 31);
    }
  EXPECT_EQ(geloescht, 1);
  EXPECT_TRUE(r.Bool3);
  EXPECT_TRUE(r.Bool4);
  EXPECT_EQ(r.Param3, 0);
  EXPECT_EQ(r.Param1, 5);
  // A second write replaces the chain instead of adding one: the main record and two secondary
  // records make three.
  Written();
  const auto chain = wnd.Chain(uhr->Handle);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(wnd.Records.size(), 3u);  // writing twice leaves one chain
  EXPECT_EQ(Params(*chain[0])[0], 0x0101061E);
  EXPECT_EQ(Params(*chain[0])[1], 0x0A030000);
  // Index 2 of the second record is slot 17, written back as 0; index 13 is slot 28.
  EXPECT_EQ(Params(*chain[1])[2], 0);
  EXPECT_EQ(Params(*chain[1])[13], 0x0802110F);

  // A second clock loaded from the written record must rebuild an equal map and the active state,
  // which closes the round trip.
  THeizungsuhr wieder(&wnd, kSystem, kParent, "", uhr->Handle);
  wieder.InitFromDB(r);
  EXPECT_EQ(*wieder.GetPointerMapSchaltDaten(), *uhr->GetPointerMapSchaltDaten());
  EXPECT_EQ(wieder.GetValueOfHeizungsuhrAktiv(), ebTrue);
}

// With Next 0, loading resets every slot, which drops the slot 3 set beforehand. Only the low byte
// of Param3 is read, so 0x100 gives polarity 0.
TEST_F(Heizungsuhr, InitFromDBWithMissingSecondaryRecords) {
  // Next 0: the settings and 28 free slots.
  uhr->InsertSchaltDatenIntToMap(3, 0x0101061E);
  TDatenStruktur& haupt = wnd.AddRecord(40, 6932, kSystem, kParent);
  haupt.Param3 = 0x100;  // low byte read
  haupt.Bool4 = true;
  uhr->InitFromDB(haupt);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(3), 0);
  EXPECT_FALSE(uhr->IsHeizungsuhrAktiv());
  TDatenStruktur& geschrieben = Written();
  EXPECT_TRUE(geschrieben.Bool4);
  EXPECT_EQ(geschrieben.Param3, 0);

  // First secondary record there, second missing: slots 1..14 only.
  TDatenStruktur& erster = wnd.AddRecord(41, 2, kSystem, 40);
  erster.Param14 = 0x0101061E;
  // Next 99 names no record, so the second secondary record counts as missing: slots 15 to 28 load
  // free and the map still has 28 entries.
  erster.Next = 99;
  haupt.Next = 41;
  uhr->InitFromDB(haupt);
  EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(14), 0x0101061E);
  for (int key = 15; key <= 28; ++key) EXPECT_EQ(uhr->GetSchaltDatenIntFromMap(key), 0) << key;
  EXPECT_EQ(uhr->GetPointerMapSchaltDaten()->size(), 28u);
}

namespace {
// Adds a grid and scripted device answers: device kind 10 answers tastenAntwort, transport kind 8
// answers objektAntwort, and every other kind answers 0.
struct Grid : Heizungsuhr {
  TDrawGridSE grid;
  // Scripted answers of the device instance: kind 10 (button and rocker
  // check) and ModifyObject (kind 8 of WM_USER_DATENTRANSPORT).
  LRESULT tastenAntwort = 1;
  LRESULT objektAntwort = 1;
  void SetUp() override {
    Heizungsuhr::SetUp();
    wnd.OnDevice = [this](tagWmUserDevice& r) -> LRESULT { return r.Kind == 10 ? tastenAntwort : 0; };
    wnd.OnDatenTransport = [this](tagRecDatenTransport& r) -> LRESULT { return r.Kind == 8 ? objektAntwort : 0; };
  }
  // Sets the three settings through a stored record.
  void Einstellen(bool aktiv, bool sperren, int polaritaet) {
    // A fresh write provides a current record to edit; loading it back is how these tests set the
    // three settings.
    TDatenStruktur& r = Written();
    r.Bool3 = aktiv;
    r.Bool4 = sperren;
    r.Param3 = polaritaet;
    uhr->InitFromDB(r);
  }
  void Build() {
    // No list view and no cell to activate; the log is cleared so that checks see only what the
    // following choice causes.
    grid.Clear();
    uhr->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    wnd.ClearLog();
  }
  std::vector<int> Tags() const {
    // Row tags are the settings they edit: 0 active, 1 lock over bus, 2 polarity of the lock
    // object.
    std::vector<int> tags;
    for (int i = 0; i < grid.RowCount(); ++i) tags.push_back(grid.Row(i).Tag);
    return tags;
  }
  void Waehlen(int tag, int wert) {
    // Chooses in column 1, leaves the cell and pumps posted messages, as a user edit would; a
    // missing row fails the test.
    const int row = grid.FindRow(tag);
    ASSERT_GE(row, 0) << tag;
    ASSERT_TRUE(grid.ChooseComboValue(1, row, wert));
    grid.LeaveCell();
    wnd.Pump();
  }
  std::vector<int> DeviceKinds() const {
    std::vector<int> kinds;
    for (const auto& r : wnd.DeviceRequests) kinds.push_back(r.Kind);
    return kinds;
  }
  bool RecordWritten() const {
    // Any record request counts as an attempt to store.
    for (const auto& m : wnd.Sent)
      if (m.Msg == WM_USER_GETDATENSATZ) return true;
    return false;
  }
};
}  // namespace

// Row 1 shows only while the clock is active, and row 2 only while it is also locked over the bus.
// Each value cell's quick help is the object's offset plus its row.
TEST_F(Grid, RowsFollowTheSettings) {
  struct Fall {
    bool aktiv, sperren;
    std::vector<int> tags;
  };
  const Fall faelle[] = {
      {false, false, {0}}, {false, true, {0}}, {true, false, {0, 1}}, {true, true, {0, 1, 2}}};
  for (const auto& f : faelle) {
    Einstellen(f.aktiv, f.sperren, 0);
    Build();
    EXPECT_EQ(Tags(), f.tags) << f.aktiv << f.sperren;
  }
  EXPECT_EQ(grid.GetColCount(), 2);
  EXPECT_EQ(grid.Row(0).Caption, "Heizungsuhr");
  EXPECT_FALSE(grid.Row(0).Flag);  // the first-row flag passed on
  EXPECT_EQ(grid.Row(1).Caption, "Heizungsuhr über Bus sperren");
  EXPECT_TRUE(grid.Row(1).Flag);
  const TGridRow& polaritaet = grid.Row(2);
  EXPECT_EQ(polaritaet.Caption, "Polarität Sperrobjekt");
  ASSERT_EQ(polaritaet.Editor.Entries.size(), 2u);
  EXPECT_EQ(polaritaet.Editor.Entries[0].Text, "Invertiert (Sperren = 0)");
  EXPECT_EQ(polaritaet.Editor.Entries[0].Value, 0);
  EXPECT_EQ(polaritaet.Editor.Entries[1].Text, "Nicht invertiert (Sperren = 1)");
  EXPECT_EQ(polaritaet.Editor.Entries[1].Value, 1);
  EXPECT_EQ(polaritaet.Editor.Value, 0);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(grid.Row(row).Cells[1].QuickHelp, 530 + row);

  // In global-parameter mode a third column appears, and a build given a target cell posts one
  // WM_USER_SETACTIVECELL; a build without a grid posts nothing.
  uhr->BeginGlobalParameter();
  uhr->BuildInfoWindow(&grid, nullptr, true, 1, 2);
  wnd.Pump();
  EXPECT_EQ(grid.GetColCount(), 3);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_SETACTIVECELL}));
  uhr->BuildInfoWindow(nullptr, nullptr, true, 1, 2);  // without a grid: nothing
  wnd.Pump();
  EXPECT_EQ(wnd.Posted.size(), 1u);
}

// Switching on asks kind 10 without the flag, then kind 16 with the flag taken from the new value,
// then makes one object change. Because the lock row already says yes, Value3 is 1. Once accepted,
// Bool3 is stored and a sync and a view refresh are posted.
TEST_F(Grid, SwitchingOnAskedAndAccepted) {
  Einstellen(false, true, 1);
  Build();
  Waehlen(0, 1);
  EXPECT_EQ(DeviceKinds(), (std::vector<int>{10, 16}));
  EXPECT_FALSE(wnd.DeviceRequests[0].Flag);
  EXPECT_TRUE(wnd.DeviceRequests[1].Flag);  // download option follows the clock
  EXPECT_EQ(wnd.DeviceRequests[1].Sender, uhr.get());
  EXPECT_EQ(wnd.DeviceRequests[1].Handle, uhr->Handle);
  ASSERT_EQ(wnd.TransportRequests.size(), 1u);
  const tagRecDatenTransport& objekt = wnd.TransportRequests[0];
  EXPECT_EQ(objekt.Value2, 3350);
  EXPECT_EQ(objekt.Value3, 1);  // row 1 already says yes: the lock object comes
  EXPECT_EQ(objekt.Value4, -100);
  EXPECT_TRUE(objekt.Flag);
  EXPECT_TRUE(wnd.Record(uhr->Handle)->Bool3);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
  EXPECT_TRUE(uhr->IsHeizungsuhrAktiv());
}

// Every refusal, by kind 10 or by the object change, restores the old values, stores no record and
// posts only a view refresh. The next build shows the rows of the restored settings.
TEST_F(Grid, RefusedChangesRestoreAndOnlyRefresh) {
  struct Fall {
    const char* name;
    bool aktiv, sperren;
    int tag, wert;
    LRESULT tasten, objekt;
    std::vector<int> kinds;
    size_t objektAnfragen;
  };
  const Fall faelle[] = {
      {"off, buttons refused", true, false, 0, 0, 0, 1, {10}, 0},
      {"off, lock object refused", true, true, 0, 0, 1, 0, {10}, 1},
      {"lock, object refused", true, false, 1, 1, 1, 0, {}, 1},
  };
  for (const auto& f : faelle) {
    Einstellen(f.aktiv, f.sperren, 1);
    tastenAntwort = f.tasten;
    objektAntwort = f.objekt;
    const TDatenStruktur vorher = *wnd.Record(uhr->Handle);
    Build();
    Waehlen(f.tag, f.wert);
    EXPECT_EQ(DeviceKinds(), f.kinds) << f.name;
    EXPECT_EQ(wnd.TransportRequests.size(), f.objektAnfragen) << f.name;
    EXPECT_FALSE(RecordWritten()) << f.name;
    EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT})) << f.name;
    Build();
    EXPECT_EQ(Tags().size(), f.sperren ? 3u : 2u) << f.name;  // rebuilt from the restored values
    TDatenStruktur& r = Written();
    EXPECT_EQ(r.Bool3, vorher.Bool3) << f.name;
    EXPECT_EQ(r.Bool4, vorher.Bool4) << f.name;
  }
}

// An accepted lock change requests the object with Value3 1 and asks the device nothing. A
// polarity change only stores Param3 and posts WM_USER_AKTUALISIEREANDERE, with no object request.
TEST_F(Grid, AcceptedLockAndPolarityChanges) {
  Einstellen(true, false, 1);
  Build();
  Waehlen(1, 1);
  ASSERT_EQ(wnd.TransportRequests.size(), 1u);
  EXPECT_EQ(wnd.TransportRequests[0].Value3, 1);
  EXPECT_TRUE(DeviceKinds().empty());
  EXPECT_TRUE(wnd.Record(uhr->Handle)->Bool4);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));

  Build();
  Waehlen(2, 0);
  EXPECT_EQ(wnd.Record(uhr->Handle)->Param3, 0);
  EXPECT_TRUE(wnd.TransportRequests.empty());
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE}));
}

// Choosing the value already set sends and posts nothing at all.
TEST_F(Grid, SameValueChangesNothing) {
  Einstellen(true, true, 1);
  for (const auto& [tag, wert] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{2, 1}}) {
    Build();
    Waehlen(tag, wert);
    EXPECT_TRUE(wnd.Sent.empty()) << tag;
    EXPECT_TRUE(wnd.Posted.empty()) << tag;
  }
}

// Value3 is 1 only when creating while the clock is both active and locked; deleting, or either
// setting off, gives 0. These direct calls pass Flag false, unlike the grid path.
TEST_F(Grid, LockObjectSetsAndRequests) {
  struct Fall {
    bool aktiv, sperren, loeschen;
    int set;
  };
  const Fall faelle[] = {{true, true, false, 1}, {true, true, true, 0}, {true, false, false, 0},
                         {false, true, false, 0}};
  for (const auto& f : faelle) {
    Einstellen(f.aktiv, f.sperren, 1);
    wnd.ClearLog();
    EXPECT_TRUE(f.loeschen ? uhr->DeleteObjects() : uhr->CreateObjects());
    ASSERT_EQ(wnd.TransportRequests.size(), 1u);
    EXPECT_EQ(wnd.TransportRequests[0].Value3, f.set) << f.aktiv << f.sperren << f.loeschen;
    EXPECT_FALSE(wnd.TransportRequests[0].Flag);
  }
  // A refused object change makes CreateObjects fail.
  objektAntwort = 0;
  EXPECT_FALSE(uhr->CreateObjects());

  // Kind 16 is answered 0 by the device instance; kind 10 by the user.
  tastenAntwort = 0;
  EXPECT_FALSE(uhr->CallModifyTastenWippenFunktion());
  EXPECT_FALSE(uhr->CallModifyHeizungsuhrAktivValue());
  tastenAntwort = 1;
  EXPECT_TRUE(uhr->CallModifyTastenWippenFunktion());
}

// Polarity, tag 2, is the only copyable row. A missing target or record gives -9 and leaves the
// message alone. An unmarked row gives 4 and clears the message. A marked row copies Param3 only
// when the target's Bool3 is set; otherwise it gives -9 with the inactive text.
TEST_F(Heizungsuhr, GlobalParameterPolarity) {
  ASSERT_EQ(uhr->GetGlobalParameterCount(), 1);
  EXPECT_TRUE(uhr->GetGlobalParameter(2)->GetDependentCellTags().empty());
  TDatenManager<TDatenStruktur> ziel(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  TDatenStruktur r{};
  std::string meldung = "alt";
  EXPECT_EQ(uhr->WriteGlobalParameter(nullptr, &r, meldung), -9);
  EXPECT_EQ(uhr->WriteGlobalParameter(&ziel, nullptr, meldung), -9);
  EXPECT_EQ(meldung, "alt");

  TDatenStruktur haupt = Written();
  haupt.Param3 = 0;  // own polarity stays 1
  uhr->InitFromDB(haupt);
  r.Param3 = 7;
  EXPECT_EQ(uhr->WriteGlobalParameter(&ziel, &r, meldung), 4);  // not marked
  EXPECT_EQ(r.Param3, 7);
  EXPECT_EQ(meldung, "");

  haupt.Param3 = 1;
  uhr->InitFromDB(haupt);
  ASSERT_TRUE(uhr->SetGlobalParameterValue(2, gpvAendern));
  r.Bool3 = false;
  EXPECT_EQ(uhr->WriteGlobalParameter(&ziel, &r, meldung), -9);
  EXPECT_EQ(meldung, "Heizungsuhr nicht aktiv!");
  EXPECT_EQ(r.Param3, 7);
  r.Bool3 = true;
  r.Bool4 = false;  // the target's lock setting is not looked at
  EXPECT_EQ(uhr->WriteGlobalParameter(&ziel, &r, meldung), 4);
  EXPECT_EQ(r.Param3, 1);
  EXPECT_EQ(meldung, "");
}

TEST_F(Heizungsuhr, DefaultNameAndInsertion) {
  // Transport kind 15 writes the default name into Data. Without that answer DatenAbgleich fails
  // and the old name stays.
  wnd.OnDatenTransport = [](tagRecDatenTransport& r) -> LRESULT {
    if (r.Kind != 15 || !r.Data) return 0;
    *static_cast<std::string*>(r.Data) = "Heizungsuhr";
    return 1;
  };
  uhr->SetName("Uhr alt");
  EXPECT_TRUE(uhr->DatenAbgleich(false, false));
  EXPECT_EQ(uhr->GetName(false), "Heizungsuhr");
  wnd.OnDatenTransport = nullptr;
  uhr->SetName("Uhr alt");
  EXPECT_FALSE(uhr->DatenAbgleich(false, false));
  EXPECT_EQ(uhr->GetName(false), "Uhr alt");

  // Einfuegen succeeds only once a record of the clock's own type is among those given.
  std::map<int, TDatenStruktur> records;
  records[1].Typ = 6922;
  EXPECT_FALSE(uhr->Einfuegen(records));
  records[2].Typ = 6932;
  EXPECT_TRUE(uhr->Einfuegen(records));
}

// The program's switching-time editor works on the object's own map: it
// empties it, recreates the 28 slots and fills the used times from slot 1;
// the program then writes the object's record.
TEST_F(Heizungsuhr, EditorRewritesTheMapInPlace) {
  struct TScriptedEditor {
    std::vector<tagSchaltDaten> zeiten;
    void Run(MSchaltDaten& map) const {
      map.clear();
      for (int key = 1; key <= 28; ++key) map[key] = tagSchaltDaten{};
      int key = 1;
      for (const auto& z : zeiten) map[key++] = z;
    }
  };
  const TScriptedEditor editor{{Zeit(6, 30, 1, 1), Zeit(22, 0, 10, 3)}};
  editor.Run(*uhr->GetPointerMapSchaltDaten());
  // Write must read the map as the editor left it: 22:00 on day code 10 in mode 3 packs as
  // 0x0A031600 in Param2, and slot 3 stays 0.
  Written();
  const auto chain = wnd.Chain(uhr->Handle);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0]->Param1, 0x0101061E);
  EXPECT_EQ(chain[0]->Param2, 0x0A031600);
  EXPECT_EQ(chain[0]->Param3, 0);
}
