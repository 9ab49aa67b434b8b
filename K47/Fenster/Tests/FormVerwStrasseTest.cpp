// The project window on the program's own road, in one process: the
// program's headless main form with its data module and message table,
// the K472 device instance and the Qt project window, against etshost's
// session on a project database with one K472 device. ETS's callbacks are
// called as the connection would call them: create the device, edit its
// parameters (the window opens the device), and the user, played with
// QTest, expands a key, selects the device system object, changes a combo
// cell and returns to ETS. The device's stored records hold the new value;
// editing again shows it, and the window gets its expanded nodes back.
// A value typed into a cell and left standing reaches the object's record
// whatever takes its editor away or rebuilds the grid; an object deleted
// while two project windows are open leaves both. A change given back
// leaves every window as it was, and a value left standing in another
// window's cell reaches no object on the way; a button's function change
// takes the button's links without a question.
#include <gtest/gtest.h>

#include <DaMo.h>
#include <DataBasis.h>
#include <DatenStruktur.h>
#include <DevInstK472.h>
#include <DialogeDienst.h>
#include <DlgOption.h>
#include <DrawGridSEView.h>
#include <EtsObjekt.h>
#include <FormMainKern.h>
#include <FormVerw.h>
#include <IxarGrpAdr.h>
#include <Spredit.h>
#include <Sprmavuixaretsf.h>
#include <Sprmavuk472.h>
#include <Sprmavurecobaseb.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QSpinBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdlib>
#include <filesystem>
#include <set>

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
      return (flags & MB_YESNO) == MB_YESNO ? JaNein : IDOK;
    });
    SetPostNotifier([] { QMetaObject::invokeMethod(qApp, [] { PumpPostedMessages(); }, Qt::QueuedConnection); });
    Ets = std::make_unique<TFensterEts>(Ordner);

    // The program with its project window; ETS creates the device and
    // edits its parameters.
    Dm = std::make_unique<TDM>((Ordner / "bin" / "K47").string(), (Ordner / "home").string());
    Bereich = std::make_unique<QMdiArea>();
    Bereich->resize(1100, 640);
    Bereich->show();
    Main = std::make_unique<TStrassenMain>(Bereich.get());
    Main->FormCreate();
    ASSERT_TRUE(Main->Cdi && Main->Cdi->IsConnected());
    Main->CreateFormVerw();
    Form = dynamic_cast<TFormVerw*>(Main->FormVerwList.empty() ? nullptr : Main->FormVerwList.front());
    ASSERT_NE(Form, nullptr);
    Form->resize(1000, 560);
    Baum = static_cast<QTreeWidget*>(Form->TreeWidget());
    Main->OnCdiCreateDevice(Fertig, Ergebnis, 0, Ets->DeviceId, "");
    ASSERT_EQ(Ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
    Main->OnCdiEditParameters(Fertig, Ergebnis, Ets->DeviceId);
    ASSERT_EQ(Ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
  }
  void TearDown() override {
    Main.reset();
    Bereich.reset();
    Dm.reset();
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

  // The tree item whose text is `text`, made visible, or null.
  static QTreeWidgetItem* Knoten(QTreeWidget* baum, const QString& text) {
    for (QTreeWidgetItemIterator it(baum); *it; ++it)
      if ((*it)->text(0) == text) return *it;
    return nullptr;
  }
  // Makes the grid row with that tag the current cell, as a click on it
  // does; answers its row (-1 when the grid shows none).
  static int Zelle(TFormVerw* form, int tag) {
    const int zeile = form->Grid->FindRow(tag);
    if (zeile >= 0) {
      form->GridView()->setCurrentCell(zeile, 1);
      Warte();
    }
    return zeile;
  }

  // The light scenes and control function 1 switched on in the device
  // system's grid (rows 2 and 3: off -> on).
  void SzenenUndSteuerfunktionEin() {
    Klick(Baum, Baum->topLevelItem(0));
    for (int tag : {2, 3}) {
      const int zeile = Zelle(Form, tag);
      ASSERT_GE(zeile, 0) << tag;
      auto* combo = qobject_cast<QComboBox*>(Form->GridView()->cellWidget(zeile, 1));
      ASSERT_NE(combo, nullptr) << tag;
      QTest::keyClick(combo, Qt::Key_Down);
      Warte();
    }
  }
  // Opens a second project window and answers it in `zweites`. The list is
  // kept in the windows' address order: the new window is the one that is
  // not the first.
  void ZweitesFenster(TFormVerw*& zweites) {
    Main->CreateFormVerw();
    Warte();
    ASSERT_EQ(Main->FormVerwList.size(), 2u);
    zweites = nullptr;
    for (TFormVerwBasis* v : Main->FormVerwList)
      if (v != Form) zweites = dynamic_cast<TFormVerw*>(v);
    ASSERT_NE(zweites, nullptr);
    ASSERT_NE(zweites, Form);
  }
  // A second project window beside the first (so a screenshot shows both),
  // and in the first the light scenes and control function 1 switched on.
  void ZweiFensterMitSzenenUndSteuerfunktion(TFormVerw*& zweites) {
    Warte();
    ASSERT_NO_FATAL_FAILURE(ZweitesFenster(zweites));
    Bereich->tileSubWindows();
    Warte();
    Bereich->setActiveSubWindow(Form);
    Warte();
    ASSERT_NO_FATAL_FAILURE(SzenenUndSteuerfunktionEin());
  }
  // Types into the cell's open editor, a spin box or a line edit.
  static void Tippen(QWidget* editor, const char* getippt) {
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      spin->selectAll();
      QTest::keyClicks(spin, getippt);
      EXPECT_EQ(spin->value(), std::atoi(getippt));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->selectAll();
      QTest::keyClicks(edit, getippt);
    } else {
      FAIL() << "no editor in the cell";
    }
  }
  void Bildschirmfoto(const char* name) {
    std::filesystem::create_directories(K47_SCREENSHOT_DIR);
    Bereich->grab().save(QString::fromStdString(std::string(K47_SCREENSHOT_DIR) + "/" + name));
  }

  std::filesystem::path Ordner;
  std::unique_ptr<TFensterEts> Ets;
  std::vector<std::string> Meldungen;
  int JaNein = IDNO;  // the answer to a yes/no question
  std::unique_ptr<TDM> Dm;
  std::unique_ptr<QMdiArea> Bereich;
  std::unique_ptr<TStrassenMain> Main;
  TFormVerw* Form = nullptr;
  QTreeWidget* Baum = nullptr;
  bool Fertig = false;
  int Ergebnis = 0;
};

