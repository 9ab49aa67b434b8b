/*
 * Builds the step-3 report as a list of runs, each a piece of text with one font, and renders the
 * same runs as plain text, as lines or as RTF. FormCreate empties the runs and calls
 * FillMemoWitchDeviceStatus, which writes through OutLine, OutText and LeerZeile into Schreibe.
 * PlainText, Zeilen, Rtf and Speichern all read Runs_, so they show the report only after
 * FormCreate has run. Speichern chooses plain text or RTF from the chosen extension and hands the
 * whole content to DateiErsetzen; DruckRect and DruckTitel serve the printing view.
 */
#include "DlgGlobalParameterStatus.h"

#include <DataBasis.h>
#include <DateiErsetzen.h>
#include <LogFkt.h>
#include <Win1252.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "DaMoBasis.h"
#include "DevInst.h"
#include "DlgSelectDevice.h"
#include "DlgTexte.h"
#include "FileInfo.h"

namespace K47 {
namespace {

std::string T(int id) { return DlgText(id); }

// Each CRLF becomes one blank, so a multi-line description stays on one report line: "a\r\nb"
// gives "a b"; a lone "\n" is kept.
std::string OhneZeilenumbruch(std::string text) {
  for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, " ");
  return text;
}

// Colours are 0xRRGGBB as TReportFont expects: green (0,128,0) marks the changed devices, red the
// others.
constexpr std::uint32_t kGruen = 0x008000;
constexpr std::uint32_t kRot = 0xFF0000;

}  // namespace

TDlgGlobalParameterStatus::TDlgGlobalParameterStatus(const TGlobalParameterKontext& kontext, TDataBasis* objekt,
                                                     const std::vector<SDeviceData*>* geraete,
                                                     const TStringList* zeilen)
    : Kontext_(kontext), Objekt_(objekt), Geraete_(geraete), Zeilen_(zeilen) {
  LOG_FKT("TDlgGlobalParameterStatus::TDlgGlobalParameterStatus");
}

void TDlgGlobalParameterStatus::FormCreate() {
  LOG_FKT("TDlgGlobalParameterStatus::FormCreate");
  Runs_.clear();
  FillMemoWitchDeviceStatus();
  // Save and print stay disabled when the device list is null or empty, even though the report was
  // still built.
  if (Geraete_ && !Geraete_->empty()) SaveAsEnabled_ = PrintEnabled_ = true;
}

std::string TDlgGlobalParameterStatus::Caption() const { return T(9266); }

// ---------------------------------------------------------------- the report

void TDlgGlobalParameterStatus::Schreibe(const std::string& text, const TReportFont* font) {
  // A null font means the rich edit's own font Font_. Text in a font equal in every field to the
  // last run's font is appended to that run: OutLine("A", &f) then OutText("B", &f) give one run
  // "A\r\nB".
  TReportRun run{text, font ? *font : Font_};
  if (!Runs_.empty() && Runs_.back().Font == run.Font)
    Runs_.back().Text += text;
  else
    Runs_.push_back(std::move(run));
}

void TDlgGlobalParameterStatus::OutLine(const std::string& text, const TReportFont* font) {
  LOG_FKT("TDlgGlobalParameterStatus::OutLine");
  Schreibe(text + "\r\n", font);
}

void TDlgGlobalParameterStatus::OutText(const std::string& text, const TReportFont* font) {
  LOG_FKT("TDlgGlobalParameterStatus::OutText");
  Schreibe(text, font);
}

// Blank lines use Font_, not the font of the surrounding section, so they usually start a run of
// their own.
void TDlgGlobalParameterStatus::LeerZeile() { Schreibe("\r\n", nullptr); }

