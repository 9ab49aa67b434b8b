// The device preview's model: rectangle tables, hit test and its edges,
// the highlight arithmetic on a pixel buffer, the messages to the main
// window, the drawn device pictures and their bitmap files; and the dock
// states of the floating parameter help.
#include <DlgVorschauSensitiv.h>
#include <FormDockMeld.h>
#include <Spredit.h>
#include <WinUser.h>
#include <WmUserMessages.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace K47Test {
namespace {

using namespace K47;
namespace fs = std::filesystem;

class TPostfach : public TWindow {
 public:
  LRESULT WndProc(UINT msg, WPARAM w, LPARAM) override {
    Post.push_back({msg, static_cast<int>(w)});
    return 0;
  }
  std::vector<std::pair<UINT, int>> Post;
};

class VorschauSensitiv : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/k47vorschauXXXXXX";
    Ordner = mkdtemp(vorlage);
    Spredit::Initialize();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back(caption + "|" + text + "|" + std::to_string(flags));
      return IDOK;
    });
  }
  void TearDown() override {
    PumpPostedMessages();
    SetMessageBoxHandler(nullptr);
    Spredit::Finalize();
    std::filesystem::remove_all(Ordner);
  }
  // A preview of the id with its drawn picture loaded and the buttons given.
  std::unique_ptr<TFDlgVorschauSensitiv> Vorschau(int id, const std::vector<tagButtonData>& daten) {
    auto v = std::make_unique<TFDlgVorschauSensitiv>(id, &Fenster);
    v->FormCreate();
    const std::string datei = (Ordner / (std::to_string(id) + ".bmp")).string();
    EXPECT_TRUE(SpeichereBmp(datei, ZeichneGeraetebild(id)));
    v->SetBitmap(datei);
    std::vector<tagButtonData*> zeiger;
    for (auto& d : const_cast<std::vector<tagButtonData>&>(daten)) zeiger.push_back(&d);
    v->SetPreviewData(zeiger);
    return v;
  }
  static tagButtonData Taste(int n, int handle) { return {n, 0, {}, handle}; }
  static tagButtonData Wippe(int n, int handle) { return {n, 1, {}, handle}; }

  std::filesystem::path Ordner;
  std::vector<std::string> Meldungen;
  TPostfach Fenster;
};

TEST_F(VorschauSensitiv, TablesOfTheThreeVariants) {
  const struct {
    int id, tasten, wippen;
    TRect taste3, wippeLetzte;
  } faelle[] = {{18, 6, 3, {15, 95, 94, 134}, {15, 136, 173, 175}},
                {19, 8, 4, {15, 95, 94, 175}, {15, 259, 173, 339}},
                {22, 14, 7, {15, 95, 94, 134}, {15, 300, 173, 339}}};
  for (auto& f : faelle) {
    TFDlgVorschauSensitiv v(f.id, &Fenster);
    v.FormCreate();
    EXPECT_EQ(v.Caption(), "Vorschau");
    ASSERT_EQ(static_cast<int>(v.TastenRect().size()), f.tasten);
    ASSERT_EQ(static_cast<int>(v.WippenRect().size()), f.wippen);
    EXPECT_EQ(*v.TastenRect()[2], f.taste3);
    EXPECT_EQ(*v.WippenRect().back(), f.wippeLetzte);
    EXPECT_EQ(*v.TastenRect()[0], TRect{});
    EXPECT_EQ(*v.TastenRect()[1], TRect{});
    EXPECT_EQ(*v.WippenRect()[0], TRect{});
    // Odd buttons on the left, even ones on the right, a rocker over both.
    for (std::size_t i = 2; i < v.TastenRect().size(); ++i)
      EXPECT_EQ(v.TastenRect()[i]->Left, i % 2 == 0 ? 15 : 95);
  }
  EXPECT_TRUE(Meldungen.empty());
  EXPECT_EQ(TFDlgVorschauSensitiv::GetRect(0, TFDlgVorschauSensitiv(18, nullptr).TastenRect()), TRect{});
}