TEST_F(FormVerwStrasse, BearbeitenSpeichernWiederBearbeiten) {
  EXPECT_FALSE(Fertig);
  Warte();
  ASSERT_GE(Baum->topLevelItemCount(), 1);
  QTreeWidgetItem* wurzel = Baum->topLevelItem(0);
  TDataBasis* system = Form->NodeFromItem(wurzel)->Data;
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetTyp(), 114);
  const int systemHandle = system->Handle;

  // Expand the first child of the device that has children of its own.
  QTreeWidgetItem* aufklappen = nullptr;
  for (int i = 0; i < wurzel->childCount() && !aufklappen; ++i)
    if (Form->NodeFromItem(wurzel->child(i))->Count() > 0) aufklappen = wurzel->child(i);
  ASSERT_NE(aufklappen, nullptr);
  const int aufgeklappt = Form->NodeFromItem(aufklappen)->Data->Handle;
  Klick(Baum, aufklappen);
  QTest::keyClick(Baum, Qt::Key_Right);
  Warte();

  // The device system object in the grid: the duration of the actuation
  // display takes its next entry.
  Klick(Baum, Baum->topLevelItem(0));
  Warte();
  TDrawGridSEView* grid = Form->GridView();
  ASSERT_TRUE(grid->isVisible());
  int zeile = -1;
  for (int r = 0; r < Form->Grid->RowCount() && zeile < 0; ++r)
    if (Form->Grid->Row(r).Kind == TGridRowKind::ComboBox && Form->Grid->Row(r).Caption.rfind("Leuchtdauer", 0) == 0)
      zeile = r;
  ASSERT_GE(zeile, 0);
  const std::string vorher = Form->Grid->Row(zeile).Cells[1].Text;
  grid->setCurrentCell(zeile, 1);
  Warte();
  auto* combo = qobject_cast<QComboBox*>(grid->cellWidget(zeile, 1));
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
  Warte();
  const std::string caption = Form->Grid->Row(zeile).Caption;
  const std::string nachher = Form->Grid->Row(zeile).Cells[1].Text;
  EXPECT_NE(nachher, vorher);
  Bildschirmfoto("FormVerw-K472.png");

  // Back to ETS: the data are written, the window is emptied.
  Main->ApplCloseOrHide(false, false, true, true);
  Warte();
  const std::string blob = Ets->Blob();
  EXPECT_NE(blob.find("<ExpandedTreeNodes " + std::to_string(Form->GetFormIndex()) + ">\r\n" +
                      std::to_string(systemHandle) + "\r\n" + std::to_string(aufgeklappt) + "\r\n"),
            std::string::npos)
      << blob.substr(0, 2000);

  // Editing again: the value is back, and so is the list of expanded nodes.
  Main->OnCdiEditParameters(Fertig, Ergebnis, Ets->DeviceId);
  ASSERT_EQ(Ergebnis, 1);
  Warte();
  EXPECT_EQ(Form->ExpandedTreeNodes(), (std::list<int>{systemHandle, aufgeklappt}));
  ASSERT_GE(Baum->topLevelItemCount(), 1);
  EXPECT_EQ(Form->GetSelData(), Form->NodeFromItem(Baum->topLevelItem(0))->Data);
  int wieder = -1;
  for (int r = 0; r < Form->Grid->RowCount() && wieder < 0; ++r)
    if (Form->Grid->Row(r).Caption == caption) wieder = r;
  ASSERT_GE(wieder, 0);
  EXPECT_EQ(Form->Grid->Row(wieder).Cells[1].Text, nachher);
  Main->ApplCloseOrHide(false, false, true, true);
  Warte();
}

