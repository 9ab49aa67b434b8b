#pragma once
// TFDockMeld: the floating window of the parameter help, as a model without
// a user interface. When the user drags the project window's help text out
// of its dock panel, the help lives in this window; the model keeps the
// project window's dock panel and splitter in step with where the help is
// (floating: panel and splitter hidden, the panel's last screen rectangle
// remembered as the drop target; docked again: both shown, the help back at
// the top of the panel) and removes the help text when the window closes.
//
// It reaches the project window only through TMeldeFensterHost, which the
// project window (TFormVerw) implements; the view (TFDockMeldView) is a
// tool window that hosts the help text while it floats.
#include <string>

#include "DlgVorschauSensitiv.h"  // TRect

namespace K47 {

// What the floating help touches of the project window.
class TMeldeFensterHost {
 public:
  virtual ~TMeldeFensterHost() = default;
  // The dock panel on the information page (may not exist).
  virtual bool HatDockPanel() = 0;
  virtual void DockPanelZeigen(bool sichtbar) = 0;
  // The panel's client area in screen coordinates (origin, width, height).
  virtual TRect DockPanelBildschirm() = 0;
  virtual void SplitterZeigen(bool sichtbar) = 0;
  virtual void SplitterZerstoeren() = 0;
  virtual void HilfeZerstoeren() = 0;
  // Docks the help text's current host into the dock panel, at its top.
  virtual void HilfeAndocken() = 0;
  // The drop rectangle offered when the help is dragged over the page.
  TRect DockRect;
  // The help text shown; 0: none, the next cell loads its text afresh.
  int HilfeIndex = 0;
};

class TFDockMeld {
 public:
  // bildschirmBreite: the screen's width; the window starts beyond it.
  TFDockMeld(TMeldeFensterHost* host, int bildschirmBreite);

  // After the window itself was dragged: floating, or dropped on a dock site.
  void FormEndDock(bool schwebend);
  void FormClose();
  void FormDeactivate() {}

  std::string Caption() const { return Caption_; }
  int Left() const { return Left_; }
  // The window's colour is the system's tool-tip colour.
  static constexpr bool ToolTipFarbe = true;
  static constexpr int Breite = 537, Hoehe = 88;

 private:
  TMeldeFensterHost* Host_;
  std::string Caption_;
  int Left_;
};

}  // namespace K47
