/*
 * Tests TSzenenFunktion in a fake main window that logs sent and posted messages, device requests
 * and data transport requests, and answers them through settable callbacks; a scripted message box
 * answers questions. Each test starts from a default function at position id 5 below parent 10,
 * registered with the window. Load stores a main record with a chain of {data type, value type}
 * records from handle 5001 and reads it through InitFromDB. Grid tests build the info window,
 * choose combo values by row tag, pump the window and check which refresh messages and requests
 * follow, and in which order.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>
#include <ScriptedMessageBox.h>

#include <SzenenFunktion.h>

#include <memory>
#include <utility>
#include <vector>

using namespace MavuSzFktK472;

namespace {
constexpr int kSystem = 1;
constexpr int kParent = 10;

class SzenenFunktionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f = std::make_unique<TSzenenFunktion>(&wnd, kSystem, kParent, "Szenen-Funktion", 0);
    f->SetPosId(5);
    f->SetDefaultValues();
    wnd.Register(f.get());
  }
  // Posted messages are delivered before the window goes.
  void TearDown() override { wnd.Pump(); }
  // Added with Typ 0; Write fills in the function's type, so tests can check it.
  TDatenStruktur& MainRecord() { return wnd.AddRecord(f->Handle, 0, kSystem, kParent); }
  // Loads the outputs {data type, value type} into the function through a stored chain.
  void Load(const std::vector<std::pair<int, int>>& ausgaenge) {
    // The chain's records carry the function's handle as Parent, the condition under which loading
    // reads them.
    TDatenStruktur& main = wnd.AddRecord(f->Handle, TSzenenFunktion::Datentyp, kSystem, kParent);
    TDatenStruktur* prev = &main;
    int handle = 5000;
    for (auto [typ, wert] : ausgaenge) {
      TDatenStruktur& r = wnd.AddRecord(++handle, 2, kSystem, f->Handle);
      r.Param1 = typ;
      r.Param2 = wert;
      prev->Next = handle;
      prev = &r;
    }
    f->InitFromDB(main);
  }
  // Grid row of a tag, or -1.
  int RowOf(int tag) { return grid.FindRow(tag); }

  TFakeMainWindow wnd;
  TDrawGridSE grid;
  std::unique_ptr<TSzenenFunktion> f;
};

TEST_F(SzenenFunktionTest, ClassConstants) {
  EXPECT_EQ(f->GetTyp(), 6927);
  EXPECT_EQ(f->GetIcon(), 33);
  EXPECT_EQ(f->ListStyle(), 1);
  EXPECT_EQ(f->GetQuickHelpIndexOffset(), 550);
  EXPECT_FALSE(f->GlobalParameterEnabled());
  EXPECT_EQ(f->GetGlobalParameterCount(), 0);
  // The function accepts no child, not even a scene (6928).
  for (int typ : {6927, 6928, 114}) EXPECT_FALSE(f->AllowChild(typ));
  EXPECT_FALSE(f->AllowDrop(f.get()));
}

TEST_F(SzenenFunktionTest, NewFunctionWritesEightSwitchingOutputs) {
  TDatenStruktur& r = MainRecord();
  f->Write(r);
  EXPECT_EQ(r.Typ, 6927);
  // Param1 of the head is the position id set in SetUp.
  EXPECT_EQ(r.Param1, 5);
  EXPECT_EQ(r.Parent, kParent);
  const auto chain = wnd.Chain(f->Handle);
  ASSERT_EQ(chain.size(), 8u);
  // Eight default outputs, each stored as switching (1) with value type percent (1).
  for (const TDatenStruktur* n : chain) {
    EXPECT_EQ(n->Param1, 1);
    EXPECT_EQ(n->Param2, 1);
    EXPECT_EQ(n->Parent, f->Handle);
    EXPECT_EQ(n->System, kSystem);
  }
  EXPECT_EQ(chain.back()->Next, 0);
  // A first write has no old chain and so sends no delete.
  for (const auto& m : wnd.Sent) EXPECT_NE(m.Msg, WM_USER_DELETENEXTDATENSATZ);
}

TEST_F(SzenenFunktionTest, SecondWriteDeletesTheOldChainOnceBeforeTheNewOne) {
  TDatenStruktur& r = MainRecord();
  f->Write(r);
  const int oldNext = r.Next;
  wnd.ClearLog();
  f->Write(r);
  int deletes = 0;
  for (const auto& m : wnd.Sent)
    if (m.Msg == WM_USER_DELETENEXTDATENSATZ) {
      ++deletes;
      // wParam packs system and function handle; lParam is the old first secondary record.
      EXPECT_EQ(m.wParam, MakeSystemParentParam(kSystem, f->Handle));
      EXPECT_EQ(m.lParam, oldNext);
    }
  EXPECT_EQ(deletes, 1);
  // The delete is the first message, sent before the new chain is written.
  EXPECT_EQ(wnd.Sent.front().Msg, WM_USER_DELETENEXTDATENSATZ);
  ASSERT_EQ(wnd.Chain(f->Handle).size(), 8u);
  EXPECT_EQ(wnd.Record(oldNext), nullptr);
}

TEST_F(SzenenFunktionTest, LoadsTheStoredChainAsItIsAndWritesItBack) {
  // The stored length is kept: three outputs, not padded to eight.
  Load({{3, 1}, {2, 2}, {1, 1}});
  ASSERT_EQ(f->GetAnzahlAusgaenge(), 3);
  struct {
    int n;
    int datentyp;
    int wertetyp;
  } const cases[] = {{-1, 0, 0}, {0, 3, 1}, {1, 3, 1}, {2, 2, 2}, {3, 1, 1}, {4, 0, 0}, {9, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(f->GetDatentypAusgang(c.n), c.datentyp) << c.n;
    EXPECT_EQ(f->GetWerteTypAusgang(c.n), c.wertetyp) << c.n;
  }
  f->Write(*wnd.Record(f->Handle));
  // A copy made with the same handle reads the rewritten chain and must match output by output.
  TSzenenFunktion copy(&wnd, kSystem, kParent, "x", f->Handle);
  copy.InitFromDB(*wnd.Record(f->Handle));
  ASSERT_EQ(copy.GetAnzahlAusgaenge(), 3);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(copy.GetDatentypAusgang(n), f->GetDatentypAusgang(n));
    EXPECT_EQ(copy.GetWerteTypAusgang(n), f->GetWerteTypAusgang(n));
  }
}

TEST_F(SzenenFunktionTest, DefaultLookupsRejectNumbersOutsideTheOutputs) {
  // With the eight default outputs, 8 is still found and 9 is not.
  for (auto [n, expected] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 1}, {8, 1}, {9, 0}})
    EXPECT_EQ(f->GetDatentypAusgang(n), expected) << n;
}

TEST_F(SzenenFunktionTest, ObjectSetsOfOutputsAndExtensionUnit) {
  // Every transport request succeeds here, so CreateObjects can go through all its requests.
  wnd.OnDatenTransport = [](tagRecDatenTransport&) { return 1; };
  Load({{1, 1}, {3, 1}});  // output 2 stored as blind: a new function's objects still are switching
  ASSERT_TRUE(f->CreateObjects());
  ASSERT_EQ(wnd.TransportRequests.size(), 9u);
  // One request per output: Value2 is 4000 + 10 * n, for example 4030 for output 3; Value4 is -200
  // and Flag is false.
  for (int n = 1; n <= 8; ++n) {
    const auto& q = wnd.TransportRequests[static_cast<size_t>(n - 1)];
    EXPECT_EQ(q.Kind, DT_ADD_ETS_OBJECT_BY_DISPLAY_ORDER);
    EXPECT_EQ(q.Value3, 1);
    EXPECT_EQ(q.Value2, 4000 + 10 * n);
    EXPECT_EQ(q.Value4, -200);
    EXPECT_FALSE(q.Flag);
  }
  // The ninth request uses Value2 4000 and Value4 -100, apart from the eight outputs.
  EXPECT_EQ(wnd.TransportRequests[8].Value2, 4000);
  EXPECT_EQ(wnd.TransportRequests[8].Value3, 1);
  EXPECT_EQ(wnd.TransportRequests[8].Value4, -100);

  wnd.ClearLog();
  ASSERT_TRUE(f->DeleteObjects());
  ASSERT_EQ(wnd.TransportRequests.size(), 9u);
  // Deleting sends the same nine requests, each with Value3 0.
  for (const auto& q : wnd.TransportRequests) EXPECT_EQ(q.Value3, 0);

  wnd.ClearLog();
  // n is 1-based here: output 8 gives Value2 4080; a blind output gives Value3 3, and Flag follows
  // the interaktiv argument.
  ASSERT_TRUE(f->ModifyDatentypObjekte(edaJalousie, 8, false, true));
  EXPECT_EQ(wnd.TransportRequests.back().Value3, 3);
  EXPECT_EQ(wnd.TransportRequests.back().Value2, 4080);
  EXPECT_TRUE(wnd.TransportRequests.back().Flag);
  // An unknown data type gives Value3 0.
  ASSERT_TRUE(f->ModifyDatentypObjekte(static_cast<TEnumDatentypAusgang>(7), 1, false, false));
  EXPECT_EQ(wnd.TransportRequests.back().Value3, 0);

  wnd.ClearLog();
  // Output numbers outside 1..8 are refused before any request is sent.
  EXPECT_FALSE(f->ModifyDatentypObjekte(edaSchalten, 9, false, false));
  EXPECT_FALSE(f->ModifyDatentypObjekte(edaSchalten, -1, false, false));
  EXPECT_TRUE(wnd.TransportRequests.empty());

  int calls = 0;
  // The third request fails; CreateObjects stops there and returns false after exactly three
  // calls.
  wnd.OnDatenTransport = [&calls](tagRecDatenTransport&) { return ++calls < 3 ? 1 : 0; };
  EXPECT_FALSE(f->CreateObjects());
  EXPECT_EQ(calls, 3);
}

TEST_F(SzenenFunktionTest, RequestsToTheDeviceInstance) {
  wnd.OnDevice = [](tagWmUserDevice&) { return 1; };
  EXPECT_TRUE(f->AskUserBeforModifyDatentyp(3));
  EXPECT_TRUE(f->AskUserBeforModifyWerteTyp(4));
  EXPECT_TRUE(f->ModifyDefaultValueSzenenAusgaenge(5, true));
  EXPECT_TRUE(f->ModifySzenen(ebTrue, true));
  struct {
    int kind;
    int value;
    bool flag;
  } const expected[] = {{24, 3, false}, {25, 4, false}, {21, 5, true}, {23, 0, false}};
  ASSERT_EQ(wnd.DeviceRequests.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(wnd.DeviceRequests[i].Kind, expected[i].kind);
    EXPECT_EQ(wnd.DeviceRequests[i].Value, expected[i].value);
    EXPECT_EQ(wnd.DeviceRequests[i].Flag, expected[i].flag);
    EXPECT_EQ(wnd.DeviceRequests[i].Sender, f.get());
    EXPECT_EQ(wnd.DeviceRequests[i].Handle, f->Handle);
  }
}

TEST_F(SzenenFunktionTest, SwitchingScenesOffAsksFirst) {
  TScriptedMessageBox boxes;
  wnd.OnDevice = [](tagWmUserDevice&) { return 1; };
  // The first question is answered no, the second yes.
  boxes.Antworten = {IDNO, IDYES};
  // A no returns false and sends no request.
  EXPECT_FALSE(f->ModifySzenen(ebFalse, true));
  EXPECT_TRUE(wnd.DeviceRequests.empty());
  ASSERT_EQ(boxes.Gezeigt.size(), 1u);
  EXPECT_EQ(boxes.Gezeigt[0].Text,
            "Durch das Ausschalten der Lichtszenen-Funktion werden alle\n\rvorhandenen Lichtszenen gelöscht.\n\r\n\r"
            "Soll die Lichtszenen-Funktion ausgeschaltet werden?");
  EXPECT_EQ(boxes.Gezeigt[0].Caption, "Achtung");
  EXPECT_EQ(boxes.Gezeigt[0].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(f->ModifySzenen(ebFalse, true));
  // With fragen false no box is shown and the request goes out at once; both calls send kind 22.
  EXPECT_TRUE(f->ModifySzenen(ebFalse, false));
  ASSERT_EQ(wnd.DeviceRequests.size(), 2u);
  EXPECT_EQ(wnd.DeviceRequests[0].Kind, 22);
  EXPECT_EQ(boxes.Gezeigt.size(), 2u);
}

TEST_F(SzenenFunktionTest, GridShowsOneGroupPerOutputAndValueTypeOnlyForValueOutputs) {
  // With no grid nothing is built and nothing is posted.
  f->BuildInfoWindow(nullptr, nullptr, false, 1, 1);
  EXPECT_EQ(wnd.Pump(), 0);
  Load({{1, 1}, {2, 2}, {3, 2}});
  f->BuildInfoWindow(&grid, nullptr, false, 1, 2);
  // Three titles, three data type rows and one value type row give 7 rows in two columns.
  ASSERT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.GetColCount(), 2);
  EXPECT_EQ(grid.Row(0).Cells[0].Text, "Ausgang 1");
  // The data type row of output n has tag 13+n, the value type row 23+n.
  EXPECT_EQ(grid.Row(RowOf(15)).Cells[0].Text, "Datentyp");
  EXPECT_EQ(grid.GetCell(1, RowOf(15))->QuickHelp, 563);
  ASSERT_GE(RowOf(25), 0);
  EXPECT_EQ(grid.Row(RowOf(25)).Cells[0].Text, "Werte-Typ");
  EXPECT_EQ(grid.GetCell(1, RowOf(25))->QuickHelp, 573);
  EXPECT_EQ(RowOf(24), -1);
  EXPECT_EQ(RowOf(26), -1);  // a blind output keeps its value type hidden
  wnd.Pump();
  ASSERT_EQ(wnd.Posted.size(), 1u);
  // Building the grid posts one SETACTIVECELL.
  EXPECT_EQ(wnd.Posted[0].Msg, WM_USER_SETACTIVECELL);
}

TEST_F(SzenenFunktionTest, DataTypeChangeAsksRemakesObjectsResetsScenesAndWrites) {
  MainRecord();
  std::vector<int> order;
  wnd.OnDevice = [&order](tagWmUserDevice& q) {
    order.push_back(q.Kind);
    return 1;
  };
  wnd.OnDatenTransport = [&order](tagRecDatenTransport& q) {
    order.push_back(100 + q.Value3);
    return 1;
  };
  f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  grid.ChooseComboValue(1, RowOf(16), 2);  // output 3 becomes a value output
  wnd.Pump();
  // Order: the question (24), the new object with Value3 2 (102), then the scene reset (21).
  EXPECT_EQ(order, (std::vector<int>{24, 102, 21}));
  // The reset names output 3 and clears the send flag.
  EXPECT_EQ(wnd.DeviceRequests[1].Value, 3);
  EXPECT_TRUE(wnd.DeviceRequests[1].Flag);
  EXPECT_EQ(wnd.TransportRequests[0].Value2, 4030);
  EXPECT_TRUE(wnd.TransportRequests[0].Flag);
  EXPECT_EQ(f->GetDatentypAusgang(3), edaWert);
  // A new value output starts as percent.
  EXPECT_EQ(f->GetWerteTypAusgang(3), ewtProzent);
  EXPECT_EQ(wnd.Chain(f->Handle).at(2)->Param1, 2);
  // After writing the chain, the change posts ABGLEICHFORMVERW and then a full refresh of the
  // view.
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT}));
  grid.Clear();
  f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  // Output 3 now shows its value type row (tag 26).
  EXPECT_GE(RowOf(26), 0);
}

TEST_F(SzenenFunktionTest, RefusedDataTypeChangeOnlyRebuildsTheGrid) {
  for (int refuse : {0, 1}) {  // 0: the question, 1: the objects
    wnd.Records.clear();
    wnd.ClearLog();
    // refuse 0 answers no to the question, so no object is changed; refuse 1 answers yes, but the
    // transport request then fails.
    wnd.OnDevice = [refuse](tagWmUserDevice&) { return refuse == 0 ? 0 : 1; };
    wnd.OnDatenTransport = [](tagRecDatenTransport&) { return 0; };
    grid.Clear();
    f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    // Row 14 is the data type of output 1; choice 3 asks for a blind output.
    grid.ChooseComboValue(1, RowOf(14), 3);
    wnd.Pump();
    EXPECT_EQ(f->GetDatentypAusgang(1), edaSchalten);
    // A refused change writes no record.
    EXPECT_TRUE(wnd.Records.empty());
    EXPECT_EQ(wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
    EXPECT_EQ(wnd.DeviceRequests.size(), 1u);  // no scene is reset
    EXPECT_EQ(wnd.TransportRequests.size(), static_cast<size_t>(refuse));
  }
}

TEST_F(SzenenFunktionTest, ValueTypeChangeResetsScenesFirstAndKeepsTheirSendFlag) {
  Load({{1, 1}, {2, 1}});
  wnd.ClearLog();
  wnd.OnDevice = [this](tagWmUserDevice& q) {
    if (q.Kind == 21) {
      // The scenes are reset while the output still has its old value type.
      EXPECT_EQ(f->GetWerteTypAusgang(2), ewtProzent);  // not changed yet
    }
    return 1;
  };
  f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  // Choosing the value type already set sends no request and posts nothing.
  grid.ChooseComboValue(1, RowOf(24), 1);  // the value already set
  wnd.Pump();
  EXPECT_TRUE(wnd.DeviceRequests.empty());
  EXPECT_TRUE(wnd.Posted.empty());
  grid.ChooseComboValue(1, RowOf(25), 2);
  wnd.Pump();
  ASSERT_EQ(wnd.DeviceRequests.size(), 2u);
  EXPECT_EQ(wnd.DeviceRequests[0].Kind, 25);
  EXPECT_EQ(wnd.DeviceRequests[1].Kind, 21);
  // Flag false keeps the scenes' send flags.
  EXPECT_FALSE(wnd.DeviceRequests[1].Flag);
  EXPECT_EQ(f->GetWerteTypAusgang(2), ewtByte);
  EXPECT_EQ(wnd.Chain(f->Handle).at(1)->Param2, 2);
  // A value type change posts only AKTUALISIEREANDERE, not a full refresh.
  EXPECT_EQ(wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANDERE});
}

TEST_F(SzenenFunktionTest, BlindOutputKeepsItsValueType) {
  Load({{2, 2}});
  wnd.OnDevice = [](tagWmUserDevice&) { return 1; };
  wnd.OnDatenTransport = [](tagRecDatenTransport&) { return 1; };
  for (int typ : {3, 2}) {
    grid.Clear();
    f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    // Changing to blind and back to value keeps the stored byte value type.
    grid.ChooseComboValue(1, RowOf(14), typ);
    EXPECT_EQ(f->GetDatentypAusgang(1), typ);
    EXPECT_EQ(f->GetWerteTypAusgang(1), ewtByte);
  }
}

TEST_F(SzenenFunktionTest, GroupTitleClickActsOnEverySecondCall) {
  f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  // Eight titles and eight data type rows; default switching outputs show no value type row.
  ASSERT_EQ(grid.RowCount(), 16);
  TCell cell;
  cell.Tag = 4;
  // Posted accumulates across pumps: the first and third calls each post one message, the second
  // posts none.
  const int expectedPosts[] = {1, 1, 2};
  for (int call = 0; call < 3; ++call) {
    f->GridGroupTitleClick(&grid, cell, 0, 0, 0);
    wnd.Pump();
    EXPECT_EQ(static_cast<int>(wnd.Posted.size()), expectedPosts[call]) << call;
  }
  grid.Clear();
  f->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  EXPECT_EQ(grid.RowCount(), 16);  // closed, then opened again
}

TEST_F(SzenenFunktionTest, DefaultNamePasteAndGlobalParameters) {
  wnd.OnDatenTransport = [](tagRecDatenTransport& q) {
    // Only the default-name request is answered; it writes the new name into the string passed as
    // Data.
    if (q.Kind != DT_DEFAULT_NAME) return 0;
    *static_cast<std::string*>(q.Data) = "Szenen-Funktion neu";
    return 1;
  };
  EXPECT_TRUE(f->DatenAbgleich(false, false));
  EXPECT_EQ(f->GetName(false), "Szenen-Funktion neu");
  wnd.OnDatenTransport = nullptr;
  // Without an answer DatenAbgleich fails and keeps the name.
  EXPECT_FALSE(f->DatenAbgleich(false, false));
  EXPECT_EQ(f->GetName(false), "Szenen-Funktion neu");

  std::map<int, TDatenStruktur> clip;
  clip[1].Typ = 6928;
  // A clip with only a scene record is refused; one with a function record (6927) is accepted.
  EXPECT_FALSE(f->Einfuegen(clip));
  clip[2].Typ = 6927;
  EXPECT_TRUE(f->Einfuegen(clip));

  std::string text = "alt";
  TDatenStruktur ziel;
  TDatenManager<TDatenStruktur> manager(TDatenManager<TDatenStruktur>::TMap{}, nullptr);
  EXPECT_EQ(f->WriteGlobalParameter(nullptr, &ziel, text), -9);
  // A null manager or a null target record gives -9 and leaves the message as it was.
  EXPECT_EQ(f->WriteGlobalParameter(&manager, nullptr, text), -9);
  EXPECT_EQ(text, "alt");
  // With both given the result is 4 and the message is cleared, even though global parameters are
  // disabled.
  EXPECT_EQ(f->WriteGlobalParameter(&manager, &ziel, text), 4);
  EXPECT_EQ(text, "");
}
}  // namespace

// Loading ends at a record already read or at one of another object, so one
// bad record cannot turn into thousands of outputs.
TEST_F(SzenenFunktionTest, LoadingStopsAtALoopOrAForeignRecord) {
  struct Fall {
    const char* name;
    int next3;    // Next of the third record
    int parent2;  // Parent of the second record
    int ausgaenge;
  };
  // next3 -1 stands for the handle of the main record; parent2 0 leaves the second record's Parent
  // as it is.
  for (const Fall& c : {Fall{"third runs back to itself", 5003, 0, 3}, Fall{"third runs back to the first", 5001, 0, 3},
                        Fall{"third names the main record", -1, 0, 3}, Fall{"second of another object", 0, 77, 1}}) {
    Load({{1, 1}, {2, 2}, {3, 1}});
    TDatenStruktur& main = *wnd.Record(f->Handle);
    // Record 5003 is the third secondary record; in each of its cases loading stops after it,
    // giving three outputs.
    wnd.Record(5003)->Next = c.next3 == -1 ? f->Handle : c.next3;
    // A second record with another Parent ends loading after the first output.
    if (c.parent2) wnd.Record(5002)->Parent = c.parent2;
    f->InitFromDB(main);
    EXPECT_EQ(f->GetAnzahlAusgaenge(), c.ausgaenge) << c.name;
    // (Deleting an old chain that names the main record is the record
    // manager's matter; written anew here only where the chain is its own.)
    if (c.next3 != -1) {
      f->Write(main);
      EXPECT_EQ(wnd.Chain(f->Handle).size(), static_cast<size_t>(c.ausgaenge)) << c.name;
    }
    // Clearing the records lets the next case store the chain anew under the same handles.
    wnd.Records.clear();
  }
}
