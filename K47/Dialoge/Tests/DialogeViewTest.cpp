// The Qt dialogs, offscreen: each is opened over its model, a user types
// and clicks through it with QTest, the model's result is checked and a
// screenshot is saved in the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QToolButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <WinUser.h>

#include <DialogeView.h>
#include <DlgHeizungsuhr.h>
#include <DlgHeizungsuhrView.h>
#include <DlgKleine.h>
#include <DlgKleineView.h>
#include <DlgLinkToGrpAddr.h>
#include <DlgOption.h>
#include <DlgOptionView.h>
#include <DlgSteuerFunktion.h>
#include <DlgSteuerFunktionView.h>

#include <filesystem>
#include <fstream>

using namespace K47;

namespace {

// One application for the process, left alive to its end: destroying it
// among the other static objects at exit would outlive Qt's own.
QApplication& App() {
  // QApplication keeps references to argc and argv, so they are static and stay valid for as long
  // as the application exists.
  static int argc = 1;
  static char name[] = "K47DialogeViewTests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Creates the picture folder if needed, grabs the widget as rendered and fails the test if the PNG
// cannot be saved.
void Bild(QWidget& w, const char* name) {
  QDir().mkpath(K47_BILD_ORDNER);
  EXPECT_TRUE(w.grab().save(QString(K47_BILD_ORDNER) + "/" + name + ".png"));
}

// Keeps six flags in memory for the dialogs to read and write.
struct FlagsAttrappe : TDlgSystemFlags {
  std::array<bool, 6> Flags{};
  void GetSystemFlags(std::array<bool, 6>& f) override { f = Flags; }
  void SetSystemFlags(const std::array<bool, 6>& f) override { Flags = f; }
};

TEST(DialogeView, GruppenadresseUeberDenQtDienst) {
  App();
  QWidget haupt;
  // Installs the Qt dialog service with haupt as parent; the cast exposes its BeimZeigen hook.
  InstalliereQtDialoge(&haupt);
  auto* dienst = static_cast<TQtDialoge*>(&GetDialogeDienst());
  std::vector<std::string> meldungen;
  SetMessageBoxHandler([&](const std::string& text, const std::string&, UINT) {
    meldungen.push_back(text);
    return IDOK;
  });
  // BeimZeigen runs as a dialog is shown; the zero-delay timer defers the input until the dialog's
  // own event loop is running, so the typing reaches a live modal dialog.
  dienst->BeimZeigen = [](QDialog& dialog) {
    QTimer::singleShot(0, &dialog, [&dialog] {
      auto& d = static_cast<TDlgLinkToGrpAddr&>(dialog);
      d.EditGrpAddr->setFocus();
      d.EditGrpAddr->selectAll();
      // Return on "3/8" raises the single invalid-address message; after Backspace the typed text
      // becomes "3/4.5", which the checks below read as 3, 4 and 5.
      QTest::keyClicks(d.EditGrpAddr, "3/8");  // an invalid middle group first
      QTest::keyClick(d.EditGrpAddr, Qt::Key_Return);
      QTest::keyClick(d.EditGrpAddr, Qt::Key_Backspace);
      QTest::keyClicks(d.EditGrpAddr, "4x.5");  // the letter is filtered out
      QTest::keyClicks(d.EditGrpAddrName, "Licht");
      Bild(dialog, "DlgLinkToGrpAddr");
      QTest::mouseClick(d.BtnOk, Qt::LeftButton);
    });
  };
  std::int16_t h = 0, m = 0, u = 0;
  std::string name;
  EXPECT_TRUE(LinkToGrpAddrAbfrage(3, "1/2/4", h, m, u, name));
  EXPECT_EQ(meldungen, std::vector<std::string>{"Es wurde eine ungültige Gruppenadresse eingegeben!"});
  EXPECT_EQ(h, 3);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(u, 5);
  EXPECT_EQ(name, "Licht");
  // Closing the window is Cancel.
  dienst->BeimZeigen = [](QDialog& dialog) { QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); }); };
  EXPECT_FALSE(LinkToGrpAddrAbfrage(3, "1/2/4", h, m, u, name));
  EXPECT_EQ(h, 3);
  // Reset so later tests get the default handler and service.
  SetMessageBoxHandler({});
  InstalliereQtDialoge(nullptr);
}

