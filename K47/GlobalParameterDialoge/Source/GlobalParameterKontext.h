#pragma once
// What the global-parameter transfer needs of the main window (TFormMain):
// its ETS connection, its current device instance, its window handle (the
// target of the parameter choice's rebuild message), the per-user working
// folder, its backup service and its message pump. The main window fills
// one of these when it opens the transfer; tests fill their own.
#include <Classes.h>
#include <Ets2Cdi.h>
#include <WinUser.h>

#include <functional>
#include <string>

namespace K47 {

class TDeviceInstanz;

struct TGlobalParameterKontext {
  TEts2Cdi* Cdi = nullptr;
  TDeviceInstanz* Instanz = nullptr;  // the current device instance; null: none open
  HWND MainWnd = nullptr;
  // The per-user folder that holds the "K472" working folder; empty: the
  // folder named by K47_HOME, XDG_DATA_HOME or the home folder.
  std::string ArbeitsOrdner;
  // The main window's backup writer (stream, full file name) -> written.
  // Empty: SaveGlobalParameterToFile below.
  std::function<bool(TMemoryStream*, const std::string&)> SaveGlobalParameterToFile;
  // Serves the message queue during long loops; empty: PumpPostedMessages.
  std::function<void()> ProcessMessages;
  // The running program file, whose version the report shows.
  std::string ProgrammDatei;
  // Parts of the program version shown in the report.
  int VersionStellen = 2;
  // The grid options of the parameter choice.
  bool GridAutoSize = false;
  int GridColDefSize = 150;

  // The per-user folder (ArbeitsOrdner or its default), ending in "/".
  std::string BenutzerOrdner() const;
  void NachrichtenBedienen() const;
};

// Saves the stream into the file, making missing folders. A folder that
// cannot be made shows "Cannot create save file:" with the name; a file not
// written shows 9130 with the name. False without stream, device instance
// or name, or when nothing was written.
bool SaveGlobalParameterToFile(TDeviceInstanz* instanz, TMemoryStream* stream, const std::string& datei);

}  // namespace K47
