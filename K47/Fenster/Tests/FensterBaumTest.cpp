// The group-address part of the project tree against a project database of
// etshost: the folder loads the groups only when it is first expanded, each
// expansion fills the next level below the new group nodes (2 or 3 address
// levels), and later group addresses get their nodes.
#include <gtest/gtest.h>

#include <Ets2Cdi.h>
#include <IxarGrpAdr.h>

#include "FensterTestHilfen.h"
#include "TestDeviceInstanz.h"
#include "FensterEts.h"

namespace K47Test {
namespace {

class FensterGruppen : public TUmgebung, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TUmgebung::SetUp();
    Dm2.SetExeName(Dm.ExeName);
    Dm2.MainWindowHandle = &Haupt;
    Dm2.GrpAdrLevel = GetParam();
    DM = &Dm2;
    Ets = std::make_unique<TFensterEts>(Ordner);
    Device.DeviceId = Ets->DeviceId;
    Cdi = std::make_unique<TEts2Cdi_Extended1>(nullptr, "244_ID", false);
    ASSERT_TRUE(Cdi->IsConnected());
    Main.Cdi = Cdi.get();
  }
  void TearDown() override {
    PumpPostedMessages();
    Cdi.reset();
    Ets.reset();
    TUmgebung::TearDown();
  }
  static TTreeNode* Ordnerknoten(TFormVerwModell& form) {
    for (int i = 0; i < form.Tree.RootCount(); ++i)
      if (form.Tree.Root(i)->Data && form.Tree.Root(i)->Data->GetTyp() == 203) return form.Tree.Root(i);
    return nullptr;
  }
  // Type and group address of every child node.
  static std::vector<std::pair<int, int>> Kinder(TTreeNode* n) {
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < n->Count(); ++i) {
      auto* g = dynamic_cast<TIxarGrpAdrBasis*>(n->Item(i)->Data);
      v.push_back({n->Item(i)->Data->GetTyp(), g ? g->GetAdresse(0) : -1});
    }
    return v;
  }

  class TGruppenHaupt : public THauptfenster {
   public:
    LRESULT WndProc(UINT msg, WPARAM w, LPARAM l) override {
      if (msg == WM_USER_LADEGRUPPENADRESSEN && Verweigern) return 0;
      return THauptfenster::WndProc(msg, w, l);
    }
    bool Verweigern = false;
  };

  TFensterDM Dm2;
  TGruppenHaupt Haupt;
  std::unique_ptr<TFensterEts> Ets;
  std::unique_ptr<TEts2Cdi_Extended1> Cdi;
};

