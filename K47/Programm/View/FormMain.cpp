#include "FormMain.h"

#include "AenderungsHalt.h"
#include "DaMo.h"
#include "FormVerwModell.h"
#include "QtDienste.h"
#include "DevInstK472_Import.h"
#include "DialogeView.h"
#include "DlgKleine.h"
#include "GlobalParameterDialogeView.h"
#include "GrpAdrDialogeView.h"
#include "MainStrassen.h"
#include "SpeichernQt.h"
#include "Spredit.h"

#include <DateiErsetzen.h>
#include <LogFkt.h>
#include <WinUser.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#if __has_include("FormVerw.h")
#include "FormVerw.h"
#define K47_HAT_FORMVERW 1
#endif

namespace K47 {

namespace {
constexpr UINT WM_CLOSE = 16;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The loop's pump of posted messages waits while a change of a device is open.
void Pumpen() {
  if (!TAenderungsHalt::Offen()) PumpPostedMessages();
}

// The answers a scripted user has given for the next yes/no questions
// (command "answer yes" or "answer no"); a question without one is
// answered No, as in every scripted run.
std::deque<int>& SkriptAntworten() {
  static std::deque<int> antworten;
  return antworten;
}

// What a project window shows, line by line, for the log of a scripted run
// (command "show-window"): the roots of its tree, the number of its nodes,
// the selected node, and the grid's rows with their values or the list's
// entries.
std::vector<std::string> ProjektfensterZeilen(TFormVerwBasis* basis) {
  auto* f = dynamic_cast<TFormVerwModell*>(basis);
  if (!f) return {"none"};
  std::vector<std::string> z;
  std::string wurzeln = "roots:";
  for (int i = 0; i < f->Tree.RootCount(); ++i) wurzeln += " [" + f->Tree.Root(i)->Text + "]";
  z.push_back(wurzeln);
  z.push_back("nodes: " + std::to_string(f->Tree.Count()));
  const TTreeNode* gewaehlt = f->Tree.Selected();
  z.push_back("selected: " + (gewaehlt ? "[" + gewaehlt->Text + "]" : std::string("none")));
  if (f->Grid->Visible) {
    for (int r = 0; r < f->Grid->RowCount(); ++r) {
      const TGridRow& row = f->Grid->Row(r);
      z.push_back("grid [" + row.Caption + "] = " + std::to_string(row.Editor.Value) + "|" + row.Editor.Text);
    }
  } else {
    for (const TListItem& e : f->ListView.Items) z.push_back("list [" + e.Caption + "]");
  }
  return z;
}

int SkriptMeldung(const std::string& text, const std::string& caption, UINT flags) {
  std::cerr << caption << ": " << text << std::endl;
  if ((flags & 0x0F) != MB_YESNO) return IDOK;
  if (SkriptAntworten().empty()) return IDNO;
  const int antwort = SkriptAntworten().front();
  SkriptAntworten().pop_front();
  return antwort;
}

#ifndef K47_HAT_FORMVERW
// Until the project window exists: an empty MDI child with the window face.
class TFormVerwLeer : public QMdiSubWindow, public TFormVerwBasis {
 public:
  explicit TFormVerwLeer(int index) : Index_(index) { setWindowTitle("Projektierung"); }
  int GetFormIndex() override { return Index_; }
  void GetListExpandedTreeNodes(TStringList& list) override { list.Clear(); }
  void SetListExpandedTreeNodes(TStringList&) override {}
  void SetListExpandedTreeNodes(std::list<int>) override {}
  std::vector<TFormVerwKnoten> GetTreeNodes() override { return {}; }
  void DeleteGrpAdr() override {}
  void InitData(std::map<int, TDataBasis*>*, HWND) override {}
  void SetDeviceInstanz(TDeviceInstanz*) override {}
  void InitGrpAdr(HWND, TGrpAdrOrdner*, std::map<int, TIxarGrpAdrBasis*>*, std::map<int, TIxarGrpAdrBasis*>*) override {}
  void SetCaption(const std::string& c) override { setWindowTitle(Q(c)); }