TEST(DialogeView, KleineDialoge) {
  App();
  {
    TFDlgImportModell m;
    TFDlgImport d(m, nullptr);
    d.show();
    // Each small dialog is shown without a modal loop, and the result is read from its model after
    // the button click.
    EXPECT_TRUE(d.RBWithoutGroupAddress->isChecked());
    QTest::mouseClick(d.RBWithGroupAddress, Qt::LeftButton);
    Bild(d, "FDlgImport");
    QTest::mouseClick(d.ButtonOk, Qt::LeftButton);
    EXPECT_EQ(m.ModalResult, 1);
    EXPECT_TRUE(m.RBWithGroupAddress);
  }
  {
    std::string text = "alt";
    TDlgMyInputQueryModell m("Gruppenadresse anlegen", "Geben Sie den Namen der Gruppenadresse ein.", text, false);
    TDlgMyInputQuery d(m, nullptr);
    d.show();
    EXPECT_FALSE(d.btnOk->isEnabled());
    QTest::keyClicks(d.EditText, "  ");
    EXPECT_FALSE(d.btnOk->isEnabled());
    QTest::keyClicks(d.EditText, "Name ");
    EXPECT_TRUE(d.btnOk->isEnabled());
    Bild(d, "DlgMyInputQuery");
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
    EXPECT_EQ(m.ModalResult, 1);
    // The result is the typed text with its spaces kept; "  " alone left OK disabled.
    EXPECT_EQ(text, "  Name ");
  }
  {
    TDlgJumpToObjModell m;
    TDlgJumpToObj d(m, nullptr);
    d.show();
    QTest::keyClicks(d.EditObjNr, "12");
    Bild(d, "DlgJumpToObj");
    QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
    EXPECT_EQ(m.ModalResult, 2);
    // The number is read from the field even though the dialog was cancelled.
    EXPECT_EQ(m.ObjektNummer(), 12);
  }
}

