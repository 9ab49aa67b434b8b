// The small dialogs' models and the roads that open them.
#include "DlgKleine.h"

#include <LogFkt.h>
#include <WinUser.h>

#include <charconv>

#include "DialogeDienst.h"
#include "DlgTexte.h"

namespace K47 {

// Stores a reference to the caller's string, so the caller's string must outlive the model.
// EditText starts empty, so OK starts enabled only when empty text is allowed.
TDlgMyInputQueryModell::TDlgMyInputQueryModell(std::string caption, std::string prompt, std::string& text,
                                               bool leerErlaubt)
    : Caption(std::move(caption)), Prompt(std::move(prompt)), BtnOkEnabled(leerErlaubt), fText(text),
      fLeerErlaubt(leerErlaubt) {}

void TDlgMyInputQueryModell::EditTextChange(const std::string& text) {
  EditText = text;
  // With empty text allowed, OK stays enabled whatever is typed.
  if (fLeerErlaubt) return;
  // Only the space character counts as blank. For example, "   " or "" disables OK, while a tab or
  // any other character enables it.
  BtnOkEnabled = text.find_first_not_of(' ') != std::string::npos;
}

// Enter can reach here while OK is disabled, so the guard keeps a blank text out of the caller's
// place.
void TDlgMyInputQueryModell::btnOkClick() {
  if (!BtnOkEnabled) return;
  // The caller's string is written here only, so Cancel or closing leaves it as it was.
  fText = EditText;
  ModalResult = 1;
}

// Starts at -1, so every failed parse reports -1.
int TDlgJumpToObjModell::ObjektNummer() const {
  int n = -1;
  const char* ende = EditObjNr.data() + EditObjNr.size();
  const auto [p, ec] = std::from_chars(EditObjNr.data(), ende, n);
  // from_chars skips no blanks and must use the whole text. For example, "12" gives 12, while "
  // 12", "12a", "" and a number out of int range all give -1. "-3" parses to -3, which
  // JumpToObject then rejects as negative.
  if (ec != std::errc() || p != ende || EditObjNr.empty()) return -1;
  return n;
}

bool DatenImportAbfrage(bool& mitGruppenadressen) {
  LOG_FKT("TFormMain::DatenImport");
  TFDlgImportModell modell;
  const int ergebnis = GetDialogeDienst().ZeigeImport(modell);
  // The radio choice is copied even after Cancel, but only a result of 1 counts as an import.
  mitGruppenadressen = modell.RBWithGroupAddress;
  return ergebnis == 1;
}

bool MyInputQuery(const std::string& caption, const std::string& prompt, std::string& text, bool leerErlaubt) {
  TDlgMyInputQueryModell modell(caption, prompt, text, leerErlaubt);
  return GetDialogeDienst().ZeigeInputQuery(modell) == 1;
}

bool JumpToObject(const std::function<bool(int objektNummer)>& springe) {
  LOG_FKT("TFormMain::JumpToObject");
  TDlgJumpToObjModell modell;
  if (GetDialogeDienst().ZeigeJumpToObj(modell) != 1) return false;
  const int n = modell.ObjektNummer();
  // An empty `springe`, a negative number or a failed jump all fall through to the message below.
  if (n >= 0 && springe && springe(n)) return true;
  // Reached only after OK, because Cancel returned earlier.
  MessageBoxA(nullptr, DlgText(9120), DlgText(9250), MB_OK);
  return false;
}

}  // namespace K47
