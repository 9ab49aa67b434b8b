// The project window on the program's own road, in one process: the
// program's headless main form with its data module and message table,
// the K472 device instance and the Qt project window, against etshost's
// session on a project database with one K472 device. ETS's callbacks are
// called as the connection would call them: create the device, edit its
// parameters (the window opens the device), and the user, played with
// QTest, expands a key, selects the device system object, changes a combo
// cell and returns to ETS. The device's stored records hold the new value;
// editing again shows it, and the window gets its expanded nodes back.
#include <gtest/gtest.h>

#include <DaMo.h>
#include <DataBasis.h>
#include <DevInstK472.h>
#include <DrawGridSEView.h>
#include <FormMainKern.h>
#include <FormVerw.h>
#include <Spredit.h>
#include <Sprmavuixaretsf.h>
#include <Sprmavuk472.h>
#include <Sprmavurecobaseb.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

#include "FensterEts.h"

namespace K47Test {
namespace {

using namespace K47;

QApplication& App() {
  static int argc = 1;
  static char name[] = "K47FensterStrasseTests";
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

// The main form with the Qt project windows and the K472 device instance.
class TStrassenMain : public TFormMainKern {
 public:
  explicit TStrassenMain(QMdiArea* bereich) : TFormMainKern("244_K472"), Bereich(bereich) {}
  TFormVerwBasis* NeuesFormVerw() override {
    auto* f = new TFormVerw(Bereich);
    Bereich->addSubWindow(f);
    f->show();
    return f;
  }
  TDeviceInstanz* NeueDeviceInstanz(const DAL_DEVICE* device, TFormVerwBasis* formVerw) override {
    return new TDeviceInstanzK472(this, device, formVerw);
  }
  QMdiArea* Bereich;
};

class FormVerwStrasse : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    char vorlage[] = "/tmp/k47strasseXXXXXX";
    Ordner = mkdtemp(vorlage);
    std::filesystem::create_directories(Ordner / "bin");
    Spredit::Initialize();
    Sprmavuk472::Initialize();
    Sprmavuixaretsf::Initialize();
    Sprmavurecobaseb::Initialize();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back(caption + ": " + text);
      return (flags & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
    });
    SetPostNotifier([] { QMetaObject::invokeMethod(qApp, [] { PumpPostedMessages(); }, Qt::QueuedConnection); });
    Ets = std::make_unique<TFensterEts>(Ordner);
  }
  void TearDown() override {
    Warte();
    SetPostNotifier(nullptr);
    Ets.reset();
    SetMessageBoxHandler(nullptr);
    Sprmavurecobaseb::Finalize();
    Sprmavuixaretsf::Finalize();
    Sprmavuk472::Finalize();
    Spredit::Finalize();
    std::error_code ec;
    std::filesystem::remove_all(Ordner, ec);
  }
  static void Klick(QTreeWidget* baum, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    baum->scrollToItem(item);
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, baum->visualItemRect(item).center());
    Warte();
  }

  std::filesystem::path Ordner;
  std::unique_ptr<TFensterEts> Ets;
  std::vector<std::string> Meldungen;
};

