// Result texts, exceptions, byte order, language table and project id.
#include <EibResult.h>
#include <Ortszeit.h>
#include <SprIxarZielsystem.h>
#include <Swap.h>
#include <Zielsystem.h>
#include <ZielsystemException.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace IxarZielsystemD;

// Codes without a text fall back to "EibResult-0x" followed by the code as 32-bit hex. For
// example, 68 gives 0x0044 and -2 wraps to 0xFFFFFFFE.
TEST(EibResult, TextsAndFallback) {
  TEibResult r;
  EXPECT_EQ(r.Text(-1), "Special failure result from some functions.");
  EXPECT_EQ(r.Text(0), "No error");
  EXPECT_EQ(r.Text(42), "The manufacturer of the target device is not identical with the projected device manufacturer!");
  EXPECT_EQ(r.Text(34),
            "EIB not connected ! Please connect the communication port of your host computer with an EIB serial  "
            "interface.");
  EXPECT_EQ(r.Text(67), "warning: different PEI type.");
  EXPECT_EQ(r.Text(68), "EibResult-0x0044");
  EXPECT_EQ(r.Text(-2), "EibResult-0xFFFFFFFE");
}

TEST(EibLibResult, Texts) {
  TEibLibResult r;
  EXPECT_EQ(r.Text(0), "success");
  EXPECT_EQ(r.Text(1), "user break");
  EXPECT_EQ(r.Text(0x1203), "EIBLIB_RESULT: 0x1203=4611\norg=E_COM\ntyp=E_ERROR\nnum=3");
  EXPECT_EQ(r.Text(0x0105), "EIBLIB_RESULT: 0x0105=261\norg=???\ntyp=E_WARNING\nnum=5");
  EXPECT_EQ(r.Text(0x3302), "EIBLIB_RESULT: 0x3302=13058\norg=E_SERVICE\ntyp=E_FATAL\nnum=2");
  EXPECT_EQ(r.Text(-1), "EIBLIB_RESULT: 0xFFFFFFFF=-1\norg=???\ntyp=???\nnum=255");
}

// The empty third field still gets its own line feed, so the message always has exactly five.
TEST(EZielsystem, MessageJoinsSixFieldsWithFiveLineFeeds) {
  const EZielsystem e("Zielsystem", "Text", "", "Datei", "12", "TKlasse::Methode");
  EXPECT_STREQ(e.what(), "Zielsystem\nText\n\nDatei\n12\nTKlasse::Methode");
  EXPECT_EQ(std::count(e.Message().begin(), e.Message().end(), '\n'), 5);
  EXPECT_EQ(e.Detail, "");
  EXPECT_EQ(e.Funktion, "TKlasse::Methode");
  // Every target-system exception is one of the class library's.
  EXPECT_THROW(throw EBenutzerAbbruch("Benutzer-Abbruch"), Exception);
  EXPECT_STREQ(EPageChkSum("TDownloadEibPage::Uebertragung").what(), "TDownloadEibPage::Uebertragung");
}

// The bytes are stored most significant first. After the swap the value reads as written, so 12 34
// becomes 0x1234.
TEST(Swap, BigEndianInStorageOrder) {
  std::uint16_t w;
  const unsigned char b2[] = {0x12, 0x34};
  std::memcpy(&w, b2, 2);
  SwapUShort(&w);
  EXPECT_EQ(w, 0x1234);
  std::uint32_t d;
  const unsigned char b4[] = {0x00, 0x12, 0xAB, 0xCD};
  std::memcpy(&d, b4, 4);
  SwapULong(&d);
  EXPECT_EQ(d, 0x0012ABCDu);
}

// Distinct ids may share a text, as 2204 and 2252 do. Every id from 2200 to 2265 has a text, and
// ids outside that range give an empty string.
TEST(SprIxarZielsystem, TableByIdIncludingDuplicatesAndGaps) {
  EXPECT_EQ(SprIxarZielsystem(2200), "Adresse");
  EXPECT_EQ(SprIxarZielsystem(2204), "BCU ConfigDes lesen");
  EXPECT_EQ(SprIxarZielsystem(2252), "BCU ConfigDes lesen");
  EXPECT_EQ(SprIxarZielsystem(2244), "Das gewählte Medium ist nicht bekannt!");
  EXPECT_EQ(SprIxarZielsystem(2249), "pysikalische Adresse programmieren");
  EXPECT_EQ(SprIxarZielsystem(2265), "RS232-Zielsystem");
  EXPECT_EQ(SprIxarZielsystem(2199), "");
  EXPECT_EQ(SprIxarZielsystem(2266), "");
  for (int id = 2200; id <= 2265; ++id) EXPECT_FALSE(SprIxarZielsystem(id).empty()) << id;
}

TEST(MakeProjektID, Table) {
  struct Fall {
    tagOrtszeit zeit;
    std::uint32_t id;
  };
  // The expected values are computed in uint32, so the third case checks the same 32-bit cut as
  // the code.
  const Fall faelle[] = {
      {{2010, 3, 5, 8, 30, 15, 0}, 123498864u},
      {{2000, 1, 1, 0, 0, 0, 0}, 8192001u},
      // The date product passes bit 31 and is cut: 31 * 2099 * 12 << 12.
      {{2099, 12, 31, 23, 59, 59, 0}, static_cast<std::uint32_t>((31u * 2099u * 12u) << 12) + 24u * 60u * 60u},
  };
  for (const Fall& f : faelle) {
    // Each case replaces the clock source. The empty source after the loop restores normal time
    // for later tests, and EXPECT lets the loop reach it even when a case fails.
    SetOrtszeitQuelle([&] { return f.zeit; });
    EXPECT_EQ(TZielsystem::MakeProjektID(), f.id);
  }
  SetOrtszeitQuelle({});
}
