/*
 * Implements the analogue value function of a button: it binds its values to record fields and
 * grid tags, builds its grid rows, and takes edits from them. The constructor registers each value
 * with a tag, an input kind and a record field. It then finds its owning TTsTaste through
 * WM_USER_GETDATAPOINTER and fills in defaults. The sub-function combo (temperature, brightness or
 * a plain value) decides which value row is shown. Changing the sub-function asks the button to
 * rebuild its communication objects, and a refusal puts the old choice back. Spin and edit values
 * are taken only on cell exit, and every change ends in Nachbearbeiten with flags saying what to
 * write or refresh.
 */
#include "TastenFunktionAnalogWertgeber.h"

#include <K472Felder.h>
#include <LogFkt.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "TsTaste.h"
#include "TastenFunktionWertgeber.h"

namespace MavuTsFktK472 {

using namespace K472Felder;

namespace {
// Text id handed to TsText as the caption of every error box shown by FehlerMeldung.
constexpr int kFehler = 9099;

// A whole number: optional blanks, an optional sign, digits, optional blanks.
bool IstGanzeZahl(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t ziffern = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // No digit after the blanks and the sign. So "", " " and "+" end here as false, while " -12 "
  // passes and "1.5" or "1e3" fail further on.
  if (i == ziffern) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  return i == text.size();
}
}  // namespace

TTastenFunktionAnalogWertgeber::TTastenFunktionAnalogWertgeber(void* hMainWnd, int System, int Parent,
                                                               std::string Name, int Handle)
    : TFunktionVorlage(hMainWnd, System, Parent, std::move(Name), Handle, Datentyp, 100, 12158, 54) {
  LOG_FKT("TTastenFunktionAnalogWertgeber::TTastenFunktionAnalogWertgeber");
  using enum TEingabe;
  Wert(8, eWerteVerstellungLang, TasteAnalogwertgeber::WerteVerstellungLang, ComboIndex, TAuffrischung::Ansicht);
  Wert(TagFunktion, eAnalogWertgeberFunktion, TasteAnalogwertgeber::AnalogWertgeberFunktion, Sonder).Global = false;
  // Unlike the other button functions, paste takes the status-LED mode too.
  StatusLedWert(eFktStatusLed, TasteAnalogwertgeber::FktStatusLed).Einfuegen = true;
  Wert(9, eZeitZwTelegrammen, TasteAnalogwertgeber::ZeitZwTelegrammen, ComboIndex);
  // The step widths have tag -1 and input Keine. They get no grid row but stay bound to their
  // record fields.
  Wert(-1, nSchrittweiteHelligkeit, TasteAnalogwertgeber::SchrittweiteHelligkeit, Keine);
  Wert(TagHelligkeit, nHelligkeit, TasteAnalogwertgeber::Helligkeit, Sonder);
  Wert(-1, nSchrittweiteTemperatur, TasteAnalogwertgeber::SchrittweiteTemperatur, Keine);
  Wert(TagTemperatur, nTemperatur, TasteAnalogwertgeber::Temperatur, Sonder);
  Wert(15, eSchrittweiteWertEis10, TasteAnalogwertgeber::SchrittweiteWertEis10, ComboIndex);
  Wert(TagWert, nWertEis10, TasteAnalogwertgeber::WertEis10, Sonder);
  // The parent's Handle goes out as wParam. dynamic_cast leaves FTaste null when the answer is
  // null or is no TTsTaste, and ModifyAnalogWertgeberObjekte then reports false.
  FTaste = dynamic_cast<TTsTaste*>(reinterpret_cast<TDataBasis*>(
      SendMessageA(GetWindowHandle(), WM_USER_GETDATAPOINTER, static_cast<WPARAM>(GetParent()), 0)));
  // Defaults are set only after every value is bound. SetGlobalParameter runs with them in place.
  SetDefaultFunctionValues();
  SetGlobalParameter();
}

TTastenFunktionAnalogWertgeber::~TTastenFunktionAnalogWertgeber() {
  LOG_FKT("TTastenFunktionAnalogWertgeber::~TTastenFunktionAnalogWertgeber");
}

void TTastenFunktionAnalogWertgeber::BuildInfoWindow(TDrawGridSE* grid, TListView*, bool, int col, int row) {
  LOG_FKT("TTastenFunktionAnalogWertgeber::BuildInfoWindow");
  if (!Rahmen(grid)) return;
  ZeileStatusLed(grid, kLedBetaetigung);
  ZeileCombo(grid, 12008, TagFunktion, {{0, 12140}, {1, 12131}, {2, 12141}}, eAnalogWertgeberFunktion);
  // Each sub-function shows only its own value row. f is read after the combo row was built from
  // the same field.
  const int f = eAnalogWertgeberFunktion;
  if (f == eawfTemperatur) ZeileSpin(grid, 12048, TagTemperatur, 40, 0, nTemperatur);
  if (f == eawfHelligkeit) ZeileSpin(grid, 12047, TagHelligkeit, 1500, 0, nHelligkeit, 50);
  if (f == eawfWertEis10) {
    // FWertText keeps the text last shown, so that GridExitCell can tell whether the edit really
    // changed.
    FWertText = std::to_string(nWertEis10);
    AddRowEditFeld(grid, TsText(12049), TagWert, FWertText, 0, true, 0);
  }
  // The long-press row appears for each sub-function in the range. The interval row appears only
  // with eWerteVerstellungLang 1, and the step-width row only for the plain value as well.
  if (f >= eawfTemperatur && f <= eawfWertEis10) {
    ZeileCombo(grid, 12046, 8, {{0, 12171}, {1, 12170}}, eWerteVerstellungLang);
    if (eWerteVerstellungLang == 1) {
      ZeileCombo(grid, 12059, 9, kTelegrammAbstaende, eZeitZwTelegrammen);
      if (f == eawfWertEis10)
        ZeileCombo(grid, 12033, 15,
                   {{0, 12112}, {1, 12116}, {2, 12119}, {3, 12113}, {4, 12117}, {5, 12120}, {6, 12122},
                    {7, 12114}, {8, 12118}, {9, 12121}, {10, 12123}, {11, 12115}},
                   eSchrittweiteWertEis10);
    }
  }
  Abschluss(col, row);
}

bool TTastenFunktionAnalogWertgeber::ModifyAnalogWertgeberObjekte(bool enable) {
  LOG_FKT("TTastenFunktionAnalogWertgeber::ModifyAnalogWertgeberObjekte");
  if (!FTaste) return false;
  return FTaste->CreateObjects(enable);
}

void TTastenFunktionAnalogWertgeber::GridComboBoxChange(TObject* sender, TCell& cell, int col, int row) {
  LOG_FKT("TTastenFunktionAnalogWertgeber::GridComboBoxChange");
  if (!sender) return;
  TMarken marken;
  if (cell.Tag == TagFunktion) {
    int neu = 0;
    // A failed read or the same choice again ends here without any flags.
    if (!ComboWert(sender, TEingabe::ComboIndex, neu) || neu == eAnalogWertgeberFunktion) return;
    const std::int8_t alt = eAnalogWertgeberFunktion;
    // The new choice is stored before the button switches its objects, so the switch runs with it
    // in place.
    eAnalogWertgeberFunktion = static_cast<std::int8_t>(neu);
    if (ModifyAnalogWertgeberObjekte(true)) {
      marken.Datensatz = marken.Ansicht = marken.Abgleich = true;
    } else {
      // The button keeps its objects, so the function stays the old one.
      eAnalogWertgeberFunktion = alt;
      // Only the view is refreshed, to put the combo back on the old choice.
      marken.Ansicht = true;
    }
  } else {
    UebernehmeCombo(sender, cell, marken);
  }
  Nachbearbeiten(marken, col, row);
}

void TTastenFunktionAnalogWertgeber::GridExitCell(TDrawGridSE* grid, TObject* sender, TCell& cell, int col,
                                                 int row) {
  LOG_FKT("TTastenFunktionAnalogWertgeber::GridExitCell");
  if (!grid || !sender) return;
  TMarken marken;
  if (sender->ClassNameIs("TMvSpinEdit") && (cell.Tag == TagTemperatur || cell.Tag == TagHelligkeit)) {
    auto* spin = static_cast<TMvSpinEdit*>(sender);
    int& wert = cell.Tag == TagTemperatur ? nTemperatur : nHelligkeit;
    if (static_cast<std::int16_t>(spin->Value) == wert) return;
    // With an increment above 1, SetValidSpinEditPosition must accept the position first, or the
    // edit is dropped.
    if (spin->Increment > 1 && !SetValidSpinEditPosition(spin)) return;
    // The value is read again after the snap, since the snap may have brought it back to the
    // stored value.
    const int neu = static_cast<std::int16_t>(spin->Value);
    if (neu != wert) {
      wert = neu;
      marken.Datensatz = marken.Ansicht = true;
    }
  } else if (sender->ClassNameIs("TDrawGridSEEdit") && cell.Tag == TagWert) {
    auto* edit = static_cast<TDrawGridSEEdit*>(sender);
    if (edit->Text == FWertText) return;
    std::string text = edit->Text;
    // Out-of-range text is clamped: "70000" becomes "65535" and "-3" becomes "0". Text that is
    // refused leaves FWertText as it was.
    if (CheckAndSetWert(text, 0, 65535, true)) {
      FWertText = text;
      nWertEis10 = std::atoi(text.c_str());
      marken.Datensatz = marken.Ansicht = true;
    }
    // Cell and edit both get FWertText, which now shows the clamped value or the old text after a
    // refusal.
    cell.Text = FWertText;
    edit->Text = FWertText;
  } else {
    return;
  }
  Nachbearbeiten(marken, col, row);
}

void TTastenFunktionAnalogWertgeber::FehlerMeldung(const std::string& text) {
  // The box is modal with OK only, so the edit waits until it is closed.
  MessageBoxA(GetWindowHandle(), text, TsText(kFehler), MB_OK);
}

bool TTastenFunktionAnalogWertgeber::CheckAndSetWert(std::string& text, std::int64_t min, std::int64_t max,
                                                     bool showError) {
  LOG_FKT("TTastenFunktionAnalogWertgeber::CheckAndSetWert");
  const std::string minText = std::to_string(min);
  const std::string maxText = std::to_string(max);
  // The decimal separator of the user's texts is the comma.
  std::string zahl = text;
  for (char& c : zahl)
    if (c == ',') c = '.';
  errno = 0;
  char* ende = nullptr;
  // Empty text counts as not a number. ok also needs strtod to have read at least one character
  // and a result that is not NaN, and only blanks may follow.
  const double wert = zahl.empty() ? 0.0 : std::strtod(zahl.c_str(), &ende);
  bool ok = !zahl.empty() && ende && ende != zahl.c_str() && !std::isnan(wert);
  while (ok && *ende == ' ') ++ende;
  ok = ok && *ende == '\0';
  if (!ok) {
    if (showError) FehlerMeldung("'" + text + "' ist kein gültiger Gleitkommawert");
    return false;
  }
  // The range checks come before the whole-number test, so "99999,5" is clamped to "65535" rather
  // than refused. "12,7" lies within the range and fails the test below.
  if (wert > static_cast<double>(max)) {
    text = maxText;
    return true;
  }
  if (wert < static_cast<double>(min)) {
    text = minText;
    return true;
  }
  // A fraction or an exponent form within the range is no whole number and
  // would fail the conversion that follows: refused the same way.
  if (!IstGanzeZahl(text)) {
    if (showError) FehlerMeldung("'" + text + "' ist kein gültiger Integerwert");
    return false;
  }
  return true;
}

void TTastenFunktionAnalogWertgeber::SetDefaultFunctionValues() {
  LOG_FKT("TTastenFunktionAnalogWertgeber::SetDefaultFunctionValues");
  // The defaults start on the temperature sub-function at 25 with long-press adjustment off, so at
  // first only the temperature row and the long-press row show.
  eWerteVerstellungLang = 0;
  eAnalogWertgeberFunktion = eawfTemperatur;
  eFktStatusLed = 4;
  eZeitZwTelegrammen = 1;
  nSchrittweiteHelligkeit = 50;
  nHelligkeit = 500;
  nSchrittweiteTemperatur = 1;
  nTemperatur = 25;
  eSchrittweiteWertEis10 = 3;
  nWertEis10 = 0;
}

}  // namespace MavuTsFktK472
