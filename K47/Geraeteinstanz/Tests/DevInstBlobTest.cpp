// The BLOB text format: sections found, extracted and replaced, the
// GlobalParam mark, the BlobInfo section and the project windows' sections.
#include "TestDeviceInstanz.h"

namespace K47Test {
namespace {

class BlobFormat : public TUmgebung {};

TEST_F(BlobFormat, ParseDataFindsSectionsAsWholeLines) {
  struct Fall {
    const char* name;
    std::string blob;
    std::string inhalt;
    bool gefunden;
  };
  const std::vector<Fall> faelle = {
      {"DB", "<DB>\r\nA\r\nB\r\n</DB>\r\n", "A\r\nB", true},
      {"GlobalParam", "<GlobalParam>\r\n\r\n</GlobalParam>", "", true},
      {"X", "<X>\r\n</X>\r\n", "", true},
      // A lone LF after the opening tag belongs to the content; a lone CR
      // before the closing tag stays in it.
      {"DB", "<DB>\nA\r\n</DB>", "\nA", true},
      {"DB", "<DB>\r\nA\r</DB>", "A\r", true},
      {"DB", "<DB>\r\nA\r\n", "", false},
      {"DB", "<Version>\r\nx\r\n</Version>\r\n", "", false},
      {"ExpandedTreeNodes 1", "<ExpandedTreeNodes 10>\r\n5\r\n</ExpandedTreeNodes 10>\r\n", "", false},
      // A tag inside a value or a record line is text, not a section: the
      // search goes on to the tag that stands on its own line.
      {"DB", "<Version>\r\nDeviceName=<DB>\r\n</Version>\r\n<DB>\r\n1,x\r\n</DB>\r\n", "1,x", true},
      {"DB", "<DB>\r\n1,\"a</DB>\"\r\n2,\"<DB>b\"\r\n</DB>\r\n", "1,\"a</DB>\"\r\n2,\"<DB>b\"", true},
      {"DB", "x<DB>\r\n1\r\n</DB>\r\n", "", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.blob);
    TTestDeviceInstanz inst(&Main, &Device, nullptr);
    TMemoryStream quelle, ziel;
    Setze(quelle, f.blob);
    EXPECT_EQ(inst.ParseData(&quelle, &ziel, f.name), f.gefunden);
    EXPECT_EQ(Text(ziel), f.inhalt);
  }
}

TEST_F(BlobFormat, ParseDataAppendsToTheDestination) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  TMemoryStream quelle, ziel;
  Setze(quelle, "<DB>\r\nA\r\n</DB>\r\n");
  Setze(ziel, "Z");
  ziel.Seek(0, soFromEnd);
  EXPECT_TRUE(inst.ParseData(&quelle, &ziel, "DB"));
  EXPECT_EQ(Text(ziel), "ZA");
  EXPECT_FALSE(inst.ParseData(nullptr, &ziel, "DB"));
}

TEST_F(BlobFormat, ReplaceData) {
  struct Fall {
    std::string blob, neu, ergebnis;
    bool ersetzt;
  };
  const std::vector<Fall> faelle = {
      // The CR before the closing tag is dropped; the tag follows a lone LF.
      {"<DB>\r\nA\r\n</DB>", "B\r\n", "<DB>\r\nB\r\n\n</DB>", true},
      {"<V>\r\nv\r\n</V>\r\n<DB>\r\nA\r\nA2\r\n</DB>\r\nrest", "B\r\n", "<V>\r\nv\r\n</V>\r\n<DB>\r\nB\r\n\n</DB>\r\nrest",
       true},
      // New content without a line break: the closing tag keeps its line.
      {"<DB>\r\nA\r\n</DB>", "B", "<DB>\r\nB\n</DB>", true},
      {"<DB>\nA\n</DB>", "B", "<DB>\r\nB\n</DB>", true},
      // A lone CR before the closing tag: the tag stays whole.
      {"<DB>\r\nA\r</DB>", "B\r\n", "<DB>\r\nB\r\n</DB>", true},
      {"<DB>\r\n</DB>", "B\r\n", "<DB>\r\n</DB>", false},
      {"<V>\r\nA\r\n</V>", "B\r\n", "<V>\r\nA\r\n</V>", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.blob + " <- " + f.neu);
    TTestDeviceInstanz inst(&Main, &Device, nullptr);
    TMemoryStream stream, neu, wieder;
    Setze(stream, f.blob);
    Setze(neu, f.neu);
    EXPECT_EQ(inst.ReplaceData(&stream, &neu, "DB"), f.ersetzt);
    EXPECT_EQ(Text(stream), f.ergebnis);
    if (f.ersetzt) {
      // What was written reads back as the new content, line break aside.
      EXPECT_TRUE(inst.ParseData(&stream, &wieder, "DB"));
      std::string erwartet = f.neu;
      while (!erwartet.empty() && (erwartet.back() == '\n' || erwartet.back() == '\r')) erwartet.pop_back();
      std::string gelesen = Text(wieder);
      while (!gelesen.empty() && (gelesen.back() == '\n' || gelesen.back() == '\r')) gelesen.pop_back();
      EXPECT_EQ(gelesen, erwartet);
    }
  }
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  TMemoryStream stream;
  EXPECT_FALSE(inst.ReplaceData(&stream, nullptr, "DB"));
}

TEST_F(BlobFormat, AddGlobalParamTagToBlob) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  TMemoryStream stream;
  Setze(stream, "<DB>\r\n</DB>\r\n");
  EXPECT_TRUE(inst.AddGlobalParamTagToBlob(&stream));
  const std::string mitTag = "<DB>\r\n</DB>\r\n\r\n<GlobalParam>\r\n</GlobalParam>\r\n";
  EXPECT_EQ(Text(stream), mitTag);
  EXPECT_TRUE(inst.AddGlobalParamTagToBlob(&stream));
  EXPECT_EQ(Text(stream), mitTag);
  EXPECT_FALSE(inst.AddGlobalParamTagToBlob(nullptr));
}

