/*
 * Shows the preview model in a Qt tool window and keeps the two in step. Each user event (mouse
 * move, left-button release, activation, close) goes to the model first, and then the widget
 * repaints from the model's Anzeige picture. A 300 ms timer polls whether the window is visible
 * and whether the cursor is inside it, so the model learns the mouse has left even when no move
 * event arrives. The window's size follows the model's Bild, so every new bitmap must go through
 * Groesse. Key presses are offered to OnShortCut before Qt sees them.
 */
#include "DlgVorschauSensitivView.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace K47 {

TFDlgVorschauSensitivView::TFDlgVorschauSensitivView(int bmpKennung, HWND hWndMain, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      Modell_(std::make_unique<TFDlgVorschauSensitiv>(bmpKennung, hWndMain)) {
  setObjectName("FDlgVorschauSensitiv");
  // After an accepted close Qt deletes the widget, and the unique_ptr frees the model with it.
  setAttribute(Qt::WA_DeleteOnClose);
  // Without tracking, Qt would deliver mouseMoveEvent only while a button is held, and the hand
  // cursor would never follow a hovering mouse.
  setMouseTracking(true);
  // The model is prepared before its caption and picture are read for the title and the fixed
  // size.
  Modell_->FormCreate();
  setWindowTitle(QString::fromStdString(Modell_->Caption()));
  Groesse();
  TimerCheckMouseState = new QTimer(this);
  TimerCheckMouseState->setInterval(300);
  connect(TimerCheckMouseState, &QTimer::timeout, this, [this] {
    // The global cursor position is mapped into widget coordinates. This lets the model see both
    // "inside" and "left the window" on each tick, independent of move events.
    Modell_->TimerCheckMouseStateTimer(isVisible(), rect().contains(mapFromGlobal(QCursor::pos())));
    if (!Modell_->HandCursor()) unsetCursor();
    update();
  });
  TimerCheckMouseState->start();
}

TFDlgVorschauSensitivView::~TFDlgVorschauSensitivView() = default;

void TFDlgVorschauSensitivView::Groesse() {
  const TBild& b = Modell_->Bild();
  // The width is always 192. The height is 354 for an empty picture; otherwise it is the picture's
  // height, so a 192x300 bitmap gives a 192x300 window.
  setFixedSize(192, b.Leer() ? 354 : b.Hoehe);
}

void TFDlgVorschauSensitivView::SetBitmap(const std::string& datei) {
  Modell_->SetBitmap(datei);
  Groesse();
  update();
}

void TFDlgVorschauSensitivView::SetPreviewData(const std::vector<tagButtonData*>& liste) {
  Modell_->SetPreviewData(liste);
}

bool TFDlgVorschauSensitivView::SelectButtonFromHandle(int handle) {
  const bool r = Modell_->SelectButtonFromHandle(handle);
  update();
  return r;
}

void TFDlgVorschauSensitivView::RestoreImage() {
  Modell_->RestoreImage();
  update();
}

QImage TFDlgVorschauSensitivView::Bild() const {
  const TBild& b = Modell_->Anzeige();
  QImage bild(b.Breite, b.Hoehe, QImage::Format_RGB32);
  // Copies the picture pixel by pixel. The top byte is set to 0xFF because Format_RGB32 stores
  // each pixel as 0xffRRGGBB.
  for (int y = 0; y < b.Hoehe; ++y)
    for (int x = 0; x < b.Breite; ++x) bild.setPixel(x, y, 0xFF000000u | b.Get(x, y));
  return bild;
}

void TFDlgVorschauSensitivView::paintEvent(QPaintEvent*) {
  QPainter maler(this);
  // An empty picture draws nothing, leaving the plain background.
  if (!Modell_->Anzeige().Leer()) maler.drawImage(0, 0, Bild());
}

void TFDlgVorschauSensitivView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  Modell_->ImgSensitivesBmpMouseMove(p.x(), p.y());
  if (Modell_->HandCursor())
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

void TFDlgVorschauSensitivView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  // The release position is passed as a move first, so the click acts on the area under the cursor
  // at release time.
  Modell_->ImgSensitivesBmpMouseMove(p.x(), p.y());
  Modell_->ImgSensitivesBmpClick();
  update();
}

void TFDlgVorschauSensitivView::changeEvent(QEvent* e) {
  // Only gaining activation counts. The model is told, and the timer is (re)started; on a running
  // QTimer, start() restarts its interval.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    Modell_->FormActivate();
    TimerCheckMouseState->start();
  }
  QWidget::changeEvent(e);
}

void TFDlgVorschauSensitivView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
}

void TFDlgVorschauSensitivView::keyPressEvent(QKeyEvent* e) {
  // When the program's handler executes the key as a short-cut, the event is consumed and never
  // reaches QWidget.
  if (OnShortCut && OnShortCut(QKeySequence(e->keyCombination()))) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TFDlgVorschauSensitivView::closeEvent(QCloseEvent* e) {
  // The model may veto closing. An ignored close leaves the window and its timer running. An
  // accepted one stops the timer before the delete-on-close removes the widget.
  if (Modell_->FormCloseQuery()) {
    TimerCheckMouseState->stop();
    e->accept();
  } else {
    e->ignore();
  }
}

}  // namespace K47
