// The six rocker functions in the grid: rows per value, what a change
// stores and posts, the one-surface option, and the universal value
// transmitter's corrections that keep start < support < target.
#include <gtest/gtest.h>

#include <functional>

#include "../Source/WippenFunktionDimmen.h"
#include "../Source/WippenFunktionJalousie.h"
#include "../Source/WippenFunktionKeineFkt.h"
#include "../Source/WippenFunktionReglerBedienung.h"
#include "../Source/WippenFunktionSchalten.h"
#include "../Source/WippenFunktionUniversalwertgeber.h"
#include "FunktionUmgebung.h"

using namespace MavuTsFktK472;

namespace {

using P = std::int32_t TDatenStruktur::*;
using TMacher = std::function<std::unique_ptr<TFunktionVorlage>(TFunktionUmgebung&)>;

// Builds T through the environment's Neu and applies the optional preset to it. An empty vorher
// builds T without a preset.
template <class T>
TMacher Macher(std::function<void(T&)> vorher = {}) {
  return [vorher](TFunktionUmgebung& u) -> std::unique_ptr<TFunktionVorlage> {
    auto f = u.Neu<T>();
    if (vorher) vorher(*f);
    return f;
  };
}

// Short names for the two refresh messages that the checks compare against.
const UINT kAnsicht = WM_USER_AKTUALISIEREANSICHT;
const UINT kAndere = WM_USER_AKTUALISIEREANDERE;

struct Wippen : ::testing::Test, TFunktionUmgebung {};

}  // namespace

TEST_F(Wippen, RowsFollowTheValuesTheyDependOn) {
  struct Fall {
    const char* name;
    TMacher neu;
    std::vector<int> zeilen;
  };
  // Each case gives the row tags that Zeigen returns, in order. Dimming with command 2 and
  // repetition on shows 6 and 7, then 9 and 10 before 8, then 11 to 14.
  const std::vector<Fall> faelle = {
      {"switching, both toggle", Macher<TWippenFunktionSchalten>([](auto& f) { f.eBefehlDrueckenWippe = 3; }),
       {6, 7}},
      {"dimming, both toggle, repetition",
       Macher<TWippenFunktionDimmen>([](auto& f) {
         f.eBefehlDrueckenWippe = 2;
         f.eTelegrammWiederholung = 1;
       }),
       {6, 7, 9, 10, 8, 11, 12, 13, 14}},
      {"blinds move-step", Macher<TWippenFunktionJalousie>([](auto& f) { f.eBedienKonzept = 0; }), {6, 10, 11, 12}},
      {"no function", Macher<TWippenFunktionKeineFkt>(), {}},
  };
  // Every case builds a fresh function, so no preset carries over.
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    auto f = fall.neu(*this);
    EXPECT_EQ(Zeigen(*f), fall.zeilen);
  }
}

