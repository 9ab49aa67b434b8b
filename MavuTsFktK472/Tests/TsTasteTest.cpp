// Tests of the button TTsTaste: offered functions per switch combination,
// object sets, function change with its refusals, checks against the
// device settings, record and the real factory.
#include <gtest/gtest.h>

#include <TastenFunktionAnalogWertgeber.h>
#include <TastenFunktionSteuerfkt.h>
#include <TastenFunktionSzenennebenstelle.h>
#include <TsTaste.h>

#include "TsContainerUmgebung.h"

using namespace MavuTsFktK472;

namespace {

using TTestTaste = TMitTestFunktionen<TTsTaste>;
using Objekt = TContainerUmgebung::Objekt;

// Fixture that joins gtest with the container environment. Neu builds each button and replaces the
// one held in taste, so only one TTestTaste is alive at a time. Its function stays in Funktionen
// after the button is gone.
struct TasteFixture : ::testing::Test, TContainerUmgebung {
  // Owns the current button. Assigning a new one in Neu destroys the previous button.
  std::unique_ptr<TTestTaste> taste;
  // A button of that number under the actuation object (Handle 40).
  TTestTaste& Neu(int nummer) {
    // Every button sits under the actuation object with handle 40 and is named "Taste <n>". The
    // last argument 0 means no record handle is given yet.
    taste = std::make_unique<TTestTaste>(&wnd, kSystem, 40, "Taste " + std::to_string(nummer), nummer, 0);
    wnd.Register(taste.get());
    // Write fills the record that Record fetches from wnd, so the record matches the new button
    // from the start.
    taste->Write(*Record());
    return *taste;
  }
  // Sends WM_USER_GETDATENSATZ with the pair (kSystem, 40) and the button's handle, then
  // reinterprets the LRESULT as a record pointer. It needs taste to be set.
  TDatenStruktur* Record() {
    return reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, 40), taste->Handle));
  }
  // Selects the function index, pumps the posted messages and clears the log, so checks after it
  // only see their own calls. ASSERT_TRUE in this void helper ends only the helper; the test then
  // goes on.
  void Halte(int index) {
    ASSERT_TRUE(taste->SetFunctionType(index));
    wnd.Pump();
    wnd.ClearLog();
  }
};

TEST_F(TasteFixture, OfferedFunctionsPerSwitchCombination) {
  // One switch combination and the values of the offered functions, in list order.
  struct Fall {
    TSchalter s;
    std::vector<int> liste;
  };
  // The order puts 4 after 5 and 6, 7 between 6 and 4, and 9 last. Gesperrt 1 drops 7 and Gesperrt
  // 2 keeps it. 8 appears only with Regler, ReglerObjekt, UhrObjekt and UhrAktiv together. With
  // Regler false, even ReglerObjekt and the clock switches leave only 0.
  const std::vector<Fall> faelle{
      {{}, {0, 1, 2, 3, 5, 6, 4}},
      {{.Tastsensor = false, .Szenen = true}, {0, 4}},
      {{.Tastsensor = false}, {0}},
      {{.Regler = true, .ReglerObjekt = true}, {0, 1, 2, 3, 5, 6, 7, 4}},
      {{.Regler = true}, {0, 1, 2, 3, 5, 6, 7, 4}},  // no controller object: not locked
      {{.Regler = true, .ReglerObjekt = true, .Gesperrt = 1}, {0, 1, 2, 3, 5, 6, 4}},
      {{.Regler = true, .ReglerObjekt = true, .Gesperrt = 2}, {0, 1, 2, 3, 5, 6, 7, 4}},
      {{.Tastsensor = false, .Regler = true, .ReglerObjekt = true, .UhrObjekt = true, .UhrAktiv = true},
       {0, 7, 8}},
      {{.Tastsensor = false, .Regler = true, .ReglerObjekt = true, .UhrObjekt = true}, {0, 7}},
      {{.Tastsensor = false, .Regler = true, .UhrObjekt = true, .UhrAktiv = true}, {0, 7}},
      {{.Tastsensor = false, .Regler = false, .ReglerObjekt = true, .UhrObjekt = true, .UhrAktiv = true}, {0}},
      {{.Tastsensor = false, .Steuer1 = true}, {0, 9}},
      {{.Tastsensor = false, .Steuer2 = true}, {0, 9}},
      {{.Szenen = true, .Steuer1 = true, .Steuer2 = true}, {0, 1, 2, 3, 5, 6, 4, 9}},
  };
  // Each case sets the switches first and then builds a fresh button, so the list is computed
  // under those switches. "case i" in the message names the failing case.
  for (size_t i = 0; i < faelle.size(); ++i) {
    Setze(faelle[i].s);
    Neu(1);
    EXPECT_EQ(Werte(taste->GetFunctionList()), faelle[i].liste) << "case " << i;
  }
  Setze({.Tastsensor = false, .Szenen = true});
  Neu(1);
  const auto& liste = taste->GetFunctionList();
  EXPECT_EQ(liste.front().Text, "Keine Funktion");
  EXPECT_EQ(liste.back().Text, "Lichtszenennebenstelle / -abruf");
  // The scene entry is the last one and carries Zusatz1 -1.
  EXPECT_EQ(liste.back().Zusatz1, -1);
  // Without a device system object the list stays as it is.
  MitSystem = false;
  // Under MitSystem false, the freshly built button offers an empty list.
  Neu(1);
  EXPECT_TRUE(taste->GetFunctionList().empty());
}

