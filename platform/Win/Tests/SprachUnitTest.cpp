#include <gtest/gtest.h>

#include "SprachUnit.h"

namespace {
// Unsorted on purpose, with a gap at 2 and 4.
constexpr TSprachText kTexte[] = {{3, "drei"}, {1, "eins"}, {5, "fünf"}};
}  // namespace

TEST(SprachUnit, LoadsOnceAndReleasesWithTheLastUser) {
  TSprachUnit unit(kTexte);
  EXPECT_EQ(unit.Text(1), "");  // not loaded yet

  unit.Initialize();
  EXPECT_TRUE(unit.Loaded());
  EXPECT_EQ(unit.Text(1), "eins");
  EXPECT_EQ(unit.Text(3), "drei");
  EXPECT_EQ(unit.Text(5), "fünf");
  for (int gap : {0, 2, 4, 6}) EXPECT_EQ(unit.Text(gap), "") << gap;

  unit.Initialize();  // a second user
  unit.Finalize();
  EXPECT_TRUE(unit.Loaded());
  EXPECT_EQ(unit.Text(3), "drei");
  unit.Finalize();  // the last user
  EXPECT_FALSE(unit.Loaded());
  EXPECT_EQ(unit.Text(3), "");

  unit.Initialize();  // a new start loads again
  EXPECT_EQ(unit.Text(1), "eins");
  unit.Finalize();
}

TEST(SprachUnit, UseHoldsTheTextsForItsLifetime) {
  TSprachUnit unit(kTexte);
  {
    TSprachUnitUse use(unit);
    EXPECT_EQ(unit.Text(5), "fünf");
  }
  EXPECT_FALSE(unit.Loaded());
}