// A value typed into a cell is kept when the user, without leaving the
// cell, hands the device back by closing the main window (its close message)
// or closes a project window: the spin value of a control function and the
// name of a light scene, each typed and left standing, are in the device's
// data handed to ETS and come back when the device is edited again.
TEST_F(FormVerwStrasse, EinGetippterWertBleibtBeimSchliessenOhneZellwechsel) {
  Warte();
  ASSERT_NO_FATAL_FAILURE(SzenenUndSteuerfunktionEin());
  ASSERT_NE(Knoten(Baum, "Szene 1"), nullptr);
  ASSERT_NE(Knoten(Baum, "Steuerfunktion 1"), nullptr);

  struct TFall {
    const char* Knoten;
    int Tag;
    const char* Getippt;
    bool Fenster;  // typed in a second project window that is then closed
  };
  const TFall faelle[] = {{"Steuerfunktion 1", 1, "37", false}, {"Szene 1", 2, "Abendlicht", false},
                          {"Steuerfunktion 1", 2, "201", true}};
  for (const TFall& f : faelle) {
    SCOPED_TRACE(std::string(f.Knoten) + " row " + std::to_string(f.Tag));
    TFormVerw* hier = Form;
    if (f.Fenster) {
      ASSERT_NO_FATAL_FAILURE(ZweitesFenster(hier));
      hier->resize(900, 500);
    }
    auto* b = static_cast<QTreeWidget*>(hier->TreeWidget());
    b->expandAll();
    Warte();
    Klick(b, Knoten(b, f.Knoten));
    const int zeile = Zelle(hier, f.Tag);
    ASSERT_GE(zeile, 0);
    QWidget* editor = hier->GridView()->cellWidget(zeile, 1);
    ASSERT_NO_FATAL_FAILURE(Tippen(editor, f.Getippt));
    // The cell is not left; the typed value stands in its editor.
    EXPECT_TRUE(hier->Grid->HasActiveCell());
    if (f.Fenster) {
      hier->close();
      Warte();
      EXPECT_EQ(Main->FormVerwList.size(), 1u);
    } else {
      Bildschirmfoto("FormVerw-Getippt.png");
    }
    // The main window's close: the device goes back to ETS.
    SendMessageA(Main->Handle(), 16 /* WM_CLOSE */, 0, 0);
    Warte();
    if (!f.Fenster && f.Tag == 2) {
      EXPECT_NE(Ets->Blob().find(f.Getippt), std::string::npos);
    }
    // Edited again, the cell shows the typed value.
    Main->OnCdiEditParameters(Fertig, Ergebnis, Ets->DeviceId);
    ASSERT_EQ(Ergebnis, 1);
    Warte();
    Baum->expandAll();
    Warte();
    const QString knoten = f.Tag == 2 && !f.Fenster ? QString(f.Getippt) : QString(f.Knoten);
    Klick(Baum, Knoten(Baum, knoten));
    const int wieder = Form->Grid->FindRow(f.Tag);
    ASSERT_GE(wieder, 0);
    EXPECT_EQ(Form->Grid->Row(wieder).Cells[1].Text, f.Getippt);
  }
  SendMessageA(Main->Handle(), 16 /* WM_CLOSE */, 0, 0);
  Warte();
  EXPECT_TRUE(std::filesystem::exists(std::string(K47_SCREENSHOT_DIR) + "/FormVerw-Getippt.png"));
}