// Each pair holds a function index and the object set that CreateObjects writes for it. Button 3
// gives base 300 and offset -1000. The fourth field follows the flag passed to CreateObjects.
TEST_F(TasteFixture, ObjectSetsByFunction) {
  // index -> set (-1: objects not touched)
  const std::vector<std::pair<int, int>> faelle{{0, 9}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 4},
                                                {6, 6}, {7, -1}, {8, -1}, {9, -1}};
  // These switches put every index 0 to 9 into the list, so Halte can select each of them.
  Setze({.Regler = true, .Steuer1 = true, .ReglerObjekt = true, .UhrObjekt = true, .UhrAktiv = true});
  for (const auto& [index, set] : faelle) {
    Neu(3);
    Halte(index);
    // ncFunktionTyp maps a list index to its function type. This confirms that Halte really took
    // the index.
    ASSERT_EQ(taste->GetFunctionType(), TTsTaste::ncFunktionTyp[index]);
    EXPECT_TRUE(taste->CreateObjects(true));
    // Index 0 writes set 9, indices 4 and 5 swap to sets 5 and 4, and indices 7 to 9 write nothing
    // on create.
    EXPECT_EQ(Objekte(), (set < 0 ? std::vector<Objekt>{} : std::vector<Objekt>{{set, 300, -1000, true}})) << index;
    wnd.ClearLog();
    EXPECT_TRUE(taste->DeleteObjects());
    EXPECT_EQ(Objekte(), (std::vector<Objekt>{{0, 300, 0, false}})) << index;  // set 0 for every function
  }
  // No message box appears for any of the known function types.
  EXPECT_TRUE(boxes.Gezeigt.empty());
}

TEST_F(TasteFixture, UnknownDatentypIsReported) {
  Neu(2);
  Halte(1);
  // The held function is a TTestFunktion here. Setting its Typ to 6999 gives the button a type it
  // has no branch for.
  static_cast<TTestFunktion*>(taste->GetFunktion())->Typ = 6999;
  EXPECT_FALSE(taste->CreateObjects(false));
  EXPECT_FALSE(taste->DeleteObjects());
  // Create and delete each show one box, with different spellings of the text, and neither writes
  // objects.
  ASSERT_EQ(boxes.Gezeigt.size(), 2u);
  EXPECT_EQ(boxes.Gezeigt[0].Text, "Unknown function");
  EXPECT_EQ(boxes.Gezeigt[0].Caption, "Error");
  EXPECT_EQ(boxes.Gezeigt[1].Text, "Unknown Function");
  EXPECT_TRUE(Objekte().empty());
}

