// The ten button functions in the grid: which rows show under which
// values, what a change stores and posts, and the members that do more
// than store a value (analogue value transmitter, scene extension,
// controller and control-function operation).
#include <gtest/gtest.h>

#include <DatenManager.h>

#include <functional>

#include "../Source/TastenFunktionAnalogWertgeber.h"
#include "../Source/TastenFunktionDimmen.h"
#include "../Source/TastenFunktionHeizungsuhr.h"
#include "../Source/TastenFunktionJalousie.h"
#include "../Source/TastenFunktionKeineFkt.h"
#include "../Source/TastenFunktionReglerBedienung.h"
#include "../Source/TastenFunktionSchalten.h"
#include "../Source/TastenFunktionSteuerfkt.h"
#include "../Source/TastenFunktionSzenennebenstelle.h"
#include "../Source/TastenFunktionWertgeber.h"
#include "../Source/TsTaste.h"
#include "FunktionUmgebung.h"

using namespace MavuTsFktK472;

namespace {

using P = std::int32_t TDatenStruktur::*;
using TMacher = std::function<std::unique_ptr<TFunktionVorlage>(TFunktionUmgebung&)>;

// Wraps creation through the environment's Neu and an optional setup step into one TMacher type.
// This lets a table mix functions of different classes with different preset members.
template <class T>
TMacher Macher(std::function<void(T&)> vorher = {}) {
  return [vorher](TFunktionUmgebung& u) -> std::unique_ptr<TFunktionVorlage> {
    auto f = u.Neu<T>();
    // An empty std::function tests false, so cases without a setup keep the constructor's values.
    if (vorher) vorher(*f);
    // Returning converts unique_ptr<T> to unique_ptr<TFunktionVorlage>, so T must derive from it.
    return f;
  };
}

// Short names for the three message numbers the tables compare with Gepostet().
const UINT kAnsicht = WM_USER_AKTUALISIEREANSICHT;
const UINT kAndere = WM_USER_AKTUALISIEREANDERE;
const UINT kAbgleich = WM_USER_ABGLEICHFORMVERW;

// Tun uses this to choose how a row is driven: by combo value, by combo index, or by spin edit.
enum class TAktion { Wert, Index, Spin };

// The fixture is itself the environment, so Neu, Zeigen, Waehlen and the window are reached
// directly. SetUp sets all four System flags and Anwesenheit(1) before each test, and tests change
// them where a case needs it.
struct TastenFunktion : ::testing::Test, TFunktionUmgebung {
  void SetUp() override {
    System(true, true, true, true);
    Anwesenheit(1);
  }
  bool Tun(TAktion a, int tag, int wert) {
    switch (a) {
      case TAktion::Wert: return Waehlen(tag, wert);
      case TAktion::Index: return WaehlenIndex(tag, wert);
      case TAktion::Spin: return Spin(tag, wert);
    }
    // Only reached for a value outside the three enumerators.
    return false;
  }
};

}  // namespace

