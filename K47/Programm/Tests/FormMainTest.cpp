// The Qt main window under the offscreen platform: it opens with the data
// module's menus, runs actions from their short cuts, opens a project
// window with Ctrl+N, hides (instead of closing) on the window system's
// close request, and leaves a screenshot under the build folder.
#include <DaMo.h>
#include <FormMain.h>
#include <Spredit.h>
#include <Sprmavuk472.h>
#include <Sprmavurecobaseb.h>
#include <QtDienste.h>
#include <FormVerw.h>
#include <WinProfile.h>
#include <WinTime.h>
#include <Zeitgeber.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace K47;

class TFormMainFenster : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "K47FormMainTests";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
  void SetUp() override {
    char vorlage[] = "/tmp/k47formmainXXXXXX";
    Ordner = mkdtemp(vorlage);
    ::unsetenv("K47_ETS_SOCKET");
    Spredit::Initialize();
    Sprmavuk472::Initialize();
    Sprmavurecobaseb::Initialize();
    SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDOK; });
    TFormMain::DiensteInstallieren(false);
    // The form's timers run on this clock: they fire only when the test
    // moves it, however long the machine takes between two steps.
    SetClock(&Uhr);
  }
  void TearDown() override {
    SetClock(nullptr);
    SetPostNotifier(nullptr);
    SetMessageBoxHandler(nullptr);
    Sprmavurecobaseb::Finalize();
    Sprmavuk472::Finalize();
    Spredit::Finalize();
    std::error_code ec;
    std::filesystem::remove_all(Ordner, ec);
  }
  std::filesystem::path Ordner;
  TVirtualClock Uhr{0, 0};
};

TEST_F(TFormMainFenster, ShortCutsAndScreenshot) {
  TDM dm((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  {
    TFormMain form("244_K472");
    form.CreateFormVerw();
    form.Starten();
    ASSERT_FALSE(form.isVisible());
    // The start hides the window once more 10 ms later; ETS shows it only
    // after that. Shown before, it would be hidden again under the test's
    // hands.
    Uhr.Advance(10);
    TZeitgeber::PruefeAlle();
    ASSERT_FALSE(form.TimerStartEdit.GetEnabled());
    form.SetCaption("Taster Flur [1.1.5]");
    form.RestoreWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 30000));
    QApplication::processEvents();

    QStringList titel;
    for (QAction* a : form.menuBar()->actions())
      if (a->isVisible()) titel << a->text();
    EXPECT_EQ(titel, (QStringList{"&Gerät", "&Projektierung", "&Schaltuhr-Editor", "&Einstellung", "&Fenster", "&Hilfe"}));
    ASSERT_NE(form.QtAktion("ACollapseAll"), nullptr);
    EXPECT_EQ(form.QtAktion("ACollapseAll")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(form.QtAktion("AExpandAll")->shortcut(), QKeySequence("Ctrl+E"));
    EXPECT_EQ(form.QtAktion("ACollapseAll")->text(), "Alles &Einklappen");

    // Short cuts reach the data module's actions. Qt matches them against
    // the application's active window, which follows the window system's
    // focus by an event of its own: wait for that one.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return QApplication::activeWindow() == &form; }, 30000));
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(form.LetzterBefehl, "AExpandAll");
    QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.LetzterBefehl, "ACollapseAll");
    const int fenster = form.MdiArea()->subWindowList().size();
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(form.MdiArea()->subWindowList().size(), fenster + 1);
    form.SetStatusText(2, "12/40");
    form.MdiAnordnen("cascade");
    QApplication::processEvents();

    std::filesystem::create_directories(K47_SCREENSHOT_DIR);
    EXPECT_TRUE(form.grab().save(K47_SCREENSHOT_DIR "/FormMain.png"));

    // The window system's close request hides the window; the program lives on.
    form.close();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Geschlossen);
    EXPECT_TRUE(form.TimerTimeoutClose.GetEnabled());
  }
  EXPECT_TRUE(std::filesystem::exists(K47_SCREENSHOT_DIR "/FormMain.png"));
}

