#pragma once
// TFDlgVorschauSensitiv: the device preview as a model without a user
// interface. It holds the device picture (a pixel buffer read from the
// bitmap file of the device's type number), the rectangle tables of the
// three device variants, the buttons and rockers of the open device with
// their areas, the hit test, the highlight of the selected area and the
// messages to the main window: WM_USER_SELECTOBJECT when an area is
// clicked, WM_USER_PREVIEWCLOSED when the window closes. Both are posted.
//
// The view (TFDlgVorschauSensitivView) shows Anzeige(), forwards mouse
// moves, clicks, activation, the 300 ms timer and closing, and sets the hand
// cursor while HandCursor() is true.
//
// The main window opens it (TFormMain::OpenPreview):
//   preview = new TFDlgVorschauSensitiv(typeNumber, mainWnd); preview->FormCreate();
//   preview->SetBitmap(previewFolder + std::to_string(typeNumber) + ".bmp");
//   preview->SetPreviewData(deviceInstance.PreviewData);
// and calls SelectButtonFromHandle or RestoreImage on WM_USER_PREVIEWSELECT.
#include <WinUser.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace K47 {

// A rectangle in picture pixels; right and bottom edges lie outside.
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int x, int y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
  bool operator==(const TRect&) const = default;
};

// One clickable button (kind 0) or rocker (kind 1) of the picture; rocker n
// covers buttons 2n-1 and 2n.
struct tagButtonData {
  std::int32_t Nummer = 0;
  std::uint8_t Art = 0;
  TRect Rect;
  std::int32_t Handle = 0;
};

// A picture: width × height pixels, each 0xRRGGBB, rows from the top.
struct TBild {
  int Breite = 0, Hoehe = 0;
  std::vector<std::uint32_t> Pixel;
  TBild() = default;
  TBild(int breite, int hoehe, std::uint32_t farbe = 0)
      : Breite(breite), Hoehe(hoehe), Pixel(static_cast<std::size_t>(breite) * hoehe, farbe) {}
  bool Leer() const { return Pixel.empty(); }
  std::uint32_t Get(int x, int y) const { return Pixel[static_cast<std::size_t>(y) * Breite + x]; }
  void Set(int x, int y, std::uint32_t farbe) { Pixel[static_cast<std::size_t>(y) * Breite + x] = farbe; }
  bool operator==(const TBild&) const = default;
};

// Reads an uncompressed 24- or 32-bit bitmap file; false (picture empty)
// for anything else, a short file or implausible sizes.
bool LadeBmp(const std::string& datei, TBild& bild);
bool SpeichereBmp(const std::string& datei, const TBild& bild);
// The picture of a device variant (type number 18, 19 or 22), drawn for
// this program: the device's face with its buttons and rockers at the
// coordinates of the rectangle tables. An empty picture for other numbers.
TBild ZeichneGeraetebild(int typNummer);

// Raised for an unknown bitmap id and a missing picture file.
class EVorschau : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Adds delta to each colour byte of every pixel from (left, top) to
// (right, bottom), both inclusive, clamped to 0..255; pixels outside the
// picture are left alone.
void ChangeBmpBrightness(TBild* bild, int left, int top, int right, int bottom, int delta);

class TFDlgVorschauSensitiv {
 public:
  TFDlgVorschauSensitiv(int bmpKennung, HWND hWndMain);
  ~TFDlgVorschauSensitiv();

  // ---- called by the main window and the device instance --------------------------
  void FormCreate();
  void SetBitmap(const std::string& datei);
  void SetBitmapKennung(int id);
  int GetBitmapKennung() const { return _nBmpKennung; }
  void SetPreviewData(const std::vector<tagButtonData*>& liste);
  bool SelectButtonFromHandle(int handle);
  void RestoreImage();

  // ---- inside, and the view's events ------------------------------------------------
  void InitPreview(int id);
  bool FillVectorWithButtonData(std::vector<std::unique_ptr<TRect>>* liste, const std::string& text);
  static TRect GetRect(int nummer, const std::vector<std::unique_ptr<TRect>>& liste);
  void AddToButtonDataList(int nummer, std::uint8_t art, const TRect& rect, int handle);
  void ClearButtonDataList();
  void CleanUpData();
  int GetButtonIndex(int x, int y) const;
  TRect GetButtonRect(int index) const;
  bool SelectButton(int index);
  void CallUserPreviewClick(int handle);
  void ImgSensitivesBmpMouseMove(int x, int y);
  void ImgSensitivesBmpClick();
  // mausUeberFenster: whether the pointer lies over the preview's window.
  void TimerCheckMouseStateTimer(bool sichtbar, bool mausUeberFenster);
  void FormActivate() { _bActivated = true; }
  // Always allows closing.
  bool FormCloseQuery();

  // ---- what the view reads --------------------------------------------------------
  std::string Caption() const { return Caption_; }
  const TBild& Bild() const { return Bild_; }
  // The picture as it is shown: with the highlight, or plain.
  const TBild& Anzeige() const { return Anzeige_; }
  bool HandCursor() const { return HandCursor_; }
  int SelectedButton() const { return _nSelectedButton; }
  int MouseOverButton() const { return _nMouseOverButton; }
  bool Activated() const { return _bActivated; }
  const std::string& BmpFile() const { return _sBmpFile; }
  const std::vector<std::unique_ptr<tagButtonData>>& ButtonData() const { return _vecButtonData; }
  const std::vector<std::unique_ptr<TRect>>& TastenRect() const { return _vecTastenRect; }
  const std::vector<std::unique_ptr<TRect>>& WippenRect() const { return _vecWippenRect; }
  // The rectangle table texts of a bitmap id (button, rocker); empty for others.
  static std::pair<std::string, std::string> Tabellen(int id);

 private:
  TRect Beschnitten(const TRect& r) const;

  std::int32_t _nBmpKennung;
  std::string _sBmpFile;
  HWND _hWndMain;
  bool _bActivated = false;
  std::int32_t _nMouseOverButton = -1;
  std::int32_t _nSelectedButton = -1;
  std::vector<std::unique_ptr<tagButtonData>> _vecButtonData;
  std::vector<std::unique_ptr<TRect>> _vecTastenRect;
  std::vector<std::unique_ptr<TRect>> _vecWippenRect;
  TBild Bild_, Anzeige_;
  bool HandCursor_ = false;
  std::string Caption_;
};

}  // namespace K47
