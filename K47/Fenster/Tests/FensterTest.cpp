// The project window's logic without a display: tree order, the tree
// binder's builds and copies, the right-hand side for list style 0 and 1,
// the node-dependent actions, the key table with the bounded F6, the
// automatic scroll zones, the expanded-node lists and the quick help.
#include <gtest/gtest.h>

#include <Spredit.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FensterTestHilfen.h"
#include <IxarGrpAdr.h>
#include "MyRegistry.h"
#include "Schnellhilfe.h"
#include "TestDeviceInstanz.h"

namespace K47Test {
namespace {

class Fenster : public ::testing::Test {
 protected:
  void SetUp() override {
    char vorlage[] = "/tmp/k47fensterXXXXXX";
    Ordner = mkdtemp(vorlage);
    Dm.SetExeName((Ordner / "K47").string());
    Dm.MainWindowHandle = &Haupt;
    DM = &Dm;
    Spredit::Initialize();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT) {
      Meldungen.push_back(caption + ": " + text);
      return IDOK;
    });
  }
  void TearDown() override {
    PumpPostedMessages();
    SetMessageBoxHandler(nullptr);
    Spredit::Finalize();
    DM = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(Ordner, ec);
  }
  TFensterObjekt* Objekt(int typ, int parent, const std::string& name, int handle, int stil = 1) {
    Objekte.push_back(std::make_unique<TFensterObjekt>(&Haupt, typ, 1, parent, name, handle, stil));
    Index[handle] = Objekte.back().get();
    return Objekte.back().get();
  }
  void Schreibe(const std::filesystem::path& datei, const std::string& text) {
    std::ofstream(datei, std::ios::binary) << text;
  }
  static std::vector<std::string> Texte(TTreeNode* vater) {
    std::vector<std::string> t;
    for (int i = 0; i < vater->Count(); ++i) t.push_back(vater->Item(i)->Text);
    return t;
  }

  std::filesystem::path Ordner;
  TFensterDM Dm;
  THauptfenster Haupt;
  std::vector<std::string> Meldungen;
  std::vector<std::unique_ptr<TFensterObjekt>> Objekte;
  std::map<int, TDataBasis*> Index;
};

TEST(FensterBaum, TrenneZahlenUndString) {
  struct Fall {
    std::string Text;
    bool Ergebnis;
    std::string Prefix;
    int Zahl;
  } faelle[] = {
      {"Wippe 12", true, "Wippe ", 12}, {"12", true, "", 12},        {"Taste", false, "alt", -7},
      {"Taste 2a", false, "alt", -7},   {"", false, "alt", -7},     {"A99999999999", true, "A", -1},
      {"x0", true, "x", 0},             {"Kanal 3/4", true, "Kanal 3/", 4},
  };
  for (const Fall& f : faelle) {
    std::string prefix = "alt";
    int zahl = -7;
    EXPECT_EQ(TCtrlTree::TrenneZahlenUndString(f.Text, prefix, zahl), f.Ergebnis) << f.Text;
    EXPECT_EQ(prefix, f.Prefix) << f.Text;
    EXPECT_EQ(zahl, f.Zahl) << f.Text;
  }
}

TEST_F(Fenster, GeschwisterOrdnungPositionIdZuerstDannZahlAlsZahl) {
  TFormVerwModell form;
  form.Init();
  TFensterObjekt* root = Objekt(114, 1, "Geraet", 1, 0);
  struct Kind {
    const char* Name;
    int PosId;
  } kinder[] = {{"Taste 10", 5}, {"Taste 2", 5}, {"taste", 5}, {"Wippe 1", 2}, {"TASTE 2", 5}, {"Ä 1", 5}, {"a 2", 5}};
  int h = 10;
  for (const Kind& k : kinder) Objekt(6900, 1, k.Name, h++)->SetPosId(k.PosId);
  root->SetParent(1);
  form.InitData(&Index, &Haupt);
  TTreeNode* wurzel = form.Tree.GetFirstNode();
  ASSERT_NE(wurzel, nullptr);
  // Position id first; then the prefix without case, then the number.
  EXPECT_EQ(Texte(wurzel), (std::vector<std::string>{"Wippe 1", "a 2", "Ä 1", "taste", "Taste 2", "TASTE 2", "Taste 10"}));
  int r = 99;
  form.TreeCompare(wurzel->Item(4), wurzel->Item(5), r);
  EXPECT_EQ(r, 0);
  // Nodes without an object leave the caller's result.
  TTreeNode* leer = form.Tree.AddChild(nullptr, "ohne");
  r = 42;
  form.TreeCompare(leer, wurzel, r);
  EXPECT_EQ(r, 42);
}

TEST_F(Fenster, InitTreeBautNurSichtbareKinderUndUnterobjekte) {
  TFormVerwModell form;
  form.Init();
  // Without a root object of type 101 to 115 nothing is built and the sort mode stays.
  Objekt(6900, 0, "lose", 5);
  form.InitData(&Index, &Haupt);
  EXPECT_EQ(form.Tree.Count(), 0);
  EXPECT_EQ(form.Tree.GetSortType(), TSortType::stData);

  TFensterObjekt* root = Objekt(114, 0, "Geraet", 1, 0);
  Objekt(6900, 1, "Taste 1", 2, 0);
  Objekt(6900, 1, "versteckt", 3)->Sichtbar = false;
  Objekt(6900, 4, "eigener Vater", 4);  // names itself as parent
  Objekt(6901, 2, "Funktion", 6);
  auto unter = std::make_unique<TFensterObjekt>(&Haupt, 7000, 1, 99, "Unterobjekt", 50);
  unter->Sichtbar = false;
  Index[2]->SetName("Taste 1");
  static_cast<TFensterObjekt*>(Index[2])->Kinder.push_back(unter.get());
  root->SetPosId(0);
  form.InitData(&Index, &Haupt);
  TTreeNode* wurzel = form.Tree.GetFirstNode();
  ASSERT_NE(wurzel, nullptr);
  EXPECT_EQ(wurzel->Data, root);
  EXPECT_EQ(form.Tree.Selected(), wurzel);
  EXPECT_TRUE(wurzel->Expanded());
  EXPECT_EQ(Texte(wurzel), std::vector<std::string>{"Taste 1"});
  EXPECT_EQ(Texte(wurzel->Item(0)), (std::vector<std::string>{"Funktion", "Unterobjekt"}));
  EXPECT_EQ(form.Tree.Count(), 4);
  EXPECT_EQ(wurzel->ImageIndex, 3);
  EXPECT_EQ(form.GetNodeFromData(nullptr), nullptr);
}

