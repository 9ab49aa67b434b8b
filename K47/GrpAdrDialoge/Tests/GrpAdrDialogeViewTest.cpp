// The Qt dialogs of the group-address selection, the import check and the
// change dialog, each driven once as a user would under the offscreen
// platform over a project of etshost; each run saves a screenshot into the
// build folder. The selection dialog is reached the program's way: the
// installed service opens it for the device instance, which then links the
// chosen address in the project.
#include <DlgGaCheckView.h>
#include <DlgGrpAddrChangeView.h>
#include <DlgSelGrpAddrView.h>
#include <GrpAdrDialogeView.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "GrpAdrTestEts.h"

namespace K47Test {
namespace {

// Fixture over TGaUmgebung, which supplies the project, the device instance and the scripted
// message-box answers. It adds a Qt application and helpers that photograph and click widgets.
class GrpAdrDialogeView : public TGaUmgebung {
 protected:
  // A QApplication must exist before any widget is made. It keeps argc and argv for its whole
  // life, so both are static here. It is made once per process, when none exists yet.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "K47GrpAdrDialogeViewTests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // EXPECT rather than ASSERT, so a screenshot that fails to save is reported but does not stop
  // the rest of the test.
  static void Foto(QWidget& w, const std::string& name) {
    std::filesystem::create_directories(K47_ARTEFAKTE);
    EXPECT_TRUE(w.grab().save(QString::fromStdString(std::string(K47_ARTEFAKTE) + "/" + name + ".png")));
  }
  // Clicks the centre of the row's visible rectangle in the viewport, the way a mouse would. The
  // ASSERT leaves only this helper, not the test.
  static void Klick(QTreeWidget* lv, int zeile, Qt::KeyboardModifiers tasten = Qt::NoModifier) {
    QTreeWidgetItem* item = lv->topLevelItem(zeile);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, tasten, lv->visualItemRect(item).center());
  }
};

TEST_F(GrpAdrDialogeView, SelectionDialogOpenedByTheDeviceInstanceLinksInTheProject) {
  // A communication object of the device in the project: the parameter of
  // display order 100 makes it exist.
  for (const auto& p : Ets->Db.Parameter(Ets->DeviceId))
    if (p.DisplayOrder == 100) Ets->Db.SetzeParameter(p.DeviceParamId, 1);
  const auto objekte = Ets->Db.Objekte(Ets->DeviceId);
  ASSERT_FALSE(objekte.empty());
  const EtsHost::TObjektZeile zeile = objekte.front();
  Ets->Gruppe(0x0A01, "Licht");
  Ets->Gruppe(0x0A02, "Jalousie");
  // The third address gets a type other than the object's: 6 if the object's type code is 7,
  // otherwise 7. The selection dialog should therefore leave it out of the source list.
  Ets->Gruppe(0x0A03, "Wert", zeile.TypCode == 7 ? 6 : 7);
  Laden();
  auto* objekt = new TEtsObjekt(nullptr, 1, 1, "Taste 1", zeile.CommObjectId, zeile.Id, zeile.Nummer, 0, 0, 0,
                                T_DB_EnumEtsObjekt::eoaStandard, static_cast<TEnumObjectType>(zeile.TypCode + 1),
                                T_DB_EnumObjektBasis::iotKeiner, 0, 10);
  Inst->SetPointer2List(objekt);

  // The service gets a callback that returns the current instance.
  InstalliereGrpAdrDialoge([this] { return Inst.get(); });
  EXPECT_TRUE(GrpAdrDialogeInstalliert());
  bool gesehen = false;
  // OpenDlgGrpAdrToObject blocks in the dialog's modal loop, so the user's part is queued with a
  // zero timer and runs once that loop is spinning. An ASSERT in here leaves only the lambda;
  // gesehen then stays false and the check after the call fails.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<TDlgSelGrpAddrView*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    gesehen = true;
    EXPECT_EQ(dlg->lvGrpAddrSource->topLevelItemCount(), 2);  // 1/2/3 is of another type
    // With an empty address field and no selection, neither searching nor including is possible.
    EXPECT_FALSE(dlg->btnSearchAdd->isEnabled());
    EXPECT_FALSE(dlg->btnInclude->isEnabled());
    // Sort by name: Jalousie before Licht.
    QTest::mouseClick(dlg->lvGrpAddrSource->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(dlg->lvGrpAddrSource->header()->sectionViewportPosition(1) + 5, 5));
    // The model marks its sort column by appending " *" to the title.
    EXPECT_EQ(dlg->lvGrpAddrSource->headerItem()->text(1), "Name *");
    // 0x0A02 in three levels (5, 3 and 8 bits) is 1/2/2, Jalousie. After sorting by name it comes
    // first.
    EXPECT_EQ(dlg->lvGrpAddrSource->topLevelItem(0)->text(0), "1/2/2");
    // Type the address of Licht with a letter in between (dropped) and search.
    QTest::keyClicks(dlg->edtGrpAddr, "1.2x.1");
    EXPECT_EQ(dlg->edtGrpAddr->text(), "1.2.1");
    EXPECT_TRUE(dlg->btnSearchAdd->isEnabled());
    // Return goes through the event filter to the search, which selects the matching row 1/2/1
    // (0x0A01).
    QTest::keyClick(dlg->edtGrpAddr, Qt::Key_Return);
    ASSERT_EQ(dlg->lvGrpAddrSource->selectedItems().size(), 1);
    EXPECT_EQ(dlg->lvGrpAddrSource->selectedItems()[0]->text(0), "1/2/1");
    EXPECT_TRUE(dlg->btnInclude->isEnabled());
    QTest::mouseClick(dlg->btnInclude, Qt::LeftButton);
    // Including moves the entry across: one row on each side.
    EXPECT_EQ(dlg->lvGrpAddrDest->topLevelItemCount(), 1);
    EXPECT_EQ(dlg->lvGrpAddrSource->topLevelItemCount(), 1);
    Foto(*dlg, "DlgSelGrpAddr");
    // OK lets the model apply the choice and ends the modal loop with 1, so OpenDlgGrpAdrToObject
    // returns.
    QTest::mouseClick(dlg->BtnOk, Qt::LeftButton);
  });
  EXPECT_TRUE(Inst->OpenDlgGrpAdrToObject(objekt));
  EXPECT_TRUE(gesehen);
  // -1 for an address with no sub group matches no link, so verbunden stays false.
  const int licht = Ets->Db.SubgroupVonAdresse(0x0A01).value_or(-1);
  bool verbunden = false;
  for (const auto& l : Ets->Db.Links())
    if (l.DeviceObjectId == zeile.Id && l.SubgroupId == licht) verbunden = true;
  EXPECT_TRUE(verbunden);
  EXPECT_TRUE(objekt->ExistSubGroupId(licht));
  EntferneGrpAdrDialoge();
  EXPECT_FALSE(GrpAdrDialogeInstalliert());
}