TEST_F(TasteFixture, NewFunctionGetsSideDefaultsAndObjectsAfterTheInstanceTookIt) {
  // Button 1 takes side 0 and button 2 side 1. The checks run for both, and taste ends as button
  // 2.
  for (int nummer : {1, 2}) {
    Neu(nummer);
    // The log is cleared, so Kinds reports only the requests made by CreateFunction: a single one
    // of kind 7.
    wnd.ClearLog();
    ASSERT_TRUE(taste->CreateFunction(2));
    auto* f = static_cast<TTestFunktion*>(taste->GetFunktion());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetTastenSeite(), nummer == 1 ? 0 : 1);
    EXPECT_EQ(f->GetParent(), taste->Handle);
    EXPECT_EQ(f->GetName(false), "Dimmen");
    EXPECT_EQ(taste->GetFunctionIndex(), 2);
    EXPECT_EQ(taste->GetFunctionHandle(), f->Handle);
    EXPECT_EQ(Kinds(), (std::vector<int>{7}));
    // The kind 7 request carries the new function itself as its Data.
    EXPECT_EQ(wnd.DeviceRequests[0].Data, static_cast<TDataBasis*>(f));
    // The new function's objects use set 2 at base 100 times the button number with offset -1000.
    // The flag is false.
    EXPECT_EQ(Objekte(), (std::vector<Objekt>{{2, 100 * nummer, -1000, false}}));
    // GetName(true) appends the function's name in brackets to the button's own name.
    EXPECT_EQ(taste->GetName(true), "Taste " + std::to_string(nummer) + " [Testfunktion]");
  }
  // Replacing: the new one is taken first, the old one gives up its
  // objects, the new one's objects come, then the old one goes.
  const int alt = taste->GetFunktion()->Handle;
  wnd.ClearLog();
  ASSERT_TRUE(taste->CreateFunction(3));
  // Replacing adds one kind 1 request after kind 7, and Geloescht records the handle of button 2's
  // old function.
  EXPECT_EQ(Kinds(), (std::vector<int>{7, 1}));
  EXPECT_EQ(Geloescht, (std::vector<int>{alt}));
  // At base 200 the old objects are reset to set 0 with offset 0 before set 3 is written.
  EXPECT_EQ(Objekte(), (std::vector<Objekt>{{0, 200, 0, false}, {3, 200, -1000, false}}));
  EXPECT_EQ(Funktionen.size(), 2u);  // button 1's and the new one
}