TEST_F(Fenster, AbgleichBehaeltEigenenOrdnerUndKopiertKeineGruppenUnterknoten) {
  TFormVerwModell a, b;
  a.Init();
  b.Init();
  Objekt(114, 0, "Geraet", 1, 0);
  Objekt(6900, 1, "Taste 1", 2);
  TFensterObjekt* ordnerA = Objekt(203, 0, "Gruppenadressen", 90, 0);
  ordnerA->SetPosId(100);
  TFensterObjekt* haupt = Objekt(5001, 0, "Haupt", 91, 0);
  TFensterObjekt* mitte = Objekt(5002, 0, "Mitte", 92, 0);
  std::map<int, TDataBasis*> geraet{{1, Index[1]}, {2, Index[2]}};
  a.InitData(&geraet, &Haupt);
  TTreeNode* ordnerKnoten = a.Tree.AddChildObject(nullptr, "Gruppenadressen", ordnerA);
  TTreeNode* hauptKnoten = a.Tree.AddChildObject(ordnerKnoten, "Haupt", haupt);
  a.Tree.AddChildObject(hauptKnoten, "Mitte", mitte);
  a.Tree.ExpandNode(a.Tree.GetFirstNode());
  a.Tree.Select(a.GetNodeFromData(Index[2]));

  b.Assign(&a);
  EXPECT_EQ(b.Tree.Count(), 4);  // device, key, folder, main group; no middle group
  EXPECT_EQ(b.GetSelData(), Index[2]);
  EXPECT_TRUE(b.GetNodeFromData(Index[2])->IsVisible());
  EXPECT_EQ(b.GetNodeFromData(mitte), nullptr);
  EXPECT_EQ(b.Tree.GetSortType(), TSortType::stBoth);

  // b keeps its own folder when it aligns itself with a.
  TTreeNode* eigenerOrdner = b.GetNodeFromData(ordnerA);
  b.Abgleich(&a);
  EXPECT_EQ(b.GetNodeFromData(ordnerA), eigenerOrdner);
  EXPECT_EQ(b.Tree.RootCount(), 2);
}

TEST_F(Fenster, GruppenknotenNamenUndBilder) {
  TFormVerwModell form;
  form.Init();
  TIxarEtsGruppe g1, g2;
  g1.EtsId = 11;
  g1.Name = "Licht";
  g2.EtsId = 12;
  g2.Name = "Jalousie";
  TIxarGrpAdrSub s1(&Haupt, 0, 0, "", 1, g1), s2(&Haupt, 0, 0, "", 1, g2);
  TTreeNode* vater = form.Tree.AddChild(nullptr, "Mitte");
  std::map<int, TIxarGrpAdrBasis*> gruppen{{11, &s1}, {12, &s2}, {13, nullptr}};
  form.CtrlTree->MakeGrpAdrNode(gruppen, vater);
  EXPECT_EQ(vater->Count(), 2);
  EXPECT_EQ(gruppen.size(), 2u);  // only the groups added
  std::map<int, TIxarGrpAdrBasis*> nochmal{{11, &s1}, {12, &s2}};
  form.CtrlTree->MakeGrpAdrNode(nochmal, vater);  // all shown already
  EXPECT_EQ(vater->Count(), 2);
  EXPECT_TRUE(nochmal.empty());

  // Names and images follow the objects; the tree is sorted by text and data then.
  TFensterObjekt* o = Objekt(6900, 0, "Alt", 5);
  form.Tree.AddChildObject(nullptr, "Alt", o);
  o->SetName("Neu");
  o->Icon = 9;
  form.UpdateTreeNamesAndIcon();
  EXPECT_EQ(form.GetNodeFromData(o)->Text, "Neu");
  EXPECT_EQ(form.GetNodeFromData(o)->ImageIndex, 9);
  EXPECT_EQ(form.Tree.GetSortType(), TSortType::stBoth);
  form.SetNodeImage(o, 4);
  EXPECT_EQ(form.GetNodeFromData(o)->SelectedIndex, 4);
  o->Icon = 7;
  form.UpdateIcon(o);
  EXPECT_EQ(form.GetNodeFromData(o)->StateIndex, 7);
  // A child under an object's node; none under an object without a node.
  TFensterObjekt* kind = Objekt(6901, 5, "Kind", 6);
  EXPECT_NE(form.AddChildNode2DataKnoten(o, kind, true), nullptr);
  EXPECT_EQ(form.AddChildNode2DataKnoten(Objekt(1, 0, "ohne", 7), kind, true), nullptr);
  EXPECT_TRUE(form.GetNodeFromData(o)->Expanded());
  form.DeleteNode(o);
  EXPECT_EQ(form.GetNodeFromData(kind), nullptr);
}

