#pragma once
// TFunktionBasis: the base of every function a button or a rocker carries.
// A function belongs to one container (TFunktionsContainer), whose Handle
// is its Parent; the container shows the function's rows below its own and
// forwards the grid's events to the handlers below. Function objects do not
// show in the project tree.
#include <K47Export.h>

#include <DataBasis.h>

#include <string>

namespace MavuTsFktK472 {

// Mode of a button function's status LED.
struct T_DB_EnumFunktionBasis {
  enum TEnumFktStatusLed {
    efslImmerAus = 0,
    efslImmerEin = 1,
    efslStatus = 2,
    efslStatusInvertiert = 3,
    efslBetaetigung = 4,
    efslTastenFktAktiv = 5,
    efslTastenFktInaktiv = 6,
  };
};
using TEnumFktStatusLed = T_DB_EnumFunktionBasis::TEnumFktStatusLed;

class K47_EXPORT TFunktionBasis : public TDataBasis {
 public:
  TFunktionBasis(void* hMainWnd, int System, int Parent, std::string Name, int Handle);
  ~TFunktionBasis() override;

  int GetQuickHelpIndexOffset() const override = 0;
  int GetTyp() override = 0;
  int ListStyle() override = 0;
  int GetIcon() override = 0;
  bool AllowChild(int Datentyp) override = 0;
  bool IsVisible() override;
  bool GlobalParameterEnabled() override = 0;

  // The base finds nothing to change and answers true.
  virtual bool CheckFunctionValues(bool& changed, bool apply);
  // Grid events forwarded by the container; the base ignores them.
  virtual void GridComboBoxChange(TObject* sender, TCell& cell, int col, int row);
  virtual void GridEditChange(TObject* sender, TCell& cell, int col, int row);
  virtual void GridEllipseClick(TObject* sender, TCell& cell, int col, int row);
  virtual void GridExit(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  virtual void GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row);
  virtual void GridSpinEditChange(TObject* sender, TCell& cell, int col, int row);
  virtual void GridSpinEditOverflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row,
                                    double value);
  virtual void GridSpinEditUnderflow(TDrawGridSE* grid, TObject* sender, TCell& cell, int col, int row,
                                     double value);
  // Display name of the function, shown by the container in brackets.
  virtual std::string GetDefaultName() const = 0;
  // The base reports "always off" and ignores a new mode.
  virtual TEnumFktStatusLed GetFktStatusLed();
  // Puts every parameter to its default; called right after creation.
  virtual void SetDefaultFunctionValues() = 0;
  virtual void SetFktStatusLed(TEnumFktStatusLed mode);

  // 0: the function sits on an odd-numbered button, 1: on an even one,
  // -1: not set (rocker functions).
  void SetTastenSeite(int seite);
  int GetTastenSeite() const { return FTastenSeite; }

 protected:
  int FTastenSeite = -1;
};

}  // namespace MavuTsFktK472