// A value typed into a cell reaches the object's record when the cell
// editor goes without the cell being left: F6 in the open editor, another
// project window taking over, a move of the splitter, Ctrl+V in the tree
// with a paste the object refuses (a button was copied), and the options
// confirmed with the global-parameter mark switched, which rebuilds the
// grid with the editor open. Typed are a control function's spin value and
// a light scene's name; after each road the object's record holds the
// typed value.
TEST_F(FormVerwStrasse, EinGetippterWertBleibtWennDerZelleditorGeht) {
  // A second project window, to be switched to.
  TFormVerw* zweites = nullptr;
  ASSERT_NO_FATAL_FAILURE(ZweiFensterMitSzenenUndSteuerfunktion(zweites));
  Baum->expandAll();
  Warte();
  ASSERT_NE(Knoten(Baum, "Szene 1"), nullptr);
  ASSERT_NE(Knoten(Baum, "Steuerfunktion 1"), nullptr);

  enum class TWeg { F6, AnderesFenster, Splitter, Einfuegen, Optionen };
  struct TFall {
    const char* Weg;
    TWeg W;
    const char* Knoten;  // the node as the tree names it
    int Tag;
    const char* Getippt;
    const char* Kopiert;  // copied before, for the paste
  };
  // The scene's name row renames its node: each scene case finds the node
  // by the name the one before gave it.
  const TFall faelle[] = {
      {"F6", TWeg::F6, "Steuerfunktion 1", 1, "37", nullptr},
      {"F6", TWeg::F6, "Szene 1", 2, "Morgenlicht", nullptr},
      {"another window", TWeg::AnderesFenster, "Steuerfunktion 1", 1, "41", nullptr},
      {"another window", TWeg::AnderesFenster, "Morgenlicht", 2, "Abendlicht", nullptr},
      {"splitter", TWeg::Splitter, "Steuerfunktion 1", 1, "29", nullptr},
      {"splitter", TWeg::Splitter, "Abendlicht", 2, "Nachtlicht", nullptr},
      {"refused paste", TWeg::Einfuegen, "Steuerfunktion 1", 1, "33", "Taste 3 [Schalten/Tasten]"},
      {"refused paste", TWeg::Einfuegen, "Nachtlicht", 2, "Leselicht", "Taste 3 [Schalten/Tasten]"},
      {"options", TWeg::Optionen, "Steuerfunktion 1", 1, "35", nullptr},
      {"options", TWeg::Optionen, "Leselicht", 2, "Kinolicht", nullptr},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(std::string(f.Weg) + ": " + f.Knoten + " row " + std::to_string(f.Tag));
    Bereich->setActiveSubWindow(Form);
    Warte();
    ASSERT_EQ(Bereich->activeSubWindow(), Form);
    if (f.Kopiert) {
      Klick(Baum, Knoten(Baum, f.Kopiert));
      Baum->setFocus();
      QTest::keyClick(Baum, Qt::Key_C, Qt::ControlModifier);
      Warte();
    }
    Klick(Baum, Knoten(Baum, f.Knoten));
    TDataBasis* objekt = Form->GetSelData();
    ASSERT_NE(objekt, nullptr);
    const int zeile = Zelle(Form, f.Tag);
    ASSERT_GE(zeile, 0);
    QWidget* editor = Form->GridView()->cellWidget(zeile, 1);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_NO_FATAL_FAILURE(Tippen(editor, f.Getippt));
    Warte();
    // The cell is not left; the typed value stands in its editor only.
    ASSERT_TRUE(Form->Grid->HasActiveCell());
    ASSERT_NE(Form->Grid->Editor(), nullptr);
    TDatenStruktur* satz = Main->AktDevInst->GetDatenSatz(objekt);
    ASSERT_NE(satz, nullptr);
    auto gespeichert = [&] {
      return f.Tag == 2 ? satz->Name : std::to_string(satz->Param5);  // the base temperature's field
    };
    ASSERT_NE(gespeichert(), f.Getippt);
    // Afterwards the record is the one before with the typed value, and
    // nothing else changed (a write renews the chain of secondary records,
    // so the link to it may differ).
    TDatenStruktur erwartet = *satz;
    if (f.Tag == 2)
      erwartet.Name = f.Getippt;
    else
      erwartet.Param5 = std::atoi(f.Getippt);
    const std::size_t meldungen = Meldungen.size();

    switch (f.W) {
      case TWeg::F6:
        QTest::keyClick(editor, Qt::Key_F6);
        Warte();
        // Once, not twice: a second F6 would take the focus back to the grid.
        EXPECT_EQ(Form->GetFokus(), TSteuerelement::Tree);
        Bildschirmfoto("FormVerw-EditorWeg.png");
        break;
      case TWeg::AnderesFenster:
        Bereich->setActiveSubWindow(zweites);
        Warte();
        EXPECT_EQ(Bereich->activeSubWindow(), zweites);
        break;
      case TWeg::Splitter: {
        auto* splitter = Form->findChild<QSplitter*>("Splitter1");
        ASSERT_NE(splitter, nullptr);
        QSplitterHandle* griff = splitter->handle(1);
        const int vorher = splitter->sizes().front();
        const QPoint mitte = griff->rect().center();
        QTest::mousePress(griff, Qt::LeftButton, {}, mitte);
        QTest::mouseMove(griff, mitte + QPoint(40, 0));
        QTest::mouseRelease(griff, Qt::LeftButton, {}, mitte + QPoint(40, 0));
        Warte();
        EXPECT_NE(splitter->sizes().front(), vorher);
        break;
      }
      case TWeg::Einfuegen:
        Baum->setFocus();
        ASSERT_EQ(Form->GetFokus(), TSteuerelement::Tree);
        QTest::keyClick(Baum, Qt::Key_V, Qt::ControlModifier);
        Warte();
        // The paste was refused, and said so.
        ASSERT_GT(Meldungen.size(), meldungen);
        EXPECT_NE(Meldungen.back().find(Spredit::Text(9124)), std::string::npos) << Meldungen.back();
        break;
      case TWeg::Optionen: {
        // The user switches the mark and confirms; every window's grid is
        // built anew when the main form gets to its message.
        TScriptedDialoge dialoge;
        const bool markiert = Dm->ShowGlobalParameterTag;
        dialoge.Optionen.push_back([](TDlgOptionenModell& m) {
          m.CBShowGlobalParameterTagClick(!m.ShowGlobalParameterTag);
          m.BtnOkClick();
        });
        ASSERT_TRUE(Dm->Ausfuehren("AOption"));
        Warte();
        EXPECT_EQ(dialoge.Aufrufe, std::vector<std::string>{"Optionen"});
        EXPECT_NE(Dm->ShowGlobalParameterTag, markiert);
        EXPECT_EQ(Form->Grid->Editor(), nullptr);
        break;
      }
    }
    EXPECT_EQ(gespeichert(), f.Getippt);
    ASSERT_EQ(Main->AktDevInst->GetDatenSatz(objekt), satz);
    erwartet.Next = satz->Next;
    EXPECT_EQ(satz->GetDatensatz(), erwartet.GetDatensatz());
  }
  SendMessageA(Main->Handle(), 16 /* WM_CLOSE */, 0, 0);
  Warte();
  EXPECT_TRUE(std::filesystem::exists(std::string(K47_SCREENSHOT_DIR) + "/FormVerw-EditorWeg.png"));
}

// A change the device gives back leaves every project window as it was:
// with two windows open (the first on the object changed, all expanded;
// the second on a node whose object the change takes away on its road),
// the controller or the scenes are switched off in the device system's
// grid, or button 3 is set from switching to dimming, while ETS lacks the
// device parameter of an object the change makes or removes late, or the
// user says No to the question about linked objects. Afterwards each
// window's tree holds the device once, the same node selected and the same
// nodes expanded, and its grid shows the rows and values of before, in the
// model as on the screen. A change that goes through next and removes
// objects (a family off, a button function changed) leaves every window's
// tree matching the device's objects, before and after the main form got
// to its messages.
struct TRueckgabeFall {
  const char* Name;
  const char* Knoten;    // the node changed in the first window; empty: the device root
  int Tag, Wert;         // its grid row (by tag) and the value chosen
  int Ordnung;           // ETS lacks this display order's device parameter; 0: the user says No
  int Verbunden;         // an object of this display order is linked first; 0: none
  const char* Zweiter;   // the node the second window shows
  const char* DannKnoten;  // the change that goes through next: node, row, value
  int DannTag, DannWert;
  const char* DannWeg;   // a node that goes with it
};
void PrintTo(const TRueckgabeFall& f, std::ostream* os) { *os << f.Name; }

