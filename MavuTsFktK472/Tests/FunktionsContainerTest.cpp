/*
 * Tests a container that holds one button function chosen by list index, using a fake main window,
 * a scripted message box and a grid in place of the real windows. The tests check the empty state,
 * the record round trip through Write, InitFromDB and DatenAbgleich, and the info-grid rows with
 * the messages they post. They also cover renaming, forwarding of grid events to the function,
 * deletion through a device request, inserting, pasting and global parameters. Hold and Show put
 * the container into a state and then clear the window log, so each later expectation sees only
 * what the step under test posts.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>
#include <ScriptedMessageBox.h>

#include "TestFunktionen.h"

using namespace MavuTsFktK472;

namespace {

// Fields are built in declaration order, so wnd exists before taste receives its address. SetUp
// then gives taste its own record, which Own() reads.
struct ContainerFixture : ::testing::Test {
  TFakeMainWindow wnd;
  TScriptedMessageBox boxes;
  TTestContainer taste{&wnd, 20, "Taste 1", 0};
  TDrawGridSE grid;

  void SetUp() override {
    // Own() dereferences whatever Record returns with no check, so a test that calls Own() relies
    // on this record having been added here.
    wnd.AddRecord(taste.Handle, TTestContainer::Datentyp, 1, 20);
    wnd.Register(&taste);
  }
  // Holds the function of that index, as after a choice in the grid.
  void Hold(int index) {
    // A fatal assertion inside a void helper returns only from Hold and not from the test, but the
    // failure is still recorded.
    ASSERT_TRUE(taste.SetFunctionType(index));
    wnd.Pump();
    // Pumping before clearing makes sure the messages the switch posted are flushed and dropped,
    // not left to show up in a later expectation.
    wnd.ClearLog();
  }
  void Show() {
    // The grid is a fixture member reused by every Show, so it is emptied before the rows are
    // rebuilt.
    grid.Clear();
    // The -1, -1 pair asks for no active cell. The grid test below passes 1, 2 and gets a
    // SETACTIVECELL post carrying those two numbers.
    taste.BuildInfoWindow(&grid, nullptr, false, -1, -1);
    wnd.Pump();
    wnd.ClearLog();
  }
  TDatenStruktur& Own() { return *wnd.Record(taste.Handle); }
};

using FunktionsContainer = ContainerFixture;

// A new container holds no function: the pointer is null, the index is -1 and the handle is 0. It
// refuses a child of type 6910 and refuses a drop of itself.
TEST_F(FunktionsContainer, FreshContainerHoldsNothing) {
  EXPECT_EQ(taste.GetFunktion(), nullptr);
  EXPECT_EQ(taste.GetFunctionIndex(), -1);
  EXPECT_EQ(taste.GetFunctionHandle(), 0);
  EXPECT_EQ(taste.GetQuickHelpIndexOffset(), 45);
  EXPECT_EQ(taste.ListStyle(), 1);
  EXPECT_TRUE(taste.IsVisible());
  EXPECT_TRUE(taste.GlobalParameterEnabled());
  EXPECT_FALSE(taste.AllowChild(6910));
  EXPECT_FALSE(taste.AllowDrop(&taste));
  EXPECT_EQ(taste.GetName(true), "Taste 1");
}

// Write puts the function's handle into Param3 and the index into Param4, and Hold has already
// stored the same values in the own record. InitFromDB restores only the index and the handle, so
// the pointer stays null until DatenAbgleich resolves the handle.
TEST_F(FunktionsContainer, RecordRoundTripCarriesFunctionHandleAndIndex) {
  Hold(2);
  TDatenStruktur r;
  taste.Write(r);
  EXPECT_EQ(r.Typ, TTestContainer::Datentyp);
  EXPECT_EQ(r.Param3, taste.GetFunktion()->Handle);
  EXPECT_EQ(r.Param4, 2);
  EXPECT_EQ(Own().Param3, r.Param3);
  EXPECT_EQ(Own().Param4, 2);

  TTestContainer reloaded(&wnd, 20, "", r.Handle);
  reloaded.InitFromDB(r);
  EXPECT_EQ(reloaded.GetFunctionIndex(), 2);
  EXPECT_EQ(reloaded.GetFunctionHandle(), r.Param3);
  EXPECT_EQ(reloaded.GetFunktion(), nullptr);  // found only by DatenAbgleich
  EXPECT_TRUE(reloaded.DatenAbgleich(false, false));
  EXPECT_EQ(reloaded.GetFunktion(), taste.GetFunktion());
  // The reloaded container was built with an empty name, yet it reports the stored one.
  EXPECT_EQ(reloaded.GetName(false), "Taste 1 [Testfunktion]");
}

// DatenAbgleich returns false in two cases. With an unknown handle, the function already held is
// kept. With the handle of a registered container that is no function, the pointer stays null.
TEST_F(FunktionsContainer, RelinkFailsForAnUnknownHandleOrAnObjectThatIsNoFunction) {
  Hold(1);
  TFunktionBasis* vorher = taste.GetFunktion();
  TDatenStruktur r;
  taste.Write(r);
  r.Param3 = 999;
  taste.InitFromDB(r);
  EXPECT_FALSE(taste.DatenAbgleich(false, false));
  EXPECT_EQ(taste.GetFunktion(), vorher);

  TTestContainer andere(&wnd, 20, "Taste 2", 0);
  wnd.Register(&andere);
  TTestContainer reloaded(&wnd, 20, "", 0);
  r.Param3 = andere.Handle;
  reloaded.InitFromDB(r);
  EXPECT_FALSE(reloaded.DatenAbgleich(false, false));
  EXPECT_EQ(reloaded.GetFunktion(), nullptr);
}

TEST_F(FunktionsContainer, NameShowsTheHeldFunctionInBrackets) {
  Hold(2);
  EXPECT_EQ(taste.GetName(true), "Taste 1 [Testfunktion]");
}

// With function 1 held, three rows are expected: the name (tag 0), the function combo (tag 1) with
// three entries and value 1, and one row from the function itself (tag 7). No error box is shown
// and exactly one SETACTIVECELL is posted, carrying the 1 and 2 passed in.
TEST_F(FunktionsContainer, GridShowsNameAndFunctionRowsThenTheFunctionsRows) {
  Hold(1);
  taste.BuildInfoWindow(&grid, nullptr, false, 1, 2);
  wnd.Pump();
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.GetColCount(), 2);
  EXPECT_EQ(grid.Row(0).Tag, 0);
  EXPECT_EQ(grid.Row(0).Caption, "Tastenbezeichnung");
  EXPECT_EQ(grid.Row(0).Editor.Text, "Taste 1");
  EXPECT_EQ(grid.Row(1).Tag, 1);
  EXPECT_EQ(grid.Row(1).Caption, "Funktion");
  EXPECT_EQ(grid.Row(1).Editor.Value, 1);
  ASSERT_EQ(grid.Row(1).Editor.Entries.size(), 3u);
  EXPECT_EQ(grid.Row(1).Editor.Entries[2].Text, "Dimmen");
  EXPECT_EQ(grid.Row(2).Tag, 7);
  EXPECT_TRUE(boxes.Gezeigt.empty());
  ASSERT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_SETACTIVECELL}));
  EXPECT_EQ(wnd.Posted[0].wParam, 1u);
  EXPECT_EQ(wnd.Posted[0].lParam, 2);

  // Between BeginGlobalParameter and EndGlobalParameter the grid has a third column and the held
  // function's global-parameter mode is on. EndGlobalParameter switches the mode off again.
  taste.BeginGlobalParameter();
  grid.Clear();
  taste.BuildInfoWindow(&grid, nullptr, false, -1, -1);
  EXPECT_EQ(grid.GetColCount(), 3);
  EXPECT_TRUE(taste.GetFunktion()->GetGlobalParameterMode());
  taste.EndGlobalParameter();
  EXPECT_FALSE(taste.GetFunktion()->GetGlobalParameterMode());
}

// Each case names an index the list does not offer. Index 5 gives one error box, creates nothing
// and keeps index 5. Index -1 gives a second box and creates function 0, which then becomes the
// index. Index -3 with an emptied list gives two boxes, creates nothing and keeps -3.
TEST_F(FunktionsContainer, GridWithAnIndexTheListDoesNotOffer) {
  struct Fall {
    int index;
    bool leereListe;
    std::vector<std::string> texte;
    std::vector<int> erzeugt;
    int indexDanach;
  };
  const std::string unbekannt =
      "Ausgewählte Tastenfunktion kann nicht angezeigt werden.\nUnbekannte Tastenfunktion: ";
  const Fall faelle[] = {
      {5, false, {"Fehler: Keine gültige Funktionsnummer!"}, {}, 5},
      {-1, false,
       {"Fehler: Keine gültige Funktionsnummer!", unbekannt + "-1\nErzeuge TastenfunktionKeine Funktion"}, {0}, 0},
      {-3, true, {"Fehler: Keine gültige Funktionsnummer!", unbekannt + "-3"}, {}, -3},
  };
  for (const Fall& f : faelle) {
    // Every case gets a new box and a new container, so Gezeigt and Created start empty. The
    // expectations read this local box, not the fixture's.
    TScriptedMessageBox b;
    TTestContainer c(&wnd, 20, "T", 0);
    if (f.leereListe) c.ClearList();
    c.SetIndex(f.index);
    TDrawGridSE g;
    c.BuildInfoWindow(&g, nullptr, false, -1, -1);
    ASSERT_EQ(b.Gezeigt.size(), f.texte.size()) << f.index;
    for (size_t i = 0; i < f.texte.size(); ++i) {
      EXPECT_EQ(b.Gezeigt[i].Text, f.texte[i]) << f.index;
      EXPECT_EQ(b.Gezeigt[i].Caption, "Fehler");
    }
    EXPECT_EQ(c.Created, f.erzeugt) << f.index;
    EXPECT_EQ(c.GetFunctionIndex(), f.indexDanach) << f.index;
  }
}

// Choosing entry 2 in column 1 of the function row switches the function and updates Param3 and
// Param4 in the own record. It posts align, view refresh and tree names. The align message carries
// wParam 1 and the row as lParam, unlike SetFunctionType, whose posts all carry 0.
TEST_F(FunktionsContainer, ChoosingAnotherFunctionInTheGrid) {
  Hold(0);
  Show();
  const int zeile = grid.FindRow(1);
  ASSERT_TRUE(grid.ChooseComboValue(1, zeile, 2));
  wnd.Pump();
  EXPECT_EQ(taste.GetFunctionIndex(), 2);
  EXPECT_EQ(Own().Param4, 2);
  EXPECT_EQ(Own().Param3, taste.GetFunktion()->Handle);
  EXPECT_EQ(wnd.PostedNumbers(),
            (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT, WM_USER_UPDATETREENAMES}));
  EXPECT_EQ(wnd.Posted[0].wParam, 1u);
  EXPECT_EQ(wnd.Posted[0].lParam, zeile);
}

// Re-choosing the held index posts nothing and creates no second function, since Created still
// holds only Hold's 1.
TEST_F(FunktionsContainer, ChoosingTheHeldFunctionChangesNothing) {
  Hold(1);
  Show();
  const int zeile = grid.FindRow(1);
  grid.ChooseComboValue(1, zeile, 1);
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
  EXPECT_EQ(taste.Created, (std::vector<int>{1}));
  EXPECT_TRUE(taste.Fkt()->Events.empty());  // the function row never reaches the function
}

// With Refuse set, the switch fails. Index and record stay at 1 and only a view refresh is posted.
TEST_F(FunktionsContainer, ARefusedChoiceOnlyRefreshesTheView) {
  Hold(1);
  Show();
  taste.Refuse = true;
  ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(1), 2));
  wnd.Pump();
  EXPECT_EQ(taste.GetFunctionIndex(), 1);
  EXPECT_EQ(Own().Param4, 1);
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT}));
}

// Leaving the name cell with an unchanged text posts nothing. A new text updates the displayed
// name and the record's Name, then posts AKTUALISIEREANDERE and UPDATETREENAMES.
TEST_F(FunktionsContainer, RenamingInTheNameCell) {
  Hold(0);
  Show();
  grid.TypeText(1, grid.FindRow(0), "Taste 1");
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());

  grid.TypeText(1, grid.FindRow(0), "Licht Flur");
  grid.LeaveCell();
  wnd.Pump();
  EXPECT_EQ(taste.GetName(false), "Licht Flur [Testfunktion]");
  EXPECT_EQ(Own().Name, "Licht Flur");
  EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
}

// Every handler called on a tag-7 cell is forwarded to the function as one event, giving exactly
// eleven entries. GridExitCell with a null grid or a null editor, and GridComboBoxChange with a
// null combo, add nothing.
TEST_F(FunktionsContainer, EventsOfTheFunctionsRowsReachTheFunction) {
  Hold(1);
  TTestFunktion* f = taste.Fkt();
  TCell zelle;
  zelle.Tag = 7;
  TDrawGridSEComboBox combo;
  TDrawGridSEEdit edit;
  TMvSpinEdit spin;
  TComboBox markCombo;
  taste.GridComboBoxChange(&combo, zelle, 1, 2);
  taste.GridEditChange(&edit, zelle, 1, 2);
  taste.GridEllipseClick(&edit, zelle, 1, 2);
  taste.GridExit(&grid, &edit, zelle, 1, 2);
  taste.GridSpinEditChange(&spin, zelle, 1, 2);
  taste.GridSpinEditOverflow(&grid, &spin, zelle, 1, 2, 11);
  taste.GridSpinEditUnderflow(&grid, &spin, zelle, 1, 2, -1);
  taste.GridExitCell(&grid, &edit, zelle, 1, 2);
  taste.GridExitCell(&grid, &combo, zelle, 1, 2);
  taste.GridExitCell(&grid, &markCombo, zelle, 1, 2);
  taste.GridExitCell(&grid, &spin, zelle, 1, 2);
  taste.GridExitCell(nullptr, &spin, zelle, 1, 2);
  taste.GridExitCell(&grid, nullptr, zelle, 1, 2);
  taste.GridComboBoxChange(nullptr, zelle, 1, 2);
  const std::vector<std::string> erwartet = {
      "combo 7", "edit", "ellipse", "exit", "spin", "over", "under",
      "exitcell TDrawGridSEEdit 7", "exitcell TDrawGridSEComboBox 7", "exitcell TComboBox 7",
      "exitcell TMvSpinEdit 7"};
  EXPECT_EQ(f->Events, erwartet);

  // Without a function the events go nowhere.
  TTestContainer leer(&wnd, 20, "T", 0);
  // No expectation follows; these calls on a container without a function only have to return.
  leer.GridEditChange(&edit, zelle, 1, 2);
  leer.GridExitCell(&grid, &spin, zelle, 1, 2);
  leer.GridComboBoxChange(&combo, zelle, 1, 2);
}

// The first switch to 1 posts align, refresh-others and tree names, all with wParam 0, and stores
// Param4 1. Repeating the same index returns true without creating anything. With Refuse set, a
// switch returns false, posts nothing and keeps index 1.
TEST_F(FunktionsContainer, SetFunctionType) {
  EXPECT_TRUE(taste.SetFunctionType(1));
  wnd.Pump();
  EXPECT_EQ(wnd.PostedNumbers(),
            (std::vector<UINT>{WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES}));
  for (const auto& m : wnd.Posted) EXPECT_EQ(m.wParam, 0u);
  EXPECT_EQ(Own().Param4, 1);
  wnd.ClearLog();

  EXPECT_TRUE(taste.SetFunctionType(1));
  EXPECT_EQ(taste.Created, (std::vector<int>{1}));
  taste.Refuse = true;
  EXPECT_FALSE(taste.SetFunctionType(2));
  wnd.Pump();
  EXPECT_TRUE(wnd.Posted.empty());
  EXPECT_EQ(taste.GetFunctionIndex(), 1);
}

// With no function, DeleteFunction succeeds without any device request. With one, it sends a
// request of Kind 1 carrying the container's handle, the container as sender and the function as
// data. By default this request is refused and the function kept.
TEST_F(FunktionsContainer, DeleteFunctionAsksTheDeviceInstance) {
  EXPECT_TRUE(taste.DeleteFunction());
  EXPECT_TRUE(wnd.DeviceRequests.empty());

  Hold(1);
  TFunktionBasis* f = taste.GetFunktion();
  EXPECT_FALSE(taste.DeleteFunction());  // the device instance refuses
  EXPECT_EQ(taste.GetFunktion(), f);
  ASSERT_EQ(wnd.DeviceRequests.size(), 1u);
  EXPECT_EQ(wnd.DeviceRequests[0].Kind, 1);
  EXPECT_EQ(wnd.DeviceRequests[0].Handle, taste.Handle);
  EXPECT_EQ(wnd.DeviceRequests[0].Sender, &taste);
  EXPECT_EQ(wnd.DeviceRequests[0].Data, f);

  // Once OnDevice answers 1 the request is granted. The function and its handle are then cleared,
  // and a fresh Write stores Param3 as 0.
  wnd.OnDevice = [](tagWmUserDevice&) { return LRESULT{1}; };
  taste.Write(Own());
  EXPECT_TRUE(taste.DeleteFunction());
  EXPECT_EQ(taste.GetFunktion(), nullptr);
  EXPECT_EQ(taste.GetFunctionHandle(), 0);
  TDatenStruktur r;
  taste.Write(r);
  EXPECT_EQ(r.Param3, 0);
}

// Einfuegen refuses a map whose records all have another type. It accepts one as soon as some
// record carries TTestContainer::Datentyp.
TEST_F(FunktionsContainer, InsertOnlyWithARecordOfItsOwnType) {
  std::map<int, TDatenStruktur> fremd;
  fremd[1].Typ = 6910;
  EXPECT_FALSE(taste.Einfuegen(fremd));
  std::map<int, TDatenStruktur> eigen = fremd;
  eigen[2].Typ = TTestContainer::Datentyp;
  EXPECT_TRUE(taste.Einfuegen(eigen));
}

// A manager with no record of the container's type makes Paste throw E_DataBasis number 3, with
// the container's name before the text, and nothing is created. With such a record, its Param4
// (here 2) is the function created. With Refuse set, Paste returns false.
TEST_F(FunktionsContainer, PasteTakesTheFunctionOfTheFirstRecordOfItsType) {
  TDatenManager<TDatenStruktur>::TMap daten;
  daten[1].Handle = 1;
  daten[1].Typ = 6910;
  TDatenManager<TDatenStruktur> ohne(daten, nullptr);
  std::string meldung;
  try {
    taste.Paste(&ohne, meldung);
    // Only reached if Paste returned instead of throwing.
    FAIL() << "no exception";
  } catch (const E_DataBasis& e) {
    EXPECT_EQ(e.Nummer(), 3);
    EXPECT_EQ(e.Text(), "Taste 1:\nEs wurden keine gültigen Daten gefunden.");
  }
  EXPECT_TRUE(taste.Created.empty());

  daten[2].Handle = 2;
  daten[2].Typ = TTestContainer::Datentyp;
  daten[2].Param4 = 2;
  TDatenManager<TDatenStruktur> mit(daten, nullptr);
  EXPECT_TRUE(taste.Paste(&mit, meldung));
  EXPECT_EQ(taste.Created, (std::vector<int>{2}));
  taste.Refuse = true;
  EXPECT_FALSE(taste.Paste(&mit, meldung));
}

// A null source or a null target gives -9. The single global parameter is the name: while it is
// unset, writing returns 4 and leaves "alt". After gpvAendern on index 0 the name is copied, while
// index 7 is refused. With a function held, an empty manager gives 0. With records present, only
// the one whose Parent equals the target's handle 50 (61, not 60) reaches the function as
// GlobalZiel, and the result is 17.
TEST_F(FunktionsContainer, GlobalParametersOfNameAndFunction) {
  std::string meldung;
  TDatenStruktur ziel;
  ziel.Handle = 50;
  ziel.Name = "alt";
  TDatenManager<TDatenStruktur>::TMap daten;
  TDatenManager<TDatenStruktur> leer(daten, nullptr);
  EXPECT_EQ(taste.WriteGlobalParameter(nullptr, &ziel, meldung), -9);
  EXPECT_EQ(taste.WriteGlobalParameter(&leer, nullptr, meldung), -9);

  EXPECT_EQ(taste.GetGlobalParameterCount(), 1);
  EXPECT_EQ(taste.WriteGlobalParameter(&leer, &ziel, meldung), 4);
  EXPECT_EQ(ziel.Name, "alt");
  EXPECT_FALSE(taste.ChangeGlobalParameter());
  EXPECT_TRUE(taste.SetGlobalParameterValue(0, gpvAendern));
  EXPECT_TRUE(taste.ChangeGlobalParameter());
  EXPECT_EQ(taste.WriteGlobalParameter(&leer, &ziel, meldung), 4);
  EXPECT_EQ(ziel.Name, "Taste 1");
  EXPECT_FALSE(taste.SetGlobalParameterValue(7, gpvAendern));

  Hold(1);
  EXPECT_EQ(taste.WriteGlobalParameter(&leer, &ziel, meldung), 0);
  daten[60].Handle = 60;
  daten[60].Typ = 6910;
  daten[60].Parent = 51;
  daten[61].Handle = 61;
  daten[61].Typ = 6910;
  daten[61].Parent = 50;
  TDatenManager<TDatenStruktur> mit(daten, nullptr);
  EXPECT_EQ(taste.WriteGlobalParameter(&mit, &ziel, meldung), 17);
  EXPECT_EQ(taste.Fkt()->GlobalZiel, 61);
}

}  // namespace