TEST_F(Fenster, UpdateSystemNodeBehaeltAufklappungUndAuswahl) {
  TFormVerwModell form;
  form.Init();
  TTestFormMain main;
  DAL_DEVICE device{};
  device.Size = sizeof(DAL_DEVICE);
  TTestDeviceInstanz inst(&main, &device, nullptr);
  TFensterObjekt* root = Objekt(114, 0, "Geraet", 1, 0);
  Objekt(6900, 1, "Taste 1", 2, 0);
  Objekt(6901, 2, "Funktion", 3);
  inst.SetDevice(root);
  form.SetDeviceInstanz(&inst);
  form.InitData(&Index, &Haupt);
  form.GetNodeFromData(Index[2])->Expand(false);
  form.SelectNode(Index[3]);
  Objekt(6901, 2, "Funktion 2", 4);
  form.UpdateSystemNode(&Index);
  EXPECT_EQ(form.Tree.Count(), 4);
  EXPECT_TRUE(form.GetNodeFromData(Index[4])->IsVisible());
  EXPECT_EQ(form.GetSelData(), Index[3]);
  // Without the system object in the tree nothing changes.
  inst.SetDevice(Index[4]);
  form.DeleteNode(Index[4]);
  form.UpdateSystemNode(&Index);
  EXPECT_EQ(form.Tree.Count(), 3);
}

TEST_F(Fenster, RechteSeiteListeOderRaster) {
  TFormVerwModell form;
  form.FormCreate();
  Haupt.Fenster = &form;
  form.ListView.TextWidth = [](const std::string& t) { return 10 * static_cast<int>(t.size()); };
  TFensterObjekt* root = Objekt(114, 0, "Geraet", 1, 0);
  root->Icon = 1;
  Objekt(6900, 1, "Taste 1", 2)->Icon = 5;
  Objekt(6900, 1, "Lange Taste 22", 3);
  Dm.Einstellungen.TableAutoCellActivate = true;
  Dm.Einstellungen.TableAutoCellActivateRowNumber = 1;
  form.InitData(&Index, &Haupt);
  PumpPostedMessages();

  // List style 0: the children with icons and texts, the column as wide as the widest text + 50.
  EXPECT_TRUE(form.ListView.Visible);
  EXPECT_FALSE(form.Grid->Visible);
  ASSERT_EQ(form.ListView.Items.size(), 2u);
  EXPECT_EQ(form.ListView.Items[0].Caption, "Lange Taste 22");
  EXPECT_EQ(form.ListView.Items[1].ImageIndex, 5);
  EXPECT_EQ(form.ListView.Items[1].Data, Index[2]);
  EXPECT_EQ(form.ListView.ColumnWidth, 140 + 50);
  EXPECT_EQ(Haupt.Anzahl(WM_USER_PREVIEWSELECT), 1);

  // List style 1 with automatic cell activation: the object builds its rows, cell (1, 1) is entered.
  form.SetFokus(TSteuerelement::ListView);
  form.SelectNode(Index[2]);
  PumpPostedMessages();
  auto* taste = static_cast<TFensterObjekt*>(Index[2]);
  EXPECT_EQ(taste->Aufbauten.back(), std::make_pair(1, 1));
  EXPECT_TRUE(form.Grid->Visible);
  EXPECT_FALSE(form.ListView.Visible);
  EXPECT_FALSE(form.ListView.DragAutomatic);
  EXPECT_EQ(form.Grid->RowCount(), 3);
  EXPECT_EQ(form.Grid->GetColCount(), 2);
  EXPECT_EQ(form.Grid->ActiveRow(), 1);
  EXPECT_EQ(form.GetFokus(), TSteuerelement::Grid);
  EXPECT_EQ(Haupt.Anzahl(WM_USER_PREVIEWSELECT), 2);

  // Without automatic activation no cell is asked for and the grid keeps no focus.
  Dm.Einstellungen.TableAutoCellActivate = false;
  form.SetFokus(TSteuerelement::Tree);
  form.SelectNode(Index[3]);
  PumpPostedMessages();
  EXPECT_EQ(static_cast<TFensterObjekt*>(Index[3])->Aufbauten.back(), std::make_pair(-1, -1));
  EXPECT_FALSE(form.Grid->HasActiveCell());
  EXPECT_EQ(form.GetFokus(), TSteuerelement::Tree);
  // The previous object's handlers are gone before the next one builds.
  EXPECT_TRUE(form.Grid->OnComboBoxChange);
  form.SelectNode(root);
  EXPECT_FALSE(form.Grid->OnComboBoxChange);
  EXPECT_TRUE(form.Grid->OnEnterCell);

  // A node whose children load on expansion leaves the list empty and tells no preview.
  PumpPostedMessages();
  const int nachAuswahl = Haupt.Anzahl(WM_USER_PREVIEWSELECT);
  TTreeNode* spaeter = form.Tree.AddChildObject(nullptr, "spaeter", nullptr);
  spaeter->HasChildren = true;
  form.Tree.Select(spaeter);
  PumpPostedMessages();
  EXPECT_TRUE(form.ListView.Items.empty());
  EXPECT_EQ(Haupt.Anzahl(WM_USER_PREVIEWSELECT), nachAuswahl);
}