TEST(DialogeView, Heizungsuhr) {
  App();
  MavuRtrFktK472::MSchaltDaten map;
  for (int i = 1; i <= 28; ++i) map[i] = {};
  // Both rows are Monday to Friday: 18:00 in mode 3 and 06:00 in mode 1, shown with 06:00 first.
  map[4] = {18, 0, 8, 0, 3};
  map[9] = {6, 0, 8, 0, 1};
  FlagsAttrappe flags;
  TDlgHeizungUhrModell m(&map, &flags);
  TDlgHeizungUhr d(m, nullptr);
  d.show();
  d.activateWindow();
  // Leaving a field needs focus changes, which Qt makes in the application's
  // active window only.
  ASSERT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }, 30000));
  ASSERT_EQ(d.LvSchaltzeiten->topLevelItemCount(), 2);
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItem(0)->text(1), "06:00");
  EXPECT_FALSE(d.BtnAdd->isEnabled());

  // 07:00 -> type 0 and 8 at the start of the field: 08:00; Up on the minutes.
  d.EdtUhrzeit->setFocus();
  d.EdtUhrzeit->setCursorPosition(0);
  QTest::keyClicks(d.EdtUhrzeit, "08");
  d.EdtUhrzeit->setCursorPosition(4);
  QTest::keyClick(d.EdtUhrzeit, Qt::Key_Up);
  // The step works on the time last read, still 07:00, because the typed "08" has not been taken
  // in while the field kept focus.
  EXPECT_EQ(d.EdtUhrzeit->text(), "07:01") << "the step works on the current time";
  d.EdtUhrzeit->setCursorPosition(0);
  QTest::keyClicks(d.EdtUhrzeit, "08");
  // Clicking the box moves the focus, the field reads "08:01", and Monday is checked.
  QTest::mouseClick(d.ChkBoxTage[0], Qt::LeftButton);  // leaves the field: 08:01
  EXPECT_EQ(d.EdtUhrzeit->text(), "08:01");
  QTest::mouseClick(d.ChkBoxTage[6], Qt::LeftButton);
  // The arrow beside the field, which has lost the focus: the minutes step.
  QTest::mouseClick(d.UpDownZeitRunter, Qt::LeftButton);
  EXPECT_EQ(d.EdtUhrzeit->text(), "08:00");
  QTest::mouseClick(d.UpDownZeitHoch, Qt::LeftButton);
  EXPECT_EQ(d.EdtUhrzeit->text(), "08:01");
  // The arrows step the minutes and hand the focus back to the field.
  EXPECT_TRUE(d.EdtUhrzeit->hasFocus());
  QTest::mouseClick(d.ChkBoxTage[6], Qt::LeftButton);  // off again and on: the field is left once more
  QTest::mouseClick(d.ChkBoxTage[6], Qt::LeftButton);
  d.CbxBetriebsmodus->setCurrentIndex(2);
  // setCurrentIndex does not emit activated, so the signal is raised by hand to reach the model.
  emit d.CbxBetriebsmodus->activated(2);
  ASSERT_TRUE(d.BtnAdd->isEnabled());
  QTest::mouseClick(d.BtnAdd, Qt::LeftButton);
  ASSERT_EQ(d.LvSchaltzeiten->topLevelItemCount(), 4);
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItem(1)->text(2), "Mo ");
  // Monday and Sunday become two rows at 08:01, shown between 06:00 and 18:00.
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItem(2)->text(2), "So ");

  // Select the 18:00 row and delete it.
  d.LvSchaltzeiten->topLevelItem(3)->setSelected(true);
  EXPECT_TRUE(d.BtnDelete->isEnabled());
  QTest::mouseClick(d.BtnDelete, Qt::LeftButton);
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItemCount(), 3);
  QTest::mouseClick(d.ChkBoxSchaltzeitenUeberschreiben, Qt::LeftButton);
  Bild(d, "DlgHeizungUhr");
  QTest::mouseClick(d.BtnOk, Qt::LeftButton);
  EXPECT_EQ(m.ModalResult, 1);
  EXPECT_EQ(map[1], (MavuRtrFktK472::tagSchaltDaten{6, 0, 8, 0, 1}));
  EXPECT_EQ(map[2], (MavuRtrFktK472::tagSchaltDaten{8, 1, 1, 0, 3}));
  // Written in display order: 06:00, then the 08:01 rows for codes 1 and 7 with mode 3; the
  // deleted 18:00 slot is cleared.
  EXPECT_EQ(map[3], (MavuRtrFktK472::tagSchaltDaten{8, 1, 7, 0, 3}));
  EXPECT_EQ(map[4].eWochentag, 0);
  EXPECT_TRUE(flags.Flags[3]);
}

TEST(DialogeView, Steuerfunktion) {
  App();
  MavuStrFktK472::MSchaltDaten f1{{1, {8, 0, 0, 1, 1}}, {2, {}}}, f2{{1, {}}, {2, {}}};
  const auto f1Vorher = f1, f2Vorher = f2;
  TDlgStrFunktionModell m({{1, {&f1, 1}}, {2, {&f2, 5}}}, nullptr);
  TDlgStrFunktion d(m, nullptr);
  d.show();
  EXPECT_EQ(d.CbxSteuerfunktion->count(), 2);
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItemCount(), 1);
  d.CbxSteuerfunktion->setCurrentIndex(1);
  // As above, activated is emitted by hand; function 2 starts with no rows.
  emit d.CbxSteuerfunktion->activated(1);
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItemCount(), 0);
  d.EdtWert->setFocus();
  d.EdtWert->selectAll();
  QTest::keyClicks(d.EdtWert, "3a00");  // the letter is refused
  // The letter is refused, giving 300; one step down is then clamped to 255.
  QTest::mouseClick(d.UpDownWertRunter, Qt::LeftButton);  // 300 - 1, within 0..255
  EXPECT_EQ(d.EdtWert->text(), "255");
  QTest::mouseClick(d.BtnAdd, Qt::LeftButton);
  ASSERT_EQ(d.LvSchaltzeiten->topLevelItemCount(), 1);
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItem(0)->text(3), "255");
  EXPECT_EQ(d.LvSchaltzeiten->topLevelItem(0)->text(2), "Wert");
  Bild(d, "DlgStrFunktion");
  QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
  EXPECT_EQ(m.ModalResult, 2);
  EXPECT_EQ(f1, f1Vorher);
  EXPECT_EQ(f2, f2Vorher);
}

