/*
 * Tests fix the exact comma-separated line a record writes and how `Fill` reads lines back.
 * `NeueItems` and `Mit` build an expected line by item index, and `ExpectAlleFelderGleich`
 * compares all 41 fields of two records. The table-driven cases cover byte-for-byte round trips,
 * reading rules for bools, `Typ`, bad integers, blanks and quotes, and the refusal of short lines.
 * They also check that a refused line leaves the record unchanged, that `FeldGleich` matches field
 * names exactly and checks the value's type, and the fixed header lines.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DatenStruktur.h"

namespace {
// Items of a new record's line as they stand in the line.
std::vector<std::string> NeueItems() {
  // Item 1 is the Name written as six quote characters: a quoted item holding two doubled quotes,
  // which reads back as a Name of two quote characters.
  std::vector<std::string> items = {"0", "\"\"\"\"\"\""};
  // Items 2 to 24 are Typ, Parent, System, Next and Param1 to Param19 (4 + 19 = 23). The ten bools
  // follow at 25 to 34, String1 to String5 at 35 to 39, and "Ende" at 40, for 41 items.
  for (int i = 0; i < 23; ++i) items.push_back("0");
  for (int i = 0; i < 10; ++i) items.push_back("false");
  for (int i = 0; i < 5; ++i) items.push_back("");
  items.push_back("Ende");
  return items;
}

std::string Join(const std::vector<std::string>& items) {
  std::string line;
  // No trailing comma is added, so an empty item shows as two adjacent commas; this is how the
  // five empty strings appear before "Ende".
  for (std::size_t i = 0; i < items.size(); ++i) line += (i ? "," : "") + items[i];
  return line;
}

// A new record's line with some items replaced (index -> item as written).
std::string Mit(const std::map<int, std::string>& ersatz, int anzahl = 41) {
  std::vector<std::string> items = NeueItems();
  // Replacements are applied before the resize, so a replacement at an index at or beyond anzahl
  // is dropped. For example, anzahl 40 removes "Ende", and 39 also removes String5.
  for (const auto& [i, item] : ersatz) items[static_cast<std::size_t>(i)] = item;
  items.resize(static_cast<std::size_t>(anzahl));
  return Join(items);
}

void ExpectAlleFelderGleich(const TDatenStruktur& a, const TDatenStruktur& b) {
// The field name is streamed into the failure message, so a mismatch names the field that differs.
#define K47_FELD(f) EXPECT_EQ(a.f, b.f) << #f
  K47_FELD(Handle); K47_FELD(Name); K47_FELD(Typ); K47_FELD(Parent); K47_FELD(System); K47_FELD(Next);
  K47_FELD(Param1); K47_FELD(Param2); K47_FELD(Param3); K47_FELD(Param4); K47_FELD(Param5);
  K47_FELD(Param6); K47_FELD(Param7); K47_FELD(Param8); K47_FELD(Param9); K47_FELD(Param10);
  K47_FELD(Param11); K47_FELD(Param12); K47_FELD(Param13); K47_FELD(Param14); K47_FELD(Param15);
  K47_FELD(Param16); K47_FELD(Param17); K47_FELD(Param18); K47_FELD(Param19);
  K47_FELD(Bool1); K47_FELD(Bool2); K47_FELD(Bool3); K47_FELD(Bool4); K47_FELD(Bool5);
  K47_FELD(Bool6); K47_FELD(Bool7); K47_FELD(Bool8); K47_FELD(Bool9); K47_FELD(Bool10);
  K47_FELD(String1); K47_FELD(String2); K47_FELD(String3); K47_FELD(String4); K47_FELD(String5);
#undef K47_FELD
}
}  // namespace

TEST(TDatenStruktur, NewRecordLineAndItsEmptyNameOfTwoQuotes) {
  TDatenStruktur neu;
  const std::string line = neu.GetDatensatz();
  EXPECT_EQ(line,
            "0,\"\"\"\"\"\",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
            "false,false,false,false,false,false,false,false,false,false,,,,,,Ende");
  TDatenStruktur gelesen;
  gelesen.Fill(line);
  EXPECT_EQ(gelesen.Name, "\"\"");  // not empty: the text of two quotes
  EXPECT_EQ(gelesen.GetDatensatz(), line);
}

// Each record writes exactly this line, and reading the line gives every
// field back.
TEST(TDatenStruktur, LinesRoundTripByteForByte) {
  // `was` labels the scoped trace, `setze` changes fields of a fresh record, and `line` is the
  // exact line that record must write.
  struct Case {
    const char* was;
    std::function<void(TDatenStruktur&)> setze;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"comma in Name", [](auto& d) { d.Name = "a,b"; }, Mit({{1, "\"a,b\""}})},
      {"blank in Name", [](auto& d) { d.Name = " a b "; }, Mit({{1, "\" a b \""}})},
      {"quotes doubled", [](auto& d) { d.Name = "sag \"hi\""; }, Mit({{1, "\"sag \"\"hi\"\"\""}})},
      {"umlauts stay raw", [](auto& d) { d.Name = "Küche–Süd"; }, Mit({{1, "Küche–Süd"}})},
      {"comment sign and others raw", [](auto& d) { d.Name = "#x;'\x7F"; }, Mit({{1, "#x;'\x7F"}})},
      {"negative and extreme integers",
       [](auto& d) {
         // INT_MIN and INT_MAX are written in full decimal with a sign where needed, as the
         // expected items 0 and 24 show.
         d.Handle = INT_MIN;
         d.Typ = -1;
         d.Parent = -5;
         d.Param19 = INT_MAX;
       },
       Mit({{0, "-2147483648"}, {2, "-1"}, {3, "-5"}, {24, "2147483647"}})},
      {"bools", [](auto& d) { d.Bool1 = d.Bool10 = true; }, Mit({{25, "true"}, {34, "true"}})},
      {"control characters quoted",
       [](auto& d) {
         d.String1 = "a\tb";
         d.String2 = "\x01";
       },
       Mit({{35, "\"a\tb\""}, {36, "\"\x01\""}})},
      {"line breaks quoted", [](auto& d) { d.String5 = "x\r\ny\n"; }, Mit({{39, "\"x\r\ny\n\""}})},
      {"String5 and typical fields",
       [](auto& d) {
         d.Handle = 17;
         d.Name = "Taste 1";
         d.Typ = 6905;
         d.Parent = 3;
         d.System = 1;
         d.Next = 18;
         d.Param1 = 101;
         d.Param3 = -1;
         d.Bool3 = true;
         d.String4 = "vier";
         d.String5 = "fünf";
       },
       Mit({{0, "17"}, {1, "\"Taste 1\""}, {2, "6905"}, {3, "3"}, {4, "1"}, {5, "18"}, {6, "101"},
            {8, "-1"}, {27, "true"}, {38, "vier"}, {39, "fünf"}})},
  };
  // Each case is checked three ways: the record writes the line, the line reads back to equal
  // fields, and the read record writes the same line again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.was);
    TDatenStruktur ds;
    c.setze(ds);
    EXPECT_EQ(ds.GetDatensatz(), c.line);
    TDatenStruktur gelesen;
    gelesen.Fill(c.line);
    if (ds.Name.empty()) ds.Name = "\"\"";  // an empty Name reads back as two quotes
    ExpectAlleFelderGleich(gelesen, ds);
    EXPECT_EQ(gelesen.GetDatensatz(), c.line);
  }
}

TEST(TDatenStruktur, ReadingRules) {
  struct Case {
    const char* was;
    std::string line;
    std::function<void(const TDatenStruktur&)> pruefe;
  };
  const std::vector<Case> cases = {
      {"TRUE is true, True and 1 are false", Mit({{25, "TRUE"}, {26, "True"}, {27, "1"}, {28, "true"}}),
       [](auto& d) {
         EXPECT_TRUE(d.Bool1);
         EXPECT_FALSE(d.Bool2);
         EXPECT_FALSE(d.Bool3);
         EXPECT_TRUE(d.Bool4);
       }},
      {"Typ cut to 16 bits", Mit({{2, "70000"}}), [](auto& d) { EXPECT_EQ(d.Typ, 4464); }},
      {"Typ 65535 is -1", Mit({{2, "65535"}}), [](auto& d) { EXPECT_EQ(d.Typ, -1); }},
      {"bad integers read as 0", Mit({{0, "12a"}, {3, "0x10"}, {4, "99999999999"}, {5, "-"}, {6, "+7"}}),
       [](auto& d) {
         EXPECT_EQ(d.Handle, 0);
         EXPECT_EQ(d.Parent, 0);
         EXPECT_EQ(d.System, 0);
         EXPECT_EQ(d.Next, 0);
         EXPECT_EQ(d.Param1, 7);
       }},
      {"40 items without end marker", Mit({{0, "9"}, {39, "last"}}, 40),
       [](auto& d) {
         EXPECT_EQ(d.Handle, 9);
         EXPECT_EQ(d.String5, "last");
       }},
      {"items after the end marker ignored", Mit({{39, "s5"}}) + ",x,y", [](auto& d) { EXPECT_EQ(d.String5, "s5"); }},
      {"blanks around unquoted items lost", "  " + Mit({{0, "4 "}, {1, " Otto\t"}}) + " ",
       [](auto& d) {
         EXPECT_EQ(d.Handle, 4);
         EXPECT_EQ(d.Name, "Otto");
       }},
      {"trailing comma adds one empty item", Mit({{38, "s4"}}, 39) + ",",
       [](auto& d) {
         EXPECT_EQ(d.String4, "s4");
         EXPECT_EQ(d.String5, "");
       }},
      {"quoted item ends at the undoubled quote and may be followed at once", Mit({{35, "\"a\"b"}}, 40),
       [](auto& d) {  // "a" and b become two items, shifting the rest by one
         EXPECT_EQ(d.String1, "a");
         EXPECT_EQ(d.String2, "b");
       }},
      {"missing closing quote: the rest without its last character", Mit({{39, "\"abc,d"}}, 40),
       [](auto& d) { EXPECT_EQ(d.String5, "abc,"); }},
      {"missing closing quote after a doubled one", Mit({{39, "\"x\"\"y"}}, 40),
       [](auto& d) { EXPECT_EQ(d.String5, "x\""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.was);
    TDatenStruktur ds;
    ds.Fill(c.line);
    c.pruefe(ds);
  }
}

// A line with too few items throws `E_DatenStruktur`. The message names the first item as Handle
// and the second as Name when they exist; a blank or empty line gives an empty message.
TEST(TDatenStruktur, ShortLinesAreRefusedWithHandleAndNameAndTheRecordStays) {
  struct Case {
    std::string line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {Mit({{0, "7"}, {1, "Otto"}}, 39), "TDatenStruktur::Fill(String Datensatz)\nHandle: 7\nName  : Otto"},
      {"abc", "TDatenStruktur::Fill(String Datensatz)\nHandle: abc"},
      {"   ", ""},
      {"", ""},
      {std::string("1,2\0,3", 6), "TDatenStruktur::Fill(String Datensatz)\nHandle: 1\nName  : 2"},
  };
  for (const Case& c : cases) {
    TDatenStruktur ds;
    ds.Handle = 5;
    ds.Name = "vorher";
    try {
      ds.Fill(c.line);
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const E_DatenStruktur& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Fill assigns no field before refusing, so the values set before the call remain.
    EXPECT_EQ(ds.Handle, 5);
    EXPECT_EQ(ds.Name, "vorher");
  }
}

// FeldGleich accepts a field only by its exact, case-sensitive name and only with a value of that
// field's type. Typ alone also accepts a 16-bit value. Every refusal, whatever its cause, throws
// "Feld nicht vorhanden: " followed by the name.
TEST(TDatenStruktur, FeldGleichAcceptsItsFamilyOnly) {
  TDatenStruktur ds;
  ds.Handle = 1;
  ds.Typ = -2;
  ds.Param19 = 19;
  ds.Name = "N";
  ds.String4 = "S4";
  ds.Bool10 = true;

  EXPECT_TRUE(ds.FeldGleich("Handle", 1));
  EXPECT_TRUE(ds.FeldGleich("Typ", -2));  // widened from 16 bits
  // 65534 is compared as an int against Typ widened to -2, so the two differ.
  EXPECT_FALSE(ds.FeldGleich("Typ", 65534));
  EXPECT_TRUE(ds.FeldGleich("Typ", static_cast<std::int16_t>(-2)));
  EXPECT_TRUE(ds.FeldGleich("Param19", 19));
  EXPECT_TRUE(ds.FeldGleich("Name", "N"));
  EXPECT_TRUE(ds.FeldGleich("String4", std::string("S4")));
  EXPECT_FALSE(ds.FeldGleich("String4", "s4"));
  EXPECT_TRUE(ds.FeldGleich("Bool10", true));
  EXPECT_FALSE(ds.FeldGleich("Bool9", true));

  const std::vector<std::pair<std::string, std::function<void()>>> refused = {
      {"String5", [&] { ds.FeldGleich("String5", "x"); }},
      {"Bool1", [&] { ds.FeldGleich("Bool1", 0); }},
      {"typ", [&] { ds.FeldGleich("typ", 0); }},
      {"Param1", [&] { ds.FeldGleich("Param1", static_cast<std::int16_t>(0)); }},
      {"Param20", [&] { ds.FeldGleich("Param20", 0); }},
      {"Param01", [&] { ds.FeldGleich("Param01", 0); }},
      {"Handle", [&] { ds.FeldGleich("Handle", "1"); }},
      {"Bool11", [&] { ds.FeldGleich("Bool11", false); }},
      {"Name", [&] { ds.FeldGleich("Name", true); }},
  };
  for (const auto& [name, call] : refused) {
    try {
      call();
      ADD_FAILURE() << "accepted " << name;
    } catch (const E_DatenStruktur& e) {
      EXPECT_EQ(e.Message(), "Feld nicht vorhanden: " + name);
    }
  }
}

TEST(TDatenStruktur, HeaderAndMakerLines) {
  TDatenStruktur ds;
  // The header starts with '#' and lists the 40 field names followed by "Endekennung", in the same
  // order as the items of a record line.
  EXPECT_EQ(ds.GetKopfzeile(),
            "#Handle,Name,Typ,Parent,System,Next,Param1,Param2,Param3,Param4,Param5,Param6,Param7,Param8,"
            "Param9,Param10,Param11,Param12,Param13,Param14,Param15,Param16,Param17,Param18,Param19,Bool1,"
            "Bool2,Bool3,Bool4,Bool5,Bool6,Bool7,Bool8,Bool9,Bool10,String1,String2,String3,String4,String5,"
            "Endekennung");
  EXPECT_EQ(ds.GetKommentarzeile(), "#Ulvo Dorivurizu GmbH");
}