 private:
  int Index_;
};
#endif

// The main menu: item name, caption until LadeTexte sets it, the categories
// of the actions it shows.
struct TMenu {
  const char* Name;
  const char* Caption;
  std::vector<std::string> Aktionen;
};
const std::vector<TMenu>& MenuTabelle() {
  static const std::vector<TMenu> menus = {
      {"MDatei", "&Gerät",
       {"AAutoSave", "ARestoreSaveCopy", "AImport", "AExport", "APrint", "APrintPreview", "ABeenden", "AVerwerfen"}},
      {"MProjektierung", "&Projektierung",
       {"AExpandAll", "ACollapseAll", "AExpand", "ACollapse", "ACopy", "APaste", "ALinkObjToGrpAddr",
        "ASearchCommObject", "AGlobalParameter", "ADefault", "AVorschau", "AVollzugriff", "AProjektierungsfenster"}},
      {"MSchaltuhrEditor", "&Schaltuhr-Editor", {"AHeizungsuhrEditor", "ASteuerfunktionEditor"}},
      {"MEinstellung", "&Einstellung", {"AOption", "ASprache"}},
      {"MRekonstruktion", "&Rekonstruktion",
       {"AReconstructDevice", "AReadDeviceImage", "AReconstructDeviceImage", "ARecoDataPrintToFile"}},
      {"MTool", "&Tools", {}},
      {"MFenster", "&Fenster", {"AUeberlappend", "ANebeneinander", "AUebereinander", "ASymbole"}},
      {"MHilfe", "&Hilfe", {"ADeviceHelp", "AQuickHelp", "AAbout"}},
  };
  return menus;
}
}  // namespace

TFormMain::TFormMain(const std::string& moduleName, QWidget* parent)
    : QMainWindow(parent), TFormMainKern(moduleName) {
  LOG_FKT("TFormMain::TFormMain");
  Mdi_ = new QMdiArea(this);
  setCentralWidget(Mdi_);
  resize(560, 371);
  for (auto& p : Panels_) {
    p = new QLabel(this);
    p->setMinimumWidth(50);
    statusBar()->addWidget(p);
  }
  MenusAnlegen();
  ZeitTakt_ = new QTimer(this);
  connect(ZeitTakt_, &QTimer::timeout, this, [] { TZeitgeber::PruefeAlle(); });
  ZeitTakt_->start(20);
}

TFormMain::~TFormMain() {
  DialogeEntfernen();
  Beendet_ = true;
  if (EtsMelder_) EtsMelder_->setEnabled(false);
  if (EndeMelder_) EndeMelder_->setEnabled(false);
  // Every project window lets go of the devices' objects before they go,
  // as when a device is handed back: the windows close after them and
  // would else leave their open cell on an object that is no more.
  for (TFormVerwBasis* v : FormVerwList) {
    if (!v) continue;
    v->ClearGrid();
    v->DeleteTreeViewNodes();
  }
  FormDestroy();
}

void TFormMain::DiensteInstallieren(bool interaktiv) {
  // Posted messages are delivered by the event loop, after the current handler.
  SetPostNotifier([] {
    QMetaObject::invokeMethod(qApp, [] { Pumpen(); }, Qt::QueuedConnection);
  });
  if (interaktiv) {
    // The standard dialogs and the detail message box as Qt dialogs.
    // They live until the process ends.
    static auto* stdDialoge = new TQtStdDialoge();
    static auto* detailBox = new TQtDetailMessageBox();
    SetStdDialogeDienst(stdDialoge);
    SetDetailMessageBoxDienst(detailBox);
    SetMessageBoxHandler([](const std::string& text, const std::string& caption, UINT flags) {
      QMessageBox box(QApplication::activeWindow());
      box.setWindowTitle(Q(caption));
      box.setText(Q(text));
      if ((flags & 0xF0) == MB_ICONERROR) box.setIcon(QMessageBox::Critical);
      else if ((flags & 0xF0) == MB_ICONWARNING) box.setIcon(QMessageBox::Warning);
      else if ((flags & 0xF0) == MB_ICONQUESTION) box.setIcon(QMessageBox::Question);
      else if ((flags & 0xF0) == MB_ICONINFORMATION) box.setIcon(QMessageBox::Information);
      if ((flags & 0x0F) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
      }
      box.exec();
      return IDOK;
    });
  }
}

void TFormMain::DialogeInstallieren(bool interaktiv) {
  LOG_FKT("TFormMain::DialogeInstallieren");
  if (!interaktiv) return;
  // The program's dialogs over this window; the group-address dialogs work
  // on the current device; the import's group-address check shows its dialog.
  InstalliereQtDialoge(this);
  InstalliereGrpAdrDialoge([this] { return AktDevInst; });
  InstalliereGlobalParameterDialoge();
  SetGrpAdrCheckDienst(GaCheckDialogDienst());
  StrassenDialoge = QtStrassenDialoge();
  // File dialogs, printing, the clipboard and the start of tools.
  SpeichernQt_ = std::make_unique<TQtSpeichernDienste>(this);
  SpeichernDienste = SpeichernQt_.get();
  DialogeInstalliert_ = true;
}

void TFormMain::DialogeEntfernen() {
  if (!DialogeInstalliert_) return;
  DialogeInstalliert_ = false;
  SetGrpAdrCheckDienst(nullptr);
  EntferneGlobalParameterDialoge();
  EntferneGrpAdrDialoge();
  InstalliereQtDialoge(nullptr);
  StrassenDialoge = nullptr;
  SpeichernDienste = nullptr;
  SpeichernQt_.reset();
}

void TFormMain::MenusAnlegen() {
  TDM* dm = DaMo();
  for (const TMenu& m : MenuTabelle()) {
    QMenu* menu = menuBar()->addMenu(Q(m.Caption));
    Menus_[m.Name] = menu;
    if (!dm) continue;
    for (const std::string& name : m.Aktionen) {
      TAktion* a = dm->Aktion(name);
      if (!a) continue;
      auto* q = new QAction(Q(a->Caption), this);
      if (!a->ShortCut.empty()) q->setShortcut(QKeySequence(Q(a->ShortCut)));
      q->setShortcutContext(Qt::ApplicationShortcut);
      q->setCheckable(a->AutoCheck);
      connect(q, &QAction::triggered, this, [name] {
        if (TDM* d = DaMo()) d->Ausfuehren(name);
      });
      menu->addAction(q);
      Aktionen_[Q(name)] = q;
    }
    if (std::string(m.Name) == "MProjektierung") {
      // The hidden diagnostic item "t": invisible and disabled, nothing
      // enables it.
      auto* t1 = new QAction("t", this);
      t1->setObjectName("t1");
      t1->setEnabled(false);
      t1->setVisible(false);
      connect(t1, &QAction::triggered, this, [this] { t1Click(); });
      menu->addAction(t1);
    }
    if (std::string(m.Name) == "MSchaltuhrEditor") {
      // The menu's own action decides, each time it opens, which editor the
      // device needs.
      connect(menu, &QMenu::aboutToShow, this, [] {
        if (TDM* d = DaMo()) d->Ausfuehren("ASchaltuhrEditor");
      });
    }
    connect(menu, &QMenu::aboutToShow, this, [this] { AktionenAbgleichen(); });
  }
  // Actions of no menu run from their keys and the project windows.
  if (dm)
    for (TAktion& a : dm->Aktionen())
      if (!Aktionen_.contains(Q(a.Name))) {
        auto* q = new QAction(Q(a.Caption), this);
        const std::string name = a.Name;
        connect(q, &QAction::triggered, this, [name] {
          if (TDM* d = DaMo()) d->Ausfuehren(name);
        });
        addAction(q);
        Aktionen_[Q(name)] = q;
      }
  if (dm) dm->OnAktionGeaendert = [this](const TAktion&) { AktionenAbgleichen(); };
  AktionenAbgleichen();
}

void TFormMain::AktionenAbgleichen() {
  TDM* dm = DaMo();
  if (!dm) return;
  for (TAktion& a : dm->Aktionen()) {
    QAction* q = Aktionen_.value(Q(a.Name));
    if (!q) continue;
    q->setEnabled(a.Enabled);
    q->setVisible(a.Visible);
    q->setChecked(a.Checked);
  }
}

QAction* TFormMain::QtAktion(const std::string& name) const { return Aktionen_.value(Q(name)); }

void TFormMain::Starten() {
  LOG_FKT("TFormMain::Starten");
  FormCreate();
  AktionenAbgleichen();
  if (Cdi && Cdi->GetWaitFd() >= 0) {
    EtsMelder_ = new QSocketNotifier(Cdi->GetWaitFd(), QSocketNotifier::Read, this);
    connect(EtsMelder_, &QSocketNotifier::activated, this, [this] { EtsLesen(); });
    if (Cdi->GetConnectionFd() >= 0) {
      EndeMelder_ = new QSocketNotifier(Cdi->GetConnectionFd(), QSocketNotifier::Read, this);
      EndeMelder_->setEnabled(false);
      connect(EndeMelder_, &QSocketNotifier::activated, this, [this] {
        if (Cdi && Cdi->IsConnected()) Cdi->SitzungsEndeSuchen();
        // A closed connection is the loop's to learn of; its descriptor is not watched any more.
        if (!Cdi || !Cdi->IsConnected()) EndeMelder_->setEnabled(false);
      });
    }
  } else if (Cdi && Cdi->ConnectionLost()) {
    // ETS went away while the program started: it ends as on a later loss.
    QMetaObject::invokeMethod(this, [this] { EtsLesen(); }, Qt::QueuedConnection);
  }
}

void TFormMain::AenderungBegonnen() {
  TFormMainKern::AenderungBegonnen();
  if (EtsMelder_) EtsMelder_->setEnabled(false);
  if (EndeMelder_ && !Beendet_ && Cdi && Cdi->IsConnected()) EndeMelder_->setEnabled(true);
}

void TFormMain::AenderungBeendet() {
  TFormMainKern::AenderungBeendet();
  if (AenderungOffen()) return;
  // What waited runs on the loop's next turn, after the handler that made
  // the change, in this order: a timer that came due (the auto-save), the
  // posted messages, then ETS's callbacks (one that came meanwhile waits on
  // the descriptor, or in the connection's queue, which keeps it readable).
  // A change begun again before that turn holds them on.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (AenderungOffen()) return;
        TZeitgeber::PruefeAlle();
        Pumpen();
        if (EndeMelder_) EndeMelder_->setEnabled(false);
        if (EtsMelder_ && !Beendet_ && !AenderungOffen()) EtsMelder_->setEnabled(true);
      },
      Qt::QueuedConnection);
}