TEST_F(Fenster, CheckActionListNachDatentyp) {
  TFormVerwModell form;
  form.Init();
  struct Fall {
    int Typ;
    bool GlobalParam;
    std::vector<std::string> Aktionen;
  } faelle[] = {
      {806, true, {"ALinkObjToGrpAddr-", "AGlobalParameter-", "ALinkObjToGrpAddr+"}},
      {807, false, {"ALinkObjToGrpAddr-", "AGlobalParameter-", "ALinkObjToGrpAddr+"}},
      {6900, true, {"ALinkObjToGrpAddr-", "AGlobalParameter-", "AGlobalParameter+"}},
      {6900, false, {"ALinkObjToGrpAddr-", "AGlobalParameter-", "AGlobalParameter-"}},
  };
  for (const Fall& f : faelle) {
    TFensterObjekt* o = Objekt(f.Typ, 0, "o", 100 + f.Typ);
    o->GlobalParam = f.GlobalParam;
    TTreeNode* n = form.Tree.AddChildObject(nullptr, "o", o);
    Dm.Aktionen.clear();
    form.TreeMouseDown(true, n);
    // The selection change checks the actions, and the right click once more.
    ASSERT_EQ(Dm.Aktionen.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(Dm.Aktionen.begin() + 3, Dm.Aktionen.end()), f.Aktionen) << f.Typ;
  }
  // A right click beside all nodes neither selects nor opens the menu.
  const int popups = form.PopupGezeigt;
  TTreeNode* sel = form.Tree.Selected();
  form.TreeMouseDown(true, nullptr);
  EXPECT_EQ(form.PopupGezeigt, popups);
  EXPECT_EQ(form.Tree.Selected(), sel);
  form.TreeMouseDown(false, form.Tree.GetFirstNode());
  EXPECT_EQ(form.PopupGezeigt, popups);
}

TEST_F(Fenster, Tastentabelle) {
  struct Fall {
    int Taste;
    bool Ctrl, Alt;
    TSteuerelement Fokus;
    std::vector<std::string> Aufrufe;
  } faelle[] = {
      {'A', true, false, TSteuerelement::Grid, {"ACollapseAllExecute"}},
      {'E', true, false, TSteuerelement::Grid, {"AExpandAllExecute"}},
      {'C', true, false, TSteuerelement::Tree, {"ACopyExecute"}},
      {'C', true, false, TSteuerelement::Grid, {}},
      {'P', true, false, TSteuerelement::ListView, {"APrintExecute"}},
      {'V', true, false, TSteuerelement::Tree, {"APasteExecute"}},
      {'V', true, false, TSteuerelement::Grid, {}},
      {'A', false, false, TSteuerelement::Tree, {}},
      {VK_F1, false, false, TSteuerelement::Grid, {"A_DeviceHelpExecute"}},
      {VK_F12, true, true, TSteuerelement::Grid, {"ADownloadRs232OptionsStartExecute"}},
      {VK_F12, true, false, TSteuerelement::Grid, {}},
      {VK_F12, false, true, TSteuerelement::Grid, {}},
  };
  for (const Fall& f : faelle) {
    TFormVerwModell form;
    form.FormCreate();
    form.SetFokus(f.Fokus);
    Dm.Aufrufe.clear();
    form.FormKeyDown(f.Taste, f.Ctrl, f.Alt);
    EXPECT_EQ(Dm.Aufrufe, f.Aufrufe) << f.Taste << " ctrl " << f.Ctrl << " alt " << f.Alt;
    PumpPostedMessages();
  }
  // Another serial-download key in the settings.
  Dm.Einstellungen.DownloadRs232Key = 'D';
  TFormVerwModell form;
  form.FormCreate();
  Dm.Aufrufe.clear();
  form.FormKeyDown('D', true, true);
  EXPECT_EQ(Dm.Aufrufe, std::vector<std::string>{"ADownloadRs232OptionsStartExecute"});
  // Ctrl+N asks the main form for another window; Ctrl+F1 opens the pane once.
  form.InitData(&Index, &Haupt);
  Haupt.Nachrichten.clear();
  form.FormKeyDown('N', true, false);
  PumpPostedMessages();
  EXPECT_EQ(Haupt.Anzahl(WM_USER_NEWFORMVERW), 1);
  form.FormKeyDown(VK_F1, true, false);
  EXPECT_TRUE(form.HasMeldeFenster());
  form.MeldeText = "bleibt";
  form.FormKeyDown(VK_F1, true, false);
  EXPECT_EQ(form.MeldeText, "bleibt");
}

TEST_F(Fenster, F6WechseltFokusUndEndetBeiOffenerZelle) {
  TFormVerwModell form;
  form.FormCreate();
  Haupt.Fenster = &form;
  Objekt(114, 0, "Geraet", 1, 0);
  Objekt(6900, 1, "Taste 1", 2);
  Dm.Einstellungen.TableAutoCellActivateRowNumber = 1;
  form.InitData(&Index, &Haupt);
  form.SelectNode(Index[2]);
  PumpPostedMessages();
  form.SetFokus(TSteuerelement::Tree);
  form.FormKeyDown(VK_F6, false, false);
  EXPECT_EQ(form.GetFokus(), TSteuerelement::Grid);
  // With an open cell editor: the editor goes first, then the focus moves to
  // the tree, even though the grid still reports its active cell.
  ASSERT_TRUE(form.Grid->HasActiveCell());
  form.FormKeyDown(VK_F6, false, false);
  EXPECT_EQ(form.GetFokus(), TSteuerelement::Grid);
  EXPECT_EQ(PumpPostedMessages(), 2);
  EXPECT_EQ(form.Grid->Editor(), nullptr);
  EXPECT_EQ(form.GetFokus(), TSteuerelement::Tree);
  EXPECT_FALSE(HasPostedMessages());
  EXPECT_FALSE(form.TreeInitAktiv);
  // With the list showing, F6 from the tree goes to the list.
  form.SelectNode(Index[1]);
  form.SetFokus(TSteuerelement::Tree);
  form.FormKeyDown(VK_F6, false, false);
  EXPECT_EQ(form.GetFokus(), TSteuerelement::ListView);
}