TEST_F(GrpAdrDialogeView, CheckDialogCreatesMissingAndChangesAnAddress) {
  // 0x0A05 gets type 0 and 0x0A06 gets type 7. 0x0B01 is not made, so it is missing from the
  // project.
  Ets->Gruppe(0x0A05, "Licht", 0);
  Ets->Gruppe(0x0A06, "Byte", 7);
  Laden();
  TGaCheckMap map;
  TNeueGaListe neue;
  TFDlgGaCheck check(&Inst->GrpAdrMainMap, &Inst->GrpAdrMap, true, &map, &neue);
  TDatenStruktur a, b, c;
  for (auto [r, h, nr, adr] : {std::tuple{&a, 10, 1, 0x0A05}, std::tuple{&b, 11, 2, 0x0A06}, std::tuple{&c, 12, 3, 0x0B01}}) {
    r->Handle = h;
    r->Typ = 806;
    r->Name = "Objekt " + std::to_string(nr);
    r->Param4 = nr;
    r->Param8 = 1;
    r->Param14 = adr;
    r->Param15 = 1;
    check.CheckAndSaveGroupAddr(r, r);
  }
  EXPECT_FALSE(check.AbgleichStatusUsedGroupAddr(true));
  check.InitListView();
  check.FillListView();
  check.SetFocusListView();
  // The scripted change dialog picks the node of 0x0A05 and answers OK. Each call is counted in
  // Aufrufe.
  TScriptedDlgGrpAddrChange aendern;  // the nested dialog answers by script
  aendern.Skripte = {[](TFDlgGrpAddrChange& d) {
    d.Waehle(d.KnotenVon(0x0A05));
    return IDOK;
  }};

  TDlgGaCheckView dlg(check);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 30000));
  QTreeWidget* lv = dlg.ListView;
  // One row per checked record, sorted by Ist address as the starred first column shows.
  ASSERT_EQ(lv->topLevelItemCount(), 3);
  EXPECT_EQ(lv->headerItem()->text(0), "Ist-Adresse *");
  EXPECT_EQ(lv->topLevelItem(1)->text(3), "falscher Typ");
  EXPECT_EQ(lv->topLevelItem(2)->toolTip(0), "Im Gerät verknüpfte Objekte:\nObjekt3: Objekt 3");
  // Creating the missing address fills row 2's Soll with 1/3/1 (0x0B01) and turns it Ok.
  QTest::mouseClick(dlg.ButtonCreateFailedGa, Qt::LeftButton);
  EXPECT_EQ(lv->topLevelItem(2)->text(1), "1/3/1");
  EXPECT_EQ(lv->topLevelItem(2)->text(3), "Ok");
  // Row 1 is 0x0A06, the one of the wrong type. Change opens the scripted dialog once, which sets
  // its Soll to 1/2/5.
  Klick(lv, 1);
  QTest::mouseClick(dlg.ButtonChange, Qt::LeftButton);
  EXPECT_EQ(aendern.Aufrufe.size(), 1u);
  EXPECT_EQ(lv->topLevelItem(1)->text(1), "1/2/5");
  EXPECT_EQ(lv->topLevelItem(1)->text(3), "Ok");
  QTest::mouseClick(lv->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(lv->header()->sectionViewportPosition(3) + 5, 5));
  EXPECT_EQ(lv->headerItem()->text(3), "Status *");
  Foto(dlg, "DlgGaCheck");
  QTest::mouseClick(dlg.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), 1);
  // After OK, the map holds 0x0A05 as the Soll of 0x0A06, and the one created address is queued in
  // neue.
  EXPECT_EQ(map[0x0A06].SollAdresse, 0x0A05u);
  ASSERT_EQ(neue.size(), 1u);
  EXPECT_EQ(neue.front().Adresse, 0x0B01u);
}