// Zeigen returns the tags of the shown rows in grid order. For dimming, darker shows row 8 without
// 9 and brighter shows 9 without 8, while repetition shows both and adds 14 after the fixed rows.
// Analogue brightness puts 12 directly after 7, and the two-byte value puts 14 there and adds 15
// when released.
TEST_F(TastenFunktion, RowsFollowTheValuesTheyDependOn) {
  struct Fall {
    const char* name;
    TMacher neu;
    std::vector<int> zeilen;
  };
  const std::vector<Fall> faelle = {
      {"dimming darker", Macher<TTastenFunktionDimmen>([](auto& f) { f.eDimmenTastenFunktion = 0; }),
       {6, 7, 8, 10, 11, 12, 13}},
      {"dimming brighter", Macher<TTastenFunktionDimmen>([](auto& f) { f.eDimmenTastenFunktion = 1; }),
       {6, 7, 9, 10, 11, 12, 13}},
      {"dimming with repetition", Macher<TTastenFunktionDimmen>([](auto& f) { f.eTelegrammWiederholung = 1; }),
       {6, 7, 9, 8, 10, 11, 12, 13, 14}},
      {"blinds move-step", Macher<TTastenFunktionJalousie>([](auto& f) { f.eBedienKonzept = 0; }),
       {6, 7, 10, 11, 12}},
      {"value transmitter released", Macher<TTastenFunktionWertgeber>([](auto& f) { f.eWerteVerstellungLang = 1; }),
       {6, 7, 8, 9, 10}},
      {"analogue brightness", Macher<TTastenFunktionAnalogWertgeber>([](auto& f) { f.eAnalogWertgeberFunktion = 1; }),
       {6, 7, 12, 8}},
      {"analogue brightness released", Macher<TTastenFunktionAnalogWertgeber>([](auto& f) {
         f.eAnalogWertgeberFunktion = 1;
         f.eWerteVerstellungLang = 1;
       }),
       {6, 7, 12, 8, 9}},
      {"analogue two-byte value released", Macher<TTastenFunktionAnalogWertgeber>([](auto& f) {
         f.eAnalogWertgeberFunktion = 2;
         f.eWerteVerstellungLang = 1;
       }),
       {6, 7, 14, 8, 9, 15}},
      {"scene recall", Macher<TTastenFunktionSzenennebenstelle>([](auto& f) { f.eSzNebenStFunktionAls = 1; }),
       {6, 7, 9, 10}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // Every case builds a fresh function, so no setting carries over from the case before.
    auto f = fall.neu(*this);
    EXPECT_EQ(Zeigen(*f), fall.zeilen);
  }
}

// Each case first re-selects the value its row already shows, which must write no record and post
// nothing. It then sets the new value, which must write a record of the function's type holding
// that value in the named field and post the listed message.
TEST_F(TastenFunktion, AChangeStoresWritesAndRefreshesAnUnchangedValueDoesNothing) {
  struct Fall {
    const char* name;
    TMacher neu;
    TAktion aktion;
    int tag;
    int wert;
    P feld;
    int gespeichert;
    std::vector<UINT> gepostet;
  };
  const std::vector<Fall> faelle = {
      {"none: LED", Macher<TTastenFunktionKeineFkt>(), TAktion::Wert, 6, 3, &TDatenStruktur::Param3, 3, {kAndere}},
      {"switching: press off", Macher<TTastenFunktionSchalten>(), TAktion::Wert, 7, 3, &TDatenStruktur::Param3, 3,
       {kAndere}},
      {"switching: release on", Macher<TTastenFunktionSchalten>(), TAktion::Wert, 8, 1, &TDatenStruktur::Param4, 1,
       {kAndere}},
      {"switching: LED", Macher<TTastenFunktionSchalten>(), TAktion::Wert, 6, 0, &TDatenStruktur::Param5, 0,
       {kAndere}},
      {"dimming: command", Macher<TTastenFunktionDimmen>(), TAktion::Wert, 7, 0, &TDatenStruktur::Param5, 0,
       {kAnsicht}},
      {"dimming: darker step", Macher<TTastenFunktionDimmen>(), TAktion::Wert, 8, 2, &TDatenStruktur::Param8, 2,
       {kAndere}},
      {"dimming: brighter step", Macher<TTastenFunktionDimmen>(), TAktion::Wert, 9, 3, &TDatenStruktur::Param7, 3,
       {kAndere}},
      {"dimming: stop telegram", Macher<TTastenFunktionDimmen>(), TAktion::Index, 10, 0, &TDatenStruktur::Param4, 0,
       {kAndere}},
      {"dimming: base", Macher<TTastenFunktionDimmen>(), TAktion::Wert, 11, 1, &TDatenStruktur::Param9, 1,
       {kAndere}},
      {"dimming: factor", Macher<TTastenFunktionDimmen>(), TAktion::Spin, 12, 255, &TDatenStruktur::Param10, 255,
       {kAndere}},
      {"dimming: repetition", Macher<TTastenFunktionDimmen>(), TAktion::Index, 13, 1, &TDatenStruktur::Param3, 1,
       {kAnsicht}},
      {"dimming: interval", Macher<TTastenFunktionDimmen>([](auto& f) { f.eTelegrammWiederholung = 1; }),
       TAktion::Wert, 14, 6, &TDatenStruktur::Param11, 6, {kAndere}},
      {"blinds: concept", Macher<TTastenFunktionJalousie>(), TAktion::Wert, 7, 0, &TDatenStruktur::Param3, 0,
       {kAnsicht}},
      {"blinds: short/long base", Macher<TTastenFunktionJalousie>(), TAktion::Wert, 8, 2, &TDatenStruktur::Param8, 2,
       {kAndere}},
      {"blinds: short/long factor", Macher<TTastenFunktionJalousie>(), TAktion::Spin, 9, 1, &TDatenStruktur::Param9,
       1, {kAndere}},
      {"blinds: direction", Macher<TTastenFunktionJalousie>(), TAktion::Wert, 10, 0, &TDatenStruktur::Param4, 0,
       {kAndere}},
      {"blinds: slat base", Macher<TTastenFunktionJalousie>(), TAktion::Wert, 11, 2, &TDatenStruktur::Param6, 2,
       {kAndere}},
      {"blinds: slat factor 0", Macher<TTastenFunktionJalousie>(), TAktion::Spin, 12, 0, &TDatenStruktur::Param7, 0,
       {kAndere}},
      {"blinds: LED", Macher<TTastenFunktionJalousie>(), TAktion::Wert, 6, 1, &TDatenStruktur::Param5, 1, {kAndere}},
      {"value: value", Macher<TTastenFunktionWertgeber>(), TAktion::Spin, 7, 17, &TDatenStruktur::Param8, 17,
       {kAndere}},
      {"value: adjustment", Macher<TTastenFunktionWertgeber>(), TAktion::Wert, 8, 1, &TDatenStruktur::Param3, 1,
       {kAnsicht}},
      {"value: time", Macher<TTastenFunktionWertgeber>([](auto& f) { f.eWerteVerstellungLang = 1; }), TAktion::Wert,
       9, 3, &TDatenStruktur::Param6, 3, {kAndere}},
      {"value: step", Macher<TTastenFunktionWertgeber>([](auto& f) { f.eWerteVerstellungLang = 1; }), TAktion::Spin,
       10, 1, &TDatenStruktur::Param7, 1, {kAndere}},
      {"analogue: temperature", Macher<TTastenFunktionAnalogWertgeber>(), TAktion::Spin, 10, 40,
       &TDatenStruktur::Param10, 40, {kAnsicht}},
      {"analogue: adjustment", Macher<TTastenFunktionAnalogWertgeber>(), TAktion::Index, 8, 1,
       &TDatenStruktur::Param3, 1, {kAnsicht}},
      {"analogue: step of the two-byte value",
       Macher<TTastenFunktionAnalogWertgeber>([](auto& f) {
         f.eAnalogWertgeberFunktion = 2;
         f.eWerteVerstellungLang = 1;
       }),
       TAktion::Index, 15, 11, &TDatenStruktur::Param11, 11, {kAndere}},
      {"scene: light scene", Macher<TTastenFunktionSzenennebenstelle>(), TAktion::Spin, 8, 64,
       &TDatenStruktur::Param5, 64, {kAndere}},
      {"scene: LED", Macher<TTastenFunktionSzenennebenstelle>(), TAktion::Wert, 6, 0, &TDatenStruktur::Param4, 0,
       {kAndere}},
      {"controller: reaction", Macher<TTastenFunktionReglerBedienung>(), TAktion::Wert, 7, 4,
       &TDatenStruktur::Param4, 4, {kAndere}},
      {"controller: LED", Macher<TTastenFunktionReglerBedienung>(), TAktion::Wert, 6, 6, &TDatenStruktur::Param3, 6,
       {kAndere}},
      {"heating clock: reaction", Macher<TTastenFunktionHeizungsuhr>(), TAktion::Wert, 7, 2, &TDatenStruktur::Param4,
       2, {kAndere}},
      {"heating clock: LED", Macher<TTastenFunktionHeizungsuhr>(), TAktion::Wert, 6, 5, &TDatenStruktur::Param3, 5,
       {kAndere}},
      {"control function: choice", Macher<TTastenFunktionSteuerfkt>(), TAktion::Wert, 7, 1, &TDatenStruktur::Param5,
       1, {kAndere}},
      {"control function: reaction", Macher<TTastenFunktionSteuerfkt>(), TAktion::Wert, 8, 1,
       &TDatenStruktur::Param4, 1, {kAndere}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    auto f = fall.neu(*this);
    Zeigen(*f);
    // The value the row shows now: choosing it again changes nothing.
    const int zeile = Zeile(fall.tag);
    ASSERT_GE(zeile, 0);
    // For Index and Spin rows this value is fed back through the same action, so it has to be
    // valid input for that action.
    const int jetzt = grid.Row(zeile).Editor.Value;
    ASSERT_TRUE(Tun(fall.aktion, fall.tag, jetzt));
    // Satz stays null as long as the function has written no record, so null proves the unchanged
    // value stored nothing.
    EXPECT_EQ(Satz(*f), nullptr);
    EXPECT_TRUE(Gepostet().empty());

    ASSERT_TRUE(Tun(fall.aktion, fall.tag, fall.wert));
    ASSERT_NE(Satz(*f), nullptr);
    EXPECT_EQ(Satz(*f)->*fall.feld, fall.gespeichert);
    EXPECT_EQ(Satz(*f)->Typ, f->GetTyp());
    EXPECT_EQ(Gepostet(), fall.gepostet);
    // View-refresh posts carry wParam 1 and the row index. Every other post in these cases carries
    // 0 and 0.
    if (fall.gepostet == std::vector<UINT>{kAnsicht}) {
      EXPECT_EQ(wnd.Posted[0].wParam, 1u);
      EXPECT_EQ(wnd.Posted[0].lParam, zeile);
    } else {
      EXPECT_EQ(wnd.Posted[0].wParam, 0u);
      EXPECT_EQ(wnd.Posted[0].lParam, 0);
    }
    wnd.ClearLog();
    // Clearing the records makes Satz start null for the next case.
    wnd.Records.clear();
  }
}

// Switching repetition on shows row 14, where interval 5 is stored. Switching repetition off again
// writes Param3 as 0 and hides 14, yet Param11 keeps 5. Rows 9 and 8 both stay shown.
TEST_F(TastenFunktion, HiddenValuesKeepWhatTheyHold) {
  auto f = Neu<TTastenFunktionDimmen>();
  Zeigen(*f);
  ASSERT_TRUE(WaehlenIndex(13, 1));
  Zeigen(*f);
  ASSERT_TRUE(Waehlen(14, 5));
  ASSERT_TRUE(WaehlenIndex(13, 0));
  EXPECT_EQ(Zeigen(*f), (std::vector<int>{6, 7, 9, 8, 10, 11, 12, 13}));
  EXPECT_EQ(Satz(*f)->Param11, 5);
  EXPECT_EQ(Satz(*f)->Param3, 0);
}

// Werte(tag) lists the values offered by a row's combo. The status-LED list (tag 6) differs per
// function, from four entries for none to the sequence 0, 1, 5, 6, 4 for the heating clock.
TEST_F(TastenFunktion, StatusLedListsOfTheButtonFunctions) {
  auto keine = Neu<TTastenFunktionKeineFkt>();
  Zeigen(*keine);
  EXPECT_EQ(Werte(6), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(grid.Row(0).Editor.Value, 2);
  auto schalten = Neu<TTastenFunktionSchalten>();
  Zeigen(*schalten);
  EXPECT_EQ(Werte(6), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(grid.Row(Zeile(7)).Editor.Entries.back().Text, "AUS");
  auto jalousie = Neu<TTastenFunktionJalousie>();
  Zeigen(*jalousie);
  EXPECT_EQ(Werte(6), (std::vector<int>{0, 1, 4}));
  auto uhr = Neu<TTastenFunktionHeizungsuhr>();
  Zeigen(*uhr);
  EXPECT_EQ(Werte(6), (std::vector<int>{0, 1, 5, 6, 4}));
  EXPECT_EQ(Werte(7), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(grid.Row(Zeile(7)).Editor.Entries[2].Text, "Heizungsuhr de- bzw. aktivieren (UM)");

  // The status-LED mode is what the button asks for.
  schalten->SetFktStatusLed(T_DB_EnumFunktionBasis::efslImmerEin);
  EXPECT_EQ(schalten->GetFktStatusLed(), T_DB_EnumFunktionBasis::efslImmerEin);
  EXPECT_EQ(Satz(*schalten), nullptr);  // stored without writing the record
}

// --- Analogue value transmitter ---------------------------------------------

TEST_F(TastenFunktion, AnalogueValueChecksWithTheirMessages) {
  // Each case types into the value cell of a two-byte analogue function. Examples: 70000 and
  // 99999.5 end as 65535, and -3 as 0, each with a record and a view refresh. abc and the empty
  // text fail the float check, while 12,5 and 1e3 fail the integer check. A failed check shows one
  // error box with MB_OK and sets the cell to 0 with nothing written.
  struct Fall {
    const char* eingabe;
    std::string gezeigt;   // the cell's text afterwards
    int gespeichert;       // Param12; -1: no record written
    std::string meldung;   // the box's text, empty: no box
  };
  const std::vector<Fall> faelle = {
      {"70000", "65535", 65535, ""},
      {"-3", "0", 0, ""},
      {"1234", "1234", 1234, ""},
      {"abc", "0", -1, "'abc' ist kein gültiger Gleitkommawert"},
      {"", "0", -1, "'' ist kein gültiger Gleitkommawert"},
      {"12,5", "0", -1, "'12,5' ist kein gültiger Integerwert"},
      {"1e3", "0", -1, "'1e3' ist kein gültiger Integerwert"},
      {"99999.5", "65535", 65535, ""},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.eingabe);
    // A fresh function per case, set to function 2 so that the value row exists.
    auto f = Macher<TTastenFunktionAnalogWertgeber>([](auto& a) { a.eAnalogWertgeberFunktion = 2; })(*this);
    Zeigen(*f);
    boxen.Gezeigt.clear();
    ASSERT_TRUE(Text(TTastenFunktionAnalogWertgeber::TagWert, fall.eingabe));
    const TGridRow& zeile = grid.Row(Zeile(TTastenFunktionAnalogWertgeber::TagWert));
    EXPECT_EQ(zeile.Cells[1].Text, fall.gezeigt);
    if (fall.gespeichert < 0) {
      EXPECT_EQ(Satz(*f), nullptr);
      EXPECT_TRUE(Gepostet().empty());
    } else {
      ASSERT_NE(Satz(*f), nullptr);
      EXPECT_EQ(Satz(*f)->Param12, fall.gespeichert);
      EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAnsicht}));
    }
    if (fall.meldung.empty()) {
      EXPECT_TRUE(boxen.Gezeigt.empty());
    } else {
      ASSERT_EQ(boxen.Gezeigt.size(), 1u);
      EXPECT_EQ(boxen.Gezeigt[0].Text, fall.meldung);
      EXPECT_EQ(boxen.Gezeigt[0].Caption, "Fehler");
      EXPECT_EQ(boxen.Gezeigt[0].Flags, static_cast<UINT>(MB_OK));
    }
    wnd.ClearLog();
    wnd.Records.clear();
  }
}

// A function with no button (GetTaste null) refuses the change to 2: it keeps 0, writes nothing
// and posts only a view refresh. With a registered button passed to Neu, choosing 1 stores Param4
// 1 and posts align before view, and the rows become 6, 7, 12, 8.
TEST_F(TastenFunktion, AnalogueFunctionChangeNeedsTheButton) {
  // Without its button every change is refused and shown again.
  auto ohne = Neu<TTastenFunktionAnalogWertgeber>();
  EXPECT_EQ(ohne->GetTaste(), nullptr);
  Zeigen(*ohne);
  ASSERT_TRUE(WaehlenIndex(TTastenFunktionAnalogWertgeber::TagFunktion, 2));
  EXPECT_EQ(ohne->GetAnalogWertgeberFunktion(), 0);
  EXPECT_EQ(Satz(*ohne), nullptr);
  EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAnsicht}));
  wnd.ClearLog();

  // With its button the function changes, the record is written and the
  // windows are aligned before the view is rebuilt.
  TTsTaste taste(&wnd, kSystem, 3, "Taste 1", 1, 0);
  wnd.Register(&taste);
  auto f = Neu<TTastenFunktionAnalogWertgeber>(taste.Handle);
  EXPECT_EQ(f->GetTaste(), &taste);
  Zeigen(*f);
  ASSERT_TRUE(WaehlenIndex(TTastenFunktionAnalogWertgeber::TagFunktion, 1));
  EXPECT_EQ(f->GetAnalogWertgeberFunktion(), 1);
  EXPECT_EQ(Satz(*f)->Param4, 1);
  EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAbgleich, kAnsicht}));
  EXPECT_EQ(Zeigen(*f), (std::vector<int>{6, 7, 12, 8}));

  // A brightness goes onto the 50-lux grid before it is taken.
  ASSERT_TRUE(Spin(TTastenFunktionAnalogWertgeber::TagHelligkeit, 730));
  EXPECT_EQ(f->nHelligkeit % 50, 0);
  EXPECT_EQ(Satz(*f)->Param8, f->nHelligkeit);
  EXPECT_NE(f->nHelligkeit, 500);
}

