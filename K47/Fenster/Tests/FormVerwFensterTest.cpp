// The project window under the offscreen platform, driven with QTest as a
// user would: a device is opened from a project database of etshost, the
// tree is expanded (a key with its function, the group-address folder),
// the device system object is selected, a combo cell of the grid changed,
// the quick help opened; the device is stored and opened again, and the
// stored records hold the new value and the window gets its expanded
// nodes back. Screenshots of the window go to the build folder.
#include <gtest/gtest.h>

#include <DrawGridSEView.h>
#include <Ets2Cdi.h>
#include <FormVerw.h>
#include <FormVerwBilder.h>
#include <Spredit.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>

#include "FensterEts.h"
#include "FensterTestHilfen.h"
#include "TestDeviceInstanz.h"

namespace K47Test {
namespace {

// One application for the process, kept to its end: pictures and widgets
// made by the tests may outlive any test's scope.
QApplication& App() {
  static int argc = 1;
  static char name[] = "K47FensterViewTests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void Warte() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PumpPostedMessages();
  }
}

void Bildschirmfoto(QWidget* w, const std::string& name) {
  std::filesystem::create_directories(K47_SCREENSHOT_DIR);
  w->grab().save(QString::fromStdString(std::string(K47_SCREENSHOT_DIR) + "/" + name));
}

// A device of three objects whose system object shows a combo row in the
// grid: the system (1), a key (2) and the key's function (3).
class TFensterGeraet : public TTestDeviceInstanz {
 public:
  using TTestDeviceInstanz::TTestDeviceInstanz;
  bool CreateNewDevice(HWND wnd) override {
    auto* system = new TFensterObjekt(wnd, 114, 1, 0, "Tastsensor K472", 1, 1);
    system->Icon = 1;
    SetPointer2List(system);
    SetDevice(system);
    auto* taste = new TFensterObjekt(wnd, 6900, 1, 1, "Taste 1", 2, 0);
    taste->Icon = 2;
    SetPointer2List(taste);
    SetPointer2List(new TFensterObjekt(wnd, 6901, 1, 2, "Funktion", 3, 1));
    for (auto& [handle, objekt] : MapPointer) objekt->Write(*GetDatenSatz(objekt));
    return true;
  }
  void InitDataMainStruktur() override {
    for (auto& [typ, r] : MapTyp) {
      if (r.Typ == 2) continue;
      auto* objekt = new TFensterObjekt(DM->MainWindowHandle, r.Typ, r.System, r.Parent, r.Name, r.Handle,
                                        r.Typ == 6900 ? 0 : 1);
      objekt->InitFromDB(r);
      if (r.Typ == 114) SetDevice(objekt);
      SetPointer2List(objekt);
    }
  }
};

class FormVerwFenster : public TUmgebung {
 protected:
  void SetUp() override {
    App();
    TUmgebung::SetUp();
    Dm2.SetExeName(Dm.ExeName);
    Dm2.MainWindowHandle = &Haupt;
    Dm2.Einstellungen.TableAutoCellActivateRowNumber = 1;
    Dm2.Einstellungen.QuickHelpFile = (Ordner / "K472_Deu.rtf").string();
    std::ofstream(Dm2.Einstellungen.QuickHelpFile, std::ios::binary)
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 #id47\\par Modus: wie die Taste schaltet.\\par"
           " #id48\\par Sperre: ob die Taste gesperrt werden kann.\\par}";
    DM = &Dm2;
    SetPostNotifier([] { QMetaObject::invokeMethod(qApp, [] { PumpPostedMessages(); }, Qt::QueuedConnection); });
    Ets = std::make_unique<TFensterEts>(Ordner);
    Device.DeviceId = Ets->DeviceId;
    Cdi = std::make_unique<TEts2Cdi_Extended1>(nullptr, "244_ID", false);
    ASSERT_TRUE(Cdi->IsConnected());
    Main.Cdi = Cdi.get();
  }
  void TearDown() override {
    Warte();
    SetPostNotifier(nullptr);
    Cdi.reset();
    Ets.reset();
    TUmgebung::TearDown();
  }
  static void Klick(QTreeWidget* baum, QTreeWidgetItem* item, Qt::MouseButton taste = Qt::LeftButton) {
    ASSERT_NE(item, nullptr);
    baum->scrollToItem(item);
    QTest::mouseClick(baum->viewport(), taste, {}, baum->visualItemRect(item).center());
    Warte();
  }

