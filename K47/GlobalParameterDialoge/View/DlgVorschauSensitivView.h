#pragma once
// The Qt window "Vorschau", the device preview: shows the picture of the
// model TFDlgVorschauSensitiv with its highlight, forwards mouse moves,
// clicks, activation, its 300 ms timer and closing, and shows the hand
// cursor over a clickable area. The window owns its model and frees itself
// when closed. The main window opens it:
//   auto* v = new TFDlgVorschauSensitivView(typeNumber, mainWnd, parentWidget);  // may throw EVorschau
//   v->Modell().SetBitmap(previewFolder + std::to_string(typeNumber) + ".bmp");  // may throw EVorschau
//   v->SetPreviewData(list); v->move(left, top); v->show();
// and calls SelectButtonFromHandle / RestoreImage on WM_USER_PREVIEWSELECT.
#include <QKeySequence>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "DlgVorschauSensitiv.h"

namespace K47 {

class TFDlgVorschauSensitivView : public QWidget {
  Q_OBJECT
 public:
  TFDlgVorschauSensitivView(int bmpKennung, HWND hWndMain, QWidget* parent = nullptr);
  ~TFDlgVorschauSensitivView() override;

  TFDlgVorschauSensitiv& Modell() { return *Modell_; }
  void SetBitmap(const std::string& datei);
  void SetPreviewData(const std::vector<tagButtonData*>& liste);
  bool SelectButtonFromHandle(int handle);
  void RestoreImage();
  // The shown picture as an image (for the screenshot).
  QImage Bild() const;

  QTimer* TimerCheckMouseState = nullptr;
  // The program's short-cut handler (TDM::OnShortCut): true when the key is
  // a short-cut of the program's actions and was executed, so the menu's
  // short-cuts work while the preview has the focus.
  std::function<bool(const QKeySequence&)> OnShortCut;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Groesse();
  std::unique_ptr<TFDlgVorschauSensitiv> Modell_;
};

}  // namespace K47