TEST_P(FensterGruppen, EbenenWerdenBeimAufklappenGeladen) {
  const bool drei = GetParam() == 3;
  TFormVerwModell form;
  form.FormCreate();
  Main.FormVerwList = {&form};
  TTestDeviceInstanz inst(&Main, &Device, &form);
  Haupt.Inst = &inst;
  Haupt.Fenster = &form;
  ASSERT_TRUE(inst.GetDataFromServer(&Haupt, true, false));
  TTreeNode* ordner = Ordnerknoten(form);
  ASSERT_NE(ordner, nullptr);
  // The folder shows its main groups (1 and 2), nothing below them yet.
  EXPECT_EQ(Kinder(ordner), (std::vector<std::pair<int, int>>{{5001, 0x0800}, {5001, 0x1000}}));
  EXPECT_EQ(ordner->Item(0)->Count(), 0);

  // Without group addresses from the device instance the folder stays collapsed.
  Haupt.Verweigern = true;
  EXPECT_FALSE(form.Tree.ExpandNode(ordner));
  EXPECT_FALSE(ordner->Expanded());
  Haupt.Verweigern = false;

  ASSERT_TRUE(form.Tree.ExpandNode(ordner));
  TTreeNode* haupt1 = ordner->Item(0);
  TTreeNode* haupt2 = ordner->Item(1);
  if (drei) {
    // Three levels: each main group already shows its middle groups.
    EXPECT_EQ(Kinder(haupt1), (std::vector<std::pair<int, int>>{{5002, 0x0A00}}));
    EXPECT_EQ(Kinder(haupt2), (std::vector<std::pair<int, int>>{{5002, 0x1000}}));
    EXPECT_EQ(haupt1->Item(0)->Count(), 0);
    ASSERT_TRUE(form.Tree.ExpandNode(haupt1));
    EXPECT_EQ(Kinder(haupt1->Item(0)), (std::vector<std::pair<int, int>>{{5003, 0x0A05}}));
  } else {
    // Two levels: the sub groups hang directly under their main group.
    EXPECT_EQ(Kinder(haupt1), (std::vector<std::pair<int, int>>{{5003, 0x0A05}}));
    EXPECT_EQ(Kinder(haupt2), (std::vector<std::pair<int, int>>{{5003, 0x1001}}));
    ASSERT_TRUE(form.Tree.ExpandNode(haupt1));
    EXPECT_EQ(Kinder(haupt1).size(), 1u);
  }
  EXPECT_EQ(form.Tree.GetSortType(), TSortType::stData);
  EXPECT_TRUE(Meldungen.empty());

  // A chain whose nodes all exist adds nothing and posts nothing.
  TTreeNode* sub = drei ? haupt1->Item(0)->Item(0) : haupt1->Item(0);
  TDataBasis* mitte = drei ? haupt1->Item(0)->Data : nullptr;
  PumpPostedMessages();
  Haupt.Nachrichten.clear();
  const int vorher = form.Tree.Count();
  form.CreateGroupAddressNodes(haupt1->Data, mitte, sub->Data, true);
  PumpPostedMessages();
  EXPECT_EQ(form.Tree.Count(), vorher);
  EXPECT_EQ(Haupt.Anzahl(WM_USER_GRPADRNODE), 0);

  // A new sub group under existing groups: one node, the message names its parent.
  TIxarEtsGruppe g;
  g.EtsId = 99999;
  g.Adresse = 0x0A07;
  g.Name = "Neu";
  TIxarGrpAdrSub neu(&Haupt, 0, 0, "Neu", 1, g);
  form.CreateGroupAddressNodes(haupt1->Data, mitte, &neu, true);
  ASSERT_NE(form.GetNodeFromData(&neu), nullptr);
  EXPECT_EQ(form.GetNodeFromData(&neu)->Parent()->Data, drei ? mitte : haupt1->Data);
  EXPECT_TRUE(form.GetNodeFromData(&neu)->IsVisible());
  PumpPostedMessages();
  EXPECT_EQ(Haupt.Anzahl(WM_USER_GRPADRNODE), 1);
  form.DeleteNode(&neu);
}

TEST_P(FensterGruppen, OhneGruppenMapEineMeldung) {
  TFormVerwModell form, ohne;
  form.FormCreate();
  ohne.FormCreate();
  Main.FormVerwList = {&form};
  TTestDeviceInstanz inst(&Main, &Device, &form);
  Haupt.Inst = &inst;
  ASSERT_TRUE(inst.GetDataFromServer(&Haupt, true, false));
  // A window that got the main groups but not the map of middle and sub groups.
  ohne.InitGrpAdr(&Haupt, inst.GrpAdrOrdner, &inst.GrpAdrMainMap, nullptr);
  TTreeNode* ordner = Ordnerknoten(ohne);
  ASSERT_NE(ordner, nullptr);
  EXPECT_TRUE(ohne.Tree.ExpandNode(ordner));
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Text, "Group address map not found.\nAbort function");
  EXPECT_EQ(Meldungen[0].Caption, "TFormVerw::TreeExpanding");
  EXPECT_EQ(ordner->Item(0)->Count(), 0);
  EXPECT_EQ(ohne.Tree.GetSortType(), TSortType::stData);

  // Without the folder a new group address only reports.
  TFormVerwModell leer;
  leer.FormCreate();
  leer.CreateGroupAddressNodes(nullptr, nullptr, nullptr, false);
  ASSERT_EQ(Meldungen.size(), 2u);
  EXPECT_EQ(Meldungen[1].Text, "Can't find Groupaddress folder.");
  EXPECT_EQ(Meldungen[1].Caption, "error (TDeviceInstanz::InsertGrpAdr)");
}

INSTANTIATE_TEST_SUITE_P(Ebenen, FensterGruppen, ::testing::Values(2, 3));

}  // namespace
}  // namespace K47Test