  TFensterDM Dm2;
  THauptfenster Haupt;
  std::unique_ptr<TFensterEts> Ets;
  std::unique_ptr<TEts2Cdi_Extended1> Cdi;
};

TEST_F(FormVerwFenster, GeraetOeffnenAendernSpeichernWiederOeffnen) {
  QMdiArea bereich;
  bereich.resize(1000, 560);
  auto* form = new TFormVerw;
  bereich.addSubWindow(form);
  bereich.show();
  form->show();
  form->resize(900, 480);
  Main.FormVerwList = {form};
  EXPECT_EQ(form->windowTitle().toStdString(), "Projektierung:" + std::to_string(form->GetFormIndex()));
  auto* baum = static_cast<QTreeWidget*>(form->TreeWidget());
  {
    TFensterGeraet inst(&Main, &Device, form);
    Haupt.Inst = &inst;
    Haupt.Fenster = form;
    ASSERT_TRUE(inst.GetDataFromServer(&Haupt, true, false));
    Warte();
    // The tree: the device with its key, and the group-address folder.
    ASSERT_EQ(baum->topLevelItemCount(), 2);
    QTreeWidgetItem* wurzel = baum->topLevelItem(0);
    EXPECT_EQ(wurzel->text(0).toStdString(), "Tastsensor K472");
    EXPECT_TRUE(wurzel->isExpanded());
    // The key lists its function.
    QTreeWidgetItem* taste = form->ItemFromNode(form->GetNodeFromData(inst.FindHandle(2)));
    Klick(baum, taste);
    EXPECT_TRUE(form->ListWidget()->isVisible());
    EXPECT_FALSE(form->GridView()->isVisible());
    ASSERT_EQ(form->ListWidget()->count(), 1);
    EXPECT_EQ(form->ListWidget()->item(0)->text().toStdString(), "Funktion");

    // Expand the key with the keyboard.
    QTest::keyClick(baum, Qt::Key_Right);
    Warte();
    EXPECT_TRUE(form->GetNodeFromData(inst.FindHandle(2))->Expanded());
    EXPECT_EQ(form->ItemFromNode(form->GetNodeFromData(inst.FindHandle(3)))->text(0).toStdString(), "Funktion");

    // Expand the group-address folder: the groups load now, a level ahead.
    QTreeWidgetItem* ordner = baum->topLevelItem(1);
    Klick(baum, ordner);
    QTest::keyClick(baum, Qt::Key_Right);
    Warte();
    ordner = baum->topLevelItem(1);
    ASSERT_TRUE(ordner->isExpanded());
    ASSERT_EQ(ordner->childCount(), 2);
    EXPECT_EQ(ordner->child(0)->childCount(), 1);

    // Select the device system object: its rows in the grid, the combo cell entered.
    Klick(baum, baum->topLevelItem(0));
    Warte();
    TDrawGridSEView* grid = form->GridView();
    ASSERT_TRUE(grid->isVisible());
    EXPECT_FALSE(form->ListWidget()->isVisible());
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 0)->text().toStdString(), "Modus");
    auto* combo = qobject_cast<QComboBox*>(grid->cellWidget(1, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText().toStdString(), "Aus");
    QTest::keyClick(combo, Qt::Key_Down);
    Warte();
    auto* system = static_cast<TFensterObjekt*>(inst.FindHandle(1));
    EXPECT_EQ(system->Wert, 1);
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "Ein");

    // F6 from the tree to the grid; F6 in the grid closes the cell editor and goes back to the tree.
    Klick(baum, baum->topLevelItem(0));
    QTest::keyClick(baum, Qt::Key_F6);
    Warte();
    EXPECT_EQ(form->GetFokus(), TSteuerelement::Grid);
    ASSERT_NE(grid->cellWidget(1, 1), nullptr);
    QTest::keyClick(grid, Qt::Key_F6);
    Warte();
    EXPECT_EQ(form->GetFokus(), TSteuerelement::Tree);
    EXPECT_EQ(form->Grid->Editor(), nullptr);
    EXPECT_EQ(grid->cellWidget(1, 1), nullptr);

