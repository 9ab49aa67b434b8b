#pragma once
// TFormMain: the program's main window, a Qt MDI frame around the headless
// main form TFormMainKern. It shows the data module's actions as menus with
// their short cuts, the project windows as MDI children and a status bar
// of four panels; it watches the ETS connection in the Qt event loop,
// delivers the posted window messages, checks the form's timers, and turns
// the window system's close request into the WM_CLOSE message of the form
// (which hands the device back to ETS and hides the window).
//
// A scripted run (the environment variable K47_BEDIENUNG names a file of
// commands) plays the user while a device is open for editing: each line
// is one command (close, discard, action NAME, key SEQUENCE, screenshot
// FILE, answer yes|no for the next yes/no question, which is otherwise
// answered No, demo, reconstruct-device, or one of the project window's:
// select, expand, cell, combo, spin, text ...); close and discard end one
// editing period. The periods take the file's commands in turn; once they
// are all played, the next editing period plays the file from its start.
#include "DialogeDienst.h"
#include "FormMainKern.h"

#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QStringList>

#include <deque>
#include <memory>
#include <string>

class QAction;
class QMdiArea;
class QMenu;
class QSocketNotifier;
class QTimer;

namespace K47 {

class TFormMain : public QMainWindow, public TFormMainKern {
  Q_OBJECT

 public:
  explicit TFormMain(const std::string& moduleName, QWidget* parent = nullptr);
  ~TFormMain() override;

  // The creation of the form: settings, connection, callbacks; then the
  // ETS connection is watched by the event loop.
  void Starten();
  // Installs the Qt services: post notifier and message pump; for a user at
  // a screen also the message boxes, the standard dialogs and the detail
  // message box (scripted runs keep the silent defaults).
  static void DiensteInstallieren(bool interaktiv);
  // Installs the program's dialogs for a user at a screen (a scripted run
  // keeps them unseen: each answers Cancel); removed with the window.
  void DialogeInstallieren(bool interaktiv);
  void DialogeEntfernen();
  // Reads the commands of a scripted run. A line "import-choice with-ga",
  // "import-choice without-ga" or "import-choice cancel" is no command: it
  // answers the next import choice, wherever that comes (also while a new
  // device reads its init file, before any editing).
  void SetBedienung(const std::deque<std::string>& zeilen);

  QMdiArea* MdiArea() const { return Mdi_; }
  QAction* QtAktion(const std::string& name) const;
  // Runs the next commands of the scripted run until one ends the editing.
  void BedienungAusfuehren();

  // ---- hooks of the headless form ----------------------------------------
  TFormVerwBasis* NeuesFormVerw() override;
  void FensterAnzeigen(int showCmd) override;
  void FensterVerbergen() override;
  bool IsVisible() override;
  int GetWindowState() override;
  void SetWindowState(int state) override;
  void GetGeometrie(int& top, int& left, int& height, int& width) override;
  void SetGeometrie(int top, int left, int height, int width) override;
  void SetCaption(const std::string& caption) override;
  void SetApplicationTitle(const std::string& title) override;
  void SetCursorBusy(bool busy) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  void Close() override;
  // Ends the process where it is: no handler, dialog or loop runs on.
  void SofortBeenden() override;
  void SetForeground() override;
  void SetMenuVisible(const std::string& name, bool visible) override;
  void SetMenuCaption(const std::string& name, const std::string& caption) override;
  void AddToolMenuItem(const std::string& caption, int tag) override;
  void MdiAnordnen(const std::string& wie) override;
  void SetStatusText(int panel, const std::string& text) override;
  void ProcessMessages() override;
  void EditierenBegonnen() override;
  // While a change is open, posted messages stay queued and ETS's
  // callbacks are not delivered (only the end of the session is acted on);
  // at its end one pump is asked for.
  void AenderungBegonnen() override;
  void AenderungBeendet() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void MenusAnlegen();
  void AktionenAbgleichen();
  void EtsLesen();

  QMdiArea* Mdi_;
  QMap<QString, QMenu*> Menus_;
  QMap<QString, QAction*> Aktionen_;
  QLabel* Panels_[4] = {};
  QSocketNotifier* EtsMelder_ = nullptr;
  // Watches the connection while EtsMelder_ holds back for a change: ETS's
  // end of the session is acted on even then, in a dialog of the change too.
  QSocketNotifier* EndeMelder_ = nullptr;
  QTimer* ZeitTakt_ = nullptr;
  int BusyTiefe_ = 0;
  bool Beendet_ = false;
  bool DialogeInstalliert_ = false;
  std::unique_ptr<TSpeichernDienste> SpeichernQt_;
  std::deque<std::string> Bedienung_;        // the scripted user's commands still to play
  std::deque<std::string> BedienungSkript_;  // all of them, for the next round
  std::string Wartet_;                       // the "wait" line the scripted user pauses at
  std::unique_ptr<TScriptedDialoge> SkriptDialoge_;
};

}  // namespace K47
