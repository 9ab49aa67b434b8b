#include <gtest/gtest.h>

#include "DrawGridSE.h"

namespace {
struct Seen {
  std::string event, sender;
  int tag = -99, col = -1, row = -1;
  double value = 0;
  int extra = 0;
};

// What the exit event got: the cell's tag, and whether it is the cell the
// grid holds at that place.
struct TExit {
  int Tag;
  bool ImGitter;
  bool operator==(const TExit&) const = default;
};
void PrintTo(const TExit& e, std::ostream* os) {
  *os << "tag " << e.Tag << (e.ImGitter ? ", the grid's cell" : ", not the grid's cell");
}

// A grid with a group title, a combo, an integer spin, a decimal spin and a
// text row, the combo also carrying a mark in column 2.
struct GridFixture : ::testing::Test {
  TDrawGridSE grid;
  std::vector<Seen> seen;
  void SetUp() override {
    grid.SetColCount(3);
    TGridRow title;
    title.Tag = 100;
    title.Caption = "Gruppe";
    title.GroupTitleState = 2;
    grid.AddRow(title);
    TGridRow combo;
    combo.Kind = TGridRowKind::ComboBox;
    combo.Tag = 7;
    combo.Caption = "Auswahl";
    combo.Editor.Entries = {{"aus", 0}, {"ein", 5}};
    combo.Editor.Value = 0;
    combo.HasMark = true;
    combo.Mark.Entries = {{"Nicht ändern", 0}, {"Ändern", 1}};
    grid.AddRow(combo);
    TGridRow spin;
    spin.Kind = TGridRowKind::SpinEdit;
    spin.Tag = 8;
    spin.Editor.MinValue = 1;
    spin.Editor.MaxValue = 255;
    spin.Editor.Value = 10;
    grid.AddRow(spin);
    TGridRow comma;
    comma.Kind = TGridRowKind::SpinEdit;
    comma.Tag = 9;
    comma.Editor.MinValue = 5;
    comma.Editor.MaxValue = 1275;
    comma.Editor.Increment = 5;
    comma.Editor.Decimals = 1;
    comma.Editor.Value = 195;
    grid.AddRow(comma);
    TGridRow edit;
    edit.Kind = TGridRowKind::EditFeld;
    edit.Tag = 0;
    edit.Editor.Text = "Name";
    grid.AddRow(edit);

    auto cellEvent = [this](const char* name) {
      return [this, name](TObject* s, TCell& c, int col, int row) {
        seen.push_back({name, s ? s->ClassName() : "", c.Tag, col, row});
      };
    };
    grid.OnComboBoxChange = cellEvent("combo");
    grid.OnEditChange = cellEvent("edit");
    grid.OnSpinEditChange = cellEvent("spin");
    grid.OnExitCell = [this](TDrawGridSE* g, TObject* s, TCell& c, int col, int row) {
      EXPECT_EQ(g, &grid);
      Seen e{"exitcell", s->ClassName(), c.Tag, col, row};
      if (auto* spin = dynamic_cast<TMvSpinEdit*>(s)) e.value = spin->GetDoubleValue();
      if (auto* ed = dynamic_cast<TDrawGridSEEdit*>(s)) e.sender += ":" + ed->Text;
      seen.push_back(e);
    };
    grid.OnSpinEditOverflow = [this](TDrawGridSE*, TObject* s, TCell& c, int col, int row, double v) {
      seen.push_back({"overflow", s->ClassName(), c.Tag, col, row, v});
    };
    grid.OnSpinEditUnderflow = [this](TDrawGridSE*, TObject* s, TCell& c, int col, int row, double v) {
      seen.push_back({"underflow", s->ClassName(), c.Tag, col, row, v});
    };
    grid.OnGroupTitleClick = [this](TObject* s, TCell& c, int col, int row, int state) {
      seen.push_back({"title", s->ClassName(), c.Tag, col, row, 0, state});
    };
  }
};
}  // namespace