    // Tab pressed in the tree moves the grid's cell as well.
    ASSERT_TRUE(form->Grid->HasActiveCell());
    grid->setCurrentCell(1, 0);
    Warte();
    QTest::keyClick(baum, Qt::Key_Tab);
    Warte();
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);

    // The quick help: Ctrl+F1, then a cell with another section.
    QTest::keyClick(baum, Qt::Key_F1, Qt::ControlModifier);
    Warte();
    ASSERT_NE(form->MeldeDock(), nullptr);
    EXPECT_TRUE(form->MeldeDock()->isVisible());
    grid->setCurrentCell(2, 1);
    Warte();
    EXPECT_EQ(form->MeldeEdit()->toPlainText().toStdString(), "Sperre: ob die Taste gesperrt werden kann.\n");
    Bildschirmfoto(&bereich, "FormVerw-Raster.png");

    // A right click opens the pop-up menu for the node under the mouse.
    Klick(baum, form->ItemFromNode(form->GetNodeFromData(inst.FindHandle(3))), Qt::RightButton);
    EXPECT_TRUE(form->PopupMenu()->isVisible());
    form->PopupMenu()->close();
    Klick(baum, baum->topLevelItem(0));

    // Torn off and docked back; closed, and Ctrl+F1 brings a new pane.
    form->MeldeDock()->setFloating(true);
    Warte();
    EXPECT_FALSE(form->PanelMeldVisible);
    form->MeldeDock()->setFloating(false);
    Warte();
    EXPECT_TRUE(form->PanelMeldVisible);
    form->MeldeDock()->close();
    Warte();
    EXPECT_FALSE(form->HasMeldeFenster());
    EXPECT_EQ(form->MeldeDock(), nullptr);
    QTest::keyClick(baum, Qt::Key_F1, Qt::ControlModifier);
    Warte();
    ASSERT_NE(form->MeldeDock(), nullptr);

    // Closing the device: the tree state goes into the window, the data to ETS.
    ASSERT_TRUE(inst.GetStatusFormAllFormVerw());
    EXPECT_EQ(form->ExpandedTreeNodes(), (std::list<int>{1, 2}));
    ASSERT_TRUE(inst.WriteBlob());
    form->DeleteTreeViewNodes();
    form->SetListExpandedTreeNodes(std::list<int>{});
    Warte();
  }
  EXPECT_NE(Ets->Blob().find("<ExpandedTreeNodes " + std::to_string(form->GetFormIndex()) + ">\r\n1\r\n2\r\n"),
            std::string::npos);
  {
    TFensterGeraet wieder(&Main, &Device, form);
    Haupt.Inst = &wieder;
    ASSERT_TRUE(wieder.GetDataFromServer(&Haupt, true, false));
    Warte();
    EXPECT_EQ(static_cast<TFensterObjekt*>(wieder.FindHandle(1))->Wert, 1);
    EXPECT_EQ(form->ExpandedTreeNodes(), (std::list<int>{1, 2}));
    EXPECT_EQ(baum->topLevelItem(0)->text(0).toStdString(), "Tastsensor K472");
    Bildschirmfoto(&bereich, "FormVerw-Wieder.png");
    form->DeleteTreeViewNodes();
    Haupt.Inst = nullptr;
    Haupt.Fenster = nullptr;
    Main.FormVerwList.clear();
    delete form;
    Warte();
  }
  EXPECT_EQ(Haupt.Zerstoert.size(), 1u);
}

TEST_F(FormVerwFenster, FensterNullWirdMinimiertAndereGeschlossen) {
  QMdiArea bereich;
  bereich.resize(800, 500);
  bereich.show();
  auto* a = new TFormVerw;
  a->FormIndex = 0;
  auto* b = new TFormVerw;
  bereich.addSubWindow(a);
  bereich.addSubWindow(b);
  a->show();
  b->show();
  Warte();
  a->close();
  Warte();
  EXPECT_TRUE(a->isMinimized());
  QPointer<TFormVerw> bZeiger(b);
  b->close();
  Warte();
  EXPECT_TRUE(bZeiger.isNull());
  EXPECT_EQ(Haupt.Zerstoert.size(), 1u);
  delete a;
}

TEST(FormVerwRaster, MausradScrolltEineZeile) {
  App();
  TDrawGridSE grid;
  for (int i = 0; i < 60; ++i) {
    TGridRow row;
    row.Caption = "Zeile " + std::to_string(i);
    grid.AddRow(row);
  }
  TDrawGridSEView view;
  view.SetGrid(&grid);
  view.resize(300, 200);
  view.show();
  QApplication::processEvents();
  QScrollBar* leiste = view.verticalScrollBar();
  ASSERT_GT(leiste->maximum(), 3);
  const int start = leiste->value();
  auto rad = [&](int winkel) {
    QWheelEvent e(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, winkel),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &e);
    return e.isAccepted();
  };
  EXPECT_TRUE(rad(-360));  // three notches at once still scroll one line
  EXPECT_EQ(leiste->value(), start + 1);
  rad(-120);
  EXPECT_EQ(leiste->value(), start + 2);
  EXPECT_TRUE(rad(120));
  EXPECT_EQ(leiste->value(), start + 1);
}

TEST(FormVerwBilder, SechsundvierzigBilder) {
  App();
  for (int i = 0; i < ImageListAnzahl; ++i) {
    const QIcon icon = ImageListIcon(i);
    ASSERT_FALSE(icon.isNull()) << i;
    EXPECT_EQ(icon.availableSizes().front(), QSize(18, 18)) << i;
  }
  EXPECT_TRUE(ImageListIcon(46).isNull());
  EXPECT_TRUE(ImageListIcon(-1).isNull());
}

}  // namespace
}  // namespace K47Test