constexpr int Funktion = 1;  // a button's function row
const TRueckgabeFall RueckgabeFaelle[] = {
    {"ControllerOffEtsRefuses", "", 1, 0, 3160, 0, "Sollwerte", "", 2, 0, "Szene 1"},
    {"ControllerOffAnsweredNo", "", 1, 0, 0, 3160, "Sollwerte", "Taste 3 [Schalten/Tasten]", Funktion, 2,
     "Taste 3 [Schalten/Tasten]"},
    {"ScenesOffEtsRefuses", "", 2, 0, 4010, 0, "Szene 1", "", 1, 0, "Sollwerte"},
    {"Button3DimmingEtsRefuses", "Taste 3 [Schalten/Tasten]", Funktion, 2, 300, 0, "Taste 3 [Schalten/Tasten]", "",
     2, 0, "Szene 1"},
};

class FormVerwRueckgabeBasis : public FormVerwStrasse {
 protected:
  // What a window shows: its tree (device roots, expanded and selected
  // nodes) and its grid or list, in the model and on the screen. Only the
  // nodes' own texts are read, never their objects.
  std::vector<std::string> Zustand(TFormVerw* form) {
    std::vector<std::string> z;
    TDataBasis* system = Main->AktDevInst->GetDevice();
    int wurzeln = 0;
    for (int i = 0; i < form->Tree.RootCount(); ++i) wurzeln += form->Tree.Root(i)->Data == system;
    z.push_back("device roots " + std::to_string(wurzeln));
    for (TTreeNode* n = form->Tree.GetFirstNode(); n; n = n->GetNext()) {
      if (n->Expanded()) z.push_back("expanded " + n->Text);
      if (n == form->Tree.Selected()) z.push_back("selected " + n->Text);
    }
    for (int r = 0; r < form->Grid->RowCount(); ++r)
      z.push_back("row " + form->Grid->Row(r).Caption + " = " + form->Grid->Row(r).Cells[1].Text);
    for (const TListItem& i : form->ListView.Items) z.push_back("list " + i.Caption);
    auto* baum = static_cast<QTreeWidget*>(form->TreeWidget());
    z.push_back("shown roots " + std::to_string(baum->topLevelItemCount()));
    for (QTreeWidgetItemIterator it(baum); *it; ++it) {
      if ((*it)->isExpanded()) z.push_back("shown expanded " + (*it)->text(0).toStdString());
      if (*it == baum->currentItem()) z.push_back("shown selected " + (*it)->text(0).toStdString());
    }
    TDrawGridSEView* grid = form->GridView();
    for (int r = 0; grid->isVisible() && r < grid->rowCount(); ++r) {
      auto text = [&](int c) { return grid->item(r, c) ? grid->item(r, c)->text().toStdString() : std::string(); };
      z.push_back("shown row " + text(0) + " = " + text(1));
    }
    return z;
  }
  // The lines only a has ("- ") and only b has ("+ "), in their order; a
  // list whose lines only moved is "another order".
  static std::string Unterschied(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a == b) return "";
    std::string u;
    for (const std::string& z : a)
      if (std::count(a.begin(), a.end(), z) > std::count(b.begin(), b.end(), z)) u += "- " + z + "\n";
    for (const std::string& z : b)
      if (std::count(b.begin(), b.end(), z) > std::count(a.begin(), a.end(), z)) u += "+ " + z + "\n";
    return u.empty() ? "another order" : u;
  }
  // No node of the window's tree stands for an object that is gone (found
  // by address, not read); with `ganz` the tree shows each live object where
  // a tree built anew from the device's objects shows it, once. (A window
  // that is not the active one gets the nodes of objects a change made when
  // the main form aligns the windows.)
  void PasstZuDenObjekten(TFormVerw* form, bool ganz = true) {
    std::map<int, TDataBasis*>* objekte = Main->AktDevInst->GetMapPointer();
    std::set<TDataBasis*> lebend;
    for (auto& [h, o] : *objekte) lebend.insert(o);
    TTreeView frisch;
    TCtrlTree(&frisch).InitTree(objekte);
    std::multiset<TDataBasis*> soll, ist;
    for (TTreeNode* n = frisch.GetFirstNode(); n; n = n->GetNext()) soll.insert(n->Data);
    std::vector<std::string> fremd;
    for (TTreeNode* n = form->Tree.GetFirstNode(); n; n = n->GetNext()) {
      if (lebend.count(n->Data)) {
        ist.insert(n->Data);
        continue;
      }
      // The group addresses as the window has them from the device.
      bool gruppe = n->Data == form->GrpAdrOrdner;
      for (auto* karte : {form->GrpAdrMainMap, form->GrpAdrMap})
        if (karte)
          for (auto& [id, g] : *karte) gruppe = gruppe || n->Data == static_cast<TDataBasis*>(g);
      if (!gruppe) fremd.push_back(n->Text);
    }
    EXPECT_TRUE(fremd.empty()) << form->GetFormIndex() << ": nodes of gone objects "
                               << ::testing::PrintToString(fremd);
    if (ganz) {
      EXPECT_TRUE(ist == soll) << form->GetFormIndex() << ": " << ist.size() << " nodes of live objects, "
                             << soll.size() << " expected";
    }
  }
  // Chooses the entry of that value in the combo of the grid row with
  // that tag, as the user picks it from the list.
  void Waehle(TFormVerw* form, int tag, int wert) {
    const int zeile = Zelle(form, tag);
    ASSERT_GE(zeile, 0) << tag;
    auto* combo = qobject_cast<QComboBox*>(form->GridView()->cellWidget(zeile, 1));
    ASSERT_NE(combo, nullptr) << tag;
    const std::vector<TGridComboEntry>& eintraege = form->Grid->Row(zeile).Editor.Entries;
    int index = -1;
    for (std::size_t i = 0; i < eintraege.size(); ++i)
      if (eintraege[i].Value == wert) index = static_cast<int>(i);
    ASSERT_GE(index, 0) << tag << " has no entry " << wert;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // Selects the node in the first window (empty: the device root).
  void Waehle(const char* knoten) {
    Bereich->setActiveSubWindow(Form);
    Warte();
    Baum->expandAll();
    Warte();
    Klick(Baum, *knoten ? Knoten(Baum, knoten) : Baum->topLevelItem(0));
  }
  int Parameter(int ordnung) {
    for (auto& p : Ets->Db.Parameter(Ets->DeviceId))
      if (p.DisplayOrder == ordnung) return p.Wert;
    return -1;
  }
  // ETS lacks the device parameter of that display order.
  void OhneParameter(int ordnung) {
    Ets->Sql("DELETE FROM device_param WHERE device_id = " + std::to_string(Ets->DeviceId) +
             " AND parameter_id IN (SELECT id FROM parameter WHERE display_order = " + std::to_string(ordnung) + ")");
    ASSERT_EQ(Parameter(ordnung), -1);
  }
};