void TFormMain::EtsLesen() {
  if (!Cdi || Beendet_) return;
  if (!Cdi->ProcessMessages(0)) {
    // ETS has gone: nothing more can be handed back; the program ends at
    // once instead of on its close time-out.
    if (EtsMelder_) EtsMelder_->setEnabled(false);
    Close();
  }
}

TFormVerwBasis* TFormMain::NeuesFormVerw() {
#ifdef K47_HAT_FORMVERW
  auto* f = new TFormVerw(Mdi_);
  Mdi_->addSubWindow(f);
  f->show();
  return f;
#else
  static int index = 0;
  auto* f = new TFormVerwLeer(index++);
  Mdi_->addSubWindow(f);
  f->show();
  return f;
#endif
}

void TFormMain::FensterAnzeigen(int showCmd) {
  switch (showCmd) {
    case SW_MINIMIZE: showMinimized(); break;
    case SW_MAXIMIZE: showMaximized(); break;
    default: showNormal(); break;
  }
}

void TFormMain::FensterVerbergen() { hide(); }
bool TFormMain::IsVisible() { return isVisible(); }

int TFormMain::GetWindowState() {
  const Qt::WindowStates s = windowState();
  if (s & Qt::WindowMinimized) return WsMinimized;
  if (s & Qt::WindowMaximized) return WsMaximized;
  return WsNormal;
}