TEST_F(FormVerwStrasse, BearbeitenSpeichernWiederBearbeiten) {
  TDM dm((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  QMdiArea bereich;
  bereich.resize(1100, 640);
  bereich.show();
  TStrassenMain main(&bereich);
  main.FormCreate();
  ASSERT_TRUE(main.Cdi && main.Cdi->IsConnected());
  main.CreateFormVerw();
  auto* form = dynamic_cast<TFormVerw*>(main.FormVerwList.empty() ? nullptr : main.FormVerwList.front());
  ASSERT_NE(form, nullptr);
  form->resize(1000, 560);
  auto* baum = static_cast<QTreeWidget*>(form->TreeWidget());

  bool fertig = false;
  int ergebnis = 0;
  main.OnCdiCreateDevice(fertig, ergebnis, 0, Ets->DeviceId, "");
  ASSERT_EQ(ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
  main.OnCdiEditParameters(fertig, ergebnis, Ets->DeviceId);
  ASSERT_EQ(ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
  EXPECT_FALSE(fertig);
  Warte();
  ASSERT_GE(baum->topLevelItemCount(), 1);
  QTreeWidgetItem* wurzel = baum->topLevelItem(0);
  TDataBasis* system = form->NodeFromItem(wurzel)->Data;
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetTyp(), 114);
  const int systemHandle = system->Handle;

  // Expand the first child of the device that has children of its own.
  QTreeWidgetItem* aufklappen = nullptr;
  for (int i = 0; i < wurzel->childCount() && !aufklappen; ++i)
    if (form->NodeFromItem(wurzel->child(i))->Count() > 0) aufklappen = wurzel->child(i);
  ASSERT_NE(aufklappen, nullptr);
  const int aufgeklappt = form->NodeFromItem(aufklappen)->Data->Handle;
  Klick(baum, aufklappen);
  QTest::keyClick(baum, Qt::Key_Right);
  Warte();

  // The device system object in the grid: the duration of the actuation
  // display takes its next entry.
  Klick(baum, baum->topLevelItem(0));
  Warte();
  TDrawGridSEView* grid = form->GridView();
  ASSERT_TRUE(grid->isVisible());
  int zeile = -1;
  for (int r = 0; r < form->Grid->RowCount() && zeile < 0; ++r)
    if (form->Grid->Row(r).Kind == TGridRowKind::ComboBox && form->Grid->Row(r).Caption.rfind("Leuchtdauer", 0) == 0)
      zeile = r;
  ASSERT_GE(zeile, 0);
  const std::string vorher = form->Grid->Row(zeile).Cells[1].Text;
  grid->setCurrentCell(zeile, 1);
  Warte();
  auto* combo = qobject_cast<QComboBox*>(grid->cellWidget(zeile, 1));
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
  Warte();
  const std::string caption = form->Grid->Row(zeile).Caption;
  const std::string nachher = form->Grid->Row(zeile).Cells[1].Text;
  EXPECT_NE(nachher, vorher);
  std::filesystem::create_directories(K47_SCREENSHOT_DIR);
  bereich.grab().save(QString::fromStdString(std::string(K47_SCREENSHOT_DIR) + "/FormVerw-K472.png"));

  // Back to ETS: the data are written, the window is emptied.
  main.ApplCloseOrHide(false, false, true, true);
  Warte();
  const std::string blob = Ets->Blob();
  EXPECT_NE(blob.find("<ExpandedTreeNodes " + std::to_string(form->GetFormIndex()) + ">\r\n" +
                      std::to_string(systemHandle) + "\r\n" + std::to_string(aufgeklappt) + "\r\n"),
            std::string::npos)
      << blob.substr(0, 2000);

  // Editing again: the value is back, and so is the list of expanded nodes.
  main.OnCdiEditParameters(fertig, ergebnis, Ets->DeviceId);
  ASSERT_EQ(ergebnis, 1);
  Warte();
  EXPECT_EQ(form->ExpandedTreeNodes(), (std::list<int>{systemHandle, aufgeklappt}));
  ASSERT_GE(baum->topLevelItemCount(), 1);
  EXPECT_EQ(form->GetSelData(), form->NodeFromItem(baum->topLevelItem(0))->Data);
  int wieder = -1;
  for (int r = 0; r < form->Grid->RowCount() && wieder < 0; ++r)
    if (form->Grid->Row(r).Caption == caption) wieder = r;
  ASSERT_GE(wieder, 0);
  EXPECT_EQ(form->Grid->Row(wieder).Cells[1].Text, nachher);
  main.ApplCloseOrHide(false, false, true, true);
  Warte();
}

}  // namespace
}  // namespace K47Test