TEST_F(GrpAdrDialogeView, ChangeDialogSearchesSelectsAndQueues) {
  Ets->Gruppe(0x0A05, "Licht", 0);
  Ets->Gruppe(0x0A06, "Byte", 7);
  Laden();
  TNeueGaListe neue;
  // The entry to change: the missing 1-bit address 0x0B01.
  TRecGroupAddrInfo e;
  e.IstAdresse = 0x0B01;
  e.ObjektTyp = 1;
  e.ObjektTypText = "1 Bit";
  e.StatusText = "fehlt";
  std::int32_t ergebnis = -1;
  // The last argument names a newly made address; here it always answers "Flur" and accepts.
  TFDlgGrpAddrChange modell(&e, &Inst->GrpAdrMainMap, &Inst->GrpAdrMap, true, &neue, &ergebnis,
                            [](std::string& n) {
                              n = "Flur";
                              return true;
                            });
  TDlgGrpAddrChangeView dlg(modell);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 30000));
  EXPECT_FALSE(dlg.btnSearchAdd->isEnabled());
  EXPECT_TRUE(dlg.ButtonOk->isEnabled());
  // The sub group of another type cannot be taken.
  QTreeWidgetItem* byte = dlg.Item(modell.KnotenVon(0x0A06));
  ASSERT_NE(byte, nullptr);
  dlg.TreeView->setCurrentItem(byte);
  EXPECT_EQ(dlg.EditSollGa->text(), "1/2/6");
  EXPECT_FALSE(dlg.ButtonOk->isEnabled());
  // A missing address: asked, named, queued and selected.
  Antworten = {IDYES};
  dlg.EditSollGa->clear();
  QTest::keyClicks(dlg.EditSollGa, "1/3/7");
  EXPECT_FALSE(dlg.ButtonOk->isEnabled());
  // The search makes 1/3/7, names it through the callback and queues it in neue. It rebuilds the
  // tree with the new sub group "[7]Flur" current.
  QTest::mouseClick(dlg.btnSearchAdd, Qt::LeftButton);
  ASSERT_EQ(neue.size(), 1u);
  EXPECT_EQ(dlg.TreeView->currentItem()->text(0), "[7]Flur");
  EXPECT_TRUE(dlg.ButtonOk->isEnabled());
  Foto(dlg, "DlgGrpAddrChange");
  QTest::mouseClick(dlg.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), 1);
  // 1/3/7 in three levels is 0x0B07.
  EXPECT_EQ(ergebnis, 0x0B07);

  // Closed by its close box: Cancel, the result stays.
  ergebnis = -1;
  // A second view over the same model. Closing it goes through reject to done(2), and the model's
  // Ok is never called, so ergebnis keeps -1.
  TDlgGrpAddrChangeView zu(modell);
  zu.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&zu, 30000));
  zu.close();
  EXPECT_EQ(zu.result(), 2);
  EXPECT_EQ(ergebnis, -1);
}

}  // namespace
}  // namespace K47Test
