#pragma once
// The Qt host of the parameter help, "Parameter Hilfe": a dock widget in
// the system's tool-tip colour that holds the project window's help text.
// When it floats or docks again it tells the model TFDockMeld, which keeps
// the project window's dock panel and splitter in step; closing it removes
// the help text through the model. The project window creates it with its
// TMeldeFensterHost and the help text widget.
#include <QDockWidget>

#include <memory>

#include "FormDockMeld.h"

namespace K47 {

class TFDockMeldView : public QDockWidget {
  Q_OBJECT
 public:
  TFDockMeldView(TMeldeFensterHost* host, QWidget* hilfe, QWidget* parent = nullptr);
  TFDockMeld& Modell() { return *Modell_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::unique_ptr<TFDockMeld> Modell_;
};

}  // namespace K47
