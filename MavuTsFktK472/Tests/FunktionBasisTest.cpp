/*
 * Tests of the function base, driven through TTestFunktion on a fake main window: the button side,
 * the LED mode the base reports, value checking, what the constructor takes over, and texts of the
 * language unit. Each test builds its own window and function, so no state passes from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <FakeMainWindow.h>

#include "Sprmavumodults.h"
#include "TestFunktionen.h"

using namespace MavuTsFktK472;

TEST(FunktionBasis, ButtonSideStartsUnsetAndTakesWhatTheButtonSets) {
  TFakeMainWindow wnd;
  TTestFunktion f(&wnd, 1, 5, "F", 0);
  // A new function has no side yet; -1 is also a value it can be set back to, which the loop at
  // the end confirms.
  EXPECT_EQ(f.GetTastenSeite(), -1);
  for (int seite : {0, 1, -1}) {
    f.SetTastenSeite(seite);
    EXPECT_EQ(f.GetTastenSeite(), seite);
  }
}

TEST(FunktionBasis, HiddenFromTheTreeAndTheLedModeOfTheBaseStaysAlwaysOff) {
  TFakeMainWindow wnd;
  TTestFunktion f(&wnd, 1, 5, "F", 0);
  EXPECT_FALSE(f.IsVisible());
  // Every mode from 0 to 6 is offered, but the base answers efslImmerAus each time. Only derived
  // classes with an LED field report a different mode.
  for (int mode = 0; mode <= 6; ++mode) {
    f.SetFktStatusLed(static_cast<TEnumFktStatusLed>(mode));
    EXPECT_EQ(f.GetFktStatusLed(), T_DB_EnumFunktionBasis::efslImmerAus) << mode;
  }
}

TEST(FunktionBasis, CheckFunctionValuesFindsNothingWithOrWithoutApplying) {
  TFakeMainWindow wnd;
  TTestFunktion f(&wnd, 1, 5, "F", 0);
  for (bool apply : {false, true}) {
    // changed starts true, so the check below proves that CheckFunctionValues clears it rather
    // than leaving it untouched.
    bool changed = true;
    EXPECT_TRUE(f.CheckFunctionValues(changed, apply));
    EXPECT_FALSE(changed);
  }
}

TEST(FunktionBasis, TheBaseTakesTheConstructorArgumentsAndGetsAHandle) {
  TFakeMainWindow wnd;
  TTestFunktion f(&wnd, 3, 9, "Schalten", 0);
  EXPECT_EQ(f.System, 3);
  EXPECT_EQ(f.GetParent(), 9);
  EXPECT_EQ(f.GetName(false), "Schalten");
  // A Handle of 0 asks for a fresh handle, which comes out positive. A nonzero Handle, as with g
  // below, is kept as given.
  EXPECT_GT(f.Handle, 0);
  TTestFunktion g(&wnd, 3, 9, "Schalten", 4711);
  EXPECT_EQ(g.Handle, 4711);
}

TEST(FunktionBasis, StatusLedTexts) {
  const std::pair<int, const char*> texte[] = {
      {SPR_LED_IMMER_AUS, "Immer AUS"},
      {SPR_LED_IMMER_EIN, "Immer EIN"},
      {SPR_LED_STATUS, "Statusanzeige (Schaltobjekt)"},
      {SPR_LED_STATUS_INVERTIERT, "Invertierte Statusanzeige (Schaltobjekt)"},
      {SPR_LED_BETAETIGUNG, "Betätigungsanzeige"},
      {SPR_LED_TASTENFKT_AKTIV, "Anzeige Tastenfunktion aktiv"},
      {SPR_LED_TASTENFKT_INAKTIV, "Anzeige Tastenfunktion inaktiv"},
  };
  // The id is streamed on failure, so a wrong row points straight to its text constant.
  for (const auto& [id, text] : texte) EXPECT_EQ(Sprmavumodults::Text(id), text) << id;
}

// The rows the library's unit shares with the program's unit of the same name.
TEST(FunktionBasis, TheLanguageUnitHoldsTheRowsItSharesWithTheProgram) {
  EXPECT_EQ(Sprmavumodults::Text(12000), "Move-Step");
  EXPECT_EQ(Sprmavumodults::Text(12003), "Komfortbetrieb");
}
