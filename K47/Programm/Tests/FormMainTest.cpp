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
#include <WinTime.h>
#include <Zeitgeber.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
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

    std::filesystem::create_directories("Bilder");
    EXPECT_TRUE(form.grab().save("Bilder/FormMain.png"));

    // The window system's close request hides the window; the program lives on.
    form.close();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Geschlossen);
    EXPECT_TRUE(form.TimerTimeoutClose.GetEnabled());
  }
  EXPECT_TRUE(std::filesystem::exists("Bilder/FormMain.png"));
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

}  // namespace