TEST_F(VorschauSensitiv, UnknownIdAndBadTableText) {
  TFDlgVorschauSensitiv v(20, &Fenster);
  EXPECT_THROW(v.FormCreate(), EVorschau);
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].rfind("TFDlgVorschauSensitiv::InitPreview-Error|Unknown Preview-Bitmap-Type! "
                               "(_nBmpKennung = 20)\nFile: ",
                               0),
            0u);
  EXPECT_TRUE(v.TastenRect().empty());

  std::vector<std::unique_ptr<TRect>> liste;
  EXPECT_FALSE(v.FillVectorWithButtonData(&liste, "3 [1, 2, 3, 4]   , [5, 6, 7"));
  ASSERT_EQ(liste.size(), 1u);  // what was parsed stays
  EXPECT_EQ(*liste[0], (TRect{1, 2, 3, 4}));
  EXPECT_EQ(Meldungen.back(), "|Daten sind fehlerhaft! 1 != 3|" + std::to_string(MB_OK | MB_ICONINFORMATION));
  EXPECT_TRUE(v.FillVectorWithButtonData(&liste, "2 [1, 2],[9, 9, 9, 9]"));
  EXPECT_EQ(*liste[0], (TRect{1, 2, 0, 0}));
  EXPECT_FALSE(v.FillVectorWithButtonData(&liste, ""));
  EXPECT_FALSE(v.FillVectorWithButtonData(nullptr, "1 [1, 1, 1, 1]"));
}

TEST_F(VorschauSensitiv, HitTestEdgesAndOverlap) {
  // A rocker listed before its two buttons wins the shared area.
  auto v = Vorschau(18, {Wippe(2, 30), Taste(3, 31), Taste(4, 32), Taste(1, 33), Taste(5, 34)});
  const struct {
    int x, y, index;
  } faelle[] = {{15, 95, 0},  {172, 133, 0}, {173, 100, -1}, {100, 134, -1}, {14, 100, -1}, {-1, 100, -1},
                {20, -5, -1}, {20, 140, 4},  {93, 174, 4},   {94, 150, -1}, {0, 0, -1}};
  for (auto& f : faelle) EXPECT_EQ(v->GetButtonIndex(f.x, f.y), f.index) << f.x << "," << f.y;
  ASSERT_EQ(v->ButtonData().size(), 5u);
  EXPECT_EQ(v->ButtonData()[3]->Rect, TRect{});  // button 1 never gets an area

  v->ImgSensitivesBmpMouseMove(20, 140);
  EXPECT_TRUE(v->HandCursor());
  v->ImgSensitivesBmpClick();
  EXPECT_EQ(v->SelectedButton(), 4);
  v->ImgSensitivesBmpMouseMove(5, 5);
  EXPECT_FALSE(v->HandCursor());
  v->ImgSensitivesBmpClick();  // outside every area: nothing
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Post, (std::vector<std::pair<UINT, int>>{{WM_USER_SELECTOBJECT, 34}}));
}

TEST_F(VorschauSensitiv, HighlightShrinksAndDarkensTheArea) {
  auto v = Vorschau(18, {Taste(3, 31), Taste(2, 32)});
  const TBild& bild = v->Bild();
  ASSERT_EQ(bild.Breite, 192);
  EXPECT_TRUE(v->SelectButtonFromHandle(31));
  const TBild& a = v->Anzeige();
  // The area (15, 95, 94, 134) lands in (16, 96, 93, 133), darkened by 31 per
  // byte inclusive of x 93 and y 133; outside it nothing changes.
  auto dunkler = [](std::uint32_t c) {
    std::uint32_t r = 0;
    for (int s : {16, 8, 0}) r |= static_cast<std::uint32_t>(std::max(static_cast<int>((c >> s) & 0xFF) - 31, 0)) << s;
    return r;
  };
  for (int y = 90; y < 140; ++y)
    for (int x = 10; x < 100; ++x) {
      const bool innen = x >= 16 && x <= 93 && y >= 96 && y <= 133;
      if (!innen) {
        EXPECT_EQ(a.Get(x, y), bild.Get(x, y)) << x << "," << y;
      } else if (x < 93 && y < 133) {
        const int qx = 15 + (x - 16) * 79 / 77, qy = 95 + (y - 96) * 39 / 37;
        EXPECT_EQ(a.Get(x, y), dunkler(bild.Get(qx, qy))) << x << "," << y;
      } else {
        EXPECT_EQ(a.Get(x, y), dunkler(bild.Get(x, y))) << x << "," << y;
      }
    }
  // Repaint removes the drawing but not the selection; the next activation redraws it.
  v->RestoreImage();
  EXPECT_EQ(v->Anzeige(), bild);
  EXPECT_EQ(v->SelectedButton(), 0);
  v->FormActivate();
  v->TimerCheckMouseStateTimer(true, true);
  EXPECT_EQ(v->Anzeige(), a);
  EXPECT_FALSE(v->Activated());

  // A handle of none, or one not in the list, changes nothing.
  EXPECT_FALSE(v->SelectButtonFromHandle(0));
  EXPECT_FALSE(v->SelectButtonFromHandle(99));
  EXPECT_EQ(v->SelectedButton(), 0);
  // Button 2 has no area: selecting it shows the plain picture.
  EXPECT_TRUE(v->SelectButtonFromHandle(32));
  EXPECT_EQ(v->Anzeige(), bild);
}

