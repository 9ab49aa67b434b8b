#pragma once
// The text file of a device's project tree, for a user to read: a header
// with the device's ETS information text, then every node of the tree at
// its depth, each followed by the rows its object shows in the cell grid
// ("caption: value"), as the printed report lays them out.
#include <K47Export.h>
#include <WinUser.h>

#include <string>
#include <vector>

class TDataBasis;
class TDrawGridSE;

// One node of the project tree: its depth (0 = a root), its text and the
// object it shows (null for a node without one).
struct TRecoDruckKnoten {
  int Ebene = 0;
  std::string Text;
  TDataBasis* Data = nullptr;
};

class K47_EXPORT TRecoDataPrintToFile {
 public:
  // `knoten`: the tree's nodes in tree order; `grid`: the cell grid the
  // objects fill with their rows (its content is replaced); `mainWnd`: the
  // main window the objects' requests go to; `etsInfo`: the header text;
  // `datei`: the file to write.
  TRecoDataPrintToFile(std::vector<TRecoDruckKnoten> knoten, TDrawGridSE* grid, HWND mainWnd,
                       const std::string& etsInfo, const std::string& datei);
  virtual ~TRecoDataPrintToFile();

  // Writes the file, replacing one that is there; false when it cannot be
  // written (an existing file then stays as it was).
  bool Start();
  // The text that Start writes (UTF-8, one line per "\n").
  std::string Text();

 private:
  std::vector<TRecoDruckKnoten> FKnoten;
  TDrawGridSE* FGrid;
  HWND FMainWnd;
  std::string FEtsInfo;
  std::string FDatei;
};
