// Printing, rich text and the clipboard under Qt's offscreen platform: the
// rich-text functions on text views, the print of a text view page by page,
// the print of a K472 device's project tree into a PDF file, and copy and
// paste of a button's function through the desktop's clipboard, in one
// process with the program's main form, the K472 device instance and the
// project window against etshost's session.
#include <gtest/gtest.h>

#include <algorithm>

#include <DaMo.h>
#include <DataBasis.h>
#include <DevInstK472.h>
#include <DialogeDienst.h>
#include <DlgKleine.h>
#include <DlgLinkToGrpAddr.h>
#include <DlgSteuerFunktion.h>
#include <K472System.h>
#include <MainStrassen.h>
#include <RecoObjectManagement.h>
#include <SteuerFunktion.h>
#include <EtsObjekt.h>
#include <FormMainKern.h>
#include <FormVerw.h>
#include <MyRegistry.h>
#include <RichText.h>
#include <SpeichernQt.h>
#include <Spredit.h>
#include <Sprmavuixaretsf.h>
#include <Sprmavuk472.h>
#include <Sprmavurecobaseb.h>
#include <TastenFunktionAnalogWertgeber.h>
#include <TsTaste.h>
#include <Win1252.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FensterEts.h"

namespace K47Test {
namespace {

using namespace K47;
namespace fs = std::filesystem;

QApplication& App() {
  static int argc = 1;
  static char name[] = "K47DruckenTests";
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

std::string Lies(const fs::path& datei) {
  std::ifstream in(datei, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int PdfSeiten(const fs::path& datei) {
  const QString pdf = QString::fromLatin1(QByteArray::fromStdString(Lies(datei)));
  return static_cast<int>(pdf.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

class Ordner : public ::testing::Test {
 protected:
  Ordner() { App(); }
  void SetUp() override {
    App();
    char vorlage[] = "/tmp/k47druckenXXXXXX";
    Pfad = mkdtemp(vorlage);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(Pfad, ec);
  }
  fs::path Pfad;
};

// ---- rich text ---------------------------------------------------------------------------

using RichText = Ordner;

TEST_F(RichText, AnhaengenLaesstDieAuswahlStehen) {
  QTextEdit edit;
  edit.setPlainText("Anfang Mitte Ende");
  QTextCursor c = edit.textCursor();
  c.setPosition(7);
  c.setPosition(12, QTextCursor::KeepAnchor);
  edit.setTextCursor(c);
  int signale = 0;
  QObject::connect(&edit, &QTextEdit::textChanged, [&] { ++signale; });
  AppendRTF(&edit, "<b>Neu</b>");
  EXPECT_EQ(edit.toPlainText().toStdString(), "Anfang Mitte EndeNeu");
  EXPECT_EQ(edit.textCursor().selectedText().toStdString(), "Mitte");
  EXPECT_EQ(signale, 0);
  EXPECT_TRUE(edit.toHtml().contains("font-weight:700") || edit.toHtml().contains("font-weight:600"));
  // An empty text does nothing.
  InsertRTF(&edit, "");
  EXPECT_EQ(edit.toPlainText().toStdString(), "Anfang Mitte EndeNeu");
}

TEST_F(RichText, KopierenUndStroemeTragenDasFormat) {
  QTextEdit quelle, ziel;
  quelle.setHtml("eins <i>zwei</i> drei");
  QTextCursor c = quelle.textCursor();
  c.setPosition(5);
  c.setPosition(9, QTextCursor::KeepAnchor);
  quelle.setTextCursor(c);
  ziel.setPlainText("AB");
  QTextCursor z = ziel.textCursor();
  z.setPosition(1);
  ziel.setTextCursor(z);
  CopyRTF(&quelle, &ziel);
  EXPECT_EQ(ziel.toPlainText().toStdString(), "AzweiB");
  EXPECT_TRUE(ziel.toHtml().contains("font-style:italic"));
  // A stream holds the selection after what it held; reading starts at its position.
  TMemoryStream stream;
  stream.Write("xyz", 3);
  GetRTFSelection(&quelle, stream);
  stream.SetPosition(3);
  QTextEdit drittes;
  PutRTFSelection(&drittes, stream);
  EXPECT_EQ(drittes.toPlainText().toStdString(), "zwei");
}

TEST_F(RichText, DruckVonZweieinhalbSeitenHatDreiSeiten) {
  auto drucke = [&](int zeilen) {
    QTextEdit edit;
    QString text;
    for (int i = 0; i < zeilen; ++i) text += QString("Zeile %1\n").arg(i);
    text.chop(1);
    edit.setPlainText(text);
    const fs::path pdf = Pfad / ("r" + std::to_string(zeilen) + ".pdf");
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(QString::fromStdString(pdf.string()));
    PrintRTF(&edit, "Bericht", &drucker);
    return PdfSeiten(pdf);
  };
  ASSERT_EQ(drucke(1), 1);
  // The lines of one page: the most that still print on one.
  int eine = 1, zwei = 2;
  while (drucke(zwei) == 1) eine = zwei, zwei *= 2;
  while (zwei - eine > 1) {
    const int m = (eine + zwei) / 2;
    (drucke(m) == 1 ? eine : zwei) = m;
  }
  EXPECT_EQ(drucke(eine * 5 / 2), 3);
  EXPECT_EQ(drucke(eine * 2), 2);
}

// ---- tools --------------------------------------------------------------------------------

using Werkzeug = Ordner;

TEST_F(Werkzeug, StartMitArgumentlisteOhneShell) {
  const fs::path skript = Pfad / "werkzeug";
  std::ofstream(skript) << "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nprintf '%s\\n' \"$@\" > aus.tmp\nmv aus.tmp aus\n";
  fs::permissions(skript, fs::perms::owner_all);
  TQtSpeichernDienste dienste(nullptr);
  ASSERT_TRUE(dienste.Starten(skript.string(), {"a;touch", "boese", "$(touch boese2)"}));
  for (int i = 0; i < 500 && !fs::exists(Pfad / "aus"); ++i) QThread::msleep(10);
  EXPECT_EQ(Lies(Pfad / "aus"), "a;touch\nboese\n$(touch boese2)\n");
  EXPECT_FALSE(fs::exists(Pfad / "boese"));
  EXPECT_FALSE(fs::exists(Pfad / "boese2"));
}

// ---- the program with a K472 device --------------------------------------------------------

class TDruckMain : public TFormMainKern {
 public:
  explicit TDruckMain(QMdiArea* bereich) : TFormMainKern("244_K472"), Bereich(bereich) {}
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

// The Qt services, the report's document kept for the test.
class TPruefDienste : public TQtSpeichernDienste {
 public:
  using TQtSpeichernDienste::TQtSpeichernDienste;
  void Drucken(const TDruckBericht& bericht) override {
    Berichte.push_back(bericht);
    Text = BerichtDokument(bericht)->toPlainText().toStdString();
    TQtSpeichernDienste::Drucken(bericht);
  }
  bool DateiWaehlen(TDateiDialog& d) override {
    Dialoge.push_back(d);
    if (Wahl.empty()) return false;
    d.Name = Wahl;
    return true;
  }
  std::string Wahl;
  std::vector<TDateiDialog> Dialoge;
  std::vector<TDruckBericht> Berichte;
  std::string Text;
};

class ProgrammQt : public Ordner {
 protected:
  void SetUp() override {
    Ordner::SetUp();
    fs::create_directories(Pfad / "bin");
    Spredit::Initialize();
    Sprmavuk472::Initialize();
    Sprmavuixaretsf::Initialize();
    Sprmavurecobaseb::Initialize();
    SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT flags) {
      Meldungen.push_back(caption + ": " + text);
      return (flags & MB_YESNO) == MB_YESNO ? Antwort : IDOK;
    });
    SetPostNotifier([] { QMetaObject::invokeMethod(qApp, [] { PumpPostedMessages(); }, Qt::QueuedConnection); });
    // The program's first project window is window 0, in this test as in
    // a program of its own.
    TFormVerwModell::FormIndexNeuBeginnen();
    Ets = std::make_unique<TFensterEts>(Pfad);
    Dm = std::make_unique<TDM>((Pfad / "bin" / "K47").string(), (Pfad / "home").string());
    Bereich.resize(1000, 600);
    Bereich.show();
    Main = std::make_unique<TDruckMain>(&Bereich);
    Main->FormCreate();
    Dienste = std::make_unique<TPruefDienste>(&Bereich);
    Main->SpeichernDienste = Dienste.get();
  }
  void TearDown() override {
    if (Main) Main->ApplCloseOrHide(false, false, true, true);
    Warte();
    Main.reset();
    Warte();
    Dm.reset();
    SetPostNotifier(nullptr);
    Ets.reset();
    SetMessageBoxHandler(nullptr);
    Sprmavurecobaseb::Finalize();
    Sprmavuixaretsf::Finalize();
    Sprmavuk472::Finalize();
    Spredit::Finalize();
    Ordner::TearDown();
  }
  // The device made and opened for editing in the project window.
  TFormVerw* Oeffnen() {
    bool fertig = false;
    int ergebnis = 0;
    Main->CreateFormVerw();
    Main->OnCdiCreateDevice(fertig, ergebnis, 0, Ets->DeviceId, "");
    EXPECT_EQ(ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
    Main->OnCdiEditParameters(fertig, ergebnis, Ets->DeviceId);
    EXPECT_EQ(ergebnis, 1) << (Meldungen.empty() ? "" : Meldungen.back());
    Warte();
    return dynamic_cast<TFormVerw*>(FormVerw);
  }
  MavuTsFktK472::TTsTaste* Taste(int nummer) {
    for (auto& [h, o] : *Main->AktDevInst->GetMapPointer())
      if (auto* t = dynamic_cast<MavuTsFktK472::TTsTaste*>(o); t && t->GetTastenNummer() == nummer) return t;
    return nullptr;
  }

  // Button 3 (or another) becomes an analogue value transmitter of kind 2
  // with the value 1234.
  MavuTsFktK472::TTastenFunktionAnalogWertgeber* Analogwertgeber(MavuTsFktK472::TTsTaste* t) {
    if (!t || !t->SetFunctionType(6)) return nullptr;
    auto* f = dynamic_cast<MavuTsFktK472::TTastenFunktionAnalogWertgeber*>(t->GetFunktion());
    if (!f) return nullptr;
    f->eAnalogWertgeberFunktion = 2;
    f->nWertEis10 = 1234;
    if (!t->CreateObjects(false)) return nullptr;
    f->Write(*Main->AktDevInst->GetDatenSatz(f));
    return f;
  }
  std::string Blob(int deviceId) {
    auto b = Ets->Db.BlobLesen(deviceId).value_or(std::vector<std::uint8_t>());
    return std::string(b.begin(), b.end());
  }

  QMdiArea Bereich;
  std::unique_ptr<TFensterEts> Ets;
  std::unique_ptr<TDM> Dm;
  std::unique_ptr<TDruckMain> Main;
  std::unique_ptr<TPruefDienste> Dienste;
  std::vector<std::string> Meldungen;
  int Antwort = IDNO;
};

TEST_F(ProgrammQt, ZuruecksetzenLaesstNurFensterNullUndBautNeu) {
  TFormVerw* erstes = Oeffnen();
  ASSERT_NE(erstes, nullptr);
  const int erstesIndex = erstes->GetFormIndex();
  ASSERT_NE(Analogwertgeber(Taste(3)), nullptr);
  Main->CreateFormVerw();
  Main->CreateFormVerw();
  Warte();
  ASSERT_EQ(Main->FormVerwList.size(), 3u);
  Dm->AutoSave = true;
  Antwort = IDYES;
  Main->ResetAktDevInst();
  // The device no longer points at a closed window.
  const TFormVerwBasis* geraetFenster = Main->AktDevInst->GetFormVerw();
  EXPECT_TRUE(geraetFenster == nullptr || std::find(Main->FormVerwList.begin(), Main->FormVerwList.end(),
                                                    geraetFenster) != Main->FormVerwList.end());
  Warte();
  Antwort = IDNO;
  EXPECT_EQ(erstesIndex, 0);
  ASSERT_EQ(Main->FormVerwList.size(), 1u);
  EXPECT_EQ(Main->FormVerwList.front()->GetFormIndex(), 0);
  EXPECT_EQ(FormVerw, Main->FormVerwList.front());
  EXPECT_EQ(Bereich.subWindowList().size(), 1);
  EXPECT_EQ(dynamic_cast<MavuTsFktK472::TTastenFunktionAnalogWertgeber*>(Taste(3)->GetFunktion()), nullptr);
  // The remaining window shows the rebuilt device.
  auto* form = dynamic_cast<TFormVerw*>(FormVerw);
  ASSERT_NE(form, nullptr);
  bool taste3 = false;
  for (int i = 0; i < form->Tree.Count(); ++i)
    if (form->Tree.Item(i)->Data == Taste(3)) taste3 = true;
  EXPECT_TRUE(taste3);
  EXPECT_TRUE(Dm->TimerAutoSave.GetEnabled());
}

TEST_F(ProgrammQt, WiederherstellungDerAutomatischenSicherung) {
  ASSERT_NE(Oeffnen(), nullptr);
  ASSERT_NE(Analogwertgeber(Taste(3)), nullptr);
  ASSERT_TRUE(Main->SaveToFile("0"));
  // Afterwards button 3 changes, and the program ends without closing the
  // device: it is still listed as open.
  ASSERT_TRUE(Taste(3)->SetFunctionType(1));
  ASSERT_EQ(dynamic_cast<MavuTsFktK472::TTastenFunktionAnalogWertgeber*>(Taste(3)->GetFunktion()), nullptr);
  std::string offen;
  TMyRegistry().ReadIniString(Dm->IniFileName, "Options", "NotClosed", "", offen);
  ASSERT_NE(Main->AktDevInst, nullptr);
  EXPECT_EQ(offen, Main->AktDevInst->GetNotClosedEintrag());
  // Opened again: the restore is offered and taken.
  Antwort = IDYES;
  Meldungen.clear();
  Main->RecoveryCheck(true, Ets->DeviceId);
  auto* f = dynamic_cast<MavuTsFktK472::TTastenFunktionAnalogWertgeber*>(Taste(3)->GetFunktion());
  ASSERT_NE(f, nullptr) << ::testing::PrintToString(Meldungen);
  EXPECT_EQ(f->nWertEis10, 1234);
  EXPECT_NE(std::find(Meldungen.begin(), Meldungen.end(), "Import: Import beendet"), Meldungen.end())
      << ::testing::PrintToString(Meldungen);
  Antwort = IDNO;
}

TEST_F(ProgrammQt, VorschauDesGeraetebilds) {
  ASSERT_NE(Oeffnen(), nullptr);
  // Without the picture file: the error is shown, no window stays.
  Meldungen.clear();
  Main->OpenPreview();
  EXPECT_FALSE(Main->PreviewExists());
  ASSERT_EQ(Meldungen.size(), 1u);
  EXPECT_EQ(Meldungen[0].rfind("Fehler: ", 0), 0u) << Meldungen[0];
  // With it: the window opens with the device's buttons; opened again it
  // stays the same window.
  fs::create_directories(Dm->PreviewImageDir);
  ASSERT_TRUE(SpeichereBmp(Dm->PreviewImageDir + "18.bmp", ZeichneGeraetebild(18)));
  Main->OpenPreview();
  ASSERT_TRUE(Main->PreviewExists()) << ::testing::PrintToString(Meldungen);
  TFDlgVorschauSensitivView* fenster = Dienste->Vorschau();
  EXPECT_EQ(fenster->Modell().GetBitmapKennung(), 18);
  EXPECT_FALSE(fenster->Modell().ButtonData().empty());
  Main->OpenPreview();
  EXPECT_EQ(Dienste->Vorschau(), fenster);
  const int handle = fenster->Modell().ButtonData().front()->Handle;
  Main->PreviewSelect(handle);
  EXPECT_GE(fenster->Modell().SelectedButton(), 0);
  // Closed by the user: the main form forgets it.
  fenster->close();
  Warte();
  EXPECT_FALSE(Main->PreviewExists());
}

TEST_F(ProgrammQt, ObjektMitNeuerGruppenadresseVerbinden) {
  TFormVerw* form = Oeffnen();
  ASSERT_NE(form, nullptr);
  TScriptedDialoge dialoge;
  // A button is no communication object: nothing opens.
  ASSERT_TRUE(form->SelectNodeFromData(Taste(3)));
  Warte();
  Main->CreateDlgLinkToGrpAddr();
  EXPECT_TRUE(dialoge.Aufrufe.empty());
  // A communication object: the address typed into the dialog is made and linked.
  TEtsObjekt* objekt = nullptr;
  for (auto& [h, o] : *Main->AktDevInst->GetMapPointer())
    if (o && o->GetTyp() == 806 && !objekt) objekt = dynamic_cast<TEtsObjekt*>(o);
  ASSERT_NE(objekt, nullptr);
  ASSERT_TRUE(form->SelectNodeFromData(objekt));
  Warte();
  dialoge.LinkToGrpAddr.push_back([](TDlgLinkToGrpAddrModell& m) {
    m.EditGrpAddr = "3/1/7";
    m.EditGrpAddrName = "Neu";
    m.BtnOkClick();
  });
  Main->CreateDlgLinkToGrpAddr();
  ASSERT_EQ(dialoge.Aufrufe.size(), 1u);
  EXPECT_EQ(dialoge.Aufrufe[0].rfind("LinkToGrpAddr ", 0), 0u);
  std::optional<int> sub;
  for (const auto& g : Ets->Db.Gruppen())
    if (g.Haupt == 3 && g.Mitte == 1 && g.Unter == 7 && g.Name == "Neu") sub = g.SubgroupId;
  ASSERT_TRUE(sub.has_value());
  bool verbunden = false;
  for (const auto& l : Ets->Db.Links(Ets->DeviceId))
    if (l.SubgroupId == *sub) verbunden = true;
  EXPECT_TRUE(verbunden);
}

TEST_F(ProgrammQt, SteuerfunktionsEditorNurFuerSchaltuhren) {
  ASSERT_NE(Oeffnen(), nullptr);
  auto* k472 = dynamic_cast<TDeviceInstanzK472*>(Main->AktDevInst);
  auto* system = dynamic_cast<MavuK472::TTs7System*>(k472->GetDevice());
  ASSERT_NE(system, nullptr);
  system->bSteuerFunktion1 = true;
  ASSERT_TRUE(system->CallModifySteuerFunktion(1));
  system->bSteuerFunktion2 = true;
  ASSERT_TRUE(system->CallModifySteuerFunktion(2));
  auto* f1 = k472->GetPointerSteuerFunktion(system, 1);
  auto* f2 = k472->GetPointerSteuerFunktion(system, 2);
  ASSERT_TRUE(f1 && f2);
  // Both temperature-dependent: no editor.
  EXPECT_FALSE(Main->NeedDlgSteuerFunktion());
  // Function 2 a time switch: the editor is enabled and gets only function 2.
  f2->eFunktion = MavuStrFktK472::TSteuerFunktion::efSchaltuhr;
  EXPECT_TRUE(Main->NeedDlgSteuerFunktion());
  ASSERT_TRUE(Dm->Ausfuehren("ASchaltuhrEditor"));
  EXPECT_TRUE(Dm->Aktion("ASteuerfunktionEditor")->Enabled);
  // Changed in the objects but not yet in their records: OK writes both.
  f1->eWertBeiUeberschreiten = MavuStrFktK472::TSteuerFunktion::ewuEins;
  const std::string vorher1 = k472->GetDatenSatz(f1)->GetDatensatz();
  const std::string vorher2 = k472->GetDatenSatz(f2)->GetDatensatz();
  TScriptedDialoge dialoge;
  std::vector<std::string> eintraege;
  dialoge.StrFunktion.push_back([&](TDlgStrFunktionModell& m) {
    eintraege = m.CbxSteuerfunktionItems;
    m.BtnOkClick();
  });
  Main->ShowDlgSteuerfunktion();
  ASSERT_EQ(eintraege.size(), 1u);
  EXPECT_NE(eintraege[0].find('2'), std::string::npos) << eintraege[0];
  EXPECT_NE(k472->GetDatenSatz(f1)->GetDatensatz(), vorher1);
  EXPECT_NE(k472->GetDatenSatz(f2)->GetDatensatz(), vorher2);
}

TEST_F(ProgrammQt, DruckDesGeraetsInPdf) {
  TFormVerw* form = Oeffnen();
  ASSERT_NE(form, nullptr);
  ASSERT_GT(form->Tree.Count(), 3);
  const fs::path pdf = Pfad / "druck" / "geraet.pdf";
  fs::create_directories(pdf.parent_path());
  Dienste->PdfDatei = pdf.string();
  Main->Drucken();
  Main->SeitenVorschau();
  ASSERT_EQ(Dienste->Berichte.size(), 2u);
  EXPECT_FALSE(Dienste->Berichte[0].Vorschau);
  EXPECT_TRUE(Dienste->Berichte[1].Vorschau);
  const TDruckBericht& b = Dienste->Berichte[0];
  // The header: project, device and its address, the description in brackets.
  EXPECT_EQ(b.Kopf.rfind("Projekt: ", 0), 0u) << b.Kopf;
  EXPECT_NE(b.Kopf.find("\nGerät: "), std::string::npos) << b.Kopf;
  EXPECT_NE(b.Kopf.find(", Phys.Adr.: "), std::string::npos) << b.Kopf;
  // Every node of the tree, at its depth, in the printed document.
  ASSERT_EQ(static_cast<int>(b.Knoten.size()), form->Tree.Count());
  for (int i = 0; i < form->Tree.Count(); ++i) {
    EXPECT_EQ(b.Knoten[i].Text, form->Tree.Item(i)->Text);
    EXPECT_EQ(b.Knoten[i].Ebene, form->Tree.Item(i)->Level());
    EXPECT_NE(Dienste->Text.find(form->Tree.Item(i)->Text), std::string::npos) << form->Tree.Item(i)->Text;
  }
  // The device system object's rows, with their values, are printed too.
  ASSERT_FALSE(b.Knoten.empty());
  bool leuchtdauer = false;
  for (const auto& k : b.Knoten)
    for (const auto& [titel, wert] : k.Werte)
      if (titel.rfind("Leuchtdauer", 0) == 0) {
        leuchtdauer = true;
        EXPECT_NE(Dienste->Text.find(titel + ": " + wert), std::string::npos) << titel;
      }
  EXPECT_TRUE(leuchtdauer);
  std::istringstream kopf(b.Kopf);
  for (std::string zeile; std::getline(kopf, zeile);) EXPECT_NE(Dienste->Text.find(zeile), std::string::npos);
  // A picture of the report's first page for the reader of the build.
  {
    auto dokument = BerichtDokument(b);
    dokument->setPageSize(QSizeF(595, 842));
    QImage bild(595, 842, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    dokument->drawContents(&maler, QRectF(0, 0, 595, 842));
    maler.end();
    fs::create_directories(K47_SCREENSHOT_DIR);
    bild.save(QString::fromStdString(std::string(K47_SCREENSHOT_DIR) + "/Druck-K472.png"));
  }
  const std::string inhalt = Lies(pdf);
  EXPECT_EQ(inhalt.rfind("%PDF", 0), 0u);
  EXPECT_GE(PdfSeiten(pdf), 1);
}

TEST_F(ProgrammQt, FunktionKopierenUndAufAndererTasteEinfuegen) {
  TFormVerw* form = Oeffnen();
  ASSERT_NE(form, nullptr);
  MavuTsFktK472::TTsTaste* t3 = Taste(3);
  MavuTsFktK472::TTsTaste* t4 = Taste(4);
  ASSERT_TRUE(t3 && t4);
  auto* f = Analogwertgeber(t3);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(t4->GetFunktion() ? t4->GetFunktion()->GetTyp() : 0, f->GetTyp());

  QGuiApplication::clipboard()->setText("anderer Inhalt");
  ASSERT_TRUE(form->SelectNodeFromData(t3));
  Warte();
  ASSERT_EQ(form->GetSelData(), t3);
  Main->Kopieren();
  const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(daten, nullptr);
  EXPECT_TRUE(daten->hasFormat(TQtZwischenablage::Format(Main->AktDevInst->GetVersion())));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "anderer Inhalt");

  ASSERT_TRUE(form->SelectNodeFromData(t4));
  Warte();
  Meldungen.clear();
  Main->Einfuegen();
  Warte();
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Meldungen);
  t4 = Taste(4);
  ASSERT_NE(t4, nullptr);
  auto* g = dynamic_cast<MavuTsFktK472::TTastenFunktionAnalogWertgeber*>(t4->GetFunktion());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->eAnalogWertgeberFunktion, 2);
  EXPECT_EQ(g->nWertEis10, 1234);
  // The window shows button 4 with the pasted function and its object.
  std::string baum;
  for (int i = 0; i < form->Tree.Count(); ++i) baum += form->Tree.Item(i)->Text + "\n";
  EXPECT_NE(baum.find("Taste 4 [Analogwertgeber]\nTaste 4 [Wert EIS 10]\n"), std::string::npos) << baum;
}

TEST_F(ProgrammQt, EtsExportUndImportEinesGeraets) {
  ASSERT_NE(Oeffnen(), nullptr);
  ASSERT_NE(Analogwertgeber(Taste(3)), nullptr);
  Main->ApplCloseOrHide(false, false, true, true);
  Warte();
  // ETS exports the device: the data file is written and named to ETS.
  bool fertig = false;
  int ergebnis = 0;
  std::vector<std::string> dateien;
  Main->OnCdiExportDevice(fertig, ergebnis, dateien, Ets->DeviceId);
  ASSERT_EQ(ergebnis, 1) << ::testing::PrintToString(Meldungen);
  ASSERT_EQ(dateien.size(), 1u);
  EXPECT_EQ(fs::path(dateien[0]).filename(), std::to_string(Ets->DeviceId) + ".qkp");
  ASSERT_TRUE(fs::is_regular_file(dateien[0]));
  const std::string daten = Lies(dateien[0]);
  ASSERT_NE(daten.find(",1234,"), std::string::npos) << daten;

  // ETS imports it as a new device whose "DeviceId" parameter names the old
  // one; the file lies in ETS's work folder.
  auto neuesGeraet = [&](int adresse) {
    // As ETS does, the new device has the old one's parameter values and
    // with them its objects.
    const int id = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, adresse, 18, 4, "Taster Bad");
    const auto alt = Ets->Db.Parameter(Ets->DeviceId);
    for (auto& n : Ets->Db.Parameter(id))
      for (auto& p : alt)
        if (p.DisplayOrder == n.DisplayOrder && p.Wert != n.Wert) Ets->Db.SetzeParameter(n.DeviceParamId, p.Wert);
    for (auto& p : Ets->Db.Parameter(id))
      if (p.Name == "DeviceId") Ets->Db.SetzeParameter(p.DeviceParamId, Ets->DeviceId);
    return id;
  };
  const fs::path arbeit = Ets->Db.EtsInfo().WorkDir;
  const fs::path inArbeit = arbeit / (std::to_string(Ets->DeviceId) + ".qkp");
  fs::copy_file(dateien[0], inArbeit, fs::copy_options::overwrite_existing);
  const int neu = neuesGeraet(6);
  Meldungen.clear();
  ASSERT_TRUE(Main->ImportDevice(neu)) << ::testing::PrintToString(Meldungen);
  EXPECT_EQ(Main->AktDevInst->GetDeviceId(), neu);
  EXPECT_NE(Blob(neu).find(",1234,"), std::string::npos) << Blob(neu);
  EXPECT_FALSE(fs::exists(inArbeit));  // the export's file is used up
  EXPECT_TRUE(Dienste->Dialoge.empty());

  // Not in the work folder: the user picks the file elsewhere; that file stays.
  const fs::path anderswo = Pfad / "sicherung.qkp";
  std::ofstream(anderswo, std::ios::binary) << daten;
  Dienste->Wahl = anderswo.string();
  const int zweites = neuesGeraet(7);
  Meldungen.clear();
  ASSERT_TRUE(Main->ImportDevice(zweites)) << ::testing::PrintToString(Meldungen);
  ASSERT_EQ(Dienste->Dialoge.size(), 1u);
  EXPECT_EQ(Dienste->Dialoge[0].Filter.rfind("K472_18 (*.qk18)|*.qk18|", 0), 0u) << Dienste->Dialoge[0].Filter;
  EXPECT_EQ(Meldungen.front(), "ETS-Projekt-Import: Import-Datei nicht gefunden.\nDeviceId = " +
                                   std::to_string(Ets->DeviceId));
  EXPECT_NE(Blob(zweites).find(",1234,"), std::string::npos);
  EXPECT_TRUE(fs::exists(anderswo));

  // An export whose file cannot be written names nothing to ETS and fails.
  fs::remove(dateien[0]);
  fs::create_directories(fs::path(dateien[0]) / "im Weg");
  std::vector<std::string> keine;
  Meldungen.clear();
  Main->OnCdiExportDevice(fertig, ergebnis, keine, Ets->DeviceId);
  EXPECT_EQ(ergebnis, 0);
  EXPECT_TRUE(keine.empty());
  EXPECT_EQ(Meldungen.back(), "Export: Export Fehler : 1") << ::testing::PrintToString(Meldungen);
  fs::remove_all(dateien[0]);

  // A chosen file that cannot be read is a failed import.
  Dienste->Wahl = (Pfad / "fehlt.qkp").string();
  const int drittes = neuesGeraet(8);
  Meldungen.clear();
  EXPECT_FALSE(Main->ImportDevice(drittes));
  ASSERT_FALSE(Meldungen.empty());
  EXPECT_EQ(Meldungen.back().rfind("ETS-Projekt-Import: Beim Import des Gerätes sind Fehler aufgetreten.", 0), 0u)
      << Meldungen.back();
}

// ---- the commands a user reaches from the window's keys and the menus ---------------------

// Ctrl+C and Ctrl+V in the project tree copy button 3's function and paste
// it onto button 4, although the copy and paste actions are hidden and
// disabled; the record and the grid show it, and it comes back after the
// device was handed to ETS and opened again.
TEST_F(ProgrammQt, KopierenUndEinfuegenMitDenTastenDesBaums) {
  TFormVerw* form = Oeffnen();
  ASSERT_NE(form, nullptr);
  ASSERT_FALSE(Dm->Aktion("ACopy")->Enabled);
  ASSERT_FALSE(Dm->Aktion("APaste")->Enabled);
  ASSERT_NE(Analogwertgeber(Taste(3)), nullptr);
  auto* baum = static_cast<QTreeWidget*>(form->TreeWidget());
  auto taste = [&](MavuTsFktK472::TTsTaste* t, Qt::Key key) {
    ASSERT_TRUE(form->SelectNodeFromData(t));
    Warte();
    baum->setFocus();
    QTest::keyClick(baum, key, Qt::ControlModifier);
    Warte();
  };
  taste(Taste(3), Qt::Key_C);
  taste(Taste(4), Qt::Key_V);
  auto pruefen = [&](const char* wann) {
    SCOPED_TRACE(wann);
    MavuTsFktK472::TTsTaste* t4 = Taste(4);
    ASSERT_NE(t4, nullptr);
    auto* g = dynamic_cast<MavuTsFktK472::TTastenFunktionAnalogWertgeber*>(t4->GetFunktion());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->nWertEis10, 1234);
    EXPECT_NE(Main->AktDevInst->GetDatenSatz(g)->GetDatensatz().find(",1234,"), std::string::npos);
    // The button's grid shows the pasted function with its value.
    ASSERT_TRUE(form->SelectNodeFromData(t4));
    Warte();
    std::string zellen;
    for (int r = 0; r < form->Grid->RowCount(); ++r) zellen += form->Grid->Row(r).Cells[1].Text + "|";
    EXPECT_NE(zellen.find("1234"), std::string::npos) << zellen;
  };
  pruefen("eingefügt");
  Main->ApplCloseOrHide(false, false, true, true);
  Warte();
  EXPECT_NE(Blob(Ets->DeviceId).find(",1234,"), std::string::npos);
  bool fertig = false;
  int ergebnis = 0;
  Main->OnCdiEditParameters(fertig, ergebnis, Ets->DeviceId);
  ASSERT_EQ(ergebnis, 1);
  Warte();
  pruefen("wieder geöffnet");
}

// The device preview finds its picture where the build installs it: beside
// the program, in K472/PreviewImages.
TEST_F(ProgrammQt, VorschauFindetDasBildNebenDemProgramm) {
  ASSERT_NE(Oeffnen(), nullptr);
  fs::create_directories(Pfad / "bin" / "K472");
  fs::copy(K47_VORSCHAU_BILDER, Pfad / "bin" / "K472" / "PreviewImages", fs::copy_options::recursive);
  Meldungen.clear();
  Main->OpenPreview();
  ASSERT_TRUE(Main->PreviewExists()) << ::testing::PrintToString(Meldungen);
  EXPECT_TRUE(Meldungen.empty()) << ::testing::PrintToString(Meldungen);
  EXPECT_EQ(Dienste->Vorschau()->Modell().GetBitmapKennung(), 18);
  EXPECT_FALSE(Dienste->Vorschau()->Modell().ButtonData().empty());
}

// A tool of the tools menu that cannot be started, a missing program or an
// address, is reported; nothing is opened.
TEST_F(ProgrammQt, WerkzeugDasNichtStartetWirdGemeldet) {
  TMyRegistry reg;
  const std::string fehlt = (Pfad / "fehlt" / "werkzeug").string();
  reg.WriteIniString(Dm->IniFileName, "Tools", "ToolFile0", fehlt);
  reg.WriteIniString(Dm->IniFileName, "Tools", "ToolFile1", "https://example.invalid/werkzeug");
  for (const auto& [n, datei] : {std::pair<int, std::string>{0, fehlt}, {1, "https://example.invalid/werkzeug"}}) {
    Meldungen.clear();
    Main->ClickMenuTool(n);
    EXPECT_EQ(Meldungen, std::vector<std::string>{"Tools: Das Werkzeug konnte nicht gestartet werden:\n" + datei});
  }
}

// The hidden item "t": the device object's grid rows, every cell followed
// by ",", in a message box without caption.
TEST_F(ProgrammQt, VerstecktesElementZeigtDieZeilenDesGeraets) {
  ASSERT_NE(Oeffnen(), nullptr);
  Meldungen.clear();
  Main->t1Click();
  ASSERT_EQ(Meldungen.size(), 1u);
  const std::string& m = Meldungen[0];
  ASSERT_EQ(m.rfind(": ", 0), 0u) << m;
  EXPECT_NE(m.find("Leuchtdauer"), std::string::npos) << m;
  std::istringstream zeilen(m.substr(2));
  int anzahl = 0;
  for (std::string z; std::getline(zeilen, z); ++anzahl) EXPECT_EQ(z.back(), ',') << z;
  EXPECT_GT(anzahl, 3);
}

// A new device with init mode 2 and an existing init file starts with that
// file's data; mode 1 lets the user choose the file; a cancelled choice
// builds the defaults and says so.
TEST_F(ProgrammQt, NeuesGeraetMitInitialisierungsdatei) {
  ASSERT_NE(Oeffnen(), nullptr);
  ASSERT_NE(Analogwertgeber(Taste(3)), nullptr);
  const fs::path init = Pfad / "init" / "taster.qk18";
  ASSERT_TRUE(Main->SaveToFile(init.string()));
  Main->ApplCloseOrHide(false, false, true, true);
  Warte();
  TMyRegistry reg;
  reg.WriteIniString(Dm->IniFileName, "Initialisierung", "CreateIniFile_qk18", init.string());
  TScriptedDialoge dialoge;
  auto neu = [&](int adresse, int modus) {
    reg.WriteIniInteger(Dm->IniFileName, "Initialisierung", "Modus_qk18", modus);
    const int id = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, adresse, 18, 4, "Taster Neu");
    bool fertig = false;
    int ergebnis = 0;
    Meldungen.clear();
    Main->OnCdiCreateDevice(fertig, ergebnis, 0, id, "");
    EXPECT_EQ(ergebnis, 1) << ::testing::PrintToString(Meldungen);
    return id;
  };
  dialoge.Import.push_back([](TFDlgImportModell& m) { m.ButtonOkClick(); });
  const int zwei = neu(20, 2);
  EXPECT_NE(Blob(zwei).find(",1234,"), std::string::npos) << Blob(zwei);
  EXPECT_TRUE(Dienste->Dialoge.empty());

  Dienste->Wahl = init.string();
  dialoge.Import.push_back([](TFDlgImportModell& m) { m.ButtonOkClick(); });
  const int eins = neu(21, 1);
  EXPECT_NE(Blob(eins).find(",1234,"), std::string::npos) << Blob(eins);
  ASSERT_EQ(Dienste->Dialoge.size(), 1u);
  EXPECT_EQ(Dienste->Dialoge[0].Titel, "Initialisierungsdatei auswählen");

  Dienste->Wahl.clear();
  const int ohne = neu(22, 1);
  EXPECT_NE(std::find(Meldungen.begin(), Meldungen.end(), "Gerät erzeugen: Die Initialisierung erfolgt ohne weitere Daten."),
            Meldungen.end())
      << ::testing::PrintToString(Meldungen);
  EXPECT_NE(Blob(ohne).find("<DB>"), std::string::npos);
  EXPECT_EQ(Blob(ohne).find(",1234,"), std::string::npos);
  EXPECT_EQ(dialoge.Aufrufe, (std::vector<std::string>{"Import", "Import"}));
}

// The INI keys of a device's init settings take the last two characters of
// its type number, as the file dialogs do: 1018 reads the keys of "qk18".
TEST_F(ProgrammQt, InitSchluesselNachDenLetztenZweiZeichenDesTyps) {
  // ETS's type-number parameter (display order 60) holds 1018.
  const int id = Ets->Db.GeraetAnlegen(Ets->Produkt, 1, 1, 30, 18, 4, "Taster Typ");
  for (auto& p : Ets->Db.Parameter(id))
    if (p.DisplayOrder == 60) Ets->Db.SetzeParameter(p.DeviceParamId, 1018);
  TMyRegistry reg;
  reg.WriteIniString(Dm->IniFileName, "Initialisierung", "UserCreateIniFile_qk18", "/daten/eigene.qk18");
  DAL_DEVICE d{};
  d.Size = sizeof(d);
  d.DeviceId = id;
  std::unique_ptr<TDeviceInstanz> instanz(Main->NeueDeviceInstanz(&d, nullptr));
  tagRecDeviceEtsInfo info;
  instanz->GetDeviceEtsInfo(info);
  ASSERT_EQ(info.TypNummerText, "1018");
  EXPECT_EQ(Main->TypSuffix(instanz.get()), "qk18");
  EXPECT_EQ(DateiEndung(info.TypNummerText), "qk18");
  Main->SetInitDataToDevice(instanz.get());
  EXPECT_EQ(instanz->GetImportDatei(), "/daten/eigene.qk18");
}

// ---- the tree of a reconstruction as a text file ---------------------------------------------

class TSkriptStrassenDialoge : public TStrassenDialoge {
 public:
  bool DateiWaehlen(bool speichern, const std::string&, const std::string&, const std::string& endung,
                    std::string& name) override {
    Aufrufe.push_back(std::string(speichern ? "speichern " : "öffnen ") + endung);
    if (Wahl.empty()) return false;
    name = Wahl;
    return true;
  }
  std::string Wahl;
  std::vector<std::string> Aufrufe;
};

// "Daten der Baumstruktur in Datei speichern...": the device's ETS text as
// the header, every node of the tree at its depth with its object's rows;
// a file that cannot be written is reported.
TEST_F(ProgrammQt, BaumstrukturInTextdatei) {
  TFormVerw* form = Oeffnen();
  ASSERT_NE(form, nullptr);
  TSkriptStrassenDialoge dialoge;
  Main->StrassenDialoge = &dialoge;
  EXPECT_FALSE(Main->RecoDataPrintToFile());
  const fs::path datei = Pfad / "baum.txt";
  dialoge.Wahl = datei.string();
  ASSERT_TRUE(Main->RecoDataPrintToFile());
  EXPECT_EQ(dialoge.Aufrufe, (std::vector<std::string>{"speichern txt", "speichern txt"}));
  const std::string text = Lies(datei);
  tagRecDeviceEtsInfo info;
  Main->AktDevInst->GetDeviceEtsInfo(info);
  EXPECT_EQ(text.rfind(info.DeviceText198 + "\n", 0), 0u) << text.substr(0, 200);
  std::size_t pos = 0;
  for (int i = 0; i < form->Tree.Count(); ++i) {
    const TTreeNode* k = form->Tree.Item(i);
    const std::string zeile = "\n" + std::string(static_cast<std::size_t>(k->Level()) * 2, ' ') + k->Text + "\n";
    const std::size_t gefunden = text.find(zeile, pos);
    ASSERT_NE(gefunden, std::string::npos) << zeile;
    pos = gefunden + 1;
  }
  EXPECT_NE(text.find("    Leuchtdauer"), std::string::npos);

  fs::create_directories(Pfad / "ordner" / "inhalt");
  dialoge.Wahl = (Pfad / "ordner").string();
  Meldungen.clear();
  EXPECT_FALSE(Main->RecoDataPrintToFile());
  EXPECT_EQ(Meldungen, std::vector<std::string>{"Hinweis: Fehler beim Schreiben der Datei.\n" + dialoge.Wahl});
  Main->StrassenDialoge = nullptr;
}

// The device's ETS communication objects for the reconstruction carry all
// six fields of ETS's record.
TEST_F(ProgrammQt, EtsObjekteMitAllenSechsFeldern) {
  ASSERT_NE(Oeffnen(), nullptr);
  std::multimap<int, tagRecEtsDbObjectData> liste;
  ASSERT_TRUE(Main->GetListObjectData(liste));
  ASSERT_FALSE(liste.empty());
  bool mitWert = false;
  for (const auto& [nummer, o] : liste) {
    EXPECT_EQ(nummer, o.ObjectNumber);
    DAL_COMM_OBJECT rec{};
    rec.Size = sizeof rec;
    ASSERT_EQ(Main->Cdi->DalGetCommunicationObjectData(3, o.CommObjectId, -1, -1, &rec), 0) << nummer;
    EXPECT_EQ(rec.ObjectNumber, o.ObjectNumber);
    EXPECT_EQ(rec.ObjectType, o.ObjectType);
    EXPECT_EQ(rec.ParameterValue, o.ParameterValue);
    // ETS's texts are in the stored code page; the program's are UTF-8.
    EXPECT_EQ(Win1252ToUtf8(rec.Name), o.Name);
    EXPECT_EQ(Win1252ToUtf8(rec.Function), o.Function);
    if (o.ParameterValue != 0 && o.ObjectType != 0) mitWert = true;
  }
  EXPECT_TRUE(mitWert);
}

}  // namespace
}  // namespace K47Test