// --- Scene extension -----------------------------------------------------------

TEST_F(TastenFunktion, SceneExtensionFollowsTheDeviceSystem) {
  struct Fall {
    const char* name;
    bool tastsensor, szenen;
    std::vector<int> funktionen;
    int funktion;
    std::vector<int> zeilen;
  };
  const std::vector<Fall> faelle = {
      {"extension only", true, false, {0}, 0, {6, 7, 8, 10}},
      {"recall only", false, true, {1}, 1, {6, 7, 9, 10}},
      {"both", true, true, {0, 1}, 0, {6, 7, 8, 10}},
      {"neither", false, false, {}, 0, {6, 7, 8, 10}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    System(fall.tastsensor, fall.szenen, false, false);
    auto f = Neu<TTastenFunktionSzenennebenstelle>();
    EXPECT_EQ(f->GetValueOfSzNebenStFunktionAls(), fall.funktion);
    EXPECT_EQ(Zeigen(*f), fall.zeilen);
    EXPECT_EQ(Werte(7), fall.funktionen);
    if (fall.funktion == 1) {
      EXPECT_EQ(grid.Row(Zeile(9)).Caption, "Szene (1..8)");
    }
  }

  // A function change rebuilds the button's objects; the scene number keeps
  // its value. The memory function is stored in Bool3.
  System(true, true, false, false);
  TTsTaste taste(&wnd, kSystem, 3, "Taste 1", 1, 0);
  wnd.Register(&taste);
  auto f = Neu<TTastenFunktionSzenennebenstelle>(taste.Handle);
  f->nSzenenNummer = 12;
  Zeigen(*f);
  ASSERT_TRUE(Waehlen(TTastenFunktionSzenennebenstelle::TagFunktion, 1));
  EXPECT_EQ(Satz(*f)->Param3, 1);
  EXPECT_EQ(Satz(*f)->Param5, 12);
  EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAbgleich, kAnsicht}));
  Zeigen(*f);
  ASSERT_TRUE(WaehlenIndex(10, 1));
  EXPECT_TRUE(Satz(*f)->Bool3);
  auto g = Neu<TTastenFunktionSzenennebenstelle>();
  g->InitFromDB(*Satz(*f));
  EXPECT_EQ(g->eSpeicherFunktion, 1);

  // Without its button the change is refused.
  auto ohne = Neu<TTastenFunktionSzenennebenstelle>();
  Zeigen(*ohne);
  // Cleared after Zeigen so that only the post from the refused change is compared.
  wnd.ClearLog();
  ASSERT_TRUE(Waehlen(TTastenFunktionSzenennebenstelle::TagFunktion, 1));
  EXPECT_EQ(ohne->GetValueOfSzNebenStFunktionAls(), 0);
  EXPECT_EQ(Satz(*ohne), nullptr);
  EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAnsicht}));
}