TEST(FensterScroll, Zonen) {
  // Tree from y 100 to 300, window font height -11: up zone 89 < y < 105, down zone 295 < y < 311.
  struct Fall {
    int Y, Richtung;
  } faelle[] = {{88, 0}, {89, 0}, {90, 2}, {97, 2}, {104, 2}, {105, 0}, {200, 0},
                {295, 0}, {296, 1}, {310, 1}, {311, 0}};
  for (const Fall& f : faelle) EXPECT_EQ(TFormVerwModell::ScrollZone(f.Y, 100, 300, -11), f.Richtung) << f.Y;
  // A small tree whose zones meet: the down test wins.
  EXPECT_EQ(TFormVerwModell::ScrollZone(104, 100, 106, -11), 1);
  // Another font: -20 gives a band of 25 and half height 10.
  EXPECT_EQ(TFormVerwModell::ScrollZone(86, 100, 300, -20), 2);
  EXPECT_EQ(TFormVerwModell::ScrollZone(85, 100, 300, -20), 0);
}

TEST_F(Fenster, ScrollTimerErsterTickOhneWirkung) {
  TFormVerwModell form;
  form.Init();
  form.TreeStartDrag();
  EXPECT_TRUE(form.TimerTreeScrollAn);
  form.TimerTreeScrollTimer(97, 100, 300);  // the first tick in the window's life does nothing
  EXPECT_TRUE(form.GescrollteZeilen.empty());
  form.TimerTreeScrollTimer(97, 100, 300);  // 3 pixels above the top: one line up
  form.TimerTreeScrollTimer(305, 100, 300);
  EXPECT_EQ(form.GescrollteZeilen, (std::vector<int>{0, 1}));
  EXPECT_TRUE(form.TimerTreeScrollAn);
  form.TimerTreeScrollTimer(88, 100, 300);  // 12 pixels above: the timer stops
  EXPECT_FALSE(form.TimerTreeScrollAn);
  bool accept = true;
  form.TreeDragOver(&form.Tree, nullptr, accept);
  EXPECT_FALSE(accept);
  EXPECT_TRUE(form.TimerTreeScrollAn);
  form.TreeEndDrag();
  EXPECT_FALSE(form.TimerTreeScrollAn);
}

TEST_F(Fenster, ZiehenUndAblegen) {
  TFormVerwModell form;
  form.Init();
  TFensterObjekt* ziel = Objekt(6900, 0, "Ziel", 1);
  TFensterObjekt* quelle = Objekt(6900, 0, "Quelle", 2);
  TTreeNode* zielKnoten = form.Tree.AddChildObject(nullptr, "Ziel", ziel);
  TTreeNode* quellKnoten = form.Tree.AddChildObject(nullptr, "Quelle", quelle);
  form.Tree.Select(quellKnoten);
  bool accept = false;
  form.TreeDragOver(&form.Tree, zielKnoten, accept);
  EXPECT_TRUE(accept);
  ziel->DropErlaubt = false;
  form.TreeDragOver(&form.Tree, zielKnoten, accept);
  EXPECT_FALSE(accept);
  form.TreeDragOver(&form.Tree, nullptr, accept);  // no node at the point
  EXPECT_FALSE(accept);
  form.TreeDragDrop(&form.Tree, nullptr);
  EXPECT_TRUE(ziel->Drops.empty());
  form.TreeDragDrop(&form.Tree, zielKnoten);  // the drop itself asks nothing
  EXPECT_EQ(ziel->Drops, std::vector<TDataBasis*>{quelle});

  // From the list onto the tree: the list's selected item is dragged.
  form.ListView.Items = {{"Quelle", 0, quelle}, {"Ziel", 0, ziel}};
  form.ListView.Selected = 0;
  ziel->DropErlaubt = true;
  form.TreeDragOver(&form.ListView, zielKnoten, accept);
  EXPECT_TRUE(accept);
  // Onto the list: only from a tree, never from a list.
  form.ListViewDragOver(&form.ListView, 1, accept);
  EXPECT_FALSE(accept);
  form.ListViewDragOver(&form.Tree, 1, accept);
  EXPECT_TRUE(accept);
  form.ListViewDragOver(&form.Tree, 5, accept);
  EXPECT_FALSE(accept);
  form.ListViewDragDrop(&form.Tree, 1);
  EXPECT_EQ(ziel->Drops.size(), 2u);
  // A double click selects the item's node.
  form.ListViewDblClick(1);
  EXPECT_EQ(form.GetSelData(), ziel);
}

TEST_F(Fenster, ExpandedNodeListen) {
  TFormVerwModell form;
  form.Init();
  TStringList liste;
  liste.Add("7");
  liste.Add("3");
  liste.Add("Taste");  // damaged line: skipped
  liste.Add(" 12 ");
  liste.Add("99999999999");
  liste.Add("-4");
  form.SetListExpandedTreeNodes(liste);
  EXPECT_EQ(form.ExpandedTreeNodes(), (std::list<int>{7, 3, 12, -4}));
  TStringList leer;
  form.SetListExpandedTreeNodes(leer);  // no lines: unchanged
  EXPECT_EQ(form.ExpandedTreeNodes().size(), 4u);

  TStringList aus;
  aus.Add("alt");
  form.GetListExpandedTreeNodes(aus);  // no selection: only the expanded handles
  EXPECT_EQ(aus.Text(), "7\r\n3\r\n12\r\n-4\r\n");
  TFensterObjekt* o = Objekt(6900, 0, "o", 3);
  form.Tree.Select(form.Tree.AddChildObject(nullptr, "o", o));
  form.GetListExpandedTreeNodes(aus);  // the selected handle once, first
  EXPECT_EQ(aus.Text(), "3\r\n7\r\n12\r\n-4\r\n");
  form.SetListExpandedTreeNodes(std::list<int>{1, 2});
  EXPECT_EQ(form.ExpandedTreeNodes(), (std::list<int>{1, 2}));
}