TEST_F(TasteFixture, RefusedChangeKeepsTheOldFunctionIndexAndObjects) {
  // kNimm: the instance refuses to take the new function. kObjekte: writing objects fails.
  // kLoesche: the old function may not be deleted.
  enum Verweigert { kNimm, kObjekte, kLoesche };
  for (Verweigert v : {kNimm, kObjekte, kLoesche}) {
    // The flags are reset each round because the previous round switched one of them off.
    NimmFunktion = LoescheFunktion = ObjekteOk = true;
    Neu(1);
    Halte(1);
    TFunktionBasis* alt = taste->GetFunktion();
    const size_t vorher = Funktionen.size();
    NimmFunktion = v != kNimm;
    ObjekteOk = v != kObjekte;
    // the old function is deleted, the new one is not: refuse kind 1 only
    // for the old one
    if (v == kLoesche)
      wnd.OnDevice = [this, inner = wnd.OnDevice, alt](tagWmUserDevice& r) -> LRESULT {
        // Answers 0 for kind 1 requests about the old function only. Every other request goes to
        // the handler captured as inner.
        if (r.Kind == 1 && r.Data == static_cast<TDataBasis*>(alt)) return 0;
        return inner(r);
      };
    taste->GetFunctionList();
    // The grid is allocated with new and owned by halter, so it is freed at the end of each round.
    auto& grid = *new TDrawGridSE;
    std::unique_ptr<TDrawGridSE> halter(&grid);
    // Builds the info window on the grid. Pump and ClearLog after it leave only the change's own
    // messages.
    taste->BuildInfoWindow(&grid, nullptr, false, -1, -1);
    wnd.Pump();
    wnd.ClearLog();
    // Picking value 2 in column 1 of the function row starts the change from index 1 to 2.
    // ChooseComboValue succeeds even when the change is refused.
    ASSERT_TRUE(grid.ChooseComboValue(1, grid.FindRow(1), 2));
    EXPECT_EQ(taste->GetFunktion(), alt) << v;
    EXPECT_EQ(taste->GetFunctionIndex(), 1) << v;
    EXPECT_EQ(taste->GetFunctionHandle(), alt->Handle) << v;
    // Param4 of the button's record still holds index 1.
    EXPECT_EQ(Record()->Param4, 1) << v;
    EXPECT_EQ(Funktionen.size(), vorher) << v;  // nothing new left behind
    switch (v) {
      case kNimm:
        // When the instance refuses, only the kind 7 request is made and no object is touched.
        EXPECT_EQ(Kinds(), (std::vector<int>{7}));
        EXPECT_TRUE(Objekte().empty());
        break;
      case kObjekte:
        EXPECT_EQ(Kinds(), (std::vector<int>{7, 1}));
        // The taken function is dropped again with a kind 1 request. Only the reset of the old
        // objects is logged.
        EXPECT_EQ(Objekte(), (std::vector<Objekt>{{0, 100, 0, false}}));  // refused
        break;
      case kLoesche:
        // One kind 1 request is the refused one for alt, and the other removes the new function.
        EXPECT_EQ(Kinds(), (std::vector<int>{7, 1, 1}));
        // the old objects are given up, the new ones made; when the old
        // function may not go, the new objects go and the old ones come back
        EXPECT_EQ(Objekte(), (std::vector<Objekt>{{0, 100, 0, false},
                                                  {2, 100, -1000, false},
                                                  {0, 100, 0, false},
                                                  {1, 100, -1000, false}}));
        break;
    }
    // In all three cases the only message posted is WM_USER_AKTUALISIEREANSICHT.
    wnd.Pump();
    EXPECT_EQ(wnd.PostedNumbers(), (std::vector<UINT>{WM_USER_AKTUALISIEREANSICHT})) << v;
  }
}

TEST_F(TasteFixture, NoSideNoTextNoClass) {
  Neu(0);
  // Button 0 has no side, so no function is made for it.
  EXPECT_FALSE(taste->CreateFunction(1));
  // For these numbers the side is -3 → -1, 7 → 0 and 14 → 1, which matches buttons 1 and 2 above.
  EXPECT_EQ(TTsTaste::GetTastenSeite(-3), -1);
  EXPECT_EQ(TTsTaste::GetTastenSeite(7), 0);
  EXPECT_EQ(TTsTaste::GetTastenSeite(14), 1);
  // an index the list does not offer falls back to 0
  Setze({.Tastsensor = false, .Szenen = true});
  Neu(5);
  // The scene-only list is {0, 4}, so index 2 is not offered. The call still succeeds and falls
  // back to index 0, type 6907.
  ASSERT_TRUE(taste->CreateFunction(2));
  EXPECT_EQ(taste->GetFunctionIndex(), 0);
  EXPECT_EQ(taste->GetFunctionType(), 6907);
  // an empty list makes nothing
  MitSystem = false;
  Neu(5);
  wnd.ClearLog();
  // An empty list makes CreateFunction fail before any device request is sent.
  EXPECT_FALSE(taste->CreateFunction(0));
  EXPECT_TRUE(wnd.DeviceRequests.empty());
  EXPECT_FALSE(taste->DeleteFunction());  // nothing held
}