// --- Controller operation ------------------------------------------------------

TEST_F(TastenFunktion, ControllerOperationOffersThePresenceButtonOnlyWithAPresenceButton) {
  // The reaction list (tag 7) has five entries only under Anwesenheit(1); values 0 and 2 give
  // four. The LED list is 0, 1, 5, 6, 4 in every case.
  for (int erfassung : {0, 1, 2}) {
    SCOPED_TRACE(erfassung);
    Anwesenheit(erfassung);
    auto f = Neu<TTastenFunktionReglerBedienung>();
    Zeigen(*f);
    EXPECT_EQ(Werte(7).size(), erfassung == 1 ? 5u : 4u);
    EXPECT_EQ(Werte(6), (std::vector<int>{0, 1, 5, 6, 4}));
  }
  // Without a controller the list has four entries as well.
  funktionalitaet.reset();
  // After funktionalitaet.reset(), CheckFunctionValues returns false and sets changed to false,
  // although it was passed as true.
  auto f = Neu<TTastenFunktionReglerBedienung>();
  Zeigen(*f);
  EXPECT_EQ(Werte(7).size(), 4u);
  bool changed = true;
  EXPECT_FALSE(f->CheckFunctionValues(changed, true));
  EXPECT_FALSE(changed);
}

// Under Anwesenheit(2) a stored reaction 4 is shown as 0 (comfort), and showing also writes 0 into
// the record. A paste of reaction 4 ends with reaction 0 and FktStatusLed 4, even though the
// copy's Param3 is 1. Under Anwesenheit(1) the same paste keeps 4.
TEST_F(TastenFunktion, AStoredPresenceButtonWithoutPresenceButtonIsComfortEverywhere) {
  Anwesenheit(2);
  auto f = Neu<TTastenFunktionReglerBedienung>();
  wnd.AddRecord(f->Handle, f->GetTyp(), kSystem, kTaste);
  TDatenStruktur r;
  f->Write(r);
  r.Param4 = 4;
  f->InitFromDB(r);
  // Shown as comfort, and the record says so too.
  Zeigen(*f);
  EXPECT_EQ(grid.Row(Zeile(7)).Editor.Value, 0);
  EXPECT_EQ(Satz(*f)->Param4, 0);

  // A pasted presence button is refused the same way.
  TDatenStruktur kopie = r;
  kopie.Param3 = 1;
  TDatenManager<TDatenStruktur>::TMap map;
  map.emplace(1, kopie);
  TDatenManager<TDatenStruktur> quelle(map, nullptr);
  std::string text;
  f->Paste(&quelle, text);
  EXPECT_EQ(f->ReaktionBeiTastendruck, 0);
  EXPECT_EQ(f->FktStatusLed, 4);
  Anwesenheit(1);
  f->Paste(&quelle, text);
  EXPECT_EQ(f->ReaktionBeiTastendruck, 4);
}