TEST_F(Fenster, NummerTitelPlatzUndSchliessen) {
  Schreibe(Dm.IniFileName, "[Window]\r\nVerwTop=30\r\nVerwLeft=40\r\nVerwState=2\r\nTreeWidth=150\r\n");
  const int n = TFormVerwModell::NaechsterFormIndex();
  auto a = std::make_unique<TFormVerwModell>();
  auto b = std::make_unique<TFormVerwModell>();
  b.reset();  // numbers are not reused
  TFormVerwModell c;
  a->FormCreate();
  c.FormCreate();
  EXPECT_EQ(a->GetFormIndex(), n);
  EXPECT_EQ(c.GetFormIndex(), n + 2);
  EXPECT_EQ(c.Caption, "Projektierung:" + std::to_string(n + 2));
  EXPECT_EQ(c.Top, 30 + 10 * (n + 2));
  EXPECT_EQ(c.Left, 40 + 10 * (n + 2));
  EXPECT_EQ(c.Height, 300);
  EXPECT_EQ(c.TreeWidth, 150);
  EXPECT_EQ(c.WindowState, 2);
  EXPECT_TRUE(c.FormClose() || c.GetFormIndex() == 0);
  EXPECT_EQ(Dm.Aktionen.back(), "AGlobalParameter unsichtbar");
  // Maximised: the stored place stays, the state and the pane are written.
  c.CreateMeldeFenster();
  c.SetRegData();
  std::string wert;
  TMyRegistry reg;
  reg.ReadIniString(Dm.IniFileName, "Window", "VerwTop", "", wert);
  EXPECT_EQ(wert, "30");
  reg.ReadIniString(Dm.IniFileName, "Options", "ShowQuickHelp", "", wert);
  EXPECT_EQ(wert, "1");
  a->FormDestroy();
  EXPECT_EQ(Haupt.Zerstoert.back(), static_cast<TFormVerwBasis*>(a.get()));
  // The first window of the process is minimised, not freed.
  TFormVerwModell x;
  x.FormIndex = 0;
  EXPECT_FALSE(x.FormClose());
}

TEST_F(Fenster, SchnellhilfeTxtAbschnitte) {
  const std::vector<std::string> zeilen{"#ID7", "Line A", "Line B", "#id8", "Line C"};
  EXPECT_EQ(SchnellhilfeTxtAbschnitt(zeilen, 7), (std::vector<std::string>{"Line A", "Line B"}));
  EXPECT_EQ(SchnellhilfeTxtAbschnitt(zeilen, 8), std::vector<std::string>{"Line C"});
  EXPECT_TRUE(SchnellhilfeTxtAbschnitt(zeilen, 9).empty());

  TFormVerwModell form;
  form.Init();
  form.CreateMeldeFenster();
  const auto txt = Ordner / "hilfe.txt";
  Schreibe(txt, "#ID7\r\nLine A\r\nLine B\r\n#id8\r\nLine C\r\n");
  form.QuickHelpDatei = txt.string();
  form.ShowOnlineHilfe(7);
  EXPECT_EQ(form.MeldeText, "Line A\r\nLine B");
  EXPECT_FALSE(form.MeldeSchreibbar);
  form.ShowOnlineHilfe(9);
  EXPECT_EQ(form.MeldeText, "");
  // The same file with its extension in capitals is not read at all.
  const auto gross = Ordner / "hilfe.TXT";
  std::filesystem::copy_file(txt, gross);
  form.QuickHelpDatei = gross.string();
  form.MeldeText = "bleibt";
  form.ShowOnlineHilfe(8);
  EXPECT_EQ(form.MeldeText, "bleibt");
}

TEST_F(Fenster, SchnellhilfeRtf) {
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
      "{\\*\\generator Hand;}\\f0\\fs20 #id1\\par Eins\\par #ID12\\par Zw\\'f6lf \\{x\\}\\par Zeile\\line zwei"
      "\\par #id7\\par Sieben\\u8364?\\par}";
  const std::string text = RtfNachText(rtf);
  EXPECT_EQ(text, "#id1\r\nEins\r\n#ID12\r\nZwölf {x}\r\nZeile\r\nzwei\r\n#id7\r\nSieben€\r\n");
  // The first occurrence decides: #id1 is found before #id12.
  EXPECT_EQ(SchnellhilfeRtfAbschnitt(text, 1, false), "Eins\r\n");
  EXPECT_EQ(SchnellhilfeRtfAbschnitt(text, 12, false), "Zwölf {x}\r\nZeile\r\nzwei\r\n");
  EXPECT_EQ(SchnellhilfeRtfAbschnitt(text, 7, true), "Index: #id7\r\nSieben€\r\n");
  EXPECT_EQ(SchnellhilfeRtfAbschnitt(text, 99, false), "");
  EXPECT_EQ(SchnellhilfeRtfAbschnitt(text, 99, true), "Index: #id99\r\n");
  // Broken rich text ends where its bytes end.
  struct Fall {
    std::string Rtf, Text;
  } kaputt[] = {{"\\", ""}, {"a\\'", "a"}, {"a\\'4", "a"}, {"}}}x{{", "x"}, {"\\u", ""},
                {"\\u-3?x", "\xef\xbf\xbdx"}, {"{\\*", ""}, {"x\\par", "x\r\n"}};
  for (const Fall& f : kaputt) EXPECT_EQ(RtfNachText(f.Rtf), f.Text) << f.Rtf;

  TFormVerwModell form;
  form.Init();
  form.CreateMeldeFenster();
  form.ShowQuickHelpIndex = true;
  const auto datei = Ordner / "K472_Deu.rtf";
  Schreibe(datei, rtf);
  form.QuickHelpDatei = datei.string();
  form.ShowOnlineHilfe(7);
  EXPECT_EQ(form.MeldeText, "Index: #id7\r\nSieben€\r\n");
  // A file that cannot be read: a message box with caption "Fehler".
  form.QuickHelpDatei = Ordner.string() + "/ordner.rtf";
  std::filesystem::create_directory(form.QuickHelpDatei);
  form.ShowOnlineHilfe(7);
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].substr(0, 8), "Fehler: ");
}