void TFormMain::SetWindowState(int state) {
  setWindowState(state == WsMinimized   ? Qt::WindowMinimized
                 : state == WsMaximized ? Qt::WindowMaximized
                                        : Qt::WindowNoState);
}

void TFormMain::GetGeometrie(int& top, int& left, int& height, int& width) {
  top = y();
  left = x();
  height = this->height();
  width = this->width();
}

void TFormMain::SetGeometrie(int top, int left, int height, int width) {
  move(left, top);
  resize(width, height);
}

void TFormMain::SetCaption(const std::string& caption) {
  TFormMainKern::SetCaption(caption);
  setWindowTitle(Q(caption));
}

void TFormMain::SetApplicationTitle(const std::string& title) {
  TFormMainKern::SetApplicationTitle(title);
  QApplication::setApplicationDisplayName(Q(title));
}

void TFormMain::SetCursorBusy(bool busy) {
  if (busy) {
    ++BusyTiefe_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (BusyTiefe_ > 0) {
    --BusyTiefe_;
    QApplication::restoreOverrideCursor();
  }
}

bool TFormMain::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  bool ok = false;
  const QString text = QInputDialog::getText(this, Q(caption), Q(prompt), QLineEdit::Normal, Q(value), &ok);
  if (ok) value = text.toStdString();
  return ok;
}