TEST_F(Wippen, AChangeStoresWritesAndRefreshesAnUnchangedValueDoesNothing) {
  enum class A { Wert, Index, Spin };
  // A case names a row tag, how it is edited, the new value, the record field expected to hold it,
  // and the message expected to be posted.
  struct Fall {
    const char* name;
    TMacher neu;
    A aktion;
    int tag;
    int wert;
    P feld;  // null: Bool3
    int gespeichert;
    UINT gepostet;
  };
  // The controller case starts from a stored command 1 and expects choosing 0 to store 0.
  const std::vector<Fall> faelle = {
      {"switching: command", Macher<TWippenFunktionSchalten>(), A::Wert, 6, 3, &TDatenStruktur::Param3, 3, kAnsicht},
      {"switching: one surface", Macher<TWippenFunktionSchalten>([](auto& f) { f.eBefehlDrueckenWippe = 3; }),
       A::Index, 7, 1, nullptr, 1, kAndere},
      {"dimming: command", Macher<TWippenFunktionDimmen>(), A::Wert, 6, 2, &TDatenStruktur::Param5, 2, kAnsicht},
      {"dimming: one surface", Macher<TWippenFunktionDimmen>([](auto& f) { f.eBefehlDrueckenWippe = 2; }), A::Index,
       7, 1, nullptr, 1, kAndere},
      {"dimming: stop telegram", Macher<TWippenFunktionDimmen>(), A::Index, 8, 0, &TDatenStruktur::Param4, 0,
       kAndere},
      {"dimming: brighter", Macher<TWippenFunktionDimmen>(), A::Wert, 9, 0, &TDatenStruktur::Param6, 0, kAndere},
      {"dimming: darker", Macher<TWippenFunktionDimmen>(), A::Wert, 10, 1, &TDatenStruktur::Param7, 1, kAndere},
      {"dimming: base", Macher<TWippenFunktionDimmen>(), A::Wert, 11, 1, &TDatenStruktur::Param8, 1, kAndere},
      {"dimming: factor", Macher<TWippenFunktionDimmen>(), A::Spin, 12, 200, &TDatenStruktur::Param9, 200, kAndere},
      {"dimming: repetition", Macher<TWippenFunktionDimmen>(), A::Index, 13, 1, &TDatenStruktur::Param3, 1, kAnsicht},
      {"dimming: interval", Macher<TWippenFunktionDimmen>([](auto& f) { f.eTelegrammWiederholung = 1; }), A::Wert,
       14, 6, &TDatenStruktur::Param10, 6, kAndere},
      {"blinds: concept", Macher<TWippenFunktionJalousie>(), A::Wert, 6, 0, &TDatenStruktur::Param3, 0, kAnsicht},
      {"blinds: short/long base", Macher<TWippenFunktionJalousie>(), A::Wert, 8, 2, &TDatenStruktur::Param4, 2,
       kAndere},
      {"blinds: short/long factor", Macher<TWippenFunktionJalousie>(), A::Spin, 9, 255, &TDatenStruktur::Param5, 255,
       kAndere},
      {"blinds: command", Macher<TWippenFunktionJalousie>(), A::Wert, 10, 1, &TDatenStruktur::Param6, 1, kAndere},
      {"blinds: slat base", Macher<TWippenFunktionJalousie>(), A::Wert, 11, 1, &TDatenStruktur::Param7, 1, kAndere},
      {"blinds: slat factor 0", Macher<TWippenFunktionJalousie>(), A::Spin, 12, 0, &TDatenStruktur::Param8, 0,
       kAndere},
      {"controller: a stored other command becomes 0",
       Macher<TWippenFunktionReglerBedienung>([](auto& f) { f.eBefehlDrueckenWippe = 1; }), A::Wert, 6, 0,
       &TDatenStruktur::Param3, 0, kAnsicht},
      {"universal: direction", Macher<TWippenFunktionUniversalwertgeber>(), A::Wert, 6, 1, &TDatenStruktur::Param3, 1,
       kAnsicht},
      {"universal: reaction", Macher<TWippenFunktionUniversalwertgeber>(), A::Wert, 7, 1, &TDatenStruktur::Param4, 1,
       kAnsicht},
      {"universal: steps", Macher<TWippenFunktionUniversalwertgeber>(), A::Spin, 8, 15, &TDatenStruktur::Param5, 15,
       kAndere},
      {"universal: time base", Macher<TWippenFunktionUniversalwertgeber>(), A::Wert, 9, 4, &TDatenStruktur::Param6, 4,
       kAnsicht},
      {"universal: factor 1", Macher<TWippenFunktionUniversalwertgeber>(), A::Spin, 10, 1, &TDatenStruktur::Param7, 1,
       kAndere},
      {"universal: factor 2", Macher<TWippenFunktionUniversalwertgeber>(), A::Spin, 11, 255, &TDatenStruktur::Param8,
       255, kAndere},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    auto f = fall.neu(*this);
    Zeigen(*f);
    // Chooses by value, by combo index, or through the spin editor, depending on the case.
    auto tun = [&](int wert) {
      switch (fall.aktion) {
        case A::Wert: return Waehlen(fall.tag, wert);
        case A::Index: return WaehlenIndex(fall.tag, wert);
        case A::Spin: return Spin(fall.tag, wert);
      }
      return false;
    };
    const int zeile = Zeile(fall.tag);
    ASSERT_GE(zeile, 0);
    const int jetzt = grid.Row(zeile).Editor.Value;
    // A spin editor always takes the current value. A combo takes it only when it is one of its
    // entries.
    bool waehlbar = fall.aktion == A::Spin;
    for (const auto& e : grid.Row(zeile).Editor.Entries) waehlbar = waehlbar || e.Value == jetzt;
    // First re-choosing the value already shown: no record may be written and nothing posted. This
    // is skipped when the current value already equals the target.
    if (waehlbar && jetzt != fall.wert) {
      ASSERT_TRUE(tun(jetzt));
      EXPECT_EQ(Satz(*f), nullptr);
      EXPECT_TRUE(Gepostet().empty());
    }
    // The real change then writes a record whose field, or Bool3, holds the stored value.
    ASSERT_TRUE(tun(fall.wert));
    ASSERT_NE(Satz(*f), nullptr);
    if (fall.feld) EXPECT_EQ(Satz(*f)->*fall.feld, fall.gespeichert);
    else EXPECT_EQ(Satz(*f)->Bool3, fall.gespeichert != 0);
    ASSERT_EQ(Gepostet(), (std::vector<UINT>{fall.gepostet}));
    // WM_USER_AKTUALISIEREANSICHT carries wParam 1 and the row in lParam.
    // WM_USER_AKTUALISIEREANDERE carries 0 for both.
    EXPECT_EQ(wnd.Posted[0].wParam, fall.gepostet == kAnsicht ? 1u : 0u);
    EXPECT_EQ(wnd.Posted[0].lParam, fall.gepostet == kAnsicht ? zeile : 0);
    // Log and records are cleared, so the next case starts empty.
    wnd.ClearLog();
    wnd.Records.clear();
  }
}