TEST_F(Fenster, SchnellhilfeNurBeiNeuerNummer) {
  TFormVerwModell form;
  form.FormCreate();
  Haupt.Fenster = &form;
  const auto datei = Ordner / "hilfe.txt";
  Schreibe(datei, "#id47\r\nModus waehlen\r\n#id48\r\nSperre\r\n");
  form.QuickHelpDatei = datei.string();
  Objekt(114, 0, "Geraet", 1, 0);
  Objekt(6900, 1, "Taste 1", 2);
  Dm.Einstellungen.TableAutoCellActivate = false;
  form.InitData(&Index, &Haupt);
  // Without a pane nothing is read.
  form.SelectNode(Index[2]);
  form.Grid->EnterCell(1, 1);
  EXPECT_EQ(form.SchnellhilfeGelesen, 0);
  form.CreateMeldeFenster();
  form.Grid->EnterCell(0, 1);  // quick-help number 40 + tag 7
  EXPECT_EQ(form.MeldeText, "Modus waehlen");
  form.Grid->EnterCell(1, 1);  // same number: not read again
  EXPECT_EQ(form.SchnellhilfeGelesen, 1);
  form.Grid->EnterCell(1, 2);
  EXPECT_EQ(form.MeldeText, "Sperre");
  EXPECT_EQ(form.SchnellhilfeGelesen, 2);
  // A list empties the pane; the first cell afterwards reads again.
  form.SelectNode(Index[1]);
  EXPECT_EQ(form.MeldeText, "");
  EXPECT_EQ(form.QuickHelpNrAktuell, 0);
  form.SelectNode(Index[2]);
  form.Grid->EnterCell(1, 2);
  EXPECT_EQ(form.SchnellhilfeGelesen, 3);
  // Closing the floating host, then Ctrl+F1: a new pane in the old panel.
  form.MeldeHostSchwebend({1, 2, 3, 4});
  EXPECT_FALSE(form.PanelMeldVisible);
  EXPECT_EQ(form.DockRectQuickHelp, (TRect32{1, 2, 3, 4}));
  form.MeldeHostGeschlossen();
  EXPECT_FALSE(form.HasMeldeFenster());
  form.FormKeyDown(VK_F1, true, false);
  EXPECT_TRUE(form.HasMeldeFenster());
  EXPECT_TRUE(form.PanelMeldVisible);
  // A splitter move removes the open cell editor first.
  form.Grid->EnterCell(1, 1);
  ASSERT_NE(form.Grid->Editor(), nullptr);
  form.SplitterQuickHelpMoved();
  EXPECT_EQ(form.Grid->Editor(), nullptr);
  form.Grid->EnterCell(1, 2);
  form.SetFokus(TSteuerelement::Grid);
  bool accept = false;
  form.Splitter1CanResize(accept);
  EXPECT_TRUE(accept);
  EXPECT_EQ(form.Grid->Editor(), nullptr);
  EXPECT_EQ(form.GetFokus(), TSteuerelement::Tree);
}

TEST_F(Fenster, HauptformBefehleAufAlleFenster) {
  TFormVerwModell a, b;
  a.FormCreate();
  b.FormCreate();
  TTestFormVerw fremd(9);  // not a project window of this program: left alone
  Objekt(114, 0, "Geraet", 1, 0);
  Objekt(6900, 1, "Taste 1", 2, 0);
  Objekt(6901, 2, "Funktion", 3);
  a.InitData(&Index, &Haupt);
  std::list<TFormVerwBasis*> alle{&a, &b, &fremd};
  FormVerwAbgleich(alle, &a);
  EXPECT_EQ(b.Tree.Count(), 3);
  FormVerwAbgleich(alle, nullptr);

  // Tree commands: expand all keeps the selection on top, collapse all selects the first root.
  FormVerwBaumBefehl(&a, TFormVerwBaumBefehl::ExpandAll);
  EXPECT_TRUE(a.GetNodeFromData(Index[2])->Expanded());
  FormVerwBaumBefehl(&a, TFormVerwBaumBefehl::CollapseAll);
  EXPECT_FALSE(a.Tree.GetFirstNode()->Expanded());
  EXPECT_EQ(a.Tree.Selected(), a.Tree.GetFirstNode());
  a.SelectNode(Index[1]);
  FormVerwBaumBefehl(&a, TFormVerwBaumBefehl::Expand);
  EXPECT_TRUE(a.GetNodeFromData(Index[2])->Expanded());
  FormVerwBaumBefehl(&a, TFormVerwBaumBefehl::Collapse);
  EXPECT_FALSE(a.GetNodeFromData(Index[2])->Expanded());
  FormVerwBaumBefehl(&fremd, TFormVerwBaumBefehl::Expand);

  // A new group address: nodes in every window, visible only in the active one.
  TFensterObjekt* ordner = Objekt(203, 0, "Gruppenadressen", 90, 0);
  ordner->SetPosId(100);
  std::map<int, TIxarGrpAdrBasis*> leer;
  a.InitGrpAdr(&Haupt, nullptr, &leer, &leer);
  b.InitGrpAdr(&Haupt, nullptr, &leer, &leer);
  a.GrpAdrOrdner = b.GrpAdrOrdner = ordner;
  a.Tree.AddChildObject(nullptr, "Gruppenadressen", ordner)->HasChildren = true;
  b.Tree.AddChildObject(nullptr, "Gruppenadressen", ordner)->HasChildren = true;
  TFensterObjekt* haupt = Objekt(5001, 0, "Haupt", 91, 0);
  Dm.GrpAdrLevel = 2;
  b.MainFormHandle = &Haupt;
  const int laden = Haupt.Anzahl(WM_USER_LADEGRUPPENADRESSEN);
  FormVerwCreateGroupAddressNodes(alle, &b, haupt, nullptr, nullptr);
  ASSERT_NE(a.GetNodeFromData(haupt), nullptr);
  ASSERT_NE(b.GetNodeFromData(haupt), nullptr);
  // Only the active window tries to open the folder to show the new node.
  EXPECT_EQ(Haupt.Anzahl(WM_USER_LADEGRUPPENADRESSEN), laden + 1);
  PumpPostedMessages();
  EXPECT_EQ(Haupt.Anzahl(WM_USER_GRPADRNODE), 2);

  // A further window takes over the active one.
  TFormVerwModell c;
  c.FormCreate();
  TTestFormMain main;
  DAL_DEVICE device{};
  device.Size = sizeof(DAL_DEVICE);
  TTestDeviceInstanz inst(&main, &device, nullptr);
  inst.SetDevice(Index[1]);
  FormVerwUebernehmen(&c, &a, &inst);
  EXPECT_EQ(c.Tree.RootCount(), 2);
  EXPECT_EQ(c.GrpAdrOrdner, ordner);
  c.UpdateSystemNode(&Index);  // the device instance arrived
  EXPECT_EQ(c.Tree.RootCount(), 2);

  FormVerwStartQuickHelp(&c);
  EXPECT_TRUE(c.HasMeldeFenster());
  c.MeldeText = "bleibt";
  FormVerwStartQuickHelp(&c);
  EXPECT_EQ(c.MeldeText, "bleibt");
}