bool TDlgGlobalParameterStatus::FillMemoWitchDeviceStatus() {
  LOG_FKT("TDlgGlobalParameterStatus::FillMemoWitchDeviceStatus");
  // With any of these null nothing is written and Runs_ stays empty.
  if (!Geraete_ || !Objekt_ || !Kontext_.Instanz || !DM) return false;
  TReportFont font = Font_;
  // The base font's name, size and charset are kept so later sections can go back to them after
  // the title has changed the font.
  const std::string name = font.Name;
  const int groesse = font.Size;
  const int zeichensatz = font.Charset;

  // Title.
  font.Name = "Courier New";
  // The title is Courier New, 14 point, bold and underlined; only the size goes back to the base
  // size afterwards.
  font.Size = 14;
  font.Bold = font.Underline = true;
  OutLine(T(9262), &font);
  font.Size = groesse;
  LeerZeile();

  // Header.
  tagRecDeviceEtsInfo info;
  Kontext_.Instanz->GetDeviceEtsInfo(info);
  font.Underline = false;
  OutLine(MakeDateTimeStamp(), &font);
  LeerZeile();
  OutLine(T(9226) + ": " + info.ProjectText, &font);
  OutLine(T(9037) + ": " + info.DeviceText198, &font);
  const std::string beschreibung = OhneZeilenumbruch(info.DeviceText34);
  // An empty description is shown as "-" so the label never stands alone.
  OutLine(T(9272) + ": " + (beschreibung.empty() ? std::string("-") : beschreibung), &font);
  // The version of the running program, from its file's version information.
  const TFileInfo programm(Kontext_.ProgrammDatei);
  OutLine(T(9243) + ": " + GetFormatedVersion(programm.GetValue(3), Kontext_.VersionStellen), &font);
  OutLine(Kontext_.Instanz->GetVersion(), &font);
  LeerZeile();
  LeerZeile();

  // The object.
  font.Underline = true;
  OutLine(Objekt_->GetName(false), &font);
  LeerZeile();

  // The parameter table.
  font.Bold = font.Underline = false;
  // The table rows are still in Courier New, set for the title, so the padded columns of the text
  // table line up.
  if (Zeilen_ && Zeilen_->Count() > 0) {
    for (int i = 0; i < Zeilen_->Count(); ++i) OutLine((*Zeilen_)[i], &font);
    font.Size = groesse;
    font.Charset = zeichensatz;
    LeerZeile();
    LeerZeile();
  }

  // Only status 3 counts as changed; every other status, the ones never tried included, goes to
  // the second list. Null entries are skipped and the order of Geraete_ is kept.
  std::vector<const SDeviceData*> geaendert, andere;
  for (const SDeviceData* g : *Geraete_) {
    if (!g) continue;
    (g->Status == 3 ? geaendert : andere).push_back(g);
  }
  // Section heads use the base font's name, bold and underlined; device lines use Courier New so
  // the padded names line up.
  TReportFont kopf = font;
  kopf.Name = name;
  kopf.Bold = kopf.Underline = true;
  TReportFont zeile = font;
  zeile.Name = "Courier New";
  zeile.Bold = zeile.Underline = false;

  OutLine(T(9279), &kopf);
  TReportFont gruen = zeile;
  gruen.Farbe = kGruen;
  for (const SDeviceData* g : geaendert) AddDeviceStatus(g, &zeile, &gruen);
  // An empty section shows "---" instead of nothing.
  if (geaendert.empty()) OutLine("---", &zeile);
  LeerZeile();
  LeerZeile();

  OutLine(T(9278), &kopf);
  TReportFont rot = zeile;
  rot.Farbe = kRot;
  for (const SDeviceData* g : andere) AddDeviceStatus(g, &zeile, &rot);
  if (andere.empty()) OutLine("---", &zeile);
  // At this point the title has written at least one CRLF, so Zeilen() has a line and the answer
  // is true.
  return !Zeilen().empty();
}

bool TDlgGlobalParameterStatus::AddDeviceStatus(const SDeviceData* geraet, const TReportFont* font,
                                                const TReportFont* statusFont) {
  LOG_FKT("TDlgGlobalParameterStatus::AddDeviceStatus");
  // With a null argument nothing is written.
  if (!geraet || !font || !statusFont) return false;
  std::string adresse, status;
  PhysAddressToString(adresse, geraet->PhysAddr);
  StatusToString(status, geraet->Status);
  std::string name = geraet->Name;
  // "%-20s" pads by bytes; count characters so that umlauts line up too.
  std::size_t zeichen = 0;
  // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted: "Küche" is 6 bytes
  // but 5 characters and gets 15 blanks. Names of 20 characters or more are not cut.
  for (unsigned char c : name) zeichen += (c & 0xC0) != 0x80;
  if (zeichen < 20) name.append(20 - zeichen, ' ');
  OutText(adresse + " " + name + "  ", font);
  OutText(status + "  " + geraet->GetMeldung() + "\r\n", statusFont);
  return true;
}

