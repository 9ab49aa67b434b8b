#pragma once
// What a project window needs of the data module: its settings for the
// right-hand side (automatic cell activation, grid colours and sizes, the
// quick-help file, global parameters, the serial-download key) and its
// actions (enabling, showing, and running a handler directly, as the
// window's keys and pop-up menu do). The data module implements this face;
// a window finds it through the global DM, and tests stand in a recorder.
#include <string>

namespace K47 {

class TFormVerwBasis;

struct TFormVerwEinstellungen {
  bool TableAutoCellActivate = true;
  int TableAutoCellActivateRowNumber = 0;
  int ColorGridCommon = static_cast<int>(0x8000000F);
  int ColorGridCell = 0xFFFFFF;
  int ColorGridTitle = 0xFFFFFF;
  int ColorGridCellReadOnly = static_cast<int>(0x8000000F);
  int GridLineWidth = 1;
  bool GridAutoSize = true;
  int GridColDefSize = 150;
  std::string QuickHelpFile;
  bool EnableGlobalParameter = false;
  int DownloadRs232Key = 123;
};

class TFormVerwDienste {
 public:
  virtual ~TFormVerwDienste() = default;
  virtual TFormVerwEinstellungen GetFormVerwEinstellungen() = 0;
  // An action by its name ("ALinkObjToGrpAddr", "AGlobalParameter").
  virtual void SetActionEnabled(const std::string& action, bool enabled) = 0;
  virtual void SetActionVisible(const std::string& action, bool visible) = 0;
  // Runs an action's handler by its name ("ACollapseAllExecute", ...) for
  // the calling window.
  virtual void ExecuteAction(const std::string& handler, TFormVerwBasis* form) = 0;
};

// The data module's services, or null when the data module offers none.
TFormVerwDienste* FormVerwDienste();

}  // namespace K47