TEST_F(TasteFixture, CheckReplacesFunctionsNoLongerAllowed) {
  struct Fall {
    int index;
    TSchalter s;
    bool changed;
  };
  // Each case holds an index, the switches set after it was taken, and whether CheckFunction
  // reports a change. For example, index 8 stays with the clock active and goes when UhrAktiv is
  // false.
  const std::vector<Fall> faelle{
      {1, {.Tastsensor = false, .Szenen = true}, true},
      {2, {}, false},
      {4, {.Tastsensor = false, .Szenen = true}, false},
      {4, {.Tastsensor = true, .Szenen = false}, false},  // an extension (mode 0) stays
      {4, {.Tastsensor = false, .Regler = true}, true},
      {7, {.Regler = true, .ReglerObjekt = true, .Gesperrt = 1}, true},
      {7, {.Regler = true, .ReglerObjekt = true, .Gesperrt = 2}, false},
      {7, {.Regler = false, .ReglerObjekt = true}, true},
      {8, {.Regler = true, .ReglerObjekt = true, .UhrObjekt = true, .UhrAktiv = true}, false},
      {8, {.Regler = true, .ReglerObjekt = true, .UhrObjekt = true, .UhrAktiv = false}, true},
      {9, {.Steuer1 = true}, false},
      {9, {.Steuer2 = true}, true},  // control function 0 of the test function: needs control function 1
      {0, {.Tastsensor = false}, false},
  };
  // alles leaves Steuer2 off. Index 9 is still allowed because the test function's control
  // function 0 needs Steuer1.
  const TSchalter alles{.Regler = true, .Szenen = true, .Steuer1 = true, .ReglerObjekt = true,
                        .UhrObjekt = true, .UhrAktiv = true};
  // Each case runs twice: first only checking, then with apply. Every run starts from a fresh
  // button under alles.
  for (size_t i = 0; i < faelle.size(); ++i) {
    const Fall& f = faelle[i];
    for (bool apply : {false, true}) {
      Setze(alles);
      Neu(1);
      Halte(f.index);
      const auto listeVorher = Werte(taste->GetFunctionList());
      TFunktionBasis* vorher = taste->GetFunktion();
      Setze(f.s);
      // changed starts as the opposite of the expected result, so only a real write by
      // CheckFunction can pass the check.
      bool changed = !f.changed;
      EXPECT_TRUE(taste->CheckFunction(changed, apply));
      EXPECT_EQ(changed, f.changed) << "case " << i;
      if (apply) {
        // With apply, a forbidden function is replaced by index 0, with a new function object in
        // its place.
        EXPECT_EQ(taste->GetFunctionIndex(), f.changed ? 0 : f.index) << "case " << i;
        EXPECT_EQ(taste->GetFunktion() == vorher, !f.changed) << "case " << i;
        Neu(1);  // the rebuilt list is kept: compare with a fresh button
      } else {
        // Without apply nothing changes: not the function, not the offered list, and not Param4 in
        // the record.
        EXPECT_EQ(taste->GetFunktion(), vorher) << "case " << i;
        EXPECT_EQ(Werte(taste->GetFunctionList()), listeVorher) << "case " << i;
        EXPECT_EQ(Record()->Param4, f.index) << "case " << i;
      }
    }
  }
  // Nothing switched on and no object: nothing is checked.
  Setze({.Tastsensor = false});
  Neu(1);
  Setze(alles);
  // The button was built under Tastsensor off, but the switches are set to alles before Halte, so
  // index 1 can still be selected.
  Halte(1);
  Setze({.Tastsensor = false});
  bool changed = true;
  // Even with apply, index 1 stays, and changed is cleared to false.
  EXPECT_TRUE(taste->CheckFunction(changed, true));
  EXPECT_FALSE(changed);
  EXPECT_EQ(taste->GetFunctionIndex(), 1);
  MitSystem = false;
  // Without a device system object, CheckFunction itself fails.
  EXPECT_FALSE(taste->CheckFunction(changed, true));
}