class FormVerwRueckgabe : public FormVerwRueckgabeBasis, public ::testing::WithParamInterface<TRueckgabeFall> {};

TEST_P(FormVerwRueckgabe, LaesstJedesFensterWieEsWar) {
  const TRueckgabeFall& f = GetParam();
  TFormVerw* zweites = nullptr;
  ASSERT_NO_FATAL_FAILURE(ZweiFensterMitSzenenUndSteuerfunktion(zweites));
  auto* baum2 = static_cast<QTreeWidget*>(zweites->TreeWidget());
  if (f.Verbunden) {
    ASSERT_NE(Main->AktDevInst->LoadGrpAdr(), nullptr);
    TEtsObjekt* objekt = nullptr;
    for (auto& [h, o] : *Main->AktDevInst->GetMapPointer())
      if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && !objekt && e->GetDisplayOrder() == f.Verbunden) objekt = e;
    ASSERT_NE(objekt, nullptr);
    const auto gruppen = Ets->Db.Gruppen();
    ASSERT_FALSE(gruppen.empty());
    ASSERT_TRUE(Main->AktDevInst->LinkToSubGroup(gruppen.front().SubgroupId, objekt->Handle, true));
  }
  // The second window on a node of its own, the first on the object changed.
  Bereich->setActiveSubWindow(zweites);
  Warte();
  baum2->expandAll();
  Warte();
  Klick(baum2, Knoten(baum2, f.Zweiter));
  ASSERT_NE(zweites->GetSelData(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Waehle(f.Knoten));
  ASSERT_GE(Zelle(Form, f.Tag), 0);
  Warte();
  const std::vector<std::string> vorher1 = Zustand(Form), vorher2 = Zustand(zweites);
  ASSERT_NE(std::find(vorher1.begin(), vorher1.end(), "device roots 1"), vorher1.end());

  if (f.Ordnung) ASSERT_NO_FATAL_FAILURE(OhneParameter(f.Ordnung));
  const std::size_t meldungen = Meldungen.size();
  JaNein = f.Ordnung ? IDYES : IDNO;
  ASSERT_NO_FATAL_FAILURE(Waehle(Form, f.Tag, f.Wert));
  JaNein = IDNO;
  // Given back: said so (ETS's refusal) or asked (the link question).
  ASSERT_GT(Meldungen.size(), meldungen);
  EXPECT_EQ(Unterschied(vorher1, Zustand(Form)), "");
  EXPECT_EQ(Unterschied(vorher2, Zustand(zweites)), "");
  // The screen follows in the event loop; until then no item hands out a
  // node the rebuild deleted (a click or an expansion would give it to the
  // tree).
  for (TFormVerw* form : {Form, zweites}) {
    std::set<TTreeNode*> knoten;
    for (TTreeNode* n = form->Tree.GetFirstNode(); n; n = n->GetNext()) knoten.insert(n);
    int alt = 0;
    for (QTreeWidgetItemIterator it(static_cast<QTreeWidget*>(form->TreeWidget())); *it; ++it)
      if (TTreeNode* n = form->NodeFromItem(*it); n && !knoten.count(n)) ++alt;
    EXPECT_EQ(alt, 0) << form->GetFormIndex();
  }
  Warte();
  EXPECT_EQ(Unterschied(vorher1, Zustand(Form)), "");
  EXPECT_EQ(Unterschied(vorher2, Zustand(zweites)), "");
  for (TFormVerw* form : {Form, zweites}) PasstZuDenObjekten(form);
  Bildschirmfoto("FormVerw-Zurueckgegeben.png");

  // A change that goes through and removes objects.
  ASSERT_NO_FATAL_FAILURE(Waehle(f.DannKnoten));
  JaNein = IDYES;
  ASSERT_NO_FATAL_FAILURE(Waehle(Form, f.DannTag, f.DannWert));
  JaNein = IDNO;
  for (TFormVerw* form : {Form, zweites}) PasstZuDenObjekten(form, form == Form);
  Warte();
  for (TFormVerw* form : {Form, zweites}) {
    PasstZuDenObjekten(form);
    EXPECT_EQ(Knoten(static_cast<QTreeWidget*>(form->TreeWidget()), f.DannWeg), nullptr) << form->GetFormIndex();
  }
  SendMessageA(Main->Handle(), 16 /* WM_CLOSE */, 0, 0);
  Warte();
}