void TFormMain::SofortBeenden() {
  std::cout << std::flush;
  std::cerr << std::flush;
  std::_Exit(0);
}

void TFormMain::Close() {
  TFormMainKern::Close();
  if (Beendet_) return;
  Beendet_ = true;
  if (EtsMelder_) EtsMelder_->setEnabled(false);
  if (EndeMelder_) EndeMelder_->setEnabled(false);
  QMetaObject::invokeMethod(qApp, [] { QApplication::quit(); }, Qt::QueuedConnection);
}

void TFormMain::SetForeground() {
  raise();
  activateWindow();
}

void TFormMain::SetMenuVisible(const std::string& name, bool visible) {
  if (QMenu* m = Menus_.value(Q(name))) m->menuAction()->setVisible(visible);
}

void TFormMain::SetMenuCaption(const std::string& name, const std::string& caption) {
  if (QMenu* m = Menus_.value(Q(name))) m->setTitle(Q(caption));
}

void TFormMain::AddToolMenuItem(const std::string& caption, int tag) {
  QMenu* m = Menus_.value("MTool");
  if (!m) return;
  QAction* a = m->addAction(Q(caption));
  a->setData(tag);
  // Starting the tool is built with the editing commands.
  connect(a, &QAction::triggered, this, [this, tag] { ClickMenuTool(tag); });
}

void TFormMain::MdiAnordnen(const std::string& wie) {
  if (wie == "cascade") {
    Mdi_->cascadeSubWindows();
  } else if (wie == "tile-vertical" || wie == "tile-horizontal") {
    // "Vertikal anordnen" puts the windows side by side, "Horizontal
    // anordnen" one above the other, each filling the area's other extent;
    // minimised windows stay where they are.
    QList<QMdiSubWindow*> fenster;
    for (QMdiSubWindow* f : Mdi_->subWindowList())
      if (!f->isHidden() && !f->isMinimized()) fenster << f;
    if (fenster.isEmpty()) return;
    const QRect flaeche = Mdi_->viewport()->rect();
    const bool nebeneinander = wie == "tile-vertical";
    const int n = static_cast<int>(fenster.size());
    const int gesamt = nebeneinander ? flaeche.width() : flaeche.height();
    for (int i = 0; i < n; ++i) {
      const int von = gesamt * i / n, bis = gesamt * (i + 1) / n;
      if (fenster[i]->isMaximized()) fenster[i]->showNormal();
      fenster[i]->setGeometry(nebeneinander ? QRect(von, 0, bis - von, flaeche.height())
                                            : QRect(0, von, flaeche.width(), bis - von));
    }
  }
}

void TFormMain::SetStatusText(int panel, const std::string& text) {
  if (panel >= 0 && panel < 4) Panels_[panel]->setText(Q(text));
}

void TFormMain::ProcessMessages() { QApplication::processEvents(); }

void TFormMain::EditierenBegonnen() {
  // The scripted user has played every command of the file: it plays the
  // file again for this editing period, as for the first.
  if (Bedienung_.empty()) Bedienung_ = BedienungSkript_;
  // On the loop's next turn, once the window that editing opened is shown.
  if (!Bedienung_.empty()) QTimer::singleShot(0, this, [this] { BedienungAusfuehren(); });
}

