/*
 * Tests the light scene TSzene below a TSzenenFunktion parent in a fake main window. The tests
 * cover its constants, the writing and loading of its chain of secondary records, the grid it
 * builds from the parent's output kinds, its grid handlers, its group titles, its global
 * parameters and paste. Each test starts from a default function registered with the window and a
 * default scene below it at position id 1. Records are added to the window directly and read
 * through InitFromDB, and the window's logs of sent and posted messages are checked after Pump.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <Szene.h>
#include <SzenenFunktion.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

using namespace MavuSzFktK472;

namespace {
// Used as System of every object and record, so the records added here sit in the same system as
// the objects that read them.
constexpr int kSystem = 1;

// One secondary record of a scene: percent, byte, blind, sent, switching.
using Eintrag = std::array<int, 5>;

class SzeneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The function is registered before the scene is made, so the scene can reach its parent
    // through the window; tests that unregister it show the scene without a parent.
    f = std::make_unique<TSzenenFunktion>(&wnd, kSystem, 10, "Szenen-Funktion", 0);
    f->SetDefaultValues();
    wnd.Register(f.get());
    s = std::make_unique<TSzene>(&wnd, kSystem, f->Handle, "Szene 1", 0);
    // The position id becomes Param1 of the scene's written record, as
    // NewSceneWritesEightDefaultOutputs checks.
    s->SetPosId(1);
    s->SetDefaultValues();
    wnd.Register(s.get());
  }
  // Posted messages are delivered before the window goes.
  void TearDown() override { wnd.Pump(); }
  // Gives the function the data types of its first outputs through a stored chain.
  void Datentypen(const std::vector<std::pair<int, int>>& ausgaenge) {
    // The function's main record is not stored in the window, only its chain from handle 7001 on;
    // with an empty list main.Next keeps its default.
    TDatenStruktur main;
    main.Handle = f->Handle;
    main.System = kSystem;
    main.Parent = 10;
    TDatenStruktur* prev = &main;
    int handle = 7000;
    for (auto [typ, wert] : ausgaenge) {
      // Secondary records carry Typ 2 and the owner's handle as Parent; loading stops at a record
      // whose Parent names another object, as the last test shows.
      TDatenStruktur& r = wnd.AddRecord(++handle, 2, kSystem, f->Handle);
      r.Param1 = typ;
      r.Param2 = wert;
      prev->Next = handle;
      prev = &r;
    }
    f->InitFromDB(main);
  }
  // Stores a scene record with that chain and loads it into the scene.
  TDatenStruktur& Load(const std::vector<Eintrag>& eintraege) {
    // Stored under the scene's own handle, so a later Write finds this record and replaces its
    // chain; secondary handles run from 8001.
    TDatenStruktur& main = wnd.AddRecord(s->Handle, TSzene::Datentyp, kSystem, f->Handle);
    main.Name = "Szene 1";
    main.Param1 = 1;
    TDatenStruktur* prev = &main;
    int handle = 8000;
    for (const Eintrag& e : eintraege) {
      TDatenStruktur& r = wnd.AddRecord(++handle, 2, kSystem, s->Handle);
      // Entry order maps to Param1..Param5, so e[3] lands in Param4, the send flag that
      // NeedAusgang reports.
      r.Param1 = e[0];
      r.Param2 = e[1];
      r.Param3 = e[2];
      r.Param4 = e[3];
      r.Param5 = e[4];
      prev->Next = handle;
      prev = &r;
    }
    s->InitFromDB(main);
    return main;
  }
  Eintrag Stored(int n) {
    // n is 1-based; at() throws when the chain is shorter, so the test fails instead of reading
    // past the chain.
    const TDatenStruktur* r = wnd.Chain(s->Handle).at(static_cast<size_t>(n - 1));
    return {r->Param1, r->Param2, r->Param3, r->Param4, r->Param5};
  }
  void Build() {
    grid.Clear();
    s->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  }
  // Tags of the rows from the title of output n up to the next title.
  std::vector<int> BlockOf(int n) {
    std::vector<int> tags;
    // Starts one row below the title of output n, whose tag is 3+n; if that title is missing
    // FindRow gives -1, row starts at 0 and the row > 0 test ends the loop at once, giving an
    // empty block.
    for (int row = grid.FindRow(3 + n) + 1; row > 0 && row < grid.RowCount(); ++row) {
      // Title rows are read from column 0 when column 1 has no cell; tags 4..11 are the titles of
      // outputs 1..8 and end the block.
      const int tag = grid.GetCell(1, row) ? grid.GetCell(1, row)->Tag : grid.GetCell(0, row)->Tag;
      if (tag >= 4 && tag <= 11) break;
      tags.push_back(tag);
    }
    return tags;
  }

  TFakeMainWindow wnd;
  TDrawGridSE grid;
  std::unique_ptr<TSzenenFunktion> f;
  std::unique_ptr<TSzene> s;
};

TEST_F(SzeneTest, ClassConstants) {
  EXPECT_EQ(s->GetTyp(), 6928);
  EXPECT_EQ(s->GetIcon(), 44);
  EXPECT_EQ(s->ListStyle(), 1);
  EXPECT_EQ(s->GetQuickHelpIndexOffset(), 570);
  EXPECT_TRUE(s->GlobalParameterEnabled());
  // A scene accepts no child, neither a function (6927) nor another scene (6928).
  for (int typ : {6927, 6928}) EXPECT_FALSE(s->AllowChild(typ));
  EXPECT_FALSE(s->AllowDrop(f.get()));
  EXPECT_TRUE(s->CheckTextLength("Szene 1", 7));
  EXPECT_FALSE(s->CheckTextLength("Szene 10", 7));
  EXPECT_TRUE(s->CheckTextLength("Küche", 5));  // characters, not bytes
}

// Without a load, Write produces eight default entries {0, 0, 1, 0, 1}: blind 1, not sent,
// switching 1, each parented to the scene.
TEST_F(SzeneTest, NewSceneWritesEightDefaultOutputs) {
  TDatenStruktur& r = wnd.AddRecord(s->Handle, 0, kSystem, f->Handle);
  s->Write(r);
  EXPECT_EQ(r.Typ, 6928);
  EXPECT_EQ(r.Name, "Szene 1");
  EXPECT_EQ(r.Param1, 1);
  EXPECT_EQ(r.Parent, f->Handle);
  ASSERT_EQ(wnd.Chain(s->Handle).size(), 8u);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(Stored(n), (Eintrag{0, 0, 1, 0, 1})) << n;
    EXPECT_EQ(wnd.Chain(s->Handle)[static_cast<size_t>(n - 1)]->Parent, s->Handle);
  }
}

TEST_F(SzeneTest, LoadsAShortChainAndWritesItBackOnce) {
  // Five entries load as five outputs, not padded to eight.
  TDatenStruktur& main = Load({{11, 31, 0, 0, 1}, {12, 32, 1, 1, 0}, {13, 33, 0, 0, 1}, {14, 34, 1, 0, 0},
                               {15, 35, 0, 1, 1}});
  ASSERT_EQ(s->GetAnzahlAusgaenge(), 5);
  struct {
    int n;
    bool sent;
  } const cases[] = {{-1, false}, {0, false}, {2, true}, {5, true}, {6, false}, {9, false}};
  for (const auto& c : cases) EXPECT_EQ(s->NeedAusgang(c.n), c.sent) << c.n;
  const int oldNext = main.Next;
  wnd.ClearLog();
  // Write deletes the old chain with exactly one DELETENEXTDATENSATZ naming the old first handle,
  // then writes the five entries anew.
  s->Write(main);
  int deletes = 0;
  for (const auto& m : wnd.Sent)
    if (m.Msg == WM_USER_DELETENEXTDATENSATZ) {
      ++deletes;
      EXPECT_EQ(m.lParam, oldNext);
    }
  EXPECT_EQ(deletes, 1);
  ASSERT_EQ(wnd.Chain(s->Handle).size(), 5u);
  EXPECT_EQ(Stored(2), (Eintrag{12, 32, 1, 1, 0}));
  EXPECT_EQ(Stored(5), (Eintrag{15, 35, 0, 1, 1}));
  // A copy made with the scene's handle reads the rewritten record back; entry 4 has byte 34 and
  // blind 1, which reads as ejpAb.
  TSzene copy(&wnd, kSystem, f->Handle, "", s->Handle);
  copy.InitFromDB(main);
  EXPECT_EQ(copy.GetName(false), "Szene 1");
  ASSERT_EQ(copy.GetAnzahlAusgaenge(), 5);
  EXPECT_EQ(copy.GetAusgang(4)->nWertByte, 34);
  EXPECT_EQ(copy.GetAusgang(4)->eJalousiePosition, ejpAb);
}

TEST_F(SzeneTest, ModifyDefaultValuesResetsValuesAndOnlyOptionallyTheSendFlag) {
  Load({{40, 200, 0, 1, 0}, {40, 200, 0, 1, 0}});
  // false keeps the send flag while percent, byte, blind and switching go back to 0, 0, ejpAb and
  // 1.
  EXPECT_TRUE(s->ModifyDefaultValues(1, false));
  EXPECT_TRUE(s->NeedAusgang(1));
  EXPECT_EQ(s->GetAusgang(1)->nWertProzent, 0);
  EXPECT_EQ(s->GetAusgang(1)->nWertByte, 0);
  EXPECT_EQ(s->GetAusgang(1)->eJalousiePosition, ejpAb);
  EXPECT_EQ(s->GetAusgang(1)->eWertSchaltenAusgang, 1);
  // Output 3 lies beyond the two loaded outputs, and -1 is rejected as well.
  EXPECT_FALSE(s->ModifyDefaultValues(3, true));
  EXPECT_FALSE(s->ModifyDefaultValues(-1, true));
  wnd.Unregister(f.get());
  EXPECT_FALSE(s->ModifyDefaultValues(2, true));  // no parent function: unchanged
  EXPECT_TRUE(s->NeedAusgang(2));
  EXPECT_EQ(s->GetAusgang(2)->nWertProzent, 40);
  wnd.Register(f.get());
  EXPECT_TRUE(s->ModifyDefaultValues(0, true));  // 0 addresses output 1
  EXPECT_FALSE(s->NeedAusgang(1));
}

TEST_F(SzeneTest, RowsFollowTheParentsDataTypes) {
  // Parent kinds: switching, blind, value percent, value byte, unknown kind 7; the sixth scene
  // output has no parent entry.
  Datentypen({{1, 1}, {3, 1}, {2, 1}, {2, 2}, {7, 1}});
  Load({{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 0, 1}});
  Build();
  EXPECT_EQ(grid.Row(0).Cells[0].Text, "Allgemein");
  EXPECT_EQ(grid.Row(1).Cells[0].Text, "Bezeichnung");
  EXPECT_EQ(grid.Row(1).Cells[1].Text, "Szene 1");
  // The send row of output n has tag 13+n, followed by one value row by kind: switching 23+n,
  // percent 33+n, byte 43+n, blind 53+n. Kind 7 and an output beyond the parent's five get only
  // the send row.
  const std::vector<std::vector<int>> expected{{14, 24}, {15, 55}, {16, 36}, {17, 47}, {18}, {19}};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(BlockOf(n), expected[static_cast<size_t>(n - 1)]) << n;
  EXPECT_EQ(grid.Row(grid.FindRow(5)).Cells[0].Text, "Ausgang 2");
  struct {
    int tag;
    const char* caption;
    int quickHelp;
  } const rows[] = {{14, "Ausgang senden", 583}, {24, "Wert", 593}, {36, "Wert (0..100) * 1 %", 603},
                    {47, "Wert (0..255)", 613}, {55, "Jalousieposition", 623}};
  for (const auto& r : rows) {
    const int row = grid.FindRow(r.tag);
    ASSERT_GE(row, 0) << r.tag;
    EXPECT_EQ(grid.Row(row).Cells[0].Text, r.caption);
    EXPECT_EQ(grid.GetCell(1, row)->QuickHelp, r.quickHelp);
  }
}

TEST_F(SzeneTest, WithoutParentOnlyTheGeneralRows) {
  wnd.Unregister(f.get());
  s->BuildInfoWindow(&grid, nullptr, false, 1, 1);
  // Only the general title and the name row; nothing is posted, so the full view is not refreshed.
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(wnd.Pump(), 0);
}

TEST_F(SzeneTest, ComboChangesStoreWriteAndRefresh) {
  Datentypen({{1, 1}, {3, 1}});
  Load({{0, 0, 1, 1, 1}, {0, 0, 1, 0, 1}});
  Build();
  wnd.ClearLog();
  // Row 15 is the send row of output 2; changing what is sent posts AKTUALISIEREANSICHT, a full
  // refresh of the view.
  grid.ChooseComboValue(1, grid.FindRow(15), 1);  // output 2 now sent
  wnd.Pump();
  EXPECT_EQ(Stored(2)[3], 1);
  EXPECT_EQ(wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
  Build();
  EXPECT_EQ(BlockOf(2), (std::vector<int>{15, 55}));
  struct {
    int tag;
    int value;
    int field;
  } const cases[] = {{55, 0, 2}, {24, 0, 4}};
  for (const auto& c : cases) {
    wnd.ClearLog();
    grid.ChooseComboValue(1, grid.FindRow(c.tag), c.value);
    wnd.Pump();
    // Tag 55 is the blind row of output 2, tag 24 the switching row of output 1.
    const int n = c.tag == 55 ? 2 : 1;
    EXPECT_EQ(Stored(n)[static_cast<size_t>(c.field)], c.value) << c.tag;
    EXPECT_EQ(wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
  }
  wnd.ClearLog();
  grid.ChooseComboValue(1, grid.FindRow(55), 0);  // unchanged
  wnd.Pump();
  // Choosing the value already stored writes nothing and posts nothing.
  EXPECT_TRUE(wnd.Posted.empty());
}

TEST_F(SzeneTest, SpinAndNameAreTakenWhenTheCellIsLeft) {
  Datentypen({{2, 1}, {2, 2}});
  Load({{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}});
  Build();
  wnd.ClearLog();
  // Tag 34 is the percent row of output 1 and tag 45 the byte row of output 2, matching the
  // parent's kinds set above.
  grid.TypeSpinValue(1, grid.FindRow(34), 75);
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(s->GetAusgang(1)->nWertProzent, 75);
  EXPECT_EQ(Stored(1)[0], 75);
  EXPECT_EQ(wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
  wnd.ClearLog();
  grid.TypeSpinValue(1, grid.FindRow(45), 200);
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(Stored(2)[1], 200);

  wnd.ClearLog();
  // Row 1, column 1 is the name cell; retyping the old name posts nothing.
  grid.TypeText(1, 1, "Szene 1");  // the old name
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
  grid.TypeText(1, 1, "Abend");
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(s->GetName(false), "Abend");
  EXPECT_EQ(wnd.Record(s->Handle)->Name, "Abend");
  // A real rename is stored in the scene's record and posts AKTUALISIEREANDERE before
  // UPDATETREENAMES.
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
}

TEST_F(SzeneTest, GroupTitlesOpenAndCloseOnEverySecondCall) {
  Build();
  const int rows = grid.RowCount();
  TCell cell;
  // Tag 1 is the general title, tag 5 the title of output 2.
  for (int tag : {1, 5}) {
    cell.Tag = tag;
    s->GridGroupTitleClick(&grid, cell, 0, 0, 0);  // closes
    s->GridGroupTitleClick(&grid, cell, 0, 0, 0);  // ignored
  }
  Build();
  // Closing both titles drops the name row (tag 2) and the send row of output 2 (tag 15), two rows
  // in all.
  EXPECT_EQ(grid.RowCount(), rows - 2);
  EXPECT_EQ(grid.FindRow(2), -1);
  EXPECT_EQ(grid.FindRow(15), -1);
}

TEST_F(SzeneTest, GlobalParametersCopyOnlyMarkedFieldsIntoTheTargetChain) {
  // The count is 41 after SetDefaultValues; a scene only constructed reports 0.
  EXPECT_EQ(s->GetGlobalParameterCount(), 41);
  TSzene reloaded(&wnd, kSystem, f->Handle, "x", 0);
  EXPECT_EQ(reloaded.GetGlobalParameterCount(), 0);

  Load({{11, 31, 0, 1, 0}, {12, 32, 0, 1, 0}, {13, 33, 0, 1, 0}, {14, 34, 0, 1, 0}, {15, 35, 0, 1, 0},
        {16, 36, 0, 1, 0}, {17, 37, 0, 1, 0}, {18, 38, 0, 1, 0}});
  s->DatenAbgleich(false, false);
  s->SetName("Quelle");
  ASSERT_TRUE(s->SetGlobalParameterValue(17, gpvAendern));  // "Ausgang senden" of output 4
  // With index 2 also marked, the target takes the source's name, as checked below.
  ASSERT_TRUE(s->SetGlobalParameterValue(2, gpvAendern));

  // A target scene with the default chain, in a record manager.
  TFakeMainWindow other;
  TSzene ziel(&other, kSystem, 99, "Ziel", 0);
  ziel.SetDefaultValues();
  TDatenStruktur& zielRecord = other.AddRecord(ziel.Handle, 0, kSystem, 99);
  ziel.Write(zielRecord);
  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap(other.Records.begin(),
                                                                            other.Records.end()),
                                        nullptr);
  TDatenStruktur target = zielRecord;
  std::string text = "x";
  // 4 means success and clears the message; the target chain is then walked through the manager.
  ASSERT_EQ(s->WriteGlobalParameter(&manager, &target, text), 4);
  EXPECT_EQ(text, "");
  EXPECT_EQ(target.Name, "Quelle");
  int n = 0;
  for (int h = target.Next; h > 0;) {
    TDatenStruktur r;
    ASSERT_TRUE(manager.Find("Handle", h, r));
    ++n;
    // Only output 4 takes the source's send flag; the unmarked percent values 11..18 stay at the
    // target's 0.
    EXPECT_EQ(r.Param4, n == 4 ? 1 : 0) << n;
    EXPECT_EQ(r.Param1, 0);
    h = r.Next;
  }
  EXPECT_EQ(n, 8);

  // A target with seven secondary records.
  TDatenStruktur* siebter = other.Chain(ziel.Handle).at(6);
  // Cutting the target's chain after its seventh record makes the copy fail with 0 and a message
  // naming the target handle and the missing index 8.
  siebter->Next = 0;
  TDatenManager<TDatenStruktur> kurz(TDatenManager<TDatenStruktur>::TMap(other.Records.begin(), other.Records.end()),
                                     nullptr);
  EXPECT_EQ(s->WriteGlobalParameter(&kurz, &target, text), 0);
  EXPECT_EQ(text, "Handle: " + std::to_string(ziel.Handle) + "; Index: 8");
  text = "alt";
  // A null manager gives -9 and leaves the message as it was.
  EXPECT_EQ(s->WriteGlobalParameter(nullptr, &target, text), -9);
  EXPECT_EQ(text, "alt");
}

TEST_F(SzeneTest, PasteNeedsASceneRecord) {
  std::map<int, TDatenStruktur> clip;
  clip[1].Typ = 6927;
  // A clip with only a function record (6927) is refused; adding a scene record (6928) makes the
  // paste succeed.
  EXPECT_FALSE(s->Einfuegen(clip));
  clip[2].Typ = 6928;
  EXPECT_TRUE(s->Einfuegen(clip));
}
}  // namespace

// Loading ends at a record already read or at one of another object.
TEST_F(SzeneTest, LoadingStopsAtALoopOrAForeignRecord) {
  TDatenStruktur& main = Load({{10, 30, 0, 1, 0}, {11, 31, 0, 1, 0}});
  // Record 8002 is the second secondary record; pointing its Next at itself ends loading after two
  // outputs, and Write leaves exactly two.
  wnd.Record(8002)->Next = 8002;
  s->InitFromDB(main);
  EXPECT_EQ(s->GetAnzahlAusgaenge(), 2);
  s->Write(main);
  EXPECT_EQ(wnd.Chain(s->Handle).size(), 2u);

  TDatenStruktur& zweiter = Load({{10, 30, 0, 1, 0}, {11, 31, 0, 1, 0}, {12, 32, 0, 1, 0}});
  // Handles 8001..8003 are stored again; with the second record's Parent changed, only the first
  // output is read.
  wnd.Record(8002)->Parent = f->Handle;  // belongs to the function, not the scene
  s->InitFromDB(zweiter);
  EXPECT_EQ(s->GetAnzahlAusgaenge(), 1);
}
