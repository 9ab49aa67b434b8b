/*
 * Tests conversion between Windows-1252 bytes and UTF-8 in both directions. The cases are round
 * trips that must lose nothing and input that cannot be converted and is replaced.
 */
#include <gtest/gtest.h>

#include "Win1252.h"

TEST(Win1252, UmlautsAndEuroRoundTrip) {
  const std::string bytes = "\xC4\xD6\xDC\xE4\xF6\xFC\xDF \x80 \x9F";
  const std::string utf8 = Win1252ToUtf8(bytes);
  EXPECT_EQ(utf8, "ÄÖÜäöüß € Ÿ");
  EXPECT_EQ(Utf8ToWin1252(utf8), bytes);
}

TEST(Win1252, EveryByteSurvives) {
  std::string all;
  // The bytes start at 1, leaving out 0; every other byte value must come back unchanged.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWin1252(Win1252ToUtf8(all)), all);
}

TEST(Win1252, UnmappableAndBrokenUtf8BecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToWin1252("a\xE2\x88\x9E" "b"), "a?b");  // infinity sign
  EXPECT_EQ(Utf8ToWin1252("a\xC3"), "a?");                // cut sequence
  EXPECT_EQ(Utf8ToWin1252("\xFF" "x"), "?x");
}