bool TDlgGlobalParameterStatus::PhysAddressToString(std::string& text, std::uint16_t adresse) {
  LOG_FKT("TDlgGlobalParameterStatus::PhysAddressToString");
  return TDlgSelectDevice::PhysAddressToString(text, adresse, '.');
}

bool TDlgGlobalParameterStatus::StatusToString(std::string& text, int code) {
  LOG_FKT("TDlgGlobalParameterStatus::StatusToString");
  // The code is read as a byte, so negative statuses land high: -8 becomes 248 and -10 becomes
  // 246; -9 (247), 2 and any positive code other than 3 fall to the default text.
  switch (static_cast<std::uint8_t>(code)) {
    case 3: text = T(9277); break;
    case 0: text = T(9280); break;
    case 246: text = T(9275); break;
    case 248: text = T(9274); break;
    default: text = T(9276); break;
  }
  return true;
}

std::string TDlgGlobalParameterStatus::GetFormatedVersion(const std::string& version, int teile) {
  LOG_FKT("TDlgGlobalParameterStatus::GetFormatedVersion");
  // Empty for an empty version or a part count outside 1 to 4.
  if (version.empty() || teile <= 0 || teile > 4) return std::string();
  // The appended zeros let short versions parse: "2.01" becomes "2.01.0.0.0", sscanf reads 2, 1,
  // 0, 0, and three parts give "2.1.0". A version not starting with a number gives an empty text.
  const std::string text = version + ".0.0.0";
  int n[4] = {};
  if (std::sscanf(text.c_str(), "%d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3]) != 4) return std::string();
  std::string ergebnis;
  for (int i = 0; i < teile; ++i) ergebnis += (i ? "." : "") + std::to_string(n[i]);
  return ergebnis;
}

std::string TDlgGlobalParameterStatus::MakeDateTimeStamp() {
  LOG_FKT("TDlgGlobalParameterStatus::MakeDateTimeStamp");
  const std::time_t jetzt = std::time(nullptr);
  std::tm t{};
  // localtime_r fills a local tm; tm_year counts from 1900 and tm_mon from 0, hence the
  // corrections in the format.
  localtime_r(&jetzt, &t);
  char puffer[64];
  std::snprintf(puffer, sizeof(puffer), "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return puffer;
}

std::string TDlgGlobalParameterStatus::PlainText() const {
  std::string text;
  for (const TReportRun& r : Runs_) text += r.Text;
  return text;
}

// Lines are split at each CRLF; text after the last CRLF is the last line, and a final CRLF adds
// no empty line: "a\r\nb" gives two lines, "a\r\n" one.
std::vector<std::string> TDlgGlobalParameterStatus::Zeilen() const {
  std::vector<std::string> zeilen;
  const std::string text = PlainText();
  std::size_t start = 0;
  for (std::size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
    zeilen.push_back(text.substr(start, p - start));
  if (start < text.size()) zeilen.push_back(text.substr(start));
  return zeilen;
}

std::string TDlgGlobalParameterStatus::Rtf() const {
  LOG_FKT("TDlgGlobalParameterStatus::Rtf");
  std::vector<std::string> fonts;
  std::vector<std::uint32_t> farben;
  // Returns the value's position in the list, appending it on first use, so font and colour tables
  // list each value once in the order the runs first use it.
  auto index = [](auto& liste, const auto& wert) {
    for (std::size_t i = 0; i < liste.size(); ++i)
      if (liste[i] == wert) return static_cast<int>(i);
    liste.push_back(wert);
    return static_cast<int>(liste.size() - 1);
  };
  std::string koerper;
  for (const TReportRun& r : Runs_) {
    const int f = index(fonts, r.Font.Name);
    // Colour index 0 is the automatic colour (the lone ";" in the colour table), so the first real
    // colour is \cf1.
    const int c = index(farben, r.Font.Farbe) + 1;
    // RTF sizes are half-points: size 8 gives \fs16. Each run is its own group, so bold and
    // underline end with the closing brace.
    koerper += "{\\f" + std::to_string(f) + "\\fs" + std::to_string(r.Font.Size * 2) + (r.Font.Bold ? "\\b" : "") +
               (r.Font.Underline ? "\\ul" : "") + "\\cf" + std::to_string(c) + " ";
    const std::string bytes = Utf8ToWin1252(r.Text);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char ch = static_cast<unsigned char>(bytes[i]);
      // CR is dropped and LF becomes \par, so each CRLF gives exactly one paragraph break.
      if (ch == '\r') continue;
      if (ch == '\n') {
        koerper += "\\par\n";
      } else if (ch == '\\' || ch == '{' || ch == '}') {
        koerper += '\\';
        koerper += static_cast<char>(ch);
      } else if (ch < 0x20 || ch >= 0x80) {
        char hex[8];
        std::snprintf(hex, sizeof(hex), "\\'%02x", ch);
        koerper += hex;
      } else {
        koerper += static_cast<char>(ch);
      }
    }
    koerper += "}";
  }
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) rtf += "{\\f" + std::to_string(i) + "\\fnil " + fonts[i] + ";}";
  rtf += "}\n{\\colortbl;";
  // 0xRRGGBB is split into its bytes: 0x008000 gives \red0\green128\blue0.
  for (std::uint32_t c : farben)
    rtf += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string(c & 0xFF) + ";";
  rtf += "}\n" + koerper + "\n}\n";
  return rtf;
}

// ---------------------------------------------------------------- saving and printing

std::string TDlgGlobalParameterStatus::VorgeschlagenerPfad() const {
  return Kontext_.BenutzerOrdner() + "GlobalParameterStatus.rtf";
}

std::string TDlgGlobalParameterStatus::SaveFilter() {
  // Filter indices count from 1: all files, RTF, text; SaveDialogTypeChange uses the same numbers.
  return T(9259) + " (*.*)|*.*|" + T(9282) + " (*.rtf)|*.rtf|" + T(9260) + " (*.txt)|*.txt";
}

std::string TDlgGlobalParameterStatus::Speichern(const std::string& gewaehlt) const {
  LOG_FKT("TDlgGlobalParameterStatus::Speichern");
  if (gewaehlt.empty()) return std::string();
  std::filesystem::path datei(gewaehlt);
  std::string ext = datei.extension().string();
  // The leading dot is dropped: "bericht.txt" gives plain text; "bericht" and "bericht.doc" both
  // become "bericht.rtf".
  if (!ext.empty()) ext.erase(0, 1);
  const bool text = ext == "txt";  // exact: "TXT" gives rich text
  datei.replace_extension(text ? ".txt" : ".rtf");
  // Replaced whole: a failed write keeps the former report, and a link in
  // the file's place is replaced, not written through.
  const std::string inhalt = text ? Utf8ToWin1252(PlainText()) : Rtf();
  return DateiErsetzen(datei.string(), inhalt) ? datei.string() : std::string();
}

std::string TDlgGlobalParameterStatus::SaveDialogTypeChange(const std::string& dateiName, int index) {
  LOG_FKT("TDlgGlobalParameterStatus::SaveDialogTypeChange");
  // Index 2 forces ".rtf", 3 forces ".txt", any other index leaves the name; only the file name is
  // returned: "C:/x/r.txt" with index 2 gives "r.rtf".
  std::filesystem::path datei(dateiName);
  if (index == 2) datei.replace_extension(".rtf");
  if (index == 3) datei.replace_extension(".txt");
  return datei.filename().string();
}

TDruckRect TDlgGlobalParameterStatus::DruckRect(int dpiX, int dpiY, int seiteBreite, int seiteHoehe) {
  LOG_FKT("TDlgGlobalParameterStatus::DruckRect");
  // Margins of one inch left and half an inch top, right and bottom: 600 dpi and a 4960×7016 page
  // give {600, 300, 4660, 6716}.
  return {dpiX, dpiY / 2, seiteBreite - dpiX / 2, seiteHoehe - dpiY / 2};
}

std::string TDlgGlobalParameterStatus::DruckTitel() { return T(9281); }

}  // namespace K47