TEST_F(VorschauSensitiv, BrightnessClampsAndStaysInsideThePicture) {
  TBild b(3, 2, 0x1020FF);
  ChangeBmpBrightness(&b, -5, -5, 10, 0, -31);  // only row 0 exists of the range
  EXPECT_EQ(b.Get(0, 0), 0x0001E0u);
  EXPECT_EQ(b.Get(2, 0), 0x0001E0u);
  EXPECT_EQ(b.Get(0, 1), 0x1020FFu);
  ChangeBmpBrightness(&b, 0, 1, 0, 1, 40);
  EXPECT_EQ(b.Get(0, 1), 0x3848FFu);
  ChangeBmpBrightness(nullptr, 0, 0, 1, 1, 1);
}

TEST_F(VorschauSensitiv, AreasBeyondThePictureAreCutToIt) {
  // A picture shorter than the table: the lower areas lie outside it.
  TBild klein(192, 150, 0x808080);
  const std::string datei = (Ordner / "klein.bmp").string();
  ASSERT_TRUE(SpeichereBmp(datei, klein));
  TFDlgVorschauSensitiv v(22, &Fenster);
  v.FormCreate();
  v.SetBitmap(datei);
  std::vector<tagButtonData> daten{Taste(5, 1), Taste(14, 2), Wippe(2, 3)};
  std::vector<tagButtonData*> zeiger{&daten[0], &daten[1], &daten[2]};
  v.SetPreviewData(zeiger);
  EXPECT_EQ(v.ButtonData()[0]->Rect, (TRect{15, 136, 94, 150}));
  EXPECT_EQ(v.ButtonData()[1]->Rect, TRect{});
  EXPECT_TRUE(v.SelectButton(0));
  EXPECT_TRUE(v.SelectButton(1));
  EXPECT_EQ(v.Anzeige(), v.Bild());
}

TEST_F(VorschauSensitiv, PictureFilesAndClosing) {
  TFDlgVorschauSensitiv v(19, &Fenster);
  v.FormCreate();
  try {
    v.SetBitmap((Ordner / "19.bmp").string());
    FAIL();
  } catch (const EVorschau& e) {
    EXPECT_EQ(std::string(e.what()), "Datei nicht gefunden.\n" + (Ordner / "19.bmp").string());
  }
  EXPECT_EQ(v.GetBitmapKennung(), -1);
  EXPECT_EQ(v.BmpFile(), "");
  std::ofstream((Ordner / "kaputt.bmp").string()) << "BM kein Bild";
  // A picture that cannot be read is reported as a read error.
  try {
    v.SetBitmap((Ordner / "kaputt.bmp").string());
    ADD_FAILURE() << "no exception";
  } catch (const EVorschau& e) {
    EXPECT_EQ(std::string(e.what()), "Fehler beim Lesen der Datei:\n" + (Ordner / "kaputt.bmp").string());
  }

  for (int id : {18, 19, 22}) {
    const TBild b = ZeichneGeraetebild(id);
    EXPECT_EQ(b.Breite, 192);
    const std::string datei = (Ordner / (std::to_string(id) + ".bmp")).string();
    ASSERT_TRUE(SpeichereBmp(datei, b));
    TBild zurueck;
    ASSERT_TRUE(LadeBmp(datei, zurueck));
    EXPECT_EQ(zurueck, b);
  }
  EXPECT_TRUE(ZeichneGeraetebild(20).Leer());

  // The header decides what is read: a small picture at the start of a
  // large file reads only its own rows; a file shorter than its header
  // says is refused.
  {
    const fs::path gross = Ordner / "gross.bmp";
    ASSERT_TRUE(SpeichereBmp(gross.string(), TBild(2, 2, 0x123456)));
    fs::resize_file(gross, std::uintmax_t{256} << 20);  // sparse: costs no disk
    const auto gelesen = [] {
      std::ifstream io("/proc/self/io");
      for (std::string k; io >> k;) {
        std::uintmax_t n = 0;
        io >> n;
        if (k == "rchar:") return n;
      }
      return std::uintmax_t{0};
    };
    TBild klein;
    const auto vorher = gelesen();
    ASSERT_TRUE(LadeBmp(gross.string(), klein));
    EXPECT_LT(gelesen() - vorher, std::uintmax_t{1} << 20);
    EXPECT_EQ(klein, TBild(2, 2, 0x123456));
    fs::resize_file(gross, 60);  // the header, without the rows
    EXPECT_FALSE(LadeBmp(gross.string(), klein));
    EXPECT_TRUE(klein.Leer());
  }

  v.SetBitmapKennung(22);
  v.SetBitmap((Ordner / "22.bmp").string());
  EXPECT_EQ(v.GetBitmapKennung(), 22);
  EXPECT_EQ(v.TastenRect().size(), 14u);
  EXPECT_TRUE(v.FormCloseQuery());
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Post, (std::vector<std::pair<UINT, int>>{{WM_USER_PREVIEWCLOSED, 0}}));
}

