// The text file of a device's tree: the header, every node at its depth
// with the rows its object shows in the grid, and a file that cannot be
// written.
#include <DataBasis.h>
#include <DrawGridSE.h>
#include <RecoDataPrintToFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A tree object whose info-window rows are the given caption/value pairs, with the value in cell
// 1.
class TZeilenObjekt : public TDataBasis {
 public:
  TZeilenObjekt(int handle, std::vector<std::pair<std::string, std::string>> zeilen)
      : TDataBasis(nullptr, 1, 0, "Objekt", handle), Zeilen(std::move(zeilen)) {}
  int GetQuickHelpIndexOffset() const override { return 0; }
  int GetTyp() override { return 6999; }
  int ListStyle() override { return 1; }
  int GetIcon() override { return 0; }
  bool AllowChild(int) override { return false; }
  void BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int, int) override {
    for (const auto& [titel, wert] : Zeilen) {
      TGridRow r;
      r.Caption = titel;
      r.Cells[1].Text = wert;
      grid->AddRow(r);
    }
  }
  std::vector<std::pair<std::string, std::string>> Zeilen;
};

// Reads the whole file in binary mode, so the comparison sees the line endings exactly as written.
std::string Lies(const fs::path& datei) {
  std::ifstream in(datei, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RecoDataPrintToFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the Xs in place, so the template must be a writable array. Each test gets a
    // fresh folder.
    char vorlage[] = "/tmp/k47recodruckXXXXXX";
    Ordner = mkdtemp(vorlage);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing.
    fs::remove_all(Ordner, ec);
  }
  fs::path Ordner;
};

TEST_F(RecoDataPrintToFile, KopfUndKnotenMitIhrenZeilen) {
  TZeilenObjekt system(7001, {{"Allgemein", ""}, {"Leuchtdauer", "5 s"}, {"", ""}});
  TZeilenObjekt taste(7002, {{"Funktion", "Schalten"}});
  TDrawGridSE grid;
  const fs::path datei = Ordner / "baum.txt";
  // The old content shows that the file is replaced, not appended to.
  std::ofstream(datei) << "alter Inhalt";
  TRecoDataPrintToFile druck({{0, "Taster Flur", &system}, {1, "Tasten", nullptr}, {2, "Taste 1 [Schalten]", &taste}},
                             &grid, nullptr, "Taster Flur", datei.string());
  ASSERT_TRUE(druck.Start());
  // The title is underlined with '=' to its length and followed by a blank line. Nodes are
  // indented two spaces per depth, and their rows four spaces beyond the node. An empty value
  // prints the caption alone, an all-empty row prints nothing, and a node without an object prints
  // no rows.
  EXPECT_EQ(Lies(datei),
            "Taster Flur\n"
            "===========\n"
            "\n"
            "Taster Flur\n"
            "    Allgemein\n"
            "    Leuchtdauer: 5 s\n"
            "  Tasten\n"
            "    Taste 1 [Schalten]\n"
            "        Funktion: Schalten\n");
  // The grid is left empty.
  EXPECT_EQ(grid.RowCount(), 0);
}

TEST_F(RecoDataPrintToFile, NichtSchreibbareDateiIstFehler) {
  TDrawGridSE grid;
  fs::create_directories(Ordner / "ordner" / "inhalt");
  // A file in a missing folder, an existing folder, and an empty path.
  for (const fs::path& ziel : {Ordner / "fehlt" / "baum.txt", Ordner / "ordner", fs::path()}) {
    TRecoDataPrintToFile druck({{0, "Wurzel", nullptr}}, &grid, nullptr, "Gerät", ziel.string());
    EXPECT_FALSE(druck.Start()) << ziel;
  }
  // The failed starts neither touched the folder's content nor created the missing folder.
  EXPECT_TRUE(fs::is_directory(Ordner / "ordner" / "inhalt"));
  EXPECT_FALSE(fs::exists(Ordner / "fehlt"));
}

}  // namespace
