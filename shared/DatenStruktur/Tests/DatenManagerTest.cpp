/*
 * Tests the record manager over TDatenStruktur with records built in code and turned into
 * Windows-1252 record text behind the fixed header. The tests read that text back through streams,
 * buffers and files. They check which lines become records and that the manager's keys follow line
 * order. They check that filtered children and copies write their changes back into the parent
 * when deleted, and how Find and Sort choose and order records. They check the saved layout, and
 * that texts with commas, quotes, non-ASCII characters and line breaks read back to the same
 * records and the same text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "DatenManager.h"
#include "Win1252.h"
#include "WinUser.h"

namespace {
using TManager = TDatenManager<TDatenStruktur>;

// Holds the header line and the comment line, each ending in CR LF; the tests expect a manager
// with no records to save exactly this text.
const std::string kKopf =
    "#Handle,Name,Typ,Parent,System,Next,Param1,Param2,Param3,Param4,Param5,Param6,Param7,Param8,"
    "Param9,Param10,Param11,Param12,Param13,Param14,Param15,Param16,Param17,Param18,Param19,Bool1,"
    "Bool2,Bool3,Bool4,Bool5,Bool6,Bool7,Bool8,Bool9,Bool10,String1,String2,String3,String4,String5,"
    "Endekennung\r\n#Ulvo Dorivurizu GmbH\r\n";

// Every field that is not passed stays at the constructor's zero, false or empty value.
TDatenStruktur Rec(int handle, const std::string& name = "", short typ = 0, int parent = 0) {
  TDatenStruktur ds;
  ds.Handle = handle;
  ds.Name = name;
  ds.Typ = typ;
  ds.Parent = parent;
  return ds;
}

// Takes its record by value because GetDatensatz is not const.
std::string Zeile(TDatenStruktur ds) { return ds.GetDatensatz(); }

std::string Bytes(const TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// The stream s is destroyed on return, so the manager is used only with what its constructor took
// from it.
std::unique_ptr<TManager> Lies(const std::string& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return std::make_unique<TManager>(&s);
}

// GetDatensatz yields UTF-8, and the record text is stored in Windows-1252, so each line is
// converted before CR LF is added.
std::unique_ptr<TManager> Aus(const std::vector<TDatenStruktur>& records) {
  std::string text = kKopf;
  for (TDatenStruktur ds : records) text += Utf8ToWin1252(ds.GetDatensatz()) + "\r\n";
  return Lies(text);
}

// The walk of a manager, as Handles.
std::vector<int> Handles(TManager& m) {
  std::vector<int> out;
  // Walks the manager's own cursor: GetFirst restarts it and GetNext gives nullptr at the end.
  for (TDatenStruktur* ds = m.GetFirst(); ds; ds = m.GetNext()) out.push_back(ds->Handle);
  return out;
}

// The davor lines go between the header and the records and the danach lines after them, as the
// layout test expects.
std::string Text(TManager& m, TStringList* davor = nullptr, TStringList* danach = nullptr) {
  TMemoryStream s;
  m.SaveToStream(&s, davor, danach);
  return Bytes(s);
}

// Exposes the keys of a manager read from text.
struct Probe : TManager {
  using TManager::TManager;
  // The keys are the numbers of the record lines in reading order (1, 2, 3 ...), not the Handles.
  std::vector<int> Keys() const {
    std::vector<int> k;
    for (const auto& e : Daten) k.push_back(e.first);
    return k;
  }
  // Moves a record into the map of deleted records.
  void Loesche(int key) {
    // The key must be present in Daten, because the result of find is dereferenced without a
    // check.
    Geloescht.insert(*Daten.find(key));
    Daten.erase(key);
  }
};

// Binary mode keeps CR LF and the Windows-1252 bytes exactly as stored, so the file comparison is
// byte for byte.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(TDatenManager, KeysFollowTheLinesSkippingEmptyAndCommentLines) {
  // Mixes a blank line, a comment holding a lone quote, an LF CR pair, a lone CR and then a NUL;
  // the record for Handle 99 lies after the NUL.
  const std::string text = kKopf + "\r\n" + Zeile(Rec(30)) + "\r\n#Kommentar \"\r\n\r\n" + Zeile(Rec(10)) +
                           "\n\r" + Zeile(Rec(20)) + "\r" + std::string("\0", 1) + Zeile(Rec(99)) + "\r\n";
  TMemoryStream s;
  s.Write(text.data(), static_cast<std::int64_t>(text.size()));
  Probe m(&s);
  // There are three records with keys 1..3 in line order, while their Handles 30, 10 and 20 keep
  // the line order, not numeric order.
  EXPECT_EQ(m.Keys(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Handles(m), (std::vector<int>{30, 10, 20}));  // the text ends at the NUL
  EXPECT_EQ(m.GetCount(), 3);
  EXPECT_EQ(m.GetNext(), nullptr);  // the walk is over
}

TEST(TDatenManager, ConstructionFailures) {
  try {
    // A null stream is expected to throw E_DatenManager with an empty message.
    TManager m(static_cast<TMemoryStream*>(nullptr));
    ADD_FAILURE();
  } catch (const E_DatenManager& e) {
    EXPECT_EQ(e.Message(), "");
  }
  // A null buffer with a nonzero length and a negative length are refused as well.
  EXPECT_THROW(TManager(nullptr, 5), E_DatenManager);
  EXPECT_THROW(TManager("x", -1), E_DatenManager);
  try {
    // The second record line has only 3 items, so Fill's message is expected to come through
    // unchanged inside E_DatenManager.
    Lies(kKopf + Zeile(Rec(1)) + "\r\n7,Otto,1\r\n");
    ADD_FAILURE();
  } catch (const E_DatenManager& e) {
    EXPECT_EQ(e.Message(), "TDatenStruktur::Fill(String Datensatz)\nHandle: 7\nName  : Otto");
  }
}

TEST(TDatenManager, BufferConstructorReadsExactlyTheLength) {
  const std::string text = kKopf + Zeile(Rec(1)) + "\r\n" + Zeile(Rec(2));
  // The length stops exactly after the CR LF of the first record, so the second record line is
  // never read.
  TManager m(text.data(), static_cast<int>(text.size() - Zeile(Rec(2)).size()));
  EXPECT_EQ(Handles(m), std::vector<int>{1});
  TManager leer("", 0);
  EXPECT_EQ(leer.GetFirst(), nullptr);
}

TEST(TDatenManager, ChangesInFilteredChildrenWriteBackOneLevelPerDeletion) {
  // Typ 6905 picks Handles 1, 3 and 4; Parent 3 picks Handles 1, 2 and 4.
  auto m = Aus({Rec(1, "a", 6905, 3), Rec(2, "b", 806, 3), Rec(3, "c", 6905, 4), Rec(4, "d", 6905, 3)});
  TManager* kind = m->Filter("Typ", 6905);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(Handles(*kind), (std::vector<int>{1, 3, 4}));
  // Only the child's records change here; the parent is expected to see the change after the child
  // is deleted.
  for (TDatenStruktur* ds = kind->GetFirst(); ds; ds = kind->GetNext()) ds->Param3 = ds->Handle * 10;

  // The grandchild filters the child, so only Handles 1 and 4 are both Typ 6905 and Parent 3.
  TManager* enkel = kind->Filter("Parent", 3);
  EXPECT_EQ(Handles(*enkel), (std::vector<int>{1, 4}));
  enkel->GetFirst()->Name = "neu";
  delete enkel;  // into the child only
  EXPECT_EQ(m->GetFirst()->Name, "a");
  EXPECT_EQ(kind->GetFirst()->Name, "neu");

  // Deleting the child carries both its own Param3 values and the Name it received from the
  // grandchild into m. Record 2 was never in the child, so its Param3 stays 0.
  delete kind;
  std::vector<int> param3;
  std::vector<std::string> names;
  for (TDatenStruktur* ds = m->GetFirst(); ds; ds = m->GetNext()) {
    param3.push_back(ds->Param3);
    names.push_back(ds->Name);
  }
  EXPECT_EQ(param3, (std::vector<int>{10, 0, 30, 40}));
  EXPECT_EQ(names, (std::vector<std::string>{"neu", "b", "c", "d"}));

  // The 16-bit form filters by Typ alike; an empty result is a child too.
  TManager* typ16 = m->Filter("Typ", static_cast<std::int16_t>(806));
  EXPECT_EQ(Handles(*typ16), std::vector<int>{2});
  TManager* leer = m->Filter("Parent", 77);
  ASSERT_NE(leer, nullptr);
  EXPECT_EQ(leer->GetCount(), 0);
  // Deleting the parent deletes children still alive, writing them back.
  typ16->GetFirst()->Param5 = 5;
  // typ16 and leer were never deleted by the test; resetting m must handle them and carry record
  // 2's Param5 back.
  m.reset();
}

TEST(TDatenManager, WriteBackRemovesDeletedRecordsAndIgnoresUnknownKeys) {
  auto m = Aus({Rec(1), Rec(2), Rec(3)});
  // Key 9 is unknown to m, and key 3 carries the only changed field.
  TManager::TMap kopie = {{2, Rec(2)}, {3, Rec(3)}, {9, Rec(9)}};
  kopie[3].Param1 = 33;
  auto* kind = new Probe(kopie, m.get());
  // Moving key 2 into the deleted map makes m drop the record with that key when the child is
  // deleted.
  kind->Loesche(2);
  delete kind;
  EXPECT_EQ(Handles(*m), (std::vector<int>{1, 3}));  // key 9 is not carried over
  TDatenStruktur ds;
  ASSERT_TRUE(m->Find("Handle", 3, ds));
  EXPECT_EQ(ds.Param1, 33);
}

TEST(TDatenManager, ChildCopyWritesBackWhenDeleted) {
  auto m = Aus({Rec(1), Rec(2)});
  // The copy constructor makes a child of m, so its changes reach m only on delete.
  auto* kopie = new TManager(*m);
  EXPECT_EQ(Handles(*kopie), (std::vector<int>{1, 2}));
  kopie->GetFirst()->Param1 = 11;
  EXPECT_EQ(m->GetFirst()->Param1, 0);
  delete kopie;
  EXPECT_EQ(m->GetFirst()->Param1, 11);
}

TEST(TDatenManager, FilterRefusals) {
  auto m = Aus({Rec(1, "a", 6905), Rec(2, "b", 806)});
  m->GetFirst()->Param1 = 101;
  try {
    // The 16-bit Filter knows only Typ; the record's exception passes through without being
    // wrapped in E_DatenManager.
    m->Filter("Param1", static_cast<std::int16_t>(101));
    ADD_FAILURE();
  } catch (const E_DatenStruktur& e) {
    EXPECT_EQ(e.Message(), "Feld nicht vorhanden: Param1");
  }
  EXPECT_THROW(m->Filter("Bool1", 1), E_DatenStruktur);
  TManager* p1 = m->Filter("Param1", 101);
  EXPECT_EQ(Handles(*p1), std::vector<int>{1});
  delete p1;

  std::vector<std::string> shown;
  // Catches the message boxes: each of the field names "0" and "" should show one box with flags
  // 0, and Filter should return nullptr.
  SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT flags) {
    shown.push_back(text + "|" + caption + "|" + std::to_string(flags));
    return IDOK;
  });
  EXPECT_EQ(m->Filter("0", 6905), nullptr);
  EXPECT_EQ(m->Filter("", static_cast<std::int16_t>(1)), nullptr);
  SetMessageBoxHandler(nullptr);
  const std::string expected =
      "Bitte Funktion TDatenManager<T>::FilterFeldName benutzen, bnis diese hier repariert ist.\nDanke!"
      "|TDatenManager<T>::FilterStandard|0";
  EXPECT_EQ(shown, (std::vector<std::string>{expected, expected}));
}

TEST(TDatenManager, FindTakesTheFirstMatchInKeyOrder) {
  auto m = Aus({Rec(5, "x", 1, 2), Rec(17, "y", 1, 3), Rec(8, "z", 1, 3)});
  TDatenStruktur ds;
  // Find with the name "" or "0" is expected to look up by Handle.
  EXPECT_TRUE(m->Find("", 17, ds));
  EXPECT_EQ(ds.Name, "y");
  EXPECT_TRUE(m->Find("0", 8, ds));
  EXPECT_EQ(ds.Name, "z");
  // Handles 17 and 8 both have Parent 3; 17 sits on the earlier line and so has the lower key,
  // which makes it the first match.
  EXPECT_TRUE(m->Find<int>("Parent", 3, ds));
  EXPECT_EQ(ds.Handle, 17);

  TDatenStruktur unberuehrt = Rec(42, "bleibt");
  // A failed Find must leave the output record untouched.
  EXPECT_FALSE(m->Find("Parent", 9, unberuehrt));
  EXPECT_EQ(unberuehrt.Handle, 42);
  EXPECT_EQ(unberuehrt.Name, "bleibt");
  EXPECT_THROW(m->Find("Name", 1, ds), E_DatenStruktur);
}

TEST(TDatenManager, SortIsStableAscendingAndWalksCopies) {
  struct Case {
    const char* feld;
    std::vector<TDatenStruktur> records;
    std::vector<int> order;
  };
  TDatenStruktur p1 = Rec(1), p2 = Rec(2), p3 = Rec(3);
  p1.Param19 = 5;
  p2.Param19 = -7;
  p3.Param19 = 5;
  TDatenStruktur s1 = Rec(1), s2 = Rec(2), s3 = Rec(3);
  s1.String4 = "Abc";
  s2.String4 = "Ab";
  s3.String4 = "";
  // The expected orders are byte-wise ascending and stable: "A" < "B" < "B" < "a" gives 3, 1, 4, 2
  // with record 1 ahead of 4. Param19 values of -7, 5 and 5 give 2, 1, 3.
  const std::vector<Case> cases = {
      {"Name", {Rec(1, "B"), Rec(2, "a"), Rec(3, "A"), Rec(4, "B")}, {3, 1, 4, 2}},
      // Stored bytes: en dash 0x96 < a-umlaut 0xE4 < y-diaeresis 0xFF.
      {"Name", {Rec(1, "ÿ"), Rec(2, "ä"), Rec(3, "–")}, {3, 2, 1}},
      {"Typ", {Rec(1, "", 5), Rec(2, "", -1), Rec(3, "", 0)}, {2, 3, 1}},
      {"Handle", {Rec(9), Rec(-3), Rec(4)}, {-3, 4, 9}},
      {"Param19", {p1, p2, p3}, {2, 1, 3}},
      {"String4", {s1, s2, s3}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feld);
    auto m = Aus(c.records);
    m->Sort(c.feld);
    EXPECT_EQ(Handles(*m), c.order);
  }

  auto m = Aus({Rec(2, "b"), Rec(1, "a")});
  const std::string vorher = Text(*m);
  m->Sort("Name");
  // GetFirst now yields the sorted walk's copy: the change shows on the next GetFirst, but the
  // saved text keeps the unsorted records.
  m->GetFirst()->Param1 = 99;  // a copy: the records and their text stay
  EXPECT_EQ(Text(*m), vorher);
  EXPECT_EQ(m->GetFirst()->Param1, 99);
}

TEST(TDatenManager, SortByUnsortableFieldFailsOnlyWithTwoRecords) {
  for (const char* feld : {"String5", "Bool1", "Foo"}) {
    SCOPED_TRACE(feld);
    // With 0 or 1 records no comparison takes place, so even an unknown field name is not noticed.
    for (std::size_t n : {0u, 1u}) {
      std::vector<TDatenStruktur> recs;
      for (std::size_t i = 0; i < n; ++i) recs.push_back(Rec(static_cast<int>(i + 1)));
      EXPECT_NO_THROW(Aus(recs)->Sort(feld));
    }
    try {
      Aus({Rec(1), Rec(2)})->Sort(feld);
      ADD_FAILURE();
    } catch (const E_DatenStruktur& e) {
      EXPECT_EQ(e.Message(), std::string("Feld nicht vorhanden: ") + feld);
    }
  }
}

TEST(TDatenManager, SaveToStreamLayout) {
  // The stream already holds 5 bytes; after saving it must hold exactly the header and be
  // positioned at 0.
  auto m = Aus({});
  TMemoryStream s;
  s.Write("altes", 5);
  m->SaveToStream(&s, nullptr, nullptr);
  EXPECT_EQ(Bytes(s), kKopf);
  EXPECT_EQ(s.Position(), 0);

  auto r = Aus({Rec(2, "Grün"), Rec(1)});
  TStringList davor, danach;
  davor.Add("<Version>");
  davor.Add("Version=Ä");
  danach.Add("</DB>");
  // The records stay in line order (2 before 1), "Ä" and "Grün" are stored as Windows-1252, and
  // every line ends in CR LF.
  EXPECT_EQ(Text(*r, &davor, &danach),
            kKopf + "<Version>\r\nVersion=\xC4\r\n" + Utf8ToWin1252(Zeile(Rec(2, "Grün"))) + "\r\n" +
                Zeile(Rec(1)) + "\r\n</DB>\r\n");
  EXPECT_THROW(r->SaveToStream(nullptr, nullptr, nullptr), E_DatenManager);
}

TEST(TDatenManager, TextWrittenReadsBackToEqualRecords) {
  // The comma and quotes force quoting, the negative Typ and Param19 test signed round trips, and
  // the euro sign and ß need Windows-1252.
  TDatenStruktur voll = Rec(7, "Taste, \"links\"", -3, 2);
  voll.System = 1;
  voll.Next = 8;
  voll.Param19 = -1;
  voll.Bool10 = true;
  voll.String1 = "€ und ß";
  voll.String5 = "fünf";
  auto m = Aus({voll, Rec(8), Rec(9, "z")});
  const std::string text = Text(*m);
  auto wieder = Lies(text);
  EXPECT_EQ(Text(*wieder), text);
  EXPECT_EQ(Handles(*wieder), (std::vector<int>{7, 8, 9}));
  TDatenStruktur gelesen;
  ASSERT_TRUE(wieder->Find("Handle", 7, gelesen));
  EXPECT_EQ(gelesen.GetDatensatz(), voll.GetDatensatz());
  EXPECT_EQ(gelesen.String1, "€ und ß");
}

TEST(TDatenManager, Windows1252FileSurvivesFileToRecordToFile) {
  // K47_TEST_DATA_DIR comes from the build as the folder of stored test files.
  const std::filesystem::path fixture = std::filesystem::path(K47_TEST_DATA_DIR) / "Umlaute1252.txt";
  const std::string original = Slurp(fixture);
  ASSERT_FALSE(original.empty());
  TMemoryStream s;
  s.LoadFromFile(fixture.string());
  TManager m(&s);
  TDatenStruktur ds;
  ASSERT_TRUE(m.Find("Handle", 2, ds));
  EXPECT_EQ(ds.Name, "Küche Süd");
  EXPECT_EQ(ds.String1, "Größe – 5 €");

  // A folder of this process: another run at the same time has its own.
  const auto dir = std::filesystem::temp_directory_path() / ("k47_daten_test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto kopie = dir / "kopie.txt";
  m.SaveToFile(kopie.string(), nullptr, nullptr);
  EXPECT_EQ(Slurp(kopie), original);
  // The folder "fehlt" does not exist, so creating the file is expected to throw EFCreateError.
  EXPECT_THROW(m.SaveToFile((dir / "fehlt" / "x.txt").string(), nullptr, nullptr), EFCreateError);
  std::filesystem::remove_all(dir);
}

// A text field with a line break is written quoted; reading splits lines
// only outside quoted items, so it reads back.
TEST(TDatenManager, LineBreaksInTextFieldsReadBack) {
  // Covers CR LF, a lone CR, a lone LF, an LF CR pair and a text that is nothing but a break.
  TDatenStruktur a = Rec(1, "zwei\r\nZeilen");
  a.String1 = "cr\rlf\nlfcr\n\r";
  a.String5 = "\r\n";
  TDatenStruktur b = Rec(2, "x\ny");
  auto m = Aus({a, b, Rec(3)});
  const std::string text = Text(*m);
  auto wieder = Lies(text);
  EXPECT_EQ(Handles(*wieder), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Text(*wieder), text);
  TDatenStruktur gelesen;
  ASSERT_TRUE(wieder->Find("Handle", 1, gelesen));
  EXPECT_EQ(gelesen.Name, a.Name);
  EXPECT_EQ(gelesen.String1, a.String1);
  EXPECT_EQ(gelesen.String5, a.String5);
}

// Every text field written with line breaks, alone or beside quotes and
// commas, reads back to the same records, and the text to the same text; a
// record after it keeps its own line, and a whole record line after a break
// stays text.
TEST(TDatenManager, LineBreaksAtEveryPlaceReadBackAsOneRecord) {
  std::vector<std::string> texte;
  // Each kind of break is combined with quotes, commas, doubled quotes, a comma-rich tail and
  // whole record lines, so a break inside a quoted item cannot be mistaken for the end of the
  // record.
  for (const std::string bruch : {"\r", "\n", "\r\n"}) {
    for (const std::string& t :
         {bruch, bruch + "x", "a" + bruch + "b", "a" + bruch, "\"" + bruch, bruch + "\"", "\"" + bruch + "\"",
          "," + bruch, bruch + ",", "," + bruch + ",", bruch + bruch, bruch + "3,,,,o,x", "\"\"" + bruch + "\",",
          bruch + Zeile(Rec(9, "geist")), bruch + Zeile(Rec(9)), Zeile(Rec(9)) + bruch})
      texte.push_back(t);
  }
  using Feld = std::string TDatenStruktur::*;
  for (Feld feld : {&TDatenStruktur::Name, &TDatenStruktur::String1, &TDatenStruktur::String5}) {
    for (const std::string& t : texte) {
      SCOPED_TRACE(::testing::PrintToString(t));
      TDatenStruktur a = Rec(1, "eins");
      a.*feld = t;
      auto m = Aus({a, Rec(2, "zwei")});
      const std::string text = Text(*m);
      auto wieder = Lies(text);
      // ASSERT, because the Find below would test nothing if the records had split differently.
      ASSERT_EQ(Handles(*wieder), (std::vector<int>{1, 2}));
      EXPECT_EQ(Text(*wieder), text);
      TDatenStruktur gelesen;
      ASSERT_TRUE(wieder->Find("Handle", 1, gelesen));
      EXPECT_EQ(gelesen.*feld, t);
    }
  }
}

// A record whose last text field begins with a line break used to read back
// as two records: the line before the break held enough items on its own.
TEST(TDatenManager, TextOpeningAQuoteAtTheLineEndContinuesOnTheNextLine) {
  const std::string eingabe(
      ",,,,,,,,,,,,,,,,\xFF,,,,,,,J,,,,,,,,,,,,,,\"\"\x82\x04\"\n3,,,,,,,,,,,,,,,,,,,,,,,,,\xFF,,,),,,,,,,,,o,\x82\"");
  auto m = Lies(eingabe);
  // The quoted last item spans the line feed, closes, and is followed by the end of the text, so
  // the line splitter keeps the break inside the item and yields one line.
  ASSERT_EQ(m->GetCount(), 1);
  EXPECT_EQ(m->GetFirst()->String5, "\n3,,,,,,,,,,,,,,,,,,,,,,,,,ÿ,,,),,,,,,,,,o,‚");
  const std::string text = Text(*m);
  auto wieder = Lies(text);
  EXPECT_EQ(wieder->GetCount(), 1);
  EXPECT_EQ(Text(*wieder), text);

  // The same record as the writer leaves it, with a second record after it.
  TDatenStruktur a = Rec(1);
  // In text the writer produces, String5 is quoted and followed by ",Ende", so the quoted item
  // closes before a comma and record 3 keeps its own line.
  a.String5 = "\n3,,,,o,x";
  auto zwei = Aus({a, Rec(3)});
  EXPECT_EQ(Handles(*zwei), (std::vector<int>{1, 3}));
}

// Text without line breaks in quoted items reads line by line as before,
// even where quotes are out of balance.
TEST(TDatenManager, TextWithoutQuotedLineBreaksReadsAsPlainLines) {
  // The blank inside "a b" forces the writer to quote the Name.
  TDatenStruktur mitQuote = Rec(3, "a b");  // quoted Name in the next line
  // A line whose last item opens a quote that never closes in that line:
  // read as before, the rest of the line without its last character.
  const std::string offen = Zeile(Rec(1)).substr(0, Zeile(Rec(1)).rfind(',')) + "\"abc";
  // The comment line holds a lone quote; comment lines end at their first break and are not walked
  // for quoted items.
  const std::string text = kKopf + "#\"\r\n" + offen + "\r\n" + Zeile(Rec(2)) + "\r\n" + Zeile(mitQuote) + "\r\n";
  auto m = Lies(text);
  EXPECT_EQ(Handles(*m), (std::vector<int>{1, 2, 3}));
  TDatenStruktur ds;
  ASSERT_TRUE(m->Find("Handle", 1, ds));
  EXPECT_EQ(ds.String5, "ab");
  ASSERT_TRUE(m->Find("Handle", 3, ds));
  EXPECT_EQ(ds.Name, "a b");

  // A broken file keeps the message of its first broken line.
  try {
    // The quoted Name never closes on its line, so the line ends at its break with only two items;
    // the Name "offen" loses its last character and gives "offe" in the message.
    Lies(kKopf + "5,\"offen\r\n" + Zeile(mitQuote) + "\r\n");
    ADD_FAILURE();
  } catch (const E_DatenManager& e) {
    EXPECT_EQ(e.Message(), "TDatenStruktur::Fill(String Datensatz)\nHandle: 5\nName  : offe");
  }
}