TEST_F(VorschauSensitiv, TwelveAreasForButtonsThreeToFourteen) {
  std::vector<tagButtonData> daten;
  for (int n = 3; n <= 14; ++n) daten.push_back(Taste(n, 100 + n));
  auto v = Vorschau(22, daten);
  int flaechen = 0;
  for (auto& b : v->ButtonData()) flaechen += b->Rect.Right > b->Rect.Left;
  EXPECT_EQ(flaechen, 12);
  EXPECT_EQ(v->GetButtonIndex(100, 320), 11);  // button 14
}

TEST_F(VorschauSensitiv, TimerRestoresTheCursorWhenThePointerLeft) {
  auto v = Vorschau(18, {Taste(3, 1)});
  v->ImgSensitivesBmpMouseMove(20, 100);
  EXPECT_TRUE(v->HandCursor());
  v->TimerCheckMouseStateTimer(true, true);
  EXPECT_TRUE(v->HandCursor());
  v->TimerCheckMouseStateTimer(true, false);
  EXPECT_FALSE(v->HandCursor());
}

// The project window as the floating help sees it, recording each call.
class TProjektfenster : public TMeldeFensterHost {
 public:
  bool HatDockPanel() override { return Panel; }
  void DockPanelZeigen(bool s) override { Aufrufe.push_back(std::string("Panel ") + (s ? "an" : "aus")); }
  TRect DockPanelBildschirm() override { return {100, 500, 637, 600}; }
  void SplitterZeigen(bool s) override { Aufrufe.push_back(std::string("Splitter ") + (s ? "an" : "aus")); }
  void SplitterZerstoeren() override { Aufrufe.push_back("Splitter weg"); }
  void HilfeZerstoeren() override { Aufrufe.push_back("Hilfe weg"); }
  void HilfeAndocken() override { Aufrufe.push_back("Hilfe andocken"); }
  bool Panel = true;
  std::vector<std::string> Aufrufe;
};

TEST(FormDockMeld, DockStates) {
  Spredit::Initialize();
  TProjektfenster p;
  p.HilfeIndex = 12;
  TFDockMeld m(&p, 1920);
  EXPECT_EQ(m.Caption(), "Parameter Hilfe");
  EXPECT_EQ(m.Left(), 1930);
  m.FormEndDock(true);
  EXPECT_EQ(p.DockRect, (TRect{100, 500, 637, 600}));
  m.FormEndDock(false);
  m.FormClose();
  EXPECT_EQ(p.HilfeIndex, 0);
  EXPECT_EQ(p.Aufrufe, (std::vector<std::string>{"Splitter aus", "Panel aus", "Panel an", "Splitter an",
                                                 "Hilfe andocken", "Hilfe weg", "Splitter weg", "Panel aus"}));
  p.Aufrufe.clear();
  p.Panel = false;
  m.FormClose();
  EXPECT_EQ(p.Aufrufe, (std::vector<std::string>{"Hilfe weg", "Splitter weg"}));
  Spredit::Finalize();
}

}  // namespace
}  // namespace K47Test
