/*
 * Builds the floating help dock around the TFDockMeld model. It is painted in the tool-tip base
 * colour, gives the model the primary screen's width, and tells the model on each float or dock
 * change and on close.
 */
#include "FormDockMeldView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QToolTip>

namespace K47 {

TFDockMeldView::TFDockMeldView(TMeldeFensterHost* host, QWidget* hilfe, QWidget* parent)
    : QDockWidget(parent) {
  const QScreen* schirm = QGuiApplication::primaryScreen();
  // The model gets the primary screen's width, or 0 when Qt reports no primary screen.
  Modell_ = std::make_unique<TFDockMeld>(host, schirm ? schirm->geometry().width() : 0);
  setObjectName("FDockMeld");
  setWindowTitle(QString::fromStdString(Modell_->Caption()));
  setAutoFillBackground(true);
  QPalette farben = palette();
  // setAutoFillBackground above is what makes the Window colour actually fill the dock.
  farben.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
  setPalette(farben);
  resize(TFDockMeld::Breite, TFDockMeld::Hoehe);
  if (hilfe) setWidget(hilfe);
  // Placed beyond the screen until it is dropped where the user wants it.
  move(Modell_->Left(), y());
  // schwebend is true when the dock becomes floating and false when it is docked again.
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool schwebend) { Modell_->FormEndDock(schwebend); });
}

void TFDockMeldView::closeEvent(QCloseEvent* e) {
  Modell_->FormClose();
  QDockWidget::closeEvent(e);
}

}  // namespace K47
