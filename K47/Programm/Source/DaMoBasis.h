#pragma once
// The program-wide settings and state of the data module (TDM) that code
// without a user interface reads and writes: the program's paths, the
// creation marks of the open device's project data, the group-address
// levels and the global-parameter mark. The data module itself (actions,
// images, timers) is a user-interface class that derives from this one and
// makes itself the global DM at start; tests make a TDMBasis of their own.
#include <WinUser.h>

#include <cstdint>
#include <string>

namespace K47 {

class TDMBasis {
 public:
  TDMBasis();
  virtual ~TDMBasis();

  // Switches the auto-save timer on or off; without a timer nothing.
  virtual void StartTimerAutoSave(bool start);
  // Version text of the program file.
  virtual std::string GetSwVersion();
  std::int32_t GetGrpAdrLevel() const { return GrpAdrLevel; }

  // Sets ExeName and the paths that follow from it: the working folder
  // "K472" beside the program with its CompilerFile and BlobFile folders,
  // and the INI file (the program path with the extension ".ini").
  void SetExeName(const std::string& exeName);
  // Puts everything the program writes (its INI file and the working folder
  // "K472" with its subfolders) into `ordner` instead of the program folder;
  // read-only files stay beside the program.
  void SetSchreibOrdner(const std::string& ordner);
  // The folder of the program's written files, ending in a separator: the
  // writing folder when one is set, else the program folder.
  std::string SchreibOrdnerPfad() const;

  std::string CompilerFileDir;              // program folder + "K472/CompilerFile/"
  std::string BlobFileDir;                  // program folder + "K472/BlobFile/"
  std::string SwCreatedVersion = "unknown";
  std::string SwCreatedDate = "unknown";
  std::int32_t GrpAdrLevel = 3;             // 3: main/middle/sub group, else main/sub
  bool GlobalParamTag = false;              // the device's data carried the GlobalParam section
  std::string IniFileName;                  // the program's INI file
  std::string ExeName;                      // long path of the program file
  std::string SchreibOrdner;                 // folder of written files; empty: the program folder
  HWND MainWindowHandle = nullptr;
};

// The per-user folder of written files the environment names: $K47_HOME,
// else $XDG_DATA_HOME/K47, else ~/.local/share/K47; empty when none is set.
std::string BenutzerOrdnerAusUmgebung();

// Makes the per-user folder when it is missing (readable only by the user)
// and checks that it is the user's own: a folder of another user, or one
// that other users may write into, could steer the program's writes and is
// refused. Answers an empty text when the folder can be used, else why not
// (also when `ordner` is empty: no folder is named).
std::string BenutzerOrdnerBereiten(const std::string& ordner);

// The program's data module; set by the data module when it is made.
extern TDMBasis* DM;

}  // namespace K47