// The Qt standard dialogs: the progress window follows its calls and its
// cancel button reaches the main form as the stop message; the detail box
// answers with the button pressed.
TEST_F(TFormMainFenster, QtDialogs) {
  TDM dm((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  TFormMain form("244_K472");
  form.Starten();
  TQtStdDialoge dialoge;
  dialoge.StartProgress("Plug-In starten", "Lade ETS Daten...", 6);
  ASSERT_NE(dialoge.Fortschritt(), nullptr);
  EXPECT_TRUE(dialoge.Fortschritt()->isVisible());
  EXPECT_EQ(dialoge.Fortschritt()->maximum(), 6);
  dialoge.SetProgress(3, "Weiter");
  EXPECT_EQ(dialoge.Fortschritt()->value(), 3);
  EXPECT_EQ(dialoge.Fortschritt()->labelText(), "Weiter");
  EXPECT_FALSE(form.AbortFlag);
  emit dialoge.Fortschritt()->canceled();  // the cancel button
  PumpPostedMessages();
  EXPECT_TRUE(form.AbortFlag);
  dialoge.StopProgress();
  EXPECT_EQ(dialoge.Fortschritt(), nullptr);

  TQtDetailMessageBox box;
  // Answered as soon as the box is shown.
  QTimer antwort;
  QObject::connect(&antwort, &QTimer::timeout, [&antwort] {
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      antwort.stop();
      m->button(QMessageBox::No)->click();
    }
  });
  antwort.start(0);
  TDetailMeldung meldung;
  meldung.Text = "Weiter?";
  meldung.Caption = "Frage";
  meldung.Flags = MB_YESNO | MB_ICONQUESTION;
  EXPECT_EQ(box.Zeige(meldung), IDNO);
}

// The program makes its first project window before the main form reads
// the settings: that window still takes them over, so with
// EnableGlobalParameter=1 the global-parameter command is in the project
// menu and the window's pop-up, and the grid has the configured colour.
TEST_F(TFormMainFenster, ErstesFensterUebernimmtDieEinstellungen) {
  TDM dm((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  std::filesystem::create_directories(Ordner / "home");
  WritePrivateProfileStringA("Options", "EnableGlobalParameter", "1", dm.IniFileName);
  WritePrivateProfileStringA("Options", "ColorGridCell", "255", dm.IniFileName);
  TFormMain form("244_K472");
  form.CreateFormVerw();
  form.Starten();
  auto* fenster = dynamic_cast<TFormVerw*>(FormVerw);
  ASSERT_NE(fenster, nullptr);
  ASSERT_NE(form.QtAktion("AGlobalParameter"), nullptr);
  EXPECT_TRUE(form.QtAktion("AGlobalParameter")->isVisible());
  EXPECT_EQ(fenster->Grid->CellColor, 0x0000FF);
  fenster->PopupZeigen();
  bool gefunden = false;
  for (QAction* a : fenster->PopupMenu()->actions())
    if (a->objectName() == "MGlobalParameter") {
      gefunden = true;
      EXPECT_TRUE(a->isVisible());
    }
  EXPECT_TRUE(gefunden);
  fenster->PopupMenu()->close();
}

// "Vertikal anordnen" puts the project windows side by side, "Horizontal
// anordnen" one above the other.
TEST_F(TFormMainFenster, VertikalUndHorizontalAnordnen) {
  TDM dm((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  TFormMain form("244_K472");
  form.CreateFormVerw();
  form.Starten();
  form.CreateFormVerw();
  form.RestoreWindow();
  form.resize(800, 600);
  QApplication::processEvents();
  const QList<QMdiSubWindow*> fenster = form.MdiArea()->subWindowList();
  ASSERT_EQ(fenster.size(), 2);
  ASSERT_TRUE(dm.Ausfuehren("ANebeneinander"));
  QApplication::processEvents();

  EXPECT_EQ(fenster[0]->y(), fenster[1]->y());
  EXPECT_NE(fenster[0]->x(), fenster[1]->x());
  EXPECT_EQ(fenster[0]->height(), fenster[1]->height());
  EXPECT_EQ(fenster[0]->height(), form.MdiArea()->viewport()->height());
  ASSERT_TRUE(dm.Ausfuehren("AUebereinander"));
  QApplication::processEvents();
  EXPECT_EQ(fenster[0]->x(), fenster[1]->x());
  EXPECT_NE(fenster[0]->y(), fenster[1]->y());
  EXPECT_EQ(fenster[0]->width(), form.MdiArea()->viewport()->width());
  EXPECT_EQ(fenster[0]->width(), fenster[1]->width());
}

// Opening the "Schaltuhr-Editor" menu asks which editor the device needs:
// without a device neither. The project menu's hidden item "t" is there,
// invisible and disabled.
TEST_F(TFormMainFenster, SchaltuhrMenueUndVerstecktesElement) {
  TDM dm((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
  TFormMain form("244_K472");
  form.Starten();
  ASSERT_TRUE(form.QtAktion("AHeizungsuhrEditor")->isEnabled());
  QMenu* schaltuhr = nullptr;
  for (QAction* a : form.menuBar()->actions())
    if (a->text() == "&Schaltuhr-Editor") schaltuhr = a->menu();
  ASSERT_NE(schaltuhr, nullptr);
  emit schaltuhr->aboutToShow();
  EXPECT_FALSE(form.QtAktion("AHeizungsuhrEditor")->isEnabled());
  EXPECT_FALSE(form.QtAktion("ASteuerfunktionEditor")->isEnabled());
  auto* t1 = form.findChild<QAction*>("t1");
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->text(), "t");
  EXPECT_FALSE(t1->isVisible());
  EXPECT_FALSE(t1->isEnabled());
}

}  // namespace
