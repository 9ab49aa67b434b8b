// The Qt windows of the global-parameter transfer, the device preview and
// the floating parameter help, each driven once as a user would under the
// offscreen platform; each run saves screenshots into the build folder.
// The wizard runs the program's way: the installed Qt service shows the
// three dialogs over a project of etshost, and the transfer writes the
// other devices' BLOBs there.
#include <DlgGlobalParameterStatusView.h>
#include <DlgGlobalParameterView.h>
#include <DlgSelectDeviceView.h>
#include <DlgVorschauSensitivView.h>
#include <DrawGridSEView.h>
#include <FormDockMeldView.h>
#include <GlobalParameterDialogeView.h>

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "GlobalParameterTestUmgebung.h"

namespace K47Test {
namespace {

class GlobalParameterView : public TGpUmgebung {
 protected:
  // The argument count and name are static because QApplication keeps references to them for its
  // whole life. The application is created only when none exists, so later suites reuse it, and it
  // is never deleted.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "K47GlobalParameterViewTests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  // The artefact folder is created first so that saving does not fail on a missing directory.
  // EXPECT rather than ASSERT lets the test go on after a failed screenshot.
  static void Foto(QWidget& w, const std::string& name) {
    std::filesystem::create_directories(K47_ARTEFAKTE);
    EXPECT_TRUE(w.grab().save(QString::fromStdString(std::string(K47_ARTEFAKTE) + "/" + name + ".png")));
  }
  // Calls `tun` with the modal dialog of type T once it is shown.
  template <class T>
  static void Sobald(std::function<void(T*)> tun) {
    // The timer is armed before the call that opens the modal dialog and fires inside that
    // dialog's event loop, every 20 ms. The counter sits behind a shared pointer so the copied,
    // non-mutable lambda can still raise it across ticks.
    auto* zeit = new QTimer();
    auto versuche = std::make_shared<int>(0);
    QObject::connect(zeit, &QTimer::timeout, [zeit, tun, versuche] {
      auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
      // Each tick without a modal T waits for the next one. After 250 misses (about 5 s) the timer
      // stops without calling `tun`, so a dialog that never opens fails the later expectations
      // instead of hanging.
      if (!dlg && ++*versuche < 250) return;
      zeit->stop();
      // deleteLater, because the timer is still inside its own timeout emission here.
      zeit->deleteLater();
      // Stopping comes before `tun`, because `tun` usually clicks a button that opens the next
      // modal loop and only returns when that loop ends.
      if (dlg) tun(dlg);
    });
    zeit->start(20);
  }
  // An ASSERT in a void helper returns only from the helper. A disabled button is therefore
  // reported with its caption and not clicked, while the test itself continues.
  static void Klick(QPushButton* b) {
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

TEST_F(GlobalParameterView, WizardThroughItsThreeDialogs) {
  // Only b and c get the BLOB. The third device, created with the extra argument 22, has none.
  const int b = Geraet(1, 6, "Taster Bad");
  const int c = Geraet(1, 7, "Taster Büro");
  Geraet(1, 8, "Taster Küche", 22);
  const std::string blob = BlobText("SX Version:1.01 Typ:Ixar/K472_18", {Satz(4, 6901, kPosId, 10)});
  Ets->SetzeBlob(b, blob);
  Ets->SetzeBlob(c, blob);
  Display->SetPosId(kPosId);
  InstalliereGlobalParameterDialoge();
  ASSERT_TRUE(GlobalParameterDialogeInstalliert());
  std::vector<std::string> schritte;
  const std::string pdf = (Ordner / "bericht.pdf").string();
  const std::string rtf = (Ordner / "bericht.rtf").string();

  // The callbacks nest: each step arms the watcher for the next dialog before clicking the Next
  // that opens it. The outermost one runs inside the modal loop of CreateDlgGlobalParameter.
  Sobald<TDlgGlobalParameterView>([&](TDlgGlobalParameterView* d1) {
    schritte.push_back("1");
    EXPECT_TRUE(d1->Grid->isVisible());
    EXPECT_FALSE(d1->BtnNext->isEnabled());
    // The user chooses "change" in the mark cell; the main window's answer rebuilds the grid.
    TDrawGridSE* grid = d1->Grid->Grid();
    // Takes the last row that has a cell in column 2. The wizard test's helper takes the first.
    int zeile = -1;
    for (int r = 0; r < grid->RowCount(); ++r)
      if (grid->GetCell(2, r)) zeile = r;
    ASSERT_GE(zeile, 0);
    // Choosing the entry makes the main window post a rebuild. Next becomes enabled only after
    // PumpPostedMessages has delivered that message.
    EXPECT_TRUE(grid->ChooseComboIndex(2, zeile, 1));
    PumpPostedMessages();
    EXPECT_TRUE(d1->BtnNext->isEnabled());
    Foto(*d1, "global_parameter_1");
    Sobald<TDlgSelectDeviceView>([&](TDlgSelectDeviceView* d2) {
      schritte.push_back("2");
      EXPECT_EQ(d2->lvProjectDevices->topLevelItemCount(), 2);
      EXPECT_FALSE(d2->BtnNext->isEnabled());
      // A click five pixels into header section 0. Afterwards that column's caption carries the
      // trailing " *".
      QTest::mouseClick(d2->lvProjectDevices->header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(d2->lvProjectDevices->header()->sectionViewportPosition(0) + 5, 5));
      EXPECT_EQ(d2->lvProjectDevices->headerItem()->text(0).toStdString(), "Phys.Adr. *");
      Klick(d2->BtnAll);
      EXPECT_TRUE(d2->BtnNext->isEnabled());
      Foto(*d2, "global_parameter_2");
      Sobald<TDlgGlobalParameterStatusView>([&](TDlgGlobalParameterStatusView* d3) {
        schritte.push_back("3");
        EXPECT_NE(d3->RichEdit->toPlainText().toStdString().find("01.01.006 Taster Bad            Ok"),
                  std::string::npos);
        Foto(*d3, "global_parameter_status");
        // Both hooks replace the native file and printer dialogs. Save then writes the RTF file in
        // the test folder, and Print renders into a PDF file there. OK is clicked last and ends
        // the wizard.
        d3->DateiWaehlen = [&](const std::string& vorschlag, const std::string&) {
          EXPECT_EQ(std::filesystem::path(vorschlag).filename(), "GlobalParameterStatus.rtf");
          return rtf;
        };
        d3->DruckerWaehlen = [&](QPrinter& drucker) {
          drucker.setOutputFormat(QPrinter::PdfFormat);
          drucker.setOutputFileName(QString::fromStdString(pdf));
          return true;
        };
        Klick(d3->BtnSaveAs);
        Klick(d3->BtnPrint);
        Klick(d3->BtnOk);
      });
      Klick(d2->BtnNext);
    });
    Klick(d1->BtnNext);
  });

  // This call blocks until all three nested callbacks have run and the wizard has closed.
  EXPECT_EQ(CreateDlgGlobalParameter(Kontext, Display.get(), {}, Offen), TDlgGlobalParameter::mrOk);
  EntferneGlobalParameterDialoge();
  EXPECT_EQ(schritte, (std::vector<std::string>{"1", "2", "3"}));
  // After the transfer, both devices that had the BLOB carry the record with the new value 35
  // instead of 10.
  for (int id : {b, c}) EXPECT_NE(Ets->Blob(id).find(Satz(4, 6901, kPosId, 35).GetDatensatz()), std::string::npos);
  // `rfind(prefix, 0) == 0` checks that the file starts with the RTF or PDF signature.
  EXPECT_EQ(Lies(rtf).rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(Lies(pdf).rfind("%PDF", 0), 0u);
  ASSERT_FALSE(Meldungen.empty());
  EXPECT_EQ(Meldungen.back().Caption, "Bestätigen");
}

TEST_F(GlobalParameterView, BackInStepTwoReturnsToStepOne) {
  Geraet(1, 6, "Taster Bad");
  // The mark is preset through the display object, so Next is enabled without touching the grid.
  Display->SetGlobalParameterValue(kWechselzeit, gpvAendern);
  InstalliereGlobalParameterDialoge();
  int zweiMal = 0;
  Sobald<TDlgGlobalParameterView>([&](TDlgGlobalParameterView* d1) {
    Sobald<TDlgSelectDeviceView>([&](TDlgSelectDeviceView* d2) {
      ++zweiMal;
      Klick(d2->BtnBack);
    });
    // The click returns only after step 2 has ended through Back, so step 1 must be visible again
    // here.
    Klick(d1->BtnNext);
    EXPECT_TRUE(d1->isVisible());  // back in step 1
    Klick(d1->BtnCancel);
  });
  EXPECT_EQ(CreateDlgGlobalParameter(Kontext, Display.get(), {}, Offen), TDlgGlobalParameter::mrCancel);
  EntferneGlobalParameterDialoge();
  // Exactly one appearance of step 2 shows that Back did not reopen it.
  EXPECT_EQ(zweiMal, 1);
  // Cancelling the wizard leaves the mark on the display object.
  EXPECT_TRUE(Display->ChangeParameter(kWechselzeit));
}

TEST_F(GlobalParameterView, PreviewClickSelectsAndHighlights) {
  const std::string datei = (Ordner / "22.bmp").string();
  ASSERT_TRUE(SpeichereBmp(datei, ZeichneGeraetebild(22)));
  auto* v = new TFDlgVorschauSensitivView(22, &Fenster);
  v->SetBitmap(datei);
  std::vector<tagButtonData> daten;
  // Twelve entries with first field 3 to 14 and second field 0 carry handles 103 to 114. One more
  // entry, with 2 and 1, carries handle 200.
  for (int n = 3; n <= 14; ++n) daten.push_back({n, 0, {}, 100 + n});
  daten.push_back({2, 1, {}, 200});
  std::vector<tagButtonData*> zeiger;
  // The preview is given pointers into `daten`, which must stay alive and unmoved while `v` uses
  // them.
  for (auto& d : daten) zeiger.push_back(&d);
  v->SetPreviewData(zeiger);
  v->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
  EXPECT_EQ(v->windowTitle().toStdString(), "Vorschau");
  EXPECT_EQ(v->size(), QSize(192, 354));

  QTest::mouseMove(v, QPoint(130, 150));
  EXPECT_EQ(v->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(130, 150));  // button 6
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Nachrichten, (std::vector<UINT>{WM_USER_SELECTOBJECT}));
  EXPECT_EQ(v->Modell().SelectedButton(), 3);
  // The clicked spot differs from an untouched spot, which shows the highlight was drawn into the
  // image.
  EXPECT_NE(v->Bild().pixel(130, 150), v->Bild().pixel(130, 20));
  // The tree selects the rocker: its handle highlights it.
  EXPECT_TRUE(v->SelectButtonFromHandle(200));
  EXPECT_EQ(v->Modell().SelectedButton(), 12);
  std::filesystem::create_directories(K47_ARTEFAKTE);
  EXPECT_TRUE(v->grab().save(QString(K47_ARTEFAKTE) + "/vorschau.png"));
  std::vector<std::string> tasten;
  v->OnShortCut = [&](const QKeySequence& k) {
    tasten.push_back(k.toString().toStdString());
    return true;
  };
  QTest::keyClick(v, Qt::Key_F9);
  EXPECT_EQ(tasten, (std::vector<std::string>{"F9"}));
  v->RestoreImage();
  QTest::mouseMove(v, QPoint(3, 3));
  EXPECT_NE(v->cursor().shape(), Qt::PointingHandCursor);

  Fenster.Nachrichten.clear();
  // The QPointer turns null once the window is destroyed. Closing posts the preview-closed message
  // to the main window, and delivering the deferred deletes removes the widget.
  QPointer<TFDlgVorschauSensitivView> zeiger2(v);
  v->close();
  QApplication::processEvents();
  PumpPostedMessages();
  EXPECT_EQ(Fenster.Nachrichten, (std::vector<UINT>{WM_USER_PREVIEWCLOSED}));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(zeiger2.isNull());
}

TEST_F(GlobalParameterView, PreviewOfAnUnknownTypeRaises) {
  // Type 20 is not accepted: the constructor shows one error box and throws EVorschau.
  EXPECT_THROW(TFDlgVorschauSensitivView(20, &Fenster), EVorschau);
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].Caption, "TFDlgVorschauSensitiv::InitPreview-Error");
}

// Records, in order, each host callback that the dock window makes.
class THilfeHost : public TMeldeFensterHost {
 public:
  bool HatDockPanel() override { return true; }
  void DockPanelZeigen(bool s) override { Aufrufe.push_back(std::string("Panel ") + (s ? "an" : "aus")); }
  TRect DockPanelBildschirm() override { return {0, 300, 500, 400}; }
  void SplitterZeigen(bool s) override { Aufrufe.push_back(std::string("Splitter ") + (s ? "an" : "aus")); }
  void SplitterZerstoeren() override { Aufrufe.push_back("Splitter weg"); }
  void HilfeZerstoeren() override { Aufrufe.push_back("Hilfe weg"); }
  void HilfeAndocken() override { Aufrufe.push_back("Hilfe andocken"); }
  std::vector<std::string> Aufrufe;
};

TEST_F(GlobalParameterView, ParameterHelpFloatsDocksAndCloses) {
  QMainWindow fenster;
  fenster.resize(600, 400);
  THilfeHost host;
  // Starts at 5 so that the reset to 0 on close can be seen.
  host.HilfeIndex = 5;
  auto* hilfe = new QTextEdit();
  hilfe->setPlainText("Wechsel der Anzeige: Zeit zwischen zwei Anzeigen.");
  auto* dock = new TFDockMeldView(&host, hilfe, &fenster);
  fenster.addDockWidget(Qt::BottomDockWidgetArea, dock);
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster, 30000));
  EXPECT_EQ(dock->windowTitle().toStdString(), "Parameter Hilfe");
  dock->setFloating(true);
  // Going floating copies the host's dock panel rectangle into DockRect.
  EXPECT_EQ(host.DockRect, (TRect{0, 300, 500, 400}));
  std::filesystem::create_directories(K47_ARTEFAKTE);
  EXPECT_TRUE(dock->grab().save(QString(K47_ARTEFAKTE) + "/parameter_hilfe.png"));
  dock->setFloating(false);
  dock->close();
  EXPECT_EQ(host.HilfeIndex, 0);
  // The sequence covers floating (splitter and panel hidden), docking again (panel and splitter
  // shown, help docked) and closing (help and splitter destroyed, panel hidden).
  EXPECT_EQ(host.Aufrufe, (std::vector<std::string>{"Splitter aus", "Panel aus", "Panel an", "Splitter an",
                                                    "Hilfe andocken", "Hilfe weg", "Splitter weg", "Panel aus"}));
}

}  // namespace
}  // namespace K47Test