TEST_F(BlobFormat, BlobInfoNamesTheBlobFileAndMakesItsFolder) {
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  EXPECT_EQ(inst.GetBlobInfoString(), "<BlobInfo>\r\nfBlobDatenExtern=0\r\nBlobFile=K472123.blob\r\n</BlobInfo>\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(Ordner / "K472" / "BlobFile"));
}

TEST_F(BlobFormat, ExpandedTreeNodesGoToTheirWindows) {
  TTestFormVerw f0(0), f2(2);
  f0.Expanded = {99};
  Main.FormVerwList = {&f0, &f2};
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  TMemoryStream blob;
  Setze(blob, "<ExpandedTreeNodes 2>\r\n40\r\n7\r\n12\r\n</ExpandedTreeNodes 2>\r\n");
  inst.LoadExpandedTreeNodeData(&blob);
  EXPECT_EQ(f2.Expanded, (std::list<int>{40, 7, 12}));
  EXPECT_EQ(f0.Expanded, (std::list<int>{99}));
}

TEST_F(BlobFormat, TreeStateCollectsSelectedFirstThenSortedExpandedHandles) {
  TTestObjekt sel(6905, 1, 0, "a", 40), e12(6901, 1, 0, "b", 12), e7(6901, 1, 0, "c", 7),
      gruppe(5003, 1, 0, "g", 99), nurSel(6901, 1, 0, "d", 50), zu(6901, 1, 0, "e", 60);
  TTestFormVerw f(0), leer(1);
  f.Knoten = {{&e12, true, false}, {&sel, true, true},   {&e7, true, false},  {&gruppe, true, false},
              {&zu, false, false}, {&e12, true, false},  {nullptr, true, false}};
  leer.Expanded = {5};
  Main.FormVerwList = {&f, &leer};
  TTestDeviceInstanz inst(&Main, &Device, nullptr);
  EXPECT_TRUE(inst.GetStatusFormAllFormVerw());
  EXPECT_EQ(f.Expanded, (std::list<int>{40, 7, 12}));
  EXPECT_TRUE(leer.Expanded.empty());

  // A selected node that is not expanded is not remembered.
  f.Knoten = {{&nurSel, false, true}, {&e7, true, false}};
  inst.GetStatusFormAllFormVerw();
  EXPECT_EQ(f.Expanded, (std::list<int>{7}));
}

}  // namespace
}  // namespace K47Test