INSTANTIATE_TEST_SUITE_P(Faelle, FormVerwRueckgabe, ::testing::ValuesIn(RueckgabeFaelle),
                         [](const auto& info) { return std::string(info.param.Name); });

// A button's function chosen anew in its grid row while the button's
// object is linked: the old function's objects go with their links and the
// new function's come, without a question about the links, as every
// function change of a button is made (its objects are switched without
// asking; the question belongs to the roads that remove a family, a pair
// or a setting's objects).
TEST_F(FormVerwRueckgabeBasis, EinTastenFunktionswechselNimmtDieLinksDerTasteOhneFrage) {
  Warte();
  ASSERT_NE(Main->AktDevInst->LoadGrpAdr(), nullptr);
  TEtsObjekt* objekt = nullptr;
  for (auto& [h, o] : *Main->AktDevInst->GetMapPointer())
    if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && !objekt && e->GetDisplayOrder() == 300) objekt = e;
  ASSERT_NE(objekt, nullptr);
  const int nummer = objekt->GetObjektNummer();
  const auto gruppen = Ets->Db.Gruppen();
  ASSERT_FALSE(gruppen.empty());
  ASSERT_TRUE(Main->AktDevInst->LinkToSubGroup(gruppen.front().SubgroupId, objekt->Handle, true));
  auto linksDerTaste = [&] {
    int n = 0;
    for (const auto& l : Ets->Db.Links(Ets->DeviceId)) n += l.ObjektNummer == nummer;
    return n;
  };
  ASSERT_EQ(linksDerTaste(), 1);

  ASSERT_NO_FATAL_FAILURE(Waehle("Taste 3 [Schalten/Tasten]"));
  const std::size_t meldungen = Meldungen.size();
  JaNein = IDNO;  // a question would be answered No
  ASSERT_NO_FATAL_FAILURE(Waehle(Form, Funktion, 2));
  Warte();
  EXPECT_EQ(Meldungen.size(), meldungen) << Meldungen.back();
  EXPECT_EQ(Parameter(300), 2);
  EXPECT_EQ(linksDerTaste(), 0);
  EXPECT_NE(Knoten(Baum, "Taste 3 [Dimmen]"), nullptr);
  for (auto& [h, o] : *Main->AktDevInst->GetMapPointer())
    if (auto* e = dynamic_cast<TEtsObjekt*>(o); e && e->GetDisplayOrder() == 300) {
      EXPECT_EQ(e->GetSubGroupLinkCount(), 0) << e->GetObjektNummer();
    }
  SendMessageA(Main->Handle(), 16 /* WM_CLOSE */, 0, 0);
  Warte();
}

// A change given back while the other window has a value typed into a cell
// and left standing (control function 1's base temperature; the change is
// made in the first window's grid without that window taking over, so the
// editor stays open): every window lets go of its grid, its events
// detached, before any window is built anew. So the value reaches no
// object during the give-back (the control function's record is as
// before), and each grid then shows the rows of its own selected object,
// the second one the old value.
TEST_F(FormVerwRueckgabeBasis, EinStehenderWertImAnderenFensterErreichtBeiDerRueckgabeKeinObjekt) {
  TFormVerw* zweites = nullptr;
  ASSERT_NO_FATAL_FAILURE(ZweiFensterMitSzenenUndSteuerfunktion(zweites));
  auto* baum2 = static_cast<QTreeWidget*>(zweites->TreeWidget());
  ASSERT_NO_FATAL_FAILURE(Waehle(""));
  ASSERT_GE(Zelle(Form, 1), 0);

  Bereich->setActiveSubWindow(zweites);
  Warte();
  baum2->expandAll();
  Warte();
  Klick(baum2, Knoten(baum2, "Steuerfunktion 1"));
  TDataBasis* steuer = zweites->GetSelData();
  ASSERT_NE(steuer, nullptr);
  const int zeile = Zelle(zweites, 1);
  ASSERT_GE(zeile, 0);
  const std::vector<std::string> vorher2 = Zustand(zweites);
  QWidget* editor = zweites->GridView()->cellWidget(zeile, 1);
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  ASSERT_NO_FATAL_FAILURE(Tippen(editor, "37"));
  Warte();
  ASSERT_NE(zweites->Grid->Editor(), nullptr);
  const int temperatur = Main->AktDevInst->GetDatenSatz(steuer)->Param5;  // the base temperature's field
  ASSERT_NE(temperatur, 37);

  ASSERT_NO_FATAL_FAILURE(OhneParameter(3160));
  // The controller is switched off in the first window's grid, the second
  // keeping its editor.
  const int schalter = Form->Grid->FindRow(1);
  ASSERT_GE(schalter, 0);
  ASSERT_NE(zweites->Grid->Editor(), nullptr);
  const std::size_t meldungen = Meldungen.size();
  JaNein = IDYES;
  ASSERT_TRUE(Form->Grid->ChooseComboValue(1, schalter, 0));
  JaNein = IDNO;
  ASSERT_GT(Meldungen.size(), meldungen);
  EXPECT_EQ(Main->AktDevInst->GetDatenSatz(steuer)->Param5, temperatur);
  EXPECT_EQ(Unterschied(vorher2, Zustand(zweites)), "");
  Warte();
  EXPECT_EQ(Main->AktDevInst->GetDatenSatz(steuer)->Param5, temperatur);
  EXPECT_EQ(zweites->GetSelData(), steuer);
  const int wieder = zweites->Grid->FindRow(1);
  ASSERT_GE(wieder, 0);
  EXPECT_EQ(zweites->Grid->Row(wieder).Cells[1].Text, std::to_string(temperatur));
  SendMessageA(Main->Handle(), 16 /* WM_CLOSE */, 0, 0);
  Warte();
}