// With reaction 4 chosen, the check reports no change while Anwesenheit is 1. Under 0, a call with
// false reports a change but keeps 4 in member and record and posts nothing. A call with true sets
// 0, writes it and posts refresh-others.
TEST_F(TastenFunktion, PresenceCheckReportsThenApplies) {
  Anwesenheit(1);
  auto f = Neu<TTastenFunktionReglerBedienung>();
  Zeigen(*f);
  ASSERT_TRUE(Waehlen(7, 4));
  wnd.Pump();
  wnd.ClearLog();

  bool changed = false;
  EXPECT_TRUE(f->CheckFunctionValues(changed, false));
  EXPECT_FALSE(changed);

  Anwesenheit(0);
  EXPECT_TRUE(f->CheckFunctionValues(changed, false));
  EXPECT_TRUE(changed);
  EXPECT_EQ(f->ReaktionBeiTastendruck, 4);
  EXPECT_EQ(Satz(*f)->Param4, 4);
  EXPECT_TRUE(Gepostet().empty());

  EXPECT_TRUE(f->CheckFunctionValues(changed, true));
  EXPECT_TRUE(changed);
  EXPECT_EQ(f->ReaktionBeiTastendruck, 0);
  EXPECT_EQ(Satz(*f)->Param4, 0);
  EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAndere}));

  // Another reaction is never a change.
  f->ReaktionBeiTastendruck = 2;
  // changed is assigned on each call, as this case shows by going from true to false. A reaction
  // other than 4 is left alone.
  EXPECT_TRUE(f->CheckFunctionValues(changed, true));
  EXPECT_FALSE(changed);
}