TEST_F(Fenster, SkriptBedienung) {
  TFormVerwModell form;
  form.FormCreate();
  Haupt.Fenster = &form;
  Dm.Einstellungen.TableAutoCellActivate = false;
  Objekt(114, 0, "Geraet", 1, 0);
  Objekt(6900, 1, "Taste 1", 2, 0);
  auto* funktion = Objekt(6901, 2, "Funktion", 3);
  form.InitData(&Index, &Haupt);
  struct Fall {
    std::string Befehl, Rest;
    bool Ok;
  } faelle[] = {
      {"select", "3", true},       {"combo", "1 2", true},  {"combo", "1 9", false}, {"combo", "0 1", false},
      {"cell", "1 2", true},       {"spin", "1 5", false},  {"text", "2 x", false},  {"select", "77", false},
      {"select", "x", false},      {"collapse", "2", true}, {"expand", "2", true},   {"select-text", "Geraet", true},
      {"select-text", "Nix", false}, {"collapse-all", "", true}, {"expand-all", "", true}, {"close", "", false},
  };
  for (const Fall& f : faelle) EXPECT_EQ(FormVerwBedienung(&form, f.Befehl, f.Rest), f.Ok) << f.Befehl << " " << f.Rest;
  EXPECT_EQ(funktion->Wert, 2);
  EXPECT_EQ(form.GetSelData(), Index[1]);
  // By row tag and entry value, wherever the row stands.
  ASSERT_TRUE(FormVerwBedienung(&form, "select", "3"));
  const Fall nachTag[] = {
      {"combo-tag", "7 1", true}, {"combo-tag", "7 5", false}, {"combo-tag", "9 1", false},
      {"combo-tag", "7", false},  {"spin-tag", "7 1", false},  {"spin-tag", "9 1", false},
  };
  for (const Fall& f : nachTag) EXPECT_EQ(FormVerwBedienung(&form, f.Befehl, f.Rest), f.Ok) << f.Befehl << " " << f.Rest;
  EXPECT_EQ(funktion->Wert, 1);
  TTestFormVerw fremd(3);
  EXPECT_FALSE(FormVerwBedienung(&fremd, "select", "1"));
}

TEST(FensterGrid, LoadSizeUndFarben) {
  TDrawGridSE grid;
  TCtrlGrid ctrl(&grid);
  EXPECT_EQ(grid.GetColCount(), 1);
  grid.SetColCount(2);
  TGridRow row;
  row.Kind = TGridRowKind::ComboBox;
  row.Editor.Entries = {{"a", 0}};
  grid.AddRow(row);
  grid.AutoSize = false;
  ctrl.LoadSize(true, 150);  // switched: the active cell moves to (0, 0)
  EXPECT_EQ(grid.DefaultColWidth, 1);
  EXPECT_EQ(grid.ActiveRow(), 0);
  EXPECT_EQ(grid.ActiveCol(), 0);
  grid.SetActiveCell(1, 0);
  ctrl.LoadSize(true, 99);  // unchanged: the active field stays
  EXPECT_EQ(grid.ActiveCol(), 1);
  ctrl.LoadSize(false, 120);
  EXPECT_EQ(grid.DefaultColWidth, 120);
  ctrl.LoadColor(static_cast<int>(0x8000000F), 0x0000FF, 0xFFFFFF, static_cast<int>(0x80000018), 2);
  EXPECT_EQ(grid.Color, 0xF0F0F0);
  EXPECT_EQ(grid.CellColor, 0x0000FF);
  EXPECT_EQ(grid.ReadOnlyColor, 0xE1FFFF);
  EXPECT_EQ(grid.GridLineWidth, 2);
  EXPECT_EQ(TCtrlGrid::RadZeilen(120), -1);
  EXPECT_EQ(TCtrlGrid::RadZeilen(-120), 1);
}

}  // namespace
}  // namespace K47Test