void TFormMain::SetBedienung(const std::deque<std::string>& zeilen) {
  Bedienung_.clear();
  BedienungSkript_.clear();
  bool amAnfang = true;
  for (const std::string& zeile : zeilen) {
    std::istringstream in(zeile);
    std::string befehl, antwort;
    in >> befehl >> antwort;
    // Answers before the file's first other command answer what the open
    // of the device asks, before the first editing period plays the file;
    // the later periods play them again.
    if (amAnfang && befehl == "answer" && (antwort == "yes" || antwort == "no")) {
      if (!HasMessageBoxHandler()) SetMessageBoxHandler(SkriptMeldung);
      SkriptAntworten().push_back(antwort == "yes" ? IDYES : IDNO);
      BedienungSkript_.push_back(zeile);
      continue;
    }
    if (befehl != "import-choice") {
      amAnfang = false;
      Bedienung_.push_back(zeile);
      BedienungSkript_.push_back(zeile);
      continue;
    }
    if (!SkriptDialoge_) SkriptDialoge_ = std::make_unique<TScriptedDialoge>();
    SkriptDialoge_->Import.push_back([antwort](TFDlgImportModell& m) {
      m.RBWithGroupAddress = antwort == "with-ga";
      if (antwort == "with-ga" || antwort == "without-ga") m.ButtonOkClick();
      else m.ButtonCancelClick();
    });
  }
}

void TFormMain::BedienungAusfuehren() {
  while (!Bedienung_.empty()) {
    const std::string zeile = Bedienung_.front();
    Bedienung_.pop_front();
    std::istringstream in(zeile);
    std::string befehl, rest;
    in >> befehl;
    std::getline(in >> std::ws, rest);
    if (befehl == "wait" && !rest.empty()) {
      // The user pauses until the file names exists (a test that acts on
      // the session in this state makes it): the program runs on meanwhile,
      // and the next command is played once the file is there. Said once.
      if (Wartet_ != zeile && Protokoll) Protokoll("user " + zeile);
      Wartet_ = zeile;
      std::error_code ec;
      if (!std::filesystem::exists(rest, ec)) {
        Bedienung_.push_front(zeile);
        QTimer::singleShot(20, this, [this] { BedienungAusfuehren(); });
        return;
      }
      Wartet_.clear();
      continue;
    }
    if (Protokoll) Protokoll("user " + zeile);
    if (befehl == "close") {
      SendMessageA(Handle(), WM_CLOSE, 0, 0);
      return;
    }
    if (befehl == "discard") {
      if (TDM* dm = DaMo()) dm->Ausfuehren("AVerwerfen");
      return;
    }
    if (befehl == "action") {
      if (TDM* dm = DaMo()) dm->Ausfuehren(rest);
    } else if (befehl == "key") {
      if (TDM* dm = DaMo()) dm->OnShortCut(rest);
    } else if (befehl == "screenshot") {
      // The picture is written through the safe replace like every file of
      // the program; a place it cannot be written to is said.
      QByteArray bild;
      QBuffer puffer(&bild);
      const QByteArray format = QFileInfo(Q(rest)).suffix().toUpper().toLatin1();
      const bool ok = !rest.empty() && puffer.open(QIODevice::WriteOnly) &&
                      grab().save(&puffer, format.isEmpty() ? "PNG" : format.constData()) &&
                      DateiErsetzen(rest, bild.toStdString(), false);
      if (!ok)
        MessageBoxA(Handle(), "Das Bildschirmfoto kann nicht gespeichert werden:\n" + rest, Spredit::Text(9048),
                    MB_ICONWARNING);
    } else if (befehl == "show-window") {
      if (Protokoll)
        for (const std::string& z : ProjektfensterZeilen(FormVerw)) Protokoll("window " + z);
    } else if (befehl == "answer" && (rest == "yes" || rest == "no")) {
      if (!HasMessageBoxHandler()) SetMessageBoxHandler(SkriptMeldung);
      SkriptAntworten().push_back(rest == "yes" ? IDYES : IDNO);
    } else if (StrassenBedienung(befehl, rest)) {
      // The roads' commands: "demo" fills the demo configuration,
      // "reconstruct-device" rebuilds the device.
    } else if (!FormVerwBedienung(FormVerw, befehl, rest)) {
      // The project window's commands (select, expand, cell, combo, ...).
      if (Protokoll) Protokoll("user command not understood: " + zeile);
    }
    QApplication::processEvents();
  }
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (Beendet_ || Geschlossen) {
    event->accept();
    return;
  }
  // The window system's close request: the device goes back to ETS and
  // the window hides; the program keeps running until its time-out.
  event->ignore();
  SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

void TFormMain::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    if (FormVerw && FormVerw->HasMessageWindow()) FormVerw->ShowMessageWindow(false, false);
  } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    ApplicationEventsActivate();
  }
  QMainWindow::changeEvent(event);
}

}  // namespace K47