// --- Control-function operation ------------------------------------------------

TEST_F(TastenFunktion, ControlFunctionChoiceFollowsTheEnabledControlFunctions) {
  // The last two System flags enable control functions 1 and 2, whose choices are 0 and 1. The
  // preset is 1 only when the second flag alone is set, and the choice list holds one entry per
  // flag. Rows 6, 7, 8 and the reaction list 2, 1, 3 never change.
  struct Fall {
    const char* name;
    bool eins, zwei;
    int wahl;
    std::vector<int> eintraege;
  };
  const std::vector<Fall> faelle = {
      {"both", true, true, 0, {0, 1}},
      {"only 2", false, true, 1, {1}},
      {"only 1", true, false, 0, {0}},
      {"none: the constructor's choice stays", false, false, 0, {}},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    System(true, false, fall.eins, fall.zwei);
    auto f = Neu<TTastenFunktionSteuerfkt>();
    EXPECT_EQ(f->GetFktSteuerfkt(), fall.wahl);
    EXPECT_EQ(Zeigen(*f), (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(Werte(7), fall.eintraege);
    EXPECT_EQ(Werte(8), (std::vector<int>{2, 1, 3}));
  }
  // A stored choice whose control function is off is still shown as it is.
  System(true, false, true, false);
  // A stored choice of 1 while only the first flag is set is neither corrected nor reset by
  // showing.
  auto f = Neu<TTastenFunktionSteuerfkt>();
  f->FktSteuerfkt = 1;
  Zeigen(*f);
  EXPECT_EQ(grid.Row(Zeile(7)).Editor.Value, 1);
  EXPECT_EQ(f->GetFktSteuerfkt(), 1);
}