TEST_F(TasteFixture, RecordReloadAndRelink) {
  Neu(6);
  Halte(3);
  TDatenStruktur& r = *Record();
  // The button record holds type 6905, the button number in Param5, the function index in Param4
  // and the function handle in Param3.
  EXPECT_EQ(r.Typ, 6905);
  EXPECT_EQ(r.Param5, 6);
  EXPECT_EQ(r.Param4, 3);
  EXPECT_EQ(r.Param3, taste->GetFunktion()->Handle);
  // A second button built on the same record handle takes its number from InitFromDB.
  // DatenAbgleich links it to the existing function object.
  TTestTaste neu(&wnd, kSystem, 40, "", 0, r.Handle);
  neu.InitFromDB(r);
  EXPECT_EQ(neu.GetTastenNummer(), 6);
  EXPECT_TRUE(neu.DatenAbgleich(false, false));
  EXPECT_EQ(neu.GetFunktion(), taste->GetFunktion());
  // relinked under settings that no longer allow blinds: replaced
  system.bTastsensorFunktion = false;
  system.bSzenenFunktion = true;
  TTestTaste dritte(&wnd, kSystem, 40, "", 0, r.Handle);
  dritte.InitFromDB(r);
  wnd.ClearLog();
  EXPECT_TRUE(dritte.DatenAbgleich(false, false));
  // Linking replaces the held function with the index 0 type 6907.
  EXPECT_EQ(dritte.GetFunctionType(), 6907);
  // With that function the button shows icon 36 and refuses 6907 as a child.
  EXPECT_EQ(dritte.GetIcon(), 36);
  EXPECT_FALSE(dritte.AllowChild(6907));
}

TEST_F(TasteFixture, StatusLedAndValuesCheckFollowTheFunction) {
  Neu(1);
  // Neu creates no function. Without one, the status LED reads efslImmerAus.
  EXPECT_EQ(taste->GetFktStatusLed(), T_DB_EnumFunktionBasis::efslImmerAus);
  bool changed = true;
  // CheckFunctionValues succeeds and does not write changed.
  EXPECT_TRUE(taste->CheckFunctionValues(changed, true));
  EXPECT_TRUE(changed);  // left as the caller set it
}

TEST_F(TasteFixture, PasteMakesTheCopiedFunction) {
  Neu(4);
  Halte(1);
  TDatenManager<TDatenStruktur>::TMap daten;
  // The source record, under handle 9, carries index 3 in Param4 and button number 7 in Param5.
  daten[9].Typ = 6905;
  daten[9].Handle = 9;
  daten[9].Param4 = 3;
  daten[9].Param5 = 7;
  TDatenManager<TDatenStruktur> quelle(daten, nullptr);
  std::string msg;
  EXPECT_TRUE(taste->Paste(&quelle, msg));
  // Index 3 gives type 6910.
  EXPECT_EQ(taste->GetFunctionType(), 6910);
  EXPECT_EQ(taste->GetTastenNummer(), 4);  // the number stays the button's own
  // With the instance refusing, pasting index 2 fails and the held type 6910 stays.
  NimmFunktion = false;
  daten[9].Param4 = 2;
  TDatenManager<TDatenStruktur> zweite(daten, nullptr);
  EXPECT_FALSE(taste->Paste(&zweite, msg));
  EXPECT_EQ(taste->GetFunctionType(), 6910);
}

// The factory with the function classes the library builds.
TEST_F(TasteFixture, RealFactoryMakesTheClassOfTheIndex) {
  Setze({.Regler = true, .Szenen = true, .Steuer1 = true, .ReglerObjekt = true, .UhrObjekt = true,
         .UhrAktiv = true});
  // A plain TTsTaste with no test functions, so the library's real function classes are created.
  TTsTaste echt(&wnd, kSystem, 40, "Taste 3", 3, 0);
  wnd.Register(&echt);
  for (int index = 0; index < 10; ++index) {
    wnd.ClearLog();
    // A failing index is reported and the loop goes on with the next one.
    if (!echt.CreateFunction(index)) {
      ADD_FAILURE() << "no class for index " << index;
      continue;
    }
    EXPECT_EQ(echt.GetFunctionType(), TTsTaste::ncFunktionTyp[index]) << index;
    // Every function of button 3 takes side 0.
    EXPECT_EQ(echt.GetFunktion()->GetTastenSeite(), 0);
  }
  // button 3 dimming: set 2, base 300, offset -1000
  wnd.ClearLog();
  ASSERT_TRUE(echt.CreateFunction(2));
  EXPECT_EQ(Objekte().back(), (Objekt{2, 300, -1000, false}));
  // The bracketed name is the function's default name.
  EXPECT_EQ(echt.GetName(true), "Taste 3 [" + echt.GetFunktion()->GetDefaultName() + "]");
}