// An object deleted while two project windows are open leaves both: a
// light scene, control function 1, the controller's setpoints and the
// push-button function go when their families are switched off in the
// first window's device system grid, while the second window shows the
// object's rows (the push-button function: the list of its children). At once, before the main form gets to its
// messages, no node of the second window stands for the object any more
// and its grid shows no row of it; so it stays once the windows are
// aligned. The second window then works on, and when the device goes back
// to ETS no window keeps rows of the device's objects.
TEST_F(FormVerwStrasse, EinGeloeschtesObjektVerlaesstJedesFenster) {
  TFormVerw* zweites = nullptr;
  ASSERT_NO_FATAL_FAILURE(ZweiFensterMitSzenenUndSteuerfunktion(zweites));
  auto* baum2 = static_cast<QTreeWidget*>(zweites->TreeWidget());
  // Whether a window's tree has a node of that text (read from the node,
  // not from the object it stands for, which may be gone).
  auto hatKnoten = [](TFormVerw* form, const std::string& text) {
    for (TTreeNode* n = form->Tree.GetFirstNode(); n; n = n->GetNext())
      if (n->Text == text) return true;
    return false;
  };

  struct TFall {
    const char* Knoten;
    int Familie;  // its switch: the row of the device system's grid
  };
  // The push-button function goes last: only with every other family off.
  const TFall faelle[] = {
      {"Szene 1", 2}, {"Steuerfunktion 1", 3}, {"Sollwerte", 1}, {"Tastsensor-Funktion", 0}};
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Knoten);
    Bereich->setActiveSubWindow(zweites);
    Warte();
    baum2->expandAll();
    Warte();
    Klick(baum2, Knoten(baum2, f.Knoten));
    ASSERT_NE(zweites->GetSelData(), nullptr);
    // The object's rows, or for the push-button function the list of its
    // children.
    ASSERT_GT(zweites->Grid->RowCount() + zweites->ListWidget()->count(), 0);

    Bereich->setActiveSubWindow(Form);
    Warte();
    Klick(Baum, Baum->topLevelItem(0));
    const int zeile = Zelle(Form, f.Familie);
    ASSERT_GE(zeile, 0);
    auto* combo = qobject_cast<QComboBox*>(Form->GridView()->cellWidget(zeile, 1));
    ASSERT_NE(combo, nullptr);
    JaNein = IDYES;  // switching the family off is confirmed
    QTest::keyClick(combo, Qt::Key_Up);
    JaNein = IDNO;
    ASSERT_FALSE(hatKnoten(Form, f.Knoten)) << (Meldungen.empty() ? "" : Meldungen.back());
    EXPECT_FALSE(hatKnoten(zweites, f.Knoten));
    EXPECT_EQ(zweites->GetSelData(), nullptr);
    EXPECT_EQ(zweites->Grid->RowCount(), 0);
    EXPECT_EQ(zweites->GridView()->rowCount(), 0);
    EXPECT_TRUE(zweites->ListView.Items.empty());
    Warte();
    EXPECT_FALSE(hatKnoten(zweites, f.Knoten));
    EXPECT_EQ(Knoten(baum2, f.Knoten), nullptr);
    EXPECT_EQ(zweites->Grid->RowCount(), 0);
    EXPECT_EQ(zweites->GridView()->rowCount(), 0);
    EXPECT_EQ(zweites->ListWidget()->count(), 0);
    if (f.Familie == 2) Bildschirmfoto("FormVerw-Geloescht.png");
  }

  // The second window works on: its device system's rows, a switch changed.
  Bereich->setActiveSubWindow(zweites);
  Warte();
  Klick(baum2, baum2->topLevelItem(0));
  const int zeile = Zelle(zweites, 2);
  ASSERT_GE(zeile, 0);
  auto* combo = qobject_cast<QComboBox*>(zweites->GridView()->cellWidget(zeile, 1));
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo, Qt::Key_Down);
  Warte();
  baum2->expandAll();
  Warte();
  EXPECT_NE(Knoten(baum2, "Szene 1"), nullptr);
  Klick(baum2, Knoten(baum2, "Szene 1"));
  EXPECT_GT(zweites->Grid->RowCount(), 0);

  // Back to ETS: the device's objects go with its instance, and with them
  // every window's rows.
  SendMessageA(Main->Handle(), 16 /* WM_CLOSE */, 0, 0);
  Warte();
  for (TFormVerw* form : {Form, zweites}) {
    EXPECT_EQ(form->Grid->RowCount(), 0) << form->GetFormIndex();
    EXPECT_EQ(form->GridView()->rowCount(), 0) << form->GetFormIndex();
  }
  EXPECT_TRUE(std::filesystem::exists(std::string(K47_SCREENSHOT_DIR) + "/FormVerw-Geloescht.png"));
}

}  // namespace
}  // namespace K47Test
