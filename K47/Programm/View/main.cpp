// K47: the configuration program of the push-button sensor, started by ETS
// (etshost) with one argument, the plug-in module name, and the socket of
// the ETS connection in K47_ETS_SOCKET. It creates the data module, the
// main window and the first project window, connects to ETS and runs the
// event loop until ETS stops it, a download ends or the close time-out
// expires while the window is hidden. When ETS cannot be reached at the
// start it says so and ends at once (exit code 1).
//
// Environment: K47_HOME (else $XDG_DATA_HOME/K47, else ~/.local/share/K47)
// is the folder of every file the program writes (made readable only by the
// user; one of another user, or writable by other users or by a group
// other than the user's private group, is refused); K47_BEDIENUNG names a
// file of user commands for a scripted run; K47_UHR_SCHRITT=<ms> runs the
// program's timers on a virtual clock that moves that far at each reading
// (scripted runs of the time-outs); K47_PROTOKOLL=1 prints one line per
// callback to standard output.
#include "DaMo.h"
#include "FormMain.h"
#include "Sprachtabellen.h"

#include <SysUtils.h>
#include <WinTime.h>

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

constexpr const char* Aufruf = R"(K47: the configuration program of the push-button sensor Tastsensor K472.

K47 is the plug-in that ETS starts for a device: ETS (here its stand-in
etshost) starts it with the plug-in module name and its connection in
K47_ETS_SOCKET. Started by hand, it has no ETS to serve and ends.

  open a device in the window:  etshost edit PROJECT DEVICE
  see the whole road:           etshost demo
  every command of etshost:     etshost --help

Usage (by ETS): K47 MODULE

Environment:
  K47_ETS_SOCKET   the connection to ETS (set by ETS)
  K47_HOME         folder of the files the program writes
                   (else $XDG_DATA_HOME/K47, else ~/.local/share/K47)
  K47_BEDIENUNG    a file of user commands for a scripted run
  K47_UHR_SCHRITT  milliseconds: run the program's timers on a virtual clock
  K47_PROTOKOLL=1  print one line per callback
)";

// The folder of the program's written files.
std::string BenutzerOrdner() { return K47::BenutzerOrdnerAusUmgebung(); }

// Qt's own notes (a platform plugin that cannot raise a window, a missing
// runtime folder) are no concern of the user: shown only with K47_PROTOKOLL,
// while Qt's errors always reach the error output.
void QtMeldung(QtMsgType art, const QMessageLogContext&, const QString& text) {
  static const bool protokoll = std::getenv("K47_PROTOKOLL") != nullptr;
  if (art == QtCriticalMsg || art == QtFatalMsg || protokoll)
    std::cerr << "Qt: " << text.toStdString() << std::endl;
  if (art == QtFatalMsg) std::abort();
}

class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  // An exception inside a handler is shown with its time stamp; the loop
  // goes on, so the devices opened in this run are not lost.
  bool notify(QObject* empfaenger, QEvent* ereignis) override {
    try {
      return QApplication::notify(empfaenger, ereignis);
    } catch (const Exception& e) {
      Zeigen(e.Message(), "Exception", empfaenger);
    } catch (const std::exception& e) {
      Zeigen(e.what(), typeid(e).name(), empfaenger);
    }
    return false;
  }

 private:
  static void Zeigen(const std::string& text, const std::string& klasse, QObject* sender) {
    if (K47::FormMain)
      K47::FormMain->ApplicationEventsException(text, klasse, sender ? sender->metaObject()->className() : "");
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Started by hand (no module, --help, or no ETS connection): the usage,
  // and an end that says nothing was served.
  const std::string erstes = argc > 1 ? argv[1] : "";
  const char* socket = std::getenv("K47_ETS_SOCKET");
  if (erstes == "--help" || erstes == "-h") {
    std::cout << Aufruf;
    return 2;
  }
  if (erstes.empty() || !socket || !*socket) {
    std::cerr << Aufruf;
    return 2;
  }
  std::unique_ptr<TVirtualClock> uhr;
  if (const char* schritt = std::getenv("K47_UHR_SCHRITT"); schritt && std::atoi(schritt) > 0) {
    uhr = std::make_unique<TVirtualClock>(0, static_cast<std::uint32_t>(std::atoi(schritt)));
    SetClock(uhr.get());
  }
  const std::string modul = argc > 1 ? argv[1] : "";
  // ETS starts the program also where no screen is attached (a download or a
  // scripted run on a server): without a display it runs on Qt's offscreen
  // platform instead of failing to start, and its windows stay unseen.
  const auto gesetzt = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
  if (!gesetzt("QT_QPA_PLATFORM") && !gesetzt("DISPLAY") && !gesetzt("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QtMeldung);
  TApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  std::deque<std::string> bedienung;
  if (const char* datei = std::getenv("K47_BEDIENUNG"); datei && *datei) {
    std::ifstream in(datei);
    for (std::string zeile; std::getline(in, zeile);)
      if (!zeile.empty() && zeile[0] != '#') bedienung.push_back(zeile);
  }
  const bool interaktiv = bedienung.empty() && QGuiApplication::platformName() != "offscreen";
  const bool protokoll = std::getenv("K47_PROTOKOLL") != nullptr;

  // Every file the program writes lies in the per-user folder: without one,
  // or with one that is not the user's own, it does not start.
  if (const std::string grund = K47::BenutzerOrdnerBereiten(BenutzerOrdner()); !grund.empty()) {
    std::cerr << "K47: " << grund << std::endl;
    if (interaktiv) QMessageBox::critical(nullptr, "K47", QString::fromStdString(grund));
    return 1;
  }
  int ergebnis = 0;
  bool ohneEts = false;  // ETS could not be reached: exit code 1
  try {
    // The language texts are loaded before any window exists.
    K47::SprachtabellenInitialize();
    K47::TFormMain::DiensteInstallieren(interaktiv);
    {
      std::string exe;
      K47::TDM::GetLongExeName(exe);
      K47::TDM dm(exe, BenutzerOrdner());
      K47::TFormMain form(modul);
      if (protokoll) form.Protokoll = [](const std::string& z) { std::cout << "K47: " << z << std::endl; };
      form.SetBedienung(bedienung);
      form.DialogeInstallieren(interaktiv);
      form.CreateFormVerw();
      form.Starten();
      if (form.Cdi && form.Cdi->SitzungBeendet()) {
        // ETS ended the session before the program was ready: nothing was
        // opened, and nothing is to be said.
      } else if (form.Cdi && !form.Cdi->IsConnected() && !form.Cdi->ConnectionLost()) {
        // ETS could not be reached (it ended before the program connected):
        // there is nobody to serve, so the program ends at once instead of
        // waiting hidden for its close time-out.
        const std::string grund =
            std::string("no connection to ETS at ") + socket + "; ETS has ended or refused it. The program ends.";
        std::cerr << "K47: " << grund << std::endl;
        if (interaktiv) QMessageBox::critical(nullptr, "K47", QString::fromStdString(grund));
        ohneEts = true;
      } else {
        ergebnis = app.exec();
      }
      if (protokoll) std::cout << "K47: ends" << std::endl;
    }
    K47::SprachtabellenFinalize();
  } catch (const std::exception& e) {
    std::timespec ts{};
    std::timespec_get(&ts, TIME_UTC);
    std::tm zeit{};
    localtime_r(&ts.tv_sec, &zeit);
    std::cerr << K47::TFormMainKern::ZeitStempel(zeit, static_cast<int>(ts.tv_nsec / 1000000)) << ":\n"
              << e.what() << std::endl;
  }
  (void)ergebnis;
  return ohneEts ? 1 : 0;
}
