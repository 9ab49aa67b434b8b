/*
 * Checks the conversion helpers against tables of cases: floats and integers to a two-byte code
 * for each kind, percent to byte, bit-field writes through both SetBits overloads, and the
 * language texts across an init and exit cycle. Each row streams its inputs, so a failing case
 * names itself.
 */
#include <gtest/gtest.h>

#include "Funktionen.h"
#include "Sprk472compiler.h"

using namespace K472Compiler;

TEST(Funktionen, FloatToEibFloatTable) {
  struct Fall {
    float value;
    std::uint8_t kind;
    std::uint16_t code;
  };
  // Kind 0 saturates at 0x7FFE and 0xF801. Kinds 1 and 2 give 0 outside their accepted range, and
  // kind 3 always gives 0. Values are rounded before the range check: 40.4 still codes like 40,
  // while 40.5 gives 0.
  const Fall faelle[] = {
      {0.0f, 0, 0x0000},      {20.0f, 0, 0x07D0},     {21.5f, 0, 0x0C33},      {-5.0f, 0, 0x860C},
      {-0.5f, 0, 0x87CE},     {0.006f, 0, 0x0000},    {0.007f, 0, 0x0001},     {20.49f, 0, 0x0C00},
      {-20.49f, 0, 0x8C00},   {670760.96f, 0, 0x7FFE}, {700000.0f, 0, 0x7FFE}, {-700000.0f, 0, 0xF801},
      {0, 1, 0x0800},         {1, 1, 0x0832},         {21, 1, 0x0C1A},         {40, 1, 0x0FD0},
      {41, 1, 0},             {-1, 1, 0},             {40.4f, 1, 0x0FD0},      {40.5f, 1, 0},
      {49, 2, 0x3800},        {50, 2, 0x3828},        {650, 2, 0x39FC},        {700, 2, 0x3A24},
      {1500, 2, 0x3C94},      {1501, 2, 0},           {20.0f, 3, 0},           {1e30f, 1, 0},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(FloatToEibFloat(f.value, f.kind), f.code) << f.value << " kind " << int(f.kind);
  }
  // The integer path must match the float path for the same value.
  EXPECT_EQ(IntToEibFloat(21, 1), 0x0C1A);
  EXPECT_EQ(IntToEibFloat(-5, 0), 0x860C);
  // A value beyond single precision is taken as the float it becomes.
  EXPECT_EQ(IntToEibFloat(16777217, 0), FloatToEibFloat(16777216.0f, 0));
}

TEST(Funktionen, ProzentToByteTable) {
  // The result is rounded to the nearest step of 255/100. For example, 50 gives 127.5, which
  // becomes 128, and 1 gives 2.55, which becomes 3. Anything above 100 gives 0.
  const std::pair<int, int> faelle[] = {{0, 0}, {1, 3}, {10, 26}, {50, 128}, {99, 252}, {100, 255}, {101, 0}, {255, 0}};
  for (auto [p, b] : faelle) EXPECT_EQ(ProzentToByte(static_cast<std::uint8_t>(p)), b) << p;
}

TEST(Funktionen, SetBitsTable) {
  struct Fall {
    std::uint8_t byte;
    int width, shift;
    std::uint8_t value, result;
  };
  // The value is masked to the field width before the shift: 0xFF with width 2 and shift 1 gives
  // 0x03 << 1 = 0x06. A width above 8 acts as 8, and a width of zero or less, or a shift of 8,
  // leaves the byte untouched.
  const Fall faelle[] = {
      {0xFF, 2, 5, 0, 0x9F},  // field cleared, the rest kept
      {0x00, 3, 6, 7, 0xC0},  // the third bit is pushed out
      {0x00, 8, 0, 0xA5, 0xA5}, {0x00, 9, 0, 0xA5, 0xA5},
      {0x5A, 0, 3, 0xFF, 0x5A}, {0x5A, -1, 3, 0xFF, 0x5A},
      {0x00, 2, 1, 0xFF, 0x06}, {0x81, 4, 8, 0xF, 0x81},
  };
  for (const Fall& f : faelle) {
    std::uint8_t b = f.byte;
    // The pointer and reference overloads must give the same byte.
    TFunktionen::SetBits(&b, f.width, f.shift, f.value);
    EXPECT_EQ(b, f.result) << int(f.byte) << " " << f.width << " " << f.shift;
    std::uint8_t r = f.byte;
    TFunktionen::SetBits(r, f.width, f.shift, f.value);
    EXPECT_EQ(r, f.result);
  }
}

TEST(Sprk472compiler, TextsAreLoadedWithTheLibraryAndSurviveRepeatedInit) {
  // The texts are readable before any init call.
  EXPECT_EQ(SprText(21001), "Compiler");
  EXPECT_EQ(SprText(21025), "Compilerdaten auffüllen");
  EXPECT_EQ(SprText(21052), "Projekt-ID erstellen");
  EXPECT_EQ(SprText(21010), "");  // in the range, never shown
  // An init and exit cycle must not drop the loaded texts.
  InitSprk472compiler();
  ExitSprk472compiler();
  EXPECT_EQ(SprText(21003), "BCU Firmware einlesen");
}