TEST_F(GridFixture, ComboChoiceReachesHandlerWithCellColumnRowAndValue) {
  int value = -1;
  grid.OnComboBoxChange = [&](TObject* s, TCell& c, int col, int row) {
    ASSERT_TRUE(s->ClassNameIs("TDrawGridSEComboBox"));
    EXPECT_TRUE(static_cast<TDrawGridSEComboBox*>(s)->ItemValue(value));
    seen.push_back({"combo", s->ClassName(), c.Tag, col, row});
  };
  EXPECT_TRUE(grid.ChooseComboValue(1, 1, 5));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tag, 7);
  EXPECT_EQ(seen[0].col, 1);
  EXPECT_EQ(seen[0].row, 1);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(grid.GetCell(1, 1)->Text, "ein");
  EXPECT_FALSE(grid.ChooseComboValue(1, 1, 3));  // no such entry
  // The mark combo of column 2 carries the parameter's tag.
  EXPECT_TRUE(grid.ChooseComboIndex(2, 1, 1));
  EXPECT_EQ(seen.back().col, 2);
  EXPECT_EQ(seen.back().tag, 7);
}

TEST_F(GridFixture, SpinValuesAreTakenWhenTheCellIsLeft) {
  EXPECT_TRUE(grid.TypeSpinValue(1, 2, 300));  // beyond the range
  EXPECT_TRUE(grid.TypeSpinDouble(1, 3, 12.5));  // leaves row 2
  grid.LeaveCell();
  std::vector<std::string> names;
  for (const auto& e : seen) names.push_back(e.event);
  EXPECT_EQ(names, (std::vector<std::string>{"overflow", "spin", "exitcell", "spin", "exitcell"}));
  EXPECT_DOUBLE_EQ(seen[0].value, 300);
  EXPECT_DOUBLE_EQ(seen[2].value, 255);  // the editor kept its bound
  EXPECT_EQ(seen[2].tag, 8);
  EXPECT_EQ(seen[4].sender, "TMvSpinEdit");
  EXPECT_DOUBLE_EQ(seen[4].value, 12.5);
  EXPECT_EQ(grid.GetCell(1, 3)->Text, "12,5");
  EXPECT_FALSE(grid.HasActiveCell());
  seen.clear();
  grid.TypeSpinValue(1, 2, 0);
  EXPECT_EQ(seen[0].event, "underflow");
}

// Dropping the editor hands its value to the exit-cell event first, once:
// the active cell stays, and neither a second drop nor leaving the cell
// afterwards raises the event again. An exit-cell handler that empties the
// grid and drops the editor again while it runs (the object rebuilding its
// view) is survived; a grid without an editor drops nothing.
TEST_F(GridFixture, DroppedEditorHandsItsValueOverOnce) {
  EXPECT_TRUE(grid.TypeSpinValue(1, 2, 42));
  grid.DeleteZellenKomponente();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].event, "exitcell");
  EXPECT_EQ(seen[1].sender, "TMvSpinEdit");
  EXPECT_EQ(seen[1].tag, 8);
  EXPECT_EQ(seen[1].col, 1);
  EXPECT_EQ(seen[1].row, 2);
  EXPECT_DOUBLE_EQ(seen[1].value, 42);
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_TRUE(grid.HasActiveCell());
  EXPECT_EQ(grid.ActiveRow(), 2);
  grid.DeleteZellenKomponente();
  grid.LeaveCell();
  EXPECT_EQ(seen.size(), 2u);

  seen.clear();
  EXPECT_TRUE(grid.TypeText(1, 4, "Flur"));
  grid.OnExitCell = [this](TDrawGridSE* g, TObject* s, TCell& c, int col, int row) {
    seen.push_back({"exitcell", s->ClassName() + ":" + static_cast<TDrawGridSEEdit*>(s)->Text, c.Tag, col, row});
    g->Clear();
    g->DeleteZellenKomponente();
  };
  grid.DeleteZellenKomponente();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].sender, "TDrawGridSEEdit:Flur");
  EXPECT_EQ(seen[1].row, 4);
  EXPECT_EQ(grid.RowCount(), 0);

  seen.clear();
  grid.DeleteZellenKomponente();
  EXPECT_TRUE(seen.empty());
}

