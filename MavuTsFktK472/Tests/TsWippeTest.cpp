// Tests of the rocker TTsWippe: offered functions, object sets, the
// device instance's permission, function change with its refusals, checks.
#include <gtest/gtest.h>

#include <TsWippe.h>
#include <TsWippeStatus.h>

#include "TsContainerUmgebung.h"

using namespace MavuTsFktK472;

namespace {

using TTestWippe = TMitTestFunktionen<TTsWippe>;
using Objekt = TContainerUmgebung::Objekt;

// Same pattern as the button fixture, with rockers named "Wippe <n>" under handle 40.
struct WippeFixture : ::testing::Test, TContainerUmgebung {
  std::unique_ptr<TTestWippe> wippe;
  TTestWippe& Neu(int nummer) {
    wippe = std::make_unique<TTestWippe>(&wnd, kSystem, 40, "Wippe " + std::to_string(nummer), nummer, 0);
    wnd.Register(wippe.get());
    wippe->Write(*Record());
    return *wippe;
  }
  // Fetches the current rocker's record with WM_USER_GETDATENSATZ. It needs wippe to be set.
  TDatenStruktur* Record() {
    return reinterpret_cast<TDatenStruktur*>(
        SendMessageA(&wnd, WM_USER_GETDATENSATZ, MakeSystemParentParam(kSystem, 40), wippe->Handle));
  }
  // Selects the index, pumps and clears the log. A failed ASSERT ends only this helper.
  void Halte(int index) {
    ASSERT_TRUE(wippe->SetFunctionType(index));
    wnd.Pump();
    wnd.ClearLog();
  }
};

TEST_F(WippeFixture, OfferedFunctionsPerSwitchCombination) {
  // A rocker offers 0, 1, 2, 3 and 5. Regler adds 4 at the end, and Gesperrt 1 with ReglerObjekt
  // takes it away again. Scenes and Steuer1 add nothing.
  const std::vector<std::pair<TSchalter, std::vector<int>>> faelle{
      {{}, {0, 1, 2, 3, 5}},
      {{.Tastsensor = false, .Regler = true}, {0, 4}},
      {{.Tastsensor = false, .Regler = true, .ReglerObjekt = true, .Gesperrt = 1}, {0}},
      {{.Regler = true, .ReglerObjekt = true}, {0, 1, 2, 3, 5, 4}},
      {{.Tastsensor = false, .Szenen = true, .Steuer1 = true}, {0}},
  };
  for (size_t i = 0; i < faelle.size(); ++i) {
    Setze(faelle[i].first);
    Neu(1);
    EXPECT_EQ(Werte(wippe->GetFunctionList()), faelle[i].second) << "case " << i;
  }
  Setze({.Tastsensor = false, .Regler = true});
  Neu(1);
  EXPECT_EQ(wippe->GetFunctionList().back().Text, "Raumtemperaturregler-Bedienung");
  Setze({});
  Neu(1);
  // Under default switches, five functions are offered.
  EXPECT_EQ(Werte(wippe->GetFunctionList()).size(), 5u);
  EXPECT_EQ(wippe->GetFunctionList().front().Text, "Keine Funktion");
  EXPECT_EQ(std::next(wippe->GetFunctionList().begin())->Text, "Schalten");
}

TEST_F(WippeFixture, ObjectSetsByFunction) {
  Setze({.Regler = true, .ReglerObjekt = true});
  // Indices 0 and 4 write no objects, either on create or on delete. Index 5 writes set 8.
  const std::vector<std::pair<int, int>> faelle{{0, -1}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {5, 8}};
  for (int nummer : {1, 7}) {
    for (const auto& [index, set] : faelle) {
      Neu(nummer);
      Halte(index);
      // For example, rocker 7 gives base 2700.
      const int basis = 2000 + 100 * nummer;
      EXPECT_TRUE(wippe->CreateObjects(true));
      EXPECT_EQ(Objekte(), (set < 0 ? std::vector<Objekt>{} : std::vector<Objekt>{{set, basis, -1000, true}}))
          << index;
      wnd.ClearLog();
      EXPECT_TRUE(wippe->DeleteObjects());
      EXPECT_EQ(Objekte(), (set < 0 ? std::vector<Objekt>{} : std::vector<Objekt>{{0, basis, 0, false}})) << index;
    }
  }
  // The rocker now holds index 5 from the last round. Typ 6999 makes both calls fail.
  static_cast<TTestFunktion*>(wippe->GetFunktion())->Typ = 6999;
  EXPECT_FALSE(wippe->CreateObjects(false));
  EXPECT_FALSE(wippe->DeleteObjects());
  ASSERT_EQ(boxes.Gezeigt.size(), 2u);
  EXPECT_EQ(boxes.Gezeigt[0].Text, "Unknown function");
  // Unlike the button's, the rocker's delete box is in German with the caption "Fehler".
  EXPECT_EQ(boxes.Gezeigt[1].Text, "unbekannte Funktion");
  EXPECT_EQ(boxes.Gezeigt[1].Caption, "Fehler");
}

TEST_F(WippeFixture, TheInstanceIsAskedFirst) {
  Neu(2);
  wnd.ClearLog();
  // The instance is asked with a kind 0 request whose Value is the index. When it refuses, no
  // function is made.
  ErlaubeFunktion = false;
  EXPECT_FALSE(wippe->CreateFunction(1));
  EXPECT_EQ(Kinds(), (std::vector<int>{0}));
  EXPECT_EQ(wnd.DeviceRequests[0].Value, 1);
  EXPECT_EQ(wippe->GetFunktion(), nullptr);
  ErlaubeFunktion = true;
  wnd.ClearLog();
  ASSERT_TRUE(wippe->CreateFunction(5));
  // After permission, the kind 7 request for taking the function follows.
  EXPECT_EQ(Kinds(), (std::vector<int>{0, 7}));
  // Rocker functions have no side (-1). Index 5 is type 6931, with set 8 at base 2200 for rocker
  // 2.
  EXPECT_EQ(wippe->GetFunktion()->GetTastenSeite(), -1);
  EXPECT_EQ(wippe->GetFunctionType(), 6931);
  EXPECT_EQ(Objekte(), (std::vector<Objekt>{{8, 2200, -1000, false}}));
}

TEST_F(WippeFixture, RefusedChangeKeepsTheOldFunction) {
  // Refusal 0: the instance does not take the function. Refusal 1: writing objects fails. Refusal
  // 2: the old function may not be deleted.
  for (int refuse = 0; refuse < 3; ++refuse) {
    NimmFunktion = ObjekteOk = LoescheFunktion = true;
    Neu(1);
    Halte(2);
    TFunktionBasis* alt = wippe->GetFunktion();
    const size_t vorher = Funktionen.size();
    if (refuse == 0) NimmFunktion = false;
    if (refuse == 1) ObjekteOk = false;
    if (refuse == 2)
      wnd.OnDevice = [inner = wnd.OnDevice, alt](tagWmUserDevice& r) -> LRESULT {
        // Returns 0 for the kind 1 request about the old function, and passes every other request
        // on to inner.
        return r.Kind == 1 && r.Data == static_cast<TDataBasis*>(alt) ? 0 : inner(r);
      };
    // A refused change makes SetFunctionType fail, and the index, function, function count and
    // record all stay as before.
    EXPECT_FALSE(wippe->SetFunctionType(3));
    EXPECT_EQ(wippe->GetFunktion(), alt) << refuse;
    EXPECT_EQ(wippe->GetFunctionIndex(), 2) << refuse;
    EXPECT_EQ(Funktionen.size(), vorher) << refuse;
    EXPECT_EQ(Record()->Param4, 2);
  }
}

TEST_F(WippeFixture, CheckReplacesOnlyWhatTheSettingsForbid) {
  struct Fall {
    int index;
    TSchalter s;
    bool changed;
  };
  const std::vector<Fall> faelle{
      {1, {.Tastsensor = false, .Regler = true}, true},
      {5, {.Tastsensor = false, .Szenen = true}, true},
      {2, {.Szenen = false}, false},  // the scene function plays no part
      {4, {.Tastsensor = false, .Regler = true, .ReglerObjekt = true, .Gesperrt = 1}, true},
      {4, {.Tastsensor = true, .Regler = false}, true},
      {4, {.Tastsensor = false, .Regler = true}, false},
      {0, {.Tastsensor = false, .Regler = true}, false},
  };
  for (size_t i = 0; i < faelle.size(); ++i) {
    for (bool apply : {false, true}) {
      // Each round starts with Regler and ReglerObjekt on, so index 4 can be held before the
      // switches change.
      Setze({.Regler = true, .ReglerObjekt = true});
      Neu(3);
      Halte(faelle[i].index);
      const auto liste = Werte(wippe->GetFunctionList());
      Setze(faelle[i].s);
      bool changed = !faelle[i].changed;
      EXPECT_TRUE(wippe->CheckFunction(changed, apply));
      EXPECT_EQ(changed, faelle[i].changed) << "case " << i;
      // The index drops to 0 only when apply is set and the function had to be replaced.
      EXPECT_EQ(wippe->GetFunctionIndex(), apply && faelle[i].changed ? 0 : faelle[i].index) << "case " << i;
      if (!apply) {
        EXPECT_EQ(Werte(wippe->GetFunctionList()), liste) << "case " << i;
      }
    }
  }
  bool changed = true;
  // CheckFunctionValues succeeds and leaves changed as the caller set it.
  EXPECT_TRUE(wippe->CheckFunctionValues(changed, true));
  EXPECT_TRUE(changed);
  MitSystem = false;
  // Without a device system object, CheckFunction fails.
  EXPECT_FALSE(wippe->CheckFunction(changed, true));
}

TEST_F(WippeFixture, RecordAndRealFactory) {
  Setze({.Regler = true, .ReglerObjekt = true});
  TTsWippe echt(&wnd, kSystem, 40, "Wippe 1", 1, 0);
  wnd.Register(&echt);
  for (int index = 0; index < 6; ++index) {
    // Every index 0 to 5 has a real class, and each of them has side -1.
    ASSERT_TRUE(echt.CreateFunction(index)) << index;
    EXPECT_EQ(echt.GetFunctionType(), TTsWippe::ncFunktionTyp[index]);
    EXPECT_EQ(echt.GetFunktion()->GetTastenSeite(), -1);
  }
  wnd.ClearLog();
  // Before this call, the rocker holds index 5 from the loop.
  ASSERT_TRUE(echt.CreateFunction(1));
  // the universal value transmitter's objects go, the switching ones come
  EXPECT_EQ(Objekte(), (std::vector<Objekt>{{0, 2100, 0, false}, {1, 2100, -1000, false}}));
  // Written into a zero-initialised record: type 6915, rocker number in Param5, index in Param4.
  TDatenStruktur r{};
  echt.Write(r);
  EXPECT_EQ(r.Typ, 6915);
  EXPECT_EQ(r.Param5, 1);
  EXPECT_EQ(r.Param4, 1);
  EXPECT_EQ(echt.GetIcon(), 37);
  TTsWippe neu(&wnd, kSystem, 40, "", 0, r.Handle);
  neu.InitFromDB(r);
  // InitFromDB takes the rocker number from the record.
  EXPECT_EQ(neu.GetWippenNummer(), 1);
  // the status object of a reloaded rocker takes its number
  wnd.Register(&echt);
  TTsWippeStatus status(&wnd, kSystem, echt.Handle, "Status Wippe", 0, 0);
  // For rocker 1, the status object under it gets 1700.
  EXPECT_EQ(status.GetStatusObjekt(), 1700);
}

}  // namespace