TEST(DialogeView, Optionen) {
  App();
  namespace fs = std::filesystem;
  const fs::path ordner = fs::path(K47_BILD_ORDNER) / "optionen";
  // Removed first so that an INI file from an earlier run cannot pass the existence checks.
  fs::remove_all(ordner);
  fs::create_directories(ordner);
  TOptionenDatenModul dm;
  dm.Farben = {0xFFFFFF, 0xE1FFFF, 0xC0C0C0, 0xA0A0A0};
  dm.GlobalParameterAktiv = true;
  FlagsAttrappe flags;
  TOptionenGeraet geraet;
  geraet.EtsTypNummer = 3;
  geraet.Flags = &flags;
  const std::string ini = (ordner / "K47.ini").string();
  std::vector<std::string> meldungen;
  SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT) {
    meldungen.push_back(caption + "|" + text);
    return IDOK;
  });
  {  // Without a profile the hardware page stays empty; Cancel restores the colours.
    TDlgOptionenModell m(&dm, nullptr, nullptr, geraet, ini, (ordner / "Firmware/").string(), nullptr);
    TDlgOptionen d(m, nullptr);
    d.show();
    // Opening with this configuration raises two messages.
    EXPECT_EQ(meldungen.size(), 2u);
    EXPECT_TRUE(d.GBGlobalParameter->isVisible());
    QTest::mouseClick(d.CBGridLine, Qt::LeftButton);
    EXPECT_EQ(dm.Gitternetzlinien, 0);
    QTest::mouseClick(d.CBGridAutoSize, Qt::LeftButton);
    EXPECT_TRUE(d.EditGridColDefSize->isEnabled());
    QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
    EXPECT_EQ(m.ModalResult, 2);
    // Cancel restores the grid-line setting changed by the click.
    EXPECT_EQ(dm.Gitternetzlinien, 1);
    EXPECT_FALSE(fs::exists(ini));
  }
  {  // OK writes the INI file.
    TDlgOptionenModell m(&dm, nullptr, nullptr, geraet, ini, (ordner / "Firmware/").string(), nullptr);
    TDlgOptionen d(m, nullptr);
    d.show();
    // Waits until the window is exposed before the pages are switched and grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, 30000));
    d.Seiten->setCurrentIndex(1);
    d.RBInit[1]->click();
    d.UpDownAutoSave->setValue(25);
    Bild(d, "DlgOptionen");
    d.Seiten->setCurrentIndex(2);
    d.CheckBoxAllTransfer->click();
    Bild(d, "DlgOptionenHardware");
    QTest::mouseClick(d.BtnOk, Qt::LeftButton);
    EXPECT_EQ(m.ModalResult, 7);
    EXPECT_EQ(dm.AutoSaveMinuten, 25);
    EXPECT_TRUE(flags.Flags[0]);
  }
  TDlgOptionenModell m(&dm, nullptr, nullptr, geraet, ini, (ordner / "Firmware/").string(), nullptr);
  // A fresh model reads the INI written by OK: init mode 1, the last page shown and the auto-save
  // minutes.
  EXPECT_EQ(m.InitModus, 1);
  EXPECT_EQ(m.Seite, 2);
  EXPECT_EQ(m.EditAutoSave, "25");
  SetMessageBoxHandler({});
}

}  // namespace