// Emptying the grid hands the editor's value to the exit-cell event first,
// once, as dropping the editor does (the object empties the grid to build
// its rows anew): an exit-cell handler that empties the grid again is
// survived, and a grid without an editor hands nothing over. With the
// events detached before (the object is going), nothing reaches it.
TEST_F(GridFixture, ClearedGridHandsTheEditorsValueOverOnce) {
  EXPECT_TRUE(grid.TypeSpinDouble(1, 3, 12.5));
  auto exitCell = grid.OnExitCell;
  grid.OnExitCell = [&](TDrawGridSE* g, TObject* s, TCell& c, int col, int row) {
    exitCell(g, s, c, col, row);
    g->Clear();
  };
  grid.Clear();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].event, "exitcell");
  EXPECT_EQ(seen[1].sender, "TMvSpinEdit");
  EXPECT_EQ(seen[1].tag, 9);
  EXPECT_EQ(seen[1].row, 3);
  EXPECT_DOUBLE_EQ(seen[1].value, 12.5);
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_FALSE(grid.HasActiveCell());
  EXPECT_EQ(grid.Editor(), nullptr);
  grid.Clear();
  EXPECT_EQ(seen.size(), 2u);

  TGridRow edit;
  edit.Kind = TGridRowKind::EditFeld;
  edit.Tag = 3;
  grid.AddRow(edit);
  EXPECT_TRUE(grid.TypeText(1, 0, "Flur"));
  ASSERT_EQ(seen.size(), 3u);
  grid.UnbindEvents();
  grid.Clear();
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(grid.RowCount(), 0);
}

// Leaving the grid raises the exit event after the exit-cell event; when
// that one rebuilt the rows (more of them, so they move), the exit event
// gets the cell now at that place, and when it emptied them, the cell as it
// was left, never the freed one.
TEST_F(GridFixture, ExitEventGetsTheCellThatIsThereAfterTheExitCellEvent) {
  std::vector<TExit> exits;
  grid.OnExit = [&](TDrawGridSE* g, TObject* s, TCell& c, int col, int row) {
    EXPECT_EQ(s->ClassName(), "TMvSpinEdit");
    exits.push_back({c.Tag, &c == g->GetCell(col, row)});
  };
  auto exitCell = grid.OnExitCell;
  grid.OnExitCell = [&](TDrawGridSE* g, TObject* s, TCell& c, int col, int row) {
    exitCell(g, s, c, col, row);
    g->Clear();
    TGridRow spin;
    spin.Kind = TGridRowKind::SpinEdit;
    spin.Editor.MaxValue = 255;
    for (int i = 0; i < 40; ++i) {
      spin.Tag = 50 + i;
      g->AddRow(spin);
    }
  };
  EXPECT_TRUE(grid.TypeSpinValue(1, 2, 42));
  grid.ExitGrid();
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0], (TExit{52, true}));
  EXPECT_EQ(seen.back().event, "exitcell");
  EXPECT_EQ(seen.back().tag, 8);

  grid.OnExitCell = [&](TDrawGridSE* g, TObject* s, TCell& c, int col, int row) {
    exitCell(g, s, c, col, row);
    g->Clear();
  };
  EXPECT_TRUE(grid.TypeSpinValue(1, 2, 43));
  grid.ExitGrid();
  ASSERT_EQ(exits.size(), 2u);
  EXPECT_EQ(exits[1], (TExit{52, false}));
  EXPECT_EQ(seen.back().tag, 52);
  EXPECT_DOUBLE_EQ(seen.back().value, 43);
  EXPECT_EQ(grid.RowCount(), 0);
}

TEST_F(GridFixture, TextGroupTitleAndLayout) {
  grid.TypeText(1, 4, "Taste 1");
  grid.ExitGrid();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].sender, "TDrawGridSEEdit:Taste 1");
  EXPECT_TRUE(grid.ClickGroupTitle(0, 0));
  EXPECT_EQ(seen.back().event, "title");
  EXPECT_EQ(seen.back().tag, 100);
  EXPECT_EQ(seen.back().extra, 2);
  EXPECT_FALSE(grid.ClickGroupTitle(0, 1));  // not a title row
  EXPECT_FALSE(grid.TypeText(1, 1, "x"));    // a combo cell has no text editor
  EXPECT_EQ(grid.GetCell(2, 2), nullptr);    // no mark on this row
  grid.SetColCount(2);
  EXPECT_EQ(grid.GetCell(2, 1), nullptr);    // column 2 hidden in the normal layout
  EXPECT_EQ(grid.FindRow(9), 3);
  grid.SetActiveCell(1, 4);
  grid.SetRowCount(3);  // the active row goes with its editor
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_FALSE(grid.HasActiveCell());
  EXPECT_EQ(grid.Editor(), nullptr);
  grid.Clear();
  EXPECT_EQ(grid.RowCount(), 0);
}
