#pragma once
// TDlgGlobalParameterStatus: step 3 of the global-parameter transfer, the
// status report, as a model without a user interface. It builds the report
// once as runs of text with their fonts (title, header, the object's name,
// the parameter table and the changed and unchanged devices with their
// status in green or red), gives it as plain text and as rich text (RTF),
// saves it as either, and works out the printed page.
//
// The view (TDlgGlobalParameterStatusView) shows the runs, asks for the
// file name and the printer, and prints through Qt's print support.
#include <Classes.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GlobalParameterKontext.h"

class TDataBasis;

namespace K47 {

struct SDeviceData;

// A font of the report: name, size in points, style and colour (0xRRGGBB).
struct TReportFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  bool Bold = false;
  bool Underline = false;
  std::uint32_t Farbe = 0x000000;
  int Charset = 1;
  bool operator==(const TReportFont&) const = default;
};

// One run of the report's text in one font; line breaks are "\r\n" in the text.
struct TReportRun {
  std::string Text;
  TReportFont Font;
};

// A page rectangle in printer pixels.
struct TDruckRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TDruckRect&) const = default;
};

class TDlgGlobalParameterStatus {
 public:
  static constexpr int mrOk = 1;

  // geraete and zeilen are read, not owned; each may be null.
  TDlgGlobalParameterStatus(const TGlobalParameterKontext& kontext, TDataBasis* objekt,
                            const std::vector<SDeviceData*>* geraete, const TStringList* zeilen);

  // Captions, the report, and the buttons that need a non-empty device list.
  void FormCreate();
  std::string Caption() const;
  bool SaveAsEnabled() const { return SaveAsEnabled_; }
  bool PrintEnabled() const { return PrintEnabled_; }
  void BtnOkClick() { ModalResult = mrOk; }
  int ModalResult = 0;

  // ---- the report -----------------------------------------------------------
  bool FillMemoWitchDeviceStatus();
  void OutLine(const std::string& text, const TReportFont* font);
  void OutText(const std::string& text, const TReportFont* font);
  void LeerZeile();
  bool AddDeviceStatus(const SDeviceData* geraet, const TReportFont* font, const TReportFont* statusFont);
  static bool PhysAddressToString(std::string& text, std::uint16_t adresse);
  static bool StatusToString(std::string& text, int code);
  static std::string GetFormatedVersion(const std::string& version, int teile);
  static std::string MakeDateTimeStamp();

  const std::vector<TReportRun>& Runs() const { return Runs_; }
  int GeraeteAnzahl() const { return Geraete_ ? static_cast<int>(Geraete_->size()) : 0; }
  // The report's lines without formatting.
  std::vector<std::string> Zeilen() const;
  std::string PlainText() const;
  // The report as rich text, Windows-1252 encoded as RTF is.
  std::string Rtf() const;

  // ---- saving and printing --------------------------------------------------
  // The proposed file: the per-user folder and "GlobalParameterStatus.rtf".
  std::string VorgeschlagenerPfad() const;
  // The save dialog's filter ("text|pattern|..."), its index (2, RTF) and
  // default extension.
  static std::string SaveFilter();
  // Saves under the chosen name: extension "txt" exactly gives plain text
  // with ".txt", anything else rich text with ".rtf". Answers the file
  // written, empty when it could not be written.
  std::string Speichern(const std::string& gewaehlt) const;
  // The name the save dialog shows after the user picked filter `index`.
  static std::string SaveDialogTypeChange(const std::string& dateiName, int index);
  // Page rectangle for the printer's resolution and page size, in pixels.
  static TDruckRect DruckRect(int dpiX, int dpiY, int seiteBreite, int seiteHoehe);
  static std::string DruckTitel();

 private:
  void Schreibe(const std::string& text, const TReportFont* font);

  TGlobalParameterKontext Kontext_;
  TDataBasis* Objekt_;
  const std::vector<SDeviceData*>* Geraete_;
  const TStringList* Zeilen_;
  std::vector<TReportRun> Runs_;
  TReportFont Font_;  // the rich edit's own font
  bool SaveAsEnabled_ = false;
  bool PrintEnabled_ = false;
};

}  // namespace K47