// Sets and checks that depend on the mode of the held function.
TEST_F(TasteFixture, ModeOfSceneAnalogueAndControlFunctionDecides) {
  const TSchalter alles{.Regler = true, .Szenen = true, .Steuer1 = true, .Steuer2 = true, .ReglerObjekt = true};
  Setze(alles);
  TTsTaste echt(&wnd, kSystem, 40, "Taste 2", 2, 0);
  wnd.Register(&echt);

  // Index 4 of the real button creates a TTastenFunktionSzenennebenstelle.
  ASSERT_TRUE(echt.CreateFunction(4));
  auto* szene = dynamic_cast<TTastenFunktionSzenennebenstelle*>(echt.GetFunktion());
  ASSERT_NE(szene, nullptr);
  // mode -> set
  for (auto [als, set] : {std::pair{0, 5}, std::pair{1, 0}}) {
    szene->eSzNebenStFunktionAls = static_cast<std::int8_t>(als);
    wnd.ClearLog();
    EXPECT_TRUE(echt.CreateObjects(false));
    EXPECT_EQ(Objekte(), (std::vector<Objekt>{{set, 200, -1000, false}})) << als;
  }
  // a recall stays while the scene function is on, and goes without it
  // even with the push-button function on
  bool changed = false;
  Setze(alles);
  EXPECT_TRUE(echt.CheckFunction(changed, false));
  EXPECT_FALSE(changed);
  Setze({.Tastsensor = true, .Szenen = false});
  // The mode is still 1 from the loop. With scenes off, that recall must go even though the
  // push-button function is on.
  EXPECT_TRUE(echt.CheckFunction(changed, false));
  EXPECT_TRUE(changed);
  szene->eSzNebenStFunktionAls = 0;
  // In mode 0, the same settings keep the function.
  EXPECT_TRUE(echt.CheckFunction(changed, false));
  EXPECT_FALSE(changed);

  Setze(alles);
  // Switching back to alles first, so index 6 is offered again.
  ASSERT_TRUE(echt.CreateFunction(6));
  auto* analog = dynamic_cast<TTastenFunktionAnalogWertgeber*>(echt.GetFunktion());
  ASSERT_NE(analog, nullptr);
  // Analogue functions 0 and 1 write set 6, and function 2 writes set 7.
  for (auto [fkt, set] : {std::pair{0, 6}, std::pair{1, 6}, std::pair{2, 7}}) {
    analog->eAnalogWertgeberFunktion = static_cast<std::int8_t>(fkt);
    wnd.ClearLog();
    EXPECT_TRUE(echt.CreateObjects(false));
    EXPECT_EQ(Objekte(), (std::vector<Objekt>{{set, 200, -1000, false}})) << fkt;
  }

  ASSERT_TRUE(echt.CreateFunction(9));
  auto* steuer = dynamic_cast<TTastenFunktionSteuerfkt*>(echt.GetFunktion());
  ASSERT_NE(steuer, nullptr);
  // control function of the function, switches 1 and 2 -> changed
  const std::vector<std::tuple<int, bool, bool, bool>> faelle{
      {0, true, false, false}, {0, false, true, true}, {1, false, true, false}, {1, true, false, true}};
  for (const auto& [fkt, s1, s2, erwartet] : faelle) {
    steuer->FktSteuerfkt = static_cast<std::int8_t>(fkt);
    Setze({.Steuer1 = s1, .Steuer2 = s2});
    // These checks pass no apply, so the same function object serves all four cases.
    EXPECT_TRUE(echt.CheckFunction(changed, false));
    EXPECT_EQ(changed, erwartet) << fkt << s1 << s2;
  }
  Setze({.Steuer1 = true});
  steuer->FktSteuerfkt = 1;
  // With apply, control function 1 under Steuer1 alone is replaced by index 0, type 6907.
  EXPECT_TRUE(echt.CheckFunction(changed, true));
  EXPECT_TRUE(changed);
  EXPECT_EQ(echt.GetFunctionType(), 6907);
  EXPECT_EQ(echt.GetFunctionIndex(), 0);
}

}  // namespace
