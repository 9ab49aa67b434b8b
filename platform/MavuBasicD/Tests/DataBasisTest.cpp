/*
 * Exercises TDataBasis through a test function object and a fake main window. TTestObjekt writes
 * its fields into the main record plus a chain of two secondary records, and reads them back. It
 * also builds its info-grid rows and reacts to grid events through a common Finish step, which
 * writes the record and posts refresh messages. The Fixture registers one object with
 * TFakeMainWindow, which answers the object's SendMessageA and PostMessageA calls, keeps the
 * records and logs posted messages until Pump delivers them. Further tests cover message packing,
 * global-parameter marks, ModifyObject requests, the scaling and spin helpers, group-title state,
 * the exception type and the scripted message box.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include <DataBasis.h>
#include <Ordner.h>
#include <SprMavuBasicD.h>

namespace {
// A function object as the function libraries write them: a group title, a
// combo, a yes/no combo, a spin, a decimal spin and a text row; two
// secondary records; global parameters 2 (with dependent 5) and 3.
class TTestObjekt : public TDataBasis {
 public:
  TTestObjekt(void* wnd, int system, int parent, std::string name, int handle)
      : TDataBasis(wnd, system, parent, std::move(name), handle) {
    // Registering in the constructor means every instance starts with tags 2, 3 and 4 in the map,
    // so GetGlobalParameterCount reports 3.
    SetGlobalParameter();
  }
  // A row's quick-help index is this offset plus the cell tag: the Modus combo (tag 2) gets 302.
  int GetQuickHelpIndexOffset() const override { return 300; }
  int GetTyp() override { return 6999; }
  int ListStyle() override { return 1; }
  int GetIcon() override { return 7; }
  bool AllowChild(int) override { return false; }

  void SetGlobalParameter() {
    // Clearing first makes a second call replace the entries instead of adding to them, so the
    // count stays 3.
    ClearGlobalParameterMap();
    for (int tag : {2, 3, 4}) {
      auto* p = new TGlobalParameter;
      p->Wert = 1;
      p->CellTag = tag;
      // Tag 5 (Temperatur) is only a dependent of tag 2 and is not registered on its own, so it
      // has no mark cell and follows tag 2's mark.
      if (tag == 2) p->AddDependentCellTag(5);
      InsertGlobalParameterDataIntoMap(tag, p);
    }
  }

  void Write(TDatenStruktur& r) override {
    // Kept because r.Next is reset below; the old chain is deleted through this value.
    const int oldNext = r.Next;
    TDataBasis::Write(r);
    r.Param3 = mode;
    r.Bool3 = enabled;
    r.Param4 = count;
    // Stored scaled by ten for the one decimal: 19.5 becomes 195.
    r.Param5 = MakeDoubleToInt(temperature, 1);
    r.String1 = text;
    if (oldNext > 0)
      SendMessageA(GetWindowHandle(), WM_USER_DELETENEXTDATENSATZ, MakeSystemParentParam(System, Handle), oldNext);
    r.Next = 0;
    TDatenStruktur* prev = &r;
    for (int i = 0; i < 2; ++i) {
      // Each new secondary record is linked after prev; a null result (no previous record, or no
      // device) ends the chain early.
      TDatenStruktur* n = GetNewNebenDatensatz(prev);
      if (!n) break;
      n->Param1 = extra[i];
      prev = n;
    }
  }
  void InitFromDB(TDatenStruktur& r) override {
    TDataBasis::InitFromDB(r);
    mode = r.Param3;
    enabled = r.Bool3;
    count = r.Param4;
    temperature = MakeIntToDouble(r.Param5, 1);
    text = r.String1;
    int next = r.Next;
    // Follows Next links for at most two records and stops at a non-positive link or a missing
    // record, so a short chain leaves the remaining extra entries at their defaults.
    for (int i = 0; i < 2 && next > 0; ++i) {
      TDatenStruktur* n = GetDatensatz(System, next);
      if (!n) break;
      extra[i] = n->Param1;
      next = n->Next;
    }
  }

  void BuildInfoWindow(TDrawGridSE* grid, TListView*, bool first, int col, int row) override {
    if (!grid) return;
    // The third column holds the global-parameter marks and exists only in that mode.
    grid->SetColCount(GetGlobalParameterMode() ? 3 : 2);
    BindGridEvents(*grid, this);
    BindGroupTitleEvent(*grid, this);
    // Only the caption row carries the caller's first flag; the rows below pass true.
    AddRowCaption(grid, 1, "Allgemein", "", group, first);
    // While the group is closed, only the caption row is added.
    if (IsGroupOpen(group)) {
      std::list<TComboWert> list{{"Aus", 0}, {"Normal", 1}, {"Schnell", 2}};
      AddRowComboBox(grid, "Modus", 2, list, mode, 0, true);
      AddRowComboBoxYes(grid, "Freigabe", 3, enabled ? ebTrue : ebFalse, 54, true);
      AddRowSpinEdit(grid, "Anzahl (1..255)", 4, 255, 1, 1, count, 0, true);
      // Bounds and value are scaled by the one decimal: 7.0..40.0 becomes 70..400, and 19.5
      // becomes 195, shown as 19,5.
      AddRowSpinEditComma(grid, "Temperatur", 5, 40.0, 7.0, 5, temperature, 1, 0, true);
      AddRowEditFeld(grid, "Text", 6, text, 0, true, 0);
    }
    // A negative column or row means no cell is to be activated, so nothing is posted.
    if (col >= 0 || row >= 0)
      PostMessageA(GetWindowHandle(), WM_USER_SETACTIVECELL, static_cast<WPARAM>(col), row);
  }

  // The handler skeleton of the function objects.
  void Finish(bool write, bool all, bool others, int col, int row) {
    // The main record is fetched by the object's system and parent plus its Handle; when none
    // comes back, nothing is written but the posts still go out.
    if (write) {
      auto* r = reinterpret_cast<TDatenStruktur*>(SendMessageA(
          GetWindowHandle(), WM_USER_GETDATENSATZ, MakeSystemParentParam(System, GetParent()), Handle));
      if (r) Write(*r);
    }
    // Posts go out in a fixed order: view refresh, then the other views, then tree names. Tree
    // names are posted only when a write also refreshes the view.
    if (all) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
    if (others) PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANDERE, 0, 0);
    if (write && all) PostMessageA(GetWindowHandle(), WM_USER_UPDATETREENAMES, 0, 0);
  }
  void GridComboBoxChange(TObject* s, TCell& cell, int col, int row) {
    auto* combo = dynamic_cast<TDrawGridSEComboBox*>(s);
    if (!combo) return;
    int v = -1;
    combo->ItemValue(v);
    bool write = false, all = false, others = false;
    // Only a real change acts, so choosing the value already set writes and posts nothing. A mode
    // change refreshes the whole view; a Freigabe change only notifies the other views.
    if (cell.Tag == 2 && v != mode) {
      mode = v;
      write = all = true;
    } else if (cell.Tag == 3 && (v != 0) != enabled) {
      enabled = v != 0;
      write = others = true;
    }
    Finish(write, all, others, col, row);
  }
  void GridExitCell(TDrawGridSE* grid, TObject* s, TCell& cell, int col, int row) {
    if (!grid || !s) return;
    bool write = false;
    if (s->ClassNameIs("TMvSpinEdit")) {
      auto* spin = static_cast<TMvSpinEdit*>(s);
      // The count is compared as a short, the same way it is taken over.
      if (cell.Tag == 4 && static_cast<short>(spin->Value) != count) {
        count = static_cast<short>(spin->Value);
        write = true;
      } else if (cell.Tag == 5 && spin->GetDoubleValue() != temperature) {
        temperature = spin->GetDoubleValue();
        write = true;
      }
    } else if (s->ClassNameIs("TDrawGridSEEdit") && cell.Tag == 6) {
      const auto& t = static_cast<TDrawGridSEEdit*>(s)->Text;
      if (t != text) {
        text = t;
        write = true;
      }
    }
    // Leaving a cell writes and notifies the other views only on a change; it never refreshes this
    // view.
    Finish(write, false, write, col, row);
  }
  void GridGroupTitleClick(TObject*, TCell& cell, int col, int row, int) {
    // A refresh is posted only when the state really changed; after SetOpenAll the click changes
    // nothing.
    if (cell.Tag == 1 && ChangeGroupTitleState(group))
      PostMessageA(GetWindowHandle(), WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(col), row);
  }
  void GridEditChange(TObject*, TCell&, int, int) {}
  void GridEllipseClick(TObject*, TCell&, int, int) {}
  void GridSpinEditChange(TObject*, TCell&, int, int) {}
  void GridExit(TDrawGridSE*, TObject*, TCell&, int, int) {}
  void GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {}
  void GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double) {}

  int WriteGlobalParameter(TDatenManager<TDatenStruktur>*, TDatenStruktur* r, std::string&) override {
    // Returns -9 when there is no target record, otherwise always 4.
    if (!r) return -9;
    // Each WriteParameter call names its tag, so only values whose tag is marked for change land
    // in r. With tag 2 marked, Param3 and its dependent Param5 are written, while Bool3 and Param4
    // keep their values.
    WriteParameter(r->Param3, mode, 2);
    WriteParameter(r->Bool3, enabled, 3);
    WriteParameter(r->Param4, count, 4);
    WriteParameter(r->Param5, MakeDoubleToInt(temperature, 1), 5);
    return 4;
  }

  // The group starts open; the first title click closes it.
  TEnumGroupTitleState group = gtsOffenStart;
  // The tests read these defaults back: mode 1 shows Normal, count is 10, temperature 19.5 is 195
  // scaled, and extra's 22 becomes the second chain record's Param1.
  int mode = 1;
  bool enabled = false;
  int count = 10;
  double temperature = 19.5;
  std::string text = "abc";
  int extra[2] = {11, 22};
};

struct Fixture : ::testing::Test {
  TFakeMainWindow wnd;
  TDrawGridSE grid;
  std::unique_ptr<TTestObjekt> obj;
  void SetUp() override {
    // Handle 0 makes the object take a fresh Handle.
    obj = std::make_unique<TTestObjekt>(&wnd, 3, 0, "Objekt", 0);
    wnd.Register(obj.get());
  }
  TDatenStruktur& MainRecord() {
    // Fetches the object's main record the same way Finish does.
    auto* r = reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(3, 0), obj->Handle));
    return *r;
  }
};
}  // namespace

TEST(Messages, NumbersAndPacking) {
  static_assert(WM_USER_GETDATAPOINTER == 1125 && WM_USER_GETDATENSATZ == 1127 && WM_USER_DEVICE == 1133 &&
                WM_USER_SETACTIVECELL == 1136 && WM_USER_UPDATETREENAMES == 1138 &&
                WM_USER_ABGLEICHFORMVERW == 1157 && WM_USER_DATENTRANSPORT == 1161 &&
                WM_USER_AKTUALISIEREANDERE == 1163 && WM_USER_GETDATENSATZ2 == 1164 &&
                WM_USER_GETHIGHACCESS == 1176 && WM_USER_SETETSOBJEKTFLAG == 1179 && WM_USER_RECOABORT == 1209);
  // The system goes into the high 16 bits and the parent into the low 16 bits: -1 gives 0xFFFF,
  // and 0x12345 keeps only 0x2345 beside system 1.
  EXPECT_EQ(MakeSystemParentParam(5, -1), 0x0005FFFFu);
  EXPECT_EQ(MakeSystemParentParam(1, 0x12345), 0x00012345u);
}

TEST_F(Fixture, RecordsRoundTripWithOneChainAndUniqueHandles) {
  obj->SetPosId(-395);
  TDatenStruktur& r = MainRecord();
  // PosId lands in Param1 among the head fields.
  obj->Write(r);
  EXPECT_EQ(r.Handle, obj->Handle);
  EXPECT_EQ(r.Name, "Objekt");
  EXPECT_EQ(r.Typ, 6999);
  EXPECT_EQ(r.System, 3);
  EXPECT_EQ(r.Parent, 0);
  EXPECT_EQ(r.Param1, -395);
  ASSERT_EQ(wnd.Chain(obj->Handle).size(), 2u);
  obj->Write(r);  // the old chain goes, a new one comes
  const auto chain = wnd.Chain(obj->Handle);
  ASSERT_EQ(chain.size(), 2u);
  // The main record plus the two secondary ones remain, because the first chain was deleted.
  EXPECT_EQ(wnd.Records.size(), 3u);
  EXPECT_EQ(chain[0]->Parent, obj->Handle);
  EXPECT_EQ(chain[0]->System, 3);
  EXPECT_EQ(chain[0]->Typ, 2);
  EXPECT_EQ(chain[1]->Param1, 22);

  // A second object gets a Handle no record uses.
  TTestObjekt other(&wnd, 3, 0, "Zwei", 0);
  for (const auto& [h, rec] : wnd.Records) EXPECT_NE(other.Handle, h);
  EXPECT_NE(other.Handle, obj->Handle);

  // A copy built with obj's Handle and an empty name takes the name, position, chain values and
  // scaled temperature from the record alone.
  TTestObjekt copy(&wnd, 3, 0, "", obj->Handle);
  copy.InitFromDB(r);
  EXPECT_EQ(copy.GetName(false), "Objekt");
  EXPECT_EQ(copy.GetPosId(), -395);
  EXPECT_EQ(copy.extra[1], 22);
  EXPECT_DOUBLE_EQ(copy.temperature, 19.5);
  EXPECT_EQ(copy.Handle, obj->Handle);

  // No secondary record without a previous one, nor without a device.
  EXPECT_EQ(obj->GetNewNebenDatensatz(nullptr), nullptr);
  // Without a device, neither new secondary records nor lookups succeed, but construction still
  // hands out a Handle.
  wnd.HasDevice = false;
  EXPECT_EQ(obj->GetNewNebenDatensatz(r), nullptr);
  EXPECT_EQ(obj->GetDatensatz(3, obj->Handle), nullptr);
  TTestObjekt orphan(&wnd, 3, 0, "", 0);  // still gets a Handle
  EXPECT_GT(orphan.Handle, 0);
}

TEST_F(Fixture, RowsOfEveryKindInOrder) {
  obj->BuildInfoWindow(nullptr, nullptr, false, 1, 2);
  EXPECT_EQ(wnd.Pump(), 0);  // a null grid fills and posts nothing

  obj->BuildInfoWindow(&grid, nullptr, false, 1, 2);
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.GetColCount(), 2);
  const TGridRow& title = grid.Row(0);
  EXPECT_EQ(title.Kind, TGridRowKind::Caption);
  EXPECT_FALSE(title.Flag);  // the first row carries the caller's flag
  const TGridRow& combo = grid.Row(1);
  EXPECT_EQ(combo.Kind, TGridRowKind::ComboBox);
  EXPECT_TRUE(combo.Flag);
  ASSERT_EQ(combo.Editor.Entries.size(), 3u);
  EXPECT_EQ(combo.Editor.Entries[2].Text, "Schnell");
  EXPECT_EQ(combo.Cells[1].Text, "Normal");
  // 302 is the offset 300 plus tag 2; the yes combo passes its own index, 54.
  EXPECT_EQ(combo.Cells[1].QuickHelp, 302);
  const TGridRow& yes = grid.Row(2);
  ASSERT_EQ(yes.Editor.Entries.size(), 2u);
  EXPECT_EQ(yes.Editor.Entries[0].Text, "Nein");
  EXPECT_EQ(yes.Editor.Entries[1].Text, "Ja");
  EXPECT_EQ(yes.Cells[1].QuickHelp, 54);
  const TGridRow& spin = grid.Row(3);
  EXPECT_EQ(spin.Kind, TGridRowKind::SpinEdit);
  EXPECT_EQ(spin.Editor.MinValue, 1);
  EXPECT_EQ(spin.Editor.MaxValue, 255);
  EXPECT_EQ(spin.Editor.Value, 10);
  const TGridRow& comma = grid.Row(4);
  // The comma spin works in scaled integers: 7.0..40.0 with one decimal gives 70..400.
  EXPECT_EQ(comma.Editor.MinValue, 70);
  EXPECT_EQ(comma.Editor.MaxValue, 400);
  EXPECT_EQ(comma.Editor.Increment, 5);
  EXPECT_EQ(comma.Editor.Value, 195);
  EXPECT_EQ(comma.Cells[1].Text, "19,5");
  EXPECT_EQ(grid.Row(5).Kind, TGridRowKind::EditFeld);
  EXPECT_EQ(grid.Row(5).Cells[1].Text, "abc");
  EXPECT_EQ(grid.GetCell(1, 5)->Tag, 6);

  wnd.Pump();
  // The only post from the build is SETACTIVECELL for column 1, row 2.
  ASSERT_EQ(wnd.Posted.size(), 1u);
  EXPECT_EQ(wnd.Posted[0].Msg, WM_USER_SETACTIVECELL);
  EXPECT_EQ(wnd.Posted[0].wParam, 1u);
  EXPECT_EQ(wnd.Posted[0].lParam, 2);

  // The group title closes the group; the refresh rebuilds without its rows.
  wnd.ClearLog();
  // Clicking the title at cell (0,0) closes the group and posts a view refresh.
  grid.ClickGroupTitle(0, 0);
  wnd.Pump();
  EXPECT_EQ(wnd.PostedNumbers(), std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT});
  grid.Clear();
  obj->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  EXPECT_EQ(grid.RowCount(), 1);
  // SetOpenAll shows every group whatever its state.
  obj->SetOpenAll();
  grid.Clear();
  obj->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  EXPECT_EQ(grid.RowCount(), 6);
  wnd.ClearLog();
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());  // negative col and row: no active cell
}

TEST_F(Fixture, UnchangedWritesNothingChangedWritesAndPostsInOrder) {
  obj->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  wnd.Pump();
  wnd.ClearLog();

  grid.ChooseComboValue(1, 1, 1);  // already set
  grid.TypeSpinValue(1, 3, 10);     // same value, then left
  grid.LeaveCell();
  wnd.Pump();
  // No record appears, because unchanged values never reach Finish's write.
  EXPECT_TRUE(wnd.Records.empty());
  EXPECT_TRUE(wnd.Posted.empty());

  grid.ChooseComboValue(1, 1, 2);  // decides rows: refresh all, then tree names
  wnd.Pump();
  ASSERT_NE(wnd.Record(obj->Handle), nullptr);
  EXPECT_EQ(wnd.Record(obj->Handle)->Param3, 2);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}));
  // The refresh carries the cell of the change, column 1 and row 1.
  EXPECT_EQ(wnd.Posted[0].wParam, 1u);
  EXPECT_EQ(wnd.Posted[0].lParam, 1);

  wnd.ClearLog();
  // 21.5 is stored as 215.
  grid.TypeSpinDouble(1, 4, 21.5);
  grid.TypeText(1, 5, "neu");  // leaves the spin cell
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(wnd.Record(obj->Handle)->Param5, 215);
  EXPECT_EQ(wnd.Record(obj->Handle)->String1, "neu");
  // One AKTUALISIEREANDERE is posted per changed cell left: first the spin, then the text.
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_AKTUALISIEREANDERE}));
}

TEST_F(Fixture, GlobalParametersWriteOnlyMarkedTagsAndDependentsFollow) {
  EXPECT_EQ(obj->GetGlobalParameterCount(), 3);
  obj->SetGlobalParameter();  // registering again does not duplicate
  EXPECT_EQ(obj->GetGlobalParameterCount(), 3);
  auto* again = new TGlobalParameter;
  obj->InsertGlobalParameterDataIntoMap(4, again);
  obj->InsertGlobalParameterDataIntoMap(4, again);  // the same one twice stays alive
  EXPECT_EQ(obj->GetGlobalParameter(4), again);
  EXPECT_EQ(obj->GetGlobalParameterCount(), 3);
  obj->SetGlobalParameter();

  // Nothing is marked right after registration.
  EXPECT_FALSE(obj->ChangeGlobalParameter());
  EXPECT_FALSE(obj->SetGlobalParameterValue(5, gpvAendern));  // 5 is only a dependent tag
  EXPECT_TRUE(obj->SetGlobalParameterValue(2, gpvAendern));
  EXPECT_TRUE(obj->ChangeGlobalParameter());
  EXPECT_TRUE(obj->ChangeParameter(5));  // follows its master
  EXPECT_FALSE(obj->ChangeParameter(3));

  TDatenStruktur target;
  target.Param3 = 0;
  target.Bool3 = true;
  target.Param4 = 99;
  target.Param5 = 0;
  std::string msg;
  // No data manager is needed here, and the return is 4 whatever was written.
  EXPECT_EQ(obj->WriteGlobalParameter(nullptr, &target, msg), 4);
  EXPECT_EQ(target.Param3, 1);
  EXPECT_EQ(target.Param5, 195);
  EXPECT_TRUE(target.Bool3);  // not marked
  EXPECT_EQ(target.Param4, 99);

  // In global-parameter mode the marks show in column 2 and a mark combo
  // changes the mark.
  obj->BeginGlobalParameter();
  // In global-parameter mode the grid gets three columns and the value cells become read-only.
  obj->BuildInfoWindow(&grid, nullptr, false, -1, -1);
  EXPECT_EQ(grid.GetColCount(), 3);
  EXPECT_EQ(grid.GetCell(2, 0), nullptr);  // the title has no mark
  ASSERT_NE(grid.GetCell(2, 1), nullptr);
  EXPECT_EQ(grid.GetCell(2, 1)->Text, "Ändern");
  EXPECT_EQ(grid.GetCell(2, 2)->Text, "Nicht ändern");
  EXPECT_EQ(grid.GetCell(2, 4), nullptr);  // tag 5 is not registered
  EXPECT_TRUE(grid.GetCell(1, 1)->ReadOnly);
  // The mark combo's value goes to SetGlobalParameterValue under the cell's tag.
  grid.OnComboBoxChange = [&](TObject* s, TCell& c, int, int) {
    obj->SetGlobalParameterValue(c.Tag, dynamic_cast<TComboBox*>(s));
  };
  // Clearing tag 2's mark also clears its dependent 5; SetGlobalParameterDependenciesToValue then
  // sets the dependents on their own.
  grid.ChooseComboValue(2, 1, gpvNichtAendern);
  EXPECT_FALSE(obj->ChangeParameter(2));
  EXPECT_FALSE(obj->ChangeParameter(5));
  obj->SetGlobalParameterDependenciesToValue(2, gpvAendern);
  EXPECT_TRUE(obj->ChangeParameter(5));
  obj->EndGlobalParameter();
}

TEST_F(Fixture, ModifyObjectSendsTheRequestAndRefusalIsFalse) {
  // Without an OnDatenTransport answer the request is still logged, but the call returns false.
  EXPECT_FALSE(obj->ModifyObject(1, 3300, -400, true));  // unanswered
  ASSERT_EQ(wnd.TransportRequests.size(), 1u);
  const tagRecDatenTransport& r = wnd.TransportRequests[0];
  // The call's arguments land as Value3, Value2, Value4 and Flag, in that order.
  EXPECT_EQ(r.Kind, 8);
  EXPECT_EQ(r.Handle, obj->Handle);
  EXPECT_EQ(r.Sender, obj.get());
  EXPECT_EQ(r.Value2, 3300);
  EXPECT_EQ(r.Value3, 1);
  EXPECT_EQ(r.Value4, -400);
  EXPECT_TRUE(r.Flag);
  // Answers 0 when Value3 (the first argument) is 0, so ModifyObject(0, ...) counts as refused.
  wnd.OnDatenTransport = [](tagRecDatenTransport& q) { return q.Value3 == 0 ? 0 : 1; };
  EXPECT_TRUE(obj->ModifyObject(2, 10, 0, false));
  EXPECT_FALSE(obj->ModifyObject(0, 10, 0, false));
  // Without a device the call returns false, even with a handler that would accept.
  wnd.HasDevice = false;
  EXPECT_FALSE(obj->ModifyObject(2, 10, 0, false));
}

TEST(DataBasisHelpers, ScalingSpinPositionsAndGroupTitles) {
  struct {
    double value;
    int decimals, scaled;
  } cases[] = {{19.5, 1, 195}, {0.5, 1, 5}, {127.5, 1, 1275}, {0.1, 1, 1}, {-0.5, 1, -5}, {7, 0, 7}, {0.29, 2, 29}};
  for (const auto& c : cases) {
    EXPECT_EQ(TDataBasis::MakeDoubleToInt(c.value, c.decimals), c.scaled) << c.value;
    EXPECT_DOUBLE_EQ(TDataBasis::MakeIntToDouble(c.scaled, c.decimals), c.value);
  }
  struct {
    int min, max, step, value, expected;
  } spins[] = {{0, 1000, 50, 730, 750}, {0, 1000, 50, 720, 700}, {0, 1000, 50, 2000, 1000},
               {10, 255, 1, 3, 10},     {0, 990, 100, 980, 900},  {5, 1275, 5, 17, 15}};
  for (const auto& s : spins) {
    TMvSpinEdit spin;
    spin.MinValue = s.min;
    spin.MaxValue = s.max;
    spin.Increment = s.step;
    spin.Value = s.value;
    EXPECT_TRUE(TDataBasis::SetValidSpinEditPosition(&spin));
    EXPECT_EQ(spin.Value, s.expected) << s.value;
  }
  // A null spin is refused.
  EXPECT_FALSE(TDataBasis::SetValidSpinEditPosition(nullptr));

  TFakeMainWindow wnd;
  TOrdner ordner(&wnd, 0, 0, "Ordner", 0);
  TEnumGroupTitleState state = gtsOffenStart;
  // gtsOffenStart closes on the first toggle and opens as gtsOffen on the second; each toggle
  // answers true.
  EXPECT_TRUE(ordner.ChangeGroupTitleState(state));
  EXPECT_FALSE(ordner.IsGroupOpen(state));
  EXPECT_TRUE(ordner.ChangeGroupTitleState(state));
  EXPECT_EQ(state, gtsOffen);
  ordner.SetOpenAll();
  EXPECT_FALSE(ordner.ChangeGroupTitleState(state));  // every group shows anyway
  EXPECT_TRUE(ordner.IsGroupOpen(state));
  EXPECT_FALSE(ordner.AllowDrop(&ordner));
  EXPECT_EQ(ordner.Unbenannt08(), 10);
  EXPECT_EQ(ordner.ListStyle(), 0);

  try {
    // The message joins the object name and a language text; Nummer comes from the first argument
    // and Klasse from the exception class.
    throw E_DataBasis(3, "Objekt:\n" + Sprmavubasicd::Text(SPR_KEINE_GUELTIGEN_DATEN), "TDataBasis", __FILE__,
                      __LINE__);
  } catch (const E_Basis& e) {
    EXPECT_EQ(e.Klasse(), "E_DataBasis");
    EXPECT_EQ(e.Nummer(), 3);
    EXPECT_STREQ(e.what(), "Objekt:\nEs wurden keine gültigen Daten gefunden.");
  }
  // Handlers of the class library's exception base see it too.
  EXPECT_THROW(throw E_DataBasis(3, "x", "TDataBasis", __FILE__, __LINE__), Exception);
}

#include <ScriptedMessageBox.h>

TEST(TestKit, ScriptedMessageBoxRecordsAndAnswers) {
  TScriptedMessageBox boxes;
  // Scripted answers are used in order; once they run out, a yes/no box answers IDNO.
  boxes.Antworten = {IDYES};
  EXPECT_EQ(MessageBoxA(nullptr, "Dieser Vorgang wird Assoziationen löschen.\nFortfahren?", "Bestätigen",
                        MB_YESNO | MB_ICONQUESTION),
            IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "Frage", "Bestätigen", MB_YESNO), IDNO);
  MessageBeep(MB_ICONQUESTION);
  ASSERT_EQ(boxes.Gezeigt.size(), 2u);
  // 0x24 is MB_YESNO (0x4) combined with MB_ICONQUESTION (0x20).
  EXPECT_EQ(boxes.Gezeigt[0].Flags, 0x24u);
  EXPECT_EQ(boxes.Beeps, std::vector<UINT>{0x20});
}

TEST_F(Fixture, TwoEntryRowsOfferTheirTexts) {
  struct {
    // A pointer to the builder signature the two-entry combo rows share, so one loop checks them
    // all.
    void (TDataBasis::*builder)(TDrawGridSE*, const std::string&, int, TEnumBool, int, bool);
    const char *nein, *ja;
  } rows[] = {{&TDataBasis::AddRowComboBoxYes, "Nein", "Ja"},
              {&TDataBasis::AddRowComboBoxOn, "Aus", "Ein"},
              {&TDataBasis::AddRowComboBoxOnList, "Aus", "Ein"},
              {&TDataBasis::AddRowComboBoxEnable, "Gesperrt", "Freigegeben"}};
  for (const auto& r : rows) {
    grid.Clear();
    (obj.get()->*r.builder)(&grid, "Zeile", 9, ebTrue, 0, false);
    ASSERT_EQ(grid.RowCount(), 1);
    const TGridRow& row = grid.Row(0);
    ASSERT_EQ(row.Editor.Entries.size(), 2u);
    EXPECT_EQ(row.Editor.Entries[0].Text, r.nein);
    EXPECT_EQ(row.Editor.Entries[0].Value, 0);
    EXPECT_EQ(row.Editor.Entries[1].Text, r.ja);
    EXPECT_EQ(row.Cells[1].Text, r.ja);
    EXPECT_FALSE(row.Flag);
  }
  grid.Clear();
  obj->AddRowComboBoxYesList(&grid, "Sperrobjekt", 10, 5, 0, true);  // any non-zero value is yes
  EXPECT_EQ(grid.Row(0).Cells[1].Text, "Ja");
  // A null grid adds no row, so the count stays 1.
  obj->AddRowComboBoxYesList(nullptr, "Sperrobjekt", 10, 0, 0, true);
  EXPECT_EQ(grid.RowCount(), 1);
}