TEST_F(Wippen, TheOneSurfaceOptionStaysWhileItsRowIsHidden) {
  auto f = Neu<TWippenFunktionSchalten>();
  Zeigen(*f);
  // Command 3 shows row 7, whose option starts at 0.
  ASSERT_TRUE(Waehlen(6, 3));
  EXPECT_EQ(Zeigen(*f), (std::vector<int>{6, 7}));
  EXPECT_EQ(grid.Row(Zeile(7)).Editor.Value, 0);
  ASSERT_TRUE(WaehlenIndex(7, 1));
  // Choosing command 1 hides row 7, but the option chosen there stays in Bool3.
  ASSERT_TRUE(Waehlen(6, 1));
  EXPECT_EQ(Zeigen(*f), (std::vector<int>{6}));
  EXPECT_TRUE(Satz(*f)->Bool3);

  // The blind rocker has no row for it and still keeps it.
  auto j = Neu<TWippenFunktionJalousie>();
  TDatenStruktur r;
  j->Write(r);
  // Bool3 is set through the record and loaded with InitFromDB, since the blind rocker has no row
  // for it.
  r.Bool3 = true;
  j->InitFromDB(r);
  Zeigen(*j);
  ASSERT_TRUE(Waehlen(6, 0));
  EXPECT_TRUE(Satz(*j)->Bool3);
  // Tag 7 has no global parameter on the blind rocker.
  EXPECT_EQ(j->GetGlobalParameter(7), nullptr);

  // Rocker functions have no status-LED mode of their own.
  f->SetFktStatusLed(T_DB_EnumFunktionBasis::efslImmerEin);
  // Setting efslImmerEin is ignored, and the value still reads efslImmerAus.
  EXPECT_EQ(f->GetFktStatusLed(), T_DB_EnumFunktionBasis::efslImmerAus);
}

TEST_F(Wippen, FactorsAreTakenWhenTheCellIsLeftNotWhileTyping) {
  auto f = Neu<TWippenFunktionDimmen>();
  Zeigen(*f);
  // Typing 200 keeps the factor at 4 and writes no record. Only LeaveCell stores 200 in Param9.
  ASSERT_TRUE(grid.TypeSpinValue(1, Zeile(12), 200));
  EXPECT_EQ(f->nSchaltenDimmenFaktor, 4);
  EXPECT_EQ(Satz(*f), nullptr);
  grid.LeaveCell();
  EXPECT_EQ(Satz(*f)->Param9, 200);
}

TEST_F(Wippen, UniversalValueTransmitterCorrectionsKeepStartBelowSupportBelowTarget) {
  struct Fall {
    const char* name;
    // Start, support and target, as stored in Param9, Param10 and Param11.
    int start, stuetz, ziel;   // before
    int tag, eingabe;
    int nStart, nStuetz, nZiel;  // after
    std::string meldung;         // empty: no box
  };
  // One message per kind of correction. Each case expects one of them, or none.
  const std::string A =
      "Der eingegebene Startwert darf nicht über dem Stütz- und Zielwert liegen.\n\n"
      "Stütz- und Zielwert werden automatisch korrigiert!";
  const std::string B =
      "Der eingegebene Startwert darf nicht über dem Stützwert liegen.\n\nStützwert wird automatisch korrigiert!";
  const std::string C =
      "Der eingegebene Stützwert darf nicht unter dem Startwert liegen.\n\nStartwert wird automatisch korrigiert!";
  const std::string D =
      "Der eingegebene Stützwert darf nicht über dem Zielwert liegen.\n\nZielwert wird automatisch korrigiert!";
  const std::string E =
      "Der eingegebene Zielwert darf nicht unter dem Stütz- und Startwert liegen.\n\n"
      "Stütz- und Startwert werden automatisch korrigiert!";
  const std::string F =
      "Der eingegebene Zielwert darf nicht unter dem Stützwert liegen.\n\nStützwert wird automatisch korrigiert!";
  const int S = TWippenFunktionUniversalwertgeber::TagStart;
  const int U = TWippenFunktionUniversalwertgeber::TagStuetz;
  const int Z = TWippenFunktionUniversalwertgeber::TagZiel;
  // A: start 149 pushes support to 150, which reaches the target 150, so the target goes to 151.
  // B: support 201, target 255 kept. C: support 1 under start 5 drops start to 0. D: support 40
  // lifts target to 41. E: target 10 puts support at 9 and start at 8. F: target 15 puts support
  // at 14. Start 253 gives support 254.
  const std::vector<Fall> faelle = {
      {"A: start over support and target", 0, 127, 150, S, 149, 149, 150, 151, A},
      {"B: start over support", 0, 127, 255, S, 200, 200, 201, 255, B},
      {"C: support under start", 5, 20, 30, U, 1, 0, 1, 30, C},
      {"D: support over target", 5, 20, 30, U, 40, 5, 40, 41, D},
      {"E: target under support and start", 10, 20, 30, Z, 10, 8, 9, 10, E},
      {"F: target under support", 10, 20, 30, Z, 15, 10, 14, 15, F},
      {"start within the range", 10, 20, 30, S, 15, 15, 20, 30, ""},
      {"support within the range", 10, 20, 30, U, 25, 10, 25, 30, ""},
      {"target within the range", 10, 20, 30, Z, 200, 10, 20, 200, ""},
      {"start 253 at the top", 0, 127, 255, S, 253, 253, 254, 255, B},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    auto f = Neu<TWippenFunktionUniversalwertgeber>();
    // The values are set directly before Zeigen, so the rows show them.
    f->nStartWert = fall.start;
    f->nStuetzWert = fall.stuetz;
    f->nZielWert = fall.ziel;
    Zeigen(*f);
    // Cleared after Zeigen, so only boxes from the spin count.
    boxen.Gezeigt.clear();
    ASSERT_TRUE(Spin(fall.tag, fall.eingabe));
    ASSERT_NE(Satz(*f), nullptr);
    EXPECT_EQ(Satz(*f)->Param9, fall.nStart);
    EXPECT_EQ(Satz(*f)->Param10, fall.nStuetz);
    EXPECT_EQ(Satz(*f)->Param11, fall.nZiel);
    // With no correction, only WM_USER_AKTUALISIEREANDERE is posted and no rebuild is pending.
    if (fall.meldung.empty()) {
      EXPECT_TRUE(boxen.Gezeigt.empty());
      EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAndere}));
      EXPECT_FALSE(f->GetAktualisierungAusstehend());
    } else {
      // A correction shows one warning box with MB_OK and MB_ICONWARNING, posts
      // WM_USER_AKTUALISIEREANSICHT and leaves a rebuild pending.
      ASSERT_EQ(boxen.Gezeigt.size(), 1u);
      EXPECT_EQ(boxen.Gezeigt[0].Text, fall.meldung);
      EXPECT_EQ(boxen.Gezeigt[0].Caption, "Automatische Werteanpassung");
      EXPECT_EQ(boxen.Gezeigt[0].Flags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
      EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAnsicht}));
      EXPECT_TRUE(f->GetAktualisierungAusstehend());
    }
    wnd.ClearLog();
    wnd.Records.clear();
  }
}

TEST_F(Wippen, AfterACorrectionFurtherCellExitsOnlyAskForTheRebuild) {
  auto f = Neu<TWippenFunktionUniversalwertgeber>();
  Zeigen(*f);
  // Start 200 above support 127 forces a correction, so a rebuild is pending.
  ASSERT_TRUE(Spin(TWippenFunktionUniversalwertgeber::TagStart, 200));
  wnd.Pump();
  wnd.ClearLog();
  wnd.Records.clear();
  // The grid still shows the old rows: a further exit changes nothing.
  ASSERT_TRUE(Spin(8, 3));
  EXPECT_EQ(f->nAnzahlStufen, 10);
  EXPECT_TRUE(wnd.Records.empty());
  EXPECT_EQ(Gepostet(), (std::vector<UINT>{kAnsicht}));
  // Rebuilding the view ends it.
  Zeigen(*f);
  EXPECT_FALSE(f->GetAktualisierungAusstehend());
  // After Zeigen, the same spin is taken and stored in Param5.
  ASSERT_TRUE(Spin(8, 3));
  EXPECT_EQ(Satz(*f)->Param5, 3);
}
